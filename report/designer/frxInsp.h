#pragma once
// The object inspector: the designer's tool window that shows and edits the published
// properties of the selected report objects.
//
// At its top a combo lists the page's objects ("Name: ClassName"); two tabs show the
// properties and the events of the selection as a two-column grid (names left, values right)
// with expandable sub-rows for sets and persistent objects. One in-place edit box, an edit
// button ("...") and a drop-down button serve the selected row; a panel at the bottom shows the
// selected property's name and its description from the text table ("prop" + name + "." +
// class, else "prop" + name). Each row is served by a property editor (frxPropertyEditor.h).
//
// Geometry is in pixels; the grid is painted through an off-screen bitmap. A value text that
// the row's editor refuses is reported in the error box and the row keeps its value.

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/List.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "report/designer/frxPropertyEditor.h"

class TfrxCustomDesigner;
class TfrxPopupForm;

// The panel inside the scroll box that holds the grid and the in-place controls; it paints
// nothing of its own (the grid covers it).
class TInspPanel : public TPanel {
    KAROMIL_CLASS(TInspPanel, TPanel)
public:
    explicit TInspPanel(TComponent* owner);

protected:
    void Paint() override {}
};

class TfrxObjectInspector : public TForm {
    KAROMIL_CLASS(TfrxObjectInspector, TForm)
public:
    // owner must be the designer (a TfrxCustomDesigner); anything else raises.
    explicit TfrxObjectInspector(TComponent* owner);
    ~TfrxObjectInspector() override;

    // --- what the designer hands over
    // The objects of the combo (the page's objects, the report, the page).
    void SetObjects(TList* objects);
    TList* GetSelectedObjects() const noexcept { return FSelectedObjects; }
    // Keeps the list (not owned; changed when an object is picked in the combo) and rebuilds.
    void SetSelectedObjects(TList* objects);
    void UpdateProperties();  // rebuilds the rows for the kept list
    // Before the objects are replaced: a text typed and not applied goes with them.
    void Lock();
    void Unlock();
    int GetSplitterPos() const noexcept { return FSplitterPos; }
    void SetSplitterPos(int v);
    int GetHintPanelHeight() const;
    void SetHintPanelHeight(int v);
    void SetToolsColor(TColor v);
    TfrxCustomDesigner* Designer = nullptr;

    TNotifyEvent OnModify;  // a value was set, an Edit succeeded, a Boolean was clicked
    TNotifyEvent OnSelectionChanged;  // an object was picked in the combo

    // --- rows
    TfrxPropertyList* PropertyList() const noexcept { return FPropertyList.get(); }
    TfrxPropertyList* EventList() const noexcept { return FEventList.get(); }
    TfrxPropertyList* CurrentList() const noexcept { return FCurrentList; }
    // The visible rows, depth first, each before its expanded sub-rows.
    int VisibleCount() const { return int(FVisible.size()); }
    TfrxPropertyItem* VisibleItem(int index) const { return FVisible.at(size_t(index)); }
    static int Level(const TfrxPropertyItem* item);
    int GetItemIndex() const noexcept { return FItemIndex; }
    // Selects visible row index (clamped; -1 for none), applying a changed text to the old row.
    void SetItemIndex(int index);
    int RowHeight() const noexcept { return FRowHeight; }
    // Applies text to the row: SetValue, then OnModify; a refused text goes to the error box.
    void ApplyValue(TfrxPropertyItem* item, const std::string& text);
    // Applies a text typed into the selected row and not applied yet (no Enter).
    void ApplyPendingEdit();
    // Opens the drop-down list of the selected row; the list box while it is open.
    void ShowDropDown();
    TListBox* DropDownList() const noexcept { return FDropList; }
    // The shared popup form that holds the list (nullptr once it closed and freed itself).
    TfrxPopupForm* DropDownForm() const noexcept { return FPopup; }
    void Layout();  // sizes the panels and the grid, then places the in-place controls

    // --- the stored components
    TComboBox* ObjectsCB = nullptr;
    TTabControl* Tab = nullptr;
    TPanel* BackPanel = nullptr;
    TScrollBox* Box = nullptr;
    TInspPanel* InspPanel = nullptr;
    TPaintBox* PB = nullptr;
    TEdit* Edit1 = nullptr;
    TPanel* EditPanel = nullptr;
    TSpeedButton* EditBtn = nullptr;
    TPanel* ComboPanel = nullptr;
    TSpeedButton* ComboBtn = nullptr;
    TSplitter* Splitter1 = nullptr;
    TPanel* HintPanel = nullptr;
    TLabel* PropL = nullptr;
    TLabel* DescrL = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void BuildForm();
    void BuildRowControls();
    void RebuildVisible();
    void PlaceEditors();
    void Paint(TObject* sender);
    void DrawRow(TCanvas* canvas, int index, bool selected);
    void DrawName(TCanvas* canvas, int index, std::string text, const TRect& cell);
    void UpdateCombo();
    void RefreshComboEntry();
    void CallEdit();
    void ListClicked(TObject* sender);
    void PBMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void PBMouseMove(TObject* sender, TShiftState shift, int x, int y);
    void PBDblClick(TObject* sender);
    void EditKeyDown(TObject* sender, WORD& key, TShiftState shift);
    void EditMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void ComboBtnMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void ObjectPicked(TObject* sender);
    void TabChanged(TObject* sender);
    void ShowHintFor(int x, int y);
    void HideHint();

    TList* FSelectedObjects = nullptr;
    std::unique_ptr<TfrxPropertyList> FPropertyList, FEventList;
    TfrxPropertyList* FCurrentList = nullptr;
    std::vector<TfrxPropertyItem*> FVisible;
    int FItemIndex = -1;
    std::string FLastPropName;
    int FRowHeight = 16;
    int FSplitterPos = 100;
    bool FLocked = false;
    bool FSplitting = false;
    bool FExpandToggled = false;
    bool FIgnoreComboClick = false;
    bool FUpdatingCombo = false;
    bool FPlacingEditors = false;
    uint32_t FLastClickTime = 0;
    std::unique_ptr<TBitmap> FBitmap;
    THintWindow* FHintWindow = nullptr;
    TfrxPopupForm* FPopup = nullptr;
    TListBox* FDropList = nullptr;
};

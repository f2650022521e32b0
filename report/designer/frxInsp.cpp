/*
 * Implements the designer's object inspector. SetObjects fills the object combo, and
 * SetSelectedObjects leads to UpdateProperties, which builds the common property list and moves
 * the event rows into a second list. The tab picks one list as FCurrentList, and FVisible flattens
 * its expanded rows. PB paints them through FBitmap, and PlaceEditors lays Edit1 and the dialog
 * and drop-down buttons over the selected row. Typed values reach the objects through ApplyValue,
 * which then calls OnModify. FLocked (Lock/Unlock, drop-down) suspends painting and editor
 * placement, and FPlacingEditors suppresses painting and applying while the box is rewritten.
 */
#include "report/designer/frxInsp.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gui/Application.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/Messages.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxRes.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxDesgnPickers.h"
#include "report/designer/frxStdPropertyEditors.h"
#include "report/output/frxErrorBox.h"

KAROMIL_IMPLEMENT_CLASS(TInspPanel, TPanel)
KAROMIL_IMPLEMENT_CLASS(TfrxObjectInspector, TForm)

namespace {
// kButtonWidth is the pixel width of each row button, kLevelIndent the indent per nesting level,
// kMaxDropItems the rows a drop list shows before it scrolls, and kReopenGuardMs the time after a
// popup closes in which a ComboBtn press is ignored.
constexpr int kButtonWidth = 15;
constexpr int kLevelIndent = 12;
constexpr int kMaxDropItems = 8;
constexpr uint32_t kReopenGuardMs = 100;

bool IsEventRow(const TfrxPropertyItem* item) {
    const std::string& type = item->Editor->PropInfo()->PropType()->Name();
    const size_t ev = type.find("Event");
    // True only when the type name starts with "Tfrx" and ends with "Event". "TfrxNotifyEvent"
    // passes; "TNotifyEvent" does not.
    return type.rfind("Tfrx", 0) == 0 && ev != std::string::npos && ev + 5 == type.size();
}

std::string ComboText(TObject* object) {
    // Objects that are not components get an empty entry text.
    if (auto* c = dynamic_cast<TComponent*>(object)) return c->GetName() + ": " + c->ClassName();
    return "";
}

// Depth-first: each item, then its children if expanded. Font (expanded: Name, Size) followed by
// Left gives Font, Name, Size, Left.
void AddVisible(std::vector<TfrxPropertyItem*>& out, const TfrxPropertyList* list) {
    if (!list) return;
    for (int i = 0; i < list->Count(); ++i) {
        TfrxPropertyItem* item = list->Items(i);
        out.push_back(item);
        if (item->Expanded) AddVisible(out, item->SubProperty);
    }
}
}  // namespace

TInspPanel::TInspPanel(TComponent* owner) : TPanel(owner) {
    SetBevelOuter(bvNone);
    SetBevelInner(bvNone);
}

// --- creation --------------------------------------------------------------------------------

TfrxObjectInspector::TfrxObjectInspector(TComponent* owner) : TForm(owner) {
    Designer = dynamic_cast<TfrxCustomDesigner*>(owner);
    // Only a designer may own the inspector; any other owner throws.
    if (!Designer) throw Exception("The Owner of the object inspector should be TfrxCustomDesigner");
    SetName("frxObjectInspector");
    BuildForm();
    FBitmap = std::make_unique<TBitmap>();
    FHintWindow = new THintWindow(this);
    FHintWindow->SetColor(clInfoBk);
    // The row height is the font's text height plus 3 pixels. It is used for painting, hit tests,
    // scrolling and the drop list.
    FRowHeight = Canvas()->TextHeight("Wg") + 3;
    Box->GetVertScrollBar()->SetIncrement(FRowHeight);
    // Tracking moves the rows while the thumb is dragged.
    Box->GetVertScrollBar()->Tracking = true;
    // The wheel moves the rows by one row a notch, not by the box's usual three.
    Box->OnMouseWheel = [this](TObject*, TShiftState, int delta, TPoint, bool& handled) {
        TControlScrollBar* bar = Box->GetVertScrollBar();
        // Each notch moves one row: down for a negative delta, up for a positive one.
        bar->SetPosition(bar->GetPosition() + (delta < 0 ? FRowHeight : -FRowHeight));
        handled = true;
    };
    FItemIndex = -1;
    // The name column starts at half the paint box width.
    FSplitterPos = PB->GetWidth() / 2;
    SetAutoScroll(false);
    Layout();
    frxGetResources()->LocalizeForm(this);
    Tab->GetTabs()->Clear();
    // Tab 0 is the properties and tab 1 the events. UpdateProperties and TabChanged rely on this
    // order.
    Tab->GetTabs()->Add(frxGetResources()->Get("oiProp"));
    Tab->GetTabs()->Add(frxGetResources()->Get("oiEvent"));
    Tab->SetTabIndex(0);
    OnResize = [this](TObject*) { Layout(); };
    OnShow = [this](TObject*) { PlaceEditors(); };
    OnDeactivate = [this](TObject*) {
        // Re-selecting the current row applies a typed but unapplied value, since SetItemIndex
        // applies Edit1 when it is modified.
        if (!FLocked) SetItemIndex(FItemIndex);
    };
}

TfrxObjectInspector::~TfrxObjectInspector() {
    // The rows' editors point into the lists; the paint box must not reach them while the
    // controls go.
    FVisible.clear();
    FCurrentList = nullptr;
}

void TfrxObjectInspector::BuildForm() {
    SetCaption("Object Inspector");
    SetBounds(0, 0, 210, 452);
    SetBorderStyle(bsSizeToolWin);
    SetFormStyle(fsStayOnTop);
    SetKeyPreview(true);
    GetFont()->SetName("Tahoma");
    GetFont()->SetHeight(-11);

    ObjectsCB = new TComboBox(this);
    ObjectsCB->SetName("ObjectsCB");
    ObjectsCB->SetParent(this);
    ObjectsCB->SetBounds(0, 2, 210, 21);
    ObjectsCB->SetStyle(csOwnerDrawFixed);
    ObjectsCB->SetItemHeight(15);
    ObjectsCB->SetSorted(true);
    ObjectsCB->OnChange = [this](TObject* s) { ObjectPicked(s); };
    ObjectsCB->OnDrawItem = [this](TWinControl*, int index, TRect rect, TOwnerDrawState) {
        // While locked, the combo's entries are not drawn.
        if (FLocked) return;
        TCanvas* c = ObjectsCB->Canvas();
        c->FillRect(rect);
        if (index >= 0 && index < ObjectsCB->GetItems()->Count())
            c->TextOut(rect.Left + 2, rect.Top + 1, ObjectsCB->GetItems()->Strings(index));
    };

    Tab = new TTabControl(this);
    Tab->SetName("Tab");
    Tab->SetParent(this);
    Tab->SetBounds(0, 25, 210, 427);
    Tab->OnChange = [this](TObject* s) { TabChanged(s); };

    BackPanel = new TPanel(this);
    BackPanel->SetName("BackPanel");
    BackPanel->SetParent(Tab);
    BackPanel->SetBevelOuter(bvNone);
    BackPanel->SetCaption("");
    const TRect display = Tab->DisplayRect();
    // BackPanel first fills the tab's display area; Layout sizes it afterwards.
    BackPanel->SetBounds(display.Left, display.Top, display.Width(), display.Height());

    Box = new TScrollBox(this);
    Box->SetName("Box");
    Box->SetParent(BackPanel);
    Box->SetAlign(alClient);
    Box->SetColor(clWindow);
    Box->SetBorderStyle(bsNone);
    Box->GetHorzScrollBar()->SetVisible(false);

    InspPanel = new TInspPanel(this);
    InspPanel->SetParent(Box);
    InspPanel->SetCaption("");

    BuildRowControls();

    HintPanel = new TPanel(this);
    HintPanel->SetName("HintPanel");
    HintPanel->SetParent(BackPanel);
    HintPanel->SetAlign(alBottom);
    HintPanel->SetHeight(65);
    HintPanel->SetBevelOuter(bvLowered);
    HintPanel->SetBorderWidth(2);
    HintPanel->SetCaption("");
    Splitter1 = new TSplitter(this);
    Splitter1->SetName("Splitter1");
    Splitter1->SetParent(BackPanel);
    Splitter1->SetAlign(alBottom);
    Splitter1->SetHeight(3);
    // Placed just above the hint panel, so the bottom alignment stacks the splitter over it.
    Splitter1->SetTop(HintPanel->GetTop() - 3);

    PropL = new TLabel(this);
    PropL->SetName("PropL");
    PropL->SetParent(HintPanel);
    PropL->SetAlign(alTop);
    PropL->SetHeight(16);
    PropL->SetTransparent(false);
    PropL->SetColor(clInfoBk);
    PropL->GetFont()->SetStyle({fsBold});
    PropL->SetCaption("");
    DescrL = new TLabel(this);
    DescrL->SetName("DescrL");
    DescrL->SetParent(HintPanel);
    DescrL->SetAlign(alClient);
    DescrL->SetTransparent(false);
    DescrL->SetColor(clWhite);
    DescrL->SetWordWrap(true);
    DescrL->SetCaption("");

    // Items that exist for their shortcuts: the edit box's cut, paste and copy keys.
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    PopupMenu1->SetAutoPopup(false);
    const struct {
        const char* Name;
        TShortCut Key;
        UINT Msg;
    } items[] = {
        {"N11", TShortCut(int(scCtrl) | 'X'), WM_CUT},
        {"N41", TShortCut(int(scShift) | int(VK_DELETE)), WM_CUT},
        {"N21", TShortCut(int(scCtrl) | 'V'), WM_PASTE},
        {"N51", TShortCut(int(scShift) | int(VK_INSERT)), WM_PASTE},
        {"N31", TShortCut(int(scCtrl) | 'C'), WM_COPY},
        {"N61", TShortCut(int(scCtrl) | int(VK_INSERT)), WM_COPY},
    };
    for (const auto& it : items) {
        auto* item = new TMenuItem(this);
        item->SetName(it.Name);
        item->SetShortCut(it.Key);
        // Each item sends its own message, and only to a visible edit box.
        const UINT msg = it.Msg;
        item->OnClick = [this, msg](TObject*) {
            if (Edit1->GetVisible()) Edit1->Perform(msg, 0, 0);
        };
        PopupMenu1->GetItems()->Add(item);
    }
    // As the form's popup menu, its shortcuts work while the form has the focus.
    SetPopupMenu(PopupMenu1);
}

// The controls over the rows: the painted rows themselves, the text box, the "..." button
// and the drop-down button that a row shows while it is edited.
void TfrxObjectInspector::BuildRowControls() {
    PB = new TPaintBox(this);
    PB->SetName("PB");
    PB->SetParent(InspPanel);
    PB->SetAlign(alClient);
    PB->OnPaint = [this](TObject* s) { Paint(s); };
    PB->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { PBMouseDown(s, b, sh, x, y); };
    PB->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PBMouseMove(s, sh, x, y); };
    // Releasing the mouse ends a splitter drag that was started in PBMouseDown.
    PB->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { FSplitting = false; };
    PB->OnDblClick = [this](TObject* s) { PBDblClick(s); };
    // The pointer leaving the rows takes a hint of a clipped text with it.
    PB->WindowProc = [this](TMessage& m) {
        if (m.Msg == CM_MOUSELEAVE) HideHint();
        // The leave message is handled and then passed on to the paint box's own handling.
        PB->WndProc(m);
    };

    Edit1 = new TEdit(this);
    Edit1->SetName("Edit1");
    Edit1->SetParent(InspPanel);
    Edit1->SetBorderStyle(bsNone);
    Edit1->SetVisible(false);
    Edit1->OnKeyDown = [this](TObject* s, WORD& key, TShiftState sh) { EditKeyDown(s, key, sh); };
    Edit1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        EditMouseDown(s, b, sh, x, y);
    };
    // A double click in the edit box opens the row's editor, as the "..." button does.
    Edit1->OnDblClick = [this](TObject*) { CallEdit(); };
    // Sound: a value typed and left by a click elsewhere is applied, not lost. The docked
    // inspector is never deactivated as a window of its own, so leaving the box is what ends
    // the typing there.
    Edit1->OnExit = [this](TObject*) { ApplyPendingEdit(); };

    EditPanel = new TPanel(this);
    EditPanel->SetName("EditPanel");
    EditPanel->SetParent(InspPanel);
    EditPanel->SetCaption("");
    EditPanel->SetBevelOuter(bvNone);
    EditPanel->SetVisible(false);
    EditBtn = new TSpeedButton(this);
    EditBtn->SetName("EditBtn");
    EditBtn->SetParent(EditPanel);
    EditBtn->SetAlign(alClient);
    EditBtn->SetCaption("...");
    EditBtn->OnClick = [this](TObject*) { CallEdit(); };

    ComboPanel = new TPanel(this);
    ComboPanel->SetName("ComboPanel");
    ComboPanel->SetParent(InspPanel);
    ComboPanel->SetCaption("");
    ComboPanel->SetBevelOuter(bvNone);
    ComboPanel->SetVisible(false);
    ComboBtn = new TSpeedButton(this);
    ComboBtn->SetName("ComboBtn");
    ComboBtn->SetParent(ComboPanel);
    ComboBtn->SetAlign(alClient);
    ComboBtn->SetCaption("▾");
    ComboBtn->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        ComboBtnMouseDown(s, b, sh, x, y);
    };
    // ComboBtnMouseDown runs before this click and may set FIgnoreComboClick, which ShowDropDown
    // obeys.
    ComboBtn->OnClick = [this](TObject*) { ShowDropDown(); };
}

// --- what the designer hands over ------------------------------------------------------------

// The list is filled in one batch, so the combo rebuilds its entries once; and not at all when
// it already lists these objects under these texts (a selection change leaves it as it was).
void TfrxObjectInspector::SetObjects(TList* objects) {
    TStrings* items = ObjectsCB->GetItems();
    const int count = objects ? objects->Count() : 0;
    std::vector<std::string> texts;
    texts.reserve(size_t(count));
    // For example, three selected objects with the same three entries and texts leave the combo
    // untouched.
    bool same = items->Count() == count;
    for (int i = 0; i < count; ++i) {
        auto* object = static_cast<TObject*>(objects->Items(i));
        texts.push_back(ComboText(object));
        same = same && items->Objects(i) == object && items->Strings(i) == texts.back();
    }
    if (same) return;
    items->BeginUpdate();
    // EndUpdate runs even if filling the combo throws.
    auto done = OnScopeExit([items] { items->EndUpdate(); });
    items->Clear();
    for (int i = 0; i < count; ++i)
        items->AddObject(std::move(texts[size_t(i)]), static_cast<TObject*>(objects->Items(i)));
}

void TfrxObjectInspector::SetSelectedObjects(TList* objects) {
    // The list is kept, not copied. ObjectPicked later replaces its contents.
    FSelectedObjects = objects;
    UpdateProperties();
}

void TfrxObjectInspector::Lock() {
    // A typed but unapplied value is dropped: with Modified false, SetItemIndex does not write it
    // later.
    Edit1->SetModified(false);
    FLocked = true;
}

void TfrxObjectInspector::ApplyPendingEdit() {
    // Skipped while locked, while PlaceEditors rewrites the box, with no valid row, or when
    // nothing was typed.
    if (FLocked || FPlacingEditors || FItemIndex < 0 || FItemIndex >= VisibleCount() || !Edit1->GetModified()) return;
    // Once: the row's text is the object's value from here on.
    Edit1->SetModified(false);
    ApplyValue(VisibleItem(FItemIndex), Edit1->GetText());
}

void TfrxObjectInspector::UpdateProperties() {
    // The rows and the current list point into the old lists, so they are cleared before those
    // lists are freed.
    FVisible.clear();
    FCurrentList = nullptr;
    FItemIndex = -1;
    FEventList.reset();
    FPropertyList.reset();
    std::vector<TPersistent*> objects;
    if (FSelectedObjects)
        for (int i = 0; i < FSelectedObjects->Count(); ++i)
            if (auto* p = dynamic_cast<TPersistent*>(static_cast<TObject*>(FSelectedObjects->Items(i))))
                objects.push_back(p);
    // No event list is made when there is no common list, so neither tab then shows rows.
    FPropertyList = frxBuildCommonPropertyList(objects, Designer);
    if (FPropertyList) {
        FEventList = std::make_unique<TfrxPropertyList>(Designer);
        for (int i = 0; i < FPropertyList->Count();) {
            TfrxPropertyItem* item = FPropertyList->Items(i);
            // SetCollection moves the item out, so i stays and the next item slides into it.
            // [Left, OnClick, Top] leaves [Left, Top], with i on Top.
            if (IsEventRow(item)) item->SetCollection(FEventList.get());
            else ++i;
        }
    }
    FCurrentList = Tab->GetTabIndex() == 1 ? FEventList.get() : FPropertyList.get();
    UpdateCombo();
    Layout();
    if (VisibleCount() == 0) {
        SetItemIndex(-1);
        return;
    }
    // The row with the last selected name is chosen again, or the first row if none matches. Going
    // from one object to another keeps "Left" selected.
    int select = 0;
    for (int i = 0; i < VisibleCount(); ++i)
        if (VisibleItem(i)->Editor->GetName() == FLastPropName) {
            select = i;
            break;
        }
    SetItemIndex(select);
}

void TfrxObjectInspector::Unlock() {
    FLocked = false;
    // Paint skipped the rows while locked, so they are repainted now.
    PB->Repaint();
}

void TfrxObjectInspector::SetSplitterPos(int v) {
    FSplitterPos = v;
    // The value column changed, so the edit box and buttons are moved.
    PlaceEditors();
}
int TfrxObjectInspector::GetHintPanelHeight() const { return HintPanel->GetHeight(); }
void TfrxObjectInspector::SetHintPanelHeight(int v) { HintPanel->SetHeight(v); }

void TfrxObjectInspector::SetToolsColor(TColor v) {
    ObjectsCB->SetColor(v);
    Box->SetColor(v);
    PB->Repaint();
}

void TfrxObjectInspector::UpdateCombo() {
    FUpdatingCombo = true;
    auto done = OnScopeExit([this] { FUpdatingCombo = false; });
    // A single selection shows its entry, added if missing. None or several selected objects clear
    // the combo's selection.
    if (FSelectedObjects && FSelectedObjects->Count() == 1) {
        auto* object = static_cast<TObject*>(FSelectedObjects->Items(0));
        int i = ObjectsCB->GetItems()->IndexOfObject(object);
        if (i < 0) i = ObjectsCB->GetItems()->AddObject(ComboText(object), object);
        ObjectsCB->SetItemIndex(ObjectsCB->GetItems()->IndexOfObject(object));
    } else {
        ObjectsCB->SetItemIndex(-1);
    }
}

void TfrxObjectInspector::RefreshComboEntry() {
    if (!FSelectedObjects || FSelectedObjects->Count() != 1) return;
    auto* object = static_cast<TObject*>(FSelectedObjects->Items(0));
    // Keeps ObjectPicked from acting on the index change below.
    FUpdatingCombo = true;
    auto done = OnScopeExit([this] { FUpdatingCombo = false; });
    const int i = ObjectsCB->GetItems()->IndexOfObject(object);
    if (i < 0) return;
    // The entry is removed and added again, so a renamed object gets its new text and, in the
    // sorted combo, its new place.
    ObjectsCB->GetItems()->Delete(i);
    ObjectsCB->GetItems()->AddObject(ComboText(object), object);
    ObjectsCB->SetItemIndex(ObjectsCB->GetItems()->IndexOfObject(object));
}

// --- rows ------------------------------------------------------------------------------------

int TfrxObjectInspector::Level(const TfrxPropertyItem* item) {
    int level = 0;
    // Counts the parent links of the item's list. A top-level row is level 0, and a sub-property
    // of a top-level row is level 1.
    for (auto* list = static_cast<const TfrxPropertyList*>(item->Collection()); list && list->Parent;
         list = list->Parent)
        ++level;
    return level;
}

void TfrxObjectInspector::RebuildVisible() {
    FVisible.clear();
    AddVisible(FVisible, FCurrentList);
}

void TfrxObjectInspector::SetItemIndex(int index) {
    PropL->SetCaption("");
    DescrL->SetCaption("");
    // An index past the end selects the last row, and any negative index becomes -1.
    if (index > VisibleCount() - 1) index = VisibleCount() - 1;
    if (index < 0) index = -1;
    Edit1->SetVisible(VisibleCount() > 0);
    if (VisibleCount() == 0) {
        FItemIndex = -1;
        PlaceEditors();
        return;
    }
    // A typed value is applied to the row being left, before FItemIndex moves on.
    if (FItemIndex >= 0 && FItemIndex < VisibleCount() && Edit1->GetModified())
        ApplyValue(VisibleItem(FItemIndex), Edit1->GetText());
    FItemIndex = index;
    if (index != -1) {
        TfrxPropertyItem* item = VisibleItem(index);
        const std::string name = item->Editor->GetName();
        FLastPropName = name;
        PropL->SetCaption(name);
        auto* list = static_cast<TfrxPropertyList*>(item->Collection());
        TfrxResources* res = frxGetResources();
        std::string descr;
        // The class-specific key comes first, such as "propColor.TfrxMemoView". The lookup counts
        // as missing when it returns the key itself, and then "propColor" is used.
        if (list->GetComponent()) {
            const std::string key = "prop" + name + "." + list->GetComponent()->ClassName();
            if (res->Get(key) != key) descr = res->Get(key);
        }
        if (descr.empty()) descr = res->Get("prop" + name);
        DescrL->SetCaption(descr);
    }
    PlaceEditors();
}

void TfrxObjectInspector::Layout() {
    // The tab reaches 10 pixels past the client width and 2 past its height. BackPanel is cut back
    // to the client area below.
    Tab->SetBounds(Tab->GetLeft(), Tab->GetTop(), GetClientWidth() + 10, GetClientHeight() - Tab->GetTop() + 2);
    const TRect display = Tab->DisplayRect();
    // The panel ends where the window's client area ends: wider, it would carry the rows'
    // scroll bar out of sight, under the tab's hidden right edge.
    const int panelLeft = Tab->GetLeft() + BackPanel->GetLeft();
    BackPanel->SetBounds(BackPanel->GetLeft(), BackPanel->GetTop(), std::max(GetClientWidth() - panelLeft, 0),
        Tab->GetClientHeight() - 26);
    (void)display;
    ObjectsCB->SetWidth(GetClientWidth());
    RebuildVisible();
    // The rows' height gives the box its range (and its scroll bar) at once; the rows then take
    // the width the bar leaves.
    const int rowsHeight = std::max(VisibleCount() * FRowHeight, 1);
    const int top = -Box->GetVertScrollBar()->GetPosition();
    // The bounds are set twice. The first call gives the box its range, and after UpdateScrollBars
    // the position may be clamped and the client width may shrink by the bar. For example, 30 rows
    // of 17 pixels (510) in a 400-pixel box bring up the bar.
    InspPanel->SetBounds(0, top, Box->GetClientWidth(), rowsHeight);
    Box->UpdateScrollBars();
    InspPanel->SetBounds(0, -Box->GetVertScrollBar()->GetPosition(), Box->GetClientWidth(), rowsHeight);
    PlaceEditors();
}

void TfrxObjectInspector::PlaceEditors() {
    // While locked nothing is placed; Unlock repaints.
    if (FLocked) return;
    if (FItemIndex < 0 || FItemIndex >= VisibleCount()) {
        EditPanel->SetVisible(false);
        ComboPanel->SetVisible(false);
        Edit1->SetVisible(false);
        PB->Repaint();
        return;
    }
    // The flag keeps Paint and ApplyPendingEdit out while the box's text and bounds are rewritten.
    FPlacingEditors = true;
    {
        auto done = OnScopeExit([this] { FPlacingEditors = false; });
        TfrxPropertyEditor* editor = VisibleItem(FItemIndex)->Editor;
        const TfrxEditorAttributes a = editor->GetAttributes();
        EditPanel->SetVisible(a.Contains(eaDialog));
        ComboPanel->SetVisible(a.Contains(eaValueList));
        Edit1->SetReadOnly(a.Contains(eaReadOnly));
        const int y = FItemIndex * FRowHeight;
        // The box takes the value column less 2 pixels, and each visible button 15 more. A
        // 200-pixel box with the splitter at 100 gives 98, or 68 with both buttons.
        int w = PB->GetWidth() - FSplitterPos - 2;
        for (TPanel* panel : {EditPanel, ComboPanel})
            if (panel->GetVisible()) {
                panel->SetBounds(PB->GetWidth() - kButtonWidth, y, kButtonWidth, FRowHeight - 1);
                w -= kButtonWidth;
            }
        Edit1->SetVisible(true);
        Edit1->SetText(editor->GetValue());
        // The value is reloaded unmodified, so placing the box never writes it back.
        Edit1->SetModified(false);
        Edit1->SetBounds(FSplitterPos + 2, y + 1, std::max(w, 0), FRowHeight - 2);
        Edit1->SelectAll();
        TControlScrollBar* bar = Box->GetVertScrollBar();
        // A row below the visible area scrolls up until its bottom meets the box's bottom. A row
        // above the area scrolls so its top is at the top.
        if (y + 1 + FRowHeight > Box->GetClientHeight() + bar->GetPosition())
            bar->SetPosition(y + 1 - Box->GetClientHeight() + FRowHeight);
        if (y + 1 < bar->GetPosition()) bar->SetPosition(y);
    }
    PB->Repaint();
}

void TfrxObjectInspector::ApplyValue(TfrxPropertyItem* item, const std::string& text) {
    try {
        // SetValue may throw for text the property refuses.
        item->Editor->SetValue(text);
    } catch (const Exception& e) {
        // The refused text is reported; the row keeps its value and shows it again.
        frxErrorMsg(e.Message());
        Edit1->SetText(item->Editor->GetValue());
        Edit1->SetModified(false);
        return;
    }
    // The object's combo text is refreshed in case the Name changed.
    RefreshComboEntry();
    if (OnModify) OnModify(this);
    PB->Repaint();
}

void TfrxObjectInspector::CallEdit() {
    if (FItemIndex < 0 || FItemIndex >= VisibleCount()) return;
    bool changed = false;
    try {
        // Edit returns true only when it changed the value.
        changed = VisibleItem(FItemIndex)->Editor->Edit();
    } catch (const Exception& e) {
        // What the editor refused (a value cycled into a setter that says no) is reported.
        frxErrorMsg(e.Message());
    }
    if (!changed) return;
    // Cleared first, so SetItemIndex does not apply the box's old text over the editor's new
    // value. SetItemIndex then reloads the text and the description.
    Edit1->SetModified(false);
    SetItemIndex(FItemIndex);
    if (OnModify) OnModify(this);
}

// --- painting --------------------------------------------------------------------------------

void TfrxObjectInspector::Paint(TObject*) {
    // PlaceEditors repaints once it is done.
    if (FPlacingEditors) return;
    // The rows are drawn on the bitmap and copied to the paint box in one Draw.
    FBitmap->SetSize(PB->GetWidth(), PB->GetHeight());
    TCanvas* canvas = FBitmap->Canvas();
    canvas->Brush()->SetColor(Box->GetColor());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(TRect{0, 0, PB->GetWidth(), PB->GetHeight()});
    if (!FLocked) {
        for (int i = 0; i < VisibleCount(); ++i)
            if (i != FItemIndex) DrawRow(canvas, i, false);
        // The selected row is drawn last, over its neighbours' lines.
        if (FItemIndex >= 0 && FItemIndex < VisibleCount()) DrawRow(canvas, FItemIndex, true);
    }
    PB->Canvas()->Draw(0, 0, FBitmap.get());
}

void TfrxObjectInspector::DrawRow(TCanvas* canvas, int index, bool selected) {
    TfrxPropertyItem* item = VisibleItem(index);
    canvas->Font()->Assign(GetFont());
    const int top = index * FRowHeight;
    const TRect cell{0, top, FSplitterPos, top + FRowHeight - 1};
    // The editor gets the row height for its own drawing.
    item->Editor->ItemHeight = FRowHeight;
    std::string name = item->Editor->GetName();
    // The +/- prefix marks an expandable row. DrawName reads it and strips it.
    if (item->SubProperty) name = (item->Expanded ? "-" : "+") + name;
    canvas->Pen()->SetColor(clBtnFace);
    canvas->MoveTo(0, top + FRowHeight - 1);
    canvas->LineTo(PB->GetWidth(), top + FRowHeight - 1);
    // Only the selected row's name cell is filled; its value is covered by Edit1 and is not drawn.
    if (selected) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(clBtnFace);
        canvas->FillRect(cell);
        DrawName(canvas, index, name, cell);
        return;
    }
    canvas->Pen()->SetColor(clBtnFace);
    // The divider at the splitter is drawn on unselected rows.
    canvas->MoveTo(FSplitterPos - 1, top);
    canvas->LineTo(FSplitterPos - 1, top + FRowHeight);
    DrawName(canvas, index, name, cell);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(clNavy);
    // Owner-drawn editors paint their own values.
    if (item->Editor->GetAttributes().Contains(eaOwnerDraw)) {
        item->Editor->DrawValue(canvas, TRect{FSplitterPos + 2, top + 1, GetWidth(), top + FRowHeight + 1});
    } else {
        canvas->TextOut(FSplitterPos + 2, top + 1, item->Editor->GetValue());
    }
}

void TfrxObjectInspector::DrawName(TCanvas* canvas, int index, std::string text, const TRect& cell) {
    TfrxPropertyItem* item = VisibleItem(index);
    const int level = Level(item);
    // Plain rows start 13 pixels in, and box rows 1 pixel in plus the box's 12 afterwards, so
    // names align. At level 1 both start at 25.
    int x = level * kLevelIndent + (item->SubProperty ? 1 : 13);
    const int y = index * FRowHeight;
    canvas->Pen()->SetColor(clGray);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWhite);
    if (item->SubProperty) {
        canvas->Rectangle(x + 1, y + 3, x + 10, y + 12);
        canvas->MoveTo(x + 3, y + 7);
        canvas->LineTo(x + 8, y + 7);
        // '+' means collapsed, so the vertical stroke turns the minus into a plus.
        if (text[0] == '+') {
            canvas->MoveTo(x + 5, y + 5);
            canvas->LineTo(x + 5, y + 10);
        }
        text.erase(0, 1);
        x += kLevelIndent;
    }
    canvas->Brush()->SetStyle(bsClear);
    // Only the top-level Name row is bold.
    const bool bold = level == 0 && text == "Name";
    canvas->Font()->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
    canvas->TextRect(cell, x, y + 1, text);
    if (bold) canvas->Font()->SetStyle({fsBold});  // the value of the Name row is bold too
}

// --- mouse and keys --------------------------------------------------------------------------

void TfrxObjectInspector::PBMouseDown(TObject*, TMouseButton, TShiftState shift, int x, int y) {
    FExpandToggled = false;
    if (VisibleCount() == 0) return;
    // PBMouseMove sets this cursor near the splitter, so a press there starts a drag.
    if (PB->GetCursor() == crHSplit) {
        FSplitting = true;
        return;
    }
    // The row may lie past the last row; SetItemIndex clamps it to the last one.
    const int row = y / FRowHeight;
    // A press within the first 15 pixels of the value column.
    if (x > FSplitterPos && x < FSplitterPos + kButtonWidth && row < VisibleCount()) {
        TfrxPropertyEditor* editor = VisibleItem(row)->Editor;
        // A click in front of a Boolean value toggles it without selecting the row.
        if (editor->ClassType()->ClassName() == "TfrxBooleanProperty") {
            editor->Edit();
            RefreshComboEntry();
            if (OnModify) OnModify(this);
            PB->Repaint();
            return;
        }
    }
    SetItemIndex(row);
    if (Edit1->GetVisible() && Edit1->CanFocus()) Edit1->SetFocus();
    // EditMouseDown treats a press on the edit box within the double-click time of this press as a
    // double click.
    FLastClickTime = GetTickCount();
    if (FItemIndex < 0) return;
    TfrxPropertyItem* item = VisibleItem(FItemIndex);
    const int level = Level(item);
    // The second press of a double click on the box does not fold again what its first press
    // unfolded (the double click itself comes before it and leaves a toggled box alone).
    if (x > level * kLevelIndent && x < level * kLevelIndent + 13 && item->SubProperty && !shift.Contains(ssDouble)) {
        item->Expanded = !item->Expanded;
        Layout();
        FExpandToggled = true;
    }
}

void TfrxObjectInspector::PBMouseMove(TObject*, TShiftState, int x, int y) {
    if (FSplitting) {
        // The splitter stays more than 30 pixels from either edge.
        if (x > 30 && x < PB->GetClientWidth() - 30) SetSplitterPos(x);
        return;
    }
    // Within 4 pixels left or 2 right of the splitter, the split cursor shows and no hint.
    if (x > FSplitterPos - 4 && x < FSplitterPos + 2) {
        PB->SetCursor(crHSplit);
        HideHint();
        return;
    }
    PB->SetCursor(crDefault);
    ShowHintFor(x, y);
}

void TfrxObjectInspector::ShowHintFor(int x, int y) {
    const int row = y / FRowHeight;
    // No hint left of the first indent or outside the rows.
    if (x <= 12 || row < 0 || row >= VisibleCount()) return HideHint();
    TfrxPropertyItem* item = VisibleItem(row);
    std::string text;
    int origin = 0, room = 0;
    if (x > FSplitterPos - 4) {
        // The selected row's value is in Edit1, so it gets no hint.
        if (row == FItemIndex) return HideHint();
        text = item->Editor->GetValue();
        room = PB->GetClientWidth() - FSplitterPos;
        origin = FSplitterPos + 1;
    } else {
        text = item->Editor->GetName();
        origin = Level(item) * kLevelIndent + 12;
        room = FSplitterPos - origin;
    }
    TCanvas* c = FBitmap->Canvas();
    c->Font()->Assign(GetFont());
    // Only text wider than its room, i.e. clipped text, gets a hint.
    if (c->TextWidth(text) <= room) return HideHint();
    const TPoint p = PB->ClientToScreen(TPoint{origin - 2, row * FRowHeight - 2});
    TRect r = FHintWindow->CalcHintRect(1000, text);
    r = TRect{p.X, p.Y, p.X + r.Width(), p.Y + r.Height()};
    FHintWindow->ActivateHint(r, text);
}

void TfrxObjectInspector::HideHint() {
    if (FHintWindow->Active()) FHintWindow->ReleaseHandle();
}

void TfrxObjectInspector::PBDblClick(TObject*) {
    // A press that already toggled the box (FExpandToggled) keeps the double click from toggling
    // it back.
    if (FExpandToggled || FItemIndex < 0 || FItemIndex >= VisibleCount()) return;
    TfrxPropertyItem* item = VisibleItem(FItemIndex);
    if (!item->SubProperty) return;
    item->Expanded = !item->Expanded;
    Layout();
}

void TfrxObjectInspector::EditMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    // A press within the system double-click time after a press on the rows opens the row's
    // editor.
    if (GetTickCount() - FLastClickTime < GetDoubleClickTime()) CallEdit();
}

void TfrxObjectInspector::EditKeyDown(TObject*, WORD& key, TShiftState) {
    if (FItemIndex < 0 || FItemIndex >= VisibleCount()) return;
    switch (key) {
    case VK_RETURN:
        // Rows with a dialog open it on Enter; other rows apply the typed text.
        if (VisibleItem(FItemIndex)->Editor->GetAttributes().Contains(eaDialog)) CallEdit();
        else if (Edit1->GetModified()) ApplyValue(VisibleItem(FItemIndex), Edit1->GetText());
        Edit1->SetModified(false);
        Edit1->SelectAll();
        key = 0;
        break;
    case VK_ESCAPE:
        // WM_UNDO puts the box's previous text back.
        Edit1->Perform(WM_UNDO, 0, 0);
        Edit1->SetModified(false);
        break;
    case VK_UP:
        if (FItemIndex > 0) SetItemIndex(FItemIndex - 1);
        key = 0;
        break;
    case VK_DOWN:
        if (FItemIndex < VisibleCount() - 1) SetItemIndex(FItemIndex + 1);
        key = 0;
        break;
    case VK_PRIOR:
        // Pages by the rows that fit the box's height, e.g. 340 / 17 = 20. Page Down relies on
        // SetItemIndex's clamp to the last row.
        SetItemIndex(std::max(FItemIndex - Box->GetHeight() / FRowHeight, 0));
        key = 0;
        break;
    case VK_NEXT:
        SetItemIndex(FItemIndex + Box->GetHeight() / FRowHeight);
        key = 0;
        break;
    default: break;
    }
}

// --- drop-down list --------------------------------------------------------------------------

void TfrxObjectInspector::ComboBtnMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    // A press within 100 ms of the popup closing is the press that closed it, so the following
    // click must not reopen it.
    FIgnoreComboClick = GetTickCount() - frxPopupFormCloseTime() < kReopenGuardMs;
}

void TfrxObjectInspector::ShowDropDown() {
    if (FIgnoreComboClick) {
        FIgnoreComboClick = false;
        if (Edit1->CanFocus()) Edit1->SetFocus();
        return;
    }
    if (FItemIndex < 0 || FItemIndex >= VisibleCount()) return;
    TfrxPropertyEditor* editor = VisibleItem(FItemIndex)->Editor;
    // Notification sets FPopup to null when the popup goes, so only a popup still present is
    // deleted here.
    delete FPopup;
    // The designer's shared popup form: it closes (and frees itself) when it loses the focus and
    // records when, so the click on ComboBtn that closed it does not open it again.
    FPopup = new TfrxPopupForm(this);
    FDropList = new TListBox(FPopup);
    FDropList->SetParent(FPopup);
    FDropList->SetAlign(alClient);
    const bool ownerDraw = editor->GetAttributes().Contains(eaOwnerDraw);
    if (ownerDraw) FDropList->SetStyle(lbOwnerDrawFixed);
    FDropList->SetItemHeight(FRowHeight);
    FDropList->OnClick = [this](TObject* s) { ListClicked(s); };
    // The editor is captured by pointer for drawing the list's items.
    FDropList->OnDrawItem = [editor](TWinControl* c, int i, TRect r, TOwnerDrawState st) {
        editor->DrawListItem(c, i, r, st);
    };
    editor->GetValues();
    FDropList->GetItems()->Assign(editor->Values());
    const int count = FDropList->GetItems()->Count();
    // With no values, nothing is shown.
    if (count == 0) return;
    // A current value not in the list leaves no item selected.
    FDropList->SetItemIndex(FDropList->GetItems()->IndexOf(editor->GetValue()));

    TCanvas* c = FDropList->Canvas();
    int width = 0;
    // The width is the widest text plus 8, plus the editor's extra for owner-drawn items, plus a
    // scroll bar past 8 items. With 12 items and 17-pixel rows, 8 show and the height is 138.
    for (int i = 0; i < count; ++i) width = std::max(width, c->TextWidth(FDropList->GetItems()->Strings(i)));
    width += 8;
    if (ownerDraw) width += editor->GetListExtraWidth();
    int shown = count;
    if (count > kMaxDropItems) {
        width += GetSystemMetrics(SM_CXVSCROLL);
        shown = kMaxDropItems;
    }
    const int height = shown * FRowHeight + 2;
    const TPoint p = Edit1->ClientToScreen(TPoint{0, Edit1->GetHeight()});
    const int column = PB->GetWidth() - FSplitterPos;
    // A narrower list takes the value column's width. A wider one keeps the right edge and grows
    // to the left.
    if (width < column) FPopup->SetBounds(p.X - 3, p.Y, column + 1, height);
    else FPopup->SetBounds(p.X + (column - width) - 2, p.Y, width, height);
    // Painting and editor placement pause while Show runs, and resume when this method returns.
    FLocked = true;
    auto unlock = OnScopeExit([this] { FLocked = false; });
    FPopup->Show();
}

void TfrxObjectInspector::ListClicked(TObject*) {
    if (!FDropList || FDropList->GetItemIndex() < 0 || FItemIndex < 0) return;
    // The picked text goes into the box and is applied at once.
    Edit1->SetText(FDropList->GetItems()->Strings(FDropList->GetItemIndex()));
    FPopup->Hide();
    if (Edit1->CanFocus()) Edit1->SetFocus();
    Edit1->SelectAll();
    ApplyValue(VisibleItem(FItemIndex), Edit1->GetText());
}

void TfrxObjectInspector::Notification(TComponent* component, TOperation operation) {
    TForm::Notification(component, operation);
    // Both pointers die with the popup, which owns the list box.
    if (operation == opRemove && component == FPopup) {
        FPopup = nullptr;
        FDropList = nullptr;
    }
}

// --- combo and tabs --------------------------------------------------------------------------

void TfrxObjectInspector::ObjectPicked(TObject*) {
    // Ignores the index changes that UpdateCombo and RefreshComboEntry make.
    if (FUpdatingCombo || !FSelectedObjects) return;
    const int i = ObjectsCB->GetItemIndex();
    if (i < 0) return;
    // The designer's selection is replaced by the picked object, and OnSelectionChanged tells the
    // designer.
    FSelectedObjects->Clear();
    FSelectedObjects->Add(ObjectsCB->GetItems()->Objects(i));
    UpdateProperties();
    if (Edit1->CanFocus()) Edit1->SetFocus();
    if (OnSelectionChanged) OnSelectionChanged(this);
}

void TfrxObjectInspector::TabChanged(TObject*) {
    FCurrentList = Tab->GetTabIndex() == 1 ? FEventList.get() : FPropertyList.get();
    // No row is selected on the new tab, so Layout hides the edit box and the buttons.
    FItemIndex = -1;
    Layout();
}

#pragma once
// The graphic editor: a picture held in a BLOB value, painted at its natural size (optionally
// centred) or fitted into the cell keeping its proportions, with the picture commands cut,
// copy, paste, delete, load, save and one custom command, offered by keys, by a context menu
// or by a floating tool bar beside the editor. Pixels. GUI thread only.

#include <functional>
#include <memory>
#include <string>

#include "grid/editors/dxInplaceEdit.h"
#include "grid/editors/dxPictureRoutines.h"

class TdxPopupToolBar;
class TdxPopupToolBarWindow;

class TdxGraphicEditViewData : public TdxEditViewData {
public:
    bool Center = true;
    bool ShadowSelection = false;  // set by the host
    TPicture* Picture = nullptr;  // not owned
    bool QuickDraw = false;
    TColor ShadowSelectionColor = clHighlight;  // set by the host
    bool Stretch = false;
};

class TdxInplaceGraphicEditClass : public TdxInplaceEditClass {
public:
    const char* ClassName() const override { return "TdxInplaceGraphicEdit"; }
    TdxEditViewDataClass GetViewDataClass() const override;
    // An empty picture never sizes the editor.
    void CalcViewInfo(const TdxEditViewData& viewData, bool autoSize, TdxEditViewInfo& viewInfo) const override;
    // The picture's size, so an auto-sized editor takes it.
    void GetButtonsRect(const TdxEditViewData& viewData, TRect& rect) const override;
    bool Draw(HDC dc, const TRect& rect, TdxEditViewData& viewData, bool windowPaint) const override;
};
const TdxInplaceGraphicEditClass& dxInplaceGraphicEditClass();

using TdxAssignPictureEvent = std::function<void(TObject* sender, TPicture*& picture)>;
using TdxGetGraphicClassEvent = std::function<void(TObject* sender, TGraphicClass& graphicClass)>;

// No tool bar position chosen: the tool bar goes beside the editor.
constexpr TPoint dxNoToolbarPos{-10000, -10000};

class TdxInplaceGraphicEdit : public TdxInplaceEdit {
    KAROMIL_CLASS(TdxInplaceGraphicEdit, TdxInplaceEdit)
public:
    TdxInplaceGraphicEdit(TComponent* owner, const TdxInplaceEditClass& editClass);
    explicit TdxInplaceGraphicEdit(TComponent* owner) : TdxInplaceGraphicEdit(owner, dxInplaceGraphicEditClass()) {}
    ~TdxInplaceGraphicEdit() override;

    // --- properties
    TPicture* GetPicture() const noexcept { return FPicture.get(); }
    bool GetCenter() const noexcept { return FCenter; }
    void SetCenter(bool v);
    bool GetStretch() const noexcept { return FStretch; }
    void SetStretch(bool v);
    bool GetQuickDraw() const noexcept { return FQuickDraw; }
    void SetQuickDraw(bool v) noexcept { FQuickDraw = v; }
    TdxGraphicEditTransparency GetGraphicTransparency() const noexcept { return FGraphicTransparency; }
    void SetGraphicTransparency(TdxGraphicEditTransparency v);
    bool GetDblClickActivate() const noexcept { return FDblClickActivate; }
    void SetDblClickActivate(bool v) noexcept { FDblClickActivate = v; }
    std::string GetCustomFilter() const { return FCustomFilter; }
    void SetCustomFilter(const std::string& v) { FCustomFilter = v; }
    WORD GetClipboardFormat() const noexcept { return FClipboardFormat; }
    void SetClipboardFormat(WORD v) noexcept { FClipboardFormat = v; }
    TdxPopupToolBarWindow* GetPopupToolBar() const noexcept { return FPopupToolBar.get(); }
    TPoint GetToolbarPos() const noexcept { return FToolbarPos; }
    void SetToolbarPos(TPoint p) noexcept { FToolbarPos = p; }
    bool GetPopupToolbarPosStored() const noexcept { return FPopupToolbarPosStored; }
    void SetPopupToolbarPosStored(bool v);
    TdxPopupToolBar* ToolBarForm() const noexcept { return FToolBarForm; }

    // The edited graphic, not owned by the caller; nil for none. The host reads the value
    // through this (or through the graphic's handle in GetEditValue).
    TGraphic* EditGraphic();

    TdxAssignPictureEvent OnAssignPicture;
    TNotifyEvent OnCustomClick;
    TdxGetGraphicClassEvent OnGetGraphicClass;

    // --- overridable operations
    virtual void DoCustomClick();
    virtual void DoAssignPicture(TPicture*& picture);
    virtual TGraphicClass GetGraphicClass();

    // --- commands
    void ClearPicture();
    void CopyPicture();
    void CutPicture();
    void PastePicture();
    void LoadPicture();
    void SavePicture();
    void ToolbarCommand(int index);
    void PrepareToolBar();
    void ShowToolBarNow();

    // --- of the bases
    // Empty string clears; other values load (an undecodable one raises EInvalidGraphic).
    void SetEditValue(const Variant& value) override;
    // The graphic's object handle as an integer (0 for none); see EditGraphic.
    void GetEditValue(Variant& value) override;
    void GetDisplayValue(Variant& value, bool fromDefinition) override;
    std::unique_ptr<TdxEditViewData> CreateViewData(bool forPaint) override;
    void FocusChanged() override;
    void FocusLost(HWND newFocus) override;
    bool IsFocused() override;
    void Dispatch(TMessage& message) override;

protected:
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void PictureChanged();
    void ContextMenu(TMessage& m);

    std::unique_ptr<TPicture> FPicture;
    bool FCenter = true;
    bool FStretch = false;
    bool FQuickDraw = false;
    TdxGraphicEditTransparency FGraphicTransparency = gtDefault;
    bool FDblClickActivate = true;
    std::string FCustomFilter;
    WORD FClipboardFormat;
    std::unique_ptr<TdxPopupToolBarWindow> FPopupToolBar;
    TPoint FToolbarPos = dxNoToolbarPos;
    TPoint FLastToolbarPos = dxNoToolbarPos;
    bool FToolbarPlacedByUser = false;  // the bar stands where the user put it
    bool FPopupToolbarPosStored = true;
    TdxPopupToolBar* FToolBarForm = nullptr;  // owned as a component
    bool FInternalChanging = false;
};

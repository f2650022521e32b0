#pragma once
// The base of every editor with buttons beside its text that opens a popup below itself.
//
// Buttons (at most eight) live in the editor's non-client area, inside the border, at its right
// or left; the last button lies outermost and button 0 next to the text. They are hot under the
// mouse, pressed while held, and a release over the pressed button clicks it. The drop-down
// protocol: DropDown opens the kind's popup (the base opens nothing), CloseUp closes it (Enter
// accepts; Esc, focus loss, a click elsewhere cancel), a popup closing by itself posts
// dxmPopupClosed. A list popup (ListPopup) never takes the focus: the editor keeps it and
// forwards the keys. Painting goes through the class operations so a cell without a window
// shows the same buttons. Pixels. GUI thread only.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "grid/editors/dxMaskEdit.h"
#include "grid/editors/dxPopup.h"

class TBitmap;

enum TdxEditButtonKind { bkEllipsis, bkDown, bkGlyph };
KAROMIL_ENUM_TYPE(TdxEditButtonKind, "bkEllipsis", "bkDown", "bkGlyph")

constexpr int dxMaxEditButtons = 8;

// One painted button of a view data.
struct TdxEditButtonViewInfo {
    TBitmap* Glyph = nullptr;  // not owned
    int Index = 0;  // the button's own (visible) index
    TdxEditButtonKind Kind = bkDown;
    bool LeftAlignment = false;
    int Width = 0;
};

class TdxDropDownEditViewData : public TdxTextEditViewData {
public:
    int ButtonCount = 0;
    std::array<TdxEditButtonViewInfo, dxMaxEditButtons> Buttons{};
    TBitmap* ButtonGlyph = nullptr;  // nil when the editor's glyph is missing or empty
    bool HideButtons = false;
    int ActiveButton = -1;
    int PressedButton = -1;
};

class TdxInplaceDropDownEditClass : public TdxInplaceMaskEditClass {
public:
    const char* ClassName() const override { return "TdxInplaceDropDownEdit"; }
    TdxEditViewDataClass GetViewDataClass() const override;
    // Also fills the view data's button records (they are part of the layout).
    void CalcViewInfo(const TdxEditViewData& viewData, bool autoSize, TdxEditViewInfo& viewInfo) const override;
    void DrawBorder(HDC dc, const TdxEditViewInfo& viewInfo, const TdxEditViewData& viewData) const override;
    // One arrow (or glyph) button, none with HideButtons.
    virtual void CalcButtonsInfo(TdxDropDownEditViewData& viewData) const;
    virtual int GetButtonWidth(const TdxDropDownEditViewData& viewData, const TdxEditButtonViewInfo& button) const;
    // The buttons' rectangles (window coordinates), in button order; the walk from the last button
    // outermost. Answers the count.
    int ButtonRects(const TdxEditViewInfo& viewInfo, const TdxDropDownEditViewData& viewData,
        std::array<TRect, dxMaxEditButtons>& rects) const;
};
const TdxInplaceDropDownEditClass& dxInplaceDropDownEditClass();

// Draws one button into r (the rectangle is used up); exposed for the grid's header buttons.
void dxDrawEditButton(HDC dc, TRect r, const TdxEditButtonViewInfo& button, const TdxDropDownEditViewData& viewData,
    bool pressed, bool hot);

using TdxCloseUpEvent = std::function<void(TObject* sender, std::string& value, bool& accept)>;

class TdxInplaceDropDownEdit : public TdxInplaceMaskEdit {
    KAROMIL_CLASS(TdxInplaceDropDownEdit, TdxInplaceMaskEdit)
public:
    TdxInplaceDropDownEdit(TComponent* owner, const TdxInplaceEditClass& editClass);
    explicit TdxInplaceDropDownEdit(TComponent* owner) : TdxInplaceDropDownEdit(owner, dxInplaceDropDownEditClass()) {}
    ~TdxInplaceDropDownEdit() override;

    // --- properties
    TBitmap* GetButtonGlyph();  // created on first read
    // nil or an empty bitmap removes the glyph; otherwise a copy. A new layout either way.
    void SetButtonGlyph(TBitmap* bitmap);
    bool HasButtonGlyph() const;
    int GetDropDownRows() const noexcept { return FDropDownRows; }
    void SetDropDownRows(int v) noexcept { FDropDownRows = v; }
    int GetDropDownWidth() const noexcept { return FDropDownWidth; }
    void SetDropDownWidth(int v) noexcept { FDropDownWidth = v; }
    bool GetImmediateDropDown() const noexcept { return FImmediateDropDown; }
    void SetImmediateDropDown(bool v) noexcept { FImmediateDropDown = v; }
    bool GetImmediatePopup() const noexcept { return FImmediatePopup; }
    void SetImmediatePopup(bool v) noexcept { FImmediatePopup = v; }
    TAlignment GetPopupAlignment() const noexcept { return FPopupAlignment; }
    void SetPopupAlignment(TAlignment v) noexcept { FPopupAlignment = v; }
    TdxPopupBorder GetPopupBorderValue() const noexcept { return FPopupBorder; }
    void SetPopupBorder(TdxPopupBorder v) noexcept { FPopupBorder = v; }
    // PopupBorder, or resolved from the host or the style when pbDefault.
    TdxPopupBorder GetPopupBorder();
    int ActiveButton() const noexcept { return FActiveButton; }
    int PressedButton() const noexcept { return FPressedButton; }
    TWinControl* ActiveList() const noexcept { return FActiveList; }
    bool ListVisible() const noexcept { return FListVisible; }
    bool GetListPopup() const noexcept { return FListPopup; }
    bool GetListSearch() const noexcept { return FListSearch; }

    TdxCloseUpEvent InternalCloseUp;
    TNotifyEvent InternalDropDown;
    TNotifyEvent OnDropDown;

    // --- the protocol
    virtual void PlacePopup(TWinControl* popup, bool fitWidth);
    virtual void CloseUp(bool accept) { (void)accept; }
    virtual void ButtonDown(bool noCapture, int buttonIndex);
    virtual void ButtonClick(int buttonIndex) { (void)buttonIndex; }
    virtual void DoCloseUp(std::string& value, bool& accept);
    virtual void DoDropDownKeys(WORD& key, TShiftState shift);
    virtual void ListKeyHook(int delta, bool wrap) {
        (void)delta;
        (void)wrap;
    }
    virtual void DropDown() {}
    virtual void DoDropDown();
    virtual void ListSearchHook(const std::string& text) { (void)text; }

    void EnsureFocused();
    bool IsDroppedDown();
    // True opens after the current message (posted); False closes at once without accepting.
    void SetDroppedDown(bool value);
    void SetActiveButton(int index);
    void ReleasePressedButton();
    // Attached to list popups: a left release closes, accepting inside the list.
    void ListMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    // The button under a point relative to the window's top-left corner (non-client area
    // included), -1 for none.
    int ButtonAtWindowPoint(TPoint p);

    // --- of the bases
    std::unique_ptr<TdxEditViewData> CreateViewData(bool forPaint) override;
    bool HandlesMouseWheel() override { return true; }
    void SetMouseInside(bool value) override;
    void EditShown() override;
    void HideEdit() override;
    void ShowEdit() override;
    bool IsFocused() override;
    void ContainerMouseDown(int x, int y) override;
    void ContainerMouseUp() override;

    void WndProc(TMessage& message) override;
    void Dispatch(TMessage& message) override;

protected:
    void SetActiveList(TWinControl* list) noexcept { FActiveList = list; }
    void SetListVisible(bool v) noexcept { FListVisible = v; }
    void SetListPopup(bool v) noexcept { FListPopup = v; }
    void SetListSearch(bool v) noexcept { FListSearch = v; }
    void KeyDown(WORD& key, TShiftState shift) override;
    void RepaintFrame();

private:
    const TdxInplaceDropDownEditClass& DropDownClass() const;
    void NcHitTest(TMessage& m);
    bool ForwardListKey(TMessage& m);

    std::unique_ptr<TBitmap> FButtonGlyph;
    int FActiveButton = -1;
    int FPressedButton = -1;
    int FDropDownRows = 7;
    int FDropDownWidth = 0;
    bool FImmediateDropDown = true;
    bool FImmediatePopup = false;
    TAlignment FPopupAlignment = taLeftJustify;
    TdxPopupBorder FPopupBorder = pbDefault;
    TWinControl* FActiveList = nullptr;
    bool FListVisible = false;
    bool FListPopup = true;
    bool FListSearch = false;
};

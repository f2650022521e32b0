/*
 * Implements the popup list boxes. The base turns a list into a non-activating, top-most tool
 * window with owner-drawn rows, each row as high as the font measured in MeasureItem. It follows
 * the mouse with its selection and handles its frame and shadow through dxPopupFrameMessage, the
 * same routine the popup controls use. The pick list runs each typed character through SearchKey
 * before the inherited key handling. A left release tells its owning drop-down editor to close,
 * accepting only when the release lies inside the list.
 */
#include "grid/editors/dxPopupList.h"

#include "grid/editors/dxDropDownEdit.h"
#include "grid/editors/dxPopup.h"
#include "platform/gui/Application.h"
#include "platform/gui/Forms.h"
#include "platform/rtl/Strings.h"

KAROMIL_IMPLEMENT_CLASS(TCustomdxPopupListBox, TCustomListBox)
KAROMIL_IMPLEMENT_CLASS(TCustomdxPopupPickListBox, TCustomdxPopupListBox)
KAROMIL_IMPLEMENT_CLASS(TdxPopupPickListBox, TCustomdxPopupPickListBox)

TCustomdxPopupListBox::TCustomdxPopupListBox(TComponent* owner) : TCustomListBox(owner) {
    // Variable owner-draw makes the list ask MeasureItem for row heights, which records
    // FMeasuredItemHeight.
    SetStyle(lbOwnerDrawVariable);
    SetTabStop(false);
    SetVisible(false);
}

void TCustomdxPopupListBox::SetPopupBorderStyle(TdxPopupBorder value) {
    if (value == FPopupBorderStyle) return;
    FPopupBorderStyle = value;
    if (HandleAllocated()) RecreateWnd();
}

void TCustomdxPopupListBox::SetShadow(bool value) {
    if (value == FShadow) return;
    FShadow = value;
    if (HandleAllocated()) RecreateWnd();
}

void TCustomdxPopupListBox::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    // A top-level tool window above everything that is never activated, so the focus stays in
    // the editor; the class library still treats the editor as its parent.
    params.Style = (params.Style & ~uint32_t(WS_CHILD | WS_BORDER)) | WS_POPUP;
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    params.WindowClass.style = CS_SAVEBITS;
    TCustomForm* form = GetParent() ? GetParentForm(GetParent()) : nullptr;
    params.WndParent = form && form->HandleAllocated() ? form->WindowHandle() : nullptr;
}

int TCustomdxPopupListBox::UpdateMeasuredItemHeight() {
    int h = GetItemHeight();
    // MeasureItem ignores both the index and the incoming height, so any row gives the same
    // answer.
    MeasureItem(0, h);
    return FMeasuredItemHeight;
}

void TCustomdxPopupListBox::MeasureItem(int, int& height) {
    TCanvas* c = Canvas();
    c->Font()->Assign(GetFont());
    // "Wg" spans ascender and descender height.
    height = c->TextHeight("Wg");
    FMeasuredItemHeight = height;
}

void TCustomdxPopupListBox::MouseMove(TShiftState shift, int x, int y) {
    inherited::MouseMove(shift, x, y);
    if (!FHotTrack) return;
    const int i = ItemAtPos(Point(x, y), false);
    // Below the last row the list answers its count, which is no item.
    if (i != -1 && i < Count() && i != GetItemIndex()) SetItemIndex(i);
}

void TCustomdxPopupListBox::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_MOUSEACTIVATE: m.Result = MA_NOACTIVATE; return;
    case CM_HINTSHOW: m.Result = 1; return;
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
    case WM_SIZE:
        inherited::Dispatch(m);
        dxPopupFrameMessage(this, m, FPopupBorderStyle, true, FShadow, FShadowSize);
        return;
    default: break;
    }
    inherited::Dispatch(m);
}

// --- prefix search ------------------------------------------------------------------------------

void TCustomdxPopupPickListBox::SearchKey(char32_t& key) {
    constexpr DWORD kPauseMs = 2000;
    constexpr size_t kMaxSearch = 32;
    // Backspace (8) and Esc (27) are not consumed, so the inherited handling still sees them.
    if (key == 8 || key == 27) {
        FSearchText.clear();
        return;
    }
    if (key < 32 || key == 127) return;
    const DWORD now = PlatformTickCount();
    // Unsigned subtraction stays correct across a wrap of the tick counter.
    if (now - FSearchTime > kPauseMs) FSearchText.clear();
    FSearchTime = now;
    const size_t before = FSearchText.size();
    // The limit counts code points, not bytes; at 32, no character is added, but the search still
    // runs again.
    if (size_t(Utf8Length(FSearchText)) < kMaxSearch) FSearchText += Utf8FromCodePoint(key);
    // With -1, LB_SELECTSTRING searches from the top. On a miss the new character is removed, so
    // "ab" still matching after "abx" fails keeps "ab" and its selection.
    if (Perform(LB_SELECTSTRING, WPARAM(-1), LPARAM(FSearchText.c_str())) == LB_ERR) FSearchText.resize(before);
    // Printable characters are consumed, so the inherited KeyPress receives none.
    key = 0;
}

void TCustomdxPopupPickListBox::KeyPress(char32_t& key) {
    SearchKey(key);
    inherited::KeyPress(key);
}

void TdxPopupPickListBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseUp(button, shift, x, y);
    if (button != mbLeft) return;
    // x and y are client coordinates; a release outside the list closes it without accepting, and
    // an owner that is no drop-down editor is left alone.
    if (auto* edit = dynamic_cast<TdxInplaceDropDownEdit*>(GetOwner()))
        edit->CloseUp(x >= 0 && x < GetWidth() && y >= 0 && y < GetHeight());
}

// The hyperlink editor: the link's look, the hand cursor and what starts the link.

#include "grid/editors/dxHyperLinkEdit.h"


#include "grid/editors/dxExEdtr.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Shell.h"
#include "platform/gui/TextControl.h"
#include "platform/rtl/Strings.h"

KAROMIL_IMPLEMENT_CLASS(TdxInplaceHyperLinkEdit, TdxInplaceTextEdit)

namespace {
std::unique_ptr<TdxEditViewData> NewHyperLinkViewData() { return std::make_unique<TdxHyperLinkEditViewData>(); }

}  // namespace

const TdxInplaceHyperLinkEditClass& dxInplaceHyperLinkEditClass() {
    static const TdxInplaceHyperLinkEditClass instance;
    return instance;
}

TdxEditViewDataClass TdxInplaceHyperLinkEditClass::GetViewDataClass() const { return &NewHyperLinkViewData; }

TCursor TdxInplaceHyperLinkEditClass::GetCursorAt(int x, int y, const TdxEditViewData& viewData) const {
    if (auto* vd = dynamic_cast<const TdxHyperLinkEditViewData*>(&viewData); vd && vd->LinkCursor) return crdxHandPoint;
    return TdxInplaceTextEditClass::GetCursorAt(x, y, viewData);
}

TdxInplaceHyperLinkEdit::TdxInplaceHyperLinkEdit(TComponent* owner, const TdxInplaceEditClass& editClass)
    : TdxInplaceTextEdit(owner, editClass) {
    SetAutoSelect(false);
}

TdxInplaceHyperLinkEdit::~TdxInplaceHyperLinkEdit() = default;

void TdxInplaceHyperLinkEdit::SetLinkColor(TColor value) {
    if (value == FLinkColor) return;
    FLinkColor = value;
    Perform(CM_FONTCHANGED);
    Invalidate();
}

TFont* TdxInplaceHyperLinkEdit::GetLinkFont() {
    if (!FLinkFont) {
        FLinkFont = std::make_unique<TFont>();
        UpdateLinkFont();
    }
    return FLinkFont.get();
}

void TdxInplaceHyperLinkEdit::UpdateLinkFont() {
    if (!FLinkFont) FLinkFont = std::make_unique<TFont>();
    FLinkFont->Assign(GetFont());
    TFontStyles style = FLinkFont->GetStyle();
    style.Include(fsUnderline);
    FLinkFont->SetStyle(style);
    FLinkFont->SetColor(FLinkColor);
    if (!TextControl()) return;
    TCharFormat cf;
    cf.dwMask = CFM_COLOR | CFM_UNDERLINE;
    cf.dwEffects = CFE_UNDERLINE;
    if (FLinkColor == clWindowText || FLinkColor == clDefault) cf.dwEffects |= CFE_AUTOCOLOR;
    else cf.crTextColor = ColorToRGB(FLinkColor);
    Perform(EM_SETCHARFORMAT, SCF_DEFAULT, LPARAM(&cf));
}

void TdxInplaceHyperLinkEdit::CreateWnd() {
    inherited::CreateWnd();
    UpdateLinkFont();
}

void TdxInplaceHyperLinkEdit::OpenLink() {
    if (OnStartClick) {
        OnStartClick(this);
        return;
    }
    // Sound: trimmed. The blanks around a stored value are no part of the address. The
    // shell opens only web and mail addresses and existing documents, never a program; what
    // it would refuse is answered with a beep.
    const std::string target = Trim(GetText());
    if (target.empty()) return;
    if (!ShellMayOpen(target)) {
        MessageBeep(0);
        return;
    }
    ShellOpenLink(target);  // with nothing to open it, says so
}

std::unique_ptr<TdxEditViewData> TdxInplaceHyperLinkEdit::CreateViewData(bool forPaint) {
    auto vd = inherited::CreateViewData(forPaint);
    if (auto* hv = dynamic_cast<TdxHyperLinkEditViewData*>(vd.get())) {
        // The hand only where a click starts the link.
        hv->LinkCursor = !GetComponentState().Contains(csDesigning) && (FSingleClick || !IsTextEditable());
        TFont* link = GetLinkFont();
        hv->FontColor = ColorToRGB(link->GetColor());
        hv->FontHandle = link->Data();
    }
    return vd;
}

void TdxInplaceHyperLinkEdit::KeyDown(WORD& key, TShiftState shift) {
    const TShortCut sc = ShortCut(key, shift);
    if (sc != 0 && sc == FStartKey) {
        // The character of the key (Enter's line break) must not follow.
        if (HandleAllocated()) dxKillMessage(WindowHandle(), WM_CHAR);
        OpenLink();
        key = 0;
        return;
    }
    inherited::KeyDown(key, shift);
}

void TdxInplaceHyperLinkEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseUp(button, shift, x, y);
    // Sound: not on every click of an editable cell. A click there places the caret; the
    // link starts with SingleClick, on a text that cannot be edited, by a double click or the key.
    if (button == mbLeft && PtInRect(GetClientRect(), Point(x, y)) && (FSingleClick || !IsTextEditable())) OpenLink();
}

void TdxInplaceHyperLinkEdit::ContainerMouseUp() {
    inherited::ContainerMouseUp();
    if (!FSingleClick) return;
    if (HandleAllocated()) UpdateWindow(WindowHandle());
    OpenLink();
}

void TdxInplaceHyperLinkEdit::SelectAll() {
    if (!IsInplace()) inherited::SelectAll();
}

void TdxInplaceHyperLinkEdit::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_LBUTTONDBLCLK:
        inherited::Dispatch(m);
        OpenLink();
        return;
    case CM_FONTCHANGED:
        inherited::Dispatch(m);
        UpdateLinkFont();
        return;
    default: break;
    }
    inherited::Dispatch(m);
}

// The calculator editor and its popup calculator.

#include "grid/editors/dxCalcEdit.h"

#include "grid/editors/dxEditStyle.h"
#include "platform/rtl/Exceptions.h"

// Implements the popup calculator that uses its editor's text as its display, and the calculator
// editor that builds, configures and shows it. DropDown keeps one popup per editor: it creates it
// on first use and otherwise destroys its window so the window is made again. It then copies the
// editor's settings across and lays it out before placing and showing it. The popup reads and
// writes the editor's text through GetDisplayText and SetDisplayText, and its ClosePopup turns a
// shown error into "0". The editor's destructor clears the popup's Edit back-pointer.
KAROMIL_IMPLEMENT_CLASS(TdxPopupCalculator, TCustomdxCalculator)
KAROMIL_IMPLEMENT_CLASS(TdxInplaceCalcEdit, TdxInplaceDropDownEdit)

// --- the popup ----------------------------------------------------------------------------------

TdxPopupCalculator::TdxPopupCalculator(TComponent* owner) : TCustomdxCalculator(owner) { SetPopup(true); }

void TdxPopupCalculator::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    // The style is assigned, not combined, so none of the inherited style bits survive; only
    // WS_POPUP remains.
    params.Style = WS_POPUP;
    params.WindowClass.style |= CS_SAVEBITS;
}

void TdxPopupCalculator::GetDisplayText(std::string& text) {
    if (Edit) Edit->GetText(text);
    else text = "0";
}

void TdxPopupCalculator::SetDisplayText(const std::string& text) {
    // Without an editor, or with one that cannot be modified, the new display is dropped and the
    // editor text stays as it was.
    if (!Edit || !Edit->CanModify()) return;
    try {
        Edit->SetText(text);
        Edit->SetModified(true);
    } catch (...) {
        // The popup is closed before the exception goes on, so it does not stay open over a failed
        // write.
        ClosePopup();
        throw;
    }
}

void TdxPopupCalculator::ClosePopup() {
    inherited::ClosePopup();
    if (!Edit) return;
    std::string text;
    Edit->GetText(text);
    if (text == ErrorText()) {
        Edit->SetText("0");
        Edit->SetModified(true);
    }
}

void TdxPopupCalculator::KeyDown(WORD& key, TShiftState shift) {
    const bool alt = shift.Contains(ssAlt);
    // Alt+Up, Alt+Down and F4 only close; zeroing the key keeps later handlers from acting on it.
    if (((key == VK_UP || key == VK_DOWN) && alt) || key == VK_F4) {
        ClosePopup();
        key = 0;
        return;
    }
    if (key == VK_RETURN) {
        // Return goes to the calculator first, so its result is written into the editor before the
        // popup closes.
        inherited::KeyDown(key, shift);
        ClosePopup();
        key = 0;
        return;
    }
    if (key == VK_ESCAPE) {
        // The number shown stays in the editor: nothing is undone.
        ClosePopup();
        key = 0;
        return;
    }
    inherited::KeyDown(key, shift);
}

void TdxPopupCalculator::KeyPress(char32_t& key) {
    // The key is saved first because the inherited handler may change or zero it.
    const char32_t typed = key;
    inherited::KeyPress(key);
    if (typed == U'=' && QuickClose) ClosePopup();
}

// --- the editor ---------------------------------------------------------------------------------

TdxInplaceCalcEdit::TdxInplaceCalcEdit(TComponent* owner) : TdxInplaceDropDownEdit(owner) { SetListPopup(false); }

TdxInplaceCalcEdit::TdxInplaceCalcEdit(TComponent* owner, const TdxInplaceEditClass& editClass)
    : TdxInplaceDropDownEdit(owner, editClass) {
    SetListPopup(false);
}

TdxInplaceCalcEdit::~TdxInplaceCalcEdit() {
    if (FPopupCalculator) FPopupCalculator->Edit = nullptr;
}

void TdxInplaceCalcEdit::DropDown() {
    if (ListVisible() || !IsTextEditable()) return;
    if (FPopupCalculator) {
        // Made again with the current settings when shown.
        if (FPopupCalculator->HandleAllocated()) FPopupCalculator->DestroyHandle();
    } else {
        // Created without an owner; the editor's unique_ptr owns it.
        FPopupCalculator = std::make_unique<TdxPopupCalculator>(nullptr);
    }
    TdxPopupCalculator* calc = FPopupCalculator.get();
    calc->OwnerControl = this;
    SetActiveList(calc);
    DoDropDown();
    calc->SetPopupBorderStyle(GetPopupBorder());
    calc->SetShadow(GetStyle()->GetShadow());
    calc->SetPopupMode(true);
    calc->QuickClose = FQuickClose;
    calc->Edit = this;
    calc->GetFont()->Assign(GetFont());
    calc->SetShowFocusRect(false);
    calc->SetBeepOnError(FBeepOnError);
    calc->SetButtonStyle(FButtonStyle);
    calc->SetShowButtonFrame(FShowButtonFrame);
    calc->SetPrecision(FPrecision);
    // Runs after the settings are copied, and also resets the arithmetic state, memory included,
    // on every drop-down.
    calc->CalcLayout();
    PlacePopup(calc, false);
    SetListVisible(true);
    calc->ShowPopup();
    if (calc->CanFocus()) calc->SetFocus();
}

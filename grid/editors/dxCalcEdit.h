#pragma once
// The calculator editor: a drop-down editor whose popup is a pocket calculator writing straight
// into the editor's text, so closing the popup leaves the last shown number in the cell. The
// popup takes the focus (unlike the list popups). GUI thread only.

#include <memory>

#include "grid/editors/dxCalc.h"
#include "grid/editors/dxDropDownEdit.h"

class TdxInplaceCalcEdit;

// The calculator below a calculator editor; its display is the editor's text.
class TdxPopupCalculator : public TCustomdxCalculator {
    KAROMIL_CLASS(TdxPopupCalculator, TCustomdxCalculator)
public:
    explicit TdxPopupCalculator(TComponent* owner);

    TdxInplaceCalcEdit* Edit = nullptr;  // not owned
    bool QuickClose = false;  // typing "=" closes

    // Also: an error shown in the editor becomes "0" (marked modified).
    void ClosePopup() override;

protected:
    void CreateParams(TCreateParams& params) override;
    void GetDisplayText(std::string& text) override;  // "0" without an editor
    // Into an editor that may be modified; a failure on the way closes the popup and rises on.
    void SetDisplayText(const std::string& text) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
};

class TdxInplaceCalcEdit : public TdxInplaceDropDownEdit {
    KAROMIL_CLASS(TdxInplaceCalcEdit, TdxInplaceDropDownEdit)
public:
    explicit TdxInplaceCalcEdit(TComponent* owner);
    TdxInplaceCalcEdit(TComponent* owner, const TdxInplaceEditClass& editClass);
    ~TdxInplaceCalcEdit() override;

    bool GetBeepOnError() const noexcept { return FBeepOnError; }
    void SetBeepOnError(bool v) noexcept { FBeepOnError = v; }
    TdxButtonStyle GetButtonStyle() const noexcept { return FButtonStyle; }
    void SetButtonStyle(TdxButtonStyle v) noexcept { FButtonStyle = v; }
    uint8_t GetPrecision() const noexcept { return FPrecision; }
    void SetPrecision(uint8_t v) noexcept { FPrecision = v; }
    bool GetQuickClose() const noexcept { return FQuickClose; }
    void SetQuickClose(bool v) noexcept { FQuickClose = v; }
    bool GetShowButtonFrame() const noexcept { return FShowButtonFrame; }
    void SetShowButtonFrame(bool v) noexcept { FShowButtonFrame = v; }
    TdxPopupCalculator* PopupCalculator() const noexcept { return FPopupCalculator.get(); }

    // Opens the calculator below the editor with the editor's settings, a fresh arithmetic state
    // and the editor's text as its display; nothing when open or not editable.
    void DropDown() override;

private:
    bool FBeepOnError = true;
    TdxButtonStyle FButtonStyle = bsStandard;
    uint8_t FPrecision = 13;
    bool FQuickClose = false;
    bool FShowButtonFrame = false;
    std::unique_ptr<TdxPopupCalculator> FPopupCalculator;
};

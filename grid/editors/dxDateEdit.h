#pragma once
// The date editor: a drop-down editor whose popup is the calendar. A date is typed in the
// settings' form (optionally through a mask from the short date format), as a smart word
// ("TODAY+3", "EOM"), or picked in the calendar. Dates are TDateTime; NullDate is no date.
// GUI thread only.

#include <functional>
#include <memory>
#include <string>

#include "grid/editors/dxDateRoutines.h"
#include "grid/editors/dxDropDownEdit.h"
#include "grid/editors/dxGrDate.h"

enum TDateButton { btnToday, btnClear };
KAROMIL_ENUM_TYPE(TDateButton, "btnToday", "btnClear")
using TDateButtons = TSet<TDateButton>;
KAROMIL_SET_TYPE(TDateButtons, TDateButton)
enum TDateOnError { deToday, deNull };
KAROMIL_ENUM_TYPE(TDateOnError, "deToday", "deNull")

using TdxDateValidateInput =
    std::function<void(TObject* sender, const std::string& text, TDateTime& date, std::string& message, bool& error)>;

class TdxInplaceDateEdit : public TdxInplaceDropDownEdit {
    KAROMIL_CLASS(TdxInplaceDateEdit, TdxInplaceDropDownEdit)
public:
    explicit TdxInplaceDateEdit(TComponent* owner);
    TdxInplaceDateEdit(TComponent* owner, const TdxInplaceEditClass& editClass);
    ~TdxInplaceDateEdit() override;

    // --- properties
    TDateTime GetDate() const noexcept { return FDate; }
    // Applied when it differs or the text was edited, and the editor may be modified.
    void SetDate(TDateTime value);
    TDateButtons GetDateButtons() const noexcept { return FDateButtons; }
    void SetDateButtons(TDateButtons v) noexcept { FDateButtons = v; }
    TDateOnError GetDateOnError() const noexcept { return FDateOnError; }
    void SetDateOnError(TDateOnError v) noexcept { FDateOnError = v; }
    bool GetDateValidation() const noexcept { return FDateValidation; }
    void SetDateValidation(bool v) noexcept { FDateValidation = v; }
    bool GetSaveTime() const noexcept { return FSaveTime; }
    void SetSaveTime(bool v) noexcept { FSaveTime = v; }
    bool GetUseEditMask() const noexcept { return FUseEditMask; }
    void SetUseEditMask(bool value);
    TdxGridDatePopup* DateNavigator() const noexcept { return FDateNavigator.get(); }
    TDateTime DateDropDown() const noexcept { return FDateDropDown; }

    TNotifyEvent OnDateChange;
    // Asked for invalid text, and for every modified text with DateValidation; error true on
    // return refuses the text with message.
    TdxDateValidateInput OnDateValidateInput;

    // --- of the bases
    void SetEditValue(const Variant& value) override;  // Null or "" give NullDate
    void GetEditValue(Variant& value) override;  // Null for NullDate
    void GetDisplayText(std::string& text) override;
    bool IsCloseEditorDisabled() override { return false; }
    bool ValidateOnEnter() override { return true; }
    void ValidateEdit() override;
    void Change() override;
    void DropDown() override;

    void Dispatch(TMessage& message) override;

protected:
    virtual void DoDateValidateInput(const std::string& text, TDateTime& date, std::string& message, bool& error);

private:
    void SetDateValue(TDateTime value);
    void UpdateEditMask();
    bool IsEmptyText(const std::string& text) const;
    void PopupDateSelected();

    TDateTime FDate = NullDate;
    TDateButtons FDateButtons{btnToday, btnClear};
    TDateOnError FDateOnError = deNull;
    bool FDateValidation = false;
    bool FSaveTime = true;
    bool FUseEditMask = false;
    TDateTime FDateDropDown = NullDate;
    std::unique_ptr<TdxGridDatePopup> FDateNavigator;
    bool FTextChanged = false;
    int FInternal = 0;  // the editor sets its own text
};

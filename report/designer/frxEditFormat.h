#pragma once
// The display-format window: a category (text, number, date and time, Boolean) and a format
// string picked from the samples of the designer's text table or typed, with the decimal mark
// of numbers. The caller assigns the format to edit into Format before showing it modally and
// reads Format back after OK; Cancel leaves Format as assigned.

#include <memory>

#include "platform/gui/Forms.h"

class TButton;
class TEdit;
class TLabel;
class TListBox;
class TfrxFormat;

class TfrxFormatEditorForm : public TForm {
    KAROMIL_CLASS(TfrxFormatEditorForm, TForm)
public:
    explicit TfrxFormatEditorForm(TComponent* owner);
    ~TfrxFormatEditorForm() override;

    TLabel *CategoryL, *FormatL, *FormatStrL, *SeparatorL;
    TListBox *CategoryLB, *FormatLB;
    TEdit *FormatE, *SeparatorE;
    TButton *OkB, *CancelB;

    TfrxFormat* Format() const noexcept { return FFormat.get(); }

    // The category's samples ("sample;format") from the text table; a missing key drops out.
    void CategoryLBClick(TObject* sender);
    // FormatE takes the format part of the chosen sample.
    void FormatLBClick(TObject* sender);

private:
    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    void DrawFormatItem(int index, const TRect& rect);
    std::unique_ptr<TfrxFormat> FFormat;
};

#pragma once
// The report settings dialog: the printer (the default entry first, then the installed
// printers with their ports), copies and collation, the engine's double pass and printing of
// an empty report, the password, and the report's name, description, picture, author and
// version. OK checks the copy count before anything is written into the report.

#include <string>

#include "platform/gui/Forms.h"

class TButton;
class TCheckBox;
class TEdit;
class TGroupBox;
class TImage;
class TLabel;
class TListBox;
class TMemo;
class TPageControl;
class TTabSheet;
class TfrxReport;

class TfrxReportEditorForm : public TForm {
    KAROMIL_CLASS(TfrxReportEditorForm, TForm)
public:
    explicit TfrxReportEditorForm(TComponent* owner, TfrxReport* report = nullptr);

    TPageControl* PageControl;
    TTabSheet *GeneralTS, *DescriptionTS;
    TLabel *PrinterL, *CopiesL, *PasswordL, *NameL, *DescriptionL, *PictureL, *AuthorL, *MajorL, *MinorL, *ReleaseL,
        *BuildL, *CreatedL, *ModifiedL, *Created1L, *Modified1L;
    TListBox* PrintersLB;
    TEdit *CopiesE, *PasswordE, *NameE, *AuthorE, *MajorE, *MinorE, *ReleaseE, *BuildE;
    TCheckBox *CollateCB, *DoublePassCB, *PrintIfEmptyCB;
    TGroupBox *GeneralGB, *DescriptionGB, *VersionGB;
    TMemo* DescriptionE;
    TImage* PictureImg;
    TButton *PictureB, *OkB, *CancelB;

    TfrxReport* Report = nullptr;

    void FormShow();
    // What the printer list shows for an entry: the default entry's text, or a printer's
    // name and, when it has one, " na " and its port.
    std::string PrinterText(int index) const;
    std::string Validate() const;
    void Apply();  // on OK, after Validate
    void PictureBClick();

private:
    void UpdatePictureStretch();
};

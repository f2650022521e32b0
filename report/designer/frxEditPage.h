#pragma once
// The page options window: paper (from the current printer's list or as width and height),
// orientation, margins, the trays of the first and the other pages, columns and four options
// of the designer's current report page. Lengths are shown and typed in the designer's units
// and stored in millimetres. OK checks every field first and then writes the settings to the
// page and to the page of every subreport on it; a field that cannot be read is named in a
// message and nothing is written. Owned by the designer window.

#include <string>

#include "platform/gui/Forms.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TImage;
class TLabel;
class TMemo;
class TPageControl;
class TRadioButton;
class TTabSheet;
class TUpDown;
class TfrxCustomDesigner;
class TfrxReportPage;

class TfrxPageEditorForm : public TForm {
    KAROMIL_CLASS(TfrxPageEditorForm, TForm)
public:
    explicit TfrxPageEditorForm(TfrxCustomDesigner* designer);

    TPageControl* PageControl1;
    TTabSheet *TabSheet1, *TabSheet2;
    TGroupBox *SizeGB, *OrientationGB, *MarginsGB, *SourceGB, *ColumnsGB, *OtherGB;
    TLabel *WidthL, *HeightL, *LeftL, *TopL, *RightL, *BottomL, *Tray1L, *Tray2L, *ColumnsNumberL, *ColumnWidthL,
        *ColumnPositionsL, *DuplexL;
    TLabel *UnitL1, *UnitL2, *UnitL3, *UnitL4, *UnitL5, *UnitL6, *UnitL7;
    TComboBox *SizeCB, *Tray1CB, *Tray2CB, *DuplexCB;
    TEdit *WidthE, *HeightE, *MarginLeftE, *MarginTopE, *MarginRightE, *MarginBottomE, *ColumnsNumberE, *ColumnWidthE;
    TRadioButton *PortraitRB, *LandscapeRB;
    TImage *PortraitImg, *LandscapeImg;
    TUpDown* UpDown1;
    TMemo* ColumnPositionsM;
    TCheckBox *PrintOnPrevCB, *MirrorMarginsCB, *LargeHeightCB;
    TButton *OKB, *CancelB;

    // The handlers of the window, callable as the user's actions.
    void PortraitRBClick(TObject* sender);
    void SizeCBClick(TObject* sender);
    void WidthEChange(TObject* sender);
    void UpDown1Click(TObject* sender);

private:
    // The settings read from the fields, in millimetres; false with message when a field
    // cannot be read or leaves no printable area.
    struct TValues;
    bool ReadValues(TValues& v, std::string& message, TWinControl*& field) const;
    void Apply(TfrxReportPage* page, const TValues& v) const;
    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    void OKBClick(TObject* sender);
    TfrxReportPage* Page() const;
    double ToUnits(double mm, bool horizontal) const;
    double Tomm(double units, bool horizontal) const;
    TfrxCustomDesigner* FDesigner;
    bool FUpdating = false;
};

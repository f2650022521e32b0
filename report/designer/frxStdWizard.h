#pragma once
// The report wizards. Two build a list report over one dataset through a four-step window
// (fields, groups, layout, style): the standard wizard and its dot-matrix twin, which has no
// style step and makes dot-matrix objects. Two replace the report by an empty one with a
// single page (a report page, or a dot-matrix page). All four enter the report library's
// wizard registry (frxRegisterStdWizards) and are listed by the new-item window
// (frxNewItem.h).
//
// The wizard window changes the report only when Finish is pressed; Cancel leaves it as it
// was. Its preview draws a built-in sample report in the chosen style set; the sample and the
// four style sets are stored texts in the report library's own formats (frxStdWizardData.cpp).
//
// Lengths are report pixels (96 per inch). Everything runs modally on the GUI thread.

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Forms.h"
#include "report/core/frxWindowPlugins.h"

class TButton;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TImage;
class TLabel;
class TListBox;
class TPageControl;
class TPaintBox;
class TRadioButton;
class TScrollBox;
class TTabSheet;
class TfrxBand;
class TfrxCustomMemoView;
class TfrxDataSet;
class TfrxStyleSheet;
class TfrxStyles;

// --- the wizards -----------------------------------------------------------------------------

class TfrxStdWizard : public TfrxCustomWizard {
    KAROMIL_CLASS(TfrxStdWizard, TfrxCustomWizard)
public:
    explicit TfrxStdWizard(TComponent* owner) : TfrxCustomWizard(owner) {}
    std::string GetDescription() const override;  // "wzStd"
    bool Execute() override;  // True when the window closed with OK
};

class TfrxDotMatrixWizard : public TfrxCustomWizard {
    KAROMIL_CLASS(TfrxDotMatrixWizard, TfrxCustomWizard)
public:
    explicit TfrxDotMatrixWizard(TComponent* owner) : TfrxCustomWizard(owner) {}
    std::string GetDescription() const override;  // "wzDMP"
    bool Execute() override;
};

class TfrxStdEmptyWizard : public TfrxCustomWizard {
    KAROMIL_CLASS(TfrxStdEmptyWizard, TfrxCustomWizard)
public:
    explicit TfrxStdEmptyWizard(TComponent* owner) : TfrxCustomWizard(owner) {}
    std::string GetDescription() const override;  // "wzStdEmpty"
    bool Execute() override;  // always True
};

class TfrxDMPEmptyWizard : public TfrxCustomWizard {
    KAROMIL_CLASS(TfrxDMPEmptyWizard, TfrxCustomWizard)
public:
    explicit TfrxDMPEmptyWizard(TComponent* owner) : TfrxCustomWizard(owner) {}
    std::string GetDescription() const override;  // "wzDMPEmpty"
    bool Execute() override;  // always True
};

// Enters the four wizards into the wizard registry once, in the order above, none of them as
// a tool-bar wizard: the two list wizards with the picture "frxSTDWIZARD", the two empty ones
// with "frxSTDWIZARD1" (22 x 22 bitmap resources drawn here). Also registers the texts.
void frxRegisterStdWizards();
// Takes them out again and frees their pictures.
void frxUnregisterStdWizards();

// Replaces the report by an empty one with one page "Page1" with its defaults: a dot-matrix
// page and report when dotMatrix. The designer (may be nil) is locked first and reloads the
// report at the end, also when a step fails.
void frxMakeEmptyReport(TfrxCustomDesigner* designer, TfrxReport* report, bool dotMatrix);

// --- column widths ---------------------------------------------------------------------------

// One selected field as the wizard measures it: its header text's width and its data width.
struct TfrxWizardColumn {
    double Header = 0;
    double Data = 0;
    double Width = 0;  // the result
};

// Each column gets the larger of its two widths. When fit is on and the widths exceed the
// printable width, the columns are narrowed to fill it exactly: when it still holds every
// header, only the columns wider than their header give up their excess, in proportion to
// it; otherwise every column is scaled to its header's share. Answers the label width of the
// column form (the widest header).
double frxWizardColumnWidths(std::vector<TfrxWizardColumn>& columns, double printableWidth, bool fit);

// --- the wizard window -----------------------------------------------------------------------

class TfrxStdWizardForm : public TForm {
    KAROMIL_CLASS(TfrxStdWizardForm, TForm)
public:
    explicit TfrxStdWizardForm(TComponent* owner);
    ~TfrxStdWizardForm() override;

    // --- the window's components (named as stored)
    TPageControl* Pages;
    TTabSheet *DataTab, *GroupsTab, *LayoutTab, *StyleTab;
    TLabel *DatasetL, *FieldsL, *SelectedFieldsL;
    TComboBox* DatasetsCB;
    TListBox *FieldsLB, *SelectedFieldsLB;
    TButton *AddFieldB, *AddAllFieldsB, *RemoveFieldB, *RemoveAllFieldsB, *FieldUpB, *FieldDownB;
    TLabel *AvailableFieldsL, *GroupsL;
    TListBox *AvailableFieldsLB, *GroupsLB;
    TButton *AddGroupB, *RemoveGroupB, *GroupUpB, *GroupDownB;
    TGroupBox* OrientationL;
    TRadioButton *PortraitRB, *LandscapeRB;
    TImage *PortraitImg, *LandscapeImg;
    TGroupBox* LayoutL;
    TRadioButton *TabularRB, *ColumnarRB;
    TCheckBox* FitWidthCB;
    TLabel* StyleL;
    TListBox* StyleLB;
    TScrollBox* PreviewSB;
    TPaintBox* PaintBox;
    TButton *CancelB, *BackB, *NextB, *FinishB;

    // What the window works on; set before it is shown.
    TfrxCustomDesigner* Designer = nullptr;
    TfrxReport* Report = nullptr;
    bool DotMatrix = false;

    // --- steps (public so that a caller can drive the window without input)
    void FillDatasets();
    void FillFields();
    void ResetGroups();
    void AddFieldBClick(TObject* sender);
    void AddAllFieldsBClick(TObject* sender);
    void RemoveFieldBClick(TObject* sender);
    void RemoveAllFieldsBClick(TObject* sender);
    void FieldUpBClick(TObject* sender);
    void FieldDownBClick(TObject* sender);
    void AddGroupBClick(TObject* sender);
    void RemoveGroupBClick(TObject* sender);
    void GroupUpBClick(TObject* sender);
    void GroupDownBClick(TObject* sender);
    void NextBClick(TObject* sender);
    void BackBClick(TObject* sender);
    void PagesChange(TObject* sender);
    void PortraitRBClick(TObject* sender);
    void StyleLBClick(TObject* sender);
    // Builds the report from the choices (the window then closes with OK).
    void FinishBClick(TObject* sender);

    // The chosen dataset (nil without datasets) and style set (nil in dot-matrix mode).
    TfrxDataSet* ChosenDataSet() const;
    TfrxStyles* ChosenStyles() const;
    TfrxReport* SampleReport() const noexcept { return FSampleReport.get(); }
    TfrxStyleSheet* StyleSheet() const noexcept { return FStyleSheet.get(); }

private:
    void Build();
    void ShowWindow();
    void PaintPreview();
    void BuildReport();
    TfrxCustomMemoView* CreateMemo(TfrxComponent* parent) const;
    template <class Band>
    Band* CreateBand(TfrxComponent* page, double top, double height) const;
    std::unique_ptr<TfrxReport> FSampleReport;
    std::unique_ptr<TfrxStyleSheet> FStyleSheet;
};

// The built-in sample report and style sheet of the wizard's preview, as stored texts.
const char* frxWizardSampleReportText();
const char* frxWizardStyleSheetText();

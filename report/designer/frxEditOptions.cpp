/*
 * Builds and runs the designer options dialog on top of the designer form it edits. FormShow
 * copies the designer's current values into the controls and into the two colour fields. On OK,
 * the close query calls Validate and keeps the dialog open with the first error shown; the hide
 * handler then calls Apply, which writes every value back to the designer, its workspace and its
 * code window. Restore defaults reloads the designer's built-in settings and closes with FRestored
 * set, which makes the close query and the hide handler skip their work. The colour swatches paint
 * from WorkspaceColor and ToolsColor.
 */
#include "report/designer/frxEditOptions.h"

#include <cstdio>

#include "platform/gui/Application.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxRes.h"
#include "report/core/frxText.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxSyntaxMemo.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxEditorTexts.h"
#include "report/output/frxErrorBox.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxOptionsEditor, TForm)

namespace {
// The field's caption for messages: the label before it, without a trailing colon.
std::string FieldName(const std::string& caption) {
    std::string s = Trim(caption);
    if (!s.empty() && s.back() == ':') s.pop_back();
    return s;
}

// Parses an edit's text as a floating-point number. A conversion error returns false and leaves
// value as it was, so callers can read straight into a designer field.
bool ReadStep(const TEdit* edit, double& value) {
    try {
        value = frxStrToFloat(edit->GetText());
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

// Parses trimmed text as an integer, so " 12 " gives 12; text that is not an integer returns false
// and leaves value untouched.
bool ReadInt(const std::string& text, int& value) {
    try {
        value = StrToInt(Trim(text));
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}
}  // namespace

TfrxOptionsEditor::TfrxOptionsEditor(TfrxDesignerForm* owner) : TForm(owner), FDesigner(owner) {
    // The editor texts are registered before anything is built, so the message keys that Validate
    // looks up can be found.
    frxRegisterEditorTexts();
    TFormLoader loader(this);
    SetName("frxOptionsEditor");
    SetCaption("Designer Options");
    SetBorderStyle(bsDialog);
    SetBorderIcons({biSystemMenu});
    TForm::SetPosition(poScreenCenter);
    GetFont()->SetName("Tahoma");
    GetFont()->SetSize(8);
    SetClientWidth(349);
    SetClientHeight(515);

    using F = TfrxOptionsEditor;
    constexpr TfrxField<F> form;
    constexpr auto grid = frxField<&F::GridGB>, fonts = frxField<&F::FontsGB>, colors = frxField<&F::ColorsGB>,
                   other = frxField<&F::OtherGB>;
    const TfrxControlRow<F> rows[] = {
        {grid, "GridGB", form, {8, 4, 333, 118}, "Grid"},
        {frxField<&F::CMRB>, "CMRB", grid, {12, 20, 110, 17}, "Centimeters"},
        {frxField<&F::InchesRB>, "InchesRB", grid, {12, 42, 110, 17}, "Inches"},
        {frxField<&F::PixelsRB>, "PixelsRB", grid, {12, 64, 110, 17}, "Pixels"},
        {frxField<&F::CME>, "CME", grid, {130, 18, 50, 21}},
        {frxField<&F::InchesE>, "InchesE", grid, {130, 40, 50, 21}},
        {frxField<&F::PixelsE>, "PixelsE", grid, {130, 62, 50, 21}},
        {frxField<&F::CML>, "CML", grid, {186, 21, 20, 13}, "cm"},
        {frxField<&F::InchesL>, "InchesL", grid, {186, 43, 20, 13}, "in"},
        {frxField<&F::PixelsL>, "PixelsL", grid, {186, 65, 20, 13}, "pt"},
        {frxField<&F::DialogFormL>, "DialogFormL", grid, {12, 91, 115, 13}, "Dialog form:"},
        {frxField<&F::DialogFormE>, "DialogFormE", grid, {130, 88, 50, 21}},
        {frxField<&F::DialogFormPtL>, "DialogFormPtL", grid, {186, 91, 20, 13}, "pt"},
        {frxField<&F::ShowGridCB>, "ShowGridCB", grid, {206, 20, 124, 17}, "Show grid"},
        {frxField<&F::AlignGridCB>, "AlignGridCB", grid, {206, 42, 124, 17}, "Align to grid"},
        {fonts, "FontsGB", form, {8, 126, 333, 101}, "Fonts"},
        {frxField<&F::CodeWindowL>, "CodeWindowL", fonts, {12, 22, 100, 13}, "Code window"},
        {frxField<&F::CodeWindowFontCB>, "CodeWindowFontCB", fonts, {114, 18, 150, 21}},
        {frxField<&F::CodeWindowSizeCB>, "CodeWindowSizeCB", fonts, {270, 18, 50, 21}},
        {frxField<&F::MemoEditorL>, "MemoEditorL", fonts, {12, 50, 100, 13}, "Memo editor"},
        {frxField<&F::MemoEditorFontCB>, "MemoEditorFontCB", fonts, {114, 46, 150, 21}},
        {frxField<&F::MemoEditorSizeCB>, "MemoEditorSizeCB", fonts, {270, 46, 50, 21}},
        {frxField<&F::ObjectFontCB>, "ObjectFontCB", fonts, {12, 76, 310, 17}, "Use object's font settings"},
        {colors, "ColorsGB", form, {8, 232, 333, 121}, "Colors"},
        {frxField<&F::WorkspaceL>, "WorkspaceL", colors, {12, 18, 150, 13}, "Workspace"},
        {frxField<&F::WorkspacePB>, "WorkspacePB", colors, {12, 33, 162, 22}},
        {frxField<&F::WorkspaceB>, "WorkspaceB", colors, {182, 31, 75, 25}, "Color..."},
        {frxField<&F::ToolL>, "ToolL", colors, {12, 58, 150, 13}, "Tool windows"},
        {frxField<&F::ToolPB>, "ToolPB", colors, {12, 73, 162, 22}},
        {frxField<&F::ToolB>, "ToolB", colors, {182, 71, 75, 25}, "Color..."},
        {frxField<&F::LCDCB>, "LCDCB", colors, {12, 99, 310, 17}, "LCD grid color"},
        {other, "OtherGB", form, {8, 358, 333, 117}, "Other"},
        {frxField<&F::EditAfterInsCB>, "EditAfterInsCB", other, {12, 18, 310, 17}, "Show editor after insert"},
        {frxField<&F::FreeBandsCB>, "FreeBandsCB", other, {12, 37, 310, 17}, "Free bands placement"},
        {frxField<&F::GapL>, "GapL", other, {28, 58, 150, 13}, "Gap between bands:"},
        {frxField<&F::GapE>, "GapE", other, {180, 55, 40, 21}},
        {frxField<&F::GapPtL>, "GapPtL", other, {226, 58, 20, 13}, "pt"},
        {frxField<&F::BandsCaptionsCB>, "BandsCaptionsCB", other, {12, 78, 310, 17}, "Show band's captions"},
        {frxField<&F::DropFieldsCB>, "DropFieldsCB", other, {12, 96, 310, 17}, "Show drop-down fields list"},
        {frxField<&F::OkB>, "OkB", form, {186, 482, 75, 25}, "OK"},
        {frxField<&F::CancelB>, "CancelB", form, {266, 482, 75, 25}, "Cancel"},
        {frxField<&F::RestoreDefaultsB>, "RestoreDefaultsB", form, {8, 482, 120, 25}, "Restore defaults",
            [](F& f) { f.RestoreDefaults(); }},
        {frxField<&F::ColorDialog>, "ColorDialog"},
    };
    frxBuildRows(loader, *this, rows);
    // Both size boxes list the same fixed sizes, but any other positive integer typed in also
    // passes Validate.
    for (TComboBox* sizes : {CodeWindowSizeCB, MemoEditorSizeCB})
        for (const char* s : {"8", "9", "10", "11", "12", "14"}) sizes->GetItems()->Add(s);
    // The swatches draw from the member colours, not from the designer, so a picked colour shows
    // before OK and is dropped on Cancel.
    WorkspacePB->OnPaint = [this](TObject*) { PaintSwatch(WorkspacePB, WorkspaceColor); };
    ToolPB->OnPaint = [this](TObject*) { PaintSwatch(ToolPB, ToolsColor); };
    WorkspaceB->OnClick = [this](TObject*) { PickColor(WorkspaceColor, WorkspacePB); };
    ToolB->OnClick = [this](TObject*) { PickColor(ToolsColor, ToolPB); };
    OkB->SetModalResult(mrOk);
    OkB->SetDefault(true);
    CancelB->SetModalResult(mrCancel);
    CancelB->SetCancel(true);
    OnShow = [this](TObject*) { FormShow(); };
    // Only an OK close is checked, and nothing is checked after Restore defaults. A failed check
    // shows the message and sets canClose to false, so the dialog stays open with its entries
    // intact.
    OnCloseQuery = [this](TObject*, bool& canClose) {
        if (GetModalResult() != mrOk || FRestored) return;
        const std::string error = Validate();
        if (error.empty()) return;
        frxErrorMsg(error);
        canClose = false;
    };
    // Values are written back only after an OK close that was not a restore of defaults. The close
    // query has already run by then, so Apply sees fields that passed Validate.
    OnHide = [this](TObject*) {
        if (GetModalResult() == mrOk && !FRestored) Apply();
    };
    loader.Finish();
    frxGetResources()->LocalizeForm(this);
}

void TfrxOptionsEditor::FormShow() {
    TfrxDesignerForm* d = FDesigner;
    // The first custom colour of the colour dialog is the button face, one click away.
    char buttonFace[8];
    // The button-face colour is masked to its low 24 bits and written as six hex digits, which
    // with the terminating zero fit in the 8-byte buffer.
    std::snprintf(buttonFace, sizeof buttonFace, "%06X", unsigned(ColorToRGB(clBtnFace)) & 0xFFFFFFu);
    ColorDialog->CustomColors()->SetValues("ColorA", buttonFace);
    for (TComboBox* box : {CodeWindowFontCB, MemoEditorFontCB}) box->GetItems()->Assign(Screen->Fonts());
    const TfrxGridType gridType = d->Workspace->GetGridType();
    // Dialog and character grids have no unit choice, so the unit buttons and their step edits are
    // disabled. Validate and Apply treat CMRB's enabled state as the sign to skip them.
    const bool reportGrid = gridType != gtDialog && gridType != gtChar;
    for (TControl* c : std::initializer_list<TControl*>{CMRB, InchesRB, PixelsRB, CME, InchesE, PixelsE})
        c->SetEnabled(reportGrid);
    // Units 0, 1 and 2 stand for centimetres, inches and pixels; all three step edits are filled
    // whichever unit is checked.
    CMRB->SetChecked(d->Units == 0);
    InchesRB->SetChecked(d->Units == 1);
    PixelsRB->SetChecked(d->Units == 2);
    CME->SetText(FloatToStr(d->GridSize1));
    InchesE->SetText(FloatToStr(d->GridSize2));
    PixelsE->SetText(FloatToStr(d->GridSize3));
    DialogFormE->SetText(FloatToStr(d->GridSize4));
    ShowGridCB->SetChecked(d->ShowGrid);
    AlignGridCB->SetChecked(d->GridAlign);
    EditAfterInsCB->SetChecked(d->EditAfterInsert);
    BandsCaptionsCB->SetChecked(d->Workspace->GetShowBandCaptions());
    DropFieldsCB->SetChecked(d->DropFields);
    FreeBandsCB->SetChecked(d->Workspace->FreeBands);
    GapE->SetText(std::to_string(d->Workspace->BandsGap));
    CodeWindowFontCB->SetText(d->ScriptFontName);
    CodeWindowSizeCB->SetText(std::to_string(d->ScriptFontSize));
    MemoEditorFontCB->SetText(d->MemoFontName);
    MemoEditorSizeCB->SetText(std::to_string(d->MemoFontSize));
    ObjectFontCB->SetChecked(d->UseObjectFont);
    // The colours are copied into member fields; the swatches and colour picks work on these
    // copies until Apply writes them back.
    WorkspaceColor = d->WorkspaceColor;
    ToolsColor = d->ToolsColor;
    LCDCB->SetChecked(d->Workspace->GridLCD);
}

std::string TfrxOptionsEditor::Validate() const {
    auto badNumber = [](const TEdit* e, const std::string& field) {
        return Format(frxEditorText("edBadNumber"), {Variant(e->GetText()), Variant(field)});
    };
    // Sound: a grid step of 0 or less would divide by zero where the surface snaps to it.
    auto step = [&](const TEdit* e, const std::string& field) -> std::string {
        double v = 0;
        if (!ReadStep(e, v)) return badNumber(e, field);
        if (!(v > 0)) return Format(frxEditorText("edGridStep"), {Variant(field)});
        return "";
    };
    // Checks run in a fixed order and the first error wins: the dialog-form step, then the three
    // report steps when enabled, then the band gap, then the two font sizes. For example, CME
    // holding "0" gives the grid-step message for a field named from the group caption and the
    // unit label, such as "Grid cm".
    std::string error = step(DialogFormE, FieldName(DialogFormL->GetCaption()));
    if (error.empty() && CMRB->GetEnabled()) {
        const std::pair<const TEdit*, const TLabel*> steps[] = {{CME, CML}, {InchesE, InchesL}, {PixelsE, PixelsL}};
        for (auto [e, l] : steps)
            if (error.empty()) error = step(e, FieldName(GridGB->GetCaption()) + " " + l->GetCaption());
    }
    int n = 0;
    // The band gap must be a whole number of zero or more, so "-1" is refused with the bad-integer
    // message.
    if (error.empty() && (!ReadInt(GapE->GetText(), n) || n < 0))
        error = Format(
            frxEditorText("edBadInteger"), {Variant(GapE->GetText()), Variant(FieldName(GapL->GetCaption()))});
    const std::pair<const TComboBox*, const TLabel*> sizes[] = {
        {CodeWindowSizeCB, CodeWindowL}, {MemoEditorSizeCB, MemoEditorL}};
    // Each font size must be an integer above zero; the message names the field by its label
    // caption, used unchanged.
    for (auto [box, label] : sizes)
        if (error.empty() && (!ReadInt(box->GetText(), n) || n <= 0))
            error = Format(frxEditorText("edBadInteger"), {Variant(box->GetText()), Variant(label->GetCaption())});
    return error;
}

void TfrxOptionsEditor::Apply() {
    // Nothing is written unless every field passes, so the designer is never left partly updated.
    if (!Validate().empty()) return;  // refused in the close query already
    TfrxDesignerForm* d = FDesigner;
    double v = 0;
    // These reads cannot fail once Validate has passed; the dialog-form step goes through a local
    // variable before it is stored.
    ReadStep(DialogFormE, v);
    d->GridSize4 = v;
    // Report-grid steps and units are written only when their controls were enabled, so a dialog
    // or character grid keeps its stored values. The checked button picks the unit: centimetres
    // give 0, inches 1, and anything else 2.
    if (CMRB->GetEnabled()) {
        ReadStep(CME, d->GridSize1);
        ReadStep(InchesE, d->GridSize2);
        ReadStep(PixelsE, d->GridSize3);
        d->SetUnits(CMRB->GetChecked() ? 0 : InchesRB->GetChecked() ? 1 : 2);
    }
    d->SetShowGrid(ShowGridCB->GetChecked());
    d->SetGridAlign(AlignGridCB->GetChecked());
    d->EditAfterInsert = EditAfterInsCB->GetChecked();
    d->Workspace->SetShowBandCaptions(BandsCaptionsCB->GetChecked());
    d->DropFields = DropFieldsCB->GetChecked();
    d->Workspace->FreeBands = FreeBandsCB->GetChecked();
    // The gap is read into a local first; ReadInt succeeds here because Validate has already
    // checked the text.
    int n = 0;
    ReadInt(GapE->GetText(), n);
    d->Workspace->BandsGap = n;
    d->ScriptFontName = CodeWindowFontCB->GetText();
    ReadInt(CodeWindowSizeCB->GetText(), d->ScriptFontSize);
    // The code editor takes its font at once.
    d->CodeWindow->GetFont()->SetName(d->ScriptFontName);
    // A size above 200 is stored in the designer but not applied to the code window.
    if (d->ScriptFontSize > 0 && d->ScriptFontSize <= 200) d->CodeWindow->GetFont()->SetSize(d->ScriptFontSize);
    // The memo editor font is only stored here; the memo text window reads MemoFontName,
    // MemoFontSize and UseObjectFont each time it is shown.
    d->MemoFontName = MemoEditorFontCB->GetText();
    ReadInt(MemoEditorSizeCB->GetText(), d->MemoFontSize);
    d->UseObjectFont = ObjectFontCB->GetChecked();
    d->SetWorkspaceColor(WorkspaceColor);
    d->SetToolsColor(ToolsColor);
    d->Workspace->GridLCD = LCDCB->GetChecked();
}

void TfrxOptionsEditor::RestoreDefaults() {
    // Sound: the built-in settings stay as loaded; the values shown are not written over them.
    FDesigner->LoadSettings(true);
    // FRestored makes the close query and the hide handler skip validation and Apply, and setting
    // the modal result closes the dialog.
    FRestored = true;
    SetModalResult(mrOk);
}

// Draws a grey-bordered rectangle filled with the colour. Its fixed 161 by 21 size is one pixel
// smaller each way than the 162 by 22 paint boxes.
void TfrxOptionsEditor::PaintSwatch(TPaintBox* box, TColor color) {
    TCanvas* c = box->Canvas();
    c->Pen()->SetColor(TColor(0x808080));
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(color);
    c->Rectangle(0, 0, 161, 21);
}

// The dialog opens on the current colour, and cancelling leaves it unchanged. A pick stores the
// new colour and invalidates the swatch, so OnPaint redraws it.
void TfrxOptionsEditor::PickColor(TColor& color, TPaintBox* swatch) {
    ColorDialog->SetColor(color);
    if (!ColorDialog->Execute()) return;
    color = ColorDialog->GetColor();
    swatch->Invalidate();
}

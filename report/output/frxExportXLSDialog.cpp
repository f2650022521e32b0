/*
 * Builds the Excel export's options window in code and runs it for the Excel filter. The
 * constructor lays out the shared page range, a two-column group of quality switches, the
 * open-afterwards box and the buttons, then localises the window. TfrxXLSExport::ShowModal loads
 * the filter's options into the boxes, counts the pages and runs the window. On OK it copies the
 * range and the boxes back and asks for a ".xlsx" name. Cancelling the window changes nothing.
 * Cancelling the save dialog returns mrCancel with the options already copied back.
 */
#include "report/output/frxExportXLSDialog.h"

#include "platform/gui/Dialogs.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxRes.h"
#include "report/output/frxExportXLS.h"
#include "report/output/frxrcExports.h"

KAROMIL_IMPLEMENT_CLASS(TfrxXLSExportDialog, TfrxExportDialog)

TfrxXLSExportDialog::TfrxXLSExportDialog(TComponent* owner) : TfrxExportDialog(owner) {
    SetName("frxXLSExportDialog");
    SetCaption("Export to Excel");
    SetClientWidth(261);
    SetClientHeight(318);

    CreatePageRange({130, 153, 149, 82, 229, 42});  // room for the hint's three lines

    // Two columns of switches, at 12 and 132 with rows 20 apart; the group is 121 high, which
    // leaves room for four rows.
    GroupQuality = Make<TGroupBox>(this, "GroupQuality", " Quality properties ", 4, 137, 253, 121);
    MergeCB = Make<TCheckBox>(GroupQuality, "MergeCB", "Merge cells", 12, 20, 113, 17);
    WCB = Make<TCheckBox>(GroupQuality, "WCB", "WYSIWYG", 12, 40, 113, 17);
    StylesCB = Make<TCheckBox>(GroupQuality, "StylesCB", "Styles", 12, 60, 113, 17);
    PicturesCB = Make<TCheckBox>(GroupQuality, "PicturesCB", "Pictures", 12, 80, 113, 17);
    AsTextCB = Make<TCheckBox>(GroupQuality, "AsTextCB", "As Text", 132, 20, 113, 17);
    BackgrCB = Make<TCheckBox>(GroupQuality, "BackgrCB", "Background", 132, 40, 113, 17);

    OpenExcelCB = Make<TCheckBox>(this, "OpenExcelCB", "Open Excel after export", 12, 263, 241, 17);
    CreateButtons(98, 178, 287);
    FormCreate(this);
}

void TfrxXLSExportDialog::FormCreate(TObject*) {
    // Registers the texts on every construction, with no once-only guard, before the window is
    // localised from them.
    frxRegisterExportTexts();
    frxGetResources()->LocalizeForm(this);
}

TModalResult TfrxXLSExport::ShowModal() {
    // Owned here without a form owner, the window is freed on each return below.
    auto dialog = std::make_unique<TfrxXLSExportDialog>(nullptr);
    dialog->StylesCB->SetChecked(ExportStyles);
    dialog->PicturesCB->SetChecked(ExportPictures);
    dialog->MergeCB->SetChecked(MergeCells);
    dialog->WCB->SetChecked(Wysiwyg);
    dialog->OpenExcelCB->SetChecked(OpenExcelAfterExport);
    dialog->AsTextCB->SetChecked(AsText);
    dialog->BackgrCB->SetChecked(Background);
    dialog->CountPages(this);
    TModalResult result = dialog->ShowModal();
    if (result != mrOk) return result;
    dialog->GetPageRange(this);
    ExportStyles = dialog->StylesCB->GetChecked();
    ExportPictures = dialog->PicturesCB->GetChecked();
    MergeCells = dialog->MergeCB->GetChecked();
    Wysiwyg = dialog->WCB->GetChecked();
    OpenExcelAfterExport = dialog->OpenExcelCB->GetChecked();
    AsText = dialog->AsTextCB->GetChecked();
    Background = dialog->BackgrCB->GetChecked();
    dialog->OfferFileName(this, ".xlsx");
    if (!dialog->ChooseFileName(this)) return mrCancel;
    return result;
}

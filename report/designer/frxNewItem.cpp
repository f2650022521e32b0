#include "report/designer/frxNewItem.h"

#include <memory>

#include "platform/gui/ComCtrls.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/ListView.h"
#include "platform/gui/StdCtrls.h"
#include "report/core/frxImageStrip.h"
#include "report/core/frxRegistries.h"
#include "report/core/frxRes.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesignerTexts.h"
#include "report/designer/frxStdWizard.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxNewItemForm, TForm)

TfrxNewItemForm::TfrxNewItemForm(TComponent* owner) : TForm(owner) {
    TFormLoader loader(this);
    SetName("frxNewItemForm");
    SetCaption("Nová položka");
    SetBorderStyle(bsDialog);
    TForm::SetPosition(poScreenCenter);
    GetFont()->SetName("Tahoma");
    GetFont()->SetHeight(-11);
    SetClientWidth(389);
    SetClientHeight(270);

    using F = TfrxNewItemForm;
    constexpr auto pages = frxField<&F::Pages>, items = frxField<&F::ItemsTab>, templates = frxField<&F::TemplatesTab>;
    const TfrxControlRow<F> rows[] = {
        {pages, "Pages", {}, {4, 4, 381, 228}},
        {items, "ItemsTab", pages, {}, "Položky"},
        {frxField<&F::ItemsLV>, "ItemsLV", items, {}, nullptr, {}, alClient},
        {templates, "TemplatesTab", pages, {}, "Šablony"},
        {frxField<&F::TemplatesLV>, "TemplatesLV", templates, {}, nullptr, {}, alClient},
        {frxField<&F::OkB>, "OkB", {}, {226, 239, 75, 25}, "OK"},
        {frxField<&F::CancelB>, "CancelB", {}, {308, 239, 75, 25}, "Zrušit"},
        {frxField<&F::Images>, "Images"},
    };
    frxBuildRows(loader, *this, rows);

    Images->SetWidth(22);
    Images->SetHeight(22);
    ItemsLV->SetLargeImages(Images);
    ItemsLV->SetHideSelection(false);
    // The few wizards' names are shown whole: cut to two lines they ended in "…".
    ItemsLV->SetWholeCaptions(true);
    ItemsLV->OnDblClick = [this](TObject*) { SetModalResult(mrOk); };
    // The templates page is kept, hidden and empty, as the stored window has it.
    TemplatesTab->SetTabVisible(false);
    OkB->SetDefault(true);
    OkB->SetModalResult(mrOk);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);
    OnShow = [this](TObject*) { FillItems(); };
    loader.Finish();
    Pages->SetActivePage(ItemsTab);

    frxRegisterDesignerTexts();
    frxGetResources()->LocalizeForm(this);
}

void TfrxNewItemForm::FillItems() {
    TListItems* list = ItemsLV->GetItems();
    list->BeginUpdate();
    list->Clear();
    Images->Clear();
    TfrxWizardCollection* wizards = frxWizards();
    for (int i = 0; i < wizards->Count(); ++i) {
        TfrxWizardItem* entry = wizards->GetItem(i);
        // The description is the class's: a throw-away instance without designer answers it.
        std::unique_ptr<TComponent> probe(entry->WizardClass->CreateComponent(nullptr));
        auto* wizard = dynamic_cast<TfrxCustomWizard*>(probe.get());
        if (!wizard) continue;
        TListItem* item = list->Add();
        item->SetCaption(wizard->GetDescription());
        if (entry->Bitmap) frxSplitImageStrip(entry->Bitmap, 22, 22, Images, nullptr);
        item->SetImageIndex(entry->Bitmap ? Images->Count() - 1 : -1);
        item->Data = entry;
    }
    list->EndUpdate();
}

TfrxWizardItem* TfrxNewItemForm::SelectedWizard() const {
    if (Pages->GetActivePage() != ItemsTab) return nullptr;
    TListItem* item = ItemsLV->GetSelected();
    return item ? static_cast<TfrxWizardItem*>(item->Data) : nullptr;
}

bool TfrxNewItemForm::RunSelectedWizard(TfrxCustomDesigner* designer) {
    return frxRunWizard(designer, SelectedWizard());
}

bool frxRunWizard(TfrxCustomDesigner* designer, TfrxWizardItem* entry) {
    if (!entry || !designer) return false;
    std::unique_ptr<TComponent> made(entry->WizardClass->CreateComponent(designer));
    auto* wizard = dynamic_cast<TfrxCustomWizard*>(made.get());
    if (!wizard) return false;
    const bool changed = wizard->Execute();
    if (changed) designer->SetModified(true);
    return changed;
}

bool frxShowNewItemForm(TfrxDesignerForm* designer) {
    frxRegisterStdWizards();
    std::unique_ptr<TfrxNewItemForm> form(new TfrxNewItemForm(designer));
    if (form->ShowModal() != mrOk) return false;
    // Sound: every entry of this window replaces the report, so the designer's question of a new
    // report comes first: Ano saves, Ne goes on, Zrušit runs nothing. Unasked, the entry would
    // throw the author's unsaved changes away beyond undo.
    if (form->SelectedWizard() && !designer->SaveBeforeReplacing(false)) return false;
    // Sound: the wizard runs here, after the modal loop, and not from the window's
    // destruction: an exception cannot leave a destructor, so a wizard's failure there would
    // end the program instead of reaching the caller.
    return form->RunSelectedWizard(designer);
}

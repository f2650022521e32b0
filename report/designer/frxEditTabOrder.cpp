/*
 * Reorders the dialog controls of one parent object, where the order of its Objects list is the
 * tab order. FormShow picks the parent: the one given, else the designer's first selected object,
 * else the designer's page. It then records every child in FSavedOrder and lists only dialog
 * controls backed by a window control, each carrying its pointer. MoveUp and MoveDown swap the
 * list entries and the matching children together, so the parent changes while the dialog is open.
 * OnHide puts the saved order back unless the result is mrOk.
 */
#include "report/designer/frxEditTabOrder.h"

#include "platform/classes/List.h"
#include "platform/gui/StdCtrls.h"
#include "report/core/frxClass.h"
#include "report/core/frxDialog.h"
#include "report/core/frxPage.h"
#include "report/core/frxRes.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxEditorTexts.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxTabOrderEditorForm, TForm)

TfrxTabOrderEditorForm::TfrxTabOrderEditorForm(TComponent* owner, TfrxComponent* parent)
    : TForm(owner), Parent(parent) {
    frxRegisterEditorTexts();
    TFormLoader loader(this);
    SetName("frxTabOrderEditorForm");
    SetCaption("Tab Order");
    SetBorderStyle(bsDialog);
    TForm::SetPosition(poScreenCenter);
    GetFont()->SetName("Tahoma");
    GetFont()->SetSize(8);
    SetClientWidth(303);
    SetClientHeight(215);

    using F = TfrxTabOrderEditorForm;
    constexpr TfrxField<F> form;
    const TfrxControlRow<F> rows[] = {
        {frxField<&F::ControlsL>, "ControlsL", form, {8, 6, 200, 13}, "Controls listed in tab order:"},
        {frxField<&F::ControlsLB>, "ControlsLB", form, {8, 22, 185, 185}},
        {frxField<&F::UpB>, "UpB", form, {201, 22, 94, 25}, "Move up", [](F& f) { f.MoveUp(); }},
        {frxField<&F::DownB>, "DownB", form, {201, 52, 94, 25}, "Move down", [](F& f) { f.MoveDown(); }},
        {frxField<&F::OkB>, "OkB", form, {201, 151, 94, 25}, "OK"},
        {frxField<&F::CancelB>, "CancelB", form, {201, 182, 94, 25}, "Cancel"},
    };
    frxBuildRows(loader, *this, rows);
    OkB->SetModalResult(mrOk);
    OkB->SetDefault(true);
    CancelB->SetModalResult(mrCancel);
    CancelB->SetCancel(true);
    OnShow = [this](TObject*) { FormShow(); };
    OnHide = [this](TObject*) {
        if (GetModalResult() != mrOk) RestoreOrder();
    };
    loader.Finish();
    frxGetResources()->LocalizeForm(this);
}

void TfrxTabOrderEditorForm::FormShow() {
    if (!Parent) {
        if (auto* designer = dynamic_cast<TfrxCustomDesigner*>(GetOwner())) {
            TList* selected = designer->SelectedObjects();
            // A first selected object that is not a TfrxComponent casts to null, which leaves the
            // parent unset and the list empty.
            Parent = selected->Count() > 0 ? dynamic_cast<TfrxComponent*>(static_cast<TObject*>(selected->Items(0)))
                                           : static_cast<TfrxComponent*>(designer->Page);
        }
    }
    FSavedOrder.clear();
    ControlsLB->GetItems()->Clear();
    if (!Parent) return;
    TList* children = Parent->Objects();
    for (int i = 0; i < children->Count(); ++i) {
        auto* child = static_cast<TObject*>(children->Items(i));
        // Every child is saved, including unlisted ones, so RestoreOrder can put back the whole
        // list.
        FSavedOrder.push_back(child);
        auto* control = dynamic_cast<TfrxDialogControl*>(child);
        if (control && dynamic_cast<TWinControl*>(control->Control()))
            ControlsLB->GetItems()->AddObject(control->GetName() + ": " + control->GetDescription(), control);
    }
}

void TfrxTabOrderEditorForm::Exchange(int entry, int other) {
    TStrings* items = ControlsLB->GetItems();
    TList* children = Parent->Objects();
    // Positions are looked up among the children rather than taken from the list indexes, because
    // unlisted children can lie between listed ones. With children A, x, B and only A and B
    // listed, moving B up swaps children 0 and 2.
    const int a = children->IndexOf(items->Objects(entry)), b = children->IndexOf(items->Objects(other));
    if (a < 0 || b < 0) return;
    children->Exchange(a, b);
    items->Exchange(entry, other);
    // The selection follows the moved entry, so repeated clicks keep moving the same control.
    ControlsLB->SetItemIndex(other);
}

void TfrxTabOrderEditorForm::MoveUp() {
    const int i = ControlsLB->GetItemIndex();
    if (Parent && i > 0) Exchange(i, i - 1);
}

void TfrxTabOrderEditorForm::MoveDown() {
    const int i = ControlsLB->GetItemIndex();
    // The last entry cannot move down, and nothing moves without a selection.
    if (Parent && i >= 0 && i < ControlsLB->GetItems()->Count() - 1) Exchange(i, i + 1);
}

void TfrxTabOrderEditorForm::RestoreOrder() {
    if (!Parent) return;
    TList* children = Parent->Objects();
    if (children->Count() != int(FSavedOrder.size())) return;  // children came or went: nothing to put back
    // Writing the saved pointers back slot by slot undoes any number of swaps at once.
    for (int i = 0; i < children->Count(); ++i) children->SetItems(i, FSavedOrder[size_t(i)]);
}

/*
 * Edits a private copy of the report's styles. FormShow copies the styles into FStyles, every
 * button works on that copy, and OnHide hands it to the report with SetStyles only after OK. The
 * tree view holds one root node per style, in the same order, so a node's index is its style's
 * index; UpdateList rebuilds the tree after each add, delete or load. The colour, font and frame
 * buttons share StyleButtonClick, which chooses its action from the command number in the sender's
 * Tag. The colour picker calls the same method back with a Tag of its own.
 */
#include "report/designer/frxEditStyle.h"

#include <utility>

#include "platform/gui/Application.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxReport.h"
#include "report/core/frxRes.h"
#include "report/core/frxStyles.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxDesgnImages.h"
#include "report/designer/frxDesgnPickers.h"
#include "report/designer/frxEditFrame.h"
#include "report/designer/frxEditorTexts.h"
#include "report/designer/frxTreeEdit.h"
#include "report/output/frxErrorBox.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxStyleEditorForm, TForm)

namespace {
using SC = TfrxStyleCommand;

// The style buttons and the commands they carry; the colour picker's pick comes back as
// ColorPicked.
constexpr std::pair<TButton * TfrxStyleEditorForm::*, SC> kStyleButtons[] = {
    {&TfrxStyleEditorForm::ColorB, SC::Color},
    {&TfrxStyleEditorForm::FontB, SC::Font},
    {&TfrxStyleEditorForm::FrameB, SC::Frame},
};
constexpr SC kColorPick = SC::ColorPicked;

// Walks every number from 0 to Last, skips the numbers that are not commands, and fails when a
// command is carried neither by a button nor by the picker. With commands 2, 3, 4 and 20, the
// numbers 0, 1 and 5 to 19 are skipped.
constexpr bool EveryStyleCommandCarried() {
    for (int v = 0; v <= int(SC::Last); ++v) {
        if (!frxIsStyleCommand(SC(v))) continue;
        bool carried = SC(v) == kColorPick;
        for (const auto& b : kStyleButtons) carried = carried || b.second == SC(v);
        if (!carried) return false;
    }
    return true;
}
// The check runs at compile time, so adding a command without giving it to a button or the picker
// stops the build.
static_assert(EveryStyleCommandCarried(), "a style command no button or picker carries");
}  // namespace

TfrxStyleEditorForm::TfrxStyleEditorForm(TComponent* owner, TfrxReport* report)
    : TForm(owner), Report(report), FStyles(std::make_unique<TfrxStyles>()) {
    frxRegisterEditorTexts();
    frxAddDesignerButtonImages();
    if (auto* designer = dynamic_cast<TfrxCustomDesigner*>(owner); designer && !Report) Report = designer->Report;
    TFormLoader loader(this);
    SetName("frxStyleEditorForm");
    SetCaption("Style Editor");
    SetBorderStyle(bsDialog);
    TForm::SetPosition(poScreenCenter);
    GetFont()->SetName("Tahoma");
    GetFont()->SetSize(8);
    SetClientWidth(389);
    SetClientHeight(251);

    using F = TfrxStyleEditorForm;
    constexpr TfrxField<F> form;
    constexpr auto bar = frxField<&F::ToolBar>;
    const TfrxControlRow<F> rows[] = {
        {bar, "ToolBar", form, {0, 0, 389, 40}, nullptr, {}, alTop},
        {frxToolButton<&F::AddB, dbiNew>, "AddB", bar, {}, "Add", [](F& f) { f.AddStyle(); }},
        {frxToolButton<&F::DeleteB, dbiDeletePage>, "DeleteB", bar, {}, "Delete", [](F& f) { f.DeleteStyle(); }},
        {frxToolButton<&F::EditB, dbiEdit>, "EditB", bar, {}, "Edit", [](F& f) { f.EditStyle(); }},
        {frxToolButton<&F::Sep1, 0, tbsSeparator>, "Sep1", bar},
        {frxToolButton<&F::LoadB, dbiOpen>, "LoadB", bar, {}, "Load", [](F& f) { f.LoadStyles(); }},
        {frxToolButton<&F::SaveB, dbiSave>, "SaveB", bar, {}, "Save", [](F& f) { f.SaveStyles(); }},
        {frxToolButton<&F::Sep2, 0, tbsSeparator>, "Sep2", bar},
        {frxToolButton<&F::CancelB, dbiCancel>, "CancelB", bar, {}, "Cancel", [](F& f) { f.SetModalResult(mrCancel); }},
        {frxToolButton<&F::OkB, dbiOk>, "OkB", bar, {}, "OK", [](F& f) { f.SetModalResult(mrOk); }},
        {frxField<&F::StylesTV>, "StylesTV", form, {8, 48, 140, 195}},
        {frxField<&F::PaintBox>, "PaintBox", form, {156, 48, 225, 158}},
        {frxField<&F::ColorB>, "ColorB", form, {156, 214, 73, 25}, "Color...", &F::StyleButtonClick},
        {frxField<&F::FontB>, "FontB", form, {232, 214, 73, 25}, "Font...", &F::StyleButtonClick},
        {frxField<&F::FrameB>, "FrameB", form, {308, 214, 73, 25}, "Frame...", &F::StyleButtonClick},
        {frxField<&F::OpenDialog>, "OpenDialog"},
        {frxField<&F::SaveDialog>, "SaveDialog"},
    };
    frxBuildRows(loader, *this, rows);
    // StyleButtonClick reads these tags back to pick the command; a button with any other tag
    // would do nothing.
    for (auto [button, command] : kStyleButtons) (this->*button)->SetTag(int(command));
    ToolBar->SetImages(frxGetResources()->GetButtonImages());
    ToolBar->SetShowCaptions(true);
    ToolBar->SetButtonHeight(36);
    ToolBar->SetFlat(true);
    StylesTV->SetShowRoot(false);
    StylesTV->SetHideSelection(false);
    StylesTV->OnChange = [this](TObject*, TTreeNode*) { SelectionChanged(); };
    PaintBox->OnPaint = [this](TObject*) { PaintSample(); };
    OnShow = [this](TObject*) { FormShow(); };
    OnHide = [this](TObject*) {
        // Any open in-place rename is finished before the copy can be applied.
        FInplace->Finish(false);
        if (GetModalResult() == mrOk) Apply();
    };
    loader.Finish();
    // The in-place editor is created only after the loader has finished, on the built tree view.
    // RenameStyle's bool result is handed back to it as the outcome of each edit.
    FInplace = new TfrxTreeInplaceEdit(this, StylesTV);
    FInplace->OnEdited = [this](TTreeNode*, const std::string& text) { return RenameStyle(text); };
    frxGetResources()->LocalizeForm(this);
}

void TfrxStyleEditorForm::Dispatch(TMessage& m) {
    // Sound: Escape leaves the modal dialog as its Cancel does.
    if (frxEscapeClicksCancel(m, FInplace, CancelB)) return;
    TForm::Dispatch(m);
}

TfrxStyleEditorForm::~TfrxStyleEditorForm() = default;

void TfrxStyleEditorForm::FormShow() {
    // Without a report, the copy is left as it was. The list is then rebuilt with the first style
    // selected, or with nothing selected when there are no styles.
    if (Report) FStyles->Assign(Report->Styles());
    UpdateList(0);
}

TfrxStyleItem* TfrxStyleEditorForm::SelectedStyle() const {
    TTreeNode* node = StylesTV->GetSelected();
    if (!node) return nullptr;
    const int index = node->GetIndex();
    // A node index past the copy's count yields null rather than an out-of-range item.
    return index < FStyles->Count() ? FStyles->GetItem(index) : nullptr;
}

void TfrxStyleEditorForm::UpdateList(int index) {
    TTreeNodes* items = StylesTV->GetItems();
    // BeginUpdate and EndUpdate wrap the clear-and-refill so the tree is redrawn once, not once
    // per node.
    items->BeginUpdate();
    items->Clear();
    for (int i = 0; i < FStyles->Count(); ++i) items->AddChild(nullptr, FStyles->GetItem(i)->GetName());
    items->EndUpdate();
    // The index is clamped to the last node. With 3 styles, an index of 5 becomes 2; with no
    // styles, any index becomes -1. A negative index selects nothing.
    if (index >= items->RootCount()) index = items->RootCount() - 1;
    StylesTV->SetSelected(index >= 0 ? items->Root(index) : nullptr);
    // Calling SelectionChanged directly keeps the buttons and the sample current even when setting
    // the selection raises no change event.
    SelectionChanged();
}

void TfrxStyleEditorForm::SelectionChanged() {
    const bool selected = SelectedStyle() != nullptr;
    ColorB->SetEnabled(selected);
    FontB->SetEnabled(selected);
    FrameB->SetEnabled(selected);
    PaintBox->Invalidate();
}

void TfrxStyleEditorForm::PaintSample() {
    TCanvas* c = PaintBox->Canvas();
    const int w = PaintBox->GetWidth(), h = PaintBox->GetHeight();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWindow);
    c->Pen()->SetColor(TColor(0x808080));
    c->Pen()->SetStyle(psSolid);
    // The background and border are painted first, so with no style selected the box simply shows
    // empty.
    c->Rectangle(0, 0, w, h);
    TfrxStyleItem* style = SelectedStyle();
    if (!style) return;
    // A temporary memo view with no owner takes the style, is sized to its text plus gaps of 20
    // and 10, and is centred. In a 225 by 158 box, a 105 by 38 memo gets a left and top of 60.
    TfrxMemoView memo(nullptr);
    memo.ApplyStyle(style);
    memo.GetMemo()->SetText(frxEditorText("dsStyleSample"));
    memo.GapX = 20;
    memo.GapY = 10;
    memo.SetWidth(memo.CalcWidth());
    memo.SetHeight(memo.CalcHeight());
    memo.SetLeft((w - memo.GetWidth()) / 2);
    memo.SetTop((h - memo.GetHeight()) / 2);
    memo.Draw(c, 1, 1, 0, 0);
}

void TfrxStyleEditorForm::StyleButtonClick(TObject* sender) {
    TfrxStyleItem* style = SelectedStyle();
    auto* c = dynamic_cast<TComponent*>(sender);
    if (!style || !c) return;
    const int tag = c->GetTag();
    // A tag outside 0 to Last, or inside it but in a gap such as 10, is ignored. This also keeps
    // the switch from meeting a value it has no case for.
    if (tag < 0 || tag > int(SC::Last) || !frxIsStyleCommand(SC(tag))) return;
    switch (SC(tag)) {
    case SC::Color: {
        // The colour picker drops down under the button and comes back with its pick.
        auto* picker = new TfrxColorSelector(ColorB);
        // This case returns without repainting. The picker later calls StyleButtonClick with
        // itself as sender and ColorPicked as its tag, after storing its colour in PickedColor.
        picker->SetTag(int(kColorPick));
        picker->Color = style->GetColor();
        picker->OnColorChanged = [this](TObject* s) {
            PickedColor = static_cast<TfrxColorSelector*>(s)->Color;
            StyleButtonClick(s);
        };
        return;
    }
    // Reached only through the picker's callback, after PickedColor has been set.
    case SC::ColorPicked: style->SetColor(PickedColor); break;
    case SC::Font: {
        TFontDialog dialog(Application);
        dialog.SetFont(style->GetFont());
        if (dialog.Execute()) style->SetFont(dialog.GetFont());
        break;
    }
    case SC::Frame: {
        // The frame editor works on a copy of the style's frame, which is written back only on OK.
        // As a local, it is destroyed when this case ends.
        TfrxFrameEditorForm editor(GetOwner() ? GetOwner() : this);
        editor.Frame()->Assign(style->GetFrame());
        if (editor.ShowModal() == mrOk) style->SetFrame(editor.Frame());
        break;
    }
    }
    PaintBox->Invalidate();
}

void TfrxStyleEditorForm::AddStyle() {
    // An open rename is finished first. The new style is given a unique name, selected as the last
    // node, and its name is opened for editing.
    FInplace->Finish(true);
    FStyles->Add()->CreateUniqueName();
    UpdateList(FStyles->Count() - 1);
    FInplace->Start(StylesTV->GetSelected());
}

void TfrxStyleEditorForm::DeleteStyle() {
    FInplace->Finish(false);
    TTreeNode* node = StylesTV->GetSelected();
    if (!node || !SelectedStyle()) return;  // sound: nothing is deleted without a selection
    const int index = node->GetIndex();
    // UpdateList(index) then selects whatever style now sits at that position. If the deleted
    // style was at the end it selects the new last one, and if the list is now empty it selects
    // nothing.
    delete FStyles->GetItem(index);
    UpdateList(index);
}

void TfrxStyleEditorForm::EditStyle() {
    if (SelectedStyle()) FInplace->Start(StylesTV->GetSelected());
}

bool TfrxStyleEditorForm::RenameStyle(const std::string& text) {
    TfrxStyleItem* style = SelectedStyle();
    if (!style) return false;
    try {
        // SetName may throw on a name it refuses. The message is then shown and false is returned
        // without the node being touched.
        style->SetName(text);
    } catch (const Exception& e) {
        frxErrorMsg(e.Message());
        return false;
    }
    // The node shows the name the style reports back, not the typed text.
    StylesTV->GetSelected()->SetText(style->GetName());
    return true;
}

void TfrxStyleEditorForm::LoadStyles() {
    OpenDialog->SetFilter(frxEditorText("dsStyleFile") + " (*.fs3)|*.fs3");
    // A style file is the user's own file, kept with their documents: the designer's folders
    // are the templates' (the program's data folder), which the user does not look into.
    if (!ExecuteForUserFiles(*OpenDialog)) return;
    const std::string file = OpenDialog->GetFileName();
    // Read into a set of its own, so that a file that fails halfway changes nothing.
    TfrxStyles loaded;
    try {
        loaded.LoadFromFile(file);
    } catch (const Exception& e) {
        frxErrorMsg(Format(frxEditorText("edCantLoadFile"), {Variant(file), Variant(e.Message())}));
        return;
    }
    // Only a set that loaded completely replaces the copy, and the report itself still changes
    // only on OK.
    FStyles->Assign(&loaded);
    UpdateList(0);
}

void TfrxStyleEditorForm::SaveStyles() {
    SaveDialog->SetFilter(frxEditorText("dsStyleFile") + " (*.fs3)|*.fs3");
    if (!ExecuteForUserFiles(*SaveDialog)) return;
    // The extension is forced, so a file chosen as styles or styles.txt is saved as styles.fs3.
    const std::string file = ChangeFileExt(SaveDialog->GetFileName(), ".fs3");
    try {
        FStyles->SaveToFile(file);
    } catch (const Exception& e) {
        // A failed save is reported and the copy is left unchanged.
        frxErrorMsg(e.Message());
    }
}

void TfrxStyleEditorForm::Apply() {
    if (Report) Report->SetStyles(FStyles.get());
}

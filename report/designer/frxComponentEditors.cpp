/*
 * Supplies the report designer's component editors and registers them at start-up. Each editor
 * builds a context menu of check items from a report object's flags, and the menu item's Tag
 * carries the item's enum value. When an item is run, the editor decodes the tag and writes the
 * new checked state back. View editors apply it to every selected object that may be modified;
 * band editors apply it to the edited band only. Derived editors call their base's GetMenuItems
 * and ExecuteMenuItem first, then handle their own enum with the same tag. Edit opens a modal
 * dialog or jumps to a script handler. frxEditComponent drives a double click, and
 * frxRegisterDesignerEditors wires the editors, property editors and hidden inspector properties
 * once.
 */
#include "report/designer/frxComponentEditors.h"

#include <memory>
#include <optional>

#include "platform/classes/StringList.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/Menus.h"
#include "report/core/frxBands.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxDialog.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxOptions.h"
#include "report/core/frxRegistries.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxRes.h"
#include "report/designer/frxCodeUtils.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxDesignerSelection.h"
#include "report/designer/frxDesignerServices.h"
#include "report/designer/frxDesignerPropertyEditors.h"
#include "report/designer/frxEditMemo.h"
#include "report/designer/frxEditPage.h"
#include "report/designer/frxEditSysMemo.h"
#include "report/designer/frxEditFormat.h"

// The bases named here decide which base methods each editor calls. TfrxPageFooterEditor derives
// from TfrxComponentEditor, not TfrxBandEditor, so it offers no general band items and repeats the
// single-selection test itself.
KAROMIL_IMPLEMENT_CLASS(TfrxViewEditor, TfrxComponentEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxCustomMemoEditor, TfrxViewEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxMemoEditor, TfrxCustomMemoEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxSysMemoEditor, TfrxCustomMemoEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxLineEditor, TfrxViewEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxPictureEditor, TfrxViewEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxPageEditor, TfrxComponentEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxBandEditor, TfrxComponentEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxDataBandEditor, TfrxBandEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxHeaderEditor, TfrxBandEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxPageHeaderEditor, TfrxBandEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxPageFooterEditor, TfrxComponentEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxGroupHeaderEditor, TfrxBandEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxDialogControlEditor, TfrxComponentEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxSubreportEditor, TfrxComponentEditor)

TfrxEditorDialogs& frxEditorDialogs() {
    // A single instance, built on the first call and shared by every editor. Its Picture, DataBand
    // and Group callbacks are tested before each use, and an empty one makes the matching Edit
    // answer false.
    static TfrxEditorDialogs dialogs;
    return dialogs;
}

namespace {

// An object restricted with rfDontModify is left out of every menu change, whether it is the
// edited component or part of the selection.
bool Modifiable(const TfrxComponent* c) { return !c->GetRestrictions().Contains(rfDontModify); }

// The selected objects of class T that may be modified; the edited object alone when the
// editor has no designer.
template <class T>
std::vector<T*> SelectedOf(const TfrxComponentEditor& e) {
    std::vector<T*> out;
    // With a designer, only the selection counts, so the edited Component is changed only if it is
    // selected. Objects that frxSelectionOf does not yield as T are skipped.
    if (e.Designer) {
        for (T* t : frxSelectionOf<T>(e.Designer->SelectedObjects()))
            if (Modifiable(t)) out.push_back(t);
    } else if (auto* t = dynamic_cast<T*>(e.Component); t && Modifiable(t)) out.push_back(t);
    return out;
}

// --- the menus' items: each enum's items with the text keys of their captions

template <class E>
struct TMenuRow {
    // The enum value, which becomes the menu item's Tag.
    E Item;
    // The key of the caption's text in frxResText's table.
    const char* Key;
};

// Whether a number between an enum's First and Last names one of its items (only the memo's
// numbers have a gap).
template <class E>
constexpr bool Names(E) {
    // For most enums, every number from First to Last is an item.
    return true;
}
// The memo enum has a gap, so frxIsMemoMenuItem decides which of its numbers are items.
constexpr bool Names(TfrxMemoMenuItem item) { return frxIsMemoMenuItem(item); }

template <class E, size_t N>
constexpr bool EveryItemHasARow(const TMenuRow<E> (&rows)[N]) {
    // Walks every number from First to Last and skips the gaps. Because it is constexpr, an item
    // added to an enum without a row fails the static_assert at compile time instead of vanishing
    // from the menu.
    for (int v = int(E::First); v <= int(E::Last); ++v) {
        if (!Names(E(v))) continue;
        bool found = false;
        for (const TMenuRow<E>& row : rows) found = found || row.Item == E(v);
        if (!found) return false;
    }
    return true;
}

// The item a menu item's Tag names; nothing for a number that is none of E's.
template <class E>
std::optional<E> ItemOf(int tag) {
    // The range is checked before the cast, so separators, which carry tag -1, and tags of other
    // editors' enums outside E's range give nothing. Each editor in a chain decodes the same tag
    // with its own enum.
    if (tag < int(E::First) || tag > int(E::Last) || !Names(E(tag))) return std::nullopt;
    return E(tag);
}

template <class E, size_t N>
void AddItem(TfrxComponentEditor& editor, const TMenuRow<E> (&rows)[N], E item, bool checked) {
    // Finds the item's row and adds one menu item whose Tag is the enum value. A missing row would
    // add nothing, which the static_asserts rule out.
    for (const TMenuRow<E>& row : rows)
        if (row.Item == item) editor.AddMenuItem(frxResText(row.Key), int(item), checked);
}

using VI = TfrxViewMenuItem;
// Several tables share the caption key "mvStretch", and the page header and page footer share
// "bvOnFirst". Only the texts are shared; the items are separate.
constexpr TMenuRow<VI> kViewItems[] = {
    {VI::Shift, "mvShift"}, {VI::ShiftOver, "mvShiftOver"}, {VI::Visible, "mvVisible"}, {VI::Printable, "mvPrintable"}};
static_assert(EveryItemHasARow(kViewItems), "a view item without a caption");

using MI = TfrxMemoMenuItem;
// The numbers in the memo enum's gap need no row, because Names skips them.
constexpr TMenuRow<MI> kMemoItems[] = {{MI::Format, "mvFormat"}, {MI::Clear, "mvClear"}, {MI::AutoWidth, "mvAutoWidth"},
    {MI::WordWrap, "mvWWrap"}, {MI::SuppressRepeated, "mvSuppress"}, {MI::HideZeros, "mvHideZ"},
    {MI::AllowExpressions, "mvExpr"}, {MI::AllowHTMLTags, "mvHTML"}, {MI::Stretch, "mvStretch"},
    {MI::StretchToMax, "mvStretchToMax"}};
static_assert(EveryItemHasARow(kMemoItems), "a memo item without a caption");

using LI = TfrxLineMenuItem;
constexpr TMenuRow<LI> kLineItems[] = {{LI::Diagonal, "lvDiagonal"}, {LI::Stretch, "mvStretch"}};
static_assert(EveryItemHasARow(kLineItems), "a line item without a caption");

using PI = TfrxPictureMenuItem;
constexpr TMenuRow<PI> kPictureItems[] = {{PI::AutoSize, "pvAutoSize"}, {PI::Stretch, "mvStretch"},
    {PI::Center, "pvCenter"}, {PI::KeepAspectRatio, "pvAspect"}};
static_assert(EveryItemHasARow(kPictureItems), "a picture item without a caption");

using BI = TfrxBandMenuItem;
constexpr TMenuRow<BI> kBandItems[] = {{BI::Stretch, "mvStretch"}, {BI::AllowSplit, "bvSplit"},
    {BI::KeepChild, "bvKeepChild"}, {BI::PrintChildIfInvisible, "bvPrintChild"}, {BI::StartNewPage, "bvStartPage"}};
static_assert(EveryItemHasARow(kBandItems), "a band item without a caption");

using DI = TfrxDataBandMenuItem;
constexpr TMenuRow<DI> kDataBandItems[] = {{DI::PrintIfDetailEmpty, "bvPrintIfEmpty"},
    {DI::FooterAfterEach, "bvFooterAfterEach"}, {DI::KeepTogether, "bvKeepDetail"}, {DI::KeepFooter, "bvKeepFooter"},
    {DI::KeepHeader, "bvKeepHeader"}};
static_assert(EveryItemHasARow(kDataBandItems), "a data band item without a caption");

constexpr TMenuRow<TfrxHeaderMenuItem> kHeaderItems[] = {{TfrxHeaderMenuItem::ReprintOnNewPage, "bvReprint"}};
static_assert(EveryItemHasARow(kHeaderItems), "a header item without a caption");

constexpr TMenuRow<TfrxPageHeaderMenuItem> kPageHeaderItems[] = {
    {TfrxPageHeaderMenuItem::PrintOnFirstPage, "bvOnFirst"}};
static_assert(EveryItemHasARow(kPageHeaderItems), "a page header item without a caption");

using FI = TfrxPageFooterMenuItem;
// Both footer items are plain flags with no dependency between them.
constexpr TMenuRow<FI> kPageFooterItems[] = {{FI::PrintOnFirstPage, "bvOnFirst"}, {FI::PrintOnLastPage, "bvOnLast"}};
static_assert(EveryItemHasARow(kPageFooterItems), "a page footer item without a caption");

using GI = TfrxGroupHeaderMenuItem;
constexpr TMenuRow<GI> kGroupHeaderItems[] = {{GI::KeepTogether, "bvKeepGroup"}, {GI::ReprintOnNewPage, "bvReprint"}};
static_assert(EveryItemHasARow(kGroupHeaderItems), "a group header item without a caption");

constexpr TMenuRow<TfrxSubreportMenuItem> kSubreportItems[] = {{TfrxSubreportMenuItem::PrintOnParent, "srParent"}};
static_assert(EveryItemHasARow(kSubreportItems), "a subreport item without a caption");
}  // namespace

// --- views ------------------------------------------------------------------------------------

void TfrxViewEditor::GetMenuItems() {
    auto* v = dynamic_cast<TfrxView*>(Component);
    if (!v) return;
    // Shift and ShiftOver both read ShiftMode, so at most one of them is shown checked.
    AddItem(*this, kViewItems, VI::Shift, v->ShiftMode == smAlways);
    AddItem(*this, kViewItems, VI::ShiftOver, v->ShiftMode == smWhenOverlapped);
    AddItem(*this, kViewItems, VI::Visible, v->GetVisible());
    AddItem(*this, kViewItems, VI::Printable, v->Printable);
}

bool TfrxViewEditor::ExecuteMenuItem(int tag, bool checked) {
    const std::optional<VI> item = ItemOf<VI>(tag);
    if (!item) return false;
    bool result = false;
    // Answers true only if at least one modifiable object of the class was changed. An empty or
    // fully locked selection answers false.
    for (TfrxView* v : SelectedOf<TfrxView>(*this)) {
        switch (*item) {
        // Unchecking either shift item sets smDontShift. Ticking Shift while ShiftOver is on
        // replaces smWhenOverlapped with smAlways.
        case VI::Shift: v->ShiftMode = checked ? smAlways : smDontShift; break;
        case VI::ShiftOver: v->ShiftMode = checked ? smWhenOverlapped : smDontShift; break;
        case VI::Visible: v->SetVisible(checked); break;
        case VI::Printable: v->Printable = checked; break;
        }
        result = true;
    }
    return result;
}

void TfrxCustomMemoEditor::GetMenuItems() {
    auto* m = dynamic_cast<TfrxCustomMemoView*>(Component);
    if (!m) return;
    // Format and Clear are commands rather than flags, so they are always shown unchecked.
    AddItem(*this, kMemoItems, MI::Format, false);
    AddItem(*this, kMemoItems, MI::Clear, false);
    AddMenuItem("-", -1, false);
    AddItem(*this, kMemoItems, MI::AutoWidth, m->AutoWidth);
    AddItem(*this, kMemoItems, MI::WordWrap, m->WordWrap);
    AddItem(*this, kMemoItems, MI::SuppressRepeated, m->SuppressRepeated);
    AddItem(*this, kMemoItems, MI::HideZeros, m->HideZeros);
    AddItem(*this, kMemoItems, MI::AllowExpressions, m->AllowExpressions);
    // Dot-matrix memos get no HTML item. ExecuteMenuItem would still accept the tag.
    if (!dynamic_cast<TfrxDMPMemoView*>(m)) AddItem(*this, kMemoItems, MI::AllowHTMLTags, m->AllowHTMLTags);
    AddMenuItem("-", -1, false);
    AddItem(*this, kMemoItems, MI::Stretch, m->StretchMode == smActualHeight);
    AddItem(*this, kMemoItems, MI::StretchToMax, m->StretchMode == smMaxHeight);
    // The view items follow the memo items, after the memo's own separators.
    TfrxViewEditor::GetMenuItems();
}

bool TfrxCustomMemoEditor::ExecuteMenuItem(int tag, bool checked) {
    // The base runs first, so a tag from the view enum is applied by it and then ignored here by
    // ItemOf<MI>.
    bool result = TfrxViewEditor::ExecuteMenuItem(tag, checked);
    const std::optional<MI> item = ItemOf<MI>(tag);
    if (!item) return result;
    // The format dialog is created only for Format and shown once for the whole selection. It
    // starts from the edited memo's format, and a cancel returns before any memo changes.
    std::unique_ptr<TfrxFormatEditorForm> format;
    if (*item == MI::Format) {
        auto* m = dynamic_cast<TfrxCustomMemoView*>(Component);
        format = std::make_unique<TfrxFormatEditorForm>(Designer);
        if (m) format->Format()->Assign(m->GetDisplayFormat());
        if (format->ShowModal() != mrOk) return result;
    }
    for (TfrxCustomMemoView* m : SelectedOf<TfrxCustomMemoView>(*this)) {
        switch (*item) {
        // format is set here, because the Format case is reached only after the dialog returned
        // mrOk.
        case MI::Format: m->SetDisplayFormat(format->Format()); break;
        case MI::Clear: m->GetMemo()->Clear(); break;
        case MI::AutoWidth: m->AutoWidth = checked; break;
        case MI::WordWrap: m->WordWrap = checked; break;
        case MI::SuppressRepeated: m->SuppressRepeated = checked; break;
        case MI::HideZeros: m->HideZeros = checked; break;
        case MI::AllowExpressions: m->AllowExpressions = checked; break;
        case MI::AllowHTMLTags: m->AllowHTMLTags = checked; break;
        // Stretch and StretchToMax share StretchMode. Unchecking either sets smDontStretch,
        // whichever mode was on.
        case MI::Stretch: m->StretchMode = checked ? smActualHeight : smDontStretch; break;
        case MI::StretchToMax: m->StretchMode = checked ? smMaxHeight : smDontStretch; break;
        }
        result = true;
    }
    return result;
}

bool TfrxMemoEditor::Edit() {
    auto* m = dynamic_cast<TfrxCustomMemoView*>(Component);
    if (!m) return false;
    TfrxMemoEditorForm form(Designer);
    form.MemoView = m;
    // A cancel leaves the memo untouched.
    if (form.ShowModal() != mrOk) return false;
    m->SetText(form.Memo->GetText());
    // After the form's text is stored, any DataField is emptied, so the memo keeps only the text
    // from the form.
    m->DataField.clear();
    return true;
}

bool TfrxSysMemoEditor::Edit() {
    auto* m = dynamic_cast<TfrxCustomMemoView*>(Component);
    if (!m) return false;
    TfrxSysMemoEditorForm form(Designer);
    // The text goes to the form and comes back only on mrOk.
    form.Text = m->GetText();
    if (form.ShowModal() != mrOk) return false;
    m->SetText(form.Text);
    return true;
}

void TfrxLineEditor::GetMenuItems() {
    auto* l = dynamic_cast<TfrxCustomLineView*>(Component);
    if (!l) return;
    // Diagonal is offered only for TfrxLineView. The dot-matrix line, which also uses this editor,
    // gets only Stretch and the view items.
    if (dynamic_cast<TfrxLineView*>(l)) AddItem(*this, kLineItems, LI::Diagonal, l->Diagonal);
    // Stretch is shown checked only for smMaxHeight. Unchecking it sets smDontStretch.
    AddItem(*this, kLineItems, LI::Stretch, l->StretchMode == smMaxHeight);
    TfrxViewEditor::GetMenuItems();
}

bool TfrxLineEditor::ExecuteMenuItem(int tag, bool checked) {
    bool result = TfrxViewEditor::ExecuteMenuItem(tag, checked);
    const std::optional<LI> item = ItemOf<LI>(tag);
    if (!item) return result;
    for (TfrxCustomLineView* l : SelectedOf<TfrxCustomLineView>(*this)) {
        switch (*item) {
        case LI::Diagonal: l->Diagonal = checked; break;
        case LI::Stretch: l->StretchMode = checked ? smMaxHeight : smDontStretch; break;
        }
        result = true;
    }
    return result;
}

bool TfrxPictureEditor::Edit() {
    auto* p = dynamic_cast<TfrxPictureView*>(Component);
    if (!p || !frxEditorDialogs().Picture) return false;
    // The dialog edits a copy, so a cancelled dialog leaves the picture as it was. Only the edited
    // object changes, not the rest of the selection.
    TPicture copy;
    copy.Assign(p->GetPicture());
    if (!frxEditorDialogs().Picture(Designer, &copy)) return false;
    p->SetPicture(&copy);
    return true;
}

void TfrxPictureEditor::GetMenuItems() {
    auto* p = dynamic_cast<TfrxPictureView*>(Component);
    if (!p) return;
    AddItem(*this, kPictureItems, PI::AutoSize, p->GetAutoSize());
    AddItem(*this, kPictureItems, PI::Stretch, p->Stretched);
    AddItem(*this, kPictureItems, PI::Center, p->Center);
    AddItem(*this, kPictureItems, PI::KeepAspectRatio, p->KeepAspectRatio);
    // The separator comes before the view items, which the base appends.
    AddMenuItem("-", -1, false);
    TfrxViewEditor::GetMenuItems();
}

bool TfrxPictureEditor::ExecuteMenuItem(int tag, bool checked) {
    bool result = TfrxViewEditor::ExecuteMenuItem(tag, checked);
    const std::optional<PI> item = ItemOf<PI>(tag);
    if (!item) return result;
    for (TfrxPictureView* p : SelectedOf<TfrxPictureView>(*this)) {
        switch (*item) {
        case PI::AutoSize: p->SetAutoSize(checked); break;
        case PI::Stretch: p->Stretched = checked; break;
        case PI::Center: p->Center = checked; break;
        case PI::KeepAspectRatio: p->KeepAspectRatio = checked; break;
        }
        result = true;
    }
    return result;
}

// --- pages --------------------------------------------------------------------------------------

bool TfrxPageEditor::Edit() {
    auto* page = dynamic_cast<TfrxReportPage*>(Component);
    // Subreport pages are not edited here. The answer is true only when the form closes with mrOk.
    if (!page || page->IsSubreportPage()) return false;
    TfrxPageEditorForm form(Designer);
    return form.ShowModal() == mrOk;
}

// --- bands --------------------------------------------------------------------------------------

bool TfrxBandEditor::OneSelected() const { return !Designer || Designer->SelectedObjects()->Count() <= 1; }

bool TfrxBandEditor::FirstModifiable() const { return Component && Modifiable(Component); }

void TfrxBandEditor::GetMenuItems() {
    auto* b = dynamic_cast<TfrxBand*>(Component);
    if (!b || !OneSelected()) return;
    // n is the band's type index, and the lists below are sets of those indexes. For n = 2, none
    // of AllowSplit, KeepChild and StartNewPage is added; for n = 5, only StartNewPage is left
    // out.
    const int n = b->GetBandTypeIndex();
    auto in = [n](std::initializer_list<int> set) {
        for (int i : set)
            if (i == n) return true;
        return false;
    };
    // Vertical bands get no Stretch, AllowSplit or KeepChild item, only PrintChildIfInvisible and
    // possibly StartNewPage.
    if (!b->Vertical) {
        AddItem(*this, kBandItems, BI::Stretch, b->Stretched);
        if (!in({0, 2, 3, 15, 16})) AddItem(*this, kBandItems, BI::AllowSplit, b->AllowSplit);
        if (!in({2, 15})) AddItem(*this, kBandItems, BI::KeepChild, b->KeepChild);
    }
    AddItem(*this, kBandItems, BI::PrintChildIfInvisible, b->PrintChildIfInvisible);
    if (!in({2, 3, 5, 13, 15, 16})) AddItem(*this, kBandItems, BI::StartNewPage, b->StartNewPage);
}

bool TfrxBandEditor::ExecuteMenuItem(int tag, bool checked) {
    auto* b = dynamic_cast<TfrxBand*>(Component);
    // Only the edited band changes, never the rest of the selection. A locked band or a non-band
    // answers false, and each derived band editor reads that answer.
    if (!b || !FirstModifiable()) return false;
    // True for a band that may be changed, whatever the item: the band kinds' own items
    // follow on that answer.
    if (const std::optional<BI> item = ItemOf<BI>(tag)) {
        switch (*item) {
        case BI::Stretch: b->Stretched = checked; break;
        case BI::AllowSplit: b->AllowSplit = checked; break;
        case BI::KeepChild: b->KeepChild = checked; break;
        case BI::PrintChildIfInvisible: b->PrintChildIfInvisible = checked; break;
        case BI::StartNewPage: b->StartNewPage = checked; break;
        }
    }
    return true;
}

bool TfrxDataBandEditor::Edit() {
    auto* b = dynamic_cast<TfrxDataBand*>(Component);
    // The callback runs only for a data band and only when one is registered. Its answer is the
    // result.
    return b && frxEditorDialogs().DataBand && frxEditorDialogs().DataBand(Designer, b);
}

void TfrxDataBandEditor::GetMenuItems() {
    TfrxBandEditor::GetMenuItems();
    auto* b = dynamic_cast<TfrxDataBand*>(Component);
    if (!b || !OneSelected()) return;
    // These items follow the general band items, under the same single-selection rule.
    AddItem(*this, kDataBandItems, DI::PrintIfDetailEmpty, b->PrintIfDetailEmpty);
    AddItem(*this, kDataBandItems, DI::FooterAfterEach, b->FooterAfterEach);
    if (!b->Vertical) {
        AddItem(*this, kDataBandItems, DI::KeepTogether, b->KeepTogether);
        AddItem(*this, kDataBandItems, DI::KeepFooter, b->KeepFooter);
        AddItem(*this, kDataBandItems, DI::KeepHeader, b->KeepHeader);
    }
}

bool TfrxDataBandEditor::ExecuteMenuItem(int tag, bool checked) {
    const bool result = TfrxBandEditor::ExecuteMenuItem(tag, checked);
    auto* b = dynamic_cast<TfrxDataBand*>(Component);
    // The own items use the same lock test as the base, so they apply only where the base items
    // would.
    if (!b || !FirstModifiable()) return result;
    if (const std::optional<DI> item = ItemOf<DI>(tag)) {
        switch (*item) {
        case DI::PrintIfDetailEmpty: b->PrintIfDetailEmpty = checked; break;
        case DI::FooterAfterEach: b->FooterAfterEach = checked; break;
        case DI::KeepTogether: b->KeepTogether = checked; break;
        case DI::KeepFooter: b->KeepFooter = checked; break;
        case DI::KeepHeader: b->KeepHeader = checked; break;
        }
    }
    return true;
}

void TfrxHeaderEditor::GetMenuItems() {
    TfrxBandEditor::GetMenuItems();
    auto* b = dynamic_cast<TfrxHeader*>(Component);
    // The header item is added after the base items, and only for a single selection.
    if (b && OneSelected()) AddItem(*this, kHeaderItems, TfrxHeaderMenuItem::ReprintOnNewPage, b->ReprintOnNewPage);
}

bool TfrxHeaderEditor::ExecuteMenuItem(int tag, bool checked) {
    const bool result = TfrxBandEditor::ExecuteMenuItem(tag, checked);
    // Applies only when the base answered true, that is, for a modifiable header, and only to the
    // ReprintOnNewPage tag.
    if (auto* b = dynamic_cast<TfrxHeader*>(Component);
        b && result && ItemOf<TfrxHeaderMenuItem>(tag) == TfrxHeaderMenuItem::ReprintOnNewPage)
        b->ReprintOnNewPage = checked;
    return result;
}

void TfrxPageHeaderEditor::GetMenuItems() {
    TfrxBandEditor::GetMenuItems();
    auto* b = dynamic_cast<TfrxPageHeader*>(Component);
    if (b && OneSelected())
        AddItem(*this, kPageHeaderItems, TfrxPageHeaderMenuItem::PrintOnFirstPage, b->PrintOnFirstPage);
}

bool TfrxPageHeaderEditor::ExecuteMenuItem(int tag, bool checked) {
    const bool result = TfrxBandEditor::ExecuteMenuItem(tag, checked);
    // Same rule as the header: the base's true answer gates the change.
    if (auto* b = dynamic_cast<TfrxPageHeader*>(Component);
        b && result && ItemOf<TfrxPageHeaderMenuItem>(tag) == TfrxPageHeaderMenuItem::PrintOnFirstPage)
        b->PrintOnFirstPage = checked;
    return result;
}

void TfrxPageFooterEditor::GetMenuItems() {
    auto* b = dynamic_cast<TfrxPageFooter*>(Component);
    // This check is the inline form of OneSelected, needed because this editor does not derive
    // from TfrxBandEditor.
    if (!b || (Designer && Designer->SelectedObjects()->Count() > 1)) return;
    AddItem(*this, kPageFooterItems, FI::PrintOnFirstPage, b->PrintOnFirstPage);
    AddItem(*this, kPageFooterItems, FI::PrintOnLastPage, b->PrintOnLastPage);
}

bool TfrxPageFooterEditor::ExecuteMenuItem(int tag, bool checked) {
    auto* b = dynamic_cast<TfrxPageFooter*>(Component);
    // The footer's own lock is tested directly; a locked footer answers false.
    if (!b || !Modifiable(b)) return false;
    if (const std::optional<FI> item = ItemOf<FI>(tag)) {
        switch (*item) {
        case FI::PrintOnFirstPage: b->PrintOnFirstPage = checked; break;
        case FI::PrintOnLastPage: b->PrintOnLastPage = checked; break;
        }
    }
    return true;
}

bool TfrxGroupHeaderEditor::Edit() {
    auto* b = dynamic_cast<TfrxGroupHeader*>(Component);
    // Like the data band: true only if a Group callback is registered and it answers true.
    return b && frxEditorDialogs().Group && frxEditorDialogs().Group(Designer, b);
}

void TfrxGroupHeaderEditor::GetMenuItems() {
    TfrxBandEditor::GetMenuItems();
    auto* b = dynamic_cast<TfrxGroupHeader*>(Component);
    if (!b || !OneSelected()) return;
    AddItem(*this, kGroupHeaderItems, GI::KeepTogether, b->KeepTogether);
    AddItem(*this, kGroupHeaderItems, GI::ReprintOnNewPage, b->ReprintOnNewPage);
}

bool TfrxGroupHeaderEditor::ExecuteMenuItem(int tag, bool checked) {
    const bool result = TfrxBandEditor::ExecuteMenuItem(tag, checked);
    auto* b = dynamic_cast<TfrxGroupHeader*>(Component);
    // A false base answer, for a locked band, stops the group items too.
    if (!b || !result) return result;
    if (const std::optional<GI> item = ItemOf<GI>(tag)) {
        switch (*item) {
        case GI::KeepTogether: b->KeepTogether = checked; break;
        case GI::ReprintOnNewPage: b->ReprintOnNewPage = checked; break;
        }
    }
    return result;
}

// --- script handlers ------------------------------------------------------------------------------

bool frxGoToEventHandler(
    TfrxCustomDesigner* designer, const std::string& name, const TTypeInfo* eventType, bool named) {
    TStrings* code = designer->GetCode();
    const std::string& language = designer->Report->ScriptLanguage;
    // found is the 0-based index of the handler's declaration line, or -1 when the script has no
    // such handler.
    const int found = frxLocateEventHandler(code, language, name);
    // Sound: a handler the property names but the script lacks is created, so that the
    // property never names a procedure that does not exist. frxAddEvent raises before
    // anything changes when the script has no main block.
    const bool created = found < 0;
    const int line = created ? frxAddEvent(code, language, eventType, name) : found + 3;
    designer->SetPage(nullptr);
    if (TfrxDesignerServices* services = frxDesignerServices(designer))
        services->ShowCodeAt(named && !created ? 1 : 3, line, created || !named);
    // True only when a handler was added to the script.
    return created;
}

bool TfrxDialogControlEditor::Edit() {
    auto* control = dynamic_cast<TfrxDialogControl*>(Component);
    if (!control || !Designer || !Designer->Report) return false;
    // A control that already names a handler goes to it, and the answer says whether it had to be
    // created.
    if (!control->OnClick.empty())
        return frxGoToEventHandler(Designer, control->OnClick, TypeInfoFrxNotifyEvent(), true);
    // The default name joins the control's name and "OnClick"; a control named "Button1" gets
    // "Button1OnClick".
    const std::string name = control->GetName() + "OnClick";
    frxGoToEventHandler(Designer, name, TypeInfoFrxNotifyEvent(), false);
    // Sound: the control names its handler only once the handler exists in the script.
    control->OnClick = name;
    // Always true here, because OnClick has just been set.
    return true;
}

// --- subreports ------------------------------------------------------------------------------------

bool TfrxSubreportEditor::Edit() {
    auto* s = dynamic_cast<TfrxSubreport*>(Component);
    // Switches the designer to the subreport's own page. The answer is false, so frxEditComponent
    // does not mark the report modified.
    if (s && s->GetPage() && Designer) Designer->SetPage(s->GetPage());
    return false;
}

void TfrxSubreportEditor::GetMenuItems() {
    if (auto* s = dynamic_cast<TfrxSubreport*>(Component))
        AddItem(*this, kSubreportItems, TfrxSubreportMenuItem::PrintOnParent, s->PrintOnParent);
}

bool TfrxSubreportEditor::ExecuteMenuItem(int tag, bool checked) {
    auto* s = dynamic_cast<TfrxSubreport*>(Component);
    if (!s || !Modifiable(s)) return false;
    // Any other tag changes nothing, yet the answer is true for a modifiable subreport.
    if (ItemOf<TfrxSubreportMenuItem>(tag) == TfrxSubreportMenuItem::PrintOnParent) s->PrintOnParent = checked;
    return true;
}

// --- the designer's double click ----------------------------------------------------------------

bool frxEditComponent(TfrxCustomDesigner* designer) {
    // Only the first selected component is edited, however many are selected.
    if (!designer || designer->SelectedObjects()->Count() == 0) return false;
    auto* c = frxSelectionOf<TfrxComponent>(designer->SelectedObjects()).Head();
    if (!c) return false;
    // The editor is built through the registry with no menu. The unique_ptr owns it and deletes it
    // when this function returns.
    std::unique_ptr<TObject> owned(frxComponentEditors()->GetComponentEditor(c, designer, nullptr));
    auto* editor = dynamic_cast<TfrxComponentEditor*>(owned.get());
    // The report is marked modified only when the editor has a dialog and its Edit answered true.
    if (!editor || !editor->HasEditor() || !editor->Edit()) return false;
    designer->SetModified(true);
    // Page dimensions are refreshed only when the edited component is the designer's current page.
    if (TfrxDesignerServices* services = frxDesignerServices(designer); services && c == designer->Page)
        services->UpdatePageDimensions();
    return true;
}

// --- start-up registration ---------------------------------------------------------------------

namespace {
template <class E>
void RegisterComponentEditor(TClass componentClass) {
    // The lambda captures nothing. A menu argument that is not a TMenu reaches the editor as null.
    frxComponentEditors()->RegisterEditor(
        componentClass, E::StaticClass(), [](TfrxComponent* c, TfrxCustomDesigner* d, TObject* menu) -> TObject* {
            return new E(c, d, dynamic_cast<TMenu*>(menu));
        });
}
}  // namespace


void frxRegisterDesignerEditors() {
    // Later calls return at once, so editors and hidden properties are registered only once.
    static bool done = false;
    if (done) return;
    done = true;

    RegisterComponentEditor<TfrxPageEditor>(TfrxReportPage::StaticClass());
    RegisterComponentEditor<TfrxViewEditor>(TfrxView::StaticClass());
    RegisterComponentEditor<TfrxMemoEditor>(TfrxMemoView::StaticClass());
    RegisterComponentEditor<TfrxSysMemoEditor>(TfrxSysMemoView::StaticClass());
    // The dot-matrix memo shares TfrxMemoEditor, and the dot-matrix line on the next lines shares
    // TfrxLineEditor.
    RegisterComponentEditor<TfrxMemoEditor>(TfrxDMPMemoView::StaticClass());
    RegisterComponentEditor<TfrxLineEditor>(TfrxLineView::StaticClass());
    RegisterComponentEditor<TfrxLineEditor>(TfrxDMPLineView::StaticClass());
    RegisterComponentEditor<TfrxPictureEditor>(TfrxPictureView::StaticClass());
    RegisterComponentEditor<TfrxBandEditor>(TfrxBand::StaticClass());
    RegisterComponentEditor<TfrxDataBandEditor>(TfrxDataBand::StaticClass());
    RegisterComponentEditor<TfrxHeaderEditor>(TfrxHeader::StaticClass());
    RegisterComponentEditor<TfrxPageHeaderEditor>(TfrxPageHeader::StaticClass());
    RegisterComponentEditor<TfrxPageFooterEditor>(TfrxPageFooter::StaticClass());
    RegisterComponentEditor<TfrxGroupHeaderEditor>(TfrxGroupHeader::StaticClass());
    RegisterComponentEditor<TfrxDialogControlEditor>(TfrxDialogControl::StaticClass());
    RegisterComponentEditor<TfrxSubreportEditor>(TfrxSubreport::StaticClass());

    TfrxPropertyEditorCollection* p = frxPropertyEditors();
    const TTypeInfo* ext = TypeInfoExtended();
    TClass comp = TfrxComponent::StaticClass(), page = TfrxReportPage::StaticClass();
    // The position and size of every TfrxComponent use the horizontal and vertical size editors
    // for the extended type. The page's paper sizes and margins follow with the paper editors.
    p->RegisterEditor(ext, comp, "Left", TfrxLocSizeXProperty::StaticClass());
    p->RegisterEditor(ext, comp, "Top", TfrxLocSizeYProperty::StaticClass());
    p->RegisterEditor(ext, comp, "Width", TfrxLocSizeXProperty::StaticClass());
    p->RegisterEditor(ext, comp, "Height", TfrxLocSizeYProperty::StaticClass());
    p->RegisterEditor(ext, page, "PaperWidth", TfrxPaperXProperty::StaticClass());
    p->RegisterEditor(ext, page, "PaperHeight", TfrxPaperYProperty::StaticClass());
    p->RegisterEditor(ext, page, "LeftMargin", TfrxPaperXProperty::StaticClass());
    p->RegisterEditor(ext, page, "RightMargin", TfrxPaperXProperty::StaticClass());
    p->RegisterEditor(ext, page, "TopMargin", TfrxPaperYProperty::StaticClass());
    p->RegisterEditor(ext, page, "BottomMargin", TfrxPaperYProperty::StaticClass());
    p->RegisterEventEditor(TfrxEventProperty::StaticClass());
    // These are registered with no class and an empty name, unlike the class and property pairs
    // above them.
    p->RegisterEditor(TypeInfoBoolean(), nullptr, "", TfrxBooleanProperty::StaticClass());
    p->RegisterEditor(TypeInfoOf<TfrxFrame*>(), nullptr, "", TfrxFrameProperty::StaticClass());
    p->RegisterEditor(TypeInfoOf<TPicture*>(), nullptr, "", TfrxPictureProperty::StaticClass());
    p->RegisterEditor(TypeInfoOf<TBitmap*>(), nullptr, "", TfrxBitmapProperty::StaticClass());
    p->RegisterEditor(TypeInfoOf<TfrxDataSet*>(), nullptr, "", TfrxDataSetProperty::StaticClass());
    p->RegisterEditor(TypeInfoString(), TfrxView::StaticClass(), "DataField", TfrxDataFieldProperty::StaticClass());
    p->RegisterEditor(TypeInfoOf<TStrings*>(), nullptr, "", TfrxStringsProperty::StaticClass());
    // The memo's Memo property gets its own editor beside the general TStrings editor registered
    // just above.
    p->RegisterEditor(TypeInfoOf<TStrings*>(), TfrxMemoView::StaticClass(), "Memo", TfrxMemoProperty::StaticClass());
    p->RegisterEditor(TypeInfoOf<TBrushStyle>(), nullptr, "", TfrxBrushProperty::StaticClass());
    p->RegisterEditor(TypeInfoOf<TfrxFrameStyle>(), nullptr, "", TfrxFrameStyleProperty::StaticClass());
    p->RegisterEditor(TypeInfoOf<TfrxFormat*>(), TfrxMemoView::StaticClass(), "DisplayFormat",
        TfrxDisplayFormatProperty::StaticClass());
    // The data band's column width and gap use the horizontal size editor.
    p->RegisterEditor(ext, TfrxDataBand::StaticClass(), "ColumnWidth", TfrxLocSizeXProperty::StaticClass());
    p->RegisterEditor(ext, TfrxDataBand::StaticClass(), "ColumnGap", TfrxLocSizeXProperty::StaticClass());

    // Each pair is a class and a semicolon-separated list of its property names to hide from the
    // inspector.
    const std::pair<TClass, const char*> hidden[] = {
        {TfrxReport::StaticClass(),
            "IniFile;Name;Preview;ScriptLanguage;ScriptText;Tag;Variables;DataSetName;DotMatrixReport;OldStyleProgress"},
        {TfrxEngineOptions::StaticClass(), "MaxMemSize;PrintIfEmpty;SilentMode;TempDir;UseFileCache"},
        {TfrxPreviewOptions::StaticClass(),
            "AllowEdit;Buttons;DoubleBuffered;Maximized;MDIChild;Modal;ShowCaptions;Zoom;ZoomMode"},
        {TfrxReportOptions::StaticClass(), "CreateDate;LastChange;Compressed"},
        {TfrxReportPage::StaticClass(),
            "Bin;BinOtherPages;ColumnWidth;ColumnPositions;PaperSize;DataSetName;HGuides;VGuides"},
        {TfrxDMPPage::StaticClass(), "BackPicture;Color;Font;Frame"},
        {TfrxReportComponent::StaticClass(), "GroupIndex"},
        {TfrxView::StaticClass(), "DataSetName"},
        {TfrxBand::StaticClass(), "Vertical"},
        {TfrxDataBand::StaticClass(), "DataSetName"},
        {TFont::StaticClass(), "Height;Pitch"},
    };
    // Each pair is passed as it stands, with one call per class.
    for (auto [cls, names] : hidden) frxHideInspectorProperties(cls, names);
}

// The memo column of the data-aware tree-list family.

#include "grid/dbgrid/dxDBTLCl.h"

#include "grid/editors/dxMemoEdit.h"
#include "platform/db/DB.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

// The memo column shows a field's text cut to MaxDisplayLength characters and edits it in a
// multi-line memo editor. When the column has no field, each step falls back to the base column.
// For editing, CreateEditor builds a TdxInplaceMemoEdit and InitEditor copies the scroll, return,
// tab and wrap settings onto it. LoadEditorValue then fills it from the field, and StoreEditValue
// writes its text back.
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBTreeListMemoColumn, TdxDBTreeListColumn)

TdxDBTreeListMemoColumn::TdxDBTreeListMemoColumn(TComponent* owner) : TdxDBTreeListColumn(owner) {
    // The constructor sets the same header line count and filter switch that RestoreDefaults sets
    // again.
    RecreateViewData();
    SetHeaderMaxLineCount(0);
    SetDisableFilter(true);
}

void TdxDBTreeListMemoColumn::SetSelectionBar(bool value) {
    // Setting the same value does nothing, so only a real change reaches Changed.
    if (value == FSelectionBar) return;
    FSelectionBar = value;
    Changed(true);
}

void TdxDBTreeListMemoColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBTreeListMemoColumn*>(source);
    if (!src) {
        inherited::Assign(source);
        return;
    }
    // The base copy and the three memo fields run inside one InUpdate. HideScrollBars,
    // WantReturns, WantTabs and SelectionBar keep their own values.
    InUpdate([&] {
        inherited::Assign(source);
        MaxDisplayLength = src->MaxDisplayLength;
        ScrollBars = src->ScrollBars;
        WordWrap = src->WordWrap;
    });
}

void TdxDBTreeListMemoColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    SetDisableFilter(true);
    MaxDisplayLength = 255;
    ScrollBars = ssNone;
    WordWrap = true;
    SetHeaderMaxLineCount(0);
}

void TdxDBTreeListMemoColumn::GetNodeText(TdxTreeListNode* node, std::string& text) {
    TField* field = GetField();
    if (!field) {
        inherited::GetNodeText(node, text);
        return;
    }
    // Example: with MaxDisplayLength 3, "héllo" is 6 bytes and 5 characters, so it is cut to
    // "hél". "abc" is only 3 bytes, so it is kept without counting.
    text = field->GetAsString();
    // Characters, not bytes: a cut never splits a letter.
    // A text of no more bytes than the limit has no more characters either: nothing to count.
    if (MaxDisplayLength >= 0 && int64_t(text.size()) > MaxDisplayLength && Utf8Length(text) > MaxDisplayLength)
        text = Utf8Copy(text, 1, MaxDisplayLength);
}

bool TdxDBTreeListMemoColumn::GetNodeTextView(TdxTreeListNode* node, std::string_view& text, bool& isNull) {
    (void)node;
    TField* field = GetField();
    // Returns false when there is no field, when the field gives no view, or when the limit would
    // cut the text. A view is handed out only for a text shown whole.
    if (!field || !field->GetAsStringView(text, isNull)) return false;
    // A text the display limit cuts is a text of its own.
    return MaxDisplayLength < 0 || int64_t(text.size()) <= MaxDisplayLength ||
        Utf8Length(std::string(text)) <= MaxDisplayLength;
}

const TdxInplaceEditClass& TdxDBTreeListMemoColumn::GetEditClass() const { return dxInplaceMemoEditClass(); }

TdxInplaceEdit* TdxDBTreeListMemoColumn::CreateEditor(TComponent* owner) { return new TdxInplaceMemoEdit(owner); }

void TdxDBTreeListMemoColumn::InitEditor(TdxInplaceEdit* editor) {
    inherited::InitEditor(editor);
    if (auto* memo = dynamic_cast<TdxInplaceMemoEdit*>(editor)) {
        memo->SetHideScrollBars(HideScrollBars);
        memo->SetScrollBars(ScrollBars);
        memo->SetWantReturns(WantReturns);
        memo->SetWantTabs(WantTabs);
        memo->SetWordWrap(WordWrap);
    }
}

void TdxDBTreeListMemoColumn::StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    auto* memo = dynamic_cast<TdxInplaceMemoEdit*>(editor);
    if (GetField() && memo) GetField()->SetAsString(memo->GetText());
    else inherited::StoreEditValue(node, editor, value);
    // The value is read back from the node after the store, so the caller gets what the node now
    // holds rather than the editor's raw text.
    GetNodeValue(node, value);
}

void TdxDBTreeListMemoColumn::LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    auto* memo = dynamic_cast<TdxInplaceMemoEdit*>(editor);
    if (!GetField() || !memo) {
        inherited::LoadEditorValue(node, editor, value);
        return;
    }
    memo->SetText(GetField()->GetAsString());
    // The value is taken from the memo after SetText, so it is the text as the editor holds it.
    value = Variant(memo->GetText());
}

bool TdxDBTreeListMemoColumn::IsCurrentValueEqual(const Variant& value) {
    if (!GetField()) return inherited::IsCurrentValueEqual(value);
    // The comparison is between texts, both sides as string Variants.
    return Variant(GetField()->GetAsString()) == value;
}

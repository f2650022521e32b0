// The column-owning control's editors: one editor per editor class, made on first use and kept
// hidden between edits, initialised from the focused column and loaded with the cell's string.

#include <algorithm>

#include "grid/editors/dxInplaceEdit.h"
#include "grid/treelist/dxTLControl.h"
#include "grid/treelist/dxTLEdit.h"

// Returns nullptr when no column has focus or when the focused column's absolute index falls
// outside Columns.
TdxTreeListColumn* TCustomdxTreeListControl::FocusedColumnObject() {
    if (GetFocusedColumn() < 0) return nullptr;
    const int header = GetFocusedAbsoluteColumn();
    return header >= 0 && header < GetColumnCount() ? GetColumn(header) : nullptr;
}

// column is a visible index mapped to an absolute one; out of range falls back to the inherited
// editor. Each editor made here is recorded with its column's edit class, so GetColumnEditor can
// hand it to any column sharing that class.
TdxInplaceEdit* TCustomdxTreeListControl::CreateEditor(int column) {
    const int header = GetAbsoluteIndex(column);
    if (header < 0 || header >= GetColumnCount()) return inherited::CreateEditor(column);
    TdxTreeListColumn* c = GetColumn(header);
    TdxInplaceEdit* editor = c->CreateEditor(this);
    FEditors.emplace_back(&c->GetEditClass(), editor);
    return editor;
}

// Searches linearly by edit-class address and returns the first match. nullptr tells the caller
// that no editor of this class exists yet.
TdxInplaceEdit* TCustomdxTreeListControl::GetColumnEditor(int column) {
    const int header = GetAbsoluteIndex(column);
    if (header < 0 || header >= GetColumnCount()) return nullptr;
    const TdxInplaceEditClass* editClass = &GetColumn(header)->GetEditClass();
    for (const auto& [cls, editor] : FEditors)
        if (cls == editClass) return editor;
    return nullptr;
}

void TCustomdxTreeListControl::InitEditor(TdxInplaceEdit* editor) {
    // The inherited setup runs first so the focused column's settings override it.
    inherited::InitEditor(editor);
    if (TdxTreeListColumn* c = FocusedColumnObject()) c->InitEditor(editor);
}

void TCustomdxTreeListControl::InitEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    TdxTreeListColumn* c = FocusedColumnObject();
    // With no focused column at all (index below 0), the first visible column loads the value. The
    // inherited loader is used only when no column can be found.
    if (!c) c = GetFocusedColumn() < 0 && GetColumnCount() > 0 ? GetVisibleColumn(0) : nullptr;
    if (c) c->LoadEditorValue(node, editor, value);
    else inherited::InitEditValue(node, editor, value);
}

bool TCustomdxTreeListControl::CanEditorModify() {
    TdxTreeListColumn* c = FocusedColumnObject();
    // This uses the same fallback as InitEditValue, but through the absolute index of visible
    // position 0, clamped to 0. With no column, or a read-only one, the editor may not modify.
    if (!c && GetFocusedColumn() < 0 && GetColumnCount() > 0) c = GetColumn(std::max(GetAbsoluteIndex(0), 0));
    return c && !c->GetReadOnly();
}

void TCustomdxTreeListControl::AssignEditValue(
    TdxTreeListNode* node, int column, const Variant& value, TdxInplaceEdit* editor) {
    (void)editor;
    const int header = GetAbsoluteIndex(column);
    // A column that maps to a negative absolute index drops the value silently.
    if (header >= 0) SetNodeValue(node, header, value);
}

void TCustomdxTreeListControl::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    // When a component is removed, every recorded editor that is that component is dropped, so
    // GetColumnEditor cannot return it afterwards.
    std::erase_if(FEditors, [component](const auto& e) { return e.second == component; });
}

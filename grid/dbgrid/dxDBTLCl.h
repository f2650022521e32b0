#pragma once
// The memo column of the data-aware tree-list family. The kinds with a drop-down are in
// dxDBGrClmsDropDown.h, the value kinds in dxDBGrClmsValue.h.

#include <string>

#include "grid/dbgrid/dxDBCtrl.h"
#include "platform/gui/StdCtrls.h"

// Shows and edits the field's whole text in a multi-line memo editor.
class TdxDBTreeListMemoColumn : public TdxDBTreeListColumn {
    KAROMIL_CLASS(TdxDBTreeListMemoColumn, TdxDBTreeListColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP(HeaderMaxLineCount).Default(0);
        KAROMIL_PROP_MEMBER(HideScrollBars).Default(1);
        KAROMIL_PROP_MEMBER(MaxDisplayLength).Default(255);
        KAROMIL_PROP_MEMBER(ScrollBars).Default(ssNone);
        KAROMIL_PROP(SelectionBar).Default(0);
        KAROMIL_PROP_MEMBER(WantReturns).Default(1);
        KAROMIL_PROP_MEMBER(WantTabs).Default(0);
        KAROMIL_PROP_MEMBER(WordWrap).Default(1);
    })
public:
    explicit TdxDBTreeListMemoColumn(TComponent* owner);

    bool HideScrollBars = true;
    // Characters of the field's text shown in a cell; negative shows all.
    int MaxDisplayLength = 255;
    TScrollStyle ScrollBars = ssNone;
    bool GetSelectionBar() const noexcept { return FSelectionBar; }
    void SetSelectionBar(bool value);
    bool WantReturns = true;
    bool WantTabs = false;
    bool WordWrap = true;

    // From a memo column only MaxDisplayLength, ScrollBars and WordWrap are copied.
    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    void StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    void GetNodeText(TdxTreeListNode* node, std::string& text) override;
    bool GetNodeTextView(TdxTreeListNode* node, std::string_view& text, bool& isNull) override;
    const TdxInplaceEditClass& GetEditClass() const override;
    TdxInplaceEdit* CreateEditor(TComponent* owner) override;
    void InitEditor(TdxInplaceEdit* editor) override;
    void LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    bool SupportsBlobData() override { return true; }
    bool IsMultiLine() override { return true; }
    bool IsCurrentValueEqual(const Variant& value) override;

private:
    bool FSelectionBar = false;
};

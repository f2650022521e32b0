#pragma once
// The custom filter dialog ("Custom AutoFilter"): one or two conditions on one column joined
// by And or Or, with the column's own value editors (the filter value editors of
// dxDBGridFilterEdit.h).
//
// Storing: the column's conditions are replaced by one root item, or by an AND/OR sub-list
// with two. An empty value turns "equals" into "blanks" and "does not equal" into "non blanks";
// an ordering operator with an empty value is refused ("Invalid value") and the dialog stays
// open, as it does for a value that does not convert to the column's type. A negated ordering
// condition opens as its complement, so confirming without a change keeps its meaning.
// Values are converted to the column's value type, except a Boolean (a check column on a
// Boolean field) and a lookup key, which are stored as the editor gives them.

#include <functional>
#include <string>

#include "grid/dbgrid/dxDBGridFilterEdit.h"
#include "grid/editors/dxImageEdit.h"
#include "platform/gui/Forms.h"

class TdxDBTreeListColumn;
class TdxDBGridCriteria;
class TLabel;
class TBevel;
class TRadioButton;
class TButton;

// Captions of the dialog's eight operator entries (resource strings 65081-65087, 65056).
extern const char* const dxFilterOperatorCaptions[8];
inline constexpr const char* sdxInvalidValue = "Invalid value";  // 65057

// The image editor as a free-standing combo box of operator entries: values "0".."7" (and
// "-1" for no second condition), descriptions the captions.
class TdxFilterDialogComboEdit : public TdxInplaceImageEdit {
    KAROMIL_CLASS(TdxFilterDialogComboEdit, TdxInplaceImageEdit)
public:
    explicit TdxFilterDialogComboEdit(TComponent* owner);
    // The chosen entry's index (-1 for the empty one).
    int Index() const;
    void SetIndex(int index);
};

// --- the dialog ------------------------------------------------------------------------------

class TfmCustomDialog : public TForm {
    KAROMIL_CLASS(TfmCustomDialog, TForm)
public:
    explicit TfmCustomDialog(TComponent* owner);

    // The stored form's components.
    TLabel* lblTitle = nullptr;
    TLabel* LColumnName = nullptr;
    TBevel* bvlLine = nullptr;
    TLabel* cbOperator1 = nullptr;
    TLabel* Edit1 = nullptr;
    TRadioButton* rbAnd = nullptr;
    TRadioButton* rbOr = nullptr;
    TLabel* cbOperator2 = nullptr;
    TLabel* Edit2 = nullptr;
    TButton* btnOK = nullptr;
    TButton* btnCancel = nullptr;

    // Added by code.
    TdxDBTreeListColumn* Column = nullptr;
    TdxFilterDialogComboEdit* OperatorCombo1 = nullptr;
    TdxFilterDialogComboEdit* OperatorCombo2 = nullptr;
    TdxInplaceEdit* ValueEditor1 = nullptr;
    TdxInplaceEdit* ValueEditor2 = nullptr;
    Variant Value1, Value2;
    std::string Text1, Text2;

    // OnCloseQuery: with OK, validates and reads both conditions; "Invalid value" (and the
    // editor focused) when one cannot be used.
    void FormCloseQuery(TObject* sender, bool& canClose);
    // Fills the combos and editors for column and shows its present conditions.
    void Prepare(TdxDBTreeListColumn* column, TdxDBGridCriteria* criteria);
    // Replaces the column's conditions by what the dialog holds.
    void Store(TdxDBGridCriteria* criteria);

private:
    void ConvertValue(TdxInplaceEdit* editor, int index, Variant& value);
    void StoreCondition(TdxDBGridCriteria* criteria, void* list, TdxFilterDialogComboEdit* combo, const Variant& value,
        const std::string& text);
};

// True when the user confirmed and the column's conditions were replaced.
bool dxShowCustomFilterDialog(TdxDBTreeListColumn* column, TdxDBGridCriteria* criteria);

// Tests drive the dialog without a modal loop: when set, it is called in place of ShowModal
// and answers the modal result; an OK answer runs FormCloseQuery, and a refusal calls it again.
extern std::function<TModalResult(TfmCustomDialog* dialog)> dxCustomFilterDialogShowHook;

// The custom filter dialog.

#include "grid/dbgrid/dxDBGridFilterDialog.h"

#include "grid/dbgrid/dxDBCtrl.h"
#include "grid/dbgrid/dxDBGridFilter.h"
#include "platform/classes/StringList.h"
#include "platform/gui/Application.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/ScopeGuard.h"

KAROMIL_IMPLEMENT_CLASS(TdxFilterDialogComboEdit, TdxInplaceImageEdit)
KAROMIL_IMPLEMENT_CLASS(TfmCustomDialog, TForm)

const char* const dxFilterOperatorCaptions[8] = {"equals", "does not equal", "is greater than",
    "is greater than or equal to", "is less than", "is less than or equal to", "blanks", "non blanks"};

// When set, dxShowCustomFilterDialog calls this instead of ShowModal. It returns the dialog's
// modal result and is called again for as long as it answers mrOk and the close query refuses the
// values.
std::function<TModalResult(TfmCustomDialog* dialog)> dxCustomFilterDialogShowHook;

namespace {
// The stand-alone edit class that every TdxFilterDialogComboEdit hands to its base constructor.
const TdxStandAloneEditClass<TdxInplaceImageEditClass> ComboEditClass("TdxFilterDialogComboEdit");
}  // namespace

TdxFilterDialogComboEdit::TdxFilterDialogComboEdit(TComponent* owner) : TdxInplaceImageEdit(owner, ComboEditClass) {
    // The combo's values are condition indexes as text (see FillCombo) and its descriptions are
    // the captions, so the descriptions are what the user reads.
    SetShowDescription(true);
}

// Parses the combo's text as a number; "3" gives 3. Text that is no number (std::stoi throws
// invalid_argument or out_of_range) gives -1, the same as the empty "no second condition" entry.
int TdxFilterDialogComboEdit::Index() const {
    try {
        return std::stoi(GetText());
    } catch (const std::exception&) {
        return -1;
    }
}

// Writes the index as text; -1 becomes "-1", which selects the empty entry that FillCombo adds to
// the second combo.
void TdxFilterDialogComboEdit::SetIndex(int index) { SetText(std::to_string(index)); }

// --- the dialog ----------------------------------------------------------------------------------

namespace {

// Condition index of the dialog -> stored operator and negation.
struct TEntry {
    uint8_t Operator;
    bool IsNot;
};
// Indexed like dxFilterOperatorCaptions. For example, entry 1 "does not equal" is a negated
// dxOpEqual, and entry 7 "non blanks" is a negated dxOpIsNull.
constexpr TEntry Entries[8] = {{dxOpEqual, false}, {dxOpEqual, true}, {dxOpGreater, false}, {dxOpGreaterEqual, false},
    {dxOpLess, false}, {dxOpLessEqual, false}, {dxOpIsNull, false}, {dxOpIsNull, true}};

// The entry that shows a stored condition. A negated ordering shows as its complement
// (NOT > is <=), so OK without a change keeps what the filter meant.
int EntryOf(const TdxCriteriaItem* item) {
    // Turns a stored operator and its negation into the caption index. For example, NOT
    // dxOpGreater gives 5 (less than or equal) and NOT dxOpLess gives 3 (greater than or equal). A
    // code outside the enum shows as 0, "equals".
    switch (item->Operator) {
    case dxOpIsNull: return item->IsNot ? 7 : 6;
    case dxOpEqual: return item->IsNot ? 1 : 0;
    case dxOpGreater: return item->IsNot ? 5 : 2;
    case dxOpLess: return item->IsNot ? 3 : 4;
    case dxOpGreaterEqual: return item->IsNot ? 4 : 3;
    case dxOpLessEqual: return item->IsNot ? 2 : 5;
    default: return 0;
    }
}

// Entries 2..5 compare by order and therefore need a value; equals, does not equal and the two
// blank tests can take a blank value.
bool IsOrdering(int entry) { return entry >= 2 && entry <= 5; }

// The form is both owner and parent of the label, so the form frees it.
TLabel* MakeLabel(TForm* form, const char* name, int l, int t, int w, int h, const std::string& caption, bool visible) {
    auto* label = new TLabel(form);
    label->SetName(name);
    label->SetParent(form);
    label->SetBounds(l, t, w, h);
    label->SetCaption(caption);
    label->SetVisible(visible);
    return label;
}

// allowed is a bit mask over the eight entries, where bit i offers entry i; 0xC0 offers only
// "blanks" and "non blanks". withEmpty puts a "-1" entry with an empty caption first, and the
// drop-down gets as many rows as there are entries.
void FillCombo(TdxFilterDialogComboEdit* combo, uint8_t allowed, bool withEmpty) {
    TStringList values, descriptions;
    if (withEmpty) {
        values.Add("-1");
        descriptions.Add("");
    }
    for (int i = 0; i < 8; ++i)
        if (allowed & (1u << i)) {
            values.Add(std::to_string(i));
            descriptions.Add(dxFilterOperatorCaptions[i]);
        }
    combo->SetValues(&values);
    combo->SetDescriptions(&descriptions);
    combo->SetDropDownRows(values.Count());
}

}  // namespace

TfmCustomDialog::TfmCustomDialog(TComponent* owner) : TForm(owner) {
    SetName("fmCustomDialog");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(412);
    SetClientHeight(166);
    SetCaption("Custom AutoFilter");
    // ConvertValue throws Exception for a value that does not fit; the exception is caught here so
    // the OK press shows the message instead of escaping the modal loop.
    OnCloseQuery = [this](TObject* sender, bool& canClose) {
        try {
            FormCloseQuery(sender, canClose);
        } catch (const Exception& e) {
            // A value that cannot be used: the message is shown and the dialog stays open.
            Application->ShowException(e);
            canClose = false;
        }
    };
    // The line first: the column's name stands on it, the line running on after the text.
    bvlLine = new TBevel(this);
    bvlLine->SetName("bvlLine");
    bvlLine->SetParent(this);
    bvlLine->SetBounds(8, 34, 396, 4);
    bvlLine->SetShape(bsTopLine);
    lblTitle = MakeLabel(this, "lblTitle", 8, 8, 87, 13, "Show rows where:", true);
    LColumnName = MakeLabel(this, "LColumnName", 8, 27, 66, 13, "LColumnName", true);
    LColumnName->SetAutoSize(true);
    // These two labels are never shown; Prepare places the operator combo and the value editor of
    // the first row on their bounds. cbOperator2 and Edit2 do the same for the second row.
    cbOperator1 = MakeLabel(this, "cbOperator1", 14, 46, 185, 21, "", false);
    Edit1 = MakeLabel(this, "Edit1", 214, 46, 185, 21, "", false);
    rbAnd = new TRadioButton(this);
    rbAnd->SetName("rbAnd");
    rbAnd->SetParent(this);
    rbAnd->SetBounds(60, 74, 41, 17);
    rbAnd->SetCaption("&And");
    // AND is the default whenever no stored pair sets the radio buttons.
    rbAnd->SetChecked(true);
    rbAnd->SetTabOrder(0);
    rbOr = new TRadioButton(this);
    rbOr->SetName("rbOr");
    rbOr->SetParent(this);
    rbOr->SetBounds(118, 74, 33, 17);
    rbOr->SetCaption("&Or");
    rbOr->SetTabOrder(1);
    cbOperator2 = MakeLabel(this, "cbOperator2", 14, 96, 185, 21, "", false);
    Edit2 = MakeLabel(this, "Edit2", 214, 96, 185, 21, "", false);
    btnOK = new TButton(this);
    btnOK->SetName("btnOK");
    btnOK->SetParent(this);
    btnOK->SetBounds(248, 136, 75, 23);
    btnOK->SetCaption("OK");
    btnOK->SetDefault(true);
    // OK closes with mrOk only after the close query accepts both values.
    btnOK->SetModalResult(mrOk);
    btnOK->SetTabOrder(2);
    btnCancel = new TButton(this);
    btnCancel->SetName("btnCancel");
    btnCancel->SetParent(this);
    btnCancel->SetBounds(330, 136, 75, 23);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(mrCancel);
    btnCancel->SetTabOrder(3);
}

// Must run before the dialog is shown: it creates the combos and the column's own value editors
// over the hidden placeholders, then loads the column's first stored condition. A non-negated OR
// list [>5, <10] shows entry 2 with 5, Or checked, and entry 4 with 10.
void TfmCustomDialog::Prepare(TdxDBTreeListColumn* column, TdxDBGridCriteria* criteria) {
    Column = column;
    // Only the font name is taken from the grid.
    if (TCustomdxDBTreeListControl* grid = column->GetControl()) GetFont()->SetName(grid->GetFont()->GetName());
    LColumnName->SetCaption(column->GetCaption() + " ");
    const uint8_t allowed = column->GetFilterOperators();
    OperatorCombo1 = new TdxFilterDialogComboEdit(this);
    OperatorCombo1->SetParent(this);
    OperatorCombo1->SetBoundsRect(cbOperator1->GetBoundsRect());
    FillCombo(OperatorCombo1, allowed, false);
    OperatorCombo1->SetIndex(0);
    OperatorCombo1->SetTabOrder(0);
    OperatorCombo2 = new TdxFilterDialogComboEdit(this);
    OperatorCombo2->SetParent(this);
    OperatorCombo2->SetBoundsRect(cbOperator2->GetBoundsRect());
    FillCombo(OperatorCombo2, allowed, true);
    // -1 selects the empty entry, meaning no second condition until a stored pair sets one.
    OperatorCombo2->SetIndex(-1);
    // Places the second operator combo in the tab order after the Or button, with its value editor
    // right after it.
    OperatorCombo2->SetTabOrder(rbOr->GetTabOrder() + 1);
    ValueEditor1 = column->CreateFilterEdit(this);
    ValueEditor1->SetParent(this);
    ValueEditor1->SetBoundsRect(Edit1->GetBoundsRect());
    ValueEditor1->SetTabOrder(OperatorCombo1->GetTabOrder() + 1);
    ValueEditor2 = column->CreateFilterEdit(this);
    ValueEditor2->SetParent(this);
    ValueEditor2->SetBoundsRect(Edit2->GetBoundsRect());
    ValueEditor2->SetTabOrder(OperatorCombo2->GetTabOrder() + 1);

    TdxDBGridCriteriaItem* item = criteria->FindColumnItem(column);
    if (!item) return;
    OperatorCombo1->SetIndex(EntryOf(item));
    column->SetFilterEditValue(ValueEditor1, item->Value);
    TdxCriteriaItemList* list = item->Parent;
    // An item that sits directly in the root stands alone, so only the first row is filled.
    if (list == criteria->Root()) return;
    // Only the list's second child is read as the second condition, and only when it is an item
    // other than the one found.
    TdxCustomCriteriaItem* second = list->GetItem(1);
    if (!second || second->IsList() || second == item) return;
    // A NOT around the pair would be lost on OK: such a list is shown as its first condition.
    if (list->IsNot) return;
    (list->BoolOperator == 1 ? rbOr : rbAnd)->SetChecked(true);
    auto* other = static_cast<TdxCriteriaItem*>(second);
    OperatorCombo2->SetIndex(EntryOf(other));
    column->SetFilterEditValue(ValueEditor2, other->Value);
}

namespace {
// Why a typed value does not fit the column, in the program's own Czech.
std::string CannotHoldText(const Variant& value, int type) {
    // Picks a word for the target variant type; any type not listed falls back to the default
    // word.
    const char* what = "hodnotu sloupce";
    switch (type) {
    case varSmallint:
    case varInteger:
    case varByte:
    case varInt64: what = "celé číslo"; break;
    case varSingle:
    case varDouble:
    case varCurrency: what = "číslo"; break;
    case varDate: what = "datum"; break;
    case varBoolean: what = "logickou hodnotu"; break;
    default: break;
    }
    return "Hodnotu „" + VarToStr(value) + "“ nelze převést na " + what + ".";
}
}  // namespace

// Brings the edited value to the column's value type or throws, giving focus to the faulty editor
// first. For example, "12" in an integer column becomes 12, while "abc" raises EConvertError and
// is refused with the reason.
void TfmCustomDialog::ConvertValue(TdxInplaceEdit* editor, int index, Variant& value) {
    // The grid's own text first; a conversion's reason follows in the platform's Czech words.
    auto refuse = [&](const std::string& reason = std::string()) {
        if (editor->CanFocus()) editor->SetFocus();
        throw Exception(reason.empty() ? std::string(sdxInvalidValue) : std::string(sdxInvalidValue) + "\n" + reason);
    };
    if (dxVarIsBlank(value)) {
        // Blank means "blanks" for (not) equals; an ordering needs a value.
        value = Variant::Null();
        if (IsOrdering(index)) refuse();
        return;
    }
    // A check column on a Boolean field answers True or False: cast to the field's text type
    // it would never equal the records' Booleans, and the dataset would get a quoted 'True'.
    if (value.VarType() == varBoolean) return;
    // A lookup editor's key comes typed from the list; the column's type is that of the
    // looked-up text.
    if (dynamic_cast<TdxInplaceLookupEdit*>(editor)) return;
    // varUnknown means the column names no type, so the value stays as edited.
    const int type = Column->GetValueType();
    if (type == varUnknown) return;
    try {
        value = VarAsType(value, TVarType(type));
    } catch (const EVariantError&) {
        refuse(CannotHoldText(value, type));
    } catch (const EConvertError&) {
        refuse(CannotHoldText(value, type));
    }
}

// Only OK is checked. canClose is set to false first, so any throw from ConvertValue leaves the
// dialog open. ValidateEdit commits the editors' pending text before it is read.
void TfmCustomDialog::FormCloseQuery(TObject* sender, bool& canClose) {
    (void)sender;
    if (GetModalResult() != mrOk) return;
    canClose = false;
    ValueEditor1->ValidateEdit();
    ValueEditor2->ValidateEdit();
    Value1 = Variant::Null();
    Text1.clear();
    Column->GetFilterEditValue(ValueEditor1, Value1, Text1);
    ConvertValue(ValueEditor1, OperatorCombo1->Index(), Value1);
    Value2 = Variant::Null();
    Text2.clear();
    // Without a second condition, Value2 stays Null and Text2 stays empty.
    if (OperatorCombo2->Index() != -1) {
        Column->GetFilterEditValue(ValueEditor2, Value2, Text2);
        ConvertValue(ValueEditor2, OperatorCombo2->Index(), Value2);
    }
    canClose = true;
}

void TfmCustomDialog::StoreCondition(TdxDBGridCriteria* criteria, void* list, TdxFilterDialogComboEdit* combo,
    const Variant& value, const std::string& text) {
    // An index outside 0..7 (for example -1 from text that is no number) stores nothing.
    const int index = combo->Index();
    if (index < 0 || index > 7) return;
    TEntry e = Entries[index];
    Variant v = value;
    std::string t = text;
    // Both blank entries, and equals or does not equal with a Null value, are stored as
    // dxOpIsNull. For example, "does not equal" with an empty value becomes a negated IsNull,
    // which is "non blanks"; the value text is dropped.
    if (e.Operator == dxOpIsNull || v.IsNull()) {
        // Only (not) equals reaches here with an empty value: it means (non) blanks.
        e.Operator = dxOpIsNull;
        v = Variant::Null();
        t.clear();
    }
    criteria->AddColumnItem(static_cast<TdxCriteriaItemList*>(list), Column, e.Operator, v, t, e.IsNot);
}

void TfmCustomDialog::Store(TdxDBGridCriteria* criteria) {
    // Every earlier item of the column goes first, so that editing replaces the column's
    // conditions rather than adding to them.
    criteria->RemoveColumnItems(Column);
    if (OperatorCombo2->Index() != -1) {
        // A pair goes into a new list appended to the root, with 1 for OR and 0 for AND; a single
        // condition goes directly into the root.
        TdxCriteriaItemList* list = criteria->Root()->AddList(rbOr->GetChecked() ? 1 : 0);
        StoreCondition(criteria, list, OperatorCombo1, Value1, Text1);
        StoreCondition(criteria, list, OperatorCombo2, Value2, Text2);
    } else {
        StoreCondition(criteria, criteria->Root(), OperatorCombo1, Value1, Text1);
    }
}

bool dxShowCustomFilterDialog(TdxDBTreeListColumn* column, TdxDBGridCriteria* criteria) {
    // Returns true only when OK was accepted and the conditions were stored.
    if (!column || !criteria) return false;
    auto form = std::make_unique<TfmCustomDialog>(Application);
    form->Prepare(column, criteria);
    TModalResult result;
    if (dxCustomFilterDialogShowHook) {
        for (;;) {
            // Cleared before each call so that only the hook's own answer counts.
            form->SetModalResult(mrNone);
            result = dxCustomFilterDialogShowHook(form.get());
            // FormCloseQuery checks only when GetModalResult is mrOk, so the hook's answer is set
            // on the form before CloseQuery runs. A refusal loops and gives the hook another turn.
            form->SetModalResult(result);
            if (result != mrOk) break;
            // As the modal loop does when the dialog closes.
            if (form->CloseQuery()) break;
        }
    } else {
        result = form->ShowModal();
    }
    // Cancel or any other result leaves the criteria as they were.
    if (result != mrOk) return false;
    form->Store(criteria);
    return true;
}

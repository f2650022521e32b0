// The filter value editors.

#include "grid/dbgrid/dxDBGridFilterEdit.h"

// Registers each filter value editor kind and gives it a constructor that hands its base editor a
// file-local class object carrying the editor's own class name and answering IsInplace false, so
// the editor works as a plain form control outside a grid. The lookup editor takes its class from
// dxFilterLookupEditClass instead and keeps its key in itself.
KAROMIL_IMPLEMENT_CLASS(TCustomdxFilterEdit, TdxInplaceMaskEdit)
KAROMIL_IMPLEMENT_CLASS(TCustomdxFilterImageEdit, TdxInplaceImageEdit)
KAROMIL_IMPLEMENT_CLASS(TCustomdxFilterSpinEdit, TdxInplaceSpinEdit)
KAROMIL_IMPLEMENT_CLASS(TCustomdxFilterPickEdit, TdxInplacePickEdit)
KAROMIL_IMPLEMENT_CLASS(TCustomdxFilterTimeEdit, TdxInplaceTimeEdit)
KAROMIL_IMPLEMENT_CLASS(TCustomdxFilterCurrencyEdit, TdxInplaceCurrencyEdit)
KAROMIL_IMPLEMENT_CLASS(TCustomdxFilterDateEdit, TdxInplaceDateEdit)
KAROMIL_IMPLEMENT_CLASS(TCustomdxFilterCalcEdit, TdxInplaceCalcEdit)
KAROMIL_IMPLEMENT_CLASS(TCustomdxFilterLookupEdit, TdxInplaceLookupEdit)

namespace {

// Namespace-scope constants, so each class object lives for the whole program and every editor of
// one kind shares it. The name given is what ClassName answers. The date and calc editors use the
// drop-down editor class as their base.
const TdxStandAloneEditClass<TdxInplaceMaskEditClass> FilterEditClass("TCustomdxFilterEdit");
const TdxStandAloneEditClass<TdxInplaceImageEditClass> FilterImageEditClass("TCustomdxFilterImageEdit");
const TdxStandAloneEditClass<TdxInplaceSpinEditClass> FilterSpinEditClass("TCustomdxFilterSpinEdit");
const TdxStandAloneEditClass<TdxInplaceMRUEditClass> FilterPickEditClass("TCustomdxFilterPickEdit");
const TdxStandAloneEditClass<TdxInplaceTimeEditClass> FilterTimeEditClass("TCustomdxFilterTimeEdit");
const TdxStandAloneEditClass<TdxInplaceCurrencyEditClass> FilterCurrencyEditClass("TCustomdxFilterCurrencyEdit");
const TdxStandAloneEditClass<TdxInplaceDropDownEditClass> FilterDateEditClass("TCustomdxFilterDateEdit");
const TdxStandAloneEditClass<TdxInplaceDropDownEditClass> FilterCalcEditClass("TCustomdxFilterCalcEdit");

}  // namespace

// Each constructor passes the matching class object to its base, which is how the editor learns it
// is not in place.
TCustomdxFilterEdit::TCustomdxFilterEdit(TComponent* owner) : TdxInplaceMaskEdit(owner, FilterEditClass) {}
TCustomdxFilterImageEdit::TCustomdxFilterImageEdit(TComponent* owner)
    : TdxInplaceImageEdit(owner, FilterImageEditClass) {}
TCustomdxFilterSpinEdit::TCustomdxFilterSpinEdit(TComponent* owner) : TdxInplaceSpinEdit(owner, FilterSpinEditClass) {}
TCustomdxFilterPickEdit::TCustomdxFilterPickEdit(TComponent* owner) : TdxInplacePickEdit(owner, FilterPickEditClass) {}
TCustomdxFilterTimeEdit::TCustomdxFilterTimeEdit(TComponent* owner) : TdxInplaceTimeEdit(owner, FilterTimeEditClass) {}
TCustomdxFilterCurrencyEdit::TCustomdxFilterCurrencyEdit(TComponent* owner)
    : TdxInplaceCurrencyEdit(owner, FilterCurrencyEditClass) {}
TCustomdxFilterDateEdit::TCustomdxFilterDateEdit(TComponent* owner) : TdxInplaceDateEdit(owner, FilterDateEditClass) {}
TCustomdxFilterCalcEdit::TCustomdxFilterCalcEdit(TComponent* owner) : TdxInplaceCalcEdit(owner, FilterCalcEditClass) {}
TCustomdxFilterLookupEdit::TCustomdxFilterLookupEdit(TComponent* owner)
    : TdxInplaceLookupEdit(owner, dxFilterLookupEditClass()) {
    // Set after the base is built. With the key kept in the editor, choosing a lookup record
    // leaves the grid's dataset untouched.
    StandaloneKey = true;
}

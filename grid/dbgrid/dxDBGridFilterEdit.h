#pragma once
// The filter value editors: the editor kinds the columns make for the custom filter dialog,
// used as ordinary controls on a form, outside any grid (each answers IsInplace False).

#include <string>

#include "grid/dbgrid/dxDBEdtr.h"
#include "grid/editors/dxCalcEdit.h"
#include "grid/editors/dxCurrencyEdit.h"
#include "grid/editors/dxDateEdit.h"
#include "grid/editors/dxImageEdit.h"
#include "grid/editors/dxMaskEdit.h"
#include "grid/editors/dxPickEdit.h"
#include "grid/editors/dxSpinEdit.h"
#include "grid/editors/dxTimeEdit.h"

// An editor class that works outside a container, under its own class name.
template <class Base>
class TdxStandAloneEditClass final : public Base {
public:
    explicit TdxStandAloneEditClass(const char* name) : FName(name) {}
    const char* ClassName() const override { return FName; }
    bool IsInplace() const override { return false; }

private:
    const char* FName;
};

// --- filter value editors --------------------------------------------------------------------

// Each is its editor kind answering IsInplace False.
class TCustomdxFilterEdit : public TdxInplaceMaskEdit {
    KAROMIL_CLASS(TCustomdxFilterEdit, TdxInplaceMaskEdit)
public:
    explicit TCustomdxFilterEdit(TComponent* owner);
    // The characters the column's field takes (empty: any); a number's value refuses a letter
    // as it is typed, as the cell does.
    std::u32string ValidChars;
    bool IsValidChar(char32_t key) override {
        return ValidChars.empty() || ValidChars.find(key) != std::u32string::npos;
    }
};
class TCustomdxFilterImageEdit : public TdxInplaceImageEdit {
    KAROMIL_CLASS(TCustomdxFilterImageEdit, TdxInplaceImageEdit)
public:
    explicit TCustomdxFilterImageEdit(TComponent* owner);
};
class TCustomdxFilterSpinEdit : public TdxInplaceSpinEdit {
    KAROMIL_CLASS(TCustomdxFilterSpinEdit, TdxInplaceSpinEdit)
public:
    explicit TCustomdxFilterSpinEdit(TComponent* owner);
};
class TCustomdxFilterPickEdit : public TdxInplacePickEdit {
    KAROMIL_CLASS(TCustomdxFilterPickEdit, TdxInplacePickEdit)
public:
    explicit TCustomdxFilterPickEdit(TComponent* owner);
};
class TCustomdxFilterTimeEdit : public TdxInplaceTimeEdit {
    KAROMIL_CLASS(TCustomdxFilterTimeEdit, TdxInplaceTimeEdit)
public:
    explicit TCustomdxFilterTimeEdit(TComponent* owner);
};
class TCustomdxFilterCurrencyEdit : public TdxInplaceCurrencyEdit {
    KAROMIL_CLASS(TCustomdxFilterCurrencyEdit, TdxInplaceCurrencyEdit)
public:
    explicit TCustomdxFilterCurrencyEdit(TComponent* owner);
};
class TCustomdxFilterDateEdit : public TdxInplaceDateEdit {
    KAROMIL_CLASS(TCustomdxFilterDateEdit, TdxInplaceDateEdit)
public:
    explicit TCustomdxFilterDateEdit(TComponent* owner);
};
class TCustomdxFilterCalcEdit : public TdxInplaceCalcEdit {
    KAROMIL_CLASS(TCustomdxFilterCalcEdit, TdxInplaceCalcEdit)
public:
    explicit TCustomdxFilterCalcEdit(TComponent* owner);
};
// The lookup editor with its key kept in the editor (StandaloneKey): choosing a record never
// writes into the grid's dataset.
class TCustomdxFilterLookupEdit : public TdxInplaceLookupEdit {
    KAROMIL_CLASS(TCustomdxFilterLookupEdit, TdxInplaceLookupEdit)
public:
    explicit TCustomdxFilterLookupEdit(TComponent* owner);
};

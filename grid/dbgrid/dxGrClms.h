#pragma once
// The grid's column classes beyond TdxDBGridColumn and TdxDBGridMaskColumn, the two tables
// that give a column class per field type (one per control family), and the start-up that
// registers the classes for stored forms and fills the tables.
//
// A table has an entry per field type code ftUnknown .. ftTypedBinary and one for lookup
// fields; each entry is a class and a priority. A registration callback answers a class and a
// priority per request and replaces an entry only with a higher priority, so a later unit's
// kinds win over the initial entries.

#include <functional>

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxDBGrClmsValue.h"
#include "grid/dbgrid/dxDBTLCl.h"

class TdxDBGridMemoColumn : public TdxDBTreeListMemoColumn {
    KAROMIL_CLASS(TdxDBGridMemoColumn, TdxDBTreeListMemoColumn)
    KAROMIL_PUBLISHED({ KAROMIL_DXDBGRID_COLUMN_PROPS; })
public:
    explicit TdxDBGridMemoColumn(TComponent* owner) : TdxDBTreeListMemoColumn(owner) {}
};

// The grid versions of the kinds: they publish the grouping and summary properties and add
// no behaviour, except the check column's display texts and the image column's description.
#define KAROMIL_DX_GRID_KIND(Grid, Base, ...)                             \
    class Grid : public Base {                                            \
        KAROMIL_CLASS(Grid, Base)                                         \
        KAROMIL_PUBLISHED({ __VA_ARGS__ KAROMIL_DXDBGRID_COLUMN_PROPS; }) \
    public:                                                               \
        explicit Grid(TComponent* owner) : Base(owner) {}                 \
    };
#define KAROMIL_DX_FILTERED KAROMIL_PROP(DisableFilter).Default(0);
KAROMIL_DX_GRID_KIND(TdxDBGridButtonColumn, TdxDBTreeListButtonColumn, KAROMIL_DX_FILTERED)
KAROMIL_DX_GRID_KIND(TdxDBGridDateColumn, TdxDBTreeListDateColumn, KAROMIL_DX_FILTERED)
KAROMIL_DX_GRID_KIND(TdxDBGridSpinColumn, TdxDBTreeListSpinColumn, KAROMIL_DX_FILTERED)
KAROMIL_DX_GRID_KIND(TdxDBGridLookupColumn, TdxDBTreeListLookupColumn, KAROMIL_DX_FILTERED)
KAROMIL_DX_GRID_KIND(TdxDBGridPickColumn, TdxDBTreeListPickColumn, KAROMIL_DX_FILTERED)
KAROMIL_DX_GRID_KIND(TdxDBGridCalcColumn, TdxDBTreeListCalcColumn, KAROMIL_DX_FILTERED)
KAROMIL_DX_GRID_KIND(TdxDBGridBlobColumn, TdxDBTreeListBlobColumn)
KAROMIL_DX_GRID_KIND(TdxDBGridHyperLinkColumn, TdxDBTreeListHyperLinkColumn, KAROMIL_DX_FILTERED)
KAROMIL_DX_GRID_KIND(TdxDBGridTimeColumn, TdxDBTreeListTimeColumn, KAROMIL_DX_FILTERED)
KAROMIL_DX_GRID_KIND(TdxDBGridCurrencyColumn, TdxDBTreeListCurrencyColumn, KAROMIL_DX_FILTERED)
KAROMIL_DX_GRID_KIND(TdxDBGridGraphicColumn, TdxDBTreeListGraphicColumn)
KAROMIL_DX_GRID_KIND(TdxDBGridMRUColumn, TdxDBTreeListMRUColumn, KAROMIL_DX_FILTERED)
KAROMIL_DX_GRID_KIND(TdxDBGridWrapperColumn, TdxDBTreeListWrapperColumn)
#undef KAROMIL_DX_FILTERED
#undef KAROMIL_DX_GRID_KIND

// Three display texts for the check states (empty: the stored text is shown), in group rows
// and in the filter's lists.
class TdxDBGridCheckColumn : public TdxDBTreeListCheckColumn {
    KAROMIL_CLASS(TdxDBGridCheckColumn, TdxDBTreeListCheckColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP(DisableFilter).Default(0);
        KAROMIL_DXDBGRID_COLUMN_PROPS;
        KAROMIL_PROP(DisplayChecked);
        KAROMIL_PROP(DisplayUnChecked);
        KAROMIL_PROP(DisplayNull);
    })
public:
    explicit TdxDBGridCheckColumn(TComponent* owner) : TdxDBTreeListCheckColumn(owner) {}
    const std::string& GetDisplayChecked() const noexcept { return FDisplayChecked; }
    void SetDisplayChecked(const std::string& value);
    const std::string& GetDisplayUnChecked() const noexcept { return FDisplayUnChecked; }
    void SetDisplayUnChecked(const std::string& value);
    const std::string& GetDisplayNull() const noexcept { return FDisplayNull; }
    void SetDisplayNull(const std::string& value);

    void GetValueDisplayText(const std::string& s, std::string& text) override;
    // The filter editor shows the display texts when any is set (a state without one shows
    // its value text, as the header drop-down does).
    void InitFilterEdit(TdxInplaceEdit* edit) override;
    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;

private:
    std::string FDisplayChecked, FDisplayUnChecked, FDisplayNull;
};

// Shows a value's description where the column has one.
class TdxDBGridImageColumn : public TdxDBTreeListImageColumn {
    KAROMIL_CLASS(TdxDBGridImageColumn, TdxDBTreeListImageColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP(DisableFilter).Default(0);
        KAROMIL_DXDBGRID_COLUMN_PROPS;
    })
public:
    explicit TdxDBGridImageColumn(TComponent* owner) : TdxDBTreeListImageColumn(owner) {}
    void GetValueDisplayText(const std::string& s, std::string& text) override { text = DescriptionOf(s); }
};

struct TdxDBColumnClassEntry {
    TClass ColumnClass = nullptr;
    int Priority = 0;
};

// Entries 0 .. 21 by field type, then the lookup entry.
constexpr int dxColumnClassTypeCount = 22;
struct TdxDBColumnClassTable {
    TdxDBColumnClassEntry Types[dxColumnClassTypeCount];
    TdxDBColumnClassEntry LookupEntry;
};

using TdxColumnClassCallback = std::function<void(TFieldType type, TFieldKind kind, TdxDBColumnClassEntry& entry)>;

TdxDBColumnClassTable& dxDBGridColumnClasses();
TdxDBColumnClassTable& dxDBTreeListColumnClasses();
void dxDBGridRegisterColumnClasses(const TdxColumnClassCallback& callback);
void dxDBTreeListRegisterColumnClasses(const TdxColumnClassCallback& callback);

// dxDBGridColumnClassForField and dxDBGridStartup are declared with the grid (dxDBGrid.h).

// The user's arrangement of the grid between runs. The names below are a file format: a
// layout written by one build must load in the next.
//   K                         ShowGrid, ShowPreviewGrid, BandRowCount, DefaultRowHeight,
//                             HeaderPanelRowCount (-1: automatic header rows)
//   K\Band\Band<n>            ID, Visible, Index, Width          (n in collection order)
//   K\Columns\<column name>   BandIndex, RowIndex, ColIndex, Visible, Index, Width, Sorted
//                             (0 none, 1 descending, 2 ascending), SortedOrder, StoredRowIndex
// Bands are matched back by their collection ID (a creation counter: forms load the same IDs
// every run), columns by name; both are reordered by their stored Index.
//
// Sound: every stored value is checked before anything is applied. A damaged value (text
// where a number belongs, a row count or width out of range, a band that does not exist) or a
// layout that names none of the columns leaves the grid as it is, instead of a crash or a
// layout applied halfway.

#include <algorithm>
#include <climits>
#include <utility>

#include "grid/editors/dxRegIniWrapper.h"
#include "grid/treelist/dxTLControl.h"
#include "platform/classes/StringList.h"
#include "platform/gui/Forms.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/settings/Registry.h"

namespace {

constexpr int kMaxStoredSize = 100000;  // widths, heights and indexes beyond this are damage

std::string BandSection(const std::string& key, int n) { return key + "\\Band\\Band" + std::to_string(n); }
std::string ColumnSection(const std::string& key, const std::string& name) { return key + "\\Columns\\" + name; }

// Stored value checks: a missing value is fine (the current value stays); a present one must
// read the same whatever the default, and lie in [min, max].
bool IntOk(TdxRegIniWrapper& w, const std::string& section, const char* name, int min, int max) {
    if (!w.ValueExists(section, name)) return true;
    const int a = w.ReadInteger(section, name, INT_MIN), b = w.ReadInteger(section, name, INT_MAX);
    return a == b && a >= min && a <= max;
}

bool BoolOk(TdxRegIniWrapper& w, const std::string& section, const char* name) {
    if (!w.ValueExists(section, name)) return true;
    return w.ReadInteger(section, name, INT_MIN) == w.ReadInteger(section, name, INT_MAX);
}

TdxTreeListColumnSort SortFromStored(int v) { return v == 1 ? csDown : v == 2 ? csUp : csNone; }
int SortToStored(TdxTreeListColumnSort s) { return s == csDown ? 1 : s == csUp ? 2 : 0; }

// Items ordered by their stored index; equal indexes keep their current order.
template <class T>
void SortByKey(std::vector<std::pair<int, T>>& list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

}  // namespace

std::string TCustomdxTreeListControl::NormalizeLayoutKey(const std::string& key) {
    std::string k = key;
    while (!k.empty() && k.back() == '\\') k.pop_back();
    if (!k.empty() && k.front() != '\\') k.insert(k.begin(), '\\');
    return k;
}

std::string TCustomdxTreeListControl::DefaultIniSectionName() { return FStoredFormName + "_" + GetName(); }

// --- once per control ------------------------------------------------------------------------------

void TCustomdxTreeListControl::LoadLayout() {
    if (FLayoutLoaded || GetComponentState().Contains(csDesigning)) return;
    FLayoutLoaded = true;
    if (TCustomForm* form = GetParentForm(this)) FStoredFormName = form->GetName();
    if (HasOption(tloStoreToRegistry) && !RegistryPath.empty()) LoadFromRegistry(RegistryPath);
    if (HasOption(tloStoreToIniFile) && !IniFileName.empty()) LoadFromIniFile(IniFileName);
}

void TCustomdxTreeListControl::SaveLayout() {
    if (FLayoutSaved || GetComponentState().Contains(csDesigning)) return;
    FLayoutSaved = true;
    if (HasOption(tloStoreToRegistry) && !RegistryPath.empty()) SaveToRegistry(RegistryPath);
    if (HasOption(tloStoreToIniFile) && !IniFileName.empty()) SaveToIniFile(IniFileName);
}

void TCustomdxTreeListControl::LoadFromRegistry(const std::string& key) {
    TRegIniFile store("");
    const std::string k = NormalizeLayoutKey(key);
    if (k.empty() || !store.Registry().OpenKey(k, false)) return;
    store.Registry().CloseKey();
    LoadLayoutFrom(&store, k);
}

void TCustomdxTreeListControl::SaveToRegistry(const std::string& key) {
    TRegIniFile store("");
    SaveLayoutTo(&store, key);
    store.UpdateFile();
}

void TCustomdxTreeListControl::LoadFromIniFile(const std::string& fileName) {
    TMemIniFile store(fileName);
    LoadLayoutFrom(&store, IniSectionName.empty() ? DefaultIniSectionName() : IniSectionName);
}

void TCustomdxTreeListControl::SaveToIniFile(const std::string& fileName) {
    TMemIniFile store(fileName);
    SaveLayoutTo(&store, IniSectionName.empty() ? DefaultIniSectionName() : IniSectionName);
    store.UpdateFile();
}

// --- saving ------------------------------------------------------------------------------------------

void TCustomdxTreeListControl::SaveLayoutTo(TCustomIniFile* store, const std::string& key) {
    const std::string k = NormalizeLayoutKey(key);
    if (k.empty()) return;
    TdxRegIniWrapper wrapper;
    wrapper.IniFile = store;
    if (wrapper.IsIniFile()) {
        // This layout's sections only: another grid whose key merely begins with the same
        // characters keeps its own.
        wrapper.EraseSection(k);
        wrapper.EraseSectionsWithPrefix(k + "\\");
    }
    SaveGridLayout(&wrapper, k);
    for (TdxTreeListColumn* column : FColumns) SaveColumnLayout(&wrapper, ColumnSection(k, column->GetName()), column);
}

void TCustomdxTreeListControl::SaveGridLayout(TdxRegIniWrapper* wrapper, const std::string& key) {
    wrapper->WriteBool(key, "ShowGrid", GetShowGrid());
    wrapper->WriteBool(key, "ShowPreviewGrid", GetShowPreviewGrid());
    wrapper->WriteInteger(key, "BandRowCount", GetBandRowCount());
    wrapper->WriteInteger(key, "DefaultRowHeight", GetDefaultRowHeight());
    wrapper->WriteInteger(key, "HeaderPanelRowCount", IsAutoHeaderPanelHeight() ? -1 : GetHeaderPanelRowCount());
    for (int n = 0; n < FBands->Count(); ++n) {
        TdxTreeListBand* band = FBands->GetItem(n);
        const std::string section = BandSection(key, n);
        wrapper->WriteInteger(section, "ID", band->ID());
        wrapper->WriteBool(section, "Visible", band->GetVisible());
        wrapper->WriteInteger(section, "Index", band->Index());
        wrapper->WriteInteger(section, "Width", band->GetWidth());
    }
}

void TCustomdxTreeListControl::SaveColumnLayout(
    TdxRegIniWrapper* wrapper, const std::string& section, TdxTreeListColumn* column) {
    wrapper->WriteInteger(section, "BandIndex", column->GetBandIndex());
    wrapper->WriteInteger(section, "RowIndex", column->GetRowIndex());
    wrapper->WriteInteger(section, "ColIndex", column->GetColIndex());
    wrapper->WriteBool(section, "Visible", column->GetVisible());
    wrapper->WriteInteger(section, "Index", column->GetIndex());
    wrapper->WriteInteger(section, "Width", column->GetWidth());
    wrapper->WriteInteger(section, "Sorted", SortToStored(column->GetSorted()));
    const auto it = std::find(FSortedColumns.begin(), FSortedColumns.end(), column);
    wrapper->WriteInteger(section, "SortedOrder", it == FSortedColumns.end() ? -1 : int(it - FSortedColumns.begin()));
    wrapper->WriteInteger(section, "StoredRowIndex", column->GetStoredRowIndex());
}

// --- loading -----------------------------------------------------------------------------------------

bool TCustomdxTreeListControl::IsStoredLayoutValid(TdxRegIniWrapper* wrapper, const std::string& key) {
    TdxRegIniWrapper& w = *wrapper;
    if (!BoolOk(w, key, "ShowGrid") || !BoolOk(w, key, "ShowPreviewGrid") ||
        !IntOk(w, key, "BandRowCount", 1, GetBandMaxRowCount()) ||
        !IntOk(w, key, "DefaultRowHeight", 1, kMaxStoredSize) ||
        !IntOk(w, key, "HeaderPanelRowCount", -1, GetHeaderPanelMaxRowCount()) ||
        w.ReadInteger(key, "HeaderPanelRowCount", 1) == 0)
        return false;
    for (int n = 0; n < FBands->Count(); ++n) {
        const std::string s = BandSection(key, n);
        if (!IntOk(w, s, "ID", INT_MIN + 1, INT_MAX - 1) || !BoolOk(w, s, "Visible") ||
            !IntOk(w, s, "Index", 0, kMaxStoredSize) || !IntOk(w, s, "Width", 0, kMaxStoredSize))
            return false;
    }
    // The columns: each stored one must fit this grid, and a layout whose columns are all
    // somebody else's is not ours.
    int matched = 0;
    for (TdxTreeListColumn* column : FColumns) {
        const std::string s = ColumnSection(key, column->GetName());
        if (w.ValueExists(s, "Index") || w.ValueExists(s, "BandIndex")) ++matched;
        if (!IntOk(w, s, "BandIndex", -1, FBands->Count() - 1) || !IntOk(w, s, "RowIndex", 0, kMaxStoredSize) ||
            !IntOk(w, s, "StoredRowIndex", 0, kMaxStoredSize) || !BoolOk(w, s, "Visible") ||
            !IntOk(w, s, "Index", 0, kMaxStoredSize) || !IntOk(w, s, "Width", 0, kMaxStoredSize) ||
            !IntOk(w, s, "Sorted", 0, 2) || !IntOk(w, s, "SortedOrder", -1, kMaxStoredSize))
            return false;
    }
    if (matched == 0 && !FColumns.empty()) {
        bool others = false;
        if (w.IsIniFile()) {
            TStringList sections;
            w.ReadSections(&sections);
            const std::string prefix = key + "\\Columns\\";
            for (int i = 0; i < sections.Count() && !others; ++i) others = AnsiStartsText(prefix, sections.Get(i));
        } else if (auto* reg = dynamic_cast<TRegIniFile*>(w.IniFile)) {
            others = reg->Registry().KeyExists(key + "\\Columns");
        }
        if (others) return false;
    }
    return true;
}

bool TCustomdxTreeListControl::LoadLayoutFrom(TCustomIniFile* store, const std::string& key) {
    const std::string k = NormalizeLayoutKey(key);
    if (k.empty()) return false;
    TdxRegIniWrapper wrapper;
    wrapper.IniFile = store;
    if (!IsStoredLayoutValid(&wrapper, k)) return false;
    BeginLoadLayout(&wrapper);
    auto end = OnScopeExit([&] { EndLoadLayout(&wrapper); });
    LoadGridLayout(&wrapper, k);

    // Bands by ID, ordered by their stored index.
    std::vector<std::pair<int, TdxTreeListBand*>> bands;
    for (int n = 0; n < FBands->Count(); ++n) {
        const std::string s = BandSection(k, n);
        auto* band = static_cast<TdxTreeListBand*>(FBands->FindItemID(wrapper.ReadInteger(s, "ID", -1)));
        if (!band) continue;
        band->SetVisible(wrapper.ReadBool(s, "Visible", band->GetVisible()));
        band->SetWidth(wrapper.ReadInteger(s, "Width", band->GetWidth()));
        bands.emplace_back(wrapper.ReadInteger(s, "Index", band->Index()), band);
    }
    SortByKey(bands);
    for (size_t rank = 0; rank < bands.size(); ++rank) bands[rank].second->SetIndex(int(rank));

    // Columns by name, ordered by their stored index.
    std::vector<std::pair<int, TdxTreeListColumn*>> columns;
    const std::vector<TdxTreeListColumn*> all = FColumns;
    for (TdxTreeListColumn* column : all) {
        const std::string s = ColumnSection(k, column->GetName());
        LoadColumnLayout(&wrapper, s, column);
        columns.emplace_back(wrapper.ReadInteger(s, "Index", column->GetIndex()), column);
    }
    SortByKey(columns);
    for (size_t rank = 0; rank < columns.size(); ++rank) columns[rank].second->SetIndex(int(rank));

    ++LayoutLoading;
    {
        auto lower = OnScopeExit([this] { --LayoutLoading; });
        for (TdxTreeListColumn* column : all) {
            const std::string s = ColumnSection(k, column->GetName());
            column->SetBandIndex(wrapper.ReadInteger(s, "BandIndex", column->GetBandIndex()));
            column->SetRowIndex(wrapper.ReadInteger(s, "RowIndex", column->GetStoredRowIndex()));
            column->FStoredRowIndex = wrapper.ReadInteger(s, "StoredRowIndex", column->GetStoredRowIndex());
        }
    }
    ColumnsChanged(nullptr);
    if (IsMultiSort()) BuildSortedColumns();
    return true;
}

void TCustomdxTreeListControl::BeginLoadLayout(TdxRegIniWrapper*) {
    BeginUpdate();
    if (IsMultiSort()) LockSorting();
}

void TCustomdxTreeListControl::EndLoadLayout(TdxRegIniWrapper*) {
    auto end = OnScopeExit([this] { EndUpdate(); });
    if (IsMultiSort()) UnlockSorting();
}

void TCustomdxTreeListControl::LoadGridLayout(TdxRegIniWrapper* wrapper, const std::string& key) {
    SetShowGrid(wrapper->ReadBool(key, "ShowGrid", GetShowGrid()));
    SetShowPreviewGrid(wrapper->ReadBool(key, "ShowPreviewGrid", GetShowPreviewGrid()));
    SetBandRowCount(wrapper->ReadInteger(key, "BandRowCount", GetBandRowCount()));
    SetDefaultRowHeight(wrapper->ReadInteger(key, "DefaultRowHeight", GetDefaultRowHeight()));
    const int rows = wrapper->ReadInteger(key, "HeaderPanelRowCount", -1);
    if (rows != -1) {
        ClearAutoHeaderPanelHeight();
        SetHeaderPanelRowCount(rows);
    }
}

void TCustomdxTreeListControl::LoadColumnLayout(
    TdxRegIniWrapper* wrapper, const std::string& section, TdxTreeListColumn* column) {
    column->SetVisible(wrapper->ReadBool(section, "Visible", column->GetVisible()));
    column->SetWidth(wrapper->ReadInteger(section, "Width", column->GetWidth()));
    column->SetSorted(SortFromStored(wrapper->ReadInteger(section, "Sorted", SortToStored(column->GetSorted()))));
    column->FLoadedSortedOrder = wrapper->ReadInteger(section, "SortedOrder", -1);
}

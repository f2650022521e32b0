// The grid's side of the filter: hiding and restoring record nodes, the dataset filter, the
// filter panel's answers and the header drop-down.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxDBGridFilter.h"
#include "grid/dbgrid/dxDBGridLoadOrderPrivate.h"
#include "grid/treelist/dxTLLayout.h"
#include "grid/treelist/dxTLSort.h"
#include "platform/gui/Messages.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

namespace {
TdxDBGridNode* FilterGridNode(TdxTreeListNode* node) { return static_cast<TdxDBGridNode*>(node); }

// The children of parent (nullptr: the roots), in order.
std::vector<TdxTreeListNode*> Siblings(TCustomdxTreeList* owner, TdxTreeListNode* parent) {
    std::vector<TdxTreeListNode*> out;
    const int n = parent ? parent->Count() : owner->Count();
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) out.push_back(parent ? parent->Items(i) : owner->Items(i));
    return out;
}

// Lays the sibling list of parent out anew as nodes: everything leaves from the front (cheap
// for the list) and comes back in order. A group keeps its expanded state.
void RebuildSiblings(TCustomdxTreeList* owner, TdxTreeListNode* parent, const std::vector<TdxTreeListNode*>& nodes) {
    const bool expanded = parent && parent->GetExpanded();
    for (TdxTreeListNode* n : Siblings(owner, parent)) n->Detach();
    for (TdxTreeListNode* n : nodes) {
        n->AddToRootList();
        if (parent) n->MoveRootTo(owner->Count() - 1, parent);
    }
    if (parent && expanded && !parent->GetExpanded() && parent->Count() > 0) parent->SetExpanded(true);
}
}  // namespace

// --- the filter object and its hooks -------------------------------------------------------------

TdxDBGridFilter* TCustomdxDBGrid::GetFilter() {
    if (!FFilter) FFilter = std::make_unique<TdxDBGridFilter>(this);
    return FFilter.get();
}

bool TCustomdxDBGrid::IsNodeFilterActive() { return IsLoadAllMode() && NodeFilterOn && FFilter; }

void TCustomdxDBGrid::BindFilterColumns() {
    if (FFilter) FFilter->BindColumns();
}

bool TCustomdxDBGrid::FilterNode(TdxTreeListNode* node) {
    return IsNodeFilterActive() ? FilterNodes(node, false) : true;
}

bool TCustomdxDBGrid::NodeMatchesFilter(TdxTreeListNode* node) {
    return IsNodeFilterActive() ? FFilter->Evaluate(node) : true;
}

void TCustomdxDBGrid::ResetNodeFilter() {
    NodeFilterOn = false;
    UpdateFilter();
}

void TCustomdxDBGrid::DestroyFilter() {
    if (FFilterDropDown) FFilterDropDown->SetDropped(false);
    FFilter.reset();
}

bool TCustomdxDBGrid::HasFilterPanel() {
    if (!FFilter) return false;
    switch (FFilter->GetFilterStatus()) {
    case fsNone: return false;
    case fsAlways: return true;
    default: return NodeFilterOn && !FFilter->IsEmpty();
    }
}

bool TCustomdxDBGrid::IsFilterActive() { return FFilter && FFilter->GetActive(); }

bool TCustomdxDBGrid::HasFilter() { return FFilter && !FFilter->IsEmpty(); }

namespace {
bool HasUnboundItem(TdxCriteriaItemList* list) {
    for (int i = 0; i < list->GetCount(); ++i) {
        TdxCustomCriteriaItem* child = list->GetItem(i);
        if (child->IsList() ? HasUnboundItem(static_cast<TdxCriteriaItemList*>(child))
                            : !static_cast<TdxCriteriaItem*>(child)->IsBound())
            return true;
    }
    return false;
}
}  // namespace

void TCustomdxDBGrid::GetFilterText(std::string& text) {
    text.clear();
    if (!FFilter) return;
    FFilter->GetDisplayText(text);
    // Conditions on columns the grid no longer has are kept but not used: the panel says so.
    if (HasUnboundItem(FFilter->Criteria()->Root())) {
        if (!text.empty()) text += " ";
        text += "(podmínky na chybějících sloupcích se nepoužijí)";
    }
}

void TCustomdxDBGrid::GetClearFilterCaption(std::string& text) { text = sdxFilterClear; }

int TCustomdxDBGrid::GetHeaderDropDownButtonState(int header) {
    int state = inherited::GetHeaderDropDownButtonState(header);
    // The filtered look of the button: the column has a condition.
    if (state != 0 && FFilter && header >= 0 && header < GetColumnCount() &&
        FFilter->HasColumnFilter(ColumnByIndex(header)))
        state |= 8;
    return state;
}

void TCustomdxDBGrid::FilterButtonClick() {
    if (FFilter) FFilter->Clear();
}

// --- applying ------------------------------------------------------------------------------------

void TCustomdxDBGrid::UpdateFilter() {
    NodeFilterOn = FFilter && !FFilter->IsEmpty();
    // The dataset hears first: the nodes follow only a filter it accepted.
    FilterChanged();
    ApplyFilter();
    if (HandleAllocated()) LayoutChanged();
}

void TCustomdxDBGrid::ApplyFilter() {
    BindFilterColumns();
    FilterNodes(nullptr, true);
}

void TCustomdxDBGrid::FilterChanged() {
    TDataSource* source = GetDataSource();
    TDataSet* ds = source ? source->DataSet() : nullptr;
    std::string text;
    if (FFilter) FFilter->GetFilterText(text);
    if (OnFilterChanged) OnFilterChanged(this, ds, text);
    if (!FFilter || !FFilter->GetAutoDataSetFilter() || !ds) return;
    const std::string oldText = ds->Filter();
    const TFilterOptions oldOptions = ds->FilterOptions();
    const bool oldFiltered = ds->Filtered();
    try {
        ds->SetFilter(text);
        TFilterOptions options = oldOptions;
        if (FFilter->GetCaseInsensitive()) options.Include(foCaseInsensitive);
        else options.Exclude(foCaseInsensitive);
        ds->SetFilterOptions(options);
        ds->SetFiltered(!ds->Filter().empty());
    } catch (...) {
        // A text the dataset refuses must not leave it unusable: its old filter comes back.
        try {
            ds->SetFilter(oldText);
            ds->SetFilterOptions(oldOptions);
            ds->SetFiltered(oldFiltered);
            if (!ds->Active()) ds->Open();
        } catch (const Exception&) {
            // The first error is the one worth reporting; the dataset stays as it could be set.
        }
        throw;
    }
}

// --- hiding and restoring nodes ------------------------------------------------------------------

void TCustomdxDBGrid::ForgetFilteredOutNode(TdxTreeListNode* node) {
    if (FFilteredOut.empty()) return;
    // Clearing frees the extra nodes, the filtered-out ones among them.
    if (IsClearingNodes()) FFilteredOut.clear();
    else if (node->GetParent() == nullptr)
        FFilteredOut.erase(std::remove(FFilteredOut.begin(), FFilteredOut.end(), node), FFilteredOut.end());
}

namespace {
// Takes the nodes of gone out of from, keeping the others' order.
void EraseNodes(std::vector<TdxTreeListNode*>& from, const std::vector<TdxTreeListNode*>& gone) {
    if (gone.empty()) return;
    const std::unordered_set<TdxTreeListNode*> set(gone.begin(), gone.end());
    from.erase(
        std::remove_if(from.begin(), from.end(), [&](TdxTreeListNode* n) { return set.count(n) != 0; }), from.end());
}

// Groups left without records go, and the groups above them that empty in turn. Answers the
// nodes freed.
std::unordered_set<TdxTreeListNode*> DeleteEmptiedGroups(const std::vector<TdxTreeListNode*>& emptied) {
    std::unordered_set<TdxTreeListNode*> freed;
    for (TdxTreeListNode* g : emptied) {
        TdxTreeListNode* p = g;
        while (p && p->Count() == 0 && !freed.count(p)) {
            TdxTreeListNode* up = p->GetParent();
            freed.insert(p);
            p->Delete();
            p = up;
        }
    }
    return freed;
}

using TSiblingLists = std::unordered_map<TdxTreeListNode*, std::vector<TdxTreeListNode*>>;

// The record nodes the filter rejects go to hidden, in tree order. Answers, for every parent
// (nullptr: the roots) that loses a child, its kept children in order: the record nodes are
// all the children of their parent, so one walk in tree order gives them.
TSiblingLists KeptChildrenWhereHidden(TCustomdxDBGrid* grid, std::vector<TdxTreeListNode*>& hidden) {
    TSiblingLists lists;
    std::unordered_set<TdxTreeListNode*> touched;
    TdxTreeListNode* lastParent = nullptr;
    std::vector<TdxTreeListNode*>* keptHere = nullptr;
    for (TdxTreeListNode* n = grid->GetFirstNode(); n; n = n->GetNext()) {
        if (n->GetHasChildren()) continue;
        TdxTreeListNode* parent = n->GetParent();
        if (!keptHere || parent != lastParent) {
            lastParent = parent;
            keptHere = &lists[parent];
        }
        if (grid->NodeMatchesFilter(n)) {
            keptHere->push_back(n);
            continue;
        }
        hidden.push_back(n);
        touched.insert(parent);
    }
    for (auto it = lists.begin(); it != lists.end();) it = touched.count(it->first) ? std::next(it) : lists.erase(it);
    return lists;
}

// Lays out anew every parent of lists (nullptr: the roots) with its kept children and those
// restored under it, put back by load order. Answers the groups left without children.
std::vector<TdxTreeListNode*> LayOutFilteredLists(
    TCustomdxTreeList* owner, TSiblingLists& lists, const TSiblingLists& restored) {
    for (auto& [parent, nodes] : restored)
        if (!lists.count(parent)) lists.emplace(parent, Siblings(owner, parent));
    std::vector<TdxTreeListNode*> emptied;
    for (auto& [parent, children] : lists) {
        if (auto r = restored.find(parent); r != restored.end())
            children = dxMergeByLoadOrder(
                children, r->second, [](TdxTreeListNode* n) { return FilterGridNode(n)->RecordIndex; });
        RebuildSiblings(owner, parent, children);
        if (parent && children.empty()) emptied.push_back(parent);
    }
    return emptied;
}
}  // namespace

void TCustomdxDBGrid::ReleaseFilteredOutNodes() {
    if (FFilteredOut.empty()) return;
    std::vector<TdxTreeListNode*> nodes;
    nodes.swap(FFilteredOut);
    EraseNodes(ExtraNodes(), nodes);
    BeginUpdate();
    auto done = OnScopeExit([this] { EndUpdate(); });
    // Each goes from the end of the root list, where the tree finds it at once.
    for (TdxTreeListNode* n : nodes) {
        n->AddToRootList();
        n->Delete();
    }
}

bool TCustomdxDBGrid::HideRejectedNode(TdxTreeListNode* node) {
    if (NodeMatchesFilter(node)) return true;
    if (node == GetFocusedNode() || node == GetTopVisibleNode()) ClearNodeReferences();
    if (IsNodeSelected(node)) SetNodeSelected(node, false);
    TdxTreeListNode* parent = node->GetParent();
    node->Detach();
    ClearCaches();
    // Ancestors left without children go, bottom-up.
    while (parent && parent->Count() == 0) {
        TdxTreeListNode* up = parent->GetParent();
        parent->Delete();
        parent = up;
    }
    FFilteredOut.push_back(node);
    ExtraNodes().push_back(node);
    return false;
}

bool TCustomdxDBGrid::FilterNodes(TdxTreeListNode* node, bool notify) {
    (void)notify;
    BeginUpdate();
    auto done = OnScopeExit([this] { EndUpdate(); });
    if (node) return HideRejectedNode(node);
    TdxTreeListNode* focused = GetFocusedNode();
    ClearNodeReferences();

    std::vector<TdxTreeListNode*> hidden;
    TSiblingLists lists = KeptChildrenWhereHidden(this, hidden);
    bool focusLost = focused && std::find(hidden.begin(), hidden.end(), focused) != hidden.end();

    // Filtered-out nodes that match again go back under their groups (made where missing).
    std::vector<TdxTreeListNode*> stillOut, back;
    TSiblingLists restored;
    for (auto it = FFilteredOut.rbegin(); it != FFilteredOut.rend(); ++it) {
        TdxTreeListNode* record = *it;
        if (!NodeMatchesFilter(record)) {
            stillOut.push_back(record);
            continue;
        }
        restored[GroupNodeOf(record, 0, true)].push_back(record);
        back.push_back(record);
    }
    std::reverse(stillOut.begin(), stillOut.end());

    const std::vector<TdxTreeListNode*> emptied = LayOutFilteredLists(this, lists, restored);
    // The tree changed behind the caches' back.
    ClearCaches();
    for (TdxTreeListNode* h : hidden)
        if (IsNodeSelected(h)) SetNodeSelected(h, false);
    const std::unordered_set<TdxTreeListNode*> freed = DeleteEmptiedGroups(emptied);
    if (focused && freed.count(focused)) focusLost = true;

    // The filtered-out list: the still rejected, then the newly hidden.
    EraseNodes(ExtraNodes(), back);
    FFilteredOut = std::move(stillOut);
    FFilteredOut.insert(FFilteredOut.end(), hidden.begin(), hidden.end());
    ExtraNodes().insert(ExtraNodes().end(), hidden.begin(), hidden.end());
    ClearCaches();
    if (!back.empty()) {
        PropagateGroupKeys();
        SortingChanged();
    }
    FocusAfterFilter(focused, focusLost);
    return hidden.empty();
}

void TCustomdxDBGrid::FocusAfterFilter(TdxTreeListNode* focused, bool focusLost) {
    // The focus: the node that had it when it still shows (the dataset stays), else the first
    // row with the dataset brought to it.
    TdxTreeListNode* first = GetFirstNode();
    if (!first) return;
    // The list shows from its first row again (its top row may be gone); the focused row is
    // then scrolled into view. Scrolling alone cannot place the top of a list of one row.
    SetTopVisibleNode(first);
    if (focused && !focusLost) {
        TCustomdxTreeList::FocusNodeColumn(focused, GetFocusedColumn(), true);
    } else if (focusLost) {
        TCustomdxTreeList::FocusNodeColumn(first, GetFocusedColumn(), true);
        PropagateGroupKeys();
        // The focused row, not first: following the focus may have read the list again (a
        // record another program deleted), and first with it.
        TdxTreeListNode* focusedNow = GetFocusedNode();
        if (focusedNow && GetDataLink()->Active() && !DataBusy) MoveDataSetToNode(focusedNow);
    } else {
        FocusNodeColumn(first, GetFocusedColumn(), true);
    }
}

// --- the header drop-down ------------------------------------------------------------------------

TRect TCustomdxDBGrid::GetHeaderDropDownRect(int absoluteIndex) {
    TdxTreeListDrawInfo info;
    CalcDrawInfo(info);
    TRect r{0, 0, 0, 0};
    for (const TdxTreeListHeaderDrawInfo& h : info.Headers)
        if (h.AbsoluteIndex == absoluteIndex) r = h.Rect;
    FreeDrawInfo(info);
    return r;
}

void TCustomdxDBGrid::FillFilterDropDown(TdxDBTreeListColumn* column) {
    if (!FFilterDropDown) {
        FFilterDropDown = new TdxDBGridFilterPopupListBox(this, this);
        FFilterDropDown->SetVisible(false);
        FFilterDropDown->SetParent(this);
    }
    TdxDBGridFilterPopupListBox* list = FFilterDropDown;
    TdxDBGridFilterValues& values = list->FilterValues;
    values.Clear();
    values.AnsiSort = IsAnsiSort();
    values.CaseInsensitive = GetFilter()->GetCaseInsensitive();
    values.MaxCount = GetFilter()->MaxDropDownCount;
    bool hasBlanks = false;
    const bool loadAll = CanFilterNodes();
    auto add = [&](const Variant& value, const std::string& text) {
        if (value.IsEmpty() || dxVarIsBlank(value)) {
            hasBlanks = true;
            return;
        }
        values.Add(text, value, !loadAll);
    };
    if (loadAll) {
        // Texts met before need neither their display text nor a search of the list: they are
        // in it already, or were left out when it was full (and it still is).
        std::unordered_set<std::string> seen;
        auto one = [&](TdxTreeListNode* n) {
            Variant v;
            column->GetNodeValue(n, v);
            if (v.IsString() && !v.RawString().empty()) {
                const std::string& key = values.CaseInsensitive ? AnsiUpperCase(v.RawString()) : v.RawString();
                if (!seen.insert(key).second) return;
            }
            std::string text;
            column->GetNodeValueAndText(n, v, text);
            add(v, text);
        };
        for (TdxTreeListNode* n = GetFirstNode(); n; n = n->GetNext())
            if (!n->GetHasChildren()) one(n);
        for (TdxTreeListNode* n : FFilteredOut) one(n);
    } else if (OnEnumFilterValues) {
        bool again = true;
        while (again) {
            Variant v = Variant::Null();
            std::string text;
            again = true;
            OnEnumFilterValues(this, column, v, text, again);
            add(v, text);
        }
    }
    {
        TStrings* items = list->GetItems();
        items->BeginUpdate();
        auto endUpdate = OnScopeExit([items] { items->EndUpdate(); });
        items->Clear();
        items->Add(sdxFilterAll);
        items->Add(sdxFilterCustom);
        list->FirstValueItem = 2;
        if (hasBlanks) {
            items->Add(sdxFilterBlanks);
            items->Add(sdxFilterNonBlanks);
            list->FirstValueItem = 4;
        }
        for (int i = 0; i < values.Count(); ++i) items->Add(values.Strings(i));
    }
    list->Column = column;
    // The row that stands for the column's present condition.
    Variant current;
    int selected = -1;
    switch (GetFilter()->GetColumnFilterKind(column, current)) {
    case dxfkBlanks: selected = hasBlanks ? 2 : -1; break;
    case dxfkNonBlanks: selected = hasBlanks ? 3 : -1; break;
    case dxfkValue: {
        Variant want;
        GetFilter()->Criteria()->PrepareValue(current, want);
        for (int i = 0; i < values.Count() && selected < 0; ++i) {
            Variant have;
            GetFilter()->Criteria()->PrepareValue(values.Values(i), have);
            if (dxVarCompare(have, want) == 0) selected = list->FirstValueItem + i;
        }
        break;
    }
    case dxfkCustom: selected = 1; break;
    default: selected = 0; break;
    }
    list->SetItemIndex(selected);
}

void TCustomdxDBGrid::PrepareFilterDropDown(TdxDBTreeListColumn* column, const TRect& header) {
    if (!FFilterDropDown) {
        FFilterDropDown = new TdxDBGridFilterPopupListBox(this, this);
        FFilterDropDown->SetVisible(false);
        FFilterDropDown->SetParent(this);
    }
    TdxDBGridFilterPopupListBox* list = FFilterDropDown;
    list->SetVisible(false);
    list->SetPopupBorderStyle(GetLookAndFeel() == lfUltraFlat ? pbSingle : pbFlat);
    list->SetIntegralHeight(true);
    list->SetColor(GetColor());
    list->GetFont()->Assign(GetFont());
    FillFilterDropDown(column);
    const int count = list->GetItems()->Count();
    const int dropDownCount = GetFilter()->DropDownCount;
    const int rows = dropDownCount > 0 && count >= dropDownCount ? dropDownCount : count;
    // The rows as the list paints them.
    const int itemHeight = std::max({list->UpdateMeasuredItemHeight(), list->GetItemHeight(), 1});
    // Sized with its window and popup frame in place: before the first showing the frame is
    // not known yet, and the first list after start lost a row's worth to it.
    list->HandleNeeded();
    list->SetClientHeight(rows * itemHeight);
    list->SetWidth(header.Width());
    int w = GetFilter()->DropDownWidth;
    if (w == 0) {
        w = list->GetClientWidth();
        TCanvas* canvas = list->Canvas();
        canvas->SetFont(list->GetFont());
        for (int i = 0; i < count; ++i) w = std::max(w, canvas->TextWidth(list->GetItems()->Strings(i)));
    }
    list->SetClientWidth(w + 4);
    if (list->GetWidth() < w) list->SetWidth(w);
}

void TCustomdxDBGrid::ShowFilterDropDown(const TRect& header) {
    TdxDBGridFilterPopupListBox* list = FFilterDropDown;
    TPoint p = ClientToScreen(TPoint{header.Left, header.Bottom});
    dxAdjustPopupPosition(p, list->GetWidth(), list->GetHeight(), header.Height());
    list->SetBounds(p.X, p.Y, list->GetWidth(), list->GetHeight());
    const int selected = list->GetItemIndex();
    list->SetVisible(true);
    // The window made by the first showing starts without a selection.
    list->SetItemIndex(selected);
    list->SetDropped(true);
}

void TCustomdxDBGrid::HeaderDropDownClick(int header) {
    if (header < 0 || header >= GetColumnCount()) return;
    const TRect r = GetHeaderDropDownRect(header);
    if (r.Width() <= 0 || r.Height() <= 0) return;
    PrepareFilterDropDown(ColumnByIndex(header), r);
    ShowFilterDropDown(r);
}

namespace {
TPoint MessagePoint(const TMessage& m) {
    return TPoint{int(int16_t(uint16_t(m.LParam & 0xFFFF))), int(int16_t(uint16_t((m.LParam >> 16) & 0xFFFF)))};
}
bool Inside(const TRect& r, TPoint p) { return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom; }
}  // namespace

bool TCustomdxDBGrid::FilterMouseButton(TMessage& message) {
    if (message.Msg != WM_LBUTTONDOWN && message.Msg != WM_LBUTTONUP) return false;
    if (!IsFilterActive() && !IsFilterPanelShown()) return false;
    const TPoint p = MessagePoint(message);
    TdxTreeListDrawInfo info;
    CalcDrawInfo(info);
    auto free = OnScopeExit([&] { FreeDrawInfo(info); });
    // The clear button at the filter panel's left acts when released over it.
    const TRect& fr = info.FilterPanelRect;
    if (fr.Height() > 0 && HasFilter()) {
        const int top = (fr.Top + fr.Bottom - 11) / 2;
        if (Inside(TRect{fr.Left + 3, top, fr.Left + 15, top + 11}, p)) {
            if (message.Msg == WM_LBUTTONUP) FilterButtonClick();
            return true;
        }
    }
    // A header's drop-down button, where it is painted; the 4 pixels beside it size the column.
    if (message.Msg != WM_LBUTTONDOWN || !IsFilterActive()) return false;
    for (const TdxTreeListHeaderDrawInfo& h : info.Headers) {
        if (!Inside(h.ClipRect, p) || h.Rect.Width() <= 16) continue;
        int part = 0;
        if (!GetHeaderHitPart(p.X, p.Y, part, h.AbsoluteIndex) || part != 2) continue;
        if (h.AbsoluteIndex < 0 || h.AbsoluteIndex >= GetColumnCount()) return false;
        if (!ColumnByIndex(h.AbsoluteIndex)->HasHeaderDropDown()) return false;
        const int column = h.AbsoluteIndex;
        HeaderDropDownClick(column);
        return true;
    }
    return false;
}

void TCustomdxDBGrid::WndProc(TMessage& message) {
    TdxDBGridFilterPopupListBox* list = FFilterDropDown;
    if (!list || !list->IsDropped()) {
        if (FilterMouseButton(message)) return;
        inherited::WndProc(message);
        return;
    }
    switch (message.Msg) {
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
    case CM_CANCELMODE:
        if (message.Msg == CM_CANCELMODE && reinterpret_cast<TControl*>(message.LParam) == list) return;
        list->CloseUp(false);
        if (message.Msg == WM_KILLFOCUS) inherited::WndProc(message);
        return;
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_SYSKEYDOWN: message.Result = list->Perform(message.Msg, message.WParam, message.LParam); return;
    default: inherited::WndProc(message);
    }
}

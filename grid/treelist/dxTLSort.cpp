// The sort engine of the tree list: sort keys per node, the three comparators and the walk
// over the levels of the tree.

#include "grid/treelist/dxTLSort.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLPrivate.h"
#include "platform/gui/Application.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

namespace {

// Groups of key kinds, in their sort order.
enum TKeyGroup { kgNull, kgEmpty, kgBoolean, kgNumber, kgText, kgUnordered };

TKeyGroup GroupOf(const Variant& v) {
    if (v.IsString()) return kgText;
    switch (v.VarType()) {
    case varNull: return kgNull;
    case varEmpty: return kgEmpty;
    case varBoolean: return kgBoolean;
    case varSmallint:
    case varInteger:
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: return kgNumber;
    default: return kgUnordered;
    }
}

bool IsNaN(const Variant& v) {
    const TVarType t = v.VarType();
    return (t == varDouble || t == varSingle) && std::isnan(v.AsDouble());
}

int FromRelationship(TVariantRelationship r) {
    switch (r) {
    case vrLessThan: return -1;
    case vrGreaterThan: return 1;
    default: return 0;
    }
}

}  // namespace

// Sound: keys of kinds that cannot be compared with each other (a text that is no
// number against a number, NaN against anything) order by their kind instead of answering "the
// first is smaller" whichever is asked first. That answer contradicts itself, and a sort fed
// with it may loop, read past the list or leave it in a different order on every run. Texts and
// numbers do not meet numerically either: compared so, "9" < "10" as numbers but "10" < "9" as
// texts in the same column.
int dxVarCompare(const Variant& a, const Variant& b) {
    const TKeyGroup ga = GroupOf(a), gb = GroupOf(b);
    if (ga != gb) return ga < gb ? -1 : 1;
    switch (ga) {
    case kgNull:
    case kgEmpty:
    case kgUnordered: return 0;
    case kgBoolean: return int(a.AsBoolean()) - int(b.AsBoolean());
    case kgText: return AnsiCompareStr(a.RawString(), b.RawString());
    case kgNumber: break;
    }
    const bool nanA = IsNaN(a), nanB = IsNaN(b);
    if (nanA || nanB) return int(nanA) - int(nanB);
    return FromRelationship(VarCompareValue(a, b));
}

int dxVarCompareAnsi(const Variant& a, const Variant& b) {
    // Sound: only a pair of texts takes the locale's comparison. Turning a number into
    // text only when the text happens to be the first key orders the same pair differently
    // depending on which node is asked about first.
    if (a.IsString() && b.IsString()) {
        const int c = AnsiCompareStr(a.RawString(), b.RawString());
        return (c > 0) - (c < 0);
    }
    return dxVarCompare(a, b);
}

int dxCompareNodePositions(const TdxTreeListNode* node1, const TdxTreeListNode* node2) {
    if (node1 == node2) return 0;
    int level1 = node1->Level(), level2 = node2->Level();
    const TdxTreeListNode* n1 = node1;
    const TdxTreeListNode* n2 = node2;
    while (level1 > level2) n1 = n1->GetParent(), --level1;
    while (level2 > level1) n2 = n2->GetParent(), --level2;
    if (n1 == node2) return 1;  // node2 is an ancestor of node1
    if (n2 == node1) return -1;
    while (n1->GetParent() != n2->GetParent()) n1 = n1->GetParent(), n2 = n2->GetParent();
    return dxCompareIntegers(n1->Index(), n2->Index());
}

// --- the sort engine -----------------------------------------------------------------------------

namespace {

// The keys of one sort column for every node of a list, taken once: the texts the nodes keep
// (read in place, later side by side in one block) or values.
struct TSortColumn {
    bool Descending = false;
    bool Texts = false;
    std::vector<std::string_view> Text;
    std::vector<Variant> Value;

    int Compare(uint32_t a, uint32_t b) const {
        // Two texts compare by the locale's order, as dxVarCompare orders them.
        const int c = Texts ? (Text[a] == Text[b] ? 0 : AnsiCompareStr(Text[a], Text[b]))
                            : dxVarCompare(Value[a], Value[b]);
        return Descending ? -c : c;
    }
};

}  // namespace

bool TCustomdxTreeList::GetNodeSortTexts(const std::vector<TdxTreeListNode*>&, int, std::vector<std::string_view>&) {
    return false;
}

bool TCustomdxTreeList::RankEqualNodes(const std::vector<TdxTreeListNode*>&, std::vector<int64_t>&) { return false; }

bool TCustomdxTreeList::IsSortOrderKept() const noexcept { return FPrivate->SortMemory.Kept; }

void TCustomdxTreeList::ForgetSortOrder() noexcept {
    FPrivate->SortMemory.Kept = false;
    FPrivate->SortMemory.KeptBut = nullptr;
}

void TCustomdxTreeList::KeepSortOrder() noexcept {
    if (!FPrivate->SortMemory.Keys.empty()) FPrivate->SortMemory.Kept = true;
    FPrivate->SortMemory.KeptBut = nullptr;
}

void TCustomdxTreeList::KeepSortOrderBut(const TdxTreeListNode* node) noexcept {
    TdxTreeListSortMemory& memory = FPrivate->SortMemory;
    memory.Kept = false;
    memory.KeptBut = memory.Keys.empty() ? nullptr : node;
}

bool TCustomdxTreeList::IsSortOrderKeptBut(const TdxTreeListNode* node) const noexcept {
    return node && FPrivate->SortMemory.KeptBut == node;
}

bool TCustomdxTreeList::CanPlaceKeptNode(const TdxTreeListNode* node, int level, int column, bool descending) {
    const TdxTreeListSortMemory& memory = FPrivate->SortMemory;
    std::vector<std::pair<int, bool>> keys;
    return node && node == memory.KeptBut && !node->GetParent() && level == 0 &&
        SortKeysFor(column, descending, keys) && keys.size() == 1 && memory.Level == level && memory.Keys == keys;
}

bool TCustomdxTreeList::PlaceKeptNode(TdxTreeListNode* node, int level, int column, bool descending) {
    if (!CanPlaceKeptNode(node, level, column, descending)) return false;
    TdxTreeListSortMemory& memory = FPrivate->SortMemory;
    // The comparison SortNodeList makes without a handler: the column's sort values by
    // dxVarCompare (its texts compare the same), then the tie-break.
    TNodeList& list = FRoots;
    Variant value, other;
    GetNodeSortValue(node, column, value);
    auto before = [&](TdxTreeListNode* sibling, bool siblingFirst) {
        GetNodeSortValue(sibling, column, other);
        int c = siblingFirst ? dxVarCompare(other, value) : dxVarCompare(value, other);
        if (descending) c = -c;
        if (c == 0) c = siblingFirst ? CompareEqualNodes(sibling, node) : CompareEqualNodes(node, sibling);
        return c < 0;
    };
    const size_t n = list.size(), at = size_t(node->Index());
    // The others stand in order: the node's place is after every sibling that comes before it.
    const bool stays = (at == 0 || before(list[at - 1], true)) && (at + 1 == n || before(list[at + 1], false));
    if (!stays) {
        size_t lo = 0, hi = n - 1;  // places among the others
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (before(list[mid < at ? mid : mid + 1], true)) lo = mid + 1;
            else hi = mid;
        }
        BeginUpdate();
        TryFinally(
            [&] {
                const auto from = list.begin() + ptrdiff_t(at), to = list.begin() + ptrdiff_t(lo);
                if (lo < at) std::rotate(to, from, from + 1);
                else std::rotate(from, from + 1, to + 1);
                RefreshVisibleNodes();
            },
            [&] { EndUpdate(); });
    }
    memory.Kept = true;
    memory.KeptBut = nullptr;
    return true;
}

std::vector<Variant> TCustomdxTreeList::SortKeysOf(TdxTreeListNode* node) {
    std::vector<Variant> values;
    for (const auto& key : FPrivate->SortMemory.Keys) {
        values.emplace_back();
        GetNodeSortValue(node, key.first, values.back());
    }
    return values;
}

bool TCustomdxTreeList::SortKeysFor(int column, bool descending, std::vector<std::pair<int, bool>>& keys) {
    // The keys SortNodeList will go by, the primary first.
    keys.clear();
    bool keepable = !OnCompare;
    if (UseMultiSort(column) && GetSortedColumnCount() > 1) {
        for (int k = 0; k < GetSortedColumnCount(); ++k)
            keys.emplace_back(GetSortedColumnIndex(k), IsSortedColumnDescending(k));
    } else {
        keys.emplace_back(column, descending);
    }
    for (const auto& key : keys) keepable = keepable && CanKeepSortOrder(key.first);
    return keepable;
}

bool TCustomdxTreeList::IsSortOrderKeptFor(int level, int column, bool descending) {
    std::vector<std::pair<int, bool>> keys;
    return SortKeysFor(column, descending, keys) && FPrivate->SortMemory.Matches(level, keys);
}

void TCustomdxTreeList::SortNodes(int level, int column, bool descending) {
    TScreen* const screen = Screen;
    const TCursor saved = screen->GetCursor();
    auto restore = OnScopeExit([&] { screen->SetCursor(saved); });
    if (IsShowHourGlass()) screen->SetCursor(crHourGlass);

    std::vector<std::pair<int, bool>> keys;
    const bool keepable = SortKeysFor(column, descending, keys);
    TdxTreeListSortMemory& memory = FPrivate->SortMemory;
    memory.Kept = false;
    memory.KeptBut = nullptr;
    // Every list is read again even when the same sort left it in order and nothing was said
    // to change since: a descendant's keys may change without a word to the control. A list
    // still in order costs one pass over its keys (SortNodeList) and moves nothing.

    // Parents before children; `depth` counts down to the lists that are sorted.
    int lists = 0;
    auto sortLevel = [&](auto& self, TNodeList& list, int depth) -> void {
        if (level < 0 || depth == 0) {
            ++lists;
            SortNodeList(list, column, descending);
        }
        if (level >= 0 && depth == 0) return;
        for (TdxTreeListNode* node : list)
            if (node->FChildren) self(self, *node->FChildren, depth - 1);
    };
    BeginUpdate();
    FSortListsKept = 0;
    TryFinally(
        [&] {
            sortLevel(sortLevel, FRoots, level);
            memory.Level = level;
            memory.Keys = std::move(keys);
            memory.Kept = keepable;
            memory.KeptBut = nullptr;
            // Sound: the rows moved under the screen; the focused row is scrolled to once the
            // new order is laid out. Otherwise a sort that carries it away (or the top row
            // towards the end) leaves the highlighted row off the screen.
            FPrivate->ShowFocused = true;
        },
        [&] {
            // The display order is made again only when some list moved: the lists the sort
            // engine found already in order report themselves kept.
            if (FSortListsKept != lists) RefreshVisibleNodes();
            EndUpdate();
        });
}

void TCustomdxTreeList::SortNodeList(TNodeList& list, int column, bool descending) {
    if (list.size() < 2) {
        ++FSortListsKept;
        return;
    }
    const int count = GetSortedColumnCount();
    const bool multi = UseMultiSort(column) && count > 1;
    if (multi) {
        column = GetSortedColumnIndex(0);
        descending = IsSortedColumnDescending(0);
    }
    // The keys of every node, taken once, a column at a time, the primary key first.
    const size_t n = list.size(), width = multi ? size_t(count) : 1;
    std::vector<TdxTreeListNode*> nodes(list.begin(), list.end());
    std::vector<TSortColumn> keys;
    if (!OnCompare) {
        keys.resize(width);
        for (size_t k = 0; k < width; ++k) {
            TSortColumn& key = keys[k];
            const int index = k == 0 ? column : GetSortedColumnIndex(int(k));
            key.Descending = k == 0 ? descending : IsSortedColumnDescending(int(k));
            key.Texts = GetNodeSortTexts(nodes, index, key.Text) && key.Text.size() == n;
            if (key.Texts) continue;
            key.Text.clear();
            key.Value.resize(n);
            for (size_t i = 0; i < n; ++i) GetNodeSortValue(nodes[i], index, key.Value[i]);
        }
    }
    // Ties go to CompareEqualNodes. When the control can rank every node by it at once, that
    // ranking (made on the first tie) answers instead of a call per tie.
    std::vector<int64_t> ranks;
    enum { rkUnknown, rkRanked, rkAsk } rankState = rkUnknown;
    const std::less<const TdxTreeListNode*> identity;
    auto tie = [&](uint32_t a, uint32_t b) {
        if (rankState == rkUnknown) rankState = RankEqualNodes(nodes, ranks) && ranks.size() == n ? rkRanked : rkAsk;
        if (rankState == rkAsk) return CompareEqualNodes(nodes[a], nodes[b]);
        if (ranks[a] != ranks[b]) return ranks[a] < ranks[b] ? -1 : 1;
        return int(identity(nodes[b], nodes[a])) - int(identity(nodes[a], nodes[b]));
    };
    auto byKeys = [&](uint32_t a, uint32_t b) {
        int c = 0;
        for (size_t k = 0; k < width && c == 0; ++k) c = keys[k].Compare(a, b);
        return c;
    };
    auto less = [&](uint32_t a, uint32_t b) {
        int c = 0;
        if (OnCompare) OnCompare(this, nodes[a], nodes[b], c);
        else c = byKeys(a, b);
        if (c == 0) c = tie(a, b);
        return c < 0;
    };
    // A list already in order stays as it is (a reload or a refresh sorts again what mostly
    // stands sorted). That is sure only where each node comes strictly after the one before:
    // its keys are greater, or they are equal and the tie-break puts it after, both ways asked.
    // Equal keys sort by their tie-break among themselves only (they stand together), so such
    // a list is one strict order and the sort would keep it. A tie-break that answers 0, or a
    // handler's answers, may contradict each other: those lists are always sorted.
    if (!OnCompare) {
        bool sorted = true;
        for (size_t i = 1; i < n && sorted; ++i) {
            const int c = byKeys(uint32_t(i - 1), uint32_t(i));
            sorted = c < 0 ||
                (c == 0 && CompareEqualNodes(nodes[i - 1], nodes[i]) < 0 &&
                    CompareEqualNodes(nodes[i], nodes[i - 1]) > 0);
        }
        if (sorted) {
            ++FSortListsKept;
            return;
        }
    }
    // The text keys side by side, for the many comparisons of the sort.
    std::string texts;
    size_t size = 0;
    for (const TSortColumn& key : keys)
        for (std::string_view t : key.Text) size += t.size();
    texts.reserve(size);  // the views below stay valid: the block never moves
    for (TSortColumn& key : keys)
        for (std::string_view& t : key.Text) {
            const size_t at = texts.size();
            texts.append(t);
            t = std::string_view(texts).substr(at, t.size());
        }
    std::vector<uint32_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = uint32_t(i);
    // A merge sort stays inside the list even when a handler's answers contradict each other.
    std::stable_sort(order.begin(), order.end(), less);
    for (size_t i = 0; i < n; ++i) list[i] = nodes[order[i]];
}

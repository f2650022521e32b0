// The sort engine of the tree list: sort keys per node, the three comparators and the walk
// over the levels of the tree.

#include "grid/treelist/dxTLSort.h"

#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "grid/treelist/dxTL.h"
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
// numbers also no longer meet numerically, which made "9" < "10" as numbers but "10" < "9" as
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

// One sort key of one node: a text the node keeps (read in place, never copied) or a value.
struct TSortKey {
    bool IsText = false;
    std::string_view Text;
    Variant Value;
};

int CompareKeys(const TSortKey& a, const TSortKey& b) {
    // Two texts compare by the locale's order (as dxVarCompare orders them), straight from
    // where the nodes keep them.
    if (a.IsText && b.IsText) return a.Text == b.Text ? 0 : AnsiCompareStr(a.Text, b.Text);
    if (a.IsText) return dxVarCompare(Variant(std::string(a.Text)), b.Value);
    if (b.IsText) return dxVarCompare(a.Value, Variant(std::string(b.Text)));
    return dxVarCompare(a.Value, b.Value);
}

}  // namespace

bool TCustomdxTreeList::GetNodeSortTexts(const std::vector<TdxTreeListNode*>&, int, std::vector<std::string_view>&) {
    return false;
}

bool TCustomdxTreeList::RankEqualNodes(const std::vector<TdxTreeListNode*>&, std::vector<int64_t>&) { return false; }

void TCustomdxTreeList::SortNodes(int level, int column, bool descending) {
    TScreen* const screen = Screen;
    const TCursor saved = screen->GetCursor();
    auto restore = OnScopeExit([&] { screen->SetCursor(saved); });
    if (IsShowHourGlass()) screen->SetCursor(crHourGlass);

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
    TryFinally([&] { sortLevel(sortLevel, FRoots, level); },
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
    // The keys of every node, taken once, in one flat table: row i holds node i's keys, the
    // primary key first.
    const size_t n = list.size(), width = multi ? size_t(count) : 1;
    std::vector<int> columns{column};
    std::vector<bool> down{descending};
    for (int i = 1; multi && i < count; ++i) {
        columns.push_back(GetSortedColumnIndex(i));
        down.push_back(IsSortedColumnDescending(i));
    }
    std::vector<TdxTreeListNode*> nodes(list.begin(), list.end());
    std::vector<TSortKey> keys;
    std::string texts;
    if (!OnCompare) {
        keys.resize(n * width);
        size_t size = 0;
        std::vector<std::string_view> views;
        for (size_t k = 0; k < width; ++k) {
            views.clear();
            const bool inPlace = GetNodeSortTexts(nodes, columns[k], views) && views.size() == n;
            for (size_t i = 0; i < n; ++i) {
                TSortKey& key = keys[i * width + k];
                key.IsText = inPlace;
                if (inPlace) {
                    key.Text = views[i];
                    size += key.Text.size();
                } else {
                    GetNodeSortValue(nodes[i], columns[k], key.Value);
                }
            }
        }
        texts.reserve(size);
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
    bool tied = false;
    auto less = [&](uint32_t a, uint32_t b) {
        int c = 0;
        if (OnCompare) {
            OnCompare(this, nodes[a], nodes[b], c);
        } else {
            const TSortKey* ka = &keys[a * width];
            const TSortKey* kb = &keys[b * width];
            for (size_t k = 0; k < width && c == 0; ++k) {
                c = CompareKeys(ka[k], kb[k]);
                if (down[k]) c = -c;
            }
        }
        if (c == 0) {
            tied = true;
            c = tie(a, b);
        }
        return c < 0;
    };
    // A list already in order stays as it is (a reload or a refresh sorts again what mostly
    // stands sorted). Only where the order is strict is that sure: every neighbour differs by
    // its keys, or ties are ranked. Ties asked pair by pair may contradict each other, and a
    // handler's answers may too: those lists are always sorted.
    if (!OnCompare) {
        bool sorted = true;
        for (size_t i = 1; i < n && sorted; ++i) sorted = !less(uint32_t(i), uint32_t(i - 1));
        if (sorted && (!tied || rankState == rkRanked)) {
            ++FSortListsKept;
            return;
        }
        // The text keys side by side, for the many comparisons of the sort.
        for (TSortKey& key : keys)
            if (key.IsText) {
                const size_t at = texts.size();
                texts.append(key.Text);
                key.Text = std::string_view(texts).substr(at, key.Text.size());
            }
    }
    std::vector<uint32_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = uint32_t(i);
    // A merge sort stays inside the list even when a handler's answers contradict each other.
    std::stable_sort(order.begin(), order.end(), less);
    for (size_t i = 0; i < n; ++i) list[i] = nodes[order[i]];
}

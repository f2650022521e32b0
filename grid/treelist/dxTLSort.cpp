// The sort engine of the tree list: sort keys per node, the three comparators and the walk
// over the levels of the tree.

#include "grid/treelist/dxTLSort.h"

#include <cmath>
#include <memory>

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

// The keys of one node: one per sort column, the primary key first.
struct TNodeVariant {
    TdxTreeListNode* Node = nullptr;
    Variant Key;
    bool Descending = false;
    std::unique_ptr<TNodeVariant> Next;
};

}  // namespace

void TCustomdxTreeList::SortNodes(int level, int column, bool descending) {
    TScreen* const screen = Screen;
    const TCursor saved = screen->GetCursor();
    auto restore = OnScopeExit([&] { screen->SetCursor(saved); });
    if (IsShowHourGlass()) screen->SetCursor(crHourGlass);

    // Parents before children; `depth` counts down to the lists that are sorted.
    auto sortLevel = [&](auto& self, TNodeList& list, int depth) -> void {
        if (level < 0 || depth == 0) SortNodeList(list, column, descending);
        if (level >= 0 && depth == 0) return;
        for (TdxTreeListNode* node : list)
            if (node->FChildren) self(self, *node->FChildren, depth - 1);
    };
    BeginUpdate();
    TryFinally([&] { sortLevel(sortLevel, FRoots, level); },
        [&] {
            RefreshVisibleNodes();
            EndUpdate();
        });
}

void TCustomdxTreeList::SortNodeList(TNodeList& list, int column, bool descending) {
    if (list.size() < 2) return;
    const int count = GetSortedColumnCount();
    const bool multi = UseMultiSort(column) && count > 1;
    if (multi) {
        column = GetSortedColumnIndex(0);
        descending = IsSortedColumnDescending(0);
    }
    std::vector<std::unique_ptr<TNodeVariant>> records;
    records.reserve(list.size());
    for (TdxTreeListNode* node : list) {
        auto r = std::make_unique<TNodeVariant>();
        r->Node = node;
        GetNodeSortValue(node, column, r->Key);
        r->Descending = descending;
        if (multi) {
            TNodeVariant* last = r.get();
            for (int i = 1; i < count; ++i) {
                last->Next = std::make_unique<TNodeVariant>();
                last = last->Next.get();
                last->Node = node;
                GetNodeSortValue(node, GetSortedColumnIndex(i), last->Key);
                last->Descending = IsSortedColumnDescending(i);
            }
        }
        records.push_back(std::move(r));
    }

    const bool ansi = IsAnsiSort();
    auto byKeys = [&](const TNodeVariant* r1, const TNodeVariant* r2) {
        for (; r1 && r2; r1 = r1->Next.get(), r2 = r2->Next.get()) {
            const int c = ansi ? dxVarCompareAnsi(r1->Key, r2->Key) : dxVarCompare(r1->Key, r2->Key);
            if (c != 0) return r1->Descending ? -c : c;
        }
        return 0;
    };
    auto compare = [&](const std::unique_ptr<TNodeVariant>& r1, const std::unique_ptr<TNodeVariant>& r2) {
        int c = 0;
        if (OnCompare) OnCompare(this, r1->Node, r2->Node, c);
        else c = byKeys(r1.get(), r2.get());
        if (c == 0) c = CompareEqualNodes(r1->Node, r2->Node);
        return c < 0;
    };
    // A merge sort stays inside the list even when a handler's answers contradict each other.
    std::stable_sort(records.begin(), records.end(), compare);
    for (size_t i = 0; i < records.size(); ++i) list[i] = records[i]->Node;
}

/*
 * Tests the pointer list through its public operations, using as items the addresses of slots in
 * one fixed array of eight ints. Contents maps a list back to slot indexes, with -1 for null, so
 * each result can be compared with a plain vector. Most tests are tables of cases, and each case
 * starts from a fresh list built by Fill. The cases cover editing, search, range errors and their
 * messages, capacity growth and release, and sorting with both consistent and inconsistent
 * comparators.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/classes/List.h"
#include "platform/rtl/Exceptions.h"

namespace {

// Static storage keeps every item pointer valid for the whole run. Each slot's value equals its
// index, so CompareInts orders items the same way their indexes sort.
int values[8] = {0, 1, 2, 3, 4, 5, 6, 7};
// No bounds check: callers must pass 0..7, which is why the loops below use i % 8.
void* P(int i) { return &values[i]; }

// The list's items as the indexes of `values`, -1 for nullptr.
std::vector<int> Contents(const TList& list) {
    std::vector<int> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.Items(i) ? int(static_cast<int*>(list.Items(i)) - values) : -1);
    return out;
}

void Fill(TList& list, std::initializer_list<int> items) {
    // A negative entry adds nullptr, so {3, -1} gives P(3) followed by a null item.
    for (int i : items) list.Add(i < 0 ? nullptr : P(i));
}

// Both operands are 0..7, so the difference cannot overflow; its sign gives the three-way order.
int CompareInts(void* a, void* b) { return *static_cast<int*>(a) - *static_cast<int*>(b); }

}  // namespace

TEST(List, ClassNameIsVisibleToScripts) {
    TList list;
    EXPECT_EQ(list.ClassName(), "TList");
    EXPECT_EQ(list.ClassParent(), TObject::StaticClass());
}

TEST(List, EditingOperations) {
    struct Case {
        const char* name;
        std::function<void(TList&)> edit;
        std::vector<int> expected;
    };
    // Every case edits {0,1,2,3}. Insert at index 4 (equal to Count) appends. Remove returns the
    // index it took the item from, or -1 with the list unchanged. Move lifts the item out and
    // reinserts it at the target, so Move(0, 2) gives {1,2,0,3}.
    const Case cases[] = {
        {"insert at front", [](TList& l) { l.Insert(0, P(7)); }, {7, 0, 1, 2, 3}},
        {"insert at end", [](TList& l) { l.Insert(4, P(7)); }, {0, 1, 2, 3, 7}},
        {"delete middle", [](TList& l) { l.Delete(1); }, {0, 2, 3}},
        {"remove answers index", [](TList& l) { EXPECT_EQ(l.Remove(P(2)), 2); }, {0, 1, 3}},
        {"remove absent", [](TList& l) { EXPECT_EQ(l.Remove(P(7)), -1); }, {0, 1, 2, 3}},
        {"move forward", [](TList& l) { l.Move(0, 2); }, {1, 2, 0, 3}},
        {"move backward", [](TList& l) { l.Move(3, 0); }, {3, 0, 1, 2}},
        {"exchange", [](TList& l) { l.Exchange(0, 3); }, {3, 1, 2, 0}},
        {"set item", [](TList& l) { l.SetItems(2, P(5)); }, {0, 1, 5, 3}},
        {"pack",
            [](TList& l) {
                // After these two steps the list is {0,null,2,3,null}; Pack drops both nulls and
                // keeps the rest in order.
                l.SetItems(1, nullptr);
                l.Add(nullptr);
                l.Pack();
            },
            {0, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TList list;
        Fill(list, {0, 1, 2, 3});
        c.edit(list);
        EXPECT_EQ(Contents(list), c.expected);
    }
}

TEST(List, IndexOfFindsFirstOccurrence) {
    TList list;
    // P(3) occurs at 0 and 2, so the first match, 0, is expected; nullptr is an ordinary
    // searchable value found at 3.
    Fill(list, {3, 1, 3, -1});
    EXPECT_EQ(list.IndexOf(P(3)), 0);
    EXPECT_EQ(list.IndexOf(nullptr), 3);
    EXPECT_EQ(list.IndexOf(P(6)), -1);
}

TEST(List, OutOfRangeIndexRaisesListErrorAndChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(TList&)> op;
        const char* message;
    };
    // On a three-item list, access indexes run 0..2 and Insert accepts 0..3; each message carries
    // the offending index. Move is checked on both its source and its target.
    const Case cases[] = {
        {"Items(-1)", [](TList& l) { l.Items(-1); }, "Index seznamu je mimo rozsah (-1)."},
        {"Items(Count)", [](TList& l) { l.Items(3); }, "Index seznamu je mimo rozsah (3)."},
        {"SetItems", [](TList& l) { l.SetItems(5, nullptr); }, "Index seznamu je mimo rozsah (5)."},
        {"Insert past end", [](TList& l) { l.Insert(4, P(0)); }, "Index seznamu je mimo rozsah (4)."},
        {"Delete", [](TList& l) { l.Delete(3); }, "Index seznamu je mimo rozsah (3)."},
        {"Move to", [](TList& l) { l.Move(0, 3); }, "Index seznamu je mimo rozsah (3)."},
        {"Move from", [](TList& l) { l.Move(-2, 0); }, "Index seznamu je mimo rozsah (-2)."},
        {"Exchange", [](TList& l) { l.Exchange(0, 9); }, "Index seznamu je mimo rozsah (9)."},
        {"Last of empty",
            [](TList& l) {
                l.Clear();
                // On an empty list Last reports index -1, which is Count - 1.
                l.Last();
            },
            "Index seznamu je mimo rozsah (-1)."},
        {"capacity below count", [](TList& l) { l.SetCapacity(2); }, "List capacity out of bounds (2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TList list;
        Fill(list, {0, 1, 2});
        try {
            c.op(list);
            ADD_FAILURE() << "no exception";
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // The Last case empties the list itself; every other refused operation must leave {0,1,2}
        // intact.
        if (list.Count() != 0) {
            EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 2}));
        }
    }
}

TEST(List, CapacityGrowsAheadOfCountAndClearReleasesIt) {
    TList list;
    EXPECT_EQ(list.Capacity(), 0);
    list.Add(P(0));
    EXPECT_GE(list.Capacity(), 1);
    // An explicit capacity is taken exactly; the 200 adds that follow push Count to 201, past 100,
    // so the list must grow again.
    list.SetCapacity(100);
    EXPECT_EQ(list.Capacity(), 100);
    for (int i = 0; i < 200; ++i) list.Add(P(i % 8));
    EXPECT_GE(list.Capacity(), list.Count());
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Clear gives the storage back, not just the count.
    EXPECT_EQ(list.Capacity(), 0);
}

TEST(List, SortOrdersByComparator) {
    // The inputs cover empty, single, already ordered, reversed and duplicate-heavy lists.
    const std::vector<std::vector<int>> inputs = {
        {},
        {5},
        {1, 0},
        {7, 3, 5, 1, 6, 0, 2, 4},
        {2, 2, 1, 1, 0, 0},
        {0, 1, 2, 3, 4, 5, 6, 7},
        {7, 6, 5, 4, 3, 2, 1, 0},
    };
    for (const auto& input : inputs) {
        TList list;
        for (int i : input) list.Add(P(i));
        list.Sort(CompareInts);
        std::vector<int> expected = input;
        // Because each value equals its index, sorting the indexes directly gives the expected
        // order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Contents(list), expected);
    }
}

// A comparator that is no order at all must neither crash nor lose or duplicate items.
TEST(List, SortSurvivesInconsistentComparators) {
    // Each comparator is a lambda stored as TListSortCompare; the third keeps its own mutable seed
    // between calls.
    const std::vector<std::pair<const char*, TListSortCompare>> comparators = {
        {"always less", [](void*, void*) { return -1; }},
        {"always greater", [](void*, void*) { return 1; }},
        {"random",
            [n = 12345u](void*, void*) mutable {
                n = n * 1103515245u + 12345u;
                // n >> 16 is at most 65535 and never negative, so % 3 gives 0..2 and the result is
                // -1, 0 or 1.
                return int(n >> 16) % 3 - 1;
            }},
    };
    for (const auto& [name, cmp] : comparators) {
        SCOPED_TRACE(name);
        TList list;
        // 200 items with each index 0..7 appearing 25 times, so lost or duplicated items change
        // the multiset.
        for (int i = 0; i < 200; ++i) list.Add(P(i % 8));
        list.Sort(cmp);
        std::vector<int> got = Contents(list);
        // Both sides are sorted before comparison, so only the content is checked, not the order
        // the bad comparator produced.
        std::sort(got.begin(), got.end());
        std::vector<int> expected;
        for (int i = 0; i < 200; ++i) expected.push_back(i % 8);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
}

// The order in which the rows a filter shows again go back among the rows it kept: by load
// order, with a card added since the last read staying just above the row it was inserted above.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/dbgrid/dxDBGridLoadOrderPrivate.h"

namespace {

// A row is a letter and its place in the last read ("c2"); a card added since the read has a
// place after every read one ("n7").
int LoadOrderOf(const std::string& row) { return std::stoi(row.substr(1)); }

using TRows = std::vector<std::string>;

TEST(LoadOrderMergeTest, RestoredRowsGoBackByLoadOrderAroundTheListed) {
    struct TCase {
        const char* Name;
        TRows Listed;  // top to bottom
        TRows Restored;  // as the filter gives them back
        TRows Expected;
    };
    const TCase cases[] = {
        {"nothing at all", {}, {}, {}},
        {"nothing hidden", {"a0", "b1", "c2"}, {}, {"a0", "b1", "c2"}},
        {"nothing hidden, an added card above a row", {"a0", "n5", "b1"}, {}, {"a0", "n5", "b1"}},
        {"everything hidden, given back in any order", {}, {"c2", "a0", "b1"}, {"a0", "b1", "c2"}},
        {"several hidden runs", {"b1", "d3", "g6"}, {"h7", "e4", "a0", "f5", "c2"},
            {"a0", "b1", "c2", "d3", "e4", "f5", "g6", "h7"}},
        {"all restored above the listed", {"c2", "d3"}, {"b1", "a0"}, {"a0", "b1", "c2", "d3"}},
        {"all restored below the listed", {"a0", "b1"}, {"d3", "c2"}, {"a0", "b1", "c2", "d3"}},
        {"an added card above a listed row", {"a0", "n5", "c2", "d3"}, {"e4", "b1"},
            {"a0", "b1", "n5", "c2", "d3", "e4"}},
        {"an added card at the end", {"a0", "c2", "n5"}, {"d3", "b1"}, {"a0", "b1", "c2", "d3", "n5"}},
        {"an added card above the top row", {"n5", "b1", "d3"}, {"c2", "a0"}, {"a0", "n5", "b1", "c2", "d3"}},
        {"two added cards in a run", {"a0", "n5", "m6", "c2"}, {"b1"}, {"a0", "b1", "n5", "m6", "c2"}},
        {"two added cards in two places", {"n5", "b1", "m6", "d3"}, {"e4", "c2", "a0"},
            {"a0", "n5", "b1", "c2", "m6", "d3", "e4"}},
        {"an added card above one added at the end", {"a0", "m6", "n5"}, {"b1"}, {"a0", "b1", "m6", "n5"}},
        {"an added card whose row below was hidden since", {"a0", "n5", "d3"}, {"c2", "b1"},
            {"a0", "b1", "c2", "n5", "d3"}},
        {"a restored row of a listed row's place goes below it", {"a1", "c3"}, {"b1"}, {"a1", "b1", "c3"}},
        {"restored rows of one place keep the order given", {"a0", "d3"}, {"c2", "b2"}, {"a0", "c2", "b2", "d3"}},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        EXPECT_EQ(dxMergeByLoadOrder(k.Listed, k.Restored, LoadOrderOf), k.Expected);
    }
}

}  // namespace

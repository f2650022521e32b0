#pragma once
// Where the rows a filter shows again go among the rows it kept (dxDBGridFilterNodes.cpp): a
// function of the rows' load order alone, so that it is tested apart from the tree.

#include <algorithm>
#include <cstddef>
#include <vector>

// The rows of one parent after a filter change. listed: the rows the filter keeps, top to
// bottom as they stand; restored: the rows it shows again, in any order; loadOrder(row): the
// row's place in the last read of the table (a row added since then has a place after every
// read one). Answers every row of both once, in this order:
//   - a listed row with no listed row below it earlier in load order (a row in load order)
//     keeps its place among the listed;
//   - a restored row goes just above the first listed row in load order that is later than it
//     (after one of the same place), or at the end; restored rows of the same place keep the
//     order they were given in;
//   - a listed row out of load order (a card added since the read, standing where it was
//     inserted) stays just above the listed row in load order below it, and the restored rows
//     that go above that row go above it too.
// Sound: the card added since the read stays just above the row it was inserted above, and
// the restored rows go back between the others by load order. Merged as if the whole list
// were in load order, every row below the added card would come after all the restored ones.
template <class TRow, class TLoadOrder>
std::vector<TRow> dxMergeByLoadOrder(
    const std::vector<TRow>& listed, std::vector<TRow> restored, TLoadOrder loadOrder) {
    auto earlier = [&loadOrder](const TRow& a, const TRow& b) { return loadOrder(a) < loadOrder(b); };
    std::stable_sort(restored.begin(), restored.end(), earlier);
    // Out of load order: a row below is earlier. The last row never is.
    std::vector<bool> outOfOrder(listed.size(), false);
    const TRow* earliestBelow = nullptr;
    for (size_t i = listed.size(); i-- > 0;) {
        if (earliestBelow && earlier(*earliestBelow, listed[i])) outOfOrder[i] = true;
        else earliestBelow = &listed[i];
    }
    std::vector<TRow> merged;
    merged.reserve(listed.size() + restored.size());
    auto next = restored.begin();
    size_t waiting = 0;  // the first listed row not yet placed: rows out of order wait for the next in order
    for (size_t i = 0; i < listed.size(); ++i) {
        if (outOfOrder[i]) continue;
        for (; next != restored.end() && earlier(*next, listed[i]); ++next) merged.push_back(*next);
        merged.insert(merged.end(), listed.begin() + std::ptrdiff_t(waiting), listed.begin() + std::ptrdiff_t(i) + 1);
        waiting = i + 1;
    }
    merged.insert(merged.end(), next, restored.end());
    return merged;
}

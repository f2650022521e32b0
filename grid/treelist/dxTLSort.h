#pragma once
// Comparison routines of the tree list's sort engine (TCustomdxTreeList::SortNodes in
// dxTLSort.cpp) and of the selected-rows text. Each answers below 0, 0 or above 0 and never
// a difference that could overflow.

#include "grid/treelist/dxTLNode.h"
#include "platform/rtl/Variant.h"

// A total order over sort keys of every kind, so that any mix of keys in one column sorts
// without contradiction: Null first, then Empty, Booleans (False before True), numbers
// (integers, floats, currency and dates compared by value; NaN after every number), texts (the
// locale's case-sensitive order) and last the values that have no order (arrays, objects),
// which are all equal to one another. Keys of two different groups order by their group.
int dxVarCompare(const Variant& a, const Variant& b);

// The locale's case-sensitive comparison when both keys are texts, else dxVarCompare.
int dxVarCompareAnsi(const Variant& a, const Variant& b);

// Tree order of two nodes of one tree: an ancestor comes before its descendants, otherwise the
// positions of the two branches under their nearest common parent decide.
int dxCompareNodePositions(const TdxTreeListNode* node1, const TdxTreeListNode* node2);

inline int dxCompareIntegers(int a, int b) noexcept { return (a > b) - (a < b); }

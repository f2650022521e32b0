#pragma once
// State the data-aware grid keeps between two events, shared by the files of this folder only.

#include <cstdint>
#include <vector>

class TCustomdxTreeList;
class TdxTreeListNode;
class Variant;

// The grid's record nodes by whole-number key, so that following the dataset's record does not
// walk every node (dxDBGridRefresh.cpp). It answers only for what it is sure of:
//   - it is built from the tree as it stands and trusted only while the tree list's nodes stamp
//     (GetNodesStamp) has not moved: every node added, freed, moved or re-keyed moves it, so a
//     freed node is never handed back;
//   - it is built on the second lookup after a change, never on the first: a change followed by
//     one lookup (a reload, then the focus set) costs the walk it always did and nothing more;
//   - a key two record nodes share, a key that is no whole number, or a grid with any such key
//     is left to the walk, which finds the first in tree order;
//   - a node it gives is checked to be a record node with that key, and a key it lacks is
//     searched by the walk too, so a key written past the stamp can cost time, never a wrong row.
// The same stored value: the same kind and value (texts byte for byte). Kinds that need more
// than that to compare count as different. A node's key compared so stays the same key for
// every lookup.
bool SameStoredValue(const Variant& a, const Variant& b);

class TdxDBGridKeyIndex {
public:
    // True with node set (a record node with that key) when the index can answer; false when
    // the caller has to walk the tree.
    bool Find(const TCustomdxTreeList& tree, const Variant& key, TdxTreeListNode*& node);
    // Forgets every node (the memory too).
    void Clear() noexcept;

    // Key as a whole number, when it is one of the whole-number kinds (for keys of those kinds,
    // equal numbers are equal keys).
    static bool WholeNumber(const Variant& key, int64_t& value);

private:
    struct TSlot {
        int64_t Key = 0;
        TdxTreeListNode* Node = nullptr;  // nullptr: the slot is free
        bool Shared = false;  // two or more record nodes carry the key
    };

    void Build(const TCustomdxTreeList& tree);
    TSlot* Slot(int64_t key) noexcept;

    std::vector<TSlot> FSlots;  // open addressing, a power of two in size
    uint64_t FBuiltAt = 0;  // the nodes stamp the slots were built at
    uint64_t FAskedAt = 0;  // the nodes stamp of the last lookup that walked instead of building
    bool FBuilt = false;
    bool FAsked = false;
    bool FUsable = false;  // every keyed record node had a whole-number key
};

// The display-order cache of the tree list. Display order is depth-first pre-order through the
// root list, entering a node's children only while the node is expanded. The cache keeps every
// node in display order (TdxTreeListDisplayOrder::Nodes), and each node in it carries its own position
// there (FDisplayHint), so that a node's display index is one look away: a node stands in the
// cache exactly when the entry its position names is the node itself. Every change of the cache
// renumbers the nodes it moved.
// A single node added or removed outside an update bracket changes the cache in place; anything
// else rebuilds it. While the cache is empty every query walks the tree and gives the same answer.

#include <algorithm>

#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLPrivate.h"

bool TCustomdxTreeList::IsVisibleCacheValid() const noexcept {
    return !FPrivate->Order.Nodes.empty() && !IsDestroying();
}

void TCustomdxTreeList::RenumberCacheFrom(size_t first) {
    for (size_t i = first; i < FPrivate->Order.Nodes.size(); ++i) FPrivate->Order.Nodes[i]->FDisplayHint = int(i);
}

void TCustomdxTreeList::ClearCaches() {
    FFocusedAbsoluteColumn = -1;  // cheap to recompute, and a column move must never leave it stale
    if (FPrivate->Order.ClearLocked) return;
    TdxTreeListDisplayOrder& order = FPrivate->Order;
    if (order.Stashing) {
        if (!order.Nodes.empty()) order.Stashed = std::move(order.Nodes);
    } else if (!order.KeepStash) {
        order.Stashed.clear();
    }
    order.Built = false;
    order.Nodes.clear();
    FFocusedAbsoluteColumn = -1;
    ResetNodeHeights();
}

void TCustomdxTreeList::ResetNodeHeights() {
    if (FClearingNodes || IsDestroying()) return;
    // Every node compares its stamp with this one, so no node is visited. (0 is the stamp of a
    // node that never stored a height.)
    if (++FHeightStamp == 0) FHeightStamp = 1;
}

void TCustomdxTreeList::RefreshVisibleNodes() {
    if (!FPrivate->Order.PendingNode) RebuildVisibleCache();
    else if (FPrivate->Order.PendingVisible && IsVisibleCacheValid()) {
        if (FPrivate->Order.PendingRemoval) CacheRemove(FPrivate->Order.PendingNode);
        else CacheInsert(FPrivate->Order.PendingNode);
    }
    if (!FPrivate->Order.ClearLocked && IsRowAutoHeight()) ResetNodeHeights();
    FPrivate->Order.Built = true;
}

void TCustomdxTreeList::UpdateVisibleNode(TdxTreeListNode* node, bool visible, bool removal) {
    FPrivate->Order.PendingNode = node;
    FPrivate->Order.PendingVisible = FPrivate->Order.PendingVisible || visible;
    FPrivate->Order.PendingRemoval = removal;
    auto reset = [this] {
        FPrivate->Order.PendingNode = nullptr;
        FPrivate->Order.PendingVisible = false;
    };
    try {
        RefreshVisibleNodes();
    } catch (...) {
        reset();
        throw;
    }
    reset();
}

void TCustomdxTreeList::RebuildVisibleCache() {
    FPrivate->Order.Stashed.clear();
    FPrivate->Order.Nodes.clear();
    FPrivate->Order.Nodes.reserve(FRoots.size());
    // An explicit stack: a deep tree must not exhaust the call stack.
    std::vector<std::pair<const TNodeList*, size_t>> stack;
    if (!FRoots.empty()) stack.emplace_back(&FRoots, 0);
    while (!stack.empty()) {
        auto& [list, at] = stack.back();
        if (at == list->size()) {
            stack.pop_back();
            continue;
        }
        TdxTreeListNode* node = (*list)[at++];
        node->FDisplayHint = int(FPrivate->Order.Nodes.size());
        FPrivate->Order.Nodes.push_back(node);
        if (node->FExpanded && node->FChildren && !node->FChildren->empty())
            stack.emplace_back(node->FChildren.get(), 0);
    }
}

int TCustomdxTreeList::CachedIndexOf(const TdxTreeListNode* node) const {
    const int at = node->FDisplayHint;
    return at >= 0 && at < int(FPrivate->Order.Nodes.size()) && FPrivate->Order.Nodes[size_t(at)] == node ? at : -1;
}

namespace {
// The first node after node's subtree in pre-order: the next sibling of the node or of its
// nearest ancestor that has one.
TdxTreeListNode* FollowingSubtree(const TdxTreeListNode* node) {
    for (const TdxTreeListNode* n = node; n; n = n->GetParent())
        if (TdxTreeListNode* s = n->GetNextSibling()) return s;
    return nullptr;
}
}  // namespace

void TCustomdxTreeList::CacheInsert(TdxTreeListNode* node) {
    TdxTreeListNode* const following = FollowingSubtree(node);
    int at = following ? CachedIndexOf(following) : -1;
    if (at < 0) at = int(FPrivate->Order.Nodes.size());
    FPrivate->Order.Nodes.insert(FPrivate->Order.Nodes.begin() + at, node);
    RenumberCacheFrom(size_t(at));
    // The parent's previous last child may have drawn what now belongs to the new last child.
    if (TdxTreeListNode* parent = node->GetParent(); parent && parent->Count() > 1 && parent->GetLastChild() == node)
        parent->Items(parent->Count() - 2)->ResetCachedHeight();
}

void TCustomdxTreeList::CacheRemove(TdxTreeListNode* node) {
    const int at = CachedIndexOf(node);
    if (at < 0) return;
    FPrivate->Order.Nodes.erase(FPrivate->Order.Nodes.begin() + at);
    node->FDisplayHint = -1;
    RenumberCacheFrom(size_t(at));
}

void TCustomdxTreeList::CacheChangedWhileLocked() {
    // Sound: a cache rebuilt inside an update bracket (a node move does that) would
    // otherwise answer from the old tree after any later change inside the same bracket, and
    // keep rows of freed nodes. Emptying it makes the queries walk until the bracket closes.
    if ((!FPrivate->Order.Nodes.empty() || !FPrivate->Order.Stashed.empty()) && !FPrivate->Order.ClearLocked)
        ClearCaches();
}

void TCustomdxTreeList::DropSubtreeFromCache(TdxTreeListNode* node) {
    // Sound: the rows of a subtree leave the cache with their top node. Its children,
    // freed first, are told to the owner as not visible (their parent is going), so the cache
    // would otherwise keep entries of freed nodes.
    if (!node->FExpanded || !node->Count() || FLockUpdate != 0 || !IsVisibleCacheValid()) return;
    const int at = CachedIndexOf(node);
    if (at < 0) return;
    TdxTreeListNode* const following = FollowingSubtree(node);
    int end = following ? CachedIndexOf(following) : -1;
    if (end < 0) end = int(FPrivate->Order.Nodes.size());
    const int first = at + 1, count = end - first;
    if (count <= 0) return;
    FPrivate->Order.Nodes.erase(FPrivate->Order.Nodes.begin() + first, FPrivate->Order.Nodes.begin() + end);
    RenumberCacheFrom(size_t(first));
}

// --- queries -------------------------------------------------------------------------------------

int TCustomdxTreeList::GetAbsoluteCount() const {
    if (IsVisibleCacheValid()) return int(FPrivate->Order.Nodes.size());
    int count = 0;
    for (const TdxTreeListNode* n = GetFirstNode(); n; n = WalkNextVisible(n)) ++count;
    return count;
}

int TCustomdxTreeList::GetNodeAbsoluteIndex(const TdxTreeListNode* node) const {
    if (!node || FRoots.empty()) return -1;
    if (IsVisibleCacheValid()) return CachedIndexOf(node);
    return WalkIndexOf(node);
}

int TCustomdxTreeList::WalkIndexOf(const TdxTreeListNode* node) const {
    if (!node->IsVisible()) return -1;
    int index = 0;
    for (const TdxTreeListNode* n = GetFirstNode(); n; n = WalkNextVisible(n), ++index)
        if (n == node) return index;
    return -1;
}

TdxTreeListNode* TCustomdxTreeList::GetAbsoluteNode(int index) const {
    if (index < 0) return nullptr;
    if (IsVisibleCacheValid())
        return index < int(FPrivate->Order.Nodes.size()) ? FPrivate->Order.Nodes[size_t(index)] : nullptr;
    TdxTreeListNode* n = GetFirstNode();
    for (int i = 0; n && i < index; ++i) n = WalkNextVisible(n);
    return n;
}

TdxTreeListNode* TCustomdxTreeList::WalkNextVisible(const TdxTreeListNode* node) {
    if (node->FExpanded && node->Count()) return node->GetFirstChild();
    return FollowingSubtree(node);
}

TdxTreeListNode* TCustomdxTreeList::GetNextVisibleNode(const TdxTreeListNode* node) const {
    if (!node) return nullptr;
    if (IsVisibleCacheValid()) {
        const int at = CachedIndexOf(node);
        if (at >= 0)
            return at + 1 < int(FPrivate->Order.Nodes.size()) ? FPrivate->Order.Nodes[size_t(at) + 1] : nullptr;
    }
    return WalkNextVisible(node);
}

TdxTreeListNode* TCustomdxTreeList::GetPrevVisibleNode(const TdxTreeListNode* node) const {
    if (!node) return nullptr;
    if (IsVisibleCacheValid()) {
        const int at = CachedIndexOf(node);
        if (at >= 0) return at > 0 ? FPrivate->Order.Nodes[size_t(at) - 1] : nullptr;
    }
    TdxTreeListNode* p = node->GetPrevSibling();
    if (!p) return node->GetParent();
    while (p->FExpanded && p->Count()) p = p->GetLastChild();
    return p;
}

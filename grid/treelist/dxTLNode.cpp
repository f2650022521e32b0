/*
 * Keeps the nodes of the tree list as a tree of parent pointers and child vectors, with the roots
 * in the owner's FRoots. It builds, moves, expands, walks and deletes nodes, and tells the owner
 * of each change so it can refresh its caches and display. A node's place in its sibling vector is
 * found through a remembered position hint, which walks and scans refresh, so sibling steps rarely
 * search. Moves and recursive expansion run inside BeginUpdate/EndUpdate brackets. Text nodes keep
 * their column texts in TdxNodeStrings: one block holding a table of 32-bit end offsets followed
 * by the joined bytes.
 */
#include "grid/treelist/dxTLNode.h"

#include <algorithm>
#include <cassert>

#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLStrings.h"
#include "platform/rtl/ScopeGuard.h"

KAROMIL_IMPLEMENT_CLASS(TdxTreeListNode, TObject)
KAROMIL_IMPLEMENT_CLASS(TdxTreeListTextNode, TdxTreeListNode)

TdxTreeListNode::TdxTreeListNode(TCustomdxTreeList* owner) : FOwner(owner) {
    // Every node needs an owner, because all its computed properties go through it.
    if (!owner) throw EInvaliddxTreeListOperation(dxTLLoadStr(dxSInvalidOwner));
}

TdxTreeListNode::~TdxTreeListNode() = default;

// Deletes the subtree first and unlinks the node from its parent's children or the root list. It
// then reports to the owner with the neighbours captured before unlinking. No pointer to the node
// may be used after the call.
void TdxTreeListNode::Delete() {
    // The owner hears of the node while it is still whole (its data readable by OnDeletion);
    // the memory goes last, on every path.
    auto free = OnScopeExit([this] { delete this; });
    TCustomdxTreeList* const owner = FOwner;
    // Children deleted below read this flag to learn that their parent is going too.
    FDeleting = true;
    if (!owner->IsClearingNodes()) owner->DropSubtreeFromCache(this);
    DeleteChildren();

    // While the owner clears every node, no neighbours are collected and the owner gets null
    // neighbours.
    const bool clearing = owner->IsClearingNodes();
    TdxTreeListNode* prev = nullptr;
    TdxTreeListNode* nextVisible = nullptr;
    bool isLast = false, wasVisible = false;
    if (!clearing) {
        prev = GetPrevSibling();
        if (!prev) prev = FParent;
        nextVisible = owner->GetNextVisibleNode(this);
        isLast = IsLast();
        // A row under a parent that is itself going is no row of its own any more.
        wasVisible = IsVisible() && !(FParent && FParent->FDeleting);
    }

    if (FParent) {
        TNodeList& list = *FParent->FChildren;
        list.erase(list.begin() + PositionIn(list));
        // When the last child leaves, the parent drops its empty vector, asks the owner for
        // HasChildren and collapses.
        if (list.empty()) FParent->ChildListEmptied();
    } else if (!clearing) {
        // While the owner clears all nodes it has emptied its root list itself; a node kept
        // outside the tree stands in no list.
        TNodeList& list = owner->FRoots;
        if (const int at = PositionIn(list); at >= 0) list.erase(list.begin() + at);
    }
    owner->NodeDeleted(this, prev, nextVisible, isLast, wasVisible);
}

// --- computed properties -------------------------------------------------------------------------

TdxTreeListNode* TdxTreeListNode::Items(int index) const noexcept {
    // An out-of-range index gives null.
    return index >= 0 && index < Count() ? (*FChildren)[size_t(index)] : nullptr;
}

TdxTreeListNode::TNodeList& TdxTreeListNode::SiblingList() const {
    return FParent ? *FParent->FChildren : FOwner->FRoots;
}

// Tries the hint, then the front and the back. Otherwise it scans the whole list, renumbering
// every node's hint, so later lookups of its siblings hit at once. Returns -1 when absent.
// Example: after the first of 5 siblings is erased, the new first is found by the front check.
int TdxTreeListNode::PositionIn(const TNodeList& list) const {
    const int n = int(list.size());
    const int h = FPositionHint;
    if (h >= 0 && h < n && list[size_t(h)] == this) return h;
    // Removals from the front and appends at the back are the common changes.
    if (n > 0 && list.front() == this) return FPositionHint = 0;
    if (n > 0 && list.back() == this) return FPositionHint = n - 1;
    int found = -1;
    for (int i = 0; i < n; ++i) {
        list[size_t(i)]->FPositionHint = i;
        if (list[size_t(i)] == this) found = i;
    }
    return found;
}

int TdxTreeListNode::Index() const { return PositionIn(SiblingList()); }

// Roots are at level 0.
int TdxTreeListNode::Level() const noexcept {
    int level = 0;
    for (const TdxTreeListNode* p = FParent; p; p = p->FParent) ++level;
    return level;
}

int TdxTreeListNode::AbsoluteIndex() const { return FOwner->GetNodeAbsoluteIndex(this); }

// True when every ancestor is expanded, so a root is always visible.
bool TdxTreeListNode::IsVisible() const noexcept {
    for (const TdxTreeListNode* p = FParent; p; p = p->FParent)
        if (!p->FExpanded) return false;
    return true;
}

bool TdxTreeListNode::IsLast() const {
    const TNodeList& list = SiblingList();
    return !list.empty() && list.back() == this;
}

int TdxTreeListNode::ImageIndex() const { return FOwner->GetNodeImageIndex(const_cast<TdxTreeListNode*>(this)); }
int TdxTreeListNode::SelectedIndex() const { return FOwner->GetNodeSelectedIndex(const_cast<TdxTreeListNode*>(this)); }
int TdxTreeListNode::StateIndex() const { return FOwner->GetNodeStateIndex(const_cast<TdxTreeListNode*>(this)); }

Variant TdxTreeListNode::Values(int column) const {
    Variant v;
    FOwner->GetNodeValue(const_cast<TdxTreeListNode*>(this), column, v);
    return v;
}

std::string TdxTreeListNode::Strings(int column) const {
    std::string text;
    FOwner->GetNodeString(const_cast<TdxTreeListNode*>(this), column, text);
    return text;
}

void TdxTreeListNode::SetStrings(int column, const std::string& text) { FOwner->SetNodeString(this, column, text); }

bool TdxTreeListNode::Focused() const { return FOwner->GetFocusedNode() == this; }

void TdxTreeListNode::SetFocused(bool value) {
    if (value == Focused()) return;
    // Focusing keeps the owner's current column and scrolls the node into view.
    FOwner->FocusNodeColumn(value ? this : nullptr, FOwner->GetFocusedColumn(), true);
}

bool TdxTreeListNode::Selected() const {
    // Without multi-select the selected node is the focused one.
    if (!FOwner->IsMultiSelect()) return Focused();
    return FOwner->IsNodeSelected(const_cast<TdxTreeListNode*>(this));
}

void TdxTreeListNode::SetSelected(bool value) { FOwner->SetNodeSelected(this, value); }

void TdxTreeListNode::SetHasChildren(bool value) {
    if (value == FHasChildren) return;
    // A node with children keeps the flag: false on a node with 3 children leaves it true, though
    // the owner is still notified and the node repainted.
    FHasChildren = value || Count() > 0;
    FOwner->NodesChanged();
    FOwner->InvalidateNode(this, false);
}

// --- building ------------------------------------------------------------------------------------

TdxTreeListNode* TdxTreeListNode::InsertChild(TdxTreeListNode* before) {
    // Creates the node through the owner. It is inserted before `before` when that is a child of
    // this node, and appended otherwise; NodeAdded reports it.
    TdxTreeListNode* node = FOwner->CreateNode();
    node->FParent = this;
    if (!FChildren) {
        FChildren = std::make_unique<TNodeList>();
        FChildren->push_back(node);
    } else {
        const int at = before && before->FParent == this ? before->PositionIn(*FChildren) : -1;
        if (at >= 0) FChildren->insert(FChildren->begin() + at, node);
        else FChildren->push_back(node);
    }
    SetHasChildren(true);
    FOwner->NodeAdded(node);
    return node;
}

void TdxTreeListNode::AddToRootList() {
    // Appends without NodeAdded. The owner forgets its sort order, marks the nodes changed and
    // notes a change made during an update.
    FOwner->FRoots.push_back(this);
    FOwner->ForgetSortOrder();
    FOwner->NodesChanged();
    FOwner->CacheChangedWhileLocked();
}

void TdxTreeListNode::MoveRootTo(int rootIndex, TdxTreeListNode* newParent) {
    TNodeList& roots = FOwner->FRoots;
    // The caller passes the node's own root index. The node becomes the last child of newParent,
    // with no events and no bracket.
    assert(rootIndex >= 0 && rootIndex < int(roots.size()) && roots[size_t(rootIndex)] == this);
    roots.erase(roots.begin() + rootIndex);
    if (!newParent->FChildren) newParent->FChildren = std::make_unique<TNodeList>();
    newParent->FChildren->push_back(this);
    newParent->FHasChildren = true;
    FParent = newParent;
    FOwner->ForgetSortOrder();
    FOwner->NodesChanged();
    FOwner->CacheChangedWhileLocked();
}

// Moves all children, in order, to the end of the root list. This node is left childless and
// collapsed, and its HasChildren flag is taken from the owner.
void TdxTreeListNode::MoveChildrenToRoot() {
    if (FChildren) {
        for (TdxTreeListNode* child : *FChildren) {
            child->FParent = nullptr;
            FOwner->FRoots.push_back(child);
        }
        FChildren.reset();
    }
    FHasChildren = FOwner->GetNodeHasChildren(this);
    FExpanded = false;
    FOwner->ForgetSortOrder();
    FOwner->NodesChanged();
    FOwner->StoreFocusedNode(this);
    FOwner->CacheChangedWhileLocked();
}

// --- moving --------------------------------------------------------------------------------------

bool TdxTreeListNode::CanMove(TdxTreeListNode* destination, TdxTreeListNodeAttachMode mode) const {
    // Refuses a move into the node itself or into its own subtree. natAdd and natAddFirst onto
    // itself pass, and keep the node among its siblings.
    if (!destination) return false;
    if (destination == this && (mode == natAddChild || mode == natAddChildFirst || mode == natInsert)) return false;
    return !destination->HasAsParent(this);
}

// FChildren is left as it is, so the whole subtree moves with the node.
void TdxTreeListNode::Detach() {
    FOwner->ForgetSortOrder();
    FOwner->NodesChanged();
    if (FParent) {
        TNodeList& list = *FParent->FChildren;
        list.erase(list.begin() + PositionIn(list));
        if (list.empty()) FParent->ChildListEmptied();
    } else {
        TNodeList& list = FOwner->FRoots;
        list.erase(list.begin() + PositionIn(list));
    }
    FParent = nullptr;
}

void TdxTreeListNode::ChildListEmptied() {
    FChildren.reset();
    SetHasChildren(FOwner->GetNodeHasChildren(this));
    FExpanded = false;
}

// After detaching, the node goes back in relative to destination. natAdd, natAddFirst and
// natInsert place it at the end, the front, or just before destination among destination's
// siblings. The other modes make it the last or first child of destination. TryFinally always
// closes the bracket.
void TdxTreeListNode::MoveTo(TdxTreeListNode* destination, TdxTreeListNodeAttachMode mode) {
    if (!CanMove(destination, mode)) return;
    // Sound: a node moved beside itself (natAdd or natAddFirst onto itself) stays in
    // its own sibling list. Reading the destination's parent after the node has left it would
    // send a child node to the root list.
    TdxTreeListNode* const siblingParent = destination == this ? FParent : nullptr;
    TCustomdxTreeList* const owner = FOwner;
    owner->ForgetSortOrder();
    owner->NodesChanged();
    owner->BeginUpdate();
    TryFinally(
        [&] {
            Detach();
            const bool besideSelf = destination == this;
            if (mode == natAdd || mode == natAddFirst || mode == natInsert) {
                TdxTreeListNode* const parent = besideSelf ? siblingParent : destination->FParent;
                if (parent && !parent->FChildren) parent->FChildren = std::make_unique<TNodeList>();
                TNodeList& list = parent ? *parent->FChildren : owner->FRoots;
                if (mode == natAdd) list.push_back(this);
                else if (mode == natAddFirst) list.push_front(this);
                else list.insert(list.begin() + destination->PositionIn(list), this);
                FParent = parent;
                if (parent) parent->FHasChildren = true;
            } else {
                if (!destination->FChildren) destination->FChildren = std::make_unique<TNodeList>();
                if (mode == natAddChild) destination->FChildren->push_back(this);
                else destination->FChildren->push_front(this);
                FParent = destination;
                destination->FHasChildren = true;
            }
            owner->StoreFocusedNode(this);
            owner->RefreshVisibleNodes();
            MakeVisible();
        },
        [&] { owner->EndUpdate(); });
}

// --- expanding -----------------------------------------------------------------------------------

void TdxTreeListNode::SetExpanded(bool value) {
    // Does nothing for a node without children or an unchanged state. DoExpanding or DoCollapsing
    // can veto the change.
    if (!FHasChildren || value == FExpanded) return;
    bool allow = true;
    if (value) FOwner->DoExpanding(this, allow);
    else FOwner->DoCollapsing(this, allow);
    if (!allow) return;
    if (!value) {
        // When the top row lies inside the subtree being collapsed, this node first becomes the
        // top row, so the view does not start at a row about to hide.
        TdxTreeListNode* const top = FOwner->GetTopVisibleNode();
        if (top && top->HasAsParent(this)) FOwner->SetTopVisibleNode(this);
        TdxTreeListNode* const focused = FOwner->GetFocusedNode();
        if (focused && focused->HasAsParent(this) && !FOwner->CanCollapseFocused(this)) return;
    }
    FExpanded = value;
    if (!FOwner->IsDestroying()) {
        // During an update, rebuilding the visible rows is left to the end of the bracket.
        if (FOwner->IsUpdating()) FOwner->CacheChangedWhileLocked();
        else FOwner->RefreshVisibleNodes();
    }
    FOwner->InvalidateNode(this, true);
    if (value) FOwner->DoExpanded(this);
    else FOwner->DoCollapsed(this);
}

void TdxTreeListNode::Expand(bool recurse) {
    TCustomdxTreeList* const owner = FOwner;
    // A bracket is opened only when none is open, so expanding a whole subtree costs one layout
    // pass. Children are expanded even when this node's expansion was vetoed.
    const bool bracket = !owner->IsUpdating();
    if (bracket) owner->BeginUpdate();
    TryFinally(
        [&] {
            if (!FHasChildren) return;
            SetExpanded(true);
            if (recurse)
                for (int i = 0; i < Count(); ++i) (*FChildren)[size_t(i)]->Expand(true);
        },
        [&] {
            if (bracket) owner->EndUpdate();
        });
}

// --- walking -------------------------------------------------------------------------------------

TdxTreeListNode* TdxTreeListNode::GetFirstChild() const noexcept { return Count() ? FChildren->front() : nullptr; }
TdxTreeListNode* TdxTreeListNode::GetLastChild() const noexcept { return Count() ? FChildren->back() : nullptr; }

TdxTreeListNode* TdxTreeListNode::GetNextSibling() const {
    const TNodeList& list = SiblingList();
    const int i = PositionIn(list);
    if (i < 0 || i + 1 >= int(list.size())) return nullptr;
    TdxTreeListNode* next = list[size_t(i) + 1];
    next->FPositionHint = i + 1;
    return next;
}

TdxTreeListNode* TdxTreeListNode::GetPrevSibling() const {
    const TNodeList& list = SiblingList();
    const int i = PositionIn(list);
    if (i <= 0) return nullptr;
    TdxTreeListNode* prev = list[size_t(i) - 1];
    prev->FPositionHint = i - 1;
    return prev;
}

int TdxTreeListNode::IndexOf(const TdxTreeListNode* child) const {
    if (!FChildren || !child || child->FParent != this) return -1;
    return child->PositionIn(*FChildren);
}

// Gives the next node in tree order: the first child, else the next sibling, else the next sibling
// of the nearest ancestor that has one. It returns null after the last node. Each result gets its
// hint set, so the next step's fast path hits.
TdxTreeListNode* TdxTreeListNode::GetNext() const {
    if (Count()) {
        TdxTreeListNode* first = FChildren->front();
        first->FPositionHint = 0;
        return first;
    }
    // A walk meets siblings in order: the remembered position usually holds.
    const TNodeList& list = SiblingList();
    const size_t h = size_t(FPositionHint);
    // Fast path: when the hint still points at this node, the next sibling is the following entry.
    if (h + 1 < list.size() && list[h] == this) {
        TdxTreeListNode* next = list[h + 1];
        next->FPositionHint = int(h) + 1;
        return next;
    }
    for (const TdxTreeListNode* n = this; n; n = n->FParent)
        if (TdxTreeListNode* s = n->GetNextSibling()) return s;
    return nullptr;
}

// Gives the previous node in tree order: the previous sibling's deepest last descendant, or the
// parent for a first child.
TdxTreeListNode* TdxTreeListNode::GetPrev() const {
    TdxTreeListNode* p = GetPrevSibling();
    if (!p) return FParent;
    while (p->Count()) p = p->FChildren->back();
    return p;
}

TdxTreeListNode* TdxTreeListNode::GetNextVisible() const { return FOwner->GetNextVisibleNode(this); }

TdxTreeListNode* TdxTreeListNode::GetPrevVisible() const { return FOwner->GetPrevVisibleNode(this); }

bool TdxTreeListNode::HasAsParent(const TdxTreeListNode* node) const noexcept {
    if (!node) return false;
    for (const TdxTreeListNode* p = FParent; p; p = p->FParent)
        if (p == node) return true;
    return false;
}

void TdxTreeListNode::MakeVisible() { FOwner->MakeNodeVisible(this); }

void TdxTreeListNode::DeleteChildren() {
    if (!FChildren) return;
    if (FOwner->IsClearingNodes()) {
        // Nobody is told of single nodes while everything goes: free the list in one go.
        std::unique_ptr<TNodeList> children = std::move(FChildren);
        for (TdxTreeListNode* child : *children) {
            // The parent link is cut first, so each child's Delete finds no parent list to remove
            // itself from.
            child->FParent = nullptr;
            child->Delete();
        }
        return;
    }
    // One at a time from the front: each unlinks itself, so the tree stays whole for the
    // handlers of OnDeletion.
    while (FChildren && !FChildren->empty()) FChildren->front()->Delete();
}

// --- text node -----------------------------------------------------------------------------------

int TdxTreeListNode::GetCachedHeight() const noexcept {
    // A cached height counts only while the node's stamp matches the owner's. Bumping the owner's
    // stamp invalidates every node at once, and 0 then reads as not cached.
    return FHeightStamp == FOwner->FHeightStamp ? FCachedHeight : 0;
}

void TdxTreeListNode::SetCachedHeight(int height, int lineCount) noexcept {
    FCachedHeight = height;
    FCachedLineCount = lineCount;
    FHeightStamp = FOwner->FHeightStamp;
}

std::string_view TdxTreeListTextNode::GetString(int column) const {
    // Columns past the stored ones read as empty.
    return column >= 0 && size_t(column) < FStrings.size() ? FStrings[size_t(column)] : std::string_view();
}

void TdxTreeListTextNode::SetString(int column, std::string_view text) {
    if (column < 0) return;
    GetOwner()->ForgetSortOrder();
    // Writing past the end grows the list to column+1 entries, with empty texts in the gap.
    // Setting column 4 on a node holding 2 texts gives a, b, empty, empty, text.
    if (size_t(column) >= FStrings.size()) {
        const size_t old = FStrings.size();
        FStrings.Rebuild(size_t(column) + 1, [&](size_t i) {
            return i < old ? FStrings[i] : i == size_t(column) ? text : std::string_view();
        });
        return;
    }
    FStrings.Set(size_t(column), text);
}

void TdxTreeListTextNode::DeleteString(int column) {
    if (column >= 0 && size_t(column) < FStrings.size()) FStrings.Erase(size_t(column));
}

// --- the texts of a row --------------------------------------------------------------------------

uint32_t TdxNodeStrings::End(size_t index) const noexcept {
    uint32_t end;
    // Reads entry index's end offset from the table at the start of the block. memcpy avoids an
    // unaligned load.
    std::memcpy(&end, FBlock.get() + index * 4, 4);
    return end;
}

std::string_view TdxNodeStrings::operator[](size_t index) const noexcept {
    assert(index < FCount);
    // An entry spans from the previous end, or 0 for the first, to its own end, in the text area
    // after count*4 bytes. Texts "ab", "", "cde" store ends 2, 2, 5 and then "abcde", so entry 2
    // is bytes 2..5.
    const uint32_t from = index == 0 ? 0 : End(index - 1);
    return std::string_view(FBlock.get() + size_t(FCount) * 4 + from, End(index) - from);
}

void TdxNodeStrings::Adopt(std::unique_ptr<char[]> block, size_t count) noexcept {
    FBlock = std::move(block);
    FCount = uint32_t(count);
}

void TdxNodeStrings::Assign(std::string_view bytes, const uint32_t* ends, size_t count) {
    // The ends must be cumulative, with the last equal to bytes.size(). A count of 0 frees the
    // block.
    assert(count == 0 || ends[count - 1] == bytes.size());
    if (count == 0) {
        Adopt(nullptr, 0);
        return;
    }
    // Keeps the offset table plus the text within 32 bits, so every stored end fits a uint32_t.
    if (bytes.size() > UINT32_MAX - count * 4) throw EOutOfMemory("Texty řádku jsou příliš dlouhé");
    std::unique_ptr<char[]> block(new char[count * 4 + bytes.size()]);
    std::memcpy(block.get(), ends, count * 4);
    if (!bytes.empty()) std::memcpy(block.get() + count * 4, bytes.data(), bytes.size());
    Adopt(std::move(block), count);
}

void TdxNodeStrings::resize(size_t count) {
    if (count == FCount) return;
    const size_t old = FCount;
    Rebuild(count, [&](size_t i) { return i < old ? (*this)[i] : std::string_view(); });
}

void TdxNodeStrings::Set(size_t index, std::string_view text) {
    const std::string_view was = (*this)[index];
    // A text of the same length is overwritten in place. Any other length rebuilds the whole
    // block.
    if (was.size() == text.size()) {
        if (!text.empty()) std::memmove(const_cast<char*>(was.data()), text.data(), text.size());
        return;
    }
    Rebuild(FCount, [&](size_t i) { return i == index ? text : (*this)[i]; });
}

void TdxNodeStrings::Erase(size_t index) {
    // Entry i of the result takes old entry i below index and old entry i+1 from index on.
    Rebuild(FCount - 1, [&](size_t i) { return (*this)[i < index ? i : i + 1]; });
}

void TdxNodeStrings::Insert(size_t index, std::string_view text) {
    // Entries from index on shift up by one, with text placed at index.
    Rebuild(FCount + 1, [&](size_t i) { return i < index ? (*this)[i] : i == index ? text : (*this)[i - 1]; });
}

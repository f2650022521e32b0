#pragma once
// The rows of a tree list. TdxTreeListNode is one row: its owner (the tree list), its parent,
// its children and two flags (expanded, shows an expand button). What a row displays and its
// focus and selection live in the owner and are reached through the owner's overridable node
// operations (dxTL.h), so a descendant control keeps cell data as it likes.
// TdxTreeListTextNode is the node of the column-owning control: one string per column and
// three image indexes.
//
// Ownership: a node owns its children (destroying a node destroys its subtree); the owner owns
// the root nodes. Nodes are made by the owner's CreateNode and linked by the operations below;
// never construct and link them by hand. GUI thread only.

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/Object.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"

class TCustomdxTreeList;

// A tree-list operation refused (for instance a node without an owner).
KAROMIL_DECLARE_EXCEPTION(EInvaliddxTreeListOperation, Exception)

// Where MoveTo puts a node, relative to the destination node D.
enum TdxTreeListNodeAttachMode {
    natAdd,  // last entry of D's sibling list
    natAddFirst,  // first entry of D's sibling list
    natAddChild,  // last child of D
    natAddChildFirst,  // first child of D
    natInsert,  // D's sibling list, just before D
};

class TdxTreeListNode : public TObject {
    KAROMIL_CLASS(TdxTreeListNode, TObject)
public:
    // EInvaliddxTreeListOperation (string 38801) for a nil owner.
    explicit TdxTreeListNode(TCustomdxTreeList* owner);

    // Frees the node with its subtree (children first) and tells the owner (NodeDeleted:
    // OnDeletion, focus, top row and cache repair) while the node is still whole. This is the
    // only way a node goes: the destructor is not public.
    void Delete();

    // --- fields
    void* Data = nullptr;  // the node user's; the tree list never touches it

    TCustomdxTreeList* GetOwner() const noexcept { return FOwner; }
    TdxTreeListNode* GetParent() const noexcept { return FParent; }
    bool GetDeleting() const noexcept { return FDeleting; }
    bool GetExpanded() const noexcept { return FExpanded; }
    // Asks OnExpanding/OnCollapsing, which may refuse; see the source for the collapse rules.
    void SetExpanded(bool value);
    bool GetHasChildren() const noexcept { return FHasChildren; }
    // A node with children always keeps its button; a change repaints the row.
    void SetHasChildren(bool value);
    // Row height and text line count as last computed; height 0 means not computed (also after
    // the owner reset every row's height since).
    int GetCachedHeight() const noexcept;
    int GetCachedLineCount() const noexcept { return FCachedLineCount; }
    void SetCachedHeight(int height, int lineCount) noexcept;
    void ResetCachedHeight() noexcept { FCachedHeight = 0; }

    // --- computed each time
    int Count() const noexcept { return FChildren ? int(FChildren->size()) : 0; }
    bool HasChildList() const noexcept { return FChildren != nullptr; }
    TdxTreeListNode* Items(int index) const noexcept;  // nullptr outside 0..Count-1
    int Index() const;  // in the parent's list, or the owner's root list
    int Level() const noexcept;  // 0 for a root node
    int AbsoluteIndex() const;  // display position; -1 under a collapsed ancestor
    bool IsVisible() const noexcept;  // every ancestor expanded
    bool IsLast() const;  // last of its siblings
    int ImageIndex() const;
    int SelectedIndex() const;
    int StateIndex() const;
    Variant Values(int column) const;
    std::string Strings(int column) const;
    void SetStrings(int column, const std::string& text);
    bool Focused() const;
    void SetFocused(bool value);
    bool Selected() const;
    void SetSelected(bool value);

    // --- building (each returns the new node)
    TdxTreeListNode* AddChild() { return InsertChild(nullptr); }
    // Before `before` (a child of this node), or last when nullptr.
    TdxTreeListNode* InsertChild(TdxTreeListNode* before);

    // --- moving
    bool CanMove(TdxTreeListNode* destination, TdxTreeListNodeAttachMode mode) const;
    // Moves the node with its subtree; nothing when CanMove refuses. The node becomes focused.
    void MoveTo(TdxTreeListNode* destination, TdxTreeListNodeAttachMode mode);
    // Bulk building for owners that rebuild whole trees; they send no notification.
    void AddToRootList();
    void MoveRootTo(int rootIndex, TdxTreeListNode* newParent);
    void MoveChildrenToRoot();
    // Takes the node (with its subtree) out of its sibling list without telling the owner; it
    // stands in no list afterwards until AddToRootList puts it back.
    void Detach();

    // --- expanding
    // Expands (with recurse: the whole subtree, parents first) inside one update bracket.
    void Expand(bool recurse);

    // --- walking (nullptr when there is no such node)
    TdxTreeListNode* GetFirstChild() const noexcept;
    TdxTreeListNode* GetLastChild() const noexcept;
    TdxTreeListNode* GetNextSibling() const;
    TdxTreeListNode* GetPrevSibling() const;
    int IndexOf(const TdxTreeListNode* child) const;
    // Pre-order through every node, collapsed subtrees included.
    TdxTreeListNode* GetNext() const;
    TdxTreeListNode* GetPrev() const;
    // Display order: through expanded nodes only.
    TdxTreeListNode* GetNextVisible() const;
    TdxTreeListNode* GetPrevVisible() const;
    bool HasAsParent(const TdxTreeListNode* node) const noexcept;
    void MakeVisible();

    // Frees every child (the node keeps no child list afterwards).
    void DeleteChildren();

protected:
    ~TdxTreeListNode() override;

private:
    friend class TCustomdxTreeList;
    using TNodeList = std::deque<TdxTreeListNode*>;

    // The list this node stands in: the parent's children or the owner's root list.
    TNodeList& SiblingList() const;
    // Position in `list`; a cached position is tried first, so walks stay linear.
    int PositionIn(const TNodeList& list) const;
    // After the last child left: button from the owner's answer, collapsed.
    void ChildListEmptied();

    TCustomdxTreeList* FOwner;
    TdxTreeListNode* FParent = nullptr;
    std::unique_ptr<TNodeList> FChildren;  // only while there are children
    bool FDeleting = false;
    bool FExpanded = false;
    bool FHasChildren = false;
    int FCachedHeight = 0;
    int FCachedLineCount = 0;
    unsigned FHeightStamp = 0;  // the owner's height stamp when FCachedHeight was stored
    mutable int FPositionHint = 0;
    int FDisplayHint = -1;  // position in the owner's display-order cache (dxTLCache.cpp)
};

// The texts of a node's cells, kept in one block: the end offset of every entry, then the
// texts' bytes side by side. One allocation a row, and a row's texts next to each other (a sort
// that gathers its keys, or a row being painted, touches one block). Entries are views into the
// block, valid until the next change.
class TdxNodeStrings {
public:
    TdxNodeStrings() = default;
    TdxNodeStrings(const TdxNodeStrings&) = delete;
    TdxNodeStrings& operator=(const TdxNodeStrings&) = delete;

    size_t size() const noexcept { return FCount; }
    bool empty() const noexcept { return FCount == 0; }
    std::string_view operator[](size_t index) const noexcept;  // index < size()
    // New entries are empty; entries beyond count go.
    void resize(size_t count);
    void Set(size_t index, std::string_view text);  // index < size()
    void Erase(size_t index);  // index < size()
    void Insert(size_t index, std::string_view text);  // index <= size()
    // Every entry at once, in one allocation: entry i becomes textOf(i) (which may still look at
    // the old entries).
    template <class TextOf>
    void Rebuild(size_t count, TextOf textOf);
    // Every entry at once from texts that already stand side by side: entry i ends at ends[i]
    // in bytes (ascending, the last at bytes.size()).
    void Assign(std::string_view bytes, const uint32_t* ends, size_t count);

private:
    uint32_t End(size_t index) const noexcept;
    void Adopt(std::unique_ptr<char[]> block, size_t count) noexcept;

    std::unique_ptr<char[]> FBlock;  // FCount 32-bit ends, then the bytes
    uint32_t FCount = 0;
};

template <class TextOf>
void TdxNodeStrings::Rebuild(size_t count, TextOf textOf) {
    size_t bytes = 0;
    for (size_t i = 0; i < count; ++i) bytes += std::string_view(textOf(i)).size();
    if (count == 0) {
        Adopt(nullptr, 0);
        return;
    }
    if (bytes > UINT32_MAX - count * 4) throw EOutOfMemory("Texty řádku jsou příliš dlouhé");
    std::unique_ptr<char[]> block(new char[count * 4 + bytes]);
    char* out = block.get() + count * 4;
    uint32_t end = 0;
    for (size_t i = 0; i < count; ++i) {
        const std::string_view t = textOf(i);
        if (!t.empty()) std::memcpy(out + end, t.data(), t.size());
        end += uint32_t(t.size());
        std::memcpy(block.get() + i * 4, &end, 4);
    }
    Adopt(std::move(block), count);
}

// The node of the column-owning tree-list control.
class TdxTreeListTextNode : public TdxTreeListNode {
    KAROMIL_CLASS(TdxTreeListTextNode, TdxTreeListNode)
public:
    explicit TdxTreeListTextNode(TCustomdxTreeList* owner) : TdxTreeListNode(owner) {}

    int FImageIndex = 0;
    int FSelectedIndex = -1;
    int FStateIndex = -1;
    // Entry i is the text of the column with absolute index i.
    TdxNodeStrings FStrings;

    // Empty beyond the stored strings; valid until the node's strings change.
    std::string_view GetString(int column) const;
    // Pads with empty strings up to `column` first.
    void SetString(int column, std::string_view text);
    // Drops string `column` (a column was destroyed: the later ones shift down).
    void DeleteString(int column);
};

#pragma once
// The tree list's private state: what the control remembers between two mouse events while a
// sizing line, a press, a header or band drag, a node drag or hot tracking is under way, the
// display order of the shown nodes and the incremental search. One small class per concern, all held by TdxTreeListPrivate, which TCustomdxTreeList owns and
// dxTL.h only names. Only the sources that read or change this state include this header, so
// a change here rebuilds them and not every file that includes dxTL.h.
//
// Coordinates are client pixels unless a member says otherwise. GUI thread only.

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "grid/treelist/dxTL.h"
#include "platform/gui/DragArrows.h"

class TdxContainerHintWindow;

// The sizing line of a band, a column, a panel or a row (dxTLMouse.cpp). Positions run along
// the axis the line moves on: x for a band or column edge, y for the others.
class TdxTreeListSizingLine {
public:
    int Index = -1;  // the band or column sized; -1 for a panel or a row
    int Start = 0;  // where the line stood at the press
    int Pos = 0;  // where it stands now

    void Begin(int index, int pos) noexcept {
        Index = index;
        Start = Pos = pos;
    }
    bool Moved() const noexcept { return Pos != Start; }
};

// The press that the current state began with, and what it decided for the release
// (dxTLMouse.cpp, dxTLPress.cpp).
class TdxTreeListPressTracking {
public:
    static constexpr int kDragThreshold = 5;  // pixels a press moves before it drags

    TPoint Point;  // where the press was
    TdxTreeListHitInfo DownHit;  // what it hit
    bool Away = false;  // the pressed element is drawn raised: the mouse left it
    bool Unfocused = false;  // the press gave the control the focus
    bool KeysSelection = false;  // Ctrl or Shift took part in the press's selection
    bool SelectOnRelease = false;  // the pressed row was selected: the selection collapses to it
    int RowSizingTop = 0;  // top of the row whose height is being sized
    int FollowDirection = 0;  // rows the focus follows per tick beyond the rows area
    int DropDownColumn = -1;  // the column whose header drop-down button is held down
    bool FullScrolling = false;  // the wheel button's free scrolling is running

    void Begin(TPoint p, const TdxTreeListHitInfo& hit) {
        DownHit = hit;
        Point = p;
    }
    bool IsPastDragThreshold(int x, int y) const noexcept {
        return std::abs(x - Point.X) > kDragThreshold || std::abs(y - Point.Y) > kDragThreshold;
    }
};

// The filter panel's button: whether the mouse is over it, and the hint it shows (dxTLPress.cpp).
class TdxTreeListFilterButton {
public:
    bool Hot = false;
    TdxContainerHintWindow* Hint = nullptr;  // owned by the control; deleted when hidden
};

// A header or band drag: its image, the arrows that mark the drop, the cursor it shows, and the
// lock that takes the visible feedback away while pixels move (dxTLDragDrop.cpp,
// dxTLDragFeedback.cpp).
class TdxTreeListHeaderDrag {
public:
    int DraggedBand = -1, DraggedHeader = -1;
    int FeedbackLock = 0;
    TCursor Cursor = crDefault;  // the cursor shown by the drag
    bool CursorShown = false;
    TCursor OwnCursor = crDefault;  // the control's cursor when the drag began
    std::unique_ptr<TDragImageList> Images;
    std::unique_ptr<TDragArrows> Arrows;
    TPoint ArrowPos{-100, -100};  // screen coordinates; (-100, -100) none
    TPoint Point;  // the pointer at the last move or the release
    bool Accepted = true;
    int ScrollDirection = 0;  // -1 left, 1 right; also the node drag's sideways scrolling
};

// A node drag through the class library's drag and drop (dxTLNodeDrag.cpp).
class TdxTreeListNodeDrag {
public:
    std::unique_ptr<TDragImageList> Images;
    TPoint OverPoint;  // the pointer at the last drag-over
    TdxTreeListNode* ExpandNode = nullptr;  // waits for the drag-expand timer
    int ScrollDirection = 0;  // -1 up, 1 down

    void Forget(const TdxTreeListNode* node) noexcept {
        if (ExpandNode == node) ExpandNode = nullptr;
    }
};

// Hot tracking (dxTLHotTrack.cpp): the cell or header part under the mouse and the cursor the
// control had before a handler chose another.
class TdxTreeListHotTracking {
public:
    TdxTreeListHotTrackInfo Info;
    TCursor DefaultCursor = crDefault;
    bool SettingCursor = false;  // the cursor being set is the control's own choice

    void Forget(const TdxTreeListNode* node) noexcept {
        if (Info.Node == node) Info = TdxTreeListHotTrackInfo();
    }
};

// The display-order cache (dxTLCache.cpp): every shown node in display order, whether the
// cache has been built since it was last cleared, and the one node added or removed inside an
// update bracket that the next rebuild may apply in place instead of walking the tree.
class TdxTreeListDisplayOrder {
public:
    std::vector<TdxTreeListNode*> Nodes;
    bool Built = false;
    bool ClearLocked = false;  // all nodes are being deleted: the cache stays cleared meanwhile
    // The order as it stood when an update bracket opened. The bracket empties the cache, so
    // its queries walk the tree; when it closes, the order comes back instead of being built
    // anew, unless a change of the tree inside it cleared the caches (which drops this too).
    std::vector<TdxTreeListNode*> Stashed;
    bool Stashing = false;  // the clearing under way is the bracket's own
    bool KeepStash = false;  // the clearing under way is for new metrics, not for a change
    TdxTreeListNode* PendingNode = nullptr;
    bool PendingVisible = false;  // the pending node is, or was, shown
    bool PendingRemoval = false;  // the pending node is leaving, not arriving
};

// The incremental search (dxTLNavigation.cpp, drawn by dxTLPaint.cpp): the column searched,
// the text typed so far, and how deep the search steps now running are nested.
class TdxTreeListSearch {
public:
    bool Active = false;
    int Column = -1;  // absolute column index; -1 none
    std::string Text;
    int Nesting = 0;  // a step moves the focus; that move must not cancel the search
};

// What the last node sort left in order (dxTLSort.cpp): the level it sorted and the columns,
// with their directions, it sorted by. Kept stays true only while nothing the order stands on
// has changed since: no node came, went or moved, no node value was written, no column or
// option changed. The data-aware grid's refresh of one record asks it (IsSortOrderKeptFor)
// before it sorts again; SortNodes only records it.
class TdxTreeListSortMemory {
public:
    bool Kept = false;
    int Level = 0;
    std::vector<std::pair<int, bool>> Keys;  // column index, descending; the primary key first
    // The one node whose keys changed since while every other node stands as the sort left
    // it (Kept false then); any other change forgets it too.
    const TdxTreeListNode* KeptBut = nullptr;

    bool Matches(int level, const std::vector<std::pair<int, bool>>& keys) const {
        return Kept && Level == level && Keys == keys;
    }
};

// Everything above, owned by the control as one piece.
struct TdxTreeListPrivate {
    TdxTreeListSizingLine Sizing;
    TdxTreeListPressTracking Press;
    TdxTreeListFilterButton FilterButton;
    TdxTreeListHeaderDrag HeaderDrag;
    TdxTreeListNodeDrag NodeDrag;
    TdxTreeListHotTracking HotTrack;
    TdxTreeListDisplayOrder Order;
    TdxTreeListSearch Search;
    TdxTreeListSortMemory SortMemory;
    // A focus change or a sort inside an update bracket asked for the focused row to be scrolled
    // into view: done by the bracket's layout pass, once the rows and the room for them are
    // measured again (KeepRowsInView).
    bool ShowFocused = false;
};

#pragma once
// TCustomdxTreeList: the abstract tree-list control. A window that shows nodes (dxTLNode.h) as
// rows under a header of columns grouped into bands; it hosts at most one in-place editor
// (TCustomdxContainer, grid/editors/dxCntner.h).
//
// The class is a skeleton of overridable operations: every question that layout, painting,
// input and editing ask about bands, headers, cells, options, sorting, dragging and selection
// goes through one of them. This base answers with neutral defaults (no bands, no columns,
// empty texts, option bits); the column-owning control answers from its columns, the
// data-aware grid overrides most of them again. The node-data operations are abstract here:
// calling one on a class that does not override it raises EAbstractError.
//
// What the control remembers while sizing, pressing, dragging and hot tracking lives in the
// private header dxTLPrivate.h, which only the sources that use it include.
//
// Where the class is implemented, one concern per file: dxTL.cpp construction and defaults,
// the root-node list, the update bracket, the node notifications that keep focus and
// references valid when nodes come and go, and the event dispatchers; dxTLCache.cpp the
// display-order cache; dxTLOptions.cpp the option sets; dxTLLayout.cpp, dxTLWidths.cpp,
// dxTLRowHeight.cpp and dxTLHitTest.cpp the layout pass, widths, row heights and hit testing;
// dxTLPaint.cpp (over the primitives of dxTLDraw.h) the painting; dxTLScroll.cpp and
// dxTLFullScroll.cpp scrolling; dxTLKeyboard.cpp, dxTLMouse.cpp, dxTLPress.cpp and
// dxTLHotTrack.cpp the input; dxTLNavigation.cpp focus moves and the incremental search;
// dxTLEditing.cpp the in-place editor; dxTLSizing.cpp sizing; dxTLDragDrop.cpp,
// dxTLDragFeedback.cpp and dxTLNodeDrag.cpp dragging; dxTLSort.cpp the sort engine. The
// operations with empty bodies here are hooks where the base has nothing to do; descendants
// fill them in (the column-owning control, dxTLControl.h, whose best fit and stored layout
// are dxTLBestFit.cpp and dxTLStore.cpp, and the data-aware grid).
//
// Coordinates are client pixels at 96 dpi. GUI thread only.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "grid/editors/dxCntner.h"
#include "grid/treelist/dxTLLayout.h"
#include "grid/treelist/dxTLNode.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/StdCtrls.h"

class TdxInplaceEdit;
class TdxTreeListColumn;
class TCustomImageList;
class TChangeLink;
class TStrings;
struct TdxTreeListPaintContext;
struct TdxTreeListHitContext;
struct TdxTreeListPrivate;  // dxTLPrivate.h

// --- records and enumerations shared by the tree-list family ------------------------------------

// The control's state (which press, sizing or drag is in progress).
enum TdxTreeListState : uint8_t {
    tsNormal,
    tsColumnSizing,
    tsEditing,
    tsColumnDown,
    tsColumnDragging,
    tsBandDown,
    tsRowDown,
    tsNodeDown,
    tsBandSizing,
    tsBandDragging,
    tsBandButtonDown,
    tsHeaderButtonDown,
    tsRowSizing,
    tsNodeDragging,
    tsColumnDropDown,
    tsFilterButtonDown,
    tsBandPanelSizing,
    tsHeaderPanelSizing,
};

enum TdxTreeListColumnSort { csNone, csUp, csDown };
KAROMIL_ENUM_TYPE(TdxTreeListColumnSort, "csNone", "csUp", "csDown")
enum TdxLookAndFeel { lfStandard, lfFlat, lfUltraFlat };

// Bits of Options.
enum : uint32_t {
    tloColumnSizing = 1u << 0,
    tloColumnMoving = 1u << 1,
    tloEditing = 1u << 2,
    tloTabs = 1u << 3,
    tloTabThrough = 1u << 4,
    tloRowSelect = 1u << 5,
    tloMultiSelect = 1u << 6,
    tloImmediateEditor = 1u << 7,
    tloPreview = 1u << 8,
    tloDrawEndEllipsis = 1u << 9,
    tloAutoWidth = 1u << 10,
    tloExtMultiSelect = 1u << 11,
    tloExtCustomizing = 1u << 12,
    tloHideFocusRect = 1u << 13,
    tloAutoSort = 1u << 14,
    tloCaseInsensitive = 1u << 15,
    tloStoreToRegistry = 1u << 16,
    tloStoreToIniFile = 1u << 17,
};

// Bits of OptionsEx (bit 23 has no meaning).
enum : uint32_t {
    tlxInvertSelect = 1u << 0,
    tlxUseBitmap = 1u << 1,
    tlxBandHeaderWidth = 1u << 2,
    tlxAutoCalcPreviewLines = 1u << 3,
    tlxBandSizing = 1u << 4,
    tlxBandMoving = 1u << 5,
    tlxHorzThrough = 1u << 6,
    tlxVertThrough = 1u << 7,
    tlxCellMultiSelect = 1u << 8,
    tlxEnterThrough = 1u << 9,
    tlxEnterShowEditor = 1u << 10,
    tlxFullSizing = 1u << 11,
    tlxDragScroll = 1u << 12,
    tlxDragExpand = 1u << 13,
    tlxDragCollapse = 1u << 14,
    tlxRowAutoHeight = 1u << 15,
    tlxShowHourGlass = 1u << 16,
    tlxBandButtonClicking = 1u << 17,
    tlxBandPanelSizing = 1u << 18,
    tlxHeaderButtonClicking = 1u << 19,
    tlxHeaderPanelSizing = 1u << 20,
    tlxRowSizing = 1u << 21,
    tlxMultiSort = 1u << 22,
    tlxShowButtonAlways = 1u << 24,
    tlxAutoHeaderPanelHeight = 1u << 25,
    tlxKeepColumnWidth = 1u << 26,
    tlxAnsiSort = 1u << 27,
    tlxMouseScroll = 1u << 28,
    tlxAutoSearch = 1u << 29,
    tlxHotTrack = 1u << 30,
    tlxAutoCopySelectedToClipboard = 1u << 31,
};

using TdxTreeListNodeEvent = std::function<void(TObject* sender, TdxTreeListNode* node)>;
using TdxTreeListAllowEvent = std::function<void(TObject* sender, TdxTreeListNode* node, bool& allow)>;
using TdxTreeListGetImageIndexEvent = std::function<void(TObject* sender, TdxTreeListNode* node, int& index)>;
using TdxTreeListChangeNodeEvent =
    std::function<void(TObject* sender, TdxTreeListNode* oldNode, TdxTreeListNode* node)>;
using TdxTreeListChangeColumnEvent = std::function<void(TObject* sender, TdxTreeListNode* node, int column)>;
using TdxTreeListEditValidateEvent = std::function<void(TObject* sender, std::string& errorText, bool& accept)>;
using TdxTreeListCompareEvent =
    std::function<void(TObject* sender, TdxTreeListNode* node1, TdxTreeListNode* node2, int& compare)>;

// Where a dragged header would land: visible band, header row, position in the row, and the
// target: the header the drop refers to, -1 nowhere (hide), -2 no move, -3 a free place. For
// a band only Band counts: its new visible index, -1 or -2.
struct TdxHeaderPosInfo {
    int Band = -1, Row = -1, Col = -1, Target = -1;
    friend bool operator==(const TdxHeaderPosInfo&, const TdxHeaderPosInfo&) = default;
};

class TDragArrows;
class TdxContainerHintWindow;

// The cell (node and absolute column) or header part under the mouse while hot tracking: part
// 0 a cell; for a header 1 its body, 2 its drop-down button, 3 that button pressed.
struct TdxTreeListHotTrackInfo {
    TdxTreeListNode* Node = nullptr;
    int Column = -1;
    int Part = 0;
    friend bool operator==(const TdxTreeListHotTrackInfo&, const TdxTreeListHotTrackInfo&) = default;
};

// What row a painted cell belongs to.
enum class TdxCellKind { Data, Footer, NewItemRow, GroupRow };

// One cell as the painting code hands it to DrawCell and DrawDataCell.
struct TdxTreeListCellParams {
    bool IsLast = false, IsFirst = false;
    TdxCellKind Kind = TdxCellKind::Data;
    bool MultiLine = false;
    TBrushData Brush;
    TColor Color = clWindow;  // background
    TColor TextColor = clWindowText;
    bool Focused = false, Selected = false;
    int FooterIndex = -1;
    int Column = -1;  // absolute
    TdxTreeListNode* Node = nullptr;
};

// The arguments of a cell's custom draw; the handler may change Text, Color, Font, Alignment
// and set Done.
struct TdxTreeListCustomDrawCell {
    TCanvas* Canvas = nullptr;
    TRect Rect;
    bool Done = false;
    int Alignment = 0;
    TFont* Font = nullptr;
    TColor Color = clWindow;
    std::string Text;
    TBrushData Brush;
    bool IsLast = false, IsFirst = false, NewItemRow = false, Focused = false, Selected = false;
    int Column = -1;
    TdxTreeListNode* Node = nullptr;
};

// What one data cell is painted from.
struct TdxTreeListCellViewData {
    int SearchLength = 0;
    bool Selected = false, InvertSelect = false, IsFirst = false, IsLast = false, MultiLine = false;
    bool SearchMark = false, EndEllipsis = false, Placeholder = false, HotTracked = false;
    TdxTreeListNode* Node = nullptr;
    TColor SelectionColor = clHighlight;
    TBrushData CellBrush;  // as unselected
    TColor CellColor = clWindow;
    std::string Text;
    int Alignment = 0;
    TColor Color = clWindow, TextColor = clWindowText;
    TBrushData Brush;
    TFont* Font = nullptr;
    bool Transparent = false;  // over what is painted already, with an opaque text background
};

// --- the control ---------------------------------------------------------------------------------

class TCustomdxTreeList : public TCustomdxContainer {
    KAROMIL_CLASS(TCustomdxTreeList, TCustomdxContainer)
    // The tree list publishes only TabStop, which it switches on; its display properties are
    // published by the grids built on it.
    KAROMIL_PUBLISHED({ KAROMIL_PROP(TabStop).Default(1); })
public:
    explicit TCustomdxTreeList(TComponent* owner);
    ~TCustomdxTreeList() override;

    // --- root nodes
    int Count() const noexcept { return int(FRoots.size()); }
    TdxTreeListNode* Items(int index) const noexcept;  // nullptr out of range
    TdxTreeListNode* GetFirstNode() const noexcept;
    // The last node in display order (last root, then last child while expanded).
    TdxTreeListNode* GetLastNode() const noexcept;
    TdxTreeListNode* Add() { return Insert(nullptr); }
    // Before `before` (a root node), or last when nullptr.
    TdxTreeListNode* Insert(TdxTreeListNode* before);
    // Frees every node; OnDeletion fires for each, children before parents.
    void ClearNodes();

    // --- update bracket
    // While held: no cache maintenance, no repaint, no layout pass. Opening it ends an edit.
    void BeginUpdate();
    // The outermost close runs one layout pass and one selection-count check.
    void EndUpdate();
    // Closes a bracket without a layout pass.
    void UnlockUpdate();
    int GetUpdateLock() const noexcept { return FLockUpdate; }
    bool IsUpdating() const noexcept { return FLockUpdate != 0; }
    virtual void LayoutChanged();
    void Loaded() override;

    // --- display order (cached; the answers are the same without the cache)
    int GetAbsoluteCount() const;
    int GetNodeAbsoluteIndex(const TdxTreeListNode* node) const;  // -1 for nil or hidden
    TdxTreeListNode* GetAbsoluteNode(int index) const;  // nullptr out of range
    TdxTreeListNode* GetNextVisibleNode(const TdxTreeListNode* node) const;
    // The entry before node in display order; nullptr for the first.
    TdxTreeListNode* GetPrevVisibleNode(const TdxTreeListNode* node) const;
    bool IsVisibleCacheValid() const noexcept;
    // Row rectangle among the rows shown; (-1, -1, -1, -1) when not among them.
    void GetNodeRect(TdxTreeListNode* node, TRect& rect);

    // Expands the node's collapsed ancestors (each may refuse) and scrolls its row into view.
    void MakeNodeVisible(TdxTreeListNode* node);
    // Scrolls horizontally so the column (absolute index) or the band (visible index) shows;
    // nothing for fixed bands.
    void MakeColumnVisible(int absoluteIndex);
    void MakeBandVisible(int visibleBandIndex);

    // --- scrolling (dxTLScroll.cpp): rows vertically, pixels horizontally
    // Display index of the top row; -1 without one.
    int GetTopIndex() const;
    // Clamped so the last page is full; a short move scrolls the window, a long one repaints.
    void SetTopIndex(int value);
    // Rows shown wholly (the page), at least 1.
    int GetPageRowCount() const noexcept { return FRowCount; }
    void ClampScrollPositions();
    // The end of a layout pass: a top row past the last full page comes back to it, and the
    // focused row asked for inside the update bracket is scrolled into view (dxTLScroll.cpp).
    void KeepRowsInView();
    void UpdateVertScrollBar();
    void UpdateHorzScrollBar();
    // Distance the rows move when the top index changes by -delta: delta > 0 sums the heights
    // of the delta rows above the top row, delta < 0 subtracts those of the -delta rows from
    // the top row down.
    int GetRowsHeightFrom(int delta);
    // The topmost display index that still shows the row at index wholly at the bottom.
    int GetTopIndexForBottom(int index);
    // From node down (then up from the row above it) until height is filled; answers the height
    // used.
    int CountRowsFrom(TdxTreeListNode* node, int height, int& rows, int& fullRows);
    void ScrollRows(int dy);
    void ScrollColumns(int dx);
    // The scroll-bar requests (SB_* codes); trackPos for the thumb codes.
    void VertScroll(int code, int trackPos);
    void HorzScroll(int code, int trackPos);
    void Dispatch(TMessage& message) override;

    // --- navigation (dxTLNavigation.cpp)
    // The focused column as a visible index: 0 when row selection is on or it is out of range.
    int GetFocusedVisibleColumn();
    void SetFocusedColumn(int value);
    int GetFocusedAbsoluteIndex() const;
    // The absolute index of the column at the focused visible index (-1 when there is none);
    // cached until the focus moves or the caches are cleared.
    int GetFocusedAbsoluteColumn();
    // Direction 0 first, 1 previous, 2 next, 3 last; deep walks through collapsed subtrees.
    virtual TdxTreeListNode* GetNavigationNode(TdxTreeListNode* node, int direction, bool deep);
    // The newly focused node, or nullptr when there is none in that direction.
    virtual TdxTreeListNode* MoveFocus(int direction, bool deep);
    // Up or Down between the header rows of the focused column's band: True when the focus
    // stayed on its node in the row above or below. False leaves the move to the next or
    // previous node; at the band's first or last row the column there is focused first (the
    // row wraps), unless the node is the first or last one.
    bool MoveWithinBandRows(bool up);
    bool FocusNextNode(bool deep) { return MoveFocus(2, deep) != nullptr; }
    bool FocusPriorNode(bool deep) { return MoveFocus(1, deep) != nullptr; }
    // Focus moves delta rows in display order; shift extends a multi-selection.
    void MoveFocusBy(int delta, bool shift = false);
    // -1 Page Up, +1 Page Down.
    void PageMove(int direction);
    // From visible index start (included) the first tab-stop column toward higher (forward) or
    // lower indexes; -1 when none.
    int NextTabStopColumn(int start, bool forward);

    // --- the mouse on the panels (dxTLMouse.cpp)
    // A press on a sizing edge starts sizing (a double click fits the columns instead); the
    // line follows the mouse within its limits and the release applies it. A release on the
    // header that was pressed is a header click; a right press or CancelState ends any state.
    // With automatic dragging the press still reaches MouseDown: the row pressed is focused and
    // the drag starts past the threshold (RowDownMove), carrying that row.
    void WndProc(TMessage& message) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    // A header click from the mouse with the keys held at the release.
    virtual void HeaderClickFromMouse(int header, TShiftState shift) { (void)shift, HeaderClick(header); }
    bool IsSizingState() const noexcept;
    int GetSizingPos() const noexcept;
    // Row sizing: the line goes from the row's top plus its smallest height to the footer (or
    // the client bottom) less 1; the release makes the row line height the largest whose row
    // still fits above the line.
    void GetRowSizingLimits(TdxTreeListNode* node, int y, int& max, int& min);
    void EndRowSizing(TdxTreeListNode* node, int rowTop, int pos);
    // The row height of node for a given line height (the default row height in GetRowHeight),
    // never cached.
    int CalcRowHeight(TdxTreeListNode* node, int lineHeight, int* lineCount = nullptr);
    // The press that the current state began with.
    TPoint GetPressPoint() const noexcept;
    const TdxTreeListHitInfo& GetMouseDownHit() const noexcept;

    // --- header and band dragging (dxTLDragDrop.cpp). Bands by item index, headers absolute.
    virtual void StartBandDrag(int bandItem);
    virtual void StartHeaderDrag(int header);
    virtual void EndBandDrag(bool accept);
    virtual void EndHeaderDrag(bool accept);
    void TrackBandDrag(int x, int y);
    void TrackHeaderDrag(int x, int y);
    // p: the pointer in screen coordinates; answers the arrows' point there ((-100, -100):
    // none). pressed is -1 when the drag did not start in the panel.
    virtual void GetHeaderDropPosition(TPoint& p, TdxHeaderPosInfo& pos, int dragged, int pressed, bool isBand);
    // The cursor while a header or band is dragged (p in screen coordinates). It arrives as the
    // control's cursor over the panel and the no-drop cursor (crdxTLDelete) elsewhere; setting
    // the no-drop cursor (or crNoDrop) refuses the drop.
    virtual void GetHeaderDragCursor(TPoint p, TCursor& cursor);

    // --- drag cursors and the feedback lock (dxTLDragFeedback.cpp)
    // The cursor of a header or band drag with the pointer at p (client coordinates): the
    // control's cursor over the band panel (band) or the header panel (header), else the no-drop
    // cursor; then GetHeaderDragCursor; then OnDragOverBand / OnDragOverHeader decide, starting
    // from acceptance unless the cursor is already the no-drop one. accept tells the verdict.
    TCursor HeaderDragCursorAt(TPoint p, bool isBand, bool& accept);
    // The cursor shown by the header or band drag in progress (crDefault outside one).
    TCursor GetHeaderDragCursorShown() const noexcept;
    // The cursor of a node drag: crDrag for one node, crMultiDrag for several selected ones,
    // and their copy cursors (crdxTLDragCopy, crdxTLMultiDragCopy) when CanDragCopy answers True
    // and Ctrl is held.
    TCursor GetNodeDragCursor(bool ctrl);
    // While locked, the sizing line, the header drag image, the drop arrows and a dragged node's
    // image are taken away (scrolling moves pixels and would drag them along); the last unlock
    // puts them back where they were. Pairs nest; an unlock without a lock does nothing.
    void LockDragFeedback();
    void UnlockDragFeedback();
    bool IsDragFeedbackLocked() const noexcept;
    virtual void DoDragEndHeader(TPoint p, int header, bool& accept, TdxHeaderPosInfo& pos) {
        (void)p, (void)header, (void)accept, (void)pos;
    }
    virtual void DoStartBandDrag(int bandItem) { (void)bandItem; }
    virtual void DoStartHeaderDrag(int header) { (void)header; }
    // Feedback of a header or band drag (tests look at them); nil outside a drag.
    TDragArrows* GetDragArrows() const noexcept;
    TDragImageList* GetHeaderDragImages() const noexcept;
    bool IsDragAccepted() const noexcept;
    int VisibleHeaderCount();
    int GetDraggedBand() const noexcept;
    int GetDraggedHeader() const noexcept;
    // --- hot tracking (dxTLHotTrack.cpp): with tlxHotTrack the cell or header part under the
    // mouse is remembered and repainted, and the handler may choose the cursor over it.
    void UpdateHotTrackAt(const TdxTreeListHitInfo& hit);
    const TdxTreeListHotTrackInfo& GetHotTrackInfo() const noexcept;
    bool IsHotTrackedCell(TdxTreeListNode* node, int column) const noexcept;
    // Whether the cell at (x, y) tracks the mouse; part 0. Base: the option.
    virtual bool IsHotTrackCellAt(int x, int y, int& part, int column, TdxTreeListNode* node);
    // OnHotTrackNode with the record; cursor starts as the control's own.
    virtual void DoHotTrackInfo(TdxTreeListHotTrackInfo& info, TCursor& cursor);
    std::function<void(TObject* sender, const TdxTreeListHotTrackInfo& info, TCursor& cursor)> OnHotTrackCell;
    void InvalidateHotTrack(const TdxTreeListHotTrackInfo& info);

    // --- node dragging (dxTLNodeDrag.cpp) through the class library's drag and drop
    void DoStartDrag(TDragObject*& dragObject) override;
    void DragOver(TObject* source, int x, int y, TDragState state, bool& accept) override;
    void DoEndDrag(TObject* target, int x, int y) override;
    TDragImageList* GetDragImages() override;
    // The dragged cell as an image: the cell 26 wider and 6 higher, three dotted frames from 20
    // pixels in, the node's images and its drag text.
    virtual void CreateNodeDragImage(TdxTreeListNode* node, int column);
    // The drag-expand timer fired: the node still under the pointer's expand button expands
    // (with tlxDragCollapse toggles, and the wait doubles).
    void DragExpandTimer();
    TdxTreeListNode* GetDragExpandNode() const noexcept;

    // The wheel button's free scrolling (dxTLFullScroll.cpp); it returns when the mode ends.
    virtual void FullScrollMode();
    bool IsFullScrolling() const noexcept;
    // One line in a direction of the free scrolling (1 left, 2 up, 3 right, 4 down).
    void FullScrollStep(int direction);
    int FullScrollTickInterval = 20;  // milliseconds
    // Activates or leaves the new-item row (only while it is shown).
    void SetNewItemRowActive(bool value);

    // --- keys (dxTLKeyboard.cpp)
    // Esc ends a sizing or dragging state; otherwise focus moves, keyboard selection and the
    // search's own keys, inside one selection bracket. A key without a meaning here goes to
    // ShowEditorKey.
    void KeyDown(WORD& key, TShiftState shift) override;
    // Starts the incremental search (tlxAutoSearch), types into it, and * + - expand and collapse
    // the focused node.
    void KeyPress(char32_t& key) override;
    // Keys the editor hosting handles (Enter, F2 ...); nothing here.
    virtual void ShowEditorKey(WORD& key, TShiftState shift) { (void)key, (void)shift; }

    // --- incremental search (dxTLNavigation.cpp)
    // Answers whether the search text is non-empty afterwards. column -1: the focused one.
    bool StartSearch(int column, const std::string& text);
    // Direction 0 typing, 1 previous match, 2 next match. A failed search empties the text
    // (clearOnFail) or refuses the character just typed.
    virtual void DoIncrementalSearch(std::string& text, int direction, bool clearOnFail);
    virtual bool FindNodeByText(int column, const std::string& text, TdxTreeListNode*& node, int direction);
    void CancelSearch();
    void CheckSearchColumn();
    bool IsSearching() const noexcept;
    int GetSearchColumn() const noexcept;
    const std::string& GetSearchText() const noexcept;
    void SetSearchText(const std::string& text);

    // --- focus, top row, state
    TdxTreeListNode* GetFocusedNode() const noexcept { return FFocused; }
    void SetFocusedNode(TdxTreeListNode* node) { FocusNodeColumn(node, GetFocusedColumn(), true); }
    int GetFocusedColumn() const noexcept { return FFocusedColumn; }
    TdxTreeListNode* GetTopVisibleNode() const noexcept { return FTopNode; }
    TdxTreeListState GetState() const noexcept { return FState; }
    void SetState(TdxTreeListState value);
    TdxTreeListNode* GetSelectionAnchor() const noexcept { return FSelectionAnchor; }
    TdxTreeListNode* GetPressedNode() const noexcept { return FPressedNode; }
    TdxTreeListNode* GetDragNode() const noexcept { return FDragNode; }
    TdxTreeListNode* GetHotTrackNode() const noexcept { return FHotTrackNode; }
    bool IsClearingNodes() const noexcept { return FClearingNodes; }
    // A selection bracket (BeginSelection) is open; an incremental-search step is running.
    bool IsSelectionLocked() const noexcept { return FSelectionLock > 0; }
    bool IsSearchStepRunning() const noexcept;
    bool IsDestroying() const noexcept { return GetComponentState().Contains(csDestroying); }

    // --- editor cell (the editor itself is hosted by the editing code)
    TdxInplaceEdit* GetInplaceEdit() const noexcept { return FInplaceEdit; }
    TdxTreeListNode* GetEditingNode() const noexcept { return FEditNode; }
    int GetEditingColumn() const noexcept { return FEditColumn; }
    // Makes editor the hosted editor of the cell (node, column); nil forgets the cell.
    void SetEditorCell(TdxInplaceEdit* editor, TdxTreeListNode* node, int column);

    // --- in-place editor hosting (dxTLEditing.cpp). Columns are visible indexes.
    // With editing allowed (options, OnEditing) the editor opens over the focused cell.
    void ShowEditor();
    // ShowEditor, then the key goes to the editor: Ctrl+V pastes, Ctrl+X cuts, others are typed.
    void ShowEditorChar(char32_t key);
    void ShowEditorMouseDown(int x, int y);
    void ShowEditorMouseUp();
    // The delayed editor: one timer for all tree lists of the process.
    void KillEditorTimer();
    static bool IsEditorTimerRunning() noexcept;
    // Loads the editor again from the focused cell (unless the control is losing the focus).
    void UpdateEditor();
    // Creates, reuses or re-initialises the editor for the focused cell and shows it (notify:
    // the editor's shown notification runs). False when no editor can be shown now.
    bool UpdateEditorState(bool notify);
    // Posts and hides the editor; refocus: the control takes the focus back.
    void EndEditorCell(bool refocus);
    // Forgets the edited cell and, unless destroying, closes the editor.
    void ResetEditorCell();
    // Validates, posts and hides: HideEditor refocuses the control only when the editor had the
    // focus, CloseEditor always. A refused value raises EdxEditInvalidInput and stays open.
    virtual void HideEditor();
    virtual void CloseEditor();
    // How long a click on the focused cell waits before its editor opens (a double click in
    // that time toggles the node instead); the system's double-click time.
    virtual UINT GetEditorDelay() { return GetDoubleClickTime(); }
    // While set the control neither takes the focus back nor reloads the editor.
    void SetFocusLossMark(bool value) noexcept { FFocusLoss = value; }
    bool GetFocusLossMark() const noexcept { return FFocusLoss; }
    // The column the editor was initialised for.
    int GetEditorInitColumn() const noexcept { return FEditorInitColumn; }

    // Host answers to the editor.
    bool CanEditorModify() override { return true; }
    bool IsEditorCharValid(char32_t key) override { return (void)key, true; }
    TdxEditStyle* CreateEditStyle(TdxInplaceEdit* edit) override;
    // The focused column's colour (the control's without one), then OnGetEditColor.
    TColor GetEditColor() override;
    TFont* GetEditFont() override;
    bool IsEditorCellChanged() override;
    void MoveFocusedColumn(bool backward) override;
    void InvalidateSelection() override { RepaintSelection(); }
    std::function<void(TObject* sender, TColor& color)> OnGetEditColor;

    // Editor hooks.
    virtual TdxInplaceEdit* CreateEditor(int column);
    virtual TdxInplaceEdit* GetColumnEditor(int column) { return (void)column, FInplaceEdit; }
    virtual void InitEditor(TdxInplaceEdit* editor);
    // The value the editor starts with; the base loads an empty text.
    virtual void InitEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value);
    virtual void DoNewItemRowEditing(bool& allow) { (void)allow; }
    virtual void NewItemRowEditingHook() {}
    // Empty outside the editing state.
    virtual void GetEditorText(std::string& text);
    virtual void SetEditorText(const std::string& text);

    // Nodes kept outside the tree (a descendant's new-item and footer nodes); owned here.
    std::vector<TdxTreeListNode*>& ExtraNodes() noexcept { return FExtraNodes; }

    // Text of the selected rows on the clipboard, lines ended by CR LF.
    void CopySelectedToClipboard();

    // --- option sets (bit numbers are a contract: a descendant writes whole 32-bit values)
    uint32_t GetOptions() const noexcept { return FOptions; }
    uint32_t GetOptionsEx() const noexcept { return FOptionsEx; }
    // Row selection and inverted selection exclude each other: each setter clears the other's
    // bit. Both close the editor and run inside an update bracket.
    void SetOptions(uint32_t value);
    void SetOptionsEx(uint32_t value);

    // --- properties (constructor defaults; a descendant publishes them)
    TColor ArrowsColor = 65280;
    bool AutoExpandOnSearch = true;
    TColor AutoSearchColor = clNone, AutoSearchTextColor = clNone;
    TColor BandColor = clBtnFace, HeaderColor = clBtnFace, GroupNodeColor = clBtnFace;
    TBorderStyle BorderStyle = bsSingle;
    bool DblClkExpanding = true;
    TColor FixedBandLineColor = clWindowFrame;
    TColor GridLineColor = clNone, GroupNodeTextColor = clNone;
    bool HideFocusRect = true, HideSelection = true;
    TColor HideSelectionColor = clBtnFace, HideSelectionTextColor = clBtnText;
    TColor HighlightColor = clHighlight, HighlightTextColor = clHighlightText;
    TColor RowFooterColor = cl3DLight, RowFooterTextColor = clWindowText;
    TScrollStyle ScrollBars = ssBoth;
    bool SimpleCustomizeBox = false, ShowHiddenInCustomizeBox = false;
    int WaitForExpandNodeTime = 500;  // milliseconds
    // Tree lines: style 1 dotted, any other solid.
    bool ShowLines = true;
    int TreeLineStyle = 1;
    TColor TreeLineColor = clGrayText;
    // The header and band held down by the mouse (drawn pressed in tsColumnDown and tsBandDown).
    int PressedHeader = -1, PressedBand = -1;

    // --- pressed looks and the filter panel's button (dxTLPress.cpp)
    // A pressed header, band, corner button, drop-down button or filter button looks pressed
    // while the mouse is over it and raised while the mouse is away; a release over it clicks.
    bool IsPressedLook() const noexcept;
    bool IsHeaderDrawnPressed(int header) const noexcept;
    bool IsBandDrawnPressed(int band) const noexcept;
    bool IsCornerDrawnPressed(bool band) const noexcept;
    // The column whose header drop-down button is held down (-1 none); during HeaderDropDownClick
    // the column clicked.
    int GetDropDownColumn() const noexcept;
    // The button at the filter panel's left, shown while a filter is set; empty otherwise.
    TRect GetFilterButtonRect();
    TRect GetFilterButtonRect(const TdxTreeListDrawInfo& info);
    bool IsFilterButtonHot() const noexcept;
    bool IsFilterButtonDrawnPressed() const noexcept;
    // The hint over the filter button says what a click does (GetClearFilterCaption). Now False
    // starts the show timer; Now True shows it at once and starts the hide timer.
    void ShowFilterHint(bool now);
    void HideFilterHint();
    TdxContainerHintWindow* GetFilterHintWindow() const noexcept;
    static constexpr uintptr_t kFilterHintShowTimer = 110, kFilterHintHideTimer = 111;
    static constexpr unsigned kFilterHintShowTime = 1000, kFilterHintHideTime = 5000;  // ms

    // Clamped on write; those that change the geometry run a layout pass.
    int GetCustomizingRowCount() const noexcept { return FCustomizingRowCount; }
    void SetCustomizingRowCount(int value) { FCustomizingRowCount = std::max(value, 2); }
    int GetFixedBandLineWidth() const noexcept { return FFixedBandLineWidth; }
    void SetFixedBandLineWidth(int value);  // at least 1
    int GetIndentDesc() const noexcept { return FIndentDesc; }
    void SetIndentDesc(int value);  // at least 0
    int GetMaxRowLineCount() const noexcept { return FMaxRowLineCount; }
    void SetMaxRowLineCount(int value);  // at least -1 (no limit)
    int GetPreviewLines() const noexcept { return FPreviewLines; }
    void SetPreviewLines(int value);  // at least -1
    int GetRowSeparatorLineWidthValue() const noexcept { return FRowSeparatorLineWidth; }
    void SetRowSeparatorLineWidth(int value);  // at least 1
    // Reads the row height in use; writing marks it assigned (a smaller value than the row
    // line height is raised to it by the layout pass).
    int GetDefaultRowHeight() const noexcept { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int value);
    bool IsDefaultRowHeightAssigned() const noexcept { return FDefaultRowHeightAssigned; }
    TdxLookAndFeel GetLookAndFeel() const noexcept { return FLookAndFeel; }
    void SetLookAndFeel(TdxLookAndFeel value);

    // Flags whose change runs a layout pass.
    bool GetShowBands() const noexcept { return FShowBands; }
    void SetShowBands(bool v) { SetLayoutFlag(FShowBands, v); }
    bool GetShowGrid() const noexcept { return FShowGrid; }
    void SetShowGrid(bool v) { SetLayoutFlag(FShowGrid, v); }
    bool GetShowHeader() const noexcept { return FShowHeader; }
    void SetShowHeader(bool v) { SetLayoutFlag(FShowHeader, v); }
    bool GetShowPreviewGrid() const noexcept { return FShowPreviewGrid; }
    void SetShowPreviewGrid(bool v) { SetLayoutFlag(FShowPreviewGrid, v); }
    bool GetShowRowFooter() const noexcept { return FShowRowFooter; }
    void SetShowRowFooter(bool v) { SetLayoutFlag(FShowRowFooter, v); }
    bool GetShowNewItemRow() const noexcept { return FShowNewItemRow; }
    void SetShowNewItemRow(bool v) { SetLayoutFlag(FShowNewItemRow, v); }
    bool GetShowIndicator() const noexcept { return FShowIndicator; }
    void SetShowIndicator(bool v) { SetLayoutFlag(FShowIndicator, v); }
    bool GetShowFooter() const noexcept { return FShowFooter; }
    void SetShowFooter(bool v) { SetLayoutFlag(FShowFooter, v); }
    bool GetFlatLeafNodes() const noexcept { return FFlatLeafNodes; }
    void SetFlatLeafNodes(bool v) { SetLayoutFlag(FFlatLeafNodes, v); }
    bool GetShowButtons() const noexcept { return FShowButtons; }
    void SetShowButtons(bool v) { SetLayoutFlag(FShowButtons, v); }
    bool GetShowRoot() const noexcept { return FShowRoot; }
    void SetShowRoot(bool v) { SetLayoutFlag(FShowRoot, v); }
    TFont* GetBandFont() const noexcept { return FBandFont.get(); }
    TFont* GetHeaderFont() const noexcept { return FHeaderFont.get(); }
    TFont* GetPreviewFont() const noexcept { return FPreviewFont.get(); }
    TCustomImageList* GetImages() const noexcept { return FImages; }
    void SetImages(TCustomImageList* value);
    TCustomImageList* GetStateImages() const noexcept { return FStateImages; }
    void SetStateImages(TCustomImageList* value);
    bool IsFlat() const noexcept { return FLookAndFeel != lfStandard; }

    // --- metrics of the last layout pass (CalcSizes), pixels
    struct TMetrics {
        bool FlatLook = false;  // not lfStandard
        bool TreeMode = true;  // FlatLeafNodes off
        int BandRowCount = 1, HeaderPanelRowCount = 1, HeaderLineCount = 1;
        int BandTextHeight = 11, BandPanelHeight = 0;
        int HeaderRowHeight = 18, HeaderPanelHeight = 18;
        int DragArrowWidth = 11, DragArrowHeight = 36;
        int GroupPanelHeight = 0, IndicatorWidth = 0;
        int TextHeight = 11, FooterLineHeight = 18, FooterHeight = 0, RowFooterLineHeight = 0;
        int FilterPanelHeight = 0;
        int RowLineHeight = 18, CharWidth = 7;
        int ImageWidth = 0, ImageHeight = 0, StateImageWidth = 0, StateImageHeight = 0;
        int ButtonWidth = 16, ButtonHeight = 16, Indent = 16;
        int NewItemRowSeparator = 6, NewItemRowHeight = 0;
        int PreviewTextHeight = 11;
    };
    const TMetrics& Metrics() const noexcept { return FMetrics; }

    // --- layout pass and geometry (dxTLLayout.cpp, dxTLWidths.cpp, dxTLHitTest.cpp)
    // Measures fonts and images into Metrics and runs what follows a layout pass; nothing
    // while loading or being destroyed.
    void CalcSizes();
    // Horizontal scroll position of the scrolling bands (X0).
    int GetLeftCoord() const noexcept { return FLeftCoord; }
    void SetLeftCoord(int value);
    // The panel rectangles only.
    void CalcRectInfo(TdxTreeListDrawInfo& info);
    // Panels, band, header, empty-band and row entries. Pair with FreeDrawInfo.
    void CalcDrawInfo(TdxTreeListDrawInfo& info);
    static void FreeDrawInfo(TdxTreeListDrawInfo& info);
    virtual void GetHitInfo(TPoint p, TdxTreeListHitInfo& info);
    TdxTreeListHitTest GetHitTestKind(int x, int y);
    TdxTreeListNode* GetNodeAt(int x, int y);
    // Column order by header rows across all bands: -1 / 0 when there is no such column.
    int GetAbsoluteIndex(int visibleIndex);
    int GetVisibleIndex(int absoluteIndex);
    // Part 1 normally, 2 over the drop-down button zone of a header cell.
    virtual bool GetHeaderHitPart(int x, int y, int& part, int absoluteIndex);
    // (-1, -1, -1, -1) when the row is not shown or the column has no header entry.
    void GetCellRect(TdxTreeListNode* node, int visibleColumn, TRect& rect);
    void GetEditorRect(TdxTreeListNode* node, int visibleColumn, TRect& rect);
    // Row height with the default row height; cached in the node unless CanCacheRowHeights
    // answers False.
    virtual int GetRowHeight(TdxTreeListNode* node);
    // Auto row height applies: no preview, one header row and the option on.
    bool CanRowAutoHeight() { return !IsShowPreview() && FMetrics.HeaderPanelRowCount == 1 && IsRowAutoHeight(); }
    // Row footer lines below a last leaf: one per ancestor level with a footer, walking up while
    // each node passed is the last of its siblings.
    virtual int GetRowFooterCount(TdxTreeListNode* node);
    // Level of the index-th (nearest first) footer below node; -1 when node has none.
    int GetFooterLevel(TdxTreeListNode* node, int index);
    // How many of node's footers belong to levels deeper than level; -1 unless a last leaf.
    int GetFooterBelowCount(TdxTreeListNode* node, int level);
    // Width left for the cells of node's row (the bands less its tree part).
    int GetNodeCellsWidth(TdxTreeListNode* node);
    // Removes both scroll bars when they are only there because of each other.
    void PruneScrollBars();
    // Tree part of a row: right edge of the tree indent and left edge of the cells.
    void GetNodeIndent(TdxTreeListNode* node, int& treeRight, int& cellLeft);

    // --- widths: displayed from stored (dxTLWidths.cpp)
    int GetBandMinimumWidth(int band);
    int GetBandNaturalWidth(int band);
    int GetHeaderRowWidthSum(int band, int row);
    int GetHeaderRowMinWidthSum(int band, int row);
    TRect GetRowsAreaRect();
    int GetBandsTotalWidth();
    int GetBandWidth(int band);
    // The displayed width computed from the stored widths (GetHeaderWidth may answer a cache).
    int CalcHeaderWidth(int header);
    int GetHeaderRowSpan(int band, int row, int col);
    int GetScrollingBandsWidth();
    int GetScrollingAreaWidth();
    int GetBandOffset(int band);

    // --- events
    TdxTreeListNodeEvent OnCollapsed, OnEdited, OnExpanded, OnDeletion, OnBeginDragNode;
    TdxTreeListAllowEvent OnCollapsing, OnEditing, OnExpanding, OnCanNodeSelected;
    TdxTreeListChangeColumnEvent OnChangeColumn;  // column: the visible index
    TNotifyEvent OnChangeLeftCoord, OnChangeTopVisibleNode, OnSelectedCountChange, OnEndColumnsCustomizing;
    TdxTreeListChangeNodeEvent OnChangeNode;
    TNotifyEvent OnEditChange;  // sender: the column whose editor changed
    TdxTreeListEditValidateEvent OnEditValidate;  // sender: the column
    TdxTreeListCompareEvent OnCompare;
    TNotifyEvent OnChangedColumnsWidth;  // after the user sized a band or column
    std::function<void(TObject* sender, int band)> OnBandClick;  // visible band index
    TNotifyEvent OnBandButtonClick, OnHeaderButtonClick;  // the corner buttons of the panels
    TdxTreeListNodeEvent OnHotTrackNode;

    // ============================================================================================
    // Overridable operations, in declaration order.
    // ============================================================================================

    // --- state, cache and notification hooks
    virtual void CancelState();
    virtual bool CanScroll() { return true; }
    virtual void NodeAdded(TdxTreeListNode* node);
    virtual void MetricsCalculated() {}
    virtual bool IsDblClickEnabled() { return true; }
    virtual bool GetNodeHasChildren(TdxTreeListNode* node) { return node->Count() != 0; }
    virtual void ResetHeaderWidths() {}
    virtual void ClearCaches();
    virtual void ResetNodeHeights();
    virtual void DoCollapsed(TdxTreeListNode* node);
    virtual void DoEdited(TdxTreeListNode* node);
    virtual void DoExpanded(TdxTreeListNode* node);
    virtual void DoCollapsing(TdxTreeListNode* node, bool& allow);
    virtual void DoEditing(TdxTreeListNode* node, bool& allow);
    virtual void DoExpanding(TdxTreeListNode* node, bool& allow);
    virtual void BandSizingDblClick(int band) { (void)band; }
    virtual void HeaderSizingDblClick(int header) { (void)header; }
    virtual void DoChangeColumn(TdxTreeListNode* node, int column);
    virtual void DoChangeLeftCoord();
    virtual void DoChangeNode(TdxTreeListNode* oldNode, TdxTreeListNode* node);
    virtual void DoEditChange(TObject* sender);
    virtual void DoEditValidate(TObject* sender, std::string& errorText, bool& accept);
    virtual void LoadLayout() {}
    virtual void SaveLayout() {}
    // Called by a node's destructor after it was unlinked; prevNode is its previous sibling,
    // else its parent.
    virtual void NodeDeleted(TdxTreeListNode* node, TdxTreeListNode* prevNode, TdxTreeListNode* nextVisibleNode,
        bool isLast, bool wasVisible);
    // Drops string `column` of a text node and of its subtree.
    virtual void DeleteColumnData(TdxTreeListNode* node, int column);
    virtual void LayoutRecalculated() {}
    virtual void GetRowsRect(TRect& rect);
    virtual bool IsHotTrackCell() { return HasOptionEx(tlxHotTrack); }
    virtual void RebuildHeaderLayout() {}
    virtual void CalcHeaderWidths() {}
    // Full rebuild of the display-order cache, or one pending node (dxTLCache.cpp).
    virtual void RefreshVisibleNodes();
    // The base makes node focused and answers True.
    virtual bool CanCollapseFocused(TdxTreeListNode* node);
    virtual bool IsCellButtonClick() { return IsShowButtonAlways(); }
    // Repaints a node's row; toBottom: from its top to the bottom of the rows area.
    virtual void InvalidateNode(TdxTreeListNode* node, bool toBottom);
    // The slot after InvalidateNode; nothing asks it.
    virtual bool IsInvalidateNodeAllowed() { return true; }

    // --- node data (abstract in the base)
    virtual TdxTreeListNode* CreateNode();
    virtual int GetNodeImageIndex(TdxTreeListNode* node);
    virtual int GetNodeSelectedIndex(TdxTreeListNode* node);
    virtual int GetNodeStateIndex(TdxTreeListNode* node);
    virtual void GetNodeValue(TdxTreeListNode* node, int column, Variant& value);
    virtual void GetNodeString(TdxTreeListNode* node, int column, std::string& text);
    virtual void GetNodeSortValue(TdxTreeListNode* node, int column, Variant& value);
    // The keys of nodes for column when each is a text the node keeps: true with texts[i]
    // viewing the key of nodes[i] (valid while the nodes are unchanged), so a sort reads them in
    // place; false sends the sort to GetNodeSortValue node by node.
    virtual bool GetNodeSortTexts(
        const std::vector<TdxTreeListNode*>& nodes, int column, std::vector<std::string_view>& texts);
    // Moves the focus to (node, visible column); makeVisible scrolls it into view.
    virtual void FocusNodeColumn(TdxTreeListNode* node, int column, bool makeVisible);
    virtual void SetFocusedAbsoluteIndex(int index);
    virtual void SetNodeImageIndex(TdxTreeListNode* node, int value);
    virtual void SetNodeSelectedIndex(TdxTreeListNode* node, int value);
    virtual void SetNodeStateIndex(TdxTreeListNode* node, int value);
    virtual void SetNodeString(TdxTreeListNode* node, int column, const std::string& text);
    virtual void SetNodeValue(TdxTreeListNode* node, int column, const Variant& value);
    // Stores the top row and fires OnChangeTopVisibleNode (also when unchanged).
    virtual void SetTopVisibleNode(TdxTreeListNode* node);
    virtual int GetGroupPanelHeight() { return 0; }

    // --- band and header geometry: no bands, no columns
    virtual int GetBandItemAlignment(int bandItem) { return (void)bandItem, 0; }
    virtual int GetBandItemCount() { return 0; }
    virtual int GetAbsoluteBandIndex(int band) { return band; }
    virtual void GetBandItemCaption(int bandItem, std::string& text) { (void)bandItem, text.clear(); }
    virtual int GetBandItemWidth(int bandItem) { return (void)bandItem, 0; }
    virtual int GetBandAlignment(int band) { return (void)band, 0; }
    virtual int GetBandCount() { return 0; }
    virtual int GetLeftFixedBand() { return -1; }
    virtual int GetRightFixedBand() { return -1; }
    virtual int GetBandMinWidth(int band) { return (void)band, 0; }
    virtual int GetBandStoredWidth(int band) { return (void)band, 0; }
    virtual void GetBandCaption(int band, std::string& text) { (void)band, text.clear(); }
    virtual int GetGroupIndent() { return 0; }
    virtual int GetVisibleBandIndex(int bandItem) { return bandItem; }
    virtual bool GetBandOnlyOwnColumns(int band) { return (void)band, false; }
    virtual int GetHeaderCount() { return 0; }
    virtual int GetHeaderAbsoluteIndex(int band, int row, int col) { return (void)band, (void)row, (void)col, -1; }
    virtual int GetHeaderAlignment(int header) { return (void)header, 0; }
    virtual int GetHeaderBandIndex(int header) { return (void)header, 0; }
    virtual int GetHeaderWidth(int header) { return CalcHeaderWidth(header); }
    virtual int GetHeaderColCount(int band, int row) { return (void)band, (void)row, 0; }
    virtual int GetHeaderColIndex(int header) { return (void)header, 0; }
    // 0 without an active filter, else 1 normal (3 hot and 7 pressed come with the input code).
    virtual int GetHeaderDropDownButtonState(int header) { return (void)header, IsFilterActive() ? 1 : 0; }
    virtual TBitmap* GetHeaderGlyph(int header) { return (void)header, nullptr; }
    virtual int GetHeaderMaxLineCount(int header) { return (void)header, 1; }
    virtual int GetHeaderMinWidth(int header) { return (void)header, 0; }
    virtual int GetBandRowCount(int band) { return (void)band, 0; }
    virtual int GetHeaderRowIndex(int header) { return (void)header, 0; }
    virtual TdxTreeListColumnSort GetHeaderSorted(int header) { return (void)header, csNone; }
    virtual bool GetHeaderTabStop(int header) { return (void)header, true; }
    virtual void GetHeaderCaption(int header, std::string& text) { (void)header, text.clear(); }
    virtual void GetColumnCaption(int header, std::string& text) { GetHeaderCaption(header, text); }
    virtual int GetColumnWidth(int header) { return (void)header, 0; }
    virtual TColor GetColumnColor(int header) { return (void)header, GetColor(); }
    virtual TFont* GetColumnFont(int header) { return (void)header, GetFont(); }
    virtual bool IsColumnFontAssigned(int header) { return (void)header, false; }
    virtual bool HasHeaderGlyph(int header) { return (void)header, false; }
    virtual int GetCellAlignment(TdxTreeListNode* node, int header) { return (void)node, (void)header, 0; }
    virtual void GetCellText(TdxTreeListNode* node, int header, std::string& text) {
        (void)node, (void)header, text.clear();
    }
    virtual void GetNewItemRowText(int header, std::string& text) { (void)header, text.clear(); }
    virtual bool IsMultiLineColumn(int header) { return (void)header, false; }
    virtual bool NewItemRowHasValues() { return true; }
    virtual int GetGrIndicatorWidth() { return FGrIndicatorWidth; }

    // --- row metrics, footer and filter (measured in dxTLRowHeight.cpp)
    virtual int GetColumnLineHeight(TCanvas* canvas, int header);
    virtual void GetPreviewText(TdxTreeListNode* node, std::string& text) { (void)node, text.clear(); }
    virtual int GetIndicatorKind(TdxTreeListNode* node) { return (void)node, 0; }
    virtual int GetRowLineCount(TdxTreeListNode* node, int& lineHeight);
    virtual bool HasFilter() { return false; }
    virtual void GetFilterText(std::string& text) { text.clear(); }
    virtual void GetClearFilterCaption(std::string& text) { text.clear(); }
    virtual int GetMaxColumnLineHeight(TCanvas* canvas);
    virtual int GetPreviewLineCount(TdxTreeListNode* node);
    virtual int GetRowSeparatorLineWidth() { return GetRowSeparatorLineWidthValue(); }
    virtual void CalcAutoHeaderPanelRowCount() {}
    virtual bool IsGroupNode(TdxTreeListNode* node) { return (void)node, false; }
    virtual int GetFooterAlignment(TdxTreeListNode* node, int header) { return GetCellAlignment(node, header); }
    virtual void GetFooterText(TdxTreeListNode* node, int header, std::string& text) {
        (void)node, (void)header, text.clear();
    }
    virtual bool IsExistFooterCell(int header) { return (void)header, false; }
    virtual bool HasRowFooterCell(TdxTreeListNode* node, int header, int footerIndex) {
        return (void)node, (void)header, (void)footerIndex, false;
    }
    virtual bool IsFooterLevel(int level) { return (void)level, false; }
    // Measures one cell for auto row height: True with lineCount and lineHeight (the cell's
    // text height plus 3) set. The base measures nothing.
    virtual bool CalcCellHeight(TdxTreeListNode* node, int header, int& lineHeight, int& lineCount, bool gridFlag,
        bool inflateFlag, int maxLineCount, int textHeight, int boundsWidth, const std::string& text) {
        (void)node, (void)header, (void)lineHeight, (void)lineCount, (void)gridFlag, (void)inflateFlag;
        (void)maxLineCount, (void)textHeight, (void)boundsWidth, (void)text;
        return false;
    }

    // --- option tests (the base reads the option sets; a descendant may answer otherwise)
    bool HasOption(uint32_t bit) const noexcept { return (FOptions & bit) != 0; }
    bool HasOptionEx(uint32_t bit) const noexcept { return (FOptionsEx & bit) != 0; }
    virtual bool IsAnsiSort() { return HasOptionEx(tlxAnsiSort); }
    virtual bool IsAutoCalcPreviewLines() { return HasOptionEx(tlxAutoCalcPreviewLines); }
    virtual bool CanDragCopy() { return false; }
    virtual bool IsFilterActive() { return false; }
    virtual bool IsAutoHeaderPanelHeight() { return HasOptionEx(tlxAutoHeaderPanelHeight); }
    virtual bool IsAutoSearch() { return HasOptionEx(tlxAutoSearch); }
    virtual bool IsAutoSort() { return HasOption(tloAutoSort); }
    virtual bool IsOptionsExBit23() { return HasOptionEx(1u << 23); }  // nothing asks it
    virtual bool IsAutoWidth() { return HasOption(tloAutoWidth); }
    virtual bool IsBandHeaderWidth() { return HasOptionEx(tlxBandHeaderWidth); }
    virtual bool IsCaseInsensitive() { return HasOption(tloCaseInsensitive); }
    virtual bool IsCellMultiSelect() { return HasOptionEx(tlxCellMultiSelect); }
    virtual bool IsDragCollapse() { return HasOptionEx(tlxDragCollapse); }
    virtual bool IsDrawEndEllipsis() { return HasOption(tloDrawEndEllipsis); }
    virtual bool IsDragExpand() { return HasOptionEx(tlxDragExpand); }
    virtual bool IsDragScroll() { return HasOptionEx(tlxDragScroll); }
    virtual bool IsEditing() { return HasOption(tloEditing); }
    virtual bool IsEnterShowEditor() { return HasOptionEx(tlxEnterShowEditor); }
    virtual bool IsEnterThrough() { return HasOptionEx(tlxEnterThrough) && HasOptionEx(tlxEnterShowEditor); }
    virtual bool IsExtCustomizing() { return HasOption(tloExtCustomizing); }
    virtual bool IsExtMultiSelect() { return HasOption(tloExtMultiSelect); }
    virtual bool IsFilterPanelShown() { return false; }
    virtual bool IsHorzThrough() { return HasOptionEx(tlxHorzThrough); }
    virtual bool HasHorzScrollBar() { return ScrollBars == ssHorizontal || ScrollBars == ssBoth; }
    virtual bool IsMouseScroll() { return HasOptionEx(tlxMouseScroll) && (IsRowSelect() || !IsEditing()); }
    virtual bool IsMultiSelect() { return HasOption(tloMultiSelect); }
    virtual bool IsMultiSort() { return HasOptionEx(tlxMultiSort); }
    virtual bool IsNewItemRowActive() { return FNewItemRowActive; }
    virtual bool IsNewItemRowShown() { return FShowNewItemRow && FMetrics.NewItemRowHeight > 0; }
    virtual bool IsRowAutoHeight() { return HasOptionEx(tlxRowAutoHeight) && FMaxRowLineCount != 0; }
    virtual bool IsRowSelect() { return HasOption(tloRowSelect); }
    virtual bool IsShowHourGlass() { return HasOptionEx(tlxShowHourGlass); }
    virtual bool IsShowRowFooter() { return FShowRowFooter; }
    virtual bool IsShowPreview() { return HasOption(tloPreview) && FPreviewLines != 0; }
    virtual bool CanCacheRowHeights() { return true; }
    virtual bool IsTabThrough() { return HasOption(tloTabThrough); }
    virtual bool IsVertThrough() { return HasOptionEx(tlxVertThrough); }
    virtual bool KeepVertScrollBar() { return false; }
    virtual bool HasVertScrollBar() { return ScrollBars == ssVertical || ScrollBars == ssBoth; }
    virtual bool IsUseBitmap() { return HasOptionEx(tlxUseBitmap); }
    virtual bool IsBandButtonClicking() { return HasOptionEx(tlxBandButtonClicking); }
    virtual bool IsFullSizing(int band) { return (void)band, HasOptionEx(tlxFullSizing); }
    virtual bool IsBandPanelSizing() { return HasOptionEx(tlxBandPanelSizing); }
    virtual bool CanBandSizing(int band) { return (void)band, true; }
    virtual bool IsHeaderWidthByBand() { return IsBandHeaderWidth() && !FShowBands; }
    virtual bool IsHeaderButtonClicking() { return HasOptionEx(tlxHeaderButtonClicking); }
    virtual bool IsHeaderFullSizing(int header) { return (void)header, HasOptionEx(tlxFullSizing); }
    virtual bool IsHeaderPanelSizing() { return HasOptionEx(tlxHeaderPanelSizing); }
    virtual bool CanHeaderSizing(int header) { return (void)header, true; }
    virtual bool CanColumnSizing(int header) { return HasOption(tloColumnSizing) && CanHeaderSizing(header); }
    virtual bool IsRowSizing() { return HasOptionEx(tlxRowSizing); }
    bool IsFocusRectHidden() override { return HasOption(tloHideFocusRect); }
    bool IsShowButtonAlways() override { return HasOptionEx(tlxShowButtonAlways); }
    virtual bool IsInvertSelect() { return HasOptionEx(tlxInvertSelect); }
    bool WantTabs() override { return HasOption(tloTabs); }
    bool IsImmediateEditor() override { return HasOption(tloImmediateEditor); }
    TdxPopupBorder GetEditorPopupBorder(TdxEditBorderStyle style) override;

    // --- layout setters, click dispatchers and limits
    virtual void SetBandRowCountValue(int value) { (void)value; }
    virtual void SetBandWidth(int band, int value) { (void)band, (void)value; }
    virtual void SetHeaderPanelRowCountValue(int value) { (void)value; }
    virtual void SetHeaderWidth(int header, int value) { (void)header, (void)value; }
    virtual void ScaleBandWidths(int numerator, int denominator) { (void)numerator, (void)denominator; }
    virtual void ScaleHeaderWidths(int band, int numerator, int denominator) {
        (void)band, (void)numerator, (void)denominator;
    }
    virtual void SetDefaultRowHeightValue(int value) { SetDefaultRowHeight(value); }

    // --- sizing with the mouse (dxTLSizing.cpp); x and y are client coordinates of the line
    // Where the line may go while a band or header edge is dragged, and the band's or header's
    // left edge; every output is x when the band or header is not laid out.
    void GetBandSizingLimits(int band, int x, int& max, int& min, int& bandLeft);
    void GetHeaderSizingLimits(int header, int x, int& max, int& min, int& headerLeft);
    // The line on the header panel snaps to whole header rows (1 .. the maximum row count); on
    // the band panel to the bottoms of the band rows.
    void SnapHeaderPanelPosition(int y, int& min, int& pos);
    void SnapBandPanelPosition(int y, int& min, int& pos);
    // The release at pos of a sizing that began at startPos: clamped to the limits; nothing and
    // no OnChangedColumnsWidth when it ends where it began.
    void EndBandSizing(int band, int startPos, int pos);
    void EndHeaderSizing(int header, int startPos, int pos);
    void EndHeaderPanelSizing(int y);
    void EndBandPanelSizing(int y);
    // New widths (for band 0 and its first header newWidth includes the group indent):
    // ResizeBand lets the following bands (the preceding ones for the last) absorb the change;
    // ScaleBandHeaders scales the band's headers to newWidth; ResizeHeader lets the following
    // headers of the row (the preceding ones for the last) absorb it; ResizeHeaderGrowBand
    // widens the band instead.
    void ResizeBand(int band, int newWidth);
    void ScaleBandHeaders(int band, int newWidth);
    void ResizeHeader(int band, int header, int newWidth);
    void ResizeHeaderGrowBand(int band, int header, int newWidth);
    virtual void DoBandButtonClick() {
        if (OnBandButtonClick) OnBandButtonClick(this);
    }
    virtual void DoBandClick(int band) {
        if (OnBandClick) OnBandClick(this, band);
    }
    virtual void DoChangedColumnsWidth() {
        if (OnChangedColumnsWidth) OnChangedColumnsWidth(this);
    }
    virtual void DoHeaderButtonClick() {
        if (OnHeaderButtonClick) OnHeaderButtonClick(this);
    }
    virtual void HeaderClick(int header) { (void)header; }
    virtual void HeaderDropDownClick(int header) { (void)header; }
    virtual void FilterButtonClick() {}
    virtual int GetBandMaxRowCount() { return 5; }
    virtual int GetBandRowCountValue() { return 1; }
    virtual int GetHeaderPanelMaxRowCount() { return 4; }
    virtual int GetHeaderPanelRowCountValue() { return 1; }
    virtual int GetHeaderMinRowCount() { return 1; }

    // --- header and band dragging and customizing (dxTLDragDrop.cpp)
    virtual void GetNodeDragText(TdxTreeListNode* node, int column, std::string& text) {
        GetCellText(node, column, text);
    }
    virtual void MoveBand(int fromIndex, int toIndex) { (void)fromIndex, (void)toIndex; }
    virtual bool IsBandMoving(int band) { return (void)band, HasOptionEx(tlxBandMoving); }
    virtual void DoDragOverBand(TPoint p, int bandItem, bool& accept) { (void)p, (void)bandItem, (void)accept; }
    virtual void DoDragEndBand(TPoint p, int bandItem, bool& accept, int& newIndex, int visibleIndex) {
        (void)p, (void)bandItem, (void)accept, (void)newIndex, (void)visibleIndex;
    }
    // The customizing window is not part of this system: nothing can be customized.
    virtual bool CanCustomizeBands() { return false; }
    virtual bool CanCustomizeHeaders() { return false; }
    virtual bool IsBandCustomizingDisabled(int bandItem) { return (void)bandItem, false; }
    virtual void HideBand(int bandItem) { (void)bandItem; }
    virtual bool CanShowBandInCustomizing(int bandItem) { return (void)bandItem, false; }
    virtual void ShowBand(int newIndex, int bandItem) { (void)newIndex, (void)bandItem; }
    virtual bool IsColumnMoving(int header) { return (void)header, HasOption(tloColumnMoving); }
    virtual void DoDragOverHeader(TPoint p, int header, bool& accept) { (void)p, (void)header, (void)accept; }
    virtual int GetDragScrollInterval() { return 100; }
    virtual bool IsHeaderCustomizingDisabled(int header) { return (void)header, false; }
    virtual void MoveHeader(int header, int band, int col, int row) { (void)header, (void)band, (void)col, (void)row; }
    virtual void HideHeader(int header) { (void)header; }
    virtual bool CanShowInCustomizing(int header) { return (void)header, false; }
    virtual bool IsHeaderVisible(int header) { return (void)header, true; }
    virtual void ShowHeader(int band, int row, int header, int col) { (void)band, (void)row, (void)header, (void)col; }
    virtual void DoBeginDragNode(TdxTreeListNode* node);

    // --- navigation, scrolling and editing hooks
    virtual bool IsLastNode(TdxTreeListNode* node) { return node && node == GetLastNode(); }
    virtual bool IsFirstNode(TdxTreeListNode* node) { return node && node == GetFirstNode(); }
    // Rows shown at least partly, at least 1 (CalcVisibleRows counts them).
    virtual int GetVisibleRowCount() { return FPartRowCount; }
    // Min 0; Max the last display index, or 0 when a page holds every row; Page the fully
    // shown rows; Pos the top index.
    virtual void GetVertScrollInfo(int& min, int& max, int& page, int& pos);
    // Counts the rows from the top row that start (partly) and end (fully) inside the rows area.
    virtual void CalcVisibleRows();
    // Vertical, horizontal, and both again: showing one bar changes the room of the other.
    virtual void UpdateScrollBars();
    // Stores the edited value; the column-owning control writes the cell.
    virtual void AssignEditValue(TdxTreeListNode* node, int column, const Variant& value, TdxInplaceEdit* editor);
    // In the editing state, outside an update bracket, with the window made.
    virtual bool IsEditorShowing();
    virtual bool CanProcessKey() { return true; }
    virtual void UpdateHotTrack() {}
    virtual void DoHotTrackNode(TdxTreeListNode* node);
    virtual bool IsHotTracked() { return false; }

    // --- selection hooks (the base keeps no selection)
    virtual bool CanSelectNodeRange() { return true; }
    virtual bool CanNodeSelected(TdxTreeListNode* node);
    virtual void ClearSelection();
    // -1, 0 or 1 comparing node's display index with the anchor's.
    virtual int CompareWithSelectionAnchor(TdxTreeListNode* node);
    virtual void DeleteSelection() { FRangeSelection = false; }
    virtual void SelectedCountChanged();
    virtual int GetSelectedCount() { return 0; }
    virtual TdxTreeListNode* GetSelectedNode(int index) { return (void)index, nullptr; }
    virtual void RepaintSelection();
    virtual bool IsNodeSelected(TdxTreeListNode* node) { return (void)node, false; }
    virtual void SetNodeSelected(TdxTreeListNode* node, bool value);
    virtual void SelectRange(TdxTreeListNode* node1, TdxTreeListNode* node2);
    virtual void SetSelectionAnchor(TdxTreeListNode* node) { FSelectionAnchor = node; }

    // --- sorting hooks (the sorting code fills these in)
    virtual void ClearSortedColumns() {}
    // Tie-break of equal sort keys: a total order on node identity.
    virtual int CompareEqualNodes(TdxTreeListNode* node1, TdxTreeListNode* node2);
    // The order CompareEqualNodes gives nodes when it is by a whole number per node, then by
    // identity (as the base class orders them): true with ranks[i] the number of nodes[i];
    // false makes a sort ask CompareEqualNodes tie by tie.
    virtual bool RankEqualNodes(const std::vector<TdxTreeListNode*>& nodes, std::vector<int64_t>& ranks);
    // Sorts the root list (level 0), the child lists at depth level (level > 0) or every list,
    // parents before children (level -1), by the absolute column and direction given, or by the
    // sorted columns when several act as keys (dxTLSort.cpp). A failing key or comparison leaves
    // the list being sorted in its old order and propagates.
    virtual void SortNodes(int level, int column, bool descending);
    // One sibling list; lists of fewer than two nodes are left alone without asking for keys.
    virtual void SortNodeList(std::deque<TdxTreeListNode*>& list, int column, bool descending);
    virtual int GetSortedColumnCount() { return 0; }
    virtual bool IsSortedColumnDescending(int index) { return (void)index, false; }
    virtual int GetSortedColumnIndex(int index) { return index; }
    virtual bool UseMultiSort(int column) { return (void)column, IsMultiSort(); }
    // The order the last SortNodes left still stands as far as the control was told: no node
    // came, went or moved, no node value was written and no column or option changed since
    // (dxTLSort.cpp). Whatever makes such a change calls ForgetSortOrder. SortNodes itself never
    // goes by it (a descendant's keys may change unannounced): it reads the keys again and
    // leaves a list that is still in order as it stands.
    bool IsSortOrderKept() const noexcept;
    // Counts the changes that may alter which nodes a lookup by identity finds: a node added,
    // freed, moved, detached or given or stripped of children, and a descendant's note that a
    // node's identifying value changed. Whoever keeps node references aside (the grid's key
    // index) compares it with the count it was built at.
    uint64_t GetNodesStamp() const noexcept { return FNodesStamp; }
    void NodesChanged() noexcept { ++FNodesStamp; }
    void ForgetSortOrder() noexcept;
    // For a caller that read one node's values again and found its sort keys (SortKeysOf) and
    // its tie-break as they were: the order kept before stands again.
    void KeepSortOrder() noexcept;
    // For a caller that read one node's values again and found its sort keys changed: the
    // order kept before stands for every other node (PlaceKeptNode may use it).
    void KeepSortOrderBut(const TdxTreeListNode* node) noexcept;
    // True after KeepSortOrderBut(node) while nothing else changed.
    bool IsSortOrderKeptBut(const TdxTreeListNode* node) const noexcept;
    // What SortNodes (level, column, descending) would do when only node changed since the
    // order was kept for every other node (KeepSortOrderBut): node moved to its place among
    // its siblings of the root list by the sort's own comparison, found in log n of them, and
    // the order kept again. False, doing nothing, when the sort would go by more than that
    // one column, a handler or a summary, or node is not the one nor in the root list. Ties
    // go to CompareEqualNodes: the caller makes sure it answers as RankEqualNodes ranks.
    bool PlaceKeptNode(TdxTreeListNode* node, int level, int column, bool descending);
    // PlaceKeptNode would place node (else it answers false at once): for a caller with work of
    // its own to do first.
    bool CanPlaceKeptNode(const TdxTreeListNode* node, int level, int column, bool descending);
    // True when the order kept (IsSortOrderKept) is the one SortNodes (level, column,
    // descending) made.
    bool IsSortOrderKeptFor(int level, int column, bool descending);
    // The node's sort values for the columns the last sort went by (none before any sort).
    std::vector<Variant> SortKeysOf(TdxTreeListNode* node);
    // False for a column whose sort value is not the node's own (a group's summary): an order
    // by it may go stale without any node changing, so it is never trusted.
    virtual bool CanKeepSortOrder(int column) { return (void)column, true; }

    // --- custom drawing queries (the painting code asks them)
    virtual bool IsCustomDrawBand() { return false; }
    virtual bool IsCustomDrawCell(TdxTreeListNode* node, int header) { return (void)node, (void)header, false; }
    virtual bool IsCustomDrawFooter(int footerIndex) { return (void)footerIndex, false; }
    virtual bool IsCustomDrawColumnHeader(int header) { return (void)header, false; }
    virtual bool IsCustomDrawPreview() { return false; }
    virtual bool IsCustomLevelColor() { return false; }
    // GridLineColor, or clBtnShadow when it is clNone.
    virtual TColor GetGridLineColor() { return GridLineColor == clNone ? clBtnShadow : GridLineColor; }
    virtual void BeginNodePaint(TdxTreeListNode* node) { (void)node; }
    virtual void EndNodePaint(TdxTreeListNode* node) { (void)node; }

    // --- painting (dxTLPaint.cpp). Custom-draw handlers may change the text, colour, font and
    // alignment; done skips the built-in drawing of that element.
    virtual void DoCustomDrawBand(int band, TCanvas* canvas, const TRect& rect, std::string& text, TColor& color,
        TFont* font, int& alignment, bool& done) {
        (void)band, (void)canvas, (void)rect, (void)text, (void)color, (void)font, (void)alignment, (void)done;
    }
    virtual void DoCustomDrawCell(TdxTreeListCustomDrawCell& cell) { (void)cell; }
    // A footer cell: footerIndex -1 for the summary footer (node nil), else a row footer line.
    virtual void DoCustomDrawFooter(TCanvas* canvas, const TRect& rect, bool& done, int& alignment, TFont* font,
        TColor& color, std::string& text, int footerIndex, int header, TdxTreeListNode* node) {
        (void)canvas, (void)rect, (void)done, (void)alignment, (void)font, (void)color, (void)text;
        (void)footerIndex, (void)header, (void)node;
    }
    virtual void DoCustomDrawColumnHeader(int header, TCanvas* canvas, bool& done, TdxTreeListColumnSort& sorted,
        int& alignment, TFont* font, TColor& color, std::string& text, const TRect& rect) {
        (void)header, (void)canvas, (void)done, (void)sorted, (void)alignment, (void)font, (void)color, (void)text,
            (void)rect;
    }
    virtual void DoCustomDrawPreview(TCanvas* canvas, const TRect& rect, bool& done, TFont* font, TColor& color,
        TColor& textColor, std::string& text, bool selected, TdxTreeListNode* node) {
        (void)canvas, (void)rect, (void)done, (void)font, (void)color, (void)textColor, (void)text, (void)selected,
            (void)node;
    }
    virtual void DoGetLevelColor(int level, TColor& color) { (void)level, (void)color; }
    // A plain text cell (kinds: 0 data, 1 footer, 2 new-item row, 3 group row); the text
    // colour is the one set on the canvas.
    virtual void DrawCell(TCanvas* canvas, const TRect& rect, const TdxTreeListCellParams& cell);
    // A data or new-item row cell through the column's view data.
    virtual void DrawDataCell(TCanvas* canvas, const TRect& rect, const TdxTreeListCellParams& cell);
    // Paints one cell from filled view data; the column-owning control paints through the
    // column's editor class.
    virtual void DrawCellViewData(TCanvas* canvas, const TRect& rect, TdxTreeListCellViewData& data, int column) {
        (void)canvas, (void)rect, (void)data, (void)column;
    }
    virtual void DrawGroupPanel(TCanvas* canvas, const TRect& rect, const TBrushData& panel, const TBrushData& header) {
        (void)canvas, (void)rect, (void)panel, (void)header;
    }
    virtual void DrawPreview(TCanvas* canvas, const TRect& rect, bool selected, const TBrushData& brush,
        TColor textColor, TColor color, TdxTreeListNode* node);
    void Paint() override;

    // --- navigation and the selection lock
    virtual bool IsFocusedOrEditing();
    virtual bool IsFirstNodeFocused() { return FFocused && FFocused == GetFirstNode(); }
    virtual bool IsLastNodeFocused() { return FFocused && IsLastNode(FFocused); }
    // Rows as text: a header line of the visible columns' captions, then one line per row, the
    // fields joined by TAB (a group row gives only its first string).
    virtual void SaveAllRowsToStrings(TStrings* list);
    virtual void SaveSelectedRowsToStrings(TStrings* list);
    // One field of such a line: a text with a TAB, a line break or a quote is quoted (the quotes
    // doubled), so a spreadsheet pastes it into one cell instead of splitting it.
    static std::string RowTextField(const std::string& s);
    // On the first lock remembers GetSelectedCount; the last unlock reports a change.
    virtual void BeginSelection();
    virtual void EndSelection();

protected:
    // OnEdited always, AssignEditValue when the editor was modified.
    void PostEditValue();
    void DoExit() override;
    void Notification(TComponent* component, TOperation operation) override;

    // Forgets the editor cell. A modified editor value is posted first unless it belongs to
    // `leaving` or its subtree (that row is going away).
    void ForgetEditorCell(TdxTreeListNode* leaving);
    // Top, focused, anchor, pressed, dragged and hot nodes forgotten; extended selection off.
    void ClearNodeReferences();
    void SetPressedNode(TdxTreeListNode* node) noexcept { FPressedNode = node; }
    void SetDragNode(TdxTreeListNode* node) noexcept { FDragNode = node; }
    void SetHotTrackNode(TdxTreeListNode* node) noexcept { FHotTrackNode = node; }
    // Focus stored directly, without events or repaint.
    void StoreFocusedNode(TdxTreeListNode* node) noexcept { FFocused = node; }
    // A descendant that decides its page itself (a buffered data grid) stores the counts of
    // rows shown wholly and at least partly; both at least 1.
    void SetRowCounts(int fullRows, int partRows) noexcept {
        FRowCount = std::max(fullRows, 1);
        FPartRowCount = std::max(partRows, 1);
    }
    void RepaintAll();

private:
    friend class TdxTreeListNode;
    using TNodeList = std::deque<TdxTreeListNode*>;

    // --- the paint pass, one zone at a time over what they share (dxTLPaint.cpp)
    void PaintBandPanel(TdxTreeListPaintContext& pc);
    void PaintHeaderPanel(TdxTreeListPaintContext& pc);
    void PaintNewItemRow(TdxTreeListPaintContext& pc);
    void PaintIndicator(TdxTreeListPaintContext& pc);
    void PaintFooter(TdxTreeListPaintContext& pc);
    void PaintFilterPanel(TdxTreeListPaintContext& pc);
    void PaintRows(TdxTreeListPaintContext& pc);
    void PaintRowTrees(TdxTreeListPaintContext& pc);
    void PaintRowCells(TdxTreeListPaintContext& pc);
    void PaintRowFooters(TdxTreeListPaintContext& pc, const TdxTreeListRowDrawInfo& row, int rowBottom);
    void PaintCellColours(TdxTreeListPaintContext& pc, TdxTreeListNode* node, int level, int entry, bool selected,
        TColor& color, TColor& text, TBrushData& brush);
    // --- hit testing, one tester per zone in GetHitInfo's fixed order (dxTLHitTest.cpp); each
    // answers whether it decided
    bool CanSizeBandByMouse(int band);
    bool HitGroupPanel(TdxTreeListHitContext& hc);
    bool HitBandPanel(TdxTreeListHitContext& hc);
    bool HitHeaderPanel(TdxTreeListHitContext& hc);
    bool HitNewItemRow(TdxTreeListHitContext& hc);
    bool HitIndicator(TdxTreeListHitContext& hc);
    bool HitFilterPanelOrFooter(TdxTreeListHitContext& hc);
    void HitRows(TdxTreeListHitContext& hc);
    // The header cells of CalcDrawInfo (dxTLLayout.cpp).
    void CalcHeaderDrawInfo(TdxTreeListDrawInfo& info, int lastScrolling);
    // The bands' part of GetHeaderDropPosition (dxTLDragDrop.cpp).
    TPoint GetBandDropArrow(const TdxTreeListDrawInfo& info, TPoint c, TdxHeaderPosInfo& pos, int pressed);
    // Parts of KeyDown (dxTLKeyboard.cpp).
    void SearchKeyDown(WORD key, bool shifted);
    void CtrlKeyDown(WORD key);
    void TabKeyDown(bool shifted);
    // --- display-order cache (dxTLCache.cpp)
    void RebuildVisibleCache();
    // The cached nodes from index first on learn their new positions.
    void RenumberCacheFrom(size_t first);
    void CacheInsert(TdxTreeListNode* node);
    void CacheRemove(TdxTreeListNode* node);
    // A change made while the update lock is held empties a built cache (see the source).
    void CacheChangedWhileLocked();
    // Takes the rows below node out of the cache before its subtree is freed.
    void DropSubtreeFromCache(TdxTreeListNode* node);
    // Display index of node from the cache (it must be valid); -1 when absent.
    int CachedIndexOf(const TdxTreeListNode* node) const;
    void UpdateVisibleNode(TdxTreeListNode* node, bool visible, bool removal);
    // The same answers without the cache.
    int WalkIndexOf(const TdxTreeListNode* node) const;
    static TdxTreeListNode* WalkNextVisible(const TdxTreeListNode* node);
    // --- sizing line (dxTLMouse.cpp)
    void DrawSizingLine();  // toggles the line unless the feedback is locked
    void XorSizingLine();
    void StartSizing(TdxTreeListState state, int index, int pos);
    void MoveSizingLine(int pos);
    void EndSizingLine();
    // --- presses, pressed looks and the filter button (dxTLMouse.cpp, dxTLPress.cpp)
    // Whether the hit lies on what the current pressed state holds down.
    bool IsOverPressedElement(const TdxTreeListHitInfo& hit);
    void UpdatePressedLook(const TdxTreeListHitInfo& hit);
    void UpdateFilterButtonHover(TPoint p);
    void InvalidateFilterButton();
    // MouseDown's and MouseUp's share for the drop-down button and the filter button.
    bool PressDropDownOrFilterButton(const TdxTreeListHitInfo& hit);
    void ReleaseDropDownOrFilterButton(TdxTreeListState state, const TdxTreeListHitInfo& hit);
    // A row press: answers True when the press is fully handled (no OnMouseDown).
    bool PressRow(TMouseButton button, TShiftState shift, const TdxTreeListHitInfo& hit);
    bool PressNewItemRow(TMouseButton button, const TdxTreeListHitInfo& hit, bool wasActive);
    void RowDownMove(int x, int y);
    void StartFocusFollow(int direction);
    void StopFocusFollow();
    void FocusFollowStep();
    // --- header and band dragging (dxTLDragDrop.cpp)
    void BuildHeaderDragImage(int item, bool isBand);
    void StartDragFeedback(int item, bool isBand);
    void EndDragFeedback();
    void ShowHeaderDragCursor(TCursor cursor);
    void ShowDragArrows();
    void TrackDrag(int x, int y, bool isBand);
    void StartDragScroll(int direction);
    void StopDragScroll();
    // --- node dragging (dxTLNodeDrag.cpp)
    void StartNodeDragScroll(int direction);

    // The state of sizing, presses, drags, hot tracking, the display order and the incremental
    // search (dxTLPrivate.h).
    std::unique_ptr<TdxTreeListPrivate> FPrivate;
    TNodeList FRoots;
    int FLockUpdate = 0;
    TdxTreeListNode* FFocused = nullptr;
    TdxTreeListNode* FPressedNode = nullptr;
    unsigned FHeightStamp = 1;  // a new stamp makes every node's cached row height stale at once
    int FSortListsKept = 0;  // lists SortNodeList left in their order during one SortNodes
    std::unique_ptr<TFont> FBandFont, FHeaderFont, FPreviewFont;
    void SetLayoutFlag(bool& flag, bool value);
    void KeepAutoWidths();
    // The tree part of a row for hit testing, in content coordinates.
    TdxTreeListHitTest HitTestTreePart(TdxTreeListNode* node, int x, int firstBandExtent);
    uint32_t FOptions = 0x37;
    uint32_t FOptionsEx = 0x303E;
    int FCustomizingRowCount = 11;
    int FFixedBandLineWidth = 2;
    int FGrIndicatorWidth = 12;
    int FIndentDesc = 20;
    int FMaxRowLineCount = -1;
    int FPreviewLines = 2;
    int FRowSeparatorLineWidth = 1;
    int FDefaultRowHeight = 18;
    bool FDefaultRowHeightAssigned = false;
    TdxLookAndFeel FLookAndFeel = lfStandard;
    bool FShowBands = false, FShowGrid = true, FShowHeader = true, FShowPreviewGrid = true;
    bool FShowRowFooter = false, FShowNewItemRow = false, FShowIndicator = false, FShowFooter = false;
    bool FFlatLeafNodes = false, FShowButtons = true, FShowRoot = true;
    TMetrics FMetrics;
    int FRowCount = 1, FPartRowCount = 1;
    int FFocusedColumn = -1;
    int FFocusedAbsoluteColumn = -1;
    int FLeftCoord = 0;
    TdxTreeListNode* FTopNode = nullptr;
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FStateImages = nullptr;
    std::unique_ptr<TChangeLink> FImageLink, FStateImageLink;
    int FSelectionLock = 0;
    int FSelectionCount = 0;
    TdxTreeListState FState = tsNormal;
    TdxInplaceEdit* FInplaceEdit = nullptr;
    int FEditColumn = -1;
    TdxTreeListNode* FEditNode = nullptr;
    TdxTreeListNode* FSelectionAnchor = nullptr;
    TdxTreeListNode* FDragNode = nullptr;
    TdxTreeListNode* FHotTrackNode = nullptr;
    bool FRangeSelection = false;
    bool FExtendedSelection = false;
    bool FNewItemRowActive = false;
    bool FNewItemRowClicked = false;
    // --- editor hosting (dxTLEditing.cpp)
    void InitEditorForCell(TdxInplaceEdit* editor);
    void StartEditorTimer();
    void ForgetEditorTimer() noexcept;
    // Timer, left press and focus messages of the editing code; True when handled.
    bool DispatchEditing(TMessage& message);
    // The filter hint's timers, and the hint gone with the mouse or the window (dxTLPress.cpp).
    bool DispatchPress(TMessage& message);
    void EndEditing(bool refocus);
    bool FFocusLoss = false;
    int FEditorInitColumn = -1;
    // The keys a sort by column goes by, the primary first; false when such an order is never
    // trusted (dxTLSort.cpp).
    bool SortKeysFor(int column, bool descending, std::vector<std::pair<int, bool>>& keys);
    bool FClearingNodes = false;
    uint64_t FNodesStamp = 0;
    std::vector<TdxTreeListNode*> FExtraNodes;
};

/*
 * The base of the tree list control: it owns the root nodes, the fonts and image-list links, the
 * in-place editor's cell and the selection bookkeeping, and it leaves every node data operation to
 * a derived class. FLockUpdate is the shared update counter: BeginUpdate and EndUpdate nest it,
 * and LayoutChanged, NodeAdded, NodeDeleted and InvalidateNode skip layout and painting while it
 * is above zero. Node changes first post a modified editor value through ForgetEditorCell, then
 * close the editor and repair the top, focused, anchor and hot references. Selection changes are
 * reported once per outermost BeginSelection/EndSelection pair.
 */
#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLPrivate.h"

#include <cassert>
#include <functional>

#include "grid/editors/dxInplaceEdit.h"
#include "platform/classes/StringList.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DragArrows.h"
#include "platform/gui/ImageList.h"
#include "platform/rtl/ScopeGuard.h"

KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TCustomdxTreeList, TCustomdxContainer)

// --- lifetime ------------------------------------------------------------------------------------

TCustomdxTreeList::TCustomdxTreeList(TComponent* owner)
    : TCustomdxContainer(owner), FPrivate(std::make_unique<TdxTreeListPrivate>()) {
    TControlStyle style = ControlStyle();
    style.Include(csCaptureMouse);
    style.Include(csOpaque);
    style.Include(csDoubleClicks);
    style.Include(csDisplayDragImage);
    // Click and DblClick come from the mouse code, only for the presses that mean them.
    style.Exclude(csClickEvents);
    SetControlStyle(style);
    // The control keeps its position and takes a default size of 250 by 150 pixels.
    SetBounds(GetLeft(), GetTop(), 250, 150);
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    FBandFont = std::make_unique<TFont>();
    FHeaderFont = std::make_unique<TFont>();
    FPreviewFont = std::make_unique<TFont>();
    FPreviewFont->SetColor(clBlue);
    // A change to any of the three fonts recomputes sizes through LayoutChanged, which does
    // nothing inside an update bracket or while the control is being destroyed.
    for (TFont* font : {FBandFont.get(), FHeaderFont.get(), FPreviewFont.get()})
        font->OnChange = [this](TObject*) { LayoutChanged(); };
    FImageLink = std::make_unique<TChangeLink>();
    FStateImageLink = std::make_unique<TChangeLink>();
    // Image-list changes only trigger a relayout once a window exists.
    for (TChangeLink* link : {FImageLink.get(), FStateImageLink.get()})
        link->OnChange = [this](TObject*) {
            if (HandleAllocated()) LayoutChanged();
        };
}

TCustomdxTreeList::~TCustomdxTreeList() {
    // Destroying comes first so that every later step sees IsDestroying as true: SetImages,
    // NodeDeleted and LayoutChanged then skip relayout, repainting and editor closing.
    Destroying();
    ForgetEditorTimer();
    HideFilterHint();
    // The editor belongs to the window being torn down: nothing is posted any more.
    FEditNode = nullptr;
    FEditColumn = -1;
    FInplaceEdit = nullptr;
    ClearCaches();
    // Because the control is destroying, ClearNodes opens no update bracket.
    ClearNodes();
    for (TdxTreeListNode* node : FExtraNodes) node->Delete();
    FExtraNodes.clear();
    // Clearing both references unregisters the change links from any list still assigned.
    SetImages(nullptr);
    SetStateImages(nullptr);
}

void TCustomdxTreeList::SetImages(TCustomImageList* value) {
    // The link leaves the old list before the reference changes, so only the new list can call
    // LayoutChanged. Assigning the same list unregisters the link and registers it again.
    if (FImages) FImages->UnRegisterChanges(FImageLink.get());
    ReplaceReference(this, FImages, value);
    if (FImages) FImages->RegisterChanges(FImageLink.get());
    if (!IsDestroying()) LayoutChanged();
}

void TCustomdxTreeList::SetStateImages(TCustomImageList* value) {
    if (FStateImages) FStateImages->UnRegisterChanges(FStateImageLink.get());
    ReplaceReference(this, FStateImages, value);
    if (FStateImages) FStateImages->RegisterChanges(FStateImageLink.get());
    if (!IsDestroying()) LayoutChanged();
}

void TCustomdxTreeList::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // Only removals matter here: each reference that points to the removed component is cleared.
    if (operation != opRemove) return;
    // Sound: a list being freed is no image list any more and has let go of its links itself;
    // calling it to unregister would reach into its destroyed part, so it is only forgotten.
    if (component == FImages) {
        FImages = nullptr;
        if (!IsDestroying()) LayoutChanged();
    }
    if (component == FStateImages) {
        FStateImages = nullptr;
        if (!IsDestroying()) LayoutChanged();
    }
    // When the editor component itself goes away, its cell is dropped without posting a value, and
    // an editing state falls back to normal.
    if (component == FInplaceEdit) {
        FInplaceEdit = nullptr;
        FEditNode = nullptr;
        FEditColumn = -1;
        if (FState == tsEditing) FState = tsNormal;
    }
}

void TCustomdxTreeList::Loaded() {
    inherited::Loaded();
    LayoutChanged();
}

// --- root nodes ----------------------------------------------------------------------------------

TdxTreeListNode* TCustomdxTreeList::Items(int index) const noexcept {
    // An index outside 0..Count()-1 gives nullptr rather than failing.
    return index >= 0 && index < Count() ? FRoots[size_t(index)] : nullptr;
}

TdxTreeListNode* TCustomdxTreeList::GetFirstNode() const noexcept { return FRoots.empty() ? nullptr : FRoots.front(); }

// The result descends from the last root into the last child as long as a node is expanded and has
// children. For example, root R is expanded with children A and B, and B is collapsed: the result
// is B.
TdxTreeListNode* TCustomdxTreeList::GetLastNode() const noexcept {
    TdxTreeListNode* node = FRoots.empty() ? nullptr : FRoots.back();
    while (node && node->GetExpanded() && node->Count()) node = node->GetLastChild();
    return node;
}

TdxTreeListNode* TCustomdxTreeList::Insert(TdxTreeListNode* before) {
    TdxTreeListNode* node = CreateNode();
    // A node is inserted before `before` only when `before` is a root found in FRoots. A null
    // node, a child node or a negative position appends the new node at the end.
    const int at = before && !before->GetParent() ? before->PositionIn(FRoots) : -1;
    if (at >= 0) FRoots.insert(FRoots.begin() + at, node);
    else FRoots.push_back(node);
    NodeAdded(node);
    return node;
}

// While FClearingNodes is set, NodeDeleted fires OnDeletion and returns, so no focus or editor
// repair runs for each node. TryFinally resets the flags and closes the bracket even if a Delete
// throws.
void TCustomdxTreeList::ClearNodes() {
    const bool destroying = IsDestroying();
    ForgetSortOrder();
    NodesChanged();
    if (!destroying) BeginUpdate();
    FClearingNodes = true;
    TryFinally(
        [&] {
            ClearCaches();
            FPrivate->Order.ClearLocked = true;
            ClearSelection();
            ClearNodeReferences();
            // Sound: the roots leave the tree before any of them is freed, so an
            // OnDeletion handler that reads Count, Items or walks the tree meets an empty tree
            // instead of freed nodes.
            TNodeList roots;
            roots.swap(FRoots);
            for (TdxTreeListNode* node : roots) node->Delete();
            std::vector<TdxTreeListNode*> extra;
            extra.swap(FExtraNodes);
            for (TdxTreeListNode* node : extra) node->Delete();
        },
        [&] {
            FPrivate->Order.ClearLocked = false;
            FClearingNodes = false;
            if (!destroying) EndUpdate();
        });
}

// --- update bracket ------------------------------------------------------------------------------

void TCustomdxTreeList::BeginUpdate() {
    // Brackets nest: only the last EndUpdate or UnlockUpdate brings the counter back to zero.
    ++FLockUpdate;
    // The release of a press in progress still counts as a click on the pressed row.
    if (FState == tsRowDown) FNewItemRowClicked = true;
    // Opening a bracket posts a modified editor value before the editor is hidden.
    ForgetEditorCell(nullptr);
    FState = tsNormal;
    HideEditor();
    {
        // Order.Stashing is true only for this ClearCaches call; the rollback restores its
        // previous value when the block ends.
        TRollback<bool> stash(FPrivate->Order.Stashing, true);
        ClearCaches();
    }
    // BeginSelection records the selected count, so that selection changes made inside the bracket
    // are reported once at the end.
    BeginSelection();
}

void TCustomdxTreeList::EndUpdate() {
    --FLockUpdate;
    // LayoutChanged returns while the counter is still above zero, so only the outermost EndUpdate
    // lays out. With two nested brackets, the first EndUpdate leaves 1 and does nothing, and the
    // second reaches 0 and calls CalcSizes.
    LayoutChanged();
    // A stashed order serves only the bracket that stashed it: afterwards changes no longer
    // clear it.
    if (FLockUpdate == 0) FPrivate->Order.Stashed.clear();
    EndSelection();
}

// Closes a bracket like EndUpdate, but with no layout pass.
void TCustomdxTreeList::UnlockUpdate() {
    --FLockUpdate;
    // A bracket closed without a layout pass: what it asked to show is not carried to a later one.
    if (FLockUpdate == 0) FPrivate->ShowFocused = false;
    if (FLockUpdate == 0) FPrivate->Order.Stashed.clear();
    EndSelection();
}

void TCustomdxTreeList::LayoutChanged() {
    if (FLockUpdate != 0 || IsDestroying()) return;
    // The counter is raised during CalcSizes, so a LayoutChanged call reached from inside it
    // returns at once. The scope guard lowers the counter even if CalcSizes throws.
    ++FLockUpdate;
    auto unlock = OnScopeExit([this] { --FLockUpdate; });
    CalcSizes();
}

void TCustomdxTreeList::RepaintAll() {
    if (HandleAllocated() && !IsDestroying()) Invalidate();
}

// --- node notifications --------------------------------------------------------------------------

void TCustomdxTreeList::NodeAdded(TdxTreeListNode* node) {
    // A new node invalidates the sort order, posts and closes any editor, and becomes the top node
    // and the focused node when the tree had none.
    ForgetSortOrder();
    NodesChanged();
    ForgetEditorCell(nullptr);
    if (!IsDestroying()) CloseEditor();
    if (!FTopNode) SetTopVisibleNode(node);
    if (!FFocused) FFocused = FTopNode;
    // Inside a bracket, the change is only recorded; the visible-row update and repaint happen
    // later.
    if (FLockUpdate != 0) {
        CacheChangedWhileLocked();
        return;
    }
    if (!GetComponentState().Contains(csLoading) && !IsDestroying()) UpdateVisibleNode(node, node->IsVisible(), false);
    // Rows from the previous sibling, or from the parent for a first child, down to the bottom are
    // repainted, because every row below shifts.
    TdxTreeListNode* from = node->GetPrevSibling();
    if (!from) from = node->GetParent();
    InvalidateNode(from ? from : node, true);
}

void TCustomdxTreeList::NodeDeleted(
    TdxTreeListNode* node, TdxTreeListNode* prevNode, TdxTreeListNode* nextVisibleNode, bool isLast, bool wasVisible) {
    ForgetSortOrder();
    NodesChanged();
    // OnDeletion fires even while ClearNodes is emptying the tree, before the early return.
    if (OnDeletion) OnDeletion(this, node);
    if (FClearingNodes) return;
    if (IsNodeSelected(node)) SetNodeSelected(node, false);
    // With no roots left, every cached node reference is cleared instead of being moved to a
    // neighbour.
    if (FRoots.empty()) {
        if (!IsDestroying() && !FPrivate->Order.ClearLocked) ClearCaches();
        ClearNodeReferences();
        if (FLockUpdate == 0 && !IsDestroying()) {
            UpdateScrollBars();
            RepaintAll();
        }
        return;
    }
    TdxTreeListNode* candidate = nullptr;
    if (node == FTopNode) {
        SetTopVisibleNode(prevNode);
        if (!FTopNode) SetTopVisibleNode(nextVisibleNode);
        candidate = FTopNode;
    }
    if (node == FFocused) {
        // Focus moves to prevNode, or to nextVisibleNode when there is no previous node; the
        // selection anchor follows the same rule.
        FFocused = prevNode ? prevNode : nextVisibleNode;
        if (!candidate) candidate = FFocused;
    }
    if (FPressedNode == node) FPressedNode = nullptr;
    if (FDragNode == node) FDragNode = nullptr;
    if (FHotTrackNode == node) FHotTrackNode = nullptr;
    FPrivate->HotTrack.Forget(node);
    FPrivate->NodeDrag.Forget(node);
    if (FSelectionAnchor == node) FSelectionAnchor = prevNode ? prevNode : nextVisibleNode;
    // The edited row itself is going: its value has nowhere to go.
    ForgetEditorCell(node);
    CloseEditor();
    if (FLockUpdate != 0) CacheChangedWhileLocked();
    else if (wasVisible && !IsDestroying()) UpdateVisibleNode(node, true, true);
    // Sound: the parent's new last child may carry what belonged to the removed last
    // child (its row footers), so its cached height is computed again, as insertion does.
    if (isLast)
        if (TdxTreeListNode* parent = node->GetParent(); parent && !parent->GetDeleting())
            if (TdxTreeListNode* last = parent->GetLastChild()) last->ResetCachedHeight();
    if (wasVisible) {
        // The repaint starts at the new top or focused node if one was chosen, else at a neighbour
        // of the removed row, and never at a node that is itself being deleted.
        TdxTreeListNode* from = candidate ? candidate : prevNode ? prevNode : nextVisibleNode;
        if (from && !from->GetDeleting()) InvalidateNode(from, true);
    }
}

// The base version moves focus to the node and allows the collapse every time.
bool TCustomdxTreeList::CanCollapseFocused(TdxTreeListNode* node) {
    FFocused = node;
    return true;
}

void TCustomdxTreeList::InvalidateNode(TdxTreeListNode* node, bool toBottom) {
    // Nothing is painted for a missing, deleting or invisible node, inside a bracket, during
    // destruction or without a window.
    if (!node || node->GetDeleting() || FLockUpdate != 0 || IsDestroying() || !node->IsVisible()) return;
    if (!HandleAllocated()) return;
    if (toBottom) UpdateScrollBars();
    TRect r;
    GetNodeRect(node, r);
    // A rectangle of -1 means the row is not on screen, so there is nothing to invalidate.
    if (r.Left == -1 && r.Top == -1) return;
    if (toBottom) {
        TRect rows;
        GetRowsRect(rows);
        // Extending the rectangle to the bottom of the rows area covers the rows that move when
        // this one changes height.
        r.Bottom = rows.Bottom;
    }
    InvalidateRect(WindowHandle(), &r, false);
}

void TCustomdxTreeList::GetNodeRect(TdxTreeListNode* node, TRect& rect) {
    rect = TRect(-1, -1, -1, -1);
    if (!node) return;
    TRect rows;
    GetRowsRect(rows);
    int y = rows.Top;
    // The walk adds row heights from FTopNode until it passes the bottom of the rows area. With
    // rows.Top 20 and two rows of 18 pixels above it, the node's rectangle starts at y 56. Nodes
    // above the top or below the bottom keep the -1 rectangle.
    for (TdxTreeListNode* n = FTopNode; n && y < rows.Bottom; n = GetNextVisibleNode(n)) {
        const int h = GetRowHeight(n);
        if (n == node) {
            rect = TRect(rows.Left, y, rows.Right, y + h);
            return;
        }
        y += h;
    }
}

void TCustomdxTreeList::ClearNodeReferences() {
    SetTopVisibleNode(nullptr);
    FFocused = nullptr;
    FEditNode = nullptr;
    FEditColumn = -1;
    FSelectionAnchor = nullptr;
    FExtendedSelection = false;
    FPressedNode = nullptr;
    FDragNode = nullptr;
    FHotTrackNode = nullptr;
    FPrivate->HotTrack.Info = TdxTreeListHotTrackInfo();
    FPrivate->NodeDrag.ExpandNode = nullptr;
}

void TCustomdxTreeList::SetTopVisibleNode(TdxTreeListNode* node) {
    // OnChangeTopVisibleNode fires on every call, even when the node is unchanged or null.
    FTopNode = node;
    if (OnChangeTopVisibleNode) OnChangeTopVisibleNode(this);
}

bool TCustomdxTreeList::IsFocusedOrEditing() { return Focused() || (FInplaceEdit && FInplaceEdit->Focused()); }

// --- state ---------------------------------------------------------------------------------------

void TCustomdxTreeList::SetState(TdxTreeListState value) {
    const TdxTreeListState old = FState;
    FState = value;
    // Entering the editing state puts the editor's caret at the end and clears Search.Active.
    if (value == tsEditing) {
        if (FInplaceEdit) FInplaceEdit->MoveCaretToEnd();
        FPrivate->Search.Active = false;
    }
    // A form designer would be told of a sized or dragged layout here; this system has none.
    (void)old;
}

void TCustomdxTreeList::CancelState() {
    // A band or column drag is ended without applying the drop, and nothing else is reset.
    if (FState == tsBandDragging) {
        EndBandDrag(false);
        return;
    }
    if (FState == tsColumnDragging) {
        EndHeaderDrag(false);
        return;
    }
    // A sizing line is erased; nothing of the sizing is applied.
    if (IsSizingState()) DrawSizingLine();
    const bool pressed = FState == tsColumnDown || FState == tsBandDown || FState == tsColumnDropDown ||
        FState == tsBandButtonDown || FState == tsHeaderButtonDown || FState == tsFilterButtonDown;
    PressedHeader = PressedBand = -1;
    FPrivate->Press.DropDownColumn = -1;
    FPrivate->Press.Away = false;
    // An editing state survives the cancel; every other state returns to normal.
    if (FState != tsEditing) FState = tsNormal;
    if (pressed) Invalidate();  // the pressed element pops up
    HideFilterHint();
}

// --- editor cell ---------------------------------------------------------------------------------

void TCustomdxTreeList::SetEditorCell(TdxInplaceEdit* editor, TdxTreeListNode* node, int column) {
    FInplaceEdit = editor;
    // With no editor, the node and column are cleared whatever was passed in.
    FEditNode = editor ? node : nullptr;
    FEditColumn = editor ? column : -1;
}

void TCustomdxTreeList::ForgetEditorCell(TdxTreeListNode* leaving) {
    // Sound: a modified value is posted before the cell is forgotten. Forgotten first, what
    // the user typed would be lost whenever any node came or went or an update bracket opened.
    TdxTreeListNode* const node = FEditNode;
    bool rowStays = node != nullptr;
    // The row stays only if the edited node and each of its ancestors are neither the leaving node
    // nor being deleted. For example, when child C of P is edited and P is deleted, the walk
    // reaches P, rowStays becomes false, and nothing is posted.
    for (TdxTreeListNode* p = node; p && rowStays; p = p->GetParent()) rowStays = p != leaving && !p->GetDeleting();
    if (FInplaceEdit && rowStays && FEditColumn != -1 && !IsDestroying() && FInplaceEdit->GetModified()) {
        try {
            FInplaceEdit->ValidateEdit();
            PostEditValue();
        } catch (const EdxEditInvalidInput&) {
            // The tree is changing under the editor: a value its own validation refuses cannot
            // be kept and is dropped with the cell, so that the editor, once it closes, does not
            // refuse it a second time.
            FInplaceEdit->SetModified(false);
        }
    }
    FEditNode = nullptr;
    FEditColumn = -1;
}

void TCustomdxTreeList::PostEditValue() {
    // Without a complete cell, that is a column, a node and an editor, nothing is posted and
    // OnEdited does not fire.
    if (FEditColumn == -1 || !FEditNode || !FInplaceEdit) return;
    TdxTreeListNode* const node = FEditNode;
    if (FInplaceEdit->GetModified()) {
        Variant value;
        FInplaceEdit->GetEditValue(value);
        AssignEditValue(node, FEditColumn, value, FInplaceEdit);
        FInplaceEdit->SetModified(false);
    }
    // OnEdited fires even when the value was unmodified and nothing was assigned.
    DoEdited(node);
}

void TCustomdxTreeList::AssignEditValue(
    TdxTreeListNode* node, int column, const Variant& value, TdxInplaceEdit* editor) {
    (void)editor;
    // The base version ignores the editor and writes through SetNodeValue, which throws here
    // unless a derived class overrides it.
    SetNodeValue(node, column, value);
}

void TCustomdxTreeList::DoExit() {
    inherited::DoExit();
    HideEditor();
}

// A flat control gives its editor popups a single-line border; any other control gives them a 3D
// frame.
TdxPopupBorder TCustomdxTreeList::GetEditorPopupBorder(TdxEditBorderStyle) { return IsFlat() ? pbSingle : pbFrame3D; }

// --- event dispatchers ---------------------------------------------------------------------------

void TCustomdxTreeList::DoCollapsed(TdxTreeListNode* node) {
    if (OnCollapsed) OnCollapsed(this, node);
}
void TCustomdxTreeList::DoEdited(TdxTreeListNode* node) {
    if (OnEdited) OnEdited(this, node);
}
void TCustomdxTreeList::DoExpanded(TdxTreeListNode* node) {
    if (OnExpanded) OnExpanded(this, node);
}
void TCustomdxTreeList::DoCollapsing(TdxTreeListNode* node, bool& allow) {
    if (OnCollapsing) OnCollapsing(this, node, allow);
}
void TCustomdxTreeList::DoEditing(TdxTreeListNode* node, bool& allow) {
    if (OnEditing) OnEditing(this, node, allow);
}
void TCustomdxTreeList::DoExpanding(TdxTreeListNode* node, bool& allow) {
    if (OnExpanding) OnExpanding(this, node, allow);
}
void TCustomdxTreeList::DoChangeColumn(TdxTreeListNode* node, int column) {
    if (OnChangeColumn) OnChangeColumn(this, node, column);
}
void TCustomdxTreeList::DoChangeLeftCoord() {
    if (OnChangeLeftCoord) OnChangeLeftCoord(this);
}
void TCustomdxTreeList::DoChangeNode(TdxTreeListNode* oldNode, TdxTreeListNode* node) {
    if (OnChangeNode) OnChangeNode(this, oldNode, node);
}
void TCustomdxTreeList::DoEditChange(TObject* sender) {
    if (OnEditChange) OnEditChange(sender);
}
void TCustomdxTreeList::DoEditValidate(TObject* sender, std::string& errorText, bool& accept) {
    if (OnEditValidate) OnEditValidate(sender, errorText, accept);
}
void TCustomdxTreeList::DoBeginDragNode(TdxTreeListNode* node) {
    if (OnBeginDragNode) OnBeginDragNode(this, node);
}
void TCustomdxTreeList::DoHotTrackNode(TdxTreeListNode* node) {
    if (OnHotTrackNode) OnHotTrackNode(this, node);
}

// --- node data: abstract here --------------------------------------------------------------------

namespace {
// Each node data operation below throws EAbstractError; a derived class must override the ones it
// uses, starting with CreateNode.
[[noreturn]] void AbstractCall() { throw EAbstractError("Abstract Error"); }
}  // namespace

TdxTreeListNode* TCustomdxTreeList::CreateNode() { AbstractCall(); }
int TCustomdxTreeList::GetNodeImageIndex(TdxTreeListNode*) { AbstractCall(); }
int TCustomdxTreeList::GetNodeSelectedIndex(TdxTreeListNode*) { AbstractCall(); }
int TCustomdxTreeList::GetNodeStateIndex(TdxTreeListNode*) { AbstractCall(); }
void TCustomdxTreeList::GetNodeValue(TdxTreeListNode*, int, Variant&) { AbstractCall(); }
void TCustomdxTreeList::GetNodeString(TdxTreeListNode*, int, std::string&) { AbstractCall(); }
void TCustomdxTreeList::SetNodeImageIndex(TdxTreeListNode*, int) { AbstractCall(); }
void TCustomdxTreeList::SetNodeSelectedIndex(TdxTreeListNode*, int) { AbstractCall(); }
void TCustomdxTreeList::SetNodeStateIndex(TdxTreeListNode*, int) { AbstractCall(); }
void TCustomdxTreeList::SetNodeString(TdxTreeListNode*, int, const std::string&) { AbstractCall(); }
void TCustomdxTreeList::SetNodeValue(TdxTreeListNode*, int, const Variant&) { AbstractCall(); }

// The default sort value is an empty string for every node and column.
void TCustomdxTreeList::GetNodeSortValue(TdxTreeListNode*, int, Variant& value) { value = std::string(); }

// The column's data is removed from the node and, by recursion, from all its descendants; only
// text nodes hold strings to delete.
void TCustomdxTreeList::DeleteColumnData(TdxTreeListNode* node, int column) {
    ForgetSortOrder();
    if (auto* text = dynamic_cast<TdxTreeListTextNode*>(node)) text->DeleteString(column);
    for (int i = 0; i < node->Count(); ++i) DeleteColumnData(node->Items(i), column);
}

// --- row metrics ---------------------------------------------------------------------------------

int TCustomdxTreeList::GetColumnLineHeight(TCanvas* canvas, int header) {
    // The height is 0 without a canvas or when the header has no assigned font. Otherwise it is
    // the height of "Wg" in that font plus 3 pixels.
    if (!canvas || !IsColumnFontAssigned(header)) return 0;
    canvas->SetFont(GetColumnFont(header));
    return canvas->TextHeight("Wg") + 3;
}

int TCustomdxTreeList::GetMaxColumnLineHeight(TCanvas* canvas) {
    int best = 0;
    // Only visible headers count toward the tallest line.
    for (int h = 0; h < GetHeaderCount(); ++h)
        if (IsHeaderVisible(h)) best = std::max(best, GetColumnLineHeight(canvas, h));
    return best;
}

// --- selection hooks -----------------------------------------------------------------------------

bool TCustomdxTreeList::CanNodeSelected(TdxTreeListNode* node) {
    bool allow = true;
    if (OnCanNodeSelected) OnCanNodeSelected(this, node, allow);
    // The OnCanNodeSelected handler may refuse first. Without extended multi-selection, a node is
    // selectable only when it shares a parent with the first selected node, or with the anchor
    // when nothing is selected.
    if (!allow || IsExtMultiSelect()) return allow;
    TdxTreeListNode* first = GetSelectedCount() > 0 ? GetSelectedNode(0) : FSelectionAnchor;
    return !first || first->GetParent() == node->GetParent();
}

void TCustomdxTreeList::ClearSelection() {
    FRangeSelection = false;
    SelectedCountChanged();
}

int TCustomdxTreeList::CompareWithSelectionAnchor(TdxTreeListNode* node) {
    const int a = GetNodeAbsoluteIndex(node), b = GetNodeAbsoluteIndex(FSelectionAnchor);
    // The sign of the index difference, written as two comparisons: -1, 0 or 1, with no
    // subtraction that could overflow.
    return (a > b) - (a < b);
}

void TCustomdxTreeList::SelectedCountChanged() {
    // The event is suppressed while a selection bracket is open and during destruction.
    if (IsDestroying() || FSelectionLock != 0) return;
    if (OnSelectedCountChange) OnSelectedCountChange(this);
}

void TCustomdxTreeList::RepaintSelection() {
    const int count = GetSelectedCount();
    // Beyond 10 selected nodes the whole control is repainted; otherwise the focused row and each
    // selected row are invalidated on their own.
    if (count > 10) {
        RepaintAll();
        return;
    }
    InvalidateNode(FFocused, false);
    for (int i = 0; i < count; ++i) InvalidateNode(GetSelectedNode(i), false);
}

// The base version selects nothing and only reports a count change.
void TCustomdxTreeList::SetNodeSelected(TdxTreeListNode*, bool) { SelectedCountChanged(); }

void TCustomdxTreeList::SelectRange(TdxTreeListNode* node1, TdxTreeListNode* node2) {
    if (!node1 || !node2) return;
    BeginSelection();
    TryFinally(
        [&] {
            // The two ends are ordered by absolute index, and visible nodes are then selected from
            // the first end through the second. The bracket makes this one count-change report.
            if (GetNodeAbsoluteIndex(node1) > GetNodeAbsoluteIndex(node2)) std::swap(node1, node2);
            for (TdxTreeListNode* n = node1; n; n = GetNextVisibleNode(n)) {
                n->SetSelected(true);
                if (n == node2) break;
            }
        },
        [&] { EndSelection(); });
}

void TCustomdxTreeList::BeginSelection() {
    // The count is recorded only when the outermost bracket opens.
    if (FSelectionLock == 0) FSelectionCount = GetSelectedCount();
    ++FSelectionLock;
}

void TCustomdxTreeList::EndSelection() {
    --FSelectionLock;
    // The change event fires only when the outermost bracket closes with a different count than it
    // opened with.
    if (FSelectionLock == 0 && GetSelectedCount() != FSelectionCount) SelectedCountChanged();
}

// Sound: a three-way comparison of identities. A difference of two addresses cut to 32
// bits may have the wrong sign, or be zero for two distinct nodes.
int TCustomdxTreeList::CompareEqualNodes(TdxTreeListNode* node1, TdxTreeListNode* node2) {
    const std::less<TdxTreeListNode*> less;
    // The result is 1 when node1 orders after node2, -1 when it orders before, and 0 only for the
    // same node.
    return int(less(node2, node1)) - int(less(node1, node2));
}

// --- clipboard -----------------------------------------------------------------------------------

void TCustomdxTreeList::CopySelectedToClipboard() {
    TStringList list;
    // The selected rows are collected as text lines and placed on the clipboard as one text.
    SaveSelectedRowsToStrings(&list);
    Clipboard()->SetAsText(list.Text());
}

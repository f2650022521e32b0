// The mouse on the panels and rows: a press on a sizing edge starts a sizing state whose line
// follows the mouse inside its limits and is applied at the release; a press on a header and a
// release on the same header is a header click, a move of more than 5 pixels first starts
// dragging it; a press on a row focuses and selects it, and a press on the cell that was already
// focused opens its editor one double-click time later (a double click toggles the node
// instead). The line is drawn outside a paint, in XOR, so drawing it twice erases it.

#include <algorithm>

#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLPrivate.h"
#include "grid/editors/dxInplaceEdit.h"
#include "platform/gui/Forms.h"
#include "platform/gui/XorDraw.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

bool IsVerticalLine(TdxTreeListState s) { return s == tsColumnSizing || s == tsBandSizing; }

// The timer id used by the focus-follow timer; StartFocusFollow and StopFocusFollow must use the
// same id, and a repeated SetTimer with it replaces the running timer rather than adding a second
// one.
constexpr uintptr_t kScrollTimer = 1;
// Milliseconds between focus-follow steps, so a pointer held below the rows moves the focus about
// sixteen rows a second.
constexpr UINT kFocusFollowInterval = 60;

// Hit kinds that lie on a row's own content; the expand button, indent, indicator and row right
// side are not among them. PressRow also drops htNewItemRow, which has its own handler.
bool IsRowPart(TdxTreeListHitTest kind) {
    return kind == htIcon || kind == htStateIcon || kind == htCell || kind == htNewItemRow || kind == htRowFooter ||
        kind == htPreview;
}

// A double click here is the control's own (rows toggle their node instead).
bool IsDblClickKind(TdxTreeListHitTest kind) { return kind == htNowhere || (kind >= htButton && kind <= htOutside); }

}  // namespace

int TCustomdxTreeList::GetSizingPos() const noexcept { return FPrivate->Sizing.Pos; }

TPoint TCustomdxTreeList::GetPressPoint() const noexcept { return FPrivate->Press.Point; }

const TdxTreeListHitInfo& TCustomdxTreeList::GetMouseDownHit() const noexcept { return FPrivate->Press.DownHit; }

// The five states MouseDown starts through StartSizing; a sizing line is on screen only while one
// of them is set.
bool TCustomdxTreeList::IsSizingState() const noexcept {
    return FState == tsColumnSizing || FState == tsBandSizing || FState == tsBandPanelSizing ||
        FState == tsHeaderPanelSizing || FState == tsRowSizing;
}

// Each call toggles the line, since it is drawn in XOR, so calls must come in pairs for it to
// vanish. While drag feedback is locked, nothing is drawn.
void TCustomdxTreeList::DrawSizingLine() {
    if (!IsDragFeedbackLocked()) XorSizingLine();
}

// The orientation comes from FState, so the state must name the sizing kind whenever the line is
// drawn or erased. StartSizing sets the state before the first draw, and EndSizingLine erases
// before going back to tsNormal.
void TCustomdxTreeList::XorSizingLine() {
    TdxTreeListSizingLine& line = FPrivate->Sizing;
    // Without a window handle there is nothing to draw on.
    if (!HandleAllocated()) return;
    TXorDraw xor_(this);
    TCanvas* const canvas = xor_.Canvas();
    // White inverts whatever lies under the line.
    canvas->Pen()->SetColor(TColor(0xFFFFFF));
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    // The line runs from edge to edge of the client area: column sizing at Pos 120 draws from
    // (120, Top) to (120, Bottom).
    const TRect r = GetClientRect();
    if (IsVerticalLine(FState)) {
        canvas->MoveTo(line.Pos, r.Top);
        canvas->LineTo(line.Pos, r.Bottom);
    } else {
        canvas->MoveTo(r.Left, line.Pos);
        canvas->LineTo(r.Right, line.Pos);
    }
}

// The state comes first so the first draw picks the right orientation. Begin records the index and
// the start position, which MouseUp passes to the End handlers together with the final Pos.
void TCustomdxTreeList::StartSizing(TdxTreeListState state, int index, int pos) {
    SetState(state);
    FPrivate->Sizing.Begin(index, pos);
    DrawSizingLine();
}

void TCustomdxTreeList::MoveSizingLine(int pos) {
    TdxTreeListSizingLine& line = FPrivate->Sizing;
    // An unchanged position needs no redraw. Without this check, the two XOR draws would only make
    // the line flicker.
    if (pos == line.Pos) return;
    DrawSizingLine();  // erases the old one
    line.Pos = pos;
    DrawSizingLine();
}

// Erases the line while FState still names the sizing kind. The Sizing record is left as it is, so
// MouseUp can still read Index, Start and Pos after this call.
void TCustomdxTreeList::EndSizingLine() {
    DrawSizingLine();
    SetState(tsNormal);
}


// --- row sizing -------------------------------------------------------------------------------------

void TCustomdxTreeList::GetRowSizingLimits(TdxTreeListNode* node, int y, int& max, int& min) {
    // Both limits start at y, so with no node, or a row that lies wholly above the client area,
    // the clamp in MouseMove leaves the line at the pointer.
    max = min = y;
    if (!node) return;
    TRect row;
    GetNodeRect(node, row);
    if (row.Top < 0 && row.Bottom < 0) return;
    // The lower limit is the row's top plus its height at one default line, which is the smallest
    // row allowed.
    min = row.Top + CalcRowHeight(node, FMetrics.RowLineHeight);
    TdxTreeListDrawInfo info;
    CalcRectInfo(info);
    // The upper limit is the last pixel above a shown footer, otherwise the last client pixel. For
    // a footer whose top is 400, max is 399.
    max = (FShowFooter && !IsRectEmpty(info.FooterRect) ? info.FooterRect.Top : GetClientRect().Bottom) - 1;
    // Keeps max at or above min, so std::clamp always gets a valid range.
    max = std::max(max, min);
}

void TCustomdxTreeList::EndRowSizing(TdxTreeListNode* node, int rowTop, int pos) {
    if (!node) return;
    // For a row top of 40 and a line at 100, the dragged height is 60.
    const int height = pos - rowTop;
    const int minLine = FMetrics.RowLineHeight;
    // A height below one default line changes nothing.
    if (height < minLine) return;
    // The largest line height whose row still fits the height the line was dragged to.
    int line = minLine;
    while (line < height && CalcRowHeight(node, line + 1) <= height) ++line;
    // With a height of 60, if CalcRowHeight gives 58 for a line of 25 and 61 for a line of 26, the
    // loop stops at 25, and 25 is passed on here.
    SetDefaultRowHeightValue(line);
}

// --- the delayed editor and the focus-follow timer --------------------------------------------------

void TCustomdxTreeList::StartFocusFollow(int direction) {
    // The direction is stored before the handle check because FocusFollowStep reads it: -1 moves
    // up and +1 moves down, as RowDownMove passes.
    FPrivate->Press.FollowDirection = direction;
    if (!HandleAllocated()) return;
    SetTimer(WindowHandle(), kScrollTimer, kFocusFollowInterval, [this](HWND window, UINT, uintptr_t id, DWORD) {
        // Once the row press has ended, the callback kills its own timer, so a timer left running
        // stops at its next tick.
        if (FState != tsRowDown) {
            KillTimer(window, id);
            return;
        }
        FocusFollowStep();
    });
}

// Called on every release and whenever the pointer comes back inside the rows.
void TCustomdxTreeList::StopFocusFollow() {
    if (HandleAllocated()) KillTimer(WindowHandle(), kScrollTimer);
}

// Moves the focus one absolute index per tick. With Count 10 and focus at 9, a +1 step gives index
// 10, which is out of range, so the focus stays put while the timer keeps ticking.
void TCustomdxTreeList::FocusFollowStep() {
    const int index = GetFocusedAbsoluteIndex() + FPrivate->Press.FollowDirection;
    if (index < 0 || index >= GetAbsoluteCount()) return;
    SetFocusedAbsoluteIndex(index);
    // In multi-select mode the selection follows the focus and holds just the focused node.
    if (IsMultiSelect() && GetFocusedNode()) {
        ClearSelection();
        SetNodeSelected(GetFocusedNode(), true);
    }
}

// --- presses ----------------------------------------------------------------------------------------

bool TCustomdxTreeList::PressRow(TMouseButton button, TShiftState shift, const TdxTreeListHitInfo& hit) {
    TdxTreeListPressTracking& press = FPrivate->Press;
    const TdxTreeListHitTest kind = hit.HitTest;
    const bool rowPart = IsRowPart(kind) && kind != htNewItemRow;
    // Not a row press if there is no node, if the middle button is used, or if the right button
    // lands off the row content.
    if (!hit.Node || button == mbMiddle || (button == mbRight && !rowPart)) return false;
    const bool dbl = shift.Contains(ssDouble);
    // The expand button always toggles its node, while a double click on row content toggles only
    // when DblClkExpanding is set. The editor timer is killed so the first click of a double click
    // opens no editor.
    if (kind == htButton || (dbl && rowPart)) {
        KillEditorTimer();
        if (DblClkExpanding || kind == htButton) hit.Node->SetExpanded(!hit.Node->GetExpanded());
        if (dbl && IsDblClickEnabled()) DblClick();
        return true;
    }
    // An indicator press still focuses and selects the row, but it never enters tsRowDown.
    if (!rowPart && kind != htIndicator) return false;
    // Only a left press on row content enters tsRowDown, which RowDownMove and the focus-follow
    // timer depend on.
    if (button == mbLeft && rowPart) SetState(tsRowDown);
    SetPressedNode(hit.Node);
    press.KeysSelection = press.SelectOnRelease = false;
    // The scope guard runs EndSelection on every return path, including the early return for a
    // Ctrl or Shift selection.
    BeginSelection();
    auto end = OnScopeExit([this] { EndSelection(); });
    // The focus before the press is kept so that, afterwards, the editor timer starts only when
    // the same cell was already focused.
    TdxTreeListNode* const before = GetFocusedNode();
    const int columnBefore = GetFocusedColumn();
    // hit.Column is absolute and is turned into a visible index here. A press off any cell, such
    // as on an icon or the indicator, keeps the focused column.
    const int column = hit.Column >= 0 ? GetVisibleIndex(hit.Column) : GetFocusedVisibleColumn();
    FocusNodeColumn(hit.Node, column, true);
    TdxTreeListNode* const focused = GetFocusedNode();
    if (focused && IsMultiSelect()) {
        FExtendedSelection = false;
        const bool ctrl = shift.Contains(ssCtrl), shifted = shift.Contains(ssShift);
        if (ctrl || shifted) {
            press.KeysSelection = true;
            if (shifted) {
                // If the anchor is missing or hidden, the node that was focused before the press
                // becomes the anchor.
                if (!FSelectionAnchor || !FSelectionAnchor->IsVisible()) SetSelectionAnchor(before);
                TdxTreeListNode* start = nullptr;
                // Shift alone replaces the selection with the range from the anchor to the focused
                // node: with the anchor on row 3, a Shift press on row 7 selects rows 3 to 7.
                // Ctrl+Shift only toggles the focused node.
                if (!ctrl && FSelectionAnchor) {
                    ClearSelection();
                    start = FSelectionAnchor;
                }
                if (start) SelectRange(start, focused);
                else SetNodeSelected(focused, !IsNodeSelected(focused));
            } else {
                // Ctrl alone toggles the focused node and moves the anchor to it.
                SetNodeSelected(focused, !IsNodeSelected(focused));
                SetSelectionAnchor(focused);
            }
            return true;  // the selection was the press's whole work: no OnMouseDown
        }
        // A press on a node that is already selected keeps the whole selection, so a drag can
        // carry all of it. MouseUp then narrows the selection to this node, except after a right
        // press.
        if (IsNodeSelected(focused)) {
            if (button != mbRight) press.SelectOnRelease = true;
        } else {
            ClearSelection();
            SetNodeSelected(focused, true);
            SetSelectionAnchor(focused);
        }
    }
    if (button == mbLeft && kind == htCell && hit.Column >= 0 && !IsRowSelect()) {
        // A cell button click shows the editor at once and leaves tsRowDown.
        if (IsCellButtonClick()) {
            SetState(tsNormal);
            ShowEditorMouseDown(hit.Point.X, hit.Point.Y);
        } else if (focused == before && GetFocusedColumn() == columnBefore && !press.Unfocused) {
            // The cell was focused already: the editor waits in case this is a double click.
            StartEditorTimer();
        }
    }
    // Returns false so MouseDown goes on to its DblClick check and the inherited MouseDown.
    return false;
}

bool TCustomdxTreeList::PressNewItemRow(TMouseButton button, const TdxTreeListHitInfo& hit, bool wasActive) {
    // With no focused node, the press is handed to NewItemRowEditingHook.
    if (!GetFocusedNode()) {
        NewItemRowEditingHook();
        return false;
    }
    const int columnBefore = GetFocusedColumn();
    if (hit.Column >= 0 && GetVisibleIndex(hit.Column) != GetFocusedColumn())
        SetFocusedColumn(GetVisibleIndex(hit.Column));
    SetNewItemRowActive(true);
    FNewItemRowClicked = true;
    // The editor timer starts only on a second left press on the same cell of a row that was
    // already active, in a control that already had the focus.
    if (button == mbLeft && !IsRowSelect() && hit.Column >= 0 && wasActive && GetFocusedColumn() == columnBefore &&
        !FPrivate->Press.Unfocused)
        StartEditorTimer();
    return false;
}

void TCustomdxTreeList::WndProc(TMessage& message) {
    // The control's own automatic drag would begin at the press, before the tree list saw it,
    // and carry the focused row rather than the one pressed (a click would not even focus it).
    if ((message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK) && GetDragMode() == dmAutomatic &&
        !Dragging()) {
        // Automatic dragging is switched off for the length of the left press, and the scope guard
        // turns it back on afterwards. RowDownMove then starts the drag itself with BeginDrag once
        // the pointer passes the threshold.
        SetDragMode(dmManual);
        auto restore = OnScopeExit([this] { SetDragMode(dmAutomatic); });
        inherited::WndProc(message);
        return;
    }
    inherited::WndProc(message);
}

void TCustomdxTreeList::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TdxTreeListPressTracking& press = FPrivate->Press;
    // An open editor is closed first, unless the editor refuses to close.
    if (FInplaceEdit && !FInplaceEdit->IsCloseEditorDisabled()) CloseEditor();
    press.KeysSelection = press.SelectOnRelease = FNewItemRowClicked = false;
    press.Unfocused = false;
    // The focus is taken only at run time, with the window shown and able to take it.
    if (!GetComponentState().Contains(csDesigning) && HandleAllocated() && IsWindowVisible(WindowHandle()) &&
        CanFocus()) {
        // Records whether the control lacked the focus before this press. Both press handlers skip
        // the editor timer when it did, so the press that focuses the control opens no editor.
        press.Unfocused = !IsFocusedOrEditing();
        if (!Focused()) SetFocus();
        // The form may count the control as focused already (its editor had the focus): the
        // window itself then takes it.
        if (TCustomForm* form = GetParentForm(this); !Focused() && form && form->GetActiveControl() == this)
            ::SetFocus(WindowHandle());
        if (!Focused() && GetFocus() != nullptr) {
            // The focus stayed with another window (a refused validation, a modal window): the
            // press is dropped. With no focus anywhere (another application active) it counts.
            ReleaseCapture();
            return;
        }
    }
    TdxTreeListHitInfo hit;
    GetHitInfo(TPoint(x, y), hit);
    // The press point and hit are stored for the drag threshold, and MouseUp compares its release
    // against DownHit.
    press.Begin(TPoint(x, y), hit);
    // A right press cancels any sizing, drag or pressed state.
    if (button == mbRight && FState != tsNormal) CancelState();
    const bool dbl = shift.Contains(ssDouble);
    if (button == mbLeft && FState == tsNormal) {
        switch (hit.HitTest) {
        case htBandEdge:
            // An edge hit without a band index falls through to the row handling.
            if (hit.Band < 0) break;
            if (dbl) BandSizingDblClick(hit.Band);
            else StartSizing(tsBandSizing, hit.Band, x);
            return;
        case htHeaderEdge:
            if (hit.Column < 0) break;
            if (dbl) HeaderSizingDblClick(hit.Column);
            else StartSizing(tsColumnSizing, hit.Column, x);
            return;
        // Panel edges have no index, so the line follows y.
        case htBandPanelEdge: StartSizing(tsBandPanelSizing, -1, y); return;
        case htHeaderPanelEdge: StartSizing(tsHeaderPanelSizing, -1, y); return;
        case htRowEdge: {
            if (!hit.Node) break;
            // The pressed node and its row top are saved because EndRowSizing measures the new
            // height from this top.
            SetPressedNode(hit.Node);
            TRect row;
            GetNodeRect(hit.Node, row);
            press.RowSizingTop = row.Top;
            StartSizing(tsRowSizing, -1, y);
            return;
        }
        case htBand:
            if (hit.Band < 0) break;
            SetState(tsBandDown);
            // Away false means the pointer is over the pressed element. Dragging starts only in
            // MouseMove, once the pointer passes the threshold.
            PressedBand = hit.Band;
            press.Away = false;
            Invalidate();
            break;
        case htBandCorner:
            if (!IsBandButtonClicking()) break;
            SetState(tsBandButtonDown);
            press.Away = false;
            Invalidate();
            break;
        case htHeaderCorner:
            if (!IsHeaderButtonClicking()) break;
            SetState(tsHeaderButtonDown);
            press.Away = false;
            Invalidate();
            break;
        case htHeader:
            // If a drop-down or filter button takes the press, no column press starts.
            if (hit.Column < 0 || PressDropDownOrFilterButton(hit)) break;
            SetState(tsColumnDown);
            PressedHeader = hit.Column;
            press.Away = false;
            Invalidate();
            break;
        case htFilterPanel: PressDropDownOrFilterButton(hit); break;
        default: break;
        }
    }
    // Rows.
    const bool wasNewItemRow = IsNewItemRowActive();
    // A state set above, such as tsBandDown, skips row handling. A corner press that was not a
    // button click stays in tsNormal and reaches the rows.
    if (FState != tsNormal) {
        if (FState == tsEditing) CloseEditor();
    } else if (hit.HitTest == htNewItemRow) {
        if (button != mbMiddle) PressNewItemRow(button, hit, wasNewItemRow);
    } else if (PressRow(button, shift, hit)) {
        return;
    }
    // Double clicks on the kinds listed in IsDblClickKind go to DblClick here; row content is
    // handled in PressRow.
    if (button == mbLeft && dbl && IsDblClickKind(hit.HitTest) && IsDblClickEnabled()) DblClick();
    if (button == mbMiddle && FState == tsNormal) FullScrollMode();
    inherited::MouseDown(button, shift, x, y);
}

void TCustomdxTreeList::MouseMove(TShiftState shift, int x, int y) {
    int max = 0, min = 0, left = 0, pos = 0;
    // If the left button is no longer held, the row press ends here.
    if (FState == tsRowDown && !shift.Contains(ssLeft)) SetState(tsNormal);
    switch (FState) {
    case tsBandSizing:
        GetBandSizingLimits(FPrivate->Sizing.Index, x, max, min, left);
        // The line stays within the limits: with min 60 and max 300, a pointer at x 20 puts it at
        // 60.
        MoveSizingLine(std::clamp(x, min, max));
        break;
    case tsColumnSizing:
        GetHeaderSizingLimits(FPrivate->Sizing.Index, x, max, min, left);
        MoveSizingLine(std::clamp(x, min, max));
        break;
    case tsHeaderPanelSizing:
        // Panel sizing snaps the line to the position given by Snap rather than clamping it.
        SnapHeaderPanelPosition(y, min, pos);
        MoveSizingLine(pos);
        break;
    case tsBandPanelSizing:
        SnapBandPanelPosition(y, min, pos);
        MoveSizingLine(pos);
        break;
    case tsRowSizing:
        GetRowSizingLimits(GetPressedNode(), y, max, min);
        // std::max keeps the clamp range valid, since std::clamp needs its low bound at or below
        // its high bound.
        MoveSizingLine(std::clamp(y, min, std::max(min, max)));
        break;
    case tsBandDragging: TrackBandDrag(x, y); break;
    case tsColumnDragging: TrackHeaderDrag(x, y); break;
    case tsBandDown:
        // A band press becomes a drag only past the threshold and only for a band that can move.
        // The visible index is changed to an absolute one for the drag.
        if (PressedBand >= 0 && FPrivate->Press.IsPastDragThreshold(x, y) && IsBandMoving(PressedBand)) {
            FPrivate->HeaderDrag.DraggedBand = GetAbsoluteBandIndex(PressedBand);
            StartBandDrag(FPrivate->HeaderDrag.DraggedBand);
        }
        break;
    case tsColumnDown:
        // PressedHeader is already an absolute column index.
        if (PressedHeader >= 0 && FPrivate->Press.IsPastDragThreshold(x, y) && IsColumnMoving(PressedHeader)) {
            FPrivate->HeaderDrag.DraggedHeader = PressedHeader;
            StartHeaderDrag(FPrivate->HeaderDrag.DraggedHeader);
        }
        break;
    case tsRowDown: RowDownMove(x, y); break;
    default: break;
    }
    UpdateFilterButtonHover(TPoint{x, y});
    const bool pressedLook = FState == tsBandDown || FState == tsColumnDown || FState == tsColumnDropDown ||
        FState == tsBandButtonDown || FState == tsHeaderButtonDown;
    // A hit test runs only when something depends on it: a pressed look to update as the pointer
    // leaves or returns, hot tracking, or an active filter.
    if (pressedLook || HasOptionEx(tlxHotTrack) || IsFilterActive()) {
        TdxTreeListHitInfo hit;
        GetHitInfo(TPoint(x, y), hit);
        UpdatePressedLook(hit);
        UpdateHotTrackAt(hit);
    }
    inherited::MouseMove(shift, x, y);
}

void TCustomdxTreeList::RowDownMove(int x, int y) {
    TdxTreeListPressTracking& press = FPrivate->Press;
    // With automatic dragging, once past the threshold the pressed node is focused and selected,
    // and then the drag starts.
    if (GetDragMode() == dmAutomatic) {
        if (!press.IsPastDragThreshold(x, y)) return;
        TdxTreeListNode* node = GetPressedNode() ? GetPressedNode() : GetNodeAt(x, y);
        if (!node) return;
        if (node != GetFocusedNode()) {
            // Without a Ctrl or Shift selection, moving the focus clears the selection first; with
            // one, the existing selection joins the drag.
            if (!press.KeysSelection) ClearSelection();
            SetFocusedNode(node);
        }
        SetNodeSelected(node, true);
        // Both flags are cleared so the release does not narrow the selection that is being
        // dragged.
        press.KeysSelection = press.SelectOnRelease = false;
        BeginDrag(false, 0);
        return;
    }
    if (!IsMouseScroll() || Count() == 0) return;
    const TRect rows = GetRowsAreaRect();
    // Outside the rows, the focus moves to the top visible row or to the last row of the page, and
    // then the timer goes on one row per tick. With a top index of 20 and a page of 15 rows, the
    // target is absolute index 34, or the last node if there is none.
    if (y < rows.Top || y >= rows.Bottom) {
        const bool up = y < rows.Top;
        TdxTreeListNode* target = nullptr;
        if (up) {
            target = GetTopVisibleNode();
        } else {
            const int top = GetTopIndex();
            target = GetAbsoluteNode(top + std::max(GetPageRowCount(), 1) - 1);
            if (!target) target = GetLastNode();
        }
        if (target && target != GetFocusedNode()) SetFocusedNode(target);
        StartFocusFollow(up ? -1 : 1);
    } else {
        // The node is looked up at the rows' left edge, so the x of the pointer does not matter.
        TdxTreeListNode* node = GetNodeAt(rows.Left, y);
        if (node) SetFocusedNode(node);
        StopFocusFollow();
        if (IsMultiSelect() && GetFocusedNode()) {
            ClearSelection();
            SetNodeSelected(GetFocusedNode(), true);
        }
    }
}

void TCustomdxTreeList::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TdxTreeListPressTracking& press = FPrivate->Press;
    TdxTreeListSizingLine& line = FPrivate->Sizing;
    BeginSelection();
    // EndSelection runs even when a handler throws, which pairs it with the BeginSelection above.
    TryFinally(
        [&] {
            // The state is copied because the handlers below reset FState.
            const TdxTreeListState state = FState;
            TdxTreeListHitInfo hit;
            GetHitInfo(TPoint(x, y), hit);
            switch (state) {
            case tsBandSizing:
                // The line is erased before the end handler, while the state still names the
                // sizing kind.
                EndSizingLine();
                EndBandSizing(line.Index, line.Start, line.Pos);
                break;
            case tsColumnSizing:
                EndSizingLine();
                EndHeaderSizing(line.Index, line.Start, line.Pos);
                break;
            case tsHeaderPanelSizing:
                EndSizingLine();
                EndHeaderPanelSizing(line.Pos);
                break;
            case tsBandPanelSizing:
                EndSizingLine();
                EndBandPanelSizing(line.Pos);
                break;
            case tsRowSizing:
                EndSizingLine();
                // The height changes only if the line moved, so a plain click on a row edge leaves
                // it unchanged.
                if (line.Moved()) EndRowSizing(GetPressedNode(), press.RowSizingTop, line.Pos);
                break;
            case tsBandDragging:
                FPrivate->HeaderDrag.Point = TPoint(x, y);
                EndBandDrag(true);
                break;
            case tsColumnDragging:
                FPrivate->HeaderDrag.Point = TPoint(x, y);
                EndHeaderDrag(true);
                break;
            case tsColumnDown: {
                // Released over what was pressed: the click; elsewhere nothing.
                const int header = PressedHeader;
                const bool over = IsOverPressedElement(hit);
                CancelState();
                if (button == mbLeft && over) HeaderClickFromMouse(header, shift);
                break;
            }
            case tsColumnDropDown:
            case tsFilterButtonDown: ReleaseDropDownOrFilterButton(state, hit); break;
            case tsBandDown:
            case tsBandButtonDown:
            case tsHeaderButtonDown: {
                // Released over what was pressed: the click; elsewhere nothing.
                const int band = PressedBand;
                CancelState();
                Invalidate();
                if (button != mbLeft) break;
                // A band click needs the release to land on the same band that was pressed.
                if (state == tsBandDown && hit.HitTest == htBand && hit.Band == band) DoBandClick(band);
                else if (state == tsBandButtonDown && hit.HitTest == htBandCorner) DoBandButtonClick();
                else if (state == tsHeaderButtonDown && hit.HitTest == htHeaderCorner) DoHeaderButtonClick();
                break;
            }
            default: break;
            }
            if (press.SelectOnRelease) {
                // A press on a row that was already selected leaves only that row selected.
                TdxTreeListNode* const focused = GetFocusedNode();
                if (focused) {
                    ClearSelection();
                    SetNodeSelected(focused, true);
                    SetSelectionAnchor(focused);
                }
                press.SelectOnRelease = false;
            }
            const bool rowRelease = state == tsEditing || state == tsNodeDragging || state == tsRowDown;
            // The editor opens on release only for a left click that ends on the same cell, row
            // and hit kind as the press, on the focused node or the new item row. With Shift or
            // Ctrl held, it stays closed, since that click was a selection.
            if ((rowRelease || FNewItemRowClicked) && IsImmediateEditor() && !IsRowSelect() && hit.Column >= 0 &&
                hit.Column == press.DownHit.Column && hit.Row == press.DownHit.Row &&
                hit.HitTest == press.DownHit.HitTest && (hit.HitTest == htCell || hit.HitTest == htNewItemRow) &&
                button == mbLeft && (hit.Node == GetFocusedNode() || hit.HitTest == htNewItemRow)) {
                SetState(tsNormal);
                if (!shift.Contains(ssShift) && !shift.Contains(ssCtrl)) ShowEditorMouseUp();
            }
            FNewItemRowClicked = false;
            if (FState == tsRowDown) SetState(tsNormal);
            // Any focus-follow timer stops at the release.
            StopFocusFollow();
            // Click fires only for releases that end a row press, an edit or a node drag.
            if (rowRelease) Click();
            inherited::MouseUp(button, shift, x, y);
        },
        [&] { EndSelection(); });
}

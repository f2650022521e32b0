// The mouse on the panels and rows: a press on a sizing edge starts a sizing state whose line
// follows the mouse inside its limits and is applied at the release; a press on a header and a
// release on the same header is a header click; a press on a row focuses and selects it. The line is drawn outside a paint, in
// XOR, so drawing it twice erases it.

#include <algorithm>

#include "grid/treelist/dxTL.h"
#include "platform/gui/XorDraw.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

bool IsVerticalLine(TdxTreeListState s) { return s == tsColumnSizing || s == tsBandSizing; }

}  // namespace

bool TCustomdxTreeList::IsSizingState() const noexcept {
    return FState == tsColumnSizing || FState == tsBandSizing || FState == tsBandPanelSizing ||
        FState == tsHeaderPanelSizing || FState == tsRowSizing;
}

void TCustomdxTreeList::DrawSizingLine() {
    if (!HandleAllocated()) return;
    TXorDraw xor_(this);
    TCanvas* const canvas = xor_.Canvas();
    // White inverts whatever lies under the line.
    canvas->Pen()->SetColor(TColor(0xFFFFFF));
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    const TRect r = GetClientRect();
    if (IsVerticalLine(FState)) {
        canvas->MoveTo(FSizingPos, r.Top);
        canvas->LineTo(FSizingPos, r.Bottom);
    } else {
        canvas->MoveTo(r.Left, FSizingPos);
        canvas->LineTo(r.Right, FSizingPos);
    }
}

void TCustomdxTreeList::StartSizing(TdxTreeListState state, int index, int pos) {
    SetState(state);
    FSizingIndex = index;
    FSizingStart = FSizingPos = pos;
    DrawSizingLine();
}

void TCustomdxTreeList::MoveSizingLine(int pos) {
    if (pos == FSizingPos) return;
    DrawSizingLine();  // erases the old one
    FSizingPos = pos;
    DrawSizingLine();
}

void TCustomdxTreeList::EndSizingLine() {
    DrawSizingLine();
    SetState(tsNormal);
}

bool TCustomdxTreeList::PressRow(TMouseButton button, TShiftState shift, const TdxTreeListHitInfo& hit) {
    const TdxTreeListHitTest kind = hit.HitTest;
    const bool rowPart = kind == htIcon || kind == htStateIcon || kind == htCell || kind == htRowFooter ||
        kind == htPreview;
    if (!hit.Node || button == mbMiddle || (button == mbRight && !rowPart)) return false;
    const bool dbl = shift.Contains(ssDouble);
    if (kind == htButton || (dbl && rowPart)) {
        if (DblClkExpanding || kind == htButton) hit.Node->SetExpanded(!hit.Node->GetExpanded());
        if (dbl && IsDblClickEnabled()) DblClick();
        return true;
    }
    if (!rowPart && kind != htIndicator) return false;
    if (button == mbLeft && rowPart) SetState(tsRowDown);
    SetPressedNode(hit.Node);
    FKeysSelection = FSelectOnRelease = false;
    BeginSelection();
    auto end = OnScopeExit([this] { EndSelection(); });
    TdxTreeListNode* const before = GetFocusedNode();
    const int column = hit.Column >= 0 ? GetVisibleIndex(hit.Column) : GetFocusedVisibleColumn();
    FocusNodeColumn(hit.Node, column, true);
    TdxTreeListNode* const focused = GetFocusedNode();
    if (!focused || !IsMultiSelect()) return false;
    FExtendedSelection = false;
    const bool ctrl = shift.Contains(ssCtrl), shifted = shift.Contains(ssShift);
    if (ctrl || shifted) {
        FKeysSelection = true;
        if (shifted) {
            if (!FSelectionAnchor || !FSelectionAnchor->IsVisible()) SetSelectionAnchor(before);
            TdxTreeListNode* start = nullptr;
            if (!ctrl && FSelectionAnchor) {
                ClearSelection();
                start = FSelectionAnchor;
            }
            if (start) SelectRange(start, focused);
            else SetNodeSelected(focused, !IsNodeSelected(focused));
        } else {
            SetNodeSelected(focused, !IsNodeSelected(focused));
            SetSelectionAnchor(focused);
        }
        return true;  // the selection was the press's whole work: no OnMouseDown
    }
    if (IsNodeSelected(focused)) {
        if (button != mbRight) FSelectOnRelease = true;
    } else {
        ClearSelection();
        SetNodeSelected(focused, true);
        SetSelectionAnchor(focused);
    }
    return false;
}

void TCustomdxTreeList::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbRight && FState != tsNormal) CancelState();
    if (button == mbLeft && FState == tsNormal) {
        TdxTreeListHitInfo hit;
        GetHitInfo(TPoint(x, y), hit);
        const bool dbl = shift.Contains(ssDouble);
        switch (hit.HitTest) {
        case htBandEdge:
            if (hit.Band < 0) break;
            if (dbl) BandSizingDblClick(hit.Band);
            else StartSizing(tsBandSizing, hit.Band, x);
            return;
        case htHeaderEdge:
            if (hit.Column < 0) break;
            if (dbl) HeaderSizingDblClick(hit.Column);
            else StartSizing(tsColumnSizing, hit.Column, x);
            return;
        case htBandPanelEdge: StartSizing(tsBandPanelSizing, -1, y); return;
        case htHeaderPanelEdge: StartSizing(tsHeaderPanelSizing, -1, y); return;
        case htBand:
            if (hit.Band < 0) break;
            SetState(tsBandDown);
            FPressedBand = hit.Band;
            Invalidate();
            break;
        case htBandCorner:
            if (!IsBandButtonClicking()) break;
            SetState(tsBandButtonDown);
            Invalidate();
            break;
        case htHeaderCorner:
            if (!IsHeaderButtonClicking()) break;
            SetState(tsHeaderButtonDown);
            Invalidate();
            break;
        case htHeader:
            if (hit.Column < 0) break;
            SetState(tsColumnDown);
            FPressedHeader = hit.Column;
            Invalidate();
            break;
        default:
            if (PressRow(button, shift, hit)) return;
            break;
        }
    } else if (button == mbRight && FState == tsNormal) {
        TdxTreeListHitInfo hit;
        GetHitInfo(TPoint(x, y), hit);
        if (PressRow(button, shift, hit)) return;
    }
    inherited::MouseDown(button, shift, x, y);
}

void TCustomdxTreeList::MouseMove(TShiftState shift, int x, int y) {
    int max = 0, min = 0, left = 0, pos = 0;
    if (FState == tsRowDown && !shift.Contains(ssLeft)) SetState(tsNormal);
    switch (FState) {
    case tsBandSizing:
        GetBandSizingLimits(FSizingIndex, x, max, min, left);
        MoveSizingLine(std::clamp(x, min, max));
        break;
    case tsColumnSizing:
        GetHeaderSizingLimits(FSizingIndex, x, max, min, left);
        MoveSizingLine(std::clamp(x, min, max));
        break;
    case tsHeaderPanelSizing:
        SnapHeaderPanelPosition(y, min, pos);
        MoveSizingLine(pos);
        break;
    case tsBandPanelSizing:
        SnapBandPanelPosition(y, min, pos);
        MoveSizingLine(pos);
        break;
    default: break;
    }
    inherited::MouseMove(shift, x, y);
}

void TCustomdxTreeList::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    BeginSelection();
    TryFinally(
        [&] {
            const TdxTreeListState state = FState;
            switch (state) {
            case tsBandSizing:
                EndSizingLine();
                EndBandSizing(FSizingIndex, FSizingStart, FSizingPos);
                break;
            case tsColumnSizing:
                EndSizingLine();
                EndHeaderSizing(FSizingIndex, FSizingStart, FSizingPos);
                break;
            case tsHeaderPanelSizing:
                EndSizingLine();
                EndHeaderPanelSizing(FSizingPos);
                break;
            case tsBandPanelSizing:
                EndSizingLine();
                EndBandPanelSizing(FSizingPos);
                break;
            case tsColumnDown: {
                SetState(tsNormal);
                Invalidate();
                TdxTreeListHitInfo hit;
                GetHitInfo(TPoint(x, y), hit);
                if (button == mbLeft && hit.HitTest == htHeader && hit.Column == FPressedHeader)
                    HeaderClickFromMouse(FPressedHeader, shift);
                FPressedHeader = -1;
                break;
            }
            case tsBandDown:
            case tsBandButtonDown:
            case tsHeaderButtonDown: {
                // Released over what was pressed: the click; elsewhere nothing.
                const int band = FPressedBand;
                CancelState();
                Invalidate();
                TdxTreeListHitInfo hit;
                GetHitInfo(TPoint(x, y), hit);
                if (button != mbLeft) break;
                if (state == tsBandDown && hit.HitTest == htBand && hit.Band == band) DoBandClick(band);
                else if (state == tsBandButtonDown && hit.HitTest == htBandCorner) DoBandButtonClick();
                else if (state == tsHeaderButtonDown && hit.HitTest == htHeaderCorner) DoHeaderButtonClick();
                break;
            }
            case tsRowDown: {
                SetState(tsNormal);
                TdxTreeListNode* const focused = GetFocusedNode();
                // A press on a row that was already selected leaves only that row selected.
                if (FSelectOnRelease && focused && focused == GetPressedNode()) {
                    ClearSelection();
                    SetNodeSelected(focused, true);
                    SetSelectionAnchor(focused);
                }
                FSelectOnRelease = false;
                break;
            }
            default: break;
            }
            inherited::MouseUp(button, shift, x, y);
        },
        [&] { EndSelection(); });
}

// The mouse on the band and header panels: a press on a sizing edge starts a sizing state whose
// line follows the mouse inside its limits and is applied at the release; a press on a header
// and a release on the same header is a header click. The line is drawn outside a paint, in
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
        case htHeader:
            if (hit.Column < 0) break;
            SetState(tsColumnDown);
            FPressedHeader = hit.Column;
            Invalidate();
            break;
        default: break;
        }
    }
    inherited::MouseDown(button, shift, x, y);
}

void TCustomdxTreeList::MouseMove(TShiftState shift, int x, int y) {
    int max = 0, min = 0, left = 0, pos = 0;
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
            default: break;
            }
            inherited::MouseUp(button, shift, x, y);
        },
        [&] { EndSelection(); });
}

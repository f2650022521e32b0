// The workspace's mouse input: hit tests, handles, snapping, the rubber band, moving, sizing,
// group scaling, band sizing, insertion, and the in-place memo editor.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/gui/XorDraw.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxReportPage.h"
#include "report/designer/frxDesgnWorkspace.h"
#include "report/designer/frxDesgnWorkspacePrivate.h"

// Turns mouse presses, moves and releases on the design surface into edits of the report's
// objects. A press chooses the design mode: rubber band, move, size, scale, band sizing, insertion
// or in-place edit. It chooses from the object under the mouse and from the mode that hovering
// already set. Each move sends the event to one helper for that mode, which snaps the step,
// changes the objects and advances FLastX/FLastY; the release ends the mode, rounds coordinates,
// inserts an armed object and reports the place. Overlays are drawn in XOR, so the same draw shows
// and then erases them, and flags such as FMouseDown must match between the two draws.
KAROMIL_IMPLEMENT_CLASS(TInplaceMemo, TMemo)

using namespace frx_workspace;
using M = TfrxDesignMode;

namespace {

using SH = TfrxSizeHandle;

// Each handle in its number's place: where it sits on the object (fractions of the width and
// height; none for None and the diagonal's ends, which come from TopLeft and BottomRight), its
// cursor, and the handle it becomes when a resize turns both sizes, the width alone or the
// height alone negative (None: no such flip can happen; the diagonal's ends never flip).
struct THandleRow {
    SH Handle;
    // Placed false means the row has no position from X and Y, so HoverHandles skips it when it
    // looks for a handle under the mouse.
    bool Placed;
    double X, Y;
    TCursor Cursor;
    // SizeObject reads these columns after a step leaves the width, the height or both negative,
    // so the dragged handle stays under the mouse.
    SH FlipBoth, FlipWidth, FlipHeight;
};
// Rows are indexed by the handle's numeric value; HandleRow relies on that, and the static_assert
// below checks it when the code is compiled.
constexpr THandleRow kHandles[] = {
    {SH::None, false, 0, 0, crDefault, SH::None, SH::None, SH::None},
    {SH::TopLeft, true, 0, 0, crSizeNWSE, SH::BottomRight, SH::TopRight, SH::BottomLeft},
    {SH::BottomRight, true, 1, 1, crSizeNWSE, SH::TopLeft, SH::BottomLeft, SH::TopRight},
    {SH::TopRight, true, 1, 0, crSizeNESW, SH::BottomLeft, SH::TopLeft, SH::BottomRight},
    {SH::BottomLeft, true, 0, 1, crSizeNESW, SH::TopRight, SH::BottomRight, SH::TopLeft},
    {SH::RightMiddle, true, 1, 0.5, crSizeWE, SH::None, SH::LeftMiddle, SH::None},
    {SH::LeftMiddle, true, 0, 0.5, crSizeWE, SH::None, SH::RightMiddle, SH::None},
    {SH::TopMiddle, true, 0.5, 0, crSizeNS, SH::None, SH::None, SH::BottomMiddle},
    {SH::BottomMiddle, true, 0.5, 1, crSizeNS, SH::None, SH::None, SH::TopMiddle},
    {SH::LineStart, false, 0, 0, crCross, SH::LineStart, SH::LineStart, SH::LineStart},
    {SH::LineEnd, false, 0, 0, crCross, SH::LineEnd, SH::LineEnd, SH::LineEnd},
};
// Fails if the table does not have exactly one row for each enumerator from None to Last, or if
// any row i holds a handle other than i; either case stops the build.
constexpr bool EveryHandleInItsPlace() {
    if (std::size(kHandles) != size_t(SH::Last) + 1) return false;
    for (size_t i = 0; i < std::size(kHandles); ++i)
        if (kHandles[i].Handle != SH(i)) return false;
    return true;
}
static_assert(EveryHandleInItsPlace(), "the handle table must hold every handle at its number");

// No bounds check: h must be a handle value from None to Last, which are the only rows the
// static_assert proves are present.
const THandleRow& HandleRow(SH h) { return kHandles[size_t(h)]; }

// MouseMove compares the current cursor with this value and does not scroll to follow the mouse
// while it is shown.
constexpr TCursor crHandTool = 50;
// Silver for every XOR overlay; because the drawing is XOR, drawing the same shape twice restores
// the pixels beneath it.
constexpr TColor kSilver = TColor(0xC0C0C0);

// A line's corner handles: a diagonal has its two ends; a straight line of no width or no
// height keeps only the handles at its ends.
SH LineHandle(const TfrxCustomLineView* line, SH h, double W, double H) {
    // A diagonal answers only at TopLeft and BottomRight, as its start and end; every other handle
    // hit gives None.
    if (line->Diagonal) return h == SH::TopLeft ? SH::LineStart : h == SH::BottomRight ? SH::LineEnd : SH::None;
    if (W == 0)
        h = (h == SH::TopLeft || h == SH::TopRight)         ? SH::TopMiddle
            : (h == SH::BottomRight || h == SH::BottomLeft) ? SH::BottomMiddle
                                                            : SH::None;
    if (H == 0)
        h = (h == SH::TopLeft || h == SH::BottomLeft)     ? SH::LeftMiddle
            : (h == SH::BottomRight || h == SH::TopRight) ? SH::RightMiddle
                                                          : SH::None;
    return h;
}

// True only for a TfrxLineView with Diagonal set; every other component, including other line
// classes, gives false.
bool IsDiagonalLine(TfrxComponent* c) {
    auto* line = dynamic_cast<TfrxLineView*>(c);
    return line && line->Diagonal;
}

// Compares in order, so the same pointers in another order count as a change, and callers then
// call SelectionChanged instead of just repainting.
bool SameList(TList* a, const std::vector<void*>& b) {
    if (a->Count() != int(b.size())) return false;
    for (int i = 0; i < a->Count(); ++i)
        if (a->Items(i) != b[i]) return false;
    return true;
}

// A snapshot of the selection's pointers, taken before a press or release changes it, for SameList
// to compare against afterwards.
std::vector<void*> CopyList(TList* list) {
    std::vector<void*> v;
    for (int i = 0; i < list->Count(); ++i) v.push_back(list->Items(i));
    return v;
}

}  // namespace

// --- hit tests ---------------------------------------------------------------------------------

bool TfrxDesignerWorkspace::HitTest(TfrxComponent* c, double x, double y) const {
    const double L = c->GetAbsLeft(), T = c->GetAbsTop(), W = c->GetWidth(), H = c->GetHeight();
    const double x1 = std::min(L, L + W), x2 = std::max(L, L + W), y1 = std::min(T, T + H), y2 = std::max(T, T + H);
    double ml = 0, mt = 0, mr = 0, mb = 0;
    // Because of the else, an object with both width and height zero gets only the left and right
    // margins.
    if (W == 0) ml = mr = 4;
    else if (H == 0) mt = mb = 4;
    if (auto* band = dynamic_cast<TfrxBand*>(c)) (band->Vertical ? ml : mt) = FBandHeader;
    if (IsDiagonalLine(c) && W != 0 && H != 0) {
        // This is the perpendicular distance from the point to the line through (L,T) with slope
        // H/W: the vertical offset times cos(atan(slope)). Example: W 10, H 10, point (L+10, T):
        // the offset is 10, times 0.707 gives 7.07, which is not a hit.
        const double d = std::abs((x - L) * H / W - (y - T)) * std::cos(std::atan(H / W));
        return d < 5 && x1 - 5 <= x && x <= x2 + 5 && y1 - 5 <= y && y <= y2 + 5;
    }
    return x1 - ml <= x && x <= x2 + mr && y1 - mt <= y && y <= y2 + mb;
}

// A handle covers the square from 2 units before to 3 units after its point, in page units: a
// handle at (10,10) accepts x from 8 to 13.
bool TfrxDesignerWorkspace::HandleHit(double hx, double hy, double x, double y) noexcept {
    return hx - 2 <= x && x <= hx + 3 && hy - 2 <= y && y <= hy + 3;
}

// --- snapping ----------------------------------------------------------------------------------

bool TfrxDesignerWorkspace::Snap(double& dx, double& dy, TShiftState shift) {
    bool skip = false;
    if (GridAlign != shift.Contains(ssAlt)) {
        if (std::abs(dx) >= GridX || std::abs(dy) >= GridY) {
            dx = std::trunc(dx / GridX) * GridX;
            dy = std::trunc(dy / GridY) * GridY;
        } else {
            skip = true;
        }
    }
    CheckGuides(dx, dy, skip);
    return !skip;
}

// Advances the remembered mouse position by the step that was applied, not to the mouse itself, so
// the part cut off by snapping counts toward the next move.
void TfrxDesignerWorkspace::EndStep(double dx, double dy) {
    FLastX += dx;
    FLastY += dy;
    Repaint();
}

// --- XOR overlays ------------------------------------------------------------------------------

void TfrxDesignerWorkspace::DrawRubberBand() {
    TXorDraw d(this);
    TCanvas* c = d.Canvas();
    c->Pen()->SetColor(kSilver);
    c->Pen()->SetStyle(psDot);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(
        Round(FSelectionRect[0]), Round(FSelectionRect[1]), Round(FSelectionRect[2]), Round(FSelectionRect[3]));
}

// Normalizes the possibly negative insertion size before drawing and converts page units to pixels
// with FScale; the +1 widens the frame by one pixel to the right and below.
void TfrxDesignerWorkspace::DrawInsertion() {
    TXorDraw d(this);
    TCanvas* c = d.Canvas();
    c->Pen()->SetColor(kSilver);
    c->Pen()->SetStyle(psSolid);
    const double l = std::min(FInsertion.Left, FInsertion.Left + FInsertion.Width),
                 r = std::max(FInsertion.Left, FInsertion.Left + FInsertion.Width),
                 t = std::min(FInsertion.Top, FInsertion.Top + FInsertion.Height),
                 b = std::max(FInsertion.Top, FInsertion.Top + FInsertion.Height);
    c->Rectangle(Round(l * FScale), Round(t * FScale), Round(r * FScale) + 1, Round(b * FScale) + 1);
}

// Draws a cross at the line's start while the button is up; while it is down, it draws the cross
// at the end being dragged and the line from the start to it. Since the end depends on FMouseDown,
// an erase must run with the same FMouseDown as the draw it removes.
void TfrxDesignerWorkspace::DrawLineCross() {
    TXorDraw d(this);
    TCanvas* c = d.Canvas();
    c->Pen()->SetColor(kSilver);
    c->Pen()->SetStyle(psSolid);
    const TfrxInsertion& in = FInsertion;
    double x = in.Left * FScale, y = in.Top * FScale;
    if (FMouseDown) {
        // A nonzero Flags value draws a free line to the full end; with Flags 0 only the longer
        // axis is kept. Example: width 30, height 10 puts the end at (Left+30, Top).
        if (in.Flags != 0) {
            x = (in.Left + in.Width) * FScale;
            y = (in.Top + in.Height) * FScale;
        } else if (std::abs(in.Width) > std::abs(in.Height)) {
            x = (in.Left + in.Width) * FScale;
        } else {
            y = (in.Top + in.Height) * FScale;
        }
    }
    // Each arm runs from 4 pixels before the point to 5 pixels after it.
    c->MoveTo(Round(x - 4), Round(y));
    c->LineTo(Round(x + 5), Round(y));
    c->MoveTo(Round(x), Round(y - 4));
    c->LineTo(Round(x), Round(y + 5));
    if (FMouseDown) {
        c->MoveTo(Round(in.Left * FScale), Round(in.Top * FScale));
        c->LineTo(Round(x), Round(y));
    }
}

// The page stands for an empty selection while the band is dragged; both corners start at the
// press point in pixels, and the first draw happens in MouseDown.
void TfrxDesignerWorkspace::StartRubberBand(int x, int y) {
    SelectedObjects->Clear();
    SelectedObjects->Add(Page);
    FMode = M::dmSelectionRect;
    FSelectionRect[0] = FSelectionRect[2] = x;
    FSelectionRect[1] = FSelectionRect[3] = y;
}

// --- press -------------------------------------------------------------------------------------

void TfrxDesignerWorkspace::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    // The base call above still runs, but nothing else happens while the surface is locked or has
    // no lists to work on.
    if (FLocked || !SelectedObjects || !Objects) return;
    // DblClick sets this flag, so the first press after a double-click is ignored once and does
    // not change the selection or start a drag.
    if (FSkipPress) {
        FSkipPress = false;
        return;
    }
    // An open in-place edit is committed before anything changes the selection.
    if (FInplaceMemo->GetVisible()) FInplaceMemo->Finish();
    const std::vector<void*> before = CopyList(SelectedObjects);
    if (TCustomForm* form = GetParentForm(this))
        form->SetActiveControl(dynamic_cast<TfrxReportPage*>(Page) ? GetParent() : nullptr);
    FMouseDown = true;
    // Drag helpers measure each step from this page-unit position.
    FLastX = x / FScale;
    FLastY = y / FScale;
    bool selecting = false;
    // Ctrl starts a rubber band even over an object; since the mode is no longer dmNone, the hit
    // search below is skipped.
    if (FMode == M::dmNone && shift.Contains(ssCtrl)) {
        StartRubberBand(x, y);
        selecting = true;
    }
    if (FMode == M::dmNone) {
        selecting = true;
        TfrxComponent* hit = nullptr;
        // Searches from the end of Objects, so when objects overlap, the one latest in the list is
        // chosen.
        for (int i = Objects->Count() - 1; i >= 0 && !hit; --i) {
            auto* c = dynamic_cast<TfrxReportComponent*>(static_cast<TObject*>(Objects->Items(i)));
            if (c && HitTest(c, FLastX, FLastY)) hit = c;
        }
        if (hit) {
            const bool selected = SelectedObjects->IndexOf(hit) >= 0;
            // Shift toggles the clicked object in or out of the selection.
            if (shift.Contains(ssShift)) {
                if (selected) {
                    SelectedObjects->Remove(hit);
                } else {
                    // Sound: the page (or report) standing in for "nothing selected" leaves
                    // first, so it never ends up in a selection that Delete or moving acts on.
                    if (GetSelectedCount() == 0) SelectedObjects->Clear();
                    SelectedObjects->Add(hit);
                }
            } else if (!selected) {
                SelectedObjects->Clear();
                SelectedObjects->Add(hit);
            }
            if (SelectedObjects->Count() == 0) {
                SelectedObjects->Add(Page);
                FMode = M::dmNone;
            } else {
                FMode = M::dmMove;
            }
        } else {
            // A press on empty space starts a rubber band.
            StartRubberBand(x, y);
        }
    }
    // HoverHandles set dmScale before the press. FScaleRect is the rectangle being dragged and
    // FScaleRect1 the starting one that ScaleSelection divides by. SavedRect keeps each object's
    // absolute starting box, so every step scales from the start and errors do not build up.
    if (FMode == M::dmScale) {
        const TfrxExtRect r = GetSelectionBounds();
        const double rect[4] = {r.Left, r.Top, r.Left + r.Width, r.Top + r.Height};
        std::copy(rect, rect + 4, FScaleRect);
        std::copy(rect, rect + 4, FScaleRect1);
        for (int i = 0, n = GetSelectedCount(); i < n; ++i) {
            TfrxComponent* c = SelectedItem(i);
            c->SavedRect[0] = c->GetAbsLeft();
            c->SavedRect[1] = c->GetAbsTop();
            c->SavedRect[2] = c->GetWidth();
            c->SavedRect[3] = c->GetHeight();
        }
    }
    // A line insertion starts as a single point at the position it was armed at.
    if (FMode == M::dmInsertLine) {
        FInsertion.Width = 0;
        FInsertion.Height = 0;
    }
    // Only a press that may have changed the selection reports it; an unchanged list only
    // repaints.
    if (selecting) {
        if (SameList(SelectedObjects, before)) Repaint();
        else SelectionChanged();
    }
    // The rubber band's first draw; the release draws it once more to erase it.
    if (FMode == M::dmSelectionRect) DrawRubberBand();
    if (button == mbRight && GetPopupMenu()) {
        // The armed object's frame (a line's cross, drawn with the button up) comes off before
        // its mode goes.
        FMouseDown = false;
        EraseInsertion();
        FMode = M::dmNone;
        Repaint();
        const TPoint p = ClientToScreen(TPoint{x, y});
        FMenuShownAtPress = true;
        GetPopupMenu()->Popup(p.X, p.Y);
        // Sound: the object stays armed (only the owner ends an insertion), so once the menu is
        // shut the surface waits for it again as when it was armed. Left without its mode, the
        // next drag would draw a rubber band that no release erases, and the release would
        // insert the object at the right click's point in its default size (a line, of no
        // length, not at all).
        if (FInserting && FInsertion.ComponentClass && FMode == M::dmNone)
            SetInsertion(
                FInsertion.ComponentClass, FInsertion.DefaultWidth, FInsertion.DefaultHeight, FInsertion.Flags);
    }
}

// --- move --------------------------------------------------------------------------------------

// Hovering with one object selected: the handle under the mouse picks the size mode and the
// cursor; with several, the group handle at the bottom-right object picks the scale mode.
void TfrxDesignerWorkspace::HoverHandles(double px, double py, int count) {
    // Rows are scanned in table order and the first hit wins, so on a small object a corner takes
    // precedence over an overlapping middle handle.
    if (count == 1) {
        FMode = M::dmSize;
        TfrxComponent* c = SelectedItem(0);
        const double L = c->GetAbsLeft(), T = c->GetAbsTop(), W = c->GetWidth(), H = c->GetHeight();
        FHandle = SH::None;
        for (const THandleRow& row : kHandles)
            if (row.Placed && HandleHit(L + W * row.X, T + H * row.Y, px, py)) {
                FHandle = row.Handle;
                break;
            }
        if (auto* line = dynamic_cast<TfrxCustomLineView*>(c)) FHandle = LineHandle(line, FHandle, W, H);
        // With no handle under the mouse there is no mode; the None row's cursor is crDefault.
        if (FHandle == SH::None) FMode = M::dmNone;
        SetCursor(HandleRow(FHandle).Cursor);
    } else if (count >= 2) {
        FMode = M::dmScale;
        // With several objects selected, only the bottom-right corner of GetRightBottomObject acts
        // as a handle.
        TfrxComponent* rb = GetRightBottomObject();
        if (rb && HandleHit(rb->GetAbsLeft() + rb->GetWidth(), rb->GetAbsTop() + rb->GetHeight(), px, py)) {
            SetCursor(crSizeNWSE);
        } else {
            SetCursor(crDefault);
            FMode = M::dmNone;
        }
    } else {
        // With nothing selected the mode is left as it is; HoverBandEdges, which runs next, resets
        // it.
        SetCursor(crDefault);
    }
}

// Hovering elsewhere: a band's lower (or a vertical band's right) edge picks the band sizing mode.
void TfrxDesignerWorkspace::HoverBandEdges(double px, double py) {
    // The mode is reset first, so a mode left from an earlier hover is cleared. Edges are matched
    // within 2 units using GetLeft and GetTop, not absolute positions. The first matching band in
    // Objects wins.
    SetCursor(crDefault);
    FMode = M::dmNone;
    for (int i = 0; i < Objects->Count(); ++i) {
        auto* band = dynamic_cast<TfrxBand*>(static_cast<TObject*>(Objects->Items(i)));
        if (!band) continue;
        if (band->Vertical && std::abs(px - (band->GetLeft() + band->GetWidth())) <= 2) {
            SetCursor(crHSplit);
        } else if (!band->Vertical && std::abs(py - (band->GetTop() + band->GetHeight())) <= 2) {
            SetCursor(crVSplit);
        } else {
            continue;
        }
        FMode = M::dmSizeBand;
        FSizedBand = band;
        break;
    }
}

// Alt held while hovering: the memo under the mouse is edited in place on the next press.
void TfrxDesignerWorkspace::HoverMemoUnderAlt(double px, double py) {
    SetCursor(crDefault);
    // Runs after the other hover steps and overrides their mode. A zero-width memo is widened by 4
    // units on both sides, any other memo by 4 units above and below. The first memo in Objects
    // whose box contains the point is kept in FMemoUnderAlt for MouseUp.
    FMode = M::dmNone;
    for (int i = 0; i < Objects->Count(); ++i) {
        auto* memo = dynamic_cast<TfrxCustomMemoView*>(static_cast<TObject*>(Objects->Items(i)));
        if (!memo) continue;
        const double L = memo->GetAbsLeft(), T = memo->GetAbsTop(), W = memo->GetWidth(), H = memo->GetHeight();
        const double mx = W == 0 ? 4 : 0, my = W == 0 ? 0 : 4;
        if (L - mx <= px && px <= L + W + mx && T - my <= py && py <= T + H + my) {
            FMemoUnderAlt = memo;
            SetCursor(crIBeam);
            FMode = M::dmInplaceEdit;
            break;
        }
    }
}

// Dragging a band's edge: the band's height (or width) follows; its rectangle is reported.
TfrxExtRect TfrxDesignerWorkspace::DragBandEdge(TShiftState shift, double px, double py) {
    // The step is measured from FLastX/FLastY; AdjustBandHeight and AdjustBands run after the size
    // change and before EndStep repaints.
    double dx = px - FLastX, dy = py - FLastY;
    if (Snap(dx, dy, shift)) {
        FModified = true;
        if (FSizedBand->Vertical) FSizedBand->SetWidth(FSizedBand->GetWidth() + dx);
        else FSizedBand->SetHeight(FSizedBand->GetHeight() + dy);
        AdjustBandHeight(FSizedBand);
        AdjustBands();
        EndStep(dx, dy);
    }
    return {FSizedBand->GetLeft(), FSizedBand->GetTop(), FSizedBand->GetWidth(), FSizedBand->GetHeight()};
}

// Before the press of an insertion: the insertion frame follows the mouse.
TfrxExtRect TfrxDesignerWorkspace::PlaceInsertion(TShiftState shift, double px, double py) {
    // The step is measured from the frame's own corner, not FLastX, so the frame moves in whole
    // grid cells; it is erased at its old place, moved, and drawn again.
    double dx = px - FInsertion.Left, dy = py - FInsertion.Top;
    if (Snap(dx, dy, shift)) {
        DrawInsertion();
        FInsertion.Left += dx;
        FInsertion.Top += dy;
        DrawInsertion();
    }
    return {FInsertion.Left, FInsertion.Top, FInsertion.Width, FInsertion.Height};
}

// Dragging out an insertion: the frame's size follows the mouse.
TfrxExtRect TfrxDesignerWorkspace::StretchInsertion(TShiftState shift, double px, double py) {
    // The size is set to the snapped distance from the press corner, so it goes negative when
    // dragging up or left. With a 4-unit grid, a distance of 3 by 2 fails Snap and the frame keeps
    // its last size.
    double dx = px - FInsertion.Left, dy = py - FInsertion.Top;
    if (Snap(dx, dy, shift)) {
        DrawInsertion();
        FInsertion.Width = dx;
        FInsertion.Height = dy;
        DrawInsertion();
    }
    return {FInsertion.Left, FInsertion.Top, FInsertion.Width, FInsertion.Height};
}

// Dragging the selection: every selected object but the page moves (a vertical band takes the
// views inside it along and moves across only).
TfrxExtRect TfrxDesignerWorkspace::DragSelection(TShiftState shift, double px, double py, int count) {
    double dx = px - FLastX, dy = py - FLastY;
    if (Snap(dx, dy, shift)) {
        auto* first = dynamic_cast<TfrxBand*>(SelectedItem(0));
        // Only on the first step of a drag (FModified still false) of a single vertical band: each
        // view that lies within the band's horizontal span, with a 0.0001 tolerance, joins the
        // selection and travels with it.
        if (!FModified && count == 1 && first && first->Vertical)
            for (int i = 0; i < Objects->Count(); ++i) {
                auto* v = dynamic_cast<TfrxView*>(static_cast<TObject*>(Objects->Items(i)));
                if (v && v->GetLeft() >= first->GetLeft() - 0.0001 &&
                    v->GetLeft() + v->GetWidth() <= first->GetLeft() + first->GetWidth() + 0.0001 &&
                    SelectedObjects->IndexOf(v) < 0)
                    SelectedObjects->Add(v);
            }
        // When the first selected item is a vertical band, nothing in the selection moves up or
        // down.
        if (first && first->Vertical) dy = 0;
        FModified = true;
        for (int i = 0, n = GetSelectedCount(); i < n; ++i) {
            TfrxComponent* c = SelectedItem(i);
            // Sound: the page and the report never move, even when a selection holds them.
            if (IsPageOrReport(c)) continue;
            c->SetLeft(c->GetLeft() + dx);
            // Left always changes, but top is skipped for an object whose parent is also selected.
            if (SelectedObjects->IndexOf(c->GetParent()) < 0) c->SetTop(c->GetTop() + dy);
        }
        EndStep(dx, dy);
    }
    return GetSelectionPlace();
}

// Dragging a handle of the one selected object: it is sized from that side; sizes that turn
// negative flip the object and the handle.
TfrxExtRect TfrxDesignerWorkspace::SizeObject(TShiftState shift, double px, double py) {
    // Edges move according to FHandle through frxHandleMoves*. A left or top edge shifts the
    // position and shrinks the size by the same step, so the opposite edge stays. Example:
    // TopLeft, width 10, dx 15. The left edge moves by +15 and the width becomes -5. The handle
    // flips to TopRight, the width becomes 5 and the left edge ends at L+10, so the handle sits at
    // L+15, under the mouse.
    double dx = px - FLastX, dy = py - FLastY;
    TfrxComponent* c = SelectedItem(0);
    if (Snap(dx, dy, shift) && !IsPageOrReport(c)) {
        FModified = true;
        if (frxHandleMovesLeft(FHandle)) {
            c->SetLeft(c->GetLeft() + dx);
            c->SetWidth(c->GetWidth() - dx);
        }
        if (frxHandleMovesRight(FHandle)) c->SetWidth(c->GetWidth() + dx);
        if (frxHandleMovesTop(FHandle)) {
            c->SetTop(c->GetTop() + dy);
            c->SetHeight(c->GetHeight() - dy);
        }
        if (frxHandleMovesBottom(FHandle)) c->SetHeight(c->GetHeight() + dy);
        // A diagonal line keeps negative sizes, because they give the line its direction.
        if (!IsDiagonalLine(c)) {
            const bool wn = c->GetWidth() < 0, hn = c->GetHeight() < 0;
            if (wn && hn) FHandle = HandleRow(FHandle).FlipBoth;
            else if (wn) FHandle = HandleRow(FHandle).FlipWidth;
            else if (hn) FHandle = HandleRow(FHandle).FlipHeight;
            if (wn) {
                c->SetWidth(-c->GetWidth());
                c->SetLeft(c->GetLeft() - c->GetWidth());
            }
            if (hn) {
                c->SetHeight(-c->GetHeight());
                c->SetTop(c->GetTop() - c->GetHeight());
            }
        }
        SetCursor(HandleRow(FHandle).Cursor);
        // After any flip, the left edge is clamped so it is never below 0.
        if (c->GetLeft() < 0) c->SetLeft(0);
        if (auto* band = dynamic_cast<TfrxBand*>(c)) {
            // When a band's top edge moves by dy, its children move by -dy, so their tops plus the
            // band's top stay the same.
            if (frxHandleMovesTop(FHandle))
                for (int i = 0; i < band->ChildCount(); ++i) {
                    TfrxComponent* child = band->Child(i);
                    child->SetTop(child->GetTop() - dy);
                }
            AdjustBandHeight(band);
            AdjustBands();
        }
        EndStep(dx, dy);
    }
    return {c->GetLeft(), c->GetTop(), c->GetWidth(), c->GetHeight()};
}

// Dragging the group handle: the selection is scaled from its top-left corner; report takes the
// new size and factors once a step is made.
void TfrxDesignerWorkspace::ScaleSelection(TShiftState shift, double px, double py, TfrxExtRect& report) {
    double dx = px - FLastX, dy = py - FLastY;
    if (Snap(dx, dy, shift)) {
        FModified = true;
        // The dragged corner moves only while it stays at or right of and below the fixed corner,
        // so the group never turns inside out; a step that would cross it is still used up and
        // repainted.
        if (FScaleRect[0] <= FScaleRect[2] + dx && FScaleRect[1] <= FScaleRect[3] + dy) {
            FScaleRect[2] += dx;
            FScaleRect[3] += dy;
        }
        const double w0 = FScaleRect1[2] - FScaleRect1[0], h0 = FScaleRect1[3] - FScaleRect1[1];
        const double w = FScaleRect[2] - FScaleRect[0], h = FScaleRect[3] - FScaleRect[1];
        // Sound: a selection without extent along an axis (objects on one line) has no
        // factor there; that axis stays as it is instead of turning into NaN.
        const bool scaleX = w0 > 0, scaleY = h0 > 0;
        // Example: a starting width of 100 from left 0, dragged to 150, gives kx 1.5; an object
        // saved at left 20, width 10 becomes left 30, width 15.
        const double kx = scaleX ? w / w0 : 1, ky = scaleY ? h / h0 : 1;
        const double l0 = FScaleRect1[0], t0 = FScaleRect1[1];
        for (int i = 0, n = GetSelectedCount(); i < n; ++i) {
            TfrxComponent* c = SelectedItem(i);
            if (IsPageOrReport(c)) continue;
            const double* sr = c->SavedRect;
            if (scaleX) {
                c->SetLeft((sr[0] - l0) * kx + l0);
                c->SetWidth(sr[2] * kx);
            }
            if (scaleY) {
                double top = (sr[1] - t0) * ky + t0;
                // SavedRect holds absolute tops, but a child of a band takes its top relative to
                // the band, so the band's top is subtracted.
                if (auto* band = dynamic_cast<TfrxBand*>(c->GetParent())) top -= band->GetTop();
                c->SetTop(top);
                c->SetHeight(sr[3] * ky);
            }
        }
        EndStep(dx, dy);
        // The width, height and the two factors are passed in TfrxExtRect's four fields for
        // NotifyPosition.
        report = {w, h, kx, ky};
    }
}

// Dragging out a selection rectangle (workspace pixels).
void TfrxDesignerWorkspace::StretchRubberBand(int x, int y) {
    // Erase at the old corner, move the corner in pixels, draw again.
    DrawRubberBand();
    FSelectionRect[2] = x;
    FSelectionRect[3] = y;
    DrawRubberBand();
}

// Before the press of a line insertion: the cross follows the mouse.
TfrxExtRect TfrxDesignerWorkspace::PlaceLineStart(TShiftState shift, double px, double py) {
    // Like PlaceInsertion, but it moves the cross; a line that is not yet drawn is reported with
    // no size.
    double dx = px - FInsertion.Left, dy = py - FInsertion.Top;
    if (Snap(dx, dy, shift)) {
        DrawLineCross();
        FInsertion.Left += dx;
        FInsertion.Top += dy;
        DrawLineCross();
    }
    return {FInsertion.Left, FInsertion.Top, 0, 0};
}

// Dragging out a line: its end follows the mouse.
TfrxExtRect TfrxDesignerWorkspace::StretchLine(TShiftState shift, double px, double py) {
    // The step is measured from the current end (start plus size), so the end moves in whole grid
    // cells away from the start.
    double dx = px - (FInsertion.Left + FInsertion.Width), dy = py - (FInsertion.Top + FInsertion.Height);
    if (Snap(dx, dy, shift)) {
        DrawLineCross();
        FInsertion.Width += dx;
        FInsertion.Height += dy;
        DrawLineCross();
    }
    return {FInsertion.Left, FInsertion.Top, FInsertion.Width, FInsertion.Height};
}

// While a button is held (but not for the hand tool) the scroll box scrolls to keep the mouse in
// sight.
void TfrxDesignerWorkspace::ScrollToFollow(int x, int y) {
    // Only when the parent is a scrolling control. The margins are added to put the mouse in the
    // scroll box's content coordinates, and a bar moves just far enough to bring the point to the
    // visible edge. Example: client width 500, position 100, xs 650 gives position 150.
    if (auto* box = dynamic_cast<TScrollingWinControl*>(GetParent())) {
        const int xs = x + Round(FMarginLeft * FScale), ys = y + Round(FMarginTop * FScale);
        TControlScrollBar* hb = box->GetHorzScrollBar();
        TControlScrollBar* vb = box->GetVertScrollBar();
        const int cw = box->GetClientWidth(), ch = box->GetClientHeight();
        if (cw + hb->GetPosition() < xs) hb->SetPosition(hb->GetPosition() + xs - cw - hb->GetPosition());
        else if (xs < hb->GetPosition()) hb->SetPosition(xs);
        if (ch + vb->GetPosition() < ys) vb->SetPosition(vb->GetPosition() + ys - ch - vb->GetPosition());
        else if (ys < vb->GetPosition()) vb->SetPosition(ys);
    }
}

// A move runs the design mode it is in, one function each, in a fixed order: a hover may change
// the mode the later steps see.
void TfrxDesignerWorkspace::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    if (FLocked || !SelectedObjects || !Objects) return;
    // Page units; the rubber band alone works in the raw pixel x and y.
    const double px = x / FScale, py = y / FScale;
    const int count = GetSelectedCount();
    // With nothing selected, the mouse position itself is reported.
    TfrxExtRect report = count > 0 ? GetSelectionPlace() : TfrxExtRect{px, py, 0, 0};

    // Hover steps run only with the button up and no insertion armed.
    if (!FMouseDown && !FInserting) HoverHandles(px, py, count);
    // Band edges are tried only when no handle chose a size or scale mode.
    if (!FMouseDown && !FInserting && FMode != M::dmSize && FMode != M::dmScale) HoverBandEdges(px, py);
    if (FMouseDown && FMode == M::dmSizeBand && FSizedBand) report = DragBandEdge(shift, px, py);
    if (!FMouseDown && shift.Contains(ssAlt)) HoverMemoUnderAlt(px, py);
    if (!FMouseDown && FMode == M::dmInsertObject) report = PlaceInsertion(shift, px, py);
    if (FMouseDown && FMode == M::dmInsertObject) report = StretchInsertion(shift, px, py);
    if (FMouseDown && FMode == M::dmMove && count > 0) report = DragSelection(shift, px, py, count);
    if (FMouseDown && FMode == M::dmSize && count == 1) report = SizeObject(shift, px, py);
    if (FMouseDown && FMode == M::dmScale) ScaleSelection(shift, px, py, report);
    if (FMouseDown && FMode == M::dmSelectionRect) StretchRubberBand(x, y);
    if (!FMouseDown && FMode == M::dmInsertLine) report = PlaceLineStart(shift, px, py);
    if (FMouseDown && FMode == M::dmInsertLine) report = StretchLine(shift, px, py);
    if (FMouseDown && GetCursor() != crHandTool) ScrollToFollow(x, y);

    // With a selection, hovering reports nothing; a drag reports, and so does any move while
    // nothing is selected.
    if (count > 0 && !FMouseDown) return;
    NotifyPosition(report);
}

// --- release -----------------------------------------------------------------------------------

void TfrxDesignerWorkspace::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseUp(button, shift, x, y);
    // Only the left button ends a mode, so a right press followed by its release leaves the popup
    // path in MouseDown in charge.
    if (button != mbLeft || FLocked || !SelectedObjects || !Objects) return;
    const std::vector<void*> before = CopyList(SelectedObjects);
    FMouseDown = false;

    // r holds left, top, right, bottom from the press corner and the signed size.
    if (FInserting && FInsertion.ComponentClass) {
        TfrxInsertion& in = FInsertion;
        double r[4] = {in.Left, in.Top, in.Left + in.Width, in.Top + in.Height};
        const bool lineClass = in.ComponentClass->InheritsFrom(TfrxCustomLineView::StaticClass());
        const bool diagonal = in.ComponentClass->InheritsFrom(TfrxLineView::StaticClass()) && in.Flags != 0;
        // A straight line (Flags 0) that ran left or up has its box rebuilt. Example: Width -30,
        // Height 10 gives left Left-30, right Left, top Top, bottom Top+10.
        if (lineClass && in.Flags == 0) {
            if (in.Width < 0) r[2] = in.Left - in.Width;
            if (in.Height < 0) r[3] = in.Top - in.Height;
            if (in.Width < 0 && std::abs(in.Width) > std::abs(in.Height)) {
                r[0] = in.Left + in.Width;
                r[2] = in.Left;
            }
            if (in.Height < 0 && std::abs(in.Height) > std::abs(in.Width)) {
                r[1] = in.Top + in.Height;
                r[3] = in.Top;
            }
        } else if (!diagonal) {
            // Other objects dragged to a width of 0 up to 4 units, or a height above 0 and below
            // 4, take their default size from the press point; then the corners are put in order.
            // Diagonal lines keep their signed extent.
            if ((in.Width >= 0 && in.Width < 4) || (in.Height > 0 && in.Height < 4)) {
                r[2] = in.Left + in.DefaultWidth;
                r[3] = in.Top + in.DefaultHeight;
            }
            if (r[0] > r[2]) std::swap(r[0], r[2]);
            if (r[1] > r[3]) std::swap(r[1], r[3]);
        }
        if (FMode == M::dmInsertObject) DrawInsertion();  // the frame goes with the placed object
        if (FMode == M::dmInsertLine) {
            FMouseDown = true;  // the drawn cross includes the line
            DrawLineCross();
            FMouseDown = false;
        }
        // Coordinates go through Round8 before OnInsert reads FInsertion.
        in.Left = Round8(r[0]);
        in.Top = Round8(r[1]);
        in.Width = Round8(r[2] - r[0]);
        in.Height = Round8(r[3] - r[1]);
        if (OnInsert) OnInsert(this);
        ParkInsertion();
    }

    if (FMode == M::dmSelectionRect) {
        DrawRubberBand();  // erase
        // The pixel corners are converted to page units. Every component other than a band whose
        // normalized box overlaps the rectangle is selected.
        double l = std::min(FSelectionRect[0], FSelectionRect[2]) / FScale,
               r = std::max(FSelectionRect[0], FSelectionRect[2]) / FScale,
               t = std::min(FSelectionRect[1], FSelectionRect[3]) / FScale,
               b = std::max(FSelectionRect[1], FSelectionRect[3]) / FScale;
        SelectedObjects->Clear();
        for (int i = 0; i < Objects->Count(); ++i) {
            auto* c = dynamic_cast<TfrxReportComponent*>(static_cast<TObject*>(Objects->Items(i)));
            if (!c || dynamic_cast<TfrxBand*>(c)) continue;
            const double L = c->GetAbsLeft(), T = c->GetAbsTop(), W = c->GetWidth(), H = c->GetHeight();
            const double x1 = std::min(L, L + W), x2 = std::max(L, L + W), y1 = std::min(T, T + H),
                         y2 = std::max(T, T + H);
            const bool intersects = x1 <= r && l <= x2 && y1 <= b && t <= y2;
            if (!intersects) continue;
            // A diagonal line is selected only if its line crosses the rectangle, that is, if the
            // rectangle's four corners are not all on one side of it.
            if (IsDiagonalLine(c) && W != 0 && H != 0) {
                auto side = [&](double x, double y) { return (x - L) * H / W - (y - T) >= 0; };
                const bool s0 = side(l, t);
                if (side(r, t) == s0 && side(l, b) == s0 && side(r, b) == s0) continue;
            }
            SelectedObjects->Add(c);
        }
        if (SelectedObjects->Count() == 0) SelectedObjects->Add(Page);
    }

    // The memo found while hovering with Alt becomes the only selection and opens in the in-place
    // editor.
    if (FMode == M::dmInplaceEdit && FMemoUnderAlt) {
        SelectedObjects->Clear();
        SelectedObjects->Add(FMemoUnderAlt);
        SelectionChanged();
        FInplaceMemo->Edit(FMemoUnderAlt);
        FMode = M::dmNone;
    }

    // After a move or size, every object except the page and the report has its position and size
    // passed through Round8.
    if (FMode == M::dmMove || FMode == M::dmSize)
        for (int i = 0, n = GetSelectedCount(); i < n; ++i) {
            TfrxComponent* c = SelectedItem(i);
            if (IsPageOrReport(c)) continue;
            c->SetLeft(Round8(c->GetLeft()));
            c->SetTop(Round8(c->GetTop()));
            c->SetWidth(Round8(c->GetWidth()));
            c->SetHeight(Round8(c->GetHeight()));
        }
    if (FMode == M::dmSizeBand && FSizedBand) FSizedBand->SetHeight(Round8(FSizedBand->GetHeight()));

    // The mode is kept while an insertion is still armed, so the next press continues it; every
    // other mode ends here.
    AdjustBands();
    if (SameList(SelectedObjects, before)) Repaint();
    else SelectionChanged();
    DoModify();
    FHandle = SH::None;
    if (!(FInserting && FInsertion.ComponentClass)) FMode = M::dmNone;
    TfrxExtRect report = GetSelectedCount() > 0 ? GetSelectionPlace() : TfrxExtRect{x / FScale, y / FScale, 0, 0};
    NotifyPosition(report);
}

void TfrxDesignerWorkspace::DblClick() {
    TCustomControl::DblClick();
    EditObject();
    // Set after EditObject, so the next press is ignored.
    FSkipPress = true;
}

void TfrxDesignerWorkspace::MouseLeave() {
    // With the button held nothing happens, so a drag that leaves the control keeps going;
    // otherwise the insertion frame or cross is erased and parked.
    if (FMouseDown) return;
    if (FMode == M::dmInsertObject || FMode == M::dmInsertLine) {
        EraseInsertion();
        ParkInsertion();
    }
}

void TfrxDesignerWorkspace::EraseInsertion() {
    // Erasing is a second XOR draw under the same mode, so it must run before the mode changes.
    if (FMode == M::dmInsertObject) DrawInsertion();
    else if (FMode == M::dmInsertLine) DrawLineCross();
}

// --- the in-place editor -----------------------------------------------------------------------

TInplaceMemo::TInplaceMemo(TfrxDesignerWorkspace* workspace) : TMemo(workspace), FWorkspace(workspace) {
    // Starts hidden and without wrapping; each text change grows it through AutoSize.
    SetParent(workspace);
    SetVisible(false);
    SetWordWrap(false);
    OnChange = [this](TObject*) { AutoSize(); };
}

void TInplaceMemo::Edit(TfrxCustomMemoView* memo) {
    // Sound: a memo its designer locked against changes is not opened for typing.
    if (memo->GetRestrictions().Contains(rfDontModify)) return;
    FMemo = memo;
    std::string text = memo->GetText();
    // Sound: one trailing line break of either form goes, never a character of the text.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
    else if (!text.empty() && text.back() == '\n') text.pop_back();
    GetLines()->SetText(text);
    // The bounds are the memo's, scaled to pixels with one extra pixel; the starting size is kept
    // so Finish can tell whether AutoSize grew the editor.
    const double s = FWorkspace->GetScale();
    SetBounds(Round(memo->GetAbsLeft() * s), Round(memo->GetAbsTop() * s), Round(memo->GetWidth() * s + 1),
        Round(memo->GetHeight() * s + 1));
    FOriginalWidth = GetWidth();
    FOriginalHeight = GetHeight();
    GetFont()->Assign(memo->GetFont());
    // The font height is scaled like the bounds, so the text matches the zoom.
    GetFont()->SetHeight(Round(memo->GetFont()->GetHeight() * s));
    // A transparent memo is shown on white.
    SetColor(memo->Color == clTransparent ? clWhite : memo->Color);
    SetBorderStyle(bsNone);
    // Modified is cleared so that Finish writes back only after typing.
    SetModified(false);
    SetVisible(true);
    if (CanFocus()) SetFocus();
    SelectAll();
}

void TInplaceMemo::Finish() {
    // Only changed text is written back. A size in pixels that differs from the start is converted
    // back to page units with 5 pixels added: a width of 206 at scale 2 gives 105.5.
    if (FMemo && GetModified()) {
        FMemo->SetMemo(GetLines());
        const double s = FWorkspace->GetScale();
        if (GetWidth() != FOriginalWidth) FMemo->SetWidth((GetWidth() + 5) / s);
        if (GetHeight() != FOriginalHeight) FMemo->SetHeight((GetHeight() + 5) / s);
        FWorkspace->MarkModified();
        FWorkspace->DoModify();
    }
    // Always hides the editor and forgets the memo, so a later call only repaints and resets the
    // cursor.
    SetModified(false);
    FMemo = nullptr;
    SetVisible(false);
    FWorkspace->Repaint();
    FWorkspace->SetCursor(crDefault);
}

// Only ever grows the editor: its height to the computed need and its width to the widest line,
// measured on the workspace canvas, plus 6 pixels.
void TInplaceMemo::AutoSize() {
    const int fontHeight = GetFont()->GetHeight();
    const int needed = GetLines()->Count() * (3 - fontHeight) + 4;
    if (GetHeight() - fontHeight < needed) SetHeight(needed);
    TCanvas* c = FWorkspace->Canvas();
    c->Font()->Assign(GetFont());
    int widest = 0;
    for (int i = 0; i < GetLines()->Count(); ++i) widest = std::max(widest, c->TextWidth(GetLines()->Get(i)));
    if (GetWidth() < widest + 6) SetWidth(widest + 6);
}

void TInplaceMemo::KeyPress(char32_t& key) {
    TMemo::KeyPress(key);
    // Escape clears Modified first, so Finish throws the typing away; the key is set to 0
    // afterwards.
    if (key == 27) {
        SetModified(false);
        Finish();
        key = 0;
    }
}

void TInplaceMemo::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TMemo::MouseDown(button, shift, x, y);
    // Any press inside the editor commits the edit and closes it.
    Finish();
}

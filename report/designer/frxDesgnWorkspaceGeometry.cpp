// The workspace's geometry and keyboard commands: band stacking and re-parenting, growing a
// band to its children, moving and sizing by keys, butting against and selecting neighbours,
// deletion and grouping.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/gui/Messages.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxBands.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxDialog.h"
#include "report/core/frxReportPage.h"
#include "report/designer/frxDesgnWorkspace.h"
#include "report/designer/frxDesgnWorkspacePrivate.h"

using namespace frx_workspace;

namespace {

// Stands for an unbounded coordinate in the search strips, and is the starting "nothing found yet"
// distance and score of the neighbour searches.
constexpr double kFar = 1e10;

// Casts without a check, so it is only used on lists that hold components.
TfrxComponent* Item(TList* list, int i) { return static_cast<TfrxComponent*>(list->Items(i)); }

// The report title, the page header and the column header make up the header group; the stacking
// gap goes after the last band of this group.
bool IsHeaderType(TfrxBand* b) {
    return dynamic_cast<TfrxPageHeader*>(b) || dynamic_cast<TfrxReportTitle*>(b) || dynamic_cast<TfrxColumnHeader*>(b);
}
bool IsFooterType(TfrxBand* b) {
    return dynamic_cast<TfrxPageFooter*>(b) || dynamic_cast<TfrxReportSummary*>(b) ||
        dynamic_cast<TfrxColumnFooter*>(b);
}

// Gives fixed keys to the first and last bands and the band's own top to all others, so the body
// bands keep their vertical order. Example: a data band at top 150 gets key 150 and sorts after
// the column header (0.02) and before the summary (99999). TitleBeforeHeader only swaps the keys
// of the page header and the title.
double OrderKey(TfrxBand* b, bool titleBeforeHeader) {
    if (dynamic_cast<TfrxPageHeader*>(b)) return titleBeforeHeader ? 0.01 : 0;
    if (dynamic_cast<TfrxReportTitle*>(b)) return titleBeforeHeader ? 0 : 0.01;
    if (dynamic_cast<TfrxColumnHeader*>(b)) return 0.02;
    if (dynamic_cast<TfrxReportSummary*>(b)) return 99999;
    if (dynamic_cast<TfrxColumnFooter*>(b)) return 100000;
    if (dynamic_cast<TfrxPageFooter*>(b)) return 100001;
    return std::abs(b->GetTop());
}

// The extra gap, in page pixels, between the header group and the body and between the body and
// the footer group. It is one centimetre for gtCm and 0.4 inch for gtInch, and none on a dialog
// grid.
double StackingGap(TfrxGridType t) {
    switch (t) {
    case gtPixels: return 40;
    case gtCm: return 37.7953;
    case gtInch: return 38.4;
    case gtChar: return 17;
    case gtDialog: return 0;
    }
    return 0;
}

// Moves c under parent keeping its place on the page; restrictions may not hold it back.
void Reparent(TfrxComponent* c, TfrxComponent* parent, double top) {
    // Restrictions are cleared so that SetParent and SetTop both take effect. The scope guard puts
    // the saved ones back even if either call throws. top is counted from the new parent.
    const TfrxRestrictions saved = c->GetRestrictions();
    auto restore = OnScopeExit([&] { c->SetRestrictions(saved); });
    c->SetRestrictions(TfrxRestrictions());
    c->SetParent(parent);
    c->SetTop(top);
}

// Absolute page-pixel edges: left, top, right, bottom.
struct Box {
    double L, T, R, B;
};
Box BoxOf(TfrxComponent* c) {
    return {c->GetAbsLeft(), c->GetAbsTop(), c->GetAbsLeft() + c->GetWidth(), c->GetAbsTop() + c->GetHeight()};
}
// Closed intervals, so boxes that only touch count as intersecting.
bool Intersect(const Box& a, const Box& b) { return a.L <= b.R && b.L <= a.R && a.T <= b.B && b.T <= a.B; }

// The area swept from the object toward the arrow's direction, out to kFar, within the object's
// own rows or columns. Any direction that is not right, left or down is taken as up.
Box Strip(const Box& p, int dx, int dy) {
    if (dx == 1) return {p.L, p.T, kFar, p.B};
    if (dx == -1) return {-kFar, p.T, p.R, p.B};
    if (dy == 1) return {p.L, p.T, p.R, kFar};
    return {p.L, -kFar, p.R, p.B};
}

// How far r's edge lies from p's same edge in the direction of travel. Example: dx=1, p.L=100,
// r.L=160 gives 60. An object that starts behind p's edge gives a negative distance.
double Distance(const Box& p, const Box& r, int dx, int dy) {
    if (dx == 1) return r.L - p.L;
    if (dx == -1) return p.R - r.R;
    if (dy == 1) return r.T - p.T;
    return p.B - r.B;
}

}  // namespace

// --- band stacking -----------------------------------------------------------------------------

void TfrxDesignerWorkspace::AdjustBands() {
    if (!Objects) return;
    auto* page = dynamic_cast<TfrxReportPage*>(Page);
    const bool titleFirst = page && page->TitleBeforeHeader;
    // A band added later goes before earlier ones of an equal key.
    std::vector<std::pair<double, TfrxBand*>> sorted;
    for (int i = 0; i < Objects->Count(); ++i) {
        auto* band = dynamic_cast<TfrxBand*>(static_cast<TObject*>(Objects->Items(i)));
        // Vertical bands take part in neither stacking nor re-parenting.
        if (!band || band->Vertical) continue;
        const double key = OrderKey(band, titleFirst);
        auto at = std::lower_bound(
            sorted.begin(), sorted.end(), key, [](const auto& e, double k) { return e.first < k; });
        sorted.insert(at, {key, band});
    }
    // Bands are stacked only when they are not free and GridY is positive, which also keeps the
    // division below from being by zero. The first band sits just under one caption height.
    if (!FreeBands && GridY > 0)
        for (size_t i = 0; i < sorted.size(); ++i) {
            TfrxBand* b = sorted[i].second;
            if (i == 0) {
                b->SetTop(Round8(FBandHeader));
                continue;
            }
            TfrxBand* a = sorted[i - 1].second;
            double g = 0;
            if ((IsHeaderType(a) && !IsHeaderType(b)) || (IsFooterType(b) && !IsFooterType(a)))
                g = StackingGap(FGridType);
            // Each band starts below the previous band, its caption and BandsGap, snapped to the
            // grid, plus the group gap. Example: previous top 18.9, height 100, header 18.89765,
            // gap 0, GridY 3.77953: 137.79765/3.77953 ≈ 36.46, which rounds to 36, giving about
            // 136.06.
            b->SetTop(Round8(Round((a->GetTop() + a->GetHeight() + FBandHeader + BandsGap) / GridY) * GridY + g));
        }

    // Each horizontal band first hands its children up to its own parent at their page tops. It
    // then takes every view whose page top lies in [top − 0.0001, bottom). A view in the range of
    // two bands ends up under the later one in the list.
    for (int i = 0; i < Objects->Count(); ++i) {
        TObject* o = static_cast<TObject*>(Objects->Items(i));
        if (auto* band = dynamic_cast<TfrxBand*>(o); band && !band->Vertical) {
            // The children are copied first because Reparent changes the band's child list while
            // it is walked.
            std::vector<TfrxComponent*> own;
            for (int k = 0; k < band->ChildCount(); ++k) own.push_back(band->Child(k));
            for (TfrxComponent* child : own) Reparent(child, band->GetParent(), child->GetAbsTop());
            const double top = band->GetTop(), bottom = top + band->GetHeight();
            for (int k = 0; k < Objects->Count(); ++k) {
                auto* v = dynamic_cast<TfrxView*>(static_cast<TObject*>(Objects->Items(k)));
                if (!v) continue;
                const double at = v->GetAbsTop();
                if (at >= top - 0.0001 && at < bottom) Reparent(v, band, at - top);
            }
        } else if (auto* control = dynamic_cast<TfrxDialogControl*>(o)) {
            // A dialog control goes under the nearest earlier object whose control accepts
            // controls and whose box holds the control's top-left corner. Its position is then
            // rewritten relative to that container.
            const double L = control->GetAbsLeft(), T = control->GetAbsTop();
            for (int k = i - 1; k >= 0; --k) {
                auto* box = dynamic_cast<TfrxDialogControl*>(static_cast<TObject*>(Objects->Items(k)));
                if (!box || !box->Control() || !box->Control()->ControlStyle().Contains(csAcceptsControls)) continue;
                const double bl = box->GetAbsLeft(), bt = box->GetAbsTop();
                if (L >= bl && T >= bt && L < bl + box->GetWidth() && T < bt + box->GetHeight()) {
                    control->SetParent(box);
                    control->SetTop(T - bt);
                    control->SetLeft(L - bl);
                    break;
                }
            }
        }
    }

    // Rebuilds the list with all bands first and everything else after, each group keeping its
    // order. Bands are thus painted and hit-tested beneath the other objects.
    std::vector<void*> bands, others;
    for (int i = 0; i < Objects->Count(); ++i)
        (dynamic_cast<TfrxBand*>(static_cast<TObject*>(Objects->Items(i))) ? bands : others)
            .push_back(Objects->Items(i));
    Objects->Clear();
    for (void* p : bands) Objects->Add(p);
    for (void* p : others) Objects->Add(p);
}

// The extent starts at 0, so it always includes the band's own top. Client-aligned views are
// skipped. The band only ever grows. Example: children at -5 (height 10) and 30 (height 20) give
// top -5 and bottom 50, so the height becomes at least 55 and the children move down to 0 and 35.
void TfrxDesignerWorkspace::AdjustBandHeight(TfrxBand* band) {
    double top = 0, bottom = 0;
    for (int i = 0; i < band->ChildCount(); ++i) {
        TfrxComponent* c = band->Child(i);
        if (c->IsView() && c->GetAlign() == baClient) continue;
        top = std::min(top, c->GetTop());
        bottom = std::max(bottom, c->GetTop() + c->GetHeight());
    }
    if (band->GetHeight() < bottom - top) band->SetHeight(bottom - top);
    if (top < 0)
        for (int i = 0; i < band->ChildCount(); ++i) band->Child(i)->SetTop(band->Child(i)->GetTop() - top);
}

// --- keyboard ----------------------------------------------------------------------------------

void TfrxDesignerWorkspace::KeyDown(WORD& key, TShiftState shift) {
    // The base handler runs even when the workspace is locked.
    TCustomControl::KeyDown(key, shift);
    if (FLocked) return;
    // With Alt held, a mouse move is replayed at the cursor, so the Alt hover over memos updates
    // without the mouse moving.
    if (shift.Contains(ssAlt)) {
        TPoint p;
        GetCursorPos(p);
        p = ScreenToClient(p);
        MouseMove(shift, p.X, p.Y);
    }
    int dx = 0, dy = 0;
    switch (key) {
    case VK_RETURN: EditObject(); return;
    case VK_DELETE: DeleteObjects(); return;
    case VK_LEFT: dx = -1; break;
    case VK_RIGHT: dx = 1; break;
    case VK_UP: dy = -1; break;
    case VK_DOWN: dy = 1; break;
    default: return;
    }
    // Ctrl moves, Shift sizes, Alt butts against a neighbour and a plain arrow selects one. Ctrl
    // wins when several modifiers are held. Return and Delete ignore modifiers.
    if (shift.Contains(ssCtrl)) MoveSelection(dx, dy);
    else if (shift.Contains(ssShift)) SizeSelection(dx, dy);
    else if (shift.Contains(ssAlt)) MoveToNeighbour(dx, dy);
    else SelectNeighbour(dx, dy);
}

void TfrxDesignerWorkspace::KeyUp(WORD& key, TShiftState shift) {
    TCustomControl::KeyUp(key, shift);
    // Every key release reports a modification, including after the arrow steps, which only set
    // FModified.
    if (!FLocked) DoModify();
}

template <class F>
void TfrxDesignerWorkspace::StepSelection(double dx, double dy, F step) {
    const int n = GetSelectedCount();
    if (n == 0) return;
    // On a character grid one step is one character cell, 9.6 by 17 page pixels.
    if (FGridType == gtChar) {
        dx *= 9.6;
        dy *= 17;
    }
    for (int i = 0; i < n; ++i) {
        TfrxComponent* c = SelectedItem(i);
        if (!IsPageOrReport(c)) step(c, dx, dy);  // the page never moves or changes size
    }
    FModified = true;
    NotifyPosition(GetSelectionPlace());
    Repaint();
}

void TfrxDesignerWorkspace::MoveSelection(double dx, double dy) {
    StepSelection(dx, dy, [](TfrxComponent* c, double x, double y) {
        c->SetLeft(c->GetLeft() + x);
        c->SetTop(c->GetTop() + y);
    });
}

void TfrxDesignerWorkspace::SizeSelection(double dx, double dy) {
    StepSelection(dx, dy, [](TfrxComponent* c, double x, double y) {
        c->SetWidth(c->GetWidth() + x);
        // A step that would make a size negative is undone. Width 0.5 with Shift+Left stays 0.5,
        // but width 1 may shrink to 0.
        if (c->GetWidth() < 0) c->SetWidth(c->GetWidth() - x);
        c->SetHeight(c->GetHeight() + y);
        if (c->GetHeight() < 0) c->SetHeight(c->GetHeight() - y);
    });
}

void TfrxDesignerWorkspace::MoveToNeighbour(int dx, int dy) {
    // Works only when a single object other than the page or report is selected.
    if (GetSelectedCount() != 1) return;
    TfrxComponent* p = SelectedItem(0);
    if (IsPageOrReport(p)) return;
    const Box pb = BoxOf(p), s = Strip(pb, dx, dy);
    TfrxComponent* best = nullptr;
    double bestDistance = kFar;
    // Candidates are non-band report components whose boxes touch the strip. The one with the
    // smallest edge distance wins, and the first in the list wins a tie.
    for (int i = 0; i < Objects->Count(); ++i) {
        auto* c = dynamic_cast<TfrxReportComponent*>(static_cast<TObject*>(Objects->Items(i)));
        if (!c || c == p || c->IsBand()) continue;
        const Box r = BoxOf(c);
        if (!Intersect(r, s)) continue;
        const double d = Distance(pb, r, dx, dy);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    if (!best) return;
    double gl = 0, gr = 0, gt = 0, gb = 0;
    auto* pm = dynamic_cast<TfrxDMPMemoView*>(p);
    auto* nm = dynamic_cast<TfrxDMPMemoView*>(best);
    // Between two dot-matrix memos one character cell is left on a side where either facing edge
    // has a frame line.
    if (pm && nm) {
        const TfrxFrameTypes& pf = pm->GetFrame()->Typ;
        const TfrxFrameTypes& nf = nm->GetFrame()->Typ;
        if (pf.Contains(ftLeft) || nf.Contains(ftRight)) gl = 9.6;
        if (pf.Contains(ftRight) || nf.Contains(ftLeft)) gr = 9.6;
        if (pf.Contains(ftTop) || nf.Contains(ftBottom)) gt = 17;
        if (pf.Contains(ftBottom) || nf.Contains(ftTop)) gb = 17;
    }
    // Sound: the two objects are butted in page positions, then the result is written in the
    // moved object's own: a neighbour in another band has its own positions counted from a
    // different origin, and mixing the two would throw the object out of its band.
    const double originX = p->GetAbsLeft() - p->GetLeft(), originY = p->GetAbsTop() - p->GetTop();
    // Example: dx=1, neighbour page left 300, p width 50, no gap, origin 20: p's left becomes 230,
    // so its right edge meets page x 300.
    if (dx == 1) p->SetLeft(best->GetAbsLeft() - p->GetWidth() - gr - originX);
    if (dx == -1) p->SetLeft(best->GetAbsLeft() + best->GetWidth() + gl - originX);
    if (dy == 1) p->SetTop(best->GetAbsTop() - p->GetHeight() - gb - originY);
    if (dy == -1) p->SetTop(best->GetAbsTop() + best->GetHeight() + gt - originY);
    FModified = true;
    NotifyPosition(GetSelectionPlace());
    Repaint();
}

void TfrxDesignerWorkspace::SelectNeighbour(int dx, int dy) {
    if (GetSelectedCount() != 1) return;
    TfrxComponent* p = SelectedItem(0);
    const Box pb = BoxOf(p), s = Strip(pb, dx, dy);
    Box h;
    // h is the half-plane that starts at p's near edge and extends in the arrow's direction;
    // objects outside the strip are only considered there.
    if (dx == 1) h = {pb.L, 0, kFar, kFar};
    else if (dx == -1) h = {0, 0, pb.R, kFar};
    else if (dy == 1) h = {0, pb.T, kFar, kFar};
    else h = {0, 0, kFar, pb.B};
    TfrxComponent* best = nullptr;
    double bestScore = kFar;
    // Scores off the strip are multiplied by the workspace's width plus height, so objects in the
    // strip are normally preferred.
    const double spread = GetWidth() + GetHeight();
    for (int i = 0; i < Objects->Count(); ++i) {
        auto* c = dynamic_cast<TfrxReportComponent*>(static_cast<TObject*>(Objects->Items(i)));
        if (!c || c == p || c->IsBand()) continue;
        const Box r = BoxOf(c);
        double q, rr;
        // q and rr are the gaps between the boxes along x and along y. On the axis not being moved
        // along, the gap is measured from the strip.
        if (dx == 1) q = r.L - pb.R;
        else if (dx == -1) q = pb.L - r.R;
        else q = s.L >= r.L ? s.L - r.R : r.L - s.R;
        if (dy == 1) rr = r.T - pb.B;
        else if (dy == -1) rr = pb.T - r.B;
        else rr = s.T >= r.T ? s.T - r.B : r.T - s.B;
        double score;
        if (Intersect(r, s)) {
            score = Distance(pb, r, dx, dy);
        } else if (Intersect(r, h) && (dx != 0 ? rr <= q : q <= rr) && !(q == 0 && rr == 0)) {
            score = std::sqrt(q * q + rr * rr) * spread;
        } else {
            continue;
        }
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    if (!best) return;
    // The selection is replaced by the single neighbour.
    SelectedObjects->Clear();
    SelectedObjects->Add(best);
    NotifyPosition(GetSelectionPlace());
    SelectionChanged();
}

// --- deletion and groups -----------------------------------------------------------------------

void TfrxDesignerWorkspace::DeleteObjects() {
    // Nothing happens when only the page or report is selected.
    if (GetSelectedCount() == 0) return;
    std::vector<TfrxComponent*> doomed;
    for (int i = 0; i < SelectedObjects->Count(); ++i) {
        TfrxComponent* c = Item(SelectedObjects, i);
        // Sound: the page and the report are never deleted from here, whatever the selection
        // holds; the designer's lists and tabs point at them.
        if (IsPageOrReport(c) || c->GetRestrictions().Contains(rfDontDelete)) continue;
        doomed.push_back(c);
    }
    // A selected object inside another selected one goes with its ancestor.
    std::set<TfrxComponent*> freed;
    for (TfrxComponent* c : doomed) {
        if (freed.count(c)) continue;
        // Sound: every descendant leaves both lists before it is freed, not only the direct
        // children, so that nothing freed stays listed for the next paint.
        TList* all = c->GetAllObjects();
        // Each descendant is recorded in freed, so a selected descendant's own later turn is
        // skipped. Only c itself is deleted here.
        for (int k = 0; k < all->Count(); ++k) {
            SelectedObjects->Remove(all->Items(k));
            Objects->Remove(all->Items(k));
            freed.insert(Item(all, k));
        }
        SelectedObjects->Remove(c);
        Objects->Remove(c);
        freed.insert(c);
        delete c;
    }
    // The selection is never left empty: the page goes back in.
    if (SelectedObjects->Count() == 0) SelectedObjects->Add(Page);
    // The bands are restacked and the list reordered after removal, then the change and the new
    // selection are reported.
    AdjustBands();
    FModified = true;
    DoModify();
    SelectionChanged();
}

void TfrxDesignerWorkspace::GroupObjects() {
    const int n = GetSelectedCount();
    // The selected objects are cleared to 0 first, so their old indices do not count as used.
    for (int i = 0; i < n; ++i) SelectedItem(i)->SetGroupIndex(0);
    std::set<int32_t> used;
    for (int i = 0; i < Objects->Count(); ++i) used.insert(Item(Objects, i)->GetGroupIndex());
    // Takes the smallest positive index no object uses. Example: used {0,1,3} gives 2. The value 0
    // means no group.
    int32_t g = 1;
    while (used.count(g)) ++g;
    for (int i = 0; i < n; ++i) SelectedItem(i)->SetGroupIndex(g);
}

void TfrxDesignerWorkspace::UngroupObjects() {
    // Ungrouping resets each selected object to 0.
    for (int i = 0, n = GetSelectedCount(); i < n; ++i) SelectedItem(i)->SetGroupIndex(0);
}

// The designer's design surface: tools, guides, column lines, field drops from the data tree
// and the drop-down field list.

#include "report/designer/frxDesignerTools.h"

#include <cmath>

#include "platform/gui/Forms.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/XorDraw.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxBands.h"
#include "report/core/frxClass.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxRes.h"
#include "report/core/frxText.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxDesignerServices.h"
#include "report/designer/frxDesgnUnits.h"
#include "report/designer/frxDesgnWorkspacePrivate.h"

KAROMIL_IMPLEMENT_CLASS(TDesignerWorkspace, TfrxDesignerWorkspace)

using namespace frx_workspace;
using M = TfrxDesignMode;

namespace {
// Paper millimetres to page pixels, as the designer rounds them.
int MmToPixels(double mm) { return int(std::nearbyint(mm * 96 / 25.4)); }

// Page pixels per millimetre at 96 pixels per inch (96 / 25.4), unrounded, unlike MmToPixels;
// column lines and zoom scrolling use it.
constexpr double kPixelsPerMm = 3.77953;
// Cursor numbers set by MouseMove for the hand, zoom and format tools.
constexpr TCursor crHandTool = 50, crZoomTool = 51, crFormatTool = 52;
// An edge strictly less than this distance from a guide snaps onto it (SnapTo).
constexpr double kGuideSnap = 6;  // page pixels
// MouseMove picks a guide for dragging when the mouse is strictly within this distance of it, in
// page pixels.
constexpr double kGuideGrip = 5;  // page pixels either side of a guide under the mouse

// Reads guide i as a number in page pixels. The guide lists hold numbers as strings.
double GuideValue(TStrings* guides, int i) {
    try {
        return frxStrToFloat(guides->Strings(i));
    } catch (...) {
        return 0;  // an unreadable guide stands at the page's edge and snaps nothing there
    }
}

// The first guide within the snapping distance of v + d moves d onto it.
void SnapTo(TStrings* guides, double v, double& d) {
    // A nil list (the page is not a report page) leaves d as it was.
    if (!guides) return;
    // Guides are tried in list order and the first close one wins. For example, with v 50, d 47
    // and a guide at 100, |97 - 100| = 3 < 6, so d becomes 50 and v + d lands on 100.
    for (int i = 0; i < guides->Count(); ++i) {
        const double g = GuideValue(guides, i);
        if (std::abs(v + d - g) < kGuideSnap) {
            d = g - v;
            return;
        }
    }
}
}  // namespace

// The drop-down field list is a child of the surface. It starts hidden and is owner-drawn in
// 16-pixel rows, an icon and a field name each.
TDesignerWorkspace::TDesignerWorkspace(TComponent* owner) : TfrxDesignerWorkspace(owner) {
    FFieldList = new TListBox(this);
    FFieldList->SetParent(this);
    FFieldList->SetVisible(false);
    FFieldList->SetStyle(lbOwnerDrawFixed);
    FFieldList->SetItemHeight(16);
    // A click on an item writes that field into FDataMemo (FieldListClick).
    FFieldList->OnClick = [this](TObject*) { FieldListClick(); };
    FFieldList->OnDrawItem = [this](
                                 TWinControl*, int index, TRect rect, TOwnerDrawState) { DrawFieldItem(index, rect); };
    // When the surface scrolls, the rulers follow its new corner.
    OnTopLeftChanged = [this](TObject*) { SyncRulers(); };
    // The rulers can be nil while the window is still being built, so the drag cursors are set
    // only when both exist.
    if (TfrxDesignerServices* d = Designer(); d && d->HorzRuler() && d->VertRuler()) {
        d->HorzRuler()->SetDragCursor(crVSplit);
        d->VertRuler()->SetDragCursor(crHSplit);
    }
}

// Nil when the owner is not the designer window. Every caller checks for nil and falls back to its
// own state.
TfrxDesignerServices* TDesignerWorkspace::Designer() const { return frxDesignerServices(GetOwner()); }

// The window's setting wins when there is one. FShowGuides counts only without the window.
bool TDesignerWorkspace::GuidesShown() const {
    TfrxDesignerServices* d = Designer();
    return d ? d->GuidesShown() : FShowGuides;
}

// As with the guides: the window's choice wins, and DropFields counts only without it.
bool TDesignerWorkspace::DropFieldsOn() const {
    TfrxDesignerServices* d = Designer();
    return d ? d->DropsFields() : DropFields;
}

// FDataMemo belonged to the old page, so it is cleared before anything can draw its button.
void TDesignerWorkspace::SetPage(TfrxPage* page) {
    Page = page;
    FDataMemo = nullptr;
    if (auto* rp = dynamic_cast<TfrxReportPage*>(page)) {
        // A report page cannot use the dialog grid, so it switches to centimetres.
        if (GetGridType() == gtDialog) SetGridType(gtCm);
        // For example, 297 mm paper gives 297 * 96 / 25.4 = 1122.52, which rounds to 1123 pixels,
        // or 5615 with LargeDesignHeight.
        const int height = MmToPixels(rp->GetPaperHeight()) * (rp->LargeDesignHeight ? 5 : 1);
        SetPageDimensions(MmToPixels(rp->GetPaperWidth()), height,
            Rect(MmToPixels(rp->LeftMargin), MmToPixels(rp->TopMargin), MmToPixels(rp->RightMargin),
                MmToPixels(rp->BottomMargin)));
    } else if (page) {
        // A non-report page gets no paper or margins. A nil page keeps the last dimensions.
        SetPageDimensions(0, 0, Rect(0, 0, 0, 0));
    }
    Invalidate();
}

// Changes drawing only when there are no designer services, since GuidesShown prefers the window's
// setting.
void TDesignerWorkspace::SetShowGuides(bool value) {
    FShowGuides = value;
    Invalidate();
}

// Nil unless the page is a report page. The vertical list comes from the same page, so the two are
// nil together.
TStrings* TDesignerWorkspace::HGuides() const {
    auto* rp = dynamic_cast<TfrxReportPage*>(Page);
    return rp ? rp->GetHGuides() : nullptr;
}

TStrings* TDesignerWorkspace::VGuides() const {
    auto* rp = dynamic_cast<TfrxReportPage*>(Page);
    return rp ? rp->GetVGuides() : nullptr;
}

// Enters move mode and then feeds the base class a left press inside the selection's top-left
// corner.
void TDesignerWorkspace::StartMove() {
    FMode = M::dmMove;
    const TfrxExtRect r = GetSelectionBounds();
    // The press lands on the selection's corner in workspace pixels (page pixels times the
    // scale), so the first move does not make the objects jump.
    MouseDown(mbLeft, {}, frx_workspace::Round(r.Left * FScale) + 20, frx_workspace::Round(r.Top * FScale) + 20);
}

// --- painting ----------------------------------------------------------------------------------

void TDesignerWorkspace::DrawObjects() {
    // The rulers are brought in line with the current scroll position before each paint.
    SyncRulers();
    TCanvas* c = FPaintCanvas;
    TfrxDesignerServices* d = Designer();
    // With the window present, the column lines follow the window's page rather than this
    // surface's Page.
    TfrxPage* shown = d ? d->DesignerBase()->Page : Page;
    // Column lines are drawn only for two or more columns, in light grey, under everything else.
    if (auto* rp = dynamic_cast<TfrxReportPage*>(shown); rp && rp->GetColumns() > 1) {
        c->Pen()->SetColor(RGB(192, 192, 192));
        c->Pen()->SetWidth(1);
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetMode(pmCopy);
        TStrings* positions = rp->GetColumnPositions();
        // The loop stops at whichever is shorter, the column count or the positions list.
        for (int i = 0; i < rp->GetColumns() && i < positions->Count(); ++i) {
            double mm = 0;
            try {
                // A position that does not parse gets no line. The other columns still do.
                mm = frxStrToFloat(positions->Strings(i));
            } catch (...) {
                continue;
            }
            // Millimetres to workspace pixels. For example, 105 mm at scale 1 is 105 * 3.77953 =
            // 396.85, which rounds to 397.
            const int x = frx_workspace::Round(mm * kPixelsPerMm * FScale);
            // A line at x 0 would sit on the surface's edge, so it is skipped.
            if (x == 0) continue;
            c->MoveTo(x, 0);
            c->LineTo(x, GetHeight());
        }
    }
    // Guides are drawn before the objects, so objects cover them.
    if (GuidesShown() && dynamic_cast<TfrxReportPage*>(Page)) {
        c->Pen()->SetWidth(1);
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetMode(pmCopy);
        c->Pen()->SetColor(RGB(0, 204, 255));
        TStrings* h = HGuides();
        for (int i = 0; i < h->Count(); ++i) {
            // Guides hold page pixels, so only the scale is applied.
            const int y = frx_workspace::Round(GuideValue(h, i) * FScale);
            c->MoveTo(0, y);
            c->LineTo(GetWidth(), y);
        }
        TStrings* v = VGuides();
        for (int i = 0; i < v->Count(); ++i) {
            const int x = frx_workspace::Round(GuideValue(v, i) * FScale);
            c->MoveTo(x, 0);
            c->LineTo(x, GetHeight());
        }
    }
    // The base draws the objects over the column lines and guides. The drop-down button below is
    // drawn last, on top.
    TfrxDesignerWorkspace::DrawObjects();
    // The field button is a 16 x 16 box 2 pixels below the hovered memo's top-right corner, with a
    // down triangle. MouseDown tests the same corner.
    if (FDataMemo && DropFieldsOn()) {
        const int l = frx_workspace::Round((FDataMemo->GetLeft() + FDataMemo->GetWidth()) * FScale) - 16;
        const int t = frx_workspace::Round(FDataMemo->GetAbsTop() * FScale) + 2;
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clBtnFace);
        c->Pen()->SetMode(pmCopy);
        c->Pen()->SetColor(clBtnShadow);
        c->Rectangle(l, t, l + 16, t + 16);
        c->Pen()->SetColor(clBlack);
        c->Brush()->SetColor(clBlack);
        c->Polygon({{l + 4, t + 6}, {l + 7, t + 9}, {l + 10, t + 6}});
    }
}

// Does nothing until both rulers and the scroll box exist.
void TDesignerWorkspace::SyncRulers() {
    TfrxDesignerServices* d = Designer();
    if (!d || !d->HorzRuler() || !d->VertRuler() || !d->DesignScrollBox()) return;
    const int left = GetLeft(), top = GetTop();
    // When the surface is scrolled past the left edge, its left is negative. The ruler then stays
    // at the box's edge and starts that many pixels in. For example, left -150 gives start 150.
    if (left < 0) {
        d->HorzRuler()->SetOffset(d->DesignScrollBox()->GetLeft() + 2);
        d->HorzRuler()->SetStart(-left);
    } else {
        d->HorzRuler()->SetOffset(d->DesignScrollBox()->GetLeft() + left + 2);
        d->HorzRuler()->SetStart(0);
    }
    // The vertical ruler works the same way, with its offset counted from 0 instead of from the
    // box.
    if (top < 0) {
        d->VertRuler()->SetOffset(2);
        d->VertRuler()->SetStart(-top);
    } else {
        d->VertRuler()->SetOffset(top + 2);
        d->VertRuler()->SetStart(0);
    }
    static const TfrxRulerUnits units[4] = {ruCM, ruInches, ruPixels, ruChars};
    // A unit number outside 0 to 3 falls back to centimetres, so units[u] stays in range.
    const int u = d->DesignUnits() >= 0 && d->DesignUnits() <= 3 ? d->DesignUnits() : 0;
    for (TfrxRuler* r : {d->HorzRuler(), d->VertRuler()}) {
        r->SetScale(FScale);
        r->SetUnits(units[u]);
    }
}

void TDesignerWorkspace::Dispatch(TMessage& m) {
    // With the zoom tool, the context menu is marked handled and never shown, because a right
    // press and release zoom out (MouseDown, ZoomClick).
    if (m.Msg == WM_CONTEXTMENU && FTool == dtZoom) {
        m.Result = 1;
        return;
    }
    TfrxDesignerWorkspace::Dispatch(m);
}

void TDesignerWorkspace::NotifyPosition(TfrxExtRect r) {
    // The window's position handler moves the rulers' marks, whoever reports the position.
    TfrxDesignerWorkspace::NotifyPosition(r);
}

// --- guides ------------------------------------------------------------------------------------

void TDesignerWorkspace::CheckGuides(double& dx, double& dy, bool& skip) {
    (void)skip;
    // Snapping happens only while guides are shown on a report page. Vertical guides move dx and
    // horizontal guides move dy.
    if (!GuidesShown() || !dynamic_cast<TfrxReportPage*>(Page)) return;
    TStrings *h = HGuides(), *v = VGuides();
    auto x = [&](double value) { SnapTo(v, value, dx); };
    auto y = [&](double value) { SnapTo(h, value, dy); };
    const TfrxInsertion& in = FInsertion;
    // Resizing a band snaps only the band's bottom edge.
    if (FMouseDown && FMode == M::dmSizeBand && FSizedBand) {
        y(FSizedBand->GetTop() + FSizedBand->GetHeight());
    } else if (!FMouseDown && (FMode == M::dmInsertObject || FMode == M::dmInsertLine)) {
        x(in.Left);
        y(in.Top);
        x(in.Left + in.Width);
        y(in.Top + in.Height);
    } else if (FMouseDown && (FMode == M::dmInsertObject || FMode == M::dmInsertLine)) {
        x(in.Left);
        y(in.Top);
    } else if (FMouseDown && FMode == M::dmMove) {
        // Each edge of each selected object is tested in turn, starting from the d that earlier
        // edges already moved. A later match therefore replaces an earlier one.
        for (int i = 0, n = GetSelectedCount(); i < n; ++i) {
            TfrxComponent* c = SelectedItem(i);
            x(c->GetLeft());
            y(c->GetAbsTop());
            y(c->GetTop());
            x(c->GetLeft() + c->GetWidth());
            y(c->GetAbsTop() + c->GetHeight());
        }
    } else if (FMouseDown && FMode == M::dmSize && GetSelectedCount() == 1) {
        TfrxComponent* c = SelectedItem(0);
        if (frxHandleMovesLeft(FHandle)) x(c->GetLeft());
        if (frxHandleMovesTop(FHandle)) y(c->GetAbsTop());
        if (frxHandleMovesRight(FHandle)) x(c->GetLeft() + c->GetWidth());
        if (frxHandleMovesBottom(FHandle)) y(c->GetAbsTop() + c->GetHeight());
    }
}

// --- deletion ----------------------------------------------------------------------------------

void TDesignerWorkspace::DeleteObjects() {
    // Whether a subreport is among the selection is read before the base deletes it.
    bool subreport = false;
    for (int i = 0; i < SelectedObjects->Count() && !subreport; ++i)
        subreport = dynamic_cast<TfrxSubreport*>(static_cast<TObject*>(SelectedObjects->Items(i))) != nullptr;
    // The hovered memo may be among the deleted objects, so it is forgotten first.
    FDataMemo = nullptr;
    TfrxDesignerWorkspace::DeleteObjects();
    // After a subreport is deleted, the window reloads its pages and stays on the current page's
    // index.
    if (TfrxDesignerServices* d = Designer(); subreport && d)
        if (TfrxCustomDesigner* designer = d->DesignerBase(); designer->Page)
            designer->ReloadPages(designer->Report->Objects()->IndexOf(designer->Page));
}

// --- press -------------------------------------------------------------------------------------

void TDesignerWorkspace::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // A locked surface ignores presses.
    if (FLocked) return;
    // A press on the page takes the focus to the page (whose scroll box hands its keys to the
    // surface): a value typed into the inspector is applied as its box is left, before the
    // selection changes.
    if (TfrxScrollBox* box = Designer() ? Designer()->DesignScrollBox() : nullptr;
        box && box->CanFocus() && !box->Focused()) {
        box->SetFocus();
        // FLocked is read again after the focus moves, since leaving the inspector runs its
        // handlers before this press goes on.
        if (FLocked) return;
    }
    // Any press closes an open field list without picking a field.
    if (FFieldList->GetVisible()) FFieldList->Hide();
    switch (FTool) {
    // The hand tool only records where the pan starts. Selection and the base handler are left
    // alone.
    case dtHand:
        TCustomControl::MouseDown(button, shift, x, y);
        FMode = M::dmNone;
        FMouseDown = true;
        FHandLastX = x;
        FHandLastY = y;
        return;
    // Zoom and text start a rubber band at the press point and then go on to the checks below.
    case dtZoom:
    case dtText:
        FMode = M::dmSelectionRect;
        FSelectionRect[0] = FSelectionRect[2] = x;
        FSelectionRect[1] = FSelectionRect[3] = y;
        break;
    // The format tool changes nothing on press. The copy happens on release (CopyFormatAt).
    case dtFormat:
        TCustomControl::MouseDown(button, shift, x, y);
        FMode = M::dmNone;
        return;
    case dtSelect: break;
    }
    // The button is hit-tested in page pixels. For example, a memo whose right edge is at 200 and
    // top at 50, at scale 2, takes x from 368 to 400 and y from 100 to 132.
    if (!FInserting && FDataMemo && DropFieldsOn()) {
        const double px = x / FScale, py = y / FScale;
        const double right = FDataMemo->GetLeft() + FDataMemo->GetWidth(), top = FDataMemo->GetAbsTop();
        if (right - 16 <= px && px <= right && top <= py && py <= top + 16) {
            TCustomControl::MouseDown(button, shift, x, y);
            OpenFieldList();
            FMode = M::dmNone;
            FMouseDown = false;
            return;
        }
    }
    // A right press with the zoom tool skips the base, so the selection stays as it is.
    if (FTool == dtZoom && button == mbRight) {
        TCustomControl::MouseDown(button, shift, x, y);
        return;
    }
    TfrxDesignerWorkspace::MouseDown(button, shift, x, y);
}

void TDesignerWorkspace::OpenFieldList() {
    TfrxMemoView* memo = FDataMemo;
    // Sound: a memo locked against changes gets no list that would change its field.
    if (!memo || memo->GetRestrictions().Contains(rfDontModify)) return;
    // The list opens 18 pixels below the memo's top, just under the button. It is 140 wide,
    // right-aligned to the memo and kept from going past the left edge.
    const int top = frx_workspace::Round(memo->GetAbsTop() * FScale) + 18;
    const int right = frx_workspace::Round((memo->GetLeft() + memo->GetWidth()) * FScale);
    if (right - 140 < 0) FFieldList->SetBounds(0, top, 140, 162);
    else FFieldList->SetBounds(right - 140, top, 140, 162);
    auto* band = dynamic_cast<TfrxDataBand*>(memo->GetParent());
    // Without a data band that has a data set, the bounds are set but the list stays hidden.
    if (!band || !band->GetDataSet()) return;
    band->GetDataSet()->GetFieldList(FFieldList->GetItems());
    // The memo's current field is preselected. A field not in the list selects nothing.
    FFieldList->SetItemIndex(FFieldList->GetItems()->IndexOf(memo->DataField));
    FFieldList->Show();
}

void TDesignerWorkspace::FieldListClick() {
    if (!FDataMemo) return;
    const int index = FFieldList->GetItemIndex();
    // A click on no item leaves the memo's field unchanged.
    if (index < 0) return;
    // The memo takes its band's data set along with the field, so the field resolves against that
    // data set.
    if (auto* band = dynamic_cast<TfrxDataBand*>(FDataMemo->GetParent())) FDataMemo->SetDataSet(band->GetDataSet());
    FDataMemo->DataField = FFieldList->GetItems()->Strings(index);
    FFieldList->Hide();
    FModified = true;
    DoModify();
}

void TDesignerWorkspace::DrawFieldItem(int index, const TRect& rect) {
    TCanvas* c = FFieldList->Canvas();
    c->FillRect(rect);
    // Each row draws an icon at its left and the field name 20 pixels in.
    frxGetResources()->GetButtonImages()->Draw(c, rect.Left, rect.Top, 54);
    c->TextOut(rect.Left + 20, rect.Top + 1, FFieldList->GetItems()->Strings(index));
}

// --- move --------------------------------------------------------------------------------------

TfrxMemoView* TDesignerWorkspace::MemoUnderMouse(double px, double py) const {
    // Objects are searched from last to first, so the topmost memo is found.
    for (int i = Objects->Count() - 1; i >= 0; --i) {
        auto* m = dynamic_cast<TfrxMemoView*>(static_cast<TObject*>(Objects->Items(i)));
        if (!m) continue;
        const double l = m->GetLeft(), t = m->GetAbsTop();
        // The point must be inside the memo but not in its rightmost 4 pixels.
        if (!(l <= px && px <= l + m->GetWidth() - 4 && t <= py && py <= t + m->GetHeight())) continue;
        auto* band = dynamic_cast<TfrxDataBand*>(m->GetParent());
        // Only a memo on a data band whose data set has fields can offer the drop-down.
        if (band && band->GetDataSet() && band->GetDataSet()->FieldsCount() > 0) return m;
    }
    return nullptr;
}

void TDesignerWorkspace::MouseMove(TShiftState shift, int x, int y) {
    if (FLocked) return;
    // The base handles the move first. The tool cursors below replace whatever cursor the base
    // chose.
    TfrxDesignerWorkspace::MouseMove(shift, x, y);
    if (!SelectedObjects || !Objects) return;
    switch (FTool) {
    case dtHand: SetCursor(crHandTool); break;
    case dtZoom: SetCursor(crZoomTool); break;
    case dtText: SetCursor(crIBeam); break;
    case dtFormat: SetCursor(crFormatTool); break;
    case dtSelect: break;
    }
    // The hand pans by the mouse's travel, moving the scroll bars the opposite way.
    if (FTool == dtHand && FMouseDown) {
        const int dx = x - FHandLastX, dy = y - FHandLastY;
        if (auto* box = dynamic_cast<TScrollingWinControl*>(GetParent())) {
            TControlScrollBar* hb = box->GetHorzScrollBar();
            TControlScrollBar* vb = box->GetVertScrollBar();
            const int oldH = hb->GetPosition(), oldV = vb->GetPosition();
            hb->SetPosition(oldH - dx);
            vb->SetPosition(oldV - dy);
            // At an end the page stays put, so the point under the mouse moves on.
            if (hb->GetPosition() == oldH) FHandLastX = x;
            if (vb->GetPosition() == oldV) FHandLastY = y;
        }
        return;
    }
    // Workspace pixels become page pixels, the units of guides and objects.
    const double px = x / FScale, py = y / FScale;
    // Hover work runs only with no button down, no insertion armed, no mode other than guide
    // hover, and the list closed.
    if (!FMouseDown && !FInserting && (FMode == M::dmNone || FMode == M::dmMoveGuide) && !FFieldList->GetVisible()) {
        // The mode is reset here so the guide under the mouse is found again on every move.
        if (FMode == M::dmMoveGuide) FMode = M::dmNone;
        // Horizontal guides are scanned first, then vertical ones, and the last guide in grip
        // range wins. A vertical guide therefore beats a horizontal one where both are close.
        if (TStrings* h = HGuides()) {
            for (int i = 0; i < h->Count(); ++i) {
                const double v = GuideValue(h, i);
                if (v - kGuideGrip < py && py < v + kGuideGrip) {
                    FMode = M::dmMoveGuide;
                    SetCursor(crVSplit);
                    FGuideIndex = i;
                    FGuideVertical = false;
                }
            }
            TStrings* vg = VGuides();
            for (int i = 0; i < vg->Count(); ++i) {
                const double v = GuideValue(vg, i);
                if (v - kGuideGrip < px && px < v + kGuideGrip) {
                    FMode = M::dmMoveGuide;
                    SetCursor(crHSplit);
                    FGuideIndex = i;
                    FGuideVertical = true;
                }
            }
        }
        // Away from guides, the hovered memo is tracked. The surface repaints only when it
        // changes, to show or hide the button.
        if (FMode == M::dmNone) {
            TfrxMemoView* memo = MemoUnderMouse(px, py);
            if (memo != FDataMemo) {
                FDataMemo = memo;
                Repaint();
            }
        }
    }
    if (FMouseDown && FMode == M::dmMoveGuide) {
        TStrings* list = FGuideVertical ? VGuides() : HGuides();
        if (!list || FGuideIndex < 0 || FGuideIndex >= list->Count()) return;
        // The step is measured from the last applied point, FLastX or FLastY.
        double d = FGuideVertical ? px - FLastX : py - FLastY;
        const double grid = FGuideVertical ? GridX : GridY;
        // On the grid, the step is cut to whole grid units. With a grid of 10, 17 becomes 10 and
        // -7 becomes 0. Because the last point moves only by the applied step, small moves add up.
        if (GridAlign) d = std::abs(d) >= grid ? std::trunc(d / grid) * grid : 0;
        double value = GuideValue(list, FGuideIndex);
        if (d != 0) {
            FModified = true;
            value = Round8(value + d);
            (FGuideVertical ? FLastX : FLastY) += d;
        }
        // The value is written back even when it is unchanged.
        list->Put(FGuideIndex, FloatToStr(value));
        Repaint();
    }
}

// --- release -----------------------------------------------------------------------------------

void TDesignerWorkspace::ZoomClick(TMouseButton button, int x, int y) {
    const double s = FScale;
    double n = s;
    // Left zooms in by 1 from scale 1 up, otherwise by 0.25. Right zooms out by 1 from 2 up, by
    // 0.25 above 0.4, and otherwise not at all. For example, 1.5 goes to 2.5 or 1.25.
    if (button == mbLeft) n = s >= 1 ? s + 1 : s + 0.25;
    else if (s >= 2) n = s - 1;
    else if (s > 0.4) n = s - 0.25;
    SetScaleFromTool(n);
    auto* box = dynamic_cast<TScrollingWinControl*>(GetParent());
    auto* rp = dynamic_cast<TfrxReportPage*>(Page);
    if (!box || !rp) return;
    const double ns = FScale;
    // Brings the clicked point to the middle of the view. x / s is page pixels at the old scale,
    // the left margin's pixels are added, and the sum is multiplied by the new scale. For example,
    // x 300, s 1, new scale 2 and a 10 mm margin give (300 + 37.8) * 2 = 675.6, minus half the
    // client width.
    ScrollTo(frx_workspace::Round((x / s + rp->LeftMargin * kPixelsPerMm) * ns - box->GetClientWidth() * 0.5),
        frx_workspace::Round((y / s + rp->TopMargin * kPixelsPerMm) * ns - box->GetClientHeight() * 0.5));
}

// The window applies its own limits. Without it, only the upper limit of 20 is applied here.
void TDesignerWorkspace::SetScaleFromTool(double value) {
    if (TfrxDesignerServices* d = Designer()) d->SetScale(value);
    else SetScale(value > 20 ? 20 : value);
}

void TDesignerWorkspace::ScrollTo(int horizontal, int vertical) {
    auto* box = dynamic_cast<TScrollingWinControl*>(GetParent());
    if (!box) return;
    box->GetHorzScrollBar()->SetPosition(horizontal);
    box->GetVertScrollBar()->SetPosition(vertical);
}

void TDesignerWorkspace::TextToolRelease() {
    FMode = M::dmNone;
    FMouseDown = false;
    // The band is normalised whatever direction it was drawn in.
    double l = std::min(FSelectionRect[0], FSelectionRect[2]), r = std::max(FSelectionRect[0], FSelectionRect[2]);
    double t = std::min(FSelectionRect[1], FSelectionRect[3]), b = std::max(FSelectionRect[1], FSelectionRect[3]);
    // An open in-place editor is finished before another memo can be opened.
    if (FInplaceMemo->GetVisible()) FInplaceMemo->Finish();
    TfrxCustomMemoView* edit = nullptr;
    // A band at least 5 pixels each way inserts a new memo. Anything smaller counts as a click
    // that opens an existing memo.
    if (r - l >= 5 && b - t >= 5) {
        // On the grid, each edge is cut down to a grid line in workspace pixels, before the
        // division by the scale.
        if (GridAlign) {
            l = std::trunc(l / GridX) * GridX;
            r = std::trunc(r / GridX) * GridX;
            t = std::trunc(t / GridY) * GridY;
            b = std::trunc(b / GridY) * GridY;
        }
        FInsertion.Left = l / FScale;
        FInsertion.Top = t / FScale;
        FInsertion.Width = (r - l) / FScale;
        FInsertion.Height = (b - t) / FScale;
        // A dot-matrix page gets a dot-matrix memo.
        FInsertion.ComponentClass = dynamic_cast<TfrxDMPPage*>(Page) ? TfrxDMPMemoView::StaticClass()
                                                                     : TfrxMemoView::StaticClass();
        if (OnInsert) OnInsert(this);
        // The class is cleared right after OnInsert, so the next press does not insert again.
        FInsertion.ComponentClass = nullptr;
        AdjustBands();
        // The new memo is taken from the head of the selection.
        if (SelectedObjects->Count() > 0)
            edit = dynamic_cast<TfrxCustomMemoView*>(static_cast<TObject*>(SelectedObjects->Items(0)));
    } else {
        const double L = l / FScale, T = t / FScale, R = r / FScale, B = b / FScale;
        // The last memo in the list that overlaps the clicked rectangle, in absolute page pixels,
        // becomes the one edited.
        for (int i = 0; i < Objects->Count(); ++i) {
            auto* m = dynamic_cast<TfrxCustomMemoView*>(static_cast<TObject*>(Objects->Items(i)));
            if (!m) continue;
            const double ml = m->GetAbsLeft(), mt = m->GetAbsTop();
            if (ml <= R && L <= ml + m->GetWidth() && mt <= B && T <= mt + m->GetHeight()) edit = m;
        }
    }
    Repaint();
    // Sound: a memo locked against changes is not opened for typing.
    if (!edit || edit->GetRestrictions().Contains(rfDontModify)) return;
    // The edited memo becomes the whole selection before editing starts.
    SelectedObjects->Clear();
    SelectedObjects->Add(edit);
    SelectionChanged();
    FInplaceMemo->Edit(edit);
}

void TDesignerWorkspace::CopyFormatAt(int x, int y) {
    if (SelectedObjects->Count() == 0) return;
    // Sound: only a memo gives its format; any other first selection gives nothing.
    auto* source = dynamic_cast<TfrxCustomMemoView*>(static_cast<TObject*>(SelectedObjects->Items(0)));
    if (!source) return;
    // The hit box is the clicked workspace pixel, one pixel wide, in page pixels.
    const double px = x / FScale, py = y / FScale, px2 = (x + 1) / FScale, py2 = (y + 1) / FScale;
    // Only the topmost memo under the point is formatted. The source itself and memos that forbid
    // changes are passed over.
    for (int i = Objects->Count() - 1; i >= 0; --i) {
        auto* m = dynamic_cast<TfrxMemoView*>(static_cast<TObject*>(Objects->Items(i)));
        if (!m || m == source || m->GetRestrictions().Contains(rfDontModify)) continue;
        const double l = m->GetAbsLeft(), t = m->GetAbsTop();
        if (!(l <= px2 && px <= l + m->GetWidth() && t <= py2 && py <= t + m->GetHeight())) continue;
        m->Color = source->Color;
        m->SetFont(source->GetFont());
        m->GetFrame()->Assign(source->GetFrame());
        m->BrushStyle = source->BrushStyle;
        m->HAlign = source->HAlign;
        m->VAlign = source->VAlign;
        FModified = true;
        return;
    }
}

void TDesignerWorkspace::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (FLocked) return;
    if (FTool == dtZoom) {
        // A rubber band exists only if the press started one. It is drawn once more to erase it.
        const bool drawn = FMouseDown && FMode == M::dmSelectionRect;
        if (drawn) DrawRubberBand();  // erase
        FMode = M::dmNone;
        FMouseDown = false;
        const double l = std::min(FSelectionRect[0], FSelectionRect[2]),
                     r = std::max(FSelectionRect[0], FSelectionRect[2]),
                     t = std::min(FSelectionRect[1], FSelectionRect[3]),
                     b = std::max(FSelectionRect[1], FSelectionRect[3]);
        const double bw = r - l, bh = b - t;
        auto* box = dynamic_cast<TScrollingWinControl*>(GetParent());
        // A band over 5 pixels each way zooms to fit it, using the axis that fills first. For
        // example, a 200 x 100 band in an 800 x 600 area (client minus 16) gives 0.25 >= 0.167, so
        // the new scale is 800 / 200 * s = 4s.
        if (drawn && bw > 5 && bh > 5 && box) {
            const double s = FScale;
            const double cw = box->GetClientWidth() - 16, ch = box->GetClientHeight() - 16;
            SetScaleFromTool(bw / cw >= bh / ch ? cw / bw * s : ch / bh * s);
            // After a fit, the band's top-left corner is scrolled to the view's corner, by the
            // same margin sum as ZoomClick.
            if (auto* rp = dynamic_cast<TfrxReportPage*>(Page))
                ScrollTo(frx_workspace::Round((l / s + rp->LeftMargin * kPixelsPerMm) * FScale),
                    frx_workspace::Round((t / s + rp->TopMargin * kPixelsPerMm) * FScale));
        } else {
            // A click or a band too small to fit steps the zoom instead.
            ZoomClick(button, x, y);
        }
        TCustomControl::MouseUp(button, shift, x, y);
        Repaint();
        return;
    }
    if (FTool == dtText && FMouseDown) {
        if (FMode == M::dmSelectionRect) DrawRubberBand();  // erase
        TCustomControl::MouseUp(button, shift, x, y);
        // The rubber band is erased before the release becomes an insert or an edit.
        TextToolRelease();
        return;
    }
    if (FTool == dtHand) {
        TCustomControl::MouseUp(button, shift, x, y);
        FMouseDown = false;
        return;
    }
    // The format tool copies on release, and the base still handles the release afterwards.
    if (FTool == dtFormat) CopyFormatAt(x, y);
    if (FMode == M::dmMoveGuide) {
        TStrings* list = FGuideVertical ? VGuides() : HGuides();
        if (list && FGuideIndex >= 0 && FGuideIndex < list->Count()) {
            const double v = GuideValue(list, FGuideIndex);
            const double extent = (FGuideVertical ? GetWidth() : GetHeight()) / FScale;
            // A guide dropped within 3 page pixels of the surface's edges, or beyond them, is
            // deleted.
            if (v < 3 || v > extent - 3) {
                list->Delete(FGuideIndex);
                FModified = true;
            }
        }
        Repaint();
    }
    TfrxDesignerWorkspace::MouseUp(button, shift, x, y);
}

void TDesignerWorkspace::DblClick() {
    // Double-clicks are ignored with every tool except select.
    if (FTool == dtSelect) TfrxDesignerWorkspace::DblClick();
}

// --- drag and drop -----------------------------------------------------------------------------

namespace {
// The ruler line last drawn over the surface during a drag from a ruler (XOR, so drawing it
// again takes it away).
struct TRulerLine {
    // The workspace the line is on. Only one line exists at a time across all workspaces.
    TDesignerWorkspace* Owner = nullptr;
    bool Vertical = false;
    // -1 means no line is drawn.
    int At = -1;
};
TRulerLine gRulerLine;

void DrawRulerLine(TDesignerWorkspace* w, bool vertical, int at) {
    TXorDraw d(w);
    TCanvas* c = d.Canvas();
    c->Pen()->SetColor(clWhite);
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(psSolid);
    if (vertical) {
        c->MoveTo(at, 0);
        c->LineTo(at, w->GetHeight());
    } else {
        c->MoveTo(0, at);
        c->LineTo(w->GetWidth(), at);
    }
}

void EraseRulerLine() {
    // The line is drawn again only if there is one, which erases it, and then the record is
    // cleared.
    if (gRulerLine.Owner && gRulerLine.At >= 0) DrawRulerLine(gRulerLine.Owner, gRulerLine.Vertical, gRulerLine.At);
    gRulerLine = {};
}
}  // namespace

TDesignerWorkspace::~TDesignerWorkspace() {
    // A workspace being destroyed drops its line, so a later erase never draws on a freed control.
    if (gRulerLine.Owner == this) gRulerLine = {};
}

void TDesignerWorkspace::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
    // Refused by default, and always refused on a page that is not a report page.
    accept = false;
    if (!dynamic_cast<TfrxReportPage*>(Page)) return;
    TfrxDesignerServices* d = Designer();
    auto* ruler = dynamic_cast<TfrxRuler*>(source);
    TfrxDataTreeForm* tree = d ? d->DataTreeWindow() : nullptr;
    // A tree counts as a source only with a field name selected in it.
    const bool fromTree = tree && source &&
        (source == tree->DataTree || source == tree->VariablesTree || source == tree->FunctionsTree) &&
        !tree->GetFieldName().empty();
    if (!ruler && !fromTree) return;
    accept = true;
    if (ruler) {
        // Each drag event erases the last line. A drag that leaves the surface stops there.
        EraseRulerLine();
        if (state == dsDragLeave) return;
        if (GridAlign) {
            // For example, GridX 10, scale 1.5 and x 47 give trunc(47 / 15) = 3, so the line goes
            // to 45.
            x = frx_workspace::Round(std::trunc(x / (GridX * FScale)) * GridX * FScale);
            y = frx_workspace::Round(std::trunc(y / (GridY * FScale)) * GridY * FScale);
        }
        // A vertical ruler draws a vertical line at x, a horizontal ruler a horizontal line at y.
        gRulerLine = {this, ruler->IsVertical(), ruler->IsVertical() ? x : y};
        DrawRulerLine(this, gRulerLine.Vertical, gRulerLine.At);
        TfrxDesignerWorkspace::MouseMove({}, x, y);
        return;
    }
    if (state == dsDragLeave) {
        // The frame goes with the mouse, and an insertion the drag armed ends with it: a drag
        // that leaves or is cancelled leaves nothing behind.
        MouseLeave();
        if (FDragArmed) SetInsertion(nullptr, 0, 0, 0);
        FDragArmed = false;
        return;
    }
    // Something is inserted when the field or caption box is checked, or when a tab other than the
    // data tab is active.
    const bool inserts = tree->InsFieldCB->GetChecked() || tree->InsCaptionCB->GetChecked() || !tree->IsDataTabActive();
    // The insertion is armed once per drag, on the first move over the surface.
    if (!FInserting && inserts) {
        const std::string text = tree->GetFieldName();
        // The first and last characters are dropped. A name shorter than two characters gives an
        // empty string.
        const std::string inner = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
        TfrxDataSet* ds = nullptr;
        std::string field;
        int width = 10;
        try {
            d->DesignerBase()->Report->GetDatasetAndField(inner, ds, field);
            // The frame is as wide as the field's display width, or 10 characters when the lookup
            // fails.
            if (ds && !field.empty()) width = ds->GetDisplayWidth(field);
        } catch (...) {
            width = 10;
        }
        // 8 pixels per character, rounded to the grid. For example, width 10 with GridX 8 gives
        // 80.
        SetInsertion(TfrxMemoView::StaticClass(), frx_workspace::Round(width * 8 / GridX) * GridX,
            frxUnitsRow(d->DesignUnits()).DefaultHeight, 0);
        FDragArmed = true;
    }
    // The frame follows the mouse with its top-left corner 8 pixels above and to the left.
    TfrxDesignerWorkspace::MouseMove({}, x - 8, y - 8);
}

void TDesignerWorkspace::DragDrop(TObject* source, int x, int y) {
    TfrxDesignerServices* d = Designer();
    if (auto* ruler = dynamic_cast<TfrxRuler*>(source)) {
        // A ruler drop first erases the line it drew and then adds a guide at the drop point in
        // page pixels, cut to the grid.
        EraseRulerLine();
        if (!dynamic_cast<TfrxReportPage*>(Page)) return;
        double px = x / FScale, py = y / FScale;
        if (GridAlign) {
            px = std::trunc(px / GridX) * GridX;
            py = std::trunc(py / GridY) * GridY;
        }
        if (ruler->IsVertical()) VGuides()->Add(FloatToStr(Round8(px)));
        else HGuides()->Add(FloatToStr(Round8(py)));
        FModified = true;
        DoModify();
        Repaint();
        return;
    }
    TfrxDataTreeForm* tree = d ? d->DataTreeWindow() : nullptr;
    if (!tree || !Page) return;
    // The drop ends the drag, so a later leave does not end an insertion.
    FDragArmed = false;
    const bool inserts = tree->InsFieldCB->GetChecked() || tree->InsCaptionCB->GetChecked() || !tree->IsDataTabActive();
    if (inserts) {
        // The frame that followed the drag is taken off the surface before the memos take its
        // place: the insertion ends below without a release that would erase it.
        EraseInsertion();
        const std::string text = tree->GetFieldName();
        SelectedObjects->Clear();
        const bool dmp = dynamic_cast<TfrxDMPPage*>(Page) != nullptr;
        auto make = [&]() -> TfrxCustomMemoView* {
            TfrxCustomMemoView* m = dmp ? static_cast<TfrxCustomMemoView*>(new TfrxDMPMemoView(Page))
                                        : new TfrxMemoView(Page);
            m->CreateUniqueName();
            m->InDesigner = true;
            return m;
        };
        // A placed memo takes the frame's bounds and the sample format, and joins both the objects
        // and the selection.
        auto place = [&](TfrxCustomMemoView* m) {
            m->SetBounds(
                Round8(FInsertion.Left), Round8(FInsertion.Top), Round8(FInsertion.Width), Round8(FInsertion.Height));
            d->SampleFormat()->ApplySample(m);
            Objects->Add(m);
            SelectedObjects->Add(m);
        };
        const std::string inner = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
        TfrxDataSet* ds = nullptr;
        std::string field;
        try {
            d->DesignerBase()->Report->GetDatasetAndField(inner, ds, field);
        } catch (...) {
            ds = nullptr;
            field.clear();
        }
        TfrxCustomMemoView* memo = make();
        // On the data tab with the field box unchecked, no field memo is kept, only the caption
        // below.
        if (tree->IsDataTabActive() && !tree->InsFieldCB->GetChecked()) {
            delete memo;
        } else {
            memo->SetDataSet(ds);
            memo->DataField = field;
            // A name that resolves to neither data set nor field becomes bracketed text. A name
            // starting with '<' uses its inner part, so "<X>" gives "[X]".
            if (!ds && field.empty()) memo->SetText("[" + (!text.empty() && text[0] == '<' ? inner : text) + "]");
            place(memo);
            // The frame moves up by its own height, so a caption goes just above the field memo.
            FInsertion.Top -= FInsertion.Height;
        }
        // The caption's text is the bare field name.
        if (tree->IsDataTabActive() && tree->InsCaptionCB->GetChecked()) {
            TfrxCustomMemoView* caption = make();
            caption->SetText(field);
            place(caption);
        }
        SetInsertion(nullptr, 0, 0, 0);
    }
    FModified = true;
    // A left release is fed to the base with the button marked down, so the base ends the drop as
    // a normal release.
    FMouseDown = true;
    TfrxDesignerWorkspace::MouseUp(mbLeft, {}, x, y);
    SelectionChanged();
}

/*
 * Draws and drives one page's design surface, made of two sibling controls. TMarginsPanel is the
 * whole sheet of paper with its margin frame, and TfrxDesignerWorkspace is placed over its
 * printable area. Page size, margins, scale and origin set both controls' bounds together, and the
 * sheet passes its mouse events on in workspace coordinates. Paint double-buffers the clipped part
 * in layers: background and grid, the page's background, the objects with band captions, and last
 * the XOR selection markers. Selection, position and modification reach the designer window
 * through the On* callbacks, and the selection grows to whole groups before OnSelectionChanged
 * fires.
 */
#include "report/designer/frxDesgnWorkspace.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/Bitmaps.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxBands.h"
#include "report/core/frxDialog.h"
#include "report/core/frxGraphicDrawing.h"
#include "report/core/frxObjects.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/output/frxPreviewImages.h"
#include "report/designer/frxDesgnWorkspacePrivate.h"

KAROMIL_IMPLEMENT_CLASS(TfrxDesignerWorkspace, TCustomControl)
KAROMIL_IMPLEMENT_CLASS(TMarginsPanel, TCustomControl)

using namespace frx_workspace;

namespace {

// Grey used for band frames, grid dots and the sheet's corner pixels; TColor keeps blue in the
// high byte, as the comments below spell out.
constexpr TColor kGrey = TColor(0x808080);
constexpr TColor kDataCaption = TColor(0xEEBB00);  // blue 238, green 187, red 0
constexpr TColor kGroupHandle = TColor(0x808000);  // blue 128, green 128, red 0

// The data-band glyph drawn in a data band's caption: a small table, white meaning transparent.
std::unique_ptr<TBitmap> DrawBandImage() {
    // Runs at most once per process: the constructor registers it only when no frxBAND resource
    // exists yet. White fill first, so the whole square starts transparent.
    auto b = std::make_unique<TBitmap>();
    b->SetSize(16, 16);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, 16, 16));
    c->Brush()->SetColor(TColor(0x808080));
    c->FrameRect(Rect(1, 2, 15, 14));
    c->Brush()->SetColor(TColor(0x800000));
    c->FillRect(Rect(2, 3, 14, 6));
    c->Pen()->SetColor(TColor(0x808080));
    for (int y : {8, 11}) {
        c->MoveTo(2, y);
        c->LineTo(14, y);
    }
    c->MoveTo(8, 6);
    c->LineTo(8, 14);
    return b;
}

// True when any event handler name is set: one of the four print events of a report component, one
// of the ten events of a dialog control, or a band's after-calc-height event. DrawObject marks
// such objects with a red flag.
bool HasEvents(TfrxComponent* c) {
    auto* rc = dynamic_cast<TfrxReportComponent*>(c);
    if (!rc) return false;
    if (!rc->OnBeforePrint.empty() || !rc->OnAfterPrint.empty() || !rc->OnAfterData.empty() ||
        !rc->OnPreviewClick.empty())
        return true;
    if (auto* dc = dynamic_cast<TfrxDialogControl*>(c))
        for (const std::string* e : {&dc->OnClick, &dc->OnDblClick, &dc->OnEnter, &dc->OnExit, &dc->OnKeyDown,
                 &dc->OnKeyPress, &dc->OnKeyUp, &dc->OnMouseDown, &dc->OnMouseMove, &dc->OnMouseUp})
            if (!e->empty()) return true;
    if (auto* band = dynamic_cast<TfrxBand*>(c)) return !band->OnAfterCalcHeight.empty();
    return false;
}

}  // namespace

// --- construction ----------------------------------------------------------------------------

TfrxDesignerWorkspace::TfrxDesignerWorkspace(TComponent* owner) : TCustomControl(owner) {
    // The pencil marks line drawing; the hand, zoom and format tools share the preview's cursors.
    frxLoadPencilCursor(crPencil);
    frxLoadPreviewCursors();
    // The sheet belongs to the workspace's owner, not to the workspace, and is reparented together
    // with it in SetParent.
    FSheet = new TMarginsPanel(owner);
    FSheet->Workspace = this;
    FInplaceMemo = new TInplaceMemo(this);
    // A bitmap already registered as frxBAND is kept; only without one is the drawn glyph
    // registered.
    if (!BitmapResourceExists("frxBAND")) RegisterBitmapResource("frxBAND", DrawBandImage);
    FBandImage = std::make_unique<TBitmap>();
    FBandImage->LoadFromResourceName("frxBAND");
    FBandImage->SetTransparent(true);
    // Also colours the sheet, which exists by now; its own constructor gave it clWindow.
    SetColor(clWhite);
}

TfrxDesignerWorkspace::~TfrxDesignerWorkspace() = default;

void TfrxDesignerWorkspace::SetParent(TWinControl* parent) {
    // During destruction the sheet is not reparented.
    if (FSheet && !GetComponentState().Contains(csDestroying)) FSheet->SetParent(parent);
    TCustomControl::SetParent(parent);
}

void TfrxDesignerWorkspace::SetColor(TColor value) {
    TCustomControl::SetColor(value);
    if (FSheet) FSheet->SetColor(value);
}

void TfrxDesignerWorkspace::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_ERASEBKGND: m.Result = 1; return;  // Paint covers every pixel
    // The default handling runs first, so OnTopLeftChanged sees the new position.
    case WM_MOVE:
        TCustomControl::Dispatch(m);
        if (OnTopLeftChanged) OnTopLeftChanged(this);
        return;
    case CM_MOUSELEAVE:
        TCustomControl::Dispatch(m);
        MouseLeave();
        return;
    case WM_RBUTTONDOWN:
        // Cleared before the press is handled, so the flag is true afterwards only when handling
        // this press set it.
        FMenuShownAtPress = false;
        TCustomControl::Dispatch(m);
        return;
    case WM_CONTEXTMENU:
        // Sound: the press showed the menu already; the release, which reaches the surface while
        // the menu is up, would show it a second time, and the click that shuts that one would
        // be lost to the page.
        if (FMenuShownAtPress && m.LParam != PointToLParam(TPoint{-1, -1})) {
            FMenuShownAtPress = false;
            m.Result = 1;
            return;
        }
        TCustomControl::Dispatch(m);
        return;
    default: TCustomControl::Dispatch(m);
    }
}

// --- geometry ----------------------------------------------------------------------------------

void TfrxDesignerWorkspace::SetPageDimensions(int width, int height, const TRect& margins) {
    // Sizes and margins are page pixels; SetScale turns them into the bounds of both controls, and
    // AdjustBands lays the bands out again for the new page.
    FPageWidth = width;
    FPageHeight = height;
    FMarginLeft = margins.Left;
    FMarginTop = margins.Top;
    FMarginRight = margins.Right;
    FMarginBottom = margins.Bottom;
    SetScale(FScale);
    AdjustBands();
}

void TfrxDesignerWorkspace::SetScale(double value) {
    // Sound: a scale that is zero, negative or not a number would give NaN positions and
    // divisions by zero everywhere below; such a value means the natural size.
    if (!std::isfinite(value) || value <= 0) value = 1;
    FScale = value;
    // Example at scale 1 with an 800-pixel page and margins of 40 on both sides: the sheet is 800
    // wide, and the workspace starts 40 in and is 800 − 79 = 721 wide. That spans x 40 to 760, so
    // the sheet's dotted margin frame at x 39 and 761 lies just outside it.
    const int w = Round(FPageWidth * FScale), h = Round(FPageHeight * FScale);
    FSheet->SetBounds(FSheet->GetLeft(), FSheet->GetTop(), w, h);
    SetBounds(FSheet->GetLeft() + Round(FMarginLeft * FScale), FSheet->GetTop() + Round(FMarginTop * FScale),
        w - Round((FMarginLeft + FMarginRight - 1) * FScale), h - Round((FMarginTop + FMarginBottom - 1) * FScale));
    FSheet->Invalidate();
    Invalidate();
}

void TfrxDesignerWorkspace::SetOrigin(TPoint value) {
    // Only the sheet is moved; SetScale then places the workspace relative to the sheet's new
    // corner.
    FSheet->SetBounds(value.X, value.Y, FSheet->GetWidth(), FSheet->GetHeight());
    SetScale(FScale);
}

// The caption strip's height in page pixels for each grid kind, equal to the units table's default
// object heights. It is 0 when captions are hidden, and that also narrows DrawObjects' culling
// margin.
void TfrxDesignerWorkspace::UpdateBandHeader() {
    switch (FGridType) {
    case gtPixels:
    case gtDialog: FBandHeader = 16; break;
    case gtCm: FBandHeader = 18.89765; break;
    case gtInch: FBandHeader = 19.2; break;
    case gtChar: FBandHeader = 17; break;
    }
    if (!FShowBandCaptions) FBandHeader = 0;
}

void TfrxDesignerWorkspace::SetGridType(TfrxGridType value) {
    FGridType = value;
    UpdateBandHeader();
    if (SelectedObjects && SelectedObjects->Count() > 0) MouseMove(TShiftState(), 0, 0);
    AdjustBands();
    Invalidate();
}

void TfrxDesignerWorkspace::SetShowBandCaptions(bool value) {
    FShowBandCaptions = value;
    UpdateBandHeader();
    AdjustBands();
    Invalidate();
}

void TfrxDesignerWorkspace::SetShowGrid(bool value) {
    FShowGrid = value;
    Invalidate();
}

void TfrxDesignerWorkspace::SetInsertion(TClass componentClass, double width, double height, uint16_t flags) {
    FInsertion.ComponentClass = componentClass;
    // Default sizes are kept apart from Width and Height, which insertion may change while the
    // size stays recoverable.
    FInsertion.Width = FInsertion.DefaultWidth = width;
    FInsertion.Height = FInsertion.DefaultHeight = height;
    FInsertion.Flags = flags;
    FInserting = true;
    // A null class ends insertion: no mode and the default cursor.
    if (!componentClass) {
        FInserting = false;
        FMode = TfrxDesignMode::dmNone;
        SetCursor(crDefault);
        return;
    }
    // Line views, and anything derived from them, are drawn with the pencil in line mode; every
    // other class gets the crosshair.
    if (componentClass->InheritsFrom(TfrxCustomLineView::StaticClass())) {
        SetCursor(crPencil);
        FMode = TfrxDesignMode::dmInsertLine;
    } else {
        SetCursor(crCross);
        FMode = TfrxDesignMode::dmInsertObject;
    }
    ParkInsertion();
}

// Puts the insertion rectangle off the page until the mouse places it. Lines go one grid step up
// and left (half a step on the character grid); other objects go 1000 steps away, so with GridX 4
// that is −4000.
void TfrxDesignerWorkspace::ParkInsertion() {
    if (FMode == TfrxDesignMode::dmInsertLine) {
        const double k = FGridType == gtChar ? 0.5 : 1;
        FInsertion.Left = -GridX * k;
        FInsertion.Top = -GridY * k;
    } else {
        FInsertion.Left = -1000 * GridX;
        FInsertion.Top = -1000 * GridY;
    }
}

// --- state -------------------------------------------------------------------------------------

void TfrxDesignerWorkspace::Lock() {
    // Also ends any insertion; Paint then draws only the background and grid until the surface is
    // unlocked.
    FLocked = true;
    FInserting = false;
    FMode = TfrxDesignMode::dmNone;
}

void TfrxDesignerWorkspace::UpdateView() {
    Invalidate();
    if (!OnNotifyPosition) return;
    // With nothing selected, or only the page or the report, the window receives an all-zero
    // rectangle.
    TfrxExtRect r = GetSelectedCount() > 0 ? GetSelectionPlace() : TfrxExtRect{};
    OnNotifyPosition(r);
}

void TfrxDesignerWorkspace::NotifyPosition(TfrxExtRect r) {
    if (OnNotifyPosition) OnNotifyPosition(r);
}

void TfrxDesignerWorkspace::DoModify() {
    // OnModify fires at most once per pending change, and the flag is cleared even when no handler
    // is set.
    if (FModified && OnModify) OnModify(this);
    FModified = false;
}

bool TfrxDesignerWorkspace::IsPageOrReport(TfrxComponent* c) const {
    return c == Page || dynamic_cast<TfrxReport*>(c) || (c && c->IsPage());
}

int TfrxDesignerWorkspace::GetSelectedCount() const {
    if (!SelectedObjects) return 0;
    const int n = SelectedObjects->Count();
    // A lone selected page or report counts as nothing, so it gets no markers and no position.
    // Among other objects it still counts: [Page] gives 0, [Page, Memo1] gives 2.
    if (n == 1 && IsPageOrReport(SelectedItem(0))) return 0;
    return n;
}

TfrxComponent* TfrxDesignerWorkspace::SelectedItem(int index) const {
    return static_cast<TfrxComponent*>(SelectedObjects->Items(index));
}

// One object is given in its own coordinates relative to its parent; several give their enclosing
// rectangle in absolute page coordinates. With none selected, the result is the sentinel corner
// 1e10 with a negative size, which is why UpdateView checks the count first.
TfrxExtRect TfrxDesignerWorkspace::GetSelectionBounds() const {
    const int n = GetSelectedCount();
    if (n == 1) {
        TfrxComponent* c = SelectedItem(0);
        return {c->GetLeft(), c->GetTop(), c->GetWidth(), c->GetHeight()};
    }
    double l = 1e10, t = 1e10, r = -1e10, b = -1e10;
    for (int i = 0; i < n; ++i) {
        TfrxComponent* c = SelectedItem(i);
        l = std::min(l, c->GetAbsLeft());
        t = std::min(t, c->GetAbsTop());
        r = std::max(r, c->GetAbsLeft() + c->GetWidth());
        b = std::max(b, c->GetAbsTop() + c->GetHeight());
    }
    return {l, t, r - l, b - t};
}

// Sound: a group's position reads as its top object's does. Counted from the page, the group of
// objects in a band would read lower and further right than the object at its top-left corner,
// by the band's own place (a band caption's height at least).
TfrxExtRect TfrxDesignerWorkspace::GetSelectionPlace() const {
    TfrxExtRect r = GetSelectionBounds();
    const int n = GetSelectedCount();
    if (n < 2) return r;
    TfrxComponent* first = SelectedItem(0);
    for (int i = 1; i < n; ++i)
        if (SelectedItem(i)->GetParent() != first->GetParent()) return r;
    // Example: two memos in a band whose top is 100, at (10, 5) and (50, 30) inside it. The
    // absolute bounds start at (10, 105); subtracting the first memo's offset (0, 100) gives (10,
    // 5). Members with different parents keep the absolute place.
    r.Left -= first->GetAbsLeft() - first->GetLeft();
    r.Top -= first->GetAbsTop() - first->GetTop();
    return r;
}

// Picks the selected object with the largest right edge, ties going to the lower bottom. Because
// the search starts from 0, it returns null when no object reaches right of x 0.
TfrxComponent* TfrxDesignerWorkspace::GetRightBottomObject() const {
    double right = 0, bottom = 0;
    TfrxComponent* result = nullptr;
    for (int i = 0, n = GetSelectedCount(); i < n; ++i) {
        TfrxComponent* c = SelectedItem(i);
        const double r = c->GetAbsLeft() + c->GetWidth(), b = c->GetAbsTop() + c->GetHeight();
        if (r > right || (r == right && b > bottom)) {
            right = r;
            bottom = b;
            result = c;
        }
    }
    return result;
}

void TfrxDesignerWorkspace::SelectionChanged() {
    // The count is taken before members are added, so only objects selected at first are expanded;
    // added objects share their group index anyway. IndexOf keeps each object in the list once.
    const int n = GetSelectedCount();
    for (int i = 0; i < n; ++i) {
        auto* rc = dynamic_cast<TfrxReportComponent*>(SelectedItem(i));
        if (!rc || rc->GetGroupIndex() == 0) continue;
        for (int j = 0; j < Objects->Count(); ++j) {
            auto* other = dynamic_cast<TfrxReportComponent*>(static_cast<TObject*>(Objects->Items(j)));
            if (other && other->GetGroupIndex() == rc->GetGroupIndex() && SelectedObjects->IndexOf(other) < 0)
                SelectedObjects->Add(other);
        }
    }
    if (OnSelectionChanged) OnSelectionChanged(this);
    // Repaint rather than Invalidate, so the new markers show before control returns.
    Repaint();
}

void TfrxDesignerWorkspace::EditObject() {
    // Counts raw list entries, not GetSelectedCount, so a lone selected page or report can be
    // edited too.
    if (SelectedObjects && SelectedObjects->Count() == 1 && OnEdit) OnEdit(this);
}

// --- painting ----------------------------------------------------------------------------------

void TfrxDesignerWorkspace::Paint() {
    TCanvas* target = Canvas();
    const TRect clip = target->ClipRect();
    if (clip.Width() <= 0 || clip.Height() <= 0) return;
    // Only the clip rectangle is buffered. The viewport offset lets all drawing below use control
    // coordinates, and the scope guard clears FPaintCanvas even when drawing throws.
    TBitmap buffer;
    buffer.SetSize(clip.Width(), clip.Height());
    FPaintCanvas = buffer.Canvas();
    auto done = OnScopeExit([this] { FPaintCanvas = nullptr; });
    FPaintCanvas->SetViewportOrigin(TPoint{-clip.Left, -clip.Top});
    FPaintClip = clip;
    PaintBackground();
    if (!FLocked) {
        if (auto* rp = dynamic_cast<TfrxReportPage*>(Page))
            rp->DrawBackground(FPaintCanvas, FScale, FScale, -FMarginLeft * FScale, -FMarginTop * FScale);
        DrawObjects();
    }
    target->Draw(clip.Left, clip.Top, &buffer);
}

void TfrxDesignerWorkspace::PaintBackground() {
    TCanvas* c = FPaintCanvas;
    const int width = GetWidth(), height = GetHeight();
    c->Brush()->SetColor(GetColor());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(Rect(0, 0, width, height));
    if (!FShowGrid) return;
    if (FGridType == gtCm || FGridType == gtInch) {
        const double step = FScale * (FGridType == gtCm ? 3.77953 : 9.6);
        const int base = GridLCD ? 226 : 232;
        c->Pen()->SetWidth(1);
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetMode(pmCopy);
        const int extent = std::max(width, height);
        for (int i = 0;; ++i) {
            const double p = i * step;
            if (p >= extent) break;
            int v = base;
            if (i % 10 != 0) v = (FGridType == gtCm && i % 5 != 0) ? 255 : base + 16;
            // One loop draws both the vertical and the horizontal line for each step, up to the
            // longer side.
            if (v >= 255) continue;
            c->Pen()->SetColor(RGB(v, v, v));
            const int q = Round(p);
            c->MoveTo(q, 0);
            c->LineTo(q, height);
            c->MoveTo(0, q);
            c->LineTo(width, q);
        }
        return;
    }
    const double sx = GridX * FScale, sy = GridY * FScale;
    // Dots closer than 3 screen pixels are left out; GridX 4 at scale 0.5 gives 2, so there is no
    // grid.
    if (sx <= 2 || sy <= 2) return;
    // One row of dots, copied to every grid row.
    TBitmap row;
    row.SetSize(width, 1);
    TCanvas* rc = row.Canvas();
    rc->Brush()->SetColor(GetColor());
    rc->FillRect(Rect(0, 0, width, 1));
    const TColor dot = FGridType == gtDialog ? clBlack : kGrey;
    for (int k = 0;; ++k) {
        const int x = Round(k * sx);
        if (x >= width) break;
        rc->SetPixel(x, 0, dot);
    }
    for (int k = 0;; ++k) {
        const int y = Round(k * sy);
        if (y >= height) break;
        c->Draw(0, y, &row);
    }
}

void TfrxDesignerWorkspace::DrawObjects() {
    // Children are aligned before anything is drawn, so positions read below are final.
    if (auto* rp = dynamic_cast<TfrxReportPage*>(Page)) rp->AlignChildren();
    if (!Objects) return;
    // Only what the paint shows is drawn: on a long page most objects lie outside the part
    // scrolled into view, and drawing each costs its text layout. The margin takes in frames,
    // shadows and a band's caption strip above it.
    const double s = FScale, margin = 16 + FBandHeader * s;
    for (int i = 0; i < Objects->Count(); ++i) {
        auto* c = dynamic_cast<TfrxReportComponent*>(static_cast<TObject*>(Objects->Items(i)));
        if (!c) continue;
        const double l = c->GetAbsLeft() * s, t = c->GetAbsTop() * s, r = l + c->GetWidth() * s,
                     b = t + c->GetHeight() * s;
        // Bands are always drawn: drawing also puts them in their place.
        if (!dynamic_cast<TfrxBand*>(c) &&
            (std::max(l, r) + margin < FPaintClip.Left || std::min(l, r) - margin > FPaintClip.Right ||
                std::max(t, b) + margin < FPaintClip.Top || std::min(t, b) - margin > FPaintClip.Bottom))
            continue;
        DrawObject(c);
    }
    // No markers while a mouse button is down.
    if (!FMouseDown && SelectedObjects) {
        // The group handle's owner is found once per paint, not once per selected object.
        FGroupHandleObject = GetSelectedCount() > 1 ? GetRightBottomObject() : nullptr;
        for (int i = 0, n = GetSelectedCount(); i < n; ++i) DrawMarkers(SelectedItem(i));
    }
}

void TfrxDesignerWorkspace::DrawObject(TfrxComponent* obj) {
    TCanvas* c = FPaintCanvas;
    // DrawObjects passes only report components here.
    auto* rc = static_cast<TfrxReportComponent*>(obj);
    const double s = FScale;
    obj->InDesigner = true;
    auto* band = dynamic_cast<TfrxBand*>(obj);
    // A horizontal band is pinned to the left edge and a vertical one to the top before it is
    // drawn.
    if (band && !band->Vertical) band->SetLeft(0);
    if (band && band->Vertical) band->SetTop(0);
    rc->Draw(c, s, s, 0, 0);

    // Example: scale 0.1 gives Round(0.8) = 1, and scale 0.05 gives 0, raised to 1.
    auto captionFont = [&](bool bold) {
        c->Font()->SetName("Tahoma");
        // Below scale 1/16 the caption would need a size of 0, which means "default" to the
        // device; one point keeps it tiny.
        c->Font()->SetSize(std::max(1, Round(8 * s)));
        c->Font()->SetColor(clBlack);
        c->Font()->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
    };
    auto fillStrip = [&](const TRect& r) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(dynamic_cast<TfrxDataBand*>(obj) ? kDataCaption : clBtnFace);
        c->FillRect(r);
        c->Brush()->SetStyle(bsClear);
    };
    if (band && !band->Vertical) {
        c->Pen()->SetColor(kGrey);
        c->Pen()->SetWidth(1);
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetMode(pmCopy);
        c->Brush()->SetStyle(bsClear);
        const double top = band->GetTop(), h = band->GetHeight(), w = band->GetWidth();
        // The caption strip sits above the band's top, FBandHeader page pixels high, and the frame
        // encloses strip and band together.
        const int y1 = Round((top - FBandHeader) * s);
        c->Rectangle(0, y1, Round(w * s) + 1, Round((top + h) * s) + 1);
        if (FShowBandCaptions) {
            fillStrip(Rect(1, y1 + 1, Round(w * s), Round(top * s)));
            captionFont(true);
            // Band kind in bold, then ": name" in normal type from where the pen stopped.
            c->TextOut(6, y1 + 2, band->GetBandName());
            captionFont(false);
            const TPoint pen = c->PenPos();
            c->TextOut(pen.X, y1 + 2, ": " + band->GetName());
            std::string data;
            if (auto* db = dynamic_cast<TfrxDataBand*>(obj)) {
                // A data band shows its dataset's alias in the report, or without a dataset a
                // non-zero row count.
                if (db->GetDataSet() && db->GetReport()) data = db->GetReport()->GetAlias(db->GetDataSet());
                else if (db->GetRowCount() != 0) data = std::to_string(db->GetRowCount());
                const int tw = c->TextWidth(data);
                // The table glyph is drawn only above scale 0.7, 20 pixels in from the band's
                // right edge and left of the text.
                if (s > 0.7) frxDrawTransparent(c, Round(s * w - tw - 20), Round(s * 4 + y1), FBandImage.get());
                if (!data.empty()) c->TextOut(Round(w * s - tw - 3), y1 + 3, data);
            } else if (auto* gh = dynamic_cast<TfrxGroupHeader*>(obj); gh && !gh->Condition.empty()) {
                c->TextOut(Round(w * s - c->TextWidth(gh->Condition) - 3), y1 + 3, gh->Condition);
            }
        }
        if (auto* db = dynamic_cast<TfrxDataBand*>(obj); db && db->Columns > 1) {
            c->Pen()->SetColor(clBlack);
            c->Pen()->SetStyle(psDot);
            c->Brush()->SetStyle(bsClear);
            for (int i = 1; i <= db->Columns; ++i) {
                // Dotted rectangles, one per column: column i starts at (i − 1) × (ColumnWidth +
                // ColumnGap), so width 200 with gap 10 puts the second column at 210.
                const double x0 = (i - 1) * (db->ColumnWidth + db->ColumnGap);
                c->Rectangle(Round(x0 * s), Round(top * s), Round((x0 + db->ColumnWidth) * s), Round((top + h) * s));
            }
            c->Pen()->SetStyle(psSolid);
        }
    } else if (band) {
        c->Pen()->SetColor(kGrey);
        c->Pen()->SetWidth(1);
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetMode(pmCopy);
        c->Brush()->SetStyle(bsClear);
        const double left = band->GetLeft(), w = band->GetWidth(), h = band->GetHeight();
        // A vertical band's caption strip lies to its left, FBandHeader page pixels wide.
        const int x1 = Round((left - FBandHeader) * s);
        c->Rectangle(x1, 0, Round((left + w) * s) + 1, Round(h * s));
        if (FShowBandCaptions) {
            fillStrip(Rect(x1 + 1, 1, Round(left * s), Round(h * s)));
            captionFont(false);
            // Orientation is in tenths of a degree, so 900 writes upwards. The y given is where
            // the text starts at the bottom, so the name comes first and the kind is placed above
            // it.
            c->Font()->SetOrientation(900);
            const std::string name = band->GetName();
            const int nameWidth = c->TextWidth(name);
            c->TextOut(x1 + 2, nameWidth + 4, name);
            captionFont(true);
            c->Font()->SetOrientation(900);
            const std::string kind = band->GetBandName() + ": ";
            c->TextOut(x1 + 2, c->TextWidth(kind) + nameWidth + 6, kind);
            c->Font()->SetOrientation(0);
        }
    } else if (!dynamic_cast<TfrxCustomLineView*>(obj) && !dynamic_cast<TfrxDialogComponent*>(obj) &&
        !dynamic_cast<TfrxDialogControl*>(obj)) {
        auto* view = dynamic_cast<TfrxView*>(obj);
        // With ShowEdges, a view whose frame does not cover all four sides gets short corner
        // ticks, so its extent stays visible.
        if (ShowEdges && view && !(view->GetFrame()->Typ == frxAllSides)) {
            c->Pen()->SetColor(clBlack);
            c->Pen()->SetWidth(1);
            c->Pen()->SetStyle(psSolid);
            c->Pen()->SetMode(pmCopy);
            const double L = obj->GetAbsLeft(), T = obj->GetAbsTop(), W = obj->GetWidth(), H = obj->GetHeight();
            const double strokes[8][4] = {{L, T + 3, L, T}, {L, T, L + 4, T}, {L, T + H - 3, L, T + H},
                {L, T + H, L + 4, T + H}, {L + W - 3, T, L + W, T}, {L + W, T, L + W, T + 4},
                {L + W - 3, T + H, L + W, T + H}, {L + W, T + H, L + W, T + H - 4}};
            for (const auto& k : strokes) {
                c->MoveTo(Round(k[0] * s), Round(k[1] * s));
                c->LineTo(Round(k[2] * s), Round(k[3] * s));
            }
        }
    }

    if (HasEvents(obj)) {
        // Four red strokes of length 7, 5, 3 and 1 form a small triangle at the top-left corner;
        // for a horizontal band they are raised into its caption strip.
        const double dy = (band && !band->Vertical) ? 2 - FBandHeader : 0;
        const double L = obj->GetAbsLeft(), T = obj->GetAbsTop();
        c->Pen()->SetColor(clRed);
        c->Pen()->SetWidth(1);
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetMode(pmCopy);
        for (int i = 0; i < 4; ++i) {
            const int x = Round((L + 2 + i) * s), y = Round((T + dy + 1 + i) * s);
            c->MoveTo(x, y);
            c->LineTo(x, y + 7 - 2 * i);
        }
    }
}

void TfrxDesignerWorkspace::DrawMarkers(TfrxComponent* obj) {
    TCanvas* c = FPaintCanvas;
    const double s = FScale;
    // pmXor makes a marker drawn twice erase itself. Each marker is n pixel rows centred on its
    // point.
    const int n = MarkerSize(s);
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetMode(pmXor);
    auto marker = [&](double x, double y, TColor colour) {
        c->Pen()->SetColor(colour);
        for (int i = 0; i < n; ++i) {
            const int py = Round(y * s) + i - n / 2;
            c->MoveTo(Round(x * s) - n / 2, py);
            c->LineTo(Round(x * s) + n / 2 + 1, py);
        }
    };
    const double L = obj->GetAbsLeft(), T = obj->GetAbsTop(), W = obj->GetWidth(), H = obj->GetHeight();
    // A line shows only its two ends, at (L, T) and (L + W, T + H).
    const bool line = dynamic_cast<TfrxCustomLineView*>(obj) != nullptr;
    const int count = GetSelectedCount();
    marker(L, T, clWhite);
    if (!line) {
        marker(L + W, T, clWhite);
        marker(L, T + H, clWhite);
    }
    // With several selected, the bottom-right object found in DrawObjects gets the group handle's
    // colour at its corner.
    marker(L + W, T + H, count > 1 && obj == FGroupHandleObject ? kGroupHandle : clWhite);
    // The four side midpoints are shown only for a single selection.
    if (count == 1 && !line) {
        marker(L + W / 2, T, clWhite);
        marker(L + W / 2, T + H, clWhite);
        marker(L, T + H / 2, clWhite);
        marker(L + W, T + H / 2, clWhite);
    }
    c->Pen()->SetMode(pmCopy);
}

// --- the sheet ---------------------------------------------------------------------------------

TMarginsPanel::TMarginsPanel(TComponent* owner) : TCustomControl(owner) { SetColor(clWindow); }

void TMarginsPanel::Paint() {
    TCanvas* c = Canvas();
    const int w = GetWidth(), h = GetHeight();
    c->Brush()->SetColor(GetColor());
    c->Brush()->SetStyle(bsSolid);
    c->Pen()->SetColor(RGB(80, 80, 80));
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(psSolid);
    // The frame, plus a darker line along the bottom and right edges, with grey corner pixels that
    // soften the joins.
    c->Rectangle(0, 0, w - 1, h - 1);
    c->Polyline({{1, h - 1}, {w - 1, h - 1}, {w - 1, 0}});
    c->SetPixel(0, h - 1, kGrey);
    c->SetPixel(w - 1, 0, kGrey);
    if (!Workspace) return;
    const double s = Workspace->GetScale();
    const TRect m = Workspace->Margins();
    // The dotted margin frame is drawn one pixel outside the workspace's area, matching the bounds
    // SetScale gives it.
    const int l = Round(m.Left * s), t = Round(m.Top * s), r = w - Round(m.Right * s) + 1,
              b = h - Round(m.Bottom * s) + 1;
    c->Pen()->SetColor(RGB(192, 192, 192));
    c->Pen()->SetStyle(psDot);
    c->Brush()->SetStyle(bsClear);
    c->Polyline({{l - 1, t - 1}, {l - 1, b}, {r, b}, {r, t - 1}, {l - 1, t - 1}});
}

void TMarginsPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (Workspace)
        Workspace->MouseDown(
            button, shift, x - (Workspace->GetLeft() - GetLeft()), y - (Workspace->GetTop() - GetTop()));
}

void TMarginsPanel::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    if (!Workspace) return;
    // While inserting, moving over the margins counts as leaving the workspace; either way the
    // sheet takes the workspace's cursor.
    if (Workspace->Inserting()) Workspace->MouseLeave();
    else Workspace->MouseMove(shift, x - (Workspace->GetLeft() - GetLeft()), y - (Workspace->GetTop() - GetTop()));
    SetCursor(Workspace->GetCursor());
}

void TMarginsPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseUp(button, shift, x, y);
    // Releases are forwarded like presses, with the same offset.
    if (Workspace)
        Workspace->MouseUp(button, shift, x - (Workspace->GetLeft() - GetLeft()), y - (Workspace->GetTop() - GetTop()));
}

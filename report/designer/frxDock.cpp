// Tool bar docks, tool bars, their float windows, the side panels for tool windows, and the
// storage of their places in the settings store.

#include "report/designer/frxDock.h"

#include <algorithm>
#include <vector>

#include "platform/classes/Streams.h"
#include "platform/gui/Application.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/ComCtrls.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/settings/IniFiles.h"
#include "report/core/frxComponentLookup.h"
#include "report/core/frxStreamText.h"

KAROMIL_IMPLEMENT_CLASS(TfrxDock, TPanel)
KAROMIL_IMPLEMENT_CLASS(TfrxDragBox, TGraphicControl)
KAROMIL_IMPLEMENT_CLASS(TfrxToolBar, TPanel)
KAROMIL_IMPLEMENT_CLASS(TfrxFloatWindow, TForm)
KAROMIL_IMPLEMENT_CLASS(TfrxDockSite, TDockPanel)

namespace {
TPoint CursorPos() {
    TPoint p;
    GetCursorPos(p);
    return p;
}
bool Vertical(TAlign a) { return a == alLeft || a == alRight; }
// A bar's buttons run top to bottom in a vertical dock (and a parent it fills), so its length is
// its Height there; elsewhere they run left to right and its length is its Width.
bool RunsDown(const TControl* bar) {
    const TAlign pa = bar->GetParent() ? bar->GetParent()->GetAlign() : alNone;
    return Vertical(pa) || pa == alClient;
}
}  // namespace

// --- TfrxDock --------------------------------------------------------------------------------

TfrxDock::TfrxDock(TComponent* owner) : TPanel(owner) {
    SetBevelOuter(bvNone);
    SetCaption("");
    SetAlign(alTop);
}

void TfrxDock::Loaded() {
    TPanel::Loaded();
    AdjustBounds();
}

void TfrxDock::Paint() {
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->Brush()->SetColor(clBtnFace);
    Canvas()->FillRect(GetClientRect());
}

void TfrxDock::AdjustBounds() {
    const TAlign a = GetAlign();
    const bool horz = IsHorizontal();
    // Outer edge first: top and left docks count from 0, bottom and right ones from the extent.
    const bool fromOrigin = a == alTop || a == alLeft;
    if (ControlCount() == 0) {
        horz ? SetHeight(1) : SetWidth(1);
        return;
    }
    auto pos = [horz](TControl* k) { return horz ? k->GetTop() : k->GetLeft(); };
    auto size = [horz](TControl* k) { return horz ? k->GetHeight() : k->GetWidth(); };
    auto shift = [horz](TControl* k, int d) { horz ? k->SetTop(k->GetTop() + d) : k->SetLeft(k->GetLeft() + d); };
    std::vector<TControl*> shown;
    for (int i = 0; i < ControlCount(); ++i)
        if (Controls(i)->GetVisible()) shown.push_back(Controls(i));
    int extent = Extent();
    // Sound: the rows are looked for as far as the bars reach. A bar left rows beyond the edge
    // (by a stored layout, or placed there before this re-layout) would make the dock that deep
    // and keep every row between empty; scanned, those rows close like any other empty row.
    int reach = extent;
    for (TControl* k : shown) reach = std::max(reach, pos(k) + size(k));
    if (reach > extent) extent += (reach - extent + RowSize - 1) / RowSize * RowSize;
    int rows = extent / RowSize;
    int limit = rows * RowSize + 1;
    int p = fromOrigin ? 0 : extent;
    while (rows > 0) {
        const bool occupied = std::any_of(shown.begin(), shown.end(), [&](TControl* k) {
            const int s = pos(k), e = s + size(k);
            return (fromOrigin ? s == p : e == p) || (s < p && p < e);
        });
        --rows;
        if (occupied) {
            p += fromOrigin ? RowSize : -RowSize;
            continue;
        }
        // An empty row closes: what lies beyond it moves one row toward the origin.
        for (TControl* k : shown)
            if ((fromOrigin ? pos(k) : pos(k) + size(k)) > p) shift(k, -RowSize);
        limit -= RowSize;
        if (!fromOrigin) p -= RowSize;
    }
    for (TControl* k : shown) {
        if (!fromOrigin && pos(k) < 0) {
            // A bar placed beyond the inner edge of a bottom or right dock opens a row there.
            const int d = 1 - pos(k);
            limit += d;
            for (TControl* o : shown) shift(o, d);
            break;
        }
        if (fromOrigin && pos(k) + size(k) > limit) {
            limit = pos(k) + size(k) + 1;
            break;
        }
    }
    if (!fromOrigin)
        for (TControl* k : shown) limit = std::max(limit, pos(k) + size(k));
    switch (a) {
    case alTop: SetHeight(limit); break;
    case alLeft: SetWidth(limit); break;
    case alBottom:
        if (GetHeight() < limit) SetBounds(GetLeft(), GetTop() - (limit - GetHeight()), GetWidth(), limit);
        else SetHeight(limit);
        break;
    case alRight:
        if (GetWidth() < limit) SetBounds(GetLeft() - (limit - GetWidth()), GetTop(), limit, GetHeight());
        else SetWidth(limit);
        break;
    default: break;
    }
}

// --- TfrxDragBox -----------------------------------------------------------------------------

TfrxDragBox::TfrxDragBox(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 8, 8); }

void TfrxDragBox::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(GetClientRect());
    c->Pen()->SetColor(clBtnShadow);
    auto* bar = dynamic_cast<TfrxToolBar*>(GetParent());
    if (!bar || bar->IsFloating()) return;
    if (bar->GetDockAlign() == alTop) {
        for (int y = 1; y < GetHeight(); y += 2) {
            c->MoveTo(2, y);
            c->LineTo(5, y);
        }
    } else {
        for (int x = 1; x < GetWidth(); x += 2) {
            c->MoveTo(x, 2);
            c->LineTo(x, 5);
        }
    }
}

void TfrxDragBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (auto* bar = dynamic_cast<TfrxToolBar*>(GetParent()); bar && button == mbLeft) bar->StartDrag();
}
void TfrxDragBox::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (auto* bar = dynamic_cast<TfrxToolBar*>(GetParent())) bar->DragMove();
}
void TfrxDragBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (auto* bar = dynamic_cast<TfrxToolBar*>(GetParent())) bar->EndDrag();
}

// --- TfrxToolBar -----------------------------------------------------------------------------

TfrxToolBar::TfrxToolBar(TComponent* owner) : TPanel(owner) {
    // Sound: the bar's panels are the preview's TfrxTBPanel, told here how to turn with a bar.
    // With a second class of the same name in the designer, which one a program got would be up
    // to the linker, and the class registry would hold the name twice.
    TfrxTBPanel::DockAlign() = [](TWinControl* parent) {
        if (!dynamic_cast<TfrxToolBar*>(parent)) return alNone;
        const TWinControl* outer = parent->GetParent();
        return outer && Vertical(outer->GetAlign()) ? alTop : alLeft;
    };
    SetBevelOuter(bvNone);
    SetCaption("");
    SetHeight(26);
    FDragBox = new TfrxDragBox(this);
    FDragBox->SetAlign(alLeft);
    FDragBox->SetParent(this);
}

TfrxToolBar::~TfrxToolBar() {
    // Sound: the bar and its float window free each other through ownership alone; no list of
    // bars outlives them.
    if (FWindow) {
        TfrxFloatWindow* w = FWindow;
        FWindow = nullptr;
        w->ToolBar = nullptr;
        SetParent(nullptr);
        w->Hide();
        delete w;
    }
}

void TfrxToolBar::Loaded() {
    TPanel::Loaded();
    AdjustBounds();
}

TRect TfrxToolBar::GetClientRect() const {
    TRect r = TPanel::GetClientRect();
    InflateRect(r, -1, -1);
    return r;
}

void TfrxToolBar::Paint() {
    TCanvas* c = Canvas();
    const TRect r = Rect(0, 0, GetWidth(), GetHeight());
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(r);
    if (FIsFloating) return;
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(clBtnHighlight);
    c->MoveTo(0, r.Bottom - 1);
    c->LineTo(0, 0);
    c->LineTo(r.Right - 1, 0);
    c->Pen()->SetColor(clBtnShadow);
    c->LineTo(r.Right - 1, r.Bottom - 1);
    c->LineTo(0, r.Bottom - 1);
}

void TfrxToolBar::Resize() {
    TPanel::Resize();
    PlaceGrip();
}

void TfrxToolBar::PlaceGrip() {
    if (GetComponentState().Contains(csDestroying) || !FDragBox) return;
    FDragBox->SetBounds(0, 0, 8, 8);
    FDragBox->SetAlign(GetDockAlign() == alTop ? alLeft : alTop);
}

TAlign TfrxToolBar::GetDockAlign() const {
    const TWinControl* p = GetParent();
    if (!p) return alNone;
    const TAlign a = p->GetAlign();
    if (a == alTop || a == alBottom) return alTop;
    if (a == alLeft || a == alRight) return alLeft;
    return a;
}

bool TfrxToolBar::GetIsVisible() const { return FIsFloating && FWindow ? FWindow->GetVisible() : GetVisible(); }

void TfrxToolBar::SetIsVisible(bool value) {
    if (FIsFloating && FWindow) FWindow->SetVisible(value);
    else SetVisible(value);
}

void TfrxToolBar::DockTo(TfrxDock* dock, int x, int y) {
    Hide();
    if (FWindow) {
        TfrxFloatWindow* w = FWindow;
        FWindow = nullptr;
        w->ToolBar = nullptr;
        w->Hide();
        // The window may be handling the mouse message that docks us: it goes after it.
        w->Release();
    }
    auto* old = dynamic_cast<TfrxDock*>(GetParent());
    SetParent(dock);
    if (old && old != dock) old->AdjustBounds();
    FIsFloating = false;
    {
        // The grip comes back and the parts turn in one alignment: shown alone first, it would
        // squeeze the parts beside it.
        DisableAlign();
        auto realign = OnScopeExit([this] { EnableAlign(); });
        FDragBox->Show();
        ArrangeControls();
    }
    SetBounds(x, y, GetWidth(), GetHeight());
    Show();
    AdjustBounds();
    dock->AdjustBounds();
}

void TfrxToolBar::AddToDock(TfrxDock* dock) {
    switch (dock->GetAlign()) {
    case alTop: DockTo(dock, 0, dock->GetHeight() - 1); break;
    case alBottom: DockTo(dock, 0, 1 - GetHeight()); break;
    case alLeft: DockTo(dock, dock->GetWidth() - 1, 0); break;
    case alRight: DockTo(dock, 1 - GetWidth(), 0); break;
    default: DockTo(dock, 0, 0); break;
    }
}

void TfrxToolBar::FloatAt(int x, int y) {
    FIsFloating = true;
    if (FWindow) {
        FWindow->SetBounds(x, y, FWindow->GetWidth(), FWindow->GetHeight());
        return;
    }
    auto* old = dynamic_cast<TfrxDock*>(GetParent());
    Hide();
    FDragBox->Hide();
    TCustomForm* form = GetParentForm(this);
    TComponent* owner = form ? static_cast<TComponent*>(form) : GetOwner();
    FWindow = new TfrxFloatWindow(owner);
    FWindow->SetBorderStyle(bsNone);
    FWindow->SetBounds(x, y, FWindow->GetWidth(), FWindow->GetHeight());
    FWindow->SetCaption(GetCaption());
    SetParent(FWindow);
    ArrangeControls();
    AdjustBounds();
    if (old) old->AdjustBounds();
    FWindow->SetClientWidth(GetWidth() + 6);
    FWindow->SetClientHeight(GetHeight() + 21);
    FWindow->ToolBar = this;
    SetBounds(3, 18, GetWidth(), GetHeight());
    Show();
    FWindow->Show();
}

void TfrxToolBar::FloatAtCursor() {
    FIsFloating = true;
    const TPoint p = CursorPos();
    FloatAt(p.X, p.Y);
    if (FWindow) FWindow->BeginMove();
}

void TfrxToolBar::StartDrag() {
    FStart = CursorPos();
    FDragging = true;
}

void TfrxToolBar::DragMove() {
    if (FIsFloating) {
        SetCursor(crDefault);
        FDragging = false;
        return;
    }
    auto* dock = dynamic_cast<TfrxDock*>(GetParent());
    if (!FDragging || !dock) return;
    // Sound: a drag lasts while the button is down. A release that never reached the bar (it
    // went to the float window that docked it and is gone) ends the drag at the next move;
    // kept, the drag would go on with the mouse held, and the next clicks anywhere move the bar.
    if (GetKeyState(VK_LBUTTON) >= 0) {
        EndDrag();
        return;
    }
    const TPoint m = CursorPos();
    const int sy = dock->IsHorizontal() ? dock->RowSize : 1;
    const int sx = dock->IsHorizontal() ? 1 : dock->RowSize;
    // Whole rows across, pixels along (the division truncates toward zero).
    const int dx = ((m.X - FStart.X) / sx) * sx;
    const int dy = ((m.Y - FStart.Y) / sy) * sy;
    if ((dx != 0 || dy != 0) && MoveTo(GetLeft() + dx, GetTop() + dy)) {
        if (dx != 0) FStart.X = m.X;
        if (dy != 0) FStart.Y = m.Y;
    }
}

void TfrxToolBar::EndDrag() {
    FDragging = false;
    // The mouse taken when a float window docked the bar goes back with the drag's end.
    if (GetMouseCapture()) SetMouseCapture(false);
}

void TfrxToolBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TPanel::MouseDown(button, shift, x, y);
    if (button == mbLeft) StartDrag();
}
void TfrxToolBar::MouseMove(TShiftState shift, int x, int y) {
    TPanel::MouseMove(shift, x, y);
    DragMove();
}
void TfrxToolBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TPanel::MouseUp(button, shift, x, y);
    EndDrag();
}

bool TfrxToolBar::MoveTo(int x, int y) {
    if (FIsFloating) return true;
    auto* dock = dynamic_cast<TfrxDock*>(GetParent());
    if (!dock) return false;
    const bool horz = dock->IsHorizontal();
    int along = horz ? x : y;
    const int across = horz ? y : x;
    const int length = horz ? GetWidth() : GetHeight();
    const int thickness = horz ? GetHeight() : GetWidth();
    const int room = horz ? dock->GetWidth() : dock->GetHeight();
    bool floating = false;
    int passes = 0;
    for (int pass = 0; pass < 4; ++pass) {
        ++passes;
        int changes = 0;
        if (along < -20) floating = true;  // torn off
        if (along < 0) {
            along = 0;
            ++changes;
        }
        if (along + length > room) {
            along = room - length;
            ++changes;
        }
        if (!floating)
            for (int i = 0; i < dock->ControlCount(); ++i) {
                TControl* k = dock->Controls(i);
                if (k == this || !k->GetVisible()) continue;
                const int kAlong = horz ? k->GetLeft() : k->GetTop();
                const int kAcross = horz ? k->GetTop() : k->GetLeft();
                const int kLength = horz ? k->GetWidth() : k->GetHeight();
                const int kThick = horz ? k->GetHeight() : k->GetWidth();
                const bool overlaps = (across >= kAcross && across < kAcross + kThick) ||
                    (kAcross >= across && kAcross < across + thickness);
                if (!overlaps) continue;
                // Pushed past the neighbour's far end, or before its start from the other side.
                if (along >= kAlong && along < kAlong + kLength) {
                    along = kAlong + kLength;
                    ++changes;
                }
                if (along < kAlong && kAlong < along + length) {
                    along = kAlong - length;
                    ++changes;
                }
            }
        if (changes == 0 || floating) break;
    }
    if (!CanFloat) floating = false;
    const int extent = dock->Extent();
    // Sound: a bar pulled across clear of the dock (past the one new row at its inner edge, or
    // past its outer edge) leaves it: it floats, or stays where it is when it cannot float. Put
    // there, it would make the dock as deep as the drag, with the rows between empty, and never
    // tear off; a bar pulled out alone from the outer row would stay outside the dock, unseen.
    if (across >= extent || across + thickness <= 0) {
        if (!CanFloat) return false;
        floating = true;
    }
    if (floating) {
        FloatAtCursor();
        return true;
    }
    if (passes >= 3) return false;
    const int outside = across < 0 || across + thickness > extent ? extent : 0;
    SetBounds(horz ? along : across, horz ? across : along, GetWidth(), GetHeight());
    dock->AdjustBounds();
    // Moved across out of the dock and no row opened for it: the bar floats.
    if (CanFloat && outside == dock->Extent()) FloatAtCursor();
    return true;
}

bool TfrxToolBar::DockAtPoint(TWinControl* control, TPoint p) {
    for (int i = 0; i < control->ControlCount(); ++i) {
        auto* d = dynamic_cast<TfrxDock*>(control->Controls(i));
        if (!d || p.X < d->GetLeft() || p.X > d->GetLeft() + d->GetWidth() || p.Y < d->GetTop() ||
            p.Y > d->GetTop() + d->GetHeight())
            continue;
        if ((Orientation == toHorzOnly && !d->IsHorizontal()) || (Orientation == toVertOnly && d->IsHorizontal()))
            return false;
        int x, y;
        if (d->IsHorizontal()) {
            x = p.X - d->GetLeft();
            y = d->GetHeight() - 1;
            if (x + GetWidth() > d->GetWidth()) x = d->GetWidth() - GetWidth();
            if (x < 0) x = 0;
            if (d->GetAlign() == alBottom) y = 1 - GetHeight();
        } else {
            x = d->GetWidth() - 1;
            y = p.Y - d->GetTop();
            if (y + GetHeight() > d->GetHeight()) y = d->GetHeight() - GetHeight();
            if (y < 0) y = 0;
            // The floating height: it becomes the width once the bar turns.
            if (d->GetAlign() == alRight) x = 1 - GetHeight();
        }
        DockTo(d, x, y);
        // Dragged on inside the dock while the button stays down; a button already let go
        // (its release went to the float window) leaves the mouse free.
        if (GetKeyState(VK_LBUTTON) < 0) {
            SetMouseCapture(true);
            StartDrag();
        }
        return true;
    }
    return false;
}

void TfrxToolBar::ArrangeControls() {
    FDragBox->SetBounds(0, 0, FDragBox->GetWidth(), FDragBox->GetHeight());
    const TWinControl* parent = GetParent();
    const TAlign pa = parent ? parent->GetAlign() : alNone;
    const bool rowWise = pa == alNone || pa == alTop || pa == alBottom;
    // Sound: any number of children, in no room of a fixed size.
    std::vector<TControl*> list;
    for (int i = 0; i < ControlCount(); ++i) list.push_back(Controls(i));
    auto stacked = [](TControl* c) { return c->GetAlign() == alTop || c->GetAlign() == alBottom; };
    for (size_t pass = 0; pass < list.size(); ++pass)
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            TControl* a = list[i];
            TControl* b = list[i + 1];
            const bool swap = rowWise
                ? a->GetVisible() && a->GetLeft() > b->GetLeft()
                : (Vertical(pa) && a->GetVisible() && stacked(a) && stacked(b) && a->GetTop() > b->GetTop());
            if (swap) std::swap(list[i], list[i + 1]);
        }
    // The parts are re-aligned together: each one's place is read before any has moved, and
    // the one alignment afterwards stacks them by those places.
    DisableAlign();
    auto realign = OnScopeExit([this] { EnableAlign(); });
    if (rowWise) {
        if (GetWidth() < GetHeight()) SetBounds(GetLeft(), GetTop(), GetHeight(), GetWidth());
        for (TControl* c : list) {
            if (!c->GetVisible() || c->GetAlign() == alLeft || c->GetAlign() == alRight) continue;
            if (c->GetAlign() == alBottom) c->SetAlign(alRight);
            else {
                c->SetLeft(c->GetTop());
                c->SetAlign(alLeft);
            }
        }
    } else if (Vertical(pa)) {
        if (GetHeight() < GetWidth()) SetBounds(GetLeft(), GetTop(), GetHeight(), GetWidth());
        for (TControl* c : list) {
            if (!c->GetVisible() || stacked(c)) continue;
            if (c->GetAlign() == alRight) c->SetAlign(alBottom);
            else {
                c->SetTop(c->GetLeft());
                c->SetAlign(alTop);
            }
        }
    }
}

void TfrxToolBar::AdjustBounds() {
    ArrangeControls();
    const bool down = RunsDown(this);
    int total = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->GetVisible()) continue;
        // A button bar of the platform does not size itself along its row: its parts side by
        // side (wherever a narrower width last wrapped them).
        if (auto* tb = dynamic_cast<TToolBar*>(c); tb && !down) {
            int span = 0;
            for (int j = 0; j < tb->ControlCount(); ++j)
                if (tb->Controls(j)->GetVisible()) span += tb->Controls(j)->GetWidth();
            if (span > 0) tb->SetWidth(span);
        }
        total += down ? c->GetHeight() : c->GetWidth();
    }
    if (down) SetHeight(total + 4);
    else SetWidth(total + 4);
}


// --- TfrxFloatWindow -------------------------------------------------------------------------

TfrxFloatWindow::TfrxFloatWindow(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsNone);
    SetBorderIcons({biSystemMenu});
    SetClientWidth(213);
    SetClientHeight(61);
    SetColor(clBtnFace);
    GetFont()->SetName("Tahoma");
    GetFont()->SetHeight(-11);
    SetShowHint(true);
    CloseBtn = new TSpeedButton(this);
    CloseBtn->SetName("CloseBtn");
    CloseBtn->SetParent(this);
    CloseBtn->SetBounds(0, 0, 11, 11);
    CloseBtn->SetFlat(true);
    CloseBtn->SetMargin(1);
    CloseBtn->SetSpacing(0);
    // The close glyph: a small black cross on the button face.
    TBitmap glyph;
    glyph.SetWidth(7);
    glyph.SetHeight(7);
    glyph.Canvas()->Brush()->SetColor(clBtnFace);
    glyph.Canvas()->FillRect(Rect(0, 0, 7, 7));
    glyph.Canvas()->Pen()->SetColor(clBlack);
    glyph.Canvas()->MoveTo(0, 0);
    glyph.Canvas()->LineTo(7, 7);
    glyph.Canvas()->MoveTo(6, 0);
    glyph.Canvas()->LineTo(-1, 7);
    CloseBtn->SetGlyph(&glyph);
    CloseBtn->OnClick = [this](TObject*) { Close(); };
    OnShow = [this](TObject*) { CloseBtn->SetBounds(GetWidth() - 14, 4, 11, 11); };
    OnPaint = [this](TObject*) { FormPaint(); };
}

TfrxFloatWindow::~TfrxFloatWindow() {
    if (ToolBar && ToolBar->FWindow == this) ToolBar->FWindow = nullptr;
}

void TfrxFloatWindow::FormPaint() {
    TCanvas* c = Canvas();
    const int w = GetWidth(), h = GetHeight();
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetColor(clGray);
    c->Pen()->SetWidth(3);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(1, 1, w - 1, h - 1);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clGray);
    c->FillRect(Rect(3, 3, w - 3, 18));
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(clBtnFace);
    c->MoveTo(2, 3);
    c->LineTo(2, h - 3);
    c->MoveTo(3, 2);
    c->LineTo(w - 3, 2);
    c->MoveTo(w - 3, 3);
    c->LineTo(w - 3, h - 3);
    c->MoveTo(3, h - 3);
    c->LineTo(w - 3, h - 3);
    c->Font()->Assign(GetFont());
    c->Font()->SetStyle({fsBold});
    c->Font()->SetColor(clCaptionText);
    c->Brush()->SetStyle(bsClear);
    c->TextOut(6, 3, GetCaption());
}

void TfrxFloatWindow::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    // Owned by the designer's window, so that it stays above it however that one is clicked;
    // also when the bar floats back before the designer has shown.
    if (auto* owner = dynamic_cast<TWinControl*>(GetOwner())) params.WndParent = owner->GetHandle();
}

void TfrxFloatWindow::BeginMove() {
    SetMouseCapture(true);
    FStart = CursorPos();
    FMoving = true;
}

void TfrxFloatWindow::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TForm::MouseDown(button, shift, x, y);
    FStart = CursorPos();
    Application->ProcessMessages();
    FMoving = true;
}

void TfrxFloatWindow::MouseMove(TShiftState shift, int x, int y) {
    TForm::MouseMove(shift, x, y);
    if (!FMoving || !shift.Contains(ssLeft)) return;
    const TPoint p = CursorPos();
    SetBounds(GetLeft() + p.X - FStart.X, GetTop() + p.Y - FStart.Y, GetWidth(), GetHeight());
    FStart = p;
    auto* owner = dynamic_cast<TWinControl*>(GetOwner());
    if (ToolBar && owner) ToolBar->DockAtPoint(owner, owner->ScreenToClient(p));
}

void TfrxFloatWindow::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TForm::MouseUp(button, shift, x, y);
    FMoving = false;
    SetMouseCapture(false);
}

// --- TfrxDockSite ----------------------------------------------------------------------------

class TfrxDockSizer : public TGraphicControl {
public:
    TfrxDockSizer(TComponent* owner, TfrxDockSite* site) : TGraphicControl(owner), FSite(site) {}

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(clBtnFace);
        Canvas()->FillRect(GetClientRect());
    }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        TGraphicControl::MouseDown(button, shift, x, y);
        FSite->FSizing = true;
    }
    void MouseMove(TShiftState shift, int x, int y) override {
        TGraphicControl::MouseMove(shift, x, y);
        if (!FSite->FSizing) return;
        FSite->SetAutoSize(false);
        FSite->SetWidth(FSite->GetWidth() + (FSite->GetAlign() == alLeft ? x : -x));
        FSite->SetAutoSize(true);
    }
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
        TGraphicControl::MouseUp(button, shift, x, y);
        FSite->FSizing = false;
    }

private:
    TfrxDockSite* FSite;
};

TfrxDockSite::TfrxDockSite(TComponent* owner) : TDockPanel(owner) {
    SetDockSite(true);
    SetAlign(alLeft);
    SetCaption(" ");
    SetBevelInner(bvNone);
    SetBevelOuter(bvNone);
    SetWidth(10);
    FPanel = new TfrxDockSizer(this, this);
    FPanel->SetWidth(3);
    FPanel->SetCursor(crHSplit);
    FPanel->SetVisible(false);
    SetAutoSize(true);
}

void TfrxDockSite::SetParent(TWinControl* parent) {
    TDockPanel::SetParent(parent);
    if (FPanel && !GetComponentState().Contains(csDestroying)) FPanel->SetParent(parent);
}

void TfrxDockSite::SetBounds(int left, int top, int width, int height) {
    TDockPanel::SetBounds(left, top, width, height);
    if (!FPanel || FPanel->GetAlign() == GetAlign()) return;
    // Placed next to the site on its inner side before aligning, so that aligning keeps it there.
    FPanel->SetLeft(GetAlign() == alLeft ? GetLeft() + GetWidth() + 3 : GetLeft() - 3);
    FPanel->SetAlign(GetAlign());
}

void TfrxDockSite::DockOver(TControl* source, int x, int y, bool& accept) {
    TDockPanel::DockOver(source, x, y, accept);
    FDockWidth = source->GetWidth();
}

void TfrxDockSite::DockDrop(TControl* source, int x, int y) {
    TDockPanel::DockDrop(source, x, y);
    if (GetWidth() < FDockWidth) source->SetWidth(FDockWidth);
    // Placed on the inner side before it shows, so that aligning by place keeps it there.
    if (!FPanel->GetVisible()) FPanel->SetLeft(GetAlign() == alLeft ? GetLeft() + GetWidth() + 3 : GetLeft() - 3);
    FPanel->Show();
}

void TfrxDockSite::DoUnDock(TControl* client) {
    TDockPanel::DoUnDock(client);
    // Called once the client has left: no client counted means the last one went.
    if (DockClientCount() == 0) FPanel->Hide();
}

TControl* TfrxDockSite::ReloadDockedControl(const std::string& name) {
    // Sound: the window of that name that belongs with the site comes first, so that a second
    // designer never takes the first one's tool windows; and a component of that name that is
    // no control is not found, never cast blindly.
    if (TComponent* own = GetOwner() ? GetOwner()->FindComponent(name) : nullptr) return dynamic_cast<TControl*>(own);
    return dynamic_cast<TControl*>(FindGlobalComponent(name));
}

// --- layout storage --------------------------------------------------------------------------

namespace {
std::string FormSection(TCustomForm* f) { return "Form." + f->ClassName(); }
std::string BarSection(TfrxToolBar* b) { return "ToolBar." + b->GetName(); }
std::string DockSection(TWinControl* s) { return "Dock." + s->GetName(); }

TDockPanel* AsSite(TWinControl* site) {
    auto* s = dynamic_cast<TDockPanel*>(site);
    if (!s) throw EInvalidOperation("Prvek " + site->GetName() + " nemá správce doku.");
    return s;
}
}  // namespace

void frxSaveFormPosition(TCustomIniFile* ini, TCustomForm* form) {
    const std::string s = FormSection(form);
    // A floating tool window stands where its float window stands.
    const TDockFloatForm* host = FloatHost(form);
    // A maximized window keeps the place and size it is restored to: opened again, it comes up
    // maximized, and restored it stands where its author left it.
    const TRect normal = form->GetNormalBounds();
    ini->WriteInteger(s, "Left", host ? host->GetLeft() : normal.Left);
    ini->WriteInteger(s, "Top", host ? host->GetTop() : normal.Top);
    ini->WriteInteger(s, "Width", host ? form->GetWidth() : normal.Width());
    ini->WriteInteger(s, "Height", host ? form->GetHeight() : normal.Height());
    ini->WriteBool(s, "Maximized", form->GetWindowState() == wsMaximized);
    ini->WriteBool(s, "Visible", form->GetVisible());
    const TDockPanel* site = HostDockSite(form);
    ini->WriteString(s, "Dock", site ? site->GetName() : "");
}

namespace {
// Sound: a stored place is kept on the screen. A size below the smallest window or above the
// screen, and a position that would put the window (or part of it) off the screen, are brought
// back; values such as -2147483648 would otherwise overflow where the window adds its size.
struct TStoredPlace {
    int Left, Top, Width, Height;
};
TStoredPlace ReadPlace(TCustomIniFile* ini, const std::string& s, TRect now) {
    constexpr int kMinSize = 20;
    const TRect work = Screen->WorkAreaRect();
    const int workW = std::max(work.Width(), kMinSize), workH = std::max(work.Height(), kMinSize);
    auto read = [&](const char* key, int def) { return ini->ReadInteger(s, key, def); };
    TStoredPlace p{
        read("Left", now.Left), read("Top", now.Top), read("Width", now.Width()), read("Height", now.Height())};
    // Sound: a stored size no window of this screen can have (below the smallest, beyond the
    // work area) gives the window its default size; clamped, a negative or huge size would make
    // a window of 20 × 20 pixels.
    if (p.Width < kMinSize || p.Width > workW) p.Width = now.Width();
    if (p.Height < kMinSize || p.Height > workH) p.Height = now.Height();
    p.Width = std::clamp(p.Width, kMinSize, workW);
    p.Height = std::clamp(p.Height, kMinSize, workH);
    p.Left = std::clamp(p.Left, work.Left, work.Left + workW - p.Width);
    p.Top = std::clamp(p.Top, work.Top, work.Top + workH - p.Height);
    return p;
}
}  // namespace

void frxRestoreFormPosition(TCustomIniFile* ini, TCustomForm* form) {
    const std::string s = FormSection(form);
    TDockFloatForm* host = FloatHost(form);
    const TStoredPlace place = ReadPlace(ini, s,
        Bounds(host ? host->GetLeft() : form->GetLeft(), host ? host->GetTop() : form->GetTop(), form->GetWidth(),
            form->GetHeight()));
    const int left = place.Left;
    const int top = place.Top;
    // Stored maximized, the window gets its normal place first: restored, it goes back there.
    form->SetBounds(host ? form->GetLeft() : left, host ? form->GetTop() : top, place.Width, place.Height);
    if (host) host->SetBounds(left, top, host->GetWidth(), host->GetHeight());
    if (ini->ReadBool(s, "Maximized", false)) form->SetWindowState(wsMaximized);
    const std::string dock = ini->ReadString(s, "Dock", "");
    TComponent* found = dock.empty() ? nullptr : frxFindComponent(form->GetOwner(), dock);
    if (found) {
        auto* site = dynamic_cast<TWinControl*>(found);
        if (!site) throw EInvalidCast("Prvek " + dock + " není okno.");
        ManualDock(form, site);
    } else if (dock.empty() && HostDockSite(form)) {
        // Stored undocked: it floats where the stored place puts it.
        ManualFloat(form, Bounds(left, top, 0, 0));
    }
    form->SetVisible(ini->ReadBool(s, "Visible", true));
}

void frxSaveToolbarPosition(TCustomIniFile* ini, TfrxToolBar* bar) {
    const std::string s = BarSection(bar);
    const TfrxFloatWindow* w = bar->IsFloating() ? bar->GetFloatWindow() : nullptr;
    ini->WriteBool(s, "Float", bar->IsFloating());
    ini->WriteBool(s, "Visible", bar->GetIsVisible());
    ini->WriteInteger(s, "Left", w ? w->GetLeft() : bar->GetLeft());
    ini->WriteInteger(s, "Top", w ? w->GetTop() : bar->GetTop());
    ini->WriteInteger(s, "Width", bar->GetWidth());
    ini->WriteInteger(s, "Height", bar->GetHeight());
    if (auto* dock = dynamic_cast<TfrxDock*>(bar->GetParent())) ini->WriteString(s, "Dock", dock->GetName());
}

namespace {
// A bar's thickness across its rows, which turning it for another dock keeps.
int Thickness(const TfrxToolBar* bar) { return RunsDown(bar) ? bar->GetWidth() : bar->GetHeight(); }

// Sound: a stored place across a dock is taken to the nearest row. Rows lie RowSize apart from
// the outer edge, and a dock is rows x RowSize + 1 deep, so a bar's near edge lies on a multiple
// of RowSize in a top or left dock and its far edge one past a multiple in a bottom or right
// one. Between two rows, the dock would grow by the difference and its bars would overlap two
// rows.
int OnRow(const TfrxDock* dock, int across, int thickness) {
    const bool fromOrigin = dock->GetAlign() == alTop || dock->GetAlign() == alLeft;
    const int base = fromOrigin ? 0 : 1;
    const int edge = fromOrigin ? across : across + thickness;
    const int r = std::max(dock->RowSize, 1);
    const int offset = edge - base + r / 2;
    const int row = offset >= 0 ? offset / r : -((-offset + r - 1) / r);  // rounded down
    const int onRow = base + row * r;
    return fromOrigin ? onRow : onRow - thickness;
}
}  // namespace

void frxRestoreToolbarPosition(TCustomIniFile* ini, TfrxToolBar* bar) {
    const std::string s = BarSection(bar);
    bar->SetIsVisible(false);
    const TStoredPlace place = ReadPlace(ini, s, bar->GetBoundsRect());
    int x = place.Left;
    int y = place.Top;
    if (ini->ReadBool(s, "Float", false)) {
        bar->FloatAt(x, y);
    } else {
        const std::string name = ini->ReadString(s, "Dock", bar->GetParent() ? bar->GetParent()->GetName() : "");
        TComponent* found = bar->GetOwner() && !name.empty() ? bar->GetOwner()->FindComponent(name) : nullptr;
        auto* dock = dynamic_cast<TfrxDock*>(found ? found : bar->GetParent());
        if (found && !dock) throw EInvalidCast("Prvek " + name + " není dok panelů nástrojů.");
        if (dock) (dock->IsHorizontal() ? y : x) = OnRow(dock, dock->IsHorizontal() ? y : x, Thickness(bar));
        bar->SetBounds(x, y, bar->GetWidth(), bar->GetHeight());
        if (dock && dock != bar->GetParent()) bar->DockTo(dock, x, y);
    }
    // Sound: the store sizes the bar along its row only (and the bar then fits its buttons);
    // across, it keeps its own thickness of one row. A stored Height of 700 would make a bar ten
    // rows thick, whose rows the dock would open and close anew each time the same layout is
    // read, until one stays empty.
    const bool down = RunsDown(bar);
    bar->SetBounds(
        bar->GetLeft(), bar->GetTop(), down ? bar->GetWidth() : place.Width, down ? place.Height : bar->GetHeight());
    bar->AdjustBounds();
    bar->SetIsVisible(ini->ReadBool(s, "Visible", true));
}

void frxSaveDock(TCustomIniFile* ini, TWinControl* site) {
    TMemoryStream stream;
    AsSite(site)->DockManager()->SaveToStream(&stream);
    ini->WriteString(DockSection(site), "Data", frxStreamToHex(&stream));
}

void frxRestoreDock(TCustomIniFile* ini, TWinControl* site) {
    TDockPanel* dock = AsSite(site);
    const std::string hex = ini->ReadString(DockSection(site), "Data", "");
    if (hex.empty()) return;
    // Sound: only an even run of hexadecimal digits is a layout; anything else is damage.
    if (hex.size() % 2 != 0 || hex.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
        throw EReadError("Poškozené rozvržení doku " + site->GetName() + ".");
    TMemoryStream stream;
    frxHexToStream(hex, &stream);
    if (stream.Size() == 0) return;
    stream.SetPosition(0);
    dock->DockManager()->LoadFromStream(&stream);
}

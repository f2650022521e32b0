// The calendar popup of the date editor and its list of months.

#include "grid/editors/dxGrDate.h"

#include <algorithm>
#include <cmath>

#include "grid/editors/dxStrings.h"
#include "platform/rtl/Strings.h"

KAROMIL_IMPLEMENT_CLASS(TCustomdxCalendar, TdxInplacePopupControl)
KAROMIL_IMPLEMENT_CLASS(TdxGridDatePopup, TCustomdxCalendar)
KAROMIL_IMPLEMENT_CLASS(TAMonthListBox, TCustomControl)

namespace {

// Each timer tick steps one month, but only while the last mouse position still lies over the
// arrow that started the timer.
constexpr UINT kArrowInterval = 170;  // ms between months while an arrow is held
// These ids are passed to SetTimer and stored in FTimer, so they must differ from 0, which FTimer
// uses for "no timer running".
constexpr uintptr_t kTimerPrev = 1, kTimerNext = 2;

// The caption is the long month name, a space and the year; month 3 reads LongMonthNames[2].
std::string MonthCaption(TDateTime date) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    return FormatSettings().LongMonthNames[m - 1] + " " + IntToStr(y);
}

}  // namespace

// --- the calendar base --------------------------------------------------------------------------

TCustomdxCalendar::TCustomdxCalendar(TComponent* owner) : TdxInplacePopupControl(owner) {
    // The double-click style makes a second quick press arrive with ssDouble in the shift state,
    // which MouseDown uses to leave the selection alone.
    TControlStyle style = ControlStyle();
    style.Include(csDoubleClicks);
    SetControlStyle(style);
    // The calendar starts on today, with a selection of that one day: start and finish are equal.
    FFirstDate = dxToday();
    FSelStart = FSelFinish = FFirstDate;
}

void TCustomdxCalendar::SetFlat(bool value) {
    if (value == FFlat) return;
    FFlat = value;
    Invalidate();
}

// A NullDate finish means a single-date selection. Otherwise the two ends are ordered, so a drag
// made backwards still reads as a range: start 10 and finish 7 give 7 to 10.
TDateTime TCustomdxCalendar::GetSelStart() {
    if (FSelFinish == NullDate) return FSelStart;
    return std::min(FSelStart, FSelFinish);
}

TDateTime TCustomdxCalendar::GetSelFinish() {
    if (FSelFinish == NullDate) return FSelStart;
    return std::max(FSelStart, FSelFinish);
}

void TCustomdxCalendar::SetFirstDate(TDateTime date) {
    if (date == FFirstDate) return;
    FFirstDate = date;
    Invalidate();
}

// The finish is cleared first so that SetSelFinish sees any real date as a change, and so runs the
// second SelectionChanging and repaints.
void TCustomdxCalendar::SetSelStart(TDateTime date) {
    FSelStart = date;
    FSelFinish = NullDate;
    SetSelFinish(date);
}

// SelectionChanging runs before the assignment, and again after it when the finish changed.
// Subclasses use it to move the shown month so the selection stays visible.
void TCustomdxCalendar::SetSelFinish(TDateTime date) {
    SelectionChanging();
    const bool changed = date != FSelFinish;
    FSelFinish = date;
    if (!changed) return;
    SelectionChanging();
    Invalidate();
}

void TCustomdxCalendar::DateSelected() {
    if (OnDateSelected) OnDateSelected(this);
}

// FDragDate keeps the selection from before the press, for MouseMove to restore. A double press or
// a non-left press changes nothing here.
void TCustomdxCalendar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseDown(button, shift, x, y);
    FDoubleClick = shift.Contains(ssDouble);
    if (FDoubleClick || button != mbLeft) return;
    FDragDate = GetSelStart();
    const TDateTime d = DateAtPos(Point(x, y));
    if (d != NullDate) SetSelStart(d);
}

// Dragging happens only while the left button is held. UpdateWindow paints at once, so the
// highlight keeps up with the pointer before the next message.
void TCustomdxCalendar::MouseMove(TShiftState shift, int x, int y) {
    inherited::MouseMove(shift, x, y);
    if (!shift.Contains(ssLeft)) return;
    if (!PtInRect(GetClientRect(), Point(x, y))) {
        // Dragged out of the calendar: the date selected before the press comes back.
        if (FDragDate != NullDate) SetSelStart(FDragDate);
    } else {
        const TDateTime d = DateAtPos(Point(x, y));
        if (d != NullDate) SetSelStart(d);
    }
    if (HandleAllocated()) UpdateWindow(WindowHandle());
}

void TCustomdxCalendar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseUp(button, shift, x, y);
    // DateSelected fires only for a left release inside the client that does not end a double
    // click. FDoubleClick is cleared so that the next press starts fresh.
    if (button == mbLeft && !FDoubleClick && PtInRect(GetClientRect(), Point(x, y))) DateSelected();
    FDoubleClick = false;
}

// --- the grid's one-month calendar --------------------------------------------------------------

TdxGridDatePopup::TdxGridDatePopup(TComponent* owner) : TCustomdxCalendar(owner) {
    // The popup shows one month, so FFirstDate is kept on day 1 of that month.
    FFirstDate = dxFirstOfMonth(FFirstDate);
    SetPopup(true);
    // The 20 by 20 size is only a start; UpdateSize later computes the real size from the font
    // metrics.
    SetBounds(GetLeft(), GetTop(), 20, 20);
    SetColor(clWindow);
    CalcMetrics();
}

TdxGridDatePopup::~TdxGridDatePopup() { FreeMonthList(); }

void TdxGridDatePopup::SetShowTodayButton(bool value) {
    if (value == FShowTodayButton) return;
    FShowTodayButton = value;
    Invalidate();
}

void TdxGridDatePopup::SetShowClearButton(bool value) {
    if (value == FShowClearButton) return;
    FShowClearButton = value;
    Invalidate();
}

// Every size comes from the font's "0". A digit 7 wide and 13 high gives columns of 21, side
// margins of 14, rows of 15, a header of 17 (18 when flat) and a day-name band of 16. The button
// height scales the "Wg" height by 20/13, so 13 gives 20.
void TdxGridDatePopup::CalcMetrics() {
    TCanvas* c = Canvas();
    c->Font()->Assign(GetFont());
    const int t = c->TextWidth("0"), h = c->TextHeight("0");
    const int size = GetFont()->GetSize();
    FColWidth = 3 * t;
    FSideWidth = 2 * t;
    FRowHeight = h + 2;
    FHeaderHeight = h + 4 + (GetFlat() ? 1 : 0);
    FDaysOfWeekHeight = h + 3;
    FTodayButtonWidth = c->TextWidth(dxLoadStr(dxSDateToday)) + FColWidth;
    FClearButtonWidth = c->TextWidth(dxLoadStr(dxSDateClear)) + FColWidth;
    FButtonsOffset = size / 2;
    FButtonsHeight = MulDiv(c->TextHeight("Wg"), 20, 13);
    FButtonsRegionHeight = FButtonsHeight + FButtonsOffset + size * 3 / 4;
}

// This is the day's column, 0 to 6, counted from the first day of the week. DayOfWeek 1 with
// dxFirstDayOfWeek 0 gives i=1 and column 0. With dxFirstDayOfWeek 1 it gives i=0, which wraps to
// column 6.
int TdxGridDatePopup::DayIndex(TDateTime date) {
    const int i = DayOfWeek(date) - dxFirstDayOfWeek();
    return i > 0 ? i - 1 : i + 6;
}

TRect TdxGridDatePopup::HeaderRect() { return Rect(0, 0, GetClientWidth(), FHeaderHeight); }

// The calendar area starts under the header, one pixel lower when not flat to leave room for the
// shadow line. It holds the day names, six rows and one spare pixel.
TRect TdxGridDatePopup::CalendarRect() {
    const int top = FHeaderHeight + (GetFlat() ? 0 : 1);
    return Rect(0, top, GetClientWidth(), top + FDaysOfWeekHeight + 6 * FRowHeight + 1);
}

// Each arrow takes one column width at its end of the header, inset by a pixel.
TRect TdxGridDatePopup::PrevArrowRect() { return Rect(1, 1, FColWidth - 1, FHeaderHeight - 1); }

TRect TdxGridDatePopup::NextArrowRect() {
    const int w = GetClientWidth();
    return Rect(w - FColWidth, 1, w - (GetFlat() ? 0 : 1) - 1, FHeaderHeight - 1);
}

// Worked from CalendarRect, the caption ends up as the header band between the arrows. With a
// header of H, Bottom = H - 1 and Top = H - 1 - H + 2 = 1 in both flat and raised modes, the same
// vertical span as the arrows.
TRect TdxGridDatePopup::MonthCaptionRect() {
    TRect r = CalendarRect();
    r.Left += FColWidth;
    r.Right -= FColWidth + (GetFlat() ? 0 : 1);
    r.Bottom = r.Top - (GetFlat() ? 0 : 1) - 1;
    r.Top = r.Bottom - FHeaderHeight + 2;
    return r;
}

// A hidden button gets an empty rect, so hit tests on it fail. With both buttons shown, the spare
// width is split into three equal gaps: width 175 with buttons of 60 and 55 gives a gap of 20, so
// Today starts at 20.
TRect TdxGridDatePopup::TodayButtonRect() {
    if (!FShowTodayButton) return TRect{};
    const int w = GetClientWidth();
    const int top = GetClientHeight() - FButtonsRegionHeight + FButtonsOffset;
    const int gap = FShowClearButton ? (w - FTodayButtonWidth - FClearButtonWidth) / 3 : (w - FTodayButtonWidth) / 2;
    return Bounds(gap, top, FTodayButtonWidth, FButtonsHeight);
}

TRect TdxGridDatePopup::ClearButtonRect() {
    if (!FShowClearButton) return TRect{};
    const int w = GetClientWidth();
    const int top = GetClientHeight() - FButtonsRegionHeight + FButtonsOffset;
    // When Clear is the only button it is centred. Otherwise it sits after two gaps and the Today
    // button: 2*20+60 = 100 in the same example.
    if (!FShowTodayButton) return Bounds((w - FClearButtonWidth) / 2, top, FClearButtonWidth, FButtonsHeight);
    const int gap = (w - FTodayButtonWidth - FClearButtonWidth) / 3;
    return Bounds(2 * gap + FTodayButtonWidth, top, FClearButtonWidth, FButtonsHeight);
}

// The client width is two side margins plus seven columns, for example 2*14+7*21 = 175. The
// frame's non-client size is added so the client area comes out exactly that big, and the height
// follows CalendarRect plus the button band.
void TdxGridDatePopup::UpdateSize() {
    CalcMetrics();
    const int ncWidth = GetWidth() - GetClientWidth(), ncHeight = GetHeight() - GetClientHeight();
    const int w = ncWidth + 2 * FSideWidth + 7 * FColWidth;
    int h = ncHeight + FHeaderHeight + (GetFlat() ? 0 : 1) + FDaysOfWeekHeight + 6 * FRowHeight + 1;
    if (FShowTodayButton || FShowClearButton) h += FButtonsRegionHeight;
    SetBounds(GetLeft(), GetTop(), w, h);
}

// GetFirstShownDate is DateAtPos's rule in date form. A month whose day 1 falls on column 3 starts
// the grid three days earlier.
TDateTime TdxGridDatePopup::GetFirstShownDate() {
    const int i = DayIndex(FFirstDate);
    // The first row always shows some days of the month before.
    return i == 0 ? FFirstDate - 7 : FFirstDate - i;
}

// Six rows of seven cells hold 42 dates, so the last one is 41 days after the first.
TDateTime TdxGridDatePopup::GetLastShownDate() { return GetFirstShownDate() + 41; }

// The last day of the month is the day before day 1 of the next month.
TDateTime TdxGridDatePopup::GetLastMonthDate() { return dxFirstOfMonth(FFirstDate, 1) - 1; }

// NullDate is ignored. The time part is dropped and the date snapped to day 1, so FFirstDate
// always names a whole month.
void TdxGridDatePopup::SetFirstDate(TDateTime date) {
    if (date == NullDate) return;
    inherited::SetFirstDate(dxFirstOfMonth(dxDatePart(date)));
}

// Keeping start equal to finish makes GetSelStart and GetSelFinish both return the one chosen
// date.
void TdxGridDatePopup::SetSelFinish(TDateTime date) {
    // The popup selects single dates.
    if (date != FSelFinish) FSelStart = date;
    inherited::SetSelFinish(date);
}

// The grid also shows grey days of the neighbouring months, so a selection among those cells does
// not scroll. A selection before the grid switches to dxFirstOfMonth(s, -1), and one after it
// switches to s's own month.
void TdxGridDatePopup::SelectionChanging() {
    const TDateTime s = GetSelStart();
    if (s == NullDate) return;
    if (GetFirstShownDate() > s) SetFirstDate(dxFirstOfMonth(s, -1));
    if (GetLastShownDate() < s) SetFirstDate(s);
}

// Points outside the day cells, or metrics not yet computed, give NullDate. The column and row
// come from integer division: an offset of 50 with columns of 21 is column 2.
TDateTime TdxGridDatePopup::DateAtPos(TPoint p) {
    if (!PtInRect(GetClientRect(), p)) return NullDate;
    TRect r = CalendarRect();
    r.Top += FDaysOfWeekHeight;
    r.Bottom = r.Top + 6 * FRowHeight;
    r.Left += FSideWidth;
    r.Right -= FSideWidth;
    if (!PtInRect(r, p) || FColWidth <= 0 || FRowHeight <= 0) return NullDate;
    const int c = (p.X - r.Left) / FColWidth, row = (p.Y - r.Top) / FRowHeight;
    // A client wider than seven columns leaves cells past the last column, and these have no date.
    if (c > 6) return NullDate;
    const TDateTime m1 = FFirstDate;
    TDateTime d = m1 - DayIndex(m1) + 7 * row + c;
    // This shift by a week is the same one GetFirstShownDate makes, so the hit test and the
    // painted grid agree.
    if (DayIndex(FFirstDate) == 0) d -= 7;
    return d;
}

void TdxGridDatePopup::StepMonth(int delta) {
    SetFirstDate(dxFirstOfMonth(FFirstDate, delta));
    Invalidate();
}

// FTimer is cleared even when there is no window to kill the timer on, so a later press can start
// a new one.
void TdxGridDatePopup::StopArrowTimer() {
    if (FTimer == 0) return;
    if (HandleAllocated()) KillTimer(WindowHandle(), FTimer);
    FTimer = 0;
}

void TdxGridDatePopup::FreeMonthList() { FMonthList.reset(); }

// The cleanup runs only while the popup is on screen: it releases the capture, the repeat timer,
// the month list and any half-pressed button. The base close always runs.
void TdxGridDatePopup::ClosePopup() {
    if (HandleAllocated() && IsWindowVisible(WindowHandle())) {
        if (GetMouseCapture()) SetMouseCapture(false);
        StopArrowTimer();
        FreeMonthList();
        FTodayActive = FClearActive = false;
    }
    inherited::ClosePopup();
}

// Metrics are computed again once the window exists, since the first CalcMetrics ran in the
// constructor.
void TdxGridDatePopup::CreateWnd() {
    inherited::CreateWnd();
    CalcMetrics();
}

void TdxGridDatePopup::Dispatch(TMessage& m) {
    switch (m.Msg) {
    // The background is never erased because Paint fills the whole client itself.
    case WM_ERASEBKGND: m.Result = 1; return;
    // A timer whose arrow is no longer under the mouse ticks without stepping, so moving back over
    // the arrow resumes the repeat.
    case WM_TIMER:
        if (m.WParam == kTimerPrev && PtInRect(PrevArrowRect(), FLastMouse)) StepMonth(-1);
        else if (m.WParam == kTimerNext && PtInRect(NextArrowRect(), FLastMouse)) StepMonth(1);
        return;
    case CM_FONTCHANGED:
        // The base handler runs first so the new font is in place before the metrics are measured.
        inherited::Dispatch(m);
        CalcMetrics();
        Invalidate();
        return;
    default: break;
    }
    inherited::Dispatch(m);
}

// --- keyboard -----------------------------------------------------------------------------------

void TdxGridDatePopup::KeyDown(WORD& key, TShiftState shift) {
    // Return is ignored while the month list is open. Otherwise it closes the popup and reports
    // the date; Alt with Up or Down only closes it.
    inherited::KeyDown(key, shift);
    const TDateTime s = GetSelStart();
    const bool alt = shift.Contains(ssAlt), ctrl = shift.Contains(ssCtrl);
    // The day number is kept and passed through dxValidDay for the target year and month.
    auto sameDayOtherMonth = [&](int delta) {
        int y, mo, d;
        DecodeDate(s, y, mo, d);
        dxIncMonth(y, mo, delta);
        SetSelStart(EncodeDate(y, mo, dxValidDay(y, mo, d)));
    };
    switch (key) {
    case VK_RETURN:
        if (FMonthList) return;
        ClosePopup();
        DateSelected();
        return;
    case VK_ESCAPE:
    case VK_F4: ClosePopup(); return;
    case VK_UP:
    case VK_DOWN:
        if (alt) {
            ClosePopup();
            return;
        }
        break;
    default: break;
    }
    // After Clear there is no selection. A navigation key then selects today, and the key's own
    // move is not applied.
    if (s == NullDate) {
        // Nothing selected (after Clear): the keys start from today.
        if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT ||
            key == VK_HOME || key == VK_END)
            SetSelStart(dxToday());
        return;
    }
    // Each move goes through SetSelStart, whose SelectionChanging scrolls the shown month when the
    // new date leaves the grid.
    switch (key) {
    case VK_LEFT: SetSelStart(s - 1); break;
    case VK_RIGHT: SetSelStart(s + 1); break;
    case VK_UP: SetSelStart(s - 7); break;
    case VK_DOWN: SetSelStart(s + 7); break;
    case VK_PRIOR: sameDayOtherMonth(-1); break;
    case VK_NEXT: sameDayOtherMonth(1); break;
    // Without Ctrl, Home and End jump to column 0 or column 6 of the same row: a date in column 4
    // moves 4 days back or 2 days forward. With Ctrl they jump to the first or last day of the
    // month.
    case VK_HOME:
        if (ctrl) SetSelStart(dxFirstOfMonth(s));
        else SetSelStart(s - DayIndex(s));
        break;
    case VK_END:
        if (ctrl) SetSelStart(dxFirstOfMonth(s, 1) - 1);
        else SetSelStart(s + 6 - DayIndex(s));
        break;
    default: return;
    }
}

// --- mouse --------------------------------------------------------------------------------------

void TdxGridDatePopup::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // The last mouse position is kept for the repeat timer's hover check.
    FLastMouse = Point(x, y);
    const TPoint p = Point(x, y);
    // A press on Today or Clear only marks the button pressed. The action waits for the release,
    // and the base class never sees the press.
    if (button == mbLeft && FShowTodayButton && PtInRect(TodayButtonRect(), p)) {
        FTodayActive = FTodayPressed = true;
        Invalidate();
        return;
    }
    if (button == mbLeft && FShowClearButton && PtInRect(ClearButtonRect(), p)) {
        FClearActive = FClearPressed = true;
        Invalidate();
        return;
    }
    // Presses elsewhere in the button band are ignored, so they cannot select a date.
    if ((FShowTodayButton || FShowClearButton) && y >= GetClientHeight() - FButtonsRegionHeight) return;
    inherited::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    // An arrow steps at once and then repeats on a timer. Pressing the same arrow again while its
    // timer runs keeps that timer.
    if (PtInRect(PrevArrowRect(), p) || PtInRect(NextArrowRect(), p)) {
        const bool back = PtInRect(PrevArrowRect(), p);
        StepMonth(back ? -1 : 1);
        const uintptr_t id = back ? kTimerPrev : kTimerNext;
        if (FTimer != id) {
            StopArrowTimer();
            if (HandleAllocated()) SetTimer(WindowHandle(), id, kArrowInterval);
            FTimer = id;
        }
    } else if (PtInRect(MonthCaptionRect(), p)) {
        OpenMonthList();
    }
}

// The list shows seven months with TopDate three months back, so the current month sits at index
// 3. It is centred on the caption in screen coordinates and shown without taking activation.
void TdxGridDatePopup::OpenMonthList() {
    FListDelta = 0;
    FMonthList = std::make_unique<TAMonthListBox>(this);
    TAMonthListBox* list = FMonthList.get();
    list->GetFont()->Assign(GetFont());
    list->FontChanged();
    list->TopDate = dxFirstOfMonth(FFirstDate, -3);
    const TRect caption = MonthCaptionRect();
    const TPoint centre = ClientToScreen(Point((caption.Left + caption.Right) / 2, (caption.Top + caption.Bottom) / 2));
    list->SetBounds(
        centre.X - list->GetWidth() / 2, centre.Y - list->GetHeight() / 2, list->GetWidth(), list->GetHeight());
    list->HandleNeeded();
    ShowWindow(list->WindowHandle(), SW_SHOWNOACTIVATE);
    list->SetVisible(true);
    // The calendar keeps the mouse and passes the moves on.
    SetMouseCapture(true);
}

void TdxGridDatePopup::MouseMove(TShiftState shift, int x, int y) {
    FLastMouse = Point(x, y);
    // While an arrow repeats, moves only update FLastMouse.
    if (FTimer != 0) return;
    if (FMonthList) {
        // The point is translated through screen coordinates because the list is a separate popup
        // window.
        const TPoint p = FMonthList->ScreenToClient(ClientToScreen(Point(x, y)));
        FMonthList->PointerAt(p.X, p.Y);
        return;
    }
    // As with a standard button, the pressed look follows whether the pointer is over the button
    // that was pressed.
    if (FTodayActive || FClearActive) {
        const bool over = PtInRect(FTodayActive ? TodayButtonRect() : ClearButtonRect(), Point(x, y));
        bool& pressed = FTodayActive ? FTodayPressed : FClearPressed;
        if (over != pressed) {
            pressed = over;
            Invalidate();
        }
        return;
    }
    inherited::MouseMove(shift, x, y);
}

void TdxGridDatePopup::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    FLastMouse = Point(x, y);
    if (FTimer != 0) {
        StopArrowTimer();
        return;
    }
    // A release over an item makes that month the shown one. A release outside every item gives
    // NullDate and keeps the month.
    if (FMonthList) {
        const TDateTime m = FMonthList->ChosenMonth();
        FreeMonthList();
        SetMouseCapture(false);
        if (m != NullDate) SetFirstDate(dxFirstOfMonth(m, -FListDelta));
        Invalidate();
        return;
    }
    // A release over the pressed button selects today, or clears the selection for Clear, and then
    // falls through to the close below.
    if (FTodayActive || FClearActive) {
        const bool today = FTodayActive;
        const bool pressed = today ? FTodayPressed : FClearPressed;
        FTodayActive = FTodayPressed = FClearActive = FClearPressed = false;
        Invalidate();
        // A release away from the pressed button does nothing.
        if (!pressed) return;
        SetSelStart(today ? dxToday() : NullDate);
    }
    // ClosePopup runs before the base MouseUp, which then reports the date for a left release
    // inside the client.
    if (PtInRect(GetClientRect(), Point(x, y))) ClosePopup();
    inherited::MouseUp(button, shift, x, y);
}

// --- painting -----------------------------------------------------------------------------------

void TdxGridDatePopup::DrawButton(TCanvas* c, const TRect& r, const std::string& caption, bool pushed) {
    // A pushed button uses the system's pushed frame and moves its text one pixel down and right;
    // an unpushed one is button face with a raised edge.
    TRect f = r;
    if (pushed) {
        DrawFrameControl(c->Handle(), f, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    } else {
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(f);
        DrawEdge(c->Handle(), f, EDGE_RAISED, BF_RECT);
    }
    TRect t = r;
    if (pushed) OffsetRect(t, 1, 1);
    // The clear brush keeps the text from painting over the button face; the solid brush is
    // restored afterwards.
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(clBtnText);
    DrawText(c->Handle(), caption, -1, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    c->Brush()->SetStyle(bsSolid);
}

void TdxGridDatePopup::Paint() {
    TCanvas* c = Canvas();
    c->Font()->Assign(GetFont());
    const TRect client = GetClientRect();
    const bool flat = GetFlat();
    const uint32_t centre = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    const uint32_t right = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWindow);
    c->FillRect(client);

    // 1. Header: arrows and the month's caption.
    TRect header = HeaderRect();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(header);
    DrawEdge(c->Handle(), header, BDR_RAISEDINNER, BF_RECT);
    if (!flat) {
        c->Pen()->SetColor(clBtnShadow);
        c->MoveTo(0, FHeaderHeight);
        c->LineTo(client.Right, FHeaderHeight);
    }
    c->Brush()->SetColor(clBtnText);
    c->Pen()->SetColor(clBtnText);
    // The arrow size is forced odd, so a header of 17 gives a = 7 and a half-height h of 4.
    int a = (FHeaderHeight - 2) / 2;
    if (a % 2 == 0) --a;
    for (bool back : {true, false}) {
        const TRect r = back ? PrevArrowRect() : NextArrowRect();
        const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2, h = a / 2 + 1;
        std::vector<TPoint> tri;
        if (back) tri = {Point(cx - h / 2 - 1, cy), Point(cx + h / 2, cy - h), Point(cx + h / 2, cy + h)};
        else tri = {Point(cx + h / 2 + 1, cy), Point(cx - h / 2, cy - h), Point(cx - h / 2, cy + h)};
        c->Polygon(tri);
    }
    TRect caption = MonthCaptionRect();
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(clBtnText);
    DrawText(c->Handle(), MonthCaption(FFirstDate), -1, caption, centre);

    // 2. The names of the days.
    const TRect cal = CalendarRect();
    const int left = FSideWidth;
    const int namesTop = cal.Top;
    c->Font()->SetColor(clWindowText);
    for (int i = 0; i < 7; ++i) {
        // The names follow the same rotation as DayIndex. Only the first character of each short
        // name is drawn, right-aligned 3 pixels in from the column edge.
        const std::string& name = FormatSettings().ShortDayNames[(dxFirstDayOfWeek() + i) % 7];
        TRect r = Rect(
            left + i * FColWidth, namesTop, left + (i + 1) * FColWidth - 3, namesTop + FDaysOfWeekHeight - 2);
        DrawText(c->Handle(), Utf8Copy(name, 1, 1), -1, r, right);
    }
    c->Pen()->SetColor(clBtnShadow);
    c->MoveTo(left, namesTop + FDaysOfWeekHeight - 2);
    c->LineTo(left + 7 * FColWidth, namesTop + FDaysOfWeekHeight - 2);

    // 3. The days.
    const TDateTime first = GetFirstShownDate();
    const TDateTime lastOfMonth = GetLastMonthDate();
    const TDateTime today = dxToday();
    const TDateTime s = GetSelStart(), f = GetSelFinish();
    const int daysTop = namesTop + FDaysOfWeekHeight;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 7; ++col) {
            const TDateTime d = first + 7 * row + col;
            TRect r = Bounds(left + col * FColWidth, daysTop + row * FRowHeight, FColWidth, FRowHeight);
            const bool selected = s != NullDate && d >= s && d <= f;
            c->Brush()->SetStyle(bsSolid);
            // In flat mode the selection uses button face with normal text instead of the
            // highlight colours.
            c->Brush()->SetColor(selected ? (flat ? clBtnFace : clHighlight) : clWindow);
            c->FillRect(r);
            // Today gets a maroon frame, and its number is drawn inside that frame.
            if (d == today) {
                c->Brush()->SetColor(clMaroon);
                c->FrameRect(r);
                InflateRect(r, -1, -1);
            }
            TColor text = clWindowText;
            if (selected) text = clHighlightText;
            else if (d < FFirstDate || d > lastOfMonth) text = clGrayText;
            if (selected && flat) text = clWindowText;
            c->Font()->SetColor(text);
            c->Brush()->SetStyle(bsClear);
            TRect t = r;
            t.Right -= 3;
            DrawText(c->Handle(), IntToStr(dxDatePartOf(3, d)), -1, t, right);
        }
    c->Brush()->SetStyle(bsSolid);

    // 4. The buttons.
    if (FShowTodayButton || FShowClearButton) {
        // A shadow line separates the button band from the days.
        const int lineY = client.Bottom - FButtonsRegionHeight;
        c->Pen()->SetColor(clBtnShadow);
        c->MoveTo(FSideWidth, lineY);
        c->LineTo(client.Right - FSideWidth, lineY);
        if (FShowTodayButton) DrawButton(c, TodayButtonRect(), dxLoadStr(dxSDateToday), FTodayActive && FTodayPressed);
        if (FShowClearButton) DrawButton(c, ClearButtonRect(), dxLoadStr(dxSDateClear), FClearActive && FClearPressed);
    }
}

// --- the month list -----------------------------------------------------------------------------

TAMonthListBox::TAMonthListBox(TdxGridDatePopup* calendar) : TCustomControl(nullptr), FCalendar(calendar) {
    // The list is created without an owner and stays hidden until the calendar has positioned it.
    SetVisible(false);
    SetColor(clWindow);
}

TAMonthListBox::~TAMonthListBox() { StopTimer(); }

// The list is a bordered top-most tool window that never takes activation, so focus stays on the
// calendar. CS_SAVEBITS lets the system restore what the list covers.
void TAMonthListBox::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    params.Style = WS_POPUP | WS_BORDER;
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    params.WindowClass.style |= CS_SAVEBITS;
    params.WndParent = FCalendar->HandleAllocated() ? FCalendar->WindowHandle() : nullptr;
}

// Items are two pixels lower than the header, and never below 1. The height fits seven items plus
// a border pixel top and bottom.
void TAMonthListBox::FontChanged() {
    FItemHeight = std::max(1, FCalendar->HeaderHeight() - 2);
    SetBounds(GetLeft(), GetTop(), 6 * FCalendar->ColWidth() + 2, 7 * FItemHeight + 2);
}

void TAMonthListBox::StopTimer() {
    if (FTimerId == 0) return;
    if (HandleAllocated()) KillTimer(WindowHandle(), uintptr_t(FTimerId));
    FTimerId = 0;
}

// Over the list, the item under the pointer becomes the choice and any scrolling stops. To the
// side of it there is no choice. Above or below it the list scrolls, faster the further away the
// pointer is.
void TAMonthListBox::PointerAt(int x, int y) {
    const int w = GetClientWidth(), h = GetClientHeight();
    const int before = FItemIndex;
    if (y >= 0 && y < h) {
        if (x >= 0 && x < w) {
            StopTimer();
            FItemIndex = std::min(6, y / FItemHeight);
        } else {
            FItemIndex = -1;
        }
        if (FItemIndex != before) Invalidate();
        return;
    }
    FItemIndex = -1;
    if (before != -1) Invalidate();
    // The distance past the edge sets the speed. y=-1 gives step -1, id 4 and 500 ms. y=-30 gives
    // step -3 and 100 ms. Anything 36 or more past the edge reaches the clamp of ±4 and 50 ms.
    const int d = y < 0 ? y : y - h + 1;
    const int step = std::clamp((d > 0 ? 1 : -1) + d / 12, -4, 4);
    // Ids 1 to 4 scroll back and 6 to 9 forward, so 0 keeps meaning no timer. An unchanged speed
    // and direction keeps the running timer.
    const int id = step + 5;
    if (id == FTimerId) return;
    StopTimer();
    static const UINT intervals[4] = {500, 250, 100, 50};
    FTimerId = id;
    if (HandleAllocated()) SetTimer(WindowHandle(), uintptr_t(id), intervals[std::abs(step) - 1]);
}

// Each tick moves the list one month, back for ids below 6.
void TAMonthListBox::ScrollTick() {
    if (FTimerId == 0) return;
    TopDate = dxFirstOfMonth(TopDate, FTimerId < 6 ? -1 : 1);
    Invalidate();
}

TDateTime TAMonthListBox::ChosenMonth() const {
    if (FItemIndex < 0) return NullDate;
    return dxFirstOfMonth(TopDate, FItemIndex);
}

void TAMonthListBox::Dispatch(TMessage& m) {
    // Every timer message counts as a scroll tick, whatever its id.
    if (m.Msg == WM_TIMER) {
        ScrollTick();
        return;
    }
    if (m.Msg == WM_ERASEBKGND) {
        m.Result = 1;
        return;
    }
    inherited::Dispatch(m);
}

void TAMonthListBox::Paint() {
    TCanvas* c = Canvas();
    c->Font()->Assign(GetFont());
    // Each of the seven rows shows TopDate plus its index in months, and the hovered row is drawn
    // inverted.
    for (int i = 0; i < 7; ++i) {
        const TRect r = Rect(0, i * FItemHeight, GetClientWidth(), (i + 1) * FItemHeight);
        const bool hot = i == FItemIndex;
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(hot ? clWindowText : clWindow);
        c->FillRect(r);
        c->Font()->SetColor(hot ? clWindow : clWindowText);
        c->Brush()->SetStyle(bsClear);
        TRect t = r;
        DrawText(c->Handle(), MonthCaption(TopDate == NullDate ? dxToday() : dxFirstOfMonth(TopDate, i)), -1, t,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    const TRect client = GetClientRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWindow);
    // The strip under the last row is filled so no stale pixels remain there.
    c->FillRect(Rect(0, 7 * FItemHeight, client.Right, client.Bottom));
}

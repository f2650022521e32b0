#pragma once
// The calendar the date editor drops down: a popup keeping a first shown month and a selected
// date range (TCustomdxCalendar), and the grid's one-month calendar (TdxGridDatePopup) with a
// header, scroll arrows, optional Today and Clear buttons, keyboard navigation and a list of
// months opened on the caption (TAMonthListBox). Pixels, dates as TDateTime (NullDate for none).
// GUI thread only.

#include <memory>

#include "grid/editors/dxDateRoutines.h"
#include "grid/editors/dxPopup.h"

class TAMonthListBox;

class TCustomdxCalendar : public TdxInplacePopupControl {
    KAROMIL_CLASS(TCustomdxCalendar, TdxInplacePopupControl)
public:
    explicit TCustomdxCalendar(TComponent* owner);

    bool GetFlat() const noexcept { return FFlat; }
    void SetFlat(bool value);
    TDateTime GetFirstDate() const noexcept { return FFirstDate; }
    TNotifyEvent OnDateSelected;

    virtual TDateTime GetFirstShownDate() { return FFirstDate; }
    virtual TDateTime GetLastShownDate() { return GetLastMonthDate(); }
    virtual TDateTime GetLastMonthDate() = 0;
    // The smaller of the two ends (SelStart when SelFinish is NullDate) and the larger.
    virtual TDateTime GetSelStart();
    virtual TDateTime GetSelFinish();
    virtual void SetFirstDate(TDateTime date);
    virtual void SetSelStart(TDateTime date);
    virtual void SetSelFinish(TDateTime date);
    virtual void SelectionChanging() = 0;
    // The date under a client point, NullDate for none.
    virtual TDateTime DateAtPos(TPoint p) = 0;
    virtual void DateSelected();

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

    TDateTime FFirstDate;
    TDateTime FSelStart;
    TDateTime FSelFinish;
    TDateTime FDragDate = NullDate;

private:
    bool FFlat = true;
    bool FDoubleClick = false;
};

class TdxGridDatePopup : public TCustomdxCalendar {
    KAROMIL_CLASS(TdxGridDatePopup, TCustomdxCalendar)
public:
    explicit TdxGridDatePopup(TComponent* owner);
    ~TdxGridDatePopup() override;

    bool GetShowTodayButton() const noexcept { return FShowTodayButton; }
    void SetShowTodayButton(bool value);
    bool GetShowClearButton() const noexcept { return FShowClearButton; }
    void SetShowClearButton(bool value);
    TAMonthListBox* MonthList() const noexcept { return FMonthList.get(); }
    bool ArrowTimerRunning() const noexcept { return FTimer != 0; }

    // --- metrics (from the font) and areas
    void CalcMetrics();
    int ColWidth() const noexcept { return FColWidth; }
    int SideWidth() const noexcept { return FSideWidth; }
    int RowHeight() const noexcept { return FRowHeight; }
    int HeaderHeight() const noexcept { return FHeaderHeight; }
    int DaysOfWeekHeight() const noexcept { return FDaysOfWeekHeight; }
    int ButtonsRegionHeight() const noexcept { return FButtonsRegionHeight; }
    // The column of date's weekday in a week beginning on the first day of the week.
    static int DayIndex(TDateTime date);
    TRect HeaderRect();
    TRect CalendarRect();
    TRect PrevArrowRect();
    TRect NextArrowRect();
    TRect MonthCaptionRect();
    TRect TodayButtonRect();
    TRect ClearButtonRect();
    // The window's size for one month and the shown buttons.
    void UpdateSize();

    // --- of the bases
    TDateTime GetFirstShownDate() override;
    TDateTime GetLastShownDate() override;
    TDateTime GetLastMonthDate() override;
    void SetFirstDate(TDateTime date) override;
    void SetSelFinish(TDateTime date) override;
    void SelectionChanging() override;
    TDateTime DateAtPos(TPoint p) override;
    void ClosePopup() override;

    void Dispatch(TMessage& message) override;

protected:
    void CreateWnd() override;
    void Paint() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void StepMonth(int delta);
    void StopArrowTimer();
    void OpenMonthList();
    void FreeMonthList();
    void DrawButton(TCanvas* c, const TRect& r, const std::string& caption, bool pushed);

    bool FShowTodayButton = true;
    bool FShowClearButton = false;
    int FColWidth = 0, FSideWidth = 0, FRowHeight = 0, FHeaderHeight = 0, FDaysOfWeekHeight = 0;
    int FTodayButtonWidth = 0, FClearButtonWidth = 0, FButtonsOffset = 0, FButtonsHeight = 0;
    int FButtonsRegionHeight = 0;
    std::unique_ptr<TAMonthListBox> FMonthList;
    int FListDelta = 0;
    uintptr_t FTimer = 0;  // 1 back, 2 forward
    TPoint FLastMouse;
    bool FTodayActive = false, FTodayPressed = false;
    bool FClearActive = false, FClearPressed = false;
};

// The list of seven months opened over the calendar's caption; the calendar keeps the mouse
// and passes its moves on. Above or below the list the months scroll, faster farther away.
class TAMonthListBox : public TCustomControl {
    KAROMIL_CLASS(TAMonthListBox, TCustomControl)
public:
    explicit TAMonthListBox(TdxGridDatePopup* calendar);
    ~TAMonthListBox() override;

    TDateTime TopDate = NullDate;  // the first month listed
    int ItemHeight() const noexcept { return FItemHeight; }
    int ItemIndex() const noexcept { return FItemIndex; }
    int TimerId() const noexcept { return FTimerId; }
    // Sizes the list from the calendar's metrics.
    void FontChanged() override;
    // A pointer move at a client point of the list.
    void PointerAt(int x, int y);
    // The first of the chosen month, NullDate when none.
    TDateTime ChosenMonth() const;
    // One tick of the auto-scroll timer.
    void ScrollTick();

    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;

private:
    void StopTimer();
    TdxGridDatePopup* FCalendar;
    int FItemHeight = 0;
    int FItemIndex = -1;
    int FTimerId = 0;
};

// The calendar popup and the date editor with a fixed today (Wednesday 14 February 2024):
// the shown range, keys, dates under the pointer, the arrows, Today and Clear, the month list,
// and the editor's typed, masked, smart and picked dates with their validation; pictures of the
// open calendar.

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

#include <functional>
#include <utility>
#include <vector>

#include "EditorsFixture.h"
#include "PopupShot.h"

#include "grid/editors/dxDateEdit.h"
#include "tests/grid/RealInput.h"

using namespace gridtest;

namespace {

// Shorthand for a date with no time part.
TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }

// NullDate prints as "null" so expectations compare readable strings. The format has no leading
// zeros, as in "1.5.2024".
std::string DateText(TDateTime d) { return d == NullDate ? "null" : FormatDateTime("d.M.yyyy", d); }

// Fixture for everything date-related: it pins the clock and keeps the process's format settings,
// so a test that changes them cannot affect the next one.
class DateTest : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        Saved = FormatSettings();
        // Every "today" in these tests (the Today button, "today+3", an empty editor's calendar)
        // is 14.2.2024 09:30.
        dxSetClock([] { return D(2024, 2, 14) + EncodeTime(9, 30, 0, 0); });
        // Re-read after the format settings are saved, so the calendar uses the week start
        // currently in effect.
        dxReadFirstDayOfWeek();
    }
    void TearDown() override {
        // Clears the fixed clock.
        dxSetClock(nullptr);
        // The settings must be restored before the week start is read again, or the test's own
        // week start would be kept.
        FormatSettings() = Saved;
        dxReadFirstDayOfWeek();
        EditorsTest::TearDown();
    }
    // Copy of the format settings taken in SetUp.
    TFormatSettings Saved;
};

// --- the calendar -------------------------------------------------------------------------------

class TTestDatePopup : public TdxGridDatePopup {
public:
    using TdxGridDatePopup::KeyDown;
    using TdxGridDatePopup::TdxGridDatePopup;
};

// Fixture with an open calendar popup owned by the form, showing the Clear button.
class CalendarTest : public DateTest {
protected:
    void SetUp() override {
        DateTest::SetUp();
        Cal = MakeCalendar();
    }
    // Builds, sizes and shows a calendar. It is also called again when a test needs a fresh one
    // after closing the first.
    TTestDatePopup* MakeCalendar() {
        auto* cal = new TTestDatePopup(Form);
        cal->SetShowClearButton(true);
        // The position is given in form client coordinates and turned into screen coordinates for
        // SetBounds.
        const TPoint at = Form->ClientToScreen(Point(60, 40));
        // The 20x20 size is only a placeholder. UpdateSize then sets the real size from the font
        // and the buttons.
        cal->SetBounds(at.X, at.Y, 20, 20);
        // The handle is created before UpdateSize measures.
        cal->HandleNeeded();
        cal->UpdateSize();
        cal->SetVisible(true);
        TestKit::ProcessEvents();
        return cal;
    }
    // The middle of the day cell of a date shown now.
    TPoint CellOf(TDateTime d) {
        // i counts days from the first cell. Cells run seven to a row, so i=9 lies in column 2 of
        // row 1.
        const int i = int(d - Cal->GetFirstShownDate());
        const TRect cal = Cal->CalendarRect();
        // The x offset skips the side margin and the y offset skips the weekday header. Each value
        // is the middle of its cell, so a hit never lands on a border.
        return Point(Cal->SideWidth() + (i % 7) * Cal->ColWidth() + Cal->ColWidth() / 2,
            cal.Top + Cal->DaysOfWeekHeight() + (i / 7) * Cal->RowHeight() + Cal->RowHeight() / 2);
    }
    // Midpoint of a rectangle, used as a click point.
    TPoint Middle(const TRect& r) { return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }
    TTestDatePopup* Cal = nullptr;
};

// The index is the column within the week. Under Monday weeks (FirstDay 1), 14 February, a
// Wednesday, is 2. Under Sunday weeks (0), Monday 12 February is 1.
TEST_F(CalendarTest, DayIndexForMondayAndSundayWeeks) {
    // 12 February 2024 is a Monday, 18 February a Sunday.
    const struct {
        int FirstDay;
        TDateTime Date;
        int Index;
    } cases[] = {
        {1, D(2024, 2, 12), 0},
        {1, D(2024, 2, 18), 6},
        {1, D(2024, 2, 14), 2},
        {0, D(2024, 2, 18), 0},
        {0, D(2024, 2, 17), 6},
        {0, D(2024, 2, 12), 1},
    };
    for (const auto& c : cases) {
        // The setting is changed and then re-read for each row, because DayIndex uses the value
        // read last.
        FormatSettings().FirstDayOfWeek = c.FirstDay;
        dxReadFirstDayOfWeek();
        EXPECT_EQ(TdxGridDatePopup::DayIndex(c.Date), c.Index) << c.FirstDay << " " << DateText(c.Date);
    }
}

// At least one day of the previous month always shows. 1 January 2024 is a Monday, so under Monday
// weeks the whole week from 25 December is shown.
TEST_F(CalendarTest, TheFirstRowAlwaysShowsThePreviousMonth) {
    const struct {
        int FirstDay;
        TDateTime Month;
        TDateTime FirstShown;
    } cases[] = {
        {1, D(2024, 1, 1), D(2023, 12, 25)},  // begins on a Monday: the whole week before
        {1, D(2024, 2, 1), D(2024, 1, 29)},  // a Thursday
        {0, D(2023, 10, 1), D(2023, 9, 24)},  // a Sunday with Sunday weeks
        {0, D(2024, 1, 1), D(2023, 12, 31)},
    };
    for (const auto& c : cases) {
        FormatSettings().FirstDayOfWeek = c.FirstDay;
        dxReadFirstDayOfWeek();
        // A date ten days into the month is passed in, and the first date is snapped back to the
        // 1st.
        Cal->SetFirstDate(c.Month + 10);
        EXPECT_EQ(Cal->GetFirstDate(), c.Month) << "kept on the first of the month";
        EXPECT_EQ(DateText(Cal->GetFirstShownDate()), DateText(c.FirstShown)) << DateText(c.Month);
        // The grid has six rows of seven cells, 42 days, so the last shown date is the first plus
        // 41.
        EXPECT_EQ(Cal->GetLastShownDate(), c.FirstShown + 41);
        // A round trip through CellOf checks that hit-testing and cell layout agree at both the
        // grid's first cell and the month's first day.
        EXPECT_EQ(DateText(Cal->DateAtPos(CellOf(c.FirstShown))), DateText(c.FirstShown));
        EXPECT_EQ(DateText(Cal->DateAtPos(CellOf(c.Month))), DateText(c.Month));
    }
    // Points in the header or left of the calendar map to no date.
    EXPECT_EQ(Cal->DateAtPos(Point(2, 2)), NullDate) << "the header is no date";
    EXPECT_EQ(Cal->DateAtPos(Point(-5, 40)), NullDate);
}

// Left and Right move a day, Up and Down a week. Page keys move a month and clamp to the month's
// length: 31 March 2024 becomes 29 February, and in 2023 it becomes 28 February. Home and End go
// to the week's ends, and with Ctrl to the month's ends.
TEST_F(CalendarTest, KeysMoveTheSelection) {
    const struct {
        TDateTime From;
        WORD Key;
        TShiftState Shift;
        TDateTime To;
    } cases[] = {
        {D(2024, 2, 14), VK_LEFT, {}, D(2024, 2, 13)},
        {D(2024, 2, 29), VK_RIGHT, {}, D(2024, 3, 1)},
        {D(2024, 2, 14), VK_UP, {}, D(2024, 2, 7)},
        {D(2024, 2, 14), VK_DOWN, {}, D(2024, 2, 21)},
        {D(2024, 3, 31), VK_PRIOR, {}, D(2024, 2, 29)},  // clamped, leap year
        {D(2023, 3, 31), VK_PRIOR, {}, D(2023, 2, 28)},
        {D(2024, 1, 31), VK_NEXT, {}, D(2024, 2, 29)},
        {D(2023, 12, 15), VK_NEXT, {}, D(2024, 1, 15)},
        {D(2024, 2, 14), VK_HOME, {}, D(2024, 2, 12)},  // Monday of the week
        {D(2024, 2, 14), VK_END, {}, D(2024, 2, 18)},
        {D(2024, 2, 14), VK_HOME, {ssCtrl}, D(2024, 2, 1)},
        {D(2024, 2, 14), VK_END, {ssCtrl}, D(2024, 2, 29)},
    };
    gridinput::FocusOn(Cal);
    for (const auto& c : cases) {
        // The month of the start date is shown first, so the start date is visible before the key.
        Cal->SetFirstDate(c.From);
        Cal->SetSelStart(c.From);
        gridinput::Press(c.Key, c.Shift);
        EXPECT_EQ(DateText(Cal->GetSelStart()), DateText(c.To)) << DateText(c.From) << " key " << c.Key;
        // After the move the grid must still contain the selected day.
        EXPECT_LE(Cal->GetFirstShownDate(), Cal->GetSelStart()) << "the selection stays visible";
        EXPECT_GE(Cal->GetLastShownDate(), Cal->GetSelStart());
    }
}

TEST_F(CalendarTest, EnterSelectsAndEscapeDoesNot) {
    int selected = 0;
    Cal->OnDateSelected = [&](TObject*) { ++selected; };
    Cal->SetSelStart(D(2024, 2, 20));
    gridinput::FocusOn(Cal);
    // Escape hides the calendar and does not fire OnDateSelected.
    gridinput::Press(VK_ESCAPE);
    EXPECT_EQ(selected, 0);
    EXPECT_FALSE(IsWindowVisible(Cal->WindowHandle())) << "Esc closes the calendar";
    // The closed calendar is not reused. A fresh one is built for the Enter half.
    Cal = MakeCalendar();  // opened again
    Cal->OnDateSelected = [&](TObject*) { ++selected; };
    Cal->SetSelStart(D(2024, 2, 20));
    gridinput::FocusOn(Cal);
    // Enter fires the selection once.
    gridinput::Press(VK_RETURN);
    EXPECT_EQ(selected, 1);
}

TEST_F(CalendarTest, AClickSelectsTheDateUnderThePointer) {
    int selected = 0;
    Cal->OnDateSelected = [&](TObject*) { ++selected; };
    TestKit::Click(Cal, CellOf(D(2024, 2, 22)));
    EXPECT_EQ(DateText(Cal->GetSelStart()), "22.2.2024");
    EXPECT_EQ(selected, 1);
}

// While the button is held, the selection follows the pointer over days. Leaving the grid brings
// back 5.2.2024, the day selected before the press.
TEST_F(CalendarTest, DraggingOutRestoresTheDateSelectedBeforeThePress) {
    Cal->SetSelStart(D(2024, 2, 5));
    TestKit::MouseDown(Cal, CellOf(D(2024, 2, 20)));
    EXPECT_EQ(DateText(Cal->GetSelStart()), "20.2.2024");
    TestKit::MouseMove(Cal, CellOf(D(2024, 2, 21)), Qt::LeftButton);
    EXPECT_EQ(DateText(Cal->GetSelStart()), "21.2.2024");
    TestKit::MouseMove(Cal, Point(-10, -10), Qt::LeftButton);
    EXPECT_EQ(DateText(Cal->GetSelStart()), "5.2.2024");
    // The release outside the calendar ends the drag without choosing a date.
    TestKit::MouseUp(Cal, Point(-10, -10));
}

TEST_F(CalendarTest, ArrowsStepAndRepeatWhileHeld) {
    Cal->SetFirstDate(D(2024, 2, 1));
    const TPoint prev = Middle(Cal->PrevArrowRect());
    // The press itself steps one month back, from February to January, and starts the repeat
    // timer.
    TestKit::MouseDown(Cal, prev);
    EXPECT_EQ(DateText(Cal->GetFirstDate()), "1.1.2024");
    EXPECT_TRUE(Cal->ArrowTimerRunning());
    // A simulated tick of timer 1 steps again while the pointer is still over the arrow.
    Cal->Perform(WM_TIMER, 1);
    EXPECT_EQ(DateText(Cal->GetFirstDate()), "1.12.2023") << "a tick repeats while the pointer is on the arrow";
    // Moving the pointer to y=60 takes it off the arrow, so the next tick does nothing.
    TestKit::MouseMove(Cal, Point(prev.X, 60), Qt::LeftButton);
    Cal->Perform(WM_TIMER, 1);
    EXPECT_EQ(DateText(Cal->GetFirstDate()), "1.12.2023") << "not once it left";
    TestKit::MouseUp(Cal, Point(prev.X, 60));
    // The release stops the repeat timer.
    EXPECT_FALSE(Cal->ArrowTimerRunning());
    TestKit::Click(Cal, Middle(Cal->NextArrowRect()));
    EXPECT_EQ(DateText(Cal->GetFirstDate()), "1.1.2024");
}

TEST_F(CalendarTest, TodayAndClearButtons) {
    int selected = 0;
    Cal->OnDateSelected = [&](TObject*) { ++selected; };
    Cal->SetSelStart(D(2024, 5, 5));
    const TPoint clear = Middle(Cal->ClearButtonRect());
    // A press on Clear, a move up to y=5 and a release there act like a cancelled button press.
    TestKit::MouseDown(Cal, clear);
    TestKit::MouseMove(Cal, Point(clear.X, 5), Qt::LeftButton);
    TestKit::MouseUp(Cal, Point(clear.X, 5));
    EXPECT_EQ(DateText(Cal->GetSelStart()), "5.5.2024") << "released away from the button: nothing";
    EXPECT_EQ(selected, 0);
    TestKit::Click(Cal, clear);
    EXPECT_EQ(Cal->GetSelStart(), NullDate);
    EXPECT_EQ(selected, 1);
    // Today selects the pinned date and fires a second selection.
    TestKit::Click(Cal, Middle(Cal->TodayButtonRect()));
    EXPECT_EQ(DateText(Cal->GetSelStart()), "14.2.2024");
    EXPECT_EQ(selected, 2);
}

TEST_F(CalendarTest, TheMonthListChoosesAMonthAndScrollsFasterFartherAway) {
    Cal->SetFirstDate(D(2024, 2, 1));
    // Pressing on the month caption opens the month list while the button stays down.
    TestKit::MouseDown(Cal, Middle(Cal->MonthCaptionRect()));
    TAMonthListBox* list = Cal->MonthList();
    ASSERT_NE(list, nullptr);
    // November 2023 is three months before February, which puts February fourth of the seven rows,
    // in the middle.
    EXPECT_EQ(DateText(list->TopDate), "1.11.2023") << "the month in the middle of seven";
    EXPECT_EQ(list->ItemHeight(), Cal->HeaderHeight() - 2);
    const struct {
        int Y;  // relative to the list's bottom (positive) or top (negative)
        int TimerId;
    } steps[] = {{-1, 4}, {-12, 3}, {-30, 2}, {-200, 1}, {1, 6}, {12, 7}, {50, 9}, {500, 9}};
    for (const auto& s : steps) {
        // A negative Y is used as given, above the list's top. A positive Y is counted down from
        // the list's last client row.
        const int y = s.Y < 0 ? s.Y : list->GetClientHeight() - 1 + s.Y;
        list->PointerAt(5, y);
        EXPECT_EQ(list->TimerId(), s.TimerId) << s.Y;
        // While the pointer is outside, no row is highlighted.
        EXPECT_EQ(list->ItemIndex(), -1);
    }
    // The last pointer position was below the list, so one tick moves the top month forward, from
    // November to December 2023.
    list->ScrollTick();
    EXPECT_EQ(DateText(list->TopDate), "1.12.2023") << "below: forward";
    // A pointer inside the list stops the scrolling.
    list->PointerAt(5, 0);
    EXPECT_EQ(list->TimerId(), 0) << "inside: the scrolling stops";
    // Row 5 of the list is converted to screen coordinates and then to the calendar's client
    // coordinates, because the moves go to the calendar that received the press.
    const TPoint row = list->ClientToScreen(Point(5, 5 * list->ItemHeight() + 1));
    const TPoint local = Cal->ScreenToClient(row);
    TestKit::MouseMove(Cal, local, Qt::LeftButton);
    EXPECT_EQ(list->ItemIndex(), 5);
    // The picture is saved only when the environment names a directory.
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR")) {
        // The calendar with its month list over it, as they lie on the screen.
        QImage shot = TestKit::Grab(Cal);
        QPainter painter(&shot);
        const TPoint origin = Cal->ClientToScreen(Point(0, 0));
        // The list is painted at its screen offset from the calendar's origin so the two line up
        // as on screen.
        painter.drawImage(list->GetLeft() - origin.X, list->GetTop() - origin.Y, TestKit::Grab(list));
        painter.end();
        shot.save(QString(dir) + "/calendar_month_list.png");
    }
    // Releasing over row 5 picks that month: December 2023 plus five rows is May 2024. The list
    // closes.
    TestKit::MouseUp(Cal, local);
    EXPECT_EQ(Cal->MonthList(), nullptr);
    EXPECT_EQ(DateText(Cal->GetFirstDate()), "1.5.2024") << "December + 5 months";
}

TEST_F(CalendarTest, SizeFollowsTheFontAndTheButtons) {
    const int withButtons = Cal->GetClientHeight();
    // The width is two side margins plus seven day columns.
    EXPECT_EQ(Cal->GetClientWidth(), 2 * Cal->SideWidth() + 7 * Cal->ColWidth());
    Cal->SetShowTodayButton(false);
    Cal->SetShowClearButton(false);
    Cal->UpdateSize();
    // Hiding both buttons removes exactly the buttons' strip from the height.
    EXPECT_EQ(Cal->GetClientHeight(), withButtons - Cal->ButtonsRegionHeight());
    const int narrow = Cal->GetClientWidth();
    Cal->GetFont()->SetSize(14);
    Cal->UpdateSize();
    // A larger font widens the columns, so the calendar grows.
    EXPECT_GT(Cal->GetClientWidth(), narrow);
}

// --- the date editor ----------------------------------------------------------------------------

class DateEditTest : public DateTest {
protected:
    void SetUp() override {
        DateTest::SetUp();
        // The host allows changes and accepts typed characters, so the editor can be edited.
        Container->CanModify = true;
        Container->CharValid = true;
        Date = new TdxInplaceDateEdit(Container);
        Date->SetParent(Container);
        // Every test starts from 1 May 2024 at 14:30, so tests can check whether the time
        // survives.
        Date->SetEditValue(Variant::FromDate(D(2024, 5, 1) + EncodeTime(14, 30, 0, 0)));
        Date->ShowInRect(Rect(10, 10, 150, 30));
        TestKit::ProcessEvents();
    }
    // Sets the editing text directly, with no key events and no validation.
    void TypeText(const std::string& text) { Date->SetEditingText(text); }
    // The text typed over the editor's whole text with the keyboard, then Enter.
    void TypeAndEnter(const std::string& text) {
        gridinput::FocusOn(Date);
        Date->SelectAll();
        TestKit::Key(Qt::Key_Delete);
        gridinput::Type(text);
        gridinput::Press(VK_RETURN);
    }
    // True only when F4 produced a calendar that has a window and is visible.
    bool Open() {
        TestKit::Key(Qt::Key_F4);
        TestKit::ProcessEvents();
        TdxGridDatePopup* cal = Date->DateNavigator();
        return cal && cal->HandleAllocated() && IsWindowVisible(cal->WindowHandle());
    }
    TdxInplaceDateEdit* Date = nullptr;
};

TEST_F(DateEditTest, ValuesAndTexts) {
    EXPECT_EQ(Date->GetText(), "1.5.2024 14:30:00");
    Variant v;
    Date->GetEditValue(v);
    // The tolerance allows for floating-point rounding of the time part.
    EXPECT_NEAR(v.AsDate(), D(2024, 5, 1) + EncodeTime(14, 30, 0, 0), 1e-9);
    // Null and an empty string both clear the date, and both read back as null.
    for (const Variant& empty : {Variant::Null(), Variant("")}) {
        Date->SetEditValue(empty);
        EXPECT_EQ(Date->GetDate(), NullDate);
        EXPECT_EQ(Date->GetText(), "");
        Date->GetEditValue(v);
        EXPECT_TRUE(v.IsNull());
    }
}

TEST_F(DateEditTest, TypedTextValidates) {
    const struct {
        const char* Text;
        TDateTime Date;
    } cases[] = {
        {"today+3", D(2024, 2, 17)}, {"EOM", D(2024, 2, 29)}, {"1.2.2024", D(2024, 2, 1)},
        {"  ", NullDate},  // cleared: no date, no question
    };
    int asked = 0;
    // The handler only counts calls, to show when validation asks it.
    Date->OnDateValidateInput = [&](TObject*, const std::string&, TDateTime&, std::string&, bool&) { ++asked; };
    for (const auto& c : cases) {
        TypeAndEnter(c.Text);
        EXPECT_EQ(DateText(Date->GetDate()), DateText(c.Date)) << c.Text;
    }
    EXPECT_EQ(asked, 0) << "valid text is not asked about without DateValidation";
    // With DateValidation on, the handler is asked even about valid text.
    Date->SetDateValidation(true);
    TypeAndEnter("1.2.2024");
    EXPECT_EQ(asked, 1);
}

TEST_F(DateEditTest, InvalidTextIsRefusedUnlessTheHandlerTakesTheFallback) {
    std::vector<std::string> texts = {"31.13.2024", "tod", "abc"};
    for (const std::string& text : texts) {
        // Each text starts from the same value, so the check that the value is untouched is
        // meaningful.
        Date->SetEditValue(Variant::FromDate(D(2024, 5, 1)));
        TypeText(text);
        // Beeps is reset so that one beep per refusal can be counted.
        Beeps = 0;
        try {
            Date->ValidateEdit();
            ADD_FAILURE() << text << " accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Invalid Date");
        }
        EXPECT_EQ(Beeps, 1);
        EXPECT_EQ(Date->GetText(), text) << "left for correction";
        EXPECT_EQ(DateText(Date->GetDate()), "1.5.2024") << "the value is untouched";
    }
    // Also while the host closes the editor: nothing is thrown away silently.
    Date->SetCloseFlag(true);
    EXPECT_THROW(Date->ValidateEdit(), Exception);
    EXPECT_EQ(Date->GetText(), "abc");
    Date->SetCloseFlag(false);

    // deToday applies only because the handler below clears the error flag. The date becomes the
    // pinned today.
    Date->SetDateOnError(deToday);
    Date->OnDateValidateInput = [](TObject*, const std::string&, TDateTime&, std::string&, bool& error) {
        error = false;
    };
    Date->ValidateEdit();
    EXPECT_EQ(DateText(Date->GetDate()), "14.2.2024") << "the handler opted into the fallback";
    // A handler that keeps the error can set its own message, and it becomes the exception's text.
    Date->OnDateValidateInput = [](TObject*, const std::string&, TDateTime& d, std::string& message, bool& error) {
        d = D(2000, 1, 1);
        message = "Špatné datum";
        error = true;
    };
    TypeText("xyz");
    try {
        Date->ValidateEdit();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Špatné datum");
    }
}

TEST_F(DateEditTest, TheMaskFollowsTheShortDateFormat) {
    FormatSettings().ShortDateFormat = "dd.MM.yyyy";
    Date->SetEditValue(Variant::FromDate(D(2024, 5, 5)));
    Date->SetUseEditMask(true);
    // The mask follows the format: digit places become 9s and the dots stay. yyyy-MM-dd becomes
    // 9999-99-99 in the last test.
    EXPECT_EQ(Date->GetEditMask(), "!99.99.9999;1; ");
    // In mask mode the text is zero-padded to fill the mask.
    EXPECT_EQ(Date->GetText(), "05.05.2024");
    Date->SetEditValue(Variant::Null());
    std::string display;
    Date->GetDisplayText(display);
    EXPECT_EQ(display, "") << "an empty mask shows nothing";
    // An empty masked text validates to no date without throwing.
    TypeText("");
    Date->ValidateEdit();
    EXPECT_EQ(Date->GetDate(), NullDate);
    Date->SetUseEditMask(false);
    // Turning the mask off leaves no mask.
    EXPECT_EQ(Date->GetEditMask(), "");
}

// The calendar's wiring in the date editor: each button and key, on the calendar opened with F4
// over 1.5.2024 14:30, leaves the editor its date (or none) and closes the calendar.
TEST_F(DateEditTest, EveryButtonAndKeyOfTheCalendarReachesTheEditor) {
    // Clicks the middle of a button's rectangle on the calendar.
    const auto click = [](TdxGridDatePopup* cal, const TRect& r) {
        TestKit::Click(cal, Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    };
    // Turns a list of keys into one press action, so key rows and click rows share a single field.
    const auto keys = [](std::vector<std::pair<int, Qt::KeyboardModifiers>> list) {
        return [list](TdxGridDatePopup*) {
            for (const auto& [key, mods] : list) TestKit::Key(key, mods);
        };
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // Each row opens the calendar over 1.5.2024 14:30 and expects a date and a modified flag. Only
    // the keys that close without choosing (Esc, F4, Alt+Up) leave the flag false.
    const struct {
        const char* Name;
        std::function<void(TdxGridDatePopup*)> Press;
        const char* Date;
        bool Modified;
    } cases[] = {
        {"Today", [&](TdxGridDatePopup* cal) { click(cal, cal->TodayButtonRect()); }, "14.2.2024", true},
        {"Clear", [&](TdxGridDatePopup* cal) { click(cal, cal->ClearButtonRect()); }, "null", true},
        {"a day",
            [](TdxGridDatePopup* cal) {
                // The same cell arithmetic as CellOf, applied to 10 May in the editor's calendar.
                const int i = int(D(2024, 5, 10) - cal->GetFirstShownDate());
                const TRect r = cal->CalendarRect();
                TestKit::Click(cal,
                    Point(cal->SideWidth() + (i % 7) * cal->ColWidth() + cal->ColWidth() / 2,
                        r.Top + cal->DaysOfWeekHeight() + (i / 7) * cal->RowHeight() + cal->RowHeight() / 2));
            },
            "10.5.2024", true},
        {"Enter", keys({{Qt::Key_Return, none}}), "1.5.2024", true},
        {"Right, Enter", keys({{Qt::Key_Right, none}, {Qt::Key_Return, none}}), "2.5.2024", true},
        {"Page Down, Enter", keys({{Qt::Key_PageDown, none}, {Qt::Key_Return, none}}), "1.6.2024", true},
        {"Ctrl+End, Enter", keys({{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Return, none}}), "31.5.2024", true},
        {"Esc", keys({{Qt::Key_Escape, none}}), "1.5.2024", false},
        {"F4", keys({{Qt::Key_F4, none}}), "1.5.2024", false},
        {"Alt+Up", keys({{Qt::Key_Up, Qt::AltModifier}}), "1.5.2024", false},
    };
    for (const auto& c : cases) {
        // The value and the modified flag are reset so each row starts alike.
        Date->SetEditValue(Variant::FromDate(D(2024, 5, 1) + EncodeTime(14, 30, 0, 0)));
        Date->SetModified(false);
        // ASSERT stops the loop once a calendar fails to open.
        ASSERT_TRUE(Open()) << c.Name;
        c.Press(Date->DateNavigator());
        TestKit::ProcessEvents();
        // Every row must leave the calendar closed.
        EXPECT_FALSE(Date->ListVisible()) << c.Name;
        EXPECT_EQ(DateText(Date->GetDate()), c.Date) << c.Name;
        EXPECT_EQ(Date->GetModified(), c.Modified) << c.Name;
    }
}

TEST_F(DateEditTest, PickingKeepsTheTimeOfTheShownValue) {
    ASSERT_TRUE(Open());
    TdxGridDatePopup* cal = Date->DateNavigator();
    // The calendar opens on the editor's own date, both selected and shown.
    EXPECT_EQ(DateText(cal->GetSelStart()), "1.5.2024");
    EXPECT_EQ(DateText(cal->GetFirstDate()), "1.5.2024");
    SaveFormWithPopup(Form, cal, "calendar_open.png");
    // Four steps right from 1 May give 5 May. The picked date keeps the value's 14:30, and focus
    // returns to the editor.
    for (int i = 0; i < 4; ++i) TestKit::Key(Qt::Key_Right);
    TestKit::Key(Qt::Key_Return);
    TestKit::ProcessEvents();
    EXPECT_FALSE(Date->ListVisible());
    EXPECT_NEAR(Date->GetDate(), D(2024, 5, 5) + EncodeTime(14, 30, 0, 0), 1e-9);
    EXPECT_TRUE(Date->GetModified());
    EXPECT_TRUE(Date->Focused());

    // With SaveTime off, one step from 5 May gives 6 May at midnight.
    Date->SetSaveTime(false);
    ASSERT_TRUE(Open());
    TestKit::Key(Qt::Key_Right);
    TestKit::Key(Qt::Key_Return);
    TestKit::ProcessEvents();
    EXPECT_EQ(Date->GetDate(), D(2024, 5, 6));
}

TEST_F(DateEditTest, ACalendarOnAnotherRowNeverCarriesTheFormerTime) {
    ASSERT_TRUE(Open());
    TestKit::Key(Qt::Key_Escape);
    TestKit::ProcessEvents();
    // The host moves the editor to a row without a date.
    Date->SetEditValue(Variant::Null());
    // Once the row has no date, the drop-down date is null and no longer the former 1 May 14:30.
    EXPECT_EQ(Date->DateDropDown(), NullDate);
    ASSERT_TRUE(Open());
    // With no date, the calendar opens on the pinned today.
    EXPECT_EQ(DateText(Date->DateNavigator()->GetSelStart()), "14.2.2024") << "today, not the former row's date";
    TestKit::Key(Qt::Key_Return);
    TestKit::ProcessEvents();
    // Enter picks exactly 14 February with no time part.
    EXPECT_EQ(Date->GetDate(), D(2024, 2, 14)) << "no time of another record";
}

TEST_F(DateEditTest, ClearInTheCalendarEmptiesTheDate) {
    ASSERT_TRUE(Open());
    TdxGridDatePopup* cal = Date->DateNavigator();
    ASSERT_TRUE(cal->GetShowClearButton());
    const TRect r = cal->ClearButtonRect();
    // The click goes to the middle of the Clear button.
    TestKit::Click(cal, Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    TestKit::ProcessEvents();
    EXPECT_FALSE(Date->ListVisible());
    EXPECT_EQ(Date->GetDate(), NullDate);
    EXPECT_EQ(Date->GetText(), "");
}

TEST_F(DateEditTest, AReadOnlyEditorDoesNotOpen) {
    Date->SetReadOnly(true);
    // F4 on a read-only editor shows no calendar.
    EXPECT_FALSE(Open());
}

}  // namespace

// A change of the system's date settings reaches a date editor that edits through the
// locale's mask: the mask follows the new short date format, and the calendar's first day of
// the week is read again.
TEST_F(DateEditTest, ASystemSettingsChangeRenewsTheLocaleMask) {
    Date->SetUseEditMask(true);
    Date->SetEditValue(Variant::FromDate(D(2024, 5, 1)));
    // The mask as built from the current short date format.
    const std::string before = Date->GetEditMask();
    EXPECT_EQ(before, "!99.99.9999;1; ");
    FormatSettings().ShortDateFormat = "yyyy-MM-dd";
    // The separator is changed together with the format.
    FormatSettings().DateSeparator = U'-';
    // Changing the settings alone does not update the editor's mask.
    EXPECT_EQ(Date->GetEditMask(), before) << "nothing told it yet";
    QEvent change(QEvent::LocaleChange);
    // The locale-change event goes to the application, and processing events lets it reach the
    // editor, which rebuilds its mask from the new format.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    TestKit::ProcessEvents();
    EXPECT_EQ(Date->GetEditMask(), "!9999-99-99;1; ");
}

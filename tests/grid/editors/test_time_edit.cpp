// The time editor: the field of the caret, per-field steps that never leave the day, digit
// validity per position, the three formats, and the whole days kept across an edit.

#include "EditorsFixture.h"
#include "grid/editors/dxTimeEdit.h"
#include "platform/rtl/SysUtils.h"

using namespace gridtest;

namespace {

// dxTimeEditDatePart and dxTimeEditTimePart split a value into whole days and a time of day. For
// -1.25 the parts are -1 and 0.25, not -0.25.
TEST(TimeParts, DaysAndTimeOfDaySplitAValue) {
    const struct {
        TDateTime Value;
        TDateTime Date;
        TDateTime Time;
    } cases[] = {
        {45000.75, 45000, 0.75}, {0.5, 0, 0.5}, {2.0 - 1E-12, 2, 0},  // a hair below a day belongs to that day
        {-1.25, -1, 0.25},  // before the epoch the time counts forward from the day
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dxTimeEditDatePart(c.Value), c.Date) << c.Value;
        // The time part is a floating-point remainder, so it is compared to within 1E-9.
        EXPECT_NEAR(dxTimeEditTimePart(c.Value), c.Time, 1E-9) << c.Value;
    }
}

// Fixture with one in-place time editor, shown 120 by 20, in a container that allows modification
// and accepts characters.
class TimeEditTest : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        Container->CanModify = true;
        Container->CharValid = true;
        Time = new TdxInplaceTimeEdit(Container);
        Time->SetParent(Container);
        Time->ShowInRect(Rect(10, 10, 130, 30));
        TestKit::ProcessEvents();
    }
    std::string Shown() {
        std::string s;
        Time->GetEditText(s);
        return s;
    }
    // The shown text set as the host would, the caret on position caret.
    void Start(const char* text, int caret) {
        // StrToTime yields a day fraction with no whole days, so the editor starts with date part
        // 0.
        Time->SetEditValue(Variant(StrToTime(text)));
        Time->PlaceCaret(caret);
    }
    TdxInplaceTimeEdit* Time = nullptr;
};

// In "10:59:30", carets 0 to 2 belong to the hours, 3 to 5 to the minutes and 6 to 7 to the
// seconds. A caret just right of a field, at 2 or 5, still counts for that field.
TEST_F(TimeEditTest, TheCaretsFieldIsTheOneItStandsInOrJustLeft) {
    Start("10:59:30", 0);
    const struct {
        int Caret;
        char Field;
    } cases[] = {{0, 'H'}, {1, 'H'}, {2, 'H'}, {3, 'N'}, {4, 'N'}, {5, 'N'}, {6, 'S'}, {7, 'S'}};
    for (const auto& c : cases) {
        Time->SetSelection(c.Caret, c.Caret, false);
        EXPECT_EQ(Time->GetCaretField(), c.Field) << c.Caret;
    }
}

// Up and Down change the caret's field by one and carry into the next field: for example, 10:59:30
// at caret 3 becomes 11:00:30. A step that would pass 23:59:59 or fall below 00:00:00 is refused
// and leaves the caret where it was. A step that is taken puts the selection on the field's second
// digit.
TEST_F(TimeEditTest, StepsMoveTheCaretsFieldAndStayInsideTheDay) {
    struct Case {
        TdxTimeEditFormat Format;
        const char* Start;
        int Caret;
        WORD Key;
        const char* Shown;
        int SelStart;  // the field's second digit stays selected
    };
    for (const Case& c : {
             Case{tfHourMinSec, "10:59:30", 3, VK_UP, "11:00:30", 4},
             Case{tfHourMinSec, "10:59:30", 0, VK_UP, "11:59:30", 1},
             Case{tfHourMinSec, "10:59:59", 7, VK_UP, "11:00:00", 7},
             Case{tfHourMinSec, "23:59:59", 6, VK_UP, "23:59:59", 6},
             Case{tfHourMinSec, "23:10:00", 0, VK_UP, "23:10:00", 0},
             Case{tfHourMinSec, "00:00:00", 4, VK_DOWN, "00:00:00", 4},
             Case{tfHourMinSec, "01:00:00", 4, VK_DOWN, "00:59:00", 4},
             Case{tfHourMin, "10:59", 3, VK_UP, "11:00", 4},
             Case{tfHour, "07:00", 1, VK_DOWN, "06", 1},
         }) {
        Time->SetTimeEditFormat(c.Format);
        Start(c.Start, c.Caret);
        // Both key-down and key-up are sent, as for a real key press.
        Time->Perform(WM_KEYDOWN, c.Key);
        Time->Perform(WM_KEYUP, c.Key);
        EXPECT_EQ(Shown(), c.Shown) << c.Start << " at " << c.Caret;
        EXPECT_EQ(Time->GetSelStart(), c.SelStart) << c.Start << " at " << c.Caret;
    }
}

// A typed digit overwrites its position and is checked against it. The first hour digit allows 0
// to 2, the second allows 0 to 3 after a 2, and the tens of minutes and seconds allow 0 to 5. A
// refused character leaves the text unchanged and beeps once.
TEST_F(TimeEditTest, DigitsAreCheckedByTheirPosition) {
    struct Case {
        const char* Start;
        int Caret;
        const char* Typed;
        const char* Shown;
        int Beeps;
    };
    for (const Case& c : {
             Case{"10:00:00", 0, "3", "10:00:00", 1},
             Case{"10:00:00", 0, "2", "20:00:00", 0},
             Case{"20:00:00", 1, "4", "20:00:00", 1},
             Case{"20:00:00", 1, "3", "23:00:00", 0},
             Case{"10:00:00", 1, "9", "19:00:00", 0},
             Case{"10:00:00", 3, "6", "10:00:00", 1},
             Case{"10:00:00", 3, "5", "10:50:00", 0},
             Case{"10:00:00", 6, "7", "10:00:00", 1},
             Case{"10:00:00", 7, "9", "10:00:09", 0},
             Case{"10:00:00", 0, "a", "10:00:00", 1},
         }) {
        Start(c.Start, c.Caret);
        // Beeps belongs to the shared fixture and is zeroed so that each case counts only its own
        // beeps.
        Beeps = 0;
        Time->Perform(WM_CHAR, WPARAM(c.Typed[0]));
        EXPECT_EQ(Shown(), c.Shown) << c.Start << " at " << c.Caret << ": " << c.Typed;
        EXPECT_EQ(Beeps, c.Beeps) << c.Start << " at " << c.Caret << ": " << c.Typed;
    }
}

TEST_F(TimeEditTest, TheWholeDaysOfTheValueComeBackAfterAnEdit) {
    // 45000.75 shows 18:00:00 and keeps 45000 days. An Up on the hour makes the edit value 45000 +
    // 19/24, so the days are added back to the edited time.
    Time->SetEditValue(Variant(45000.75));
    EXPECT_EQ(Shown(), "18:00:00");
    EXPECT_EQ(Time->GetDatePart(), 45000);
    EXPECT_FALSE(Time->GetModified()) << "the host's value is no edit";
    Time->PlaceCaret(0);
    Time->Perform(WM_KEYDOWN, VK_UP);
    Time->Perform(WM_KEYUP, VK_UP);
    EXPECT_TRUE(Time->GetModified());
    Variant v;
    Time->GetEditValue(v);
    EXPECT_NEAR(v.AsDouble(), 45000 + 19.0 / 24, 1E-9);

    // Typed digits count too once validated.
    Time->PlaceCaret(3);
    // Typing '3' at position 3 sets the minutes to 30; after ValidateEdit the value reads 19:30:00
    // and still has 45000 days.
    Time->Perform(WM_CHAR, WPARAM('3'));
    Time->ValidateEdit();
    Time->GetEditValue(v);
    EXPECT_EQ(FormatDateTime("hh:nn:ss", v.AsDouble()), "19:30:00");
    EXPECT_EQ(dxTimeEditDatePart(v.AsDouble()), 45000);

    // Nothing at all reads as a currency zero; an empty value clears the days too.
    Time->SetEditValue(Variant::Null());
    // An empty value shows 00:00:00 and reads back as a currency-typed zero.
    EXPECT_EQ(Shown(), "00:00:00");
    Time->GetEditValue(v);
    EXPECT_EQ(v.VarType(), varCurrency);
    EXPECT_EQ(v.AsDouble(), 0);
}

TEST_F(TimeEditTest, AFractionOfTheLastSecondShowsThatSecondNotThePreviousRowsTime) {
    // Sound behaviour: the previous value must not survive a value in the day's last second.
    Time->SetEditValue(Variant(StrToTime("08:15:00")));
    // 86399.5 seconds into day 3 shows 23:59:59 on day 3, replacing the earlier 08:15:00 rather
    // than keeping it.
    Time->SetEditValue(Variant(3.0 + 86399.5 / 86400));
    EXPECT_EQ(Shown(), "23:59:59");
    EXPECT_EQ(Time->GetDatePart(), 3);
}

TEST_F(TimeEditTest, SetTimeNeedsTheHostsSetupOrAModifiableEditor) {
    // With CanModify false, SetTime changes nothing. Between BeginEditorSetup and EndEditorSetup
    // it sets 12:00:00. The value 1.5, beyond one day, is ignored, and the time stays 0.5.
    Container->CanModify = false;
    Time->SetTime(0.5);
    EXPECT_EQ(Shown(), "00:00:00");
    Container->BeginEditorSetup();
    Time->SetTime(0.5);
    Container->EndEditorSetup();
    EXPECT_EQ(Shown(), "12:00:00");
    EXPECT_EQ(Time->GetTime(), 0.5);
    Time->SetTime(1.5);  // outside a day: not set
    EXPECT_EQ(Time->GetTime(), 0.5);
}

TEST_F(TimeEditTest, TheFormatSetsTheMaskAndTheDisplayShowsTheLiterals) {
    // Each format has its own edit mask. Narrowing the format shortens the shown text, and with
    // hours only the value drops its minutes and seconds, so 09:41:07 becomes 09:00:00.
    Time->SetEditValue(Variant(StrToTime("09:41:07")));
    EXPECT_EQ(Time->GetEditMask(), "00:00:00;1;0");
    std::string display;
    Time->GetDisplayText(display);
    EXPECT_EQ(display, "09:41:07");
    Time->SetTimeEditFormat(tfHourMin);
    EXPECT_EQ(Time->GetEditMask(), "00:00;1;0");
    EXPECT_EQ(Shown(), "09:41");
    Time->SetTimeEditFormat(tfHour);
    EXPECT_EQ(Shown(), "09");
    EXPECT_EQ(Time->GetValue(), StrToTime("09:00:00"));
}

}  // namespace

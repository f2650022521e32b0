// Page control and tab sheets, tab control, status bar, tool bar, up-down, progress and track
// bars, date picker.
#include <gtest/gtest.h>

#include <QtWidgets/QDateEdit>

#include "platform/gui/Buttons.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Menus.h"
#include "platform/rtl/SysUtils.h"
#include "tests/platform/gui/FormsTestUtil.h"
#include "tests/common/Scratch.h"

using namespace TestKit;

namespace {

class ComCtrlsTest : public formstest::FormFixture {
protected:
    ComCtrlsTest() : FormFixture(500, 400) {}
    // The editor's page control: three sheets with an edit each.
    TPageControl* Pages() {
        // Each sheet's edit is appended to Edits in page order, so Edits[i] lies on page i; the
        // focus tests rely on that index.
        auto* pc = Add<TPageControl>(8, 10, 400, 300);
        for (const char* caption : {"Přední strana", "Zadní strana", "Nastavení tisku"}) {
            auto* sheet = new TTabSheet(Form);
            sheet->SetPageControl(pc);
            sheet->SetCaption(caption);
            Edits.push_back(Add<TEdit>(10, 10, 100, 22, sheet));
        }
        return pc;
    }
    // Filled only by Pages, so it stays empty in tests that never call it.
    std::vector<TEdit*> Edits;
};

TEST_F(ComCtrlsTest, FirstSheetShowsAndOnlyTheActiveOneIsVisible) {
    TPageControl* pc = Pages();
    ASSERT_EQ(pc->PageCount(), 3);
    // A freshly filled page control starts on the first sheet.
    EXPECT_EQ(pc->GetActivePageIndex(), 0);
    struct Case {
        int Index;
    };
    // Going 2, 1, 0 leaves a different page each time, so every page is both shown and hidden at
    // least once.
    for (const Case& c : {Case{2}, Case{1}, Case{0}}) {
        pc->SetActivePageIndex(c.Index);
        // Exactly one sheet is visible: the one whose index was just set.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pc->Pages(i)->GetVisible(), i == c.Index) << c.Index;
        EXPECT_EQ(pc->GetActivePage(), pc->Pages(c.Index));
    }
    // The loop ended on page 0, yet hidden sheet 1 still has the display rectangle as its bounds,
    // so sheets are laid out whether shown or not.
    EXPECT_EQ(pc->Pages(1)->GetBoundsRect(), pc->DisplayRect());
}

TEST_F(ComCtrlsTest, ChangesByCodeFireNoEventsChangesByTheUserDo) {
    TPageControl* pc = Pages();
    std::vector<std::string> log;
    bool allow = true;
    // OnChanging logs the index before the switch and lets the test allow or refuse it through
    // `a`.
    pc->OnChanging = [&](TObject*, bool& a) {
        log.push_back("changing " + std::to_string(pc->GetActivePageIndex()));
        a = allow;
    };
    pc->OnChange = [&](TObject*) { log.push_back("change " + std::to_string(pc->GetActivePageIndex())); };
    // A change by code goes past both handlers, which is why the log is still empty.
    pc->SetActivePageIndex(1);
    EXPECT_TRUE(log.empty());
    ShowAndActivate(Form);
    const TRect tab = pc->TabRect(2);
    // A point 5 pixels inside tab 2's rectangle, so the click lands on that tab rather than on its
    // edge.
    TestKit::Click(pc, Point(tab.Left + 5, tab.Top + 5));
    ProcessEvents();
    // OnChanging sees the old index 1, and OnChange sees the new index 2.
    EXPECT_EQ(log, (std::vector<std::string>{"changing 1", "change 2"}));
    allow = false;  // OnChanging refuses
    const TRect first = pc->TabRect(0);
    TestKit::Click(pc, Point(first.Left + 5, first.Top + 5));
    ProcessEvents();
    // With OnChanging refusing, the click on tab 0 leaves page 2 active.
    EXPECT_EQ(pc->GetActivePageIndex(), 2);
}

TEST_F(ComCtrlsTest, CtrlTabPagesThroughTheTabsFromInsideAPage) {
    TPageControl* pc = Pages();
    ShowAndActivate(Form);
    // The focus starts in page 0's edit, so Ctrl+Tab is pressed from inside a page rather than on
    // the tabs.
    Edits[0]->SetFocus();
    ProcessEvents();
    struct Case {
        Qt::KeyboardModifiers Mods;
        int Page;
    };
    // From page 0: forward to 1, to 2, past the last back to 0, then Ctrl+Shift+Tab from 0
    // backwards to 2.
    const Case cases[] = {
        {Qt::ControlModifier, 1},
        {Qt::ControlModifier, 2},
        {Qt::ControlModifier, 0},  // wraps
        {Qt::ControlModifier | Qt::ShiftModifier, 2},
    };
    for (const Case& c : cases) {
        Key(Qt::Key_Tab, c.Mods);
        ProcessEvents();
        EXPECT_EQ(pc->GetActivePageIndex(), c.Page);
        // The focus left the hidden page for the shown one.
        EXPECT_TRUE(Edits[size_t(c.Page)]->Focused()) << c.Page;
    }
    Key(Qt::Key_Tab);  // plain Tab still moves the focus, not the page
    ProcessEvents();
    EXPECT_EQ(pc->GetActivePageIndex(), 2);
}

// With the page control itself focused, Right and Left step the active page by one in each
// direction.
TEST_F(ComCtrlsTest, ArrowsMoveTheTabWhileThePageControlHasTheFocus) {
    TPageControl* pc = Pages();
    ShowAndActivate(Form);
    pc->SetFocus();
    ProcessEvents();
    Key(Qt::Key_Right);
    ProcessEvents();
    EXPECT_EQ(pc->GetActivePageIndex(), 1);
    Key(Qt::Key_Left);
    ProcessEvents();
    EXPECT_EQ(pc->GetActivePageIndex(), 0);
}

TEST_F(ComCtrlsTest, HiddenTabsAndRemovedPagesLeaveTheRest) {
    TPageControl* pc = Pages();
    pc->SetActivePageIndex(1);
    // After page 1's tab is hidden, page 2's tab moves up to index 1 because hidden tabs are not
    // counted.
    pc->Pages(1)->SetTabVisible(false);  // the shown page's tab goes: the next one shows
    EXPECT_EQ(pc->GetActivePageIndex(), 2);
    EXPECT_EQ(pc->Pages(2)->TabIndex(), 1);
    pc->Pages(1)->SetTabVisible(true);
    // Page 0 moves to the end, so the order becomes Zadní strana, Nastavení tisku, Přední strana.
    pc->Pages(0)->SetPageIndex(2);  // reorder
    EXPECT_EQ(pc->Pages(2)->GetCaption(), "Přední strana");
    TTabSheet* active = pc->GetActivePage();
    // Deleting the active sheet leaves two pages, and one of the remaining sheets becomes active
    // and is shown.
    delete active;
    EXPECT_EQ(pc->PageCount(), 2);
    EXPECT_NE(pc->GetActivePage(), nullptr);
    EXPECT_TRUE(pc->GetActivePage()->GetVisible());
}

TEST_F(ComCtrlsTest, PageControlLoadedWithoutActivePageShowsTheFirst) {
    auto* pc = new TPageControl(Form);
    // While the control is loading, attached sheets do not pick an active page, which is why it is
    // still null before Loaded.
    pc->BeginLoading();
    pc->SetParent(Form);
    auto* a = new TTabSheet(Form);
    a->SetPageControl(pc);
    auto* b = new TTabSheet(Form);
    b->SetPageControl(pc);
    EXPECT_EQ(pc->GetActivePage(), nullptr);
    pc->Loaded();
    // Loaded picks the first sheet and keeps the other one hidden.
    EXPECT_EQ(pc->GetActivePage(), a);
    EXPECT_FALSE(b->GetVisible());
}

TEST_F(ComCtrlsTest, TabControlKeepsAnIndexIntoItsTabs) {
    auto* tc = Add<TTabControl>(10, 10, 300, 100);
    tc->GetTabs()->Add("Jedna");
    tc->GetTabs()->Add("Dvě");
    // The first tab added becomes the selected one.
    EXPECT_EQ(tc->GetTabIndex(), 0);
    tc->SetTabIndex(1);
    // Deleting the selected last tab moves the index down to 0, the only one left.
    tc->GetTabs()->Delete(1);
    EXPECT_EQ(tc->GetTabIndex(), 0);
    // A point 2 pixels inside tab 0 maps back to index 0.
    EXPECT_EQ(tc->IndexOfTabAt(tc->TabRect(0).Left + 2, tc->TabRect(0).Top + 2), 0);
}

TEST_F(ComCtrlsTest, StatusBarPanelsLieSideBySideAndShowTheirText) {
    auto* sb = Add<TStatusBar>(0, 0, 300, 20);
    TStatusPanel* first = sb->GetPanels()->Add();
    first->SetWidth(120);
    first->SetText("Záznam 1 z 12");
    sb->GetPanels()->Add()->SetText("Připraven");
    // The status bar aligns to the bottom by default, so its bottom edge meets the form's client
    // height.
    EXPECT_EQ(sb->GetAlign(), alBottom);
    EXPECT_EQ(sb->GetTop() + sb->GetHeight(), Form->GetClientHeight());
    EXPECT_EQ(sb->PanelRect(0).Left, 0);
    EXPECT_EQ(sb->PanelRect(0).Right, 120);
    // The second panel starts at 122, the first panel's right edge of 120 plus 2.
    EXPECT_EQ(sb->PanelRect(1).Left, 122);
    // The last panel has no width set and runs to the bar's right edge.
    EXPECT_EQ(sb->PanelRect(1).Right, sb->GetClientWidth());  // the last one takes the rest
    ShowAndActivate(Form);
    // Grabs the bar and looks for any pixel darker than gray 80 inside the rectangle, kept 3
    // pixels from the sides and 2 from the top and bottom to skip the borders; a dark pixel is
    // taken as drawn text.
    auto darkIn = [&](TRect r) {
        const QImage img = Grab(sb);
        for (int x = r.Left + 3; x < r.Right - 3; ++x)
            for (int y = r.Top + 2; y < r.Bottom - 2; ++y)
                if (qGray(img.pixel(x, y)) < 80) return true;
        return false;
    };
    EXPECT_TRUE(darkIn(sb->PanelRect(0)));
    first->SetText("");
    ProcessEvents();
    // With the first panel's text cleared, no dark pixels remain in it.
    EXPECT_FALSE(darkIn(sb->PanelRect(0)));
    sb->SetSimpleText("Ukládám…");  // one panel over the whole bar
    // In simple mode a single panel spans the full client width and shows SimpleText instead of
    // the panels.
    sb->SetSimplePanel(true);
    EXPECT_EQ(sb->PanelRect(0).Width(), sb->GetClientWidth());
    ProcessEvents();
    EXPECT_TRUE(darkIn(sb->PanelRect(0)));
}

TEST_F(ComCtrlsTest, ToolButtonsLineUpAndGroupedChecksExcludeEachOther) {
    auto* tb = Add<TToolBar>(0, 0, 90, 29);
    tb->SetAlign(alNone);  // at the top it would be as wide as the form
    tb->SetWidth(90);
    tb->SetButtonWidth(30);
    // Every button gets the form as owner and the tool bar as parent, and each one is grouped,
    // separators included.
    auto add = [&](TToolButtonStyle style) {
        auto* b = new TToolButton(Form);
        b->SetParent(tb);
        b->SetStyle(style);
        b->SetGrouped(true);
        return b;
    };
    TToolButton* a = add(tbsCheck);
    TToolButton* b = add(tbsCheck);
    TToolButton* sep = add(tbsSeparator);
    TToolButton* c = add(tbsCheck);
    tb->ArrangeButtons();
    EXPECT_EQ(a->GetLeft(), 0);
    EXPECT_EQ(b->GetLeft(), 30);
    // Buttons a and b take 0 to 60 and the 8 pixel separator takes 60 to 68.
    EXPECT_EQ(sep->GetWidth(), 8);
    EXPECT_EQ(c->GetTop(), a->GetTop() + tb->GetButtonHeight());  // 68 + 30 > 90: wrapped
    tb->SetAutoSize(true);
    // Autosize fits two button rows plus 2 pixels above and 2 below.
    EXPECT_EQ(tb->GetHeight(), 2 + 2 * tb->GetButtonHeight() + 2);
    a->SetCaption("Vysvědčení");
    tb->SetShowCaptions(true);  // a caption wider than ButtonWidth widens its button
    EXPECT_GT(a->GetWidth(), 30);
    tb->SetShowCaptions(false);
    a->Click();
    // Clicking a and then c puts both down, because the separator splits the buttons into two
    // groups.
    c->Click();
    EXPECT_TRUE(a->GetDown());
    b->Click();
    EXPECT_TRUE(b->GetDown());
    // Clicking b releases a, its neighbour within the same group.
    EXPECT_FALSE(a->GetDown());
    EXPECT_TRUE(c->GetDown());  // beyond the separator
    b->SetEnabled(false);  // a disabled button comes up
    // Disabling a button that is down brings it up.
    EXPECT_FALSE(b->GetDown());
}

// The bars' shared range: a bound that passes the other keeps the position between the two
// (up-down, progress bar), or pushes the other bound along (track bar, Ordered).
TEST(Range, BoundsThatCrossAndBoundsThatPush) {
    struct Case {
        const char* What;
        bool Ordered;
        int Min, Max, Position;
        int ExpectedMin, ExpectedMax, ExpectedPosition;
        // Moved holds what SetPosition returns; a clamped request can still return false, as in
        // "below", where -3 ends at 0.
        bool Moved;
    };
    // Unordered crossed bounds stay as given, and the position lands between them: 70 becomes 50,
    // the larger one, and 5 becomes 10, the smaller one. When ordered, Max 10 under Min 50 pulls
    // Min to 10, so 70 ends at 10.
    const Case cases[] = {
        {"inside", false, 0, 100, 40, 0, 100, 40, true},
        {"above", false, 0, 100, 140, 0, 100, 100, true},
        {"below", false, 0, 100, -3, 0, 100, 0, false},
        {"crossed bounds clamp between them", false, 50, 10, 70, 50, 10, 50, false},
        {"crossed bounds, below both", false, 50, 10, 5, 50, 10, 10, true},
        {"ordered: Max below Min pulls Min down", true, 50, 10, 70, 10, 10, 10, false},
        {"ordered: inside", true, 5, 20, 12, 5, 20, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TRange r;
        r.Ordered = c.Ordered;
        r.SetMin(c.Min);
        r.SetMax(c.Max);
        EXPECT_EQ(r.SetPosition(c.Position), c.Moved);
        EXPECT_EQ(r.Min, c.ExpectedMin);
        EXPECT_EQ(r.Max, c.ExpectedMax);
        EXPECT_EQ(r.Position, c.ExpectedPosition);
    }
    // Position 8 in the range 0 to 10: lowering Max to 5 clamps the position to 5 and returns
    // true; raising Min to 2 leaves 5 inside 2 to 5 and returns false.
    TRange r{0, 10, 8, true};
    EXPECT_TRUE(r.SetMax(5)) << "a bound that moves the position says so";
    EXPECT_EQ(r.Position, 5);
    EXPECT_FALSE(r.SetMin(2));
}

TEST_F(ComCtrlsTest, UpDownStepsItsAssociate) {
    auto* e = Add<TEdit>(10, 10, 60, 22);
    auto* ud = Add<TUpDown>(0, 0, 17, 10);
    ud->SetMin(1);
    ud->SetMax(3);
    // Linking the edit moves the up-down to the edit's right edge, 10 + 60 = 70, and takes the
    // edit's height of 22. The edit's text becomes the position, here Min 1.
    ud->SetAssociate(e);
    EXPECT_EQ(ud->GetLeft(), 70);
    EXPECT_EQ(ud->GetHeight(), 22);
    EXPECT_EQ(e->GetText(), "1");
    std::vector<TUDBtnType> clicks;
    ud->OnClickButton = [&](TObject*, TUDBtnType b) { clicks.push_back(b); };
    struct Case {
        bool Wrap;
        TUDBtnType Button;
        int Position;
    };
    // Starting from 1: two steps to 3, a third step stays at the maximum 3, with wrap on Next goes
    // to 1, and Prev from 1 wraps to 3.
    const Case cases[] = {
        {false, btNext, 2}, {false, btNext, 3}, {false, btNext, 3}, {true, btNext, 1}, {true, btPrev, 3}};
    for (const Case& c : cases) {
        ud->SetWrap(c.Wrap);
        ud->Step(c.Button);
        EXPECT_EQ(ud->GetPosition(), c.Position);
        EXPECT_EQ(e->GetText(), std::to_string(c.Position));
    }
    // Every Step fires OnClickButton, including the one that left the position at 3.
    EXPECT_EQ(clicks.size(), 5u);
    ShowAndActivate(Form);
    // In a control 22 pixels high, y 18 is in the lower half, so the position goes down from 3 to
    // 2.
    TestKit::Click(ud, Point(5, 18));  // lower half: down
    ProcessEvents();
    EXPECT_EQ(ud->GetPosition(), 2);
}

TEST_F(ComCtrlsTest, ProgressBarStaysInRangeAndWrapsOnStep) {
    auto* p = Add<TProgressBar>(10, 10, 100, 16);
    struct Case {
        int Set;
        int Expected;
    };
    // Requests outside the range are clamped to 0 and 100, the range set up here.
    for (const Case& c : {Case{50, 50}, Case{150, 100}, Case{-5, 0}}) {
        p->SetPosition(c.Set);
        EXPECT_EQ(p->GetPosition(), c.Expected);
    }
    p->SetPosition(95);
    p->StepIt();
    // From 95, StepIt goes past the maximum and comes round to 5 instead of stopping at 100.
    EXPECT_EQ(p->GetPosition(), 5);
}

TEST_F(ComCtrlsTest, TrackBarReportsChanges) {
    auto* t = Add<TTrackBar>(10, 10, 150, 40);
    int changes = 0;
    t->OnChange = [&](TObject*) { ++changes; };
    // Changes are counted from before SetMax; only SetPosition fires, clamped from 25 to 20.
    // Unlike the page control, a change by code is reported here.
    t->SetMax(20);
    t->SetPosition(25);
    EXPECT_EQ(t->GetPosition(), 20);
    EXPECT_EQ(changes, 1);
    ShowAndActivate(Form);
    t->SetFocus();
    ProcessEvents();
    // Left with the focus on the track bar lowers the position by one and fires a second change.
    Key(Qt::Key_Left);
    ProcessEvents();
    EXPECT_EQ(t->GetPosition(), 19);
    EXPECT_EQ(changes, 2);
}

// A window in the program's style, Czech captions: saved for a look.
TEST_F(ComCtrlsTest, ScreenshotOfPanelButtonsPagesAndStatusBar) {
    Form->SetCaption("Program pro tisk vysvědčení KAROMIL");
    Form->SetBounds(0, 0, 640, 420);
    Form->SetColor(TColor(8710014));
    auto* top = Add<TPanel>(0, 0, 10, 50);
    top->SetAlign(alTop);
    top->SetColor(TColor(9039870));
    top->SetCaption("Základní škola Žďár nad Sázavou – přehled vysvědčení");
    top->GetFont()->SetStyle({fsBold});
    auto* bar = Add<TPanel>(0, 0, 10, 44);
    bar->SetAlign(alTop);
    bar->SetBevelOuter(bvNone);
    // One glyph drawn here is handed to all five buttons; the unique_ptr keeps it until the test
    // ends.
    auto glyph = std::make_unique<TBitmap>(16, 16);
    glyph->Canvas()->Brush()->SetColor(clFuchsia);
    glyph->Canvas()->FillRect(Rect(0, 0, 16, 16));
    glyph->Canvas()->Brush()->SetColor(clNavy);
    glyph->Canvas()->FillRect(Rect(3, 2, 13, 14));
    glyph->Canvas()->Brush()->SetColor(clWhite);
    glyph->Canvas()->FillRect(Rect(5, 4, 11, 7));
    int x = 6;
    for (const char* caption : {"Nové", "Oprava", "Kopie", "Smazat", "Tisk"}) {
        auto* b = Add<TBitBtn>(x, 7, 92, 30, bar);
        b->SetCaption(caption);
        b->SetGlyph(glyph.get());
        // Each button is 92 wide with a 6 pixel gap, and the speed button follows 6 pixels after
        // the last one.
        x += 98;
    }
    auto* sp = Add<TSpeedButton>(x + 6, 9, 26, 26, bar);
    sp->SetCaption("?");
    sp->SetFlat(true);
    auto* status = Add<TStatusBar>(0, 0, 10, 22);
    status->GetPanels()->Add()->SetText("Záznam 3 z 27");
    status->GetPanels()->Items(0)->SetWidth(140);
    status->GetPanels()->Add()->SetText("Připraven – žádné změny k uložení");
    auto* pc = Add<TPageControl>(8, 104, 620, 230);
    for (const char* caption : {"Přední strana", "Zadní strana"}) {
        auto* sheet = new TTabSheet(Form);
        sheet->SetPageControl(pc);
        sheet->SetCaption(caption);
    }
    TTabSheet* front = pc->Pages(0);
    auto* l = Add<TLabel>(12, 12, 0, 0, front);
    l->SetCaption("Jméno žáka:");
    auto* e = Add<TEdit>(110, 9, 220, 22, front);
    e->SetText("Čeněk Řehoř Šťastný");
    auto* bevel = Add<TBevel>(12, 44, 580, 4, front);
    bevel->SetShape(bsTopLine);
    auto* sh = Add<TShape>(12, 60, 40, 40, front);
    sh->SetShape(stCircle);
    sh->GetBrush()->SetColor(clYellow);
    auto* g = Add<TRadioGroup>(70, 56, 250, 80, front);
    g->SetCaption("Vyberte pololetí pro tisk");
    g->GetItems()->Add("První pololetí");
    g->GetItems()->Add("Druhé pololetí");
    g->SetItemIndex(0);
    auto* prog = Add<TProgressBar>(340, 60, 250, 18, front);
    prog->SetPosition(65);
    auto* ok = Add<TBitBtn>(430, 350, 90, 30);
    ok->SetKind(bkOK);
    auto* cancel = Add<TBitBtn>(530, 350, 90, 30);
    cancel->SetKind(bkCancel);
    ShowAndActivate(Form);
    ProcessEvents();
    const QImage img = Grab(Form);
    ASSERT_FALSE(img.isNull());
    // The grab is saved to the path ShotPath builds for this name.
    EXPECT_TRUE(img.save(QString::fromStdString(scratch::ShotPath("karomil_forms2.png"))));
    // The first page shows; the second one's tab is there but its page is hidden.
    EXPECT_TRUE(front->GetVisible());
    EXPECT_FALSE(pc->Pages(1)->GetVisible());
    const QImage panel = Grab(top);
    // Masking with 0xFFFFFF compares only the RGB bits and drops alpha; the corner pixel is the
    // raised bevel's highlight and (3,3) shows the panel's own colour.
    EXPECT_EQ(panel.pixelColor(0, 0).rgb() & 0xFFFFFF, ToQColor(clBtnHighlight).rgb() & 0xFFFFFF);  // raised
    EXPECT_EQ(panel.pixelColor(3, 3).rgb() & 0xFFFFFF, ToQColor(TColor(9039870)).rgb() & 0xFFFFFF);
}

}  // namespace

// --- date picker -----------------------------------------------------------------------------

namespace {

TEST_F(ComCtrlsTest, DatePickerShowsTheDateInTheChosenFormat) {
    auto* picker = Add<TDateTimePicker>(8, 8, 200, 21);
    int changes = 0;
    picker->OnChange = [&](TObject*) { ++changes; };
    const TDateTime day = EncodeDate(2024, 5, 5);
    // The 0.75 is a fraction of a day, so GetDate gives back the whole day alone.
    picker->SetDate(day + 0.75);  // the time of day is dropped
    EXPECT_EQ(picker->GetDate(), day);
    // The text shown is read from the underlying QDateEdit.
    auto* edit = static_cast<QDateEdit*>(picker->Widget());
    // The formats of the format settings, with the month in the form the date needs.
    struct Case {
        TDTDateFormat Format;
        std::string Shown;
    };
    // The short format shows day and month with no leading zeros; the long one spells out the
    // month in the form the date needs.
    for (const Case& c : {Case{dfShort, "5.5.2024"}, Case{dfLong, "5. května 2024"}}) {
        picker->SetDateFormat(c.Format);
        EXPECT_EQ(edit->text().toStdString(), c.Shown) << c.Format;
    }
    EXPECT_EQ(changes, 0);  // changes by code fire nothing
}

TEST_F(ComCtrlsTest, DatePickerReportsTheUsersChange) {
    auto* picker = Add<TDateTimePicker>(8, 8, 200, 21);
    picker->SetDate(EncodeDate(2024, 5, 5));
    std::vector<TDateTime> seen;
    // The handler reads the date from the sender, so it records the value as it is when the event
    // fires.
    picker->OnChange = [&](TObject* s) { seen.push_back(static_cast<TDateTimePicker*>(s)->GetDate()); };
    ShowAndActivate(Form);
    picker->SetFocus();
    ProcessEvents();
    Key(Qt::Key_Up);  // the day goes up
    // One Up press gives exactly one change, carrying the new day.
    EXPECT_EQ(seen, (std::vector<TDateTime>{EncodeDate(2024, 5, 6)}));
    EXPECT_EQ(picker->GetDate(), EncodeDate(2024, 5, 6));
}

TEST(QtDateFormatTest, MapsTheClassLibraryLetters) {
    struct Case {
        const char* Format;
        const char* Qt;
    };
    // mm and mmmm become Qt's MM and MMMM, d and yyyy pass unchanged, and a double-quoted literal
    // becomes single-quoted.
    const Case cases[] = {
        {"d.M.yyyy", "d.M.yyyy"},
        {"d. mmmm yyyy", "d. MMMM yyyy"},
        {"dd/mm/yy", "dd/MM/yy"},
        {"\"den\" d", "'den' d"},
    };
    for (const Case& c : cases) EXPECT_EQ(QtDateFormat(c.Format), c.Qt) << c.Format;
}

}  // namespace

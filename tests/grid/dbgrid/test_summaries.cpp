// Summaries: the format table, summary groups, accumulation in group rows, group footers and
// the grand footer, Null values and averages over nothing.

#include "grid/dbgrid/dxDBGridSummary.h"
#include "tests/grid/dbgrid/DBGridFixture.h"

using namespace dbgtest;

namespace {
// Format settings pinned: a point for decimals, day.month.year dates.
TFormatSettings Pinned() {
    // Starts from the Czech settings and overrides only the separators and the short date format,
    // so every expected text below depends on these fields alone.
    TFormatSettings fs = TFormatSettings::Czech();
    fs.DecimalSeparator = '.';
    fs.ThousandSeparator = ' ';
    fs.DateSeparator = '.';
    // Neither day nor month is padded, so 30 June 2026 prints as "30.6.2026", the form the table
    // and the footers expect.
    fs.ShortDateFormat = "d.M.yyyy";
    return fs;
}
}  // namespace

// Each case passes Pinned() directly, so this table never touches the global format settings. Read
// off the rows: without Plain a value comes as "(TYPE=value)"; with Plain, SUM and COUNT print the
// bare number while MIN, MAX and AVG keep "TYPE=" but lose the parentheses. A Format such as
// "Poslední: " comes before the date, a pattern like "0.0 bodu" rounds 7.25 to "7.3 bodu", and
// cstNone gives an empty text.
TEST(SummaryFormat, Table) {
    const TDateTime date = EncodeDate(2026, 6, 30);
    struct Case {
        TdxSummaryType Type;
        const char* Format;
        TFieldType FieldType;
        double Value;
        bool Plain;
        const char* Expected;
    };
    const Case cases[] = {
        {cstSum, "", ftFloat, 12.5, false, "(SUM=12.50)"},
        {cstSum, "", ftFloat, -12.5, false, "(SUM=-12.50)"},
        {cstSum, "", ftFloat, 12.5, true, "12.50"},
        {cstSum, "", ftFloat, -12.5, true, "-12.50"},
        {cstCount, "", ftFloat, 12, false, "(COUNT=12)"},
        {cstCount, "", ftFloat, 12, true, "12"},
        {cstCount, "", ftDate, 12, false, "(COUNT=12)"},  // a count is never a date
        {cstMin, "", ftFloat, 1, false, "(MIN=1.00)"},
        {cstMax, "", ftFloat, 4, true, "MAX=4.00"},
        {cstAvg, "", ftFloat, 2.125, true, "AVG=2.13"},
        {cstMin, "", ftDate, date, false, "(MIN=30.6.2026)"},
        {cstMin, "", ftDate, date, true, "MIN=30.6.2026"},
        {cstMax, "Poslední: ", ftDate, date, false, "Poslední: 30.6.2026"},  // the user's text, then the date
        {cstSum, "0.0 bodu", ftFloat, 7.25, true, "7.3 bodu"},
        {cstNone, "", ftFloat, 5, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        EXPECT_EQ(
            TCustomdxDBGrid::FormatSummaryValue(c.Type, c.Format, c.FieldType, c.Value, c.Plain, Pinned()), c.Expected);
    }
}

// An empty name and an exact duplicate both throw, but a name differing only in letter case is
// accepted. Only one group is the default: marking b clears the flag on a.
TEST_F(DBGridFixture, SummaryGroupNamesAreCheckedAndOneGroupIsTheDefault) {
    TdxDBGridSummaryGroups* groups = Grid->SummaryGroups();
    TdxDBGridSummaryGroup* a = groups->Add();
    TdxDBGridSummaryGroup* b = groups->Add();
    a->SetName("Body");
    // If SetName returns without throwing, FAIL ends the test; otherwise the catch checks the
    // exception's exact message.
    try {
        b->SetName("");
        FAIL() << "an empty name was taken";
    } catch (const EInvaliddxTreeListOperation& e) {
        EXPECT_STREQ(e.what(), "Invalidate group name!");
    }
    try {
        b->SetName("Body");
        FAIL() << "a duplicate name was taken";
    } catch (const EInvaliddxTreeListOperation& e) {
        EXPECT_STREQ(e.what(), "Invalidate group name: duplicate!");
    }
    b->SetName("body");  // letter case makes another name
    EXPECT_EQ(b->GetName(), "body");
    a->SetDefaultGroup(true);
    b->SetDefaultGroup(true);
    EXPECT_FALSE(a->GetDefaultGroup());
    EXPECT_EQ(groups->GetDefaultGroup(), b);
}

namespace {
// Swaps the global format settings for Pinned() around every test, so group rows and footers,
// which format through the global settings, give the pinned texts.
class SummaryTest : public DBGridFixture {
protected:
    void SetUp() override {
        DBGridFixture::SetUp();
        // The old settings are saved before they are overwritten, and TearDown restores them
        // before the base fixture tears down.
        saved = FormatSettings();
        FormatSettings() = Pinned();
    }
    void TearDown() override {
        FormatSettings() = saved;
        DBGridFixture::TearDown();
    }
    TFormatSettings saved;

    TdxDBTreeListColumn* Body() { return Grid->ColumnByFieldName("Body"); }
    // Cards grouped by class, Body summed in the group rows and in the footer.
    void OpenGroupedWithBody(const std::vector<Card>& cards) {
        Fill(cards);
        Col("Jmeno");
        Col("Trida");
        Col("Body");
        Grid->ColumnByFieldName("Trida")->SummaryField = "Body";
        Grid->ColumnByFieldName("Trida")->SetSummaryType(cstSum);
        OpenLoadAll();
        Grid->ColumnByFieldName("Trida")->SetGroupIndex(0);
    }
    std::string GroupText(int i) {
        std::string s;
        // Once grouped, Items(i) is the i-th root group row, and column 0 holds that group's
        // caption together with its summaries.
        Grid->GetNodeString(Grid->Items(i), 0, s);
        return s;
    }
    std::string Footer(TdxDBTreeListColumn* c) {
        std::string s;
        // A null node asks for the grand footer rather than a group's row footer.
        Grid->GetFooterText(nullptr, c->GetIndex(), s);
        return s;
    }
};
}  // namespace

// The five cards sum to 3.50 in 1.A and 5.00 in 2.A, which leaves 3.25 for 1.B and 11.75 overall.
// The group row uses the bracketed form, while the footer's plain sum shows the bare number.
TEST_F(SummaryTest, GroupRowsCarryTheirSumAndTheFooterTheTotal) {
    OpenGroupedWithBody(FiveCards());
    Body()->SetSummaryFooterType(cstSum);
    Grid->FullReload();
    ASSERT_EQ(RootGroups(), (std::vector<std::string>{"1.A", "1.B", "2.A"}));
    EXPECT_EQ(GroupText(0), "Trida : 1.A (SUM=3.50) ");
    EXPECT_EQ(GroupText(2), "Trida : 2.A (SUM=5.00) ");
    EXPECT_EQ(Footer(Body()), "11.75");
}

TEST_F(SummaryTest, NullValuesTakeNoPartAndAnAverageOfNothingStaysZero) {
    // Sound: a blank cell is not 0 in MIN, MAX and AVG.
    auto cards = FiveCards();
    // The sixth card is stored with 0 and then cleared through the dataset, so its Body becomes
    // Null rather than zero.
    cards.push_back({6, "Nový Petr", "1.A", 0, ""});
    OpenGroupedWithBody(cards);
    ASSERT_TRUE(DS->Locate("ID", Variant(6), {}));
    DS->Edit();
    DS->FieldByName("Body")->Clear();
    DS->Post();
    struct Case {
        TdxSummaryType Type;
        const char* Footer;
    };
    const Case cases[] = {
        {cstMin, "MIN=1.00"},
        {cstMax, "MAX=4.00"},
        {cstAvg, "AVG=2.35"},  // 11.75 over the five values, not over six records
        {cstCount, "6"},
        {cstSum, "11.75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Footer);
        Body()->SetSummaryFooterType(c.Type);
        Grid->FullReload();
        EXPECT_EQ(Footer(Body()), c.Footer);
    }
    // With the table emptied there is nothing to average, and the footer still shows 0.00 instead
    // of failing.
    Body()->SetSummaryFooterType(cstAvg);
    DS->EmptyTable();
    Grid->FullReload();
    EXPECT_EQ(Footer(Body()), "AVG=0.00");
}

TEST_F(SummaryTest, GroupItemsAreListedWithTheSeparatorAndShownInGroupFooters) {
    OpenGroupedWithBody(FiveCards());
    TdxDBTreeListColumn* trida = Grid->ColumnByFieldName("Trida");
    // Trida's own summary is switched off, so the group row shows only the items of the summary
    // group.
    trida->SetSummaryType(cstNone);
    TdxDBGridSummaryGroup* group = Grid->SummaryGroups()->Add();
    group->SetName("Body");
    group->BeginSummaryText = "[";
    group->EndSummaryText = "]";
    auto add = [&](TdxSummaryType type, const std::string& column) {
        TdxDBGridSummaryItem* item = group->SummaryItems()->Add();
        item->SetSummaryField("Body");
        item->SetSummaryType(type);
        item->SetColumnName(column);
    };
    add(cstCount, "");
    add(cstNone, "");  // nothing, and no separator
    add(cstMax, "");
    // Only this item names a column, so it goes to the group footer. The three items without a
    // column are listed in the row text, between the brackets and separated by ", ".
    add(cstSum, Body()->GetName());  // in the group footer under Body
    trida->SummaryGroupName = "body";  // found ignoring case
    Grid->FullReload();
    EXPECT_EQ(GroupText(0), "Trida : 1.A [(COUNT=2), (MAX=2.00)]");
    // The row footer under the 1.A group's last record.
    Grid->SetShowRowFooter(true);
    Grid->Items(0)->SetExpanded(true);
    EXPECT_TRUE(Grid->IsFooterLevel(0));
    TdxTreeListNode* last = Grid->Items(0)->GetLastChild();
    EXPECT_TRUE(Grid->HasRowFooterCell(last, Body()->GetIndex(), 0));
    // Jmeno has no item of its own, so only Body gets a footer cell. Its 3.50 is the 1.A sum.
    EXPECT_FALSE(Grid->HasRowFooterCell(last, Grid->ColumnByFieldName("Jmeno")->GetIndex(), 0));
    std::string text;
    Grid->GetFooterTextAt(last, Body()->GetIndex(), 0, text);
    EXPECT_EQ(text, "3.50");
}

// With two more cards, 1.B holds 3.25 and 2.50: a sum of 5.75, a count of 2 and an average of
// 2.875, shown as 2.88. The grand total is 11.75 + 2.50 + 1.75 = 16.00.
TEST_F(SummaryTest, AGridGroupedByClassShowsGroupSumsRowFootersAndTheFooter) {
    auto cards = FiveCards();
    cards.push_back({6, "Veselá Marie", "1.B", 2.5, ""});
    cards.push_back({7, "Dvořák Tomáš", "2.A", 1.75, ""});
    OpenGroupedWithBody(cards);
    TdxDBTreeListColumn* trida = Grid->ColumnByFieldName("Trida");
    TdxDBGridSummaryGroup* group = Grid->SummaryGroups()->Add();
    group->SetName("Třída");
    TdxDBGridSummaryItem* count = group->SummaryItems()->Add();
    count->SetSummaryType(cstCount);
    TdxDBGridSummaryItem* avg = group->SummaryItems()->Add();
    avg->SetSummaryField("Body");
    avg->SetSummaryType(cstAvg);
    avg->SetColumnName(Body()->GetName());
    trida->SummaryGroupName = "Třída";
    Body()->SetSummaryFooterType(cstSum);
    Grid->ColumnByFieldName("Jmeno")->SetSummaryFooterType(cstCount);
    Grid->SetShowGroupPanel(true);
    Grid->SetShowFooter(true);
    Grid->SetShowRowFooter(true);
    Grid->FullReload();
    for (int i = 0; i < Grid->Count(); ++i) Grid->Items(i)->SetExpanded(true);
    Form->Show();
    TestKit::ProcessEvents();
    // Trida's own SUM comes first and is followed by the summary group's count. The average names
    // Body, so it appears only in the row footer.
    EXPECT_EQ(GroupText(1), "Trida : 1.B (SUM=5.75) (COUNT=2)");
    std::string text;
    Grid->GetFooterTextAt(Grid->Items(1)->GetLastChild(), Body()->GetIndex(), 0, text);
    EXPECT_EQ(text, "AVG=2.88");
    EXPECT_EQ(Footer(Body()), "16.00");
    const QImage shot = TestKit::Grab(Grid);
    ASSERT_FALSE(shot.isNull());
    // The screenshot is written only when the environment variable is set and non-empty.
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"); dir && *dir)
        shot.save(QString::fromStdString(std::string(dir) + "/dbgrid_grouped_summaries.png"));
}

namespace dbgtest {
namespace {

// The column's OnDrawSummaryFooter runs when its footer cell is painted and may change the text
// and colour; the other columns' footer cells are drawn as before.
TEST_F(SummaryTest, TheColumnsFooterDrawingEventRuns) {
    OpenGroupedWithBody(FiveCards());
    Body()->SetSummaryFooterType(cstSum);
    Grid->SetShowSummaryFooter(true);
    int calls = 0;
    std::string seen;
    // The handler records the text it receives, then replaces the text, alignment and colour,
    // which lets the test check both what the event is given and what ends up painted.
    Body()->OnDrawSummaryFooter = [&](TObject* sender, TCanvas*, TRect, std::string& text, TAlignment& alignment,
                                      TFont*, TColor& color, bool&) {
        ++calls;
        EXPECT_EQ(sender, Body());
        seen = text;
        text = "Celkem";
        alignment = taLeftJustify;
        color = clRed;
    };
    TestKit::ShowAndActivate(Form.get());
    Grid->Invalidate();
    TestKit::ProcessEvents();
    const QImage shot = TestKit::Grab(Grid);
    EXPECT_GE(calls, 1);
    // The event receives the same text that GetFooterText reports for the grand footer.
    EXPECT_EQ(seen, Footer(Body()));
    // The footer cell under Body is painted red.
    TdxTreeListDrawInfo info;
    // The draw info supplies the Body header's horizontal span and the footer's vertical span, and
    // the loop scans them inset by 2 pixels to skip borders.
    Grid->CalcDrawInfo(info);
    int red = 0;
    for (const auto& h : info.Headers)
        if (h.AbsoluteIndex == Body()->GetIndex())
            for (int x = h.Rect.Left + 2; x < h.Rect.Right - 2; ++x)
                for (int y = info.FooterRect.Top + 2; y < info.FooterRect.Bottom - 2; ++y)
                    red += (shot.pixel(x, y) & 0xFFFFFF) == 0xFF0000 ? 1 : 0;
    // Draw info filled by CalcDrawInfo is released here once the scan is done.
    TCustomdxTreeList::FreeDrawInfo(info);
    EXPECT_GT(red, 0);
    Save(shot, "summary-footer-custom.png");
}

}  // namespace
}  // namespace dbgtest

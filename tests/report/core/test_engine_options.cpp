// The band and page options a template designer sets most, each on a small report made in code:
// child bands, the keep options, footers after each row, a page printed on the previous one,
// the outline, a page built by hand, the start and stop events, empty reports, page columns with
// their headers and footers, rows of columns that overflow, and groups inside groups.

#include "platform/classes/StringList.h"
#include "script/Interpreter.h"
#include "test_engine_options_fixture.h"

namespace {

// --- child bands -----------------------------------------------------------------------------

// A row "m" with the child "c1", whose own child is "c2".
struct TChildCase {
    bool RowVisible, RowPrintsChild, ChildVisible, ChildPrintsChild;
    std::vector<std::string> Expected;
};

class ChildTest : public OptionsTest, public ::testing::WithParamInterface<TChildCase> {};

TEST_P(ChildTest, AChildFollowsItsBandWhileTheBandIsShownOrAsksForIt) {
    const TChildCase& c = GetParam();
    auto* row = Band<TfrxMasterData>("MasterData1", 100, 20);
    row->SetRowCount(1);
    Memo(row, "M", "m");
    row->SetVisible(c.RowVisible);
    row->PrintChildIfInvisible = c.RowPrintsChild;
    TfrxChild* first = Child(row, "Child1", 30, "c1");
    first->SetVisible(c.ChildVisible);
    first->PrintChildIfInvisible = c.ChildPrintsChild;
    Child(first, "Child2", 20, "c2");
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    EXPECT_EQ(Layout(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Engine, ChildTest,
    ::testing::Values(TChildCase{true, false, true, false, {"0:0.0:0.0:m", "0:20.0:0.0:c1", "0:50.0:0.0:c2"}},
        TChildCase{false, false, true, false, {}},
        // An invisible band takes no room; its child starts where it would have.
        TChildCase{false, true, true, false, {"0:0.0:0.0:c1", "0:30.0:0.0:c2"}},
        TChildCase{true, false, false, false, {"0:0.0:0.0:m"}},
        TChildCase{true, false, false, true, {"0:0.0:0.0:m", "0:20.0:0.0:c2"}}));

// --- keep options ----------------------------------------------------------------------------

// Each case fills the page with a spacer so that a block starts near the bottom and does not
// fit whole; kept, the block moves to the next page together.
struct TKeepCase {
    const char* Name;
    std::function<void(OptionsTest&, bool keep)> Build;
    std::vector<std::string> Loose, Kept;
};

class KeepTest : public OptionsTest, public ::testing::WithParamInterface<std::tuple<TKeepCase, bool>> {};

TEST_P(KeepTest, AKeptBlockMovesWholeToTheNextPage) {
    const auto& [c, keep] = GetParam();
    c.Build(*this, keep);
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    EXPECT_EQ(Layout(), keep ? c.Kept : c.Loose);
}

const TKeepCase kKeepCases[] = {
    TKeepCase{"ChildWithItsBand",
        [](OptionsTest& t, bool keep) {
            t.Spacer(1010);
            auto* row = t.Band<TfrxMasterData>("MasterData2", 100, 20);
            row->SetRowCount(1);
            row->KeepChild = keep;
            t.Memo(row, "M", "m");
            t.Child(row, "Child1", 30, "c");
        },
        {"0:1010.0:0.0:m", "1:0.0:0.0:c"}, {"1:0.0:0.0:m", "1:20.0:0.0:c"}},
    TKeepCase{"HeaderWithTheFirstRow",
        [](OptionsTest& t, bool keep) {
            t.Spacer(1010);
            t.Memo(t.Band<TfrxHeader>("Header1", 100, 20), "H", "h");
            auto* rows = t.Band<TfrxMasterData>("MasterData2", 130, 20);
            rows->SetRowCount(2);
            rows->KeepHeader = keep;
            t.Memo(rows, "R", "r[Line]");
        },
        {"0:1010.0:0.0:h", "1:0.0:0.0:r1", "1:20.0:0.0:r2"}, {"1:0.0:0.0:h", "1:20.0:0.0:r1", "1:40.0:0.0:r2"}},
    TKeepCase{"FooterWithTheLastRow",
        [](OptionsTest& t, bool keep) {
            t.Spacer(990);
            auto* rows = t.Band<TfrxMasterData>("MasterData2", 100, 20);
            rows->SetRowCount(2);
            rows->KeepFooter = keep;
            t.Memo(rows, "R", "r[Line]");
            t.Memo(t.Band<TfrxFooter>("Footer1", 130, 20), "F", "f");
        },
        {"0:990.0:0.0:r1", "0:1010.0:0.0:r2", "1:0.0:0.0:f"}, {"0:990.0:0.0:r1", "1:0.0:0.0:r2", "1:20.0:0.0:f"}},
    TKeepCase{"GroupWithItsRows",
        [](OptionsTest& t, bool keep) {
            t.Rows(3, {"A", "A", "A"});
            t.Spacer(990);
            auto* group = t.Band<TfrxGroupHeader>("GroupHeader1", 100, 20);
            group->Condition = "Data.\"G\"";
            group->KeepTogether = keep;
            t.Memo(group, "G", "g[Data.\"G\"]");
            auto* rows = t.Band<TfrxMasterData>("MasterData2", 130, 20);
            rows->SetDataSet(t.Data);
            t.Memo(rows, "R", "r[Data.\"N\"]");
        },
        {"0:990.0:0.0:gA", "0:1010.0:0.0:r1", "1:0.0:0.0:r2", "1:20.0:0.0:r3"},
        {"1:0.0:0.0:gA", "1:20.0:0.0:r1", "1:40.0:0.0:r2", "1:60.0:0.0:r3"}},
};

INSTANTIATE_TEST_SUITE_P(Engine, KeepTest, ::testing::Combine(::testing::ValuesIn(kKeepCases), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<TKeepCase, bool>>& i) {
        return std::string(std::get<0>(i.param).Name) + (std::get<1>(i.param) ? "Kept" : "Loose");
    });

// --- footers and empty reports ---------------------------------------------------------------

class OptionTest : public OptionsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OptionTest, AFooterAfterEachRowTotalsThatRowAndNoFooterEndsTheBand) {
    const bool afterEach = GetParam();
    Rows(3);
    auto* rows = Band<TfrxMasterData>("MasterData1", 0, 20);
    rows->SetDataSet(Data);
    rows->FooterAfterEach = afterEach;
    Memo(rows, "R", "[Data.\"N\"]");
    Memo(Band<TfrxFooter>("Footer1", 30, 20), "F", "Σ [SUM(<Data.\"N\">)]");
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    EXPECT_EQ(Texts(),
        afterEach ? (std::vector<std::string>{"1", "Σ 1", "2", "Σ 2", "3", "Σ 3"})
                  : (std::vector<std::string>{"1", "2", "3", "Σ 6"}));
}

// With no rows the engine option decides whether the page is started at all.
TEST_P(OptionTest, AReportWithoutRowsPrintsItsFrameOnlyWhenAskedTo) {
    const bool printIfEmpty = GetParam();
    Rows(0);
    Report.GetEngineOptions()->PrintIfEmpty = printIfEmpty;
    Memo(Band<TfrxReportTitle>("ReportTitle1", 0, 20), "T", "T");
    Memo(Band<TfrxPageHeader>("PageHeader1", 30, 20), "PH", "PH");
    auto* rows = Band<TfrxMasterData>("MasterData1", 60, 20);
    rows->SetDataSet(Data);
    Memo(rows, "R", "[Data.\"N\"]");
    Memo(Band<TfrxReportSummary>("ReportSummary1", 90, 20), "S", "S");
    Memo(Band<TfrxPageFooter>("PageFooter1", 120, 20), "PF", "PF");
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    EXPECT_EQ(Pages(), printIfEmpty ? 1 : 0);
    EXPECT_EQ(Layout(),
        printIfEmpty
            ? (std::vector<std::string>{"0:0.0:0.0:T", "0:20.0:0.0:PH", "0:40.0:0.0:S", At(0, Usable() - 20, "PF")})
            : std::vector<std::string>{});
}

// A master row whose detail band has no rows prints only when the band asks for it; its header
// and footer go with the rows.
TEST_P(OptionTest, AMasterRowWithoutDetailRowsPrintsOnlyWhenAskedTo) {
    const bool printIfDetailEmpty = GetParam();
    TMemDataSet emptyMem{nullptr};
    emptyMem.FieldDefs()->Add("D", ftInteger);
    emptyMem.Open();
    auto* details = new TfrxDBDataset(&Report);
    details->SetName("Details");
    details->SetDataSet(&emptyMem);
    Report.DataSets()->Add(details);
    Rows(2);
    Memo(Band<TfrxHeader>("Header1", 0, 20), "H", "H");
    auto* master = Band<TfrxMasterData>("MasterData1", 30, 20);
    master->SetDataSet(Data);
    master->PrintIfDetailEmpty = printIfDetailEmpty;
    Memo(master, "R", "[Data.\"N\"]");
    Memo(Band<TfrxFooter>("Footer1", 60, 20), "F", "F");
    auto* detail = Band<TfrxDetailData>("DetailData1", 90, 20);
    detail->SetDataSet(details);
    Memo(detail, "D", "[Details.\"D\"]");
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    EXPECT_EQ(Layout(),
        printIfDetailEmpty ? (std::vector<std::string>{"0:0.0:0.0:H", "0:20.0:0.0:1", "0:40.0:0.0:2", "0:60.0:0.0:F"})
                           : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Engine, OptionTest, ::testing::Bool());

// --- pages -----------------------------------------------------------------------------------

// A second report page printed on the previous one: its title goes below the last band of the
// first page's run (the page footer is not counted), and its page header is not shown there.
TEST_F(OptionsTest, APagePrintedOnThePreviousPageContinuesBelowItsLastBand) {
    for (bool onPrevious : {false, true}) {
        Report.Clear();
        SetUp();
        auto* first = Band<TfrxMasterData>("MasterData1", 0, 100);
        first->SetRowCount(1);
        Memo(first, "A", "A");
        Memo(Band<TfrxPageFooter>("PageFooter1", 200, 20), "PF", "PF");
        TfrxReportPage* second = NewPage("Page2");
        second->PrintOnPreviousPage = onPrevious;
        Memo(Band<TfrxReportTitle>("ReportTitle2", 0, 20, second), "T", "T2");
        Memo(Band<TfrxPageHeader>("PageHeader2", 30, 20, second), "PH", "PH2");
        auto* rows = Band<TfrxMasterData>("MasterData2", 60, 20, second);
        rows->SetRowCount(1);
        Memo(rows, "B", "B");
        ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
        const std::string footer = At(0, Usable() - 20, "PF");
        EXPECT_EQ(Layout(),
            onPrevious
                ? (std::vector<std::string>{"0:0.0:0.0:A", "0:100.0:0.0:T2", "0:120.0:0.0:B", footer})
                : (std::vector<std::string>{"0:0.0:0.0:A", footer, "1:0.0:0.0:T2", "1:20.0:0.0:PH2", "1:40.0:0.0:B"}))
            << onPrevious;
    }
}

// A page with a dataset runs whole once per record: on a page of its own each time, or below
// the previous run when it prints on the previous page.
TEST_P(OptionTest, APageRunsOncePerRecordOfItsDataset) {
    const bool onPrevious = GetParam();
    Rows(3);
    Page->SetDataSet(Data);
    Page->PrintOnPreviousPage = onPrevious;
    auto* band = Band<TfrxMasterData>("MasterData1", 0, 20);
    band->SetRowCount(1);
    Memo(band, "N", "[Data.\"N\"]");
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    EXPECT_EQ(Layout(),
        onPrevious ? (std::vector<std::string>{"0:0.0:0.0:1", "0:20.0:0.0:2", "0:40.0:0.0:3"})
                   : (std::vector<std::string>{"0:0.0:0.0:1", "1:0.0:0.0:2", "2:0.0:0.0:3"}));
}

// A data band that starts a new page does so before every row but the first of its whole run
// (a group break does not count it again, so a group header stays behind); a group header starts
// one before every group but the first.
TEST_P(OptionTest, StartNewPageSkipsTheFirstRowAndGroup) {
    const bool onGroup = GetParam();
    Rows(3, {"A", "A", "B"});
    auto* group = Band<TfrxGroupHeader>("GroupHeader1", 0, 20);
    group->Condition = "Data.\"G\"";
    group->StartNewPage = onGroup;
    Memo(group, "G", "g[Data.\"G\"]");
    auto* rows = Band<TfrxMasterData>("MasterData1", 30, 20);
    rows->SetDataSet(Data);
    rows->StartNewPage = !onGroup;
    Memo(rows, "N", "[Data.\"N\"]");
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    EXPECT_EQ(Layout(),
        onGroup
            ? (std::vector<std::string>{"0:0.0:0.0:gA", "0:20.0:0.0:1", "0:40.0:0.0:2", "1:0.0:0.0:gB", "1:20.0:0.0:3"})
            : (std::vector<std::string>{
                  "0:0.0:0.0:gA", "0:20.0:0.0:1", "1:0.0:0.0:2", "1:20.0:0.0:gB", "2:0.0:0.0:3"}));
}

// Two page columns: the column header starts every column, the column footer ends it where its
// rows end, and the rows go on in the next column, then on the next page.
TEST_F(OptionsTest, PageColumnsRepeatTheirHeaderAndEndWithTheirFooter) {
    Rows(10);
    Page->LeftMargin = Page->RightMargin = Page->TopMargin = Page->BottomMargin = 0;
    Page->SetPaperWidth(200);
    Page->SetPaperHeight(130 / frxPixelsPerMM);  // room for a header, four rows and a footer
    Page->SetColumns(2);
    Memo(Band<TfrxColumnHeader>("ColumnHeader1", 0, 20), "CH", "CH");
    auto* rows = Band<TfrxMasterData>("MasterData1", 30, 20);
    rows->SetDataSet(Data);
    Memo(rows, "R", "[Data.\"N\"]", 0, 150);
    Memo(Band<TfrxColumnFooter>("ColumnFooter1", 60, 20), "CF", "CF");
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    const double x = 100 * frxPixelsPerMM;
    std::vector<std::string> expected = {At(0, 0, 0, "CH"), At(0, 0, x, "CH")};
    for (int i = 1; i <= 8; ++i) expected.push_back(At(0, 20 * ((i - 1) % 4 + 1), i <= 4 ? 0 : x, std::to_string(i)));
    expected.push_back(At(0, 100, 0, "CF"));
    expected.push_back(At(0, 100, x, "CF"));
    for (const char* s : {"1:0.0:0.0:CH", "1:20.0:0.0:9", "1:40.0:0.0:10", "1:60.0:0.0:CF"}) expected.push_back(s);
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        double pa, ta, la, pb, tb, lb;
        std::sscanf(a.c_str(), "%lf:%lf:%lf", &pa, &ta, &la);
        std::sscanf(b.c_str(), "%lf:%lf:%lf", &pb, &tb, &lb);
        return std::tie(pa, ta, la) < std::tie(pb, tb, lb);
    });
    EXPECT_EQ(Layout(), expected);
    EXPECT_EQ(Pages(), 2);
}

// A column header's child starts every column with it.
TEST_F(OptionsTest, AColumnHeaderBringsItsChildToEveryColumn) {
    Rows(5);
    Page->LeftMargin = Page->RightMargin = Page->TopMargin = Page->BottomMargin = 0;
    Page->SetPaperWidth(200);
    Page->SetPaperHeight(130 / frxPixelsPerMM);
    Page->SetColumns(2);
    auto* header = Band<TfrxColumnHeader>("ColumnHeader1", 0, 20);
    Memo(header, "CH", "CH");
    Child(header, "Child1", 20, "CC");
    auto* rows = Band<TfrxMasterData>("MasterData1", 30, 20);
    rows->SetDataSet(Data);
    Memo(rows, "R", "[Data.\"N\"]", 0, 150);
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    const double x = 100 * frxPixelsPerMM;
    EXPECT_EQ(Layout(),
        (std::vector<std::string>{At(0, 0, 0, "CH"), At(0, 0, x, "CH"), At(0, 20, 0, "CC"), At(0, 20, x, "CC"),
            At(0, 40, 0, "1"), At(0, 40, x, "5"), At(0, 60, 0, "2"), At(0, 80, 0, "3"), At(0, 100, 0, "4")}));
}

// A row of three columns that would end below the page moves whole to the next page.
TEST_F(OptionsTest, ARowOfColumnsThatEndsBelowThePageMovesWhole) {
    Rows(20);
    Page->LeftMargin = Page->RightMargin = Page->TopMargin = Page->BottomMargin = 0;
    Page->SetPaperHeight(130 / frxPixelsPerMM);
    auto* rows = Band<TfrxMasterData>("MasterData1", 0, 20);
    rows->SetDataSet(Data);
    rows->Columns = 3;
    rows->ColumnWidth = 200;
    Memo(rows, "R", "[Data.\"N\"]", 0, 150);
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    std::vector<std::string> expected;
    for (int i = 1; i <= 18; ++i) expected.push_back(At(0, 20 * ((i - 1) / 3), 200 * ((i - 1) % 3), std::to_string(i)));
    expected.push_back(At(1, 0, 0, "19"));
    expected.push_back(At(1, 0, 200, "20"));
    EXPECT_EQ(Layout(), expected);
}

// --- groups and outline ----------------------------------------------------------------------

class NestedGroups : public OptionsTest {
public:
    // Rows (G, H, N); an outer group on G and an inner one on H, each with a footer.
    void Build(const std::vector<std::tuple<const char*, const char*, int>>& rows) {
        Mem.FieldDefs()->Add("G", ftString, 10);
        Mem.FieldDefs()->Add("H", ftString, 10);
        Mem.FieldDefs()->Add("N", ftInteger);
        Mem.Open();
        for (auto [g, h, n] : rows) Mem.AppendRecord({Variant(g), Variant(h), Variant(n)});
        Data = new TfrxDBDataset(&Report);
        Data->SetName("Data");
        Data->SetDataSet(&Mem);
        Report.DataSets()->Add(Data);
        auto* outer = Band<TfrxGroupHeader>("GroupHeader1", 0, 20);
        outer->Condition = "Data.\"G\"";
        Memo(outer, "GH1", "A:[Data.\"G\"]");
        auto* inner = Band<TfrxGroupHeader>("GroupHeader2", 30, 20);
        inner->Condition = "Data.\"H\"";
        Memo(inner, "GH2", "B:[Data.\"H\"]");
        auto* data = Band<TfrxMasterData>("MasterData1", 60, 20);
        data->SetDataSet(Data);
        Memo(data, "Row", "[Data.\"N\"]/[Line]");
        Memo(Band<TfrxGroupFooter>("GroupFooter2", 90, 20), "GF2", "b[Data.\"H\"] [COUNT()]");
        Memo(Band<TfrxGroupFooter>("GroupFooter1", 120, 20), "GF1", "a[Data.\"G\"] [COUNT()]");
    }
};

// An outer break closes the inner group too, even where the inner value stays; footers are
// computed on the last row of their group, and the line number starts again in every group.
TEST_F(NestedGroups, AnOuterBreakClosesAndReopensTheInnerGroup) {
    Build({{"A", "x", 1}, {"A", "x", 2}, {"A", "y", 3}, {"B", "y", 4}});
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    EXPECT_EQ(Texts(),
        (std::vector<std::string>{
            "A:A", "B:x", "1/1", "2/2", "bx 2", "B:y", "3/1", "by 1", "aA 3", "A:B", "B:y", "4/1", "by 1", "aB 1"}));
}

// Groups among vertical bands: the group header and footer take their own widths in the row,
// and the footer totals its group.
TEST_F(OptionsTest, VerticalGroupsBreakAcrossTheRow) {
    TMemDataSet cols{nullptr};
    cols.FieldDefs()->Add("G", ftString, 10);
    cols.FieldDefs()->Add("C", ftInteger);
    cols.Open();
    for (auto [g, c] : {std::pair{"A", 1}, std::pair{"A", 2}, std::pair{"B", 3}})
        cols.AppendRecord({Variant(g), Variant(c)});
    auto* colData = new TfrxDBDataset(&Report);
    colData->SetName("Cols");
    colData->SetDataSet(&cols);
    Report.DataSets()->Add(colData);
    auto* host = Band<TfrxMasterData>("MasterData1", 0, 20);
    host->SetRowCount(1);
    auto vertical = [&](TfrxBand* band, double left) {
        band->Vertical = true;
        band->SetBounds(left, 0, 100, 0);
    };
    auto* header = Band<TfrxGroupHeader>("GroupHeader1", 0, 0);
    header->Condition = "Cols.\"G\"";
    vertical(header, 0);
    auto* columns = Band<TfrxMasterData>("MasterData2", 0, 0);
    columns->SetDataSet(colData);
    vertical(columns, 100);
    vertical(Band<TfrxGroupFooter>("GroupFooter1", 0, 0), 200);
    Memo(host, "GH", "g[Cols.\"G\"]", 0, 100);
    Memo(host, "Cell", "[Cols.\"C\"]", 100, 100);
    Memo(host, "GF", "Σ[SUM(<Cols.\"C\">)]", 200, 100);
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    EXPECT_EQ(Layout(),
        (std::vector<std::string>{"0:0.0:0.0:gA", "0:0.0:100.0:1", "0:0.0:200.0:2", "0:0.0:300.0:Σ3", "0:0.0:400.0:gB",
            "0:0.0:500.0:3", "0:0.0:600.0:Σ3"}));
}

TEST_F(OptionsTest, OutlineItemsNestPageGroupAndRowAtTheirBandsTops) {
    Rows(3, {"A", "A", "B"});
    Page->OutlineText = "'Seznam'";
    auto* group = Band<TfrxGroupHeader>("GroupHeader1", 0, 20);
    group->Condition = "Data.\"G\"";
    group->OutlineText = "Data.\"G\"";
    auto* rows = Band<TfrxMasterData>("MasterData1", 30, 20);
    rows->SetDataSet(Data);
    rows->OutlineText = "Data.\"N\"";
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    EXPECT_EQ(Outline(),
        (std::vector<std::string>{"Seznam 0:0", "  A 0:0", "    1 0:20", "    2 0:40", "  B 0:60", "    3 0:80"}));
}

// A kept group that moves to the next page takes its outline items along, at their new places;
// the items before the block stay.
TEST_F(OptionsTest, AKeptGroupMovesItsOutlineItemsWithIt) {
    Rows(4, {"A", "B", "B", "B"});
    Spacer(950);
    auto* group = Band<TfrxGroupHeader>("GroupHeader1", 100, 20);
    group->Condition = "Data.\"G\"";
    group->KeepTogether = true;
    group->OutlineText = "Data.\"G\"";
    auto* rows = Band<TfrxMasterData>("MasterData2", 130, 20);
    rows->SetDataSet(Data);
    rows->OutlineText = "Data.\"N\"";
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    EXPECT_EQ(
        Outline(), (std::vector<std::string>{"A 0:950", "  1 0:970", "B 1:0", "  2 1:20", "  3 1:40", "  4 1:60"}));
}

// Every new page adds the page's item at the root again; the rows that follow nest under it.
TEST_F(OptionsTest, OutlineStartsAPageItemOnEveryPage) {
    Rows(60);
    Page->OutlineText = "'Seznam'";
    auto* rows = Band<TfrxMasterData>("MasterData1", 0, 20);
    rows->SetDataSet(Data);
    rows->OutlineText = "Data.\"N\"";
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    const int perPage = int(Usable() / 20);
    std::vector<std::string> expected = {"Seznam 0:0"};
    for (int i = 1; i <= 60; ++i) {
        if (i == perPage + 1) expected.push_back("Seznam 1:0");
        const int page = i > perPage ? 1 : 0;
        expected.push_back("  " + std::to_string(i) + " " + std::to_string(page) + ":" +
            std::to_string(20 * (i - 1 - page * perPage)));
    }
    EXPECT_EQ(Outline(), expected);
}

// --- events ----------------------------------------------------------------------------------

// A page built by hand: the report's code event or the page's script procedure takes the place
// of the data bands; title and summary still frame it. A blank procedure name builds as usual.
struct TManualCase {
    const char* Name;
    bool CodeEvent;
    const char* PageEvent;
    std::vector<std::string> Expected;
};

class ManualBuildTest : public OptionsTest, public ::testing::WithParamInterface<TManualCase> {};

TEST_P(ManualBuildTest, BuildsThePageBody) {
    const TManualCase& c = GetParam();
    Report.GetScriptText()->SetText(
        "procedure Build(Sender: TfrxComponent);\n"
        "begin\n"
        "  Engine.ShowBand(Volny);\n"
        "  Engine.NewPage;\n"
        "  Engine.ShowBand(Volny);\n"
        "end;\n"
        "\n"
        "begin\n"
        "end.");
    Memo(Band<TfrxReportTitle>("ReportTitle1", 0, 20), "T", "T");
    auto* rows = Band<TfrxMasterData>("MasterData1", 30, 20);
    rows->SetRowCount(2);
    Memo(rows, "M", "m");
    Memo(Band<TfrxReportSummary>("ReportSummary1", 60, 20), "S", "S");
    auto* loose = Band<TfrxChild>("Volny", 90, 20);
    Memo(loose, "X", "X");
    if (c.CodeEvent)
        Report.OnManualBuild = [this, loose](TfrxPage*) {
            Report.Engine()->ShowBand(loose);
            Report.Engine()->NewPage();
            Report.Engine()->ShowBand(loose);
        };
    Page->OnManualBuild = c.PageEvent;
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    EXPECT_EQ(Layout(), c.Expected);
}

const std::vector<std::string> kByHand = {"0:0.0:0.0:T", "0:20.0:0.0:X", "1:0.0:0.0:X", "1:20.0:0.0:S"};

INSTANTIATE_TEST_SUITE_P(Engine, ManualBuildTest,
    ::testing::Values(TManualCase{"CodeEvent", true, "", kByHand},
        // The code event wins over the page's procedure.
        TManualCase{"CodeEventBeforeScript", true, "Nic", kByHand}, TManualCase{"PageScript", false, "Build", kByHand},
        TManualCase{"BlankName", false, "  ", {"0:0.0:0.0:T", "0:20.0:0.0:m", "0:40.0:0.0:m", "0:60.0:0.0:S"}}),
    [](const ::testing::TestParamInfo<TManualCase>& i) { return std::string(i.param.Name); });

// The start event runs once before the first row, the stop event once after the last pass, and
// also after a run that fails.
struct TEventCase {
    const char* Name;
    bool DoublePass, Fail;
    std::vector<std::string> Texts;
    const char* Log;
};

class StartStopTest : public OptionsTest, public ::testing::WithParamInterface<TEventCase> {};

TEST_P(StartStopTest, FrameTheWholeRun) {
    const TEventCase& c = GetParam();
    Report.GetScriptText()->SetText(std::string("var Log: String;\n"
                                                "    Rows: Integer;\n"
                                                "procedure Start(Sender: TfrxComponent);\n"
                                                "begin Log := Log + 'start;'; end;\n"
                                                "procedure Row(Sender: TfrxComponent);\n"
                                                "begin\n"
                                                "  Log := Log + 'row;';\n"
                                                "  Rows := Rows + 1;\n") +
        (c.Fail ? "  if Rows = 2 then RaiseException('Chyba v řádku');\n" : "") +
        "end;\n"
        "procedure Stop(Sender: TfrxComponent);\n"
        "begin Log := Log + 'stop;'; end;\n"
        "begin\n"
        "end.");
    Report.OnStartReport = "Start";
    Report.OnStopReport = "Stop";
    Report.GetEngineOptions()->DoublePass = c.DoublePass;
    auto* rows = Band<TfrxMasterData>("MasterData1", 0, 20);
    rows->SetRowCount(2);
    rows->OnBeforePrint = "Row";
    Memo(rows, "M", "[Log]", 0, 400);
    EXPECT_EQ(Prepare(), !c.Fail) << Report.ErrorList->Text();
    if (c.Fail) {
        EXPECT_NE(Report.ErrorList->Text().find("Chyba v řádku"), std::string::npos) << Report.ErrorList->Text();
    } else {
        EXPECT_EQ(Texts(), c.Texts);
    }
    TfsCustomVariable* log = Report.Script()->Find("Log");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->GetValue().AsString(), c.Log);
}

INSTANTIATE_TEST_SUITE_P(Engine, StartStopTest,
    ::testing::Values(TEventCase{"OnePass", false, false, {"start;row;", "start;row;row;"}, "start;row;row;stop;"},
        TEventCase{
            "TwoPasses", true, false, {"start;row;row;row;", "start;row;row;row;row;"}, "start;row;row;row;row;stop;"},
        TEventCase{"FailingRow", false, true, {}, "start;row;row;stop;"}),
    [](const ::testing::TestParamInfo<TEventCase>& i) { return std::string(i.param.Name); });

}  // namespace

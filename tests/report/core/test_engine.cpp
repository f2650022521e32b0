// The engine on small report trees made in code: what lands on which prepared page, where,
// with which text; band-tree messages; groups, columns, splitting, page totals.

#include <algorithm>
#include <map>

#include "platform/classes/Streams.h"

#include "test_engine_fixture.h"

namespace {

// A master band with no data set and RowCount 1 prints once, and the bracketed expression is
// evaluated, so 1 + 2 gives 3.
TEST_F(EngineTest, ABandWithoutDatasetPrintsItsRowCountOnce) {
    auto* card = Band<TfrxMasterData>("MasterData1", 0, 100);
    card->SetRowCount(1);
    Memo(card, "Memo1", "Součet [1 + 2]");
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    EXPECT_EQ(Pages(), 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Součet 3"}));
}

TEST_F(EngineTest, RowsFlowOverPagesUnderTheirHeadersWithPageTotals) {
    Rows(100);
    // DoublePass is set because the footer shows [TotalPages] on every page.
    Report.GetEngineOptions()->DoublePass = true;
    auto* header = Band<TfrxPageHeader>("PageHeader1", 0, 30);
    Memo(header, "Head", "Seznam");
    auto* data = Band<TfrxMasterData>("MasterData1", 40, 20);
    data->SetDataSet(Data);
    Memo(data, "Row", "[Data.\"N\"]");
    // The footer's design top of 900 is not where it prints: the checks below expect it at the
    // bottom of the usable height.
    auto* footer = Band<TfrxPageFooter>("PageFooter1", 900, 20);
    Memo(footer, "Foot", "[Page#] / [TotalPages]");
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    // The usable height is 297 mm less 20 mm, in pixels, which comes to about 1047 px as in the
    // kept-master test.
    const double usable = (297 - 20) * frxPixelsPerMM;
    // With about 1047 px: (1047 - 30 - 20) / 20 = 49.8, which truncates to 49 rows per page, so
    // 100 rows need (100 + 48) / 49 = 3 pages.
    const int perPage = int((usable - 30 - 20) / 20);
    ASSERT_EQ(Pages(), (100 + perPage - 1) / perPage);
    std::map<int, std::vector<TPlaced>> byPage;
    // std::map keeps the pages in ascending order, so expectedRow runs on across page boundaries.
    for (const TPlaced& p : Placed()) byPage[p.Page].push_back(p);
    int expectedRow = 1;
    for (auto& [page, items] : byPage) {
        EXPECT_EQ(items.front().Text, "Seznam");
        EXPECT_DOUBLE_EQ(items.front().Top, 0);
        // Page numbers in TPlaced start at zero, hence page + 1 in the footer text.
        EXPECT_EQ(items.back().Text, std::to_string(page + 1) + " / " + std::to_string(Pages()));
        EXPECT_NEAR(items.back().Top, usable - 20, 0.01);
        double top = 30;
        // Items between the header (first) and the footer (last) are rows, stacked every 20 px
        // starting at top 30.
        for (size_t i = 1; i + 1 < items.size(); ++i, top += 20) {
            EXPECT_EQ(items[i].Text, std::to_string(expectedRow++));
            EXPECT_NEAR(items[i].Top, top, 0.01);
        }
    }
    // Rows 1 to 100 were each printed once and in order.
    EXPECT_EQ(expectedRow, 101);
}

TEST_F(EngineTest, GroupsBreakOnTheirConditionAndFootersSumTheirRows) {
    Rows(5, {"A", "A", "B", "B", "C"});
    auto* gh = Band<TfrxGroupHeader>("GroupHeader1", 0, 20);
    // Condition is an expression, and a new group header prints when its value changes from one
    // row to the next.
    gh->Condition = "Data.\"G\"";
    Memo(gh, "GH", "Skupina [Data.\"G\"]");
    auto* data = Band<TfrxMasterData>("MasterData1", 30, 20);
    data->SetDataSet(Data);
    Memo(data, "Row", "[Data.\"N\"]");
    auto* gf = Band<TfrxGroupFooter>("GroupFooter1", 60, 20);
    // Group B holds rows 3 and 4, and row 3's value is null, so SUM gives 4 while COUNT still
    // counts both rows.
    Memo(gf, "GF", "[SUM(<Data.\"V\">)] z [COUNT()]");
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    // Null values (every third row) add nothing.
    EXPECT_EQ(Texts(),
        (std::vector<std::string>{
            "Skupina A", "1", "2", "3 z 2", "Skupina B", "3", "4", "4 z 2", "Skupina C", "5", "5 z 1"}));
}

TEST_F(EngineTest, APreparedReportSavedAndLoadedShowsTheSameTextsInTheSamePlaces) {
    // All 60 rows are in group A: one header, then rows that spill onto a second page.
    Rows(60, std::vector<std::string>(60, "A"));
    Report.GetEngineOptions()->DoublePass = true;
    auto* gh = Band<TfrxGroupHeader>("GroupHeader1", 0, 20);
    gh->Condition = "Data.\"G\"";
    Memo(gh, "GH", "Skupina [Data.\"G\"]");
    auto* data = Band<TfrxMasterData>("MasterData1", 30, 20);
    data->SetDataSet(Data);
    Memo(data, "Row", "Řádek [Data.\"N\"]", 50);
    auto* footer = Band<TfrxPageFooter>("PageFooter1", 900, 20);
    Memo(footer, "Foot", "[Page#] / [TotalPages]", 500);
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    ASSERT_EQ(Pages(), 2);
    TMemoryStream stream;
    // Only the prepared pages make the round trip through the stream, into a separate report.
    Report.PreviewPages()->SaveToStream(&stream);
    TfrxReport other;
    other.ShowProgress = false;
    stream.SetPosition(0);
    other.PreviewPages()->LoadFromStream(&stream);
    const std::vector<TPlaced> before = Placed(), after = Placed(&other);
    EXPECT_EQ(after.size(), before.size());
    // Both lists are compared item by item with TPlaced's ==, after their sizes are checked.
    EXPECT_TRUE(after == before);
    EXPECT_EQ(after.back().Text, "2 / 2");
}

TEST_F(EngineTest, ThreeColumnsFillARowBeforeTheNextStartsBelowIt) {
    Rows(7);
    auto* data = Band<TfrxMasterData>("MasterData1", 0, 20);
    data->SetDataSet(Data);
    // With three columns of width 200, rows fill x = 0, 200 and 400 before the next row of columns
    // starts 20 px lower, so 7 rows make two full rows and one leftover.
    data->Columns = 3;
    data->ColumnWidth = 200;
    Memo(data, "Row", "[Data.\"N\"]", 0, 150);
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    std::vector<std::pair<double, double>> at;
    for (const TPlaced& p : Placed()) at.push_back({p.Left, p.Top});
    ASSERT_EQ(at.size(), 7u);
    const std::vector<std::pair<double, double>> expected = {
        {0, 0}, {200, 0}, {400, 0}, {0, 20}, {200, 20}, {400, 20}, {0, 40}};
    for (size_t i = 0; i < at.size(); ++i) {
        EXPECT_NEAR(at[i].first, expected[i].first, 0.01) << i;
        EXPECT_NEAR(at[i].second, expected[i].second, 0.01) << i;
    }
}

TEST_F(EngineTest, AStretchedMemoSplitsOverPagesAndEveryLineIsPrintedOnce) {
    auto* band = Band<TfrxMasterData>("MasterData1", 0, 20);
    band->SetRowCount(1);
    band->AllowSplit = true;
    band->Stretched = true;
    std::string text;
    for (int i = 1; i <= 120; ++i) text += "Řádek " + std::to_string(i) + "\r\n";
    TfrxMemoView* memo = Memo(band, "Long", text, 0, 300, 20);
    // 120 lines in a memo of design height 20 grow past one page with smActualHeight, and
    // AllowSplit lets the band continue on the next page.
    memo->StretchMode = smActualHeight;
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    EXPECT_GE(Pages(), 2);
    std::string printed;
    for (const TPlaced& p : Placed()) printed += p.Text + "\n";
    // Dropping every '\r' lets each line be found with a plain "\n" ending.
    printed.erase(std::remove(printed.begin(), printed.end(), '\r'), printed.end());
    for (int i = 1; i <= 120; ++i) {
        const std::string line = "Řádek " + std::to_string(i) + "\n";
        const size_t at = printed.find(line);
        EXPECT_NE(at, std::string::npos) << i;
        if (at != std::string::npos) {
            // A second match past the first means a line was printed twice, for instance on both
            // sides of a split; the leading word and trailing newline keep "Řádek 1" from matching
            // inside "Řádek 11".
            EXPECT_EQ(printed.find(line, at + 1), std::string::npos) << i;
        }
    }
}

TEST_F(EngineTest, AnObjectTallerThanAPageEndsTheSplitInsteadOfAddingPagesForever) {
    auto* band = Band<TfrxMasterData>("MasterData1", 0, 20);
    band->SetRowCount(1);
    band->AllowSplit = true;
    band->Stretched = true;
    // At 3000 px the memo is taller than any page, so the test asks only that the run stops with
    // at most 3 pages.
    auto* tall = Memo(band, "Tall", "x", 0, 100, 3000);
    (void)tall;
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    EXPECT_LE(Pages(), 3);
}

TEST_F(EngineTest, BandsThatFitNowhereAreNamedInTheErrorList) {
    Rows(2);
    // This sets up a footer with no group header, a detail band with no master, and a header with
    // no data band; Prepare fails, names each one, and makes no pages.
    Band<TfrxGroupFooter>("GroupFooter1", 30, 20);
    auto* detail = Band<TfrxDetailData>("DetailData1", 60, 20);
    detail->SetDataSet(Data);
    Band<TfrxHeader>("Header1", 90, 20);
    EXPECT_FALSE(Prepare());
    EXPECT_GE(Report.ErrorList->IndexOf("Nepřipojené záhlaví/zápatí Header1"), 0) << Report.ErrorList->Text();
    EXPECT_GE(Report.ErrorList->IndexOf("Žádné skupinové záhlaví GroupFooter1"), 0) << Report.ErrorList->Text();
    EXPECT_GE(Report.ErrorList->IndexOf("Nesprávná pozice pruhu: DetailData1"), 0) << Report.ErrorList->Text();
    EXPECT_EQ(Pages(), 0);
}

// Of data bands at the same top only the first in page order prints (stored templates stack
// alternative bands so); bands apart by a hundredth of a pixel or more both print, in the
// order of their tops, negative tops first.
TEST_F(EngineTest, OfDataBandsAtTheSameTopOnlyTheFirstPrints) {
    struct Case {
        double topA, topB;
        std::vector<std::string> texts;
    };
    // The cases are: equal tops print only the first band; tops 0.004 apart count as equal; 0.5
    // apart both bands print; and -10 prints before 40.
    const Case cases[] = {
        {0, 0, {"a"}},
        {40, 40.004, {"a"}},
        {0, 0.5, {"a", "b"}},
        {40, -10, {"b", "a"}},
    };
    for (const Case& c : cases) {
        // Clear followed by SetUp rebuilds the fixture's page and data for each case.
        Report.Clear();  // a fresh page for each case (a run reloads the report)
        SetUp();
        auto* a = Band<TfrxMasterData>("MasterData1", c.topA, 20);
        a->SetRowCount(1);
        Memo(a, "A", "a");
        auto* b = Band<TfrxMasterData>("MasterData2", c.topB, 20);
        b->SetRowCount(1);
        Memo(b, "B", "b");
        ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
        EXPECT_EQ(Texts(), c.texts) << c.topA << " and " << c.topB;
        // Skipping the second band adds nothing to the error list.
        EXPECT_EQ(Report.ErrorList->Count(), 0);
    }
}

// A page's loose objects travel in a band of their own; a page without any writes no empty band
// into the prepared pages.
TEST_F(EngineTest, OnlyAPageWithLooseObjectsWritesTheirBand) {
    for (bool loose : {false, true}) {
        Report.Clear();  // a fresh page for each case (a run reloads the report)
        SetUp();
        auto* rows = Band<TfrxMasterData>("MasterData1", 0, 20);
        rows->SetRowCount(1);
        Memo(rows, "A", "a");
        if (loose) {
            // The memo is owned by the page itself, not by any band.
            auto* m = new TfrxMemoView(Page);
            m->SetName("Loose");
            m->SetBounds(0, 500, 100, 18);
            m->SetText("volný");
        }
        ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
        int nullBands = 0;
        // This counts the TfrxNullBand objects among everything on the first prepared page.
        TList* all = frxPageComponent(Report.PreviewPages()->GetPage(0))->GetAllObjects();
        for (int i = 0; i < all->Count(); ++i)
            if (dynamic_cast<TfrxNullBand*>(static_cast<TfrxComponent*>(all->Items(i)))) ++nullBands;
        EXPECT_EQ(nullBands, loose ? 1 : 0);
        // The loose memo's text comes first even though it sits at top 500, below the band's row.
        EXPECT_EQ(Texts(), loose ? (std::vector<std::string>{"volný", "a"}) : (std::vector<std::string>{"a"}));
    }
}

TEST_F(EngineTest, AKeptMasterRowMovesWithItsDetailsToTheNextPage) {
    Rows(3);
    TMemDataSet detailMem{nullptr};
    detailMem.FieldDefs()->Add("D", ftInteger);
    detailMem.Open();
    // The detail set has 30 rows with D running from 1 to 30, and every one of them follows each
    // of the three masters.
    for (int i = 1; i <= 30; ++i) detailMem.AppendRecord({Variant(i)});
    auto* details = new TfrxDBDataset(&Report);
    details->SetName("Details");
    details->SetDataSet(&detailMem);
    Report.DataSets()->Add(details);
    auto* master = Band<TfrxMasterData>("MasterData1", 0, 20);
    master->SetDataSet(Data);
    // KeepTogether keeps a master row on the same page as its details.
    master->KeepTogether = true;
    Memo(master, "M", "Master [Data.\"N\"]");
    auto* detail = Band<TfrxDetailData>("DetailData1", 30, 20);
    detail->SetDataSet(details);
    Memo(detail, "D", "[Details.\"D\"]");
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    // 31 bands of 20 px fit once per page (1047 px): each master starts a page.
    for (const TPlaced& p : Placed())
        if (p.Text.rfind("Master", 0) == 0) {
            // Every master row starts at the top of a page.
            EXPECT_NEAR(p.Top, 0, 0.01) << p.Text << " on page " << p.Page;
        }
    // Three master rows, each starting a page, give three pages.
    EXPECT_EQ(Pages(), 3);
}

}  // namespace

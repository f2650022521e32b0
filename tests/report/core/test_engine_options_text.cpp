// Text objects in a run: a memo that stretches its band and moves what lies below it, a band
// split over two pages, text flowing into a second memo, highlighting by a condition, and a
// subreport run again for every row of its band.

#include "platform/classes/Streams.h"
#include "platform/gui/Application.h"
#include "platform/gui/Bitmaps.h"
#include "report/core/frxObjects.h"
#include "test_engine_options_fixture.h"

namespace {

std::string Lines(const char* prefix, int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += std::string(prefix) + std::to_string(i) + (i < to ? "\r\n" : "");
    return text;
}

class TextTest : public OptionsTest {
public:
    // A prepared memo with its page.
    struct TItem {
        int Page;
        TfrxCustomMemoView* Memo;
    };
    std::vector<TItem> Items() {
        std::vector<TItem> out;
        TfrxCustomPreviewPages* pages = Report.PreviewPages();
        for (int p = 0; p < pages->GetCount(); ++p) {
            TList* all = frxPageComponent(pages->GetPage(p))->GetAllObjects();
            for (int i = 0; i < all->Count(); ++i)
                if (auto* m = dynamic_cast<TfrxCustomMemoView*>(static_cast<TfrxComponent*>(all->Items(i))))
                    out.push_back({p, m});
        }
        return out;
    }
    // The one prepared memo whose text starts with `prefix`.
    TItem One(const std::string& prefix) {
        TItem found{-1, nullptr};
        for (const TItem& i : Items())
            if (i.Memo->GetText().rfind(prefix, 0) == 0) {
                EXPECT_EQ(found.Memo, nullptr) << prefix << " printed twice";
                found = i;
            }
        EXPECT_NE(found.Memo, nullptr) << prefix;
        return found;
    }
};

// A memo that grows stretches its band; what lies below it moves down by as much, unless it
// must not shift; what lies beside it stays; a memo sized to the band reaches its new bottom.
TEST_F(TextTest, AStretchingMemoGrowsItsBandAndMovesWhatLiesBelow) {
    auto* band = Band<TfrxMasterData>("MasterData1", 0, 100);
    band->SetRowCount(1);
    band->Stretched = true;
    TfrxMemoView* grows = Memo(band, "Dlouhy", Lines("Řádek ", 1, 5), 0, 200, 20);
    grows->StretchMode = smActualHeight;
    Memo(band, "Pod", "Pod", 0, 200)->SetTop(30);
    Memo(band, "Dole", "Dole", 100, 100)->SetTop(60);
    TfrxMemoView* stays = Memo(band, "Stoji", "Stoji", 0, 90);
    stays->SetTop(60);
    stays->ShiftMode = smDontShift;
    Memo(band, "Vedle", "Vedle", 300, 200)->SetTop(30);
    TfrxMemoView* full = Memo(band, "Max", "Max", 500, 100, 10);
    full->StretchMode = smMaxHeight;
    Memo(Band<TfrxReportSummary>("ReportSummary1", 300, 20), "Konec", "Konec");
    const double height = grows->CalcHeight();
    const double g = height - 20;
    ASSERT_GT(g, 40);  // five lines do not fit in 20 px
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    EXPECT_EQ(Pages(), 1);
    struct Case {
        const char* Text;
        double Left, Top;
    } cases[] = {
        {"Řádek 1", 0, 0},
        {"Dole", 100, 60 + g},
        {"Pod", 0, 30 + g},
        {"Stoji", 0, 60},
        {"Vedle", 300, 30},
        {"Max", 500, 0},
        {"Konec", 0, 78 + g},
    };
    for (const Case& c : cases) {
        const TItem i = One(c.Text);
        ASSERT_NE(i.Memo, nullptr);
        EXPECT_NEAR(i.Memo->GetAbsLeft(), c.Left, 0.01) << c.Text;
        EXPECT_NEAR(i.Memo->GetAbsTop(), c.Top, 0.01) << c.Text;
    }
    EXPECT_NEAR(One("Řádek 1").Memo->GetHeight(), height, 0.01);
    EXPECT_NEAR(One("Max").Memo->GetHeight(), 78 + g, 0.01);
}

// A band that does not fit is split: the memo's lines go on at the top of the next page, each
// once; what fits beside it stays in the first part; what lies below it follows its last line.
TEST_F(TextTest, ASplitBandContinuesItsMemoOnTheNextPage) {
    Spacer(900);
    auto* band = Band<TfrxMasterData>("MasterData2", 100, 50);
    band->SetRowCount(1);
    band->AllowSplit = true;
    band->Stretched = true;
    Memo(band, "Dlouhy", Lines("Řádek ", 1, 40), 0, 300, 20)->StretchMode = smActualHeight;
    Memo(band, "Vedle", "Vedle", 400, 100);
    Memo(band, "Pod", "Pod", 0, 300)->SetTop(30);
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    EXPECT_EQ(Pages(), 2);
    const TItem beside = One("Vedle");
    EXPECT_EQ(beside.Page, 0);
    EXPECT_NEAR(beside.Memo->GetAbsTop(), 900, 0.01);
    std::string lines;
    std::vector<TItem> parts;
    for (const TItem& i : Items())
        if (i.Memo->GetText().rfind("Řádek", 0) == 0) {
            parts.push_back(i);
            lines += (lines.empty() ? "" : "\r\n") + Trim(i.Memo->GetText());
        }
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(lines, Lines("Řádek ", 1, 40));
    EXPECT_EQ(parts[0].Page, 0);
    EXPECT_NEAR(parts[0].Memo->GetAbsTop(), 900, 0.01);
    EXPECT_EQ(parts[1].Page, 1);
    EXPECT_NEAR(parts[1].Memo->GetAbsTop(), 0, 0.01);
    const TItem below = One("Pod");
    EXPECT_EQ(below.Page, 1);
    EXPECT_GE(below.Memo->GetAbsTop(), parts[1].Memo->GetAbsTop() + parts[1].Memo->GetHeight() - 0.01);
}

// The lines that do not fit go into the memo named by FlowTo, as they were computed: the text
// that reaches the second memo is not computed again.
TEST_F(TextTest, TextThatDoesNotFitFlowsIntoTheNextMemoUnchanged) {
    Rows(1, {"[1+1]"});
    auto* band = Band<TfrxMasterData>("MasterData1", 0, 200);
    band->SetDataSet(Data);
    TfrxMemoView* first = Memo(band, "A", Lines("a", 1, 4) + "\r\n[Data.\"G\"]", 0, 200, 40);
    TfrxMemoView* second = Memo(band, "B", "b", 0, 200, 100);
    second->SetTop(100);
    first->SetFlowTo(second);
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    const std::vector<std::string> texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("a1", 0), 0u) << texts[0];
    EXPECT_NE(texts[1], "") << "nothing flowed";
    EXPECT_EQ(texts[0] + "\r\n" + texts[1], Lines("a", 1, 4) + "\r\n[1+1]");
}

// A memo is highlighted on the rows where its condition holds, whether the condition reads the
// memo's value or the field; the prepared pages keep it through a save and a load.
class HighlightTest : public TextTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HighlightTest, FollowsItsConditionRowByRow) {
    Rows(3);
    auto* band = Band<TfrxMasterData>("MasterData1", 0, 20);
    band->SetDataSet(Data);
    TfrxMemoView* memo = Memo(band, "N", "[Data.\"N\"]");
    memo->GetHighlight()->Condition = GetParam();
    memo->GetHighlight()->Color = clRed;
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    TMemoryStream stream;
    Report.PreviewPages()->SaveToStream(&stream);
    TfrxReport copy;
    copy.ShowProgress = false;
    stream.SetPosition(0);
    copy.PreviewPages()->LoadFromStream(&stream);
    for (TfrxReport* r : {&Report, &copy}) {
        std::vector<bool> active;
        TList* all = frxPageComponent(r->PreviewPages()->GetPage(0))->GetAllObjects();
        for (int i = 0; i < all->Count(); ++i)
            if (auto* m = dynamic_cast<TfrxCustomMemoView*>(static_cast<TfrxComponent*>(all->Items(i))))
                active.push_back(m->GetHighlight()->Active);
        EXPECT_EQ(active, (std::vector<bool>{false, true, false})) << (r == &copy ? "reloaded" : "prepared");
    }
    // Drawn, the highlighted row fills its memo with the highlight colour; the others stay white.
    // Only the fill is looked at, so the text is left out: a font measured before the window
    // system started (by an earlier test of the same process) must not be drawn with.
    EnsureQtApplication();
    for (const char* text : {"1", "2", "3"}) {
        TBitmap b(250, 30);
        b.Canvas()->Brush()->SetColor(clWhite);
        b.Canvas()->FillRect(Rect(0, 0, 250, 30));
        TfrxCustomMemoView* m = One(text).Memo;
        ASSERT_NE(m, nullptr);
        m->SetText("");
        m->Draw(b.Canvas(), 1, 1, -m->GetAbsLeft(), -m->GetAbsTop());
        EXPECT_EQ(b.GetPixel(150, 10), std::string(text) == "2" ? clRed : clWhite) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Engine, HighlightTest, ::testing::Values("Value = 2", "<Data.\"N\"> = 2"));

// A subreport in a band of two rows prints its rows again for each, from its place in the band;
// the next row starts below the furthest of them.
TEST_F(TextTest, ASubreportRunsAgainForEveryRowOfItsBand) {
    auto* band = Band<TfrxMasterData>("MasterData1", 0, 50);
    band->SetRowCount(2);
    Memo(band, "M", "M[Line]", 0, 100);
    TfrxReportPage* page = NewPage("SubPage");
    auto* rows = Band<TfrxMasterData>("SubData", 0, 20, page);
    rows->SetRowCount(3);
    Memo(rows, "S", "S[Line]", 0, 100);
    auto* sub = new TfrxSubreport(band);
    sub->SetName("Sub");
    sub->SetBounds(300, 10, 100, 20);
    sub->SetPage(page);
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    EXPECT_EQ(Layout(),
        (std::vector<std::string>{"0:0.0:0.0:M1", "0:10.0:300.0:S1", "0:30.0:300.0:S2", "0:50.0:300.0:S3",
            "0:70.0:0.0:M2", "0:80.0:300.0:S1", "0:100.0:300.0:S2", "0:120.0:300.0:S3"}));
}

}  // namespace

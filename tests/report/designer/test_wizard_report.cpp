// The standard wizard building its report from the card table: bands and objects in their
// places, styles applied, the report prepared to pages; the column and dot-matrix forms, the
// wrapping of wide rows, and the report built without any dataset.
#include <algorithm>
#include <cmath>

#include "report/core/frxDMPClass.h"
#include "report/core/frxOptions.h"
#include "report/core/frxStyles.h"
#include "tests/report/designer/WizardFixture.h"

namespace {

constexpr double kBand = 26.45671, kHeaderRow = 22.67718, kDataRow = 18.89765;

TEST_F(WizardTest, TableOfTwoFieldsInAStylePreparesToPages) {
    Open();
    ASSERT_EQ(Items(Form->FieldsLB), (WizStrings{"Jmeno", "Trida", "Rok"}));
    Choose({"Jmeno", "Trida"});
    Style("Corporate");
    Form->FinishBClick(nullptr);

    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->GetName(), "Page1");
    EXPECT_EQ(Page()->GetOrientation(), poPortrait);
    EXPECT_FALSE(Report.DotMatrixReport);
    ASSERT_EQ(Report.DataSets()->Count(), 1);
    EXPECT_EQ(Report.DataSets()->GetItem(0)->GetDataSet(), Cards);
    EXPECT_EQ(BandKinds(), (WizStrings{"ReportTitle", "PageHeader", "MasterData", "PageFooter"}));

    // The bands stand one below the other: title, header, data; the page footer at 1000.
    struct Case {
        TfrxBand* Band;
        double Top, Height;
    };
    const double w = PrintableWidth();
    for (const Case& c : {Case{Band<TfrxReportTitle>(), 0, kBand}, Case{Band<TfrxPageHeader>(), 30, kHeaderRow},
             Case{Band<TfrxMasterData>(), 30 + kHeaderRow, kDataRow}, Case{Band<TfrxPageFooter>(), 1000, kBand}}) {
        ASSERT_NE(c.Band, nullptr);
        EXPECT_NEAR(c.Band->GetTop(), c.Top, 1e-6) << c.Band->GetName();
        EXPECT_NEAR(c.Band->GetHeight(), c.Height, 1e-6) << c.Band->GetName();
    }
    EXPECT_EQ(Band<TfrxMasterData>()->GetDataSet(), Cards);

    // Header: the header line across the printable width, then the two field names.
    auto header = Memos(Band<TfrxPageHeader>());
    ASSERT_EQ(header.size(), 3u);
    EXPECT_EQ(header[0]->GetStyle(), "Header line");
    EXPECT_NEAR(header[0]->GetWidth(), w, 1e-6);
    EXPECT_NEAR(header[0]->GetHeight(), kHeaderRow, 1e-6);
    EXPECT_EQ(header[1]->GetText(), "Jmeno");
    EXPECT_EQ(header[2]->GetText(), "Trida");
    EXPECT_NEAR(header[2]->GetLeft(), header[1]->GetWidth(), 1e-6);
    // Data: the same columns bound to the fields.
    auto data = Memos(Band<TfrxMasterData>());
    ASSERT_EQ(data.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(data[i]->GetDataSet(), Cards);
        EXPECT_EQ(data[i]->DataField, i == 0 ? "Jmeno" : "Trida");
        EXPECT_EQ(data[i]->GetStyle(), "Data");
        EXPECT_NEAR(data[i]->GetLeft(), header[i + 1]->GetLeft(), 1e-6);
        EXPECT_NEAR(data[i]->GetWidth(), header[i + 1]->GetWidth(), 1e-6);
    }
    // A name of up to 20 characters is wider than its header; the class's header is wider
    // than its four characters.
    EXPECT_GT(data[0]->GetWidth(), data[1]->GetWidth());

    // The style set is the report's and its items dress the memos: Corporate's title is white
    // on black.
    ASSERT_NE(Report.Styles()->Find("Title"), nullptr);
    auto title = Memos(Band<TfrxReportTitle>());
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0]->GetText(), "Report");
    EXPECT_EQ(title[0]->GetStyle(), "Title");
    EXPECT_EQ(title[0]->Color, TColor(0));
    EXPECT_EQ(title[0]->GetFont()->GetColor(), TColor(16777215));
    EXPECT_EQ(title[0]->Align, baWidth);
    EXPECT_EQ(title[0]->HAlign, haCenter);
    auto footer = Memos(Band<TfrxPageFooter>());
    ASSERT_EQ(footer.size(), 3u);
    EXPECT_TRUE(footer[0]->GetFrame()->Typ.Contains(ftTop));
    EXPECT_EQ(footer[1]->GetText(), "[Date #dddddd] [Time #ttt]");
    EXPECT_TRUE(footer[1]->AutoWidth);
    EXPECT_EQ(footer[2]->GetText(), "Page [Page#]");
    EXPECT_EQ(footer[2]->Align, baRight);

    // Every object has a name of its own.
    WizStrings names;
    for (TfrxComponent* c : All<TfrxComponent>()) names.push_back(c->GetName());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());

    ASSERT_TRUE(Report.PrepareReport(true));
    ASSERT_EQ(Report.PreviewPages()->GetCount(), 1);
    const WizStrings texts = PreparedTexts();
    for (const char* expected : {"Report", "Jmeno", "Trida", "Adámek Jan", "Bílá Eva", "Černý Petr", "2.B", "Page 1"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
}

TEST_F(WizardTest, GroupsMakeHeadersWithConditionsAndFootersAndPrintOncePerGroup) {
    Open();
    Choose({"Jmeno", "Trida"});
    Form->NextBClick(nullptr);
    Group("Trida");
    Form->FinishBClick(nullptr);

    EXPECT_EQ(BandKinds(),
        (WizStrings{"ReportTitle", "PageHeader", "GroupHeader", "MasterData", "GroupFooter", "PageFooter"}));
    auto* group = Band<TfrxGroupHeader>();
    EXPECT_EQ(group->Condition, "Vysvedceni.\"Trida\"");
    EXPECT_NEAR(group->GetTop(), 30 + kHeaderRow, 1e-6);
    EXPECT_NEAR(Band<TfrxMasterData>()->GetTop(), 30 + kHeaderRow + 30, 1e-6);
    EXPECT_NEAR(Band<TfrxGroupFooter>()->GetTop(), 1000, 1e-6);
    auto memos = Memos(group);
    ASSERT_EQ(memos.size(), 1u);
    EXPECT_EQ(memos[0]->DataField, "Trida");
    EXPECT_EQ(memos[0]->Align, baWidth);
    EXPECT_EQ(memos[0]->GetStyle(), "Group header");

    ASSERT_TRUE(Report.PrepareReport(true));
    const WizStrings texts = PreparedTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "1.A"), 1 + 2);  // the group's header and its two rows
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "2.B"), 1 + 1);
}

TEST_F(WizardTest, ColumnFormMakesLinesOfLabelAndValueWithoutHeaderBand) {
    Open();
    Choose({"Jmeno", "Trida", "Rok"});
    Form->ColumnarRB->SetChecked(true);
    Form->LandscapeRB->SetChecked(true);
    Form->FinishBClick(nullptr);

    EXPECT_EQ(Page()->GetOrientation(), poLandscape);
    EXPECT_EQ(BandKinds(), (WizStrings{"ReportTitle", "MasterData", "PageFooter"}));
    auto* band = Band<TfrxMasterData>();
    EXPECT_NEAR(band->GetTop(), 30, 1e-6);
    auto memos = Memos(band);
    ASSERT_EQ(memos.size(), 6u);
    double label = 0;
    for (size_t i = 0; i < 3; ++i) label = std::max(label, memos[2 * i]->GetWidth());
    for (size_t i = 0; i < 3; ++i) {
        TfrxCustomMemoView *name = memos[2 * i], *value = memos[2 * i + 1];
        EXPECT_NEAR(name->GetTop(), kDataRow * double(i), 1e-6);
        EXPECT_NEAR(name->GetLeft(), 0, 1e-6);
        EXPECT_EQ(name->GetStyle(), "Header");
        EXPECT_NEAR(value->GetTop(), kDataRow * double(i), 1e-6);
        EXPECT_NEAR(value->GetLeft(), label + kDataRow, 1e-6);
        EXPECT_EQ(value->GetStyle(), "Data");
    }
    EXPECT_EQ(memos[0]->GetText(), "Jmeno");
    EXPECT_EQ(memos[5]->DataField, "Rok");
    EXPECT_NEAR(band->GetHeight(), 3 * kDataRow + kDataRow, 1e-6);
    ASSERT_TRUE(Report.PrepareReport(true));
    const WizStrings texts = PreparedTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Trida"), 3);  // one label per record
}

TEST_F(WizardTest, WideRowsWrapAtTheSamePlacesInHeaderAndData) {
    // Three fields each wider than half the page: with fitting off each goes to a line of its
    // own, in the header and in the data band alike.
    Mem.Close();
    Mem.FieldDefs()->Clear();
    for (const char* f : {"Prvni", "Druhe", "Treti"}) Mem.FieldDefs()->Add(f, ftString, 60);
    Mem.Open();
    Open();
    Form->AddAllFieldsBClick(nullptr);
    ASSERT_EQ(Items(Form->SelectedFieldsLB), (WizStrings{"Prvni", "Druhe", "Treti"}));
    Form->FitWidthCB->SetChecked(false);
    Form->FinishBClick(nullptr);

    const double w = PrintableWidth();
    auto header = Memos(Band<TfrxPageHeader>());
    auto data = Memos(Band<TfrxMasterData>());
    ASSERT_EQ(header.size(), 4u);
    ASSERT_EQ(data.size(), 3u);
    ASSERT_GT(data[0]->GetWidth() * 2, w + 1);
    ASSERT_LT(data[0]->GetWidth(), w);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(header[i + 1]->GetLeft(), 0, 1e-6) << i;
        EXPECT_NEAR(header[i + 1]->GetTop(), kHeaderRow * double(i), 1e-6) << i;
        EXPECT_NEAR(data[i]->GetLeft(), 0, 1e-6) << i;
        EXPECT_NEAR(data[i]->GetTop(), kDataRow * double(i), 1e-6) << i;
    }
    EXPECT_NEAR(Band<TfrxPageHeader>()->GetHeight(), 3 * kHeaderRow, 1e-6);
    EXPECT_NEAR(header[0]->GetHeight(), 3 * kHeaderRow, 1e-6);  // the header line follows the band
    EXPECT_NEAR(Band<TfrxMasterData>()->GetHeight(), 3 * kDataRow, 1e-6);

    // With fitting on the three share the printable width on one line.
    Open();
    Form->AddAllFieldsBClick(nullptr);
    Form->FinishBClick(nullptr);
    double total = 0;
    for (TfrxCustomMemoView* m : Memos(Band<TfrxMasterData>())) {
        EXPECT_NEAR(m->GetTop(), 0, 1e-6);
        total += m->GetWidth();
    }
    EXPECT_NEAR(total, PrintableWidth(), 1e-6);
}

TEST_F(WizardTest, DotMatrixFormHasNoStyleStepHeaderLineOrStyles) {
    Open(true);
    EXPECT_EQ(Form->StyleTab->GetPageControl(), nullptr);
    EXPECT_EQ(Form->Pages->PageCount(), 3);
    Choose({"Jmeno"});
    Form->FinishBClick(nullptr);

    EXPECT_TRUE(Report.DotMatrixReport);
    EXPECT_NE(dynamic_cast<TfrxDMPPage*>(Page()), nullptr);
    auto header = Memos(Band<TfrxPageHeader>());
    ASSERT_EQ(header.size(), 1u);  // the field's header only
    EXPECT_EQ(header[0]->GetText(), "Jmeno");
    for (TfrxCustomMemoView* m : All<TfrxCustomMemoView>())
        EXPECT_NE(dynamic_cast<TfrxDMPMemoView*>(m), nullptr) << m->GetName();
    EXPECT_EQ(Report.Styles()->Count(), 0);
}

TEST_F(WizardTest, WithoutDatasetsTheSkeletonIsBuilt) {
    Module.reset();
    Cards = nullptr;
    Open();
    EXPECT_EQ(Form->DatasetsCB->GetItems()->Count(), 0);
    EXPECT_EQ(Form->FieldsLB->Count(), 0);
    Form->FinishBClick(nullptr);
    EXPECT_EQ(BandKinds(), (WizStrings{"ReportTitle", "PageHeader", "MasterData", "PageFooter"}));
    EXPECT_EQ(Memos(Band<TfrxPageHeader>()).size(), 1u);  // the header line
    EXPECT_TRUE(Memos(Band<TfrxMasterData>()).empty());
    EXPECT_EQ(Report.DataSets()->Count(), 0);
    EXPECT_TRUE(Report.PrepareReport(true));
}

TEST_F(WizardTest, ADatasetOfTheReportsOwnGoneWithTheClearedReportIsNotBound) {
    // A dataset owned by the report itself goes when the wizard clears the report: the new
    // report is built without it rather than bound to a freed object.
    Module.reset();
    Cards = nullptr;
    auto* own = new TfrxDBDataset(&Report);
    own->SetName("VlastniData");
    own->SetDataSet(&Mem);
    Open();
    ASSERT_EQ(Form->DatasetsCB->GetItems()->Count(), 1);
    Choose({"Jmeno"});
    Form->FinishBClick(nullptr);
    EXPECT_EQ(Report.DataSets()->Count(), 0);
    EXPECT_EQ(Band<TfrxMasterData>()->GetDataSet(), nullptr);
    for (TfrxCustomMemoView* m : Memos(Band<TfrxMasterData>())) EXPECT_EQ(m->GetDataSet(), nullptr);
}

TEST_F(WizardTest, CancelLeavesTheReportUntouched) {
    auto* page = new TfrxReportPage(&Report);
    page->SetName("Stranka");
    Report.FileName = "karta.fr3";
    Form.reset(new TfrxStdWizardForm(nullptr));
    Form->Report = &Report;
    SetShowModalHook([this](TCustomForm* f) {
        if (f != Form.get()) return;
        Choose({"Jmeno"});
        TestKit::Key(Qt::Key_Escape);
    });
    const TModalResult result = Form->ShowModal();
    SetShowModalHook({});
    EXPECT_EQ(result, mrCancel);
    ASSERT_EQ(Report.GetPageCount(), 1);
    EXPECT_EQ(Report.GetPageAt(0)->GetName(), "Stranka");
    EXPECT_EQ(Report.FileName, "karta.fr3");
}

}  // namespace

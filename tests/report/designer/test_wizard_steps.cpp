// The wizard window's steps: the column-width arithmetic, the field and group lists, page
// navigation, the orientation pictures, the style preview, and a picture of each page.
#include <cmath>
#include <functional>
#include <numeric>

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/GraphicsPrivate.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Strings.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxStyles.h"
#include "tests/report/designer/WizardFixture.h"

namespace {

struct WidthCase {
    const char* What;
    std::vector<TfrxWizardColumn> Columns;  // header and data widths
    double Page;
    bool Fit;
    std::vector<double> Widths;
    double Label;
};

TEST(WizardWidths, FitToThePrintableWidth) {
    const WidthCase cases[] = {
        // The worked example: widths 100, 60, 80 (total 240, excess 110, headers 130); only the
        // columns wider than their header give up their excess, in proportion.
        {"fitted", {{40, 100}, {60, 50}, {30, 80}}, 200, true, {100 - 60.0 / 110 * 40, 60, 80 - 50.0 / 110 * 40}, 60},
        {"not fitted", {{40, 100}, {60, 50}, {30, 80}}, 200, false, {100, 60, 80}, 60},
        {"room enough", {{40, 100}, {60, 50}, {30, 80}}, 240, true, {100, 60, 80}, 60},
        // Below the headers' total every column is scaled to its header's share.
        {"below the headers", {{40, 100}, {60, 50}, {30, 80}}, 100, true, {40 / 1.3, 60 / 1.3, 30 / 1.3}, 60},
        // Margins as wide as the paper leave nothing to fit into: the widths stay.
        {"no printable width", {{40, 100}, {60, 50}}, 0, true, {100, 60}, 60},
        {"negative printable width", {{40, 100}, {60, 50}}, -20, true, {100, 60}, 60},
        {"no columns", {}, 200, true, {}, 0},
    };
    for (const WidthCase& c : cases) {
        std::vector<TfrxWizardColumn> columns = c.Columns;
        const double label = frxWizardColumnWidths(columns, c.Page, c.Fit);
        EXPECT_DOUBLE_EQ(label, c.Label) << c.What;
        ASSERT_EQ(columns.size(), c.Widths.size()) << c.What;
        double total = 0;
        for (size_t i = 0; i < columns.size(); ++i) {
            EXPECT_NEAR(columns[i].Width, c.Widths[i], 1e-9) << c.What << " " << i;
            EXPECT_TRUE(std::isfinite(columns[i].Width) && columns[i].Width > 0) << c.What;
            total += columns[i].Width;
        }
        if (c.Fit && c.Page > 0 && c.Page < 240 && !columns.empty()) {
            EXPECT_NEAR(total, c.Page, 1e-9) << c.What;
        }
    }
}

TEST_F(WizardTest, FieldListsMoveSelectedItemsAndResetTheGroups) {
    // The handlers themselves are under test: several selected items moving, the current item kept.
    Open();
    TListBox *fields = Form->FieldsLB, *selected = Form->SelectedFieldsLB;
    // The first field is current and selected at the start.
    EXPECT_EQ(fields->GetItemIndex(), 0);
    EXPECT_TRUE(fields->GetSelected(0));
    EXPECT_EQ(Form->DatasetsCB->GetText(), "Vysvedceni");

    // Two selected items move in their order; the item now at the first removed place is current.
    fields->ClearSelection();
    fields->SetSelected(0, true);
    fields->SetSelected(2, true);
    fields->SetItemIndex(2);
    Form->AddFieldBClick(nullptr);
    EXPECT_EQ(Items(fields), (WizStrings{"Trida"}));
    EXPECT_EQ(Items(selected), (WizStrings{"Jmeno", "Rok"}));
    EXPECT_EQ(fields->GetItemIndex(), 0);
    EXPECT_EQ(Items(Form->AvailableFieldsLB), (WizStrings{"Jmeno", "Rok"}));

    Form->AddFieldBClick(nullptr);  // "Trida" is current and selected
    EXPECT_EQ(Items(selected), (WizStrings{"Jmeno", "Rok", "Trida"}));
    EXPECT_EQ(fields->Count(), 0);
    Form->AddFieldBClick(nullptr);  // nothing current: nothing
    EXPECT_EQ(selected->Count(), 3);

    // A group chosen, then the fields reordered: the groups start over.
    Form->NextBClick(nullptr);
    EXPECT_EQ(Form->AvailableFieldsLB->GetItemIndex(), 0);
    Form->AddGroupBClick(nullptr);
    EXPECT_EQ(Items(Form->GroupsLB), (WizStrings{"Jmeno"}));
    EXPECT_EQ(Items(Form->AvailableFieldsLB), (WizStrings{"Rok", "Trida"}));
    EXPECT_EQ(Form->AvailableFieldsLB->GetItemIndex(), 0);

    selected->ClearSelection();
    selected->SetItemIndex(1);
    Form->FieldDownBClick(nullptr);  // the moved item stays current
    EXPECT_EQ(Items(selected), (WizStrings{"Jmeno", "Trida", "Rok"}));
    EXPECT_EQ(selected->GetItemIndex(), 2);
    EXPECT_EQ(Form->GroupsLB->Count(), 0);
    EXPECT_EQ(Items(Form->AvailableFieldsLB), (WizStrings{"Jmeno", "Trida", "Rok"}));
    Form->FieldDownBClick(nullptr);  // the last: nothing
    EXPECT_EQ(Items(selected), (WizStrings{"Jmeno", "Trida", "Rok"}));
    Form->FieldUpBClick(nullptr);  // the place stays current
    EXPECT_EQ(Items(selected), (WizStrings{"Jmeno", "Rok", "Trida"}));
    EXPECT_EQ(selected->GetItemIndex(), 2);

    // Removing moves back to the end of the available list.
    selected->ClearSelection();
    selected->SetSelected(0, true);
    selected->SetItemIndex(0);
    Form->RemoveFieldBClick(nullptr);
    EXPECT_EQ(Items(fields), (WizStrings{"Jmeno"}));
    EXPECT_EQ(Items(selected), (WizStrings{"Rok", "Trida"}));

    // Groups move up and down among themselves and back to the available list.
    Form->AvailableFieldsLB->SetItemIndex(0);
    Form->AddGroupBClick(nullptr);
    Form->AddGroupBClick(nullptr);
    EXPECT_EQ(Items(Form->GroupsLB), (WizStrings{"Rok", "Trida"}));
    Form->GroupsLB->SetItemIndex(0);
    Form->GroupDownBClick(nullptr);
    EXPECT_EQ(Items(Form->GroupsLB), (WizStrings{"Trida", "Rok"}));
    EXPECT_EQ(Items(selected), (WizStrings{"Rok", "Trida"}));  // the fields keep their order
    Form->RemoveGroupBClick(nullptr);
    EXPECT_EQ(Items(Form->AvailableFieldsLB), (WizStrings{"Rok"}));

    // All fields in the dataset's order; all back.
    Form->AddAllFieldsBClick(nullptr);
    EXPECT_EQ(Items(selected), (WizStrings{"Jmeno", "Trida", "Rok"}));
    EXPECT_EQ(fields->Count(), 0);
    Form->RemoveAllFieldsBClick(nullptr);
    EXPECT_EQ(Items(fields), (WizStrings{"Jmeno", "Trida", "Rok"}));
    EXPECT_EQ(selected->Count(), 0);
}

TEST_F(WizardTest, AnotherDatasetClearsTheChosenFieldsAndGroups) {
    // The handler itself is under test: a dataset change clearing the choices.
    TMemDataSet other(nullptr);
    other.FieldDefs()->Add("Predmet", ftString, 30);
    other.Open();
    auto* subjects = new TfrxDBDataset(Module.get());
    subjects->SetName("frxDBDSPredmety");
    subjects->SetDataSet(&other);
    Open();
    ASSERT_EQ(Form->DatasetsCB->GetItems()->Count(), 2);
    Form->AddAllFieldsBClick(nullptr);
    Form->AvailableFieldsLB->SetItemIndex(0);
    Form->AddGroupBClick(nullptr);
    Form->DatasetsCB->SetItemIndex(1);
    Form->DatasetsCB->OnChange(Form->DatasetsCB);
    EXPECT_EQ(Items(Form->FieldsLB), (WizStrings{"Predmet"}));
    EXPECT_EQ(Form->SelectedFieldsLB->Count(), 0);
    EXPECT_EQ(Form->GroupsLB->Count(), 0);
    EXPECT_EQ(Form->AvailableFieldsLB->Count(), 0);
    delete subjects;
}

TEST_F(WizardTest, NextAndBackWalkThePagesAndKnowTheLast) {
    // The handlers themselves are under test: the page count of each wizard kind.
    struct Case {
        bool DotMatrix;
        int Pages;
    };
    for (const Case& c : {Case{false, 4}, Case{true, 3}}) {
        Open(c.DotMatrix);
        TPageControl* pages = Form->Pages;
        EXPECT_EQ(pages->GetActivePage(), Form->DataTab);
        EXPECT_FALSE(Form->BackB->GetEnabled());
        EXPECT_TRUE(Form->NextB->GetEnabled());
        for (int i = 1; i < c.Pages; ++i) Form->NextBClick(nullptr);
        EXPECT_EQ(pages->GetActivePageIndex(), c.Pages - 1) << c.DotMatrix;
        EXPECT_FALSE(Form->NextB->GetEnabled()) << c.DotMatrix;
        EXPECT_TRUE(Form->BackB->GetEnabled());
        for (int i = 1; i < c.Pages; ++i) Form->BackBClick(nullptr);
        EXPECT_EQ(pages->GetActivePage(), Form->DataTab);
        EXPECT_FALSE(Form->BackB->GetEnabled());
    }
}

TEST_F(WizardTest, OrientationShowsItsPictureOnly) {
    // The handler itself is under test (the wiring test below clicks the radio buttons).
    Open();
    EXPECT_TRUE(Form->PortraitImg->GetVisible());
    EXPECT_FALSE(Form->LandscapeImg->GetVisible());
    Form->LandscapeRB->SetChecked(true);
    Form->PortraitRBClick(nullptr);
    EXPECT_FALSE(Form->PortraitImg->GetVisible());
    EXPECT_TRUE(Form->LandscapeImg->GetVisible());
}

TEST_F(WizardTest, TheStyleSetsDressTheSamplePreview) {
    Open();
    EXPECT_EQ(Items(Form->StyleLB), (WizStrings{"VuzoVaruza", "Standard", "Soft gray", "Corporate"}));
    EXPECT_EQ(Form->StyleLB->GetItemIndex(), 0);
    TfrxStyleSheet* sheet = Form->StyleSheet();
    for (int i = 0; i < sheet->Count(); ++i) {
        WizStrings items;
        for (int j = 0; j < sheet->Items(i)->Count(); ++j) items.push_back(sheet->Items(i)->GetItem(j)->GetName());
        EXPECT_EQ(items, (WizStrings{"Title", "Header", "Group header", "Data", "Group footer", "Header line"}));
    }
    // The sample's title takes each set's title colour.
    auto title = [&] {
        TList* all = Form->SampleReport()->GetAllObjects();
        for (int i = 0; i < all->Count(); ++i)
            if (auto* m = dynamic_cast<TfrxCustomMemoView*>(static_cast<TfrxComponent*>(all->Items(i))))
                if (m->GetStyle() == "Title") return m;
        return static_cast<TfrxCustomMemoView*>(nullptr);
    };
    ASSERT_NE(title(), nullptr);
    struct Case {
        const char* Style;
        TColor Color;
    };
    for (const Case& c : {Case{"VuzoVaruza", TColor(8388608)}, Case{"Soft gray", TColor(14211288)},
             Case{"Corporate", TColor(0)}, Case{"Standard", clTransparent}}) {
        Style(c.Style);
        EXPECT_EQ(title()->Color, c.Color) << c.Style;
    }
}

// A picture of each page of the window, for looking at by eye (saved where $KAROMIL_SHOT_DIR
// names a folder), and of the report the wizard built, prepared.
TEST_F(WizardTest, PicturesOfEachPageAndOfThePreparedReport) {
    Open();
    Choose({"Jmeno", "Trida", "Rok"});
    const char* names[] = {"wizard-1-data", "wizard-2-groups", "wizard-3-layout", "wizard-4-style"};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) Form->NextBClick(nullptr);
        if (i == 1) Group("Trida");
        TestKit::ProcessEvents();
        const QImage shot = TestKit::Grab(Form.get());
        ASSERT_FALSE(shot.isNull());
        Shot(shot, names[i]);
    }
    // The preview draws the sample on a window-coloured sheet inside the grey box.
    const QImage style = TestKit::Grab(Form->PreviewSB);
    EXPECT_NE(style.pixelColor(6, 6), style.pixelColor(20, 150));
    Style("Corporate");
    Form->FinishBClick(nullptr);
    ASSERT_TRUE(Report.PrepareReport(true));
    const TPoint size = Report.PreviewPages()->GetPageSize(0);
    ASSERT_GT(size.X, 0);
    TBitmap page;
    page.SetWidth(size.X);
    page.SetHeight(size.Y / 3);
    page.Canvas()->Brush()->SetColor(clWhite);
    page.Canvas()->FillRect(Rect(0, 0, size.X, size.Y / 3));
    Report.PreviewPages()->DrawPage(0, page.Canvas(), 1, 1, 0, 0);
    // The title band's black fill reaches across the page.
    Shot(BitmapImage(&page), "wizard-prepared");
    EXPECT_EQ(page.GetPixel(size.X / 4, 45), clBlack);
    // The footer prints the date and the time as the settings' short date and long time, not
    // the time as a day of 1899; the page is A4.
    const std::string today = FormatDateTime("ddddd", Date());
    std::string footer;
    TList* all = Report.PreviewPages()->GetPage(0)->GetAllObjects();
    for (int i = 0; i < all->Count(); ++i)
        if (auto* m = dynamic_cast<TfrxCustomMemoView*>(static_cast<TObject*>(all->Items(i))))
            if (m->GetText().rfind(today, 0) == 0) footer = TrimRight(m->GetText());
    ASSERT_FALSE(footer.empty());
    EXPECT_EQ(footer.find("1899"), std::string::npos) << footer;
    EXPECT_EQ(footer.size(), today.size() + 1 + FormatDateTime("tt", Now()).size()) << footer;
    auto* sheet = dynamic_cast<TfrxReportPage*>(Report.GetPageAt(0));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetPaperSize(), 9);
}

}  // namespace

namespace {

void PressIt(TControl* c) {
    ASSERT_TRUE(c->GetVisible()) << c->GetName();
    TestKit::Click(c, {c->GetWidth() / 2, c->GetHeight() / 2});
    TestKit::ProcessEvents();
}

void TickIt(TControl* c) {
    ASSERT_TRUE(c->GetVisible()) << c->GetName();
    TestKit::Click(c, {7, c->GetHeight() / 2});
    TestKit::ProcessEvents();
}

void ClickRow(TListBox* list, int index) {
    const TRect r = list->ItemRect(index);
    TestKit::Click(list, {r.Left + 20, (r.Top + r.Bottom) / 2});
    TestKit::ProcessEvents();
}

// The window's wiring: every button, radio button and check box of each page clicked in turn,
// and the lists, page or option it reaches.
TEST_F(WizardTest, EveryControlReachesItsStepWhenClicked) {
    Open();
    TfrxStdWizardForm* f = Form.get();
    bool fitBefore = false;
    const struct {
        const char* Name;
        std::function<void()> Press;
        std::function<bool()> Reached;
    } cases[] = {
        {"AddFieldB",
            [&] {
                ClickRow(f->FieldsLB, 0);
                PressIt(f->AddFieldB);
            },
            [&] { return Items(f->SelectedFieldsLB) == WizStrings{"Jmeno"}; }},
        {"AddAllFieldsB", [&] { PressIt(f->AddAllFieldsB); },
            [&] {
                return Items(f->SelectedFieldsLB) == WizStrings{"Jmeno", "Trida", "Rok"};
            }},
        {"FieldDownB",
            [&] {
                ClickRow(f->SelectedFieldsLB, 0);
                PressIt(f->FieldDownB);
            },
            [&] {
                return Items(f->SelectedFieldsLB) == WizStrings{"Trida", "Jmeno", "Rok"};
            }},
        {"FieldUpB", [&] { PressIt(f->FieldUpB); },
            [&] {
                return Items(f->SelectedFieldsLB) == WizStrings{"Jmeno", "Trida", "Rok"};
            }},
        {"RemoveFieldB",
            [&] {
                ClickRow(f->SelectedFieldsLB, 2);
                PressIt(f->RemoveFieldB);
            },
            [&] { return Items(f->FieldsLB) == WizStrings{"Rok"}; }},
        {"RemoveAllFieldsB", [&] { PressIt(f->RemoveAllFieldsB); }, [&] { return f->SelectedFieldsLB->Count() == 0; }},
        {"NextB to the groups",
            [&] {
                PressIt(f->AddAllFieldsB);
                PressIt(f->NextB);
            },
            [&] { return f->Pages->GetActivePage() == f->GroupsTab; }},
        {"AddGroupB",
            [&] {
                ClickRow(f->AvailableFieldsLB, 0);
                PressIt(f->AddGroupB);
                PressIt(f->AddGroupB);
            },
            [&] {
                return Items(f->GroupsLB) == WizStrings{"Jmeno", "Trida"};
            }},
        {"GroupDownB",
            [&] {
                ClickRow(f->GroupsLB, 0);
                PressIt(f->GroupDownB);
            },
            [&] {
                return Items(f->GroupsLB) == WizStrings{"Trida", "Jmeno"};
            }},
        {"GroupUpB", [&] { PressIt(f->GroupUpB); },
            [&] {
                return Items(f->GroupsLB) == WizStrings{"Jmeno", "Trida"};
            }},
        {"RemoveGroupB",
            [&] {
                ClickRow(f->GroupsLB, 1);
                PressIt(f->RemoveGroupB);
            },
            [&] { return Items(f->GroupsLB) == WizStrings{"Jmeno"}; }},
        {"NextB to the layout", [&] { PressIt(f->NextB); }, [&] { return f->Pages->GetActivePage() == f->LayoutTab; }},
        {"LandscapeRB", [&] { TickIt(f->LandscapeRB); },
            [&] { return f->LandscapeImg->GetVisible() && !f->PortraitImg->GetVisible(); }},
        {"PortraitRB", [&] { TickIt(f->PortraitRB); },
            [&] { return f->PortraitImg->GetVisible() && !f->LandscapeImg->GetVisible(); }},
        {"ColumnarRB", [&] { TickIt(f->ColumnarRB); }, [&] { return f->ColumnarRB->GetChecked(); }},
        {"TabularRB", [&] { TickIt(f->TabularRB); }, [&] { return f->TabularRB->GetChecked(); }},
        {"FitWidthCB",
            [&] {
                fitBefore = f->FitWidthCB->GetChecked();
                TickIt(f->FitWidthCB);
            },
            [&] { return f->FitWidthCB->GetChecked() != fitBefore; }},
        {"NextB to the style", [&] { PressIt(f->NextB); },
            [&] { return f->Pages->GetActivePage() == f->StyleTab && !f->NextB->GetEnabled(); }},
        {"BackB", [&] { PressIt(f->BackB); }, [&] { return f->Pages->GetActivePage() == f->LayoutTab; }},
        {"CancelB",
            [&] {
                f->SetModalResult(mrNone);
                PressIt(f->CancelB);
            },
            [&] { return f->GetModalResult() == mrCancel && Report.GetPageCount() == 0; }},
        {"FinishB",
            [&] {
                f->SetModalResult(mrNone);
                PressIt(f->FinishB);
            },
            [&] { return f->GetModalResult() == mrOk && Page() != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Press();
        EXPECT_TRUE(c.Reached());
    }
}

}  // namespace

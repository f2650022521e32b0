// The main window's list of cards on the data-aware grid: its stored definition, a click that
// moves the table, a double click that opens the editor on that card, an edit that keeps its
// row, copy and delete that read the list again, and sorting by a header.

#include <QtGui/QImage>

#include <algorithm>
#include <cstdlib>

#include "grid/dbgrid/dxDBGridFilter.h"
#include "grid/dbgrid/dxDBGridFilterDialog.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/gui/Bitmaps.h"
#include "platform/rtl/Strings.h"
#include "tests/app/AppFixture.h"
#include "tests/grid/dbgrid/FilterInput.h"
#include "tests/grid/dbgrid/GridPoints.h"

namespace apptest {
namespace {

class MainGridTest : public AppTest {
protected:
    void PrepareDatabase() override {
        Sql("DELETE FROM vysvedceni");
        Sql("INSERT INTO vysvedceni (SkolniRok, Trida, Rocnik, Jmeno, Ucitel, VzdelProgram) VALUES "
            "('2024/2025', '4.B', '4', 'Novák Jan', 'Horová', 'Školní program' || char(13) || char(10) || 'druhý'),"
            "('2024/2025', '4.A', '4', 'Čermák Jiří', 'Horová', ''),"
            "('2023/2024', '4.B', '3', 'Adámková Eva', 'Malá', ''),"
            "('2024/2025', '4.A', '4', 'Zelený Petr', 'Malá', ''),"
            "('2024/2025', '4.B', '4', 'Bílá Dana', 'Horová', '')");
    }
    TdxDBGrid* Grid() const { return FMain->dxDBGrid1; }
    TPoint RowOf(const std::string& name) { return gridpoints::RowOf(Grid(), FMain->dxDBGrid1Jmeno, name); }
    TPoint HeaderOf(TdxTreeListColumn* column) { return gridpoints::HeaderOf(Grid(), column); }
    // The text of a column's cell in every row, top to bottom.
    std::vector<std::string> Column(TdxDBGridMaskColumn* column) {
        std::vector<std::string> out;
        for (TdxTreeListNode* n = Grid()->GetFirstNode(); n; n = n->GetNext()) {
            std::string s;
            Grid()->GetNodeString(n, column->GetIndex(), s);
            out.push_back(s);
        }
        return out;
    }
    std::string FocusedName() {
        TdxTreeListNode* n = Grid()->GetFocusedNode();
        if (!n) return "<none>";
        std::string s;
        Grid()->GetNodeString(n, FMain->dxDBGrid1Jmeno->GetIndex(), s);
        return s;
    }
    std::string Current() { return DM->QVys->FieldByName("Jmeno")->GetAsString(); }
};

TEST_F(MainGridTest, TheStoredGrid) {
    Start();
    TdxDBGrid* g = Grid();
    EXPECT_EQ(g->GetDataSource(), DM->DSVys);
    EXPECT_EQ(g->GetKeyField(), "ID");
    EXPECT_EQ(g->GetAlign(), alClient);
    EXPECT_EQ(g->GetOptionsDB(),
        dxSet({edgoCancelOnExit, edgoCanNavigation, edgoConfirmDelete, edgoLoadAllRecords, edgoSmartRefresh,
            edgoSmartReload, edgoUseBookmarks}));
    EXPECT_EQ(g->GetOptionsView(), dxSet({edgoBandHeaderWidth, edgoHotTrack, edgoRowSelect, edgoUseBitmap}));
    EXPECT_TRUE(g->IsLoadAllMode());
    EXPECT_EQ(g->GetBands()->Count(), 1);
    EXPECT_TRUE(g->GetDefaultLayout());
    EXPECT_EQ(g->GetHeaderPanelRowCount(), 1);
    EXPECT_EQ(g->SummarySeparator, ", ");
    EXPECT_EQ(g->GetFont()->GetName(), "MS Sans Serif");
    EXPECT_EQ(g->GetFont()->GetHeight(), -17);
    for (TFont* f : {g->GetBandFont(), g->GetHeaderFont(), g->GetPreviewFont()}) {
        EXPECT_EQ(f->GetName(), "MS Sans Serif");
        EXPECT_EQ(f->GetHeight(), -11);
    }
    EXPECT_EQ(g->GetPreviewFont()->GetColor(), clBlue);

    const struct {
        TdxDBTreeListColumn* column;
        const char* name;
        TClass kind;
        const char* field;
        const char* caption;
        int width;
    } columns[] = {
        {FMain->dxDBGrid1SkolniRok, "dxDBGrid1SkolniRok", TdxDBGridMaskColumn::StaticClass(), "SkolniRok", "Školní rok",
            100},
        {FMain->dxDBGrid1Trida, "dxDBGrid1Trida", TdxDBGridMaskColumn::StaticClass(), "Trida", "Třída", 79},
        {FMain->dxDBGrid1Rocnik, "dxDBGrid1Rocnik", TdxDBGridMaskColumn::StaticClass(), "Rocnik", "Ročník", 74},
        {FMain->dxDBGrid1Jmeno, "dxDBGrid1Jmeno", TdxDBGridMaskColumn::StaticClass(), "Jmeno", "Jméno", 290},
        {FMain->dxDBGrid1Ucitel, "dxDBGrid1Ucitel", TdxDBGridMaskColumn::StaticClass(), "Ucitel", "Učitel", 114},
        {FMain->dxDBGrid1Column6, "dxDBGrid1Column6", TdxDBGridMemoColumn::StaticClass(), "VzdelProgram",
            "Vzdělávací program", 359},
    };
    ASSERT_EQ(g->GetColumnCount(), 6);
    for (int i = 0; i < 6; ++i) {
        const auto& c = columns[i];
        ASSERT_EQ(g->GetColumn(i), c.column) << i;
        EXPECT_EQ(c.column->GetName(), c.name);
        EXPECT_EQ(c.column->ClassType(), c.kind) << c.name;
        EXPECT_EQ(FMain->FindComponent(c.name), c.column);
        EXPECT_EQ(c.column->GetFieldName(), c.field);
        EXPECT_EQ(c.column->GetCaption(), c.caption);
        EXPECT_EQ(c.column->GetWidth(), c.width) << c.name;
        EXPECT_EQ(c.column->GetBandIndex(), 0);
        EXPECT_EQ(c.column->GetRowIndex(), 0);
        ASSERT_NE(c.column->GetField(), nullptr) << c.name;
    }
    // No caption is cut in the header, and a school year fits its column.
    TBitmap probe;
    TCanvas* canvas = probe.Canvas();
    canvas->Font()->Assign(g->GetHeaderFont());
    // The filter is on, so every header also holds its drop-down button (16 px).
    for (const auto& c : columns) EXPECT_LE(canvas->TextWidth(c.caption) + 4 + 16, c.column->GetWidth()) << c.caption;
    canvas->Font()->Assign(g->GetFont());
    EXPECT_LE(canvas->TextWidth("2024/2025") + 4, FMain->dxDBGrid1SkolniRok->GetWidth());
    EXPECT_EQ(FMain->dxDBGrid1Column6->GetFont()->GetName(), "Arial");
    EXPECT_EQ(FMain->dxDBGrid1Column6->GetFont()->GetHeight(), -17);
    EXPECT_EQ(FMain->dxDBGrid1Jmeno->GetFont()->GetName(), "MS Sans Serif");

    // Every card listed, in the table's order, the table's current record focused.
    EXPECT_EQ(Column(FMain->dxDBGrid1Jmeno),
        (std::vector<std::string>{"Novák Jan", "Čermák Jiří", "Adámková Eva", "Zelený Petr", "Bílá Dana"}));
    EXPECT_EQ(FocusedName(), Current());
    // The memo column holds the memo's whole text; the row shows what fits.
    std::string memo;
    g->GetNodeString(g->GetFirstNode(), FMain->dxDBGrid1Column6->GetIndex(), memo);
    EXPECT_EQ(memo, "Školní program\r\ndruhý");
}

TEST_F(MainGridTest, AClickOnARowMovesTheTable) {
    Start();
    for (const char* name : {"Zelený Petr", "Čermák Jiří", "Bílá Dana"}) {
        TestKit::Click(Grid(), RowOf(name));
        TestKit::ProcessEvents();
        EXPECT_EQ(Current(), name);
        EXPECT_EQ(FocusedName(), name);
        EXPECT_EQ(DM->QVys->State(), dsBrowse) << "a click edits nothing in place";
    }
    // The table moved by the program: the grid follows.
    ASSERT_TRUE(DM->QVys->Locate("Jmeno", Variant(std::string("Adámková Eva")), {}));
    EXPECT_EQ(FocusedName(), "Adámková Eva");
}

TEST_F(MainGridTest, ADoubleClickEditsThatCardAndTheRowKeepsItsPlace) {
    Start();
    TModalScript script;
    std::string edited;
    script.On("FVys", [&](TCustomForm* form) {
        auto* f = static_cast<TFVys*>(form);
        EXPECT_EQ(DM->QVys->State(), dsEdit);
        auto* jmeno = dynamic_cast<TDBEdit*>(f->FindComponent("Jmeno"));
        ASSERT_NE(jmeno, nullptr);
        edited = jmeno->GetText();
        Type(jmeno, "Zelený Pavel");
        TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r");
    });
    TestKit::DblClick(Grid(), RowOf("Zelený Petr"));
    TestKit::ProcessEvents();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(edited, "Zelený Petr");
    EXPECT_EQ(DM->QVys->State(), dsBrowse);
    // The row shows the new text where it stood, and stays the focused one.
    EXPECT_EQ(Column(FMain->dxDBGrid1Jmeno),
        (std::vector<std::string>{"Novák Jan", "Čermák Jiří", "Adámková Eva", "Zelený Pavel", "Bílá Dana"}));
    EXPECT_EQ(FocusedName(), "Zelený Pavel");
    EXPECT_EQ(Current(), "Zelený Pavel");
    EXPECT_EQ(Grid()->GetFocusedNode(), Grid()->Items(3));

    // Cancelled in the editor: nothing changes, the row stays.
    script.On("FVys", [](TCustomForm* form) { Press(static_cast<TFVys*>(form)->BitBtn1); });
    TestKit::DblClick(Grid(), RowOf("Čermák Jiří"));
    TestKit::ProcessEvents();
    EXPECT_EQ(DM->QVys->State(), dsBrowse);
    EXPECT_EQ(FocusedName(), "Čermák Jiří");
    EXPECT_EQ(Grid()->Count(), 5);
}

TEST_F(MainGridTest, CopyAndDeleteReadTheListAgain) {
    Start();
    TestKit::Click(Grid(), RowOf("Adámková Eva"));
    TestKit::ProcessEvents();
    AppTest::Press(FMain->bCopy);
    EXPECT_EQ(Grid()->Count(), 6);
    EXPECT_EQ(Column(FMain->dxDBGrid1Jmeno),
        (std::vector<std::string>{
            "Novák Jan", "Čermák Jiří", "Adámková Eva", "Zelený Petr", "Bílá Dana", "Adámková Eva"}));
    // Reopened: the copy (the last row) is current and focused, so "Oprava" edits the copy.
    EXPECT_EQ(Current(), "Adámková Eva");
    EXPECT_EQ(FocusedName(), "Adámková Eva");
    EXPECT_EQ(Grid()->GetFocusedNode(), Grid()->GetLastNode());
    TOtherConnection copies(DbFile);
    EXPECT_EQ(DM->QVys->FieldByName("ID")->GetAsString(),
        copies.Value("SELECT MAX(ID) FROM vysvedceni WHERE Jmeno = 'Adámková Eva'"));

    // Delete the copy (the last row), answering "ANO".
    TModalScript script;
    script.On("FMessageBox", [](TCustomForm* form) { Press(static_cast<TFMessageBox*>(form)->YesButton); });
    TestKit::Click(Grid(), RowOf("Bílá Dana"));
    TestKit::ProcessEvents();
    Press(FMain->bDelete);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(Grid()->Count(), 5);
    EXPECT_EQ(Column(FMain->dxDBGrid1Jmeno),
        (std::vector<std::string>{"Novák Jan", "Čermák Jiří", "Adámková Eva", "Zelený Petr", "Adámková Eva"}));
    EXPECT_EQ(FocusedName(), "Novák Jan");
    EXPECT_EQ(Current(), "Novák Jan");
    TOtherConnection other(DbFile);
    EXPECT_EQ(other.Value("SELECT COUNT(*) FROM vysvedceni WHERE Jmeno = 'Bílá Dana'"), "0");
}

// The filter is stored on with no conditions; a class chosen from the header's drop-down narrows
// the list, holds across the reopen that copy and delete cause, and clearing brings every card
// back.
TEST_F(MainGridTest, AClassChosenFromTheFilterNarrowsTheList) {
    Start();
    TdxDBGridFilter* filter = Grid()->GetFilter();
    EXPECT_TRUE(filter->GetActive());
    EXPECT_TRUE(filter->IsEmpty());
    EXPECT_EQ(Grid()->Count(), 5);

    filter->FilterByValue(FMain->dxDBGrid1Trida, Variant("4.A"), "4.A");
    EXPECT_EQ(Column(FMain->dxDBGrid1Jmeno), (std::vector<std::string>{"Čermák Jiří", "Zelený Petr"}));
    std::string shown;
    filter->GetDisplayText(shown);
    EXPECT_NE(shown.find("4.A"), std::string::npos) << shown;

    DM->ReopenCards();
    EXPECT_EQ(Column(FMain->dxDBGrid1Jmeno), (std::vector<std::string>{"Čermák Jiří", "Zelený Petr"}));

    filter->Clear();
    EXPECT_EQ(Grid()->Count(), 5);
    EXPECT_TRUE(filter->GetActive());
}

// Copy and delete close and reopen the table; the list is read again once, with the fields
// already labelled, not once more for the labels (nor once per label).
TEST_F(MainGridTest, ACopyReadsTheCardsOnce) {
    Start();
    int filled = 0;
    Grid()->OnRefreshNodeData = [&](TObject*, TdxTreeListNode*) { ++filled; };
    AppTest::Press(FMain->bCopy);
    EXPECT_EQ(Grid()->Count(), 6);
    EXPECT_EQ(filled, 6);
    EXPECT_EQ(DM->QVys->FieldByName("Ucitel")->DisplayLabel(), "Zapsal (učitel)");
    Grid()->OnRefreshNodeData = nullptr;
}

// Smazat deletes the card and reopens the table before the list hears of either: the list reads
// the stored cards once (each filled into its row once), not once for the delete and again for
// the reopen; with a class chosen from the header's drop-down too, and after "NE".
TEST_F(MainGridTest, SmazatReadsTheCardsOnce) {
    Start();
    const struct {
        const char* Choose;  // the class chosen before the step (it stays chosen)
        const char* Card;
        bool Yes;
    } cases[] = {{nullptr, "Bílá Dana", true}, {"4.B", "Adámková Eva", true}, {nullptr, "Novák Jan", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.Card) + (k.Yes ? " ANO" : " NE"));
        if (k.Choose) filterinput::Choose(Grid(), FMain->dxDBGrid1Trida, k.Choose);
        TestKit::Click(Grid(), RowOf(k.Card));
        TestKit::ProcessEvents();
        ASSERT_EQ(Current(), k.Card);
        const int before = TOtherConnection(DbFile).Count("vysvedceni");
        int filled = 0;
        Grid()->OnRefreshNodeData = [&](TObject*, TdxTreeListNode*) { ++filled; };
        auto forget = OnScopeExit([this] { Grid()->OnRefreshNodeData = nullptr; });
        TModalScript script;
        script.On("FMessageBox", [&](TCustomForm* form) {
            auto* box = static_cast<TFMessageBox*>(form);
            Press(k.Yes ? box->YesButton : box->NoButton);
        });
        Press(FMain->bDelete);
        EXPECT_TRUE(script.Done());
        const int stored = TOtherConnection(DbFile).Count("vysvedceni");
        EXPECT_EQ(stored, before - (k.Yes ? 1 : 0));
        EXPECT_EQ(filled, stored) << "stored cards read into the list";
        EXPECT_EQ(FocusedName(), Current());
    }
}

TEST_F(MainGridTest, AHeaderClickSortsTheList) {
    Start();
    TestKit::Click(Grid(), HeaderOf(FMain->dxDBGrid1Jmeno));
    TestKit::ProcessEvents();
    // Czech order: "Č" after "C", before "D".
    EXPECT_EQ(Column(FMain->dxDBGrid1Jmeno),
        (std::vector<std::string>{"Adámková Eva", "Bílá Dana", "Čermák Jiří", "Novák Jan", "Zelený Petr"}));
    EXPECT_EQ(FocusedName(), Current()) << "the focused card is still the table's";
    TestKit::Click(Grid(), HeaderOf(FMain->dxDBGrid1Jmeno));
    TestKit::ProcessEvents();
    EXPECT_EQ(Column(FMain->dxDBGrid1Jmeno).front(), "Zelený Petr");

    // The stored grid sorts by one column: Shift with another header replaces it.
    TestKit::Click(Grid(), HeaderOf(FMain->dxDBGrid1Trida), Qt::LeftButton, Qt::ShiftModifier);
    TestKit::ProcessEvents();
    EXPECT_EQ(Grid()->GetSortedColumnCount(), 1);
    EXPECT_EQ(Column(FMain->dxDBGrid1Trida), (std::vector<std::string>{"4.A", "4.A", "4.B", "4.B", "4.B"}));

    // With multi-sort switched on, Shift adds the name within the class.
    Grid()->SetOptionsBehavior(Grid()->GetOptionsBehavior() | dxSet({edgoMultiSort}));
    TestKit::Click(Grid(), HeaderOf(FMain->dxDBGrid1Trida));
    TestKit::Click(Grid(), HeaderOf(FMain->dxDBGrid1Jmeno), Qt::LeftButton, Qt::ShiftModifier);
    TestKit::ProcessEvents();
    EXPECT_EQ(Grid()->GetSortedColumnCount(), 2);
    EXPECT_EQ(Column(FMain->dxDBGrid1Jmeno),
        (std::vector<std::string>{"Čermák Jiří", "Zelený Petr", "Adámková Eva", "Bílá Dana", "Novák Jan"}));

    // A click on a sorted row still moves the table to that card.
    TestKit::Click(Grid(), RowOf("Bílá Dana"));
    TestKit::ProcessEvents();
    EXPECT_EQ(Current(), "Bílá Dana");
}


// --- sixty cards on a 1366 x 768 screen, sorted by name ---------------------------------------

class SixtyCardsTest : public MainGridTest {
protected:
    void PrepareDatabase() override {
        Sql("UPDATE Prefs SET SkolaNazev = 'Základní škola Karlov', SkolaAdr1 = 'Školní 12', "
            "SkolaAdr2 = '586 01 Jihlava', IZO = '600123456'");
        // Surnames in their two forms and first names of boys and girls, mixed by the row number.
        const char* const surnames[][2] = {{"Čermák", "Čermáková"}, {"Šťastný", "Šťastná"}, {"Novák", "Nováková"},
            {"Dvořák", "Dvořáková"}, {"Černý", "Černá"}, {"Procházka", "Procházková"}, {"Kučera", "Kučerová"},
            {"Veselý", "Veselá"}, {"Horák", "Horáková"}, {"Němec", "Němcová"}, {"Pokorný", "Pokorná"},
            {"Marek", "Marková"}, {"Růžička", "Růžičková"}, {"Žák", "Žáková"}, {"Bureš", "Burešová"}};
        const char* const first[][2] = {{"Jiří", "Eva"}, {"Ondřej", "Žofie"}};
        std::string sql = "INSERT INTO vysvedceni (SkolniRok, Trida, Rocnik, Jmeno, Ucitel, VzdelProgram) VALUES ";
        for (int i = 0; i < 60; ++i) {
            const int girl = i % 2;
            const std::string name = std::string(surnames[i % 15][girl]) + " " + first[i / 30][girl];
            sql += std::string(i ? "," : "") + "('2024/2025', '" + std::to_string(1 + i % 9) + "." + char('A' + i % 3) +
                "', '" + std::to_string(1 + i % 9) + ".', '" + name + "', '" + (i % 2 ? "Horová" : "Malý") +
                "', 'Základní vzdělávání – ŠVP Cesta')";
        }
        Sql(sql);
    }
    void TearDown() override {
        Screen->SetWorkArea(TRect{});
        MainGridTest::TearDown();
    }
};

TEST_F(SixtyCardsTest, SortedByNameWithTheFocusedCard) {
    Screen->SetWorkArea(Rect(0, 0, 1366, 768));
    Start();
    FMain->SetBounds(0, 0, 1366, 768);
    TestKit::ProcessEvents();
    ASSERT_EQ(Grid()->Count(), 60);
    TestKit::Click(Grid(), HeaderOf(FMain->dxDBGrid1Jmeno));
    TestKit::ProcessEvents();
    const std::vector<std::string> names = Column(FMain->dxDBGrid1Jmeno);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
        [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; }));
    // Sorting keeps the focused row where it stood; the list scrolled back to its start, the
    // sixth row clicked: its card is the table's, and its row is drawn as the focused one.
    Grid()->SetTopIndex(0);
    TestKit::ProcessEvents();
    TRect r;
    Grid()->GetNodeRect(Grid()->Items(5), r);
    TestKit::Click(Grid(), TPoint{400, (r.Top + r.Bottom) / 2});
    TestKit::ProcessEvents();
    EXPECT_EQ(Current(), names[5]);
    const QImage rows = TestKit::Grab(Grid());
    const int y = (r.Top + r.Bottom) / 2;
    EXPECT_NE(rows.pixel(400, y), rows.pixel(400, y + 2 * r.Height())) << "the focused row stands out";
    const QImage shot = TestKit::Grab(FMain);
    ASSERT_FALSE(shot.isNull());
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"); dir && *dir)
        shot.save(QString::fromStdString(std::string(dir) + "/main-60-cards-1366x768.png"));
}

// The first drop-down after start is as tall as its list: every row shows, none scrolls away.
TEST_F(MainGridTest, TheFirstFilterDropDownShowsEveryRow) {
    Start();
    const TPoint header = HeaderOf(FMain->dxDBGrid1Trida);
    const TRect cell = Grid()->GetHeaderDropDownRect(FMain->dxDBGrid1Trida->GetIndex());
    TestKit::Click(Grid(), TPoint{cell.Right - 2 - 7, header.Y});
    TestKit::ProcessEvents();
    TdxDBGridFilterPopupListBox* list = Grid()->FilterDropDown();
    ASSERT_TRUE(list && list->IsDropped());
    const int count = list->GetItems()->Count();
    EXPECT_EQ(count, 4);  // (All), (Custom...), 4.A, 4.B
    const TRect last = list->ItemRect(count - 1);
    EXPECT_EQ(list->GetTopIndex(), 0);
    EXPECT_LE(last.Bottom, list->GetClientHeight()) << "the last row is cut or scrolled away";
    EXPECT_GE(list->GetClientHeight(), count * list->MeasuredItemHeight());
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"); dir && *dir) {
        TestKit::Grab(list).save(QString::fromStdString(std::string(dir) + "/main-first-dropdown.png"));
        TestKit::Grab(FMain).save(QString::fromStdString(std::string(dir) + "/main-first-dropdown-window.png"));
    }
    list->CloseUp(false);
}

// Beside each header's drop-down button lie 4 pixels that size the column: a drag from there
// widens it, and the pixel just left of them still opens the drop-down.
TEST_F(MainGridTest, EachHeaderHasASizingZoneBesideItsDropDownButton) {
    Start();
    for (TdxDBTreeListColumn* c : {static_cast<TdxDBTreeListColumn*>(FMain->dxDBGrid1Trida),
             static_cast<TdxDBTreeListColumn*>(FMain->dxDBGrid1Ucitel)}) {
        const TRect cell = Grid()->GetHeaderDropDownRect(c->GetIndex());
        const int y = (cell.Top + cell.Bottom) / 2;
        for (int x = cell.Right - 4; x < cell.Right; ++x) {
            int part = 0;
            Grid()->GetHeaderHitPart(x, y, part, c->GetIndex());
            EXPECT_NE(part, 2) << c->GetCaption() << " x " << x - cell.Right;
            EXPECT_EQ(Grid()->GetHitTestKind(x, y), htHeaderEdge) << c->GetCaption() << " x " << x - cell.Right;
        }
        int part = 0;
        Grid()->GetHeaderHitPart(cell.Right - 5, y, part, c->GetIndex());
        EXPECT_EQ(part, 2) << c->GetCaption();
        // A real drag from the zone's leftmost pixel.
        const int before = c->GetWidth();
        TestKit::MouseDown(Grid(), TPoint{cell.Right - 4, y});
        TestKit::MouseMove(Grid(), TPoint{cell.Right + 6, y}, Qt::LeftButton);
        TestKit::MouseMove(Grid(), TPoint{cell.Right + 16, y}, Qt::LeftButton);
        TestKit::MouseUp(Grid(), TPoint{cell.Right + 16, y});
        TestKit::ProcessEvents();
        EXPECT_GE(c->GetWidth(), before + 15) << c->GetCaption();  // about the 20 pixels dragged
        EXPECT_FALSE(Grid()->FilterDropDown() && Grid()->FilterDropDown()->IsDropped());
    }
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"); dir && *dir)
        TestKit::Grab(Grid()).save(QString::fromStdString(std::string(dir) + "/main-headers.png"));
}

// On a school office laptop's screen every column shows its caption whole, also sorted by it
// (the sort arrow beside the filter's drop-down button), and the values a card typically holds.
TEST_F(SixtyCardsTest, EveryColumnShowsItsCaptionAndTypicalValuesWhole) {
    Screen->SetWorkArea(Rect(0, 0, 1366, 768));
    Start();
    TestKit::ProcessEvents();
    struct Typical {
        TdxDBTreeListColumn* Column;
        std::vector<std::string> Values;
    };
    const Typical columns[] = {
        {FMain->dxDBGrid1SkolniRok, {"2024/2025"}},
        {FMain->dxDBGrid1Trida, {"4.B", "IX.A"}},
        {FMain->dxDBGrid1Rocnik, {"9."}},
        {FMain->dxDBGrid1Jmeno, {"Procházková Žofie", "Šťastná Eva"}},
        {FMain->dxDBGrid1Ucitel, {"Dvořáková", "Procházková", "Horová"}},
        {FMain->dxDBGrid1Column6, {"Základní vzdělávání – ŠVP Cesta"}},
    };
    TCanvas* canvas = Grid()->Canvas();
    int total = 0;
    for (const Typical& t : columns) {
        const int width = t.Column->GetWidth();
        total += width;
        canvas->SetFont(Grid()->GetHeaderFont());
        const int caption = canvas->TextWidth(t.Column->GetCaption());
        // Header edges and text margins, the drop-down button, the sort arrow.
        EXPECT_LE(caption + 6 + 15 + 16, width) << t.Column->GetCaption() << ": caption " << caption;
        canvas->SetFont(t.Column->GetFont());
        for (const std::string& v : t.Values) {
            const int text = canvas->TextWidth(v);
            EXPECT_LE(text + 6, width) << t.Column->GetCaption() << ": \"" << v << "\" " << text;
        }
    }
    // The six columns still fit the window's client width (1024 px less its frame).
    EXPECT_LE(total, FMain->GetClientWidth()) << total;
    EXPECT_LE(total, 1016);
}

// --- six cards filtered by hand in the running program -------------------------------------------

class SixCardsTest : public MainGridTest {
protected:
    void PrepareDatabase() override {
        Sql("DELETE FROM vysvedceni");
        Sql("INSERT INTO vysvedceni (SkolniRok, Trida, Rocnik, Jmeno, Ucitel, VzdelProgram) VALUES "
            "('2024/2025', '5.A', '5.', 'Cyril', 'Horová', 'Základní vzdělávání'),"
            "('2024/2025', '5.A', '5.', 'Čeněk', 'Horová', 'Základní vzdělávání'),"
            "('2024/2025', '4.B', '4.', 'Hana', 'Malá', 'Základní vzdělávání'),"
            "('2024/2025', '4.B', '4.', 'Chrudoš', 'Malá', 'Základní vzdělávání'),"
            "('2024/2025', '5.A', NULL, 'O''Neil Řehoř', 'Horová', NULL),"
            "('2024/2025', '4.B', '', 'Žofie', 'Malá', '')");
    }
    void TearDown() override {
        SetShowModalHook(nullptr);
        MainGridTest::TearDown();
    }
    TdxDBGridFilterPopupListBox* DropDown(TdxDBTreeListColumn* c) {
        const TRect cell = Grid()->GetHeaderDropDownRect(c->GetIndex());
        TestKit::Click(Grid(), TPoint{cell.Right - 4 - 7, (cell.Top + cell.Bottom) / 2});
        TestKit::ProcessEvents();
        return Grid()->FilterDropDown();
    }
    void Choose(TdxDBTreeListColumn* c, const std::string& row) {
        TdxDBGridFilterPopupListBox* list = DropDown(c);
        ASSERT_TRUE(list && list->IsDropped());
        const int at = list->GetItems()->IndexOf(row);
        ASSERT_GE(at, 0) << row;
        const TRect r = list->ItemRect(at);
        TestKit::Click(list, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        TestKit::ProcessEvents();
    }
    // "(Custom...)" on the column, the operator by arrow keys from "equals", the value typed, OK.
    void Custom(TdxDBTreeListColumn* c, int downs, const std::string& value) {
        SetShowModalHook([&](TCustomForm* form) {
            auto* d = dynamic_cast<TfmCustomDialog*>(form);
            ASSERT_NE(d, nullptr);
            TypeCondition(d->OperatorCombo1, downs, value);
            Press(d->btnOK);
        });
        Choose(c, "(Custom...)");
        SetShowModalHook(nullptr);
    }
    std::vector<std::string> Names() { return Column(FMain->dxDBGrid1Jmeno); }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"); dir && *dir)
            TestKit::Grab(FMain).save(QString::fromStdString(std::string(dir) + "/six-" + name + ".png"));
    }
};

TEST_F(SixCardsTest, FilteredByHandAsASecretaryDoes) {
    Screen->SetWorkArea(Rect(0, 0, 1366, 768));
    auto restore = OnScopeExit([] { Screen->SetWorkArea(TRect{}); });
    Start();
    ASSERT_EQ(Names().size(), 6u);
    TdxDBGridFilter* filter = Grid()->GetFilter();
    using V = std::vector<std::string>;
    // Jméno < Č ("is less than" is four steps down from "equals").
    Custom(FMain->dxDBGrid1Jmeno, 4, "Č");
    EXPECT_EQ(Names(), (V{"Cyril"}));
    Shot("jmeno-lt-C");
    // Jméno <= Č.
    Custom(FMain->dxDBGrid1Jmeno, 5, "Č");
    EXPECT_EQ(Names(), (V{"Cyril"}));
    // Jméno >= Č.
    Custom(FMain->dxDBGrid1Jmeno, 3, "Č");
    EXPECT_EQ(Names(), (V{"Čeněk", "Hana", "Chrudoš", "O'Neil Řehoř", "Žofie"}));
    Shot("jmeno-ge-C");
    // Jméno < Ch: "ch" follows "h".
    Custom(FMain->dxDBGrid1Jmeno, 4, "Ch");
    EXPECT_EQ(Names(), (V{"Cyril", "Čeněk", "Hana"}));
    Shot("jmeno-lt-Ch");
    // (Třída = 5.A) AND (Jméno >= Č), then AND (Jméno < Č).
    Choose(FMain->dxDBGrid1Trida, "5.A");
    Custom(FMain->dxDBGrid1Jmeno, 3, "Č");
    EXPECT_EQ(Names(), (V{"Čeněk", "O'Neil Řehoř"}));
    Shot("trida-5A-jmeno-ge-C");
    Custom(FMain->dxDBGrid1Jmeno, 4, "Č");
    EXPECT_EQ(Names(), (V{"Cyril"}));
    Shot("trida-5A-jmeno-lt-C");
    // (Třída = 5.A) AND (Ročník = 5.).
    Choose(FMain->dxDBGrid1Jmeno, "(All)");
    Choose(FMain->dxDBGrid1Rocnik, "5.");
    EXPECT_EQ(Names(), (V{"Cyril", "Čeněk"}));
    // (Blanks) on Ročník and on Vzdělávací program: Null and the empty text alike.
    filter->Clear();
    Choose(FMain->dxDBGrid1Rocnik, "(Blanks)");
    EXPECT_EQ(Names(), (V{"O'Neil Řehoř", "Žofie"}));
    Shot("rocnik-blanks");
    Choose(FMain->dxDBGrid1Rocnik, "(All)");
    Choose(FMain->dxDBGrid1Column6, "(Blanks)");
    EXPECT_EQ(Names(), (V{"O'Neil Řehoř", "Žofie"}));
    Shot("program-blanks");
    Choose(FMain->dxDBGrid1Column6, "(NonBlanks)");
    EXPECT_EQ(Names(), (V{"Cyril", "Čeněk", "Hana", "Chrudoš"}));
    // The apostrophe, chosen from the list.
    Choose(FMain->dxDBGrid1Column6, "(All)");
    Choose(FMain->dxDBGrid1Jmeno, "O'Neil Řehoř");
    EXPECT_EQ(Names(), (V{"O'Neil Řehoř"}));
    Shot("jmeno-apostrophe");
}

// A card made with Nové holding only its class, name and teacher has no school year and no
// year of study: "(Blanks)" on either column finds it, and the grid draws it, also when it is
// the one card left and the focused one, and again after the program started anew.
class NewCardTest : public MainGridTest {
protected:
    void PrepareDatabase() override {
        Sql("DELETE FROM vysvedceni");
        Sql("INSERT INTO vysvedceni (SkolniRok, Trida, Rocnik, Jmeno, Ucitel) VALUES "
            "('2024/2025', '5.A', '5.', 'Cyril', 'Horová'), ('2024/2025', '4.B', '4.', 'Hana', 'Malá'),"
            "('2023/2024', '3.A', '3.', 'Jan', 'Malá')");
    }
    std::vector<std::string> Drawn() { return filterinput::DrawnRows(Grid(), FMain->dxDBGrid1Jmeno); }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"); dir && *dir)
            TestKit::Grab(FMain).save(QString::fromStdString(std::string(dir) + "/new-card-" + name + ".png"));
    }
    void FindTheBlankCard() {
        using V = std::vector<std::string>;
        for (TdxDBTreeListColumn* c : {static_cast<TdxDBTreeListColumn*>(FMain->dxDBGrid1Rocnik),
                 static_cast<TdxDBTreeListColumn*>(FMain->dxDBGrid1SkolniRok)}) {
            SCOPED_TRACE(c->GetCaption());
            filterinput::Choose(Grid(), c, "(Blanks)");
            EXPECT_EQ(Drawn(), (V{"Nová Eva"}));
            std::string panel;
            Grid()->GetFilterText(panel);
            EXPECT_EQ(panel, "(" + c->GetCaption() + " Is Null)");
            Shot(c == FMain->dxDBGrid1Rocnik ? "rocnik-blanks" : "skolnirok-blanks");
            filterinput::Choose(Grid(), c, "(NonBlanks)");
            EXPECT_EQ(Drawn(), (V{"Cyril", "Hana", "Jan"}));
            filterinput::Choose(Grid(), c, "(All)");
            EXPECT_EQ(Drawn().size(), 4u);
        }
    }
};

TEST_F(NewCardTest, BlanksFindACardMadeWithoutYears) {
    Start();
    TModalScript script;
    script.On("FVys", [](TCustomForm* form) {
        auto* f = static_cast<TFVys*>(form);
        Type(dynamic_cast<TDBEdit*>(f->FindComponent("Trida")), "6.C");
        Type(dynamic_cast<TDBEdit*>(f->FindComponent("Jmeno")), "Nová Eva");
        Type(f->Ucitel, "Horová");
        TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r");
    });
    Press(FMain->bNew);
    ASSERT_TRUE(script.Done());
    {
        TOtherConnection other(DbFile);
        EXPECT_EQ(other.Value("SELECT COUNT(*) FROM vysvedceni WHERE Jmeno = 'Nová Eva' AND SkolniRok IS NULL "
                              "AND Rocnik IS NULL"),
            "1");
    }
    ASSERT_EQ(FocusedName(), "Nová Eva");
    FindTheBlankCard();
    // Started anew on the same database.
    ShutDown();
    Start();
    FindTheBlankCard();
}

}  // namespace
}  // namespace apptest

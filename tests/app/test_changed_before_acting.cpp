// Another program changes the database while the main window shows the list it read before: it
// moves a card to another class or teacher, renames it, adds one or deletes one, and the window is
// not told. What a person then does (a drop-down choice, a double click on a row, Oprava, Kopie,
// Tisk, a custom condition) must act on the cards as stored: the list is read again first, the
// command takes the card the person sees with its stored values, a card that is gone is said and
// not opened, and no box in English comes.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "grid/dbgrid/dxDBGridFilterDialog.h"
#include "report/core/frxPreviewPages.h"
#include "report/output/frxPreviewForm.h"
#include "tests/app/CardFixture.h"
#include "tests/app/MainList.h"
#include "tests/grid/dbgrid/FilterInput.h"
#include "tests/grid/dbgrid/GridPoints.h"

namespace apptest {
namespace {

class ChangedBeforeActingTest : public PrintWindowTest {
protected:
    void PrepareDatabase() override {
        Sql("DELETE FROM vysvedceni");
        Sql(kSixCardsSql);
        for (const char* t : {"vysvedceni-predni.fr3", "vysvedceni-zadni.fr3"})
            std::filesystem::copy_file(std::string(KAROMIL_TEMPLATE_DIR) + "/" + t, Folder + "/" + t,
                std::filesystem::copy_options::overwrite_existing);
    }
    std::string IdOf(const std::string& name) {
        return TOtherConnection(DbFile).Value("SELECT ID FROM vysvedceni WHERE Jmeno = '" + name + "'");
    }
    TPoint RowPoint(const std::string& name) { return gridpoints::RowOf(Grid(), FMain->dxDBGrid1Jmeno, name); }
    void Click(const std::string& name) {
        TestKit::Click(Grid(), RowPoint(name));
        TestKit::ProcessEvents();
    }
    std::string Highlighted() {
        return Grid()->GetFocusedNode() ? Text(Grid()->GetFocusedNode(), "Jmeno") : std::string("<none>");
    }
    // The list agrees with the database: the rows are the stored cards the filter lets through,
    // and the highlighted row is the table's current card.
    void ExpectListAsStored(const std::string& where) {
        std::vector<TCard> rows = Rows(), stored = StoredCards(DbFile, where + " ORDER BY ID");
        std::sort(
            rows.begin(), rows.end(), [](const TCard& a, const TCard& b) { return std::stoi(a.Id) < std::stoi(b.Id); });
        EXPECT_TRUE(rows == stored) << "listed:" << Show(rows) << "\nstored:" << Show(stored);
        ASSERT_NE(Grid()->GetFocusedNode(), nullptr);
        EXPECT_EQ(CardOf(Grid()->GetFocusedNode()).Id, CurrentId());
    }
    // Oprava as a person uses it: the editor shows the card; OK saves it unchanged. The name the
    // editor showed.
    std::string OpravaOk() {
        std::string shown = "<no editor>";
        TModalScript script;
        script.On("FVys", [&](TCustomForm* form) {
            auto* f = static_cast<TFVys*>(form);
            shown = EditOf(f, "Jmeno")->GetText();
            Press(f->BitBtn2);
        });
        Press(FMain->bEdit);
        return shown;
    }
    // The pupil's name and class the card's front page shows in "Ukázka před tiskem".
    std::vector<std::string> Previewed(TFTisk* f, TModalScript& script) {
        std::vector<std::string> shown;
        AnswerHalfYear(script);
        script.On("frxPreviewForm", [&](TCustomForm* form) {
            TfrxCustomPreviewPages* pages = f->frxReport1->PreviewPages();
            TList* all = frxPageComponent(pages->GetPage(0))->GetAllObjects();
            for (const char* name : {"Jmeno", "Trida"})
                for (int i = 0; i < all->Count(); ++i)
                    if (auto* m = dynamic_cast<TfrxCustomMemoView*>(static_cast<TfrxComponent*>(all->Items(i))))
                        if (m->GetName() == name) shown.push_back(Trim(m->GetText()));
            Press(static_cast<TfrxPreviewForm*>(form)->CancelB);
        });
        Press(f->bPreview);
        return shown;
    }
};

// A card another program moved out of the class (or away from the teacher) the person then
// chooses: the drop-down lists the cards stored there, and Oprava edits the card it highlights,
// not the moved one the table stood on.
TEST_F(ChangedBeforeActingTest, ADropDownChoiceListsTheCardsAsStoredAndOpravaEditsTheHighlightedOne) {
    const struct {
        const char* Field;
        const char* Moved;
        const char* Change;
        const char* Chosen;
        const char* Where;
    } cases[] = {
        {"Trida", "Dalibor Kos", "Trida = '3.A'", "4.B", " WHERE Trida = '4.B'"},
        {"Ucitel", "Tereza Plná", "Ucitel = 'Horová'", "Malá", " WHERE Ucitel = 'Malá'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field);
        Start();
        Click(c.Moved);
        ASSERT_EQ(Highlighted(), c.Moved);
        Sql(std::string("UPDATE vysvedceni SET ") + c.Change + " WHERE ID = " + IdOf(c.Moved));
        const std::vector<TCard> stored = StoredCards(DbFile, " ORDER BY ID");
        filterinput::Choose(Grid(), ColumnOf(c.Field), c.Chosen);
        ExpectListAsStored(c.Where);
        const std::string highlighted = Highlighted();
        EXPECT_NE(highlighted, c.Moved);
        EXPECT_EQ(OpravaOk(), highlighted);
        EXPECT_TRUE(StoredCards(DbFile, " ORDER BY ID") == stored) << "OK saved another card than it showed";
        ShutDown();
        PrepareDatabase();
    }
}

// A double click means the card its row showed: one another program deleted is said and opens
// nothing; one whose row the reread moved away from the pointer still opens, and so does a
// renamed one, with its stored name.
TEST_F(ChangedBeforeActingTest, ADoubleClickOpensTheCardItsRowShowedOrSaysItIsGone) {
    const struct {
        const char* Name;
        const char* Highlight;
        const char* Other;  // the other program's statement, on Target
        const char* Target;
        const char* DoubleClicked;
        const char* Opens;  // the name the editor shows; "" none
    } cases[] = {
        {"a deleted row", "Adam Nulový", "DELETE FROM vysvedceni WHERE ID = ", "Dalibor Kos", "Dalibor Kos", ""},
        {"the last row after the highlighted card was deleted", "Čeněk Nulový",
            "DELETE FROM vysvedceni WHERE ID = ", "Čeněk Nulový", "Eliška Zedníková", "Eliška Zedníková"},
        {"a row below a deleted one", "Adam Nulový", "DELETE FROM vysvedceni WHERE ID = ", "Tereza Plná",
            "Bohumil Říha", "Bohumil Říha"},
        {"a renamed row", "Adam Nulový", "UPDATE vysvedceni SET Jmeno = 'Dalibor Veselý' WHERE ID = ", "Dalibor Kos",
            "Dalibor Kos", "Dalibor Veselý"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        Click(c.Highlight);
        const TPoint at = RowPoint(c.DoubleClicked);
        Sql(c.Other + IdOf(c.Target));
        const std::vector<TCard> stored = StoredCards(DbFile, " ORDER BY ID");
        std::string opened;
        TModalScript script;
        if (*c.Opens)
            script.On("FVys", [&](TCustomForm* form) {
                auto* f = static_cast<TFVys*>(form);
                opened = EditOf(f, "Jmeno")->GetText();
                Press(f->BitBtn1);
            });
        else ExpectedBoxes.push_back("Záznam je odstraněn.");
        TestKit::DblClick(Grid(), at);
        TestKit::ProcessEvents();
        EXPECT_TRUE(script.Done()) << "no editor opened";
        EXPECT_EQ(opened, c.Opens);
        ExpectListAsStored("");
        EXPECT_TRUE(StoredCards(DbFile, " ORDER BY ID") == stored) << "a card changed";
        ShutDown();
        EXPECT_EQ(Boxes.Texts(), ExpectedBoxes);
        PrepareDatabase();
    }
}

// Kopie and Tisk take the card as stored: another program renamed it and moved it to another
// class since the list was read, and again while the print window was open.
TEST_F(ChangedBeforeActingTest, KopieAndTiskTakeTheCardAsStored) {
    Start();
    Click("Tereza Plná");
    const std::string id = IdOf("Tereza Plná");
    Sql("UPDATE vysvedceni SET Jmeno = 'Tereza Nová', Trida = '4.C' WHERE ID = " + id);
    Press(FMain->bCopy);
    TestKit::ProcessEvents();
    EXPECT_EQ(TOtherConnection(DbFile).Count("vysvedceni WHERE Jmeno = 'Tereza Nová' AND Trida = '4.C'"), 2)
        << "the copy is not the card as stored";
    EXPECT_EQ(TOtherConnection(DbFile).Count("vysvedceni WHERE Jmeno = 'Tereza Plná' OR Trida = '4.A' AND "
                                             "Jmeno LIKE 'Tereza%'"),
        0);
    ExpectListAsStored("");

    Click("Bohumil Říha");
    Sql("UPDATE vysvedceni SET Jmeno = 'Bohumil Novák', Trida = '4.C' WHERE Jmeno = 'Bohumil Říha'");
    std::vector<std::string> opened, meanwhile;
    TModalScript script;
    InPrintWindow(
        [&](TFTisk* f) {
            opened = Previewed(f, script);
            Sql("UPDATE vysvedceni SET Jmeno = 'Bohumil Malý', Trida = '4.D' WHERE Jmeno = 'Bohumil Novák'");
            meanwhile = Previewed(f, script);
        },
        script);
    EXPECT_EQ(opened, (std::vector<std::string>{"Bohumil Novák", "4.C"}));
    EXPECT_EQ(meanwhile, (std::vector<std::string>{"Bohumil Malý", "4.D"}));
}

// The print window opened before another program deleted the card previews and prints nothing,
// and says so.
TEST_F(ChangedBeforeActingTest, ThePrintWindowOfACardDeletedMeanwhilePrintsNothing) {
    Start();
    Click("Bohumil Říha");
    const std::string id = IdOf("Bohumil Říha");
    ExpectedBoxes = {"Záznam je odstraněn.", "Záznam je odstraněn."};
    InPrintWindow([&](TFTisk* f) {
        Sql("DELETE FROM vysvedceni WHERE ID = " + id);
        Press(f->bPreview);  // no preview window comes: the script would report it
        Press(f->bPrint);
        EXPECT_EQ(f->frxReport1->PreviewPages()->GetCount(), 0);
    });
    ExpectListAsStored("");
}

// Another program deletes every card; a new card is cancelled, another saved, and the other
// program deletes it too; then a custom condition on the teacher: the list shows the stored
// cards (none), and no box comes, in English or otherwise.
TEST_F(ChangedBeforeActingTest, ACustomConditionAfterTheHighlightedNewCardWasDeletedElsewhere) {
    Start();
    Sql("DELETE FROM vysvedceni");
    for (bool ok : {false, true}) {
        TModalScript script;
        script.On("FVys", [&](TCustomForm* form) {
            auto* f = static_cast<TFVys*>(form);
            Type(EditOf(f, "Jmeno"), "Nová Karta");
            Type(EditOf(f, "Ucitel"), "Nová");
            Press(ok ? f->BitBtn2 : f->BitBtn1);
        });
        Press(FMain->bNew);
        EXPECT_TRUE(script.Done());
    }
    ASSERT_EQ(Highlighted(), "Nová Karta");
    Sql("DELETE FROM vysvedceni WHERE ID = " + CurrentId());
    TdxDBGridFilterPopupListBox* list = filterinput::ClickDropDownButton(Grid(), FMain->dxDBGrid1Ucitel);
    ASSERT_NE(list, nullptr);
    const int custom = list->GetItems()->IndexOf("(Custom...)");
    ASSERT_GE(custom, 0) << "the drop-down offers no custom condition";
    SetShowModalHook([&](TCustomForm* form) {
        auto* d = dynamic_cast<TfmCustomDialog*>(form);
        ASSERT_NE(d, nullptr);
        TypeCondition(d->OperatorCombo1, 1, "Nová");  // "does not equal"
        Press(d->btnOK);
    });
    const TRect r = list->ItemRect(custom);
    TestKit::Click(list, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    SetShowModalHook(nullptr);
    TestKit::ProcessEvents();
    EXPECT_TRUE(Rows().empty()) << Show(Rows());
}

}  // namespace
}  // namespace apptest

// The message box, the editor's checks and column buttons, the settings window, and the sound
// behaviour where the windows' first design went wrong (stale teacher name, title-bar close,
// ignored chooser cancel, current folder, partial copies, dangling message box).

#include "app/UFSelProskrt.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

// Each test of this fixture starts with one card in the file, with a known mix of values: Znamka1A
// filled, Znamka2A a single space, Znamka3A NULL, Znamka1B filled, and a first and second page
// subject. The column-button and fill cases compare against these values.
class CardTest : public AppTest {
protected:
    void PrepareDatabase() override {
        Sql("INSERT INTO vysvedceni (Jmeno, Ucitel, Chovani, Predmet1, Znamka1A, Znamka2A, Znamka3A, Znamka1B, "
            "NZnamka1A, NPredmet2) VALUES ('Horák Adam', 'Dvořák', 'Chování', 'Matematika', 'výborný', ' ', NULL, "
            "'dobrý', 'pracoval(a)', 'Sborový zpěv')");
    }
    // Opens the editor on the card with "Oprava" and runs step in it; Storno afterwards unless
    // the step closed it.
    void InEditor(std::function<void(TFVys*)> step) {
        TModalScript script;
        script.On("FVys", [step](TCustomForm* form) {
            auto* f = static_cast<TFVys*>(form);
            step(f);
            // Storno is pressed only while the editor is still modal with no result set. A step
            // that pressed OK, or closed the window itself, is left alone, so no button is pressed
            // on a form that has already gone.
            if (f->FormState().Contains(fsModal) && f->GetModalResult() == mrNone) Press(f->BitBtn1);
        });
        // The press runs the editor's modal loop, and the script's FVys handler acts inside it.
        // Done is checked once the press has returned.
        Press(FMain->bEdit);
        EXPECT_TRUE(script.Done());
    }
};

// One way to answer the question box, and the modal result MessageYesNo must then return for it.
struct TAnswerCase {
    const char* how;
    std::function<void(TFMessageBox*)> answer;
    int result;
};

TEST_F(AppTest, YesNoQuestionAnswers) {
    Start();
    TFMessageBox* startupInstance = FMessageBox;
    // Enter gives mrNo rather than mrYes because No holds the focus, which noFocused checks.
    // Escape and closing the window both give mrCancel, so a dismissed question is told apart from
    // a No.
    const TAnswerCase cases[] = {
        {"Enter", [](TFMessageBox*) { TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r"); }, mrNo},
        {"Escape", [](TFMessageBox*) { TestKit::Key(Qt::Key_Escape); }, mrCancel},
        {"click ANO", [](TFMessageBox* b) { Press(b->YesButton); }, mrYes},
        {"click NE", [](TFMessageBox* b) { Press(b->NoButton); }, mrNo},
        {"window closed", [](TFMessageBox* b) { b->Close(); }, mrCancel},
    };
    for (const TAnswerCase& c : cases) {
        TModalScript script;
        bool noFocused = false;
        // The handler checks that the box is dressed as a yes/no question: Yes shown, OK hidden,
        // and the form and panel in the colours passed to MessageYesNo.
        script.On("FMessageBox", [&](TCustomForm* form) {
            auto* box = static_cast<TFMessageBox*>(form);
            noFocused = box->NoButton->Focused();
            EXPECT_TRUE(box->YesButton->GetVisible());
            EXPECT_FALSE(box->OKButton->GetVisible());
            EXPECT_EQ(box->GetColor(), clRed);
            EXPECT_EQ(box->Panel1->GetColor(), clYellow);
            c.answer(box);
        });
        EXPECT_EQ(DM->MessageYesNo("", "Opravdu?", clRed, clYellow), c.result) << c.how;
        EXPECT_TRUE(noFocused) << c.how;
        // Each question had a window of its own; the one made at start-up is still the global.
        EXPECT_EQ(FMessageBox, startupInstance) << c.how;
        // The start-up box was never turned into a yes/no box, so its Yes button is still hidden
        // after every case.
        EXPECT_FALSE(FMessageBox->YesButton->GetVisible());
    }
}

TEST_F(CardTest, OkWithoutTeacherWarnsAndKeepsTheEditorOpen) {
    Start();
    TModalScript script;
    bool focusInTeacher = false;
    std::string warning, caption;
    script.On("FVys", [&](TCustomForm* form) {
        auto* f = static_cast<TFVys*>(form);
        // Typing an empty text and then Delete leaves the teacher edit empty, so OK meets the
        // missing-teacher check.
        Type(f->Ucitel, "");
        TestKit::Key(Qt::Key_Delete);
        Press(f->BitBtn2);
        TestKit::ProcessEvents();
        focusInTeacher = f->Ucitel->Focused();
        // After the warning was answered, the editor has no modal result: it stays open with the
        // focus in the teacher edit.
        EXPECT_EQ(f->GetModalResult(), mrNone);
        // The name typed just now, then Enter: the check sees it although the edit has not
        // written it into the field yet.
        Type(f->Ucitel, "Veselá");
        // Enter here acts as OK. The save is then read back below through a separate connection to
        // the file.
        TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r");
    });
    script.On("FMessageBox", [&](TCustomForm* form) {
        auto* box = static_cast<TFMessageBox*>(form);
        caption = box->GetCaption();
        warning = box->Msg->GetLines()->Text();
        EXPECT_TRUE(box->OKButton->GetVisible());
        TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r");
    });
    Press(FMain->bEdit);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(caption, "Upozornění");
    // Trailing CR and LF are cut off before comparing, because the memo's text ends with a line
    // break.
    EXPECT_EQ(warning.substr(0, warning.find_last_not_of("\r\n") + 1), "Musíte vyplnit jméno učitele");
    EXPECT_TRUE(focusInTeacher);
    EXPECT_EQ(TOtherConnection(DbFile).Value("SELECT Ucitel FROM vysvedceni"), "Veselá");
}

TEST_F(CardTest, ClosingTheEditorByTheWindowIsStorno) {
    Start();
    TModalScript script;
    script.On("FVys", [](TCustomForm* form) {
        auto* f = static_cast<TFVys*>(form);
        Type(f->Ucitel, "Novotná");
        Type(dynamic_cast<TDBEdit*>(f->FindComponent("Jmeno")), "Nikdo");
        f->Close();
    });
    Press(FMain->bNew);
    // Browse state after the close means the new card's insert was cancelled, not left pending.
    EXPECT_EQ(DM->QVys->State(), dsBrowse);
    // The next operation has nothing left to post.
    Press(FMain->bCopy);
    TOtherConnection other(DbFile);
    EXPECT_EQ(other.Value("SELECT COUNT(*) FROM vysvedceni WHERE Jmeno = 'Nikdo'"), "0");
}

// The twelve column buttons: which fields they touch and how.
struct TColumnCase {
    const char* button;
    std::vector<std::pair<std::string, std::string>> expected;  // field, value after the click
};

TEST_F(CardTest, ColumnButtons) {
    Start();
    // The text a button writes into a crossed-out cell.
    const std::string cross = TFVys::CrossOutText;
    // Each case lists fields with their value after one click, touched and untouched alike. For
    // example, BitBtn6 writes the cross only into Znamka3A, which was NULL, and into the other
    // empty cells of column A. Znamka2A's single space counts as filled and stays, as do "výborný"
    // and column B's "dobrý".
    const TColumnCase cases[] = {
        {"BitBtn17", {{"Chovani", ""}, {"Predmet1", ""}, {"Predmet19", ""}, {"Znamka1A", "výborný"}}},
        {"BitBtn12", {{"Znamka1A", ""}, {"Znamka2A", ""}, {"Znamka1B", "dobrý"}}},
        {"BitBtn6",
            {{"ZnamkaChovA", cross}, {"Znamka1A", "výborný"}, {"Znamka2A", " "}, {"Znamka3A", cross},
                {"Znamka19A", cross}, {"Znamka1B", "dobrý"}}},
        {"BitBtn13", {{"Znamka1B", ""}, {"Znamka1A", "výborný"}}},
        {"BitBtn7", {{"ZnamkaChovB", cross}, {"Znamka1B", "dobrý"}, {"Znamka19B", cross}, {"ZnamkaChovA", ""}}},
        {"BitBtn16", {{"NPredmet2", ""}, {"NZnamka1A", "pracoval(a)"}}},
        {"BitBtn14", {{"NZnamka1A", ""}}},
        {"BitBtn10", {{"NZnamka1A", "pracoval(a)"}, {"NZnamka2A", cross}, {"NZnamka8A", cross}, {"NZnamka1B", ""}}},
        {"BitBtn15", {{"NZnamka1B", ""}, {"NZnamka1A", "pracoval(a)"}}},
        {"BitBtn11", {{"NZnamka1B", cross}, {"NZnamka8B", cross}, {"NZnamka2A", ""}}},
    };
    for (const TColumnCase& c : cases) {
        InEditor([&](TFVys* f) {
            auto* button = dynamic_cast<TBitBtn*>(f->FindComponent(c.button));
            ASSERT_NE(button, nullptr) << c.button;
            // The button's own tab page is made active first, so the press reaches a shown button.
            f->PageControl1->SetActivePage(static_cast<TTabSheet*>(button->GetParent()));
            TestKit::ProcessEvents();
            Press(button);
            for (const auto& [field, value] : c.expected)
                EXPECT_EQ(DM->QVys->FieldByName(field)->GetAsString(), value) << c.button << " " << field;
            // A second cross-out changes nothing.
            std::vector<std::string> before;
            // The values after the first click, compared after the second to show that a repeated
            // click leaves every listed field as it was.
            for (const auto& e : c.expected) before.push_back(DM->QVys->FieldByName(e.first)->GetAsString());
            Press(button);
            for (size_t i = 0; i < before.size(); ++i)
                EXPECT_EQ(DM->QVys->FieldByName(c.expected[i].first)->GetAsString(), before[i]) << c.button;
        });
    }
}

TEST_F(CardTest, FillSubjectsOnlyWhenChosen) {
    Start();
    // Closing the chooser without "Vložit" fills nothing.
    InEditor([](TFVys* f) {
        TModalScript chooser;
        // The chooser is closed by the window, not by its insert button.
        chooser.On("FSelProskrt", [](TCustomForm* form) { form->Close(); });
        Press(f->BitBtn8);
        EXPECT_EQ(DM->QVys->FieldByName("Predmet2")->GetAsString(), "");
    });
    // "Vložit" fills the empty rows with the current subject, cut to 20 characters.
    InEditor([](TFVys* f) {
        // "Český jazyk a literatura": 24 characters
        ASSERT_TRUE(DM->QPredmety->Locate("Nazev", Variant(std::string("Český jazyk a literatura")), TLocateOptions{}));
        TModalScript chooser;
        chooser.On("FSelProskrt", [](TCustomForm* form) { Press(static_cast<TFSelProskrt*>(form)->BitBtn1); });
        Press(f->BitBtn8);
        // Predmet1 already held "Matematika" and keeps it: only empty rows are filled. The
        // 24-character name is cut to its first 20 characters.
        EXPECT_EQ(DM->QVys->FieldByName("Predmet1")->GetAsString(), "Matematika");
        EXPECT_EQ(DM->QVys->FieldByName("Predmet2")->GetAsString(), "Český jazyk a litera");
        EXPECT_EQ(DM->QVys->FieldByName("Predmet19")->GetAsString(), "Český jazyk a litera");
    });
}

class LongSubjectTest : public CardTest {
protected:
    // Three more subjects whose names sit at or over 20 characters, with multibyte letters and a
    // dash.
    void PrepareDatabase() override {
        CardTest::PrepareDatabase();
        Sql("INSERT INTO Predmety (Nazev) VALUES ('Občanská výchova a dějepis'), ('Tělesná výchova – plavání'), "
            "('Přírodopis a zeměpis')");
    }
};

// The cut to 20 counts characters, not bytes: a letter with a diacritic counts once and is never
// split, in both subject columns, and the card keeps that text in the file.
TEST_F(LongSubjectTest, FillSubjectsCutsToTwentyCharacters) {
    Start();
    const struct {
        const char* subject;
        const char* filled;
    } cases[] = {
        {"Občanská výchova a dějepis", "Občanská výchova a d"},
        {"Tělesná výchova – plavání", "Tělesná výchova – pl"},  // byte 20 lies inside the dash
        {"Přírodopis a zeměpis", "Přírodopis a zeměpis"},  // 20 characters, 24 bytes: kept whole
    };
    for (const auto& c : cases) {
        InEditor([&](TFVys* f) {
            ASSERT_TRUE(DM->QPredmety->Locate("Nazev", Variant(std::string(c.subject)), TLocateOptions{}));
            TModalScript chooser;
            // Two handlers are registered because BitBtn8 and BitBtn9 each open the chooser once.
            for (int i = 0; i < 2; ++i)
                chooser.On("FSelProskrt", [](TCustomForm* form) { Press(static_cast<TFSelProskrt*>(form)->BitBtn1); });
            // BitBtn17 first empties Chovani and every first-page subject, as in ColumnButtons, so
            // BitBtn8 then fills all of them, Predmet19 included.
            Press(f->BitBtn17);
            Press(f->BitBtn8);
            f->PageControl1->SetActivePage(f->TSStrana2);
            TestKit::ProcessEvents();
            // BitBtn16 empties the second-page subjects, so BitBtn9 fills NPredmet1 to NPredmet8.
            Press(f->BitBtn16);
            Press(f->BitBtn9);
            EXPECT_TRUE(chooser.Done());
            Press(f->BitBtn2);
        });
        TOtherConnection other(DbFile);
        // All four columns must hold the same cut text once the card is read back from the file.
        EXPECT_EQ(other.Rows("SELECT Chovani, Predmet19, NPredmet1, NPredmet8 FROM vysvedceni"),
            (std::vector<std::vector<std::string>>{{c.filled, c.filled, c.filled, c.filled}}))
            << c.subject;
    }
}

TEST_F(CardTest, TemplateChoiceWritesTheFullPathAndKeepsTheCurrentFolder) {
    Start();
    const std::string chosen = Folder + "/sablony/predni.fr3";
    std::string offered;
    // The hook stands in for the file dialog. It records the filter the editor offered and answers
    // with the chosen path, as if the user had accepted it.
    SetDialogHook([&](TDialogCall& call) {
        offered = call.Value;
        call.Accepted = true;
        call.Value = chosen;
    });
    InEditor([&](TFVys* f) {
        f->PageControl1->SetActivePage(f->TabSheet1);
        Press(f->BitBtn3);
        EXPECT_EQ(offered, "*.fr3");
        EXPECT_EQ(DM->QVys->FieldByName("ReportFront")->GetAsString(), chosen);
        Press(f->BitBtn2);
    });
    // Choosing a file in "sablony" must not move the process's current folder away from the data
    // folder.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(Folder));
    EXPECT_EQ(TOtherConnection(DbFile).Value("SELECT ReportFront FROM vysvedceni"), chosen);
}

class FailingCopyTest : public CardTest {
protected:
    void PrepareDatabase() override {
        CardTest::PrepareDatabase();
        // The trigger aborts any insert once the table holds a row, so copying the single card
        // fails on save.
        Sql("CREATE TRIGGER no_second BEFORE INSERT ON vysvedceni WHEN (SELECT COUNT(*) FROM vysvedceni) >= 1 "
            "BEGIN SELECT RAISE(ABORT, 'no room'); END");
    }
};

TEST_F(FailingCopyTest, AFailedCopyIsReportedAndNothingIsSaved) {
    Start();
    Press(FMain->bCopy);
    ExpectedBoxes = {"Kopírovaný záznam se nepodařilo uložit!"};
    // After the failure, the temporary query is closed, the grid still shows one card and the file
    // still holds one row.
    EXPECT_FALSE(DM->QTemp->Active());
    EXPECT_EQ(DM->QVys->RecordCount(), 1);
    EXPECT_EQ(TOtherConnection(DbFile).Count("vysvedceni"), 1);
}

TEST_F(AppTest, SettingsClosedByTheWindowKeepSubjectsAndDropSchoolChanges) {
    Start();
    TModalScript script;
    script.On("FNastaveni", [](TCustomForm* form) {
        auto* f = static_cast<TFNastaveni*>(form);
        // In the settings, bNew opens the subject window, which the FPredmet handler answers. That
        // subject is saved on its own before the settings window is closed.
        Press(f->bNew);
        Type(f->DBEdit4, "999");
        f->Close();
    });
    script.On("FPredmet", [](TCustomForm* form) {
        Type(static_cast<TFPredmet*>(form)->DBEdit1, "Logika");
        TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r");
    });
    Press(FMain->bNastaveni);
    EXPECT_TRUE(script.Done());
    // Closing the settings by the window cancels its edit, so the 999 typed there never reaches
    // the IZO column.
    EXPECT_EQ(DM->QPrefs->State(), dsBrowse);
    TOtherConnection other(DbFile);
    EXPECT_EQ(other.Value("SELECT COUNT(*) FROM Predmety WHERE Nazev = 'Logika'"), "1");
    EXPECT_EQ(other.Value("SELECT IZO FROM Prefs"), "");
}

class EmptyPrefsTest : public AppTest {
protected:
    // With no Prefs row, the settings must insert one rather than edit.
    void PrepareDatabase() override { Sql("DELETE FROM Prefs"); }
};

TEST_F(EmptyPrefsTest, SettingsOnAnEmptyPrefsCreateTheRow) {
    Start();
    TModalScript script;
    script.On("FNastaveni", [](TCustomForm* form) {
        auto* f = static_cast<TFNastaveni*>(form);
        // The settings open already in insert state on the empty table, and OK posts the new row.
        EXPECT_EQ(DM->QPrefs->State(), dsInsert);
        Type(f->DBEdit1, "ZŠ Nová");
        Press(f->BitBtn2);
    });
    Press(FMain->bNastaveni);
    EXPECT_EQ(TOtherConnection(DbFile).Value("SELECT SkolaNazev FROM Prefs"), "ZŠ Nová");
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// The delete question is titled with the program's name; the box grows to show a taller text
// whole, and its text area shows a scroll bar only for a text taller than the screen.
TEST_F(AppTest, QuestionsAreTitledAndScrollOnlyWhenTheyMust) {
    Start();
    // For each case: the caption passed in, the text, the title the box must show, and the scroll
    // bars its text area must have.
    const struct {
        std::string caption, text;
        const char* title;
        TScrollStyle bars;
    } cases[] = {
        {"", "Přejete si opravdu smazat vysvědčení Čermák Jiří?", "Karomil", ssNone},
        {"Pozor", "Řádek\nŘádek\nŘádek\nŘádek\nŘádek\nŘádek", "Pozor", ssNone},
        {"Pozor",
            [] {
                std::string lines;
                for (int i = 0; i < 60; ++i) lines += "Řádek\n";
                return lines;
            }(),
            "Pozor", ssVertical},
    };
    for (const auto& c : cases) {
        TModalScript script;
        std::string title;
        // It starts as ssBoth, which no case expects, so a box that never appeared fails the
        // comparison.
        TScrollStyle bars = ssBoth;
        script.On("FMessageBox", [&](TCustomForm* form) {
            auto* box = static_cast<TFMessageBox*>(form);
            title = box->GetCaption();
            bars = box->Msg->GetScrollBars();
            // The box may grow for its text, but never past the screen's work area.
            EXPECT_LE(box->GetHeight(), Screen->WorkAreaRect().Height()) << "taller than the screen";
            Press(box->NoButton);
        });
        // The answer is not checked here. The handler presses No only to close the box.
        DM->MessageYesNo(c.caption, c.text, clRed, clYellow);
        EXPECT_EQ(title, c.title) << c.text;
        EXPECT_EQ(bars, c.bars) << c.text;
    }
}

}  // namespace
}  // namespace apptest

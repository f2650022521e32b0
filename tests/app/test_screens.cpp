// Pictures of the windows for a person to look at (saved where scratch::ShotPath says), with the checks a picture
// allows without comparing whole images: the window is painted and not blank.

#include <QtGui/QImage>

#include "tests/app/AppFixture.h"
#include "tests/common/Scratch.h"

namespace apptest {
namespace {

// How many distinct colours the image holds (a blank window has one or two).
int ColourCount(const QImage& img) {
    // Each distinct pixel value is kept once, so a flat background counts as a single colour
    // however large it is.
    std::set<QRgb> colours;
    // Every third pixel in each direction is read: a 300 by 300 picture is sampled at 100 by 100,
    // so 10,000 reads instead of 90,000.
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) colours.insert(img.pixel(x, y));
    return int(colours.size());
}

// Pending events are processed before the grab so the picture shows the painted window; four
// colours or fewer fail as blank.
void Save(TControl* c, const std::string& name) {
    TestKit::ProcessEvents();
    const QImage img = TestKit::Grab(c);
    EXPECT_GT(ColourCount(img), 4) << name;
    EXPECT_TRUE(img.save(QString::fromStdString(scratch::ShotPath("karomil-" + name + ".png"))));
}

// Fills the database before start so the windows have content: the school's details and two cards,
// one with grades and one mostly empty.
class ScreensTest : public AppTest {
protected:
    void PrepareDatabase() override {
        Sql("UPDATE Prefs SET SkolaNazev = 'Základní škola Karlov', SkolaAdr1 = 'Školní 12', "
            "SkolaAdr2 = '586 01 Jihlava', IZO = '600123456'");
        // The second card leaves its subject and grade columns NULL, so the pictures also show
        // empty fields.
        Sql("INSERT INTO vysvedceni (SkolniRok, Trida, Rocnik, Jmeno, Ucitel, VzdelProgram, Chovani, Predmet1, "
            "ZnamkaChovA, Znamka1A, NPredmet1, NZnamka1A, CelkHodnA) VALUES "
            "('2024/2025', '4.B', '4.', 'Čermák Jiří', 'Horová', 'Školní vzdělávací program Cesta', 'Chování', "
            "'Matematika', 'velmi dobré', 'chvalitebný', 'Sborový zpěv', 'pracoval(a) úspěšně', 'prospěl(a)'),"
            "('2024/2025', '4.B', '4.', 'Šťastná Žofie', 'Horová', 'Školní vzdělávací program Cesta', NULL, "
            "NULL, NULL, NULL, NULL, NULL, NULL)");
    }
};

TEST_F(ScreensTest, MainEditorAndSettings) {
    Start();
    Save(FMain, "main");
    TModalScript script;
    // Each handler is put on the script before the press that leads to its window, because the
    // press returns only after the modal windows close.
    script.On("FVys", [](TCustomForm* form) {
        auto* f = static_cast<TFVys*>(form);
        Save(f, "editor-front");
        f->PageControl1->SetActivePage(f->TSStrana2);
        Save(f, "editor-back");
        f->PageControl1->SetActivePage(f->TabSheet1);
        Save(f, "editor-print");
        // The editor goes back to its first page before its buttons are pressed.
        f->PageControl1->SetActivePage(f->TSStrana1);
        Press(f->BitBtn8);
        Press(f->BitBtn1);
    });
    script.On("FSelProskrt", [](TCustomForm* form) {
        Save(form, "chooser");
        form->Close();
    });
    Press(FMain->bEdit);
    script.On("FNastaveni", [](TCustomForm* form) {
        Save(form, "settings");
        Press(static_cast<TFNastaveni*>(form)->bNew);
        Press(static_cast<TFNastaveni*>(form)->BitBtn1);
    });
    script.On("FPredmet", [](TCustomForm* form) {
        Save(form, "subject");
        Press(static_cast<TFPredmet*>(form)->BitBtn1);
    });
    Press(FMain->bNastaveni);
    script.On("FSplashLogo", [](TCustomForm* form) {
        Save(form, "about");
        form->Close();
    });
    Press(FMain->bInfo);
    // Escape answers the question without deleting, so both cards remain, as the count of 2 below
    // checks.
    script.On("FMessageBox", [](TCustomForm* form) {
        Save(form, "question");
        TestKit::Key(Qt::Key_Escape);
    });
    Press(FMain->bDelete);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(DM->QVys->RecordCount(), 2);
}

}  // namespace
}  // namespace apptest

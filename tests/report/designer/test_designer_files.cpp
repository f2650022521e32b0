// The designer's file commands: new, open, save, save as, recent files, and the shipped
// templates saved back through the designer.

#include <sys/stat.h>

#include <QtCore/QDir>
#include <QtGui/QImage>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>

#include "tests/report/designer/DesignerFixture.h"
#include "platform/classes/StringList.h"
#include "platform/gui/ActnList.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Menus.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxBands.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxPlugins.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxUndoBuffer.h"

namespace {

// A text object that cannot be written while Fail is set: a save that fails half-way.
class TFailingMemo : public TfrxMemoView {
    KAROMIL_CLASS(TFailingMemo, TfrxMemoView)
    KAROMIL_PUBLISHED({ KAROMIL_PROP(Trouble); })
public:
    explicit TFailingMemo(TComponent* owner) : TfrxMemoView(owner) {}
    bool Fail = false;
    std::string GetTrouble() const {
        if (Fail) throw EWriteError("Disk full");
        return "";
    }
    void SetTrouble(const std::string&) {}
};

}  // namespace

KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TFailingMemo, TfrxMemoView)

namespace {

// The recent-file items of the File menu, top to bottom.
std::vector<std::string> RecentMenu(TfrxDesignerForm* f) {
    std::vector<std::string> items;
    TMenuItem* file = f->FileMenu;
    for (int i = file->IndexOf(f->SepMI11) + 1; i < file->IndexOf(f->SepMI4); ++i)
        items.push_back(file->Items(i)->GetCaption());
    return items;
}

TEST_F(DesignerTest, NewReportIsTheStandardOne) {
    Open();
    Form->Workspace->BandsGap = 0;  // the stacking below counts no gap between bands
    Form->NewReport();
    EXPECT_EQ(Form->GetCaption(), "VuzoVaruza - Untitled.fr3");
    ASSERT_EQ(Report.GetPageCount(), 1);
    auto* page = dynamic_cast<TfrxReportPage*>(Report.GetPageAt(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetName(), "Page1");
    const double g = Form->Workspace->BandHeader(), h = 22.67718;  // centimetres
    struct Band {
        const char* Name;
        double Top;
    };
    // Shown on the workspace, the bands are stacked: each on the grid step below its
    // predecessor and its caption, one centimetre more after the title and before the footer.
    const double grid = 3.77953, gap = 37.7953;
    const double data = std::nearbyint((g + h + g) / grid) * grid + gap;
    const double footer = std::nearbyint((data + h + g) / grid) * grid + gap;
    for (const Band& b : {Band{"ReportTitle1", g}, Band{"MasterData1", data}, Band{"PageFooter1", footer}}) {
        auto* band = dynamic_cast<TfrxBand*>(Report.FindObject(b.Name));
        ASSERT_NE(band, nullptr) << b.Name;
        EXPECT_NEAR(band->GetTop(), b.Top, 1e-7) << b.Name;
        EXPECT_NEAR(band->GetHeight(), h, 1e-9) << b.Name;
    }
    auto* memo = dynamic_cast<TfrxMemoView*>(Report.FindObject("Memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->GetParent(), Report.FindObject("PageFooter1"));
    EXPECT_NEAR(memo->GetLeft(), (page->GetPaperWidth() - page->LeftMargin - page->RightMargin - 20) * 3.77953, 1e-6);
    EXPECT_NEAR(memo->GetWidth(), 75.5906, 1e-9);
    EXPECT_EQ(memo->HAlign, haRight);
    EXPECT_EQ(memo->GetText(), "[Page#]");
    EXPECT_FALSE(Form->Modified);
    // The new report's own snapshot only: the report it replaced is no step back.
    EXPECT_EQ(Form->UndoBuffer()->UndoCount(), 1);
    EXPECT_FALSE(Form->UndoCmd->GetEnabled());
}

TEST_F(DesignerTest, NewReportCancelledLeavesTheReport) {
    AddPage("Mine");
    Open();
    Form->SetModified(true);
    Answers = {IDCANCEL};
    Form->NewReport();
    EXPECT_EQ(Report.GetPageAt(0)->GetName(), "Mine");
    EXPECT_TRUE(Form->Modified);
}

// Saving under a name without the ".fr3" ending adds it, a class's dot in the name kept, and
// asks first when the file of that name exists already.
TEST_F(DesignerTest, SaveAsAddsTheExtension) {
    TempFolder folder;
    Open();
    FileAnswers = {folder.File("vysvedceni 1.A")};
    EXPECT_TRUE(Form->SaveFile(true, true));
    EXPECT_TRUE(std::filesystem::exists(folder.File("vysvedceni 1.A.fr3")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("vysvedceni 1.A")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("vysvedceni 1.fr3")));
    EXPECT_EQ(Report.FileName, folder.File("vysvedceni 1.A.fr3"));
    EXPECT_EQ(RecentMenu(Form.get()), std::vector<std::string>{folder.File("vysvedceni 1.A.fr3")});
    EXPECT_EQ(Form->GetCaption(), "VuzoVaruza - vysvedceni 1.A.fr3");
    EXPECT_EQ(Dialogs.at(0).Filter, "Report (*.fr3)|*.fr3|Komprimovaný report (*.fr3)|*.fr3");

    // Sound: choosing "jiny" when "jiny.fr3" exists asks before overwriting it.
    const std::string other = folder.File("jiny.fr3");
    std::ofstream(other) << "puvodni";
    FileAnswers = {folder.File("jiny")};
    Answers = {IDNO};
    Boxes.clear();
    EXPECT_FALSE(Form->SaveFile(true, true));
    EXPECT_EQ(ReadWhole(other), "puvodni");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("již existuje"), std::string::npos);
    EXPECT_EQ(Report.FileName, folder.File("vysvedceni 1.A.fr3"));
}

TEST_F(DesignerTest, AReportWithoutANameSavesThroughTheDialog) {
    Open();
    Form->SetModified(true);
    Form->SaveCmd->Execute();  // cancelled dialog
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Kind, TDialogCall::dkSave);
    EXPECT_TRUE(Form->Modified);
    EXPECT_TRUE(Form->SaveCmd->GetEnabled());
}

// Sound: a failed write keeps the old template, the report's name and Modified, and says so.
TEST_F(DesignerTest, AFailedSaveKeepsTheOldFile) {
    TempFolder folder;
    const std::string file = folder.File("vysvedceni.fr3");
    TfrxReportPage* page = AddPage("Page1");
    auto* memo = new TFailingMemo(page);
    memo->SetName("Memo1");
    Open();
    FileAnswers = {file};
    ASSERT_TRUE(Form->SaveFile(true, true));
    const std::string before = ReadWhole(file);

    memo->SetText("nový text");
    Form->SetModified(true);
    memo->Fail = true;
    Boxes.clear();
    Form->SaveCmd->Execute();
    EXPECT_EQ(ReadWhole(file), before);
    EXPECT_EQ(folder.Count(), 1);  // no temporary file left
    EXPECT_TRUE(Form->Modified);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("Chyba: Formulář se nepodařilo uložit do souboru „" + file), std::string::npos) << Boxes[0];
    EXPECT_NE(Boxes[0].find("Původní soubor zůstal beze změny."), std::string::npos);

    // Under a new name the report keeps its old one when the write fails.
    FileAnswers = {folder.File("novy.fr3")};
    EXPECT_FALSE(Form->SaveFile(true, true));
    EXPECT_EQ(Report.FileName, file);
    EXPECT_FALSE(std::filesystem::exists(folder.File("novy.fr3")));
}

// A failed save says that the old file is unchanged only where a file of that name was there
// before: saved with Ctrl+S over its own file or with Uložit jako over another one, not under
// a new name nor into a folder that is gone.
TEST_F(DesignerTest, AFailedSaveSpeaksOfTheOldFileOnlyWhereThereWasOne) {
    const struct {
        const char* Case;
        bool SaveAs;
        const char* Name;  // in the test's folder
        bool Earlier;  // a file of that name is there before the save
    } cases[] = {
        {"Ctrl+S over its own file", false, "vysvedceni.fr3", true},
        {"Save As over another file", true, "jiny.fr3", true},
        {"Save As under a new name", true, "novy.fr3", false},
        {"Save As into a folder that is gone", true, "smazana/novy.fr3", false},
    };
    const std::string kept = "Původní soubor zůstal beze změny.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TempFolder folder;
        const std::string own = folder.File("vysvedceni.fr3"), target = folder.File(c.Name);
        Report.Clear();
        Report.FileName.clear();
        auto* memo = new TFailingMemo(AddPage("Page1"));
        memo->SetName("Memo1");
        Open();
        FileAnswers = {own};
        ASSERT_TRUE(Form->SaveFile(true, true));
        std::ofstream(folder.File("jiny.fr3")) << "puvodni";
        const std::string before = ReadWhole(target);

        memo->SetText("nový text");
        Form->SetModified(true);
        // The folder that is gone fails the save by itself; elsewhere the report cannot be written.
        memo->Fail = std::string(c.Name).find('/') == std::string::npos;
        Boxes.clear();
        TestKit::ShowAndActivate(Form.get());
        if (c.SaveAs) {
            FileAnswers = {target};
            ChooseFromMenuBar(Form.get(), Form->SaveAsCmd);
        } else {
            TestKit::Key(Qt::Key_S, Qt::ControlModifier, "\x13");
            TestKit::ProcessEvents();
        }
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].rfind("Chyba: Formulář se nepodařilo uložit do souboru „" + target + "“:\n", 0), 0u)
            << Boxes[0];
        EXPECT_EQ(Boxes[0].find(kept) != std::string::npos, c.Earlier) << Boxes[0];
        if (c.Earlier) EXPECT_TRUE(Boxes[0].ends_with("\n\n" + kept)) << Boxes[0];
        EXPECT_EQ(std::filesystem::exists(target), c.Earlier);
        EXPECT_EQ(ReadWhole(target), before);
        EXPECT_EQ(Report.FileName, own);
        EXPECT_TRUE(Form->Modified);
        Form.reset();
    }
}

TEST_F(DesignerTest, TheHostsSaveEventRefusing) {
    TfrxDesigner host(nullptr);
    int calls = 0;
    host.OnSaveReport = [&](TfrxReport*, bool saveAs) {
        ++calls;
        EXPECT_FALSE(saveAs);
        return false;
    };
    Open();
    Form->SetModified(true);
    const std::string caption = Form->GetCaption();
    Form->SaveCmd->Execute();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Dialogs.empty());
    EXPECT_EQ(Form->GetCaption(), caption);
    EXPECT_TRUE(Form->Modified);
}

TEST_F(DesignerTest, RecentFiles) {
    TempFolder folder;
    Open();
    std::vector<std::string> files;
    for (int i = 1; i <= 9; ++i) {
        files.push_back(folder.File("r" + std::to_string(i) + ".fr3"));
        Form->UpdateRecentFiles(files.back());
    }
    // The ninth drops the oldest; the menu lists them newest first, and no item is left over.
    EXPECT_EQ(Form->RecentFiles()->Count(), 8);
    std::vector<std::string> expected(files.rbegin(), files.rend() - 1);
    EXPECT_EQ(RecentMenu(Form.get()), expected);
    Form->UpdateRecentFiles(files[3]);
    EXPECT_EQ(RecentMenu(Form.get()).front(), files[3]);
    EXPECT_EQ(Form->RecentFiles()->Count(), 8);
    // Names that differ in case are two files.
    Form->UpdateRecentFiles(folder.File("R9.fr3"));
    EXPECT_EQ(RecentMenu(Form.get())[0], folder.File("R9.fr3"));
    EXPECT_EQ(RecentMenu(Form.get())[2], files[8]);
    EXPECT_TRUE(Form->SepMI11->GetVisible());
}

// Sound: a recent file that cannot be read is said, as through the open dialog.
TEST_F(DesignerTest, RecentFileThatCannotBeRead) {
    TempFolder folder;
    const std::string broken = folder.File("rozbity.fr3"), missing = folder.File("chybi.fr3");
    std::ofstream(broken) << "<TfrxReport><nesmysl";
    Open();
    for (const std::string& name : {missing, broken}) {
        SCOPED_TRACE(name);
        Boxes.clear();
        Form->LoadFile(name, true);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0], "Chyba: Nelze načíst soubor " + name);
        ASSERT_EQ(Report.GetPageCount(), 1);
        EXPECT_EQ(Report.GetPageAt(0)->GetName(), "Page1");
        EXPECT_EQ(Form->Page, Report.GetPageAt(0));
        EXPECT_FALSE(Form->Modified);
    }
}

// Every memo of the prepared pages: page number, name, text and place.
std::vector<std::string> PreparedMemos(TfrxReport& report) {
    TfrxUserDataSet card(nullptr), school(nullptr);
    FeedCardTemplate(report, card, school);
    std::vector<std::string> memos;
    if (!report.PrepareReport()) memos.push_back("failed: " + report.ErrorList->Text());
    TfrxCustomPreviewPages* pages = report.PreviewPages();
    for (int p = 0; p < pages->GetCount(); ++p) {
        TList* all = pages->GetPage(p)->GetAllObjects();
        for (int i = 0; i < all->Count(); ++i)
            if (auto* m = dynamic_cast<TfrxCustomMemoView*>(static_cast<TfrxComponent*>(all->Items(i))))
                memos.push_back(std::to_string(p) + " " + m->GetName() + " " + m->GetText() + " " +
                    std::to_string(m->GetLeft()) + "," + std::to_string(m->GetTop()));
    }
    report.DataSets()->Clear();
    return memos;
}

// Each shipped template, opened in the designer and saved back unchanged, prepares the same
// pages as the original.
TEST_F(DesignerTest, ShippedTemplatesSaveBackUnchanged) {
    TempFolder folder;
    Open();
    for (const char* name : {"vysvedceni-predni.fr3", "vysvedceni-zadni.fr3", "opis-predni.fr3", "opis-zadni.fr3"}) {
        SCOPED_TRACE(name);
        const std::string original = std::string(KAROMIL_TEMPLATE_DIR) + "/" + name;
        const std::string copy = folder.File(name);
        Form->LoadFile(original, true);
        ASSERT_EQ(Report.FileName, original);
        EXPECT_FALSE(Form->Modified);
        FileAnswers = {copy};
        ASSERT_TRUE(Form->SaveFile(true, true));

        TfrxReport a, b;
        ASSERT_TRUE(a.LoadFromFile(original));
        ASSERT_TRUE(b.LoadFromFile(copy));
        const std::vector<std::string> before = PreparedMemos(a), after = PreparedMemos(b);
        EXPECT_GT(before.size(), 20u) << before.front();
        EXPECT_EQ(before, after);
    }
}

// Pictures for looking at by eye; written only when KAROMIL_SHOT_DIR names a folder.
TEST_F(DesignerTest, Screenshots) {
    // A desk's screen rather than the offscreen platform's small one: the window opens
    // maximized over it.
    Screen->SetWorkArea(Rect(0, 0, 1280, 960));
    auto resetWork = OnScopeExit([] { Screen->SetWorkArea(TRect{}); });
    Open();
    Form->LoadFile(std::string(KAROMIL_TEMPLATE_DIR) + "/vysvedceni-predni.fr3", true);
    TestKit::ShowAndActivate(Form.get());
    TestKit::ProcessEvents();
    const QImage page = TestKit::Grab(Form.get());
    Form->ReloadPages(-1);
    TestKit::ProcessEvents();
    const QImage code = TestKit::Grab(Form.get());
    EXPECT_EQ(page.width(), Form->GetWidth());
    EXPECT_GT(page.width(), 1000);
    const QByteArray dir = qgetenv("KAROMIL_SHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromUtf8(dir));
    page.save(QString::fromUtf8(dir) + "/designer-front.png");
    code.save(QString::fromUtf8(dir) + "/designer-code.png");
}

// A template marked read-only is never replaced by a save: the designer says so in Czech and
// offers another name; answered "NE" nothing is written, answered "ANO" the save dialog asks.
TEST_F(DesignerTest, AReadOnlyTemplateIsNeverReplaced) {
    TempFolder folder;
    const std::string file = folder.File("sablona.fr3");
    TfrxReportPage* page = AddPage("Page1");
    auto* memo = new TfrxMemoView(page);
    memo->SetName("Memo1");
    Open();
    FileAnswers = {file};
    ASSERT_TRUE(Form->SaveFile(true, true));
    const std::string before = ReadWhole(file);
    std::filesystem::permissions(file,
        std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    struct stat was {};
    ASSERT_EQ(::stat(file.c_str(), &was), 0);
    auto unchanged = [&] {
        struct stat now {};
        EXPECT_EQ(::stat(file.c_str(), &now), 0);
        EXPECT_EQ(now.st_ino, was.st_ino);  // not replaced by another file of the same name
        EXPECT_EQ(ReadWhole(file), before);
    };

    memo->SetText("změněný text");
    Form->SetModified(true);
    const std::string question = "Potvrdit: Soubor „" + file +
        "“ je jen pro čtení, formulář do něj nebude uložen.\n\n"
        "Chcete jej uložit pod jiným jménem (Uložit jako…)?";
    struct Case {
        const char* Name;
        std::function<void()> Command;
    };
    const Case cases[] = {
        {"Uložit", [&] { Form->SaveCmd->Execute(); }},
        {"Uložit jako, the same file chosen",
            [&] {
                FileAnswers = {file};
                Form->SaveAsCmd->Execute();
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Boxes.clear();
        Answers = {IDNO};
        c.Command();
        unchanged();
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0], question);
        EXPECT_TRUE(Form->Modified);
        EXPECT_EQ(Report.FileName, file);
    }

    // "ANO": the save dialog, and the report goes to the new name.
    const std::string copy = folder.File("kopie.fr3");
    Boxes.clear();
    Dialogs.clear();
    Answers = {IDYES};
    FileAnswers = {copy};
    Form->SaveCmd->Execute();
    unchanged();
    EXPECT_EQ(Boxes.size(), 1u);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Kind, TDialogCall::dkSave);
    EXPECT_EQ(Report.FileName, copy);
    EXPECT_FALSE(Form->Modified);
    EXPECT_NE(ReadWhole(copy).find("změněný text"), std::string::npos);
}

// A template whose picture does not decode, opened in the designer, changed and saved: the
// opening says why the picture is empty, and the saved file holds the picture's bytes as they
// were.
TEST_F(DesignerTest, ADamagedPictureSurvivesOpeningAndSaving) {
    TempFolder folder;
    const std::string file = folder.File("poskozeny.fr3");
    {
        TfrxReport made;
        auto* page = new TfrxReportPage(&made);
        page->SetName("Page1");
        auto* picture = new TfrxPictureView(page);
        picture->SetName("Picture1");
        picture->SetBounds(10, 10, 40, 40);
        TBitmap bitmap(8, 8);
        picture->GetPicture()->SetGraphic(&bitmap);
        made.SaveToFile(file);
    }
    auto propData = [](const std::string& t) {
        const std::string key = "Picture.PropData=\"";
        const size_t at = t.find(key);
        if (at == std::string::npos) return std::string();
        const size_t from = at + key.size();
        return t.substr(from, t.find('"', from) - from);
    };
    std::string text = ReadWhole(file);
    const std::string good = propData(text);
    ASSERT_GT(good.size(), 100u);
    std::string damaged = good;
    for (size_t i = 40; i < 100; ++i) damaged[i] = 'F';
    text.replace(text.find(good), good.size(), damaged);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

    Open();
    Form->LoadFile(file, true);
    EXPECT_NE(Report.ErrorList->Text().find("Picture1: obrázek nelze zobrazit ("), std::string::npos)
        << Report.ErrorList->Text();
    auto* memo = new TfrxMemoView(dynamic_cast<TfrxReportPage*>(Report.Child(0)));
    memo->SetName("Memo1");
    memo->SetText("nový text");
    Form->SetModified(true);
    Boxes.clear();
    Form->SaveCmd->Execute();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_FALSE(Form->Modified);
    const std::string saved = ReadWhole(file);
    EXPECT_NE(saved.find("nový text"), std::string::npos);
    EXPECT_EQ(propData(saved), damaged);
}

}  // namespace

// The report component: load and save with passwords, options kept across a load, the safe
// save, preparing with missing datasets, the design loop; and the object tree beneath it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FakeDesigner.h"
#include "ModelFixture.h"
#include "platform/classes/Streams.h"
#include "platform/gui/Application.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "platform/settings/IniFiles.h"
#include "platform/settings/Registry.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxProgress.h"
#include "report/core/frxReport.h"
#include "report/core/frxStyles.h"
#include "report/core/frxVariables.h"
#include "script/Interpreter.h"

namespace fs = std::filesystem;

namespace {
// Reads the whole file as raw bytes, so a comparison also catches changed line endings; a file
// that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Each instance makes its own folder from the process id and a random number and removes it with
// all its contents when it goes out of scope, so no test sees another's files.
struct TempDir {
    fs::path Path = fs::temp_directory_path() /
        ("frxmodel-" + std::to_string(::getpid()) + "-" + std::to_string(rand()));
    TempDir() { fs::create_directories(Path); }
    ~TempDir() { fs::remove_all(Path); }
    std::string File(const char* name) const { return (Path / name).string(); }
    // Counts only the entries directly in the folder; the save test uses it to show that no
    // temporary file was left behind.
    int Count() const { return int(std::distance(fs::directory_iterator(Path), fs::directory_iterator())); }
};

// Answers the password window with a fixed text, or cancels it.
struct PasswordAnswer {
    // Replaces the global password prompt for as long as this object lives: an empty optional
    // makes the prompt return false, as a cancelled window would, and a value is handed back with
    // true. The lambda captures the text by value, so it outlives the constructor argument.
    explicit PasswordAnswer(std::optional<std::string> typed) {
        frxPasswordPrompt() = [typed](std::string& out) {
            if (!typed) return false;
            out = *typed;
            return true;
        };
    }
    // Clears the global prompt so that later tests never get an answer left over from this one.
    ~PasswordAnswer() { frxPasswordPrompt() = nullptr; }
};
}  // namespace

// Each password, accented ones included, has to survive a save and a load; a wrong or cancelled
// answer must leave an empty report with one error and no file name.
TEST(FrxReport, PasswordsRoundTripAndAWrongOneGivesNoReport) {
    RegisterTestClasses();
    TempDir dir;
    const std::string file = dir.File("heslo.fr3");
    for (const std::string password : {"tajné heslo", "řeřicha ŽÁK", "abc"}) {
        TfrxReport report;
        report.GetEngineOptions()->SilentMode = true;
        (new TTestBox(&report))->SetName("Page1");
        report.GetReportOptions()->Password = password;
        report.SaveToFile(file);
        // Saving keeps the password in memory, so the report can be saved again under the same
        // password.
        EXPECT_EQ(report.GetReportOptions()->Password, password);
        {
            PasswordAnswer answer(password);
            TfrxReport loaded;
            EXPECT_TRUE(loaded.LoadFromFile(file));
            EXPECT_EQ(loaded.GetReportOptions()->Password, password);
            EXPECT_EQ(loaded.GetPageCount(), 1);
            EXPECT_EQ(loaded.FileName, file);
        }
        // The first value types the wrong text and the empty one cancels the window; both cases
        // must fail in the same way.
        for (std::optional<std::string> wrong : {std::optional<std::string>("jiné"), std::optional<std::string>()}) {
            PasswordAnswer answer(wrong);
            TfrxReport loaded;
            EXPECT_FALSE(loaded.LoadFromFile(file)) << password;
            EXPECT_EQ(loaded.GetPageCount(), 0);
            EXPECT_EQ(loaded.ErrorList->Count(), 1);
            EXPECT_EQ(loaded.FileName, "");
        }
    }
    // No password: no attribute at all.
    TfrxReport plain;
    // A report with no password has to write no password attribute at all, not even an empty one.
    TStringStream s;
    plain.SaveToStream(&s);
    EXPECT_EQ(s.DataString().find("Password"), std::string::npos);
}

TEST(FrxReport, AMissingFileIsAnError) {
    TempDir dir;
    TfrxReport report;
    (new TTestBox(&report))->SetName("Page1");
    // By default a missing file gives false and one error that names the file; passing true as the
    // second argument makes it throw EFOpenError instead.
    EXPECT_FALSE(report.LoadFromFile(dir.File("nic.fr3")));
    EXPECT_EQ(report.GetPageCount(), 0);
    ASSERT_EQ(report.ErrorList->Count(), 1);
    EXPECT_NE(report.ErrorList->Strings(0).find("nic.fr3"), std::string::npos);
    EXPECT_THROW(report.LoadFromFile(dir.File("nic.fr3"), true), EFOpenError);
}

TEST(FrxReport, AFailedSaveLeavesTheOldFileIntact) {
    RegisterTestClasses();
    TempDir dir;
    const std::string file = dir.File("vysvedceni.fr3");
    TfrxReport report;
    auto* v = new TTestView(&report);
    v->SetName("Memo1");
    report.SaveToFile(file);
    const std::string before = ReadFile(file);
    ASSERT_FALSE(before.empty());

    // Changing the caption makes the new content differ, so an unchanged file shows that the old
    // bytes survived the failed write.
    v->Caption = "nový";
    v->FailWriting = true;
    EXPECT_THROW(report.SaveToFile(file), EWriteError);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(dir.Count(), 1);  // no temporary file left behind

    TfrxVariables vars;
    vars.SetVariable("A", 1);
    vars.SaveToFile(dir.File("vars.xml"));
    EXPECT_EQ(dir.Count(), 2);
    // A folder that does not exist is not created; the save throws EFCreateError.
    EXPECT_THROW(vars.SaveToFile(dir.File("missing-folder/vars.xml")), EFCreateError);
}

// The stream carries DoublePass, OutlineVisible and Copies, but the loading report keeps its own
// ShowProgress, MaxMemSize, SilentMode, Modal and IniFile, so the saved 20 for MaxMemSize comes
// back as the default 10.
TEST(FrxReport, LoadKeepsTheApplicationsOptions) {
    TfrxReport source;
    source.ShowProgress = false;
    source.GetEngineOptions()->MaxMemSize = 20;
    source.GetEngineOptions()->DoublePass = true;
    source.GetPreviewOptions()->Modal = false;
    source.GetPreviewOptions()->OutlineVisible = true;
    source.GetPrintOptions()->Copies = 3;
    source.IniFile = "jiny.ini";
    TStringStream s;
    source.SaveToStream(&s);

    TfrxReport app;
    app.GetEngineOptions()->SilentMode = true;
    s.SetPosition(0);
    app.LoadFromStream(&s);
    EXPECT_TRUE(app.ShowProgress);
    EXPECT_EQ(app.GetEngineOptions()->MaxMemSize, 10);
    EXPECT_TRUE(app.GetEngineOptions()->DoublePass);
    EXPECT_TRUE(app.GetEngineOptions()->SilentMode);
    EXPECT_TRUE(app.GetPreviewOptions()->Modal);
    EXPECT_TRUE(app.GetPreviewOptions()->OutlineVisible);
    EXPECT_EQ(app.GetPrintOptions()->Copies, 3);
    EXPECT_EQ(app.IniFile, "\\Software\\Karomil Reports");
}

// Clear turns DoublePass, OutlineWidth (to 120), Copies (to 1), the variables and the script back
// to their defaults, but keeps MaxMemSize, Zoom and OldStyleProgress as they were set.
TEST(FrxReport, ClearIsAPartialReset) {
    TfrxReport r;
    r.GetEngineOptions()->MaxMemSize = 50;
    r.GetEngineOptions()->DoublePass = true;
    r.GetPreviewOptions()->Zoom = 2;
    r.GetPreviewOptions()->OutlineWidth = 10;
    r.GetPrintOptions()->Copies = 4;
    r.OldStyleProgress = true;
    r.Variables()->SetVariable("X", 1);
    r.Clear();
    EXPECT_EQ(r.GetEngineOptions()->MaxMemSize, 50);
    EXPECT_FALSE(r.GetEngineOptions()->DoublePass);
    EXPECT_EQ(r.GetPreviewOptions()->Zoom, 2);
    EXPECT_EQ(r.GetPreviewOptions()->OutlineWidth, 120);
    EXPECT_EQ(r.GetPrintOptions()->Copies, 1);
    EXPECT_TRUE(r.OldStyleProgress);
    EXPECT_EQ(r.Variables()->Count(), 0);
    EXPECT_EQ(r.GetScriptText()->Text(), "begin\r\n\r\nend.\r\n");
    EXPECT_EQ(r.SystemNames()->Count(), 8);
}

TEST(FrxReport, DatasetEntriesAreStoredAndResolvedAndAMissingOneStopsTheRun) {
    TfrxDataSet vys(nullptr), prefs(nullptr);
    vys.SetUserName("frxDBDSVys");
    prefs.SetUserName("frxDBDSPrefs");
    TfrxReport report;
    report.GetEngineOptions()->SilentMode = true;
    report.DataSets()->Add(&vys);
    report.DataSets()->Add(&prefs);
    // A name with a leading space and a Null value must still save without breaking the stream.
    report.Variables()->SetVariable(" Škola", Variant::Null());
    report.Variables()->SetVariable("Název", "'ZŠ'");
    report.Styles()->Add()->SetName("Nadpis");
    TStringStream s;
    report.SaveToStream(&s);

    TfrxReport loaded;
    loaded.GetEngineOptions()->SilentMode = true;
    s.SetPosition(0);
    // Datasets are stored by their user names and found again by name among the live datasets; the
    // variable and style lookups below ignore case.
    loaded.LoadFromStream(&s);
    ASSERT_EQ(loaded.DataSets()->Count(), 2);
    EXPECT_EQ(loaded.DataSets()->GetItem(0)->GetDataSet(), &vys);
    EXPECT_EQ(loaded.DataSets()->GetItem(1)->GetDataSet(), &prefs);
    EXPECT_EQ(loaded.Variables()->GetVariable("název").AsString(), "'ZŠ'");
    EXPECT_NE(loaded.Styles()->Find("NADPIS"), nullptr);
    EXPECT_EQ(loaded.GetAlias(&prefs), "frxDBDSPrefs");
    TfrxDataSet* ds = nullptr;
    std::string field;
    // The dataset part is matched without regard to case and the quotes around the field are
    // removed; a name with no dot gives a null dataset and an empty field.
    loaded.GetDatasetAndField("FRXDBDSVYS.\"Jmeno\"", ds, field);
    EXPECT_EQ(ds, &vys);
    EXPECT_EQ(field, "Jmeno");
    loaded.GetDatasetAndField("Jmeno", ds, field);
    EXPECT_EQ(ds, nullptr);
    EXPECT_EQ(field, "");

    // A dataset that goes takes its entry with it; one never found stops the run.
    {
        // Destroying a dataset removes its entry from the list, so the count drops back to 2 when
        // this block ends.
        TfrxDataSet gone(nullptr);
        gone.SetUserName("Gone");
        loaded.DataSets()->Add(&gone);
        EXPECT_EQ(loaded.DataSets()->Count(), 3);
    }
    EXPECT_EQ(loaded.DataSets()->Count(), 2);
    // An entry with a name but no dataset makes PrepareReport fail with a single error that names
    // the missing dataset.
    loaded.DataSets()->Add(nullptr)->SetDataSetName("Chybí");
    EXPECT_FALSE(loaded.PrepareReport());
    ASSERT_EQ(loaded.ErrorList->Count(), 1);
    EXPECT_EQ(loaded.ErrorList->Strings(0), "Dataset \"Chybí\" neexistuje");
    TfrxDataSet other(nullptr);
    // A dataset that is not in the list gets a fixed explanatory text rather than an empty alias.
    EXPECT_EQ(loaded.GetAlias(&other), "(dataset není v Report.DataSets obsažen)");
}

// A dataset owned by another report is hidden from this one, and one with no owner is found from
// any report; when the report is null, the dataset passed first is returned even though an unowned
// one has the same name.
TEST(FrxReport, DataSetByNameSkipsAnotherReportsDatasets) {
    TfrxReport mine, theirs;
    auto* foreign = new TfrxDataSet(&theirs);
    foreign->SetUserName("Data");
    EXPECT_EQ(frxDataSetByName(nullptr, "data", &mine), nullptr);
    EXPECT_EQ(frxDataSetByName(nullptr, "data", &theirs), foreign);
    TfrxDataSet global(nullptr);
    global.SetUserName("DATA");
    EXPECT_EQ(frxDataSetByName(nullptr, "data", &mine), &global);
    EXPECT_EQ(frxDataSetByName(foreign, "", &mine), nullptr);
    EXPECT_EQ(frxDataSetByName(foreign, "data", nullptr), foreign);
}

TEST(FrxReport, PrepareReportRestoresTheTemplateAfterARun) {
    RegisterTestClasses();
    // The static initializer runs script startup once per process, however many tests reach this
    // line.
    static bool scripting = (script::Startup(), true);
    (void)scripting;
    TfrxReport report;
    report.GetEngineOptions()->SilentMode = true;
    auto* v = new TTestView(&report);
    v->SetName("Memo1");
    // The handler looks the object up by name on every call instead of capturing v, because
    // restoring the template can replace the objects.
    report.OnBeginDoc = [&](TObject*) { dynamic_cast<TTestView*>(report.FindObject("Memo1"))->SetVisible(false); };
    int progress = 0;
    report.OnProgressStart = [&](TfrxReport*, TfrxProgressType, int) { ++progress; };
    EXPECT_TRUE(report.PrepareReport()) << report.ErrorList->Text();
    EXPECT_EQ(progress, 1);
    EXPECT_TRUE(report.FindObject("Memo1")->GetVisible());

    // A script with a syntax error makes the run fail with exactly one error.
    report.GetScriptText()->SetText("begin x := ; end.");
    EXPECT_FALSE(report.PrepareReport());
    EXPECT_EQ(report.ErrorList->Count(), 1);
}

TEST(FrxReport, TheSaveAndRestoreOptionDecidesWhetherARunsChangesStay) {
    RegisterTestClasses();
    static bool scripting = (script::Startup(), true);
    (void)scripting;
    const struct {
        bool Restore;
        bool VisibleAfter;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        TfrxReport report;
        EXPECT_TRUE(report.GetEngineOptions()->SaveRestoreReport);  // on unless switched off
        report.GetEngineOptions()->SilentMode = true;
        report.GetEngineOptions()->SaveRestoreReport = c.Restore;
        auto* v = new TTestView(&report);
        v->SetName("Memo1");
        report.OnBeginDoc = [&](TObject*) { dynamic_cast<TTestView*>(report.FindObject("Memo1"))->SetVisible(false); };
        EXPECT_TRUE(report.PrepareReport()) << report.ErrorList->Text();
        ASSERT_NE(report.FindObject("Memo1"), nullptr);
        EXPECT_EQ(report.FindObject("Memo1")->GetVisible(), c.VisibleAfter) << c.Restore;
        // Without the read-back the objects are the same ones the run worked on.
        if (!c.Restore) {
            // Only in this case is v still the live object; with restore on, the objects are read
            // back, so v is not compared there.
            EXPECT_EQ(report.FindObject("Memo1"), v);
        }
    }
    // Neither stored nor copied with the other engine options.
    TfrxEngineOptions a, b;
    b.SaveRestoreReport = false;
    // Assign does not copy SaveRestoreReport, so a keeps its default of true.
    a.Assign(&b);
    EXPECT_TRUE(a.SaveRestoreReport);
}

TEST(FrxReport, IniFileKinds) {
    TfrxReport report;
    // Only the default key gives the registry kind; the same path in lower case gives a file-based
    // ini in the folder of the registry store file.
    std::unique_ptr<TCustomIniFile> ini(report.GetIniFile());
    EXPECT_NE(dynamic_cast<TRegIniFile*>(ini.get()), nullptr);
    report.IniFile = "\\software\\Karomil Reports";
    ini.reset(report.GetIniFile());
    EXPECT_EQ(dynamic_cast<TRegIniFile*>(ini.get()), nullptr);
    EXPECT_EQ(ini->FileName(), ExtractFilePath(TRegistry::StoreFileName()) + "\\software\\Karomil Reports");
}

// --- the design loop and the progress window ---------------------------------------------

namespace {
// An active main window with a control that takes the focus.
void ShowMain(TForm& main) {
    // The edit gives the form a control that can take the focus, which it needs before it can
    // become the active form.
    main.SetBounds(10, 10, 300, 200);
    auto* e = new TEdit(&main);
    e->SetParent(&main);
    e->SetBounds(10, 10, 100, 22);
    TestKit::ShowAndActivate(&main);
}
}  // namespace

TEST(FrxReport, DesignLoopReenablesTheActiveWindowAlsoOnFailure) {
    TestKit::EnsureApplication();
    // The application is shut down even when an assertion fails, so the next GUI test starts from
    // a fresh one.
    auto shutdown = OnScopeExit([] { ShutdownQtApplication(); });
    TForm main(nullptr);
    ShowMain(main);
    ASSERT_EQ(Screen->ActiveForm(), &main);
    TfrxReport report;
    bool fail = false;
    bool enabledInside = true;
    // The factory records whether the main window was disabled while the designer was being made,
    // and throws when fail is set, to check that the window is enabled again afterwards.
    frxDesignerClass() = [&](TComponent*, TfrxReport* r, bool preview) {
        auto* d = new TFakeDesigner(r, preview);
        enabledInside = main.GetEnabled();
        if (fail) throw Exception("designer failed");
        d->SetModified(true);
        d->IsClosed = true;
        return d;
    };
    auto unregister = OnScopeExit([] { frxDesignerClass() = nullptr; });
    report.DesignReport();
    // Inside the loop the active window is disabled; afterwards it is enabled again, the
    // designer's modified flag has been copied to the report, and the designer has been released.
    EXPECT_FALSE(enabledInside);
    EXPECT_TRUE(main.GetEnabled());
    EXPECT_TRUE(report.DesignModified);
    EXPECT_EQ(report.Designer, nullptr);

    fail = true;
    EXPECT_THROW(report.DesignReport(), Exception);
    EXPECT_TRUE(main.GetEnabled());
}

TEST(FrxProgress, DisablesThePreviousWindowAndCancels) {
    TestKit::EnsureApplication();
    auto shutdown = OnScopeExit([] { ShutdownQtApplication(); });
    TForm main(nullptr);
    ShowMain(main);
    {
        // While the progress window exists, the window that was active before it stays disabled;
        // it is enabled again only when the progress object is destroyed.
        TfrxProgress progress(nullptr);
        EXPECT_FALSE(main.GetEnabled());
        EXPECT_EQ(progress.CancelB->GetCaption(), "Zrušit");
        progress.Execute(10, "Připravuji", false, true);
        // With no bar the message sits at 35; showing the bar moves it up to 15 to make room.
        EXPECT_EQ(progress.LMessage->GetTop(), 35);
        EXPECT_FALSE(progress.Bar->GetVisible());
        progress.SetShowProgressBar(true);
        EXPECT_EQ(progress.LMessage->GetTop(), 15);
        progress.CancelB->Click();
        EXPECT_TRUE(progress.GetTerminated());
        EXPECT_FALSE(progress.GetVisible());
    }
    EXPECT_TRUE(main.GetEnabled());

    TfrxReport report;
    report.OldStyleProgress = true;
    // With old-style progress, starting creates the window; a click on Cancel is only seen at the
    // next progress call, which sets Terminated, and stopping frees the window.
    report.DoProgressStart(ptRunning);
    ASSERT_NE(report.ProgressForm(), nullptr);
    report.ProgressForm()->CancelB->Click();
    report.DoProgress(ptRunning, 2);
    EXPECT_TRUE(report.Terminated);
    report.DoProgressStop(ptRunning);
    EXPECT_EQ(report.ProgressForm(), nullptr);
}

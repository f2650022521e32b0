// A template's script that never ends or grows without end: the progress window's "Zrušit"
// stops it at its next statement, and a run past its time or memory bound stops with a Czech
// error line naming the template. The program stays in one piece either way.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/classes/StringList.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Variant.h"
#include "report/core/frxOptions.h"
#include "report/core/frxProgress.h"
#include "report/core/frxReport.h"
#include "report/core/frxXML.h"
#include "script/RunWatch.h"
#include "tests/report/core/ProgressPerson.h"

namespace fs = std::filesystem;

namespace {
// Fixture giving each test its own temporary folder for template files and putting the shared run
// limits back afterwards, since tests change fsDefaultRunLimits() in place.
class ScriptStop : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes running side by side from writing
    // into one folder.
    fs::path Dir = fs::temp_directory_path() / ("karomil-stop-" + std::to_string(::getpid()));
    // Copied when the fixture is built, before any test body changes the limits, so TearDown can
    // restore exactly these values.
    TfsRunLimits Saved = fsDefaultRunLimits();
    void SetUp() override {
        TestKit::EnsureApplication();
        fs::create_directories(Dir);
    }
    void TearDown() override {
        // Restoring here rather than at the end of each test means a failed assertion cannot leave
        // a one-second or 48 MiB bound behind for the tests that follow.
        fsDefaultRunLimits() = Saved;
        fs::remove_all(Dir);
    }
    // Loads `script` as the template `name` into `report` (silent).
    void Load(TfrxReport& report, const std::string& name, const std::string& language, const std::string& script,
        const std::string& pageAttributes = "") {
        // Each call overwrites the file of that name, so reusing "smycka.fr3" in every loop round
        // gives each round its own script.
        const std::string file = (Dir / name).string();
        // The script passes through frxEscapeXML because it sits inside an attribute value;
        // pageAttributes is written raw inside the page element, so it must already be well-formed
        // attribute text such as OnBeforePrint="Page1OnBeforePrint".
        std::ofstream(file, std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TfrxReport Name=\"\" ScriptLanguage=\"" << language
            << "\" ScriptText.Text=\"" << frxEscapeXML(script) << "\"><TfrxReportPage Name=\"Page1\" " << pageAttributes
            << "/></TfrxReport>";
        // Set before loading, so any load or run error goes to ErrorList, whose text each
        // assertion prints.
        report.GetEngineOptions()->SilentMode = true;
        // ASSERT_TRUE in a void helper returns only from Load; the calling test carries on, and
        // its later expectations then fail against the unloaded report.
        ASSERT_TRUE(report.LoadFromFile(file)) << report.ErrorList->Text();
    }
};

TEST_F(ScriptStop, ALoopPastItsTimeIsStoppedWithTheTemplateNamed) {
    // One second keeps the endless loops short; the expected message quotes this bound as "1 s".
    fsDefaultRunLimits().MaxTime = std::chrono::seconds(1);
    const struct {
        const char* Language;
        std::string Script;
    } cases[] = {
        {"PascalScript", "begin while True do ; end."},
        // Catching the stop does not keep a script running.
        {"PascalScript", "begin while True do try while True do ; except end; end."},
        {"C++Script", "{ while (true) {} }"},
        {"JScript", "while (true) {}"},
        // In an event, called by the engine.
        {"PascalScript",
            "procedure Page1OnBeforePrint(Sender: TfrxComponent); begin repeat until False; end;\r\nbegin end."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Script);
        TfrxReport report;
        // Only the event case names OnBeforePrint in its script, so finding that word selects the
        // page attribute that makes the engine call the handler.
        const bool event = c.Script.find("OnBeforePrint") != std::string::npos;
        Load(report, "smycka.fr3", c.Language, c.Script, event ? "OnBeforePrint=\"Page1OnBeforePrint\"" : "");
        // A stopped script makes PrepareReport return false; the message is then searched for as a
        // substring of the whole error text.
        EXPECT_FALSE(report.PrepareReport());
        EXPECT_NE(report.ErrorList->Text().find("Skript šablony „smycka.fr3“ běžel déle než 1 s a byl zastaven."),
            std::string::npos)
            << report.ErrorList->Text();
    }
}

TEST_F(ScriptStop, TextDoubledWithoutEndIsStoppedWithTheTemplateNamed) {
    // Remembered and put back by the scope guard even when an expectation fails, so later tests
    // see the limit they started with.
    const size_t saved = VarMaxTextLength();
    // 16 << 20 bytes is 16 MiB, the figure the expected message states.
    SetVarMaxTextLength(size_t(16) << 20);
    auto restore = OnScopeExit([saved] { SetVarMaxTextLength(saved); });
    // Both scripts overshoot quickly: doubling from one character reaches exactly 2^24 = 16 MiB
    // after 24 rounds and exceeds it on the 25th, while tripling gives 3^15 ≈ 14.3 million and
    // then 3^16 ≈ 43 million on the 16th round.
    for (const char* script : {"var s: String; begin s := 'x'; while True do s := s + s; end.",
             "var s: String; begin s := 'x'; while True do s := s + s + s; end."}) {
        SCOPED_TRACE(script);
        TfrxReport report;
        Load(report, "rust.fr3", "PascalScript", script);
        EXPECT_FALSE(report.PrepareReport());
        EXPECT_NE(report.ErrorList->Text().find(
                      "Příprava šablony „rust.fr3“ byla zastavena: Nedostatek paměti: text by byl delší než 16 MiB."),
            std::string::npos)
            << report.ErrorList->Text();
    }
}

TEST_F(ScriptStop, MemoryGrownPastItsBoundStopsTheScript) {
    // 48 << 20 bytes is 48 MiB, the figure quoted in the expected message.
    fsDefaultRunLimits().MaxMemoryGrowth = int64_t(48) << 20;
    TfrxReport report;
    // Appended in place: linear, so only the memory bound ends it.
    Load(report, "pamet.fr3", "C++Script",
        "{ String t = \"0123456789\"; for (int i = 0; i < 10; i++) t += t; String s = \"\"; while (true) s += t; }");
    // Ten doublings make t 10 × 2^10 = 10240 characters, and s grows by that much per round, so
    // passing 48 MiB takes about 48 × 1048576 / 10240 ≈ 4915 rounds.
    EXPECT_FALSE(report.PrepareReport());
    EXPECT_NE(report.ErrorList->Text().find("Skript šablony „pamet.fr3“ potřeboval víc než 48 MiB paměti a byl "
                                            "zastaven."),
        std::string::npos)
        << report.ErrorList->Text();
}

TEST_F(ScriptStop, CancelInTheProgressWindowStopsTheScriptAtItsNextStatement) {
    TfrxReport report;
    Load(report, "smycka.fr3", "PascalScript", "begin while True do ; end.");
    // Made after loading and before preparing; its Clicked and Caption fields are read once
    // PrepareReport has returned.
    TProgressPerson person(report);
    // The result is not checked here; the checks below tell a cancel apart from a stop by the
    // default time bound.
    report.PrepareReport();
    EXPECT_TRUE(person.Clicked);
    EXPECT_EQ(person.Caption, "Zrušit");
    // No "běžel déle" text means the stop came from the cancel, not from the time bound.
    EXPECT_EQ(report.ErrorList->Text().find("běžel déle"), std::string::npos) << report.ErrorList->Text();
    // The progress window no longer exists once preparation has returned.
    EXPECT_EQ(report.ProgressForm(), nullptr);
    // The report prepares again afterwards.
    Load(report, "dobra.fr3", "PascalScript", "begin end.");
    // The same report object, loaded with a trivial script, must prepare successfully, so a cancel
    // must not carry over into the next run.
    EXPECT_TRUE(report.PrepareReport()) << report.ErrorList->Text();
}
}  // namespace

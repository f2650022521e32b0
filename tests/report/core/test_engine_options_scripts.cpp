// A report's script in each of the four languages doing the same work in a run (a start event,
// a band event that writes a memo, a function called from a memo's expression), and the error
// box that a load or a run shows when the report is not silent.

#include <string>
#include <vector>

#include "platform/classes/Streams.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxErrorBoxHook.h"
#include "test_engine_options_fixture.h"

namespace {

// One language case: the name stored in Report.ScriptLanguage and a script that declares Start,
// Row and Twice in that language.
struct TLanguageCase {
    const char* Language;
    const char* Script;
};

class LanguageTest : public OptionsTest, public ::testing::WithParamInterface<TLanguageCase> {};

// Start sets n to 10 once, and Row runs before each of the two rows, adding one and writing the
// result into Cislo. Row 1 therefore shows "Řádek 11" and row 2 shows "Řádek 12". Twice(<Line>)
// doubles the line number, giving 2 and 4 in the memo at left 300.
TEST_P(LanguageTest, EventsAndFunctionsRunInTheReportsLanguage) {
    Report.ScriptLanguage = GetParam().Language;
    Report.GetScriptText()->SetText(GetParam().Script);
    Report.OnStartReport = "Start";
    auto* rows = Band<TfrxMasterData>("MasterData1", 0, 20);
    rows->SetRowCount(2);
    rows->OnBeforePrint = "Row";
    // The text stays empty here because the Row handler sets it on every row.
    Memo(rows, "Cislo", "");
    Memo(rows, "Dvakrat", "[Twice(<Line>)]", 300, 100);
    ASSERT_TRUE(Prepare()) << Report.ErrorList->Text();
    EXPECT_EQ(Layout(),
        (std::vector<std::string>{"0:0.0:0.0:Řádek 11", "0:0.0:300.0:2", "0:20.0:0.0:Řádek 12", "0:20.0:300.0:4"}));
}

// All four scripts must produce the same layout. Only the PascalScript and C++Script texts end
// with a main block.
INSTANTIATE_TEST_SUITE_P(Engine, LanguageTest,
    ::testing::Values(TLanguageCase{"PascalScript",
                          "var n: Integer;\r\n"
                          "procedure Start(Sender: TfrxComponent);\r\n"
                          "begin\r\n"
                          "  n := 10;\r\n"
                          "end;\r\n"
                          "procedure Row(Sender: TfrxComponent);\r\n"
                          "begin\r\n"
                          "  n := n + 1;\r\n"
                          "  Cislo.Text := 'Řádek ' + IntToStr(n);\r\n"
                          "end;\r\n"
                          "function Twice(x: Integer): Integer;\r\n"
                          "begin\r\n"
                          "  Result := x * 2;\r\n"
                          "end;\r\n"
                          "begin\r\n"
                          "end."},
        TLanguageCase{"C++Script",
            "int n;\r\n"
            "void Start(TfrxComponent Sender) { n = 10; }\r\n"
            "void Row(TfrxComponent Sender)\r\n"
            "{\r\n"
            "  n = n + 1;\r\n"
            "  Cislo.Text = \"Řádek \" + IntToStr(n);\r\n"
            "}\r\n"
            "int Twice(int x) { return x * 2; }\r\n"
            "{\r\n"
            "}"},
        TLanguageCase{"BasicScript",
            "dim n\r\n"
            "sub Start(Sender)\r\n"
            "  n = 10\r\n"
            "end sub\r\n"
            "sub Row(Sender)\r\n"
            "  n = n + 1\r\n"
            "  Cislo.Text = \"Řádek \" & IntToStr(n)\r\n"
            "end sub\r\n"
            "function Twice(x)\r\n"
            "  return x * 2\r\n"
            "end function\r\n"},
        TLanguageCase{"JScript",
            "var n;\r\n"
            "function Start(Sender) { n = 10; }\r\n"
            "function Row(Sender) { n = n + 1; Cislo.Text = \"Řádek \" + IntToStr(n); }\r\n"
            "function Twice(x) { return x * 2; }\r\n"}),
    [](const ::testing::TestParamInfo<TLanguageCase>& i) {
        // gtest accepts only letters, digits and underscores in parameter names, so the plus signs
        // in "C++Script" would be rejected. That name is mapped to CppScript.
        std::string name = i.param.Language;
        return name == "C++Script" ? std::string("CppScript") : name;
    });

// --- the error box ---------------------------------------------------------------------------

const char* const kUnknownClass =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<TfrxReport Name=\"\"><TfrxReportPage Name=\"Page1\"><TfrxNeznamy Name=\"X\"/></TfrxReportPage></TfrxReport>";

struct TBoxCase {
    const char* Name;
    bool Load;  // else a run whose script does not compile
    bool Silent;
    const char* Line;  // the start of the error line in the box; empty: no box
};

class ErrorBoxTest : public OptionsTest, public ::testing::WithParamInterface<TBoxCase> {};

// The hook catches every text the error box would show, so the test can check that box. The same
// single error must appear whether it comes from loading XML with an unknown class or from a
// script that fails to compile.
TEST_P(ErrorBoxTest, ShowsTheErrorsUnderTheirCzechHeadingUnlessSilent) {
    const TBoxCase& c = GetParam();
    TestKit::EnsureApplication();
    std::vector<std::string> shown;
    // Each call records the text instead of showing a window.
    frxErrorBoxHook() = [&](const std::string& text) { shown.push_back(text); };
    // Clearing the hook at scope exit also covers the early returns of ASSERT, so later tests see
    // no hook.
    auto restore = OnScopeExit([] { frxErrorBoxHook() = nullptr; });
    Report.ShowProgress = false;
    Report.GetEngineOptions()->SilentMode = c.Silent;
    if (c.Load) {
        TStringStream s(kUnknownClass);
        Report.LoadFromStream(&s);
    } else {
        // The assignment on the script's second line has no value, so compiling fails. The
        // RunShown case expects the box to begin with "Chyba skriptu v 2:".
        Report.GetScriptText()->SetText("begin\r\n  x := ;\r\nend.");
        auto* rows = Band<TfrxMasterData>("MasterData1", 0, 20);
        rows->SetRowCount(1);
        EXPECT_FALSE(Prepare());
    }
    // Both paths must leave exactly one error, whatever the silent option is.
    ASSERT_EQ(Report.ErrorList->Count(), 1) << Report.ErrorList->Text();
    // An empty Line marks the silent cases, where nothing may reach the hook.
    if (*c.Line == 0) {
        EXPECT_TRUE(shown.empty());
        return;
    }
    ASSERT_EQ(shown.size(), 1u);
    const std::string heading = "Nastala(y) následující chyba(y):\r\n";
    // rfind at position 0 returns 0 only when the text starts with the heading followed by the
    // expected line, so it works as a starts-with check.
    EXPECT_EQ(shown[0].rfind(heading + c.Line, 0), 0u) << shown[0];
    // The whole box is the heading followed by the full error list text, with nothing added.
    EXPECT_EQ(shown[0], heading + Report.ErrorList->Text());
}

// Load and run, each once with the box shown and once silent.
INSTANTIATE_TEST_SUITE_P(Engine, ErrorBoxTest,
    ::testing::Values(TBoxCase{"LoadShown", true, false, "Nelze nalézt třídu TfrxNeznamy"},
        TBoxCase{"LoadSilent", true, true, ""}, TBoxCase{"RunShown", false, false, "Chyba skriptu v 2:"},
        TBoxCase{"RunSilent", false, true, ""}),
    [](const ::testing::TestParamInfo<TBoxCase>& i) { return std::string(i.param.Name); });

}  // namespace

// Script code templates and event handlers: the per-language templates and event signatures,
// listing and locating handlers, finding the main block, adding a handler that then compiles
// in each language, and the empty program of each language.

#include <gtest/gtest.h>

#include "platform/classes/StringList.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/Exceptions.h"
#include "report/core/frxClass.h"
#include "report/core/frxReport.h"
#include "report/designer/frxCodeUtils.h"
#include "script/Interpreter.h"

namespace {

const char* const kLanguages[] = {"PascalScript", "C++Script", "BasicScript", "JScript"};

// Joins the lines with "|" between them, so lines "a" and "b" give "a|b". Both an empty list and a
// list holding one empty line give "", and the expectations below cannot tell these apart.
std::string Joined(TStrings* s) {
    std::string r;
    for (int i = 0; i < s->GetCount(); ++i) r += (i ? "|" : "") + s->Get(i);
    return r;
}

// Splits on every "|" and always adds at least one line: "" gives one empty line, and "a||b" gives
// "a", "" and "b". For "a|b", the first pass finds the bar at 1 and adds "a", then continues from
// 2; the second pass finds no bar, adds the rest "b" and stops.
void SetLines(TStrings* s, const std::string& joined) {
    s->Clear();
    size_t start = 0;
    for (;;) {
        const size_t bar = joined.find('|', start);
        s->Add(joined.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
}

// An unknown language ("Cobol") or an unknown or empty item gives "" rather than failing. The
// "END" row shows that an upper-case item name is still found.
TEST(CodeUtilsTest, TemplatesGiveEachItemOfEachLanguage) {
    const struct {
        const char* Language;
        const char* Item;
        const char* Expected;
    } cases[] = {
        {"PascalScript", "proc", "procedure"},
        {"PascalScript", "begin", "begin"},
        {"PascalScript", "end", "end;"},
        {"PascalScript", "lastend", "end."},
        {"C++Script", "proc", "void"},
        {"C++Script", "lastend", "}"},
        {"BasicScript", "begin", ""},
        {"BasicScript", "END", "end sub"},
        {"JScript", "proc", "function"},
        {"JScript", "lastend", ""},
        {"Cobol", "proc", ""},
        {"PascalScript", "nothing", ""},
        {"PascalScript", "", ""},
    };
    // The language and item are streamed with each failure, so the failing row of the table can be
    // identified.
    for (const auto& c : cases)
        EXPECT_EQ(frxGetCodeTemplate(c.Language, c.Item), c.Expected) << c.Language << " " << c.Item;
}

// The language is matched without regard to case ("pascalscript"). An unknown language or event
// type gives "". Only the PascalScript signatures end in ";".
TEST(CodeUtilsTest, EventParametersByTypeAndLanguage) {
    const struct {
        const char* Type;
        const char* Language;
        const char* Expected;
    } cases[] = {
        {"TfrxNotifyEvent", "PascalScript", "(Sender: TfrxComponent);"},
        {"TfrxNotifyEvent", "pascalscript", "(Sender: TfrxComponent);"},
        {"TfrxKeyEvent", "C++Script", "(TfrxComponent Sender, word &Key, int Shift)"},
        {"TfrxCloseQueryEvent", "BasicScript", "(Sender, byref CanClose)"},
        {"TfrxMouseMoveEvent", "JScript", "(Sender, Shift, X, Y)"},
        {"TfrxPreviewClickEvent", "PascalScript",
            "(Sender: TfrxView; Button: TMouseButton; Shift: Integer; var Modified: Boolean);"},
        {"TfrxNotifyEvent", "Cobol", ""},
        {"TNoSuchEvent", "PascalScript", ""},
    };
    // TypeInfoMethod is given the type by name. The TNoSuchEvent row shows that a name with no
    // such event still yields "" instead of raising.
    for (const auto& c : cases)
        EXPECT_EQ(frxGetEventParams(TypeInfoMethod(c.Type), c.Language), c.Expected) << c.Type << " " << c.Language;
    // The report objects' own event property type is the same name.
    EXPECT_EQ(frxGetEventParams(TypeInfoFrxNotifyEvent(), "C++Script"), "(TfrxComponent Sender)");
}

// Handlers are matched by their parameter list, ignoring case and extra spaces ("PROCEDURE  D
// (sender: tfrxcomponent); " is listed). A declaration with a leading space (C) is not listed, and
// B is left out because of its extra Key parameter.
TEST(CodeUtilsTest, OnlyHandlersOfTheEventsSignatureAreListed) {
    TStringList code, list;
    SetLines(&code,
        "procedure A(Sender: TfrxComponent);|procedure B(Sender: TfrxComponent; var Key: Char);|"
        " procedure C(Sender: TfrxComponent);|PROCEDURE  D (sender: tfrxcomponent); |begin|end.");
    frxGetEventHandlersList(&code, "PascalScript", TypeInfoMethod("TfrxNotifyEvent"), &list);
    EXPECT_EQ(Joined(&list), "A|D");
    // The same list object is reused. The result "B" rather than "A|D|B" shows that the function
    // replaces the list's contents and does not append to them.
    frxGetEventHandlersList(&code, "PascalScript", TypeInfoMethod("TfrxKeyPressEvent"), &list);
    EXPECT_EQ(Joined(&list), "B");
    // Y takes a second parameter, "byref Key", so only X fits the notify signature.
    SetLines(&code, "sub X(Sender)|end sub|sub Y(Sender, byref Key)|end sub");
    frxGetEventHandlersList(&code, "BasicScript", TypeInfoMethod("TfrxNotifyEvent"), &list);
    EXPECT_EQ(Joined(&list), "X");
}

TEST(CodeUtilsTest, LocatingAHandlerAndTheMainBlock) {
    TStringList code;
    SetLines(&code, "procedure P(Sender: TfrxComponent);|begin|end;||begin|end.");
    // The name is found without regard to case ("p" finds P). The result is the index of the
    // declaration line, and -1 when the handler is absent.
    EXPECT_EQ(frxLocateEventHandler(&code, "PascalScript", "p"), 0);
    EXPECT_EQ(frxLocateEventHandler(&code, "PascalScript", "Q"), -1);
    const struct {
        const char* Language;
        const char* Code;
        int Expected;
    } cases[] = {
        {"PascalScript", "begin||end.", 0},
        {"PascalScript", "procedure P;|begin|  x;|end;||begin|  P;|end.", 5},
        // A nested body's end; and begin cancel out on the way up.
        {"PascalScript", "var a;|begin|  if a then|  begin|  end;|end.", 1},
        {"PascalScript", "begin end;|x|begin|end.", 2},
        {"PascalScript", "end.|begin", -1},  // "end." on the first line: no main block
        {"PascalScript", "x := 1;", -1},
        {"PascalScript", "|x;|end.", 0},  // the first line is passed: line 0
        {"C++Script", "void f() {|}||{|  f();|}", 3},
        {"BasicScript", "a|b|c", 2},
        {"JScript", "", 0},
    };
    // The same TStringList is refilled for each row, so no row sees text left over from an earlier
    // one.
    for (const auto& c : cases) {
        SetLines(&code, c.Code);
        EXPECT_EQ(frxLocateMainProc(&code, c.Language), c.Expected) << c.Language << " " << c.Code;
    }
}

TEST(CodeUtilsTest, AddingAHandlerWithoutAMainBlockRaisesAndChangesNothing) {
    TStringList code;
    SetLines(&code, "end.|x");
    try {
        frxAddEvent(&code, "PascalScript", TypeInfoMethod("TfrxNotifyEvent"), "Button1OnClick");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        // The exact message text raised by the designer is pinned here.
        EXPECT_EQ(e.Message(), "Nelze nalézt hlavní proceduru");
    }
    // The script is unchanged after the exception: nothing is inserted when the main block cannot
    // be found.
    EXPECT_EQ(Joined(&code), "end.|x");
}

TEST(CodeUtilsTest, AHandlerIsAddedAboveTheMainBlock) {
    TStringList code;
    SetLines(&code, "begin||end.");
    // The handler and one blank separator line go above the main "begin". The returned 3 is the
    // one-based number of the handler's empty body line, which has zero-based index 2.
    EXPECT_EQ(frxAddEvent(&code, "PascalScript", TypeInfoMethod("TfrxNotifyEvent"), "Button1OnClick"), 3);
    EXPECT_EQ(Joined(&code), "procedure Button1OnClick(Sender: TfrxComponent);|begin||end;||begin||end.");
    SetLines(&code, "sub A(Sender)|end sub|main");
    // BasicScript has no begin line, so the body is two blank lines. The header lands at index 2,
    // one line above the main block at the old last line. The return of 5 again points just past
    // the second blank line (index 4).
    EXPECT_EQ(frxAddEvent(&code, "BasicScript", TypeInfoMethod("TfrxKeyPressEvent"), "K"), 5);
    EXPECT_EQ(Joined(&code), "sub A(Sender)|end sub|sub K(Sender, byref Key)|||end sub||main");
}

TEST(CodeUtilsTest, TheEmptyProgramOfEachLanguage) {
    TStringList code;
    const struct {
        const char* Language;
        const char* Expected;
    } cases[] = {{"PascalScript", "begin||end."}, {"C++Script", "{||}"}, {"BasicScript", ""}, {"JScript", ""}};
    // The code is filled with other text first, so each row proves that frxEmptyCode replaces the
    // text rather than adding to it. The BasicScript and JScript "" rows mean either no lines or
    // one empty line.
    for (const auto& c : cases) {
        SetLines(&code, "old|text");
        frxEmptyCode(&code, c.Language);
        EXPECT_EQ(Joined(&code), c.Expected) << c.Language;
    }
}

// A handler added to each language's empty program, for every event type, compiles with the
// report's script.
TEST(CodeUtilsTest, ANewHandlerCompilesInEveryLanguage) {
    // An application object is ensured, and the script engine is started, before any report is
    // created or compiled.
    TestKit::EnsureApplication();
    script::Startup();
    // The mouse events name the window bindings' TMouseButton; this test binary does not link the
    // window bindings, so their one enumeration is stood in for here.
    if (!fsGlobalUnit()->Find("mbLeft")) fsGlobalUnit()->AddEnum("TMouseButton", "mbLeft, mbRight, mbMiddle");
    // Every event type in this list is tried with every one of the four languages, giving 28
    // compilations.
    const char* const events[] = {"TfrxNotifyEvent", "TfrxCloseQueryEvent", "TfrxKeyEvent", "TfrxKeyPressEvent",
        "TfrxMouseEvent", "TfrxMouseMoveEvent", "TfrxPreviewClickEvent"};
    for (const char* language : kLanguages)
        for (const char* event : events) {
            // A fresh report is made for each language and event pair, so no handler from an
            // earlier pair is in the script that gets compiled.
            TfrxReport report(nullptr);
            report.ScriptLanguage = language;
            TStrings* code = report.GetScriptText();
            frxEmptyCode(code, language);
            // With a return of n, line n-1 (zero-based) is the empty body and the handler's header
            // is at n-3. This holds for both the PascalScript and BasicScript layouts shown above.
            const int line = frxAddEvent(code, language, TypeInfoMethod(event), "Handler1");
            EXPECT_EQ(code->Get(line - 1), "") << language << " " << event;
            EXPECT_EQ(frxLocateEventHandler(code, language, "Handler1"), line - 3) << language << " " << event;
            // On a failed compile, the first entry of ErrorList and the whole generated script are
            // printed, to show which signature did not compile.
            EXPECT_TRUE(report.PrepareScript())
                << language << " " << event << ": " << (report.ErrorList->Count() ? report.ErrorList->Strings(0) : "")
                << "\n"
                << code->GetTextStr();
        }
}

}  // namespace

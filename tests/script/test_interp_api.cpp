// The script component's API, host classes, built-ins and automation through scripts.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "InterpTestSupport.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Strings.h"
#include "script/ILParser.h"
#include "script/OleHelper.h"
#include "tests/common/Scratch.h"

// A host class with published properties and script-bound members.
class TTestHost : public TComponent {
    KAROMIL_CLASS(TTestHost, TComponent)
public:
    explicit TTestHost(TComponent* owner = nullptr) : TComponent(owner) {}
    // The fields are public so the tests can set them before a run and check them after it.
    bool Flag = false;
    int32_t Count = 0;
    // A 64-bit field, so a script can store 5000000000, a value beyond 32 bits, through the Big
    // property.
    int64_t Big = 0;
    std::string Caption;
    bool GetFlag() const { return Flag; }
    void SetFlag(bool v) { Flag = v; }
    int32_t GetCount() const { return Count; }
    void SetCount(int32_t v) { Count = v; }
    int64_t GetBig() const { return Big; }
    void SetBig(int64_t v) { Big = v; }
    const std::string& GetCaption() const { return Caption; }
    void SetCaption(const std::string& v) { Caption = v; }
};

// The four properties listed here are the names scripts read and write on a TTestHost in
// PublishedPropertiesReadAndWrite.
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TTestHost, TComponent, {
    KAROMIL_PROP(Flag);
    KAROMIL_PROP(Count);
    KAROMIL_PROP(Big);
    KAROMIL_PROP(Caption);
})

namespace {

// Each test gets its own script, Host object and call log. SetUp registers the classes and the
// "Host" object before the test body compiles anything.
struct HostFixture : ::testing::Test {
    TestScript T;
    TTestHost Host;
    std::vector<std::string> Calls;

    void SetUp() override {
        TfsScript* s = T.Script.get();
        // TComponent is registered first, with an empty parent name. The next line registers
        // TTestHost naming "TComponent" as its parent.
        s->AddClass(TComponent::StaticClass(), "");
        TfsClassVariable* c = s->AddClass(TTestHost::StaticClass(), "TComponent");
        // The handler ignores the passed-in arguments and writes 42 into p[1], the var Index
        // parameter. The script then sees i = 42 after Host.Find('x', i), and the call returns
        // True. The name arrives as "FIND", as the expected call log shows.
        c->AddMethod("function Find(s: String; var Index: Integer): Boolean",
            [this](TObject*, TClass, const std::string& name, TfsParams& p) {
                Calls.push_back(name);
                p[1] = Variant(42);
                return Variant(true);
            });
        // One handler serves both reading and writing the default indexed property. p holds just
        // the index on a read and the index plus the new value on a write, logged as "ITEMS.GET:3"
        // or "ITEMS.SET:4=z". A read of Host[3] returns "item3".
        c->AddDefaultProperty(
            "Items", "Integer", "String", [this](TObject*, TClass, const std::string& name, TfsParams& p) {
                Calls.push_back(name + ":" + VarToStr(p[0]) + (p.size() > 1 ? "=" + VarToStr(p[1]) : ""));
                return Variant("item" + VarToStr(p[0]));
            });
        // The constructor logs its name and class, then returns the Handle of the fixture's Host.
        // TTestHost.Create(nil) in a script therefore yields Host itself, which is why o.Caption
        // prints Host's "x".
        c->AddConstructor("constructor Create(AOwner: TComponent)",
            [this](TObject*, TClass cls, const std::string& name, TfsParams&) {
                Calls.push_back(name + " " + cls->ClassName());
                return Variant(Host.Handle());
            });
        s->AddObject("Host", &Host);
    }
};

// 5000000000 round-trips through the 64-bit property, and a Caption with non-ASCII letters reaches
// the C++ string unchanged.
TEST_F(HostFixture, PublishedPropertiesReadAndWrite) {
    Host.Flag = true;
    EXPECT_EQ(T.Run("begin Print(Host.Flag); Host.Count := 7; Host.Caption := 'Čau'; Host.Big := 5000000000; "
                    "Print(Host.Big); Host.Flag := False end."),
        "True|5000000000");
    EXPECT_EQ(Host.Count, 7);
    EXPECT_EQ(Host.Caption, "Čau");
    EXPECT_EQ(Host.Big, 5000000000);
    EXPECT_FALSE(Host.Flag);
}

// The expected log holds the four host calls in program order. The Print of o.Caption adds no
// entry, because Caption is a published property and not a handler.
TEST_F(HostFixture, MethodsIndexedPropertiesAndConstructors) {
    Host.Caption = "x";
    EXPECT_EQ(T.Run("var i: Integer; o: TTestHost; begin Print(Host.Find('x', i)); Print(i); Print(Host[3]); "
                    "Host[4] := 'z'; o := TTestHost.Create(nil); Print(o.Caption) end."),
        "True|42|item3|x");
    std::vector<std::string> expected = {"FIND", "ITEMS.GET:3", "ITEMS.SET:4=z", "CREATE TTestHost"};
    EXPECT_EQ(Calls, expected);
}

// Reading a member of a nil object raises at run time, and the message names the member.
TEST_F(HostFixture, WrongOrMissingInstanceIsAnErrorNotAHostCall) {
    EXPECT_EQ(T.Run("var o: TTestHost; begin o := nil; Print(o.Count) end."), "raised: Objekt není přiřazen: 'Count'");
}

// A TStringList stored through a Variant into a TTestHost variable is refused only when a member
// is read. The error names the expected class and the member.
TEST_F(HostFixture, ObjectOfAnotherClassIsRefused) {
    TStringList other;
    T.Script->AddObject("Other", &other);
    EXPECT_EQ(T.Run("var o: TTestHost; v: Variant; begin v := Other; o := v; Print(o.Count) end."),
        "raised: Objekt není třídy TTestHost: 'Count'");
}

// The global Count (99) and Host.Count (5) share a name. Inside "with Host" the object's member
// wins.
TEST_F(HostFixture, WithResolvesMembersOfTheObjectFirst) {
    T.Script->AddVariable("Count", "Integer", Variant(99));
    Host.Count = 5;
    EXPECT_EQ(T.Run("begin with Host do Print(Count) end."), "5");
}

// --- the script API ----------------------------------------------------------------------------

TEST(ScriptApi, FailedCompileTakesBackWhatItRegistered) {
    // The first compile fails on 1 + 'x' after _f1 has been declared, so _f1 must not stay
    // registered. Otherwise the second compile would meet a duplicate name.
    TestScript t;
    EXPECT_FALSE(t.Compile("function _f1: Variant; begin Result := 1 + 'x' end; begin end."));
    EXPECT_EQ(t.Script->FindLocal("_f1"), nullptr);
    EXPECT_TRUE(t.Compile("function _f1: Variant; begin Result := 2 end; begin end."));
    EXPECT_EQ(t.Script->CallFunction("_f1", Variant::Null()).AsInteger(), 2);
}

// CallFunctionVar writes the var parameter back into params: element 0 becomes 1 + 2 = 3. Calling
// a global variable name or a built-in through CallFunction gives Null here.
TEST(ScriptApi, CallFunctionAndVarParameters) {
    TestScript t;
    ASSERT_TRUE(t.Compile("procedure P(var a: Integer; b: Integer); begin a := a + b end; var g: Integer; begin end."));
    Variant params = VarArrayOf({Variant(1), Variant(2)});
    EXPECT_TRUE(t.Script->CallFunctionVar("P", params).IsNull());
    EXPECT_EQ(params.GetElement({0}).AsInteger(), 3);
    EXPECT_TRUE(t.Script->CallFunction("g", params).IsNull());
    EXPECT_TRUE(t.Script->CallFunction("IntToStr", params).IsNull());
}

// Probe runs while P(21) is active, so Evaluate resolves n in P's frame and gives 21 × 2 = 42. The
// handler writes t.Output directly, replacing anything printed before.
TEST(ScriptApi, EvaluateSeesTheRunningProcedureAndFlagsErrors) {
    TestScript t;
    t.Script->AddMethod("procedure Probe", [&](TObject*, TClass, const std::string&, TfsParams&) {
        t.Output = VarToStr(t.Script->Evaluate("n * 2"));
        return Variant::Null();
    });
    ASSERT_TRUE(t.Compile("procedure P(n: Integer); begin Probe end; begin P(21) end."));
    t.Script->Execute();
    EXPECT_EQ(t.Output, "42");
    bool isError = false;
    EXPECT_EQ(t.Script->Evaluate("2 * 3", &isError).AsInteger(), 6);
    EXPECT_FALSE(isError);
    // An incomplete expression reports failure through isError. The return value is not checked.
    t.Script->Evaluate("1 + (", &isError);
    EXPECT_TRUE(isError);
}

TEST(ScriptApi, TerminateFromRunLineStopsBeforeTheStatement) {
    TestScript t;
    ASSERT_TRUE(t.Compile("begin\r\nPrint(1);\r\nPrint(2);\r\nPrint(3);\r\nend."));
    t.Script->OnRunLine = [&](TfsScript* sender, const std::string&, const std::string& pos) {
        if (pos.rfind("4:", 0) == 0) sender->Terminate();
    };
    t.Script->Execute();
    EXPECT_EQ(t.Output, "1|2");
    EXPECT_FALSE(t.Script->Terminated);
}

TEST(ScriptApi, ExecutableLinesCompareWholeNumbers) {
    TestScript t;
    std::string text = "begin\r\n";
    for (int i = 2; i <= 12; ++i) text += i == 12 ? "Print(1);\r\n" : "\r\n";
    ASSERT_TRUE(t.Compile(text + "end."));
    EXPECT_TRUE(t.Script->IsExecutableLine(12));
    EXPECT_FALSE(t.Script->IsExecutableLine(2));
    EXPECT_FALSE(t.Script->IsExecutableLine(1));
    EXPECT_FALSE(t.Script->IsExecutableLine(12, "NoUnit"));
}

// "Date" is already registered, so this variable is not added and FindLocal finds nothing. The
// enum's values act as set bits here: fsBold + fsStrikeout prints 9.
TEST(ScriptApi, RegistrationKeepsTheFirstName) {
    TestScript t;
    t.Script->AddVariable("Date", "Integer", Variant(1));
    EXPECT_EQ(t.Script->FindLocal("Date"), nullptr);
    t.Script->AddEnumSet("TFontStyles", "fsBold, fsItalic, fsUnderline, fsStrikeout");
    EXPECT_EQ(t.Run("begin Print(fsBold + fsStrikeout) end."), "9");
    t.Script->Clear();
    EXPECT_EQ(t.Script->FindLocal("__StringHelper"), nullptr);
}

// v is Null when the program runs, so the member assignment raises on every Execute. v stays Null
// after each failed run.
TEST(ScriptApi, LazyDesignatorOnNullIsARunTimeErrorEveryTime) {
    TestScript t;
    ASSERT_TRUE(t.Compile("var v: Variant; begin v.Caption := 'x' end."));
    for (int i = 0; i < 2; ++i) {
        EXPECT_THROW(t.Script->Execute(), Exception);
        EXPECT_TRUE(t.Script->Find("v")->Value.IsNull());
    }
}

// break inside try runs the whole finally block, both Prints, before the loop ends. i is still 1
// afterwards.
TEST(ScriptApi, FinallyRunsWholeWithBreakPending) {
    EXPECT_EQ(RunProgram("PascalScript",
                  "var i: Integer; begin for i := 1 to 3 do try break finally Print('a'); "
                  "Print('b') end; Print(i) end."),
        "a|b|1");
}

// --- built-ins ---------------------------------------------------------------------------------

const std::pair<const char*, const char*> kBuiltins[] = {
    {"DaysInMonth(2024, 2)", "29"},
    {"DaysInMonth(1900, 2)", "28"},
    {"DaysInMonth(2000, 2)", "29"},
    {"NameCase('jan DUVAD')", "Jan Duvad"},
    {"NameCase(' ab cd')", " ab Cd"},
    {"Round(2.5)", "2"},
    {"Round(3.5)", "4"},
    {"Round(-2.5)", "-2"},
    {"Trunc(-2.7)", "-2"},
    {"Int(2.7)", "2"},
    {"Format('%d and %s', [5, 'x'])", "5 and x"},
    {"ValidInt('12')", "True"},
    {"ValidInt('1.5')", "False"},
    {"Uppercase('žluťoučký')", "ŽLUŤOUČKÝ"},
    {"Chr(268)", "Č"},
    {"Ord('Č')", "268"},
    {"IntToStr(Length('čaj'))", "3"},
    {"CompareText('abc', 'ABC')", "0"},
    {"VarType(Int(2.7))", "5"},
    {"FormatFloat('0.00', 1.005)", "1,01"},
};

// Each entry is wrapped in Print inside a Pascal main block, and its output is compared to the
// entry's expected text. The Round entries show ties rounding to the even neighbour: 2.5 gives 2,
// 3.5 gives 4 and −2.5 gives −2.
TEST(Builtins, FunctionTable) {
    for (const auto& [expr, expected] : kBuiltins)
        EXPECT_EQ(RunProgram("PascalScript", std::string("begin Print(") + expr + ") end."), expected) << expr;
}

// Round of 3000000000.0 does not fit in 32 bits, so it raises the overflow instead of wrapping.
TEST(Builtins, RoundBeyond32BitsOverflows) {
    EXPECT_EQ(RunProgram("PascalScript", "begin Print(Round(3000000000.0)) end."), "raised: Přetečení celého čísla.");
}

// --- automation --------------------------------------------------------------------------------

struct FakeServer : IDispatch {
    // Points to the test's own vector, which outlives every server the factory creates in that
    // test. The server does not own it.
    std::vector<std::string>* Log;
    explicit FakeServer(std::vector<std::string>* log) : Log(log) {}
    // Names are matched case-insensitively: Cells gives 1, Visible 2, Quit 3. Any other name gives
    // id 0 and DISP_E_UNKNOWNNAME.
    HRESULT GetIDsOfNames(const std::string& name, int32_t& id) override {
        id = AnsiSameText(name, "Cells") ? 1 : AnsiSameText(name, "Visible") ? 2 : AnsiSameText(name, "Quit") ? 3 : 0;
        return id != 0 ? S_OK : DISP_E_UNKNOWNNAME;
    }
    // Logs "id:kind:" followed by each argument and ";". It adds "named" plus the first named id
    // if there is one, and "+r" when the caller asked for a result. It always succeeds, and gives
    // 7 when a result is wanted.
    HRESULT Invoke(int32_t id, uint16_t kind, std::vector<Variant>& args, const std::vector<int32_t>& named,
        Variant* result) override {
        std::string s = std::to_string(id) + ":" + std::to_string(kind) + ":";
        for (const Variant& a : args) s += VarToStr(a) + ";";
        if (!named.empty()) s += "named" + std::to_string(named[0]);
        s += result ? "+r" : "";
        Log->push_back(s);
        if (result) *result = Variant(7);
        return S_OK;
    }
};

// Following the IDispatch convention, Cells(1, 2) reaches Invoke with its arguments reversed and a
// kind of method plus property-get (3). The property put has kind 4 and the named argument −3.
// Quit is a plain method call with no result. An unknown name gives error 80020006.
TEST(Ole, CallsByNameWithReversedArgumentsAndPuts) {
    std::vector<std::string> log;
    // Each CreateOleObject call makes a new FakeServer, which writes to the same log vector
    // through the captured reference.
    RegisterAutomationClass("Test.Server", [&] { return std::make_shared<FakeServer>(&log); });
    EXPECT_EQ(RunProgram("PascalScript",
                  "var o: Variant; x: Variant; begin o := CreateOleObject('Test.Server'); "
                  "x := o.Cells(1, 2); o.Visible := True; o.Quit; Print(x) end."),
        "7");
    std::vector<std::string> expected = {"1:3:2;1;+r", "2:4:True;named-3", "3:1:"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(RunProgram("PascalScript", "var o: Variant; begin o := CreateOleObject('Test.Server'); o.Nope end."),
        "raised: OLE error 80020006: Nope");
    // Once the class is unregistered, creating it raises "Invalid class string".
    UnregisterAutomationClass("Test.Server");
    EXPECT_EQ(RunProgram("PascalScript", "begin CreateOleObject('Test.Server') end."), "raised: Invalid class string");
}

}  // namespace

namespace {

// --- used units, with, address-of, running twice ----------------------------------------------

TEST(ScriptUnits, FromDiskWhenNoHandlerSuppliesThem) {
    // A folder of its own: a script in the temporary folder itself reads nothing beside it.
    const std::string folder = scratch::MakeFolder("karomil_test_units") + "/";
    // The unit file lies inside FileFolder, so the engine may read it when no OnGetUnit handler
    // supplies the source.
    const std::string file = folder + "unit.pas";
    { std::ofstream(file) << "function Twice(n: Integer): Integer; begin Result := n * 2 end; begin end."; }
    TestScript t;
    t.Script->FileFolder = folder;  // the script's own folder, from which it may read units
    EXPECT_EQ(t.Run("uses '" + file + "'; begin Print(Twice(21)) end."), "42");
    // The file is removed before the second run, so the same uses clause must now fail to compile.
    std::remove(file.c_str());
    TestScript missing;
    EXPECT_EQ(missing.Run("uses '" + file + "'; begin end.").rfind("error: ", 0), 0u);
    std::filesystem::remove_all(folder);
}

// A handler of OnGetILUnit hands over the unit's intermediate program itself.
TEST(ScriptUnits, IntermediateProgramFromOnGetILUnit) {
    // The unit's intermediate program is built with a separate script acting as the parser host,
    // then saved as XML text.
    TestScript unit;
    TfsILParser parser(*unit.Script);
    parser.LoadGrammar("PascalScript");
    ASSERT_TRUE(parser.BuildIL("function Thrice(n: Integer): Integer; begin Result := n * 3 end; begin end."));
    const std::string il = parser.ILDocument().SaveToString();

    TestScript t;
    std::vector<std::string> asked;
    // OnGetUnit only returns an empty program. Thrice can reach the script only through the
    // intermediate program that OnGetILUnit hands over.
    t.Script->OnGetUnit = [](TfsScript*, const std::string&, std::string& text) { text = "begin end."; };
    t.Script->OnGetILUnit = [&](TfsScript*, const std::string& name, std::string& text) {
        asked.push_back(name);
        text = il;
    };
    EXPECT_EQ(t.Run("uses 'u.pas'; begin Print(Thrice(3)) end."), "9");
    EXPECT_EQ(asked, std::vector<std::string>{"u.pas"});
}

// A unit handed over by OnGetILUnit that names itself (or a ring of units) is built once, as a
// source unit is included once; it used to recurse until the stack ran out.
TEST(ScriptUnits, AnIntermediateUnitNamingItselfIsBuiltOnce) {
    // The unit's own uses clause names "a.pas". OnGetUnit supplies an empty program for it so the
    // build succeeds, and the saved XML keeps that uses element.
    TestScript unit;
    TfsILParser parser(*unit.Script);
    parser.LoadGrammar("PascalScript");
    unit.Script->OnGetUnit = [](TfsScript*, const std::string&, std::string& text) { text = "begin end."; };
    ASSERT_TRUE(
        parser.BuildIL("uses 'a.pas'; function Thrice(n: Integer): Integer; begin Result := n * 3 end; begin end."));
    const std::string il = parser.ILDocument().SaveToString();
    ASSERT_NE(il.find("<uses unit=\"a.pas\""), std::string::npos) << il;

    TestScript t;
    std::vector<std::string> asked;
    t.Script->OnGetUnit = [](TfsScript*, const std::string&, std::string& text) { text = "begin end."; };
    // The unit "a.pas" is the one above, which uses "a.pas" in turn.
    t.Script->OnGetILUnit = [&](TfsScript*, const std::string& name, std::string& text) {
        asked.push_back(name);
        text = il;
    };
    // Even though the unit names itself, OnGetILUnit is asked exactly once, and Thrice(3) prints
    // 9.
    EXPECT_EQ(t.Run("uses 'a.pas'; begin Print(Thrice(3)) end."), "9");
    EXPECT_EQ(asked, std::vector<std::string>{"a.pas"});
}

// An intermediate program that leaves out an operand, a condition or a selector (an element the
// builder does not know in its place) is a compile error, not a run that reads what is missing.
TEST(ScriptUnits, AnIntermediateUnitMissingAnExpressionIsACompileError) {
    // Intermediate XML for the statement Print(1 + 1), which prints 2 when intact.
    const std::string call =
        "<callstmt pos=\"1:20\"><dsgn pos=\"1:20\"><node text=\"Print\" pos=\"1:25\"/>"
        "<expr pos=\"1:26\"><number text=\"1\" pos=\"1:26\"/><op text=\"+\" pos=\"1:28\"/>"
        "<number text=\"1\" pos=\"1:30\"/></expr></dsgn></callstmt>";
    const std::string cond =
        "<expr pos=\"1:5\"><number text=\"1\" pos=\"1:5\"/><op text=\"=\" pos=\"1:6\"/>"
        "<number text=\"1\" pos=\"1:7\"/></expr>";
    struct Case {
        const char* Name;
        std::string Whole, Broken;  // the statements of procedure P
    };
    // The broken operand case renames the last "number" element to "numbmr", so the "+" loses its
    // right operand. The other three cases drop the expr element from an if, a while or a case.
    const Case cases[] = {
        {"an operator's operand", call, std::string(call).replace(call.rfind("number"), 6, "numbmr")},
        {"an if's condition", "<ifstmt pos=\"1:1\">" + cond + "<thenstmt>" + call + "</thenstmt></ifstmt>",
            "<ifstmt pos=\"1:1\"><thenstmt>" + call + "</thenstmt></ifstmt>"},
        {"a while's condition", "<whilestmt pos=\"1:1\">" + cond + "<break pos=\"1:9\"/></whilestmt>" + call,
            "<whilestmt pos=\"1:1\"/>" + call},
        {"a case's selector",
            "<casestmt pos=\"1:1\"><expr pos=\"1:6\"><number text=\"1\" pos=\"1:6\"/></expr>"
            "<caseselector pos=\"1:9\"><set><expr><number text=\"1\"/></expr></set>" +
                call + "</caseselector></casestmt>",
            "<casestmt pos=\"1:1\"><caseselector pos=\"1:9\"><set><expr><number text=\"1\"/></expr></set>" + call +
                "</caseselector></casestmt>"},
    };
    for (const Case& c : cases)
        for (const bool broken : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (broken ? " left out" : ", whole"));
            // The statements become the body of procedure P inside a minimal program with an empty
            // main block and an empty types element.
            const std::string unit =
                "<?xml version=\"1.0\"?><program><procedure pos=\"1:1\"><name text=\"P\"/>"
                "<compoundstmt pos=\"1:14\">" +
                (broken ? c.Broken : c.Whole) +
                "</compoundstmt></procedure><compoundstmt pos=\"2:1\"/><types/></program>";
            TestScript t;
            t.Script->OnGetUnit = [](TfsScript*, const std::string&, std::string& text) { text = "begin end."; };
            t.Script->OnGetILUnit = [&](TfsScript*, const std::string&, std::string& text) { text = unit; };
            // The main program calls P. A broken unit must fail while compiling, before P runs.
            const std::string out = t.Run("uses 'u.pas'; begin P end.");
            if (broken) EXPECT_EQ(out.rfind("error: ", 0), 0u) << out;
            else EXPECT_EQ(out, "2");
        }
}

// The same compiled program runs twice. F(10) is 55 both times, and i counts the runs: first 1,
// then 2.
TEST(ScriptRun, ExecuteTwiceRunsTheProgramAgain) {
    TestScript t;
    ASSERT_TRUE(t.Compile(
        "var i: Integer; function F(n: Integer): Integer; begin if n < 2 then Result := n "
        "else Result := F(n - 1) + F(n - 2) end; begin i := i + 1; Print(IntToStr(i) + ':' + IntToStr(F(10))) end."));
    t.Script->Execute();
    t.Script->Execute();
    EXPECT_EQ(t.Output, "1:55|2:55");  // globals keep their values between runs
}

// "@" followed by a member designator is refused at compile time, at the position of the dot.
TEST(ScriptRun, AddressOfNeedsOneName) {
    EXPECT_EQ(RunProgram("PascalScript", "var s: String; begin s := 'x'; Print(@s.Length) end."),
        "error: Požadována proměnná @ 1:39");
}

}  // namespace

// In "with Host, Other" the later object's members win, so Caption and Count come from Other:
// "other" and 0. In the nested with, Count := 7 sets Other.Count. The outer Print(Count) still
// reads Host's 5, and Other.Count is then 7.
TEST_F(HostFixture, WithListOfTwoObjectsAndNesting) {
    TTestHost other;
    other.Caption = "other";
    Host.Count = 5;
    Host.Caption = "host";
    T.Script->AddObject("Other", &other);
    EXPECT_EQ(T.Run("begin with Host, Other do Print(Caption + IntToStr(Count)); "
                    "with Host do begin with Other do Count := 7; Print(Count) end; Print(Other.Count) end."),
        "other0|5|7");
}

// Calls of script procedures: recursion, arguments that call or read the procedure they are
// passed to, var parameters, Exit and errors inside calls, in the four languages; and what a
// debugger sees of a recursive call (the running activation's values and every line).

#include <gtest/gtest.h>

#include "InterpTestSupport.h"

namespace {

// The engine runs once for the whole test program; whichever environment comes first starts it.
class CallsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        FStarted = !fsGlobalUnit();
        if (FStarted) script::Startup();
    }
    void TearDown() override {
        if (FStarted) script::Shutdown();
    }

private:
    bool FStarted = false;
};
const auto* const callsEnvironment = ::testing::AddGlobalTestEnvironment(new CallsEnvironment);

struct Case {
    const char* Language;
    const char* Program;
    const char* Expected;
};

const Case kCalls[] = {
    // A call inside an argument of a call of the same function, both reading its parameters.
    {"PascalScript",
        "function Ack(m, n: Integer): Integer; begin if m = 0 then Result := n + 1 "
        "else if n = 0 then Result := Ack(m - 1, 1) else Result := Ack(m - 1, Ack(m, n - 1)) end; "
        "begin Print(Ack(2, 3)) end.",
        "9"},
    {"C++Script",
        "int Ack(int m, int n) { if (m == 0) return n + 1; if (n == 0) return Ack(m - 1, 1); "
        "return Ack(m - 1, Ack(m, n - 1)); } { Print(Ack(2, 3)); }",
        "9"},
    {"BasicScript",
        "function F(n)\r\nif n < 2 then\r\nreturn n\r\nend if\r\nreturn F(n - 1) + F(n - 2)\r\nend function\r\n"
        "Print(F(10))\r\n",
        "55"},
    {"JScript", "function F(n) { if (n < 2) return n; return F(n - 1) + F(n - 2); } Print(F(10));", "55"},
    // The argument reads the parameter it is passed to, twice, around inner calls.
    {"PascalScript",
        "function F(n: Integer): Integer; begin if n <= 1 then Result := n "
        "else Result := F(n - 1 - F(n - 2) + F(n - 2)) + n end; begin Print(F(4)) end.",
        "10"},
    // Texts held by locals survive the inner activations.
    {"PascalScript",
        "function F(n: Integer): String; var s: String; begin s := IntToStr(n); "
        "if n > 0 then s := s + F(n - 1) + s; Result := s end; begin Print(F(3)) end.",
        "3210123"},
    // Locals are shared by the activations: the inner one starts with the caller's values,
    // and the caller gets its own back.
    {"PascalScript",
        "function F(n: Integer): Integer; var x: Integer; begin if n = 0 then Result := x "
        "else begin x := n * 7; Result := F(n - 1) + x end end; begin Print(F(1)) end.",
        "14"},
    // Exit leaves only the innermost activation.
    {"PascalScript",
        "function F(n: Integer): Integer; begin Result := n; if n = 0 then exit; Result := F(n - 1) + n end; "
        "begin Print(F(4)) end.",
        "10"},
    // Optional parameters take their default in every activation.
    {"PascalScript",
        "function F(n: Integer; k: Integer = 2): Integer; begin if n = 0 then Result := k "
        "else Result := F(n - 1) * k end; begin Print(F(3, 3)) end.",
        "24"},
    // An error deep down reaches the caller's handler; its variable keeps its value.
    {"PascalScript",
        "function F(n: Integer): Integer; var x: Integer; begin x := n; if n = 0 then RaiseException('dno'); "
        "Result := F(n - 1) + x end; var r: Integer; begin r := -1; try r := F(3) except Print('chyba') end; "
        "Print(r) end.",
        "chyba|-1"},
    // Caught one level up: that level goes on with its own locals and parameters.
    {"PascalScript",
        "function F(n: Integer; s: String): String; var t: String; begin t := s + IntToStr(n); "
        "if n = 0 then RaiseException('x'); try Result := F(n - 1, t) except Result := t + '!' end end; "
        "begin Print(F(2, 'a')) end.",
        "a21!"},
    // A var argument of a non-recursive call is written back.
    {"PascalScript",
        "procedure Add(var a: Integer; b: Integer); begin a := a + b end; "
        "function F(n: Integer): Integer; var x: Integer; begin x := 0; Add(x, n); Add(x, n); Result := x end; "
        "begin Print(F(5)) end.",
        "10"},
    // A recursive call given one of the caller's own locals as var argument: the caller's
    // locals come back after the call, so that local has its value from before the call.
    {"PascalScript",
        "procedure P(var a: Integer; d: Integer); var x: Integer; begin x := d; if d > 0 then P(x, d - 1); "
        "a := x * 10 end; var r: Integer; begin r := 0; P(r, 2); Print(r) end.",
        "20"},
    // Nor does a change an argument makes to the caller's locals outlast a recursive call:
    // they are kept from before the arguments are evaluated.
    {"PascalScript",
        "function G(var v: Integer): Integer; begin v := v + 100; Result := 0 end; "
        "function F(n: Integer): Integer; var x: Integer; begin x := n; "
        "if n > 0 then Result := F(n - 1 + G(x)) + x else Result := 0 end; begin Print(F(1)) end.",
        "1"},
    // More parameters and locals than a call keeps without allocating.
    {"PascalScript",
        "function F(a, b, c, d: Integer): Integer; var x, y, z: Integer; begin x := a + 1; y := b + 1; z := c + 1; "
        "if d = 0 then Result := a + b + c else Result := F(x, y, z, d - 1) + x + y + z end; "
        "begin Print(F(1, 2, 3, 2)) end.",
        "33"},
    // An argument that raises: the caller's parameters are untouched when it handles the error.
    {"PascalScript",
        "function F(n, z: Integer): Integer; begin if n = 0 then Result := 0 else "
        "try Result := F(n - 1 + 1 div z, z) except Result := n * 100 end end; begin Print(F(2, 0)) end.",
        "200"},
    // Var arguments of recursive calls that name a global variable: each write-back stays,
    // the outermost call's last.
    {"PascalScript",
        "var g: Integer; procedure P(var a: Integer; d: Integer); begin a := a + d; if d > 0 then P(g, d - 1) end; "
        "begin g := 0; P(g, 3); Print(g) end.",
        "3"},
    // Operands are read left before right: a variable on the left keeps the value it had
    // before the call on the right changed it.
    {"PascalScript",
        "var x: Integer; s: String; function Bump: Integer; begin x := x + 10; s := s + 'b'; Result := 1 end; "
        "begin x := 1; s := 'a'; Print(x + Bump); Print(x); Print(Bump + x); Print(s + IntToStr(Bump) + s) end.",
        "2|11|22|abb1abbb"},
    // A procedure that is no function, called recursively as a statement.
    {"PascalScript", "procedure P(n: Integer); begin if n > 0 then begin P(n - 1); Print(n) end end; begin P(3) end.",
        "1|2|3"},
};

TEST(Calls, ProgramTable) {
    for (const Case& c : kCalls)
        EXPECT_EQ(RunProgram(c.Language, c.Program), c.Expected) << c.Language << ": " << c.Program;
}

// A computed value assigned to a typed variable is converted to the variable's type, the same
// as a stored one is.
TEST(Calls, ComputedValuesTakeTheVariablesType) {
    const std::string decl =
        "function N: Variant; begin end; var v: Variant; i: Integer; f: Extended; b: Boolean; s: String; "
        "begin v := 5; ";
    const std::pair<const char*, const char*> cases[] = {
        {"i := v * 2; Print(i)", "10"},
        {"v := 2.5; i := v * 2; Print(i)", "5"},
        {"v := 2147483647; i := v + 1; Print(i)", "2147483648"},
        {"s := v * 2; Print(s + 'x')", "10x"},
        {"b := v * 0; Print(b)", "False"},
        {"f := v * 2; Print(f / 4)", "2,5"},
        {"i := N; Print(VarType(i))", "1"},
        {"s := N + 'a'; Print(VarType(s))", "1"},
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(RunProgram("PascalScript", decl + body + " end."), expected) << body;
}

// A condition decides as the value of its expression does: comparisons of integers, of an
// Int64 and of Null, and integer arithmetic as a condition.
TEST(Calls, ConditionsDecideAsTheirExpressions) {
    const char* const ops[] = {"<", "<=", ">", ">=", "=", "<>"};
    const char* const pairs[] = {"a := 1; b := 2;", "a := 2; b := 2;", "a := 9223372036854775807; b := -1;",
        "a := -5; b := 3000000000;", "a := 1; b := Null;"};
    for (const char* values : pairs)
        for (const char* op : ops) {
            const std::string cond = std::string("a ") + op + " b";
            const std::string decl = std::string("var a, b: Integer; begin ") + values + " ";
            const std::string byIf = RunProgram(
                "PascalScript", decl + "if " + cond + " then Print(True) else Print(False) end.");
            const std::string byValue = RunProgram("PascalScript", decl + "Print(" + cond + ") end.");
            EXPECT_EQ(byIf, byValue) << values << " " << cond;
        }
    EXPECT_EQ(RunProgram("C++Script",
                  "{ int a = 3, b = 3; if (a - b) Print(1); else Print(0); b = 1; while (a - b) a--; Print(a); }"),
        "0|1");
}

// A debugger stopped in a recursive call sees that activation's parameters, and every line
// of every activation is announced.
TEST(Calls, DebuggerSeesEachActivation) {
    TestScript t;
    t.Script->AddMethod("procedure Probe", [&](TObject*, TClass, const std::string&, TfsParams&) {
        if (!t.Output.empty()) t.Output += "|";
        t.Output += VarToStr(t.Script->Evaluate("n"));
        return Variant::Null();
    });
    std::string lines;
    t.Script->OnRunLine = [&](TfsScript*, const std::string&, const std::string& pos) {
        lines += pos.substr(0, pos.find(':')) + " ";
    };
    ASSERT_TRUE(
        t.Compile("procedure P(n: Integer);\r\nbegin\r\nif n > 0 then\r\nP(n - 1);\r\nProbe;\r\nend;\r\n"
                  "begin\r\nP(2);\r\nend."));
    t.Script->Execute();
    EXPECT_EQ(t.Output, "0|1|2");
    EXPECT_EQ(lines, "8 3 4 3 4 3 5 5 5 ");
}

}  // namespace

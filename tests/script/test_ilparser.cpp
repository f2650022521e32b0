/*
 * Tests the script IL parser across four script languages by parsing source text and comparing the
 * rendered IL tree with expected strings. Parse is the shared path: it loads one language's
 * grammar into a parser, builds the IL, and returns either the rendering or an error line built
 * from the host's error fields. Two tables, kPrograms and kErrors, drive most tests. Every Parse
 * call records the grammar rules it matched into the Coverage map, and the coverage test checks
 * that map against each grammar's rule list. The remaining tests look at node positions, appended
 * types, language directives, units, string literals and grammar registration.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "ScriptTestSupport.h"
#include "platform/rtl/Exceptions.h"
#include "script/ScriptTools.h"

namespace {

// Rules matched by the table below, per language; the coverage test reads them.
std::map<std::string, std::set<std::string>>& Coverage() {
    // A function-local static map, so each language's rule set lives as long as the process. It
    // builds up across every test that calls Parse, whatever order the tests run in.
    static std::map<std::string, std::set<std::string>> coverage;
    return coverage;
}

// Parses and renders the program, or "error: message @ position".
std::string Parse(const std::string& language, const std::string& source, TestHost* host = nullptr) {
    // The local host is used only when the caller passes none. After BuildIL, the error fields are
    // read from whichever host h refers to.
    TestHost local;
    TestHost& h = host ? *host : local;
    // The parser keeps a reference to h. The local host therefore has to outlive the parser, which
    // it does here because both are locals of this call.
    TfsILParser parser(h);
    // The pointer goes into a std::map node. Nodes of a std::map do not move when other languages
    // are inserted later, so the pointer stays valid for the whole run.
    parser.MatchedRules = &Coverage()[language];
    // The grammar has to be loaded before BuildIL.
    parser.LoadGrammar(language);
    // On failure ErrorPos has the form "line:column", for example "1:10". When an error is
    // reported for a unit, ErrorPos is empty, which gives "@  in none.pas" with two spaces. Any
    // ErrorUnit left on the host from an earlier call must be overwritten or cleared by the
    // parser, as the stale.pas cases below check.
    if (!parser.BuildIL(source))
        return "error: " + h.ErrorMsg + " @ " + h.ErrorPos + (h.ErrorUnit.empty() ? "" : " in " + h.ErrorUnit);
    // A successful parse must leave no error behind. This matters for loops that clear the error
    // of a failed extra pass, as the TermClearsAnErrorOfALaterPass test shows.
    EXPECT_EQ(h.ErrorMsg, "");
    EXPECT_EQ(h.ErrorPos, "");
    // Only the tree under the root is rendered. The tree is written as name(children) for nodes
    // and name:value for leaves, with siblings separated by spaces.
    return RenderIL(parser.ILDocument().Root());
}

// One table row: a language key, the source text, and either the expected rendering or the
// expected "error: ..." line.
struct Case {
    const char* language;
    const char* source;
    // This field is a std::string rather than a const char* so that rows of kErrors can be built
    // by concatenating with Refused().
    std::string expected;
};

// The refusal of a unit that lies outside the folders a script may read from.
std::string Refused(const std::string& file) {
    // The text has to match, character for character, the message produced when a unit is refused.
    // The error rows for uses, #include, imports and import compare against it.
    return "Skript nesmí číst soubor „" + file + "“: leží mimo složky, které má k dispozici.";
}

// These are the registry keys of the four standard languages. The lookup also accepts
// "pascalscript" in lower case, as the GrammarIsReadOnce test shows.
const char* const P = "PascalScript";
const char* const C = "C++Script";
const char* const B = "BasicScript";
const char* const J = "JScript";

// Each language's constructs are mapped onto shared node names, so the four grammars produce one
// IL vocabulary. For example, "!" and "!=" become op:not and op:<>, and 0x1F and -0x10 become
// number:$1F and number:$10 behind op:unminus. Basic "&" becomes op:strcat. A string is re-quoted
// in single quotes with its escapes resolved, so "a\"b" becomes 'a"b'. A <x> reference becomes a
// call to Get with the quoted text. PascalScript puts its declarations beside a final
// compoundstmt, while BasicScript and JScript wrap the whole program in one compoundstmt.
const Case kPrograms[] = {
    // --- PascalScript ---
    {P, "begin end.", "compoundstmt"},
    {P, "program Demo; begin end. trailing words after the final dot", "error: Statement expected @ 1:26"},
    {P, "const c = 5; begin end.", "const(ident:c expr(number:5)) compoundstmt"},
    {P, "var a, b: Integer; s: String = 'x'; begin end.",
        "var(ident:a ident:b type:Integer) var(ident:s type:String init(expr(string:'x'))) compoundstmt"},
    {P, "var m: array[0..2, 5] of Integer; begin end.",
        "var(ident:m array(dim(expr(number:0) expr(number:2)) dim(expr(number:5))) type:Integer) compoundstmt"},
    {P, "var v: array of Variant; begin end.", "var(ident:v array type:Variant) compoundstmt"},
    {P, "begin x := -a + b * (c - 1) div 2 end.",
        "compoundstmt(assignstmt(dsgn(node:x) expr(op:unminus dsgn(node:a) op:+ dsgn(node:b) op:* op:( expr(dsgn(node:c) "
        "op:- number:1) op:) op:div number:2)))"},
    {P, "begin b := not a or c xor d and e mod 3 shl 1 shr 2 / 4 end.",
        "compoundstmt(assignstmt(dsgn(node:b) expr(op:not dsgn(node:a) op:or dsgn(node:c) op:xor dsgn(node:d) op:and "
        "dsgn(node:e) op:mod number:3 op:shl number:1 op:shr number:2 op:/ number:4)))"},
    {P, "begin r := (a >= 1) and (a <> 2) and (a <= 3) and (a > 4) and (a < 5) and (a = 6) end.",
        "compoundstmt(assignstmt(dsgn(node:r) expr(op:( expr(dsgn(node:a) op:>= number:1) op:) op:and op:( expr(dsgn(node:a) "
        "op:<> number:2) op:) op:and op:( expr(dsgn(node:a) op:<= number:3) op:) op:and op:( expr(dsgn(node:a) op:> number:4) "
        "op:) op:and op:( expr(dsgn(node:a) op:< number:5) op:) op:and op:( expr(dsgn(node:a) op:= number:6) op:))))"},
    {P, "begin r := (a in [1, 3..5]) or (o is TButton) end.",
        "compoundstmt(assignstmt(dsgn(node:r) expr(op:( expr(dsgn(node:a) op:in set(expr(number:1) expr(number:3) range:. "
        "expr(number:5))) op:) op:or op:( expr(dsgn(node:o) op:is dsgn(node:TButton)) op:))))"},
    {P, "begin @p; a.b[1, 2].end(x, 'y'); f() end.",
        "compoundstmt(callstmt(dsgn(addr:@ node:p)) callstmt(dsgn(node:a node:b node:[ expr(number:1) expr(number:2) "
        "node:end expr(dsgn(node:x)) expr(string:'y'))) callstmt(dsgn(node:f)))"},
    {P, "begin s := <DataSet.\"Field\"> end.",
        "compoundstmt(assignstmt(dsgn(node:s) expr(dsgn(node:Get expr(string:'DataSet.\"Field\"')))))"},
    {P, "begin s := 'it''s'#13 + $1F end.",
        "compoundstmt(assignstmt(dsgn(node:s) expr(string:'it's\r' op:+ number:$1F)))"},
    {P, "begin break; continue; exit end.", "compoundstmt(break continue exit)"},
    {P, "begin begin a end; ; end.", "compoundstmt(compoundstmt(callstmt(dsgn(node:a))))"},
    {P, "begin if a then b else c; if a then else end.",
        "compoundstmt(ifstmt(expr(dsgn(node:a)) thenstmt(callstmt(dsgn(node:b))) elsestmt(callstmt(dsgn(node:c)))) "
        "ifstmt(expr(dsgn(node:a)) thenstmt elsestmt))"},
    {P, "begin case x of 1: a; 2, 3: b; else c; end end.",
        "compoundstmt(casestmt(expr(dsgn(node:x)) caseselector(set(expr(number:1)) callstmt(dsgn(node:a))) "
        "caseselector(set(expr(number:2) expr(number:3)) callstmt(dsgn(node:b))) callstmt(dsgn(node:c))))"},
    {P, "begin case x of 1: a end end.",
        "compoundstmt(casestmt(expr(dsgn(node:x)) caseselector(set(expr(number:1)) "
        "callstmt(dsgn(node:a)))))"},
    {P, "begin repeat a; b until c end.",
        "compoundstmt(repeatstmt(callstmt(dsgn(node:a)) callstmt(dsgn(node:b)) expr(dsgn(node:c))))"},
    {P, "begin while a do ; for i := 1 to 2 do b; for i := 2 downto 1 do end.",
        "compoundstmt(whilestmt(expr(dsgn(node:a))) forstmt(ident:i expr(number:1) expr(number:2) callstmt(dsgn(node:b))) "
        "forstmt(ident:i expr(number:2) downto:downto expr(number:1)))"},
    {P, "begin try a finally b end; try c except d end end.",
        "compoundstmt(trystmt(callstmt(dsgn(node:a)) finallystmt(callstmt(dsgn(node:b)))) "
        "trystmt(callstmt(dsgn(node:c)) exceptstmt(callstmt(dsgn(node:d)))))"},
    {P, "begin with a, b.c do d end.", "compoundstmt(with(dsgn(node:a) dsgn(node:b node:c) callstmt(dsgn(node:d))))"},
    {P,
        "procedure P(var a, b: Integer; const c: String; d: Integer = 1); var l: Integer; begin end; "
        "function F: Boolean; begin Result := True end; begin P(x) end.",
        "procedure(name:P parameters(varparams var(ident:a ident:b type:Integer) var(ident:c type:String) "
        "var(ident:d type:Integer init(expr(number:1)))) var(ident:l type:Integer) compoundstmt) "
        "function(name:F type:Boolean compoundstmt(assignstmt(dsgn(node:Result) expr(dsgn(node:True))))) "
        "compoundstmt(callstmt(dsgn(node:P expr(dsgn(node:x)))))"},
    {P, "{ a } (* b *) // c\r\nbegin end.", "compoundstmt"},

    // --- C++Script ---
    {C, "{ }", "compoundstmt"},
    {C, "#define Max 10\r\nint a, b[2][3] = 1, c; { }",
        "const(ident:Max expr(number:10)) var(type:int ident:a ident:b array(dim(expr(number:2)) dim(expr(number:3))) "
        "init(expr(number:1)) ident:c) compoundstmt"},
    {C, "void P(int a, string &b = \"x\") { return; } int F() { return 1; } { P(1, s); }",
        "function(type:void name:P parameters(var(type:int ident:a) var(type:string varparam:& ident:b "
        "init(expr(string:'x')))) compoundstmt(return)) function(type:int name:F parameters compoundstmt(return(expr(number:1)))) "
        "compoundstmt(callstmt(dsgn(node:P expr(number:1) expr(dsgn(node:s)))))"},
    {C, "{ a = b == c; a += 1; a -= 1; a *= 2; a /= 2; i++; i--; ; }",
        "compoundstmt(assignstmt(dsgn(node:a) expr(dsgn(node:b) op:= dsgn(node:c))) assignstmt(dsgn(node:a) modificator:+ "
        "expr(number:1)) assignstmt(dsgn(node:a) modificator:- expr(number:1)) assignstmt(dsgn(node:a) modificator:* "
        "expr(number:2)) assignstmt(dsgn(node:a) modificator:/ expr(number:2)) callstmt(dsgn(node:i) modificator:+) "
        "callstmt(dsgn(node:i) modificator:-) empty)"},
    {C, "{ r = !a || b ^ c && d % 2 << 1 >> 1 != 0x1F; }",
        "compoundstmt(assignstmt(dsgn(node:r) expr(op:not dsgn(node:a) op:or dsgn(node:b) op:xor dsgn(node:c) op:and "
        "dsgn(node:d) op:mod number:2 op:shl number:1 op:shr number:1 op:<> number:$1F)))"},
    {C, "{ r = a >= 1 || a <= 2 || a > 3 || a < 4 || x in [1..2] || o is T || 7 div 2; }",
        "compoundstmt(assignstmt(dsgn(node:r) expr(dsgn(node:a) op:>= number:1 op:or dsgn(node:a) op:<= number:2 op:or "
        "dsgn(node:a) op:> number:3 op:or dsgn(node:a) op:< number:4 op:or dsgn(node:x) op:in set(expr(number:1) range:. "
        "expr(number:2)) op:or dsgn(node:o) op:is dsgn(node:T) op:or number:7 op:div number:2)))"},
    {C, "{ o = new TList(nil); delete o; p = &q; m[1][2] = a.b(); s = <x>; }",
        "compoundstmt(assignstmt(dsgn(node:o) expr(new(dsgn(node:TList expr(dsgn(node:nil)))))) delete(dsgn(node:o)) "
        "assignstmt(dsgn(node:p) expr(dsgn(addr:& node:q))) assignstmt(dsgn(node:m node:[ expr(number:1) expr(number:2)) "
        "expr(dsgn(node:a node:b))) assignstmt(dsgn(node:s) expr(dsgn(node:Get expr(string:'x')))))"},
    {C, "{ if (a) b(); else { c(); } if (a) ; }",
        "compoundstmt(ifstmt(expr(dsgn(node:a)) thenstmt(callstmt(dsgn(node:b))) elsestmt(compoundstmt(callstmt(dsgn(node:c))))) "
        "ifstmt(expr(dsgn(node:a)) thenstmt(empty)))"},
    {C, "{ switch (x) { case 1: a(); case 2, 3: b(); default: c(); } }",
        "compoundstmt(casestmt(expr(dsgn(node:x)) caseselector(set(expr(number:1)) callstmt(dsgn(node:a))) "
        "caseselector(set(expr(number:2) expr(number:3)) callstmt(dsgn(node:b))) callstmt(dsgn(node:c))))"},
    {C, "{ do a(); while (b); while (c) d(); break; continue; exit; }",
        "compoundstmt(repeatstmt(callstmt(dsgn(node:a)) expr(dsgn(node:b)) inverse:) whilestmt(expr(dsgn(node:c)) "
        "callstmt(dsgn(node:d))) break continue exit)"},
    {C, "{ for (int i = 0, j = 1; i < 2; i++, j++) ; for (;1;) a(); }",
        "compoundstmt(cppforstmt(compoundstmt(var(type:int ident:i init(expr(number:0)) ident:j init(expr(number:1)))) expr(dsgn(node:i) op:< number:2) "
        "compoundstmt(callstmt(dsgn(node:i) modificator:+) callstmt(dsgn(node:j) modificator:+)) empty) "
        "cppforstmt(compoundstmt(empty) expr(number:1) compoundstmt(empty) callstmt(dsgn(node:a))))"},
    {C, "{ try { a(); } finally { b(); } try { } except { } }",
        "compoundstmt(trystmt(compoundstmt(callstmt(dsgn(node:a))) finallystmt(compoundstmt(callstmt(dsgn(node:b))))) "
        "trystmt(compoundstmt exceptstmt(compoundstmt)))"},
    {C, "{ s = \"a\\\"b\" + (1 - 2) * (-3) / 4.5e1; }",
        "compoundstmt(assignstmt(dsgn(node:s) expr(string:'a\"b' op:+ op:( expr(number:1 op:- number:2) op:) op:* op:( "
        "expr(op:unminus number:3) op:) op:/ number:4.5e1)))"},

    // --- BasicScript ---
    {B, "\r\n", "compoundstmt"},
    {B, "dim a, b as Integer, c[2, 3] = 1\r\n",
        "compoundstmt(var(ident:a) var(ident:b type:Integer) var(ident:c array(dim(expr(number:2)) dim(expr(number:3))) "
        "init(expr(number:1))))"},
    {B, "x = 1 : y += 2 ' note\r\nrem whole line\r\nz = \"a\" & b \\ 2 mod 3 _\r\n  - 1\r\n",
        "compoundstmt(assignstmt(dsgn(node:x) expr(number:1)) assignstmt(dsgn(node:y) modificator:+ expr(number:2)) "
        "assignstmt(dsgn(node:z) expr(string:'a' op:strcat dsgn(node:b) op:div number:2 op:mod number:3 op:- number:1)))"},
    {B, "r = not a or b xor c and d <> 1 and e >= 2 or e <= 3 or e > 4 or e < 5 or e = 6 or x in [1..2] or o is T\r\n",
        "compoundstmt(assignstmt(dsgn(node:r) expr(op:not dsgn(node:a) op:or dsgn(node:b) op:xor dsgn(node:c) op:and "
        "dsgn(node:d) op:<> number:1 op:and dsgn(node:e) op:>= number:2 op:or dsgn(node:e) op:<= number:3 op:or "
        "dsgn(node:e) op:> number:4 op:or dsgn(node:e) op:< number:5 op:or dsgn(node:e) op:= number:6 op:or dsgn(node:x) "
        "op:in set(expr(number:1) range:. expr(number:2)) op:or dsgn(node:o) op:is dsgn(node:T))))"},
    {B, "set o = new TList\r\ndelete o\r\np = addressof q\r\na.end(1)[2] = (-0x10) * 3 / <r>\r\ni++\r\nj--\r\n",
        "compoundstmt(assignstmt(dsgn(node:o) expr(new(dsgn(node:TList)))) delete(dsgn(node:o)) assignstmt(dsgn(node:p) "
        "expr(dsgn(addr:addressof node:q))) assignstmt(dsgn(node:a node:end expr(number:1) node:[ expr(number:2)) expr(op:( "
        "expr(op:unminus number:$10) op:) op:* number:3 op:/ dsgn(node:Get expr(string:'r')))) callstmt(dsgn(node:i) "
        "modificator:+) callstmt(dsgn(node:j) modificator:-))"},
    {B, "if a then b = 1\r\nif a then\r\nb\r\nelseif c then\r\nd\r\nelse\r\ne\r\nend if\r\n",
        "compoundstmt(ifstmt(expr(dsgn(node:a)) thenstmt(assignstmt(dsgn(node:b) expr(number:1)))) ifstmt(expr(dsgn(node:a)) "
        "thenstmt(compoundstmt(callstmt(dsgn(node:b)))) elsestmt(ifstmt(expr(dsgn(node:c)) thenstmt(compoundstmt(callstmt("
        "dsgn(node:d)))) elsestmt(compoundstmt(callstmt(dsgn(node:e))))))))"},
    {B, "if a then\r\nelseif b then c end if\r\n",
        "compoundstmt(ifstmt(expr(dsgn(node:a)) elsestmt(ifstmt(expr(dsgn(node:b)) thenstmt(callstmt(dsgn(node:c)))))))"},
    {B, "if a then\r\nelseif b then\r\nc\r\nelse d end if\r\n",
        "compoundstmt(ifstmt(expr(dsgn(node:a)) elsestmt(ifstmt(expr(dsgn(node:b)) thenstmt(compoundstmt(callstmt(dsgn(node:c)))) "
        "elsestmt(callstmt(dsgn(node:d)))))))"},
    {B, "select case x\r\ncase 1: a\r\ncase 2, 3:\r\nb\r\ncase else: c\r\nend select\r\n",
        "compoundstmt(casestmt(expr(dsgn(node:x)) caseselector(set(expr(number:1)) compoundstmt(callstmt(dsgn(node:a)))) "
        "caseselector(set(expr(number:2) expr(number:3)) compoundstmt(callstmt(dsgn(node:b)))) compoundstmt(callstmt(dsgn(node:c)))))"},
    {B, "do\r\na\r\nloop until b\r\ndo\r\nloop while c\r\nwhile d\r\nbreak : continue : exit\r\nwend\r\n",
        "compoundstmt(repeatstmt(compoundstmt(callstmt(dsgn(node:a))) expr(dsgn(node:b))) repeatstmt(compoundstmt "
        "expr(dsgn(node:c)) inverse:) whilestmt(expr(dsgn(node:d)) compoundstmt(break continue exit)))"},
    {B, "for i = 1 to 10 step 2\r\na\r\nnext\r\nfor i = 1 to 2\r\nnext\r\n",
        "compoundstmt(vbforstmt(ident:i expr(number:1) expr(number:10) expr(number:2) compoundstmt(callstmt(dsgn(node:a)))) "
        "vbforstmt(ident:i expr(number:1) expr(number:2)))"},
    {B, "try\r\na\r\nfinally\r\nb\r\nend try\r\ntry\r\ncatch\r\nend try\r\n",
        "compoundstmt(trystmt(compoundstmt(callstmt(dsgn(node:a))) finallystmt(compoundstmt(callstmt(dsgn(node:b))))) "
        "trystmt(compoundstmt exceptstmt(compoundstmt)))"},
    {B, "with a.b\r\nc\r\nend with\r\n",
        "compoundstmt(with(dsgn(node:a node:b) compoundstmt(callstmt(dsgn(node:c)))))"},
    {B, "sub P(byref a as Integer, byval b, c = 1)\r\nreturn\r\nend sub\r\nfunction F as decimal\r\nreturn 2\r\nend function\r\n",
        "compoundstmt(procedure(name:P parameters(varparams var(ident:a type:Integer) var(ident:b) var(ident:c "
        "init(expr(number:1)))) compoundstmt(return)) function(name:F type:decimal compoundstmt(return(expr(number:2)))))"},

    // --- JScript ---
    {J, "", "compoundstmt"},
    {J, "var a, b[2, 3], c = 1; x = a",
        "compoundstmt(var(ident:a) var(ident:b array(dim(expr(number:2)) dim(expr(number:3)))) "
        "var(ident:c init(expr(number:1))) assignstmt(dsgn(node:x) expr(dsgn(node:a))))"},
    {J, "function f(a, &b) { return a + b; } f(1, 2); { g(); }",
        "compoundstmt(function(name:f parameters(var(ident:a) var(varparam:& ident:b)) compoundstmt(return(expr(dsgn(node:a) "
        "op:+ dsgn(node:b))))) callstmt(dsgn(node:f expr(number:1) expr(number:2))) compoundstmt(callstmt(dsgn(node:g))))"},
    {J, "r = !a || b ^ c && d % 2 << 1 >> 1 != 0x1F == e >= 1 <= 2 > 3 < 4 in [1..2] is T; r = 7 div 2 * (-1) / 2 - <x>;",
        "compoundstmt(assignstmt(dsgn(node:r) expr(op:not dsgn(node:a) op:or dsgn(node:b) op:xor dsgn(node:c) op:and "
        "dsgn(node:d) op:mod number:2 op:shl number:1 op:shr number:1 op:<> number:$1F op:= dsgn(node:e) op:>= number:1 "
        "op:<= number:2 op:> number:3 op:< number:4 op:in set(expr(number:1) range:. expr(number:2)) op:is dsgn(node:T))) "
        "assignstmt(dsgn(node:r) expr(number:7 op:div number:2 op:* op:( expr(op:unminus number:1) op:) op:/ number:2 op:- "
        "dsgn(node:Get expr(string:'x')))))"},
    {J, "o = new TList(); delete o; p = &q; m[1, 2] = a.b; i++; j--; k += 1; k -= 1; k *= 2; k /= 2; s = (\"t\");",
        "compoundstmt(assignstmt(dsgn(node:o) expr(new(dsgn(node:TList)))) delete(dsgn(node:o)) assignstmt(dsgn(node:p) "
        "expr(dsgn(addr:& node:q))) assignstmt(dsgn(node:m node:[ expr(number:1) expr(number:2)) expr(dsgn(node:a node:b))) "
        "callstmt(dsgn(node:i) modificator:+) callstmt(dsgn(node:j) modificator:-) assignstmt(dsgn(node:k) modificator:+ "
        "expr(number:1)) assignstmt(dsgn(node:k) modificator:- expr(number:1)) assignstmt(dsgn(node:k) modificator:* "
        "expr(number:2)) assignstmt(dsgn(node:k) modificator:/ expr(number:2)) assignstmt(dsgn(node:s) expr(op:( "
        "expr(string:'t') op:))))"},
    {J, "if (a) b(); else c(); switch (x) { case 1: a(); case 2, 3: b(); default: c(); }",
        "compoundstmt(ifstmt(expr(dsgn(node:a)) thenstmt(callstmt(dsgn(node:b))) elsestmt(callstmt(dsgn(node:c)))) "
        "casestmt(expr(dsgn(node:x)) caseselector(set(expr(number:1)) callstmt(dsgn(node:a))) caseselector(set(expr(number:2) "
        "expr(number:3)) callstmt(dsgn(node:b))) callstmt(dsgn(node:c))))"},
    {J, "do a(); while (b); while (c) { break; continue; } for (var i = 0; i < 2; i++) {} for (; 1; ) x();",
        "compoundstmt(repeatstmt(callstmt(dsgn(node:a)) expr(dsgn(node:b)) inverse:) whilestmt(expr(dsgn(node:c)) "
        "compoundstmt(break continue)) cppforstmt(var(ident:i init(expr(number:0))) expr(dsgn(node:i) op:< number:2) "
        "callstmt(dsgn(node:i) modificator:+) compoundstmt) cppforstmt(empty expr(number:1) empty callstmt(dsgn(node:x))))"},
    {J, "try { a(); } finally { b(); } try c(); except d(); with (o.p) q();",
        "compoundstmt(trystmt(compoundstmt(callstmt(dsgn(node:a))) finallystmt(compoundstmt(callstmt(dsgn(node:b))))) "
        "trystmt(callstmt(dsgn(node:c)) exceptstmt(callstmt(dsgn(node:d)))) with(dsgn(node:o node:p) callstmt(dsgn(node:q))))"},
};

// The streamed language and source name the failing row, because a single test covers the whole
// table.
TEST(FsILParser, ProgramTable) {
    for (const Case& c : kPrograms)
        EXPECT_EQ(Parse(c.language, c.source), c.expected) << c.language << ": " << c.source;
}

// Positions are 1-based "line:column". For example, "begin end" is 9 characters long, so the
// missing '.' is reported at 1:10, just past the end. A few BasicScript rows are successful
// programs. They show that neither a ' comment nor rem hides the line end, and that "remaining" is
// read as an identifier rather than as rem.
const Case kErrors[] = {
    {P, "begin end", "error: '.' expected @ 1:10"},
    {P, "", "error: 'BEGIN' expected @ 1:1"},
    {P, "begin a := 1\r\n  b := 2 end.", "error: ';' expected @ 2:3"},
    {P, "begin a : = 1; end.", "error: '=' expected @ 1:11"},
    {P, "begin if a b := 1; end.", "error: 'THEN' expected @ 1:12"},
    {P, "begin a := b + c + end.", "error: ';' expected @ 1:18"},
    {P, "uses 'none.pas'; begin end.", "error: " + Refused("none.pas") + " @  in none.pas"},
    {C, "#include \"none.cpp\" { }", "error: " + Refused("none.cpp") + " @  in none.cpp"},
    {B, "imports \"none.vb\"\r\n", "error: " + Refused("none.vb") + " @  in none.vb"},
    {J, "import \"none.js\";", "error: " + Refused("none.js") + " @  in none.js"},
    {J, "for (i = 0; i < 2; i++) ;", "error: Statement expected @ 1:1"},
    {P, "begin x := ; end.", "error: Expression expected @ 1:12"},
    {P, "begin x := (1 + 2; end.", "error: ')' expected @ 1:18"},
    {P, "begin a[1 end.", "error: ']' expected @ 1:11"},
    {P, "begin for i = 1 to 2 do; end.", "error: ':' expected @ 1:13"},
    {P, "begin for i := 1 while 2 do; end.", "error: 'TO' or 'DOWNTO' expected @ 1:18"},
    {P, "begin for i := 1 to 2 x; end.", "error: 'DO' expected @ 1:23"},
    {P, "begin repeat a; end.", "error: 'UNTIL' expected @ 1:17"},
    {P, "begin try a; b end.", "error: 'FINALLY' or 'EXCEPT' expected @ 1:16"},
    {P, "begin case a 1: end end.", "error: 'OF' expected @ 1:14"},
    {P, "begin case a of 1: b else c", "error: 'END' expected @ 1:28"},
    {P, "begin x := <abc ; end.", "error: '>' expected @ 1:23"},
    {P, "begin x := [1 . 2]; end.", "error: '.' expected @ 1:17"},
    {P, "const c 5; begin end.", "error: '=' expected @ 1:9"},
    {P, "var a Integer; begin end.", "error: ':' expected @ 1:7"},
    {P, "var a: array[1] Integer; begin end.", "error: 'OF' expected @ 1:17"},
    {P, "function F: ; begin end; begin end.", "error: Identifier expected @ 1:13"},
    {P, "procedure P begin end; begin end.", "error: ';' expected @ 1:13"},
    {P, "procedure P(a: Integer; begin end; begin end.", "error: ')' expected @ 1:25"},
    {P, "begin a.; end.", "error: Identifier expected @ 1:9"},
    {C, "", "error: '{' expected @ 1:1"},
    {C, "{ a = 1 }", "error: ';' expected @ 1:9"},
    {C, "{", "error: '}' expected @ 1:2"},
    {C, "# x 5 { }", "error: 'DEFINE' expected @ 1:3"},
    {C, "{ if a) b(); }", "error: '(' expected @ 1:6"},
    {C, "{ switch (a) case 1: ; }", "error: '{' expected @ 1:14"},
    {C, "{ do a(); until (b); }", "error: 'WHILE' expected @ 1:11"},
    {C, "{ try { } }", "error: 'FINALLY' or 'EXCEPT' expected @ 1:11"},
    {C, "{ a = b[1; }", "error: ']' expected @ 1:10"},
    {C, "{ a = ; }", "error: Expression expected @ 1:7"},
    {C, "{ x = 1; } trailing", "error: Statement expected @ 1:12"},
    {B, "x = 1", "error: End of line expected @ 1:6"},
    {B, "x = 1 ' a comment does not hide the line end\r\ny = 2 rem neither does rem\r\n",
        "compoundstmt(assignstmt(dsgn(node:x) expr(number:1)) assignstmt(dsgn(node:y) expr(number:2)))"},
    {B, "remaining = 5\r\n", "compoundstmt(assignstmt(dsgn(node:remaining) expr(number:5)))"},
    {B, "if a then\r\nb = 1\r\n", "error: 'END' expected @ 3:1"},
    {B, "if a then\r\nend\r\n", "error: 'IF' expected @ 2:4"},
    {B, "if a b\r\n", "error: 'THEN' expected @ 1:6"},
    {B, "for i = 1 2\r\nnext\r\n", "error: 'TO' expected @ 1:11"},
    {B, "for i 1 to 2\r\nnext\r\n", "error: '=' expected @ 1:7"},
    {B, "for i = 1 to 2\r\nx = 1\r\n", "error: 'NEXT' expected @ 3:1"},
    {B, "while a\r\nb = 1\r\n", "error: 'WEND' expected @ 3:1"},
    {B, "select a\r\n", "error: 'CASE' expected @ 1:8"},
    {B, "select case a\r\ncase 1: x = 1\r\nend\r\n", "error: 'SELECT' expected @ 3:4"},
    {B, "select case a\r\ncase 1: x = 1\r\ncase\r\nend select\r\n", "error: 'ELSE' expected @ 3:5"},
    {B, "select case a\r\ncase 1: x = 1\r\ncase b\r\nend select\r\n", "error: ':' expected @ 3:7"},
    {B, "do\r\nloop x\r\n", "error: 'WHILE' expected @ 2:6"},
    {B, "try\r\nx = 1\r\nend try\r\n", "error: 'FINALLY' or 'CATCH' expected @ 3:1"},
    {B, "try\r\nfinally\r\nend\r\n", "error: 'TRY' expected @ 3:4"},
    {B, "with a\r\nx\r\nend\r\n", "error: 'WITH' expected @ 3:4"},
    {B, "sub P\r\nend\r\n", "error: 'SUB' expected @ 2:4"},
    {B, "function F\r\nend\r\n", "error: 'FUNCTION' expected @ 2:4"},
    {B, "x = (1\r\n", "error: ')' expected @ 1:7"},
    {B, "x = @\r\n", "error: Expression expected @ 1:5"},
    {J, "a = 1; @x; b = 2;", "error: Statement expected @ 1:8"},
    {J, "if (a b = 1;", "error: ')' expected @ 1:7"},
    {J, "if a) b = 1;", "error: '(' expected @ 1:4"},
    {J, "function (a) {}", "error: Expression expected @ 1:10"},
    {J, "do a(); while b;", "error: '(' expected @ 1:15"},
    {J, "do a(); b();", "error: 'WHILE' expected @ 1:9"},
    {J, "try a(); b();", "error: 'FINALLY' or 'EXCEPT' expected @ 1:10"},
    {J, "{ a(); ", "error: '}' expected @ 1:8"},
    {J, "switch (a) x", "error: '{' expected @ 1:12"},
    {J, "for (a = 1, 2) x();", "error: ';' expected @ 1:11"},
    {C, "{ delete ; }", "error: Expression expected @ 1:10"},
    {C, "{ o = new 5; }", "error: Expression expected @ 1:11"},
    {B, "delete\r\n", "error: Expression expected @ 1:7"},
    {B, "o = new \"x\"\r\n", "error: Expression expected @ 1:9"},
    {J, "delete 1;", "error: Expression expected @ 1:8"},
    {J, "o = new (a);", "error: Expression expected @ 1:9"},
};

// Every row is run through the same Parse helper. Unlike a direct BuildIL call, that helper also
// records the rules it matched into Coverage.
TEST(FsILParser, ErrorTable) {
    for (const Case& c : kErrors) EXPECT_EQ(Parse(c.language, c.source), c.expected) << c.language << ": " << c.source;
}

// Both tables are parsed again here, so the coverage check does not depend on the other table
// tests having run first.
TEST(FsILParser, EveryRuleOfEveryGrammarIsExercised) {
    for (const Case& c : kPrograms) Parse(c.language, c.source);
    for (const Case& c : kErrors) Parse(c.language, c.source);
    for (const char* language : {P, C, B, J}) {
        // A fresh document is loaded from the registered grammar text. Only its rule names are
        // read, not the cached grammar the parsers use.
        TfsXMLDocument grammar;
        grammar.LoadFromString(fsGetLanguage(language));
        for (int i = 2; i < grammar.Root()->Count(); ++i) {
            const std::string& rule = grammar.Root()->Items(i)->Name;
            // PascalScript defines the rule "empty" but no rule of it refers to it.
            if (rule == "empty" && std::string(language) == P) continue;
            // count() returns 0 or 1, so an unmatched rule fails the expectation with its name.
            EXPECT_TRUE(Coverage()[language].count(rule)) << language << ": rule " << rule << " never matched";
        }
    }
}

// Checks where the builder stores positions. pos marks where a construct starts, pos1 marks the
// point just after it, and a leaf's pos marks the point after its token.
TEST(FsILParser, PositionsOfNodesAndLeaves) {
    TestHost host;
    TfsILParser parser(host);
    parser.LoadGrammar(P);
    ASSERT_TRUE(parser.BuildIL("begin\r\n  x := a + 12;\r\nend."));
    // Items(0) of the root is the compoundstmt, and its Items(0) is the single assignment.
    TfsXMLItem* assign = parser.ILDocument().Root()->Items(0)->Items(0);
    EXPECT_EQ(assign->Name, "assignstmt");
    EXPECT_EQ(assign->Prop("pos"), "2:3");  // where the construct starts
    TfsXMLItem* expr = assign->Items(1);
    EXPECT_EQ(expr->Prop("pos"), "2:8");
    EXPECT_EQ(expr->Prop("pos1"), "2:14");  // just after its end
    // Items(2) of the expression is the leaf number:12. Its pos is 2:14, the same as the
    // expression's pos1, because the leaf ends the expression.
    EXPECT_EQ(expr->Items(2)->Prop("pos"), "2:14");  // a leaf: after its token
    // The designator's node leaf x ends at column 3, so its position after the token is 2:4.
    EXPECT_EQ(assign->Items(0)->Items(0)->Prop("pos"), "2:4");
    // The builder cuts the expression's source text between pos and pos1.
    TfsParser& t = parser.Parser();
    // GetTextPos takes the column first and the line second. Copy takes the half-open range [from,
    // to), so column 14 is left out and "a + 12" comes back.
    int from = t.GetTextPos(8, 2), to = t.GetTextPos(14, 2);
    EXPECT_EQ(t.Copy(from, to), "a + 12");
}

// After the program, the language's types are appended to the root as a types node. RenderIL with
// true includes them in the rendering.
TEST(FsILParser, TypesOfTheLanguageEndTheProgram) {
    TestHost host;
    TfsILParser parser(host);
    parser.LoadGrammar(C);
    ASSERT_TRUE(parser.BuildIL("{ }"));
    TfsXMLItem* root = parser.ILDocument().Root();
    EXPECT_EQ(root->Name, "program");
    // The C++Script types appear in grammar order: int, long, void, bool, float.
    EXPECT_EQ(RenderIL(root, true), "compoundstmt types(int long void bool float)");
    // Items(1) is the types node, and its Items(4) is float, which carries the type "extended".
    EXPECT_EQ(root->Items(1)->Items(4)->Prop("type"), "extended");
    // NeedDeclareVars follows the loaded grammar. It is true for C++Script and false for JScript
    // after LoadGrammar is called again on the same parser.
    EXPECT_TRUE(parser.NeedDeclareVars());
    parser.LoadGrammar(J);
    EXPECT_FALSE(parser.NeedDeclareVars());
}

TEST(FsILParser, LanguageDirective) {
    // A #language line switches the grammar whatever language was loaded. The keyword's letter
    // case and the surrounding spaces are tolerated, as the JScript line shows.
    EXPECT_EQ(Parse(P, "#language BasicScript\r\nx = 1\r\n"), "compoundstmt(assignstmt(dsgn(node:x) expr(number:1)))");
    EXPECT_EQ(Parse(P, "#Language  JScript  \r\nx = 1;"), "compoundstmt(assignstmt(dsgn(node:x) expr(number:1)))");
    // "#include" is no directive: the C++Script text is parsed from its start.
    TestHost host;
    // Units is a list of name and source pairs. The host serves these units instead of files.
    host.Units = {{"u.cpp", "int u; { }"}};
    // The included unit is spliced in as uses(program(...)) before the script's own compoundstmt.
    EXPECT_EQ(
        Parse(C, "#include \"u.cpp\"\r\n{ }", &host), "uses(program(var(type:int ident:u) compoundstmt)) compoundstmt");
    // An unknown language name raises an Exception. It does not come back as an "error:" line,
    // unlike a missing unit.
    EXPECT_THROW(Parse(P, "#language Cobol\r\nbegin end."), Exception);
}

// Checks that a failing extra pass of a repeating rule does not leave its error on the host once
// one pass has succeeded. Parse's EXPECTs on ErrorMsg and ErrorPos also verify this.
TEST(FsILParser, TermClearsAnErrorOfALaterPass) {
    // The second pass of the var loop fails on "begin" with "Identifier expected" (term):
    // one pass completed, so the error is cleared.
    EXPECT_EQ(Parse(P, "var a: Integer; begin end."), "var(ident:a type:Integer) compoundstmt");
    // The case loop (skip) clears the error of a selector that is not there.
    EXPECT_EQ(Parse(P, "begin case a of 1: b; end end."),
        "compoundstmt(casestmt(expr(dsgn(node:a)) caseselector(set(expr(number:1)) callstmt(dsgn(node:b)))))");
}

TEST(FsILParser, UsedUnits) {
    TestHost host;
    // Each of the three units declares one variable, so its place in the output shows where it was
    // spliced.
    host.Units = {{"a.pas", "uses 'b.pas'; var va: Integer; begin end."}, {"b.pas", "var vb: Integer; begin end."},
        {"c.pas", "var vc: Integer; begin end."}};
    // Named in reverse order of inclusion; b is included once although a uses it too.
    host.Units[0].second = "uses 'B.PAS'; var va: Integer; begin end.";
    // The uses list is a, c, b, but the splices come out as b, c, a. The name 'B.PAS' inside a
    // matches the unit b.pas, so b is spliced only once.
    EXPECT_EQ(Parse(P, "uses 'a.pas', 'c.pas', 'b.pas'; begin end.", &host),
        "uses(program(var(ident:vb type:Integer) compoundstmt)) uses(program(var(ident:vc type:Integer) compoundstmt)) "
        "uses(program(var(ident:va type:Integer) compoundstmt)) compoundstmt");
    // Three requests means each unit was fetched once, even though b is named twice.
    EXPECT_EQ(host.Requests, 3);
    // A unit that an included unit uses is spliced inside that unit.
    host.Requests = 0;
    // Now a uses b, and the main script uses only a. The uses node of b is therefore nested inside
    // a's program, before a's own declarations.
    host.Units[0].second = "uses 'b.pas'; var va: Integer; begin end.";
    EXPECT_EQ(Parse(P, "uses 'a.pas'; begin end.", &host),
        "uses(program(uses(program(var(ident:vb type:Integer) compoundstmt)) var(ident:va type:Integer) compoundstmt)) "
        "compoundstmt");
    // Two requests: one for a, then one for b from inside a.
    EXPECT_EQ(host.Requests, 2);

    // An error inside a unit has to be reported with the unit's own line and column and the unit's
    // name.
    TestHost bad;
    bad.Units = {{"bad.pas", "begin\r\n  x := ;\r\nend."}};
    // A stale ErrorUnit is set beforehand. The expected text shows the parser overwrites it with
    // bad.pas.
    bad.ErrorUnit = "stale.pas";
    EXPECT_EQ(Parse(P, "uses 'bad.pas'; begin end.", &bad), "error: Expression expected @ 2:8 in bad.pas");

    // With an error in the main script, the stale unit name must be cleared. Otherwise " in
    // stale.pas" would be added to the expected message.
    TestHost clean;
    clean.ErrorUnit = "stale.pas";
    // The text "begin x end" is 11 characters long, so the missing '.' is reported at 1:12.
    EXPECT_EQ(Parse(P, "begin x end", &clean), "error: '.' expected @ 1:12");
}

// Units are read from disk when the host has no Units entries. Whether a file may be read depends
// on FileFolder.
TEST(FsILParser, UnitFromDiskAndMissingUnit) {
    // A folder of its own: a script in the temporary folder itself reads nothing beside it.
    const std::string folder = ::testing::TempDir() + "karomil_units_" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(folder);
    std::string name = folder + "karomil_unit.js";
    {
        // Binary mode writes the "\n" unchanged. The inner block closes the stream before the
        // parser opens the file.
        std::ofstream f(name, std::ios::binary);
        f << "var fromDisk = 1;\n";
    }
    TestHost host;
    // Files inside this folder may be read, so the absolute path in the import is accepted.
    host.FileFolder = folder;  // the script's own folder: units are read from it
    // The imported unit's var declaration appears in a uses node before the statement that uses
    // fromDisk.
    std::string il = Parse(J, "import \"" + name + "\"; x = fromDisk;", &host);
    EXPECT_EQ(il,
        "compoundstmt(uses(program(compoundstmt(var(ident:fromDisk init(expr(number:1)))))) "
        "assignstmt(dsgn(node:x) expr(dsgn(node:fromDisk))))");
    // The file is removed before the missing-file checks. Nothing below depends on it.
    std::remove(name.c_str());
    // A missing unit is a compile error, not an exception.
    EXPECT_EQ(Parse(J, "import \"/nonexistent/u.js\";"),
        "error: Skript nesmí číst soubor „/nonexistent/u.js“: leží mimo složky, které má k dispozici. @  in "
        "/nonexistent/u.js");
    // Within the script's folder a missing unit is a missing file.
    TestHost inFolder;
    // With the folder allowed, a path inside it that does not exist yields a file-open error
    // rather than the refusal.
    inFolder.FileFolder = folder;
    EXPECT_EQ(Parse(J, "import \"" + folder + "none.js\";", &inFolder),
        "error: Soubor „" + folder + "none.js“ nelze otevřít: Soubor nebo složka neexistuje. @  in " + folder +
            "none.js");
    // The folder is removed at the end so the temporary directory is left empty of this test's
    // files.
    std::filesystem::remove_all(folder);
}

// Checks that characters needing XML escaping, and text that looks like a character reference, are
// stored and read back literally.
TEST(FsILParser, StringLiteralsSurviveTheIntermediateXml) {
    // Characters that XML escapes and a literal character reference come back unchanged.
    TestHost host;
    TfsILParser parser(host);
    parser.LoadGrammar(P);
    // #10 is appended to the literal as a newline. The &#65; inside the quotes is ordinary text
    // and must not be turned into a character.
    ASSERT_TRUE(parser.BuildIL("begin s := '<a href=\"x\">&#65;'#10 end."));
    // The path runs compoundstmt, then assignstmt, then its Items(1) expression, then the first
    // leaf of that expression.
    TfsXMLItem* str = parser.ILDocument().Root()->Items(0)->Items(0)->Items(1)->Items(0);
    EXPECT_EQ(str->Name, "string");
    EXPECT_EQ(str->Prop("text"), "'<a href=\"x\">&#65;\n'");
}

// A grammar whose program rule refers to a rule it never defines. Registering it does not fail;
// the failure comes when BuildIL tries to follow the undefined rule.
TEST(FsILParser, MissingRuleIsAnInvalidLanguage) {
    // This registration is not undone. Later tests do not use the key "Broken".
    fsRegisterLanguage(
        "Broken", "<?xml version=\"1.0\"?><language><parser/><types/><program><nothing/></program></language>");
    TestHost host;
    TfsILParser parser(host);
    // Loading under the lower-case name "broken" still finds the grammar registered as "Broken".
    parser.LoadGrammar("broken");
    try {
        parser.BuildIL("x");
        // This is reached only if BuildIL returns without throwing, and then the test fails.
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Neplatná definice jazyka");
    }
}

// ExtendedCharset lets non-ASCII letters appear in identifiers.
TEST(FsILParser, ExtendedCharsetAdmitsCzechNames) {
    TestHost host;
    host.ExtendedCharset = true;
    EXPECT_EQ(Parse(P, "begin počet := 1 end.", &host), "compoundstmt(assignstmt(dsgn(node:počet) expr(number:1)))");
    // Without the flag, "po" is read as a call statement. The following č at column 9 is then met
    // where ';' is expected.
    EXPECT_EQ(Parse(P, "begin počet := 1 end."), "error: ';' expected @ 1:9");
}

}  // namespace

namespace {

// Grammars are cached per registered language. The cache follows registration changes, and a
// parser keeps the grammar it loaded.
TEST(FsILParser, GrammarIsReadOnceAndFollowsItsRegistration) {
    TestHost host;
    TfsILParser first(host), second(host);
    first.LoadGrammar(P);
    second.LoadGrammar("pascalscript");
    // Equal addresses show that both parsers share one grammar document, and that the lookup
    // ignores letter case.
    EXPECT_EQ(&first.Grammar(), &second.Grammar());  // one document for every parser

    // A language registered anew gets its new grammar; a parser that holds the old one
    // still parses with it.
    fsUnregisterLanguages();
    // The replacement grammar accepts only the keyword hello. Its errors section supplies the
    // message text for a failed parse.
    fsRegisterLanguage(P,
        "<?xml version=\"1.0\"?><language><parser><errors><err3 text=\"Nic\"/></errors></parser><types/>"
        "<program><keyword text=\"hello\"/></program></language>");
    TfsILParser third(host);
    third.LoadGrammar(P);
    // A parser created after re-registration gets a different document from the one first still
    // holds.
    EXPECT_NE(&third.Grammar(), &first.Grammar());
    EXPECT_TRUE(third.BuildIL("hello"));
    EXPECT_FALSE(third.BuildIL("begin end."));
    // The message comes from the err3 entry of the replacement grammar.
    EXPECT_EQ(host.ErrorMsg, "Nic");
    // first was loaded before the re-registration and still parses PascalScript with the old
    // grammar.
    EXPECT_TRUE(first.BuildIL("begin end."));
    fsUnregisterLanguages();
    // The standard languages are restored so that later tests, and the Parse helper, see the
    // normal grammars again.
    fsRegisterStandardLanguages();
    EXPECT_EQ(Parse(P, "begin end."), "compoundstmt");
}

}  // namespace

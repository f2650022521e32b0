/*
 * Stores script-language knowledge in the shared resource table: per language a template of
 * keywords (proc, begin, end, lastend) as attribute text, and per event type one "Language=params"
 * line per language. The first call of Resources() registers them once. The functions on top find
 * handlers in script code by their header and parameter text, find the main block by counting end
 * and begin words back from the final end, insert a handler skeleton before it, or reset code to
 * an empty main block. Text comparisons are case-insensitive.
 */
#include "report/designer/frxCodeUtils.h"

#include <algorithm>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxRes.h"

namespace {

// An empty value means the language lacks that word, as BasicScript lacks begin and lastend, and
// JScript lacks lastend.
const char* const kTemplates[][2] = {
    {"PascalScript", "proc=\"procedure\" begin=\"begin\" end=\"end;\" lastend=\"end.\""},
    {"C++Script", "proc=\"void\" begin=\"{\" end=\"}\" lastend=\"}\""},
    {"BasicScript", "proc=\"sub\" begin=\"\" end=\"end sub\" lastend=\"\""},
    {"JScript", "proc=\"function\" begin=\"{\" end=\"}\" lastend=\"\""},
};

// Per event type: PascalScript, C++Script, BasicScript, JScript.
const char* const kEvents[][5] = {
    {"TfrxNotifyEvent", "(Sender: TfrxComponent);", "(TfrxComponent Sender)", "(Sender)", "(Sender)"},
    {"TfrxCloseQueryEvent", "(Sender: TfrxComponent; var CanClose: Boolean);", "(TfrxComponent Sender, bool &CanClose)",
        "(Sender, byref CanClose)", "(Sender, &CanClose)"},
    {"TfrxKeyEvent", "(Sender: TfrxComponent; var Key: Word; Shift: Integer);",
        "(TfrxComponent Sender, word &Key, int Shift)", "(Sender, byref Key, Shift)", "(Sender, &Key, Shift)"},
    {"TfrxKeyPressEvent", "(Sender: TfrxComponent; var Key: Char);", "(TfrxComponent Sender, char &Key)",
        "(Sender, byref Key)", "(Sender, &Key)"},
    {"TfrxMouseEvent", "(Sender: TfrxComponent; Button: TMouseButton; Shift: Integer; X, Y: Integer);",
        "(TfrxComponent Sender, TMouseButton Button, int Shift, int X, int Y)", "(Sender, Button, Shift, X, Y)",
        "(Sender, Button, Shift, X, Y)"},
    {"TfrxMouseMoveEvent", "(Sender: TfrxComponent; Shift: Integer; X, Y: Integer);",
        "(TfrxComponent Sender, int Shift, int X, int Y)", "(Sender, Shift, X, Y)", "(Sender, Shift, X, Y)"},
    {"TfrxPreviewClickEvent", "(Sender: TfrxView; Button: TMouseButton; Shift: Integer; var Modified: Boolean);",
        "(TfrxView Sender, TMouseButton Button, int Shift, bool &Modified)", "(Sender, Button, Shift, byref Modified)",
        "(Sender, Button, Shift, &Modified)"},
};

const char* const kLanguages[4] = {"PascalScript", "C++Script", "BasicScript", "JScript"};

// The static initializer runs frxAddCodeRes only on the first call, so the tables are added once;
// later calls just return the resources.
TfrxResources* Resources() {
    static const bool registered = [] {
        frxAddCodeRes();
        return true;
    }();
    (void)registered;
    return frxGetResources();
}

// The table's text for the key; empty when the key is absent (the table answers the key).
std::string TableText(const std::string& key) {
    if (key.empty()) return {};
    std::string text = Resources()->Get(key);
    return text == key ? std::string() : text;
}

bool StartsWithText(const std::string& line, const std::string& prefix) {
    return UpperCase(line).compare(0, prefix.size(), UpperCase(prefix)) == 0;
}

bool ContainsText(const std::string& line, const std::string& part) {
    return UpperCase(line).find(UpperCase(part)) != std::string::npos;
}

}  // namespace

void frxAddCodeRes() {
    TfrxResources* res = frxGetResources();
    for (const auto& t : kTemplates) res->Add(t[0], t[1]);
    // Column l + 1 skips the type name; TfrxNotifyEvent becomes "PascalScript=(Sender:
    // TfrxComponent);", then "C++Script=(TfrxComponent Sender)" and so on, joined by CRLF.
    for (const auto& e : kEvents) {
        std::string text;
        for (int l = 0; l < 4; ++l) {
            if (l) text += "\r\n";
            text += std::string(kLanguages[l]) + "=" + e[l + 1];
        }
        res->Add(e[0], text);
    }
    res->Add("dsCantFindProc", "Nelze nalézt hlavní proceduru");
}

std::string frxGetCodeTemplate(const std::string& language, const std::string& item) {
    const std::string text = TableText(language);
    if (text.empty() || item.empty()) return {};
    const std::string upper = UpperCase(text);
    // The hit must start the text or follow a space, which rejects a hit inside a longer name such
    // as lastend; a rejected hit gives an empty result.
    const size_t at = upper.find(UpperCase(item) + "=\"");
    if (at == std::string::npos || (at > 0 && upper[at - 1] != ' ')) return {};
    // Skips the name, '=' and the opening quote; for proc="void" at 0, from is 6 and to is 10,
    // giving "void". An unclosed value runs to the end.
    const size_t from = at + item.size() + 2;
    const size_t to = text.find('"', from);
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// Matches the language with SameText and returns everything after the first '=' of that line.
std::string frxGetEventParams(const TTypeInfo* eventType, const std::string& language) {
    if (!eventType) return {};
    const std::string text = TableText(eventType->Name());
    if (text.empty()) return {};
    TStringList lines;
    lines.SetText(text);
    for (int i = 0; i < lines.GetCount(); ++i) {
        const std::string line = lines.Get(i);
        const size_t eq = line.find('=');
        if (eq != std::string::npos && SameText(line.substr(0, eq), language)) return line.substr(eq + 1);
    }
    return {};
}

void frxGetEventHandlersList(TStrings* code, const std::string& language, const TTypeInfo* eventType, TStrings* list) {
    list->Clear();
    const std::string params = frxGetEventParams(eventType, language);
    // Lines must begin with the keyword in column 0, as the comparison is on the untrimmed line;
    // an empty template (unknown language) makes every line match.
    const std::string word = UpperCase(frxGetCodeTemplate(language, "proc"));
    for (int i = 0; i < code->GetCount(); ++i) {
        const std::string line = code->Get(i);
        if (UpperCase(line).compare(0, word.size(), word) != 0) continue;
        const std::string rest = line.substr(word.size());
        const size_t paren = rest.find('(');
        const std::string name = Trim(rest.substr(0, paren));
        // The name is the trimmed text between keyword and '('; the arguments are trimmed and cut
        // to 255 characters, and a line without '(' has empty arguments.
        const std::string args = paren == std::string::npos ? std::string() : Trim(rest.substr(paren)).substr(0, 255);
        if (SameText(args, params)) list->Add(name);
    }
}

int frxLocateEventHandler(TStrings* code, const std::string& language, const std::string& eventName) {
    // Needs exactly one space between keyword and name, e.g. "procedure Button1Click(".
    const std::string head = frxGetCodeTemplate(language, "proc") + " " + eventName + "(";
    for (int i = 0; i < code->GetCount(); ++i)
        if (StartsWithText(code->Get(i), head)) return i;
    return -1;
}

int frxLocateMainProc(TStrings* code, const std::string& language) {
    const std::string b = frxGetCodeTemplate(language, "begin");
    const std::string e = frxGetCodeTemplate(language, "end");
    const std::string le = frxGetCodeTemplate(language, "lastend");
    // Sound: an empty script of a language without a main block takes a handler at its
    // start instead of reporting a missing main procedure.
    if (le.empty()) return std::max(code->GetCount() - 1, 0);
    int i = code->GetCount() - 1;
    while (i >= 0 && !ContainsText(code->Get(i), le)) --i;
    if (i <= 0) return -1;
    int depth = 1;
    for (--i; i >= 0; --i) {
        const std::string line = code->Get(i);
        if (!e.empty() && ContainsText(line, e)) ++depth;
        if (!b.empty() && ContainsText(line, b)) --depth;
        if (depth == 0) return i;
    }
    // No balancing begin was found; the handler goes to the start of the code.
    return 0;
}

int frxAddEvent(TStrings* code, const std::string& language, const TTypeInfo* eventType, const std::string& eventName) {
    // The handler goes in at line i, ahead of the main block's begin.
    const int i = frxLocateMainProc(code, language);
    if (i == -1) throw Exception(Resources()->Get("dsCantFindProc"));
    const std::string lines[5] = {
        frxGetCodeTemplate(language, "proc") + " " + eventName + frxGetEventParams(eventType, language),
        frxGetCodeTemplate(language, "begin"), "", frxGetCodeTemplate(language, "end"), ""};
    // TryFinally makes EndUpdate run even when an Insert throws.
    code->BeginUpdate();
    TryFinally(
        [&] {
            // Inserting from last to first at one index leaves header, begin, blank, end, blank at
            // i to i + 4; i + 3 is the inserted end line.
            for (int k = 4; k >= 0; --k) code->Insert(i, lines[k]);
        },
        [&] { code->EndUpdate(); });
    return i + 3;
}

void frxEmptyCode(TStrings* code, const std::string& language) {
    // Languages without lastend are left empty; PascalScript gets "begin", "", "end.".
    const std::string lastEnd = frxGetCodeTemplate(language, "lastend");
    code->BeginUpdate();
    TryFinally(
        [&] {
            code->Clear();
            if (lastEnd.empty()) return;
            code->Add(frxGetCodeTemplate(language, "begin"));
            code->Add("");
            code->Add(lastEnd);
        },
        [&] { code->EndUpdate(); });
}

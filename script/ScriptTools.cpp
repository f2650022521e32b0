/*
 * Keeps a process-wide registry of named script-language grammars and converts script text into
 * values. Languages are added without duplicates, looked up by name regardless of case, and listed
 * in registration order. fsLiteralToVariant turns literal text into a Null, string, integer or
 * floating-point Variant. fsPosToPoint reads a "line:column" position into a point.
 */
#include "script/ScriptTools.h"

#include <charconv>
#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

namespace {

// A function-local static is built on first use, so registration from other static initializers
// never finds it unconstructed.
std::vector<TfsLanguage>& Registry() {
    static std::vector<TfsLanguage> registry;
    return registry;
}

// True only when the whole text is a decimal int that fits; "", "12a" and out-of-range values all
// fail.
bool ParseInt(std::string_view s, int& v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

// Only the first "%s" is replaced, so "x %s %s" with "a" gives "x a %s"; a pattern without one
// comes back unchanged.
std::string fsFormatMessage(std::string_view pattern, std::string_view arg) {
    std::string r(pattern);
    size_t at = r.find("%s");
    if (at != std::string::npos) r.replace(at, 2, arg);
    return r;
}

// The first registration of a name wins; a later one that differs only in case is ignored and
// keeps the earlier grammar.
void fsRegisterLanguage(const std::string& name, const std::string& grammarText) {
    for (const auto& entry : Registry())
        if (AnsiSameText(entry.Name, name)) return;
    Registry().push_back(TfsLanguage{name, grammarText, nullptr});
}

// The returned reference points into the vector, so a later registration that reallocates it, or
// fsUnregisterLanguages, leaves the reference dangling.
TfsLanguage& fsFindLanguage(const std::string& name) {
    for (auto& entry : Registry())
        if (AnsiSameText(entry.Name, name)) return entry;
    throw Exception(fsFormatMessage(SLangNotFound, name));
}

const std::string& fsGetLanguage(const std::string& name) { return fsFindLanguage(name).Grammar; }

std::vector<std::string> fsGetLanguageList() {
    std::vector<std::string> names;
    for (const auto& entry : Registry()) names.push_back(entry.Name);
    return names;
}

void fsRegisterStandardLanguages() {
    for (int i = 0; i < fsStandardGrammarCount; ++i)
        fsRegisterLanguage(fsStandardGrammars[i].Name, fsStandardGrammars[i].Text);
}

void fsUnregisterLanguages() { Registry().clear(); }

// Tried in order: empty gives Null; a leading quote drops the first and last characters; '$' reads
// hex ("$FF" gives 255); then a decimal int64; then a double ("1.5", "1e3").
Variant fsLiteralToVariant(std::string_view literal) {
    if (literal.empty()) return Variant::Null();
    if (literal[0] == '\'')
        return Variant(literal.size() >= 2 ? literal.substr(1, literal.size() - 2) : std::string_view());
    int64_t i = 0;
    if (literal[0] == '$') {
        std::string_view hex = literal.substr(1);
        uint64_t u = 0;
        auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), u, 16);
        // A hex value above the int64 range keeps its bits, so "$FFFFFFFFFFFFFFFF" gives -1; "$"
        // alone or bad hex falls through to the double parse and throws.
        if (!hex.empty() && ec == std::errc() && end == hex.data() + hex.size()) return Variant(int64_t(u));
    } else {
        auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), i);
        if (ec == std::errc() && end == literal.data() + literal.size()) return Variant(i);
    }
    // Script literals always use "." as the decimal separator, whatever the locale says.
    double d = 0;
    auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), d);
    if (ec != std::errc() || end != literal.data() + literal.size())
        throw EConvertError("„" + std::string(literal) + "“ není platné číslo.");
    return Variant(d);
}

// "12:5" gives Y=12 and X=5, and empty text gives the default point; a missing or empty column, as
// in "12" or "12:", throws.
TfsPoint fsPosToPoint(std::string_view pos) {
    TfsPoint p;
    if (pos.empty()) return p;
    size_t colon = pos.find(':');
    std::string_view line = pos.substr(0, colon);
    std::string_view column = colon == std::string_view::npos ? std::string_view() : pos.substr(colon + 1);
    if (!ParseInt(line, p.Y) || !ParseInt(column, p.X))
        throw EConvertError("„" + std::string(pos) + "“ není platná pozice.");
    return p;
}

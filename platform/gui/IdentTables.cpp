/*
 * Maps colour, character-set and cursor values to identifier strings and back. Charsets and
 * cursors share one value-name row layout, searched linearly by two templates, so the first
 * matching row wins. Colours keep only an order and take their names from ColorToString. Each
 * enumerator walks its table in declaration order and hands every name to the caller's procedure.
 */
#include "platform/gui/IdentTables.h"

#include <iterator>

#include "platform/rtl/Strings.h"

namespace {
// ValueToIdent matches on value and IdentToValue on name. Name points at a string literal, which
// lets the arrays stay constexpr.
struct IdentEntry {
    int value;
    const char* name;
};

// Names come from ColorToString, so the two tables cannot disagree.
constexpr TColor kColorOrder[] = {
    clBlack,
    clMaroon,
    clGreen,
    clOlive,
    clNavy,
    clPurple,
    clTeal,
    clGray,
    clSilver,
    clRed,
    clLime,
    clYellow,
    clBlue,
    clFuchsia,
    clAqua,
    clWhite,
    clMoneyGreen,
    clSkyBlue,
    clCream,
    clMedGray,
    clScrollBar,
    clBackground,
    clActiveCaption,
    clInactiveCaption,
    clMenu,
    clWindow,
    clWindowFrame,
    clMenuText,
    clWindowText,
    clCaptionText,
    clActiveBorder,
    clInactiveBorder,
    clAppWorkSpace,
    clHighlight,
    clHighlightText,
    clBtnFace,
    clBtnShadow,
    clGrayText,
    clBtnText,
    clInactiveCaptionText,
    clBtnHighlight,
    cl3DDkShadow,
    cl3DLight,
    clInfoText,
    clInfoBk,
    clHotLight,
    clGradientActiveCaption,
    clGradientInactiveCaption,
    clMenuHighlight,
    clMenuBar,
    clNone,
    clDefault,
};

// Kept in ascending value, which is the order GetCharsetValues offers them. No value or name
// appears twice, so a lookup in either direction has a single answer.
constexpr IdentEntry kCharsets[] = {
    {0, "ANSI_CHARSET"},
    {1, "DEFAULT_CHARSET"},
    {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},
    {128, "SHIFTJIS_CHARSET"},
    {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},
    {134, "GB2312_CHARSET"},
    {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},
    {162, "TURKISH_CHARSET"},
    {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},
    {178, "ARABIC_CHARSET"},
    {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"},
    {222, "THAI_CHARSET"},
    {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
};

constexpr IdentEntry kCursors[] = {
    {crDefault, "crDefault"},
    {crNone, "crNone"},
    {crArrow, "crArrow"},
    {crCross, "crCross"},
    {crIBeam, "crIBeam"},
    {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},
    {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},
    {crHourGlass, "crHourGlass"},
    {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},
    {crHSplit, "crHSplit"},
    {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"},
    {crSQLWait, "crSQLWait"},
    {crNo, "crNo"},
    {crAppStart, "crAppStart"},
    {crHelp, "crHelp"},
    {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
};

// N is deduced from the array itself, so only a real table can be passed. On no match, ident is
// left as it was and false comes back; the caller chooses the fallback.
template <size_t N>
bool ValueToIdent(const IdentEntry (&table)[N], int value, std::string& ident) {
    for (const IdentEntry& e : table)
        if (e.value == value) {
            ident = e.name;
            return true;
        }
    return false;
}
// Same scan keyed on the name; value is written only on a hit.
template <size_t N>
bool IdentToValue(const IdentEntry (&table)[N], const std::string& ident, int& value) {
    for (const IdentEntry& e : table)
        if (SameText(ident, e.name)) {
            value = e.value;
            return true;
        }
    return false;
}
}  // namespace

void GetColorValues(const TGetStrProc& proc) {
    for (TColor c : kColorOrder) proc(ColorToString(c));
}

void GetCharsetValues(const TGetStrProc& proc) {
    for (const IdentEntry& e : kCharsets) proc(e.name);
}
bool CharsetToIdent(int charset, std::string& ident) { return ValueToIdent(kCharsets, charset, ident); }
bool IdentToCharset(const std::string& ident, int& charset) { return IdentToValue(kCharsets, ident, charset); }

void GetCursorValues(const TGetStrProc& proc) {
    for (const IdentEntry& e : kCursors) proc(e.name);
}
// A value with no row, say 7, comes back as "7", so the result is never empty.
std::string CursorToString(TCursor cursor) {
    std::string ident;
    if (ValueToIdent(kCursors, cursor, ident)) return ident;
    return std::to_string(int(cursor));
}
bool IdentToCursor(const std::string& ident, int& cursor) { return IdentToValue(kCursors, ident, cursor); }

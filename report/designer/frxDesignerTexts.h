#pragma once
// The designer's part of the report library's text table: window entries keyed by the
// window's class name ("Name=Value" lines, applied by LocalizeForm) and short texts keyed by
// short identifiers. Added once, in a fixed order. It is the one place of the designer's texts:
// its editors and menus add none of their own.

#include <string>
#include <vector>

struct TfrxTextEntry {
    const char* Key;
    std::string Text;
};

// The table's entries in the order of addition.
const std::vector<TfrxTextEntry>& frxDesignerTextEntries();

void frxRegisterDesignerTexts();

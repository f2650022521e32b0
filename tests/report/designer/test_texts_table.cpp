// The designer's text table is the one source of its texts: no key is in it twice, and nothing
// registered at start-up after it changes what it says.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/rtl/Strings.h"
#include "report/core/frxRes.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesignerTexts.h"
#include "report/designer/frxEditorTexts.h"
#include "report/output/frxOutputTexts.h"
#include "report/output/frxrcExports.h"

namespace {

// Every registration that adds texts to the process-wide table, in any order.
void RegisterEverything() {
    frxRegisterDesignerTexts();
    frxRegisterDesigner();
    frxRegisterEditorTexts();
    frxRegisterOutputTexts();
    frxRegisterExportTexts();
}

TEST(DesignerTexts, NoKeyIsInTheTableTwice) {
    // Keys are looked up ignoring case, so "Date" and "DATE" would be the same entry.
    std::map<std::string, std::string> seen;
    for (const TfrxTextEntry& e : frxDesignerTextEntries()) {
        const auto [it, fresh] = seen.emplace(AnsiUpperCase(e.Key), e.Key);
        EXPECT_TRUE(fresh) << "\"" << e.Key << "\" repeats \"" << it->second << "\"";
    }
}

TEST(DesignerTexts, LaterRegistrationsChangeNoTextOfTheTable) {
    RegisterEverything();
    TfrxResources* res = frxGetResources();
    for (const TfrxTextEntry& e : frxDesignerTextEntries())
        EXPECT_EQ(res->Get(e.Key), e.Text) << "key \"" << e.Key << "\" is registered again with another text";
}

TEST(DesignerTexts, MenusEditorsAndMessagesReadAsShipped) {
    RegisterEverything();
    // Texts that were once given twice with different wording: the table's one wins everywhere.
    const std::pair<const char*, const char*> cases[] = {
        {"vaNoVar", "(Nedefinované proměnné)"},
        {"vaDupName", "Zdvojený název"},
        {"dbNotAssigned", "[nepřiřazeno]"},
        {"dbSingleLine", "Jednoduchý řádek"},
        {"rePrnOnPort", "na"},
        {"agAggregate", "Vložit agregátní proměnnou"},
        {"mvStretch", "Přizpůsobit velikost"},
        {"bvFooterAfterEach", "Zápatí po každé řádce"},
        {"bvKeepHeader", "Keep Header Together"},
        {"srParent", "Tisknout do nadřazené"},
        {"dsCantFindProc", "Nelze nalézt hlavní proceduru"},
        {"dsClearScript", "Toto vymaže celý kód. Chcete pokračovat?"},
        {"dsReplace", "Nahradit tuto událost '%s'?"},
        {"edEmptyName", "Název nesmí být prázdný."},
    };
    for (const auto& [key, text] : cases) EXPECT_EQ(frxGetResources()->Get(key), text) << key;
}

}  // namespace

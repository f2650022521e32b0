// The core's Czech texts, registered in this order when the text table is first used.

#include <initializer_list>
#include <utility>

#include "report/core/frxRes.h"

namespace {
using Line = std::pair<const char*, const char*>;

// Joins the pairs into one block of "name=value" lines, each ending in a newline, in the order
// given. For example {{"Caption","Tisk"},{"OkB.Caption","OK"}} gives
// "Caption=Tisk\nOkB.Caption=OK\n". Names and values are copied verbatim with no escaping.
// Trailing blanks such as those in "Tiskárna   " therefore stay part of the text, and an empty
// list gives an empty string.
std::string Lines(std::initializer_list<Line> lines) {
    std::string s;
    for (const auto& [name, value] : lines) {
        s += name;
        s += '=';
        s += value;
        s += '\n';
    }
    return s;
}
}  // namespace

// Makes one Add call per entry, in the order written, in two forms. A form's class name gets a
// Lines block of "Control.Property=value" texts for that form's controls. Any other key gets a
// single text of its own.
void frxRegisterCoreTexts(TfrxResources* res) {
    // Each toolbar button has separate Caption and Hint lines, so the two texts can differ, as
    // they do for ZoomPageWidthB.
    res->Add("TfrxPreviewForm",
        Lines({{"Caption", "Předtisk"}, {"PrintB.Caption", "Tisk"}, {"PrintB.Hint", "Tisknout"},
            {"OpenB.Caption", "Otevřít"}, {"OpenB.Hint", "Otevřít"}, {"SaveB.Caption", "Uložit"},
            {"SaveB.Hint", "Uložit"}, {"ExportB.Caption", "Export"}, {"ExportB.Hint", "Export"},
            {"FindB.Caption", "Najít"}, {"FindB.Hint", "Najít"}, {"ZoomWholePageB.Caption", "Celá stránka"},
            {"ZoomWholePageB.Hint", "Celá stránka"}, {"ZoomPageWidthB.Caption", "Šířka stránky"},
            {"ZoomPageWidthB.Hint", "Na šířku stránky"}, {"Zoom100B.Caption", "100%"}, {"Zoom100B.Hint", "100%"},
            {"Zoom50B.Caption", "Dvě stránky"}, {"Zoom50B.Hint", "Dvě stránky"}, {"ZoomCB.Hint", "Zvětšení"},
            {"PageSettingsB.Caption", "Okraje"}, {"PageSettingsB.Hint", "Okraje"}, {"OutlineB.Caption", "Ovládání"},
            {"OutlineB.Hint", "Ovládání"}, {"HandToolB.Caption", "Přetáhnout"}, {"HandToolB.Hint", "Nástroj přetažení"},
            {"ZoomToolB.Caption", "Zvětšení"}, {"ZoomToolB.Hint", "Nástroj zvětšení"},
            {"NewPageB.Caption", "Přidat stránku"}, {"NewPageB.Hint", "Přidat stránku"},
            {"DelPageB.Caption", "Vymazat"}, {"DelPageB.Hint", "Vymazat stránku"}, {"DesignerB.Caption", "Upravit"},
            {"DesignerB.Hint", "Upravit stránku"}, {"FirstB.Caption", "První"}, {"FirstB.Hint", "První stránka"},
            {"PriorB.Caption", "Předchozí"}, {"PriorB.Hint", "Předchozí stránka"}, {"NextB.Caption", "Další"},
            {"NextB.Hint", "Další stránka"}, {"LastB.Caption", "Poslední"}, {"LastB.Hint", "Poslední stránka"},
            {"CancelB.Caption", "Zavřít"}, {"PageE.Hint", "Číslo stránky"}}));
    // These zoom texts are standalone keys outside any form block, so they are looked up by the
    // key alone.
    res->Add("zmPageWidth", "Šířka stránky");
    res->Add("zmWholePage", "Celá stránka");
    // The DescrL text shows the page list syntax that frxCheckPageNumbers accepts: commas between
    // items and a dash for a range.
    res->Add("TfrxPrintDialog",
        Lines({{"Caption", "Tisk"}, {"Label12.Caption", "Tiskárna   "},
            {"DescrL.Caption", "Zadejte počet stránek a/nebo rozsah stránek oddělených čárkami. Např. 1,3,5-12"},
            {"Label1.Caption", "Stránky   "}, {"CopiesL.Caption", "Počet kopií"}, {"CollateL.Caption", "Uspořádat"},
            {"Label2.Caption", "Kopie   "}, {"PrintL.Caption", "Tisk"}, {"TypeL.Caption", "Typ:"},
            {"WhereL.Caption", "Kde:"}, {"OkB.Caption", "OK"}, {"CancelB.Caption", "Zrušit"},
            {"PropButton.Caption", "Vlastnosti..."}, {"AllRB.Caption", "Vše"},
            {"CurPageRB.Caption", "Aktuální stránku"}, {"PageNumbersRB.Caption", "Stránky:"},
            {"FileCB.Caption", "Tisknout do souboru"}, {"ReverseCB.Caption", "Obrácené pořadí str."}}));
    // These page-set texts are standalone keys, like the zoom ones.
    res->Add("ppAll", "Všechny stránky");
    res->Add("ppOdd", "Liché stránky");
    res->Add("ppEven", "Sudé stránky");
    res->Add("TfrxSearchDialog",
        Lines({{"Caption", "Najít text"}, {"TextL.Caption", "Hledaný text:"},
            {"SearchL.Caption", "Volby prohledávání   "}, {"TopCB.Caption", "Hledat od začátku"},
            {"CaseCB.Caption", "Rozlišovat malá/velká"}, {"OkB.Caption", "OK"}, {"CancelB.Caption", "Zrušit"}}));
    // Each of the six cm labels needs its own line even though the text is the same, because every
    // line names one control.
    res->Add("TfrxPageSettingsForm",
        Lines({{"Caption", "Nastavení stránky"}, {"WidthL.Caption", "Šířka"}, {"HeightL.Caption", "Výška"},
            {"SizeL.Caption", "Velikost   "}, {"OrientationL.Caption", "Orientace   "}, {"LeftL.Caption", "Vlevo"},
            {"TopL.Caption", "Nahoře"}, {"RightL.Caption", "Vpravo"}, {"BottomL.Caption", "Dole"},
            {"MarginsL.Caption", "Okraje   "}, {"PortraitRB.Caption", "Na výšku"}, {"LandscapeRB.Caption", "Na šířku"},
            {"cmL1.Caption", "cm"}, {"cmL2.Caption", "cm"}, {"cmL3.Caption", "cm"}, {"cmL4.Caption", "cm"},
            {"cmL5.Caption", "cm"}, {"cmL6.Caption", "cm"}, {"OKB.Caption", "OK"}, {"CancelB.Caption", "Zrušit"},
            {"OtherL.Caption", "Další   "}, {"ApplyToCurRB.Caption", "Uplatnit na aktuální stránku"},
            {"ApplyToAllRB.Caption", "Uplatnit na všechny stránky"}}));
    // The SaveDialog1.Filter value keeps its description and pattern separated by '|'. Lines does
    // not split on that character, so the text arrives whole.
    res->Add("TfrxDMPExportDialog",
        Lines({{"Caption", "Tisk"}, {"PrinterL.Caption", "Tiskárna   "}, {"PagesL.Caption", "Stránky   "},
            {"CopiesL.Caption", "Kopie   "}, {"CopiesNL.Caption", "Počet kopií"},
            {"DescrL.Caption", "Zadejte počet stránek a/nebo rozsah stránek oddělených čárkami. Např. 1,3,5-12"},
            {"OptionsL.Caption", "Nastavení   "}, {"EscL.Caption", "Příkazy ukončení   "}, {"OK.Caption", "OK"},
            {"Cancel.Caption", "Zrušit"}, {"SaveToFileCB.Caption", "Tisknout do souboru"}, {"AllRB.Caption", "Vše"},
            {"CurPageRB.Caption", "Aktuální stránku"}, {"PageNumbersRB.Caption", "Stránky:"},
            {"PageBreaksCB.Caption", "Konce stránek"}, {"OemCB.Caption", "OEM codepage"},
            {"PseudoCB.Caption", "Pseudografika"}, {"SaveDialog1.Filter", "Tiskový soubor (*.prn)|*.prn"}}));
    // A single-line block still goes through Lines, so it ends with the same newline as the larger
    // blocks.
    res->Add("TfrxProgress", Lines({{"CancelB.Caption", "Zrušit"}}));
    // The mb keys are the titles of confirmation, error and information messages.
    res->Add("mbConfirm", "Potvrdit");
    res->Add("mbError", "Chyba");
    res->Add("mbInfo", "Informace");
    res->Add("xrCantFindClass", "Nelze nalézt třídu");
    res->Add("prVirtual", "Virtuální");
    res->Add("prDefault", "Předvolená");
    res->Add("prCustom", "Vlastní");
    res->Add("enUnconnHeader", "Nepřipojené záhlaví/zápatí");
    res->Add("enUnconnGroup", "Žádný pruh pro skupinu");
    res->Add("enUnconnGFooter", "Žádné skupinové záhlaví");
    res->Add("enBandPos", "Nesprávná pozice pruhu:");
    // The text keeps its %s placeholder as written, so whoever formats it must supply one string
    // argument.
    res->Add("dbNotConn", "DataSet %s není připojen k datům");
    // Sound: this key names a field that is not found, and its text says so; "file not found"
    // would send the user looking for a file.
    res->Add("dbFldNotFound", "Pole nenalezeno:");
    res->Add("clDSNotIncl", "(dataset není v Report.DataSets obsažen)");
    res->Add("clUnknownVar", "Neznámá proměnná, nebo datové pole:");
    // Takes two string arguments, in the order they appear in the text.
    res->Add("clScrError", "Chyba skriptu v %s: %s");
    // The escaped quotes become literal quote characters around the dataset name.
    res->Add("clDSNotExist", "Dataset \"%s\" neexistuje");
    res->Add("clErrors", "Nastala(y) následující chyba(y):");
    res->Add("clExprError", "Chyba ve výrazu");
    res->Add("clFP3files", "Připravený Report");
    res->Add("clSaving", "Ukládání souboru...");
    res->Add("clCancel", "Zrušit");
    res->Add("clClose", "Zavřít");
    res->Add("clPrinting", "Tisk stránky");
    res->Add("clLoading", "Načítání souboru...");
    // Takes two integer arguments in the order they appear in the text.
    res->Add("clPageOf", "%d strana z %d");
    // The text ends in a space, so a page number appended to it stays separated from the word.
    res->Add("clFirstPass", "První průchod: strana ");
    res->Add("clNoPrinters", "Na Vašem systému není nainstalována žádná tiskárna");
    res->Add("clDecompressError", "Chyba při dekomprimování streamu");
    // Each of these four progress texts takes one integer argument, the page number.
    res->Add("prRunningFirst", "First pass: page %d");
    res->Add("prRunning", "Preparing page %d");
    res->Add("prPrinting", "Printing page %d");
    res->Add("prExporting", "Exporting page %d");
}

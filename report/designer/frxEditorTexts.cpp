#include "report/designer/frxEditorTexts.h"

#include <initializer_list>

#include "platform/gui/Bitmaps.h"
#include "report/core/frxRes.h"

namespace {
// A window entry: "Name=Value" lines, each ended by CR LF.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* line : lines) s += std::string(line) + "\r\n";
    return s;
}
}  // namespace

void frxRegisterEditorTexts() {
    static bool done = false;
    if (done) return;
    done = true;
    TfrxResources* res = frxGetResources();
    const std::pair<const char*, std::string> entries[] = {
        {"TfrxVarEditorForm",
            Lines({"Caption=Editor proměnných", "NewCategoryB.Caption=Kategorie", "NewVarB.Caption=Proměnná",
                "EditB.Caption=Upravit", "DeleteB.Caption=Smazat", "EditListB.Caption=Seznam", "LoadB.Caption=Načíst",
                "SaveB.Caption=Uložit", "CancelB.Caption=Zrušit", "OkB.Caption=OK", "ExprPanel.Caption= Výraz:",
                "OpenDialog1.Filter=Slovník (*.fd3)|*.fd3", "SaveDialog1.Filter=Slovník (*.fd3)|*.fd3"})},
        {"vaVar", "Proměnné"},
        {"vaNoVar", "(Nedefinované proměnné)"},
        {"vaDupName", "Zdvojený název"},
        {"edEmptyName", "Název nesmí být prázdný."},
        {"TfrxExprEditorForm",
            Lines({"Caption=Editor výrazů", "ExprL.Caption=Výraz:", "OkB.Caption=OK", "CancelB.Caption=Zrušit"})},
        {"TfrxHighlightEditorForm",
            Lines({"Caption=Zvýraznění", "ConditionL.Caption=Podmínka", "FontGB.Caption=Písmo",
                "FontColorB.Caption=Barva...", "BoldCB.Caption=Tučné", "ItalicCB.Caption=Kurzíva",
                "UnderlineCB.Caption=Podtržené", "BackgroundGB.Caption=Pozadí", "BackColorB.Caption=Barva...",
                "TransparentRB.Caption=Průhledné", "OtherRB.Caption=Jiné", "OKB.Caption=OK",
                "CancelB.Caption=Zrušit"})},
        {"TfrxStyleEditorForm",
            Lines({"Caption=Styly", "AddB.Caption=Přidat", "DeleteB.Caption=Smazat", "EditB.Caption=Upravit",
                "LoadB.Caption=Načíst", "SaveB.Caption=Uložit", "CancelB.Caption=Zrušit", "OkB.Caption=OK",
                "ColorB.Caption=Barva...", "FontB.Caption=Písmo...", "FrameB.Caption=Rámeček..."})},
        {"dsStyleSample", "Ukázka stylu"},
        {"dsStyleFile", "Styl"},
        {"TfrxOptionsEditor",
            Lines({"Caption=Volby návrháře", "GridGB.Caption=Mřížka", "CMRB.Caption=Centimetry",
                "InchesRB.Caption=Palce", "PixelsRB.Caption=Pixely", "CML.Caption=cm", "InchesL.Caption=in",
                "PixelsL.Caption=pt", "DialogFormL.Caption=Dialogový formulář:", "DialogFormPtL.Caption=pt",
                "ShowGridCB.Caption=Zobrazit mřížku", "AlignGridCB.Caption=Zarovnat k mřížce", "FontsGB.Caption=Písma",
                "CodeWindowL.Caption=Okno kódu", "MemoEditorL.Caption=Editor textu",
                "ObjectFontCB.Caption=Použít nastavení písma objektu", "ColorsGB.Caption=Barvy",
                "WorkspaceL.Caption=Pracovní plocha", "ToolL.Caption=Okna nástrojů", "WorkspaceB.Caption=Barva...",
                "ToolB.Caption=Barva...", "LCDCB.Caption=Barva mřížky LCD", "OtherGB.Caption=Ostatní",
                "EditAfterInsCB.Caption=Po vložení zobrazit editor", "FreeBandsCB.Caption=Volné umístění pásů",
                "GapL.Caption=Mezera mezi pásy:", "GapPtL.Caption=pt", "BandsCaptionsCB.Caption=Zobrazit nadpisy pásů",
                "DropFieldsCB.Caption=Zobrazit rozbalovací seznam polí", "OkB.Caption=OK", "CancelB.Caption=Zrušit",
                "RestoreDefaultsB.Caption=Obnovit výchozí"})},
        {"TfrxReportEditorForm",
            Lines({"Caption=Volby reportu", "GeneralTS.Caption=Obecné", "DescriptionTS.Caption=Popis",
                "PrinterL.Caption=Tiskárna", "CopiesL.Caption=Počet kopií", "CollateCB.Caption=Kompletovat kopie",
                "GeneralGB.Caption=Obecné", "DoublePassCB.Caption=Dva průchody",
                "PrintIfEmptyCB.Caption=Tisknout i prázdný", "PasswordL.Caption=Heslo",
                "DescriptionGB.Caption=Popis reportu", "NameL.Caption=Název", "DescriptionL.Caption=Popis",
                "PictureL.Caption=Obrázek", "AuthorL.Caption=Autor", "PictureB.Caption=Procházet...",
                "VersionGB.Caption=Verze", "MajorL.Caption=Hlavní", "MinorL.Caption=Vedlejší",
                "ReleaseL.Caption=Vydání", "BuildL.Caption=Sestavení", "CreatedL.Caption=Vytvořen",
                "ModifiedL.Caption=Změněn", "OkB.Caption=OK", "CancelB.Caption=Zrušit"})},
        {"rePrnOnPort", "na"},
        {"TfrxReportDataForm",
            Lines({"Caption=Vybrat datové sady reportu", "OKB.Caption=OK", "CancelB.Caption=Zrušit"})},
        {"TfrxTabOrderEditorForm",
            Lines({"Caption=Pořadí tabulátoru",
                "ControlsL.Caption=Prvky v pořadí tabulátoru:", "UpB.Caption=Posunout nahoru",
                "DownB.Caption=Posunout dolů", "OkB.Caption=OK", "CancelB.Caption=Zrušit"})},
        {"TfrxAboutForm",
            Lines({"Caption=O programu", "NameL.Caption=Návrhář sestav Karomil", "VersionL.Caption=Verze 3.10",
                "OkB.Caption=OK"})},
        {"TfrxDataBandEditorForm", Lines({"Caption=Vybrat datovou sadu", "OkB.Caption=OK", "CancelB.Caption=Zrušit"})},
        {"dbNotAssigned", "[nepřiřazeno]"},
        {"dbSingleLine", "Jednoduchý řádek"},
        {"TfrxGroupEditorForm",
            Lines({"Caption=Skupina", "BreakOnGB.Caption=Zlom při", "DataFieldRB.Caption=Datové pole",
                "ExpressionRB.Caption=Výraz", "OptionsGB.Caption=Volby",
                "KeepGroupTogetherCB.Caption=Držet skupinu pohromadě", "StartNewPageCB.Caption=Začít novou stránku",
                "OutlineCB.Caption=Zobrazit v osnově", "OKB.Caption=OK", "CancelB.Caption=Zrušit"})},
        {"TfrxStringsEditorForm", Lines({"Caption=Řádky textu", "OkB.Hint=OK", "CancelB.Hint=Zrušit"})},
        {"TfrxPictureEditorForm",
            Lines({"Caption=Obrázek", "LoadB.Hint=Načíst", "CopyB.Hint=Kopírovat", "PasteB.Hint=Vložit",
                "ClearB.Hint=Vymazat", "CancelB.Hint=Zrušit", "OkB.Hint=OK"})},
        {"piEmpty", "Prázdný"},
        {"ftPictures", "Obrázky"},
        {"ftAllFiles", "Všechny soubory"},
        {"TfrxFrameEditorForm",
            Lines({"Caption=Ohraničení", "FrameTopB.Hint=Horní čára", "FrameBottomB.Hint=Dolní čára",
                "FrameLeftB.Hint=Levá čára", "FrameRightB.Hint=Pravá čára", "FrameAllB.Hint=Všechny čáry",
                "FrameNoB.Hint=Bez čar", "FrameColorB.Hint=Barva čar", "FrameStyleB.Hint=Styl čar",
                "FrameWidthCB.Hint=Šířka čar", "ShadowB.Hint=Stín", "ShadowColorB.Hint=Barva stínu",
                "ShadowWidthCB.Hint=Šířka stínu", "OkB.Caption=OK", "CancelB.Caption=Zrušit"})},
        // Messages of the sound behaviour: bad input is refused before anything is applied.
        {"edBadNumber", "„%s“ není platné číslo (pole %s)."},
        {"edBadInteger", "„%s“ není platné celé číslo (pole %s)."},
        {"edGridStep", "Krok mřížky musí být větší než nula (pole %s)."},
        {"edCopies", "Počet kopií musí být celé číslo od 1 výše."},
        {"edNoField", "Vyberte datovou sadu i pole, podle kterých se skupina dělí."},
        {"edNoExpression", "Zadejte výraz, podle kterého se skupina dělí."},
        {"edBadPicture", "Soubor „%s“ nelze načíst jako obrázek:\n%s"},
        {"edNoClipPicture", "Schránka neobsahuje obrázek."},
        {"edBadWidth", "„%s“ není platná šířka čáry."},
        {"edCantLoadFile", "Soubor „%s“ nelze načíst:\n%s"},
    };
    for (const auto& [key, text] : entries) res->Add(key, text);
}

std::string frxEditorText(const std::string& key) { return frxGetResources()->Get(key); }

void frxDrawColorGlyph(TBitmap* glyph, TColor color) {
    glyph->SetWidth(14);
    glyph->SetHeight(15);
    TCanvas* c = glyph->Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(TRect(0, 0, 14, 15));
    c->Pen()->SetColor(TColor(0x808080));
    if (color == clNone) {  // clTransparent too
        c->Brush()->SetStyle(bsClear);
    } else {
        c->Brush()->SetColor(color);
    }
    c->Rectangle(0, 0, 14, 14);
}

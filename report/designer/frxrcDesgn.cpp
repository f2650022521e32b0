// The designer's texts in the report library's text table, and its registration with the
// report core.

#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxRegistries.h"
#include "report/core/frxReport.h"
#include "report/core/frxRes.h"
#include "report/output/frxDialogControls.h"
#include "report/designer/frxCodeUtils.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesignerTexts.h"
#include "report/designer/frxPropertyDescriptions.h"
#include "report/designer/frxPropertyEditor.h"

namespace {
void AddDesignerTexts(TfrxResources* res) {
    static const char* const kTexts[][2] = {
        {"dsCm", "Centimetry"},
        {"dsInch", "Palce"},
        {"dsPix", "Pixely"},
        {"dsChars", "Znaky"},
        {"dsCode", "Kód"},
        {"dsPage", "Strana"},
        {"dsRepFilter", "Report (*.fr3)|*.fr3"},
        {"dsComprRepFilter", "Komprimovaný report (*.fr3)|*.fr3"},
        {"dsSavePreviewChanges", "Uložit změny do stránky předtisku?"},
        {"dsSaveChangesTo", "Uložit změny do "},
        {"dsCantLoad", "Nelze načíst soubor"},
        {"dsNoStyle", "Žádný styl"},
        {"dsTextNotFound", "Text '%s' nenalezen"},
        // The two below belong to the sound save: another file is not overwritten unasked, and
        // a failed write says that the old file is kept.
        {"dsOverwrite", "Soubor „%s“ již existuje. Chcete jej nahradit?"},
        {"dsCantSave", "Formulář se nepodařilo uložit do souboru „%s“:\n%s\n\nPůvodní soubor zůstal beze změny."},
        {"uCm", "cm"},
        {"uInch", "in"},
        {"uPix", "px"},
        {"uChar", "zn"},
        {"obCatDraw", "Kresba"},
        {"obCatOther", "Jiné objekty"},
        {"obDiagLine", "Šikmá čára"},
        {"obRect", "Čtyřúhelník"},
        {"obRoundRect", "Zaoblený čtyřúhelník"},
        {"obEllipse", "Elipsa"},
        {"obTrian", "Trojúhelník"},
        {"obDiamond", "Diamant"},
    };
    for (const auto& [key, text] : kTexts) res->Add(key, text);
}

// The report's own objects on the palette, once: the plain kinds, then the drawing category
// with its line and shapes.
void RegisterPaletteObjects() {
    static bool done = false;
    if (done) return;
    done = true;
    TfrxObjectCollection* objects = frxObjects();
    objects->RegisterObject(TfrxMemoView::StaticClass(), nullptr, "", "", 0, 2);
    objects->RegisterObject(TfrxPictureView::StaticClass(), nullptr, "", "", 0, 3);
    objects->RegisterObject(TfrxSubreport::StaticClass(), nullptr, "", "", 0, 4);
    objects->RegisterObject(TfrxLineView::StaticClass(), nullptr, "", "", 0, 5);
    objects->RegisterObject(TfrxSysMemoView::StaticClass(), nullptr, "", "", 0, 32);
    objects->RegisterCategory("Draw", nullptr, "obCatDraw", 6);
    objects->RegisterCategory("Other", nullptr, "obCatOther", 21);
    objects->RegisterObject(TfrxLineView::StaticClass(), nullptr, "obDiagLine", "Draw", 1, 7);
    const std::pair<const char*, int> shapes[] = {
        {"obRect", 8}, {"obRoundRect", 9}, {"obEllipse", 10}, {"obTrian", 11}, {"obDiamond", 31}};
    uint16_t kind = 0;
    for (auto [hint, image] : shapes)
        objects->RegisterObject(TfrxShapeView::StaticClass(), nullptr, hint, "Draw", kind++, image);
}
}  // namespace

void frxRegisterDesigner() {
    frxRegisterDesignerTexts();
    frxRegisterPropertyDescriptions();
    frxRegisterStandardPropertyEditors();
    frxAddCodeRes();
    AddDesignerTexts(frxGetResources());
    // A template's dialog pages must load as their controls, or saving would drop them.
    frxRegisterDialogControls();
    RegisterPaletteObjects();
    frxDesignerClass() = [](TComponent* owner, TfrxReport* report, bool previewDesigner) -> TfrxCustomDesigner* {
        return new TfrxDesignerForm(owner, report, previewDesigner);
    };
}

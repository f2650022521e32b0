#include "report/designer/frxEditorTexts.h"

#include "platform/gui/Bitmaps.h"
#include "report/core/frxRes.h"
#include "report/designer/frxDesignerTexts.h"

// The editors' texts are part of the designer's table; an editor made without the designer
// still gets them all.
void frxRegisterEditorTexts() { frxRegisterDesignerTexts(); }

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

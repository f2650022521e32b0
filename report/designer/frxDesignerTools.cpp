#include "report/designer/frxDesignerTools.h"

#include <cmath>

#include "platform/gui/Graphics.h"
#include "report/core/frxClass.h"
#include "report/core/frxReportPage.h"

KAROMIL_IMPLEMENT_CLASS(TDesignerWorkspace, TfrxDesignerWorkspace)
KAROMIL_IMPLEMENT_CLASS(TfrxSyntaxMemo, TCustomControl)

namespace {
// Paper millimetres to page pixels, as the designer rounds them.
int MmToPixels(double mm) { return int(std::nearbyint(mm * 96 / 25.4)); }
}  // namespace

TDesignerWorkspace::TDesignerWorkspace(TComponent* owner) : TfrxDesignerWorkspace(owner) {}

void TDesignerWorkspace::SetPage(TfrxPage* page) {
    Page = page;
    if (auto* rp = dynamic_cast<TfrxReportPage*>(page)) {
        if (GetGridType() == gtDialog) SetGridType(gtCm);
        const int height = MmToPixels(rp->GetPaperHeight()) * (rp->LargeDesignHeight ? 5 : 1);
        SetPageDimensions(MmToPixels(rp->GetPaperWidth()), height,
            Rect(MmToPixels(rp->LeftMargin), MmToPixels(rp->TopMargin), MmToPixels(rp->RightMargin),
                MmToPixels(rp->BottomMargin)));
    } else if (page) {
        SetPageDimensions(0, 0, Rect(0, 0, 0, 0));
    }
    Invalidate();
}

TfrxSyntaxMemo::TfrxSyntaxMemo(TComponent* owner) : TCustomControl(owner), FLines(std::make_unique<TStringList>()) {
    SetColor(clWindow);
}

void TfrxSyntaxMemo::SetLines(TStrings* lines) {
    FLines->Assign(lines);
    Modified = false;
    Invalidate();
}

void TfrxSyntaxMemo::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(GetColor());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(GetClientRect());
    c->Font()->SetName("Courier New");
    c->Font()->SetSize(10);
    c->Brush()->SetStyle(bsClear);
    const int lineHeight = c->TextHeight("Wg") + 1;
    for (int i = 0; i < FLines->Count() && i * lineHeight < GetClientHeight(); ++i)
        c->TextOut(4, 2 + i * lineHeight, FLines->Get(i));
}

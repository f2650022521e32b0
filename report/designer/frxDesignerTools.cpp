#include "report/designer/frxDesignerTools.h"

#include <cmath>

#include "platform/gui/Graphics.h"
#include "report/core/frxClass.h"
#include "report/core/frxReportPage.h"

KAROMIL_IMPLEMENT_CLASS(TDesignerWorkspace, TfrxDesignerWorkspace)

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

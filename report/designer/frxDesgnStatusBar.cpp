/*
 * Paints the stock bar, then hands panel 1's rectangle to OnDrawPanel.
 */
#include "report/designer/frxDesgnStatusBar.h"

KAROMIL_IMPLEMENT_CLASS(TfrxDesignerStatusBar, TStatusBar)

void TfrxDesignerStatusBar::Paint() {
    TStatusBar::Paint();
    if (OnDrawPanel && GetPanels()->Count() > 1) OnDrawPanel(Canvas(), PanelRect(1));
}

#pragma once
// The tree-list unit's process-wide resources: the column classes registered for stored forms,
// the ten cursors of header dragging, full-scroll mode and node copying (drawn by this code),
// and the texts of the column customizing window (loaded, unused: that window is not part of
// this system). dxTLStartup and dxTLShutdown keep a use count: only the first start-up works,
// and the last shut-down frees.

enum : int {
    crdxTLDelete = -1124,
    crdxTLFullScroll = -1131,
    crdxTLHorScroll = -1132,
    crdxTLVerScroll = -1133,
    crdxTLUpScroll = -1134,
    crdxTLRightScroll = -1135,
    crdxTLDownScroll = -1136,
    crdxTLLeftScroll = -1137,
    crdxTLDragCopy = -1138,
    crdxTLMultiDragCopy = -1139,
};

void dxTLStartup();
void dxTLShutdown();
bool dxTLStarted();

class TCanvas;
// The device the row-height code measures cell text on (one for the process, never freed).
TCanvas& dxTLMeasureCanvas();

#pragma once
// The records of the tree list's client-area layout: where every panel, band header, column
// header and shown row lies (TdxTreeListDrawInfo), and what a client point hits
// (TdxTreeListHitInfo). A layout is computed for one use (CalcDrawInfo) and freed after it;
// nothing of it outlives the message that asked. Client pixels; an absent zone is an all-zero
// rectangle.

#include <vector>

#include "platform/gui/Graphics.h"

class TdxTreeListNode;

// Pixels between a header's drop-down button and the cell's inner right edge: the column's
// sizing zone (4 pixels left of the edge) lies beside the button, not on it.
constexpr int kdxHeaderButtonGap = 2;

// What a client point lies on; the numbers are part of the contract with the data-aware grid.
enum TdxTreeListHitTest {
    htNowhere,
    htHeader,
    htHeaderEdge,
    htButton,
    htIcon,
    htStateIcon,
    htIndent,
    htCell,
    htRowRight,
    htOutside,
    htGroupPanel,
    htBandCorner,
    htBand,
    htBandEdge,
    htHeaderCorner,
    htIndicator,
    htNewItemRow,
    htRowFooter,
    htFooter,
    htBandPanelEdge,
    htHeaderPanelEdge,
    htRowEdge,
    htPreview,
    htFilterPanel,
};

struct TdxTreeListBandDrawInfo {
    int BandIndex = -1;  // visible index
    TRect Rect;  // the band's header cell in the band panel
    TRect ClipRect;  // the part of Rect that is shown
};

struct TdxTreeListHeaderDrawInfo {
    int AbsoluteIndex = -1;  // column
    int BandIndex = -1;  // visible
    int RowIndex = 0;
    int ColIndex = 0;
    int RowCount = 1;  // header rows the cell spans
    TRect Rect, ClipRect;
    TRect FillRect;  // under a short cell of a band's last row, down to the panel's bottom
    bool IsFirst = false, IsLast = false;  // of its row
    bool IsFirstInGrid = false;  // first column of band 0
    bool IsLastInContent = false;  // last column of the last scrolling band
    bool IsMultiLine = false;
};

// A shown band without columns.
struct TdxTreeListEmptyBandDrawInfo {
    int BandIndex = -1;
    TRect Rect;  // the band's column area over the whole header panel height, cut to what shows
    bool ClippedRight = false;  // the band goes on past the right edge
};

struct TdxTreeListRowDrawInfo {
    TdxTreeListNode* Node = nullptr;
    bool IsGroup = false;
    bool Selected = false;
    int Height = 0;
    int FooterCount = 0;  // row footer lines below the node
    int FooterHeight = 0;
    int IndicatorKind = 0;
    int PreviewLines = 0;
    int LineCount = -1;
};

struct TdxTreeListDrawInfo {
    TRect ClientRect;
    TRect GroupPanelRect;
    TRect BandPanelRect, BandCornerRect;
    TRect HeaderPanelRect, HeaderCornerRect;
    TRect IndicatorRect;
    TRect NewItemRowRect;
    TRect RowsRect;
    TRect EmptyRightRect, EmptyBottomRect;
    TRect FooterRect;
    TRect FilterPanelRect;
    TRect LeftBandRect, RightBandRect;
    int LeftBandIndex = -1;
    int RightBandIndex = -1;
    int LastScrollBand = -1;
    int ContentRight = 0;  // x of the last pixel of the band content
    int LastRowBottom = -1;  // last pixel of the last row when the rows stop short, else -1
    int FirstBandExtent = 0;  // shown width of the first band; the tree part never passes it
    int GridLineWidth = 0;
    std::vector<TdxTreeListBandDrawInfo> Bands;
    std::vector<TdxTreeListHeaderDrawInfo> Headers;
    std::vector<TdxTreeListEmptyBandDrawInfo> EmptyBands;
    std::vector<TdxTreeListRowDrawInfo> Rows;
};

struct TdxTreeListHitInfo {
    TPoint Point;
    int Band = -1;  // visible band index
    int Column = -1;  // absolute column index
    TdxTreeListNode* Node = nullptr;
    int Row = -1;  // among the rows shown, from the top one
    int FooterIndex = -1;
    TdxTreeListHitTest HitTest = htOutside;
};

// True when [a1, a2] and [b1, b2] share a point.
inline bool RangesOverlap(int a1, int a2, int b1, int b2) noexcept {
    return (a1 >= b1 && a1 <= b2) || (a2 >= b1 && a2 <= b2) || (a1 < b1 && b2 < a2);
}

#pragma once
// The first row a list shows after a scroll-bar message: one row for the arrows, `page` rows
// for a click beside the thumb, the thumb's own position, the top or the last row. The caller
// clamps the answer; an unknown code leaves `top` as it is.

#include <algorithm>

#include "platform/gui/Messages.h"

inline int ScrollTargetRow(const TWMScroll& s, int top, int page, int last) {
    switch (s.ScrollCode()) {
    case SB_LINEUP: return top - 1;
    case SB_LINEDOWN: return top + 1;
    case SB_PAGEUP: return top - std::max(1, page);
    case SB_PAGEDOWN: return top + std::max(1, page);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return s.Pos();
    case SB_TOP: return 0;
    case SB_BOTTOM: return last;
    default: return top;
    }
}

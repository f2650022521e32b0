#pragma once
// The rows of a designer dock that hold no shown bar, by their position: a dock never keeps an
// empty row, whether a bar was dragged away or a stored layout had one.

#include <vector>

#include "report/designer/frxDock.h"

namespace testsupport {

inline std::vector<int> EmptyDockRows(TfrxDock* dock) {
    std::vector<int> empty;
    // Rows lie from the dock's top (left) edge down in a top (left) dock, and from its
    // bottom (right) edge up in a bottom (right) one; the extent is rows x RowSize + 1.
    const int origin = dock->GetAlign() == alTop || dock->GetAlign() == alLeft ? 0 : 1;
    for (int p = origin; p + dock->RowSize <= dock->Extent() - 1 + origin; p += dock->RowSize) {
        bool held = false;
        for (int i = 0; i < dock->ControlCount(); ++i) {
            TControl* k = dock->Controls(i);
            const int at = dock->IsHorizontal() ? k->GetTop() : k->GetLeft();
            const int size = dock->IsHorizontal() ? k->GetHeight() : k->GetWidth();
            held = held || (k->GetVisible() && at < p + dock->RowSize && p < at + size);
        }
        if (!held) empty.push_back(p);
    }
    return empty;
}

}  // namespace testsupport

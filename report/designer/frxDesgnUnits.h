#pragma once
// The designer's measuring units: what each of the four units shows and which grid and
// default sizes it brings. Object geometry stays in page pixels (96 to the inch); units only
// change what is shown, the grid steps and the sizes of new objects and bands.

#include "report/designer/frxDesgnWorkspace.h"

struct TfrxUnitsRow {
    const char* NameKey;  // the text key of the units panel
    TfrxGridType GridType;
    double FactorX, FactorY;  // page pixels -> units
    double BandHeight;  // of a new band, page pixels
    double DefaultWidth, DefaultHeight;  // of a new object, page pixels
};

// Units 0 centimetres, 1 inches, 2 pixels, 3 characters; anything else is taken as 0.
const TfrxUnitsRow& frxUnitsRow(int units);

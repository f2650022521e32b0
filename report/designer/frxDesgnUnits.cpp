// The measuring units' table: names, grid kinds, factors and the sizes of new objects.

#include "report/designer/frxDesgnUnits.h"

const TfrxUnitsRow& frxUnitsRow(int units) {
    static const TfrxUnitsRow kRows[] = {
        {"dsCm", gtCm, 2.54 / 96, 2.54 / 96, 22.67718, 94.48825, 18.89765},
        {"dsInch", gtInch, 1.0 / 96, 1.0 / 96, 28.8, 96, 19.2},
        {"dsPix", gtPixels, 1, 1, 20, 80, 16},
        {"dsChars", gtChar, 1 / 9.6, 1.0 / 17, 17, 96, 17},
    };
    // Sound: a stored units value out of range reads as centimetres instead of past the table.
    return kRows[units >= 0 && units < 4 ? units : 0];
}

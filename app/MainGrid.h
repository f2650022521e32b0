#pragma once
// The main window's list of cards: the grid and its six columns as the main window sets them up.
// The grid benchmarks build the same list through it, so what they time is what the window shows.

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxGrClms.h"
#include "platform/gui/Forms.h"

struct TMainGridColumns {
    TdxDBGridMaskColumn* SkolniRok = nullptr;
    TdxDBGridMaskColumn* Trida = nullptr;
    TdxDBGridMaskColumn* Rocnik = nullptr;
    TdxDBGridMaskColumn* Jmeno = nullptr;
    TdxDBGridMaskColumn* Ucitel = nullptr;
    TdxDBGridMemoColumn* VzdelProgram = nullptr;
};

// Adds the list, named "dxDBGrid1", filling the rest of parent, with its columns, inside the
// loading bracket l. Its data source and events are the caller's.
TdxDBGrid* AddMainGrid(TFormLoader& l, TWinControl* parent, TMainGridColumns& columns);

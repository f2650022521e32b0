#pragma once
// The data band editor: binds a data band to one of the report's datasets, to a single row
// ("single line"), or to nothing. Entry 0 is "not assigned", entry 1 the single row, the
// datasets follow sorted by name.

#include "platform/gui/Forms.h"

class TButton;
class TListBox;
class TfrxDataBand;

class TfrxDataBandEditorForm : public TForm {
    KAROMIL_CLASS(TfrxDataBandEditorForm, TForm)
public:
    explicit TfrxDataBandEditorForm(TComponent* owner);

    TListBox* DatasetsLB;
    TButton *OkB, *CancelB;
    TfrxDataBand* DataBand = nullptr;  // set by the caller

    // Lists the entries and selects the band's (on show).
    void FillList();
    // Writes the selected entry into the band: dataset first, then the row count (on OK).
    void Apply();
};

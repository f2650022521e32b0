#include "app/MainGrid.h"

#include "grid/dbgrid/dxDBGridFilter.h"

TdxDBGrid* AddMainGrid(TFormLoader& l, TWinControl* parent, TMainGridColumns& columns) {
    // Every record loaded, keyed on ID, whole rows selected; the focused row is the table's
    // current record both ways.
    TdxDBGrid* grid = l.Add<TdxDBGrid>("dxDBGrid1", parent);
    grid->SetAlign(alClient);
    grid->SetKeyField("ID");
    grid->GetBands()->Add();
    grid->SetDefaultLayout(true);
    grid->SetHeaderPanelRowCount(1);
    grid->SummarySeparator = ", ";
    grid->SetOptionsDB(dxSet({edgoCancelOnExit, edgoCanNavigation, edgoConfirmDelete, edgoLoadAllRecords,
        edgoSmartRefresh, edgoSmartReload, edgoUseBookmarks}));
    grid->SetOptionsView(dxSet({edgoBandHeaderWidth, edgoHotTrack, edgoRowSelect, edgoUseBitmap}));
    // The filter is on with no conditions (every card passes) so that a class or a year chosen
    // from a header's drop-down narrows the list at once.
    grid->GetFilter()->SetActive(true);
    grid->SetParentFont(false);
    grid->GetFont()->SetName("MS Sans Serif");
    grid->GetFont()->SetHeight(-17);
    for (TFont* f : {grid->GetBandFont(), grid->GetHeaderFont(), grid->GetPreviewFont()}) {
        f->SetName("MS Sans Serif");
        f->SetHeight(-11);
    }
    grid->GetPreviewFont()->SetColor(clBlue);
    auto column = [&](auto* c, const char* field, const char* caption, int width) {
        c->SetParentComponent(grid);
        c->SetCaption(caption);
        c->SetWidth(width);
        c->SetBandIndex(0);
        c->SetRowIndex(0);
        c->SetFieldName(field);
        return c;
    };
    // The stored widths, but where the metric-compatible fonts here cut a caption or a typical
    // value: a school year "2024/2025" needs 94 px of the 17 px font (stored 90), "Ročník"
    // 37 px of the 11 px header font beside the filter's drop-down button and a sort arrow
    // (stored 38), a teacher "Procházková" 106 px (stored 86). The class, whose values are a
    // few characters, gives what they gain; the six columns still fit the window's 1024 px.
    columns.SkolniRok = column(l.Add<TdxDBGridMaskColumn>("dxDBGrid1SkolniRok"), "SkolniRok", "Školní rok", 100);
    columns.Trida = column(l.Add<TdxDBGridMaskColumn>("dxDBGrid1Trida"), "Trida", "Třída", 79);
    columns.Rocnik = column(l.Add<TdxDBGridMaskColumn>("dxDBGrid1Rocnik"), "Rocnik", "Ročník", 74);
    columns.Jmeno = column(l.Add<TdxDBGridMaskColumn>("dxDBGrid1Jmeno"), "Jmeno", "Jméno", 290);
    columns.Ucitel = column(l.Add<TdxDBGridMaskColumn>("dxDBGrid1Ucitel"), "Ucitel", "Učitel", 114);
    columns.VzdelProgram = column(
        l.Add<TdxDBGridMemoColumn>("dxDBGrid1Column6"), "VzdelProgram", "Vzdělávací program", 359);
    columns.VzdelProgram->GetFont()->SetName("Arial");
    columns.VzdelProgram->GetFont()->SetHeight(-17);
    return grid;
}

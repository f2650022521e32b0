#pragma once
// The main window's grid as the program shows it, for the grid benchmarks: a 1024 x 600 window
// with the two panels above the list (banner 95 px, buttons 60 px) and the list filling the rest,
// made by the main window's own routine (app/MainGrid.h: load-all keyed on ID, smart refresh and
// reload, bookmarks, whole rows, hot tracking, the filter on with no conditions, its fonts and
// its six columns), built inside the same loading bracket and shown.

#include <memory>
#include <string>

#include "app/Colors.h"
#include "app/MainGrid.h"
#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxGrClms.h"
#include "platform/db/DB.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"
#include "tests/grid/dbgrid/HeaderPoint.h"

namespace benchgrid {

struct TMainGridWindow {
    std::unique_ptr<TForm> Form;
    TDataSource* Source = nullptr;
    TdxDBGrid* Grid = nullptr;
    TdxDBGridMaskColumn *SkolniRok = nullptr, *Trida = nullptr, *Rocnik = nullptr, *Jmeno = nullptr, *Ucitel = nullptr;
    TdxDBGridMemoColumn* VzdelProgram = nullptr;

    // The window over dataset (which the grid loads at once when it is open), shown and painted.
    explicit TMainGridWindow(TDataSet* dataset, bool show = true) {
        TestKit::EnsureApplication();
        dxDBGridStartup();
        Form = std::make_unique<TForm>(nullptr);
        TForm* form = Form.get();
        {
            TFormLoader l(form);
            form->SetBounds(0, 0, 1024, 600);
            form->SetColor(clAppWindow);
            form->GetFont()->SetName("Arial");
            form->GetFont()->SetHeight(-17);
            for (auto [name, height] : {std::pair{"Panel2", 95}, std::pair{"Panel3", 60}}) {
                TPanel* p = l.Add<TPanel>(name, form);
                p->SetAlign(alTop);
                p->SetHeight(height);
                p->SetColor(clAppWindow);
                p->SetBevelOuter(bvNone);
            }
            Source = l.Add<TDataSource>("DSVys");
            TMainGridColumns columns;
            Grid = AddMainGrid(l, form, columns);
            Grid->SetDataSource(Source);
            SkolniRok = columns.SkolniRok;
            Trida = columns.Trida;
            Rocnik = columns.Rocnik;
            Jmeno = columns.Jmeno;
            Ucitel = columns.Ucitel;
            VzdelProgram = columns.VzdelProgram;
            l.Finish();
        }
        Source->SetDataSet(dataset);
        if (show) {
            Form->Show();
            TestKit::ProcessEvents();
        }
    }

    // The middle of a column's header, where a click sorts by it.
    TPoint HeaderOf(TdxTreeListColumn* column) { return gridpoints::HeaderMiddle(Grid, column); }
};

}  // namespace benchgrid

#pragma once
// The main window's grid as the program shows it, for the grid benchmarks: a 1024 x 600 window
// with the two panels above the list (banner 95 px, buttons 60 px) and a TdxDBGrid filling the
// rest, set up as app/UFMain.cpp sets up dxDBGrid1 (load-all keyed on ID, smart refresh and
// reload, bookmarks, whole rows, hot tracking, the filter on with no conditions, its fonts and
// its six columns), built inside the same loading bracket and shown. Keep it in step with
// UFMain.cpp.

#include <memory>
#include <string>

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxDBGridFilter.h"
#include "grid/dbgrid/dxGrClms.h"
#include "platform/db/DB.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"

namespace benchgrid {

inline constexpr TColor clMainWindow = 0x0084E77E;  // the main window's light green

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
            form->SetColor(clMainWindow);
            form->GetFont()->SetName("Arial");
            form->GetFont()->SetHeight(-17);
            for (auto [name, height] : {std::pair{"Panel2", 95}, std::pair{"Panel3", 60}}) {
                TPanel* p = l.Add<TPanel>(name, form);
                p->SetAlign(alTop);
                p->SetHeight(height);
                p->SetColor(clMainWindow);
                p->SetBevelOuter(bvNone);
            }
            Source = l.Add<TDataSource>("DSVys");
            Grid = l.Add<TdxDBGrid>("dxDBGrid1", form);
            Grid->SetAlign(alClient);
            Grid->SetKeyField("ID");
            Grid->GetBands()->Add();
            Grid->SetDefaultLayout(true);
            Grid->SetHeaderPanelRowCount(1);
            Grid->SummarySeparator = ", ";
            Grid->SetOptionsDB(dxSet({edgoCancelOnExit, edgoCanNavigation, edgoConfirmDelete, edgoLoadAllRecords,
                edgoSmartRefresh, edgoSmartReload, edgoUseBookmarks}));
            Grid->SetOptionsView(dxSet({edgoBandHeaderWidth, edgoHotTrack, edgoRowSelect, edgoUseBitmap}));
            Grid->GetFilter()->SetActive(true);
            Grid->SetParentFont(false);
            Grid->GetFont()->SetName("MS Sans Serif");
            Grid->GetFont()->SetHeight(-17);
            for (TFont* f : {Grid->GetBandFont(), Grid->GetHeaderFont(), Grid->GetPreviewFont()}) {
                f->SetName("MS Sans Serif");
                f->SetHeight(-11);
            }
            Grid->GetPreviewFont()->SetColor(clBlue);
            Grid->SetDataSource(Source);
            auto column = [&](auto* c, const char* field, const char* caption, int width) {
                c->SetParentComponent(Grid);
                c->SetCaption(caption);
                c->SetWidth(width);
                c->SetBandIndex(0);
                c->SetRowIndex(0);
                c->SetFieldName(field);
                return c;
            };
            SkolniRok = column(l.Add<TdxDBGridMaskColumn>("dxDBGrid1SkolniRok"), "SkolniRok", "Školní rok", 100);
            Trida = column(l.Add<TdxDBGridMaskColumn>("dxDBGrid1Trida"), "Trida", "Třída", 119);
            Rocnik = column(l.Add<TdxDBGridMaskColumn>("dxDBGrid1Rocnik"), "Rocnik", "Ročník", 62);
            Jmeno = column(l.Add<TdxDBGridMaskColumn>("dxDBGrid1Jmeno"), "Jmeno", "Jméno", 290);
            Ucitel = column(l.Add<TdxDBGridMaskColumn>("dxDBGrid1Ucitel"), "Ucitel", "Učitel", 86);
            VzdelProgram = column(
                l.Add<TdxDBGridMemoColumn>("dxDBGrid1Column6"), "VzdelProgram", "Vzdělávací program", 359);
            VzdelProgram->GetFont()->SetName("Arial");
            VzdelProgram->GetFont()->SetHeight(-17);
            l.Finish();
        }
        Source->SetDataSet(dataset);
        if (show) {
            Form->Show();
            TestKit::ProcessEvents();
        }
    }

    // The middle of a column's header, where a click sorts by it.
    TPoint HeaderOf(TdxTreeListColumn* column) {
        TdxTreeListDrawInfo info;
        Grid->CalcDrawInfo(info);
        TPoint p{0, 0};
        for (const auto& h : info.Headers)
            if (h.AbsoluteIndex == column->GetIndex())
                p = TPoint{(h.Rect.Left + h.Rect.Right) / 2, (h.Rect.Top + h.Rect.Bottom) / 2};
        TCustomdxTreeList::FreeDrawInfo(info);
        return p;
    }
};

}  // namespace benchgrid

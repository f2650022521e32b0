/*
 * Builds a report's prepared pages from its template. InitRun resets the engine and arranges each
 * page's bands into group, header and master/detail trees. Run then shows the dialog pages and
 * calls RunReportPages, which walks the report, page and band datasets and sends each band through
 * ShowBand, OutputBand and PrepareBand into PreviewPages. Page and column breaks come from
 * FreeSpace, NewColumn, NewPage, SplitBand and keep blocks; a keep block cuts objects that are
 * already written and pastes them on the next page. FHeaderList holds the bands to reprint on each
 * new page, and FAggregates is reset or rolled back together with the bands; with double pass, the
 * first pass only counts pages into TotalPages and is discarded.
 */
#include "report/core/frxEngine.h"
#include "report/core/frxEnginePrivate.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

#include "platform/gui/Application.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxAggregate.h"
#include "report/core/frxBands.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxDialogForm.h"
#include "report/core/frxDialogPage.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxOptions.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxRes.h"
#include "report/core/frxText.h"
#include "report/core/frxView.h"

KAROMIL_IMPLEMENT_CLASS(TfrxEngine, TfrxCustomEngine)

namespace {

using frx_engine::IsKind;
using frx_engine::kEpsilon;

// Unchecked cast: the list must hold only bands, as HorizontalBands, VerticalBands and SubBands
// do.
TfrxBand* BandAt(TList* list, int i) { return static_cast<TfrxBand*>(list->Items(i)); }

// Band objects are looked at several times per row: the class table answers without the cost
// of a dynamic cast.
TfrxReportComponent* ObjectAt(TfrxComponent* parent, int i) {
    // Returns null for children that are not report components, and every caller skips those.
    TfrxComponent* c = parent->Child(i);
    return c->InheritsFrom(TfrxReportComponent::StaticClass()) ? static_cast<TfrxReportComponent*>(c) : nullptr;
}

// Null both for bands that are not data bands and for data bands without a dataset; BuildBandTree
// uses this to decide whether a band joins a masters or SubBands list.
TfrxDataSet* DataSetOf(TfrxBand* band) {
    auto* data = frxAs<TfrxDataBand>(band);
    return data ? data->GetDataSet() : nullptr;
}


// Message format used by OutputPreparedBand when a band does not fit even on a fresh page; %s
// receives the band's name.
const char* const kBandDoesNotFit = "Pruh %s se nevejde na stránku";

}  // namespace

// Removes only the first entry that holds the band. A null band does nothing, so callers can pass
// band->Header without checking it.
void TfrxHeaderList::RemoveItem(TfrxBand* band) {
    if (!band) return;
    auto it = std::find_if(
        FItems.begin(), FItems.end(), [band](const TfrxHeaderListItem& i) { return i.Band == band; });
    if (it != FItems.end()) FItems.erase(it);
}

// --- the engine's base, where it asks the report --------------------------------------------

bool TfrxCustomEngine::GetDoublePass() const { return Report && Report->GetEngineOptions()->DoublePass; }

// Only raises the flag. The row loops in RunReportPages, RunPage and RunDataBands test Terminated
// between rows, so output stops at the next check.
void TfrxCustomEngine::StopReport() {
    if (Report) Report->SetTerminated(true);
}

// The caller owns the engine it gets back.
std::unique_ptr<TfrxCustomEngine> frxCreateEngine(TfrxReport* report) { return std::make_unique<TfrxEngine>(report); }

TfrxEngine::TfrxEngine(TfrxReport* report)
    : TfrxCustomEngine(report), FAggregates(std::make_unique<TfrxAggregateList>(report)) {}

TfrxEngine::~TfrxEngine() = default;

// --- the run --------------------------------------------------------------------------------

bool TfrxEngine::Run() {
    bool result = false;
    // Registered before InitRun, so datasets are finalized and the preview finished even when
    // InitRun reports errors or anything below throws.
    auto done = OnScopeExit([this] { DoneRun(); });
    // A false InitRun means ErrorList has entries; OnStartReport is then never fired.
    if (!InitRun()) return false;
    Report->DataSets()->Initialize();
    Report->DoNotifyEvent(Report, Report->OnStartReport);
    // A dialog closed with Cancel ends the run without pages, but OnStopReport still fires; the
    // result stays false.
    if (!RunDialogPages()) {
        Report->DoNotifyEvent(Report, Report->OnStopReport);
        return false;
    }
    // The stop event is a script's and may fail itself: it runs in the open after a good run,
    // so its error is reported, and from a guard after a failed one, where the run's error is
    // the one to report (a second exception while unwinding would end the program).
    TryFinally(
        [&] {
            // On a double pass the first pass is not final; FinalPass turns true only before the
            // second RunReportPages.
            FinalPass = !GetDoublePass();
            TotalPages = 0;
            PreviewPages->BeginPass();
            // A run that fails leaves none of its pages behind: half a report must not look like
            // a finished one in the preview or on paper.
            try {
                RunReportPages();
                if (GetDoublePass() && !Report->Terminated) {
                    // The first pass counts the pages. For example, 12 first-pass pages give
                    // TotalPages 12 to the final pass, and only then are those pages dropped.
                    TotalPages = PreviewPages->GetCount();
                    PreviewPages->ClearFirstPassPages();
                    // Aggregates are reset so the final pass does not add the first pass's values
                    // again.
                    FAggregates->ResetAll();
                    FinalPass = true;
                    RunReportPages();
                }
            } catch (...) {
                PreviewPages->ClearFirstPassPages();
                throw;
            }
            // Set only when no exception escaped; a run stopped through Terminated still counts as
            // good.
            result = true;
        },
        [this] { Report->DoNotifyEvent(Report, Report->OnStopReport); });
    return result;
}

// Resets every piece of per-run state, so the same engine can run again.
bool TfrxEngine::InitRun() {
    PreviewPages->Initialize();
    StartDate = Date();
    StartTime = Time();
    Running = true;
    FKeeping = false;
    FKeepBand = nullptr;
    CurVColumn = 0;
    FOutputTo = nullptr;
    FVHost = nullptr;
    FVMarks.clear();
    FVHeaderList.clear();
    FSubreportPath.clear();
    FPageStarting = false;
    FVPageSegment = 0;
    FAggregates->Clear();
    FHeaderList.Clear();
    for (int i = 0; i < Report->GetPageCount(); ++i) {
        TfrxComponent* p = Report->GetPageAt(i);
        if (auto* page = frxAs<TfrxReportPage>(p)) {
            FPage = page;
            PreviewPages->AddSourcePage(page);
            // Horizontal bands are arranged first: with vertical false, BuildBandTree also moves
            // objects into the vertical bands before the vertical tree is built.
            BuildBandTree(page, false);
            BuildBandTree(page, true);
            // Registered after the trees are built, because it is given the page's masters lists.
            FAggregates->AddPageAggregates(page, page->HorizontalBands(), page->VerticalBands());
        } else if (auto* dialog = frxAs<TfrxDialogPage>(p)) {
            dialog->InitDialog();
        }
    }
    // One dataset used at two levels would be rewound by the inner loop (First) while the outer
    // loop is still walking it, so these combinations are reported as errors.
    TfrxDataSet* reportData = Report->GetDataSet();
    for (int i = 0; i < Report->GetPageCount(); ++i) {
        auto* page = frxAs<TfrxReportPage>(Report->GetPageAt(i));
        if (!page) continue;
        if (reportData && reportData == page->GetDataSet()) {
            Report->ErrorList->Add("Cannot use the same dataset for Report.DataSet and Page.DataSet");
            // After the first page that has a conflict, no further pages are checked; the
            // band-level breaks below only leave the band loop of that page.
            break;
        }
        TList* masters = page->HorizontalBands();
        for (int j = 0; j < masters->Count(); ++j) {
            TfrxDataSet* ds = DataSetOf(BandAt(masters, j));
            if (reportData && ds == reportData) {
                Report->ErrorList->Add("Cannot use the same dataset for Report.DataSet and Band.DataSet");
                break;
            }
            if (page->GetDataSet() && ds == page->GetDataSet()) {
                Report->ErrorList->Add("Cannot use the same dataset for Page.DataSet and Band.DataSet");
                break;
            }
        }
    }
    // Counts every entry in ErrorList, including those BuildBandTree added for unconnected or
    // misplaced bands, so any of them stops the run.
    return Report->ErrorList->Count() == 0;
}

// Reached only through the guard in Run, on every exit path.
void TfrxEngine::DoneRun() {
    Report->DataSets()->Finalize();
    PreviewPages->Finish();
    Running = false;
}

// Dialogs are shown in page order. Hidden dialogs and dialogs without controls are skipped, and
// the first Cancel stops before any later dialog is shown.
bool TfrxEngine::RunDialogPages() {
    for (int i = 0; i < Report->GetPageCount(); ++i) {
        auto* page = frxAs<TfrxDialogPage>(Report->GetPageAt(i));
        if (!page || !page->GetVisible()) continue;
        // The border style is applied before the control check, so it is also set on forms that
        // are then skipped.
        page->Form()->SetBorderStyle(page->BorderStyle);
        if (page->Form()->ControlCount() == 0) continue;
        if (page->ShowModal() == mrCancel) return false;
    }
    return true;
}

// FReportStart stays true only until the first visible page has run, so StartPage records
// ReportFirstPage once per pass, even when the report dataset repeats all pages.
void TfrxEngine::RunReportPages() {
    FReportStart = true;
    auto runPages = [this] {
        for (int i = 0; i < Report->GetPageCount(); ++i) {
            auto* page = frxAs<TfrxReportPage>(Report->GetPageAt(i));
            // Subreport pages run only from the subreport objects that place them, never on their
            // own.
            if (!page || !page->GetVisible() || page->IsSubreportPage()) continue;
            RunPage(page);
            if (Report->Terminated) return;
            FReportStart = false;
        }
    };
    // With a report dataset every page runs once per record; an empty dataset yields no pages at
    // all.
    if (TfrxDataSet* ds = Report->GetDataSet()) {
        ds->First();
        while (!ds->Eof() && !Report->Terminated) {
            runPages();
            ds->Next();
        }
    } else {
        runPages();
    }
}

// FRowPending makes StartKeep ignore keep requests until RunDataBands has handled the first row of
// a band.
void TfrxEngine::RunPage(TfrxReportPage* page) {
    // A subreport's page runs only its data, on the pages (and with the headers and footers)
    // of the page that holds the subreport.
    if (page->IsSubreportPage()) {
        RunDataBands(page);
        return;
    }
    FPage = page;
    FRowPending = true;
    Report->DoNotifyEvent(page, page->OnBeforePrint);
    // Each record of the page dataset gets its own page body, and with it a new StartPage. The
    // before-print and after-print events fire even when the dataset is empty.
    if (TfrxDataSet* ds = page->GetDataSet()) {
        ds->First();
        while (!ds->Eof() && !Report->Terminated) {
            RunPageBody(page);
            ds->Next();
        }
    } else {
        RunPageBody(page);
    }
    Report->DoNotifyEvent(page, page->OnAfterPrint);
}

void TfrxEngine::RunPageBody(TfrxReportPage* page) {
    // When nothing would print and PrintIfEmpty is off, the page body is skipped entirely: no
    // page, title or summary is written.
    if (!HasDetailRows(page, Report->GetEngineOptions()->PrintIfEmpty)) return;
    StartPage();
    ShowPageObjects(page);
    // A report-level manual build handler takes precedence, then the page's script event; only
    // when neither exists does the default band loop run.
    if (Report->OnManualBuild) Report->OnManualBuild(page);
    else if (!Trim(page->OnManualBuild).empty()) Report->DoNotifyEvent(page, page->OnManualBuild);
    else RunDataBands(page);
    ShowBandByClass(TfrxReportSummary::StaticClass());
    // FLastPage is true only around EndPage, so ShowFooter can drop a page footer whose
    // PrintOnLastPage is off.
    FLastPage = true;
    EndPage();
    FLastPage = false;
}

void TfrxEngine::ShowPageObjects(TfrxReportPage* page) {
    // The page's loose objects travel in a band that is not their parent.
    auto band = std::make_unique<TfrxNullBand>(nullptr);
    // Sound: the objects are only lent; they go back on every path, also when an expression or
    // event of theirs fails, since the band frees what its list still holds when it dies and
    // the page would then keep freed objects.
    auto giveBack = OnScopeExit([&band] { band->Objects()->Clear(); });
    // Bands are left out; only the page's other children are lent to the band.
    for (int i = 0; i < page->ChildCount(); ++i)
        if (!IsKind<TfrxBand>(page->Child(i))) band->Objects()->Add(page->Child(i));
    // Left out on purpose: a page without loose objects writes no empty band. It would show
    // nothing, yet stand in the prepared pages, in saved prepared reports and in every export
    // as a band with no objects.
    if (band->Objects()->Count() > 0) ShowBand(band.get());
}

// Tells whether a page or band has anything to print. A master row counts only if its details
// (recursively) have a row, or if the band's PrintIfDetailEmpty allows it to print without one.
// For example, a master with one detail whose dataset is empty and PrintIfDetailEmpty off gives
// false, so RunDataBands skips that master row. This moves the detail datasets' cursors and fires
// OnMasterDetail; StartDataLoop rewinds them afterwards.
bool TfrxEngine::HasDetailRows(TfrxComponent* owner, bool printIfEmpty) {
    if (printIfEmpty) return true;
    TList* details = nullptr;
    bool result = false;
    if (auto* page = frxAs<TfrxReportPage>(owner)) {
        details = page->HorizontalBands();
    } else if (auto* band = frxAs<TfrxBand>(owner)) {
        details = band->SubBands();
        // A band without sub-bands has nothing to wait for, so it counts as having rows.
        result = details->Count() == 0;
    }
    if (!details) return result;
    for (int i = 0; i < details->Count(); ++i) {
        auto* band = frxAs<TfrxDataBand>(BandAt(details, i));
        if (!band || !band->GetDataSet()) continue;
        Report->DoNotifyEvent(band, band->OnMasterDetail);
        TfrxDataSet* ds = band->GetDataSet();
        ds->First();
        while (!ds->Eof()) {
            if (HasDetailRows(band, band->PrintIfDetailEmpty)) {
                result = true;
                break;
            }
            ds->Next();
        }
    }
    return result;
}

void TfrxEngine::RunDataBands(TfrxComponent* owner) {
    // The preview and the progress window stay live (and their Cancel heard) with events
    // handled every 20 ms; handling them at every row of a long list cost more than the row.
    const auto now = std::chrono::steady_clock::now();
    if (now - FLastEvents >= std::chrono::milliseconds(20)) {
        FLastEvents = now;
        Application->ProcessMessages();
    }
    if (Report->Terminated) return;
    TList* bands = nullptr;
    if (auto* page = frxAs<TfrxReportPage>(owner)) bands = page->HorizontalBands();
    else if (auto* band = frxAs<TfrxBand>(owner)) bands = band->SubBands();
    if (!bands) return;
    // rowTop is where the current row began; AdvanceColumn and CheckGroupBreak bring CurY back to
    // it or cut columns from it.
    double rowTop = CurY;
    for (int b = 0; b < bands->Count(); ++b) {
        auto* band = frxAs<TfrxDataBand>(BandAt(bands, b));
        if (!band || !band->GetDataSet()) continue;
        // Rewinds the dataset and restarts the counters, which happens again for every master row
        // when this is a detail band.
        TfrxDataSet* ds = StartDataLoop(band);
        bool first = true;
        int cutPosition = 0, footerPosition = 0;
        while (!ds->Eof()) {
            // Rows whose details are empty are skipped, but the loop still advances past them.
            if (HasDetailRows(band, band->PrintIfDetailEmpty)) {
                if (first) {
                    if (band->KeepTogether) StartKeep(band, 0);
                    // StartKeep does nothing while a keep is already open, so with KeepTogether
                    // and KeepHeader both set, the header and rows share one block.
                    if (band->KeepHeader && band->Header) StartKeep(band, 0);
                    if (band->Header) {
                        ShowBand(band->Header);
                        AddReprintHeader(band->Header);
                    }
                } else if (!band->Group && band->KeepTogether) {
                    StartKeep(band, 0);
                }
                if (band->Group) {
                    // The first row opens every group level; later rows only reopen the levels
                    // whose condition changed.
                    if (first) ShowGroupHeaders(band->Group, 0, true);
                    else CheckGroupBreak(band, band->Group, cutPosition, rowTop);
                }
                // Taken again on every row, so a KeepFooter block starts at the last row, and that
                // row moves with the footer to a new page.
                if (band->KeepFooter) footerPosition = PreviewPages->GetCurPosition();
                // The start of each line of columns, which AdvanceColumn cuts from when the line
                // does not fit.
                if (band->Columns > 1 && band->CurrentColumn == 1) cutPosition = PreviewPages->GetCurPosition();
                rowTop = CurY;
                CurLineNo = band->LineN;
                CurLineNoThrough = band->LineThrough;
                ShowBand(band);
                NotifyRow(band);
                // Ends the header's keep after the first row, so a header is never left alone at
                // the bottom of a page.
                if (first && band->KeepHeader && band->Header) EndKeep(band);
                ++band->LineN;
                ++band->LineThrough;
                AdvanceColumn(band, cutPosition, rowTop);
                // The outline entry is added before the details run, so their entries nest under
                // it; OutlineUp closes the level again.
                AddBandOutline(band);
                RunDataBands(band);
                OutlineUp(band);
                first = false;
            }
            // From here on keeps take effect: only the very first row of a page run can start
            // without one.
            FRowPending = false;
            if (band->FooterAfterEach) ShowBand(band->Footer);
            if (!band->Group && band->KeepTogether) EndKeep(band);
            ds->Next();
            // RowCount caps the rows. For example, with RowCount 3 the third row leaves LineN at
            // 4, and 3 < 4 ends the loop.
            if ((band->GetRowCount() != 0 && band->GetRowCount() < band->LineN) || Report->Terminated) break;
        }
        // Forcing the last column makes AdvanceColumn close the unfinished line of columns and put
        // CurY below its tallest column.
        band->SetCurrentColumn(band->Columns);
        AdvanceColumn(band, cutPosition, rowTop);
        // Headers were shown only if a row printed, so footers and reprint removal depend on that
        // too.
        if (!first) {
            if (band->Group) ShowGroupFooters(band->Group, 0);
            if (!band->FooterAfterEach) {
                if (band->KeepFooter) StartKeep(band, footerPosition);
                ShowBand(band->Footer);
                if (band->KeepFooter) EndKeep(band);
            }
            RemoveReprintHeader(band->Header);
            // A group's keep block spans the whole band run and closes only after its footers.
            if (band->Group && band->KeepTogether) EndKeep(band);
        }
        if (Report->Terminated) break;
        FRowPending = false;
    }
}

// The chain is the first group header's SubBands, outermost first, including that header itself.
// When not resetting, the opened level counts on and the next level's LineN drops to 0, so its own
// increment later in this loop makes it 1. For example, a break at level 0 of two levels takes g0
// from 2 to 3 and g1 from 0 to 1.
void TfrxEngine::ShowGroupHeaders(TfrxBand* group, int from, bool reset) {
    TList* chain = group->SubBands();
    for (int i = from; i < chain->Count(); ++i) {
        auto* g = static_cast<TfrxGroupHeader*>(chain->Items(i));
        if (reset) {
            g->LineN = 1;
            g->LineThrough = 1;
            ResetRepeatedValues(g);
        } else {
            ++g->LineN;
            ++g->LineThrough;
            if (i + 1 < chain->Count()) static_cast<TfrxBand*>(chain->Items(i + 1))->LineN = 0;
        }
        CurLineNo = g->LineN;
        CurLineNoThrough = g->LineThrough;
        Report->CurrentObjectName = g->GetName();
        // The condition value is stored for CheckGroupBreak to compare later rows against.
        g->ConditionValue = Report->Calc(g->Condition);
        if (g->KeepTogether) StartKeep(g, 0);
        ShowBand(g);
        // Vertical group headers go to the vertical reprint list and get no outline entry.
        if (g->Vertical) {
            AddVReprintHeader(g);
        } else {
            AddBandOutline(g);
            AddReprintHeader(g);
        }
    }
}

// Closes levels from the innermost down to `to`, the reverse of header order, so footers nest
// around their headers.
void TfrxEngine::ShowGroupFooters(TfrxBand* group, int to) {
    TList* chain = group->SubBands();
    for (int i = chain->Count() - 1; i >= to; --i) {
        auto* g = static_cast<TfrxGroupHeader*>(chain->Items(i));
        ShowBand(g->Footer);
        if (g->Vertical) {
            RemoveVReprintHeader(g);
        } else {
            OutlineUp(g);
            RemoveReprintHeader(g);
        }
        // EndKeep acts only when this header opened the current keep.
        if (g->KeepTogether) EndKeep(g);
    }
}

// Finds the outermost level whose condition changed; that level and all inner ones are closed and
// reopened, while outer levels stay open.
void TfrxEngine::CheckGroupBreak(TfrxDataBand* band, TfrxBand* group, int cutPosition, double rowTop) {
    TList* chain = group->SubBands();
    for (int i = 0; i < chain->Count(); ++i) {
        auto* g = static_cast<TfrxGroupHeader*>(chain->Items(i));
        Report->CurrentObjectName = g->GetName();
        if (Report->Calc(g->Condition) == g->ConditionValue) continue;
        band->SetCurrentColumn(band->Columns);
        // Sound: the columns of the closing row are cut from where that row began, so nothing
        // printed above it (headers, earlier rows) is moved with them.
        AdvanceColumn(band, cutPosition, rowTop);
        TfrxDataSet* ds = band->GetDataSet();
        bool moved = true;
        // Steps back so the footers' expressions and aggregates see the closing group's last
        // record, then Next returns to the new row.
        try {
            ds->Prior();
        } catch (const Exception&) {
            moved = false;  // the footers are then computed on the new group's first record
        }
        ShowGroupFooters(group, i);
        if (moved) ds->Next();
        ShowGroupHeaders(group, i, false);
        // Row numbering restarts for the new group, while LineThrough keeps counting across
        // groups.
        band->LineN = 1;
        ResetRepeatedValues(band);
        return;
    }
}

// The cursor, counters and column start again on every entry into a band's loop.
TfrxDataSet* TfrxEngine::StartDataLoop(TfrxDataBand* band) {
    TfrxDataSet* ds = band->GetDataSet();
    ds->First();
    band->LineN = 1;
    band->LineThrough = 1;
    band->SetCurrentColumn(1);
    ResetRepeatedValues(band);
    return ds;
}

// Only memo children lose their LastValue, so the first row after a reset is never compared with a
// value from before it.
void TfrxEngine::ResetRepeatedValues(TfrxBand* band) {
    for (int i = 0; i < band->ChildCount(); ++i)
        if (auto* memo = frxAs<TfrxCustomMemoView>(band->Child(i))) memo->LastValue = Variant::Null();
}

void TfrxEngine::NotifyRow(TfrxBand* band) {
    TList* list = NotifyList();
    for (int i = 0; i < list->Count(); ++i) static_cast<TfrxComponent*>(list->Items(i))->NotifyDataRow(band);
}

// A root-level entry at offset 0, added only when the page has outline text and the preview keeps
// an outline.
void TfrxEngine::AddPageOutline() {
    if (!FPage || FPage->OutlineText.empty() || !PreviewPages->Outline) return;
    PreviewPages->Outline->LevelRoot();
    PreviewPages->Outline->AddItem(Report->Calc(FPage->OutlineText).AsString(), 0);
}

// Called after ShowBand, so CurY is the band's bottom and CurY minus the height is its top. For
// example, a 40-high band ending at 300 gives an entry at 260.
void TfrxEngine::AddBandOutline(TfrxBand* band) {
    if (band->OutlineText.empty() || !PreviewPages->Outline) return;
    Report->CurrentObjectName = band->GetName();
    const std::string text = Report->Calc(band->OutlineText).AsString();
    PreviewPages->Outline->AddItem(text, int(std::lround(CurY - band->GetHeight())));
}

void TfrxEngine::OutlineUp(TfrxBand* band) {
    if (!band->OutlineText.empty() && PreviewPages->Outline) PreviewPages->Outline->LevelUp();
}

// Null when no page is current or the page has no band of that class.
TfrxBand* TfrxEngine::FindBand(TClass bandClass) const {
    return FPage ? frxAs<TfrxBand>(FPage->FindBand(bandClass)) : nullptr;
}

// --- the band tree --------------------------------------------------------------------------

void TfrxEngine::BuildBandTree(TfrxReportPage* page, bool vertical) {
    // Children are aligned first, so the positions that order the bands are final.
    page->AlignChildren();
    TList* masters = vertical ? page->VerticalBands() : page->HorizontalBands();
    masters->Clear();
    std::vector<TfrxBand*> list;
    for (int i = 0; i < page->ChildCount(); ++i) {
        auto* band = frxAs<TfrxBand>(page->Child(i));
        if (!band || band->Vertical != vertical) continue;
        band->HasVBands = false;
        if (!vertical) MoveObjectsIntoVerticalBands(page, band);
        BuildShiftTree(band);
        // Links are cleared so every run rebuilds them from scratch.
        band->SubBands()->Clear();
        band->Header = band->Footer = band->Group = nullptr;
        if (auto* data = frxAs<TfrxDataBand>(band))
            if (!data->GetDataSet() && data->GetRowCount() > 0) {
                data->SetDataSet(data->VirtualDataSet());
                data->VirtualDataSet()->Initialize();
            }
        const int n = band->GetBandTypeIndex();
        // Only bands with a type index from 4 to 13 are arranged here; bands of other types never
        // enter the list.
        if (n >= 4 && n <= 13) list.push_back(band);
    }
    // Ordered by position as numbers (negative and very large positions in their numeric
    // order). Of several bands at the same position (to the hundredth of a pixel) only the first
    // in page order takes part: stored templates keep alternative bands stacked that way.
    auto position = [vertical](TfrxBand* b) { return std::llround((vertical ? b->GetLeft() : b->GetTop()) * 100); };
    // The stable sort keeps page order among equal positions, so unique keeps the first of them in
    // page order.
    std::stable_sort(
        list.begin(), list.end(), [&position](TfrxBand* a, TfrxBand* b) { return position(a) < position(b); });
    list.erase(std::unique(list.begin(), list.end(),
                   [&position](TfrxBand* a, TfrxBand* b) { return position(a) == position(b); }),
        list.end());
    auto error = [this](const char* key, TfrxBand* band) {
        Report->ErrorList->Add(frxGetResources()->Get(key) + " " + band->GetName());
    };
    // Erases the first occurrence; the band must still be in the list.
    auto remove = [&list](TfrxBand* band) { list.erase(std::find(list.begin(), list.end(), band)); };

    // Groups: a run of group headers is one chain, attached to the next data band.
    std::vector<TfrxBand*> taken;
    // Consecutive group headers form one chain owned by the first of them; taken stops later
    // members from starting chains of their own. For example, GH1, GH2, Header, Master gives GH1
    // the SubBands GH1, GH2 and sets Master.Group to GH1.
    for (size_t i = 0; i < list.size(); ++i) {
        if (!IsKind<TfrxGroupHeader>(list[i]) || std::count(taken.begin(), taken.end(), list[i])) continue;
        TfrxBand* first = list[i];
        size_t j = i;
        while (j < list.size() && IsKind<TfrxGroupHeader>(list[j])) {
            first->SubBands()->Add(list[j]);
            taken.push_back(list[j]);
            ++j;
        }
        while (j < list.size() && !IsKind<TfrxDataBand>(list[j])) ++j;
        if (j < list.size()) list[j]->Group = first;
        else error("enUnconnGroup", first);
    }
    // Each group footer pairs with the nearest group header still before it, and both leave the
    // list. For example, in GH1 GH2 MD GF2 GF1, GF2 takes GH2 and then GF1 takes GH1. Scanning
    // then resumes where the header stood.
    for (size_t i = 0; i < list.size();) {
        if (!IsKind<TfrxGroupFooter>(list[i])) {
            ++i;
            continue;
        }
        TfrxBand* footer = list[i];
        int h = int(i) - 1;
        while (h >= 0 && !IsKind<TfrxGroupHeader>(list[size_t(h)])) --h;
        // A footer with no header before it stays in the list and is reported below.
        if (h < 0) {
            ++i;
            continue;
        }
        list[size_t(h)]->Footer = footer;
        remove(footer);
        remove(list[size_t(h)]);
        i = size_t(h);
    }
    // The remaining group headers are reached through the chains, so they leave the list; any
    // footer still here found no header.
    for (size_t i = 0; i < list.size();) {
        if (IsKind<TfrxGroupHeader>(list[i])) {
            list.erase(list.begin() + long(i));
        } else if (IsKind<TfrxGroupFooter>(list[i])) {
            error("enUnconnGFooter", list[i]);
            list.erase(list.begin() + long(i));
        } else {
            ++i;
        }
    }
    // Headers and footers next to their data band.
    for (size_t i = 0; i < list.size(); ++i) {
        if (!IsKind<TfrxDataBand>(list[i])) continue;
        TfrxBand* data = list[i];
        // Only a header directly before the data band and a footer directly after it attach; --i
        // keeps i on the data band after the erase.
        if (i > 0 && IsKind<TfrxHeader>(list[i - 1])) {
            data->Header = list[i - 1];
            list.erase(list.begin() + long(i - 1));
            --i;
        }
        if (i + 1 < list.size() && IsKind<TfrxFooter>(list[i + 1])) {
            data->Footer = list[i + 1];
            list.erase(list.begin() + long(i + 1));
        }
    }
    for (size_t i = 0; i < list.size();) {
        if (IsKind<TfrxHeader>(list[i]) || IsKind<TfrxFooter>(list[i])) {
            error("enUnconnHeader", list[i]);
            list.erase(list.begin() + long(i));
        } else {
            ++i;
        }
    }
    // Masters and their details, level by level.
    std::function<void(TfrxBand*, size_t)> collect = [&](TfrxBand* band, size_t from) {
        // This band type gets no details collected.
        if (IsKind<TfrxDataBand6>(band)) return;
        const int own = band->GetBandTypeIndex();
        size_t k = from;
        while (k < list.size()) {
            TfrxBand* entry = list[k];
            const int n = entry->GetBandTypeIndex();
            if (n == own + 1) {
                list.erase(list.begin() + long(k));
                // A detail without a dataset leaves the list but is not attached, so it and
                // anything it collects stay out of the run.
                if (DataSetOf(entry)) band->SubBands()->Add(entry);
                // After the erase, k already points at the entry that followed the detail.
                collect(entry, k);
            } else if (n <= own) {
                return;
            } else {
                ++k;
            }
        }
    };
    for (size_t i = 0; i < list.size();) {
        // Only master data bands start trees; entries before them stay and are reported as
        // misplaced.
        if (!IsKind<TfrxMasterData>(list[i])) {
            ++i;
            continue;
        }
        TfrxBand* master = list[i];
        list.erase(list.begin() + long(i));
        if (DataSetOf(master)) masters->Add(master);
        collect(master, i);
    }
    // Every band still listed fits none of the patterns above.
    for (TfrxBand* band : list) error("enBandPos", band);
}

// --- pages and columns ----------------------------------------------------------------------

int TfrxEngine::PageColumns() const { return FPage ? FPage->GetColumns() : 0; }

void TfrxEngine::StartPage() {
    // The reprint list is rebuilt for each page body. Title and page header enter in the order
    // TitleBeforeHeader sets, and null bands are skipped when shown.
    FHeaderList.Clear();
    TfrxBand* title = FindBand(TfrxReportTitle::StaticClass());
    TfrxBand* header = FindBand(TfrxPageHeader::StaticClass());
    if (FPage->TitleBeforeHeader) {
        FHeaderList.AddItem(title, 0, false);
        FHeaderList.AddItem(header, 0, false);
    } else {
        FHeaderList.AddItem(header, 0, false);
        FHeaderList.AddItem(title, 0, false);
    }
    FColumnFooter = FindBand(TfrxColumnFooter::StaticClass());
    FPageFooter = FindBand(TfrxPageFooter::StaticClass());
    // The printable area in pixels. For example, 297 mm paper with 10 mm margins at top and bottom
    // gives 277 × frxPixelsPerMM.
    PageHeight = FPage->GetPaperHeight() * frxPixelsPerMM - FPage->TopMargin * frxPixelsPerMM -
        FPage->BottomMargin * frxPixelsPerMM;
    PageWidth = FPage->GetPaperWidth() * frxPixelsPerMM - FPage->LeftMargin * frxPixelsPerMM -
        FPage->RightMargin * frxPixelsPerMM;
    CurX = 0;
    CurY = 0;
    CurColumn = 1;
    FLeftOffset = 0;
    FFirstPage = true;
    FLastPage = false;
    // PrintOnPreviousPage continues on the last prepared page at its last Y and shows only the
    // title, with no page header or overlay.
    if (PreviewPages->GetCount() > 0 && FPage->PrintOnPreviousPage) {
        PreviewPages->CurPageIndex = PreviewPages->GetCount() - 1;
        CurY = PreviewPages->GetLastY();
        ShowBandByClass(TfrxReportTitle::StaticClass());
    } else {
        AddPageWithHeaders();
    }
    if (FReportStart) PreviewPages->ReportFirstPage = PreviewPages->CurPageIndex;
    // Columns after the first restart at this height, below the page headers.
    FColumnStart = CurY;
    TfrxBand* columnHeader = FindBand(TfrxColumnHeader::StaticClass());
    ShowBand(columnHeader);
    if (columnHeader) FHeaderList.AddItem(columnHeader, 0, false);
    // The title is not reprinted: this drops it when it was shown directly on the previous page,
    // and AddPageWithHeaders clears the item itself otherwise.
    RemoveReprintHeader(title);
    if (PreviewPages->Outline) PreviewPages->Outline->LevelRoot();
    AddPageOutline();
}

void TfrxEngine::AddPageWithHeaders() {
    // While FPageStarting is true, a band that does not fit throws instead of breaking, because a
    // further page could not help it.
    TRollback<bool> starting(FPageStarting, true);
    PreviewPages->AddPage(FPage);
    CurY = 0;
    {
        // Sound: a page met again (vertical bands, subreports) keeps its one overlay.
        TRollback<bool> reprinting(FReprinting, true);
        ShowBandByClass(TfrxOverlay::StaticClass());
    }
    // The overlay must not push the headers down, so CurY returns to 0.
    CurY = 0;
    const double savedX = CurX;
    for (int i = 0; i < FHeaderList.Count(); ++i) {
        TfrxHeaderListItem& item = FHeaderList.Items(i);
        CurX = item.Left;
        TfrxBand* band = item.Band;
        if (!band) continue;
        if (auto* ph = frxAs<TfrxPageHeader>(band))
            if (FFirstPage && !ph->PrintOnFirstPage) continue;
        // Headers added inside a keep block are already among the cut objects that NewPage pastes,
        // so they are not shown twice.
        if (FKeeping && item.AddedInKeptBlock) continue;
        band->Overflow = true;
        // Reprinted bands show their own counters; the row's counters are put back afterwards.
        const int32_t line = CurLineNo, through = CurLineNoThrough;
        CurLineNo = band->LineN;
        CurLineNoThrough = band->LineThrough;
        FReprinting = true;
        // Cleared before showing, so a page break during the title's own output does not show it
        // again.
        if (IsKind<TfrxReportTitle>(band)) item.Band = nullptr;  // the title is shown once
        ShowBand(band);
        FReprinting = false;
        band->Overflow = false;
        CurLineNo = line;
        CurLineNoThrough = through;
    }
    CurX = savedX;
}

void TfrxEngine::AddReprintHeader(TfrxBand* band) {
    bool reprint = false;
    if (auto* h = frxAs<TfrxHeader>(band)) reprint = h->ReprintOnNewPage;
    else if (auto* g = frxAs<TfrxGroupHeader>(band)) reprint = g->ReprintOnNewPage;
    // Only headers and group headers with ReprintOnNewPage enter the list; the column offset and
    // the keep state are recorded with them.
    if (reprint) FHeaderList.AddItem(band, FLeftOffset, FKeeping);
}

void TfrxEngine::RemoveReprintHeader(TfrxBand* band) { FHeaderList.RemoveItem(band); }

void TfrxEngine::EndPage() {
    // On pages with several columns, the last column gets its footer and the next page starts
    // again in column 1.
    if (PageColumns() > 1) {
        ShowColumnFooter();
        CurX = FLeftOffset;
        CurColumn = 1;
        FColumnStart = 0;
    }
    // A column footer already written on this page is not written again, because ShowFooter checks
    // BandExists.
    if (FColumnFooter) ShowFooter(FColumnFooter);
    if (FPageFooter) {
        // The page footer sits at the bottom. For example, PageHeight 1000 and a footer 50 high
        // give a top of 950.
        CurY = PageHeight - FPageFooter->GetHeight();
        ShowFooter(FPageFooter);
    }
    FFirstPage = false;
}

// Footers are placed at CurY from the left edge, and their aggregates are reset after them,
// whether or not they were shown.
void TfrxEngine::ShowFooter(TfrxBand* band) {
    if (!band) return;
    PrepareBand(band);
    if (band->GetVisible()) {
        band->SetLeft(0);
        band->SetTop(CurY);
        bool drop = false;
        if (auto* pf = frxAs<TfrxPageFooter>(band))
            drop = (FFirstPage && !pf->PrintOnFirstPage) || (FLastPage && !pf->PrintOnLastPage);
        if (drop) {
            UnprepareBand(band);
            return;
        }
        if (!PreviewPages->BandExists(band)) WriteBand(band);
        CurY += band->GetHeight();
    }
    UnprepareBand(band);
    FAggregates->ResetBand(band);
}

void TfrxEngine::NewColumn() {
    // In the last column, or on a page with one or no columns, a new page follows instead.
    if (CurColumn >= PageColumns()) {
        NewPage();
        return;
    }
    ShowColumnFooter();
    StartColumn();
}

void TfrxEngine::StartColumn() {
    ++CurColumn;
    TStrings* positions = FPage->GetColumnPositions();
    // Column positions are millimetre strings. For example, the second column with position "95"
    // starts at x = 95 × frxPixelsPerMM.
    const double x = frxStrToFloat(positions->Strings(CurColumn - 1)) * frxPixelsPerMM;
    CurY = FColumnStart;
    for (int i = 0; i < FHeaderList.Count(); ++i) {
        TfrxHeaderListItem& item = FHeaderList.Items(i);
        TfrxBand* band = item.Band;
        if (!band) continue;
        CurX = item.Left + x;
        const bool pageHeader = IsKind<TfrxPageHeader>(band);
        // A page header is never written here; it only reserves its height, and only when the
        // column starts at the top.
        if (pageHeader && CurY != 0) continue;
        // The band and its child chain, as long as the band just shown is visible or says so.
        for (TfrxBand* b = band; b;) {
            b->Overflow = true;
            PrepareBand(b);
            const bool visible = b->GetVisible();
            if (visible) {
                b->SetLeft(CurX);
                b->SetTop(CurY);
                if (!pageHeader) WriteBand(b);
                CurY += b->GetHeight();
            }
            UnprepareBand(b);
            b->Overflow = false;
            if (!visible && !b->PrintChildIfInvisible) break;
            b = b->GetChild();
        }
    }
    CurX = FLeftOffset + x;
}

void TfrxEngine::ShowColumnFooter() {
    if (!FColumnFooter) return;
    PrepareBand(FColumnFooter);
    if (FColumnFooter->GetVisible()) {
        // The footer is placed in the current column, relative to the page's left offset.
        FColumnFooter->SetLeft(CurX - FLeftOffset);
        FColumnFooter->SetTop(CurY);
        WriteBand(FColumnFooter);
    }
    UnprepareBand(FColumnFooter);
    FAggregates->ResetBand(FColumnFooter);
}

void TfrxEngine::NewPage() {
    // An open keep block is cut from this page and pasted below the new page's headers, its
    // outline items are shifted to match, and CurY continues below it; the keep then ends.
    if (FKeeping) PreviewPages->CutObjects(FKeepPosition);
    EndPage();
    AddPageWithHeaders();
    if (FKeeping) {
        FAggregates->EndKeep();
        PreviewPages->PasteObjects(0, CurY);
        if (PreviewPages->Outline) PreviewPages->Outline->ShiftItems(FKeepOutline, int(std::lround(CurY)));
        CurY = PreviewPages->GetLastY();
    }
    FKeeping = false;
    FKeepBand = nullptr;
    AddPageOutline();
}

double TfrxEngine::FootersHeight() {
    // Only the column and page footers are reserved at the bottom.
    double h = 0;
    if (FColumnFooter) h += FColumnFooter->GetHeight();
    if (FPageFooter) h += FPageFooter->GetHeight();
    return h;
}

// For example, PageHeight 1000, footers 80 and CurY 900 leave 20.
double TfrxEngine::FreeSpace() { return PageHeight - FootersHeight() - CurY; }

// --- band output ----------------------------------------------------------------------------

void TfrxEngine::WriteBand(TfrxBand* band) { PreviewPages->AddObject(band); }

// A band and its child chain are shown as one; KeepChild keeps them together on one page. The data
// band's aggregates take its values after it is shown.
void TfrxEngine::ShowBand(TfrxBand* band) {
    if (!band) return;
    if (band->KeepChild) StartKeep(band, 0);
    OutputBand(band);
    if (TfrxBand* child = band->GetChild())
        if (band->GetVisible() || band->PrintChildIfInvisible) ShowBand(child);
    if (band->KeepChild) EndKeep(band);
    if (IsKind<TfrxDataBand>(band)) FAggregates->AddValue(band, 0);
}

void TfrxEngine::ShowBandByClass(TClass bandClass) { ShowBand(FindBand(bandClass)); }

void TfrxEngine::OutputBand(TfrxBand* band) {
    if (band->Vertical) {
        ShowVerticalBand(band);
        return;
    }
    // A host of vertical bands first runs them: their rows become copies of its objects.
    TfrxBand* vhost = nullptr;
    std::vector<int> vmarks;
    // Vertical bands run while the host is being prepared; the copies they make are written with
    // the host in OutputPreparedBand.
    if (band->HasVBands) {
        const double savedX = CurX;
        Report->CurrentObjectName = band->GetName();
        band->BeforePrint();
        Report->NotifyBeforePrint(band);
        ProcessVerticalBands(band);
        CurX = savedX;
        // A break after the host starts a new page; the pages of its widths are not reused.
        // Among the headers of a page the mode stays: the page is one of a run being written.
        if (!FPageStarting) SetAddPageMode(true);
        vhost = FVHost;
        vmarks = FVMarks;
    }
    auto vdone = OnScopeExit([this, vhost] {
        if (vhost && FVHost == vhost) FVHost = nullptr;
    });
    auto* data = frxAs<TfrxDataBand>(band);
    const bool multiColumn = data && data->Columns > 1;
    // StartNewPage is ignored for the first row of a data band or group run, so no page break
    // comes before the first record.
    const bool firstOfRun = (data || IsKind<TfrxGroupHeader>(band)) && band->LineThrough == 1;
    if (!FReprinting && band->GetVisible() && band->StartNewPage && !FOutputTo && !firstOfRun) NewPage();
    PrepareBand(band);
    // Sound: the after-print events are a script's and may fail; they run in the open after
    // the band's output, and from a guard (their error dropped) when the output failed. Run
    // from a plain guard, a failing event would end the program.
    TryFinally([&] { OutputPreparedBand(band, vhost, vmarks, multiColumn); }, [this, band] { UnprepareBand(band); });
}

// When a visible band does not fit, it is either split across pages or moved to the next column or
// page, and a band that still cannot fit throws.
void TfrxEngine::OutputPreparedBand(TfrxBand* band, TfrxBand* vhost, const std::vector<int>& vmarks, bool multiColumn) {
    bool split = false;
    if (band->GetVisible() && !multiColumn && !IsKind<TfrxOverlay>(band) && FreeSpace() < band->GetHeight() &&
        !FOutputTo) {
        // Sound: a band that cannot fit even on a fresh page is an error; the page's headers
        // would otherwise start page after page, and a too tall row would print past the
        // page's end.
        auto noRoom = [band] { return Exception(Format(kBandDoesNotFit, {Variant(band->GetName())})); };
        if (FPageStarting) throw noRoom();
        if (band->AllowSplit) {
            SplitBand(band);
            split = true;
        } else {
            const bool keeping = FKeeping;
            NewColumn();
            // When a keep block was open, the move brings that block along, so the height check is
            // skipped.
            if (!keeping && FreeSpace() < band->GetHeight()) throw noRoom();
        }
    }
    if (band->GetVisible() && !split) {
        if (!IsKind<TfrxNullBand>(band)) {
            // A band with several columns keeps its own offset inside the column.
            band->SetLeft(multiColumn ? band->GetLeft() + CurX : CurX);
            band->SetTop(CurY);
        }
        // With FOutputTo set, the band is copied under it instead of being written; CurY still
        // moves on.
        if (FOutputTo) {
            auto* copy = new TfrxBand(FOutputTo);
            copy->AssignAll(band);
        } else if (FReprinting && PreviewPages->BandExists(band)) {
            // already on this page (a page met again)
        } else if (vhost == band) {
            FVHost = vhost;
            FVMarks = vmarks;
            OutputVerticalBands(band);
        } else {
            WriteBand(band);
        }
        CurY += band->GetHeight();
    }
    // Footers and summaries reset their aggregates after use, so the next group or page starts
    // from zero.
    if (IsKind<TfrxFooter>(band) || IsKind<TfrxGroupFooter>(band) || IsKind<TfrxPageFooter>(band) ||
        IsKind<TfrxReportSummary>(band))
        FAggregates->ResetBand(band);
    if (band->GetVisible()) RunSubreports(band);
}

// Runs the band's and its objects' before-print code, fetches data, stretches objects, shifts the
// objects below them and sets the band's height. Hidden bands still run BeforePrint on each object
// but stop before any data.
void TfrxEngine::PrepareBand(TfrxBand* band) {
    FCurBand = band;
    BuildShiftTree(band);
    // The host of vertical bands was made ready when they ran; its copies hold their data.
    const bool vhost = band == FVHost;
    if (!vhost) {
        Report->CurrentObjectName = band->GetName();
        band->BeforePrint();
        Report->NotifyBeforePrint(band);
    }
    const bool bandVisible = band->GetVisible();
    bool stretched = false, onParent = false;
    for (int i = 0; i < band->Objects()->Count(); ++i) {
        TfrxReportComponent* c = ObjectAt(band, i);
        if (!c) continue;
        if (c->InheritsFrom(TfrxSubreport::StaticClass())) {
            auto* sub = static_cast<TfrxSubreport*>(c);
            onParent = onParent || (sub->PrintOnParent && sub->GetVisible());
        }
        // Sound: the host's own objects still take their data; only the copies made by the
        // vertical bands are skipped. Otherwise a host's label would keep its template text.
        if (!vhost || i < band->OriginalObjectsCount) {
            Report->CurrentObjectName = c->GetName();
            c->BeforePrint();
            if (!bandVisible) continue;
            Report->NotifyBeforePrint(c);
            if (!c->GetVisible()) continue;
            c->GetData();
            Report->DoNotifyEvent(c, c->OnAfterData);
        }
        if (!bandVisible || !c->GetVisible() || !c->InheritsFrom(TfrxStretcheable::StaticClass())) continue;
        auto* s = static_cast<TfrxStretcheable*>(c);
        if (s->StretchMode == smDontStretch) continue;
        // For example, a memo 20 high whose text needs 55 gets ShiftDistance 35 and height 55.
        const double h = s->CalcHeight();
        if (h <= s->GetHeight()) {
            s->ShiftDistance = 0;
        } else {
            s->ShiftDistance = h - s->GetHeight();
            s->SetHeight(h);
            stretched = true;
        }
    }
    if (!bandVisible) return;
    // Shifting starts at the band itself with delta 0; ShiftDistance carries each stretch down the
    // tree.
    if (stretched) ShiftObjects(band, 0);
    if (onParent) PrintSubreportsOnParent(band);
    double bottom = 0;
    for (int i = 0; i < band->Objects()->Count(); ++i)
        if (TfrxReportComponent* c = ObjectAt(band, i)) bottom = std::max(bottom, c->GetTop() + c->GetHeight());
    // A stretched band ends at its lowest object's bottom.
    if (band->Stretched) band->SetHeight(bottom);
    Report->CurrentObjectName = band->GetName();
    Report->DoNotifyEvent(band, band->OnAfterCalcHeight);
    for (int i = 0; i < band->Objects()->Count(); ++i) {
        TfrxComponent* c = band->Child(i);
        if (!c->InheritsFrom(TfrxStretcheable::StaticClass())) continue;
        auto* s = static_cast<TfrxStretcheable*>(c);
        // Max-height objects reach down to the band's final bottom.
        if (s->StretchMode == smMaxHeight) s->SetHeight(bottom - s->GetTop());
    }
}

// Sends after-print notifications, restores the objects, and deletes the copies beyond
// OriginalObjectsCount that the vertical bands added.
void TfrxEngine::UnprepareBand(TfrxBand* band) {
    const int count = band->Objects()->Count();
    // The objects get their template values back and the vertical bands' copies go also when
    // an after-print event (a script's) fails.
    bool objectsRestored = false;
    auto restoreObjects = [&] {
        // Runs once, either on the normal path or from the guard.
        if (objectsRestored) return;
        objectsRestored = true;
        for (int i = 0; i < count; ++i)
            if (TfrxReportComponent* c = ObjectAt(band, i)) c->AfterPrint();
    };
    auto restore = OnScopeExit([&] {
        restoreObjects();
        band->AfterPrint();
        if (band->OriginalObjectsCount != -1) {
            while (band->ChildCount() > band->OriginalObjectsCount) delete band->Child(band->ChildCount() - 1);
            band->OriginalObjectsCount = -1;
        }
    });
    if (band->GetVisible())
        for (int i = 0; i < count; ++i)
            if (TfrxReportComponent* c = ObjectAt(band, i)) {
                Report->CurrentObjectName = c->GetName();
                Report->NotifyAfterPrint(c);
            }
    restoreObjects();
    Report->NotifyAfterPrint(band);
}

// Built once and kept while the band's follower list is not empty. Each object follows the nearest
// object above it that overlaps it horizontally, and objects with none follow the band. For
// example, A at top 0, height 20, x 0..100 and B at top 30, x 50..150 give d = 10, so B follows A.
void TfrxEngine::BuildShiftTree(TfrxBand* band) {
    if (band->ShiftFollowers()->Count() > 0) return;
    const int n = band->Objects()->Count();
    for (int i = 0; i < n; ++i)
        if (TfrxReportComponent* c = ObjectAt(band, i)) c->ShiftFollowers()->Clear();
    for (int i = 0; i < n; ++i) {
        TfrxReportComponent* p = ObjectAt(band, i);
        if (!p) continue;
        TfrxReportComponent* parent = nullptr;
        double best = 0;
        for (int j = 0; j < n; ++j) {
            TfrxReportComponent* q = ObjectAt(band, j);
            if (!q || q == p) continue;
            const double d = p->GetTop() - (q->GetTop() + q->GetHeight());
            const bool apart = q->GetLeft() >= p->GetLeft() + p->GetWidth() - kEpsilon ||
                q->GetLeft() + q->GetWidth() - kEpsilon <= p->GetLeft();
            if (d > -kEpsilon && !apart && (!parent || d < best)) {
                parent = q;
                best = d;
            }
        }
        (parent ? parent : static_cast<TfrxReportComponent*>(band))->ShiftFollowers()->Add(p);
    }
}

// smAlways moves an object by delta and passes delta plus its own stretch to its followers: after
// a stretch of 35, a child that stretched 10 itself moves its followers by 45. smWhenOverlapped
// moves an object only when it overlaps the parent's new bottom, and other modes do not move.
void TfrxEngine::ShiftObjects(TfrxReportComponent* parent, double delta) {
    TList* followers = parent->ShiftFollowers();
    for (int i = 0; i < followers->Count(); ++i) {
        auto* c = static_cast<TfrxReportComponent*>(followers->Items(i));
        auto* view = frxAs<TfrxView>(c);
        const TfrxShiftMode mode = view ? view->ShiftMode : smAlways;
        if (mode == smAlways) {
            c->SetTop(c->GetTop() + delta);
            ShiftObjects(c, delta + c->ShiftDistance);
        } else if (mode == smWhenOverlapped) {
            const double e = parent->GetTop() + parent->GetHeight();
            if (c->GetTop() < e) {
                const double old = c->GetTop();
                c->SetTop(e);
                ShiftObjects(c, e - old);
            }
        }
    }
}

// Writes the band in pieces across columns or pages. Each piece holds what fits in the free space,
// and what remains moves up for the next piece; the band's object list is restored when done.
void TfrxEngine::SplitBand(TfrxBand* band) {
    std::vector<TfrxReportComponent*> all, work;
    for (int i = 0; i < band->Objects()->Count(); ++i)
        if (TfrxReportComponent* c = ObjectAt(band, i)) {
            all.push_back(c);
            if (!IsKind<TfrxSubreport>(c)) work.push_back(c);
        }
    std::vector<double> remaining(work.size());
    std::vector<TfrxReportComponent*> order = work;
    // Remaining heights are looked up by the original order, because work shrinks.
    auto rest = [&](TfrxReportComponent* c) -> double& {
        return remaining[size_t(std::find(order.begin(), order.end(), c) - order.begin())];
    };
    for (TfrxReportComponent* c : work) {
        if (auto* s = frxAs<TfrxStretcheable>(c)) s->InitPart();
        rest(c) = c->GetHeight();
    }
    auto restore = OnScopeExit([&] {
        band->Objects()->Clear();
        for (TfrxReportComponent* c : all) band->Objects()->Add(c);
    });
    band->Objects()->Clear();
    double space = FreeSpace();
    bool freshPage = false;
    while (!work.empty()) {
        std::vector<TfrxReportComponent*> moved;
        auto moveBelow = [&](TfrxReportComponent* o, double m) {
            for (TfrxReportComponent* c : work) {
                if (c == o || std::count(moved.begin(), moved.end(), c)) continue;
                const bool apart = c->GetLeft() >= o->GetLeft() + o->GetWidth() ||
                    o->GetLeft() >= c->GetLeft() + c->GetWidth();
                if (c->GetTop() >= o->GetTop() + o->GetHeight() && !apart) {
                    c->SetTop(c->GetTop() + m);
                    moved.push_back(c);
                }
            }
        };
        size_t i = 0;
        while (i < work.size()) {
            TfrxReportComponent* c = work[i];
            auto* s = frxAs<TfrxStretcheable>(c);
            // Objects that fit whole go into this piece.
            if (c->GetTop() + c->GetHeight() <= space) {
                band->Objects()->Add(c);
                work.erase(work.begin() + long(i));
                if (s) s->DrawPart();
                continue;
            }
            // A stretchable object that crosses the boundary is cut to the space left; DrawPart
            // returns the unused height, and the objects below move by that amount. For example,
            // rest 300, a cut of 100 and 10 unused leave 210 for later pieces.
            if (s && c->GetTop() < space) {
                c->SetHeight(space - c->GetTop());
                const double unused = s->DrawPart();
                moveBelow(c, unused);
                // Nothing of it fitted, so the whole object moves to the next piece.
                if (std::fabs(unused - c->GetHeight()) < kEpsilon) {
                    c->SetTop(space);
                    c->SetHeight(rest(c));
                } else {
                    band->Objects()->Add(c);
                    rest(c) = rest(c) - c->GetHeight() + unused;
                }
            } else if (c->GetTop() < space) {
                moveBelow(c, space - c->GetTop());
                c->SetTop(space);
            }
            ++i;
        }
        // Sound: an object that cannot fit even on a fresh page is placed clipped at the page's
        // bottom, so the split always ends instead of adding pages without limit.
        if (band->Objects()->Count() == 0 && freshPage && !work.empty()) {
            auto top = std::min_element(work.begin(), work.end(),
                [](TfrxReportComponent* a, TfrxReportComponent* b) { return a->GetTop() < b->GetTop(); });
            TfrxReportComponent* c = *top;
            work.erase(top);
            c->SetTop(std::max(0.0, std::min(c->GetTop(), space)));
            c->SetHeight(std::max(0.0, space - c->GetTop()));
            band->Objects()->Add(c);
        }
        band->SetHeight(0);
        double bottom = 0;
        for (int k = 0; k < band->Objects()->Count(); ++k)
            if (TfrxReportComponent* c = ObjectAt(band, k)) bottom = std::max(bottom, c->GetTop() + c->GetHeight());
        band->SetHeight(bottom);
        // Bottom alignment and max height are applied only to the last piece.
        if (work.empty())
            for (int k = 0; k < band->Objects()->Count(); ++k) {
                TfrxReportComponent* c = ObjectAt(band, k);
                auto* v = frxAs<TfrxView>(c);
                if (v && v->Align == baBottom) v->SetTop(band->GetHeight() - v->GetHeight());
                if (auto* s = frxAs<TfrxStretcheable>(c))
                    if (s->StretchMode == smMaxHeight) s->SetHeight(band->GetHeight() - s->GetTop());
            }
        band->SetLeft(CurX);
        band->SetTop(CurY);
        WriteBand(band);
        if (!work.empty()) {
            NewColumn();
            freshPage = true;
        } else {
            CurY += band->GetHeight();
        }
        band->Objects()->Clear();
        for (TfrxReportComponent* c : work) {
            // Objects left for the next piece move up by the space used; stretchable ones get back
            // their remaining height.
            c->SetTop(c->GetTop() - space);
            if (IsKind<TfrxStretcheable>(c)) {
                if (c->GetTop() < 0) c->SetTop(0);
                c->SetHeight(rest(c));
            }
        }
        space = FreeSpace();
    }
}

void TfrxEngine::StartKeep(TfrxBand* band, int position) {
    // Only one keep can be open at a time, and none opens before the first row of a page run.
    if (FKeeping || FRowPending) return;
    FKeeping = true;
    FKeepBand = band;
    // A position of 0 means the current preview position; KeepFooter passes an earlier row's
    // position.
    FKeepPosition = position != 0 ? position : PreviewPages->GetCurPosition();
    FKeepOutline = PreviewPages->Outline ? PreviewPages->Outline->GetCurPosition() : nullptr;
    FAggregates->StartKeep();
}

void TfrxEngine::EndKeep(TfrxBand* band) {
    // Only the band that opened the keep can close it.
    if (!FKeeping || FKeepBand != band) return;
    FKeeping = false;
    FKeepBand = nullptr;
    FAggregates->EndKeep();
}

// Not in the last column, CurY goes back to the row's top; in the last column it moves below the
// tallest column if that fits. Otherwise, outside a keep, the line of columns is cut and pasted on
// a new column or page. For example, rowTop 900, ColumnsBottom 1030 and a limit of 1000 move the
// line, and a new CurY of 100 becomes 230.
void TfrxEngine::AdvanceColumn(TfrxDataBand* band, int cutPosition, double rowTop) {
    if (band->Columns < 2) return;
    band->ColumnsBottom = std::max(band->ColumnsBottom, CurY);
    if (band->CurrentColumn < band->Columns) {
        CurY = rowTop;
    } else if (band->ColumnsBottom <= PageHeight - FootersHeight()) {
        CurY = band->ColumnsBottom;
    } else if (FKeeping) {
        NewColumn();
    } else {
        PreviewPages->CutObjects(cutPosition);
        NewColumn();
        PreviewPages->PasteObjects(CurX, CurY);
        CurY = CurY + band->ColumnsBottom - rowTop;
    }
    band->SetCurrentColumn(band->CurrentColumn + 1);
}

Variant TfrxEngine::GetAggregateValue(
    const std::string& name, const std::string& expression, TfrxBand* band, int flags) {
    // The current prepared band and vertical column select the aggregate's value.
    return FAggregates->GetValue(FCurBand, CurVColumn, flags, band, expression, name);
}

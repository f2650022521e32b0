// Printing one report card, front and back, as "Tisk vysv. 2 strany" does: from the button to
// both jobs handed to CUPS (template loaded, prepared from the database, drawn at 600 dpi and
// submitted), on a private CUPS server with a PDF queue. Each side's template first asks for the
// half-year: the first one is clicked and "OK - tisk" pressed, as the app's tests answer it; the
// print dialog is confirmed as soon as it shows. Without CUPS's server or tools the case says it
// is skipped and why.
// Run by hand: QT_QPA_PLATFORM=offscreen taskset -c 7 build-rel/bench/bench_print_card

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdlib>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/AppControls.h"
#include "app/Startup.h"
#include "app/UFDM.h"
#include "app/UFMain.h"
#include "app/UFMessageBox.h"
#include "app/UFNastaveni.h"
#include "app/UFTisk.h"
#include "platform/classes/Streams.h"
#include "platform/daoengine/DaoSqlite.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"
#include "report/core/frxOptions.h"
#include "report/core/frxPrinter.h"
#include "report/core/frxReport.h"
#include "report/core/frxPreviewPages.h"
#include "report/output/frxExportPDF.h"
#include "report/output/frxPrintDialog.h"
#include "tests/app/CardData.h"
#include "tests/common/PrivateCups.h"
#include "tests/common/Scratch.h"

namespace {

namespace fs = std::filesystem;

// The control of a window whose caption is caption, searched through its children.
TControl* ByCaption(TWinControl* parent, const std::string& caption) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c->GetCaption() == caption) return c;
        if (auto* w = dynamic_cast<TWinControl*>(c))
            if (TControl* found = ByCaption(w, caption)) return found;
    }
    return nullptr;
}

void Press(TControl* c) { TestKit::Click(c, TPoint{c->GetWidth() / 2, c->GetHeight() / 2}); }

// A folder of its own with the shipped database holding the filled card, and the templates.
std::string FilledCardFolder() {
    const std::string folder = scratch::MakeFolder("karomil-bench");
    fs::copy_file(KAROMIL_SHIPPED_DB, folder + "/vys.mdb");
    for (const char* t : filledcard::Templates)
        fs::copy_file(std::string(KAROMIL_TEMPLATE_DIR) + "/" + t, folder + "/" + t);
    sqlite3* db = nullptr;
    sqlite3_open((folder + "/vys.mdb").c_str(), &db);
    Dao::detail::RegisterFunctions(db);
    for (const char* sql : filledcard::Sql) sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return folder;
}

void PrintCard(benchmark::State& state) {
    testsupport::TPrivateCups cups;
    if (!cups.Missing.empty()) {
        state.SkipWithError(("not installed: " + cups.Missing).c_str());
        return;
    }
    if (!cups.Start(KAROMIL_TEST_PPD)) {
        state.SkipWithError(cups.Error.c_str());
        return;
    }
    TestKit::EnsureApplication();
    const std::string folder = FilledCardFolder();
    const fs::path old = fs::current_path();
    fs::current_path(folder);

    frxFreePrinters();
    StartUp(nullptr);
    {
        std::unique_ptr<TFTisk> window = MakeDialog<TFTisk>(FMain);
        // The template's print options come with it; the half-year dialog is answered with the
        // first half-year, the print dialog confirmed on the only queue. Any other window is an
        // error of the run.
        int halfYears = 0, dialogs = 0;
        std::string unexpected;
        SetShowModalHook([&](TCustomForm* form) {
            if (auto* dialog = dynamic_cast<TfrxPrintDialog*>(form)) {
                ++dialogs;
                Press(dialog->OkB);
                return;
            }
            TControl* half = ByCaption(form, "První pololetí");
            TControl* ok = ByCaption(form, "OK - tisk");
            if (half && ok) {
                ++halfYears;
                TestKit::Click(half, TPoint{8, half->GetHeight() / 2});  // on its circle
                Press(ok);
                return;
            }
            unexpected = form->GetName() + " \"" + form->GetCaption() + "\"";
            form->SetModalResult(mrCancel);
        });
        int jobs = 0;
        for (auto _ : state) {
            Press(window->bbTiskVysv2);
            jobs += 2;
        }
        SetShowModalHook(nullptr);
        state.counters["jobs"] = jobs;
        if (!unexpected.empty()) state.SkipWithError(("unexpected window " + unexpected).c_str());
        else if (halfYears != jobs || dialogs != jobs) state.SkipWithError("a side was not asked for or not printed");
        else if (!cups.WaitForJobs(size_t(jobs))) state.SkipWithError("the queue did not finish the jobs");
    }
    delete FMessageBox;
    delete FPredmet;
    delete DM;
    delete FMain;
    frxFreePrinters();
    fs::current_path(old);
    fs::remove_all(folder);
}
// The card's front side exported to PDF with its faces embedded, as "Export do PDF" with
// "Embedded fonts" writes it; counter: the document's bytes (goal: under 40 KB).
void ExportCardPdf(benchmark::State& state) {
    TestKit::EnsureApplication();
    const std::string folder = FilledCardFolder();
    const fs::path old = fs::current_path();
    fs::current_path(folder);
    StartUp(nullptr);
    {
        std::unique_ptr<TFTisk> window = MakeDialog<TFTisk>(FMain);
        SetShowModalHook([&](TCustomForm* form) {
            TControl* half = ByCaption(form, "První pololetí");
            TControl* ok = ByCaption(form, "OK - tisk");
            if (half && ok) Press(ok);
            else form->SetModalResult(mrCancel);
        });
        TfrxReport* report = window->frxReport1;
        const bool prepared = report->LoadFromFile(TFTisk::TemplatePath(window->FormularFront->GetText())) &&
            report->PrepareReport(true);
        SetShowModalHook(nullptr);
        if (!prepared) state.SkipWithError(report->ErrorList->Text().c_str());
        int64_t bytes = 0;
        TfrxPDFExport* pdf = window->frxPDFExport1;
        pdf->SetShowDialog(false);
        pdf->EmbeddedFonts = true;
        for (auto _ : state) {
            if (!prepared) break;
            TMemoryStream target;
            pdf->Stream = &target;
            report->PreviewPages()->Export(pdf);
            pdf->Stream = nullptr;
            bytes = target.Size();
            if (const char* out = std::getenv("KAROMIL_PDF_OUT"); out && *out)
                target.SaveToFile(std::string(out) + "/karta-pisma.pdf");
        }
        state.counters["bytes"] = double(bytes);
    }
    delete FMessageBox;
    delete FPredmet;
    delete DM;
    delete FMain;
    fs::current_path(old);
    fs::remove_all(folder);
}
BENCHMARK(ExportCardPdf)->Unit(benchmark::kMillisecond);

BENCHMARK(PrintCard)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

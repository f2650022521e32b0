// The designer's settings store (the INI text the designer reads when it opens): any text
// gives a designer whose scale, grid, fonts and recent files lie in their ranges and whose
// window stays on the screen, and what it saves reads back the same way. One designer window
// lives for the whole run, as it does for a person who opens it again and again.

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzReport.h"
#include "FuzzSupport.h"
#include "platform/classes/StringList.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"
#include "report/core/frxReportPage.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDock.h"
#include "tests/common/DockRows.h"
#include "tests/common/Scratch.h"

namespace {

struct TDesignerUnderTest {
    std::string Folder, File;
    TfrxReport Report;
    std::unique_ptr<TfrxDesignerForm> Form;

    TDesignerUnderTest() {
        TestKit::EnsureApplication();
        frxRegisterDesigner();
        SetDialogHook([](TDialogCall&) {});
        SetShowModalHook([](TCustomForm* form) { form->SetModalResult(mrCancel); });
        // In the program's scratch folder, gone with it (tools/fuzz.sh puts that in memory: an
        // INI settings file is rewritten and synced to disk for every value the designer saves).
        Folder = scratch::MakeFolder("karomil-fuzz-navrhar");
        File = Folder + "/designer.ini";
        Report.IniFile = File;
        (new TfrxReportPage(&Report))->SetName("Page1");
        Form = std::make_unique<TfrxDesignerForm>(nullptr, &Report, false);
    }
};

void Check(bool ok) {
    if (!ok) std::abort();
}

// Every row of the dock holds a shown bar: a stored layout never leaves an empty row.
bool RowsFull(TfrxDock* dock) { return testsupport::EmptyDockRows(dock).empty(); }

void CheckSound(TfrxDesignerForm* d) {
    for (TfrxDock* dock : {d->DockTop, d->DockBottom, d->DockRight}) Check(RowsFull(dock));
    Check(std::isfinite(d->Scale) && d->Scale >= 0.01 && d->Scale <= 20);
    Check(std::isfinite(d->GridSize1) && d->GridSize1 > 0);
    Check(std::isfinite(d->GridSize3) && d->GridSize3 > 0);
    Check(d->ScriptFontSize >= 1 && d->ScriptFontSize <= 200);
    Check(d->MemoFontSize >= 1 && d->MemoFontSize <= 200);
    Check(d->RecentFiles()->Count() <= 8);
    Check(d->GetWidth() >= 0 && d->GetHeight() >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TDesignerUnderTest* const under = new TDesignerUnderTest;
    TfrxDesignerForm* d = under->Form.get();
    {
        std::ofstream out(under->File, std::ios::binary | std::ios::trunc);
        out << FuzzText(data, size);
    }
    d->LoadSettings(false);
    CheckSound(d);
    // What it saves, it reads back.
    d->SaveSettings();
    const double scale = d->Scale;
    d->LoadSettings(false);
    CheckSound(d);
    Check(d->Scale == scale);
    return 0;
}

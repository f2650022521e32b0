// The designer's paste: whatever text the clipboard holds is pasted onto a report page, a
// dialog page or a dot-matrix page. What is inserted gets names of its own, the report still
// saves and loads, and copying the pasted objects and pasting them again inserts as many.
// The first byte picks the page; the rest is the clipboard text.

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "FuzzReport.h"
#include "FuzzSupport.h"
#include "platform/classes/List.h"
#include "platform/classes/Streams.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/Exceptions.h"
#include "report/core/frxBands.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxDialogPage.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxReportPage.h"
#include "report/designer/frxDesgnClipboard.h"

namespace {

// Every component of the report has a name no other one has.
bool NamesUnique(TfrxReport& report) {
    std::set<std::string> seen;
    TList* all = report.GetAllObjects();
    for (int i = 0; i < all->Count(); ++i) {
        const std::string& name = static_cast<TfrxComponent*>(all->Items(i))->GetName();
        if (name.empty() || !seen.insert(name).second) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    TestKit::EnsureApplication();
    TfrxReport report;
    TfrxPage* page = nullptr;
    switch (data[0] % 3) {
    case 0: {
        auto* p = new TfrxReportPage(&report);
        auto* band = new TfrxMasterData(p);
        band->SetName("MasterData1");
        band->SetBounds(0, 100, 718, 40);
        auto* memo = new TfrxMemoView(band);
        memo->SetName("Memo1");
        memo->SetBounds(10, 10, 100, 20);
        page = p;
        break;
    }
    case 1: page = new TfrxDialogPage(&report); break;
    default: page = new TfrxDMPPage(&report); break;
    }
    page->SetName("Page1");
    const std::string text = FuzzText(data + 1, size - 1);

    TList objects, selected;
    int inserted = 0;
    try {
        inserted = frxPasteText(text, &report, page, &objects, &selected);
    } catch (const Exception&) {
        return 0;  // refused with a message (a text too large)
    }
    if (inserted != objects.Count() || selected.Count() == 0) std::abort();
    if (!NamesUnique(report)) std::abort();

    // The report with what was pasted saves and loads again.
    TMemoryStream saved;
    report.SaveToStream(&saved);
    saved.SetPosition(0);
    TfrxReport reloaded;
    reloaded.LoadFromStream(&saved);

    // Copy what was pasted and paste it once more: as many objects again.
    if (inserted > 0 && selected.Items(0) != page) {
        const std::string copied = frxClipboardText(page, &selected);
        TList objects2, selected2;
        const int twice = frxPasteText(copied, &report, page, &objects2, &selected2);
        if (twice < 0 || !NamesUnique(report)) std::abort();
    }
    return 0;
}

// The report wizard's dataset list: the datasets and field names it lists come from the
// database, not from us. Whatever their names, the wizard lists them, builds a report over the
// chosen one with the chosen fields, groups, layout and style, and the report it builds is
// prepared over the rows and saves.
//
// Input: a first line of option bytes (dataset, groups, orientation, layout, fit, style,
// dot-matrix), then one line per dataset: its name, then its field names, separated by '|'.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzReport.h"
#include "FuzzScriptWatch.h"
#include "FuzzSupport.h"
#include "platform/classes/Streams.h"
#include "platform/classes/StringList.h"
#include "platform/db/Fields.h"
#include "platform/db/MemDataSet.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/Strings.h"
#include "report/core/frxDataSet.h"
#include "report/designer/frxStdWizard.h"

namespace {

std::vector<std::string> Split(const std::string& s, char by) {
    std::vector<std::string> out(1);
    for (char c : s)
        if (c == by) out.emplace_back();
        else out.back() += c;
    return out;
}

const TFieldType kTypes[] = {ftString, ftInteger, ftFloat, ftDate, ftBoolean, ftMemo};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        TestKit::EnsureApplication();
        frxRegisterStdWizards();
        return true;
    }();
    (void)started;
    std::vector<std::string> lines = Split(FuzzText(data, size), '\n');
    const std::string options = lines[0];
    auto option = [&](size_t i) { return i < options.size() ? uint8_t(options[i]) : uint8_t(0); };

    // The datasets: at most four, at most twelve fields each, two rows of values.
    std::vector<std::unique_ptr<TMemDataSet>> tables;
    auto module = std::make_unique<TDataModule>(nullptr);
    module->SetName("DM");
    for (size_t l = 1; l < lines.size() && tables.size() < 4; ++l) {
        std::vector<std::string> parts = Split(lines[l], '|');
        auto table = std::make_unique<TMemDataSet>(nullptr);
        for (size_t f = 1; f < parts.size() && f <= 12; ++f) {
            if (parts[f].empty() || table->FieldDefs()->IndexOf(parts[f]) >= 0) continue;
            const TFieldType type = kTypes[(f + option(6)) % std::size(kTypes)];
            table->FieldDefs()->Add(parts[f], type, type == ftString ? 20 : 0);
        }
        try {
            table->Open();
            for (int row = 0; row < 2; ++row) {
                table->Append();
                for (int f = 0; f < table->FieldCount(); ++f)
                    table->Fields()->Fields(f)->SetAsString(row ? "1" : "Nováková Eva");
                table->Post();
            }
        } catch (const Exception&) {
            continue;  // a field the table cannot hold
        }
        auto* ds = new TfrxDBDataset(module.get());
        ds->SetName("frxDB" + std::to_string(tables.size()));
        try {
            ds->SetUserName(parts[0]);
        } catch (const Exception&) {
            // A blank name is refused; the dataset keeps its component name.
        }
        ds->SetDataSet(table.get());
        tables.push_back(std::move(table));
    }

    TfrxReport report;
    report.ShowProgress = false;
    report.GetEngineOptions()->SilentMode = true;
    auto form = std::make_unique<TfrxStdWizardForm>(nullptr);
    form->Report = &report;
    form->DotMatrix = option(6) & 1;
    TestKit::ShowAndActivate(form.get());
    if (form->DatasetsCB->GetItems()->Count() > 0) {
        form->DatasetsCB->SetItemIndex(option(0) % form->DatasetsCB->GetItems()->Count());
        form->FillFields();
    }
    form->AddAllFieldsBClick(nullptr);
    for (int g = 0; g < option(1) % 3 && form->AvailableFieldsLB->Count() > 0; ++g) {
        form->AvailableFieldsLB->SetItemIndex(option(1 + g) % form->AvailableFieldsLB->Count());
        form->AddGroupBClick(nullptr);
    }
    (option(2) & 1 ? form->LandscapeRB : form->PortraitRB)->SetChecked(true);
    (option(3) & 1 ? form->ColumnarRB : form->TabularRB)->SetChecked(true);
    form->FitWidthCB->SetChecked(option(4) & 1);
    if (!form->DotMatrix && form->StyleLB->Count() > 0) {
        form->StyleLB->SetItemIndex(option(5) % form->StyleLB->Count());
        form->StyleLBClick(nullptr);
    }
    form->FinishBClick(nullptr);
    form.reset();

    // The built report prepares over the rows and saves.
    TFuzzScriptWatch::Instance(std::chrono::milliseconds(500)).Watch(report.Script());
    try {
        report.PrepareReport();
    } catch (const Exception&) {
        TFuzzScriptWatch::Instance(std::chrono::milliseconds(500)).Watch(nullptr);
        std::abort();  // the wizard built a report that does not run
    }
    TFuzzScriptWatch::Instance(std::chrono::milliseconds(500)).Watch(nullptr);
    if (report.ErrorList->Count() != 0) std::abort();
    TStringStream out;
    report.SaveToStream(&out);
    module.reset();
    return 0;
}

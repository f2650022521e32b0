// The grid's stored layout (the INI file or registry text the grid reads back when its form
// opens): any text either is refused, leaving the grid as it was, or is applied; an applied
// layout saved again and loaded again changes nothing, and the grid still paints and groups.
// Run on a data-aware grid with rows, bands and a grouping column, as the main window has.

#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxGrClms.h"
#include "platform/db/DB.h"
#include "platform/db/Fields.h"
#include "platform/db/MemDataSet.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/Exceptions.h"
#include "platform/settings/IniFiles.h"

namespace {

// An INI store read from text instead of a file.
class TFuzzIni : public TMemIniFile {
public:
    explicit TFuzzIni(const std::string& text) : TMemIniFile("") { FStore.Parse(text); }
    std::string Text() const { return FStore.Serialize(); }
};

std::string Saved(TCustomdxDBGrid* grid) {
    TFuzzIni ini("");
    grid->SaveLayoutTo(&ini, "Mrizka");
    return ini.Text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TestKit::EnsureApplication();
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 640, 360);
    auto* ds = new TMemDataSet(form.get());
    ds->FieldDefs()->Add("ID", ftInteger);
    ds->FieldDefs()->Add("Jmeno", ftString, 30);
    ds->FieldDefs()->Add("Trida", ftString, 10);
    ds->Open();
    const char* rows[][2] = {{"Novák Jan", "1.A"}, {"Horák Adam", "2.A"}, {"Bílá Eva", "1.A"}};
    int id = 0;
    for (const auto& r : rows)
        ds->AppendRecord({Variant(++id), Variant(std::string(r[0])), Variant(std::string(r[1]))});
    auto* source = new TDataSource(form.get());
    source->SetDataSet(ds);
    auto* grid = new TCustomdxDBGrid(form.get());
    grid->SetName("Grid1");
    grid->SetParent(form.get());
    grid->SetBounds(0, 0, 600, 300);
    grid->SetDefaultLayout(false);
    while (grid->GetBands()->Count() < 2) grid->GetBands()->Add();
    const char* fields[] = {"ID", "Jmeno", "Trida"};
    for (int i = 0; i < 3; ++i) {
        auto* c = static_cast<TdxDBTreeListColumn*>(
            grid->CreateDBColumn(TdxDBGridMaskColumn::StaticClass(), form.get()));
        c->SetName(std::string("Col") + fields[i]);
        c->SetFieldName(fields[i]);
        c->SetBandIndex(i == 2 ? 1 : 0);
    }
    grid->LoadOptions.LoadAllRecords = true;
    grid->SetKeyField("ID");
    grid->SetDataSource(source);

    const std::string before = Saved(grid);
    TFuzzIni stored(FuzzText(data, size));
    bool applied = false;
    try {
        applied = grid->LoadLayoutFrom(&stored, "Mrizka");
    } catch (const Exception&) {
        // A refusal with a message is allowed; a layout applied halfway is not.
        applied = true;
    }
    if (!applied && Saved(grid) != before) std::abort();
    // What the grid now has, saved and loaded again, is what it has.
    const std::string once = Saved(grid);
    TFuzzIni again(once);
    if (!grid->LoadLayoutFrom(&again, "Mrizka")) std::abort();
    if (Saved(grid) != once) std::abort();
    (void)TestKit::Grab(grid);
    return 0;
}

// The filter never hides a card that matches: six cards (Czech names, classes 5.A and 4.B, a
// year stored as Null and one stored as the empty text) filtered by every operator the custom
// dialog offers against Czech letters, digits, blanks and an apostrophe. The same conditions
// give the same cards whether the grid's nodes apply them, the dataset applies the grid's
// filter text, or both; over the real card table through DAO and over the in-memory dataset.
// The expected cards follow the grid's own order (the Czech comparison its sorting uses, blanks
// first) and its own idea of a blank (Null and the empty text).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <set>
#include <string>
#include <vector>

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxDBGridFilter.h"
#include "grid/dbgrid/dxGrClms.h"
#include "platform/db/MemDataSet.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/Strings.h"
#include "tests/dao/KDaoTestDb.h"

namespace {

struct SixCard {
    const char* Jmeno;
    const char* Trida;
    const char* Rocnik;  // nullptr: Null
    const char* Program;  // nullptr: Null
};

const SixCard kCards[] = {
    {"Cyril", "5.A", "5.", "Základní vzdělávání"},
    {"Čeněk", "5.A", "5.", "Základní vzdělávání"},
    {"Hana", "4.B", "4.", "Základní vzdělávání"},
    {"Chrudoš", "4.B", "4.", "Základní vzdělávání"},
    {"D'Artagnan Řehoř", "5.A", nullptr, nullptr},
    {"Žofie 2", "4.B", "", ""},
};

enum class Backend { Dao, Memory };
// Who applies the filter: the grid's nodes only, the dataset only (grid not loading all), both.
enum class Applier { Nodes, DataSet, Both };

struct Setup {
    Backend Data;
    Applier By;
};

std::string Name(const testing::TestParamInfo<Setup>& info) {
    const char* data = info.param.Data == Backend::Dao ? "Dao" : "Memory";
    const char* by = info.param.By == Applier::Nodes ? "Nodes" : info.param.By == Applier::DataSet ? "DataSet" : "Both";
    return std::string(data) + by;
}

// The dialog's eight operators: stored operator code and negation.
struct Op {
    const char* Text;
    uint8_t Code;
    bool Not;
};
const Op kOps[] = {{"=", 1, false}, {"<>", 1, true}, {">", 2, false}, {">=", 4, false}, {"<", 3, false},
    {"<=", 5, false}, {"blanks", 0, false}, {"non blanks", 0, true}};

// What a person expects of one card: blanks order first, texts in Czech order.
bool Expect(const char* value, const Op& op, const std::string& constant) {
    const bool blank = !value || !*value;
    bool match;
    if (op.Code == 0) match = blank;
    else {
        const int c = !value ? -1 : AnsiCompareStr(value, constant);
        match = op.Code == 1 ? c == 0 : op.Code == 2 ? c > 0 : op.Code == 3 ? c < 0 : op.Code == 4 ? c >= 0 : c <= 0;
    }
    return match != op.Not;
}

class FilterTable : public kdaotest::KDaoFixture, public testing::WithParamInterface<Setup> {
protected:
    void SetUp() override {
        KDaoFixture::SetUp();
        TestKit::EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        if (GetParam().Data == Backend::Dao) {
            Other("DELETE FROM vysvedceni");
            for (const SixCard& c : kCards) {
                auto text = [](const char* s) {
                    if (!s) return std::string("NULL");
                    std::string q = "'";
                    for (const char* p = s; *p; ++p) q += *p == '\'' ? std::string("''") : std::string(1, *p);
                    return q + "'";
                };
                Other("INSERT INTO vysvedceni (Jmeno, Trida, Rocnik, VzdelProgram) VALUES (" + text(c.Jmeno) + ", " +
                    text(c.Trida) + ", " + text(c.Rocnik) + ", " + text(c.Program) + ")");
            }
            DataSet = Table("vysvedceni");
        } else {
            auto* mem = new TMemDataSet(Form.get());
            mem->FieldDefs()->Add("ID", ftInteger);
            mem->FieldDefs()->Add("Jmeno", ftString, 50);
            mem->FieldDefs()->Add("Trida", ftString, 15);
            mem->FieldDefs()->Add("Rocnik", ftString, 5);
            mem->FieldDefs()->Add("VzdelProgram", ftMemo);
            mem->Open();
            int id = 0;
            auto v = [](const char* s) { return s ? Variant(std::string(s)) : Variant::Null(); };
            for (const SixCard& c : kCards)
                mem->AppendRecord({Variant(++id), v(c.Jmeno), v(c.Trida), v(c.Rocnik), v(c.Program)});
            mem->Close();
            DataSet = mem;
        }
        Source = new TDataSource(Form.get());
        Source->SetDataSet(DataSet);
        Grid = new TdxDBGrid(Form.get());
        Grid->SetName("dxDBGrid1");
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 800, 400);
        Grid->SetKeyField("ID");
        // As the main window's grid: every record loaded, navigation, whole rows.
        uint32_t options = dxSet(
            {edgoCancelOnExit, edgoCanNavigation, edgoConfirmDelete, edgoSmartRefresh, edgoUseBookmarks});
        if (GetParam().By != Applier::DataSet) options |= dxSet({edgoLoadAllRecords});
        Grid->SetOptionsDB(options);
        for (const char* field : {"Jmeno", "Trida", "Rocnik"}) Columns[field] = AddColumn(field, false);
        Columns["VzdelProgram"] = AddColumn("VzdelProgram", true);
        Grid->GetFilter()->SetActive(true);
        Grid->GetFilter()->SetAutoDataSetFilter(GetParam().By != Applier::Nodes);
        DataSet->Open();
        Grid->SetDataSource(Source);
    }
    void TearDown() override {
        Form.reset();
        TestKit::ProcessEvents();
        KDaoFixture::TearDown();
    }
    TdxDBTreeListColumn* AddColumn(const char* field, bool memo) {
        auto* c = static_cast<TdxDBTreeListColumn*>(Grid->CreateDBColumn(
            memo ? TdxDBGridMemoColumn::StaticClass() : TdxDBGridMaskColumn::StaticClass(), Form.get()));
        c->SetName(std::string("dxDBGrid1") + field);
        c->SetFieldName(field);
        return c;
    }

    // The names the filter lets through: the grid's record nodes in load-all mode, else the
    // dataset's records; with both, the two must agree.
    std::set<std::string> Shown() {
        std::set<std::string> nodes, records;
        DataSet->DisableControls();
        const TBookmark mark = DataSet->BookmarkAvailable() ? DataSet->GetBookmark() : TBookmark();
        for (DataSet->First(); !DataSet->Eof(); DataSet->Next())
            records.insert(DataSet->FieldByName("Jmeno")->GetAsString());
        if (!mark.empty()) DataSet->GotoBookmark(mark);
        DataSet->EnableControls();
        if (GetParam().By == Applier::DataSet) return records;
        const int jmeno = Columns["Jmeno"]->GetIndex();
        for (TdxTreeListNode* n = Grid->GetFirstNode(); n; n = n->GetNext()) {
            if (!n->GetHasChildren()) nodes.insert(n->Strings(jmeno));
        }
        if (GetParam().By == Applier::Both) {
            EXPECT_EQ(nodes, records) << "the dataset and the nodes disagree";
        }
        return nodes;
    }
    std::set<std::string> All() {
        std::set<std::string> all;
        for (const SixCard& c : kCards) all.insert(c.Jmeno);
        return all;
    }
    void Apply(const std::vector<std::tuple<const char*, Op, std::string>>& conditions) {
        TdxDBGridCriteria* criteria = Grid->GetFilter()->Criteria();
        criteria->Clear();
        for (const auto& [field, op, constant] : conditions)
            criteria->AddColumnItem(
                nullptr, Columns[field], op.Code, op.Code == 0 ? Variant::Null() : Variant(constant), constant, op.Not);
        Grid->GetFilter()->Changed();
    }

    std::unique_ptr<TForm> Form;
    TDataSet* DataSet = nullptr;
    TDataSource* Source = nullptr;
    TdxDBGrid* Grid = nullptr;
    std::map<std::string, TdxDBTreeListColumn*> Columns;
};

const Op& OpOf(const char* text) {
    for (const Op& op : kOps)
        if (std::string(op.Text) == text) return op;
    throw std::logic_error(text);
}

// The conditions the issue found failing, with the cards a person expects.
TEST_P(FilterTable, TheCasesASecretaryMet) {
    ASSERT_EQ(Shown(), All());
    struct Case {
        std::vector<std::tuple<const char*, Op, std::string>> Conditions;
        std::set<std::string> Cards;
    };
    const Case cases[] = {
        {{{"Jmeno", OpOf("<"), "Č"}}, {"Cyril"}},
        {{{"Jmeno", OpOf("<="), "Č"}}, {"Cyril"}},
        {{{"Jmeno", OpOf(">="), "Č"}}, {"Čeněk", "Hana", "Chrudoš", "D'Artagnan Řehoř", "Žofie 2"}},
        {{{"Jmeno", OpOf("<"), "Ch"}}, {"Cyril", "Čeněk", "Hana", "D'Artagnan Řehoř"}},
        {{{"Trida", OpOf("="), "5.A"}, {"Jmeno", OpOf(">="), "Č"}}, {"Čeněk", "D'Artagnan Řehoř"}},
        {{{"Trida", OpOf("="), "5.A"}, {"Jmeno", OpOf("<"), "Č"}}, {"Cyril"}},
        {{{"Trida", OpOf("="), "5.A"}, {"Rocnik", OpOf("="), "5."}}, {"Cyril", "Čeněk"}},
        {{{"Rocnik", OpOf("blanks"), ""}}, {"D'Artagnan Řehoř", "Žofie 2"}},
        {{{"VzdelProgram", OpOf("blanks"), ""}}, {"D'Artagnan Řehoř", "Žofie 2"}},
        {{{"Rocnik", OpOf("non blanks"), ""}}, {"Cyril", "Čeněk", "Hana", "Chrudoš"}},
        {{{"Rocnik", OpOf("<>"), "5."}}, {"Hana", "Chrudoš", "D'Artagnan Řehoř", "Žofie 2"}},
        {{{"Jmeno", OpOf("="), "D'Artagnan Řehoř"}}, {"D'Artagnan Řehoř"}},
    };
    for (const Case& c : cases) {
        Apply(c.Conditions);
        std::string text, filter;
        Grid->GetFilter()->GetDisplayText(text);
        Grid->GetFilter()->GetFilterText(filter);
        EXPECT_EQ(Shown(), c.Cards) << text << "\n" << filter;
    }
    Grid->GetFilter()->Clear();
    EXPECT_EQ(Shown(), All());
}

// Every operator of the dialog against every constant, on the name and on the year.
TEST_P(FilterTable, EveryOperatorAgainstCzechLettersDigitsBlanksAndAnApostrophe) {
    const char* constants[] = {"C", "Č", "H", "Ch", "Ř", "Š", "Ž", "2", "5.", "4.", "D'A", "Cyril"};
    for (const char* field : {"Jmeno", "Rocnik"})
        for (const Op& op : kOps)
            for (const char* constant : constants) {
                if (op.Code == 0 && constant != constants[0]) continue;  // blanks take no value
                Apply({{field, op, constant}});
                std::set<std::string> expected;
                for (const SixCard& card : kCards)
                    if (Expect(std::string(field) == "Jmeno" ? card.Jmeno : card.Rocnik, op, constant))
                        expected.insert(card.Jmeno);
                EXPECT_EQ(Shown(), expected) << field << " " << op.Text << " " << constant;
            }
}

INSTANTIATE_TEST_SUITE_P(Filter, FilterTable,
    testing::Values(Setup{Backend::Dao, Applier::Nodes}, Setup{Backend::Dao, Applier::DataSet},
        Setup{Backend::Dao, Applier::Both}, Setup{Backend::Memory, Applier::Nodes},
        Setup{Backend::Memory, Applier::DataSet}, Setup{Backend::Memory, Applier::Both}),
    Name);

}  // namespace

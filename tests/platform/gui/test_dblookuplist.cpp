// The data-aware list of another dataset's records: its rows in the dataset's order, the key
// of the chosen row, a key that selects its row, rows read again when the records change, the
// dataset's current record kept, and a field the dataset lacks refused with the source let go.

#include <gtest/gtest.h>

#include <memory>

#include "platform/db/MemDataSet.h"
#include "platform/gui/DBLookupList.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"

namespace {

class DBLookupListTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestKit::EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        Subjects = new TMemDataSet(Form.get());
        Subjects->FieldDefs()->Add("ID", ftInteger);
        Subjects->FieldDefs()->Add("Nazev", ftString, 35);
        Subjects->Open();
        const char* names[] = {"Český jazyk", "Matematika", "Chemie"};
        for (int i = 0; i < 3; ++i) Subjects->AppendRecord({Variant(i + 1), Variant(std::string(names[i]))});
        Source = new TDataSource(Form.get());
        Source->SetDataSet(Subjects);
        List = new TDBLookupListBox(Form.get());
        List->SetParent(Form.get());
        List->SetKeyField("ID");
        List->SetListField("Nazev");
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int i = 0; i < List->Count(); ++i) rows.push_back(List->GetItems()->Strings(i));
        return rows;
    }
    std::unique_ptr<TForm> Form;
    TMemDataSet* Subjects = nullptr;
    TDataSource* Source = nullptr;
    TDBLookupListBox* List = nullptr;
};

TEST_F(DBLookupListTest, ShowsTheRecordsAndAnswersTheChosenKey) {
    Subjects->Locate("ID", Variant(3), {});
    List->SetListSource(Source);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Český jazyk", "Matematika", "Chemie"}));
    EXPECT_EQ(Subjects->FieldByName("ID")->GetAsInteger(), 3);  // the current record stays
    EXPECT_TRUE(List->GetKeyValue().IsNull());
    List->SetKeyValue(Variant(2));
    EXPECT_EQ(List->GetItemIndex(), 1);
    List->SetItemIndex(0);
    EXPECT_EQ(List->GetKeyValue().AsInteger(), 1);
    List->SetKeyValue(Variant(99));  // no such record: no row, the key as set
    EXPECT_EQ(List->GetItemIndex(), -1);
    EXPECT_EQ(List->GetKeyValue().AsInteger(), 99);
}

TEST_F(DBLookupListTest, ReadsTheRowsAgainWhenTheRecordsChange) {
    List->SetListSource(Source);
    List->SetKeyValue(Variant(3));
    Subjects->AppendRecord({Variant(4), Variant(std::string("Dějepis"))});
    EXPECT_EQ(List->RecordCount(), 4);
    EXPECT_EQ(Rows().back(), "Dějepis");
    EXPECT_EQ(List->GetItemIndex(), 2);  // still the chosen key's row
    Subjects->Close();
    EXPECT_EQ(List->Count(), 0);
}

TEST_F(DBLookupListTest, AFieldTheDatasetLacksIsRefused) {
    List->SetListField("Chybi");
    EXPECT_THROW(List->SetListSource(Source), EDatabaseError);
    EXPECT_EQ(List->GetListSource(), nullptr);
    EXPECT_EQ(List->Count(), 0);
    // A source freed while the list shows it is let go.
    List->SetListField("Nazev");
    List->SetListSource(Source);
    delete Source;
    EXPECT_EQ(List->GetListSource(), nullptr);
    EXPECT_EQ(List->Count(), 0);
}

}  // namespace

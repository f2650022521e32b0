// Field values along a walk: rows read ahead in blocks refill the same values row after row,
// so what a reader took earlier, Null against '' and every column kind must come through intact.
#include <gtest/gtest.h>

#include "DaoTestDb.h"
#include "platform/rtl/SysUtils.h"

using namespace Dao;

namespace {

constexpr int kRows = 150;  // more than two read-ahead blocks

// Row i's text: Null, '' or text of changing length (short, long, short again).
Variant ExpectedText(int i) {
    if (i % 3 == 0) return Variant::Null();
    if (i % 3 == 1) return Variant("");
    return Variant(
        i % 4 == 2 ? "Žák č. " + std::to_string(i) + " s dlouhou poznámkou o chování" : "č. " + std::to_string(i));
}
// Row i's memo: i letters on even rows, Null on odd ones.
Variant ExpectedMemo(int i) { return i % 2 ? Variant::Null() : Variant(std::string(size_t(i), 'x')); }

class Values : public daotest::DaoFixture {
protected:
    void SetUp() override {
        DaoFixture::SetUp();
        std::string sql =
            "CREATE TABLE Radky (ID INTEGER PRIMARY KEY AUTOINCREMENT, Text TEXT(60) COLLATE CZECH, "
            "Memo LONGTEXT COLLATE CZECH, Ano YESNO, Cislo SHORT, Datum DATETIME);";
        for (int i = 0; i < kRows; ++i) {
            auto quoted = [](const Variant& v) { return v.IsNull() ? std::string("NULL") : "'" + VarToStr(v) + "'"; };
            sql += "INSERT INTO Radky (Text, Memo, Ano, Cislo, Datum) VALUES (" + quoted(ExpectedText(i)) + ", " +
                quoted(ExpectedMemo(i)) + ", " + (i % 2 ? "-1" : "0") + ", " + std::to_string(i) + ", " +
                std::to_string(38000 + i) + ".5);";
        }
        Other(sql);
    }
    static void ExpectSame(const Variant& got, const Variant& want, int row) {
        ASSERT_EQ(got.VarType(), want.VarType()) << "row " << row;
        if (want.IsString()) {
            EXPECT_EQ(got.RawString(), want.RawString()) << "row " << row;
        }
    }
};

TEST_F(Values, CopiesKeepTheirTextWhileTheWalkRefillsTheRows) {
    auto rs = Dynaset("Radky");
    Field& text = rs->GetFields().Item("Text");
    Field& memo = rs->GetFields().Item("Memo");
    std::vector<Variant> kept;
    for (int i = 0; !rs->GetEOF(); rs->MoveNext(), ++i) {
        ExpectSame(text.GetValue(), ExpectedText(i), i);
        ExpectSame(memo.GetValue(), ExpectedMemo(i), i);
        kept.push_back(text.GetValue());
        kept.push_back(memo.GetValue());
    }
    ASSERT_EQ(kept.size(), size_t(2 * kRows));
    for (int i = 0; i < kRows; ++i) {
        ExpectSame(kept[size_t(2 * i)], ExpectedText(i), i);
        ExpectSame(kept[size_t(2 * i + 1)], ExpectedMemo(i), i);
    }
    // Backwards the blocks are read the other way round: the same values.
    rs->MoveLast();
    for (int i = kRows - 1; !rs->GetBOF(); rs->MovePrevious(), --i) {
        ExpectSame(text.GetValue(), ExpectedText(i), i);
        ExpectSame(memo.GetValue(), ExpectedMemo(i), i);
    }
}

TEST_F(Values, EveryColumnKindReadsAsItsDaoType) {
    Other("UPDATE Radky SET Cislo = '12' WHERE ID = 3; UPDATE Radky SET Cislo = 'abc' WHERE ID = 4");
    auto rs = Dynaset("Radky");
    auto& f = rs->GetFields();
    struct Case {
        const char* field;
        int row;  // 0-based
        Variant want;
    };
    const Case cases[] = {
        {"ID", 0, Variant(1)},
        {"Ano", 0, Variant(false)},
        {"Ano", 1, Variant(true)},
        {"Cislo", 1, Variant::FromInt(1, varSmallint)},
        {"Cislo", 2, Variant::FromInt(12, varSmallint)},  // stored as text, converted
        {"Cislo", 3, Variant("abc")},  // stored as text that is no number: shown as it is
        {"Datum", 1, Variant::FromDate(38001.5)},
    };
    for (const Case& c : cases) {
        rs->MoveFirst();
        rs->Move(c.row);
        const Variant got = f.Item(c.field).GetValue();
        ASSERT_EQ(got.VarType(), c.want.VarType()) << c.field << " row " << c.row;
        EXPECT_TRUE(got == c.want) << c.field << " row " << c.row;
    }
}

TEST_F(Values, EditedTextCancelledOrUpdatedLeavesEarlierCopiesAlone) {
    auto rs = Dynaset("Radky");
    rs->Move(2);
    Field& text = rs->GetFields().Item("Text");
    const Variant before = text.GetValue();
    ASSERT_EQ(VarToStr(before), VarToStr(ExpectedText(2)));
    rs->Edit();
    text.SetValue(Variant("Nový text, delší než původní hodnota"));
    rs->CancelUpdate();
    EXPECT_EQ(VarToStr(text.GetValue()), VarToStr(ExpectedText(2)));
    rs->Edit();
    text.SetValue(Variant("krátký"));
    rs->Update();
    EXPECT_EQ(VarToStr(text.GetValue()), "krátký");
    EXPECT_EQ(VarToStr(before), VarToStr(ExpectedText(2)));
    rs->MoveNext();
    rs->MovePrevious();
    EXPECT_EQ(VarToStr(text.GetValue()), "krátký");
}

TEST_F(Values, LentValuesAreReadAgainWhenAskedFor) {
    auto rs = Dynaset("Radky");
    Field& text = rs->GetFields().Item("Text");
    const int ordinal = text.GetOrdinal();
    std::vector<Variant> taken;
    for (int i = 0; !rs->GetEOF(); rs->MoveNext(), ++i) {
        Variant* row = rs->LendCurrentValues();
        ASSERT_NE(row, nullptr);
        Variant mine("vlastní hodnota čtenáře");
        mine.Swap(row[ordinal]);  // the reader takes the text and leaves its own
        ExpectSame(mine, ExpectedText(i), i);
        taken.push_back(std::move(mine));
        if (i % 10 == 0) ExpectSame(text.GetValue(), ExpectedText(i), i);  // the row read again
        if (i % 15 == 0) ExpectSame(rs->CurrentValues()[ordinal], ExpectedText(i), i);
    }
    for (int i = 0; i < kRows; ++i) ExpectSame(taken[size_t(i)], ExpectedText(i), i);
    // An edit starts from the stored values, whatever was lent before.
    rs->MoveFirst();
    rs->Move(5);
    rs->LendCurrentValues()[ordinal] = Variant("cizí");
    rs->Edit();
    ExpectSame(text.GetValue(), ExpectedText(5), 5);
    EXPECT_EQ(rs->LendCurrentValues(), nullptr);  // the edit buffer is not lent
    text.SetValue(Variant("upravený"));
    rs->Update();
    EXPECT_EQ(VarToStr(text.GetValue()), "upravený");
    // A lent row deleted by another user meanwhile: 3167 when it is asked for, as for any row.
    rs->MoveNext();
    rs->LendCurrentValues();
    Other("DELETE FROM Radky WHERE ID = 7");
    EXPECT_EQ(daotest::DaoErr([&] { text.GetValue(); }), errRecordDeleted);
    rs->MoveNext();
    ExpectSame(text.GetValue(), ExpectedText(7), 7);
}

TEST_F(Values, AReaderTakingOnlySomeValuesLeavesTheOthersAsRead) {
    auto rs = Dynaset("Radky");
    Field& text = rs->GetFields().Item("Text");
    Field& memo = rs->GetFields().Item("Memo");
    std::vector<char> takes(size_t(rs->GetFields().Count()), 0);
    takes[size_t(text.GetOrdinal())] = 1;  // the texts are taken, the memos left
    rs->Move(2);
    Variant* row = rs->LendCurrentValues(&takes);
    ASSERT_NE(row, nullptr);
    Variant mine("vlastní hodnota čtenáře");
    mine.Swap(row[text.GetOrdinal()]);
    ExpectSame(mine, ExpectedText(2), 2);
    // Another user changes both meanwhile: the memo left is answered from the row as read, not
    // read again; the text taken is read again, and so shows the change.
    Other("UPDATE Radky SET Text = 'nový text', Memo = 'nová poznámka' WHERE ID = 3");
    ExpectSame(memo.GetValue(), ExpectedMemo(2), 2);
    EXPECT_EQ(memo.FieldSize(), 2);
    EXPECT_EQ(VarToStr(text.GetValue()), "nový text");
    EXPECT_EQ(VarToStr(memo.GetValue()), "nová poznámka");  // the row was read again whole
    // A mask of another size than the row lends every value, as without one.
    rs->MoveNext();
    std::vector<char> wrong(1, 0);
    rs->LendCurrentValues(&wrong)[memo.GetOrdinal()] = Variant("cizí");
    ExpectSame(memo.GetValue(), ExpectedMemo(3), 3);
}

// A reader asking for the texts' lengths gets them for the rows read from then on: each the
// byte length of the text lent (Null and the other kinds none); a snapshot's copied rows and
// the edit buffer give none.
TEST_F(Values, LentTextLengthsAreThoseOfTheTextsLent) {
    auto rs = Dynaset("Radky");
    Field& text = rs->GetFields().Item("Text");
    Field& memo = rs->GetFields().Item("Memo");
    Field& number = rs->GetFields().Item("Cislo");
    int known = 0;
    for (int i = 0; !rs->GetEOF(); rs->MoveNext(), ++i) {
        const uint32_t* sizes = nullptr;
        Variant* row = rs->LendCurrentValues(nullptr, &sizes);
        ASSERT_NE(row, nullptr);
        if (!sizes) continue;  // a row read before the lengths were asked for
        ++known;
        for (Field* f : {&text, &memo}) {
            const Variant& v = row[f->GetOrdinal()];
            const uint32_t size = sizes[f->GetOrdinal()];
            if (v.IsNull()) EXPECT_EQ(size, Recordset::kNoTextSize) << i;
            else EXPECT_EQ(size, v.RawString().size()) << i;
        }
        EXPECT_EQ(sizes[number.GetOrdinal()], Recordset::kNoTextSize) << i;
    }
    EXPECT_GT(known, kRows / 2);  // the rows after the first block read ahead
    rs->MoveFirst();
    rs->Edit();
    const uint32_t* sizes = reinterpret_cast<const uint32_t*>(&known);
    EXPECT_EQ(rs->LendCurrentValues(nullptr, &sizes), nullptr);
    EXPECT_EQ(sizes, nullptr);
    rs->CancelUpdate();
    auto snap = Db->OpenRecordset("Radky", dbOpenSnapshot, 0, dbOptimistic);
    for (int i = 0; !snap->GetEOF(); snap->MoveNext(), ++i) {
        const uint32_t* none = nullptr;
        ASSERT_NE(snap->LendCurrentValues(nullptr, &none), nullptr);
        EXPECT_EQ(none, nullptr) << i;
    }
}

// Whether a memo has content answers as its size does, along a walk of Null, '' and texts.
TEST_F(Values, HasContentAnswersAsTheSizeDoes) {
    auto rs = Dynaset("Radky");
    Field& text = rs->GetFields().Item("Text");
    Field& memo = rs->GetFields().Item("Memo");
    int rows = 0;
    for (int i = 0; !rs->GetEOF(); rs->MoveNext(), ++i, ++rows) {
        EXPECT_EQ(memo.HasContent(), i % 2 == 0 && i > 0) << "row " << i;
        EXPECT_EQ(memo.HasContent(), memo.FieldSize() != 0) << "row " << i;
        EXPECT_FALSE(text.HasContent()) << "row " << i;  // not a memo: no size either
    }
    EXPECT_EQ(rows, kRows);
}

TEST_F(Values, TheBookmarkValueIsTheBookmarksBytes) {
    auto rs = Dynaset("Radky");
    for (int i = 0; i < 3; ++i, rs->MoveNext()) {
        const Bookmark b = rs->GetBookmark();
        ASSERT_EQ(b.size(), 4u);
        EXPECT_EQ(
            rs->GetBookmarkValue(), uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
    rs->MoveLast();
    rs->MoveNext();  // no current record: the error of GetBookmark
    EXPECT_EQ(daotest::DaoErr([&] { rs->GetBookmarkValue(); }), daotest::DaoErr([&] { rs->GetBookmark(); }));
    EXPECT_EQ(daotest::DaoErr([&] { rs->GetBookmarkValue(); }), errNoCurrentRecord);
}

}  // namespace

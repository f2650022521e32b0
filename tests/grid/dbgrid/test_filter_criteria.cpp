// The filter criteria alone: evaluation, the two texts, removal with tidying, and the stored
// stream byte by byte.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "grid/dbgrid/dxDBGridFilterCriteria.h"
#include "platform/classes/Streams.h"
#include "platform/rtl/ExtendedFloat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

namespace {

using Record = std::map<std::string, Variant>;

// Items read their value from a map standing for one record; CaseInsensitive folds texts.
class TMapItem : public TdxCriteriaItem {
public:
    using TdxCriteriaItem::TdxCriteriaItem;
    void GetValue(void* data, Variant& value) override {
        auto* r = static_cast<Record*>(data);
        auto it = r->find(FieldName);
        value = it == r->end() ? Variant::Null() : it->second;
    }
};

class TMapCriteria : public TdxCriteria {
public:
    bool CaseInsensitive = false;
    TdxCriteriaItemClass GetItemClass() const override {
        return [](TdxCriteriaItemList* parent) -> TdxCriteriaItem* { return new TMapItem(parent); };
    }
    void PrepareValue(const Variant& source, Variant& dest) override {
        dest = CaseInsensitive && source.IsString() ? Variant(AnsiUpperCase(source.AsString())) : source;
    }
};

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string Bytes(const std::vector<int>& v) {
    std::string s;
    for (int b : v) s += char(b);
    return s;
}

std::string Saved(const TdxCriteria& c) {
    TStringStream s;
    c.SaveToStream(&s);
    return s.DataString();
}

std::string ValueBytes(const Variant& v) {
    TStringStream s;
    TdxCriteria::WriteValue(&s, v);
    return s.DataString();
}

void Load(TdxCriteria& c, const std::string& bytes) {
    TStringStream s(bytes);
    c.LoadFromStream(&s);
}

TEST(FilterCriteria, EvaluationTable) {
    struct Case {
        const char* Name;
        uint8_t Op;
        Variant Constant;
        bool IsNot;
        Variant Value;
        bool Expected;
    };
    const Case cases[] = {
        {"equal text", dxOpEqual, Variant("1.A"), false, Variant("1.A"), true},
        {"other text", dxOpEqual, Variant("1.A"), false, Variant("1.B"), false},
        {"Null is blank", dxOpIsNull, Variant::Null(), false, Variant::Null(), true},
        {"empty text is blank", dxOpIsNull, Variant::Null(), false, Variant(""), true},
        {"Empty is not blank", dxOpIsNull, Variant::Null(), false, Variant(), false},
        {"not blank on Null", dxOpIsNull, Variant::Null(), true, Variant::Null(), false},
        {"not blank on Empty", dxOpIsNull, Variant::Null(), true, Variant(), true},
        {"number greater", dxOpGreater, Variant(2), false, Variant(3.5), true},
        {"number less-equal", dxOpLessEqual, Variant(2), false, Variant(2.0), true},
        {"Null below all", dxOpLess, Variant(2), false, Variant::Null(), true},
        {"Null not greater", dxOpGreater, Variant(2), false, Variant::Null(), false},
        {"numeric text vs number", dxOpEqual, Variant(3), false, Variant("3"), true},
        // Values of kinds without a common order: the tested value counts as the smaller.
        {"text vs number >", dxOpGreater, Variant(5), false, Variant("abc"), false},
        {"text vs number >=", dxOpGreaterEqual, Variant(5), false, Variant("abc"), false},
        {"text vs number <", dxOpLess, Variant(5), false, Variant("abc"), true},
        {"text vs number <=", dxOpLessEqual, Variant(5), false, Variant("abc"), true},
        {"number vs text <", dxOpLess, Variant("abc"), false, Variant(5), true},
        {"text vs number =", dxOpEqual, Variant(5), false, Variant("abc"), false},
        {"text vs number <>", dxOpEqual, Variant(5), true, Variant("abc"), true},
        {"Boolean vs text", dxOpEqual, Variant(true), false, Variant("ano"), false},
        {"date vs date", dxOpGreaterEqual, Variant::FromDate(45000), false, Variant::FromDate(45000.5), true},
    };
    for (const Case& c : cases) {
        TMapCriteria crit;
        crit.Root()->AddItem("F", c.Op, c.Constant, "")->IsNot = c.IsNot;
        Record r{{"F", c.Value}};
        EXPECT_EQ(crit.Evaluate(&r), c.Expected) << c.Name;
    }
}

TEST(FilterCriteria, ListsEvaluateEveryChildAndNegate) {
    TMapCriteria c;
    Record r{{"A", Variant(1)}, {"B", Variant(2)}};
    EXPECT_TRUE(c.Evaluate(&r));  // empty root
    c.Root()->BoolOperator = 1;
    auto* sub = c.Root()->AddList(0);
    sub->AddItem("A", dxOpEqual, Variant(1), "1");
    sub->AddItem("B", dxOpEqual, Variant(3), "3");  // sub-list False
    c.Root()->AddItem("A", dxOpEqual, Variant(9), "9");  // False
    EXPECT_FALSE(c.Evaluate(&r));
    sub->IsNot = true;
    EXPECT_TRUE(c.Evaluate(&r));
    c.Root()->IsNot = true;
    EXPECT_FALSE(c.Evaluate(&r));
}

// A sub-list with nothing to test (stored empty) takes no part in the evaluation, as it takes
// none in the texts: the text says what the filter does, and the dataset agrees with the nodes.
TEST(FilterCriteria, AnEmptySubListSaysNothingAndDecidesNothing) {
    TMapCriteria c;
    Record one{{"A", Variant(1)}}, two{{"A", Variant(2)}};
    auto* either = c.Root()->AddList(1);
    either->AddItem("A", dxOpEqual, Variant(1), "1");
    either->AddList(0);  // empty
    EXPECT_EQ(c.GetFilterText(), "((A = 1))");
    EXPECT_TRUE(c.Evaluate(&one));
    EXPECT_FALSE(c.Evaluate(&two));  // an empty list counted as True let every record through
    either->GetItem(1)->IsNot = true;  // a negated empty list counted as False
    EXPECT_EQ(c.GetFilterText(), "((A = 1))");
    EXPECT_FALSE(c.Evaluate(&two));
    c.Root()->AddList(0)->IsNot = true;  // the root AND an empty negated list: still nothing said
    EXPECT_EQ(c.GetFilterText(), "((A = 1))");
    EXPECT_TRUE(c.Evaluate(&one));
    // A negated root with nothing to test has an empty text and accepts every record.
    TMapCriteria none;
    none.Root()->IsNot = true;
    none.Root()->AddList(1);
    EXPECT_EQ(none.GetFilterText(), "");
    EXPECT_TRUE(none.Evaluate(&two));
    // Through the stream: the same tree read back says and does the same.
    TMapCriteria again;
    Load(again, Saved(c));
    EXPECT_EQ(again.GetFilterText(), "((A = 1))");
    EXPECT_TRUE(again.Evaluate(&one));
    EXPECT_FALSE(again.Evaluate(&two));
}

// The dataset's text of each operator is True or False for every record, blanks included:
// under NOT a comparison with Null is not left unknown, "<" and "<=" take the blanks that
// order first, and a text field's blank is Null or the empty text.
TEST(FilterCriteria, FilterTextsNeverLeaveABlankUnknown) {
    struct Case {
        uint8_t Op;
        bool IsNot;
        const char* Text;
    };
    const Case cases[] = {
        {dxOpEqual, false, "(A = 1)"},
        {dxOpEqual, true, "(NOT ((A Is Not Null) AND (A = 1)))"},
        {dxOpGreater, false, "(A > 1)"},
        {dxOpGreater, true, "(NOT ((A Is Not Null) AND (A > 1)))"},
        {dxOpGreaterEqual, true, "(NOT ((A Is Not Null) AND (A >= 1)))"},
        {dxOpLess, false, "((A Is Null) OR (A < 1))"},
        {dxOpLessEqual, true, "(NOT ((A Is Null) OR (A <= 1)))"},
        {dxOpIsNull, false, "(A Is Null)"},
        {dxOpIsNull, true, "(NOT (A Is Null))"},
    };
    for (const Case& k : cases) {
        TMapCriteria c;
        c.Root()->AddItem("A", k.Op, k.Op == dxOpIsNull ? Variant::Null() : Variant(1), "1")->IsNot = k.IsNot;
        EXPECT_EQ(c.GetFilterText(), k.Text) << int(k.Op) << " " << k.IsNot;
    }
    // A negated list turns its items' Null guard on; a doubly negated one off again.
    TMapCriteria c;
    auto* outer = c.Root()->AddList(0);
    outer->IsNot = true;
    outer->AddItem("A", dxOpEqual, Variant(1), "1");
    outer->AddItem("B", dxOpEqual, Variant(2), "2")->IsNot = true;
    EXPECT_EQ(c.GetFilterText(), "(NOT (((A Is Not Null) AND (A = 1)) AND (NOT (B = 2))))");
}

TEST(FilterCriteria, CaseInsensitiveMatchesFoldedText) {
    TMapCriteria c;
    c.Root()->AddItem("F", dxOpEqual, Variant("abc"), "abc");
    Record r{{"F", Variant("ABC")}};
    EXPECT_FALSE(c.Evaluate(&r));
    c.CaseInsensitive = true;
    EXPECT_TRUE(c.Evaluate(&r));
}

TEST(FilterCriteria, TextsOfTheExample) {
    TdxCriteria c;
    c.Root()->AddItem("Trida", dxOpEqual, Variant("1.A"), "1.A");
    c.Root()->AddItem("Jmeno", dxOpIsNull, Variant::Null(), "")->IsNot = true;
    EXPECT_EQ(c.GetFilterText(), "(Trida = '1.A') AND (NOT (Jmeno Is Null))");
    EXPECT_EQ(c.GetDisplayText(), "(Trida = 1.A) AND (NOT (Jmeno Is Null))");
    EXPECT_EQ(TdxCriteria().GetFilterText(), "");
}

TEST(FilterCriteria, FilterLiteralsAreLocaleFreeAndQuoted) {
    struct Case {
        Variant Value;
        const char* Display;
        const char* Filter;
    };
    const Case cases[] = {
        {Variant("O'Neil"), "O'Neil", "([Příjmení] = 'O''Neil')"},
        {Variant(1.5), "1,5", "([Příjmení] = 1.5)"},
        {Variant(-42), "-42", "([Příjmení] = -42)"},
        {Variant(Currency{12345}), "1,23 Kč", "([Příjmení] = 1.2345)"},
        {Variant::FromDate(45424), "12.5.2024", "([Příjmení] = #2024-05-12#)"},
        {Variant::FromDate(45424.75), "12.5.2024 18:00", "([Příjmení] = #2024-05-12 18:00:00#)"},
        {Variant(true), "Ano", "([Příjmení] = True)"},
    };
    for (const Case& k : cases) {
        TdxCriteria c;
        c.Root()->AddItem("Příjmení", dxOpEqual, k.Value, k.Display);
        EXPECT_EQ(c.GetFilterText(), k.Filter);
        EXPECT_EQ(c.GetDisplayText(), std::string("(Příjmení = ") + k.Display + ")");
    }
}

TEST(FilterCriteria, FindItemIsDepthFirstAndExact) {
    TdxCriteria c;
    auto* sub = c.Root()->AddList(1);
    auto* inner = sub->AddItem("Trida", dxOpEqual, Variant("1.A"), "");
    c.Root()->AddItem("Trida", dxOpEqual, Variant("2.A"), "");
    EXPECT_EQ(c.FindItem("Trida"), inner);
    EXPECT_EQ(c.FindItem("trida"), nullptr);
}

TEST(FilterCriteria, RemoveItemsTidies) {
    // Two-item OR sub-list: the remaining item moves to the end of the root, the list goes.
    {
        TdxCriteria c;
        auto* sub = c.Root()->AddList(1);
        sub->AddItem("A", dxOpEqual, Variant(1), "1");
        sub->AddItem("B", dxOpEqual, Variant(2), "2");
        c.Root()->AddItem("C", dxOpEqual, Variant(3), "3");
        c.RemoveItems("B");
        ASSERT_EQ(c.Root()->GetCount(), 2);
        EXPECT_EQ(c.GetFilterText(), "(C = 3) AND (A = 1)");
    }
    // NOT (A OR B) without B stays NOT A.
    {
        TdxCriteria c;
        auto* sub = c.Root()->AddList(1);
        sub->IsNot = true;
        sub->AddItem("A", dxOpEqual, Variant(1), "1");
        sub->AddItem("B", dxOpEqual, Variant(2), "2");
        c.RemoveItems("B");
        EXPECT_EQ(c.GetFilterText(), "(NOT ((A Is Not Null) AND (A = 1)))");
    }
    // Lists emptied at every level go; no "()" is ever written.
    {
        TdxCriteria c;
        auto* outer = c.Root()->AddList(0);
        outer->AddList(1)->AddItem("A", dxOpEqual, Variant(1), "1");
        c.Root()->AddItem("C", dxOpEqual, Variant(3), "3");
        c.RemoveItems("A");
        EXPECT_EQ(c.Root()->GetCount(), 1);
        EXPECT_EQ(c.GetFilterText(), "(C = 3)");
    }
    // Every item of the name goes; a list with two or more children stays.
    {
        TdxCriteria c;
        auto* sub = c.Root()->AddList(0);
        for (const char* n : {"A", "B", "A", "C"}) sub->AddItem(n, dxOpEqual, Variant(1), "1");
        c.RemoveItems("A");
        EXPECT_EQ(c.GetFilterText(), "((B = 1) AND (C = 1))");
        c.RemoveItems("nothing");
        EXPECT_EQ(c.GetFilterText(), "((B = 1) AND (C = 1))");
    }
}

TEST(FilterCriteria, ValueBytesForEveryTag) {
    struct Case {
        const char* Name;
        Variant Value;
        std::string Bytes;
    };
    const std::string s256(256, 'x');
    const Case cases[] = {
        {"Null", Variant::Null(), Bytes({0x00})},
        {"Empty", Variant(), Bytes({0x0D})},
        {"-5", Variant(-5), Bytes({0x02, 0xFB})},
        {"200", Variant(200), Bytes({0x03, 0xC8, 0x00})},
        {"-32768", Variant(-32768), Bytes({0x03, 0x00, 0x80})},
        {"40000", Variant(40000), Bytes({0x04, 0x40, 0x9C, 0x00, 0x00})},
        {"-32769", Variant(-32769), Bytes({0x04, 0xFF, 0x7F, 0xFF, 0xFF})},
        // 1.5 = 1.1b x 2^0: significand C000000000000000, exponent 3FFF.
        {"1.5", Variant(1.5), Bytes({0x05, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F})},
        // -0.1: double 0x3FB999999999999A; significand 1.1001...1010b shifted to 64 bits is
        // CCCCCCCCCCCCD000, exponent 3FFB with the sign bit.
        {"-0.1", Variant(-0.1), Bytes({0x05, 0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0xBF})},
        {"short text", Variant("1.A"), Bytes({0x06, 0x03, '1', '.', 'A'})},
        {"Czech text", Variant("Čí"), Bytes({0x06, 0x04, 0xC4, 0x8C, 0xC3, 0xAD})},
        {"False", Variant(false), Bytes({0x08})},
        {"True", Variant(true), Bytes({0x09})},
        {"256 characters", Variant(s256), Bytes({0x0C, 0x00, 0x01, 0x00, 0x00}) + s256},
        {"single 2.5", Variant::FromSingle(2.5f), Bytes({0x0F, 0x00, 0x00, 0x20, 0x40})},
        // 1.5 Kč = 15000 = 0x3A98.
        {"currency", Variant(Currency{15000}), Bytes({0x10, 0x98, 0x3A, 0, 0, 0, 0, 0, 0})},
        // 45424.0 = 0x40E62E0000000000.
        {"date", Variant::FromDate(45424), Bytes({0x11, 0, 0, 0, 0, 0, 0x2E, 0xE6, 0x40})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(ValueBytes(c.Value)), Hex(c.Bytes)) << c.Name;
        // And back: one item holding the value reads back to the same bytes.
        TdxCriteria crit;
        crit.Root()->AddItem("F", dxOpEqual, c.Value, "");
        const std::string saved = Saved(crit);
        TdxCriteria again;
        Load(again, saved);
        EXPECT_EQ(Hex(Saved(again)), Hex(saved)) << c.Name;
        auto* item = static_cast<TdxCriteriaItem*>(again.Root()->GetItem(0));
        EXPECT_EQ(item->Value.VarType() == varNull, c.Value.VarType() == varNull) << c.Name;
        if (!c.Value.IsNull() && !c.Value.IsEmpty()) {
            EXPECT_TRUE(VarSameValue(item->Value, c.Value)) << c.Name;
        }
    }
}

TEST(FilterCriteria, ExtendedCodecByHand) {
    struct Case {
        double Value;
        std::vector<int> Bytes;
    };
    const Case cases[] = {
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
        {-2.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
        {1e300 * 1e10, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},  // infinity
        // The smallest subnormal double, 2^-1074: exponent 16383 - 1074 = 0x3BCD.
        {4.9406564584124654e-324, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B}},
    };
    for (const Case& c : cases) {
        uint8_t out[10];
        DoubleToExtended80(c.Value, out);
        EXPECT_EQ(Hex(std::string(reinterpret_cast<char*>(out), 10)), Hex(Bytes(c.Bytes))) << c.Value;
        EXPECT_EQ(Extended80ToDouble(out), c.Value);
    }
    // Beyond the double's range and 64-bit significands round to the nearest double.
    const uint8_t huge[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F - 1};
    EXPECT_TRUE(std::isinf(Extended80ToDouble(huge)));
    const uint8_t third[10] = {0xAB, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xFD, 0x3F};  // 1/3 in 64 bits
    EXPECT_EQ(Extended80ToDouble(third), 1.0 / 3.0);
}

TEST(FilterCriteria, TreeStreamRoundTrip) {
    EXPECT_EQ(Hex(Saved(TdxCriteria())), "00 00 00 00");
    TdxCriteria c;
    c.Root()->AddItem("dxDBGrid1Trida", dxOpEqual, Variant("1.A"), "1.A");
    const std::string expected = Bytes({1, 0, 0, 0, 0, 0, 3, 0, 0, 0}) + "1.A" + Bytes({14, 0, 0, 0}) +
        "dxDBGrid1Trida" + Bytes({1, 6, 3}) + "1.A";
    EXPECT_EQ(Hex(Saved(c)), Hex(expected));
    auto* sub = c.Root()->AddList(1);
    sub->IsNot = true;
    sub->AddItem("B", dxOpGreater, Variant(2.5), "2,5");
    sub->AddItem("B", dxOpIsNull, Variant::Null(), "")->IsNot = true;
    const std::string saved = Saved(c);
    TdxCriteria again;
    Load(again, saved);
    EXPECT_EQ(Hex(Saved(again)), Hex(saved));
    EXPECT_EQ(again.GetDisplayText(), c.GetDisplayText());
    EXPECT_EQ(again.GetFilterText(),
        "(dxDBGrid1Trida = '1.A') AND (NOT (((B Is Not Null) AND (B > 2.5)) OR (NOT (B Is Null))))");
}

TEST(FilterCriteria, WideStringReadsAsText) {
    TdxCriteria c;
    Load(c, Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'F', 1, 18, 2, 0, 0, 0, 0x0C, 0x01, 0xED, 0x00}));
    auto* item = static_cast<TdxCriteriaItem*>(c.Root()->GetItem(0));
    EXPECT_EQ(item->Value.VarType(), varString);
    EXPECT_EQ(item->Value.AsString(), "Čí");
}

TEST(FilterCriteria, DamagedStreamsAreRefusedAndKeepTheTree) {
    TdxCriteria good;
    good.Root()->AddItem("F", dxOpEqual, Variant("x"), "x");
    const std::string ok = Saved(good);
    const std::string item = ok.substr(4);
    std::string deep = Bytes({1, 0, 0, 0});
    for (int i = 0; i < 200; ++i) deep += Bytes({1, 0, 0, 1, 0, 0, 0});
    struct Case {
        const char* Name;
        std::string Bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"cut count", Bytes({1, 0})},
        {"cut item", ok.substr(0, ok.size() - 1)},
        {"negative count", Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {"huge count", Bytes({0xFF, 0xFF, 0xFF, 0x7F, 0, 0})},
        {"huge string", Bytes({1, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"negative string", Bytes({1, 0, 0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF})},
        {"unknown tag 7", Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'F', 1, 7})},
        {"unknown tag 19", Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'F', 1, 19})},
        {"operator 6", Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'F', 6, 0})},
        {"header byte 2", Bytes({1, 0, 0, 0, 2, 0})},
        {"huge wide string", Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'F', 1, 18, 0, 0, 0, 0x40})},
        {"list count past end", Bytes({1, 0, 0, 0, 1, 0, 0, 5, 0, 0, 0, 0, 0})},
        {"too deep", deep},
    };
    for (const Case& c : cases) {
        TdxCriteria crit;
        Load(crit, ok);
        try {
            Load(crit, c.Bytes);
            ADD_FAILURE() << c.Name << " was read";
        } catch (const EReadError& e) {
            EXPECT_STREQ(e.what(), "Stream read error") << c.Name;
        }
        EXPECT_EQ(Hex(Saved(crit)), Hex(ok)) << c.Name;
    }
}

TEST(FilterCriteria, ValuesWithoutAStoredFormAreRefused) {
    EXPECT_THROW(ValueBytes(VarArrayOf({Variant(1)})), EWriteError);
    // A 64-bit integer is stored as its text.
    EXPECT_EQ(Hex(ValueBytes(Variant(int64_t(1) << 40))), Hex(Bytes({6, 13}) + "1099511627776"));
}

}  // namespace

namespace {

TEST(FilterCriteria, ADateBeyondTheCalendarStaysUsable) {
    // A damaged stored date far beyond year 9999: the filter text carries it as a number and
    // comparing a text with it is no match, never an error.
    TdxCriteria c;
    c.Root()->AddItem("D", dxOpGreater, Variant::FromDate(1e300), "");
    EXPECT_EQ(c.GetFilterText(), "(D > 1E300)");
    TMapCriteria m;
    m.Root()->AddItem("D", dxOpEqual, Variant::FromDate(1e300), "");
    Record r{{"D", Variant("abc")}};
    EXPECT_FALSE(m.Evaluate(&r));
}

}  // namespace

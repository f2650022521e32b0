// Field classes: conversions, texts, ranges; query parameters.

#include "platform/db/MemDataSet.h"

#include <gtest/gtest.h>

#include "platform/classes/Filer.h"
#include "platform/classes/Streams.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/rtl/SysUtils.h"

// Each test gets a fresh in-memory dataset with twelve fields, already open and holding one
// appended record, so any field can be written at once without calling Edit or Append.
class FieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        DS = new TMemDataSet(&Owner);
        auto* d = DS->FieldDefs();
        // S holds at most 5 characters; the conversion table checks that longer input is cut to
        // this size.
        d->Add("S", ftString, 5);
        d->Add("Small", ftSmallint);
        d->Add("I", ftInteger);
        d->Add("F", ftFloat);
        d->Add("C", ftCurrency);
        d->Add("B", ftBoolean);
        d->Add("D", ftDate);
        d->Add("T", ftTime);
        d->Add("DT", ftDateTime);
        d->Add("L", ftLargeint);
        d->Add("M", ftMemo);
        d->Add("G", ftGuid, 38);
        // Open comes before Append, so that the record being appended already has its fields.
        DS->Open();
        DS->Append();
    }
    TField* F(const char* name) { return DS->FieldByName(name); }
    TComponent Owner{nullptr};
    TMemDataSet* DS = nullptr;
};

TEST_F(FieldTest, DefaultFieldClassesByType) {
    EXPECT_TRUE(Is<TStringField>(F("S")));
    EXPECT_TRUE(Is<TSmallintField>(F("Small")));
    EXPECT_TRUE(Is<TCurrencyField>(F("C")));
    EXPECT_TRUE(Is<TDateField>(F("D")));
    EXPECT_TRUE(Is<TMemoField>(F("M")));
    EXPECT_TRUE(Is<TGuidField>(F("G")));
    EXPECT_EQ(F("I")->FieldNo(), 3);
    EXPECT_EQ(F("S")->Size(), 5);
    EXPECT_EQ(F("S")->DisplayWidth(), 5);
    EXPECT_EQ(F("I")->Alignment(), taRightJustify);
    EXPECT_EQ(F("S")->Alignment(), taLeftJustify);
}

// Text in, then value, text and display text out.
TEST_F(FieldTest, TextConversionTable) {
    struct Case {
        const char* Field;
        const char* In;
        const char* AsString;
        const char* Display;
    };
    // The expected texts assume Czech formats: a comma for decimals, day.month.year dates and a
    // "Kč" suffix for currency.
    const Case cases[] = {
        {"S", "abcdefgh", "abcde", "abcde"},  // cut to Size characters
        {"S", "žluťoučký", "žluťo", "žluťo"},  // characters, not bytes
        {"Small", "-32768", "-32768", "-32768"}, {"I", " 42 ", "42", "42"}, {"F", "3,25", "3,25", "3,25"},
        {"C", "12", "12", "12,00 Kč"}, {"B", "t", "True", "True"}, {"B", "FALSE", "False", "False"},
        {"D", "24.12.2024", "24.12.2024", "24.12.2024"}, {"T", "13:30:05", "13:30:05", "13:30:05"},
        {"DT", "1.2.2025 8:15:00", "1.2.2025 8:15:00", "1.2.2025 8:15:00"},
        {"DT", "1.2.2025", "1.2.2025", "1.2.2025"},  // time 0 is left out
        {"L", "9000000000", "9000000000", "9000000000"}, {"I", "", "", ""},  // empty text is Null
    };
    // All cases write to the same record, so a later case overwrites an earlier one on the same
    // field; the last "I" case leaves I Null.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " <- " + c.In);
        F(c.Field)->SetAsString(c.In);
        EXPECT_EQ(F(c.Field)->GetAsString(), c.AsString);
        EXPECT_EQ(F(c.Field)->DisplayText(), c.Display);
    }
}

TEST_F(FieldTest, InvalidValuesAreRefused) {
    struct Case {
        const char* Field;
        const char* In;
        const char* Message;
    };
    // Czech, and naming the field as the user knows it: its display label, not its column.
    F("I")->SetDisplayLabel("Omluvené hodiny");
    // 32768 is one past the largest Smallint, so the message quotes the range -32768 to 32767.
    const Case cases[] = {
        {"Small", "32768", "32768 není platná hodnota pro pole 'Small'. Povolený rozsah je -32768 až 32767."},
        {"I", "12a", "'12a' není platné celé číslo pro pole 'Omluvené hodiny'."},
        {"F", "1.5.", "'1.5.' není platné desetinné číslo pro pole 'F'."},
        {"B", "ano", "'ano' není platná logická hodnota pro pole 'B'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.In);
        // A case fails if the text is accepted, or if the error text differs from the expected
        // message even slightly.
        try {
            F(c.Field)->SetAsString(c.In);
            ADD_FAILURE() << "accepted";
        } catch (EDatabaseError& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    // 31 February is refused by the date conversion, which raises EConvertError rather than
    // EDatabaseError.
    EXPECT_THROW(F("D")->SetAsString("31.2.2024"), EConvertError);
    EXPECT_FALSE(F("I")->GetAsBoolean());  // Null reads as 0
}

// A field's Variant: a Boolean as a Boolean, a text as the text, no value as Null.
TEST_F(FieldTest, VariantsKeepTheirKindAndNullStaysNull) {
    F("B")->SetAsBoolean(true);
    EXPECT_EQ(VarType(F("B")->GetAsVariant()), varBoolean);
    EXPECT_TRUE(F("B")->GetAsVariant().AsBoolean());
    F("B")->SetAsBoolean(false);
    EXPECT_FALSE(F("B")->GetAsVariant().AsBoolean());
    // Clear leaves the field without a value, so its Variant is Null rather than false.
    F("B")->Clear();
    EXPECT_TRUE(F("B")->GetAsVariant().IsNull());
    F("S")->SetAsString("žák");
    // The three characters of "žák" fit within the Size of 5, and the Variant holds the same UTF-8
    // bytes.
    EXPECT_EQ(F("S")->GetAsVariant().RawString(), "žák");
    F("S")->Clear();
    EXPECT_TRUE(F("S")->GetAsVariant().IsNull());
}

TEST_F(FieldTest, NativeFormsUseDaysAndMilliseconds) {
    Variant v;
    F("D")->SetAsDateTime(EncodeDate(2000, 1, 1));
    ASSERT_TRUE(F("D")->GetData(&v));
    // Counting 1 January 0001 as day 1, 1 January 2000 is day 730120.
    EXPECT_EQ(v.AsInteger(), 730120);  // 1 January 0001 is day 1
    F("T")->SetAsDateTime(EncodeTime(13, 30, 0, 0));
    ASSERT_TRUE(F("T")->GetData(&v));
    // 13:30 is (13·3600 + 30·60)·1000 = 48,600,000 milliseconds after midnight.
    EXPECT_EQ(v.AsInteger(), 48600000);
    F("DT")->SetAsDateTime(EncodeDate(2000, 1, 1) + 0.5);
    ASSERT_TRUE(F("DT")->GetData(&v));
    // A date-time is stored as milliseconds: 730120 days of 86,400,000 ms each, plus half a day of
    // 43,200,000 ms.
    EXPECT_DOUBLE_EQ(v.AsDouble(), 730120.0 * 86400000.0 + 43200000.0);
    EXPECT_DOUBLE_EQ(F("DT")->GetAsDateTime(), EncodeDate(2000, 1, 1) + 0.5);
    EXPECT_EQ(VarType(F("DT")->GetAsVariant()), varDate);
}

TEST_F(FieldTest, FormatsAndEvents) {
    auto* f = static_cast<TFloatField*>(F("F"));
    f->SetAsFloat(1234.5);
    // DisplayText uses DisplayFormat and Text uses EditFormat. "#,##0.00" groups thousands with a
    // no-break space (U+00A0) and gives "1 234,50"; "0.0" gives "1234,5".
    f->DisplayFormat = "#,##0.00";
    f->EditFormat = "0.0";
    EXPECT_EQ(f->DisplayText(), "1\u00A0234,50");
    EXPECT_EQ(f->Text(), "1234,5");
    auto* b = static_cast<TBooleanField*>(F("B"));
    // The part before the semicolon is the text for true and the part after it the text for false.
    // Once these are set, input "n" is read as false and the field displays "Ne".
    b->SetDisplayValues("Ano;Ne");
    b->SetAsString("n");
    EXPECT_FALSE(b->GetAsBoolean());
    EXPECT_EQ(b->DisplayText(), "Ne");
    // The display flag is true when DisplayText asks and false when Text asks, so one handler can
    // answer both differently.
    F("S")->OnGetText = [](TField* s, std::string& t, bool display) {
        t = display ? "<" + s->GetAsString() + ">" : "e";
    };
    F("S")->SetAsString("ab");
    EXPECT_EQ(F("S")->DisplayText(), "<ab>");
    EXPECT_EQ(F("S")->Text(), "e");
    // Once OnSetText is set, SetText calls the handler instead of storing the text itself. The
    // handler stores the value, so "x" ends up as "xx".
    F("S")->OnSetText = [](TField* s, const std::string& t) { s->SetAsString(t + t); };
    F("S")->SetText("x");
    EXPECT_EQ(F("S")->GetAsString(), "xx");
    // OnValidate sees the proposed value and may refuse it; nothing is stored then.
    F("I")->OnValidate = [](TField* s) {
        if (s->GetAsInteger() < 0) throw EDatabaseError("záporné");
    };
    F("I")->SetAsInteger(5);
    EXPECT_THROW(F("I")->SetAsInteger(-1), EDatabaseError);
    // The refused -1 is not stored, so the 5 from before stays in the field.
    EXPECT_EQ(F("I")->GetAsInteger(), 5);
    int changed = 0;
    F("I")->OnChange = [&](TField*) { ++changed; };
    F("I")->SetAsInteger(6);
    // The handler is set after the earlier writes, so only the write of 6 is counted.
    EXPECT_EQ(changed, 1);
}

TEST_F(FieldTest, AssignAndOldValue) {
    // The appended record is posted first, so that the 7 posted next becomes the stored value that
    // OldValue reports while 8 is still being edited.
    DS->Post();
    DS->Edit();
    F("I")->SetAsInteger(7);
    DS->Post();
    DS->Edit();
    F("I")->SetAsInteger(8);
    EXPECT_EQ(F("I")->OldValue().AsInteger(), 7);
    EXPECT_EQ(F("I")->NewValue().AsInteger(), 8);
    // Assign converts across field types, here from Integer to Largeint; assigning from nullptr
    // clears the field.
    F("L")->Assign(F("I"));
    EXPECT_EQ(F("L")->GetAsLargeInt(), 8);
    F("L")->Assign(nullptr);
    EXPECT_TRUE(F("L")->IsNull());
    TStringList lines;
    lines.Add("první");
    lines.Add("druhý");
    F("M")->Assign(&lines);
    // Each line of the list is followed by CRLF, including the last one.
    EXPECT_EQ(F("M")->GetAsString(), "první\r\ndruhý\r\n");
    TStringList back;
    // Reading the memo back gives 2 lines; the final line break does not add an empty third line.
    back.Assign(F("M"));
    EXPECT_EQ(back.Count(), 2);
}

// --- parameters -------------------------------------------------------------------------------

TEST(ParamsTest, ParseSqlTable) {
    struct Case {
        const char* Sql;
        const char* Parsed;
        const char* Names;
    };
    // Each :name becomes ?, and a name used twice is listed once. Colons inside single or double
    // quotes are left alone. "::" becomes one colon. A quoted name may contain spaces and accents.
    // A colon with no name after it stays as it is.
    const Case cases[] = {
        {"select * from t where ID = :ID", "select * from t where ID = ?", "ID"},
        {"where a = :a and b = :b and c = :a", "where a = ? and b = ? and c = ?", "a,b"},
        {"where s = ':neni' and x = :x", "where s = ':neni' and x = ?", "x"},
        {"where s = \"it's :no\" and y = :y", "where s = \"it's :no\" and y = ?", "y"},
        {"select 10::int, :\"dlouhé jméno\"", "select 10:int, ?", "dlouhé jméno"},
        {"time '12:30'", "time '12:30'", ""},
        {"a = :", "a = :", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sql);
        TParams params;
        EXPECT_EQ(params.ParseSQL(c.Sql, true), c.Parsed);
        std::string names;
        // The names are joined in the order in which they first appear.
        for (int i = 0; i < params.Count(); ++i) names += (i ? "," : "") + params.Items(i)->Name;
        EXPECT_EQ(names, c.Names);
    }
}

TEST(ParamsTest, ValuesByNameAndStorage) {
    TParams params;
    // A parameter created as ftUnknown takes its type from the first value it gets; here 2024
    // makes it ftInteger.
    params.CreateParam(ftUnknown, "Rok", ptInput)->SetValue(Variant(2024));
    params.CreateParam(ftString, "Jmeno", ptInput)->SetAsString("Nováková");
    params.CreateParam(ftDateTime, "Kdy", ptInput)->Clear();
    // Names are matched regardless of case, so "rok" finds "Rok".
    EXPECT_EQ(params.ParamByName("rok")->DataType, ftInteger);
    // FindParam answers nullptr for an unknown name, while ParamByName raises the Czech error
    // checked below.
    EXPECT_EQ(params.FindParam("Neni"), nullptr);
    try {
        params.ParamByName("Neni");
        FAIL();
    } catch (EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Parametr 'Neni' nebyl nalezen.");
    }
    TParams other;
    other.CreateParam(ftUnknown, "JMENO", ptInput);
    other.CreateParam(ftUnknown, "Jine", ptInput);
    // Values are copied only into parameters that "other" already has, matched by name regardless
    // of case. JMENO gets the string, Jine stays Null, and no parameter is added.
    other.AssignValues(&params);
    EXPECT_EQ(other.Count(), 2);
    EXPECT_EQ(other.Items(0)->AsString(), "Nováková");
    EXPECT_TRUE(other.Items(1)->IsNull());

    TMemoryStream stream;
    TWriter w(&stream);
    params.WriteData(&w);
    // The stream is rewound so that the reader starts at the data the writer just wrote.
    stream.SetPosition(0);
    TReader r(&stream);
    TParams copy;
    copy.ReadData(&r);
    EXPECT_TRUE(copy.IsEqual(&params));
}

// What a person may type into each kind of field: numbers take digits, signs and (for
// decimals) the locale's separator and an exponent; texts and dates take anything.
TEST_F(FieldTest, TypedCharactersEachFieldTakes) {
    struct Case {
        const char* Field;
        const char32_t* Taken;
        const char32_t* Refused;
    };
    const Case cases[] = {
        {"Small", U"0123456789+-", U"a,.Eč "},
        {"I", U"0123456789+-", U"a,.Eč "},
        {"L", U"0123456789+-", U"x,e"},
        {"F", U"0123456789+-,Ee", U"a.xč "},
        {"C", U"0123456789+-,Ee", U"Kč. "},
        {"S", U"aZč0 ,.'", U""},
        {"D", U"0123456789.a", U""},
        {"M", U"xŽ\t", U""},
    };
    for (const Case& c : cases) {
        for (const char32_t* p = c.Taken; *p; ++p)
            EXPECT_TRUE(F(c.Field)->IsValidChar(*p)) << c.Field << " " << int(*p);
        for (const char32_t* p = c.Refused; *p; ++p)
            EXPECT_FALSE(F(c.Field)->IsValidChar(*p)) << c.Field << " " << int(*p);
    }
}

// The texts a reader of many records takes without a copy: the same text as GetAsString and
// DisplayText wherever they answer, and no answer where the text would not be the stored string
// as it stands.
TEST_F(FieldTest, StoredTextViewsAreTheFieldsTexts) {
    F("S")->SetAsString("Žák");
    F("I")->SetAsInteger(7);
    F("M")->SetAsString("Poznámka třídního učitele");
    std::string_view a, b;
    // isNull starts true, so the check below shows that the call itself set it to false.
    bool isNull = true;
    ASSERT_TRUE(F("S")->GetDisplayTextView(a, isNull));
    EXPECT_EQ(a, F("S")->DisplayText());
    EXPECT_FALSE(isNull);
    ASSERT_TRUE(F("S")->GetAsStringView(b, isNull));
    // Equal data pointers show that both views point into the same stored bytes.
    EXPECT_EQ(a.data(), b.data());  // the stored string itself, not two copies
    ASSERT_TRUE(F("M")->GetAsStringView(a, isNull));
    EXPECT_EQ(a, F("M")->GetAsString());
    EXPECT_FALSE(F("M")->GetDisplayTextView(a, isNull));  // its display text is "(MEMO)"
    EXPECT_FALSE(F("I")->GetAsStringView(a, isNull));  // a number becomes a text by conversion
    // Null fields answer null, like IsNull; an empty text is no null.
    F("G")->Clear();
    // A cleared field still answers with a view, but an empty one with isNull set.
    ASSERT_TRUE(F("G")->GetAsStringView(a, isNull));
    EXPECT_TRUE(isNull);
    EXPECT_TRUE(a.empty());
    F("M")->Clear();
    ASSERT_TRUE(F("M")->GetAsStringView(a, isNull));
    EXPECT_TRUE(isNull);
    EXPECT_EQ(F("M")->GetAsString(), "");
    F("G")->SetAsString("");
    ASSERT_TRUE(F("G")->GetAsStringView(a, isNull));
    EXPECT_EQ(isNull, F("G")->IsNull());
    // An edit mask or an OnGetText handler makes a display text of its own.
    F("S")->SetEditMask("!>L;0;_");
    EXPECT_FALSE(F("S")->GetDisplayTextView(a, isNull));
    // The edit mask changes only the display text; the stored string can still be viewed.
    EXPECT_TRUE(F("S")->GetAsStringView(a, isNull));
    F("S")->SetEditMask("");
    F("S")->OnGetText = [](TField*, std::string& text, bool) { text = "jiný"; };
    EXPECT_FALSE(F("S")->GetDisplayTextView(a, isNull));
    // The handler is removed so that the reads below use the default text.
    F("S")->OnGetText = nullptr;
    // What a blob stream writes is read back the short ways.
    {
        // The stream is destroyed when the block ends, and only the reads after the block expect
        // the written text in the field.
        std::unique_ptr<TStream> s(DS->CreateBlobStream(F("M"), bmWrite));
        const std::string text = "řádek";
        s->WriteBuffer(text.data(), int64_t(text.size()));
    }
    ASSERT_TRUE(F("M")->GetAsStringView(a, isNull));
    EXPECT_EQ(a, "řádek");
    EXPECT_EQ(F("M")->GetAsString(), "řádek");
    DS->Post();
    // Posting keeps both the blob written through the stream and the string value.
    EXPECT_EQ(F("M")->GetAsString(), "řádek");
    EXPECT_EQ(F("S")->GetAsString(), "Žák");
}

// The stored report format: what is written for each property kind, what the attribute
// reader accepts, and the exact form of an empty report.

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "platform/classes/Streams.h"
#include "platform/gui/Bitmaps.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxStreamText.h"
#include "report/core/frxXML.h"
#include "report/core/frxXMLSerializer.h"

namespace {
// Writes the component's whole stored form into a string stream and returns its bytes, for
// comparing saved text and for feeding LoadText.
std::string SaveText(TfrxComponent* c) {
    TStringStream s;
    c->SaveToStream(&s);
    return s.DataString();
}

void LoadText(TfrxComponent* c, const std::string& text) {
    // No error box in a test: the errors are read from the list.
    if (auto* r = dynamic_cast<TfrxReport*>(c)) r->GetEngineOptions()->SilentMode = true;
    TStringStream s(text);
    c->LoadFromStream(&s);
}

// Writes the byte strings one after another into one memory stream and returns them as hexadecimal
// text, the form a PropData attribute holds.
std::string Hex(std::initializer_list<std::string> parts) {
    TMemoryStream ms;
    for (const std::string& p : parts) ms.WriteBuffer(p.data(), int64_t(p.size()));
    return frxStreamToHex(&ms);
}

// Holds the three pointers AddBoxWithTwoViews returns, so tests can unpack them with a structured
// binding.
struct TBoxWithTwoViews {
    TTestBox* Box;
    TTestView* A;
    TTestView* B;
};

// The box "Box1" on the report holding the views "A" and "B".
TBoxWithTwoViews AddBoxWithTwoViews(TfrxReport& report) {
    // The box is created under the report and both views under the box; the tests never delete
    // them.
    auto* box = new TTestBox(&report);
    box->SetName("Box1");
    auto* a = new TTestView(box);
    a->SetName("A");
    auto* b = new TTestView(box);
    b->SetName("B");
    return {box, a, b};
}
}  // namespace

TEST(FrxSerializer, EmptyReportIsOneElementWithTheExactAttributes) {
    TfrxReport report;
    // Fixed dates keep the saved text the same on every run; both values appear in the expected
    // string.
    report.GetReportOptions()->CreateDate = 45000.5;
    report.GetReportOptions()->LastChange = 45001.25;
    // Float attributes are written with the current decimal separator, so the expectation follows
    // it; any separator other than a comma is expected as a point.
    const std::string sep = FormatSettings().DecimalSeparator == ',' ? "," : ".";
    // Each name is preceded by its length as one byte, 8, 9 and 5, and followed by the same two
    // bytes.
    const std::string propData = Hex({std::string("\x08") + "Datasets" + "\x01" + std::string(1, '\0'),
        std::string("\x09") + "Variables" + "\x01" + std::string(1, '\0'),
        std::string("\x05") + "Style" + "\x01" + std::string(1, '\0')});
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<TfrxReport Name=\"\" DotMatrixReport=\"False\" IniFile=\"\\Software\\Karomil Reports\""
        " PreviewOptions.Buttons=\"2047\" PreviewOptions.Zoom=\"1\""
        " PrintOptions.Printer=\"Předvolená\" ReportOptions.CreateDate=\"45000" +
        sep + "5\" ReportOptions.Description.Text=\"\" ReportOptions.LastChange=\"45001" + sep +
        "25\" ScriptLanguage=\"PascalScript\" ScriptText.Text=\"begin&#13;&#10;&#13;&#10;end.\" PropData=\"" +
        propData + "\"/>\r\n";
    // The whole text must match byte for byte: attribute order, the CRLF after the declaration and
    // the single self-closing element with no children.
    EXPECT_EQ(SaveText(&report), expected);
    // Pins the hex digits themselves, upper case included, so a change in Hex or frxStreamToHex
    // shows up here and not only as a mismatch in the saved text.
    EXPECT_EQ(propData, "0844617461736574730100095661726961626C65730100055374796C650100");
}

TEST(FrxSerializer, EveryPropertyKindSurvivesARoundTrip) {
    // Registration lets the loader create TTestBox and TTestView from their element names.
    RegisterTestClasses();
    TfrxReport report;
    auto [box, a, b] = AddBoxWithTwoViews(report);
    // Fractional bounds check that doubles come back from text without rounding.
    a->SetBounds(12.5, 3, 100.25, 18);
    a->SetVisible(false);
    a->GetFont()->SetName("Times New Roman");
    a->GetFont()->SetStyle(TFontStyles{fsBold, fsItalic});
    a->GetFont()->SetColor(clRed);
    a->SetRestrictions(TfrxRestrictions{rfDontMove, rfDontDelete});
    a->SetGroupIndex(7);
    a->Kind = kiThree;
    // Quotes, angle brackets and the ampersand have to be escaped inside the attribute and must
    // read back unchanged.
    a->Caption = "Jméno \"a\" <b> & c";
    a->Value = Variant("=1+2");
    a->Date = 45123.75;
    a->Ch = 'Z';
    // The saved Memo.Text lacks the last line break, yet the memo read back has the trailing CRLF
    // again, as checked below.
    a->GetMemo()->SetText("první\r\ndruhá\r\n");
    a->GetSub()->Level = 3;
    a->GetSub()->Font->SetName("Courier New");
    a->SetLink(b);
    a->OnBeforePrint = "MemoOnBeforePrint";
    a->Extra = 300000;
    a->SetTag(5);

    const std::string text = SaveText(&report);
    // Line breaks inside the value are written as the character references &#13;&#10;.
    EXPECT_NE(text.find("Memo.Text=\"první&#13;&#10;druhá\""), std::string::npos) << text;
    EXPECT_NE(text.find("Sub.Font.Name=\"Courier New\""), std::string::npos);
    EXPECT_NE(text.find("Restrictions=\"12\""), std::string::npos);
    // A link is stored by its target's name.
    EXPECT_NE(text.find("Link=\"B\""), std::string::npos);

    TfrxReport copy;
    LoadText(&copy, text);
    EXPECT_EQ(copy.ErrorList->Count(), 0) << copy.ErrorList->Text();
    // B is looked up as "b", so FindObject must ignore letter case.
    auto* c = dynamic_cast<TTestView*>(copy.FindObject("A"));
    auto* cb = dynamic_cast<TTestView*>(copy.FindObject("b"));
    ASSERT_TRUE(c && cb);
    EXPECT_EQ(c->GetParent(), copy.FindObject("Box1"));
    EXPECT_DOUBLE_EQ(c->GetLeft(), 12.5);
    EXPECT_DOUBLE_EQ(c->GetWidth(), 100.25);
    EXPECT_FALSE(c->GetVisible());
    // Changing the font leaves the view with ParentFont false, and the reload keeps it so.
    EXPECT_FALSE(c->GetParentFont());
    EXPECT_EQ(c->GetFont()->GetName(), "Times New Roman");
    EXPECT_TRUE(c->GetFont()->GetStyle() == (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(c->GetFont()->GetColor(), clRed);
    EXPECT_TRUE(c->GetRestrictions() == (TfrxRestrictions{rfDontMove, rfDontDelete}));
    EXPECT_EQ(c->GetGroupIndex(), 7);
    EXPECT_EQ(c->Kind, kiThree);
    EXPECT_EQ(c->Caption, "Jméno \"a\" <b> & c");
    EXPECT_EQ(c->Value.AsString(), "=1+2");
    EXPECT_DOUBLE_EQ(c->Date, 45123.75);
    EXPECT_EQ(c->Ch, 'Z');
    EXPECT_EQ(c->GetMemo()->Text(), "první\r\ndruhá\r\n");
    EXPECT_EQ(c->GetSub()->Level, 3);
    EXPECT_EQ(c->GetSub()->Font->GetName(), "Courier New");
    // The link must resolve to the copy's own B, not to the original object.
    EXPECT_EQ(c->GetLink(), cb);
    EXPECT_EQ(c->OnBeforePrint, "MemoOnBeforePrint");
    EXPECT_EQ(c->Extra, 300000);
    EXPECT_EQ(c->GetTag(), 5);
    // Written again, the copy's objects give the same text.
    const std::string again = SaveText(&copy);
    // Comparing from the box element onward leaves the report's own attributes out of this check.
    EXPECT_EQ(again.substr(again.find("<TTestBox")), text.substr(text.find("<TTestBox")));
}

TEST(FrxSerializer, APageKeepsItsPaperCodeAndSize) {
    struct Case {
        int paper;
        TPrinterOrientation orientation;
        double width, height;  // mm, as set for a custom size and expected after reloading
    } cases[] = {
        {9, poPortrait, 210, 297},
        {9, poLandscape, 297, 210},
        {5, poPortrait, 0, 0},  // another listed paper: its own size
        {256, poPortrait, 100, 150},
    };
    for (const Case& k : cases) {
        TfrxReport report;
        auto* page = new TfrxReportPage(&report);
        page->SetName("Page1");
        page->SetOrientation(k.orientation);
        page->SetPaperSize(k.paper);
        // Only the custom code 256 takes an explicit width and height; the other codes keep the
        // size that the code and the orientation give.
        if (k.paper == 256) {
            page->SetPaperWidth(k.width);
            page->SetPaperHeight(k.height);
        }
        // Read before saving, these are the sizes the reloaded page must reproduce, whatever code
        // 5 sets.
        const double width = page->GetPaperWidth(), height = page->GetPaperHeight();

        TfrxReport copy;
        LoadText(&copy, SaveText(&report));
        auto* back = dynamic_cast<TfrxReportPage*>(copy.FindObject("Page1"));
        ASSERT_TRUE(back) << k.paper;
        EXPECT_EQ(back->GetPaperSize(), k.paper);
        EXPECT_EQ(back->GetOrientation(), k.orientation) << k.paper;
        EXPECT_DOUBLE_EQ(back->GetPaperWidth(), width) << k.paper;
        EXPECT_DOUBLE_EQ(back->GetPaperHeight(), height) << k.paper;
        // Zero entries in the table skip this check, so for code 5 only the sizes read before
        // saving are compared; for the others the table's millimetres must come back too, such as
        // 297 by 210 for code 9 in landscape.
        if (k.width > 0) {
            EXPECT_DOUBLE_EQ(back->GetPaperWidth(), k.width) << k.paper;
        }
        if (k.height > 0) {
            EXPECT_DOUBLE_EQ(back->GetPaperHeight(), k.height) << k.paper;
        }
        // The page's own width must survive as well as its paper width.
        EXPECT_DOUBLE_EQ(back->GetWidth(), page->GetWidth()) << k.paper;
    }
}

TEST(FrxSerializer, FontAttributesAreAllWrittenOrNone) {
    RegisterTestClasses();
    TfrxReport report;
    auto* v = new TTestView(&report);
    v->SetName("V");
    // A fresh view with the default font writes no Font attribute at all.
    EXPECT_EQ(SaveText(&report).find(" Font."), std::string::npos);
    v->GetFont()->SetSize(12);
    // After one change, every stored font attribute is written in one run in this order, and the
    // size set is carried only by Font.Height.
    const std::string text = SaveText(&report);
    const size_t at = text.find(
        " Font.Charset=\"1\" Font.Color=\"0\" Font.Height=\"-16\" Font.Name=\"Arial\" Font.Style=\"0\"");
    EXPECT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.find("Font.Size"), std::string::npos);
    EXPECT_EQ(text.find("Font.Pitch"), std::string::npos);
}

TEST(FrxSerializer, ReadTable) {
    RegisterTestClasses();
    // A serializer with no stream only parses attribute text here; every case's errors gather in
    // its one ErrorList, which is checked after the loop.
    TfrxXMLSerializer s(nullptr);
    struct Case {
        const char* text;
        double left;
        bool visible;
        TTestKind kind;
    } cases[] = {
        {"l=\"12,5\"", 12.5, true, kiOne},
        {"l=\"12.5\"", 12.5, true, kiOne},
        {"l=\"1 000,5\"", 1000.5, true, kiOne},
        {"Visible=\"0\"", 0, false, kiOne},
        {"Visible=\"0\" Visible=\"1\"", 0, true, kiOne},
        {"Visible=\"0\" Visible=\"True\"", 0, true, kiOne},
        {"Visible=\"0\" Visible=\"true\"", 0, true, kiOne},
        {"Kind=\"2\"", 0, true, kiThree},
        {"Kind=\"KITWO\"", 0, true, kiTwo},
        {"l=\"3\"  Kind=\"kiTwo\"", 3, true, kiTwo},  // two blanks between
        {"l = \"3\" Kind=\"kiTwo\"", 0, true, kiTwo},  // blanks around "=": ignored
        {"Kind=\"kiTwo\" Kind=\"9\"", 0, true, kiTwo},  // out of range: kept
        {"Kind=\"kiTwo\" Kind=\"kiFour\"", 0, true, kiTwo},  // no such name: kept
        {"Visible=\"0\" Visible=\"maybe\"", 0, false, kiOne},  // neither: kept
        {"Nothing=\"1\" Sub.Nothing.X=\"2\" l=\"4\"", 4, true, kiOne},
    };
    for (const Case& c : cases) {
        // A fresh view per case starts at Left 0, Visible true and Kind kiOne, so a field a case
        // does not set is expected at that default; when a name repeats, the later value wins if
        // it converts.
        TTestView v(nullptr);
        s.ApplyPropertiesText(c.text, &v);
        EXPECT_DOUBLE_EQ(v.GetLeft(), c.left) << c.text;
        EXPECT_EQ(v.GetVisible(), c.visible) << c.text;
        EXPECT_EQ(v.Kind, c.kind) << c.text;
    }
    // Exactly three error lines across all cases; which cases produce them is not checked one by
    // one.
    EXPECT_EQ(s.ErrorList()->Count(), 3) << s.ErrorList()->Text();
}

TEST(FrxSerializer, UnknownClassIsReportedOnceAndItsSubtreeSkipped) {
    RegisterTestClasses();
    TfrxReport report;
    LoadText(&report,
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<TfrxReport Name=\"\"><TTestBox Name=\"Band1\">"
        "<TfrxMissing Name=\"M1\"><TTestView Name=\"Inner1\"/></TfrxMissing>"
        "<TfrxMissing Name=\"M2\"/><TTestView Name=\"Kept\"/><TfrxMissing Name=\"M3\"/>"
        "<TForm Name=\"Window\"/>"
        "</TTestBox></TfrxReport>");
    // TfrxMissing occurs three times but is reported once, and the lines do not follow the order
    // met: TForm is listed first although TfrxMissing comes earlier in the text.
    ASSERT_EQ(report.ErrorList->Count(), 2) << report.ErrorList->Text();
    EXPECT_EQ(report.ErrorList->Strings(0), "Nelze nalézt třídu TForm");
    EXPECT_EQ(report.ErrorList->Strings(1), "Nelze nalézt třídu TfrxMissing");
    // Inner1 lies inside a skipped element, so it is never created.
    EXPECT_EQ(report.FindObject("Inner1"), nullptr);
    EXPECT_NE(report.FindObject("Kept"), nullptr);
    // Only Band1 and Kept remain as objects.
    EXPECT_EQ(report.GetAllObjects()->Count(), 2);
}

TEST(FrxSerializer, ReferencesOfTheWrongClassOrToNothingAreNotStored) {
    RegisterTestClasses();
    TfrxReport report;
    // Link refuses Box1, a box, with an error line, while AnyLink accepts it; "Nowhere" names no
    // object and leaves B's link null with no error line.
    LoadText(&report,
        "<?xml version=\"1.0\"?><TfrxReport Name=\"\"><TTestBox Name=\"Box1\"/>"
        "<TTestView Name=\"A\" Link=\"Box1\" AnyLink=\"Box1\"/>"
        "<TTestView Name=\"B\" Link=\"Nowhere\"/></TfrxReport>");
    auto* a = dynamic_cast<TTestView*>(report.FindObject("A"));
    auto* b = dynamic_cast<TTestView*>(report.FindObject("B"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetLink(), nullptr);
    EXPECT_EQ(a->GetAnyLink(), report.FindObject("Box1"));
    EXPECT_EQ(b->GetLink(), nullptr);
    ASSERT_EQ(report.ErrorList->Count(), 1);
    EXPECT_EQ(report.ErrorList->Strings(0), "Objekt Box1 nelze přiřadit vlastnosti Link");
}

TEST(FrxSerializer, DamagedPropDataKeepsTheReadablePrefix) {
    RegisterTestClasses();
    TfrxXMLSerializer s(nullptr);
    struct Case {
        std::string hex;
        int32_t extra;
        bool lost;  // the rest could not be read: the error list says so
    } cases[] = {
        {Hex({"\x05"
              "Extra",
             "\x02\x07"}),
            7, false},
        {Hex({"\x05"
              "Extra",
             "\x02\x07"}) +
                "ZZ41",
            7, true},  // a bad digit cuts the data, and what follows it is lost: said so
        {Hex({"\x05"
              "Extra",
             "\x04\x07"}),
            0, true},  // the integer is cut short
        {Hex({"\x05"
              "Other",
             "\x02\x07"}),
            0, false},  // not defined by the object
        {"0", 0, true},  // an odd digit is no byte: lost, and said so
    };
    // Clearing before each case lets every case be checked for its own error count.
    for (const Case& c : cases) {
        s.ErrorList()->Clear();
        TTestView v(nullptr);
        // Extra is the only property the hex data sets; a prefix read before damage is kept, as in
        // the "ZZ41" case, where Extra still becomes 7.
        s.ApplyPropertiesText("PropData=\"" + c.hex + "\"", &v);
        EXPECT_EQ(v.Extra, c.extra) << c.hex;
        EXPECT_EQ(s.ErrorList()->Count(), c.lost ? 1 : 0) << c.hex;
        // The message is read only when exactly one line is present, so a wrong count fails once
        // instead of failing again on Strings(0).
        if (c.lost && s.ErrorList()->Count() == 1) {
            EXPECT_NE(s.ErrorList()->Strings(0).find("poškozena"), std::string::npos);
        }
    }
}

TEST(FrxSerializer, APictureThatDoesNotDecodeIsAnErrorLine) {
    TfrxReport report;
    // After the class name come just the four bytes "BM!!", too few to decode as a picture.
    const std::string bytes = std::string(
                                  "\x04"
                                  "Data") +
        "\x0A" + std::string("\x0C\x00\x00\x00", 4) + "\x07TBitmap" + "BM!!";
    TfrxXMLSerializer s(nullptr);
    // Author follows the bad picture in the same text, so that error must not stop the attributes
    // after it from being applied.
    s.ApplyPropertiesText(
        "ReportOptions.Picture.PropData=\"" + Hex({bytes}) + "\" ReportOptions.Author=\"Já\"", &report);
    EXPECT_EQ(s.ErrorList()->Count(), 1);
    EXPECT_EQ(report.GetReportOptions()->Author, "Já");
}

TEST(FrxSerializer, ComponentTextAndSingleElements) {
    RegisterTestClasses();
    TfrxReport report;
    auto* page = new TTestBox(&report);
    page->SetName("Page1");
    auto* v = new TTestView(page);
    v->SetName("Memo1");
    v->SetBounds(1, 2, 3, 4);
    TfrxXMLSerializer s(nullptr);
    // rfind with position 0 checks that the component text starts with the class name followed by
    // these attributes in this order.
    EXPECT_EQ(s.ComponentText(v).rfind("TTestView Left=\"1\" Top=\"2\" Width=\"3\" Height=\"4\" Value=\"\" Date=\"0\" "
                                       "Memo.Text=\"\" Sub.Font.Charset=",
                  0),
        0u)
        << s.ComponentText(v);

    TStringStream out;
    TfrxXMLSerializer w(&out);
    // Two elements written back to back, with no line break between them.
    w.WriteComponent(v);
    w.WriteComponent(v);
    EXPECT_EQ(out.DataString().find('\n'), std::string::npos);
    // CRLF before and after checks that ReadComponent skips line breaks around elements.
    TStringStream in("\r\n" + out.DataString() + "\r\n");
    TfrxXMLSerializer r(&in);
    TfrxComponent* first = r.ReadComponent(page);
    TfrxComponent* second = r.ReadComponent(page);
    // A third read finds only the trailing line break and returns null.
    EXPECT_EQ(r.ReadComponent(page), nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_DOUBLE_EQ(second->GetHeight(), 4);
    // The page already held Memo1; the two reads add two more children.
    EXPECT_EQ(page->ChildCount(), 3);
    // Here an unknown class throws, unlike loading a whole report, which records an error line and
    // skips the element.
    EXPECT_THROW(s.CreateFromText(page, "TfrxNoSuchClass l=\"1\""), EClassNotFound);
    // Blank text creates nothing and returns null without throwing.
    EXPECT_EQ(s.CreateFromText(page, "  "), nullptr);
}

// Objects made again and again from one template (the prepared pages' rebuild) take the
// template's attributes parsed once; every object, the first and the later ones, comes out as
// the template text applied in full would make it, the values that do not convert included.
TEST(FrxSerializer, AttributesParsedOnceMakeWhatTheTextMakes) {
    RegisterTestClasses();
    TfrxReport report;
    auto [box, a, b] = AddBoxWithTwoViews(report);
    a->SetBounds(12.5, 3, 100.25, 18);
    a->GetFont()->SetName("Times New Roman");
    a->GetFont()->SetStyle(TFontStyles{fsBold, fsItalic});
    a->SetRestrictions(TfrxRestrictions{rfDontMove, rfDontDelete});
    a->Kind = kiThree;
    a->Caption = "Jméno \"a\" <b> & c";
    a->Value = Variant("=1+2");
    a->Date = 45123.75;
    a->GetMemo()->SetText("první\r\ndruhá\r\n");
    a->GetSub()->Font->SetName("Courier New");
    a->SetLink(b);
    TfrxXMLSerializer writer(nullptr);
    const std::string good = writer.ComponentText(a);
    // The same with values that do not convert or are out of range: each is an error line.
    std::string bad = good + " Kind=\"kiNine\" Font.Size=\"99999\" Restrictions=\"4096\" Width=\"1e9\"";
    // Appended after the template's attributes, where the later name wins, so these override Left,
    // Top and Caption.
    const std::string diff = " l=\"5\" t=\"7,5\" Caption=\"jiné\"";

    for (const std::string& text : {good, bad}) {
        // ParseAttributes is given only the text after the class name.
        const size_t blank = text.find(' ');
        const TfrxParsedAttributes parsed = TfrxXMLSerializer::ParseAttributes(
            std::string_view(text).substr(blank + 1));
        ASSERT_TRUE(parsed.Whole);
        TfrxXMLSerializer whole(nullptr), once(nullptr);
        // Both serializers resolve Link="B" against the same report, so the link is found the same
        // way in each.
        whole.LookupRoot = once.LookupRoot = &report;
        auto* expected = dynamic_cast<TfrxComponent*>(whole.CreateFromText(box, text + diff));
        ASSERT_TRUE(expected);
        // Rounds 0 and 1 apply the same parsed attributes plus diff twice, showing the first use
        // leaves them intact for the second; round 2 passes an empty extra text and is compared
        // with the template text alone.
        for (int round = 0; round < 3; ++round) {
            auto* made = dynamic_cast<TfrxComponent*>(
                once.CreateFromAttributes(box, TTestView::StaticClass(), parsed, round == 2 ? std::string() : diff));
            ASSERT_TRUE(made);
            if (round == 2) {
                auto* plain = dynamic_cast<TfrxComponent*>(whole.CreateFromText(box, text));
                EXPECT_EQ(writer.ComponentText(made), writer.ComponentText(plain));
            } else {
                EXPECT_EQ(writer.ComponentText(made), writer.ComponentText(expected)) << round;
            }
        }
        // The error lists must match line for line; for the bad text that is four lines, one for
        // each appended value.
        EXPECT_EQ(once.ErrorList()->Text(), whole.ErrorList()->Text());
        if (text == bad) {
            EXPECT_EQ(once.ErrorList()->Count(), 4);
        }
    }
    // Something after the last attribute would change how a following text reads: not whole.
    EXPECT_FALSE(TfrxXMLSerializer::ParseAttributes("Left=\"1\" junk").Whole);
    EXPECT_FALSE(TfrxXMLSerializer::ParseAttributes("Left=\"1").Whole);
    // Trailing blanks after the last closing quote still leave the parse whole.
    EXPECT_TRUE(TfrxXMLSerializer::ParseAttributes("Left=\"1\"  ").Whole);
}

// The currency editor: reading a text as a number, the typing filter with its decimal count,
// the display format, empty values, bounds and the undo of a paste that is not a number. The
// process's format settings are the Czech ones (decimal ",", thousands a no-break space).

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

#include <cstdlib>
#include <filesystem>

#include "EditorsFixture.h"
#include "tests/grid/RealInput.h"
#include "grid/editors/dxCurrencyEdit.h"
#include "platform/gui/Clipboard.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

using namespace gridtest;

namespace {

TEST(CurrencyText, TextToValueTable) {
    struct Case {
        const char* Text;
        bool Ok;
        double Value;
    };
    for (const Case& c : {Case{"12,5", true, 12.5}, Case{"  -3 ", true, -3}, Case{"+,5", true, 0.5},
             Case{"7,", true, 7}, Case{"1\u00A0234,5", true, 1234.5}, Case{"1,25E", true, 1.25},
             Case{"1,5e2", true, 150}, Case{"2E-1", true, 0.2}, Case{",", true, 0}, Case{"", false, 0},
             Case{"-", false, 0}, Case{"1,2,3", false, 0}, Case{"12a", false, 0}, Case{"1.5", false, 0},
             Case{"1E400", false, 0}, Case{"0", true, 0}}) {
        double v = -1;
        EXPECT_EQ(TdxInplaceCurrencyEdit::TextToValue(c.Text, v), c.Ok) << c.Text;
        EXPECT_DOUBLE_EQ(v, c.Value) << c.Text;
    }
}

class CurrencyEditTest : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        Container->CanModify = true;
        Container->CharValid = true;
        Money = new TdxInplaceCurrencyEdit(Container);
        Money->SetParent(Container);
        Money->ShowInRect(Rect(10, 10, 170, 30));
        TestKit::ProcessEvents();
        gridinput::FocusOn(Money);
    }
    // Characters as the keyboard sends them to the focused editor.
    void Type(const char* text) { gridinput::Type(text); }
    std::string Display() {
        Variant v;
        Money->GetDisplayValue(v, false);
        return VarToStr(v);
    }
    TdxInplaceCurrencyEdit* Money = nullptr;
};

TEST_F(CurrencyEditTest, TypingKeepsTheTextANumberWithAtMostTheDecimalPlaces) {
    struct Case {
        const char* Typed;
        const char* Text;
        int Beeps;
    };
    for (const Case& c : {Case{"12,345", "12,34", 1}, Case{"1,25E3", "1,25E3", 0}, Case{"--5", "-5", 1},
             Case{"12.5", "12,5", 0}, Case{"1x2", "12", 1}, Case{"5-", "5", 1}}) {
        Money->SetText("");
        Money->SelectAll();
        Beeps = 0;
        Type(c.Typed);
        EXPECT_EQ(Money->GetText(), c.Text) << c.Typed;
        EXPECT_EQ(Beeps, c.Beeps) << c.Typed;
    }
}

TEST_F(CurrencyEditTest, EmptyValuesAndTheDisplayFormat) {
    Money->SetText("");
    EXPECT_EQ(Display(), FormatFloat(Money->GetDisplayFormat(), 0)) << "not nullable: the format of 0";
    Money->SetNullable(true);
    Money->SetNullString("(nic)");
    EXPECT_EQ(Display(), "(nic)");
    Variant v;
    Money->GetEditValue(v);
    EXPECT_TRUE(VarIsNull(v));
    Money->SetText("1234,5");
    EXPECT_EQ(Display(), FormatFloat(Money->GetDisplayFormat(), 1234.5));
    Money->SetDisplayFormat("");
    EXPECT_EQ(Display(), "1234,5") << "no format: the text as typed";
    EXPECT_TRUE(Money->GetStoredValues() & dxsvDisplayFormat);
}

TEST_F(CurrencyEditTest, ValidationTurnsAnEmptyTextIntoZeroAndClampsToTheBounds) {
    Money->SetText("");
    Money->SetModified(true);
    Money->ValidateEdit();
    EXPECT_EQ(Money->GetText(), "0");
    Money->SetMinMaxValues(10, 100);
    Money->SetText("5");
    Money->SetModified(true);
    Money->ValidateEdit();
    EXPECT_EQ(Money->GetText(), "10");
    EXPECT_DOUBLE_EQ(Money->GetValue(), 10);
    Money->SetValue(250);
    EXPECT_EQ(Money->GetText(), "100");
    Money->SetText("nesmysl");
    EXPECT_DOUBLE_EQ(Money->GetValue(), 10) << "a text that is no number reads as the minimum";
    Money->SetMinMaxValues(100, 10);  // the wrong way round still bounds the editor
    Money->SetValue(250);
    EXPECT_EQ(Money->GetText(), "100");
}

TEST_F(CurrencyEditTest, SettingTheValueKeepsTheModifiedFlag) {
    Money->SetModified(false);
    Money->SetValue(12.5);
    EXPECT_EQ(Money->GetText(), "12,5");
    EXPECT_FALSE(Money->GetModified());
}

TEST_F(CurrencyEditTest, APasteThatIsNoNumberIsUndone) {
    Money->SetText("12,5");
    Money->SelectAll();
    Clipboard()->SetAsText("abc");
    TestKit::Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Money->GetText(), "12,5");
    Money->SelectAll();
    Clipboard()->SetAsText("99,9");
    TestKit::Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Money->GetText(), "99,9");
    // Shift+Insert pastes the same way.
    Money->SelectAll();
    Clipboard()->SetAsText("x1");
    TestKit::Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Money->GetText(), "99,9");
}

// Amount cells painted through DrawEditor from the editor's own view data: the display format
// when not typed, the null text for an empty nullable value.
TEST_F(CurrencyEditTest, AmountCellsPaintedThroughDrawEditor) {
    const int cellW = 150, cellH = 20;
    TBitmap shot(200, 10 + 4 * (cellH + 1) + 10);
    FillRect(shot.Canvas()->Handle(), Rect(0, 0, shot.GetWidth(), shot.GetHeight()), clWhite);
    Money->SetAlignment(taRightJustify);
    Money->SetNullable(true);
    Money->SetNullString("(bez částky)");
    int y = 10;
    for (const char* text : {"1234,5", "-80", "0,05", ""}) {
        Money->SetText(text);
        auto vd = Money->CreateViewData(true);
        vd->Bounds = Bounds(10, y, cellW, cellH);
        vd->BorderStyle = xbsNone;
        vd->TextLayout = 1;
        vd->HasEditWindow = false;
        dxInplaceCurrencyEditClass().DrawEditor(shot.Canvas()->Handle(), vd->Bounds, *vd, nullptr);
        y += cellH + 1;
    }
    // Right-aligned: the ink of the first amount ends near the cell's right edge.
    EXPECT_GT(InkBox(shot, Bounds(10, 10, cellW, cellH), ColorToRGB(clWindow)).Right, 10 + cellW - 10);
    EXPECT_GT(InkBox(shot, Bounds(10, 10 + 3 * (cellH + 1), cellW, cellH), ColorToRGB(clWindow)).Width(), 40)
        << "the null text";
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR")) {
        std::filesystem::create_directories(dir);
        shot.SaveToFile(std::string(dir) + "/grid_editors_currency_column.bmp");
    }
}

// A change of the system's currency settings gives an editor without a format of its own the
// locale's new one; a format that was set stays.
TEST_F(CurrencyEditTest, ASystemSettingsChangeRenewsTheLocaleFormat) {
    const TFormatSettings saved = FormatSettings();
    auto restore = OnScopeExit([&] { FormatSettings() = saved; });
    auto* own = new TdxInplaceCurrencyEdit(Container);
    own->SetParent(Container);
    own->SetDisplayFormat("0.00 Kč");
    own->ShowInRect(Rect(10, 40, 170, 60));
    TestKit::ProcessEvents();
    ASSERT_NE(Money->GetDisplayFormat().find("Kč"), std::string::npos) << Money->GetDisplayFormat();
    FormatSettings().CurrencyString = "EUR";
    EXPECT_EQ(Money->GetDisplayFormat().find("EUR"), std::string::npos) << "nothing told it yet";
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    TestKit::ProcessEvents();
    EXPECT_NE(Money->GetDisplayFormat().find("EUR"), std::string::npos) << Money->GetDisplayFormat();
    EXPECT_EQ(own->GetDisplayFormat(), "0.00 Kč");
}

}  // namespace

// "Other..." of every colour picker of the designer, as a person uses it: the picker dropped
// down by its button, "Other..." clicked, a colour typed into the real colour dialog and OK
// clicked, or its Cancel clicked. The choice reaches every selected object, Cancel changes
// nothing, and the popup that runs the dialog is not freed while the dialog is open.

#include <QtCore/QPointer>

#include <optional>

#include "tests/common/ColorDialogDriver.h"
#include "tests/report/designer/DesignerFixture.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxStyles.h"
#include "report/designer/frxDesgnPickers.h"
#include "report/designer/frxEditFrame.h"
#include "report/designer/frxEditStyle.h"

namespace {

const TColor kTyped = RGB(10, 20, 30);  // "#0a141e"

class PickerDialogTest : public DesignerTest {
protected:
    PickerDialogTest() {
        SetDialogHook({});  // the real colour dialog
        Saved = frxColorTable();
    }
    ~PickerDialogTest() override { frxColorTable() = Saved; }

    // Drops the colour picker of button down, clicks its "Other..." and answers the dialog:
    // typed into its HTML line and OK, or Cancel (no colour). False when the dialog never came.
    static bool PickOther(TControl* button, std::optional<QString> typed, std::optional<TColor> start = {}) {
        PressControl(button);
        TfrxColorSelector* picker = OpenPicker<TfrxColorSelector>();
        EXPECT_NE(picker, nullptr);
        if (!picker) return false;
        // The popup holding the picker lives on until the dialog it opened has been answered.
        QPointer<QWidget> popup = picker->PopupForm()->OuterWidget();
        bool popupThrough = true;
        colourdialog::TDriver driver([&](QColorDialog* d) {
            TestKit::ProcessEvents();
            popupThrough = !popup.isNull();
            if (start)
                EXPECT_EQ(d->currentColor(), QColor(*start & 255, (*start >> 8) & 255, (*start >> 16) & 255))
                    << "where the dialog starts";
            if (typed) {
                QLineEdit* html = colourdialog::HtmlLine(d);
                ASSERT_NE(html, nullptr);
                TestKit::SystemClick(html, html->rect().center());
                TestKit::Key(Qt::Key_A, Qt::ControlModifier);
                for (const QChar ch : *typed) {
                    const int key = ch == '#' ? int(Qt::Key_NumberSign)
                        : ch.isDigit()        ? Qt::Key_0 + (ch.unicode() - '0')
                                              : Qt::Key_A + (ch.unicode() - 'a');
                    TestKit::Key(key, Qt::NoModifier, QString(ch).toStdString());
                }
                EXPECT_EQ(html->text(), *typed);
            }
            QAbstractButton* b = colourdialog::Button(
                d, typed ? QDialogButtonBox::AcceptRole : QDialogButtonBox::RejectRole);
            ASSERT_NE(b, nullptr);
            TestKit::SystemClick(b, b->rect().center());
        });
        TestKit::SystemClick(picker, TPoint{60, 110});
        TestKit::ProcessEvents();
        EXPECT_EQ(driver.Runs, 1);
        EXPECT_TRUE(popupThrough) << "the popup was freed while its dialog was open";
        // Answered either way, the popup has closed.
        EXPECT_EQ(OpenPicker<TfrxCustomSelector>(), nullptr);
        return driver.Runs == 1;
    }
    std::array<TColor, 40> Saved;
};

TEST_F(PickerDialogTest, OtherOfTheDesignersColourButtonsReachesEverySelectedObject) {
    TfrxReportPage* page = AddPage("Page1");
    std::vector<TfrxMemoView*> memos;
    for (int i = 0; i < 2; ++i) {
        auto* m = new TfrxMemoView(page);
        m->SetName("Memo" + std::to_string(i + 1));
        m->SetBounds(10, 10 + 30 * i, 100, 20);
        m->GetFont()->SetColor(i == 0 ? RGB(200, 0, 0) : clBlack);
        m->Color = i == 0 ? RGB(0, 200, 0) : clNone;
        m->GetFrame()->Color = clBlack;
        memos.push_back(m);
    }
    Open();
    TestKit::ShowAndActivate(Form.get());
    Form->SetBounds(0, 0, 1366, 768);
    TestKit::ProcessEvents();
    TList* selected = Form->SelectedObjects();
    selected->Clear();
    for (TfrxMemoView* m : memos) selected->Add(m);
    Form->DoSelectionChanged(nullptr);
    TestKit::ProcessEvents();

    using F = TfrxDesignerForm;
    struct Case {
        TToolButton* F::*Button;
        std::function<TColor(TfrxMemoView*)> Of;
        TColor Start;  // the first view's font colour or fill (the fill is changed last)
    };
    const Case cases[] = {
        {&F::FontColorB, [](TfrxMemoView* m) { return m->GetFont()->GetColor(); }, RGB(200, 0, 0)},
        {&F::FrameColorB, [](TfrxMemoView* m) { return m->GetFrame()->Color; }, RGB(0, 200, 0)},
        {&F::FillColorB, [](TfrxMemoView* m) { return m->Color; }, RGB(0, 200, 0)},
    };
    for (const Case& c : cases) {
        TToolButton* button = Form.get()->*c.Button;
        SCOPED_TRACE(button->GetName());
        std::vector<TColor> before;
        for (TfrxMemoView* m : memos) before.push_back(c.Of(m));
        ASSERT_TRUE(PickOther(button, std::nullopt, c.Start));
        for (size_t i = 0; i < memos.size(); ++i) EXPECT_EQ(c.Of(memos[i]), before[i]) << "cancelled";
        EXPECT_EQ(frxColorTable(), Saved);
        ASSERT_TRUE(PickOther(button, "#0a141e"));
        for (TfrxMemoView* m : memos) EXPECT_EQ(c.Of(m), kTyped) << m->GetName();
        EXPECT_EQ(frxColorTable()[32], kTyped);  // now among the recent colours
        frxColorTable() = Saved;
    }
}

TEST_F(PickerDialogTest, OtherOfTheFrameEditorsColourButtonsWhileTheEditorIsModal) {
    TfrxFrameEditorForm form(nullptr);
    form.Frame()->Color = clBlack;
    form.Frame()->ShadowColor = clBlack;
    struct Case {
        TToolButton* TfrxFrameEditorForm::*Button;
        TColor TfrxFrame::*Value;
    };
    const Case cases[] = {
        {&TfrxFrameEditorForm::FrameColorB, &TfrxFrame::Color},
        {&TfrxFrameEditorForm::ShadowColorB, &TfrxFrame::ShadowColor},
    };
    RunModal(form, [&] {
        for (const Case& c : cases) {
            TToolButton* button = form.*c.Button;
            SCOPED_TRACE(button->GetName());
            ASSERT_TRUE(PickOther(button, std::nullopt));
            EXPECT_EQ(form.Frame()->*c.Value, clBlack) << "cancelled";
            ASSERT_TRUE(PickOther(button, "#0a141e"));
            EXPECT_EQ(form.Frame()->*c.Value, kTyped);
        }
        form.SetModalResult(mrOk);
    });
    EXPECT_EQ(form.Frame()->Color, kTyped);
    EXPECT_EQ(form.Frame()->ShadowColor, kTyped);
}

TEST_F(PickerDialogTest, OtherOfTheStyleEditorsColourButton) {
    TfrxStyleItem* style = Report.Styles()->Add();
    style->SetName("Nadpis");
    style->SetColor(clWhite);
    TfrxStyleEditorForm form(nullptr, &Report);
    TestKit::ShowAndActivate(&form);
    ASSERT_NE(form.SelectedStyle(), nullptr);
    ASSERT_TRUE(PickOther(form.ColorB, std::nullopt));
    EXPECT_EQ(form.SelectedStyle()->GetColor(), clWhite) << "cancelled";
    ASSERT_TRUE(PickOther(form.ColorB, "#0a141e"));
    EXPECT_EQ(form.SelectedStyle()->GetColor(), kTyped);
    form.Hide();
}

}  // namespace

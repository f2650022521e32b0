// Under a real window manager, which gives the focus to the colour dialog: "Other..." of the
// designer's colour pickers, clicked by hand, opens the dialog; the colour typed there and
// confirmed with OK reaches every selected text, Cancel changes nothing, and the program lives
// on. A picture of the screen with the dialog open is written to the folder KAROMIL_SHOT_DIR
// names, when it does.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/UFTisk.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/TestKit.h"
#include "report/core/frxMemoView.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesgnPickers.h"
#include "report/designer/frxDesignerOptions.h"
#include "tests/app/CardFixture.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11Session.h"
#include "tests/common/ColorDialogDriver.h"

using namespace apptest;

namespace {

class X11PickerDialogTest : public x11test::OnX11<FilledCardTest> {
protected:
    void SetUp() override {
        x11test::OnX11<FilledCardTest>::SetUp();
        // The colour dialog is driven here, not answered at once.
        if (x11test::SessionProblem().empty()) Boxes.SetAnswersQtDialogs(false);
    }
    static void Shot(const std::string& name) { x11test::ShotScreen(name); }
    static void ClickOn(QWidget* w) {
        const QPoint p = w->mapToGlobal(w->rect().center());
        x11test::ClickAt(p.x(), p.y());
    }
    static void ClickOn(TControl* c, TPoint at) {
        const TPoint p = c->ClientToScreen(at);
        x11test::ClickAt(p.X, p.Y);
    }
    static TfrxColorSelector* OpenColourPicker() {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (auto* popup = dynamic_cast<TfrxPopupForm*>(Screen->Forms(i)); popup && popup->GetVisible())
                for (int j = 0; j < popup->GetComponentCount(); ++j)
                    if (auto* picker = dynamic_cast<TfrxColorSelector*>(popup->GetComponent(j))) return picker;
        return nullptr;
    }
    // The button clicked, "Other..." of the picker it drops down clicked, and the dialog,
    // once it has the focus, answered: the colour typed into its HTML line and OK, or Cancel.
    static void OtherByHand(
        TToolButton* button, std::optional<std::string> typed, const std::function<void()>& whileOpen = [] {}) {
        ClickOn(button, TPoint{button->GetWidth() / 2, button->GetHeight() / 2});
        TfrxColorSelector* picker = nullptr;
        ASSERT_TRUE(TestKit::WaitFor([&] {
            picker = OpenColourPicker();
            return picker && x11test::Exposed(picker->PopupForm());
        })) << "no picker under "
            << button->GetName();
        QPointer<QWidget> popup = picker->PopupForm()->OuterWidget();
        bool popupThrough = false;
        colourdialog::TDriver driver(
            [&](QColorDialog* d) {
                popupThrough = !popup.isNull();
                whileOpen();
                if (typed) {
                    QLineEdit* html = colourdialog::HtmlLine(d);
                    ASSERT_NE(html, nullptr);
                    ClickOn(html);
                    ASSERT_TRUE(TestKit::WaitFor([&] { return html->hasFocus(); }));
                    x11test::PressKey("ctrl+a");
                    for (const char ch : *typed) x11test::PressKey(ch == '#' ? "numbersign" : std::string(1, ch));
                    EXPECT_TRUE(TestKit::WaitFor([&] { return html->text().toStdString() == *typed; }))
                        << html->text().toStdString();
                }
                QAbstractButton* b = colourdialog::Button(
                    d, typed ? QDialogButtonBox::AcceptRole : QDialogButtonBox::RejectRole);
                ASSERT_NE(b, nullptr);
                ClickOn(b);
                if (!TestKit::WaitFor([d] { return !d->isVisible(); })) {
                    ADD_FAILURE() << "the colour dialog stayed open";
                    d->reject();
                }
            },
            [](QColorDialog* d) {
                return x11test::Exposed(d) && x11test::ActiveWindow() == static_cast<unsigned long>(d->winId());
            });
        ClickOn(picker, TPoint{60, 110});  // "Other..."
        ASSERT_TRUE(TestKit::WaitFor([&] { return driver.Runs == 1 && !OpenColourPicker(); }))
            << "the colour dialog never came with the focus, or the picker stayed";
        EXPECT_TRUE(popupThrough) << "the popup was freed while its dialog was open";
    }
};

TEST_F(X11PickerDialogTest, OtherOpensTheColourDialogAndItsChoiceReachesTheSelectedTexts) {
    Start();
    TModalScript script;
    bool checked = false;
    InPrintWindow(
        [&](TFTisk* f) {
            f->frxDesigner1->OnShow = [&, f](TObject* sender) {
                auto* designer = static_cast<TfrxDesignerForm*>(sender);
                QTimer::singleShot(0, [&, designer, f] {
                    ASSERT_TRUE(x11test::BringUp(designer));
                    // The texts "Třída:" and "Ročník:" of the front page, both selected.
                    std::vector<TfrxMemoView*> memos;
                    for (const char* name : {"Memo19", "Memo22"})
                        if (auto* m = dynamic_cast<TfrxMemoView*>(designer->Report->FindObject(name)))
                            memos.push_back(m);
                    ASSERT_EQ(memos.size(), 2u);
                    EXPECT_EQ(memos[0]->GetText(), "Třída:");
                    TList* selected = designer->SelectedObjects();
                    selected->Clear();
                    for (TfrxMemoView* m : memos) selected->Add(m);
                    designer->DoSelectionChanged(nullptr);
                    TestKit::ProcessEvents();

                    const TColor font = memos[0]->GetFont()->GetColor(), fill = memos[1]->Color;
                    OtherByHand(designer->FillColorB, std::nullopt);
                    EXPECT_EQ(memos[0]->GetFont()->GetColor(), font) << "cancelled";
                    EXPECT_EQ(memos[1]->Color, fill) << "cancelled";
                    // The dialog stands over the designer, and the print window stays below it.
                    auto order = [](const std::vector<unsigned long>& stack, TCustomForm* f) {
                        const auto it = std::find(stack.begin(), stack.end(), (unsigned long)f->OuterWidget()->winId());
                        return it - stack.begin();
                    };
                    OtherByHand(designer->FontColorB, "#0a141e", [&] {
                        const std::vector<unsigned long> stack = x11test::Stacking();
                        EXPECT_LT(order(stack, f), order(stack, designer)) << "the print window over the designer";
                        Shot("colour-dialog-from-other.png");
                    });
                    for (TfrxMemoView* m : memos) EXPECT_EQ(m->GetFont()->GetColor(), RGB(10, 20, 30)) << m->GetName();
                    EXPECT_EQ(memos[1]->Color, fill);
                    EXPECT_TRUE(designer->GetVisible());
                    checked = true;
                    // Nothing to keep: the template stays as it was.
                    designer->SetModified(false);
                    designer->Close();
                });
            };
            Press(f->bModify);
        },
        script);
    EXPECT_TRUE(checked);
}

}  // namespace

// Under a real window manager: the designer's zoom box, its list opened and a page fit chosen
// by real clicks, shows the zoom the page is shown at; and the designer opens with the keyboard
// on the page, not in the zoom box. A picture of the screen is written to the folder
// KAROMIL_SHOT_DIR names, when it does.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <memory>
#include <string>

#include "app/UFTisk.h"
#include "platform/gui/TestKit.h"
#include "platform/settings/IniFiles.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesignerOptions.h"
#include "report/output/frxCtrls.h"
#include "tests/app/CardFixture.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11Session.h"

using namespace apptest;

namespace {

class X11DesignerZoomTest : public x11test::OnX11<FilledCardTest> {
protected:
    static void Shot(const std::string& name) { x11test::ShotScreen(name); }
};

TEST_F(X11DesignerZoomTest, APageFitChosenByHandLeavesTheZoomInTheBox) {
    Start();
    TModalScript script;
    bool checked = false;
    InPrintWindow(
        [&](TFTisk* f) {
            {
                std::unique_ptr<TCustomIniFile> ini(f->frxReport1->GetIniFile());
                ini->WriteBool("Form.TfrxDesignerForm", "Maximized", true);
            }
            InDesigner(f, [&](TfrxDesignerForm* designer) {
                TfrxComboBox* box = designer->ScaleCB;
                auto* field = qobject_cast<QComboBox*>(box->WidgetIfMade());
                ASSERT_TRUE(x11test::BringUp(designer));
                ASSERT_TRUE(TestKit::WaitFor([&] { return field->isVisible(); }));
                for (const int row : {6, 7}) {
                    SCOPED_TRACE(box->GetItems()->Strings(row));
                    ASSERT_TRUE(x11test::ChooseListRow(box, row));
                    ASSERT_TRUE(TestKit::WaitFor([&] { return !box->GetDroppedDown(); }));
                    const std::string zoom = FormatFloat("0.##", designer->Scale * 100) + "%";
                    EXPECT_EQ(field->currentText().toStdString(), zoom) << "what the box shows";
                    EXPECT_EQ(box->GetText(), zoom);
                    if (row == 6) Shot("zoom-box-after-page-width.png");
                }
                checked = true;
            });
        },
        script);
    EXPECT_TRUE(checked);
}

// "Upravit formulář", then at once Ctrl+A typed on the keyboard: the designer's page has the
// keyboard, so what lies on the page is selected, and the zoom box's text is neither selected
// nor changed.
TEST_F(X11DesignerZoomTest, CtrlARightAfterOpeningSelectsThePagesObjects) {
    Start();
    TModalScript script;
    bool checked = false;
    InPrintWindow(
        [&](TFTisk* f) {
            checked = InDesigner(f, [&](TfrxDesignerForm* designer) {
                ASSERT_TRUE(x11test::BringUp(designer)) << "the designer never came up active";
                TfrxComboBox* box = designer->ScaleCB;
                const std::string zoom = box->GetText();
                // With nothing but the page selected, Select All takes what lies on the page.
                TfrxPage* page = designer->Page;
                ASSERT_GT(page->ChildCount(), 0);
                auto pagesObjects = [&] {
                    TList* s = designer->SelectedObjects();
                    if (s->Count() != page->ChildCount()) return false;
                    for (int i = 0; i < s->Count(); ++i)
                        if (s->Items(i) != page->Child(i)) return false;
                    return true;
                };
                x11test::PressKey("ctrl+a");
                EXPECT_TRUE(TestKit::WaitFor(pagesObjects)) << "Ctrl+A did not select what lies on the page";
                TestKit::ProcessEvents();
                Shot("designer-ctrl-a-after-opening.png");
                auto* field = qobject_cast<QComboBox*>(box->WidgetIfMade());
                ASSERT_NE(field, nullptr);
                EXPECT_EQ(box->GetText(), zoom);
                EXPECT_FALSE(field->lineEdit() && field->lineEdit()->hasSelectedText())
                    << "the zoom box's text is selected";
            });
        },
        script);
    EXPECT_TRUE(checked);
}

}  // namespace

// Under a real window manager: Soubor › Nový... clicked on the menu bar of a designer whose
// template has an unsaved change asks "Uložit změny do …?" over the designer before the chosen
// entry of the new-item window replaces the report; Zrušit, clicked on the box, leaves the
// report as it was.

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/classes/Streams.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ListView.h"
#include "platform/gui/Menus.h"
#include "platform/gui/TestKit.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxReport.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxNewItem.h"
#include "report/designer/frxStdWizard.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11Session.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fixture with a designer over a private copy of the certificate template in a fresh temporary
// folder. The test builds the designer, and TearDown clears the hooks and the designer before the
// folder goes.
class NewItemQuestionTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestKit::EnsureApplication();
        frxRegisterDesigner();
        frxRegisterStdWizards();
        // mkdtemp fills in the XXXXXX of the buffer in place, so the pattern is passed as a
        // writable string and the filled name becomes Folder.
        std::string pattern = (fs::temp_directory_path() / "karomil-x11-novy-XXXXXX").string();
        Folder = mkdtemp(pattern.data());
        // The designer's stored layout goes inside the folder that TearDown removes.
        Report.IniFile = Folder + "/designer.ini";
        Template = Folder + "/vysvedceni-predni.fr3";
        // A copy, so that the check that the template's file was not written compares against
        // bytes no other test touches; the folder is new, so copy_file finds no file in the way.
        fs::copy_file(std::string(KAROMIL_TEMPLATE_DIR) + "/vysvedceni-predni.fr3", Template);
        ASSERT_TRUE(Report.LoadFromFile(Template));
    }
    void TearDown() override {
        SetMenuBarHook({});
        SetShowModalHook({});
        // The designer goes before the folder: closing it saves its layout to the ini inside
        // Folder.
        Designer.reset();
        TestKit::ProcessEvents();
        fs::remove_all(Folder);
    }
    static QPoint Screen(TControl* c, TPoint p) {
        const TPoint s = c->ClientToScreen(p);
        return QPoint(s.X, s.Y);
    }
    // A real click in the middle of a control, once the window manager has placed its window.
    static void ClickOn(TControl* c) {
        ASSERT_TRUE(x11test::WindowManagerCaughtUp());
        TestKit::ProcessEvents();
        // The control's middle in its own coordinates, e.g. 75 × 22 gives 37, 11, turned into a
        // screen point.
        const QPoint p = Screen(c, {c->GetWidth() / 2, c->GetHeight() / 2});
        x11test::ClickAt(p.x(), p.y());
        TestKit::ProcessEvents();
    }
    // The report written out whole, so before and after can be compared byte for byte.
    std::string Objects() {
        TStringStream s("");
        Report.SaveToStream(&s);
        return s.DataString();
    }

    std::string Folder, Template;
    TfrxReport Report;
    std::unique_ptr<TfrxDesignerForm> Designer;
};

using X11NewItemQuestionTest = x11test::OnX11<NewItemQuestionTest>;

TEST_F(X11NewItemQuestionTest, NewAsksOverTheDesignerAndCancelKeepsTheTemplate) {
    Designer.reset(new TfrxDesignerForm(nullptr, &Report, false));
    Designer->Show();
    ASSERT_TRUE(x11test::BringUp(Designer.get())) << "the designer never came up active";
    ASSERT_TRUE(x11test::WindowManagerCaughtUp());
    TestKit::ProcessEvents();

    // Kurzíva on the school's name: the memo clicked on the page, then the button.
    auto* memo = dynamic_cast<TfrxMemoView*>(Report.FindObject("SkolaNazev"));
    ASSERT_NE(memo, nullptr);
    // The click point in the workspace: 40 report units in from the memo's left edge and at half
    // its height, times the workspace scale. With scale 1.5 and left 100 that is 210 pixels.
    const double s = Designer->Workspace->GetScale();
    const QPoint at = Screen(Designer->Workspace,
        {int(std::lround((memo->GetAbsLeft() + 40) * s)),
            int(std::lround((memo->GetAbsTop() + memo->GetHeight() / 2) * s))});
    x11test::ClickAt(at.x(), at.y());
    ASSERT_TRUE(TestKit::WaitFor([&] {
        return Designer->SelectedObjects()->Count() == 1 && Designer->SelectedObjects()->Items(0) == memo;
    })) << "the school's name was not selected by the click";
    ClickOn(Designer->ItalicB);
    ASSERT_TRUE(TestKit::WaitFor([&] { return memo->GetFont()->GetStyle().Contains(fsItalic); }));
    ASSERT_TRUE(Designer->Modified);
    const std::string before = Objects();
    const std::string file = ReadFile(Template);

    // The new-item window: "Standardní report" chosen, OK.
    bool itemsShown = false;
    // Only the new-item window is expected. Any other modal window is reported and given mrCancel,
    // so its modal loop ends instead of holding the test.
    SetShowModalHook([&](TCustomForm* f) {
        auto* items = dynamic_cast<TfrxNewItemForm*>(f);
        if (!items) {
            ADD_FAILURE() << "a window ran after Zrušit: " << f->ClassName();
            f->SetModalResult(mrCancel);
            return;
        }
        itemsShown = true;
        TListItems* list = items->ItemsLV->GetItems();
        for (int i = 0; i < list->Count(); ++i)
            if (list->Item(i)->GetCaption() == "Standardní report") items->ItemsLV->SetSelected(list->Item(i));
        ASSERT_NE(items->ItemsLV->GetSelected(), nullptr);
        TestKit::Click(items->OkB, {items->OkB->GetWidth() / 2, items->OkB->GetHeight() / 2});
    });
    // The question, once it is on the screen: pictured over the designer, then Zrušit clicked.
    std::string asked;
    // Every 20 ms, the timer checks for the question. It keeps firing inside the question's own
    // modal loop, and stops before acting so the box is handled once.
    QTimer drive;
    QObject::connect(&drive, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Until the box is mapped and exposed, the screenshot and the click would not land on a
        // drawn button.
        if (!box || !box->isVisible() || !x11test::Exposed(box)) return;
        drive.stop();
        ASSERT_TRUE(x11test::BringUp(box)) << "the question";
        asked = box->text().toStdString();
        ASSERT_TRUE(x11test::WindowManagerCaughtUp());
        TestKit::ProcessEvents();
        x11test::ShotScreen("item4-question-over-designer.png");
        QAbstractButton* cancel = box->button(QMessageBox::Cancel);
        ASSERT_NE(cancel, nullptr) << "the question has no Zrušit";
        EXPECT_EQ(cancel->text().toStdString(), "Zrušit");
        const QPoint p = cancel->mapToGlobal(cancel->rect().center());
        x11test::ClickAt(p.x(), p.y());
    });
    drive.start(20);
    // Soubor on the menu bar clicked for real; its drop-down chooses "Nový...".
    TMenuItem* newItem = nullptr;
    for (int i = 0; i < Designer->FileMenu->Count(); ++i)
        if (Designer->FileMenu->Items(i)->GetAction() == Designer->NewItemCmd) newItem = Designer->FileMenu->Items(i);
    ASSERT_NE(newItem, nullptr) << "no Nový... in the Soubor menu";
    TfrxDesignerForm* designer = Designer.get();
    // The hook stands for the Soubor drop-down: it answers Nový... for Soubor and nothing for any
    // other top item.
    SetMenuBarHook([&](TMenuItem* top, TPoint) { return top == designer->FileMenu ? newItem : nullptr; });
    const QPoint fileMenu = x11test::MenuBarItemCenter(designer, designer->FileMenu);
    ASSERT_FALSE(fileMenu.isNull()) << "no Soubor on the menu bar";
    x11test::ClickAt(fileMenu.x(), fileMenu.y());
    // Both are needed: a question was read, and no modal window is left open after Zrušit.
    EXPECT_TRUE(TestKit::WaitFor([&] { return !asked.empty() && !QApplication::activeModalWidget(); }))
        << "no question came, or it did not close";
    // Stopped here too, in case no question ever came and the timer is still running.
    drive.stop();
    SetMenuBarHook({});
    SetShowModalHook({});

    EXPECT_TRUE(itemsShown);
    EXPECT_EQ(asked, "Uložit změny do vysvedceni-predni.fr3?");
    // Zrušit must leave every object as it was, the italic memo included.
    EXPECT_TRUE(Objects() == before) << "the report's objects changed";
    EXPECT_EQ(Report.FindObject("SkolaNazev"), memo);
    EXPECT_TRUE(Designer->Modified);
    // The caption still names the template's file, so the report was not replaced by a new one.
    EXPECT_EQ(Designer->GetCaption(), "VuzoVaruza - vysvedceni-predni.fr3");
    // Cancelling the question must not save the template either.
    EXPECT_TRUE(ReadFile(Template) == file) << "the template's file was written";
}

}  // namespace

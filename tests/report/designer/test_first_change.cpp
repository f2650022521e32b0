// The designer right after it opens, as a person meets it: the first change made with a button
// of the text or frame bar can be undone at once with Ctrl+Z, and Redo is offered exactly while
// there is something to redo; and the keyboard is on the page, so that Ctrl+A selects the page's
// objects rather than the zoom box's text.

#include <QtCore/QTimer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <cmath>
#include <string>
#include <vector>

#include "platform/classes/Streams.h"
#include "platform/gui/ActnList.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Menus.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxUndoBuffer.h"
#include "report/output/frxCtrls.h"
#include "tests/report/designer/DesignerFixture.h"

namespace {

using F = TfrxDesignerForm;

// A button of the text or frame bar and the memo its click changes: "Plain" has the defaults
// (left, top, no style, no frame), "Formatted" the opposite, so that every click changes it.
struct FormatButton {
    const char* Name;
    TToolButton* F::*Button;
    const char* Memo;
};

const FormatButton kButtons[] = {
    {"BoldB", &F::BoldB, "Plain"},
    {"ItalicB", &F::ItalicB, "Plain"},
    {"UnderlineB", &F::UnderlineB, "Plain"},
    {"TextAlignLeftB", &F::TextAlignLeftB, "Formatted"},
    {"TextAlignCenterB", &F::TextAlignCenterB, "Plain"},
    {"TextAlignRightB", &F::TextAlignRightB, "Plain"},
    {"TextAlignBlockB", &F::TextAlignBlockB, "Plain"},
    {"TextAlignTopB", &F::TextAlignTopB, "Formatted"},
    {"TextAlignMiddleB", &F::TextAlignMiddleB, "Plain"},
    {"TextAlignBottomB", &F::TextAlignBottomB, "Plain"},
    {"FrameTopB", &F::FrameTopB, "Plain"},
    {"FrameBottomB", &F::FrameBottomB, "Plain"},
    {"FrameLeftB", &F::FrameLeftB, "Plain"},
    {"FrameRightB", &F::FrameRightB, "Plain"},
    {"FrameAllB", &F::FrameAllB, "Plain"},
    {"FrameNoB", &F::FrameNoB, "Formatted"},
    {"ShadowB", &F::ShadowB, "Plain"},
};

class FirstChange : public DesignerTest {
protected:
    // A page with a band and the two memos, opened and shown as the report opens the designer.
    void OpenTwoMemos() {
        auto* page = AddPage("Page1");
        page->SetDefaults();
        auto* band = new TfrxMasterData(page);
        band->SetName("MasterData1");
        band->SetBounds(0, 40, 700, 80);
        auto* plain = new TfrxMemoView(band);
        plain->SetName("Plain");
        plain->SetBounds(100, 10, 150, 24);
        plain->SetText("Rodné číslo:");
        auto* formatted = new TfrxMemoView(band);
        formatted->SetName("Formatted");
        formatted->SetBounds(300, 10, 150, 24);
        formatted->SetText("Hodnocení");
        formatted->HAlign = haCenter;
        formatted->VAlign = vaBottom;
        TfrxFrame frame;
        frame.Typ = frxAllSides;
        formatted->SetFrame(&frame);
        Open();
        TestKit::ShowAndActivate(Form.get());
        Form->SetBounds(0, 0, 1366, 768);
        TestKit::ProcessEvents();
    }
    void ClickObject(const std::string& name) {
        auto* c = dynamic_cast<TfrxComponent*>(Report.FindObject(name));
        ASSERT_NE(c, nullptr) << name;
        const double s = Form->Workspace->GetScale();
        TestKit::Click(Form->Workspace,
            {int(std::lround((c->GetAbsLeft() + c->GetWidth() / 2) * s)),
                int(std::lround((c->GetAbsTop() + c->GetHeight() / 2) * s))});
        TestKit::ProcessEvents();
        ASSERT_EQ(Form->SelectedObjects()->Count(), 1);
        ASSERT_EQ(Form->SelectedObjects()->Items(0), c);
    }
    // The report in its stored form.
    std::string Stored() {
        TMemoryStream stream;
        Report.SaveToStream(&stream);
        return std::string(static_cast<const char*>(stream.Memory()), size_t(stream.Size()));
    }
    TMenuItem* EditItem(TAction* action) const {
        for (int i = 0; i < Form->EditMenu->Count(); ++i)
            if (Form->EditMenu->Items(i)->GetAction() == action) return Form->EditMenu->Items(i);
        return nullptr;
    }
    // "Zpět" and "Znovu" as the menu and the tool bar offer them: "UR" both, "U-" only Undo ...
    std::string Offered() const {
        TMenuItem *undo = EditItem(Form->UndoCmd), *redo = EditItem(Form->RedoCmd);
        std::string s;
        s += undo && undo->GetEnabled() && Form->UndoB->GetEnabled() ? "U" : "-";
        s += redo && redo->GetEnabled() && Form->RedoB->GetEnabled() ? "R" : "-";
        // Menu and button always say the same.
        if (undo && undo->GetEnabled() != Form->UndoB->GetEnabled()) s += "?undo";
        if (redo && redo->GetEnabled() != Form->RedoB->GetEnabled()) s += "?redo";
        return s;
    }
    static void CtrlZ() { TestKit::Key(Qt::Key_Z, Qt::ControlModifier, "\x1a"); }
};

// Each plain button of the text and frame bars, clicked on a selected memo as the first change
// after opening and again after that change was undone: Undo is offered at once, Ctrl+Z brings
// back exactly the report before the click, and Redo is offered exactly while there is a change
// to redo (a new change takes it away).
TEST_F(FirstChange, EachFormatButtonsFirstChangeIsUndoneByCtrlZ) {
    for (const FormatButton& b : kButtons) {
        SCOPED_TRACE(b.Name);
        Form.reset();
        Report.Clear();
        OpenTwoMemos();
        ClickObject(b.Memo);
        ASSERT_EQ(Form->UndoBuffer()->UndoCount(), 1);
        EXPECT_EQ(Offered(), "--") << "before any change";
        const std::string before = Stored();

        PressControl(Form.get()->*b.Button);
        const std::string after = Stored();
        ASSERT_NE(after, before) << "the click changed nothing";
        EXPECT_EQ(Offered(), "U-") << "after the first change";
        CtrlZ();
        EXPECT_EQ(Stored(), before) << "Ctrl+Z after the first change";
        EXPECT_EQ(Offered(), "-R") << "after undoing it";

        // Again, now that there is something to redo: the new change takes Redo away.
        ClickObject(b.Memo);
        PressControl(Form.get()->*b.Button);
        EXPECT_EQ(Stored(), after);
        EXPECT_EQ(Offered(), "U-") << "after the change made again";
        CtrlZ();
        EXPECT_EQ(Stored(), before) << "Ctrl+Z after the change made again";
        EXPECT_EQ(Offered(), "-R") << "after undoing everything";
        PressControl(Form->RedoB);
        EXPECT_EQ(Stored(), after) << "Znovu";
        EXPECT_EQ(Offered(), "U-") << "after redoing it";
    }
}

// The designer opened as the program opens it: the first Ctrl+A selects the page's objects,
// and the zoom box keeps its text.
TEST_F(FirstChange, TheKeyboardIsOnThePageWhenTheDesignerOpens) {
    ASSERT_TRUE(Report.LoadFromFile(std::string(KAROMIL_TEMPLATE_DIR) + "/vysvedceni-predni.fr3"));
    bool checked = false, zoomSelected = true;
    std::string zoom, zoomAfter, focused;
    std::vector<TObject*> selected, onPage;
    QTimer::singleShot(0, [&] {
        auto* f = dynamic_cast<TfrxDesignerForm*>(Report.Designer);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(TestKit::WaitFor([&] { return f->GetVisible() && f->Active(); })) << "the designer never came up";
        zoom = f->ScaleCB->GetText();
        TWinControl* has = FindControl(GetFocus());
        focused = has ? has->GetName() : "nothing";
        TestKit::Key(Qt::Key_A, Qt::ControlModifier, "\x01");
        zoomAfter = f->ScaleCB->GetText();
        auto* field = qobject_cast<QComboBox*>(f->ScaleCB->WidgetIfMade());
        zoomSelected = field && field->lineEdit() && field->lineEdit()->hasSelectedText();
        for (int i = 0; i < f->SelectedObjects()->Count(); ++i)
            selected.push_back(static_cast<TObject*>(f->SelectedObjects()->Items(i)));
        // With nothing but the page selected, Select All takes what lies on the page.
        for (int i = 0; i < f->Page->ChildCount(); ++i) onPage.push_back(f->Page->Child(i));
        checked = true;
        f->Close();
    });
    Report.DesignReport();
    ASSERT_TRUE(checked);
    EXPECT_EQ(focused, "ScrollBox") << "what has the keyboard when the designer comes up";
    ASSERT_FALSE(onPage.empty());
    EXPECT_EQ(selected, onPage) << "Ctrl+A selected " << selected.size() << " objects, the page holds "
                                << onPage.size();
    EXPECT_EQ(zoomAfter, zoom) << "the zoom box's text";
    EXPECT_FALSE(zoomSelected) << "Ctrl+A selected the zoom box's text";
    EXPECT_FALSE(Report.DesignModified);
}

}  // namespace

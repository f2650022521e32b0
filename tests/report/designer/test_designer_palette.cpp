// The objects bar: palette buttons from the object registry, their visibility per page kind,
// insertion of every entry, and the band menu.

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include "tests/report/designer/DesignerFixture.h"
#include "platform/gui/TestKit.h"
#include "platform/gui/XorDraw.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Menus.h"
#include "report/core/frxBands.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxDialog.h"
#include "report/core/frxDialogPage.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxRegistries.h"
#include "report/designer/frxDesignerTools.h"

namespace {

TfrxObjectItem* Entry(TToolButton* b) { return frxObjects()->GetItem(b->GetTag()); }

class PaletteTest : public DesignerTest {
protected:
    // The palette button that arms cls: its own, or its category's when one is named.
    TToolButton* ButtonFor(TClass cls, const char* category = "") {
        for (TToolButton* b : Form->PaletteButtons())
            if (*category ? !Entry(b)->ObjectClass && Entry(b)->Category == category : Entry(b)->ObjectClass == cls)
                return b;
        ADD_FAILURE() << "no palette button for " << cls->ClassName();
        return nullptr;
    }
    // Arms cls as a person does: its palette button clicked, and for a category the class taken
    // from the button's pop-up.
    void Arm(TClass cls, const char* category = "") {
        TToolButton* button = ButtonFor(cls, category);
        ASSERT_NE(button, nullptr);
        SetPopupMenuHook([&](TPopupMenu*, TPoint) -> TMenuItem* {
            TMenuItem* items = Form->ObjectsPopup->GetItems();
            for (int i = 0; i < items->Count(); ++i)
                if (frxObjects()->GetItem(items->Items(i)->GetTag())->ObjectClass == cls) return items->Items(i);
            return nullptr;
        });
        PressControl(button);
        SetPopupMenuHook({});
        ASSERT_EQ(Form->Workspace->Insertion().ComponentClass, cls);
    }
    // A left-button drag on the surface from p to q, the pointer brought to p first.
    void Drag(TPoint p, TPoint q) {
        TestKit::MouseMove(Form->Workspace, p, Qt::NoButton);
        TestKit::MouseDown(Form->Workspace, p);
        TestKit::MouseMove(Form->Workspace, q, Qt::LeftButton);
        TestKit::MouseUp(Form->Workspace, q);
        TestKit::ProcessEvents();
    }
    // The user places the pending object with a click on the surface.
    // Dragged, so that a line (which a plain click does not make) is drawn too.
    void Place() { Drag({40, 60}, {100, 90}); }
};

// A palette button's class name (a category by its name in brackets).
std::string Label(TToolButton* b) {
    TfrxObjectItem* e = Entry(b);
    return e->ObjectClass ? e->ObjectClass->ClassName() : "[" + e->Category + "]";
}

// The labels of the visible palette buttons.
std::vector<std::string> Visible(TfrxDesignerForm* form) {
    std::vector<std::string> r;
    for (TToolButton* b : form->PaletteButtons())
        if (b->GetVisible()) r.push_back(Label(b));
    return r;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST_F(PaletteTest, ButtonsFitThePageKind) {
    AddPage("Page1");
    auto* dmp = new TfrxDMPPage(&Report);
    dmp->SetName("DMP1");
    auto* dialog = new TfrxDialogPage(&Report);
    dialog->SetName("Dialog1");
    Open();
    struct Case {
        int Page;
        std::vector<std::string> Shown, Hidden;
        bool Tools;
    };
    const Case cases[] = {
        {0, {"TfrxMemoView", "TfrxLineView", "TfrxPictureView", "TfrxSysMemoView", "[Draw]"},
            {"TfrxDMPMemoView", "TfrxDMPLineView", "TfrxLabelControl", "[Other controls]"}, true},
        {1, {"TfrxDMPMemoView", "TfrxDMPLineView", "TfrxSubreport"},
            {"TfrxMemoView", "TfrxLineView", "TfrxPictureView", "TfrxSysMemoView", "[Draw]"}, true},
        {2, {"TfrxLabelControl", "TfrxButtonControl", "[Other controls]"}, {"TfrxMemoView", "[Draw]"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Page);
        Form->SetPage(static_cast<TfrxPage*>(Report.GetPageAt(c.Page)));
        const std::vector<std::string> visible = Visible(Form.get());
        for (const std::string& s : c.Shown) EXPECT_TRUE(Contains(visible, s)) << s;
        for (const std::string& s : c.Hidden) EXPECT_FALSE(Contains(visible, s)) << s;
        EXPECT_EQ(Form->ObjectBandB->GetVisible(), c.Tools);
        EXPECT_EQ(Form->HandToolB->GetVisible(), c.Tools);
        EXPECT_TRUE(Form->ObjectSelectB->GetVisible());
        EXPECT_TRUE(Form->ObjectSelectB->GetDown());
    }
}

// Plain classes come first, then the categories that have members; a class inside a category
// has no button of its own.
TEST_F(PaletteTest, ClassesFirstThenCategories) {
    Open();
    bool seenCategory = false;
    for (TToolButton* b : Form->PaletteButtons()) {
        TfrxObjectItem* e = Entry(b);
        if (!e->ObjectClass) seenCategory = true;
        else EXPECT_FALSE(seenCategory) << e->ObjectClass->ClassName();
        EXPECT_TRUE(e->ObjectClass == nullptr || e->Category.empty());
        EXPECT_FALSE(b->GetHint().empty());
    }
    EXPECT_TRUE(seenCategory);
}

// Every palette entry of a report page inserts an object of its class where the user clicks;
// a dialog control's entry arms the surface for its class.
TEST_F(PaletteTest, EachEntryInsertsItsObject) {
    TfrxReportPage* page = AddPage("Page1");
    Open();
    TestKit::ShowAndActivate(Form.get());
    TfrxObjectCollection* objects = frxObjects();
    for (int i = 0; i < objects->Count(); ++i) {
        TfrxObjectItem* e = objects->GetItem(i);
        if (!e->ObjectClass || e->ObjectClass->InheritsFrom(TfrxDMPMemoView::StaticClass()) ||
            e->ObjectClass->InheritsFrom(TfrxDMPLineView::StaticClass()) ||
            e->ObjectClass->InheritsFrom(TfrxSubreport::StaticClass()))
            continue;
        SCOPED_TRACE(std::string(e->ObjectClass->ClassName()) + " " + std::to_string(i));
        TToolButton button(nullptr);
        button.SetTag(i);
        Form->ObjectsButtonClick(&button);
        EXPECT_EQ(Form->Workspace->Insertion().ComponentClass, e->ObjectClass);
        const bool dialogClass = e->ObjectClass->InheritsFrom(TfrxDialogControl::StaticClass()) ||
            e->ObjectClass->InheritsFrom(TfrxDialogComponent::StaticClass());
        if (dialogClass) continue;
        const int before = page->Objects()->Count();
        Place();
        ASSERT_EQ(page->Objects()->Count(), before + 1);
        auto* made = static_cast<TfrxComponent*>(page->Objects()->Items(before));
        EXPECT_EQ(made->ClassType(), e->ObjectClass);
        EXPECT_FALSE(made->GetName().empty());
        EXPECT_EQ(Form->SelectedObjects()->Items(0), made);
        Form->SelectToolBClick();  // a line stays armed: put it away
    }
    EXPECT_TRUE(Form->Modified);
}

TEST_F(PaletteTest, LinesStayArmedMemosTakeTheSample) {
    TfrxReportPage* page = AddPage("Page1");
    auto* source = new TfrxMemoView(page);
    source->Color = clRed;
    source->HAlign = haCenter;
    Open();
    TestKit::ShowAndActivate(Form.get());
    Form->SampleFormat()->SetAsSample(source);
    auto insert = [&](TClass cls) {
        for (TToolButton* b : Form->PaletteButtons())
            if (Entry(b)->ObjectClass == cls) {
                Form->ObjectsButtonClick(b);
                break;
            }
        Place();
    };
    insert(TfrxLineView::StaticClass());
    EXPECT_EQ(Form->Workspace->Insertion().ComponentClass, TfrxLineView::StaticClass());
    EXPECT_TRUE(Form->Workspace->Inserting());
    insert(TfrxMemoView::StaticClass());
    EXPECT_FALSE(Form->Workspace->Inserting());
    auto* memo = static_cast<TfrxMemoView*>(Form->SelectedObjects()->Items(0));
    EXPECT_EQ(memo->Color, clRed);
    EXPECT_EQ(memo->HAlign, haCenter);
}

// The labels of the pressed buttons of the objects bar, in the bar's order: a tool by its name,
// a palette button by its class (a category by its name in brackets).
std::vector<std::string> Pressed(TfrxDesignerForm* form) {
    std::vector<std::string> r;
    for (int i = 0; i < form->ObjectsTB1->ControlCount(); ++i) {
        auto* b = dynamic_cast<TToolButton*>(form->ObjectsTB1->Controls(i));
        if (!b || !b->GetDown()) continue;
        const auto& palette = form->PaletteButtons();
        if (std::find(palette.begin(), palette.end(), b) == palette.end()) r.push_back(b->GetName());
        else r.push_back(Label(b));
    }
    return r;
}

// One pressed button tells which tool the surface is in: the armed object's while it waits to
// be drawn (whatever tool was pressed before), the select arrow once it is placed; a line stays
// armed for the next line until the arrow is clicked.
TEST_F(PaletteTest, OnlyTheToolInForceIsPressed) {
    TfrxReportPage* page = AddPage("Page1");
    Open();
    TestKit::ShowAndActivate(Form.get());
    struct Case {
        TToolButton* ToolBefore;
        TClass Class;
        const char* Category;  // reached through this category's pop-up; empty: a button of its own
        std::vector<std::string> Armed, Placed;
    };
    const std::vector<std::string> arrow{"ObjectSelectB"};
    const Case cases[] = {
        {Form->ObjectSelectB, TfrxMemoView::StaticClass(), "", {"TfrxMemoView"}, arrow},
        {Form->TextToolB, TfrxPictureView::StaticClass(), "", {"TfrxPictureView"}, arrow},
        {Form->HandToolB, TfrxLineView::StaticClass(), "", {"TfrxLineView"}, {"TfrxLineView"}},
        {Form->ZoomToolB, TfrxShapeView::StaticClass(), "Draw", {"[Draw]"}, arrow},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Class->ClassName());
        PressControl(c.ToolBefore);
        ASSERT_EQ(Pressed(Form.get()), std::vector<std::string>{c.ToolBefore->GetName()});
        Arm(c.Class, c.Category);
        EXPECT_EQ(Pressed(Form.get()), c.Armed);

        const int before = page->Objects()->Count();
        Drag({40, 40 + 60 * row}, {120, 80 + 60 * row});
        ASSERT_EQ(page->Objects()->Count(), before + 1);
        EXPECT_EQ(static_cast<TObject*>(page->Objects()->Items(before))->ClassType(), c.Class);
        EXPECT_EQ(Pressed(Form.get()), c.Placed);

        PressControl(Form->ObjectSelectB);
        EXPECT_EQ(Pressed(Form.get()), arrow);
        EXPECT_FALSE(Form->Workspace->Inserting());
        ++row;
    }
}

// While alive, shuts every pop-up menu that opens without a choice, as a person does: Escape,
// or a click beside it. Keys go to the open pop-up, as Qt routes them while one is up.
class TMenuShutter : public QObject {
public:
    enum TWay { Escape, ClickBeside };
    // whileOpen runs once, in the first menu before it is shut (the hand letting go of the
    // button that opened it).
    explicit TMenuShutter(TWay way, std::function<void()> whileOpen = {})
        : FWay(way), FWhileOpen(std::move(whileOpen)) {
        qApp->installEventFilter(this);
    }
    ~TMenuShutter() override { qApp->removeEventFilter(this); }
    int Shown = 0;  // menus that opened

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* menu = qobject_cast<QMenu*>(o);
        if (!menu || e->type() != QEvent::Show) return false;
        ++Shown;
        QTimer::singleShot(0, this, [this, open = QPointer<QMenu>(menu)] {
            if (auto f = std::exchange(FWhileOpen, {})) f();
            if (!open || !open->isVisible()) return;
            if (FWay == ClickBeside) {
                TestKit::SystemClick(open, QPoint(-10, open->height() / 2));
            } else {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(open, &key);
            }
        });
        return false;
    }

private:
    TWay FWay;
    std::function<void()> FWhileOpen;
};

// A category's pop-up shut without a choice leaves the tool in force pressed, alone: the object
// armed before is put away by the click on the category, the select arrow takes over, and a
// tool chosen before stays.
TEST_F(PaletteTest, ACategoryMenuShutWithoutAChoiceLeavesTheToolInForcePressed) {
    AddPage("Page1");
    Open();
    TestKit::ShowAndActivate(Form.get());
    struct Case {
        const char* Name;
        std::function<void()> Before;
        TMenuShutter::TWay Way;
        const char* Pressed;
        TfrxDesignTool Tool;
    };
    const Case cases[] = {
        {"text armed, Escape", [&] { Arm(TfrxMemoView::StaticClass()); }, TMenuShutter::Escape, "ObjectSelectB",
            dtSelect},
        {"text armed, click beside", [&] { Arm(TfrxMemoView::StaticClass()); }, TMenuShutter::ClickBeside,
            "ObjectSelectB", dtSelect},
        {"line armed, Escape", [&] { Arm(TfrxLineView::StaticClass()); }, TMenuShutter::Escape, "ObjectSelectB",
            dtSelect},
        {"select tool, click beside", [&] { PressControl(Form->ObjectSelectB); }, TMenuShutter::ClickBeside,
            "ObjectSelectB", dtSelect},
        {"hand tool, Escape", [&] { PressControl(Form->HandToolB); }, TMenuShutter::Escape, "HandToolB", dtHand},
    };
    TToolButton* draw = ButtonFor(TfrxShapeView::StaticClass(), "Draw");
    ASSERT_NE(draw, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PressControl(Form->ObjectSelectB);
        c.Before();
        TMenuShutter shutter(c.Way);
        PressControl(draw);
        ASSERT_EQ(shutter.Shown, 1);
        EXPECT_EQ(Pressed(Form.get()), std::vector<std::string>{c.Pressed});
        EXPECT_EQ(Form->Workspace->GetTool(), c.Tool);
        EXPECT_FALSE(Form->Workspace->Inserting());
    }
}

// Whether the surface's picture is the same in area in both images.
bool SameIn(const QImage& a, const QImage& b, QRect area) {
    area &= a.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

// A right click while an object is armed shows the surface's menu once and, shut with Escape,
// leaves the object armed with nothing drawn for it: the next drag inserts it where it is drawn
// (a line too), nothing lands at the right click's point, and no frame stays on the surface.
TEST_F(PaletteTest, ARightClickWhileArmedLeavesTheObjectArmedForTheNextDrag) {
    TfrxReportPage* page = AddPage("Page1");
    Open();
    TestKit::ShowAndActivate(Form.get());
    Form->SetScale(1);
    Form->Workspace->GridAlign = false;  // the objects take the very points dragged
    struct Case {
        TClass Class;
        const char* Category;
        std::vector<std::string> Armed;
        bool StaysArmed;  // a line waits for the next line
    };
    const Case cases[] = {
        {TfrxMemoView::StaticClass(), "", {"TfrxMemoView"}, false},
        {TfrxPictureView::StaticClass(), "", {"TfrxPictureView"}, false},
        {TfrxLineView::StaticClass(), "", {"TfrxLineView"}, true},
        {TfrxShapeView::StaticClass(), "Draw", {"[Draw]"}, false},
    };
    const std::vector<std::string> arrow{"ObjectSelectB"};
    TDesignerWorkspace* ws = Form->Workspace;
    const TPoint r{150, 40};  // the right click, away from every drag
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Class->ClassName());
        PressControl(Form->ObjectSelectB);
        TestKit::MouseMove(ws, {0, 0});
        Arm(c.Class, c.Category);
        const QImage clean = TestKit::Grab(ws);
        // Where the object's frame (a line's cross) follows the pointer to the right click.
        const QRect frame(
            r.X - 8, r.Y - 8, int(ws->Insertion().DefaultWidth) + 16, int(ws->Insertion().DefaultHeight) + 16);
        TestKit::MouseMove(ws, {r.X - 30, r.Y - 10});
        TestKit::MouseMove(ws, r);
        ASSERT_FALSE(SameIn(TestKit::Grab(ws), clean, frame)) << "the frame follows the pointer";
        {
            TMenuShutter shutter(TMenuShutter::Escape, [&] { TestKit::SystemMouseUp(ws, r, Qt::RightButton); });
            TestKit::SystemMouseDown(ws, r, Qt::RightButton);
            TestKit::ProcessEvents();
            EXPECT_EQ(shutter.Shown, 1) << "the surface's menu, once";
        }
        EXPECT_EQ(Pressed(Form.get()), c.Armed);
        EXPECT_EQ(ws->Insertion().ComponentClass, c.Class);
        EXPECT_TRUE(SameIn(TestKit::Grab(ws), clean, frame)) << "no frame left at the right click";

        const int before = page->Objects()->Count();
        const int top = 220 + 100 * row;
        const TPoint p{40, top}, q{c.StaysArmed ? 240 : 160, c.StaysArmed ? top : top + 50};
        Drag(p, q);
        ASSERT_EQ(page->Objects()->Count(), before + 1);
        auto* made = static_cast<TfrxComponent*>(page->Objects()->Items(before));
        EXPECT_EQ(made->ClassType(), c.Class);
        EXPECT_EQ((std::vector<double>{made->GetLeft(), made->GetTop(), made->GetWidth(), made->GetHeight()}),
            (std::vector<double>{double(p.X), double(p.Y), double(q.X - p.X), double(q.Y - p.Y)}));
        EXPECT_EQ(Pressed(Form.get()), c.StaysArmed ? c.Armed : arrow);
        EXPECT_FALSE(XorLayerHoldsDrawing(ws));

        // The second drag: a second line, or a selection rectangle that selects nothing.
        Drag({300, top}, {360, top + 40});
        EXPECT_EQ(page->Objects()->Count(), before + 1 + int(c.StaysArmed));
        EXPECT_FALSE(XorLayerHoldsDrawing(ws)) << "no frame left where the drags were";
        EXPECT_TRUE(SameIn(TestKit::Grab(ws), clean, frame));
        ++row;
    }
}

// One right click, one menu, whichever tool is in force: the select and text tools show it at
// the press, the hand tool at the release.
TEST_F(PaletteTest, ARightClickShowsTheSurfaceMenuOnce) {
    AddPage("Page1");
    Open();
    TestKit::ShowAndActivate(Form.get());
    TDesignerWorkspace* ws = Form->Workspace;
    const TPoint r{150, 40};
    for (TToolButton* tool : {Form->ObjectSelectB, Form->TextToolB, Form->HandToolB}) {
        SCOPED_TRACE(tool->GetName());
        PressControl(tool);
        // The button is let go while a menu the press showed is up, else after the press.
        bool released = false;
        auto release = [&] {
            if (!std::exchange(released, true)) TestKit::SystemMouseUp(ws, r, Qt::RightButton);
        };
        TMenuShutter shutter(TMenuShutter::Escape, release);
        TestKit::SystemMouseDown(ws, r, Qt::RightButton);
        release();
        TestKit::ProcessEvents();
        EXPECT_EQ(shutter.Shown, 1);
    }
}

TEST_F(PaletteTest, RestrictedInsertionCreatesNothing) {
    TfrxReportPage* page = AddPage("Page1");
    TfrxDesigner host(nullptr);
    host.Restrictions = {drDontInsertObject};
    Open();
    TestKit::ShowAndActivate(Form.get());
    Form->ObjectsButtonClick(Form->PaletteButtons()[0]);
    Place();
    EXPECT_EQ(page->Objects()->Count(), 0);
    EXPECT_FALSE(Form->Workspace->Inserting());
}

// Sound: a subreport is inserted only with a page of its own for it.
TEST_F(PaletteTest, SubreportGetsANewPageOrNothing) {
    TfrxReportPage* page = AddPage("Page1");
    Open();
    TestKit::ShowAndActivate(Form.get());
    auto insertSubreport = [&] {
        for (TToolButton* b : Form->PaletteButtons())
            if (Entry(b)->ObjectClass == TfrxSubreport::StaticClass()) Form->ObjectsButtonClick(b);
        Place();
    };
    insertSubreport();
    ASSERT_EQ(Report.GetPageCount(), 2);
    EXPECT_EQ(Form->Page, Report.GetPageAt(1));
    auto* sub = dynamic_cast<TfrxSubreport*>(static_cast<TObject*>(page->Objects()->Items(0)));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetPage(), Report.GetPageAt(1));

    TfrxDesigner host(nullptr);
    host.Restrictions = {drDontCreatePage};
    Form->SetPage(page);
    insertSubreport();
    EXPECT_EQ(Report.GetPageCount(), 2);
    EXPECT_EQ(page->Objects()->Count(), 1);
}

TEST_F(PaletteTest, BandMenuAndBandInsertion) {
    TfrxReportPage* page = AddPage("Page1");
    auto* title = new TfrxReportTitle(page);
    title->SetBounds(0, 0, 700, 100);
    Open();
    TMenuItem* items = Form->BandsPopup->GetItems();
    Form->BandsPopupPopup();
    EXPECT_FALSE(items->Items(0)->GetEnabled());  // the report has its title
    EXPECT_TRUE(items->Items(1)->GetEnabled());
    EXPECT_TRUE(items->Items(6)->GetEnabled());  // master data, any number of them

    // Free bands: the new band goes to the grid step nearest below the last band and its caption.
    Form->Workspace->FreeBands = true;
    Form->GridSize1 = 0.1;
    Form->SetUnits(0);
    title->SetTop(0);
    title->SetHeight(100);
    Form->InsertBandClick(items->Items(6));
    auto* band = dynamic_cast<TfrxMasterData*>(static_cast<TObject*>(Form->SelectedObjects()->Items(0)));
    ASSERT_NE(band, nullptr);
    EXPECT_NEAR(band->GetTop(), 124.72449, 1e-8);
    EXPECT_NEAR(band->GetHeight(), 22.67718, 1e-8);
    EXPECT_TRUE(Form->Modified);

    TMenuItem* verticalMenu = items->Items(items->Count() - 1);
    Form->InsertBandClick(verticalMenu->Items(2));
    auto* vertical = dynamic_cast<TfrxMasterData*>(static_cast<TObject*>(Form->SelectedObjects()->Items(0)));
    ASSERT_NE(vertical, nullptr);
    EXPECT_TRUE(vertical->Vertical);
    EXPECT_NEAR(vertical->GetWidth(), 22.67718, 1e-8);
}

}  // namespace

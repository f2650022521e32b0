// What the designer shows after an author's step is what is true, tried through its controls:
// the surface after a field dragged from the data tree is taken away again, the Text bar's
// alignment toggles after a change of selection, and the inspector's refusal of a number.

#include <QtCore/QDir>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/ComCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "report/core/frxBands.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxMemoView.h"
#include "report/designer/frxDataTree.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxInsp.h"
#include "tests/report/designer/DesignerFixture.h"

namespace {

class ShownState : public DesignerTest {
protected:
    // A page with a data band holding two memos, a data set of two fields for the data tree,
    // shown in a window of the first layout's size.
    void OpenSimple() {
        Data = std::make_unique<TfrxUserDataSet>(nullptr);
        Data->SetUserName("Zaci");
        for (const char* f : {"MistoNar", "Trida"}) Data->GetFields()->Add(f);
        Report.DataSets()->Add(Data.get());
        auto* page = AddPage("Page1");
        page->SetDefaults();
        auto* band = new TfrxMasterData(page);
        band->SetName("MasterData1");
        band->SetBounds(0, 40, 700, 80);
        struct Row {
            const char* Name;
            double Left, Top;
            TfrxHAlign H;
            TfrxVAlign V;
        };
        for (const Row& r : {Row{"Memo1", 100, 10, haCenter, vaCenter}, Row{"Memo2", 300, 40, haRight, vaBottom}}) {
            auto* memo = new TfrxMemoView(band);
            memo->SetName(r.Name);
            memo->SetBounds(r.Left, r.Top, 120, 20);
            memo->SetText(r.Name);
            memo->HAlign = r.H;
            memo->VAlign = r.V;
        }
        Open();
        TestKit::ShowAndActivate(Form.get());
        Form->SetWindowState(wsNormal);
        Form->SetBounds(0, 0, 1366, 768);
        TestKit::ProcessEvents();
    }
    ~ShownState() override { Close(); }
    // The window closed and the report emptied, for the next case to open anew.
    void Close() {
        Form.reset();
        Report.Clear();
    }
    TfrxComponent* Object(const std::string& name) { return dynamic_cast<TfrxComponent*>(Report.FindObject(name)); }
    // A point of the object on the design surface, (dx, dy) page pixels from its top-left
    // corner; its middle by default.
    TPoint At(TfrxComponent* c, double dx = -1, double dy = -1) const {
        const double s = Form->Workspace->GetScale();
        if (dx < 0) dx = c->GetWidth() / 2;
        if (dy < 0) dy = c->GetHeight() / 2;
        return TPoint{int(std::lround((c->GetAbsLeft() + dx) * s)), int(std::lround((c->GetAbsTop() + dy) * s))};
    }
    // The object's rectangle on the surface, grown by margin pixels on every side.
    TRect Around(TfrxComponent* c, int margin) const {
        const double s = Form->Workspace->GetScale();
        return Rect(int(std::floor(c->GetAbsLeft() * s)) - margin, int(std::floor(c->GetAbsTop() * s)) - margin,
            int(std::ceil((c->GetAbsLeft() + c->GetWidth()) * s)) + margin,
            int(std::ceil((c->GetAbsTop() + c->GetHeight()) * s)) + margin);
    }
    std::vector<TObject*> Selection() const {
        std::vector<TObject*> v;
        for (int i = 0; i < Form->SelectedObjects()->Count(); ++i)
            v.push_back(static_cast<TObject*>(Form->SelectedObjects()->Items(i)));
        return v;
    }
    static TTreeNode* Node(TTreeView* tree, const std::string& text) {
        for (int i = 0; i < tree->GetItems()->Count(); ++i)
            if (tree->GetItems()->Item(i)->GetText() == text) return tree->GetItems()->Item(i);
        return nullptr;
    }
    // A press on the node and the mouse moved onto the target's point with the button held, as
    // the hand does it: the tree holds the mouse while it drags.
    static void DragOnto(TTreeView* tree, TTreeNode* node, TControl* target, TPoint at) {
        const TRect r = tree->NodeRect(node, true);
        const TPoint from{r.Left + 3, (r.Top + r.Bottom) / 2};
        TestKit::MouseDown(tree, from);
        TestKit::MouseMove(tree, {from.X + 10, from.Y + 10}, Qt::LeftButton);
        const TPoint to = tree->ScreenToClient(target->ClientToScreen(at));
        TestKit::MouseMove(tree, {to.X - 12, to.Y - 6}, Qt::LeftButton);
        TestKit::MouseMove(tree, {to.X - 2, to.Y}, Qt::LeftButton);
        TestKit::MouseMove(tree, to, Qt::LeftButton);
        TestKit::ProcessEvents();
    }
    // ... and let go there.
    static void Drop(TTreeView* tree, TControl* target, TPoint at) {
        TestKit::MouseUp(tree, tree->ScreenToClient(target->ClientToScreen(at)));
        TestKit::ProcessEvents();
    }
    // The pixels of the part of the surface that differ between two pictures of it.
    static int Differing(const QImage& a, const QImage& b, const TRect& r) {
        int n = 0;
        for (int y = std::max(0, r.Top); y < std::min({r.Bottom, a.height(), b.height()}); ++y)
            for (int x = std::max(0, r.Left); x < std::min({r.Right, a.width(), b.width()}); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) ++n;
        return n;
    }
    QImage Surface() {
        TestKit::ProcessEvents();
        return TestKit::Grab(Form->Workspace);
    }
    void Shot(const char* name) {
        const QByteArray dir = qgetenv("KAROMIL_SHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(QString::fromUtf8(dir));
        TestKit::Grab(Form.get()).save(QString::fromUtf8(dir) + "/" + name);
    }
    // The alignment toggles of the Text bar that are down, by name.
    std::vector<std::string> AlignmentsDown() const {
        std::vector<std::string> v;
        for (TToolButton* b : {Form->TextAlignLeftB, Form->TextAlignCenterB, Form->TextAlignRightB,
                 Form->TextAlignBlockB, Form->TextAlignTopB, Form->TextAlignMiddleB, Form->TextAlignBottomB})
            if (b->GetDown()) v.push_back(b->GetName());
        return v;
    }

    std::unique_ptr<TfrxUserDataSet> Data;
};

// --- a field dropped from the data tree --------------------------------------------------------------

// The field is dropped onto the band and taken away again by each of the author's ways; where
// it lay, the surface is pixel for pixel what it was before the drag began.
TEST_F(ShownState, AFieldDroppedAndTakenAwayLeavesNothingOnTheSurface) {
    struct Case {
        const char* Way;
        std::function<void(TfrxComponent*)> TakeAway;
    };
    const Case cases[] = {
        {"Ctrl+Z",
            [](TfrxComponent*) {
                TestKit::Key(Qt::Key_Z, Qt::ControlModifier, "\x1a");
                TestKit::ProcessEvents();
            }},
        {"a click on it, Delete",
            [this](TfrxComponent* memo) {
                TestKit::Click(Form->Workspace, At(memo));
                TestKit::Key(Qt::Key_Delete);
                TestKit::ProcessEvents();
            }},
        {"a click on it, Ctrl+Down until it lies below",
            [this](TfrxComponent* memo) {
                TestKit::Click(Form->Workspace, At(memo));
                const double bottom = memo->GetAbsTop() + memo->GetHeight();
                for (int i = 0; i < 200 && memo->GetAbsTop() < bottom + 8; ++i)
                    TestKit::Key(Qt::Key_Down, Qt::ControlModifier);
                TestKit::ProcessEvents();
                EXPECT_GE(memo->GetAbsTop(), bottom + 8) << "moved away by the keys";
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Way);
        OpenSimple();
        TfrxDataTreeForm* tree = Form->DataTreeForm;
        tree->Tabs->SetActivePageIndex(0);
        TestKit::ProcessEvents();
        ASSERT_TRUE(tree->InsFieldCB->GetChecked());
        ASSERT_FALSE(tree->InsCaptionCB->GetChecked());
        TTreeNode* node = Node(tree->DataTree, "MistoNar");
        ASSERT_NE(node, nullptr);
        auto* band = dynamic_cast<TfrxBand*>(Object("MasterData1"));
        const TPoint at = At(band, 460, 50);
        const QImage before = Surface();

        DragOnto(tree->DataTree, node, Form->Workspace, at);
        Drop(tree->DataTree, Form->Workspace, at);
        ASSERT_EQ(Selection().size(), 1u);
        auto* memo = dynamic_cast<TfrxMemoView*>(Selection()[0]);
        ASSERT_NE(memo, nullptr);
        ASSERT_EQ(memo->DataField, "MistoNar");
        ASSERT_EQ(memo->GetParent(), band);
        const TRect dropped = Around(memo, 3);
        EXPECT_GT(Differing(before, Surface(), dropped), 0) << "the dropped memo is seen";

        c.TakeAway(memo);
        const QImage after = Surface();
        EXPECT_EQ(Differing(before, after, dropped), 0) << "where the field was dropped";
        if (std::string(c.Way) == "Ctrl+Z") Shot("surface-after-dropped-field-undone.png");
        Close();
    }
}

// A drag that leaves the surface, or is given up with Esc over it, leaves no frame and no
// insertion armed: the next click on the page selects, it inserts nothing.
TEST_F(ShownState, ADragFromTheTreeGivenUpLeavesNothingOnTheSurface) {
    for (const char* way : {"left", "Esc"}) {
        SCOPED_TRACE(way);
        OpenSimple();
        TfrxDataTreeForm* tree = Form->DataTreeForm;
        tree->Tabs->SetActivePageIndex(0);
        TestKit::ProcessEvents();
        TTreeNode* node = Node(tree->DataTree, "Trida");
        ASSERT_NE(node, nullptr);
        auto* band = dynamic_cast<TfrxBand*>(Object("MasterData1"));
        const TPoint at = At(band, 460, 30);
        const QImage before = Surface();
        const int objects = Form->Objects()->Count();

        DragOnto(tree->DataTree, node, Form->Workspace, at);
        EXPECT_GT(Differing(before, Surface(), TRect{0, 0, 100000, 100000}), 0) << "the frame follows the drag";
        if (std::string(way) == "left") {
            // Back over the tree and let go there.
            const TRect r = tree->DataTree->NodeRect(node, true);
            TestKit::MouseMove(tree->DataTree, {r.Left + 3, r.Top + 2}, Qt::LeftButton);
            TestKit::MouseUp(tree->DataTree, {r.Left + 3, r.Top + 2});
        } else {
            TestKit::Key(Qt::Key_Escape);
        }
        TestKit::ProcessEvents();
        EXPECT_EQ(Form->Objects()->Count(), objects);
        EXPECT_EQ(Differing(before, Surface(), TRect{0, 0, 100000, 100000}), 0) << "the whole surface";
        EXPECT_FALSE(Form->Workspace->Inserting());
        TestKit::Click(Form->Workspace, At(band, 600, 60));
        TestKit::ProcessEvents();
        EXPECT_EQ(Form->Objects()->Count(), objects) << "a click inserts nothing";
        Close();
    }
}

// --- the Text bar's alignment toggles ---------------------------------------------------------------

// Whatever was selected before, a selected memo's alignments are down: from the page (as
// opened or clicked), from its bands (Ctrl+A) and from a band, by a click and by the Right key.
TEST_F(ShownState, TheAlignmentTogglesShowTheSelectedMemoWhateverWasSelectedBefore) {
    struct Case {
        const char* Before;
        std::function<void()> SelectBefore;
        const char* How;
        const char* Memo;
        std::vector<std::string> Down;
    };
    auto opened = [] {};
    auto pageClicked = [this] {
        TestKit::Click(Form->Workspace, At(Object("MasterData1"), 600, 200));
        TestKit::ProcessEvents();
    };
    auto all = [this] {
        TestKit::Click(Form->Workspace, At(Object("MasterData1"), 600, 200));
        TestKit::Key(Qt::Key_A, Qt::ControlModifier, "\x01");
        TestKit::ProcessEvents();
        EXPECT_EQ(Selection(), std::vector<TObject*>{Object("MasterData1")}) << "the page's bands";
    };
    auto band = [this] {
        TfrxComponent* b = Object("MasterData1");
        const double header = Form->Workspace->BandHeader();
        TestKit::Click(Form->Workspace, At(b, 20, -header / 2));
        TestKit::ProcessEvents();
        EXPECT_EQ(Selection(), std::vector<TObject*>{b});
    };
    const std::vector<std::string> centred{"TextAlignCenterB", "TextAlignMiddleB"};
    const std::vector<std::string> rightBottom{"TextAlignRightB", "TextAlignBottomB"};
    const Case cases[] = {
        {"the page as opened", opened, "click", "Memo1", centred},
        {"the page clicked", pageClicked, "click", "Memo2", rightBottom},
        {"the bands (Ctrl+A on the page)", all, "click", "Memo1", centred},
        {"a band", band, "click", "Memo1", centred},
        {"a band", band, "Right", "Memo1", centred},
        {"a memo", [this] { TestKit::Click(Form->Workspace, At(Object("Memo2"))); }, "click", "Memo1", centred},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Before) + " then " + c.Memo + " by " + c.How);
        OpenSimple();
        c.SelectBefore();
        TestKit::ProcessEvents();
        TfrxComponent* memo = Object(c.Memo);
        if (std::string(c.How) == "click") TestKit::Click(Form->Workspace, At(memo));
        else TestKit::Key(Qt::Key_Right);
        TestKit::ProcessEvents();
        ASSERT_EQ(Selection(), std::vector<TObject*>{memo});
        EXPECT_EQ(AlignmentsDown(), c.Down);
        Close();
    }
}

// --- the inspector's refusal of a number ------------------------------------------------------------

// A text that is no number is refused in the author's own words, not as rewritten for reading;
// either decimal mark is still taken.
TEST_F(ShownState, TheInspectorQuotesARefusedNumberAsTyped) {
    struct Case {
        const char* Typed;
        const char* Box;  // empty: taken
        double Centimetres;  // the height then
    };
    const Case cases[] = {
        {"x1,2", "„x1,2“ není platné číslo.", 0},
        {"x1.2", "„x1.2“ není platné číslo.", 0},
        {"1,2,3", "„1,2,3“ není platné číslo.", 0},
        {"abc", "„abc“ není platné číslo.", 0},
        {"1,5", "", 1.5},
        {"2.5", "", 2.5},
    };
    OpenSimple();
    TestKit::Click(Form->Workspace, At(Object("Memo1")));
    TestKit::ProcessEvents();
    auto* memo = dynamic_cast<TfrxMemoView*>(Object("Memo1"));
    TfrxObjectInspector* oi = Form->ObjectInspector;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        const double height = memo->GetHeight();
        int row = -1;
        for (int i = 0; i < oi->VisibleCount(); ++i)
            if (oi->VisibleItem(i)->Editor->GetName() == "Height") row = i;
        ASSERT_GE(row, 0);
        const int y = row * oi->RowHeight() + oi->RowHeight() / 2;
        for (int i = 0; i < 40 && y - oi->Box->GetVertScrollBar()->GetPosition() > oi->Box->GetClientHeight() - 4; ++i)
            TestKit::Wheel(oi->Box, {20, 20}, -120);
        TestKit::Click(oi->PB, {oi->GetSplitterPos() + 10, y});
        TestKit::ProcessEvents();
        ASSERT_TRUE(oi->Edit1->Focused());
        TestKit::Key(Qt::Key_A, Qt::ControlModifier, "\x01");
        for (char ch : std::string(c.Typed)) {
            const int key = ch >= 'a' && ch <= 'z' ? Qt::Key_A + (ch - 'a') : int(ch);
            TestKit::Key(key, Qt::NoModifier, std::string(1, ch));
        }
        TestKit::ProcessEvents();
        ASSERT_EQ(oi->Edit1->GetText(), c.Typed);
        Boxes.clear();
        TestKit::Key(Qt::Key_Return);
        TestKit::ProcessEvents();
        if (*c.Box) {
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_EQ(Boxes[0], std::string("Chyba: ") + c.Box);
            EXPECT_DOUBLE_EQ(memo->GetHeight(), height);
        } else {
            EXPECT_TRUE(Boxes.empty()) << Boxes[0];
            EXPECT_NEAR(memo->GetHeight(), c.Centimetres * 37.7953, 0.01);
        }
    }
}

}  // namespace

// Dragging headers and bands: where a drop would land (and where the rules refuse it), what a
// release moves, what Esc leaves alone, and how a dragged column looks with its arrows.

#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include "tests/grid/treelist/PaintFixture.h"
#include "platform/gui/DragArrows.h"
#include "platform/gui/Messages.h"

namespace {

using namespace tltest;

class DragFixture : public PaintFixture {
protected:
    // Columns A B C in band 0 and, with two bands, D in band 1.
    void Build(bool twoBands) {
        if (twoBands) {
            Grid->SetDefaultLayout(false);
            Grid->SetShowBands(true);
            Grid->GetBands()->Add();
        }
        for (const char* c : {"Jméno", "Příjmení", "Třída"}) Column(c, 100, 0);
        if (twoBands) Column("Obec", 100, 1);
        Row({"Anna", "Nová", "1.A", "Brno"});
        Row({"Bohouš", "Černý", "2.B", "Zlín"});
        Show();
    }
    // Left or right quarter of a header.
    TPoint Left(const TRect& r) { return TPoint(r.Left + (r.Right - r.Left) / 4, (r.Top + r.Bottom) / 2); }
    TPoint Right(const TRect& r) { return TPoint(r.Right - (r.Right - r.Left) / 4, (r.Top + r.Bottom) / 2); }
    TdxHeaderPosInfo Drop(TPoint client, int dragged, int pressed, bool isBand, TPoint* arrow = nullptr) {
        TPoint p = Grid->ClientToScreen(client);
        TdxHeaderPosInfo pos;
        Grid->GetHeaderDropPosition(p, pos, dragged, pressed, isBand);
        if (arrow) *arrow = p == TPoint(-100, -100) ? p : Grid->ScreenToClient(p);
        return pos;
    }
    std::string Order() {
        std::string s;
        for (int b = 0; b < Grid->GetBandCount(); ++b)
            for (int k = 0; k < Grid->GetHeaderColCount(b, 0); ++k)
                s += (s.empty() ? "" : " ") + Grid->GetColumn(Grid->GetHeaderAbsoluteIndex(b, 0, k))->GetCaption();
        return s;
    }
    void Drag(TPoint from, TPoint to) {
        TestKit::MouseDown(Grid, from);
        TestKit::MouseMove(Grid, TPoint(from.X + 10, from.Y), Qt::LeftButton);
        TestKit::MouseMove(Grid, to, Qt::LeftButton);
    }
};

TEST_F(DragFixture, WhereADraggedHeaderWouldLand) {
    Build(false);
    const TRect a = HeaderRect(0), b = HeaderRect(1), c = HeaderRect(2);
    struct Case {
        const char* name;
        TPoint at;
        int dragged;
        TdxHeaderPosInfo pos;
        int arrowX;  // -100: no arrows
    };
    const Case cases[] = {
        {"over itself", Left(a), 0, {0, 0, 0, -2}, -100},
        {"before the next one: it stays", Left(b), 0, {0, 0, 1, -2}, -100},
        {"after the next one", Right(b), 0, {0, 0, 1, 1}, b.Right},
        {"before the last", Left(c), 0, {0, 0, 1, 2}, c.Left},
        {"after the last", Right(c), 0, {0, 0, 2, 2}, c.Right},
        {"right of every header", TPoint(c.Right + 40, Left(c).Y), 0, {0, 0, 2, 2}, c.Right},
        {"the last before the first", Left(a), 2, {0, 0, 0, 0}, a.Left},
        {"after the one before it: it stays", Right(b), 2, {0, 0, 1, -2}, -100},
        {"among the rows", TPoint(Left(b).X, a.Bottom + 30), 0, {-1, -1, -1, -1}, -100},
    };
    for (const Case& k : cases) {
        TPoint arrow;
        const TdxHeaderPosInfo pos = Drop(k.at, k.dragged, k.dragged, false, &arrow);
        EXPECT_EQ(pos, k.pos) << k.name << ": " << pos.Band << " " << pos.Row << " " << pos.Col << " " << pos.Target;
        EXPECT_EQ(arrow.X, k.arrowX) << k.name;
        if (k.arrowX != -100) {
            EXPECT_EQ(arrow.Y, a.Top) << k.name;
        }
        // The header dragged there with the mouse shows the arrows at that gap, or none.
        Drag(Left(HeaderRect(k.dragged)), k.at);
        ASSERT_EQ(Grid->GetState(), tsColumnDragging) << k.name;
        EXPECT_EQ(Grid->GetDragArrows()->IsShown(), k.arrowX != -100) << k.name;
        if (k.arrowX != -100 && Grid->GetDragArrows()->IsShown()) {
            const TRect up = Grid->GetDragArrows()->UpperRect();
            const TPoint gap = Grid->ClientToScreen(TPoint(k.arrowX, a.Top));
            EXPECT_EQ((up.Left + up.Right) / 2, gap.X) << k.name;
            EXPECT_EQ(up.Bottom, gap.Y) << k.name;
        }
        TestKit::Key(Qt::Key_Escape);
        TestKit::MouseUp(Grid, k.at);
        EXPECT_EQ(Order(), "Jméno Příjmení Třída") << k.name;
    }
}

TEST_F(DragFixture, ABandWithOnlyItsOwnColumnsRefusesOthers) {
    Build(true);
    const TRect d = HeaderRect(3);
    EXPECT_EQ(Drop(Right(d), 0, 0, false), (TdxHeaderPosInfo{1, 0, 1, 3}));
    Grid->GetBands()->GetItem(1)->OnlyOwnColumns = true;
    TPoint arrow;
    EXPECT_EQ(Drop(Right(d), 0, 0, false, &arrow), (TdxHeaderPosInfo{1, 0, 0, -2}));
    EXPECT_EQ(arrow, TPoint(-100, -100));
    // Released there, the header stays where it was.
    Drag(Left(HeaderRect(0)), Right(d));
    TestKit::MouseUp(Grid, Right(d));
    EXPECT_EQ(Order(), "Jméno Příjmení Třída Obec");
}

TEST_F(DragFixture, AReleaseMovesTheColumnAndEscOrItsOwnPlaceDoNot) {
    Build(false);
    int moved = 0;
    Grid->OnHeaderMoved = [&](TObject*, TdxTreeListColumn*) { ++moved; };
    // Back onto its own left half: nothing.
    Drag(Left(HeaderRect(0)), Left(HeaderRect(0)));
    ASSERT_EQ(Grid->GetState(), tsColumnDragging);
    TestKit::MouseUp(Grid, Left(HeaderRect(0)));
    EXPECT_EQ(Order(), "Jméno Příjmení Třída");
    EXPECT_EQ(moved, 0);
    // Esc in the middle of a drag.
    Drag(Left(HeaderRect(0)), Right(HeaderRect(2)));
    TestKit::Key(Qt::Key_Escape);
    EXPECT_EQ(Grid->GetState(), tsNormal);
    EXPECT_FALSE(Grid->GetDragArrows()->IsShown());
    EXPECT_EQ(Grid->GetHeaderDragImages(), nullptr);
    TestKit::MouseUp(Grid, Right(HeaderRect(2)));
    EXPECT_EQ(Order(), "Jméno Příjmení Třída");
    // A real move: after the last column.
    Drag(Left(HeaderRect(0)), Right(HeaderRect(2)));
    EXPECT_TRUE(Grid->GetDragArrows()->IsShown());
    TestKit::MouseUp(Grid, Right(HeaderRect(2)));
    EXPECT_EQ(Order(), "Příjmení Třída Jméno");
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(Grid->GetState(), tsNormal);
}

TEST_F(DragFixture, ABandDraggedRightOfTheLastLandsLast) {
    Build(true);
    Grid->GetBands()->Add();
    Column("Poznámka", 80, 2);
    Grid->LayoutChanged();
    const TRect b0 = BandRect(0), b2 = BandRect(2);
    EXPECT_EQ(Drop(TPoint(b2.Right + 30, Left(b2).Y), 0, 0, true).Band, 2);
    EXPECT_EQ(Drop(Left(BandRect(1)), 0, 0, true).Band, -2);  // before the next band: it stays
    Drag(Left(b0), TPoint(b2.Right + 30, Left(b2).Y));
    ASSERT_EQ(Grid->GetState(), tsBandDragging);
    TestKit::MouseUp(Grid, TPoint(b2.Right + 30, Left(b2).Y));
    EXPECT_EQ(Order(), "Obec Poznámka Jméno Příjmení Třída");
}

TEST_F(DragFixture, ADraggedColumnWithItsArrowsShot) {
    Grid->SetBounds(0, 24, 520, 276);  // room above the header for the upper arrow
    Build(false);
    const TRect a = HeaderRect(0), c = HeaderRect(2);
    Drag(Left(a), Left(c));
    ASSERT_TRUE(Grid->GetDragArrows()->IsShown());
    // The arrows point at the gap before the last column, above and below its header.
    const TRect up = Grid->GetDragArrows()->UpperRect(), down = Grid->GetDragArrows()->LowerRect();
    const TPoint gap = Grid->ClientToScreen(TPoint(c.Left, c.Top));
    EXPECT_EQ((up.Left + up.Right) / 2, gap.X);
    EXPECT_EQ(up.Bottom, gap.Y);
    EXPECT_EQ(down.Top, gap.Y + Grid->Metrics().HeaderRowHeight);
    // The picture as the user sees it: the form, the image under the pointer and the arrows.
    QImage shot = TestKit::Grab(Form.get());
    {
        QPainter p(&shot);
        const TPoint origin = Form->ClientToScreen(TPoint(0, 0));
        auto paste = [&](QWidget* w) {
            if (!w || !w->isVisible()) return;
            p.drawPixmap(w->x() - origin.X, w->y() - origin.Y, w->grab());
        };
        paste(Grid->GetHeaderDragImages()->ImageWindow());
        paste(Grid->GetDragArrows()->Window(0));
        paste(Grid->GetDragArrows()->Window(1));
    }
    Save(shot, "treelist_column_drag.png");
    // The arrows are drawn in ArrowsColor (lime).
    const QImage arrow = Grid->GetDragArrows()->Window(0)->grab().toImage();
    EXPECT_EQ(Pixel(arrow, 5, 2), TColor(0x00FF00));
    // The image under the pointer is the header itself: its face, not an empty white box.
    const QImage image = Grid->GetHeaderDragImages()->ImageWindow()->grab().toImage();
    EXPECT_EQ(Pixel(image, image.width() / 2, image.height() - 3), ColorToRGB(clBtnFace));
    TestKit::MouseUp(Grid, Left(c));
    EXPECT_EQ(Order(), "Příjmení Jméno Třída");
}

TEST_F(DragFixture, RestingOnAnExpandButtonWhileDraggingNodesTogglesIt) {
    Build(false);
    TdxTreeListNode* anna = Grid->Items(0);
    Row({"Adam", "Nový", "1.A", "Brno"}, anna);
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxDragExpand | tlxDragCollapse);
    Grid->SetDragMode(dmAutomatic);
    TRect row;
    Grid->GetNodeRect(anna, row);
    TPoint button(-1, (row.Top + row.Bottom) / 2);
    for (int x = row.Left; x < row.Right && button.X < 0; ++x) {
        TdxTreeListHitInfo hit;
        Grid->GetHitInfo(TPoint(x, button.Y), hit);
        if (hit.HitTest == htButton) button.X = x + 2;
    }
    ASSERT_GE(button.X, 0);
    // Bohouš's row pressed and dragged past the threshold, then over Anna's expand button.
    const TPoint from = Centre(Cell(Grid->Items(1), 1));
    TestKit::MouseDown(Grid, from);
    TestKit::MouseMove(Grid, TPoint(from.X, from.Y + 8), Qt::LeftButton);
    TestKit::MouseMove(Grid, TPoint(from.X, from.Y + 9), Qt::LeftButton);
    TestKit::ProcessEvents();
    EXPECT_EQ(Grid->GetState(), tsNodeDragging);
    EXPECT_EQ(Grid->GetDragNode(), Grid->Items(1));
    ASSERT_NE(Grid->GetDragImages(), nullptr);
    EXPECT_EQ(Grid->GetDragImages()->GetWidth(), Cell(Grid->Items(1), 0).Right - Cell(Grid->Items(1), 0).Left + 26);
    TestKit::MouseMove(Grid, button, Qt::LeftButton);
    TestKit::ProcessEvents();
    EXPECT_EQ(Grid->GetDragExpandNode(), anna);
    EXPECT_TRUE(TimerRunning(Grid->WindowHandle(), 101));
    // The wait passes: it expands, and after twice the wait it collapses again.
    std::vector<bool> states;
    for (int i = 0; i < 3; ++i) {
        Grid->Perform(WM_TIMER, 101, 0);
        states.push_back(anna->GetExpanded());
        EXPECT_TRUE(TimerRunning(Grid->WindowHandle(), 101));
    }
    EXPECT_EQ(states, (std::vector<bool>{true, false, true}));
    // The pointer moved away from the button: nothing more.
    const TPoint away(Right(HeaderRect(2)).X, button.Y);
    TestKit::MouseMove(Grid, away, Qt::LeftButton);
    TestKit::ProcessEvents();
    Grid->Perform(WM_TIMER, 101, 0);
    EXPECT_TRUE(anna->GetExpanded());
    EXPECT_FALSE(TimerRunning(Grid->WindowHandle(), 101));
    TestKit::MouseUp(Grid, away);
    TestKit::ProcessEvents();
    EXPECT_EQ(Grid->GetState(), tsNormal);
    EXPECT_EQ(Grid->GetDragImages(), nullptr);
    EXPECT_EQ(Grid->GetDragNode(), nullptr);
}

// A row dragged with the mouse, as a person drags it: pressed, moved past the drag threshold
// and released over another row, where the tree's drop handler gets it.
TEST_F(DragFixture, ANodeDraggedWithTheMouseDropsOnAnotherRow) {
    Build(false);
    Row({"Cecílie", "Malá", "3.C", "Jihlava"});
    Grid->SetDragMode(dmAutomatic);
    std::vector<std::string> began;
    TdxTreeListNode* droppedOn = nullptr;
    TObject* droppedSource = nullptr;
    Grid->OnBeginDragNode = [&](TObject*, TdxTreeListNode* node) { began.push_back(node->Strings(0)); };
    Grid->OnDragOver = [&](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; };
    Grid->OnDragDrop = [&](TObject*, TObject* source, int x, int y) {
        droppedSource = source;
        droppedOn = Grid->GetNodeAt(x, y);
    };
    const TPoint from = Centre(Cell(Grid->Items(0), 1));
    const TPoint to = Centre(Cell(Grid->Items(2), 1));
    TestKit::MouseDown(Grid, from);
    TestKit::MouseMove(Grid, TPoint(from.X, from.Y + 8), Qt::LeftButton);  // past the threshold
    TestKit::MouseMove(Grid, TPoint(from.X, from.Y + 9), Qt::LeftButton);  // the drag is on
    TestKit::MouseMove(Grid, to, Qt::LeftButton);
    TestKit::ProcessEvents();
    EXPECT_EQ(Grid->GetState(), tsNodeDragging);
    EXPECT_EQ(Grid->GetDragNode(), Grid->Items(0));
    TestKit::MouseUp(Grid, to);
    TestKit::ProcessEvents();
    EXPECT_EQ(began, std::vector<std::string>{"Anna"});
    EXPECT_EQ(droppedOn, Grid->Items(2));
    EXPECT_EQ(droppedSource, Grid);
    EXPECT_EQ(Grid->GetState(), tsNormal);
    EXPECT_EQ(Grid->GetDragNode(), nullptr);
}

// With automatic dragging a plain click still focuses the row clicked, and a drag from a row
// that was not focused carries that row, not the focused one.
TEST_F(DragFixture, WithAutomaticDraggingTheRowPressedIsTheRowClickedOrDragged) {
    Build(false);
    Row({"Cecílie", "Malá", "3.C", "Jihlava"});
    Grid->SetDragMode(dmAutomatic);
    ASSERT_EQ(Grid->GetFocusedNode(), Grid->Items(0));
    const TPoint second = Centre(Cell(Grid->Items(1), 1));
    TestKit::Click(Grid, second);
    TestKit::ProcessEvents();
    EXPECT_EQ(Grid->GetFocusedNode(), Grid->Items(1));
    EXPECT_EQ(Grid->GetState(), tsNormal);
    std::vector<std::string> began;
    Grid->OnBeginDragNode = [&](TObject*, TdxTreeListNode* node) { began.push_back(node->Strings(0)); };
    const TPoint third = Centre(Cell(Grid->Items(2), 1));
    TestKit::MouseDown(Grid, third);
    TestKit::MouseMove(Grid, TPoint(third.X, third.Y - 8), Qt::LeftButton);
    TestKit::MouseMove(Grid, TPoint(third.X, third.Y - 9), Qt::LeftButton);
    TestKit::ProcessEvents();
    EXPECT_EQ(Grid->GetState(), tsNodeDragging);
    EXPECT_EQ(Grid->GetDragNode(), Grid->Items(2));
    TestKit::Key(Qt::Key_Escape);
    TestKit::MouseUp(Grid, TPoint(third.X, third.Y - 9));
    TestKit::ProcessEvents();
    EXPECT_EQ(began, std::vector<std::string>{"Cecílie"});
}

}  // namespace

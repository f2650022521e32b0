// Tool bar docks and tool bars: rows and extents, dragging along and across, tearing off into
// a float window, docking it again, turning for side docks.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gui/TestKit.h"
#include "report/designer/frxDock.h"
#include "tests/common/DockRows.h"

using namespace TestKit;

namespace {

class ToolBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        Form = new TForm(&Owner);
        Form->SetBounds(0, 0, 800, 500);
        Top = MakeDock("DockTop", alTop);
        Bottom = MakeDock("DockBottom", alBottom);
        Left = MakeDock("DockLeft", alLeft);
        Right = MakeDock("DockRight", alRight);
        ShowAndActivate(Form);
    }
    void TearDown() override {
        if (GetCapture()) ReleaseCapture();
        ProcessEvents();
    }
    TfrxDock* MakeDock(const char* name, TAlign align) {
        auto* d = new TfrxDock(Form);
        d->SetName(name);
        d->RowSize = 27;
        d->SetParent(Form);
        d->SetAlign(align);
        d->AdjustBounds();
        return d;
    }
    // A bar 27 high holding `buttons` square parts 25 wide.
    TfrxToolBar* Bar(const char* name, int buttons = 3) {
        auto* b = new TfrxToolBar(Form);
        b->SetName(name);
        b->SetCaption(name);
        b->SetHeight(27);
        for (int i = 0; i < buttons; ++i) {
            auto* p = new TPanel(b);
            p->SetName(std::string(name) + "P" + std::to_string(i));
            p->SetParent(b);
            p->SetBounds(10 + 25 * i, 1, 25, 25);
        }
        return b;
    }
    // Drags the bar by its grip from its present place by (dx, dy) screen pixels.
    void DragGrip(TfrxToolBar* bar, int dx, int dy) {
        const TPoint start{3, 10};
        MouseDown(bar->Grip(), start);
        MouseMove(bar->Grip(), {start.X + dx, start.Y + dy}, Qt::LeftButton);
        if (!bar->IsFloating()) MouseUp(bar->Grip(), {start.X + dx, start.Y + dy});
    }
    TComponent Owner{nullptr};
    TForm* Form = nullptr;
    TfrxDock *Top, *Bottom, *Left, *Right;
};

TEST_F(ToolBarTest, RowsGiveTheDockItsExtent) {
    EXPECT_EQ(Top->GetHeight(), 1);
    EXPECT_EQ(Left->GetWidth(), 1);
    TfrxToolBar* a = Bar("A");
    a->AddToDock(Top);
    EXPECT_EQ(Top->GetHeight(), 28);
    TfrxToolBar* b = Bar("B");
    b->AddToDock(Top);
    EXPECT_EQ(b->GetTop(), 27);
    EXPECT_EQ(Top->GetHeight(), 55);
    TfrxToolBar* c = Bar("C");
    c->AddToDock(Top);
    EXPECT_EQ(c->GetTop(), 54);
    EXPECT_EQ(Top->GetHeight(), 82);
    // The middle row emptied: the row below moves up and the dock loses a row.
    b->Hide();
    Top->AdjustBounds();
    EXPECT_EQ(c->GetTop(), 27);
    EXPECT_EQ(Top->GetHeight(), 55);

    // A bottom dock grows upward: the new bar goes in at 1 - Height, then everything moves down.
    TfrxToolBar* d = Bar("D");
    const int bottomEdge = Bottom->GetTop() + Bottom->GetHeight();
    d->AddToDock(Bottom);
    EXPECT_EQ(Bottom->GetHeight(), 28);
    EXPECT_EQ(d->GetTop(), 1);
    EXPECT_EQ(Bottom->GetTop() + Bottom->GetHeight(), bottomEdge);
    TfrxToolBar* e = Bar("E");
    e->AddToDock(Bottom);
    EXPECT_EQ(Bottom->GetHeight(), 55);
    EXPECT_EQ(e->GetTop(), 1);
    EXPECT_EQ(d->GetTop(), 28);
}

TEST_F(ToolBarTest, MovingAlongPushesPastNeighboursAndTearsOffBeyondTheStart) {
    TfrxToolBar* a = Bar("A");
    TfrxToolBar* b = Bar("B");
    a->DockTo(Top, 0, 0);
    b->DockTo(Top, 200, 0);
    const int w = a->GetWidth();
    // Onto the neighbour from the left: past its far end; from the right: before its start.
    EXPECT_TRUE(a->MoveTo(210, 0));
    EXPECT_EQ(a->GetLeft(), 200 + b->GetWidth());
    EXPECT_TRUE(a->MoveTo(205, 0));
    EXPECT_EQ(a->GetLeft(), 200 + b->GetWidth());
    EXPECT_TRUE(a->MoveTo(0, 0));
    b->SetLeft(300);
    EXPECT_TRUE(a->MoveTo(300 - w + 5, 0));
    EXPECT_EQ(a->GetLeft(), 300 - w);
    // Beyond the dock's far end: stopped at it.
    EXPECT_TRUE(b->MoveTo(5000, 0));
    EXPECT_EQ(b->GetLeft(), Top->GetWidth() - b->GetWidth());

    // Below -20 along: without CanFloat the bar stops at 0, with it it tears off.
    a->CanFloat = false;
    EXPECT_TRUE(a->MoveTo(-30, 0));
    EXPECT_EQ(a->GetLeft(), 0);
    EXPECT_FALSE(a->IsFloating());
    a->CanFloat = true;
    EXPECT_TRUE(a->MoveTo(-30, 0));
    EXPECT_TRUE(a->IsFloating());
    ASSERT_NE(a->GetFloatWindow(), nullptr);
    EXPECT_EQ(a->GetParent(), a->GetFloatWindow());
    EXPECT_FALSE(a->Grip()->GetVisible());
    EXPECT_EQ(Top->GetHeight(), 28);  // b keeps its row
}

TEST_F(ToolBarTest, DraggingTheGripMovesByPixelsAlongAndWholeRowsAcross) {
    TfrxToolBar* a = Bar("A");
    TfrxToolBar* b = Bar("B");
    TfrxToolBar* c = Bar("C");
    a->AddToDock(Top);
    b->AddToDock(Top);
    c->DockTo(Top, 300, 27);
    Top->AdjustBounds();
    ASSERT_EQ(Top->GetHeight(), 55);
    DragGrip(b, 13, 0);
    EXPECT_EQ(b->GetLeft(), 13);
    EXPECT_EQ(b->GetTop(), 27);
    // Less than a row across does nothing; a row down from a shared row opens a third row.
    DragGrip(b, 0, 20);
    EXPECT_EQ(b->GetTop(), 27);
    DragGrip(b, 0, 30);
    EXPECT_FALSE(b->IsFloating());
    EXPECT_EQ(b->GetTop(), 54);
    EXPECT_EQ(Top->GetHeight(), 82);
    // The only bar of the inner row dragged a row further down floats: its old row closes
    // and no new one opens.
    DragGrip(b, 0, 30);
    EXPECT_TRUE(b->IsFloating());
    MouseUp(b->GetFloatWindow(), {5, 5});
    EXPECT_EQ(Top->GetHeight(), 55);
    // A bar of the outer row dragged up floats while its row keeps the other bar.
    a->DockTo(Top, 0, 0);
    c->DockTo(Top, 400, 0);
    Top->AdjustBounds();
    DragGrip(a, 0, -30);
    EXPECT_TRUE(a->IsFloating());
    MouseUp(a->GetFloatWindow(), {5, 5});
}

std::vector<int> EmptyRows(TfrxDock* dock) { return testsupport::EmptyDockRows(dock); }

// A bar pulled across clear of its dock, by many rows in one move as a quick hand pulls it, or
// by one row off the outer edge, floats; the dock keeps no empty row. A bar that cannot float
// stays where it was.
TEST_F(ToolBarTest, ABarPulledClearOfTheDockFloatsAndLeavesNoEmptyRow) {
    struct Case {
        const char* Name;
        bool Bottom;  // in the bottom dock, else the top one
        bool Inner;  // the dragged bar is in the inner row, else the outer one
        bool Shared;  // another bar shares its row
        int Dy;
        bool CanFloat;
    };
    const Case cases[] = {
        {"top, shared inner row, 450 down", false, true, true, 450, true},
        {"top, alone in the inner row, 450 down", false, true, false, 450, true},
        {"top, alone in the outer row, a row up", false, false, false, -27, true},
        {"top, shared inner row, 450 down, cannot float", false, true, true, 450, false},
        {"bottom, shared inner row, 450 up", true, true, true, -450, true},
        {"bottom, alone in the outer row, 450 down", true, false, false, 450, true},
        {"bottom, alone in the outer row, a row down, cannot float", true, false, false, 27, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TfrxDock* dock = c.Bottom ? Bottom : Top;
        // Two rows; a is dragged, b shares its row or the other one with d.
        TfrxToolBar* a = Bar("A");
        TfrxToolBar* b = Bar("B");
        TfrxToolBar* d = Bar("D");
        (c.Inner ? d : a)->AddToDock(dock);  // the first added ends in the outer row
        (c.Inner ? a : d)->AddToDock(dock);
        b->DockTo(dock, 400, (c.Shared ? a : d)->GetTop());
        ASSERT_EQ(dock->GetHeight(), 55);
        a->CanFloat = c.CanFloat;
        const TRect before = a->GetBoundsRect();
        DragGrip(a, 0, c.Dy);
        EXPECT_EQ(a->IsFloating(), c.CanFloat);
        if (a->IsFloating()) MouseUp(a->GetFloatWindow(), {5, 5});
        else EXPECT_EQ(a->GetBoundsRect(), before);
        EXPECT_EQ(dock->GetHeight(), c.CanFloat ? 28 + (c.Shared ? 27 : 0) : 55);
        EXPECT_EQ(EmptyRows(dock), std::vector<int>{});
        ProcessEvents();
        for (TfrxToolBar* t : {a, b, d}) delete t;
        dock->AdjustBounds();
        ProcessEvents();
    }
}

// Bars placed rows beyond the dock's edge (a layout stored while empty rows were kept) close up:
// the dock takes only the rows its bars fill.
TEST_F(ToolBarTest, BarsPlacedRowsBeyondTheEdgeCloseUp) {
    TfrxToolBar* a = Bar("A");
    TfrxToolBar* b = Bar("B");
    a->DockTo(Top, 0, 0);
    b->DockTo(Top, 0, 27);
    b->SetTop(459);
    Top->AdjustBounds();
    EXPECT_EQ(b->GetTop(), 27);
    EXPECT_EQ(Top->GetHeight(), 55);
    EXPECT_EQ(EmptyRows(Top), std::vector<int>{});
    TfrxToolBar* c = Bar("C");
    TfrxToolBar* d = Bar("D");
    c->AddToDock(Bottom);
    d->AddToDock(Bottom);
    ASSERT_EQ(Bottom->GetHeight(), 55);
    // The outer bar stored 15 rows further out.
    c->SetTop(c->GetTop() + 15 * 27);
    Bottom->AdjustBounds();
    EXPECT_EQ(Bottom->GetHeight(), 55);
    EXPECT_EQ(d->GetTop(), 1);
    EXPECT_EQ(c->GetTop(), 28);
    EXPECT_EQ(EmptyRows(Bottom), std::vector<int>{});
}

TEST_F(ToolBarTest, FloatWindowHoldsTheBarAndClosingItHidesTheBar) {
    TfrxToolBar* a = Bar("A");
    a->AddToDock(Top);
    a->FloatAt(300, 200);
    TfrxFloatWindow* w = a->GetFloatWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ToolBar, a);
    EXPECT_EQ(w->GetBorderStyle(), bsNone);
    EXPECT_EQ(w->GetLeft(), 300);
    EXPECT_EQ(w->GetTop(), 200);
    EXPECT_EQ(w->GetClientWidth(), a->GetWidth() + 6);
    EXPECT_EQ(w->GetClientHeight(), a->GetHeight() + 21);
    EXPECT_EQ(a->GetBoundsRect(), Bounds(3, 18, a->GetWidth(), a->GetHeight()));
    EXPECT_EQ(w->CloseBtn->GetBoundsRect(), Bounds(w->GetWidth() - 14, 4, 11, 11));
    EXPECT_EQ(Top->GetHeight(), 1);
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR")) Grab(w).save(QString::fromUtf8(dir) + "/toolbar-float.png");
    Click(w->CloseBtn, {5, 5});
    EXPECT_FALSE(a->GetIsVisible());
    a->SetIsVisible(true);
    EXPECT_TRUE(w->GetVisible());
    // Floating again only moves the window.
    a->FloatAt(310, 220);
    EXPECT_EQ(a->GetFloatWindow(), w);
    EXPECT_EQ(w->GetLeft(), 310);
}

// The bar dragged from the top dock to the left one turns; dragged back it turns again.
TEST_F(ToolBarTest, BarDraggedFromTheTopToTheLeftAndBackTurns) {
    TfrxToolBar* a = Bar("A");
    a->AddToDock(Top);
    const int length = a->GetWidth();
    a->FloatAtCursor();
    TfrxFloatWindow* w = a->GetFloatWindow();
    ASSERT_NE(w, nullptr);
    // The float window follows the mouse; over the left dock the bar docks and turns.
    const TPoint over = Form->ClientToScreen({Left->GetLeft(), 200});
    MouseDown(w, {20, 8});
    const TPoint wScreen = w->ClientToScreen({20, 8});
    MouseMove(w, {20 + over.X - wScreen.X, 8 + over.Y - wScreen.Y}, Qt::LeftButton);
    ASSERT_FALSE(a->IsFloating());
    EXPECT_EQ(a->GetParent(), Left);
    EXPECT_EQ(a->GetHeight(), length);
    EXPECT_EQ(Left->GetWidth(), 28);
    EXPECT_EQ(a->Grip()->GetAlign(), alTop);
    // The parts are stacked top to bottom in their left-to-right order.
    std::vector<int> tops;
    for (int i = 1; i < a->ControlCount(); ++i) {
        EXPECT_EQ(a->Controls(i)->GetAlign(), alTop);
        tops.push_back(a->Controls(i)->GetTop());
    }
    EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end()));
    EXPECT_LT(a->Grip()->GetTop(), tops.front());
    MouseUp(a, {5, 5});
    ProcessEvents();  // the float window goes after the message that docked the bar

    // Back: dragged up out of the left dock's start it tears off, and over the top dock it docks.
    a->FloatAtCursor();
    w = a->GetFloatWindow();
    const TPoint topPoint = Form->ClientToScreen({300, 0});
    MouseDown(w, {20, 8});
    const TPoint from = w->ClientToScreen({20, 8});
    MouseMove(w, {20 + topPoint.X - from.X, 8 + topPoint.Y - from.Y}, Qt::LeftButton);
    ASSERT_EQ(a->GetParent(), Top);
    EXPECT_EQ(a->GetWidth(), length);
    EXPECT_EQ(a->Grip()->GetAlign(), alLeft);
    EXPECT_EQ(Left->GetWidth(), 1);
    EXPECT_EQ(Top->GetHeight(), 28);
    MouseUp(a, {5, 5});
    ProcessEvents();
}

TEST_F(ToolBarTest, OrientationRefusesDocksOfTheOtherDirection) {
    TfrxToolBar* h = Bar("H");
    h->Orientation = toHorzOnly;
    h->FloatAt(300, 300);
    EXPECT_FALSE(h->DockAtPoint(Form, {Right->GetLeft(), 100}));
    EXPECT_TRUE(h->IsFloating());
    TfrxToolBar* v = Bar("V");
    v->Orientation = toVertOnly;
    v->FloatAt(300, 350);
    EXPECT_FALSE(v->DockAtPoint(Form, {100, 0}));
    EXPECT_TRUE(v->IsFloating());
    EXPECT_TRUE(v->DockAtPoint(Form, {Right->GetLeft(), 100}));
    EXPECT_EQ(v->GetParent(), Right);
    MouseUp(v, {5, 5});
    ProcessEvents();
}

TEST_F(ToolBarTest, ArrangeTakesAnyNumberOfParts) {
    TfrxToolBar* a = Bar("A", 120);
    a->DockTo(Top, 0, 0);
    EXPECT_EQ(a->GetWidth(), 8 + 120 * 25 + 4);
    a->DockTo(Left, 0, 0);
    EXPECT_EQ(a->GetHeight(), 8 + 120 * 25 + 4);
    EXPECT_EQ(a->Controls(120)->GetTop(), 1 + 8 + 119 * 25);
}

TEST_F(ToolBarTest, SeparatorPanelTurnsWithTheBar) {
    TfrxToolBar* a = Bar("A", 0);
    a->AddToDock(Left);
    auto* sep = new TfrxTBPanel(a);
    sep->SetParent(a);
    EXPECT_EQ(sep->GetAlign(), alTop);
    TfrxToolBar* b = Bar("B", 0);
    b->AddToDock(Top);
    auto* sep2 = new TfrxTBPanel(b);
    sep2->SetParent(b);
    EXPECT_EQ(sep2->GetAlign(), alLeft);
}

}  // namespace

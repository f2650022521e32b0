// Header and band drags cancelled with Esc, again and again: each cancel hides the drag image and
// the arrows, the control keeps the focus and its form stays the active window, and the next drag
// starts as freshly as the first.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include "tests/grid/treelist/PaintFixture.h"
#include "platform/gui/DragArrows.h"

namespace {

using namespace tltest;

class DragCancelFixture : public PaintFixture {
protected:
    void SetUp() override {
        PaintFixture::SetUp();
        Grid->SetDefaultLayout(false);
        Grid->SetShowBands(true);
        Grid->GetBands()->Add();
        Column("Jméno", 100, 0);
        Column("Příjmení", 100, 0);
        Column("Obec", 100, 1);
        Row({"Anna", "Nová", "Brno"});
        Row({"Bohouš", "Černý", "Zlín"});
        Show();
    }
    void Drag(TPoint from, TPoint to) {
        TestKit::MouseDown(Grid, from);
        TestKit::MouseMove(Grid, TPoint{from.X + 10, from.Y}, Qt::LeftButton);
        TestKit::MouseMove(Grid, to, Qt::LeftButton);
    }
};

TEST_F(DragCancelFixture, DragsCancelledWithEscOneAfterAnotherLeaveTheFormActive) {
    struct Case {
        const char* name;
        bool band;
    };
    const Case cases[] = {{"header", false}, {"header again", false}, {"band", true}, {"header after a band", false},
        {"band again", true}};
    for (const Case& c : cases) {
        const TPoint from = c.band ? Centre(BandRect(0)) : Centre(HeaderRect(0));
        const TPoint to = c.band ? Centre(BandRect(1)) : Centre(HeaderRect(2));
        Drag(from, to);
        ASSERT_EQ(Grid->GetState(), c.band ? tsBandDragging : tsColumnDragging) << c.name;
        ASSERT_NE(Grid->GetHeaderDragImages(), nullptr) << c.name;
        TestKit::ProcessEvents();
        // The image under the pointer is shown, and the form dragged over stays the active one.
        ASSERT_NE(Grid->GetHeaderDragImages()->ImageWindow(), nullptr) << c.name;
        EXPECT_TRUE(Grid->GetHeaderDragImages()->ImageWindow()->isVisible()) << c.name;
        EXPECT_EQ(QApplication::activeWindow(), Form->OuterWidget()->window()) << c.name;
        TestKit::Key(Qt::Key_Escape);
        TestKit::ProcessEvents();
        EXPECT_EQ(Grid->GetState(), tsNormal) << c.name;
        EXPECT_EQ(Grid->GetHeaderDragImages(), nullptr) << c.name;
        EXPECT_FALSE(Grid->GetDragArrows()->IsShown()) << c.name;
        TestKit::MouseUp(Grid, to);
        TestKit::ProcessEvents();
        EXPECT_TRUE(Grid->Focused()) << c.name;
        EXPECT_EQ(QApplication::activeWindow(), Form->OuterWidget()->window()) << c.name;
    }
    EXPECT_EQ(Grid->GetColumn(Grid->GetHeaderAbsoluteIndex(0, 0, 0))->GetCaption(), "Jméno");
    EXPECT_EQ(Grid->GetBands()->GetVisibleItem(0), Grid->GetBands()->GetItem(0));
}

}  // namespace

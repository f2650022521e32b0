// The graphic column's picture commands: its tool bar settings, clipboard format and tool bar
// place reach the editor of every cell it edits, a copied column has its own settings, and the
// floating tool bar follows the edited cell until the user puts it somewhere, and then stays
// there from cell to cell.

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <cstdlib>
#include <string>

#include "tests/grid/dbgrid/ColumnKindsFixture.h"
#include "grid/editors/dxPopupToolBar.h"
#include "platform/gui/Application.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Forms.h"

namespace kindtest {
namespace {

class GraphicToolBar : public KindsFixture {
protected:
    void SetUp() override {
        KindsFixture::SetUp();
        Screen->SetWorkArea(Rect(0, 0, 1000, 700));
        Open(Backend::Memory);
        Form->SetBounds(20, 20, 600, 300);
        Grid->SetBounds(0, 0, 580, 280);
        AddColumn(TdxDBGridMaskColumn::StaticClass(), "ID");
        Column = static_cast<TdxDBTreeListGraphicColumn*>(AddColumn(TdxDBGridGraphicColumn::StaticClass(), "Foto"));
        Column->SetWidth(140);
        Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() | dxSet({edgoEditing}));
        Grid->SetDefaultRowHeight(60);
        Bind();
        TestKit::ShowAndActivate(Form.get());
        Grid->SetFocus();
    }
    void TearDown() override {
        KindsFixture::TearDown();
        Screen->SetWorkArea(TRect{});
    }
    // The graphic cell of a row, edited.
    TdxInplaceGraphicEdit* Edit(int row) {
        Grid->SetFocusedNode(Grid->Items(row));
        Grid->SetFocusedColumn(1);
        Grid->ShowEditor();
        TestKit::ProcessEvents();
        return dynamic_cast<TdxInplaceGraphicEdit*>(Grid->GetInplaceEdit());
    }
    // The floating tool bar shown for a row's cell; its top-left on the screen.
    TPoint ShowToolBar(int row) {
        TdxInplaceGraphicEdit* e = Edit(row);
        EXPECT_NE(e, nullptr);
        if (!e) return TPoint{};
        e->ShowToolBarNow();
        TestKit::ProcessEvents();
        return TPoint{e->ToolBarForm()->GetLeft(), e->ToolBarForm()->GetTop()};
    }
    // Where the tool bar goes beside the edited cell: below it (the default alignment).
    TPoint Beside() {
        TdxInplaceEdit* e = Grid->GetInplaceEdit();
        const TPoint p = e->ClientToScreen(TPoint{0, 0});
        return TPoint{p.X, p.Y + e->GetHeight()};
    }
    TdxDBTreeListGraphicColumn* Column = nullptr;
};

TEST_F(GraphicToolBar, TheColumnsSettingsReachTheEditorAndACopyHasItsOwn) {
    TdxPopupToolBarWindow* s = Column->GetPopupToolBar();
    s->SetIsPopupMenu(false);
    s->SetAlignment(ptaRight);
    s->SetButtons(TdxPopupToolBarButtons{ptbCopy, ptbPaste, ptbCustom});
    s->SetCustomButtonCaption("Otočit");
    s->SetShowCaptions(false);
    Column->ClipboardFormat = CF_BITMAP;
    Column->SetToolbarPos(TPoint{300, 200});
    TdxInplaceGraphicEdit* e = Edit(0);
    ASSERT_NE(e, nullptr);
    TdxPopupToolBarWindow* got = e->GetPopupToolBar();
    EXPECT_FALSE(got->GetIsPopupMenu());
    EXPECT_EQ(got->GetAlignment(), ptaRight);
    EXPECT_EQ(got->GetButtons(), (TdxPopupToolBarButtons{ptbCopy, ptbPaste, ptbCustom}));
    EXPECT_EQ(got->GetCustomButtonCaption(), "Otočit");
    EXPECT_FALSE(got->GetShowCaptions());
    EXPECT_EQ(e->GetClipboardFormat(), WORD(CF_BITMAP));
    EXPECT_EQ(e->GetToolbarPos(), (TPoint{300, 200}));
    EXPECT_TRUE(e->GetPopupToolbarPosStored());
    Grid->HideEditor();

    // A copied column takes the settings, not the settings object.
    auto* copy = static_cast<TdxDBTreeListGraphicColumn*>(AddColumn(TdxDBGridGraphicColumn::StaticClass(), "Foto"));
    copy->Assign(Column);
    copy->SetVisible(false);  // out of the way of the cells edited below
    EXPECT_NE(copy->GetPopupToolBar(), Column->GetPopupToolBar());
    EXPECT_EQ(copy->GetPopupToolBar()->GetButtons(), (TdxPopupToolBarButtons{ptbCopy, ptbPaste, ptbCustom}));
    s->SetButtons(TdxPopupToolBarButtons{ptbLoad});
    EXPECT_EQ(copy->GetPopupToolBar()->GetButtons(), (TdxPopupToolBarButtons{ptbCopy, ptbPaste, ptbCustom}));

    // Switching the stored place off forgets it, for the column and then for the editor.
    Column->SetPopupToolbarPosStored(false);
    EXPECT_EQ(Column->GetToolbarPos(), dxNoToolbarPos);
    e = Edit(1);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->GetPopupToolbarPosStored());
    EXPECT_EQ(e->GetToolbarPos(), dxNoToolbarPos);
    EXPECT_EQ(e->GetPopupToolBar()->GetButtons(), (TdxPopupToolBarButtons{ptbLoad}));
}

TEST_F(GraphicToolBar, TheToolBarFollowsTheCellUntilTheUserPutsItSomewhere) {
    Column->GetPopupToolBar()->SetIsPopupMenu(false);
    // Up to a frame's width off where it was put: a shown tool window reads back its frame.
    auto near = [](TPoint a, TPoint b) { return std::abs(a.X - b.X) <= 2 && std::abs(a.Y - b.Y) <= 2; };

    TPoint at = ShowToolBar(0);
    EXPECT_TRUE(near(at, Beside())) << at.X << "," << at.Y;
    at = ShowToolBar(1);
    EXPECT_TRUE(near(at, Beside())) << "the next row's cell: beside it again, " << at.X << "," << at.Y;

    TdxPopupToolBar* bar = dynamic_cast<TdxInplaceGraphicEdit*>(Grid->GetInplaceEdit())->ToolBarForm();
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"); dir && *dir) {
        TestKit::Grab(Form.get()).save(QString::fromStdString(std::string(dir) + "/graphic_grid.png"));
        TestKit::Grab(bar).save(QString::fromStdString(std::string(dir) + "/graphic_toolbar.png"));
    }
    bar->SetBounds(700, 450, bar->GetWidth(), bar->GetHeight());  // the user moves it
    TestKit::ProcessEvents();
    for (int row : {0, 1, 0, 1}) {
        at = ShowToolBar(row);
        EXPECT_TRUE(near(at, TPoint{700, 450})) << "row " << row << ": " << at.X << "," << at.Y;
    }

    Column->SetPopupToolbarPosStored(false);
    at = ShowToolBar(0);
    EXPECT_TRUE(near(at, Beside())) << "without a stored place: beside the cell, " << at.X << "," << at.Y;
}

}  // namespace
}  // namespace kindtest

// Leaving the grid: an untouched insert goes away with CancelOnExit, a typed one stays for
// its owner to post.

#include "tests/grid/dbgrid/DBGridFixture.h"
#include "grid/editors/dxInplaceEdit.h"

namespace dbgtest {
namespace {
// DoExit is made public so the tests can run the grid's leaving step directly without moving
// focus.
struct TExitGrid : TdxDBGrid {
    using TdxDBGrid::DoExit;
    using TdxDBGrid::TdxDBGrid;
};
}  // namespace

// Only CancelOnExit together with an untouched append cancels the insert. A typed name, or the
// option off, leaves dsInsert. The remaining insert is cancelled below rather than posted, so five
// records stay each time.
TEST_F(DBGridFixture, LeavingCancelsOnlyAnUntouchedInsert) {
    const struct {
        bool CancelOnExit;
        bool Typed;
        TDataSetState After;
    } cases[] = {
        {true, false, dsBrowse},
        {true, true, dsInsert},
        {false, false, dsInsert},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.CancelOnExit) + "/" + std::to_string(c.Typed));
        // Resetting Form frees the previous grid it owns before SetUp builds a new form.
        Form.reset();
        SetUp();
        Fill(FiveCards());
        auto* grid = new TExitGrid(Form.get());
        grid->SetParent(Form.get());
        grid->LoadOptions.CancelOnExit = c.CancelOnExit;
        // Pointing the fixture's Grid at the new grid lets OpenLoadAll bind this grid.
        Grid = grid;
        OpenLoadAll();
        DS->Append();
        if (c.Typed) DS->FieldByName("Jmeno")->SetAsString("Nový žák");
        grid->DoExit();
        EXPECT_EQ(DS->State(), c.After);
        if (DS->State() != dsBrowse) DS->Cancel();
        EXPECT_EQ(DS->RecordCount(), 5);
    }
}

// A value the editor refuses while leaving: the grid keeps the focus and the refusal reaches
// the caller.
TEST_F(DBGridFixture, ARefusedValueOnLeavingKeepsTheFocus) {
    Fill(FiveCards());
    auto* grid = new TExitGrid(Form.get());
    grid->SetParent(Form.get());
    grid->SetBounds(0, 0, 600, 300);
    Grid = grid;
    TestKit::ShowAndActivate(Form.get());
    OpenLoadAll();
    grid->SetFocus();
    grid->SetFocusedColumn(0);
    grid->ShowEditor();
    ASSERT_NE(grid->GetInplaceEdit(), nullptr);
    ASSERT_TRUE(grid->CanEditorModify());
    grid->GetInplaceEdit()->SetText("Nepřijatelné");
    grid->GetInplaceEdit()->SetModified(true);
    // The handler refuses every value. DoExit must raise EdxEditInvalidInput, keep focus on the
    // grid or its editor, and leave the field at "Novák Jan".
    grid->OnEditValidate = [](TObject*, std::string& text, bool& accept) {
        text = "Hodnota není platná";
        accept = false;
    };
    EXPECT_THROW(grid->DoExit(), EdxEditInvalidInput);
    EXPECT_TRUE(grid->Focused() || grid->GetInplaceEdit()->Focused());
    EXPECT_EQ(DS->FieldByName("Jmeno")->GetAsString(), "Novák Jan");
    grid->OnEditValidate = nullptr;
    DS->Cancel();
}
}  // namespace dbgtest

// Leaving the grid: an untouched insert goes away with CancelOnExit, a typed one stays for
// its owner to post.

#include "DBGridFixture.h"

namespace dbgtest {
namespace {
struct TExitGrid : TdxDBGrid {
    using TdxDBGrid::DoExit;
    using TdxDBGrid::TdxDBGrid;
};
}  // namespace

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
        Form.reset();
        SetUp();
        Fill(FiveCards());
        auto* grid = new TExitGrid(Form.get());
        grid->SetParent(Form.get());
        grid->LoadOptions.CancelOnExit = c.CancelOnExit;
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
}  // namespace dbgtest

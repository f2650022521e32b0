// Columns, bands and the column-owning control: placement, renumbering, names, the default
// layout, node strings following their columns, and the stored extras of a column.

#include <gtest/gtest.h>

#include "tests/grid/treelist/ColumnsFixture.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Streams.h"

using tltest::ColumnsFixture;

// With only a form as owner the column belongs to no control's list, so both its index and its
// column index report -1.
TEST(TreeListColumn, WithoutAControl) {
    TComponent form(nullptr);
    auto* c = new TdxTreeListColumn(&form);
    EXPECT_EQ(c->GetIndex(), -1);
    EXPECT_EQ(c->GetColIndex(), -1);
    c->SetRowIndex(3);
    EXPECT_EQ(c->GetRowIndex(), 3);
    EXPECT_EQ(c->GetColor(), clWindow);
    c->SetWidth(10);
    EXPECT_EQ(c->GetWidth(), 20) << "raised to MinWidth";
    // A negative minimum width is clamped to zero.
    c->SetMinWidth(-5);
    EXPECT_EQ(c->GetMinWidth(), 0);
    EXPECT_NE(c->GetViewData(), nullptr);
}

TEST_F(ColumnsFixture, ANewControlHasOneBandOneRowAndTheDefaultLayout) {
    EXPECT_EQ(Grid->GetBands()->Count(), 1);
    EXPECT_EQ(Grid->GetBandCount(), 1);
    EXPECT_EQ(Grid->GetHeaderPanelRowCount(), 1);
    EXPECT_EQ(Grid->GetColumnCount(), 0);
    EXPECT_TRUE(Grid->GetDefaultLayout());
    // A band with no columns prints only its number and colon.
    EXPECT_EQ(Layout(), "0:");
}

// The creation order is A, D, B, C; within band 0 row 0, A and B keep that order and C sits alone
// in row 1.
TEST_F(ColumnsFixture, PlacementByBandRowAndColumnsOrder) {
    Bands(2);
    // Bands(2) turned the default layout off, so a second header row can be set.
    Grid->SetHeaderPanelRowCount(2);
    TdxTreeListColumn* a = Column("A");
    TdxTreeListColumn* d = Column("D", 1);
    TdxTreeListColumn* b = Column("B");
    TdxTreeListColumn* c = Column("C", 0, 1);
    EXPECT_EQ(Layout(), "0:A B/C 1:D");
    EXPECT_EQ(a->GetColIndex(), 0);
    EXPECT_EQ(b->GetColIndex(), 1);
    EXPECT_EQ(c->GetColIndex(), 0);
    EXPECT_EQ(d->GetColIndex(), 0);
    // Visible order runs through row 0 of every band, then row 1.
    EXPECT_EQ(Grid->GetAbsoluteIndex(0), a->GetIndex());
    // Row 0 of band 0 gives A as 0 and B as 1, row 0 of band 1 gives D as 2, and row 1 of band 0
    // gives C as 3; index 4 is past the end.
    EXPECT_EQ(Grid->GetAbsoluteIndex(2), d->GetIndex());
    EXPECT_EQ(Grid->GetAbsoluteIndex(3), c->GetIndex());
    EXPECT_EQ(Grid->GetAbsoluteIndex(4), -1);
    EXPECT_EQ(Grid->GetVisibleIndex(c->GetIndex()), 3);
    // A hidden column answers the last place of its row and is not shown.
    b->SetVisible(false);
    EXPECT_EQ(Layout(), "0:A/C 1:D");
    EXPECT_EQ(b->GetColIndex(), 0);
    EXPECT_EQ(Grid->GetVisibleIndex(b->GetIndex()), 0);
}

TEST_F(ColumnsFixture, ColIndexMovesTheColumnWithinItsRow) {
    TdxTreeListColumn* a = Column("A");
    Column("B");
    Column("C");
    // A column index past the row's end puts the column last, and B and C close up to places 0 and
    // 1.
    a->SetColIndex(99);
    EXPECT_EQ(Layout(), "0:B C A");
    a->SetColIndex(1);
    EXPECT_EQ(Layout(), "0:B A C");
    // GetColumn takes the column's index, not its place in the row: column 2 is C, which moves to
    // the front.
    Grid->GetColumn(2)->SetColIndex(0);
    EXPECT_EQ(Layout(), "0:C B A");
}

TEST_F(ColumnsFixture, RowIndexIsClampedAndTheStoredRowIndexKept) {
    TdxTreeListColumn* a = Column("A");
    // The control has one header row, so row 3 becomes row 0 and the stored row index follows it.
    a->SetRowIndex(3);
    EXPECT_EQ(a->GetRowIndex(), 0);
    EXPECT_EQ(a->GetStoredRowIndex(), 0);
    a->SetRowIndex(-2);
    EXPECT_EQ(a->GetRowIndex(), 0);
    a->SetBandIndex(7);
    EXPECT_EQ(a->GetBandIndex(), 0) << "clamped to the last band";
    a->SetBandIndex(-9);
    // A band index far below zero becomes -1, the same unplaced value a column gets when its band
    // is destroyed.
    EXPECT_EQ(a->GetBandIndex(), -1);
}

TEST_F(ColumnsFixture, EmptyHeaderRowsCloseUp) {
    // Row 1 stays empty, so C, asked for row 2, moves up to row 1 and its stored row index is
    // rewritten to match.
    Grid->SetHeaderPanelRowCount(3);
    TdxTreeListColumn* a = Column("A", 0, 0);
    TdxTreeListColumn* c = Column("C", 0, 2);
    EXPECT_EQ(Layout(), "0:A/C");
    EXPECT_EQ(a->GetRowIndex(), 0);
    EXPECT_EQ(c->GetRowIndex(), 1);
    EXPECT_EQ(c->GetStoredRowIndex(), 1);
}

TEST_F(ColumnsFixture, HeaderRowCountsAndTheirLimits) {
    Grid->SetHeaderPanelRowCount(3);
    // Setting a count of 3 turns the default layout off.
    EXPECT_FALSE(Grid->GetDefaultLayout());
    EXPECT_EQ(Grid->GetHeaderPanelRowCount(), 3);
    Grid->SetHeaderPanelRowCount(9);
    // The header panel allows at most five rows here: 9 becomes 5, and 0 becomes 1.
    EXPECT_EQ(Grid->GetHeaderPanelRowCount(), 5);
    Grid->SetHeaderPanelRowCount(0);
    EXPECT_EQ(Grid->GetHeaderPanelRowCount(), 1);
    Grid->SetBandRowCount(4);
    EXPECT_EQ(Grid->GetBandRowCount(), 4);
    // Lowering the band maximum to 2 pulls the band row count of 4 down with it.
    Grid->SetBandMaxRowCount(2);
    EXPECT_EQ(Grid->GetBandRowCount(), 2);
    Grid->SetHeaderPanelMaxRowCount(-3);
    // A negative maximum is raised to 1.
    EXPECT_EQ(Grid->GetHeaderPanelMaxRowCount(), 1);
}

TEST_F(ColumnsFixture, AutoHeaderPanelHeightFollowsTheRows) {
    Grid->SetHeaderPanelRowCount(4);
    Column("A", 0, 0);
    Column("B", 0, 1);
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxAutoHeaderPanelHeight);
    // With automatic height the count drops from 4 to 2, the number of rows that hold columns.
    EXPECT_EQ(Grid->GetHeaderPanelRowCount(), 2);
    EXPECT_TRUE(Grid->IsAutoHeaderPanelHeight());
    // Setting a count by hand switches the automatic height off.
    Grid->SetHeaderPanelRowCount(3);
    EXPECT_FALSE(Grid->IsAutoHeaderPanelHeight());
}

TEST_F(ColumnsFixture, MovingABandRenumbersItsColumns) {
    Bands(3);
    Column("A", 0);
    Column("B", 1);
    Column("C", 2);
    EXPECT_EQ(Layout(), "0:A 1:B 2:C");
    // Band 2 moves to index 0; each column stays with its band, so A goes from 0 to 1, B from 1 to
    // 2 and C from 2 to 0.
    Grid->GetBands()->GetItem(2)->SetIndex(0);
    EXPECT_EQ(Layout(), "0:C 1:A 2:B");
    EXPECT_EQ(Grid->GetColumn(0)->GetBandIndex(), 1);
    EXPECT_EQ(Grid->GetColumn(1)->GetBandIndex(), 2);
    EXPECT_EQ(Grid->GetColumn(2)->GetBandIndex(), 0);
    // Moving band 0, now holding C, to the end restores the first order.
    Grid->GetBands()->GetItem(0)->SetIndex(2);
    EXPECT_EQ(Layout(), "0:A 1:B 2:C");
}

TEST_F(ColumnsFixture, DestroyingABandUnplacesItsColumnsAndShiftsLaterOnes) {
    Bands(3);
    TdxTreeListColumn* a = Column("A", 0);
    TdxTreeListColumn* b = Column("B", 1);
    TdxTreeListColumn* c = Column("C", 2);
    // B loses its band and leaves the layout, while C's band index drops from 2 to 1.
    Grid->GetBands()->Delete(1);
    EXPECT_EQ(a->GetBandIndex(), 0);
    EXPECT_EQ(b->GetBandIndex(), -1);
    EXPECT_EQ(c->GetBandIndex(), 1);
    EXPECT_EQ(Layout(), "0:A 1:C");
}

TEST_F(ColumnsFixture, FixedBandsGoToTheirEndsAndStayAlone) {
    Bands(3);
    TdxTreeListBands* bands = Grid->GetBands();
    TdxTreeListBand* first = bands->GetItem(1);
    first->SetCaption("first");
    // Fixing band 1 to the left moves it to index 0.
    first->SetFixed(bfLeft);
    EXPECT_EQ(first->Index(), 0);
    TdxTreeListBand* second = bands->GetItem(2);
    // The second left-fixed band takes index 0 and the first loses its Fixed value, so only one
    // band is fixed on the left.
    second->SetFixed(bfLeft);
    EXPECT_EQ(second->Index(), 0);
    EXPECT_EQ(second->GetFixed(), bfLeft);
    EXPECT_EQ(first->GetFixed(), bfNone);
    EXPECT_EQ(Grid->GetLeftFixedBand(), 0);
    // Fixing to the right moves the band to the last index, here 2.
    first->SetFixed(bfRight);
    EXPECT_EQ(first->Index(), 2);
    EXPECT_EQ(Grid->GetRightFixedBand(), 2);
    // A fixed band does not move; hiding it clears Fixed.
    first->SetIndex(1);
    EXPECT_EQ(first->Index(), 2);
    first->SetVisible(false);
    EXPECT_EQ(first->GetFixed(), bfNone);
    EXPECT_EQ(Grid->GetRightFixedBand(), -1);
}

TEST_F(ColumnsFixture, CreateColumnExSkipsATakenName) {
    Column("A");
    Column("B");
    // A plain component on the same form already holds Grid1Column3, so the new column is named
    // Grid1Column4.
    auto* squatter = new TComponent(Form.get());
    squatter->SetName("Grid1Column3");
    TdxTreeListColumn* c = Grid->CreateColumn(Form.get());
    EXPECT_EQ(c->GetName(), "Grid1Column4");
    EXPECT_EQ(c->GetTreeList(), Grid);
    EXPECT_EQ(Grid->GetColumnCount(), 3);
    // The name lookup ignores case.
    EXPECT_EQ(Grid->FindColumnByName("grid1column4"), c);
}

TEST_F(ColumnsFixture, DefaultLayoutPutsEverythingIntoOneBand) {
    Bands(3);
    Grid->SetShowBands(true);
    Grid->SetHeaderPanelRowCount(2);
    Column("A", 1, 1);
    Column("B", 2);
    Grid->GetBands()->GetItem(0)->SetVisible(false);
    // Turning the default layout on leaves one visible band, hides band captions and drops to one
    // header row, collecting A (band 1 row 1) and B (band 2) into band 0 row 0.
    Grid->SetDefaultLayout(true);
    EXPECT_TRUE(Grid->GetDefaultLayout());
    EXPECT_EQ(Grid->GetBands()->Count(), 1);
    EXPECT_TRUE(Grid->GetBands()->GetItem(0)->GetVisible());
    EXPECT_FALSE(Grid->GetShowBands());
    EXPECT_EQ(Grid->GetHeaderPanelRowCount(), 1);
    EXPECT_EQ(Layout(), "0:A B");
    // A second band ends the default layout.
    Grid->GetBands()->Add();
    EXPECT_FALSE(Grid->GetDefaultLayout());
}

TEST_F(ColumnsFixture, NodeStringsFollowTheirColumns) {
    TdxTreeListColumn* a = Column("A");
    TdxTreeListColumn* b = Column("B");
    TdxTreeListColumn* c = Column("C");
    TdxTreeListNode* n = Grid->Add();
    n->SetStrings(0, "a");
    n->SetStrings(1, "b");
    n->SetStrings(2, "c");
    TdxTreeListNode* child = n->AddChild();
    child->SetStrings(2, "c1");
    EXPECT_EQ(child->Strings(1), "");
    // Moving a column moves its string in every node.
    a->SetIndex(2);
    EXPECT_EQ(n->Strings(0) + n->Strings(1) + n->Strings(2), "bca");
    EXPECT_EQ(child->Strings(1), "c1");
    // Destroying a middle column removes its string, so later columns keep their texts.
    delete c;
    EXPECT_EQ(n->Strings(0) + "," + n->Strings(1), "b,a");
    EXPECT_EQ(child->Strings(1), "");
    EXPECT_EQ(b->GetIndex(), 0);
    EXPECT_EQ(a->GetIndex(), 1);
}

TEST_F(ColumnsFixture, SetNodeStringPadsWithEmptyStrings) {
    TdxTreeListNode* n = Grid->Add();
    n->SetStrings(0, "x");
    n->SetStrings(1, "y");
    // Writing index 5 into a node with two strings fills indexes 2 to 4 with empty strings, so the
    // node holds six.
    Grid->SetNodeString(n, 5, "z");
    auto* text = static_cast<TdxTreeListTextNode*>(n);
    ASSERT_EQ(text->FStrings.size(), 6u);
    for (int i = 2; i < 5; ++i) EXPECT_EQ(n->Strings(i), "") << i;
    EXPECT_EQ(n->Strings(5), "z");
}

// A row keeps its texts in one block: every change keeps the other entries as they were.
TEST(NodeStringsTest, ChangesKeepTheOtherTexts) {
    TdxNodeStrings s;
    auto all = [&] {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) out += std::string(s[i]) + "|";
        return out;
    };
    s.resize(3);
    EXPECT_EQ(all(), "|||");
    s.Set(1, "Čermák");
    s.Set(0, "1.A");
    EXPECT_EQ(all(), "1.A|Čermák||");
    s.Set(0, "2.B");  // the same length: in place
    s.Set(1, s[0]);  // a text of the block itself
    EXPECT_EQ(all(), "2.B|2.B||");
    // Inserting at 0 shifts every text right; inserting at 4 into a four-entry block appends.
    s.Insert(0, "Žák");
    s.Insert(4, "konec");
    EXPECT_EQ(all(), "Žák|2.B|2.B||konec|");
    s.Erase(1);
    EXPECT_EQ(all(), "Žák|2.B||konec|");
    s.resize(2);
    EXPECT_EQ(all(), "Žák|2.B|");
    s.resize(0);
    EXPECT_TRUE(s.empty());
    // A loaded row arrives with its texts side by side; empty ones included.
    const uint32_t ends[] = {3, 3, 11, 14};  // bytes: "Čermák" takes eight
    // Each entry of ends is an end offset into the joined text: entry 1 ends at 3, the same as
    // entry 0, so it is empty, and "Čermák" runs from byte 3 to 11.
    s.Assign("5.AČermák5.A", ends, 4);
    EXPECT_EQ(all(), "5.A||Čermák|5.A|");
    s.Set(1, "x");
    EXPECT_EQ(all(), "5.A|x|Čermák|5.A|");
    // A count of 0 with no offsets clears the block.
    s.Assign("", nullptr, 0);
    EXPECT_TRUE(s.empty());
}

TEST_F(ColumnsFixture, AssignedValuesAreTheStoredOnes) {
    TdxTreeListColumn* a = Column("A");
    a->SetCaption("X");
    const uint8_t assigned = a->GetAssignedValues();
    // Setting the caption sets the dxcaCaption bit of the assigned values.
    EXPECT_TRUE(assigned & dxcaCaption);
    EXPECT_FALSE(a->IsWidthAssigned());
    EXPECT_TRUE(a->IsCaptionStored());
    a->SetWidth(100);
    EXPECT_FALSE(a->IsWidthAssigned()) << "the default width is not an assignment";
    a->SetWidth(140);
    EXPECT_TRUE(a->IsWidthStored());
    // RestoreDefaults returns the width to 100 and clears the caption.
    a->RestoreDefaults();
    EXPECT_EQ(a->GetWidth(), 100);
    EXPECT_EQ(a->GetCaption(), "");
}

TEST_F(ColumnsFixture, AssignCopiesThePlacementAndTheAssignedValues) {
    Bands(2);
    TdxTreeListColumn* a = Column("A", 1);
    a->SetWidth(150);
    a->SetMinWidth(40);
    a->SetMaxLength(9);
    TdxTreeListColumn* b = Column("B");
    // Assign copies the caption, the width, the minimum width and the band, but MaxLength keeps
    // its 0.
    b->Assign(a);
    EXPECT_EQ(b->GetCaption(), "A");
    EXPECT_EQ(b->GetWidth(), 150);
    EXPECT_EQ(b->GetMinWidth(), 40);
    EXPECT_EQ(b->GetBandIndex(), 1);
    EXPECT_EQ(b->GetMaxLength(), 0) << "not copied";
}

TEST_F(ColumnsFixture, StoredExtrasSurviveAStreamRoundTrip) {
    Grid->SetHeaderPanelRowCount(4);
    Column("A", 0, 0);
    TdxTreeListColumn* b = Column("B", 0, 1);
    // Multi-sort lets two columns be sorted at once; B is sorted before A, so both appear in
    // SortedColumns.
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxMultiSort);
    TdxTreeListColumn* a = Grid->GetColumn(0);
    b->SetSorted(csUp);
    a->SetSorted(csDown);
    ASSERT_EQ(Grid->SortedColumns().size(), 2u);

    TMemoryStream stream;
    {
        TWriter writer(&stream);
        writer.WriteProperties(a);
        // Each column's properties end with a list end, which is where each ReadProperties call
        // below stops.
        writer.WriteListEnd();
        writer.WriteProperties(b);
        writer.WriteListEnd();
    }
    // A fresh pair of columns reads what was written.
    TComponent other(nullptr);
    auto* a2 = new TdxTreeListColumn(&other);
    auto* b2 = new TdxTreeListColumn(&other);
    stream.SetPosition(0);
    TReader reader(&stream);
    reader.ReadProperties(a2);
    reader.ReadProperties(b2);
    // B was sorted first and loads order 0; A loads order 1.
    EXPECT_EQ(a2->GetLoadedSortedOrder(), 1);
    EXPECT_EQ(a2->GetStoredRowIndex(), 0) << "row 0 is not written";
    EXPECT_EQ(b2->GetLoadedSortedOrder(), 0);
    EXPECT_EQ(b2->GetStoredRowIndex(), 1);
}

TEST_F(ColumnsFixture, AStoredRowIndexAppliesOnceTheControlHasTheRows) {
    Grid->SetHeaderPanelRowCount(4);
    Column("D", 0, 0);
    Column("B", 0, 1);
    Column("C", 0, 2);
    TdxTreeListColumn* a = Column("A", 0, 0);
    // What a stored form brings: the column asked for row 3.
    TMemoryStream stream;
    {
        TWriter writer(&stream);
        // The stream holds only StoredRowIndex with the value 3.
        writer.WritePropName("StoredRowIndex");
        writer.WriteInteger(3);
        writer.WriteListEnd();
    }
    stream.SetPosition(0);
    TReader reader(&stream);
    reader.ReadProperties(a);
    // With one row the request for row 3 cannot apply, so every column lands in row 0.
    Grid->SetHeaderPanelRowCount(1);
    EXPECT_EQ(a->GetRowIndex(), 0);
    EXPECT_EQ(Layout(), "0:D B C A");
    // With four rows again, the kept stored row index 3 applies and each column gets its own row.
    Grid->SetHeaderPanelRowCount(4);
    EXPECT_EQ(a->GetRowIndex(), 3);
    EXPECT_EQ(Layout(), "0:D/B/C/A");
}

TEST_F(ColumnsFixture, ColumnsAreStreamedAsChildrenOfTheirControl) {
    TdxTreeListColumn* a = Column("A");
    TdxTreeListColumn* b = Column("B");
    TComponent elsewhere(nullptr);
    TdxTreeListColumn* foreign = Grid->CreateColumn(&elsewhere);
    std::vector<TComponent*> children;
    // Only columns owned by the given root are reported, so the column owned by elsewhere is left
    // out.
    Grid->GetChildren([&](TComponent* c) { children.push_back(c); }, Form.get());
    EXPECT_EQ(children, (std::vector<TComponent*>{a, b}));
    // With StreamAllColumns set, all three columns are reported.
    Grid->StreamAllColumns = true;
    children.clear();
    Grid->GetChildren([&](TComponent* c) { children.push_back(c); }, Form.get());
    EXPECT_EQ(children.size(), 3u);
    Grid->SetChildOrder(b, 0);
    EXPECT_EQ(Grid->GetColumn(0), b);
    EXPECT_EQ(a->GetParentComponent(), Grid);
    // A parent that is not a tree-list control is refused with EInvalidCast.
    EXPECT_THROW(a->SetParentComponent(&elsewhere), EInvalidCast);
    delete foreign;
}

// A column or band asked for beyond the lists says so in the platform's own Czech words.
TEST_F(ColumnsFixture, AnIndexBeyondTheColumnsOrBandsIsRefusedInCzech) {
    Column("A");
    // message runs the call and returns the EListError text, or "no error" when nothing is thrown;
    // any other exception passes through.
    const auto message = [](auto call) {
        try {
            call();
        } catch (const EListError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { Grid->GetColumn(5); }), "Index seznamu je mimo rozsah (5).");
    EXPECT_EQ(message([&] { Grid->GetColumn(-1); }), "Index seznamu je mimo rozsah (-1).");
    // The grid has one band, so band 3 is refused the same way as a column index.
    EXPECT_EQ(message([&] { Grid->GetBandMinWidth(3); }), "Index seznamu je mimo rozsah (3).");
}

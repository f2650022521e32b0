// What the tree list, its columns and its bands publish, and a stored control with bands and
// columns read back through the component streaming: every assigned value returns, defaults
// are not written.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/grid/treelist/ColumnsFixture.h"
#include "grid/treelist/dxTLUnit.h"
#include "platform/classes/ComponentStream.h"
#include "platform/classes/Streams.h"
#include "platform/classes/TypInfo.h"

namespace {

using tltest::ColumnsFixture;

// Keeps only the properties whose OwnerClass is exactly c, in the order GetPropList yields them,
// so inherited properties drop out and comparing whole vectors checks both which names a class
// adds and their order.
std::vector<std::string> OwnProps(TClass c) {
    std::vector<std::string> names;
    for (const TPropInfo* p : GetPropList(c))
        if (p->OwnerClass() == c) names.push_back(p->Name());
    return names;
}

// Each class is held to the properties it introduces itself, so a name declared on a base class
// never shows up again in a descendant's list.
TEST(TreeListPublished, ListsInStoredOrder) {
    using V = std::vector<std::string>;
    struct Case {
        TClass cls;
        V names;
    };
    const Case cases[] = {
        {TCustomdxTreeList::StaticClass(), V{"TabStop"}},
        {TCustomdxTreeListControl::StaticClass(),
            V{"BandMaxRowCount", "BandRowCount", "Bands", "DefaultLayout", "HeaderMinRowCount",
                "HeaderPanelMaxRowCount", "HeaderPanelRowCount"}},
        {TdxTreeListColumn::StaticClass(),
            V{"Alignment", "Caption", "CharCase", "Color", "DisableCaption", "DisableCustomizing", "DisableDragging",
                "DisableEditor", "Font", "HeaderAlignment", "HeaderGlyph", "MaxLength", "MinWidth", "OEMConvert",
                "PasswordChar", "ReadOnly", "Sizing", "Sorted", "TabStop", "VertAlignment", "Visible", "Width",
                "BandIndex", "RowIndex", "ColIndex", "HeaderMaxLineCount", "OnChange", "OnCustomDrawCell",
                "OnCustomDrawColumnHeader", "OnValidate"}},
        {TdxTreeListMaskColumn::StaticClass(), V{"EditMask", "IgnoreMaskBlank"}},
        {TdxTreeListBand::StaticClass(),
            V{"Alignment", "Caption", "DisableCustomizing", "DisableDragging", "Fixed", "MinWidth", "OnlyOwnColumns",
                "Sizing", "Visible", "Width"}},
    };
    // The class name in the failure message tells which of the five cases failed.
    for (const Case& c : cases) EXPECT_EQ(OwnProps(c.cls), c.names) << c.cls->ClassName();
    // The tree list's TabStop keeps the control's place and takes the tree list's default.
    const TPropInfo* tabStop = GetPropInfo(TCustomdxTreeListControl::StaticClass(), "TabStop");
    // ASSERT stops the test before a missing property would be dereferenced.
    ASSERT_NE(tabStop, nullptr);
    // A default of 1 means a True TabStop is left out of the stream, which is why the round trip
    // below sets it to false.
    EXPECT_EQ(tabStop->Default(), 1);
}

class TreeListStreaming : public ColumnsFixture {
protected:
    void SetUp() override {
        // TearDown undoes the steps in reverse order, so the fixture's columns are created and
        // destroyed while the startup registration holds.
        dxTLStartup();  // the column classes are found by name
        ColumnsFixture::SetUp();
    }
    void TearDown() override {
        ColumnsFixture::TearDown();
        dxTLShutdown();
    }
    // Streams the component with Form as the root and hands back the raw bytes, so the tests can
    // search them with Holds.
    std::string Write(TComponent* component) {
        TMemoryStream stream;
        TWriter writer(&stream);
        WriteComponent(writer, component, Form.get());
        return std::string(static_cast<const char*>(stream.Memory()), size_t(stream.Size()));
    }
    // A property name as the stream holds it: its length byte, then the characters.
    static bool Holds(const std::string& data, const std::string& name) {
        // For example, "RowIndex" is searched as the byte 8 followed by "RowIndex", which does not
        // match inside "StoredRowIndex" because the length byte in front of that name is 14.
        return data.find(char(name.size()) + name) != std::string::npos;
    }
};

TEST_F(TreeListStreaming, AColumnOfDefaultsWritesOnlyItsPlace) {
    // A fresh column with every value at its default: only its band and row placement are expected
    // in the stream.
    TdxTreeListColumn* a = Column("");
    const std::string data = Write(a);
    EXPECT_TRUE(Holds(data, "BandIndex"));
    EXPECT_TRUE(Holds(data, "RowIndex"));
    // StoredRowIndex and SortedOrder are also checked as absent, even though they are not in the
    // column's published list.
    for (const char* name : {"Alignment", "Caption", "CharCase", "Color", "Font", "MinWidth", "Sizing", "Sorted",
             "TabStop", "Visible", "Width", "ColIndex", "HeaderMaxLineCount", "ReadOnly", "MaxLength", "PasswordChar",
             "StoredRowIndex", "SortedOrder"})
        EXPECT_FALSE(Holds(data, name)) << name;
}

TEST_F(TreeListStreaming, ABandOfDefaultsWritesNothing) {
    // The whole control is written, so its one default band appears inside it.
    const std::string data = Write(Grid);
    // The collection with its one band: the band's entry list is empty.
    const std::string bands = std::string(
                                  "\x05"
                                  "Bands") +
        char(vaCollection) + char(vaList) + char(vaNull) + char(vaNull);
    // Read as component-streaming values: vaList opens the single item, the first vaNull closes
    // its empty property list, and the second vaNull closes the collection.
    EXPECT_NE(data.find(bands), std::string::npos);
    for (const char* name :
        {"BandMaxRowCount", "BandRowCount", "HeaderMinRowCount", "HeaderPanelMaxRowCount", "TabStop"})
        EXPECT_FALSE(Holds(data, name)) << name;
    // DefaultLayout is the one control property expected in the stream even though nothing was
    // assigned.
    EXPECT_TRUE(Holds(data, "DefaultLayout")) << "always stored";
}

TEST_F(TreeListStreaming, AControlWithBandsAndColumnsComesBack) {
    // Three bands are created, as the count check after reading confirms.
    Bands(3);
    Grid->SetHeaderPanelMaxRowCount(4);
    Grid->SetHeaderPanelRowCount(2);
    Grid->SetBandMaxRowCount(3);
    Grid->SetTabStop(false);  // the constructor's True is the default: False must be written
    // MultiSort is switched on before any column is sorted. The reading side switches it on too,
    // so that both sort keys can be checked after loading.
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxMultiSort);
    TdxTreeListBand* marks = Grid->GetBands()->GetItem(1);
    marks->SetCaption("Známky");
    marks->SetWidth(320);
    marks->SetAlignment(taLeftJustify);
    // OnlyOwnColumns is a plain field, not set through a setter, and is still expected back after
    // reading.
    marks->OnlyOwnColumns = true;
    Grid->GetBands()->GetItem(0)->SetFixed(bfLeft);
    Grid->GetBands()->GetItem(2)->SetVisible(false);

    // The second argument lands in BandIndex, as the check on the second column's BandIndex after
    // reading shows.
    TdxTreeListColumn* surname = Column("Příjmení", 0, 0);
    surname->SetWidth(150);
    surname->SetMinWidth(40);
    surname->SetHeaderAlignment(taCenter);
    TdxTreeListColumn* grade = Column("Třída", 1, 1);
    grade->SetReadOnly(true);
    grade->GetFont()->SetStyle(TFontStyles{fsBold});
    grade->SetVertAlignment(tlCenter);
    grade->SetPasswordChar(U'č');
    // The mask column is built through a factory lambda and owned by Form. It can only come back
    // as a mask column if its class is found by name when the stream is read.
    auto* birth = static_cast<TdxTreeListMaskColumn*>(Grid->CreateColumnEx(
        [](TComponent* o) -> TdxTreeListColumn* { return new TdxTreeListMaskColumn(o); }, Form.get()));
    birth->SetCaption("Narozen");
    birth->SetBandIndex(1);
    birth->EditMask = "!99.99.0000;1;_";
    birth->SetVisible(false);
    // The grade column is sorted before the surname column, and the rebuilt sort keys are expected
    // in that same order.
    grade->SetSorted(csUp);
    surname->SetSorted(csDown);

    TMemoryStream stream;
    {
        TWriter writer(&stream);
        WriteComponent(writer, Grid, Form.get());
    }
    // A second root with its own name. The control read under it must come back with the original
    // name, Grid1.
    TComponent form2(nullptr);
    form2.SetName("Form2");
    auto* grid2 = new TCustomdxTreeListControl(&form2);
    // The option sets are published by the grids built on this control; they come first there.
    grid2->SetOptionsEx(grid2->GetOptionsEx() | tlxMultiSort);
    // The stream has to be rewound, because writing left its position at the end.
    stream.SetPosition(0);
    TReader reader(&stream);
    ReadComponent(reader, grid2, &form2);

    EXPECT_EQ(grid2->GetName(), "Grid1");
    EXPECT_FALSE(grid2->GetDefaultLayout());
    EXPECT_EQ(grid2->GetHeaderPanelMaxRowCount(), 4);
    EXPECT_EQ(grid2->GetHeaderPanelRowCount(), 2);
    EXPECT_EQ(grid2->GetBandMaxRowCount(), 3);
    EXPECT_FALSE(grid2->GetTabStop());
    ASSERT_EQ(grid2->GetBands()->Count(), 3);
    struct BandCase {
        std::string caption;
        int width;
        TAlignment alignment;
        TdxGridBandFixed fixed;
        bool visible, ownColumns;
    };
    // Bands that were never assigned are expected to read back width 250 and taCenter, which are
    // the values the unassigned bands carry.
    const BandCase bands[] = {
        {"", 250, taCenter, bfLeft, true, false},
        {"Známky", 320, taLeftJustify, bfNone, true, true},
        {"", 250, taCenter, bfNone, false, false},
    };
    for (int i = 0; i < 3; ++i) {
        const TdxTreeListBand* b = grid2->GetBands()->GetItem(i);
        EXPECT_EQ(b->GetCaption(), bands[i].caption) << i;
        EXPECT_EQ(b->GetWidth(), bands[i].width) << i;
        EXPECT_EQ(b->GetAlignment(), bands[i].alignment) << i;
        EXPECT_EQ(b->GetFixed(), bands[i].fixed) << i;
        EXPECT_EQ(b->GetVisible(), bands[i].visible) << i;
        EXPECT_EQ(b->OnlyOwnColumns, bands[i].ownColumns) << i;
    }

    ASSERT_EQ(grid2->GetColumnCount(), 3);
    TdxTreeListColumn* s2 = grid2->GetColumn(0);
    TdxTreeListColumn* g2 = grid2->GetColumn(1);
    auto* b2 = dynamic_cast<TdxTreeListMaskColumn*>(grid2->GetColumn(2));
    ASSERT_NE(b2, nullptr) << "the mask column comes back as its own kind";
    // The columns are owned by the root passed to ReadComponent, not by the control, and they keep
    // their written names.
    EXPECT_EQ(s2->GetOwner(), &form2);
    EXPECT_EQ(s2->GetName(), surname->GetName());
    EXPECT_EQ(s2->GetCaption(), "Příjmení");
    EXPECT_EQ(s2->GetWidth(), 150);
    // Width was written because it was assigned, so after reading it counts as assigned again.
    EXPECT_TRUE(s2->IsWidthAssigned());
    EXPECT_EQ(s2->GetMinWidth(), 40);
    EXPECT_EQ(s2->GetHeaderAlignment(), taCenter);
    EXPECT_EQ(s2->GetSorted(), csDown);
    EXPECT_EQ(g2->GetCaption(), "Třída");
    EXPECT_FALSE(g2->IsWidthAssigned()) << "a default width is not stored, so it stays the default";
    EXPECT_EQ(g2->GetBandIndex(), 1);
    // The row indexes are compared with the original column rather than with a literal, so any
    // value that column settled on must survive the round trip.
    EXPECT_EQ(g2->GetRowIndex(), grade->GetRowIndex());
    EXPECT_EQ(g2->GetStoredRowIndex(), grade->GetStoredRowIndex());
    EXPECT_TRUE(g2->GetReadOnly());
    EXPECT_TRUE(g2->IsFontAssigned());
    EXPECT_TRUE(g2->GetFont()->GetStyle().Contains(fsBold));
    EXPECT_EQ(g2->GetVertAlignment(), tlCenter);
    EXPECT_EQ(g2->GetPasswordChar(), U'č');
    EXPECT_EQ(g2->GetSorted(), csUp);
    EXPECT_EQ(b2->GetCaption(), "Narozen");
    EXPECT_EQ(b2->EditMask, "!99.99.0000;1;_");
    EXPECT_FALSE(b2->GetVisible());
    // The sort keys are rebuilt in their stored order once the control is loaded.
    ASSERT_EQ(grid2->SortedColumns().size(), 2u);
    EXPECT_EQ(grid2->SortedColumns()[0], g2);
    EXPECT_EQ(grid2->SortedColumns()[1], s2);
    // Once ReadComponent returns, neither the control nor its columns may still be marked as
    // loading.
    EXPECT_FALSE(grid2->GetComponentState().Contains(csLoading));
    EXPECT_FALSE(s2->GetComponentState().Contains(csLoading));
}

}  // namespace

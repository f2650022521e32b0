// The list view with large icons: cells wrapped into rows, hit testing, selection by code,
// mouse and keys, scrolling, its pictures and captions as painted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gui/Bitmaps.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/ListView.h"
#include "tests/platform/gui/FormsTestUtil.h"

using namespace TestKit;

namespace {

using Strings = std::vector<std::string>;

class ListViewIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        Form = new TForm(&Owner);
        Form->SetBounds(0, 0, 400, 300);
        Images = new TImageList(Form);
        Images->SetWidth(22);
        Images->SetHeight(22);
        View = new TListView(Form);
        View->SetParent(Form);
        View->SetLargeImages(Images);
        View->SetBounds(8, 8, 3 * 75 + 40, 200);  // three cells to a row, with room for a scroll bar
    }
    void TearDown() override {
        if (Form->GetVisible()) Form->Hide();
        ProcessEvents();
    }
    // A 22 x 22 picture filled with one colour, added to the images; its index.
    int Picture(TColor color) {
        TBitmap b;
        b.SetWidth(22);
        b.SetHeight(22);
        b.Canvas()->Brush()->SetColor(color);
        b.Canvas()->FillRect(Rect(0, 0, 22, 22));
        return Images->Add(&b, nullptr);
    }
    void Fill(const Strings& captions) {
        for (const std::string& caption : captions) {
            TListItem* item = View->GetItems()->Add();
            item->SetCaption(caption);
            item->SetImageIndex(0);
        }
    }
    TPoint Centre(TListItem* item) {
        const TRect r = item->DisplayRect();
        return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    std::string SelectedCaption() { return View->GetSelected() ? View->GetSelected()->GetCaption() : "-"; }
    TComponent Owner{nullptr};
    TForm* Form = nullptr;
    TImageList* Images = nullptr;
    TListView* View = nullptr;
};

const Strings kSeven{"Alfa", "Beta", "Gama", "Delta", "Epsilon", "Zéta", "Éta"};

TEST_F(ListViewIconsTest, CellsWrapIntoRowsAndHitTestingFindsThem) {
    Fill(kSeven);
    ASSERT_EQ(View->Columns(), 3);
    const TSize cell = View->CellSize();
    EXPECT_EQ(cell.cx, 75);
    EXPECT_GT(cell.cy, 22 + 2 * 10);  // the picture and two caption lines
    struct Case {
        int Index, Column, Row;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{2, 2, 0}, Case{3, 0, 1}, Case{6, 0, 2}}) {
        TListItem* item = View->GetItems()->Item(c.Index);
        const TRect r = item->DisplayRect();
        EXPECT_EQ(r.Left, c.Column * cell.cx) << c.Index;
        EXPECT_EQ(r.Top, c.Row * cell.cy) << c.Index;
        EXPECT_EQ(View->GetItemAt(r.Left + 1, r.Top + 1), item) << c.Index;
        EXPECT_EQ(item->GetIndex(), c.Index);
    }
    // Beside the last item of a short row, and right of the last column, is empty space.
    EXPECT_EQ(View->GetItemAt(cell.cx + 5, 2 * cell.cy + 5), nullptr);
    EXPECT_EQ(View->GetItemAt(3 * cell.cx + 2, 5), nullptr);
    EXPECT_EQ(View->GetItemAt(-1, 5), nullptr);
    // A narrower view keeps at least one cell to a row.
    View->SetWidth(40);
    EXPECT_EQ(View->Columns(), 1);
    EXPECT_EQ(View->GetItems()->Item(1)->DisplayRect().Top, cell.cy);
}

TEST_F(ListViewIconsTest, SelectionByCodeTellsTheItemThatLosesItFirst) {
    Fill(kSeven);
    Strings log;
    View->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
        log.push_back(item->GetCaption() + (selected ? " +" : " -"));
    };
    TListItems* items = View->GetItems();
    View->SetSelected(items->Item(1));
    items->Item(4)->SetSelected(true);
    items->Item(1)->SetSelected(false);  // not selected: nothing
    View->SetSelected(items->Item(4));  // already: nothing
    EXPECT_TRUE(items->Item(4)->GetSelected());
    items->Item(4)->SetSelected(false);
    EXPECT_EQ(log, (Strings{"Beta +", "Beta -", "Epsilon +", "Epsilon -"}));
    EXPECT_EQ(View->GetSelected(), nullptr);

    // An item of another view is refused.
    TListView other(nullptr);
    TListItem* foreign = other.GetItems()->Add();
    View->SetSelected(foreign);
    EXPECT_EQ(View->GetSelected(), nullptr);
}

TEST_F(ListViewIconsTest, DeletingTheSelectedItemLeavesNoSelectionBehind) {
    Fill(kSeven);
    Strings log;
    View->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
        log.push_back(item->GetCaption() + (selected ? " +" : " -"));
    };
    TListItems* items = View->GetItems();
    View->SetSelected(items->Item(2));
    items->Delete(0);  // another item: the selection stays
    EXPECT_EQ(SelectedCaption(), "Gama");
    EXPECT_EQ(View->GetSelected()->GetIndex(), 1);
    items->Delete(1);
    EXPECT_EQ(View->GetSelected(), nullptr);
    EXPECT_EQ(items->Count(), 5);
    View->SetSelected(items->Item(4));
    items->Clear();
    EXPECT_EQ(View->GetSelected(), nullptr);
    EXPECT_EQ(items->Count(), 0);
    EXPECT_EQ(log, (Strings{"Gama +", "Gama -", "Éta +", "Éta -"}));
    items->Delete(3);  // out of range: nothing
}

TEST_F(ListViewIconsTest, ClickSelectsEmptySpaceClearsAndDoubleClickArrives) {
    Fill(kSeven);
    Strings log;
    View->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
        if (selected) log.push_back("select " + item->GetCaption());
    };
    View->OnDblClick = [&](TObject*) { log.push_back("double " + SelectedCaption()); };
    ShowAndActivate(Form);
    TListItems* items = View->GetItems();
    TestKit::Click(View, Centre(items->Item(4)));
    ProcessEvents();
    EXPECT_EQ(SelectedCaption(), "Epsilon");
    EXPECT_TRUE(View->Focused());
    const TSize cell = View->CellSize();
    TestKit::Click(View, Point(2 * cell.cx + 10, 2 * cell.cy + 10));
    ProcessEvents();
    EXPECT_EQ(View->GetSelected(), nullptr);
    TestKit::DblClick(View, Centre(items->Item(2)));
    ProcessEvents();
    EXPECT_EQ(log, (Strings{"select Epsilon", "select Gama", "double Gama"}));
}

TEST_F(ListViewIconsTest, ArrowKeysMoveFromCellToCellAndStopAtTheEdges) {
    Fill(kSeven);
    ShowAndActivate(Form);
    View->SetFocus();
    // Nothing selected: the first arrow selects the first item.
    struct Case {
        int QtKey;
        const char* Selected;
    };
    const Case cases[] = {
        {Qt::Key_Down, "Alfa"},
        {Qt::Key_Right, "Beta"},
        {Qt::Key_Right, "Gama"},
        {Qt::Key_Right, "Gama"},  // the end of a row
        {Qt::Key_Down, "Zéta"},
        {Qt::Key_Down, "Zéta"},  // no item below
        {Qt::Key_Left, "Epsilon"},
        {Qt::Key_Up, "Beta"},
        {Qt::Key_Up, "Beta"},  // the first row
        {Qt::Key_End, "Éta"},
        {Qt::Key_Left, "Éta"},  // the start of a row
        {Qt::Key_Home, "Alfa"},
    };
    for (const Case& c : cases) {
        Key(c.QtKey);
        EXPECT_EQ(SelectedCaption(), c.Selected) << c.QtKey;
    }
    EXPECT_TRUE(View->Focused());  // arrows stay with the view inside a dialog
}

TEST_F(ListViewIconsTest, SelectingScrollsTheRowIntoViewNeverPastTheLastPage) {
    for (int i = 0; i < 30; ++i) Fill({"Položka " + std::to_string(i + 1)});
    View->SetHeight(2 * View->CellSize().cy + 4);  // two whole rows
    ShowAndActivate(Form);
    TListItems* items = View->GetItems();
    View->SetSelected(items->Item(29));  // row 9 of 0..9
    EXPECT_EQ(View->GetTopRow(), 8);
    View->SetSelected(items->Item(4));
    EXPECT_EQ(View->GetTopRow(), 1);
    EXPECT_EQ(items->Item(4)->DisplayRect().Top, 0);
    Wheel(View, Point(10, 10), -120 * 20);
    ProcessEvents();
    EXPECT_EQ(View->GetTopRow(), 8);
    // Fewer items pull the top row back so that the last page stays full.
    items->BeginUpdate();
    for (int i = 0; i < 24; ++i) items->Delete(items->Count() - 1);
    items->EndUpdate();
    EXPECT_EQ(View->GetTopRow(), 0);
}

TEST_F(ListViewIconsTest, PaintsPicturesAboveCaptionsAndTheSelection) {
    Picture(clRed);
    const int blue = Picture(clBlue);
    Fill({"Standardní report", "Prázdný report s velmi dlouhým názvem položky"});
    View->GetItems()->Item(1)->SetImageIndex(blue);
    ShowAndActivate(Form);
    View->SetFocus();
    View->SetSelected(View->GetItems()->Item(0));
    ProcessEvents();
    const QImage shot = Grab(View);
    ASSERT_FALSE(shot.isNull());
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR")) shot.save(QString::fromUtf8(dir) + "/listview-icons.png");
    const TRect client = View->ClientRectInWindow();
    auto at = [&](int x, int y) { return shot.pixelColor(client.Left + x, client.Top + y); };
    // Each picture is centred in its cell, four pixels below its top.
    const TSize cell = View->CellSize();
    EXPECT_EQ(at(cell.cx / 2, 4 + 11), ToQColor(clRed));
    EXPECT_EQ(at(cell.cx + cell.cx / 2, 4 + 11), ToQColor(clBlue));
    // The selected caption is highlighted below its picture; the other's is not.
    const int captionY = 4 + 22 + 4 + 2;
    EXPECT_EQ(at(cell.cx / 2 - 20, captionY), ToQColor(clHighlight));
    EXPECT_NE(at(cell.cx + 4, captionY), ToQColor(clHighlight));
}

TEST_F(ListViewIconsTest, LongCaptionsAreCutToTwoLinesUnlessSelectedInTheFocusedView) {
    Fill({"Alfa", "Průvodce reportem pro jehličkový tisk", "Nejdelšíslovobezmezerkterésenevejde"});
    ShowAndActivate(Form);
    View->SetFocus();
    TListItems* items = View->GetItems();
    EXPECT_EQ(View->CaptionLines(items->Item(0)), (Strings{"Alfa"}));
    const Strings cut = View->CaptionLines(items->Item(1));
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[1].substr(cut[1].size() - 3), "…");
    // A word wider than the cell is broken between its characters, never lost.
    const Strings word = View->CaptionLines(items->Item(2));
    ASSERT_EQ(word.size(), 2u);
    EXPECT_EQ(word[0].substr(0, 4), "Nejd");
    // Selected in the focused view: the caption is shown whole.
    View->SetSelected(items->Item(1));
    std::string whole;
    for (const std::string& line : View->CaptionLines(items->Item(1))) whole += (whole.empty() ? "" : " ") + line;
    EXPECT_EQ(whole, "Průvodce reportem pro jehličkový tisk");
    const int width = View->CellSize().cx - 4;
    for (const std::string& line : View->CaptionLines(items->Item(1)))
        EXPECT_LE(View->Canvas()->TextWidth(line), width) << line;
}

TEST_F(ListViewIconsTest, AFreedImageListIsForgotten) {
    Fill(kSeven);
    delete Images;
    EXPECT_EQ(View->GetLargeImages(), nullptr);
    ShowAndActivate(Form);
    ProcessEvents();
    EXPECT_EQ(View->CellSize().cx, 75);
    EXPECT_FALSE(Grab(View).isNull());
}

}  // namespace

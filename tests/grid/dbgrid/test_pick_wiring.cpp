// The pick column's drop-down value list in a grid cell, as a person works it: every key and
// click that opens or closes the list, through real input, and the text each leaves in the
// cell's editor.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "grid/editors/dxPickEdit.h"
#include "tests/grid/RealInput.h"
#include "tests/grid/dbgrid/ColumnKindsFixture.h"

namespace kindtest {
namespace {

class PickWiring : public KindsFixture {
protected:
    void SetUp() override {
        KindsFixture::SetUp();
        Open(Backend::Memory);
        AddColumn(TdxDBGridMaskColumn::StaticClass(), "Odkaz");
        Column = static_cast<TdxDBTreeListPickColumn*>(AddColumn(TdxDBGridPickColumn::StaticClass(), "Volba"));
        Column->GetItems()->SetText("výborný\nchvalitebný\ndobrý");
        ShowForEditing();
    }
    // The cell's editor, opened with F2.
    TdxInplacePickEdit* Edit() {
        gridinput::FocusOn(Grid);
        gridinput::Press(VK_F2);
        auto* e = dynamic_cast<TdxInplacePickEdit*>(Grid->GetInplaceEdit());
        EXPECT_NE(e, nullptr);
        return e;
    }
    static std::string Selected(TdxInplacePickEdit* e) {
        const int i = e->PickList()->GetItemIndex();
        return i < 0 ? std::string() : e->PickList()->GetItems()->Strings(i);
    }

    TdxDBTreeListPickColumn* Column = nullptr;
};

// Each row opens the list on the cell holding "2" (no item of the list), moves to "chvalitebný"
// with the arrow keys and closes it; the editor then shows what was taken.
TEST_F(PickWiring, TheValueListsWiring) {
    using Act = std::function<void(TdxInplacePickEdit*)>;
    auto key = [](WORD vk, TShiftState shift = {}) -> Act {
        return [vk, shift](TdxInplacePickEdit* e) {
            gridinput::FocusOn(e);
            gridinput::Press(vk, shift);
        };
    };
    auto clickRow = [](int row) -> Act {
        return [row](TdxInplacePickEdit* e) {
            const TRect r = e->PickList()->ItemRect(row);
            TestKit::Click(e->PickList(), TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        };
    };
    const Act clickButton = [](TdxInplacePickEdit* e) {
        TestKit::Click(e, TPoint{e->GetWidth() - 5, e->GetHeight() / 2});
    };
    const Act releaseOutside = [](TdxInplacePickEdit* e) {
        const TRect r = e->PickList()->ItemRect(0);
        TestKit::MouseDown(e->PickList(), TPoint{10, (r.Top + r.Bottom) / 2});
        TestKit::MouseUp(e->PickList(), TPoint{10, -40});
    };
    struct Case {
        const char* Name;
        Act Open, Close;
        const char* Text;
    };
    const Case cases[] = {
        {"Alt+Down, then Enter takes the item", key(VK_DOWN, {ssAlt}), key(VK_RETURN), "chvalitebný"},
        {"Alt+Up, then Alt+Up again takes the item", key(VK_UP, {ssAlt}), key(VK_UP, {ssAlt}), "chvalitebný"},
        {"F4, then F4 again takes the item", key(VK_F4), key(VK_F4), "chvalitebný"},
        {"F4, then Esc takes nothing", key(VK_F4), key(VK_ESCAPE), "2"},
        {"F4, then a click on the third item", key(VK_F4), clickRow(2), "dobrý"},
        {"F4, then a release outside the list", key(VK_F4), releaseOutside, "2"},
        {"the editor's button, then Enter", clickButton, key(VK_RETURN), "chvalitebný"},
        {"the editor's button, then the button again", clickButton, clickButton, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TdxInplacePickEdit* e = Edit();
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->GetText(), "2");
        c.Open(e);
        TestKit::ProcessEvents();
        ASSERT_TRUE(e->ListVisible());
        while (Selected(e) != "chvalitebný") {
            const int before = e->PickList()->GetItemIndex();
            gridinput::Press(VK_DOWN);
            ASSERT_NE(e->PickList()->GetItemIndex(), before) << "Down did not move in the list";
        }
        c.Close(e);
        TestKit::ProcessEvents();
        EXPECT_FALSE(e->ListVisible());
        EXPECT_EQ(e->GetText(), c.Text);
        // The cell as it was for the next row.
        Grid->HideEditor();
        if (IsEditMode(Items->State())) Items->Cancel();
        ASSERT_EQ(Items->FieldByName("Volba")->GetAsString(), "2");
    }
}

}  // namespace
}  // namespace kindtest

// The object inspector's drop-down in the designer's shared popup form (closing frees it, the
// click that closed it does not reopen it) and the mouse wheel over its rows.

#include <QImage>

#include "tests/report/designer/DesignerFixture.h"
#include "platform/gui/Messages.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxMemoView.h"
#include "report/designer/frxDesgnPickers.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxInsp.h"

namespace {

class InspectorPopupTest : public DesignerTest {
protected:
    void SetUp() override {
        Open();
        auto* page = static_cast<TfrxReportPage*>(Report.GetPageAt(0));
        Memo = new TfrxMemoView(page);
        Memo->SetName("Memo1");
        Insp = Form->ObjectInspector;
        Objects.Add(Memo);
        Insp->SetObjects(&Objects);
        Selection.Add(Memo);
        Insp->SetSelectedObjects(&Selection);
        Insp->SetBounds(0, 0, 240, 300);
        TestKit::ShowAndActivate(Insp);
    }
    int RowOf(const std::string& name) const {
        for (int i = 0; i < Insp->VisibleCount(); ++i)
            if (Insp->VisibleItem(i)->Editor->GetName() == name) return i;
        return -1;
    }
    TfrxMemoView* Memo = nullptr;
    TfrxObjectInspector* Insp = nullptr;
    TList Objects, Selection;
};

TEST_F(InspectorPopupTest, DropDownLivesInTheSharedPopupFormThatFreesItselfOnClosing) {
    Insp->SetItemIndex(RowOf("Color"));
    Insp->ShowDropDown();
    TfrxPopupForm* popup = Insp->DropDownForm();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetVisible());
    EXPECT_EQ(Insp->DropDownList()->GetParent(), popup);
    // Closing (as losing the focus does) frees the form; the inspector forgets it and its list.
    popup->Close();
    TestKit::ProcessEvents();
    EXPECT_EQ(Insp->DropDownForm(), nullptr);
    EXPECT_EQ(Insp->DropDownList(), nullptr);
    // A press on the drop-down button right after a popup closed only gives the edit the focus.
    frxPopupFormCloseTime() = GetTickCount();
    TestKit::Click(Insp->ComboBtn, TPoint{3, 3});
    TestKit::ProcessEvents();
    EXPECT_EQ(Insp->DropDownForm(), nullptr);
    // Later it opens the list again.
    frxPopupFormCloseTime() = GetTickCount() - 1000;
    TestKit::Click(Insp->ComboBtn, TPoint{3, 3});
    TestKit::ProcessEvents();
    ASSERT_NE(Insp->DropDownForm(), nullptr);
    EXPECT_TRUE(Insp->DropDownForm()->GetVisible());
    Insp->DropDownForm()->Close();
    TestKit::ProcessEvents();
}

TEST_F(InspectorPopupTest, WheelMovesTheRowsByOneRowANotch) {
    Insp->SetBounds(0, 0, 240, 200);  // fewer rows shown than a memo has
    TestKit::ProcessEvents();
    TControlScrollBar* bar = Insp->Box->GetVertScrollBar();
    ASSERT_TRUE(bar->IsScrollBarVisible());
    ASSERT_EQ(bar->GetPosition(), 0);
    const TPoint over{20, 20};
    TestKit::Wheel(Insp->PB, over, -120);  // one notch down
    TestKit::ProcessEvents();
    EXPECT_EQ(bar->GetPosition(), Insp->RowHeight());
    TestKit::Wheel(Insp->PB, over, -120);
    TestKit::Wheel(Insp->PB, over, 120);
    TestKit::ProcessEvents();
    EXPECT_EQ(bar->GetPosition(), Insp->RowHeight());
    TestKit::Wheel(Insp->PB, over, 120);
    TestKit::Wheel(Insp->PB, over, 120);  // past the top stays at the top
    TestKit::ProcessEvents();
    EXPECT_EQ(bar->GetPosition(), 0);
}

TEST_F(InspectorPopupTest, ClippedNameShowsAHintThatLeavingTheRowsHides) {
    Memo->SetName("Velmi_dlouhy_nazev_pole_ktery_se_do_sloupce_nevejde");
    Insp->SetSelectedObjects(&Selection);
    Insp->SetItemIndex(RowOf("Color"));
    THintWindow* hint = nullptr;
    for (int i = 0; i < Insp->GetComponentCount(); ++i)
        if (auto* h = dynamic_cast<THintWindow*>(Insp->GetComponent(i))) hint = h;
    ASSERT_NE(hint, nullptr);
    const int row = RowOf("Name");
    ASSERT_GE(row, 0);
    const int y = row * Insp->RowHeight() + Insp->RowHeight() / 2;
    Insp->PB->OnMouseMove(Insp->PB, {}, Insp->PB->GetWidth() - 5, y);
    EXPECT_TRUE(hint->Active());
    Insp->PB->Perform(CM_MOUSELEAVE, 0, LPARAM(Insp->PB));
    EXPECT_FALSE(hint->Active());
}

}  // namespace

// The object inspector's drop-down in the designer's shared popup form (closing frees it, the
// click that closed it does not reopen it) and the mouse wheel over its rows.

#include <QImage>
#include <QtWidgets/QApplication>

#include "tests/report/designer/DesignerFixture.h"
#include "platform/gui/Messages.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxMemoView.h"
#include "report/designer/frxDesgnPickers.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxInsp.h"

namespace {

// A text object whose ink colour may not be magenta: its setter refuses the value.
class TInkMemo : public TfrxMemoView {
    KAROMIL_CLASS(TInkMemo, TfrxMemoView)
    KAROMIL_PUBLISHED({ KAROMIL_PROP(Ink, TypeInfoColor()); })
public:
    explicit TInkMemo(TComponent* owner) : TfrxMemoView(owner) {}
    TColor GetInk() const { return FInk; }
    void SetInk(TColor v) {
        if (v == clFuchsia) throw Exception("Purpurová se netiskne.");
        FInk = v;
    }

private:
    TColor FInk = clBlack;
};

}  // namespace

KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TInkMemo, TfrxMemoView)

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

// A listed value that the setter refuses: the error box opens from the list's own click, after
// the popup form has closed itself (caFree) on losing the activation. Its loop must not free the
// popup under the click; the popup goes once the click is over.
TEST_F(InspectorPopupTest, RefusedListValueLeavesThePopupAliveUntilItsClickReturns) {
    auto* ink = new TInkMemo(Memo->GetParent());
    ink->SetName("Ink1");
    Objects.Clear();
    Objects.Add(ink);
    Insp->SetObjects(&Objects);
    Selection.Clear();
    Selection.Add(ink);
    Insp->SetSelectedObjects(&Selection);
    TestKit::ShowAndActivate(Insp);
    Insp->SetItemIndex(RowOf("Ink"));
    ASSERT_TRUE(Insp->ComboPanel->GetVisible());
    frxPopupFormCloseTime() = GetTickCount() - 1000;
    TestKit::Click(Insp->ComboBtn, TPoint{3, 3});
    TestKit::ProcessEvents();
    TfrxPopupForm* popup = Insp->DropDownForm();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->GetVisible());
    TestKit::ShowAndActivate(popup);  // as the window manager activates a window it maps
    bool freed = false, freedUnderTheBox = false;
    popup->OnDestroy = [&](TObject*) {
        freed = true;
        freedUnderTheBox = QApplication::activeModalWidget() != nullptr;
    };
    TListBox* list = Insp->DropDownList();
    const int fuchsia = list->GetItems()->IndexOf("clFuchsia");
    ASSERT_GE(fuchsia, 0);
    list->SetTopIndex(fuchsia);
    TestKit::ProcessEvents();
    const TRect row = list->ItemRect(fuchsia);
    SetMessageBoxHandler({});  // the real box, with its own loop
    {
        TestKit::TBoxClicker clicker;
        TestKit::SystemClick(list, TPoint{row.Left + 20, (row.Top + row.Bottom) / 2});
        EXPECT_EQ(clicker.Texts(), std::vector<std::string>{"Purpurová se netiskne."});
    }
    EXPECT_FALSE(freedUnderTheBox);
    EXPECT_TRUE(TestKit::WaitFor([&] { return freed; }));
    EXPECT_EQ(Insp->DropDownForm(), nullptr);
    // The row keeps its value and shows it again.
    EXPECT_EQ(ink->GetInk(), clBlack);
    EXPECT_EQ(Insp->Edit1->GetText(), "clBlack");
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

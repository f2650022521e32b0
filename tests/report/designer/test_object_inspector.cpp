// The object inspector over the designer's report objects: rows of one and of two objects, the
// combo, expanding, applying and refusing texts, descriptions, events and the drop-down list.

#include <QDir>
#include <QImage>

#include "tests/report/designer/DesignerFixture.h"
#include "platform/gui/Messages.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxRes.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxInsp.h"

namespace {

// Each test starts with the designer open and two memos on its first page, and the inspector is
// given the two memos and the page as its objects; the two handlers only count calls.
class InspectorTest : public DesignerTest {
protected:
    void SetUp() override {
        Open();
        Page = static_cast<TfrxReportPage*>(Report.GetPageAt(0));
        Memo1 = AddMemo("Memo1", 10);
        Memo2 = AddMemo("Memo2", 40);
        Insp = Form->ObjectInspector;
        Insp->OnModify = [this](TObject*) { ++Modifies; };
        Insp->OnSelectionChanged = [this](TObject*) { ++SelectionChanges; };
        PageObjects.Add(Memo1);
        PageObjects.Add(Memo2);
        PageObjects.Add(Page);
        // SetObjects fills the combo with these objects, and Select below chooses which of them
        // the rows show.
        Insp->SetObjects(&PageObjects);
    }
    TfrxMemoView* AddMemo(const std::string& name, double top) {
        auto* memo = new TfrxMemoView(Page);
        memo->SetName(name);
        memo->SetBounds(10, top, 100, 20);
        return memo;
    }
    // Selection is the one list handed to the inspector and is refilled on each call; the combo
    // test reads it back after a pick.
    void Select(std::initializer_list<TObject*> objects) {
        Selection.Clear();
        for (TObject* o : objects) Selection.Add(o);
        Insp->SetSelectedObjects(&Selection);
    }
    // The visible row of that name at the given depth, -1 when none.
    int RowOf(const std::string& name, int level = 0) const {
        for (int i = 0; i < Insp->VisibleCount(); ++i)
            if (Insp->VisibleItem(i)->Editor->GetName() == name &&
                TfrxObjectInspector::Level(Insp->VisibleItem(i)) == level)
                return i;
        return -1;
    }
    std::vector<std::string> RowNames() const {
        std::vector<std::string> out;
        for (int i = 0; i < Insp->VisibleCount(); ++i) out.push_back(Insp->VisibleItem(i)->Editor->GetName());
        return out;
    }
    // Types the text, marks the edit as modified and sends Return through the edit's own key
    // handler, the path by which the inspector applies or refuses a value.
    void Enter(const std::string& text) {
        Insp->Edit1->SetText(text);
        Insp->Edit1->SetModified(true);
        WORD key = VK_RETURN;
        Insp->Edit1->OnKeyDown(Insp->Edit1, key, {});
    }

    TfrxReportPage* Page = nullptr;
    TfrxMemoView *Memo1 = nullptr, *Memo2 = nullptr;
    TfrxObjectInspector* Insp = nullptr;
    TList PageObjects, Selection;
    int Modifies = 0, SelectionChanges = 0;
};

// Creating the inspector with an owner that is not a designer throws an Exception with this
// message.
TEST_F(InspectorTest, OnlyTheDesignerMayOwnIt) {
    TComponent owner(nullptr);
    try {
        TfrxObjectInspector wrong(&owner);
        FAIL() << "created";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "The Owner of the object inspector should be TfrxCustomDesigner");
    }
    EXPECT_EQ(Insp->GetCaption(), "Objekt inspektor");
    EXPECT_EQ(Insp->Tab->GetTabs()->Strings(0), "Vlastnosti");
    EXPECT_EQ(Insp->Tab->GetTabs()->Strings(1), "Události");
    EXPECT_EQ(Insp->Tab->GetTabIndex(), 0);
    EXPECT_EQ(Insp->GetName(), "frxObjectInspector");
}

TEST_F(InspectorTest, TwoMemosShareRowsWithoutNameAndAFontColourReachesBoth) {
    Select({Memo1});
    EXPECT_GE(RowOf("Name"), 0);
    EXPECT_EQ(Insp->ObjectsCB->GetText(), "Memo1: TfrxMemoView");
    Select({Memo1, Memo2});
    // With two memos selected, the Name row is gone and the combo shows no item.
    EXPECT_EQ(RowOf("Name"), -1);
    EXPECT_EQ(Insp->ObjectsCB->GetItemIndex(), -1);
    const int font = RowOf("Font");
    ASSERT_GE(font, 0);
    // A click on the "+" box expands; the double click of the same click does not fold it again.
    TestKit::ShowAndActivate(Insp);
    // The point lies 5 pixels into the row's top-left corner, where the + box is: for row 3 with a
    // row height of 16, y is 3×16+5 = 53.
    const TPoint box{5, font * Insp->RowHeight() + 5};
    TestKit::Click(Insp->PB, box);
    TestKit::ProcessEvents();
    EXPECT_TRUE(Insp->VisibleItem(font)->Expanded);
    TestKit::Click(Insp->PB, box);  // a second click folds it
    TestKit::ProcessEvents();
    EXPECT_FALSE(Insp->VisibleItem(font)->Expanded);
    TestKit::DblClick(Insp->PB, box);  // the first press expands, the double click leaves it so
    TestKit::ProcessEvents();
    EXPECT_TRUE(Insp->VisibleItem(font)->Expanded);
    const int colour = RowOf("Color", 1);
    ASSERT_GT(colour, font);
    Insp->SetItemIndex(colour);
    // One entry changes the font colour of both memos and fires OnModify once, not once per
    // object.
    Enter("clRed");
    EXPECT_EQ(Memo1->GetFont()->GetColor(), clRed);
    EXPECT_EQ(Memo2->GetFont()->GetColor(), clRed);
    EXPECT_EQ(Modifies, 1);
    EXPECT_EQ(Insp->PropL->GetCaption(), "Color");
}

TEST_F(InspectorTest, PickingAnObjectKeepsTheLastRowWhereItExists) {
    Select({Memo1});
    Insp->SetItemIndex(RowOf("Top"));
    auto pick = [&](TObject* object) {
        // The combo's change handler is called by hand after its index is set.
        Insp->ObjectsCB->SetItemIndex(Insp->ObjectsCB->GetItems()->IndexOfObject(object));
        Insp->ObjectsCB->OnChange(Insp->ObjectsCB);
    };
    pick(Memo2);
    EXPECT_EQ(Selection.Count(), 1);
    EXPECT_EQ(Selection.Items(0), Memo2);
    EXPECT_EQ(SelectionChanges, 1);
    // Memo2 has a Top row too, so the same row stays selected.
    EXPECT_EQ(Insp->GetItemIndex(), RowOf("Top"));
    // A page has no Top... it has: pick a row that only memos have.
    Insp->SetItemIndex(RowOf("WordWrap"));
    pick(Page);
    // WordWrap is a memo row that the page does not have, so the index falls back to row 0.
    EXPECT_EQ(Insp->GetItemIndex(), 0);
}

TEST_F(InspectorTest, ARefusedTextIsReportedAndTheRowKeepsItsValue) {
    Select({Memo1});
    Insp->SetItemIndex(RowOf("Tag"));
    // A Tag that is not a number is refused: exactly one box names the text, the edit goes back to
    // 0, the memo keeps 0 and OnModify is not called.
    Enter("deset");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("deset"), std::string::npos) << Boxes[0];
    EXPECT_EQ(Insp->Edit1->GetText(), "0");
    EXPECT_EQ(Memo1->GetTag(), 0);
    EXPECT_EQ(Modifies, 0);
    Enter("10");
    EXPECT_EQ(Memo1->GetTag(), 10);
    // A new name shows in the combo at once.
    Insp->SetItemIndex(RowOf("Name"));
    Enter("Jmeno");
    EXPECT_EQ(Insp->ObjectsCB->GetText(), "Jmeno: TfrxMemoView");
}

TEST_F(InspectorTest, DescriptionsFallBackToTheBareKeyAndEventsHaveTheirOwnTab) {
    Select({Memo1});
    Insp->SetItemIndex(RowOf("Clipped"));
    EXPECT_EQ(Insp->PropL->GetCaption(), "Clipped");
    // With no description resource, the bare key propClipped is shown.
    EXPECT_EQ(Insp->DescrL->GetCaption(), "propClipped");
    // The class's own sentence first, then the general one.
    Insp->SetItemIndex(RowOf("Color"));
    EXPECT_EQ(Insp->DescrL->GetCaption(), "Barva objektu");
    Insp->VisibleItem(RowOf("Font"))->Expanded = true;
    Insp->Layout();
    Insp->SetItemIndex(RowOf("Color", 1));
    EXPECT_EQ(Insp->DescrL->GetCaption(), "Barva textu");
    // A key with a class suffix is looked up in the resources as it stands.
    EXPECT_EQ(frxGetResources()->Get("propName.TfrxReportOptions"), "Název  reportu");
    EXPECT_EQ(RowOf("OnBeforePrint"), -1);
    // The events tab clicked.
    TestKit::ShowAndActivate(Insp);
    const TRect events = Insp->Tab->TabRect(1);
    TestKit::Click(Insp->Tab, {(events.Left + events.Right) / 2, (events.Top + events.Bottom) / 2});
    TestKit::ProcessEvents();
    EXPECT_EQ(Insp->Tab->GetTabIndex(), 1);
    EXPECT_GE(RowOf("OnBeforePrint"), 0);
    // On the events tab, every visible row's name starts with On.
    for (const std::string& name : RowNames()) EXPECT_EQ(name.rfind("On", 0), 0u) << name;
    Insp->SetItemIndex(RowOf("OnBeforePrint"));
    EXPECT_EQ(Insp->PropL->GetCaption(), "OnBeforePrint");
}

TEST_F(InspectorTest, TheDropDownListShowsEightRowsAtMostAndSetsTheChosenItem) {
    Select({Memo1});
    TestKit::ShowAndActivate(Insp);
    Insp->SetItemIndex(RowOf("Color"));
    EXPECT_TRUE(Insp->ComboPanel->GetVisible());
    EXPECT_FALSE(Insp->EditPanel->GetVisible());
    Insp->ShowDropDown();
    ASSERT_NE(Insp->DropDownList(), nullptr);
    // There are more than eight colours, so the list has to scroll.
    EXPECT_GT(Insp->DropDownList()->GetItems()->Count(), 8);
    // The form is sized to eight rows plus 2: with a row height of 16 that is 130.
    EXPECT_EQ(Insp->DropDownForm()->GetHeight(), 8 * Insp->RowHeight() + 2);
    const int teal = Insp->DropDownList()->GetItems()->IndexOf("clTeal");
    ASSERT_GE(teal, 0);
    // Its row scrolled into the list and clicked.
    Insp->DropDownList()->SetTopIndex(teal);
    TestKit::ProcessEvents();
    const TRect row = Insp->DropDownList()->ItemRect(teal);
    TestKit::Click(Insp->DropDownList(), {row.Left + 20, (row.Top + row.Bottom) / 2});
    TestKit::ProcessEvents();
    EXPECT_EQ(Memo1->Color, clTeal);
    // After the click, the drop-down form is either gone or hidden.
    EXPECT_TRUE(!Insp->DropDownForm() || !Insp->DropDownForm()->GetVisible());
    EXPECT_EQ(Modifies, 1);
}

// A picture for looking at by eye; written only when KAROMIL_SHOT_DIR names a folder.
TEST_F(InspectorTest, Screenshot) {
    Memo1->SetText("Příliš žluťoučký kůň");
    Select({Memo1});
    Insp->SetBounds(0, 0, 260, 520);
    TestKit::ShowAndActivate(Insp);
    const int font = RowOf("Font");
    Insp->VisibleItem(font)->Expanded = true;
    Insp->Layout();
    Insp->SetItemIndex(RowOf("Color"));
    TestKit::ProcessEvents();
    const QImage shot = TestKit::Grab(Insp);
    // The grab has the inspector's width; this is the only check that runs when KAROMIL_SHOT_DIR
    // is unset.
    EXPECT_EQ(shot.width(), Insp->GetWidth());
    const QByteArray dir = qgetenv("KAROMIL_SHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromUtf8(dir));
    shot.save(QString::fromUtf8(dir) + "/inspector-memo.png");
}

}  // namespace

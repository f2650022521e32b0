// The designer's clipboard text: its exact form, and what a paste brings back onto a page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/List.h"
#include "platform/gui/TestKit.h"
#include "report/core/frxBands.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxDialogPage.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/designer/frxDesgnClipboard.h"

namespace {

class ClipboardText : public ::testing::Test {
protected:
    ClipboardText() {
        TestKit::EnsureApplication();
        Page->SetName("Page1");
    }
    template <class T>
    T* Add(TfrxComponent* parent, const char* name, double l, double t, double w, double h) {
        auto* o = new T(parent);
        o->SetName(name);
        o->SetBounds(l, t, w, h);
        return o;
    }
    static void Fill(TList& list, std::vector<TfrxComponent*> items) {
        list.Clear();
        for (auto* c : items) list.Add(c);
    }
    // Pastes text onto page; the names of what was inserted, in order.
    std::vector<std::string> Paste(const std::string& text, TfrxPage* page) {
        Objects.Clear();
        Inserted = frxPasteText(text, &Report, page, &Objects, &Selected);
        std::vector<std::string> names;
        for (int i = 0; i < Objects.Count(); ++i)
            names.push_back(static_cast<TfrxComponent*>(Objects.Items(i))->GetName());
        return names;
    }
    static int Elements(const std::string& text) {
        int n = 0;
        for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) ++n;
        return n;
    }

    TfrxReport Report;
    TfrxReportPage* Page = new TfrxReportPage(&Report);
    TList Selected, Objects;
    int Inserted = 0;
};

TEST_F(ClipboardText, IsTheMarkerThenBareElementsInTheSelectionsFrame) {
    auto* band = Add<TfrxMasterData>(Page, "MasterData1", 0, 100, 718, 40);
    auto* a = Add<TfrxMemoView>(band, "Memo1", 50, 10, 100, 20);
    auto* b = Add<TfrxMemoView>(band, "Memo2", 200, 5, 80, 20);
    a->SetText("Jméno");
    Fill(Selected, {b, a});
    const std::string text = frxClipboardText(Page, &Selected);
    // Marker, LF then CR, then the two elements in the page's order (not the selection's),
    // with nothing between them; no names; positions relative to the selection's corner
    // (left 50, absolute top 105).
    ASSERT_EQ(text.rfind("#FR3 clipboard#\n\r<TfrxMemoView ", 0), 0u) << text;
    const std::string body = text.substr(17);
    EXPECT_EQ(body.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(Elements(body), 2);
    const size_t second = body.find("/><");
    ASSERT_NE(second, std::string::npos);
    const std::string first = body.substr(0, second + 2), last = body.substr(second + 2);
    EXPECT_EQ(first.find("Name="), std::string::npos);
    EXPECT_NE(first.find(" Left=\"0\""), std::string::npos) << first;
    EXPECT_NE(first.find(" Top=\"5\""), std::string::npos) << first;
    EXPECT_NE(first.find("Jméno"), std::string::npos);
    EXPECT_NE(last.find(" Left=\"150\""), std::string::npos) << last;
    EXPECT_NE(last.find(" Top=\"0\""), std::string::npos) << last;
    EXPECT_EQ(last.substr(last.size() - 2), "/>");
    // Copying never changes the report.
    EXPECT_EQ(a->GetLeft(), 50);
    EXPECT_EQ(band->ChildCount(), 2);
}

TEST_F(ClipboardText, OnlyThePageSelectedGivesTheMarkerAloneAndPastesNothing) {
    Fill(Selected, {Page});
    const std::string text = frxClipboardText(Page, &Selected);
    EXPECT_EQ(text, "#FR3 clipboard#\n\r");
    EXPECT_TRUE(Paste(text, Page).empty());
    ASSERT_EQ(Selected.Count(), 1);
    EXPECT_EQ(Selected.Items(0), Page);
}

// Round trips: what is copied from one page comes back on another, the band holding its
// objects, every object with a new name and no group.
TEST_F(ClipboardText, ABandAloneBringsItsObjectsAndABandWithOneObjectOnlyThatOne) {
    auto* band = Add<TfrxMasterData>(Page, "MasterData1", 0, 100, 718, 40);
    auto* a = Add<TfrxMemoView>(band, "Memo1", 50, 10, 100, 20);
    Add<TfrxMemoView>(band, "Memo2", 200, 5, 80, 20);
    a->SetGroupIndex(3);
    TfrxReport other;
    auto* target = new TfrxReportPage(&other);
    target->SetName("Page1");

    Fill(Selected, {band});
    Objects.Clear();
    Inserted = frxPasteText(frxClipboardText(Page, &Selected), &other, target, &Objects, &Selected);
    EXPECT_EQ(Inserted, 3);
    ASSERT_EQ(target->ChildCount(), 1);
    TfrxComponent* pasted = target->Child(0);
    EXPECT_EQ(pasted->GetName(), "MasterData1");
    ASSERT_EQ(pasted->ChildCount(), 2);
    EXPECT_EQ(pasted->GetTop(), 0);
    EXPECT_EQ(pasted->Child(0)->GetTop(), 10);  // band-relative again
    EXPECT_EQ(pasted->Child(0)->GetLeft(), 50);
    EXPECT_EQ(pasted->Child(0)->GetGroupIndex(), 0);
    // Only the band (a direct child of the page) is selected.
    ASSERT_EQ(Selected.Count(), 1);
    EXPECT_EQ(Selected.Items(0), pasted);

    // Pasted again: new names for everything.
    Fill(Selected, {band});
    Objects.Clear();
    frxPasteText(frxClipboardText(Page, &Selected), &other, target, &Objects, &Selected);
    ASSERT_EQ(target->ChildCount(), 2);
    EXPECT_EQ(target->Child(1)->GetName(), "MasterData2");
    EXPECT_EQ(target->Child(1)->Child(0)->GetName(), "Memo3");

    Fill(Selected, {band, a});
    const std::string text = frxClipboardText(Page, &Selected);
    EXPECT_EQ(Elements(text), 2);
}

TEST_F(ClipboardText, ObjectsWithoutTheirBandLandOnThePageAndAreSelected) {
    auto* band = Add<TfrxMasterData>(Page, "MasterData1", 0, 100, 718, 40);
    auto* a = Add<TfrxMemoView>(band, "Memo1", 50, 10, 100, 20);
    Fill(Selected, {a});
    const std::vector<std::string> names = Paste(frxClipboardText(Page, &Selected), Page);
    ASSERT_EQ(names, std::vector<std::string>{"Memo2"});
    auto* pasted = static_cast<TfrxComponent*>(Objects.Items(0));
    EXPECT_EQ(pasted->GetParent(), Page);
    EXPECT_EQ(pasted->GetTop(), 0);
    ASSERT_EQ(Selected.Count(), 1);
    EXPECT_EQ(Selected.Items(0), pasted);
}

TEST_F(ClipboardText, ASecondPageHeaderIsDroppedButItsObjectsStay) {
    auto* header = Add<TfrxPageHeader>(Page, "PageHeader1", 0, 0, 718, 30);
    Add<TfrxMemoView>(header, "Memo1", 10, 5, 100, 20);
    Fill(Selected, {header});
    const std::string text = frxClipboardText(Page, &Selected);
    EXPECT_EQ(Paste(text, Page), std::vector<std::string>{"Memo2"});
    EXPECT_EQ(Page->ChildCount(), 2);  // the old header and the memo on the page
    EXPECT_EQ(static_cast<TfrxComponent*>(Objects.Items(0))->GetParent(), Page);
}

// Which kinds land on which page, in one table: dialog pages take no report objects,
// dot-matrix pages only their own kinds and bands, report pages no dot-matrix kinds.
TEST_F(ClipboardText, EachPageKindTakesOnlyWhatItMayHold) {
    auto* memo = Add<TfrxMemoView>(Page, "Memo1", 10, 10, 100, 20);
    Fill(Selected, {memo});
    const std::string memoText = frxClipboardText(Page, &Selected);
    auto* dmpPage = new TfrxDMPPage(&Report);
    dmpPage->SetName("Page2");
    auto* dmpMemo = Add<TfrxDMPMemoView>(dmpPage, "DMPMemo1", 10, 10, 100, 20);
    Fill(Selected, {dmpMemo});
    const std::string dmpText = frxClipboardText(dmpPage, &Selected);
    auto* band = Add<TfrxMasterData>(Page, "MasterData1", 0, 100, 718, 40);
    Fill(Selected, {band});
    const std::string bandText = frxClipboardText(Page, &Selected);
    auto* dialog = new TfrxDialogPage(&Report);
    dialog->SetName("Dialog1");

    struct Case {
        const std::string* Text;
        TfrxPage* Target;
        int Expected;
    };
    const Case cases[] = {
        {&memoText, Page, 1},
        {&memoText, dmpPage, 0},
        {&memoText, dialog, 0},
        {&dmpText, dmpPage, 1},
        {&dmpText, Page, 0},
        {&bandText, dmpPage, 1},
        {&bandText, dialog, 0},
    };
    for (const Case& c : cases) {
        Objects.Clear();
        const int n = frxPasteText(*c.Text, &Report, c.Target, &Objects, &Selected);
        EXPECT_EQ(n, c.Expected) << c.Target->GetName() << " <- " << *c.Text;
        if (n == 0) {
            ASSERT_EQ(Selected.Count(), 1);
            EXPECT_EQ(Selected.Items(0), c.Target);
        }
    }
}

// Text from anywhere naming a page, a report or an unknown class never enters the tree;
// what came before it stays.
TEST_F(ClipboardText, ForeignOrUnknownElementsAreNeverParentedToThePage) {
    const int children = Report.ChildCount();
    const std::string text = std::string("#FR3 clipboard#\n\r") +
        "<TfrxMemoView Left=\"1\" Top=\"2\" Width=\"3\" Height=\"4\"/>" + "<TfrxReportPage/><TfrxReport/>" +
        "<TfrxMemoView Left=\"5\"/>" + "<TNoSuchClass Left=\"1\"/><TfrxMemoView/>";
    EXPECT_EQ(Paste(text, Page), (std::vector<std::string>{"Memo1", "Memo2"}));
    EXPECT_EQ(Report.ChildCount(), children);
    EXPECT_EQ(Page->ChildCount(), 2);
}

// Lines end with CR, LF or CR LF; the first line is dropped whatever it says.
TEST_F(ClipboardText, PasteSplitsLinesAsAStringListDoes) {
    for (const char* eol : {"\r\n", "\n", "\r", "\n\r"}) {
        const std::string text = std::string("anything") + eol + "<TfrxMemoView Left=\"7\"/>" + eol +
            "<TfrxMemoView Left=\"8\"/>";
        Objects.Clear();
        EXPECT_EQ(frxPasteText(text, &Report, Page, &Objects, &Selected), 2);
    }
}

}  // namespace

// The hyperlink editor: what starts a link (the key, a double click, SingleClick), what reaches
// the shell (trimmed text, never a program), OnStartClick instead of the shell, the link's look,
// the hand cursor, and no select-all in a cell.

#include "EditorsFixture.h"
#include "platform/gui/Menus.h"

#include <cstdio>
#include <fstream>
#include <sys/stat.h>

#include "grid/editors/dxExEdtr.h"
#include "grid/editors/dxHyperLinkEdit.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "tests/common/UserHome.h"

using namespace gridtest;

namespace {

// The fixture swaps the shell launcher for a lambda that records each target in Opened and reports
// success, so tests count launches instead of starting programs. The editor is shown over a cell
// holding a web link, in a host that allows modification and accepts characters.
class HyperLinkTest : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        SetShellLauncher([this](const std::string& target) {
            // Recording rather than launching lets every test compare the exact strings that would
            // have reached the shell.
            Opened.push_back(target);
            return true;
        });
        // Both flags make the cell editable; WhichClicksStartTheLink relies on this for a plain
        // click to place the caret instead of opening the link.
        Container->CanModify = true;
        Container->CharValid = true;
        Link = new TdxInplaceHyperLinkEdit(Container);
        Link->SetParent(Container);
        Link->SetEditValue(Variant("https://example.org/vysvedceni"));
        Link->ShowInRect(Rect(10, 10, 250, 30));
        TestKit::ProcessEvents();
    }
    void TearDown() override {
        // Putting nullptr back clears the recorder between tests;
        // WithNoOpenerADoubleClickSaysSoInCzech sets nullptr itself to reach the opener found on
        // the PATH.
        SetShellLauncher(nullptr);
        EditorsTest::TearDown();
    }
    TdxInplaceHyperLinkEdit* Link = nullptr;
    std::vector<std::string> Opened;
};

TEST_F(HyperLinkTest, TheStartKeyOpensTheTrimmedLinkAndTheEnterStaysHere) {
    const struct {
        const char* Text;
        std::vector<std::string> Opened;
    } cases[] = {
        {"https://example.org/vysvedceni", {"https://example.org/vysvedceni"}},
        {"  mailto:skola@example.org  ", {"mailto:skola@example.org"}},
        {"   ", {}},  // blanks start nothing
        {"/bin/sh", {}},  // a program never starts
        {"rm -rf ~", {}},
    };
    for (const auto& c : cases) {
        // Clearing per case makes each expectation see only its own launch.
        Opened.clear();
        Link->SetEditValue(Variant(c.Text));
        TestKit::Key(Qt::Key_Return, Qt::ControlModifier);
        TestKit::ProcessEvents();
        EXPECT_EQ(Opened, c.Opened) << c.Text;
        EXPECT_EQ(Link->GetText(), c.Text) << "no line break typed";
    }
    // Checked once after all five cases: the host's key handling received none of the start keys.
    EXPECT_TRUE(Container->KeysDown.empty()) << "the key did not reach the host";
}

// Three real files are made in the temp directory: a plain text document, a shell script made
// executable, and a .desktop file. Only the document may reach the launcher. OpenLink is called
// directly, leaving key routing out of the test.
TEST_F(HyperLinkTest, AnExecutableOrLauncherDocumentIsRefused) {
    const std::string dir = GetTempDir();
    const std::string doc = dir + "karomil_link_doc.txt", prog = dir + "karomil_link_prog.sh",
                      desk = dir + "karomil_link.desktop";
    // Each file gets one byte so that it exists. The temporary stream closes at the end of the
    // statement, before chmod runs.
    for (const std::string& f : {doc, prog, desk}) std::ofstream(f) << "x";
    chmod(prog.c_str(), 0700);
    for (const auto& [file, opens] : {std::pair{doc, true}, std::pair{prog, false}, std::pair{desk, false}}) {
        Opened.clear();
        Link->SetEditValue(Variant(file));
        Link->OpenLink();
        EXPECT_EQ(Opened.size(), opens ? 1u : 0u) << file;
    }
    // EXPECT failures do not leave the loop, so the files are always removed here.
    for (const std::string& f : {doc, prog, desk}) std::remove(f.c_str());
}

// With OnStartClick set, the start key calls that handler exactly once and the launcher records
// nothing.
TEST_F(HyperLinkTest, OnStartClickReplacesTheShell) {
    int started = 0;
    Link->OnStartClick = [&](TObject*) { ++started; };
    TestKit::Key(Qt::Key_Return, Qt::ControlModifier);
    TestKit::ProcessEvents();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(Opened.empty());
}

// In order: a plain click in an editable cell opens nothing, a double click opens once, a single
// click opens once SingleClick is on, and so does ContainerMouseUp, the click that opened the
// editor. Last, with SingleClick off but the editor read-only, one click opens.
TEST_F(HyperLinkTest, WhichClicksStartTheLink) {
    const TPoint p = Point(20, 8);
    TestKit::Click(Link, p);
    EXPECT_TRUE(Opened.empty()) << "a click in an editable cell places the caret";
    TestKit::DblClick(Link, p);
    TestKit::ProcessEvents();
    EXPECT_EQ(Opened.size(), 1u) << "a double click starts it";
    Opened.clear();
    Link->SetSingleClick(true);
    TestKit::Click(Link, p);
    EXPECT_EQ(Opened.size(), 1u) << "with SingleClick one click does";
    Opened.clear();
    Link->ContainerMouseUp();
    EXPECT_EQ(Opened.size(), 1u) << "also the click that opened the editor";
    Link->SetSingleClick(false);
    Opened.clear();
    // Opened is not cleared between this call and the read-only click. The expected count of 1
    // therefore also shows that ContainerMouseUp opens nothing once SingleClick is off.
    Link->ContainerMouseUp();
    Link->SetReadOnly(true);
    TestKit::Click(Link, p);
    EXPECT_EQ(Opened.size(), 1u) << "a text that cannot be edited opens on a click";
}

// The user home has no opener and the launcher is nullptr, so a double click must fail. The
// message box handler records "caption: text" and answers IDOK, and exactly one box is expected.
TEST_F(HyperLinkTest, WithNoOpenerADoubleClickSaysSoInCzech) {
    testhome::TUserHome home;
    home.WithoutOpener();
    SetShellLauncher(nullptr);  // the real opener, found on the PATH: there is none
    std::vector<std::string> boxes;
    SetMessageBoxHandler([&](const std::string& text, const std::string& caption, UINT) {
        boxes.push_back(caption + ": " + text);
        return IDOK;
    });
    // The scope guard removes the message box hook even when ASSERT_EQ returns early.
    auto unhook = OnScopeExit([] { SetMessageBoxHandler(nullptr); });
    TestKit::DblClick(Link, Point(20, 8));
    TestKit::ProcessEvents();
    ASSERT_EQ(boxes.size(), 1u);
    // The expected string is the caption, ": ", then the text, joined exactly as the handler
    // records them.
    EXPECT_EQ(boxes[0],
        "Otevření odkazu: Odkaz „https://example.org/vysvedceni“ se nepodařilo otevřít: v systému chybí program "
        "xdg-open (balíček xdg-utils), který soubory otevírá v programech k tomu určených.");
}

// By default the link is drawn underlined in blue. After the font size changes to 14 and the link
// colour to red, it is still underlined, now red, and the link font follows the new size.
TEST_F(HyperLinkTest, TheLinkLooksLikeALinkAfterFontChanges) {
    auto vd = Link->CreateViewData(false);
    EXPECT_TRUE(vd->FontHandle.Style.Contains(fsUnderline));
    EXPECT_EQ(vd->FontColor, ColorToRGB(clBlue));
    Link->GetFont()->SetSize(14);
    Link->SetLinkColor(clRed);
    vd = Link->CreateViewData(false);
    EXPECT_TRUE(vd->FontHandle.Style.Contains(fsUnderline));
    EXPECT_EQ(vd->FontColor, ColorToRGB(clRed));
    EXPECT_EQ(Link->GetLinkFont()->GetSize(), 14);

    // The cast shows the view data is the hyperlink kind. Its LinkCursor stays off while a click
    // only places the caret; with SingleClick on, the class reports the hand cursor.
    auto* hv = dynamic_cast<TdxHyperLinkEditViewData*>(vd.get());
    ASSERT_NE(hv, nullptr);
    EXPECT_FALSE(hv->LinkCursor) << "no hand where a click places the caret";
    Link->SetSingleClick(true);
    vd = Link->CreateViewData(false);
    EXPECT_EQ(Link->EditClass().GetCursorAt(1, 1, *vd), crdxHandPoint);
}

// SelectAll on an empty selection leaves the length at 0. The popup hook then plays the user: it
// counts each menu shown and picks the item tagged as Select All, or fails the test if there is
// none.
TEST_F(HyperLinkTest, AnEditorInACellDoesNotSelectItsText) {
    Link->SetSelStart(0);
    Link->SetSelLength(0);
    Link->SelectAll();
    EXPECT_EQ(Link->GetSelLength(), 0);
    // Nor does the context menu's Select All, chosen after a right click.
    int shown = 0;
    SetPopupMenuHook([&](TPopupMenu* menu, TPoint) -> TMenuItem* {
        ++shown;
        TMenuItem* root = menu->GetItems();
        for (int i = 0; i < root->Count(); ++i)
            if (root->Items(i)->GetTag() == -7) return root->Items(i);  // the menu's Select All
        ADD_FAILURE() << "no Select All";
        return nullptr;
    });
    TestKit::Click(Link, Point(5, 5), Qt::RightButton);
    TestKit::ProcessEvents();
    // The hook is removed before the checks, so no later expectation can leave it installed.
    SetPopupMenuHook(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Link->GetSelLength(), 0);
    // A right click must neither select the text nor open the link.
    EXPECT_TRUE(Opened.empty()) << "the right button opens no link";
}

}  // namespace

// The code editor at the keyboard and the mouse: a table of keystroke scripts (typing,
// selection, undo, indentation, Czech letters, word moves, line joins), bookmarks from the
// keyboard and their correction, the clipboard, the 32 undo steps, search, and long lines.

#include <cstdlib>
#include <initializer_list>
#include <vector>

#include <QtCore/QCoreApplication>
#include <QtGui/QInputMethodEvent>
#include <QtWidgets/QWidget>

#include "platform/gui/Clipboard.h"
#include "tests/report/designer/SyntaxMemoFixture.h"

namespace {

// Modifier shorthands for the stroke tables; kCtrlShift is const rather than constexpr, but it
// serves the same purpose.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// One key press: the key, its modifiers and the text the event carries. Key_unknown marks a Stroke
// made by Typed, whose Text is typed character by character.
struct Stroke {
    int Key;
    Qt::KeyboardModifiers Mods = Qt::NoModifier;
    const char* Text = "";
};
// Builds a Stroke that types text rather than pressing a named key.
Stroke Typed(const char* text) { return {Qt::Key_unknown, kNone, text}; }

class SyntaxMemoKeysTest : public SyntaxMemoTest {
protected:
    // Typed text is split into code points so that each Czech letter arrives as one event,
    // although UTF-8 spends two bytes on it. ProcessEvents after every stroke lets anything queued
    // by it be handled before the next one.
    void Press(const Stroke& s) {
        if (s.Key == Qt::Key_unknown) {
            // One key per character, as a keyboard layout delivers them.
            for (char32_t c : Utf8ToU32(s.Text)) TestKit::Key(Qt::Key_unknown, kNone, U32ToUtf8(std::u32string(1, c)));
        } else {
            TestKit::Key(s.Key, s.Mods, s.Text);
        }
        TestKit::ProcessEvents();
    }
    // Lets a test write a brace list of strokes in one call.
    void Press(std::initializer_list<Stroke> strokes) {
        for (const Stroke& s : strokes) Press(s);
    }
    // A click on the character cell of (x, y) in the unscrolled view.
    TPoint Cell(int x, int y) const {
        // The pixel lies 1 to the right of the cell's left edge and 2 below the row's top. For (3,
        // 2) that is GutterWidth + 2 * CharWidth + 1 across and LineHeight + 2 down. It holds only
        // while the view is unscrolled.
        return {Memo->GutterWidth() + (x - 1) * Memo->CharWidth() + 1, (y - 1) * Memo->LineHeight() + 2};
    }
};

// One keystroke script: the starting text, the caret position to click at, the strokes, and the
// State string expected at the end.
struct KeyCase {
    const char* Name;
    const char* Text;
    TPoint Caret;  // placed with a click
    std::vector<Stroke> Strokes;
    const char* Expected;  // State(): lines joined with "|", then "@x,y"
};

TEST_F(SyntaxMemoKeysTest, KeystrokeScripts) {
    // The scripts trace out as follows. Clicking column 10 of an empty line and typing pads 9
    // blanks, leaving the caret at 11. "    foo bar" split before column 9 drops the blank before
    // "bar" and indents the new line by 4. Ctrl+U's lines "    a", "" and "   b" have at least 3
    // blanks, capped at 2. The Ctrl+V case copies "b" plus a break plus "c" and pastes it after
    // "cd".
    const KeyCase cases[] = {
        {"typing beyond the end pads with blanks", "", {10, 1}, {Typed("a")}, "         a@11,1"},
        {"Czech letters are typed", "", {1, 1}, {Typed("čřž")}, "čřž@4,1"},
        {"a selection is replaced by what is typed", "čřž", {4, 1},
            {{Qt::Key_Left, kShift}, {Qt::Key_Left, kShift}, Typed("Ě")}, "čĚ@3,1"},
        {"Left does not wrap", "ab\ncd", {1, 2}, {{Qt::Key_Left}}, "ab|cd@1,2"},
        {"Up and Down keep the column", "abcdef\nx\nabcdef", {5, 1}, {{Qt::Key_Down}, {Qt::Key_Down}},
            "abcdef|x|abcdef@5,3"},
        {"Ctrl+Left from column 1 goes to the end of the line above", "ab cd\nx", {1, 2}, {{Qt::Key_Left, kCtrl}},
            "ab cd|x@6,1"},
        {"Ctrl+Left passes signs, then a word", "a := foo_1;", {12, 1}, {{Qt::Key_Left, kCtrl}}, "a := foo_1;@6,1"},
        {"Ctrl+Right passes a word and the blanks after it", "foo  bar", {1, 1}, {{Qt::Key_Right, kCtrl}},
            "foo  bar@6,1"},
        {"Ctrl+Right at a line end goes to the next line", "foo\n  bar", {4, 1}, {{Qt::Key_Right, kCtrl}},
            "foo|  bar@3,2"},
        {"Home, End, Ctrl+Home, Ctrl+End", "ab\ncde", {2, 1},
            {{Qt::Key_End}, {Qt::Key_Down}, {Qt::Key_Home}, {Qt::Key_End, kCtrl}}, "ab|cde@4,2"},
        {"Enter keeps the indentation of the line above", "    foo bar", {9, 1}, {{Qt::Key_Return}},
            "    foo|    bar@5,2"},
        {"Enter and Ctrl+Z give back the single line", "    foo bar", {9, 1}, {{Qt::Key_Return}, {Qt::Key_Z, kCtrl}},
            "    foo bar@9,1"},
        {"Enter on a blank line indents to the former column", "", {5, 1}, {{Qt::Key_Return}, Typed("x")},
            "|    x@6,2"},
        {"Ctrl+Enter does nothing", "ab", {2, 1}, {{Qt::Key_Return, kCtrl}}, "ab@2,1"},
        {"Backspace unindents to the shallower line above", "    a\n        b", {9, 2}, {{Qt::Key_Backspace}},
            "    a|    b@5,2"},
        {"Backspace unindents two blanks when no line above is shallower", "        b", {9, 1}, {{Qt::Key_Backspace}},
            "      b@7,1"},
        {"Backspace in column 1 joins the line to the one above", "ab\ncd", {1, 2}, {{Qt::Key_Backspace}}, "abcd@3,1"},
        {"Backspace in column 1 of line 1 does nothing", "ab", {1, 1}, {{Qt::Key_Backspace}}, "ab@1,1"},
        {"Backspace beyond the end only moves", "ab", {6, 1}, {{Qt::Key_Backspace}}, "ab@5,1"},
        {"Delete after the end pads and joins the next line", "ab\ncd", {5, 1}, {{Qt::Key_Delete}}, "ab  cd@5,1"},
        {"Delete on the last line's end does nothing", "ab", {3, 1}, {{Qt::Key_Delete}}, "ab@3,1"},
        {"Tab goes to the next non-blank column above", "    begin\nx", {1, 2}, {{Qt::Key_Tab}}, "    begin|    x@5,2"},
        {"Tab goes to the next word above", "if x then\ny", {1, 2}, {{Qt::Key_Tab}}, "if x then|   y@4,2"},
        {"Tab with no longer line above does nothing", "a\nb", {3, 2}, {{Qt::Key_Tab}}, "a|b@3,2"},
        {"Ctrl+I indents the lines of a selection ending in column 1", "a\nb\nc\nd\ne", {3, 2},
            {{Qt::Key_Down, kShift}, {Qt::Key_Down, kShift}, {Qt::Key_Down, kShift}, {Qt::Key_Home, kShift},
                {Qt::Key_I, kCtrl}},
            "a|  b|  c|  d|e@1,5"},
        {"Ctrl+I on the same selection made backwards", "a\nb\nc\nd\ne", {1, 5},
            {{Qt::Key_Up, kShift}, {Qt::Key_Up, kShift}, {Qt::Key_Up, kShift}, {Qt::Key_Right, kShift},
                {Qt::Key_Right, kShift}, {Qt::Key_I, kCtrl}},
            "a|  b|  c|  d|e@3,2"},
        {"Ctrl+U takes back the smallest indentation, two at most", "    a\n\n   b\nc", {1, 1},
            {{Qt::Key_Down, kShift}, {Qt::Key_Down, kShift}, {Qt::Key_Down, kShift}, {Qt::Key_U, kCtrl}},
            "  a|| b|c@1,4"},
        {"Ctrl+Y removes the line", "a\nb\nc", {1, 2}, {{Qt::Key_Y, kCtrl}}, "a|c@1,2"},
        {"Ctrl+Y on the last line clears it", "a\nbc", {2, 2}, {{Qt::Key_Y, kCtrl}}, "a|@1,2"},
        {"Ctrl+A and typing replaces everything", "a\nb\nc", {1, 2}, {{Qt::Key_A, kCtrl}, Typed("z")}, "z@2,1"},
        {"Shift+Delete cuts, Shift+Insert pastes", "abc", {1, 1},
            {{Qt::Key_Right, kShift}, {Qt::Key_Delete, kShift}, {Qt::Key_End}, {Qt::Key_Insert, kShift}}, "bca@4,1"},
        {"Ctrl+C and Ctrl+V copy a selection over lines", "ab\ncd", {2, 1},
            {{Qt::Key_Down, kShift}, {Qt::Key_C, kCtrl}, {Qt::Key_End, kCtrl}, {Qt::Key_V, kCtrl}}, "ab|cdb|c@2,3"},
        {"Ctrl+X cuts over a line break", "ab\ncd", {2, 1}, {{Qt::Key_Down, kShift}, {Qt::Key_X, kCtrl}}, "ad@2,1"},
    };
    // The caret is placed with a click, so Cell's pixel arithmetic and the mouse path take part in
    // every script.
    for (const KeyCase& c : cases) {
        SetText(c.Text);
        TestKit::Click(Memo, Cell(c.Caret.X, c.Caret.Y));
        for (const Stroke& s : c.Strokes) Press(s);
        EXPECT_EQ(State(), c.Expected) << c.Name;
    }
}

TEST_F(SyntaxMemoKeysTest, ATypedRunIsOneUndoStepEachBackspaceIsOne) {
    SetText("x");
    TestKit::Click(Memo, Cell(2, 1));
    // Three typed characters make one step, so one Ctrl+Z takes back all of "abc".
    Press(Typed("abc"));
    Press({Qt::Key_Z, kCtrl});
    EXPECT_EQ(State(), "x@2,1");
    SetText("xabc");
    TestKit::Click(Memo, Cell(5, 1));
    Press({{Qt::Key_Backspace}, {Qt::Key_Backspace}, {Qt::Key_Backspace}});
    EXPECT_EQ(State(), "x@2,1");
    // Each Backspace was its own step, so the undos restore one letter at a time.
    const char* const afterEach[] = {"xa@3,1", "xab@4,1", "xabc@5,1"};
    for (const char* expected : afterEach) {
        Press({Qt::Key_Z, kCtrl});
        EXPECT_EQ(State(), expected);
    }
    // Undoing back to the starting text still leaves the editor marked as modified.
    EXPECT_TRUE(Memo->Modified);
    // Keys that change nothing leave no step behind.
    SetText("    a\nb");
    TestKit::Click(Memo, Cell(2, 2));
    // Ctrl+End goes to the end of "b", where Delete has no next line to join. Shift+Up selects
    // into "    a", and Ctrl+U finds "b" with no indentation, so it removes nothing.
    Press({{Qt::Key_End, kCtrl}, {Qt::Key_Delete}, {Qt::Key_Up, kShift}, {Qt::Key_U, kCtrl}});
    EXPECT_EQ(Memo->UndoCount(), 0);
}

TEST_F(SyntaxMemoKeysTest, OnlyTheLast32StepsCanBeUndone) {
    SetText("");
    TestKit::Click(Memo, Cell(1, 1));
    // 33 Returns on one empty line give 34 lines, one more step than the history keeps.
    for (int i = 0; i < 33; ++i) Press({Qt::Key_Return});
    ASSERT_EQ(Memo->LineCount(), 34);
    // Only 32 of the 33 steps come back, so 2 lines remain.
    for (int i = 0; i < 40; ++i) Press({Qt::Key_Z, kCtrl});
    EXPECT_EQ(Memo->LineCount(), 2);
}

TEST_F(SyntaxMemoKeysTest, BookmarksFromTheKeyboard) {
    SetText("a\nb\nc\nd");
    TestKit::Click(Memo, Cell(1, 1));
    // Ctrl+Shift+digit sets bookmark 3 on the caret's line, index 0.
    Press({Qt::Key_3, kCtrlShift});
    EXPECT_EQ(Memo->GetBookmark(0), 3);
    TestKit::Click(Memo, Cell(1, 3));
    Press({Qt::Key_3, kCtrlShift});  // moves it here
    EXPECT_EQ(Memo->GetBookmark(0), -1);
    EXPECT_EQ(Memo->GetBookmark(2), 3);
    // Line index 2 already holds bookmark 3, so digit 5 is refused there.
    Press({Qt::Key_5, kCtrlShift});  // the line holds another digit: nothing
    EXPECT_EQ(Memo->GetBookmark(2), 3);
    Press({Qt::Key_Up});
    Press({Qt::Key_Up});
    Press({Qt::Key_3, kCtrl});
    EXPECT_EQ(Memo->GetPos(), (TPoint{1, 3}));
    Press({Qt::Key_3, kCtrlShift});  // again on its line: removed
    EXPECT_EQ(Memo->GetBookmark(2), -1);
    Press({Qt::Key_Up});
    // Bookmark 3 is gone, so Ctrl+3 leaves the caret where Up put it.
    Press({Qt::Key_3, kCtrl});
    EXPECT_EQ(Memo->GetPos(), (TPoint{1, 2}));
}

TEST_F(SyntaxMemoKeysTest, RemovingABlockOfThreeLinesMovesABookmarkBelowUpByThree) {
    struct Way {
        const char* Name;
        TPoint From, To;
        Stroke Key;
    };
    const Way ways[] = {
        {"Delete, caret at the end", {1, 2}, {1, 5}, {Qt::Key_Delete}},
        {"Delete, caret at the start", {1, 5}, {1, 2}, {Qt::Key_Delete}},
        {"Ctrl+X", {1, 2}, {1, 5}, {Qt::Key_X, kCtrl}},
        {"Backspace, caret at the start", {1, 5}, {1, 2}, {Qt::Key_Backspace}},
    };
    for (const Way& w : ways) {
        SetText("1\n2\n3\n4\n5\n6\n7");
        // Bookmark 2 sits on line index 6, the line "7".
        Memo->AddBookmark(6, 2);
        TestKit::Click(Memo, Cell(w.From.X, w.From.Y));
        const int steps = w.To.Y - w.From.Y;
        for (int i = 0; i < std::abs(steps); ++i) Press({steps > 0 ? Qt::Key_Down : Qt::Key_Up, kShift});
        Press(w.Key);
        // All four ways leave the same text and the caret at (1,2), and line "7" has moved from
        // index 6 to index 3.
        EXPECT_EQ(State(), "1|5|6|7@1,2") << w.Name;
        EXPECT_EQ(Memo->GetBookmark(3), 2) << w.Name;
    }
}

TEST_F(SyntaxMemoKeysTest, EnterAndJoinsMoveBookmarks) {
    SetText("a\nbc\nd");
    Memo->AddBookmark(1, 0);
    Memo->AddBookmark(2, 1);
    TestKit::Click(Memo, Cell(1, 2));
    Press({Qt::Key_Return});  // column 1: the current line's bookmark moves down too
    EXPECT_EQ(Memo->GetBookmark(2), 0);
    EXPECT_EQ(Memo->GetBookmark(3), 1);
    Press({Qt::Key_Right});
    Press({Qt::Key_Return});  // mid-line: only those below
    EXPECT_EQ(Memo->GetBookmark(2), 0);
    EXPECT_EQ(Memo->GetBookmark(4), 1);
    Press({Qt::Key_Backspace});
    EXPECT_EQ(Memo->GetBookmark(3), 1);
}

TEST_F(SyntaxMemoKeysTest, TheMouseSelectsByDraggingAndWordsByDoubleClick) {
    SetText("foo bar_1 baz");
    TestKit::MouseDown(Memo, Cell(2, 1));
    TestKit::MouseMove(Memo, Cell(6, 1), Qt::LeftButton);
    TestKit::MouseUp(Memo, Cell(6, 1));
    // Dragging from column 2 to column 6 selects columns 2 to 5.
    EXPECT_EQ(Memo->GetSelText(), "oo b");
    TestKit::MouseMove(Memo, Cell(9, 1));  // no button: selection stays
    EXPECT_EQ(Memo->GetSelText(), "oo b");
    const struct {
        int X;
        const char* Word;
    } words[] = {{7, "bar_1"}, {5, "bar_1"}, {1, "foo"}, {13, "baz"}};
    for (const auto& w : words) {
        TestKit::DblClick(Memo, Cell(w.X, 1));
        EXPECT_EQ(Memo->GetSelText(), w.Word) << w.X;
    }
    TestKit::Click(Memo, Cell(3, 1));
    EXPECT_FALSE(Memo->HasSelection());
}

TEST_F(SyntaxMemoKeysTest, SelTextReadsAndReplacesAcrossLines) {
    SetText("abc\ndef\nghi");
    Memo->SetPos(2, 1);
    Press({{Qt::Key_Down, kShift}, {Qt::Key_Down, kShift}});
    // Shift+Down twice from (2,1) ends at (2,3). Line breaks in the selected text read as CR LF.
    EXPECT_EQ(Memo->GetSelText(), "bc\r\ndef\r\ng");
    Memo->SetSelText("X\nY");
    // The "\n" given to SetSelText splits the replacement over two lines, and the caret ends after
    // the Y.
    EXPECT_EQ(State(), "aX|Yhi@2,2");
    // Inserting at a column beyond the end pads the line.
    Memo->SetPos(6, 1);
    Memo->SetSelText("<Zák.\"Jméno\">");
    EXPECT_EQ(State(), "aX   <Zák.\"Jméno\">|Yhi@19,1");
}

TEST_F(SyntaxMemoKeysTest, FindSelectsTheMatchAndMovesFromPastIt) {
    // The search itself is under test: its start and case rules case by case (the designer's
    // Find and Replace items reach it through the menu bar in the window commands' tests).
    const struct {
        const char* Text;
        const char* What;
        bool MatchCase;
        int From;
        bool Found;
        TPoint At;
        int NextFrom;
    } cases[] = {
        {"begin\n  Pocet := 0;\nend.", "pocet", false, 0, true, {3, 2}, 11},
        {"begin\n  Pocet := 0;\nend.", "pocet", true, 0, false, {1, 1}, 0},
        {"begin\n  Pocet := 0;\nend.", "Pocet", true, 11, false, {1, 1}, 11},
        {"begin\n  Pocet := 0;\nend.", "end", false, 2, true, {1, 3}, 24},
        {"x := 'Žák';", "žák", false, 1, true, {7, 1}, 8},  // one line and Czech case folding
    };
    // from goes in as the offset to search from and comes back one past the match's start offset.
    // "Pocet" at (3,2) has offset 10 and gives 11; "end" at (1,3) has 23 and gives 24. When
    // nothing is found, from is unchanged and the caret stays at (1,1).
    for (const auto& c : cases) {
        SetText(c.Text);
        int from = c.From;
        EXPECT_EQ(Memo->Find(c.What, c.MatchCase, from), c.Found) << c.What;
        EXPECT_EQ(from, c.NextFrom) << c.What;
        EXPECT_EQ(Memo->GetPos(), c.At) << c.What;
        if (c.Found) {
            // Both sides are upper-cased, because a match found ignoring case is selected in the
            // text's own case.
            EXPECT_EQ(AnsiUpperCase(Memo->GetSelText()), AnsiUpperCase(c.What)) << c.What;
        }
    }
}

TEST_F(SyntaxMemoKeysTest, LongLinesAreNeverCutAndStayReachable) {
    SetText("x");
    Memo->SetPos(1023, 1);
    Press({{Qt::Key_Right}, {Qt::Key_Right}});
    // Two Rights from column 1023 stop at 1024 on a line only one character long.
    EXPECT_EQ(Memo->GetPos(), (TPoint{1024, 1}));  // a short line: column 1024 is the last
    const std::string longLine(1500, 'x');
    SetText(longLine + "y");
    TestKit::Click(Memo, Cell(1, 1));
    Press({Qt::Key_End});
    // End on a 1501-character line goes past the 1024 limit to column 1502, and the view scrolls
    // after it.
    EXPECT_EQ(Memo->GetPos(), (TPoint{1502, 1}));
    EXPECT_GT(Memo->GetLeftCol(), 1024 - Memo->VisibleColumns());
    Press({Qt::Key_Home});
    Press({Qt::Key_Right});
    Press({Qt::Key_Return});
    EXPECT_EQ(Memo->LineCount(), 2);
    EXPECT_EQ(U32ToUtf8(Memo->LineText(2)), std::string(1499, 'x') + "y");
}

TEST_F(SyntaxMemoKeysTest, UndoRestoresACaretPastLine99999) {
    std::string text;
    for (int i = 0; i < 100001; ++i) text += "ab\n";
    SetText(text);
    // The text ends with a line break, so the count is read rather than assumed.
    const int count = Memo->LineCount();
    Memo->SetPos(2, 100001);
    Press(Typed("Q"));
    ASSERT_EQ(U32ToUtf8(Memo->LineText(100001)), "aQb");
    Press({Qt::Key_Z, kCtrl});
    EXPECT_EQ(Memo->GetPos(), (TPoint{2, 100001}));
    EXPECT_EQ(U32ToUtf8(Memo->LineText(100001)), "ab");
    EXPECT_EQ(U32ToUtf8(Memo->LineText(1)), "ab");
    EXPECT_EQ(Memo->LineCount(), count);
}

TEST_F(SyntaxMemoKeysTest, ComposedCzechLettersAreTypedAsOneUndoStep) {
    SetText("x");
    TestKit::Click(Memo, Cell(2, 1));
    // The first event only shows "ˇ" as preedit text. The second clears the preedit and commits
    // two letters, which must make one undo step.
    for (const char* preedit : {"ˇ", ""}) {
        QInputMethodEvent e(QString::fromUtf8(preedit), {});
        if (!*preedit) e.setCommitString(QString::fromUtf8("řč"));
        QCoreApplication::sendEvent(Memo->ClientWidget(), &e);
    }
    TestKit::ProcessEvents();
    EXPECT_EQ(State(), "xřč@4,1");
    Press({Qt::Key_Z, kCtrl});
    EXPECT_EQ(State(), "x@2,1");
}

TEST_F(SyntaxMemoKeysTest, ChangesReportThemselves) {
    SetText("a");
    int changes = 0, moves = 0;
    Memo->OnChange = [&](TObject*) { ++changes; };
    Memo->OnChangePos = [&](TObject*) { ++moves; };
    Memo->Modified = false;
    // A caret move fires OnChangePos but neither OnChange nor Modified.
    Press({Qt::Key_Right});
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(Memo->Modified);
    EXPECT_GT(moves, 0);
    Press(Typed("b"));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Memo->Modified);
    // The handlers capture the local counters by reference, so they are cleared before those
    // counters go out of scope.
    Memo->OnChange = nullptr;
    Memo->OnChangePos = nullptr;
}

}  // namespace

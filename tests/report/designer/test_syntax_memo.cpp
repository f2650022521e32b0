// The code editor's model and view: colouring from each language's grammar, the SQL rules,
// positions and offsets, outside changes of its lines, bookmarks and marks, the error bar, and
// what the painted editor shows (the run line, the gutter, the break line).

#include <QtGui/QImage>

#include "tests/report/designer/SyntaxMemoFixture.h"

namespace {

// One expected colouring: the language given to SetSyntax, the text, a 1-based column X and line Y
// into it, and the class CharClass should report there.
struct ClassCase {
    const char* Language;
    const char* Text;  // lines separated by "\n"
    int X, Y;
    int Class;
};

TEST_F(SyntaxMemoTest, EachLanguageColoursKeywordsStringsNumbersAndComments) {
    const ClassCase cases[] = {
        {"PascalScript", "begin x := 'abc'; end.", 1, 1, fcKeyword},
        {"PascalScript", "begin x := 'abc'; end.", 7, 1, fcText},
        {"PascalScript", "begin x := 'abc'; end.", 13, 1, fcString},
        {"PascalScript", "BEGIN { note } end", 9, 1, fcComment},
        {"PascalScript", "x := $1F + 12; // rest", 6, 1, fcNumber},
        {"PascalScript", "x := $1F + 12; // rest", 12, 1, fcNumber},
        {"PascalScript", "x := $1F + 12; // rest", 20, 1, fcComment},
        {"PascalScript", "(* two\nlines *) y", 3, 2, fcComment}, {"PascalScript", "(* two\nlines *) y", 10, 2, fcText},
        {"C++Script", "if (a) { s = \"x\"; } // c", 1, 1, fcKeyword},
        {"C++Script", "if (a) { s = \"x\"; } // c", 14, 1, fcString},
        {"C++Script", "n = 0x1F; /* c */", 5, 1, fcNumber}, {"C++Script", "n = 0x1F; /* c */", 13, 1, fcComment},
        {"C++Script", "begin", 1, 1, fcText},  // a Pascal word is no keyword here
        {"BasicScript", "sub A ' note", 1, 1, fcKeyword}, {"BasicScript", "sub A ' note", 9, 1, fcComment},
        {"BasicScript", "rem note\nremain = \"s\"", 5, 1, fcComment},
        {"BasicScript", "rem note\nremain = \"s\"", 1, 2, fcText},
        {"BasicScript", "rem note\nremain = \"s\"", 10, 2, fcString},
        {"JScript", "function f() { var s = \"a\"; }", 1, 1, fcKeyword},
        {"JScript", "function f() { var s = \"a\"; }", 16, 1, fcKeyword},
        {"JScript", "function f() { var s = \"a\"; }", 24, 1, fcString},
        {"sql", "SELECT a FROM t -- why\nselect 1", 1, 1, fcKeyword},
        {"sql", "SELECT a FROM t -- why\nselect 1", 19, 1, fcComment},
        {"sql", "SELECT a FROM t -- why\nselect 1", 1, 2, fcKeyword},
        {"sql", "SELECT a FROM t -- why\nselect 1", 8, 2, fcNumber},
        {"Cobol", "begin select", 1, 1, fcText},  // an unknown language has no keywords
    };
    // The message names the language, text and position, so a failing row can be found in the
    // table.
    for (const ClassCase& c : cases) {
        Memo->SetSyntax(c.Language);
        SetText(c.Text);
        EXPECT_EQ(Memo->CharClass(c.X, c.Y), c.Class) << c.Language << " '" << c.Text << "' " << c.X << "," << c.Y;
    }
}

TEST_F(SyntaxMemoTest, ANewLanguageStartsFromTheEngineDefaults) {
    // Basic's second line comment "rem" must not make a Pascal "rem" a comment.
    Memo->SetSyntax("BasicScript");
    SetText("rem x");
    EXPECT_EQ(Memo->CharClass(5, 1), fcComment);
    // No SetText follows: the same "rem x" is read again under the Pascal rules, where column 5 is
    // plain text.
    Memo->SetSyntax("PascalScript");
    EXPECT_EQ(Memo->CharClass(5, 1), fcText);
    // SQL's double-quoted strings and "--" comments end with it as well.
    Memo->SetSyntax("SQL");
    // Under Pascal the "-" at column 1 is text and column 7, the b, lies inside the single-quoted
    // string.
    SetText("-- a 'b'");
    Memo->SetSyntax("PascalScript");
    EXPECT_EQ(Memo->CharClass(1, 1), fcText);
    EXPECT_EQ(Memo->CharClass(7, 1), fcString);
}

TEST_F(SyntaxMemoTest, ATabKeepsItsOwnCodeAndPositionsBeyondTheTextAreText) {
    Memo->SetSyntax("PascalScript");
    SetText("{ a\n\tb }");
    EXPECT_EQ(Memo->CharClass(1, 2), 9);
    EXPECT_EQ(Memo->CharClass(2, 2), fcComment);
    EXPECT_EQ(Memo->CharClass(40, 2), fcText);
    EXPECT_EQ(Memo->CharClass(1, 9), fcText);
}

TEST_F(SyntaxMemoTest, OffsetsCountCrLfAndCharactersNotBytes) {
    SetText("ab\nčřž\nx");
    EXPECT_EQ(Memo->PosToOffset(1, 2), 5);
    EXPECT_EQ(Memo->PosToOffset(1, 3), 10);
    // The round trip includes (3,1) and (4,2), each one past the last character of its line.
    for (TPoint p : {TPoint{1, 1}, TPoint{3, 1}, TPoint{2, 2}, TPoint{4, 2}, TPoint{1, 3}})
        EXPECT_EQ(Memo->OffsetToPos(Memo->PosToOffset(p.X, p.Y)), p) << p.X << "," << p.Y;
}

TEST_F(SyntaxMemoTest, SetPosClampsAndScrollsTheCaretIntoView) {
    std::string text;
    for (int i = 1; i <= 200; ++i) text += "line " + std::to_string(i) + "\n";
    SetText(text);
    const struct {
        int X, Y;
        TPoint Expected;
    } cases[] = {{0, 0, {1, 1}}, {5000, 3, {1024, 3}}, {3, 9999, {3, Memo->LineCount()}}};
    for (const auto& c : cases) {
        Memo->SetPos(c.X, c.Y);
        EXPECT_EQ(Memo->GetPos(), c.Expected);
        // The caret line must be greater than the top line and at most top line plus visible
        // lines; the columns follow the same rule with the left column.
        EXPECT_GT(c.Expected.Y, Memo->GetTopLine());
        EXPECT_LE(c.Expected.Y, Memo->GetTopLine() + Memo->VisibleLines());
        EXPECT_GT(c.Expected.X, Memo->GetLeftCol());
        EXPECT_LE(c.Expected.X, Memo->GetLeftCol() + Memo->VisibleColumns());
    }
}

TEST_F(SyntaxMemoTest, GoingToABookmarkBringsItsLineAndColumnOneIntoView) {
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "x\n";
    SetText(text);
    Memo->AddBookmark(4, 7);
    // The caret is moved far right and far down first, so the checks below show that GotoBookmark
    // scrolls back.
    Memo->SetPos(900, 90);
    ASSERT_GT(Memo->GetLeftCol(), 0);
    ASSERT_GT(Memo->GetTopLine(), 4);
    Memo->GotoBookmark(7);
    EXPECT_EQ(Memo->GetPos(), (TPoint{1, 5}));
    EXPECT_EQ(Memo->GetLeftCol(), 0);
    EXPECT_LE(Memo->GetTopLine(), 4);
    // Missing or out-of-range numbers do nothing.
    Memo->GotoBookmark(3);
    Memo->GotoBookmark(12);
    // Number 10 is out of range too, so line index 2 gets no bookmark and GetBookmark reports -1
    // for it.
    Memo->AddBookmark(2, 10);
    EXPECT_EQ(Memo->GetPos(), (TPoint{1, 5}));
    EXPECT_EQ(Memo->GetBookmark(2), -1);
}

TEST_F(SyntaxMemoTest, AnErrorTextDisappearsAtTheNextCaretMove) {
    SetText("begin\nend.");
    Memo->SetErrorText("Chyba");
    EXPECT_EQ(Memo->GetErrorText(), "Chyba");
    const QImage shown = GrabClient();
    // While an error text is set, a maroon bar is painted along the bottom of the client area.
    EXPECT_EQ(shown.pixelColor(Memo->GetClientWidth() / 2, Memo->GetClientHeight() - 2), Q(clMaroon));
    TestKit::Key(Qt::Key_Down);
    EXPECT_EQ(Memo->GetErrorText(), "");
    const QImage after = GrabClient();
    EXPECT_NE(after.pixelColor(Memo->GetClientWidth() / 2, Memo->GetClientHeight() - 2), Q(clMaroon));
}

TEST_F(SyntaxMemoTest, AnOutsideChangeOfTheLinesResetsTheEditor) {
    SetText("begin\n  x;\nend.");
    Memo->SetPos(3, 2);
    TestKit::Key(Qt::Key_A, Qt::NoModifier, "a");
    // One typed key leaves exactly one undo step, so the reset below has something to clear.
    ASSERT_EQ(Memo->UndoCount(), 1);
    // Reading trims trailing blanks in place; the next change through the list resets.
    TStrings* lines = Memo->GetLines();
    // The insertion goes through the list rather than the editor: caret, undo history and
    // selection all reset.
    lines->Insert(0, "procedure P;");
    EXPECT_EQ(Memo->GetPos(), (TPoint{1, 1}));
    EXPECT_EQ(Memo->UndoCount(), 0);
    EXPECT_FALSE(Memo->HasSelection());
    // Emptying the list leaves one line.
    Memo->GetLines()->Clear();
    EXPECT_EQ(Memo->LineCount(), 1);
    // The editor's own changes after a read do not reset it.
    SetText("ab\ncd");
    Memo->SetPos(2, 2);
    // The result is thrown away: only the read matters. The SetSelText that follows must still
    // insert X at column 2 and move the caret to 3.
    Memo->GetLines();
    Memo->SetSelText("X");
    EXPECT_EQ(State(), "ab|cXd@3,2");
}

TEST_F(SyntaxMemoTest, RunMarksLiveInTheLinesAndFollowThem) {
    SetText("a\nb\nc");
    Memo->SetRunMark(2, true);
    Memo->SetRunMark(9, true);  // out of range: nothing
    EXPECT_FALSE(Memo->GetRunMark(1));
    EXPECT_TRUE(Memo->GetRunMark(2));
    EXPECT_FALSE(Memo->GetRunMark(9));
    Memo->SetPos(1, 1);
    TestKit::Key(Qt::Key_Return);
    EXPECT_TRUE(Memo->GetRunMark(3));
}

TEST_F(SyntaxMemoTest, TheRunLineIsPaintedInSelectionColoursToTheRightEdge) {
    Memo->SetSyntax("PascalScript");
    SetText("begin\n  x := 1;\nend.");
    Memo->SetActiveLine(2);
    Shot("code-editor-run-line.png");
    const QImage image = GrabClient();
    // The y coordinate is the middle of the second row, since the view is not scrolled.
    const int y = Memo->LineHeight() + Memo->LineHeight() / 2;
    const int right = Memo->GetClientWidth() - 3;
    EXPECT_EQ(image.pixelColor(right, y), Q(clHighlight));
    // The pixel just right of the gutter is highlighted as well, so the band covers the whole text
    // area.
    EXPECT_EQ(image.pixelColor(Memo->GutterWidth() + 1, y), Q(clHighlight));
    EXPECT_NE(image.pixelColor(right, y + Memo->LineHeight()), Q(clHighlight));
}

TEST_F(SyntaxMemoTest, TheGutterShowsBookmarksRunMarksAndTheBreakLineUnlessHidden) {
    Memo->SetSyntax("PascalScript");
    SetText("begin\n  x := 1;\n  y := 2;\nend.");
    Memo->AddBookmark(0, 3);
    Memo->SetRunMark(2, true);
    Memo->SetBreakLine(3);
    const int h = Memo->LineHeight();
    QImage image = GrabClient();
    EXPECT_EQ(image.pixelColor(13, 6), Q(clGreen));  // the bookmark's green face, beside its digit
    EXPECT_EQ(image.pixelColor(6, h + 9), Q(clBlue));  // the run mark's disc
    EXPECT_EQ(image.pixelColor(7, 2 * h + 9), Q(clRed));  // the break line's disc
    EXPECT_EQ(image.pixelColor(3, 3 * h + 2), Q(clBtnFace));
    Memo->SetShowGutter(false);
    image = GrabClient();
    EXPECT_EQ(Memo->GutterWidth(), 0);
    // With the gutter hidden, none of the three mark colours remains at the points where the marks
    // were drawn.
    for (TPoint p : {TPoint{13, 6}, TPoint{6, h + 9}, TPoint{7, 2 * h + 9}}) {
        EXPECT_NE(image.pixelColor(p.X, p.Y), Q(clGreen));
        EXPECT_NE(image.pixelColor(p.X, p.Y), Q(clBlue));
        EXPECT_NE(image.pixelColor(p.X, p.Y), Q(clRed));
    }
    // The text starts at the left edge: "begin" in bold ink within the first character cell.
    bool ink = false;
    // A pixel with lightness below 128 within the first character cell of row 1 shows that "begin"
    // now starts at x = 0.
    for (int x = 0; x < Memo->CharWidth(); ++x)
        for (int y = 0; y < h; ++y) ink = ink || image.pixelColor(x, y).lightness() < 128;
    EXPECT_TRUE(ink);
}

TEST_F(SyntaxMemoTest, ShotOfAPascalScriptWithABreakLine) {
    Memo->SetSyntax("PascalScript");
    SetText(
        "// Vysvědčení: skryje předmět bez známky\n"
        "procedure Predmet1OnBeforePrint(Sender: TfrxComponent);\n"
        "begin\n"
        "  if <frxDBDSVys.\"Znamka1A\"> = 0 then\n"
        "    Predmet1.Visible := False;  { není hodnoceno }\n"
        "  Pocet := Pocet + 1;\n"
        "end;\n"
        "\n"
        "begin\n"
        "  Pocet := 0;\n"
        "  ShowMessage('Tisk vysvědčení: ' + IntToStr($1F));\n"
        "end.");
    // Break line, run marks, active line, bookmark 1 on line index 1 and the caret are all set, so
    // the screenshot shows them together.
    Memo->SetBreakLine(5);
    Memo->SetRunMark(4, true);
    Memo->SetRunMark(6, true);
    Memo->SetActiveLine(4);
    Memo->AddBookmark(1, 1);
    Memo->SetPos(5, 10);
    Shot("code-editor-pascal-break.png");
    EXPECT_EQ(Memo->CharClass(1, 1), fcComment);
    EXPECT_EQ(Memo->CharClass(1, 3), fcKeyword);
}

}  // namespace

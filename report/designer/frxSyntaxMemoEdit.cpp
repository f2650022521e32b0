// The code editor's editing layer: typing and deleting, automatic indentation, block indent,
// the clipboard, the undo snapshots, navigation keys, bookmarks from the keyboard, mouse
// selection and search.

#include <algorithm>

#include "platform/gui/Clipboard.h"
#include "platform/rtl/Strings.h"
#include "report/designer/frxSyntaxMemo.h"

namespace {

// Number of snapshots SaveUndo keeps; once a push makes the list longer than this, the oldest
// snapshot is erased.
constexpr size_t kUndoLimit = 32;

// Only ASCII digits, letters and the underscore count as word characters, so any other letter acts
// as a separator for word moves and double-click selection.
bool IsWordChar(char32_t c) noexcept {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_';
}

// Packs the line into the high 32 bits and the column into the low 32, so comparing the results
// compares document positions; e.g. (X 50, Y 2) is below (X 1, Y 3) because the line decides
// first. The column goes through uint32_t so a negative X cannot spill into the line bits.
int64_t Order(TPoint p) noexcept { return (int64_t(p.Y) << 32) | int64_t(uint32_t(p.X)); }

// Index of the first character that is not a blank; the length when there is none.
int FirstNonBlank(const std::u32string& s) {
    // Only the space character counts as a blank; a tab stops the scan.
    int i = 0;
    while (i < int(s.size()) && s[size_t(i)] == U' ') ++i;
    return i;
}

// An empty line counts as blank, because FirstNonBlank returns 0, which equals its size.
bool IsBlankLine(const std::u32string& s) { return FirstNonBlank(s) == int(s.size()); }

// CR, LF and CRLF each make one break, and the result always holds at least one line; e.g.
// "a\r\nb\n" gives {"a", "b", ""}, so a trailing break yields an empty last line.
std::vector<std::u32string> SplitLines(const std::u32string& s) {
    std::vector<std::u32string> lines(1);
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == U'\r' || s[i] == U'\n') {
            if (s[i] == U'\r' && i + 1 < s.size() && s[i + 1] == U'\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += s[i];
        }
    }
    return lines;
}

}  // namespace

// --- undo ---------------------------------------------------------------------------------

void TfrxSyntaxMemo::SaveUndo() {
    // A snapshot is taken only while the undo window is open, and taking it closes the window. All
    // edits until a key, click or Undo reopens it therefore share one snapshot.
    if (!FUndoOpen) return;
    // Each record holds the caret and the whole text, so Undo restores both together.
    FUndo.push_back({FPos.X, FPos.Y, JoinedText()});
    if (FUndo.size() > kUndoLimit) FUndo.erase(FUndo.begin());
    FUndoOpen = false;
}

void TfrxSyntaxMemo::Undo() {
    // The window is reopened even when nothing is left to undo, so the next edit takes a fresh
    // snapshot.
    FUndoOpen = true;
    if (FUndo.empty()) return;
    TUndoRecord record = std::move(FUndo.back());
    FUndo.pop_back();
    SetJoinedText(record.Text);
    UpdateSyntax();  // the restored lines decide how far the caret may go
    ClearSelection();
    SetPos(record.X, record.Y);
    Changed();
}

// Every edit ends here: it marks the memo modified, notifies the owner, then reparses, resizes the
// scroll bars and repaints.
void TfrxSyntaxMemo::Changed() {
    Modified = true;
    if (OnChange) OnChange(this);
    UpdateSyntax();
    UpdateScrollBars();
    Invalidate();
}

// --- selection ----------------------------------------------------------------------------

void TfrxSyntaxMemo::SortedSelection(TPoint& from, TPoint& to) const {
    from = FSelStart;
    to = FSelEnd;
    // Orders the two ends by document position, so from is never after to, whichever way the user
    // dragged.
    if (Order(to) < Order(from)) std::swap(from, to);
}

void TfrxSyntaxMemo::SelectAll() {
    FSelStart = {1, 1};
    const int n = LineCount();
    // The end goes just past the last character of the last line, and the caret moves there too.
    FPos = FSelEnd = {int(LineText(n).size()) + 1, n};
    SetPos(FPos.X, FPos.Y);
    Invalidate();
}

void TfrxSyntaxMemo::ExtendSelection() {
    // A new selection is anchored where the caret was before the move, so callers must set
    // FPrevPos before they move the caret.
    if (!HasSelection()) FSelStart = FPrevPos;
    FSelEnd = FPos;
    Invalidate();
}

std::string TfrxSyntaxMemo::GetSelText() const {
    if (!HasSelection()) return {};
    TPoint from, to;
    SortedSelection(from, to);
    const int n = LineCount();
    if (from.Y <= n && from.X > int(LineText(from.Y).size()) + 1) from = {1, from.Y + 1};
    // The end is clamped to the last line and to one past that line's last character.
    to.Y = std::min(to.Y, n);
    to.X = std::min(to.X, int(LineText(to.Y).size()) + 1);
    if (Order(to) <= Order(from)) return {};
    std::u32string s;
    for (int y = from.Y; y <= to.Y; ++y) {
        const std::u32string line = LineText(y);
        const size_t a = y == from.Y ? size_t(from.X - 1) : 0;
        const size_t b = y == to.Y ? size_t(to.X - 1) : line.size();
        if (a < b) s += line.substr(a, b - a);
        // Copied lines are joined with CRLF, matching the breaks SplitLines accepts when the text
        // is pasted back.
        if (y != to.Y) s += U"\r\n";
    }
    return U32ToUtf8(s);
}

void TfrxSyntaxMemo::SetSelText(const std::string& value) {
    SaveUndo();
    // With no selection, from and to are both the caret, so the text is inserted rather than
    // replacing anything.
    TPoint from = FPos, to = FPos;
    if (HasSelection()) SortedSelection(from, to);
    to.Y = std::min(to.Y, LineCount());
    std::u32string first = LineText(from.Y);
    // A caret past the line's end pads the line with blanks up to the caret column; e.g. "ab" with
    // X = 5 becomes "ab  ", so head takes four characters.
    if (from.X > int(first.size()) + 1) first.append(size_t(from.X - 1) - first.size(), U' ');
    // When the range is on one line, the padded first line also serves as the last line, so the
    // tail is taken from the same text.
    const std::u32string last = from.Y == to.Y ? first : LineText(to.Y);
    to.X = std::min(to.X, int(last.size()) + 1);
    const std::u32string head = first.substr(0, size_t(from.X - 1));
    const std::u32string tail = last.substr(std::min(size_t(to.X - 1), last.size()));
    std::vector<std::u32string> parts = SplitLines(Utf8ToU32(value));
    // Single-line text leaves the caret after head plus the text; otherwise it goes to the end of
    // the last inserted line. E.g. head "ab" and "x\r\nyz" give a caret at (3, from.Y + 1).
    const TPoint caret{
        int(parts.size() == 1 ? head.size() : 0) + int(parts.back().size()) + 1, from.Y + int(parts.size()) - 1};
    parts.front() = head + parts.front();
    parts.back() += tail;
    // Lines are deleted from the bottom up, so the lines still to be deleted keep their numbers.
    for (int y = to.Y; y > from.Y; --y) DeleteLine(y);
    PutLine(from.Y, parts.front());
    for (size_t i = 1; i < parts.size(); ++i) InsertLine(from.Y + int(i), parts[i]);
    const int delta = int(parts.size()) - 1 - (to.Y - from.Y);
    if (delta != 0) CorrectBookmarks(to.Y, delta);
    ClearSelection();
    SetPos(caret.X, caret.Y);
    Changed();
}

void TfrxSyntaxMemo::DeleteSelection() { SetSelText(""); }

// --- clipboard ----------------------------------------------------------------------------

void TfrxSyntaxMemo::CopyToClipboard() {
    if (HasSelection()) Clipboard()->SetAsText(GetSelText());
}

void TfrxSyntaxMemo::CutToClipboard() {
    if (!HasSelection()) return;
    // Copy runs before the delete, because the delete clears the selection that GetSelText reads.
    CopyToClipboard();
    DeleteSelection();
}

void TfrxSyntaxMemo::PasteFromClipboard() { SetSelText(Clipboard()->GetAsText()); }

// --- typing and deleting ------------------------------------------------------------------

void TfrxSyntaxMemo::TypeChar(char32_t c) { SetSelText(U32ToUtf8(std::u32string(1, c))); }

void TfrxSyntaxMemo::NewLine() {
    SaveUndo();
    const std::u32string line = LineText(FPos.Y);
    // The cut is clamped to the line's length, so a caret in virtual space splits at the line end.
    const size_t cut = std::min(size_t(FPos.X - 1), line.size());
    // Sound: the whole rest of the line moves down; nothing past column 1024 is dropped.
    const std::u32string rest = line.substr(cut);
    PutLine(FPos.Y, line.substr(0, cut));
    InsertLine(FPos.Y + 1, rest);
    // At column 1 the whole line moves down, so the bookmark shift starts one line earlier than
    // for a split inside the line.
    CorrectBookmarks(FPos.X == 1 ? FPos.Y - 1 : FPos.Y, 1);
    const int oldColumn = FPos.X;
    const std::u32string above = LineText(FPos.Y);
    // The new line copies the indentation of the line above it. When that part is blank, the caret
    // column is kept instead; e.g. "    if x" split at column 9 gives four blanks and a caret at
    // column 5.
    const int indent = IsBlankLine(above) ? oldColumn - 1 : FirstNonBlank(above);
    PutLine(FPos.Y + 1, std::u32string(size_t(indent), U' ') + rest);
    ClearSelection();
    SetPos(indent + 1, FPos.Y + 1);
    Changed();
}

void TfrxSyntaxMemo::DelChar() {
    // Any shown error text is cleared by the first delete.
    if (!FErrorText.empty()) SetErrorText("");
    if (HasSelection()) {
        DeleteSelection();
        return;
    }
    std::u32string line = LineText(FPos.Y);
    // A caret at or past the end of the last line has nothing after it to delete, so no snapshot
    // is taken.
    if (FPos.X > int(line.size()) && FPos.Y >= LineCount()) return;  // nothing follows
    SaveUndo();
    if (FPos.X > int(line.size())) {
        // Past the line's end, the line is padded to the caret column before the next line is
        // pulled up; at exactly the end, no padding is added.
        line.append(size_t(FPos.X - 1) - line.size(), U' ');
        line += LineText(FPos.Y + 1);
        DeleteLine(FPos.Y + 1);
        PutLine(FPos.Y, line);
        CorrectBookmarks(FPos.Y, -1);
    } else {
        line.erase(size_t(FPos.X - 1), 1);
        PutLine(FPos.Y, line);
    }
    Changed();
}

void TfrxSyntaxMemo::Backspace() {
    if (!FErrorText.empty()) SetErrorText("");
    if (HasSelection()) {
        DeleteSelection();
        return;
    }
    std::u32string line = LineText(FPos.Y);
    if (FPos.X > 1) {
        // A caret on a blank line, or right at the first character after the indentation, steps
        // back to an outer indent instead of deleting one character.
        if (IsBlankLine(line) || FPos.X - 1 == FirstNonBlank(line)) {
            Unindent();
            return;
        }
        SaveUndo();
        // A caret in virtual space past the text only moves left; nothing is erased.
        if (FPos.X - 1 <= int(line.size())) {
            line.erase(size_t(FPos.X - 2), 1);
            PutLine(FPos.Y, line);
        }
        SetPos(FPos.X - 1, FPos.Y);
        Changed();
    } else if (FPos.Y > 1) {
        SaveUndo();
        CorrectBookmarks(FPos.Y, -1);
        std::u32string above = LineText(FPos.Y - 1);
        // The caret lands where the two joined lines meet, one past the old end of the line above.
        const int join = int(above.size()) + 1;
        DeleteLine(FPos.Y);
        PutLine(FPos.Y - 1, above + line);
        SetPos(join, FPos.Y - 1);
        Changed();
    }
}

void TfrxSyntaxMemo::Unindent() {
    int target = 0;
    // Searches upward for the nearest non-blank line whose indentation is less than the caret's.
    // The caret goes to that line's first text column; e.g. a caret at 9 under a line indented 4
    // gives target 5.
    for (int y = FPos.Y - 1; y >= 1 && target == 0; --y) {
        const std::u32string s = LineText(y);
        if (!IsBlankLine(s) && FirstNonBlank(s) + 1 < FPos.X) target = FirstNonBlank(s) + 1;
    }
    // Sound: with no shallower line above, two blanks at most are taken back, and only
    // blanks before the caret; text at or after the caret is never removed.
    if (target == 0) target = std::max(1, FPos.X - 2);
    // The blanks from target up to the caret are selected and deleted through SetSelText, so the
    // step takes an undo snapshot and keeps the bookmarks in line.
    FSelStart = {target, FPos.Y};
    FSelEnd = FPos;
    DeleteSelection();
    SetPos(target, FPos.Y);
}

void TfrxSyntaxMemo::TabKey() {
    // Aligns the caret with the nearest line above that reaches the caret's column. That line's
    // blanks are skipped, or its word and then its blanks, so the caret lands on its next word.
    // E.g. "foo   bar" with the caret at 1 gives target 7, inserting six blanks. With no such
    // line, nothing happens.
    for (int y = FPos.Y - 1; y >= 1; --y) {
        const std::u32string s = LineText(y);
        if (int(s.size()) < FPos.X) continue;
        size_t i = size_t(FPos.X - 1);
        if (s[i] == U' ') {
            while (i < s.size() && s[i] == U' ') ++i;
        } else {
            while (i < s.size() && s[i] != U' ') ++i;
            while (i < s.size() && s[i] == U' ') ++i;
        }
        const int target = int(i) + 1;
        SetSelText(U32ToUtf8(std::u32string(size_t(target - FPos.X), U' ')));
        return;
    }
}

void TfrxSyntaxMemo::IndentLines(bool indent) {
    TPoint from, to;
    SortedSelection(from, to);
    // A selection that ends at column 1 leaves that last line out of the block.
    const int last = to.X == 1 ? to.Y - 1 : to.Y;
    if (last < from.Y) return;
    if (indent) {
        SaveUndo();
        // Indenting adds two blanks to every line of the block, blank ones included.
        for (int y = from.Y; y <= last; ++y) PutLine(y, U"  " + LineText(y));
    } else {
        // Unindenting removes the smallest indentation among the non-blank lines, at most two
        // blanks, and leaves blank lines as they are; e.g. indents of 4 and 1 make every line lose
        // one blank.
        int n = 2;
        for (int y = from.Y; y <= last; ++y) {
            const std::u32string s = LineText(y);
            if (!IsBlankLine(s)) n = std::min(n, FirstNonBlank(s));
        }
        // When some line has no indentation, nothing changes and no snapshot is taken.
        if (n == 0) return;
        SaveUndo();
        for (int y = from.Y; y <= last; ++y) {
            const std::u32string s = LineText(y);
            if (!IsBlankLine(s)) PutLine(y, s.substr(size_t(n)));
        }
    }
    Changed();
}

void TfrxSyntaxMemo::DeleteLineKey() {
    // The window is opened first, so deleting a line always takes its own snapshot.
    FUndoOpen = true;
    SaveUndo();
    if (FPos.Y < LineCount()) {
        DeleteLine(FPos.Y);
        CorrectBookmarks(FPos.Y, -1);
        ClearSelection();
        SetPos(FPos.X, FPos.Y);
    } else {
        // The last line is emptied rather than deleted.
        PutLine(FPos.Y, U"");
        ClearSelection();
        SetPos(1, FPos.Y);
    }
    Changed();
}

// --- navigation ---------------------------------------------------------------------------

void TfrxSyntaxMemo::PageUp() {
    int y = FPos.Y;
    const int v = FWindowSize.Y;
    if (v < FTopLine) {
        FTopLine -= v - 1;
        y -= v - 1;
    } else if (FTopLine < 1) {
        y = 1;
    } else {
        y -= FTopLine;
        FTopLine = 0;
    }
    SetPos(FPos.X, y);
    UpdateScrollBars();
    Invalidate();
}

void TfrxSyntaxMemo::PageDown() {
    int y = FPos.Y;
    const int v = FWindowSize.Y, n = LineCount();
    // The view and the caret move down a page less one line while that stays inside the text;
    // otherwise the caret goes to the last line.
    if (FTopLine + v < n) {
        FTopLine += v - 1;
        y += v - 1;
    } else {
        FTopLine = n;
        y = n;
    }
    SetPos(FPos.X, y);
    UpdateScrollBars();
    Invalidate();
}

void TfrxSyntaxMemo::WordLeft() {
    const std::u32string line = LineText(FPos.Y);
    int j = std::min(FPos.X, int(line.size()) + 1) - 2;  // index of the character before the caret
    while (j >= 0 && !IsWordChar(line[size_t(j)])) --j;
    if (j < 0) {
        // Only blanks and signs before the caret: the line break stops the walk.
        if (FPos.Y > 1) SetPos(int(LineText(FPos.Y - 1).size()) + 1, FPos.Y - 1);
        else SetPos(1, 1);
        return;
    }
    while (j >= 0 && IsWordChar(line[size_t(j)])) --j;
    SetPos(j + 2, FPos.Y);
}

void TfrxSyntaxMemo::WordRight() {
    int y = FPos.Y, x = FPos.X;
    // A caret at or past the line's end moves to the start of the next line; on the last line it
    // stays put.
    if (x > int(LineText(y).size())) {
        if (y >= LineCount()) return;
        ++y;
        x = 1;
    }
    const std::u32string line = LineText(y);
    size_t i = size_t(x - 1);
    while (i < line.size() && IsWordChar(line[i])) ++i;
    while (i < line.size() && !IsWordChar(line[i])) ++i;
    SetPos(int(i) + 1, y);
}

void TfrxSyntaxMemo::BookmarkKey(int digit) {
    // Bookmarks are keyed by 0-based line index. A line with no bookmark gets this digit, the same
    // digit removes it, and a different digit leaves the line unchanged.
    const int line = FPos.Y - 1;
    const int here = GetBookmark(line);
    if (here == -1) AddBookmark(line, digit);
    else if (here == digit) DeleteBookmark(digit);
}

// --- keyboard -----------------------------------------------------------------------------

void TfrxSyntaxMemo::KeyDown(WORD& key, TShiftState shift) {
    TfrxScrollWin::KeyDown(key, shift);
    if (key == 0) return;  // taken by the window's own key handler
    FOutsideChange = false;
    // The caret before the key is kept as the anchor for a Shift-extended selection.
    FPrevPos = FPos;
    // Only the Shift, Alt and Ctrl keys and the mouse buttons are kept, so the exact comparisons
    // below ignore any other state flags.
    const TShiftState mods = shift * TShiftState{ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle};
    // ctrl means Ctrl alone; Ctrl with Shift is ctrlShift.
    const bool ctrl = mods == TShiftState{ssCtrl};
    const bool ctrlShift = mods == TShiftState{ssCtrl, ssShift};
    // navigation reopens the undo window and updates the selection; opensUndo reopens the window
    // after an edit so the next edit gets its own snapshot.
    bool navigation = false, opensUndo = false, handled = true;
    switch (key) {
    case VK_BACK:
        Backspace();
        opensUndo = true;
        break;
    case VK_TAB:
        TabKey();
        opensUndo = true;
        break;
    case VK_RETURN:
        // Return with any modifier inserts nothing but is still consumed.
        if (mods.Empty()) NewLine();
        opensUndo = true;
        break;
    case VK_PRIOR:
        PageUp();
        navigation = true;
        break;
    case VK_NEXT:
        PageDown();
        navigation = true;
        break;
    case VK_END:
        if (ctrl) SetPos(int(LineText(LineCount()).size()) + 1, LineCount());
        else SetPos(int(LineText(FPos.Y).size()) + 1, FPos.Y);
        navigation = true;
        break;
    case VK_HOME:
        SetPos(1, ctrl ? 1 : FPos.Y);
        navigation = true;
        break;
    case VK_LEFT:
        if (ctrl) WordLeft();
        else SetPos(FPos.X - 1, FPos.Y);
        navigation = true;
        break;
    case VK_RIGHT:
        if (ctrl) WordRight();
        else SetPos(FPos.X + 1, FPos.Y);
        navigation = true;
        break;
    case VK_UP:
        SetPos(FPos.X, FPos.Y - 1);
        navigation = true;
        break;
    case VK_DOWN:
        SetPos(FPos.X, FPos.Y + 1);
        navigation = true;
        break;
    case VK_INSERT:
        // Ctrl+Insert copies and Shift+Insert pastes; any other combination does nothing but still
        // reopens the undo window.
        if (mods == TShiftState{ssCtrl}) CopyToClipboard();
        else if (mods == TShiftState{ssShift}) PasteFromClipboard();
        opensUndo = true;
        break;
    case VK_DELETE:
        if (mods == TShiftState{ssShift}) CutToClipboard();
        else DelChar();
        opensUndo = true;
        break;
    default:
        handled = false;
        // Letter and digit keys arrive as their upper-case ASCII codes.
        if (key == 'A' && ctrl) {
            SelectAll();
            handled = true;
        } else if (key == 'Y' && ctrl) {
            DeleteLineKey();
            handled = true;
        } else if (key >= '0' && key <= '9' && (ctrl || ctrlShift)) {
            // Ctrl+digit jumps to a bookmark; Ctrl+Shift+digit sets or clears one.
            if (ctrl) GotoBookmark(key - '0');
            else BookmarkKey(key - '0');
            handled = true;
        }
        break;
    }
    if (navigation) {
        FUndoOpen = true;
        // Shift with a movement grows the selection from the old caret; a movement without Shift
        // drops any selection.
        if (mods.Contains(ssShift)) {
            ExtendSelection();
        } else if (HasSelection()) {
            ClearSelection();
            Invalidate();
        }
    } else if (opensUndo) {
        FUndoOpen = true;
    }
    // A zeroed key tells the caller the key was taken, the same test this handler applies to its
    // base class.
    if (handled) key = 0;
}

void TfrxSyntaxMemo::KeyPress(char32_t& key) {
    TfrxScrollWin::KeyPress(key);
    if (key == 0) return;
    FOutsideChange = false;
    switch (key) {
    case 3: CopyToClipboard(); break;
    case 9:
        // Without a selection, Tab does nothing here.
        if (HasSelection()) IndentLines(true);
        break;
    case 21:
        if (HasSelection()) IndentLines(false);
        break;
    case 22: PasteFromClipboard(); break;
    case 24: CutToClipboard(); break;
    case 26: Undo(); break;
    default:
        // Every printable character is typed, Czech letters included.
        if (key >= 32 && key != 127) {
            TypeChar(key);
            // The window stays closed after typing, so a run of typed characters is undone as one
            // step, back to the snapshot taken before its first character.
            FUndoOpen = false;
        }
        return;
    }
    key = 0;
}

// --- mouse --------------------------------------------------------------------------------

void TfrxSyntaxMemo::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TfrxScrollWin::MouseDown(button, shift, x, y);
    // The next press after DblClick is skipped, so it does not clear the word selection DblClick
    // just made.
    if (FDoubleClicked) {
        FDoubleClicked = false;
        return;
    }
    FUndoOpen = true;
    if (CanFocus()) SetFocus();
    // Dragging extends the selection until MouseUp clears this flag.
    FMouseSelecting = true;
    const TPoint p = MousePos(x, y);
    const bool hadSelection = HasSelection();
    ClearSelection();
    SetPos(p.X, p.Y);
    if (hadSelection) Invalidate();
}

void TfrxSyntaxMemo::MouseMove(TShiftState shift, int x, int y) {
    TfrxScrollWin::MouseMove(shift, x, y);
    if (!FMouseSelecting) return;
    // The caret before the move is the anchor if no selection exists yet; a move within the same
    // character cell does nothing.
    FPrevPos = FPos;
    const TPoint p = MousePos(x, y);
    if (p == FPos) return;
    SetPos(p.X, p.Y);
    ExtendSelection();
}

void TfrxSyntaxMemo::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TfrxScrollWin::MouseUp(button, shift, x, y);
    FMouseSelecting = false;
}

void TfrxSyntaxMemo::DblClick() {
    TfrxScrollWin::DblClick();
    FDoubleClicked = true;
    FMouseSelecting = false;
    const std::u32string line = LineText(FPos.Y);
    // Sound: a click on a word's first letter selects that word, not the one before it.
    const size_t at = size_t(FPos.X - 1);
    // Unless the caret is on a word's first letter, WordLeft moves it to the start of the word;
    // e.g. "foo bar" clicked at column 6 moves to 5, and the loop below ends at 8, selecting
    // "bar".
    if (!(at < line.size() && IsWordChar(line[at]) && (at == 0 || !IsWordChar(line[at - 1])))) WordLeft();
    FSelStart = FPos;
    size_t i = size_t(FPos.X - 1);
    // The line is read again because WordLeft may have moved the caret to the line above.
    const std::u32string word = LineText(FPos.Y);
    while (i < word.size() && IsWordChar(word[i])) ++i;
    // The caret is set directly and shown with PlaceCaret, keeping the selection just built.
    FPos.X = int(i) + 1;
    FSelEnd = FPos;
    PlaceCaret();
    Invalidate();
}

// --- search -------------------------------------------------------------------------------

bool TfrxSyntaxMemo::Find(const std::string& text, bool matchCase, int& from) {
    // Sound: a one-line script is searched as well.
    if (text.empty()) return false;
    std::u32string all = Utf8ToU32(JoinedText());
    std::u32string what = Utf8ToU32(text);
    if (!matchCase) {
        // Without matchCase, both the text and the pattern are upper-cased, so the offsets stay
        // the same as in the unfolded text.
        for (char32_t& c : all) c = CharUpper(c);
        for (char32_t& c : what) c = CharUpper(c);
    }
    // from is a 1-based offset into the joined text; values below 1 start at the beginning.
    const size_t start = size_t(std::max(from, 1) - 1);
    if (start > all.size()) return false;
    const size_t at = all.find(what, start);
    if (at == std::u32string::npos) return false;
    // The next search starts one character past this match's start, so overlapping matches are
    // found; e.g. a match at index 9 sets from to 11.
    from = int(at) + 2;
    // The match's 1-based offset is turned into a line and column for the caret and the selection.
    const TPoint p = OffsetToPos(int(at) + 1);
    FSelStart = p;
    FSelEnd = {p.X + int(what.size()), p.Y};
    SetPos(p.X, p.Y);
    Invalidate();
    return true;
}

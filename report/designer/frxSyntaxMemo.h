#pragma once
// TfrxSyntaxMemo: the script editor of the designer's code page. A monospaced, line-based,
// custom-drawn editor over TfrxScrollWin: a line list with one attribute string per line (one
// class code per character, taken from the script engine's tokenizer set up from the language's
// grammar), a caret and a stream selection, the clipboard, a 32-step undo of whole-text
// snapshots, ten bookmarks, and a gutter with the debugger's marks (the run-to line, the
// executable lines) and a bar for a compile error.
//
// Units: columns and lines are 1-based characters (code points, not UTF-8 bytes); bookmark
// lines are 0-based; pixels are client pixels. Positions are ordered line first, then column.
// The whole text is re-classified after every change; painting only reads the stored codes and
// draws runs of equal attributes. GUI thread only.
//
// Editing (typing, deleting, indenting, clipboard, undo, navigation, mouse selection and
// search) lives in frxSyntaxMemoEdit.cpp.

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/StringList.h"
#include "platform/gui/Graphics.h"
#include "report/output/frxScrollWin.h"
#include "script/Tokenizer.h"

// Class codes of characters in the attribute lines; a code of 31 or less is the character's
// own code (a tab) and names no font: it is drawn in the font of the run before it.
enum TfrxCharClass : char { fcText = 1, fcComment = 3, fcKeyword = 4, fcNumber = 5, fcString = 6 };

class TfrxSyntaxMemo : public TfrxScrollWin {
    KAROMIL_CLASS(TfrxSyntaxMemo, TfrxScrollWin)
public:
    explicit TfrxSyntaxMemo(TComponent* owner);
    ~TfrxSyntaxMemo() override;

    // --- text ---
    // Reading trims every line's trailing blanks in place and returns the list itself; reading
    // or writing marks an outside change: the next change of the list, whoever makes it, resets
    // the editor (caret (1, 1), no selection, empty undo list).
    TStrings* GetLines();
    TStrings* Lines() { return GetLines(); }  // the designer window's name for the same read
    // Also clears Modified: a text loaded into the editor is not a change of the user's.
    void SetLines(TStrings* value);
    int LineCount() const { return FText->GetCount(); }
    // Line y (1-based) without trailing blanks, as characters; empty outside the text.
    std::u32string LineText(int y) const;
    // The class code at (column, line); 1 where no character is.
    int CharClass(int x, int y) const;

    // --- syntax ---
    // "SQL" (case ignored) or a registered script language; any other name leaves no keywords.
    // The tokenizer starts from the engine's defaults every time.
    void SetSyntax(const std::string& value);
    const std::string& GetSyntax() const noexcept { return FSyntax; }
    void UpdateView();  // re-classify, repaint

    // --- caret and positions ---
    TPoint GetPos() const noexcept { return {FPos.X, FPos.Y}; }
    // Clamps, scrolls the caret into view, clears an error bar, fires OnChangePos.
    void SetPos(int x, int y);
    int GetCaretOffset() const { return PosToOffset(FPos.X, FPos.Y); }
    // 1-based offsets in the text joined with CR LF.
    int PosToOffset(int x, int y) const;
    TPoint OffsetToPos(int offset) const;
    int GetTopLine() const noexcept { return FTopLine; }
    int GetLeftCol() const noexcept { return FLeftCol; }
    int VisibleLines() const noexcept { return FWindowSize.Y; }
    int VisibleColumns() const noexcept { return FWindowSize.X; }
    int LineHeight() const noexcept { return FCharHeight; }
    int CharWidth() const noexcept { return FCharWidth; }
    int GutterWidth() const noexcept { return FGutterWidth; }
    // The last column the caret and the view reach: 1024, or further when a line is longer
    // (the text is never cut at 1024 characters).
    int MaxColumn() const noexcept { return FMaxColumn; }

    // --- selection and editing (frxSyntaxMemoEdit.cpp) ---
    bool HasSelection() const noexcept { return FSelStart.X != 0; }
    TPoint SelStart() const noexcept { return FSelStart; }  // the anchor; X 0 = none
    TPoint SelEnd() const noexcept { return FSelEnd; }  // the moving end
    std::string GetSelText() const;
    void SetSelText(const std::string& value);
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Undo();
    int UndoCount() const noexcept { return int(FUndo.size()); }
    void SelectAll();
    // Searches the text from offset `from` (0 counts as 1); a match is selected, the caret goes
    // to its start and `from` moves past it.
    bool Find(const std::string& text, bool matchCase, int& from);

    // --- marks ---
    int GetActiveLine() const noexcept { return FActiveLine; }
    void SetActiveLine(int value);  // -1 = none
    int GetBreakLine() const noexcept { return FBreakLine; }
    void SetBreakLine(int value);  // 0 = none
    const std::string& GetErrorText() const noexcept { return FErrorText; }
    void SetErrorText(const std::string& value);  // cleared by the next caret move
    bool GetShowGutter() const noexcept { return FShowGutter; }
    void SetShowGutter(bool value);
    int GetBookmark(int line) const;  // the first slot holding the 0-based line, -1
    void AddBookmark(int line, int number);  // moves bookmark `number` to the line
    void DeleteBookmark(int number);
    void GotoBookmark(int number);
    void CorrectBookmarks(int line, int delta);  // every bookmark at or below `line` moves
    bool GetRunMark(int line) const;  // 1-based
    void SetRunMark(int line, bool value);

    bool Modified = false;
    TNotifyEvent OnChange;  // after every text change made through the editor
    TNotifyEvent OnChangePos;  // whenever the caret is placed again

    void Dispatch(TMessage& message) override;

protected:
    void Paint() override;
    void OnHScroll(TObject* sender) override;
    void OnVScroll(TObject* sender) override;
    void Resize() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DblClick() override;
    bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;

private:
    struct TUndoRecord {
        // Caret and text are separate fields: a fixed-width number field would spill into the
        // text for a caret line past 99,999 and undo would put digits into the script.
        int X = 1, Y = 1;
        std::string Text;
    };
    // --- model (frxSyntaxMemo.cpp) ---
    void PutLine(int y, const std::u32string& text);  // an own change: no reset
    void InsertLine(int y, const std::u32string& text);  // becomes line y
    void DeleteLine(int y);
    std::string JoinedText() const;  // lines without trailing blanks, joined with CR LF
    void SetJoinedText(const std::string& text);
    void LinesChanged();
    void ResetAfterOutsideChange();
    void ReadGrammar(const std::string& language);
    void UpdateSyntax();
    void FontMetrics();
    void UpdateScrollBars();
    void PlaceCaret();
    TPoint MousePos(int x, int y) const;
    void DrawRun(TCanvas* c, const std::u32string& text, int& x, int y, char attr, bool selected);
    void PaintGutterMarks(TCanvas* c, int line, int y);
    TFont* ClassFont(char cls) const;
    // --- editing (frxSyntaxMemoEdit.cpp) ---
    void SaveUndo();
    void Changed();  // Modified, OnChange, re-classify, repaint
    void ClearSelection() noexcept { FSelStart = FSelEnd = {0, 0}; }
    void SortedSelection(TPoint& from, TPoint& to) const;
    void DeleteSelection();
    void TypeChar(char32_t c);
    void NewLine();
    void DelChar();
    void Backspace();
    void Unindent();
    void TabKey();
    void IndentLines(bool indent);
    void DeleteLineKey();
    void PageUp();
    void PageDown();
    void WordLeft();
    void WordRight();
    void ExtendSelection();
    void BookmarkKey(int digit);

    std::unique_ptr<TStringList> FText;  // never empty; object slot = run mark
    std::vector<std::string> FAttrs;  // one class code per character
    std::unique_ptr<TfsParser> FParser;
    std::unique_ptr<TFont> FTextFont, FCommentFont, FKeywordFont, FNumberFont, FStringFont;
    std::vector<TUndoRecord> FUndo;
    std::string FSyntax;
    std::string FErrorText;
    int FActiveLine = -1;
    int FBreakLine = 0;
    int FBookmarks[10];
    bool FShowGutter = true;
    int FGutterWidth = 30;
    int FCharWidth = 0, FCharHeight = 0;
    bool FIsCourier = false;
    int FMaxColumn = 1024;
    int FLeftCol = 0, FTopLine = 0;
    TPoint FWindowSize{0, 0};  // visible columns and lines, 0 until the first resize
    TPoint FPos{1, 1};  // the caret
    TPoint FPrevPos{1, 1};  // where the caret was before the current key or mouse move
    TPoint FSelStart{0, 0}, FSelEnd{0, 0};
    bool FOutsideChange = false;
    bool FOwnChange = false;  // the editor itself is changing the list
    bool FUndoOpen = true;
    bool FDoubleClicked = false;
    bool FMouseSelecting = false;
    bool FClassifying = false;
    TColor FSelBkColor = clHighlight;
    TColor FSelFontColor = clHighlightText;
};

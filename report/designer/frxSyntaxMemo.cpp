// The code editor's text model, syntax colouring, view and painting. Editing is in
// frxSyntaxMemoEdit.cpp.

#include "report/designer/frxSyntaxMemo.h"

#include <algorithm>

#include "platform/classes/Streams.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxXML.h"
#include "script/ScriptTools.h"

// Keeps the script as a line list, rebuilds one class code per character by running the script
// tokenizer over the whole joined text, and paints the visible lines as runs of equal class and
// selection. Changes the editor makes itself go through PutLine, InsertLine, DeleteLine or
// SetJoinedText with FOwnChange held, so they raise no reset. After GetLines or SetLines, the
// list's next change from elsewhere resets the caret, selection and undo list. SetSyntax
// configures the tokenizer, UpdateSyntax fills FAttrs and FMaxColumn, and Paint only reads them.
// SetPos, the scroll handlers and PlaceCaret share the caret, the scroll offsets and the window
// size counted in character cells.
KAROMIL_IMPLEMENT_CLASS(TfrxSyntaxMemo, TfrxScrollWin)

namespace {

// Floor for FMaxColumn; UpdateSyntax raises the limit above it when a line is longer.
constexpr int kMaxColumn = 1024;

// Comma-separated with no blanks; SetSyntax passes each piece between commas to AddKeyword as it
// stands.
const char* const kSqlKeywords =
    "active,after,all,alter,and,any,as,asc,ascending,at,auto,base_name,before,begin,between,by,cache,call,cast,"
    "check,column,commit,committed,computed,conditional,constraint,containing,count,create,current,cursor,"
    "database,debug,declare,default,delete,desc,descending,distinct,do,domain,drop,else,end,entry_point,escape,"
    "exception,execute,exists,exit,external,extract,filter,for,foreign,from,full,function,generator,grant,group,"
    "having,if,in,inactive,index,inner,insert,into,is,isolation,join,key,left,level,like,merge,names,no,not,null,"
    "of,on,only,or,order,outer,parameter,password,plan,position,primary,privileges,procedure,protected,read,"
    "retain,returns,revoke,right,rollback,schema,select,set,shadow,shared,snapshot,some,suspend,table,then,to,"
    "transaction,trigger,uncommitted,union,unique,update,user,using,values,view,wait,when,where,while,with,work";

// Drops trailing code points at or below a space (blanks, tabs, CR and other control characters),
// so U"ab \t" becomes U"ab".
std::u32string TrimRightU(std::u32string s) {
    while (!s.empty() && s.back() <= U' ') s.pop_back();
    return s;
}

}  // namespace

TfrxSyntaxMemo::TfrxSyntaxMemo(TComponent* owner)
    : TfrxScrollWin(owner), FText(std::make_unique<TStringList>()), FParser(std::make_unique<TfsParser>()) {
    SetTabStop(true);
    SetCursor(crIBeam);
    SetColor(clWindow);
    // -1 marks an empty slot; GetBookmark, GotoBookmark and DeleteBookmark all use this value.
    std::fill(std::begin(FBookmarks), std::end(FBookmarks), -1);
    // UpdateSyntax calls SkipSpaces itself and colours what it passes.
    FParser->SkipSpace = false;
    auto makeFont = [](TColor color, TFontStyles style) {
        auto f = std::make_unique<TFont>();
        f->SetColor(color);
        f->SetStyle(style);
        return f;
    };
    FTextFont = makeFont(clWindowText, {});
    FCommentFont = makeFont(clNavy, {fsItalic});
    FKeywordFont = makeFont(clWindowText, {fsBold});
    FNumberFont = makeFont(clNavy, {});
    FStringFont = makeFont(clGreen, {});
    FText->Add("");
    FText->OnChange = [this](TObject*) { LinesChanged(); };
    GetFont()->SetName("Courier New");
    GetFont()->SetSize(10);
    // Metrics need the control font set just above; UpdateSyntax then sets FAttrs and FMaxColumn
    // for the empty text.
    FontMetrics();
    UpdateSyntax();
}

TfrxSyntaxMemo::~TfrxSyntaxMemo() {
    // Unhooked first, so that destroying the list after this body cannot call LinesChanged on a
    // half-destroyed editor; the caret exists only while focused, matching WM_SETFOCUS and
    // WM_KILLFOCUS in Dispatch.
    FText->OnChange = nullptr;
    if (Focused()) DestroyCaret();
}

// --- text model ---------------------------------------------------------------------------

TStrings* TfrxSyntaxMemo::GetLines() {
    {
        // Trimming happens under the guard, so LinesChanged ignores it; only the caller's later
        // change counts as an outside change.
        TRollback<bool> own(FOwnChange, true);
        for (int i = 0; i < FText->GetCount(); ++i) {
            const std::string s = FText->Get(i);
            size_t end = s.size();
            while (end > 0 && static_cast<unsigned char>(s[end - 1]) <= ' ') --end;
            // Only lines that actually lose blanks are written back.
            if (end != s.size()) FText->Put(i, s.substr(0, end));
        }
    }
    FOutsideChange = true;
    return FText.get();
}

void TfrxSyntaxMemo::SetLines(TStrings* value) {
    // Raised before Assign, so Assign's change notification reaches ResetAfterOutsideChange
    // through LinesChanged.
    FOutsideChange = true;
    FText->Assign(value);
    Modified = false;
}

std::u32string TfrxSyntaxMemo::LineText(int y) const {
    // y is 1-based; any y outside 1..LineCount gives an empty string.
    if (y < 1 || y > FText->GetCount()) return {};
    return TrimRightU(Utf8ToU32(FText->Get(y - 1)));
}

int TfrxSyntaxMemo::CharClass(int x, int y) const {
    if (y < 1 || y > int(FAttrs.size())) return fcText;
    const std::string& a = FAttrs[size_t(y - 1)];
    if (x < 1 || x > int(a.size())) return fcText;
    // Can be a control character's own code, such as 9 for a tab, rather than one of the fc
    // values.
    return a[size_t(x - 1)];
}

void TfrxSyntaxMemo::PutLine(int y, const std::u32string& text) {
    TRollback<bool> own(FOwnChange, true);
    // y is 1-based; FMaxColumn is raised before the re-classification, which recomputes it from
    // the longest line.
    FMaxColumn = std::max(FMaxColumn, int(text.size()) + 1);  // the caret may follow at once
    FText->Put(y - 1, U32ToUtf8(text));
}

void TfrxSyntaxMemo::InsertLine(int y, const std::u32string& text) {
    TRollback<bool> own(FOwnChange, true);
    FMaxColumn = std::max(FMaxColumn, int(text.size()) + 1);
    FText->Insert(y - 1, U32ToUtf8(text));
}

void TfrxSyntaxMemo::DeleteLine(int y) {
    TRollback<bool> own(FOwnChange, true);
    FText->Delete(y - 1);
    if (FText->GetCount() == 0) FText->Add("");
}

// Trims exactly as LineText does, so offsets and the tokenizer's positions match the lines as
// shown; lines "a  " and "b" give "a\r\nb", four characters.
std::string TfrxSyntaxMemo::JoinedText() const {
    std::string s;
    const int n = FText->GetCount();
    s.reserve(size_t(n) * 32);
    for (int i = 0; i < n; ++i) {
        if (i) s += "\r\n";
        const std::string line = FText->Get(i);
        size_t end = line.size();
        while (end > 0 && static_cast<unsigned char>(line[end - 1]) <= ' ') --end;
        s.append(line, 0, end);
    }
    return s;
}

// Splits at CR LF, a lone CR or a lone LF, one line per break: "a\r\nb\n" gives "a", "b" and "".
// An empty text gives one empty line, so the list stays non-empty. EndUpdate runs even if Add
// throws.
void TfrxSyntaxMemo::SetJoinedText(const std::string& text) {
    TRollback<bool> own(FOwnChange, true);
    FText->BeginUpdate();
    TryFinally(
        [&] {
            FText->Clear();
            size_t start = 0;
            for (;;) {
                size_t br = text.find_first_of("\r\n", start);
                FText->Add(text.substr(start, br == std::string::npos ? std::string::npos : br - start));
                if (br == std::string::npos) break;
                // A CR followed by LF is one break; "a\r\rb" gives "a", "", "b".
                start = br + ((text[br] == '\r' && br + 1 < text.size() && text[br + 1] == '\n') ? 2 : 1);
            }
        },
        [&] { FText->EndUpdate(); });
}

void TfrxSyntaxMemo::LinesChanged() {
    // Resets only for a change made by someone else after GetLines or SetLines raised
    // FOutsideChange.
    if (FOwnChange || !FOutsideChange) return;
    ResetAfterOutsideChange();
}

void TfrxSyntaxMemo::ResetAfterOutsideChange() {
    UpdateSyntax();  // clears the outside-change flag
    Invalidate();
    // Code outside the editor may have emptied the list; the empty line is added under the guard
    // so LinesChanged does not reset again.
    if (FText->GetCount() == 0) {
        TRollback<bool> own(FOwnChange, true);
        FText->Add("");
    }
    FUndoOpen = true;
    FUndo.clear();
    FPos = {1, 1};
    FLeftCol = FTopLine = 0;
    ClearSelection();
    PlaceCaret();
    UpdateScrollBars();
}

// --- syntax -------------------------------------------------------------------------------

void TfrxSyntaxMemo::SetSyntax(const std::string& value) {
    FSyntax = value;
    // Sound: the tokenizer starts from the engine's defaults for every language, so that
    // a setting only an earlier language named (a second line comment) does not colour this one.
    FParser->Reset();
    // SkipSpace is turned off again after Reset, as in the constructor.
    FParser->SkipSpace = false;
    FParser->ClearKeywords();
    // SQL uses the built-in word list; any other name is matched case-insensitively against the
    // registered languages. A name that matches none leaves the tokenizer at its reset defaults
    // with no keywords.
    if (SameText(value, "SQL")) {
        const std::string words = kSqlKeywords;
        size_t start = 0;
        for (;;) {
            size_t comma = words.find(',', start);
            // The last word has no comma after it; npos takes the rest of the string.
            FParser->AddKeyword(words.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        FParser->CommentLine1 = "--";
        FParser->CommentLine2.clear();
        FParser->SetCommentBlock1("/*,*/");
        FParser->SetCommentBlock2("");
        FParser->StringQuotes = "\"";
        FParser->HexSequence = "0x";
    } else {
        for (const std::string& name : fsGetLanguageList())
            if (SameText(name, value)) {
                ReadGrammar(name);
                break;
            }
    }
    UpdateSyntax();
    Invalidate();
}

void TfrxSyntaxMemo::ReadGrammar(const std::string& language) {
    TfrxXMLDocument doc;
    TStringStream grammar(fsGetLanguage(language));
    doc.LoadFromStream(&grammar);
    TfrxXMLItem* root = doc.Root();
    // Only children of the "parser" element are read; without one the tokenizer keeps its reset
    // defaults. Element names are compared in lower case, unknown names are skipped, and each
    // keyword is a child element's name.
    const int at = root->Find("parser");
    if (at < 0) return;
    TfrxXMLItem* parser = root->Items(at);
    for (int i = 0; i < parser->Count(); ++i) {
        TfrxXMLItem* item = parser->Items(i);
        const std::string name = LowerCase(item->Name);
        const std::string text = item->Prop("text");
        if (name == "keywords") {
            for (int k = 0; k < item->Count(); ++k) FParser->AddKeyword(item->Items(k)->Name);
        } else if (name == "identchars") {
            FParser->SetIdentChars(text);
        } else if (name == "commentline1") {
            FParser->CommentLine1 = text;
        } else if (name == "commentline2") {
            FParser->CommentLine2 = text;
        } else if (name == "commentblock1") {
            FParser->SetCommentBlock1(text);
        } else if (name == "commentblock2") {
            FParser->SetCommentBlock2(text);
        } else if (name == "stringquotes") {
            FParser->StringQuotes = text;
        } else if (name == "hexsequence") {
            FParser->HexSequence = text;
        }
    }
}

void TfrxSyntaxMemo::UpdateView() {
    UpdateSyntax();
    Invalidate();
}

void TfrxSyntaxMemo::UpdateSyntax() {
    FOutsideChange = false;
    std::string text = JoinedText();
    // NUL padding after the text; the line split below stops at the first NUL, so none of the
    // padding becomes a line.
    text.append(11, '\0');
    TfsParser& p = *FParser;
    p.SetText(text);
    const std::u32string& t = p.Text();
    std::string attr(t.size(), char(fcText));
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] <= 31) attr[i] = char(t[i]);
    // The tokenizer's positions are 1-based and the range is half-open: mark(3, 5, c) sets attr[2]
    // and attr[3].
    auto mark = [&](int from, int to, char cls) {
        for (int i = from; i < to; ++i)
            if (t[size_t(i - 1)] > 31) attr[size_t(i - 1)] = cls;
    };
    const int size = p.Size();
    // Each pass colours what SkipSpaces passes as comment, then tries a word, a string and a
    // number from the same start. A character none of them accept becomes one fcText character, so
    // each pass moves forward.
    while (p.Position() < size) {
        int from = p.Position();
        p.SkipSpaces();
        mark(from, p.Position(), fcComment);
        from = p.Position();
        if (from >= size) break;
        char cls;
        if (const std::string word = p.GetWord(); !word.empty()) {
            cls = p.IsKeyword(word) ? fcKeyword : fcText;
        } else if (p.SetPosition(from), !p.GetString().empty()) {
            cls = fcString;
        } else if (p.SetPosition(from), !p.GetNumber().empty()) {
            cls = fcNumber;
        } else {
            p.SetPosition(from + 1);
            cls = fcText;
        }
        mark(from, p.Position(), cls);
    }
    // While this guard holds FClassifying, Paint skips the text lines.
    TRollback<bool> classifying(FClassifying, true);
    FAttrs.clear();
    FAttrs.reserve(size_t(FText->GetCount()));
    int longest = 0;
    size_t start = 0;
    // Splits the codes at each CR LF and stops at the first NUL. For "ab\r\ncd" the pushes are
    // attr[0..1] and attr[4..5]; the extra ++i steps over the LF.
    for (size_t i = 0; i <= t.size(); ++i) {
        const bool end = i == t.size() || t[i] == 0;
        if (end || (t[i] == U'\r' && i + 1 < t.size() && t[i + 1] == U'\n')) {
            FAttrs.push_back(attr.substr(start, i - start));
            longest = std::max(longest, int(i - start));
            if (end) break;
            start = i + 2;
            ++i;
        }
    }
    // Sound: the caret and the view reach past column 1024 when a line is longer, so that
    // no text of a long line is out of reach.
    FMaxColumn = std::max(kMaxColumn, longest + 1);
}

// --- positions ----------------------------------------------------------------------------

int TfrxSyntaxMemo::PosToOffset(int x, int y) const {
    int offset = 0;
    for (int i = 1; i < y && i <= FText->GetCount(); ++i) offset += int(LineText(i).size()) + 2;
    return offset + x;
}

TPoint TfrxSyntaxMemo::OffsetToPos(int offset) const {
    const int n = FText->GetCount();
    int line = 1, at = 1;
    for (;;) {
        const int len = int(LineText(line).size());
        if (offset < at + len + 2 || line >= n) return {offset - at + 1, line};
        at += len + 2;
        ++line;
    }
}

void TfrxSyntaxMemo::SetPos(int x, int y) {
    // Any caret move removes the error bar.
    if (!FErrorText.empty()) {
        FErrorText.clear();
        Invalidate();
    }
    x = std::max(1, std::min(x, FMaxColumn));
    y = std::max(1, std::min(y, FText->GetCount()));
    FPos = {x, y};
    // Before the first Resize the window has no size in cells, so no scrolling or caret placing
    // happens.
    if (FWindowSize.X == 0 || FWindowSize.Y == 0) return;
    const int leftCol = FLeftCol, topLine = FTopLine;
    if (FTopLine >= FText->GetCount()) FTopLine = FText->GetCount() - 1;
    // Keeps the caret within columns FLeftCol+1 .. FLeftCol+width. With width 80 and x 100,
    // FLeftCol becomes 20.
    if (x > FLeftCol + FWindowSize.X) FLeftCol = x - FWindowSize.X;
    else if (x <= FLeftCol) FLeftCol = x - 1;
    if (y > FTopLine + FWindowSize.Y) FTopLine = y - FWindowSize.Y;
    else if (y <= FTopLine) FTopLine = y - 1;
    if (leftCol != FLeftCol || topLine != FTopLine) Invalidate();
    PlaceCaret();
    UpdateScrollBars();
}

TPoint TfrxSyntaxMemo::MousePos(int x, int y) const {
    if (FCharWidth == 0 || FCharHeight == 0) return FPos;
    // Converts pixels to a 1-based column and line without clamping; SetPos clamps. With gutter 30
    // and width 8, x 46 gives column 3, and x 25 in the gutter gives column 1 because -5 / 8
    // truncates to 0.
    return {(x - FGutterWidth) / FCharWidth + FLeftCol + 1, y / FCharHeight + FTopLine + 1};
}

// --- view ---------------------------------------------------------------------------------

void TfrxSyntaxMemo::FontMetrics() {
    // Class fonts take the control font's name and size but keep their own colour and style.
    for (TFont* f : {FTextFont.get(), FCommentFont.get(), FKeywordFont.get(), FNumberFont.get(), FStringFont.get()}) {
        f->SetName(GetFont()->GetName());
        f->SetSize(GetFont()->GetSize());
    }
    TFont bold;
    bold.Assign(GetFont());
    // Cells are measured in the bold variant, the style keyword text is drawn in; the line height
    // covers "Wg" plus one pixel.
    bold.SetStyle({fsBold});
    TCanvas* c = Canvas();
    c->Font()->Assign(&bold);
    FCharHeight = c->TextHeight("Wg") + 1;
    FCharWidth = c->TextWidth("W");
    // Decides whether DrawRun writes a run in one call or one character per cell.
    FIsCourier = UpperCase(GetFont()->GetName()).find("COURIER NEW") != std::string::npos;
}

void TfrxSyntaxMemo::Resize() {
    TfrxScrollWin::Resize();
    // Needs the cell size from FontMetrics; the window size counts only whole cells right of the
    // gutter.
    if (FCharWidth == 0 || FCharHeight == 0) return;
    FWindowSize.Y = GetClientHeight() / FCharHeight;
    FWindowSize.X = (GetClientWidth() - FGutterWidth) / FCharWidth;
    SetVertPage(FWindowSize.Y);
    SetHorzPage(FWindowSize.X);
    UpdateScrollBars();
}

void TfrxSyntaxMemo::UpdateScrollBars() {
    // The vertical range counts lines, the horizontal range counts columns up to FMaxColumn; a
    // page step is at least one line.
    LargeChange = std::max(1, FWindowSize.Y);
    SetVertRange(FText->GetCount());
    SetHorzRange(FMaxColumn);
    SetVertPosition(FTopLine);
    SetHorzPosition(FLeftCol);
}

void TfrxSyntaxMemo::OnHScroll(TObject*) {
    // The bar position becomes the number of columns scrolled off to the left.
    FLeftCol = std::min(GetHorzPosition(), FMaxColumn);
    PlaceCaret();
    Invalidate();
}

void TfrxSyntaxMemo::OnVScroll(TObject*) {
    FTopLine = std::min(GetVertPosition(), FText->GetCount());
    PlaceCaret();
    Invalidate();
}

bool TfrxSyntaxMemo::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    if (TfrxScrollWin::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
    if (wheelDelta == 0) return false;
    // Moves one SmallChange per event whatever the delta's size; a positive delta scrolls up.
    SetVertPosition(GetVertPosition() + (wheelDelta > 0 ? -SmallChange : SmallChange));
    return true;
}

void TfrxSyntaxMemo::PlaceCaret() {
    if (Focused()) {
        // A caret column scrolled off to the left is hidden by moving it outside the client area.
        if (FPos.X > FLeftCol) {
            SetCaretPos(FGutterWidth + (FPos.X - FLeftCol - 1) * FCharWidth, (FPos.Y - FTopLine - 1) * FCharHeight);
            ShowCaret(WindowHandle());
        } else {
            SetCaretPos(-100, -100);
        }
    }
    // Fires whether or not the editor has focus.
    if (OnChangePos) OnChangePos(this);
}

void TfrxSyntaxMemo::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_SETFOCUS:
        // The caret is created only after the base class has handled focus, 2 pixels wide and one
        // line high, and destroyed before the base class handles losing focus.
        TfrxScrollWin::Dispatch(m);
        CreateCaret(WindowHandle(), 2, FCharHeight);
        PlaceCaret();
        return;
    case WM_KILLFOCUS:
        DestroyCaret();
        TfrxScrollWin::Dispatch(m);
        return;
    case CM_FONTCHANGED:
        // Re-measures, then recomputes the window size in cells from the new metrics.
        FontMetrics();
        Resize();
        break;
    default: break;
    }
    TfrxScrollWin::Dispatch(m);
}

// --- marks --------------------------------------------------------------------------------

void TfrxSyntaxMemo::SetActiveLine(int value) {
    FActiveLine = value;
    Invalidate();
}

void TfrxSyntaxMemo::SetBreakLine(int value) {
    FBreakLine = value;
    Invalidate();
}

void TfrxSyntaxMemo::SetErrorText(const std::string& value) {
    FErrorText = value;
    Invalidate();
}

void TfrxSyntaxMemo::SetShowGutter(bool value) {
    FShowGutter = value;
    // Resize must follow, because the visible columns exclude the gutter.
    FGutterWidth = value ? 30 : 0;
    Resize();
    Invalidate();
}

int TfrxSyntaxMemo::GetBookmark(int line) const {
    for (int i = 0; i < 10; ++i)
        if (FBookmarks[i] == line) return i;
    return -1;
}

void TfrxSyntaxMemo::AddBookmark(int line, int number) {
    if (number < 0 || number >= 10) return;
    // Several slots may hold the same line; GetBookmark returns the lowest.
    FBookmarks[number] = line;
    Invalidate();
}

void TfrxSyntaxMemo::DeleteBookmark(int number) {
    if (number < 0 || number >= 10) return;
    FBookmarks[number] = -1;
    Invalidate();
}

void TfrxSyntaxMemo::GotoBookmark(int number) {
    if (number < 0 || number > 9 || FBookmarks[number] == -1) return;
    // Bookmarks hold 0-based lines, so +1; column 0 is clamped to 1 by SetPos.
    SetPos(0, FBookmarks[number] + 1);
}

void TfrxSyntaxMemo::CorrectBookmarks(int line, int delta) {
    // Empty slots (-1) lie below any line from 0 on and stay put; a bookmark at 5 moves to 7 when
    // 2 lines are inserted at 3.
    for (int& b : FBookmarks)
        if (b >= line) b += delta;
}

bool TfrxSyntaxMemo::GetRunMark(int line) const {
    // The run mark is the value 1 in the list's object slot for that line.
    return line >= 1 && line <= FText->GetCount() && FText->ObjectsAsInt(line - 1) == 1;
}

void TfrxSyntaxMemo::SetRunMark(int line, bool value) {
    if (line < 1 || line > FText->GetCount()) return;
    // Under the guard, so a change notification from the list would not reset the editor.
    TRollback<bool> own(FOwnChange, true);
    FText->SetObjectsAsInt(line - 1, value ? 1 : 0);
}

// --- painting -----------------------------------------------------------------------------

TFont* TfrxSyntaxMemo::ClassFont(char cls) const {
    switch (cls) {
    case fcComment: return FCommentFont.get();
    case fcKeyword: return FKeywordFont.get();
    case fcNumber: return FNumberFont.get();
    case fcString: return FStringFont.get();
    case fcText: return FTextFont.get();
    default: return nullptr;  // a control character: the run before it decides
    }
}

void TfrxSyntaxMemo::DrawRun(TCanvas* c, const std::u32string& text, int& x, int y, char attr, bool selected) {
    // A control character's run keeps the canvas font left by the run before it.
    if (TFont* f = ClassFont(attr)) c->Font()->Assign(f);
    c->Font()->SetCharset(GetFont()->GetCharset());
    c->Brush()->SetColor(GetColor());
    // Selected runs override both the cell background and the text colour.
    if (selected) {
        c->Brush()->SetColor(FSelBkColor);
        c->Font()->SetColor(FSelFontColor);
    }
    const int n = int(text.size());
    c->Brush()->SetStyle(bsSolid);
    // The background is filled cell by cell for n cells before the text is drawn with a clear
    // brush.
    c->FillRect(Rect(x, y, x + n * FCharWidth, y + FCharHeight));
    c->Brush()->SetStyle(bsClear);
    if (FIsCourier) {
        c->TextOut(x, y, U32ToUtf8(text));
    } else {
        // Each visible character is drawn in its own cell, so a glyph wider or narrower than W
        // cannot shift later columns.
        for (int k = 0; k < n; ++k)
            if (text[size_t(k)] > U' ') c->TextOut(x + k * FCharWidth, y, U32ToUtf8(text.substr(size_t(k), 1)));
    }
    c->Brush()->SetStyle(bsSolid);
    x += n * FCharWidth;
}

void TfrxSyntaxMemo::PaintGutterMarks(TCanvas* c, int line, int y) {
    // Gutter lines are 1-based and bookmarks 0-based, hence line - 1.
    const int bookmark = GetBookmark(line - 1);
    if (bookmark != -1) {
        c->Pen()->SetColor(clBlack);
        c->Brush()->SetColor(clBlack);
        c->Rectangle(13, y + 3, 23, y + 14);
        c->Brush()->SetColor(clGreen);
        c->Rectangle(12, y + 4, 22, y + 15);
        c->Font()->SetName("Tahoma");
        c->Font()->SetColor(clWhite);
        c->Font()->SetStyle({fsBold});
        c->Font()->SetSize(7);
        c->Brush()->SetStyle(bsClear);
        c->TextOut(14, y + 4, std::to_string(bookmark));
        c->Brush()->SetStyle(bsSolid);
    }
    if (GetRunMark(line)) {
        c->Pen()->SetColor(clBlack);
        c->Brush()->SetColor(clBlue);
        c->Ellipse(4, y + 7, 8, y + 11);
        c->SetPixel(5, y + 7, clAqua);
        c->SetPixel(4, y + 8, clAqua);
    }
    // Drawn last, so the breakpoint circle covers a run mark on the same line.
    if (line == FBreakLine) {
        c->Pen()->SetColor(clRed);
        c->Brush()->SetColor(clRed);
        c->Ellipse(2, y + 4, 13, y + 15);
    }
}

void TfrxSyntaxMemo::Paint() {
    TfrxScrollWin::Paint();
    TCanvas* c = Canvas();
    const int height = GetHeight();
    if (FGutterWidth > 0) {
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(Rect(0, 0, FGutterWidth - 2, height));
        c->Pen()->SetColor(clBtnHighlight);
        c->MoveTo(FGutterWidth - 4, 0);
        c->LineTo(FGutterWidth - 4, height + 1);
    }
    if (!FClassifying) {
        TPoint selFrom{0, 0}, selTo{0, 0};
        if (HasSelection()) SortedSelection(selFrom, selTo);
        // Puts the line in the high 32 bits and the column in the low bits, so one comparison
        // orders line first: (5, 2) comes before (1, 3). The selection is half-open, excluding
        // `to`.
        auto order = [](int x, int y) { return (int64_t(y) << 32) | int64_t(uint32_t(x)); };
        const int64_t from = order(selFrom.X, selFrom.Y), to = order(selTo.X, selTo.Y);
        auto selectedAt = [&](int x, int y) {
            const int64_t p = order(x, y);
            return HasSelection() && p >= from && p < to;
        };
        const int visibleLines = std::max(FWindowSize.Y, 1);
        // Draws one line past the visible count to cover a partly visible bottom row.
        for (int line = FTopLine + 1; line <= FText->GetCount() && line <= FTopLine + visibleLines + 1; ++line) {
            const int y = (line - FTopLine - 1) * FCharHeight;
            const std::u32string text = LineText(line);
            const int len = int(text.size());
            const bool active = line == FActiveLine;
            int x = FGutterWidth;
            int runStart = FLeftCol + 1;
            char lastAttr = char(fcText);
            bool lastSel = active;
            // One column past the visible width, but never past the line's end.
            const int lastColumn = std::min(FLeftCol + std::max(FWindowSize.X, 1) + 1, len);
            for (int col = FLeftCol + 1; col <= lastColumn; ++col) {
                const char attr = char(CharClass(col, line));
                const bool sel = active || selectedAt(col, line);
                // A run is drawn when its class or selection state changes; the active line is
                // drawn wholly in selection colours.
                if (col > runStart && (attr != lastAttr || sel != lastSel)) {
                    DrawRun(c, text.substr(size_t(runStart - 1), size_t(col - runStart)), x, y, lastAttr, lastSel);
                    runStart = col;
                }
                lastAttr = attr;
                lastSel = sel;
            }
            if (runStart <= len) {
                const size_t count = std::min<size_t>(size_t(len - runStart + 1), size_t(FMaxColumn));
                DrawRun(c, text.substr(size_t(runStart - 1), count), x, y, lastAttr, lastSel);
            }
            // Fills the rest of the row with selection-coloured blanks for the active line or when
            // column 1 of the line is selected. With width 80, length 10 and no scroll, 73 blanks
            // reach past the right edge.
            if (selectedAt(1, line) || active) {
                const int blanks = FWindowSize.X - len - FLeftCol + 3;
                if (blanks > 0) DrawRun(c, std::u32string(size_t(blanks), U' '), x, y, lastAttr, true);
            }
            if (FShowGutter) PaintGutterMarks(c, line, y);
        }
    }
    // The error bar is a maroon strip at the bottom of the client area, drawn over the text.
    if (!FErrorText.empty()) {
        c->Font()->SetName("Tahoma");
        c->Font()->SetSize(8);
        c->Font()->SetStyle({fsBold});
        c->Font()->SetColor(clWhite);
        const int h = c->TextHeight("|");
        const int ch = GetClientHeight();
        c->Brush()->SetColor(clMaroon);
        c->FillRect(Rect(0, ch - h - 6, GetClientWidth(), ch));
        c->Brush()->SetStyle(bsClear);
        c->TextOut(6, ch - h - 5, FErrorText);
        c->Brush()->SetStyle(bsSolid);
    }
}

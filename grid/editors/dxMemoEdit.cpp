/*
 * Implements a multi-line in-place editor whose line list reads and edits the text control one
 * line at a time through edit messages: it finds a line's start and length, selects that range and
 * replaces the selection. Setting the whole text compares both texts with line breaks turned into
 * single CRs, and change notifications are off while it runs. The scroll-bar, word-wrap and
 * hide-scroll-bar setters recreate the window so that CreateParams and CreateWnd apply the new
 * styles. Key handling keeps Enter, Tab and movement keys in the editor, depending on
 * FWantReturns, FWantTabs and whether all the text is selected.
 */
#include "grid/editors/dxMemoEdit.h"

#include "platform/gui/TextControl.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

KAROMIL_IMPLEMENT_CLASS(TdxInplaceMemoEdit, TdxInplaceTextEdit)

const TdxInplaceMemoEditClass& dxInplaceMemoEditClass() {
    // Function-local static: built once on the first call and shared by every caller.
    static const TdxInplaceMemoEditClass instance;
    return instance;
}

// --- lines --------------------------------------------------------------------------------------

namespace {
// Breaks as the window keeps them: one CR each.
std::string CrBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // A CRLF pair keeps only its LF, which the next step turns into CR; a lone CR stays as it is.
    // For example, "a\r\nb\nc" becomes "a\rb\rc".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i] == '\n' ? '\r' : text[i];
    }
    return out;
}
}  // namespace

int TdxMemoStrings::GetCount() const {
    // Without a text control there are no lines.
    if (!FMemo->TextControl()) return 0;
    int count = int(FMemo->Perform(EM_GETLINECOUNT));
    if (count > 0) {
        const int lastStart = int(FMemo->Perform(EM_LINEINDEX, WPARAM(count - 1)));
        // The control also counts an empty last line, as after a trailing break or for empty text.
        // That line is left out, so "a\rb\r" counts 2 and empty text counts 0.
        if (lastStart < 0 || FMemo->Perform(EM_LINELENGTH, WPARAM(lastStart)) == 0) --count;
    }
    return count;
}

std::string TdxMemoStrings::Get(int index) const {
    // Sound: the whole line; a fixed buffer (4096 characters) would cut long lines, and every
    // copy or Assign through Lines would lose text silently.
    std::string line;
    // Without a text control the result is the empty string.
    if (FMemo->TextControl()) FMemo->Perform(EM_GETLINE, WPARAM(index), LPARAM(&line));
    return line;
}

void TdxMemoStrings::Put(int index, const std::string& s) {
    if (!FMemo->TextControl()) return;
    const int start = int(FMemo->Perform(EM_LINEINDEX, WPARAM(index)));
    // A negative start means the index is past the last line, and nothing changes.
    if (start < 0) return;
    const int length = int(FMemo->Perform(EM_LINELENGTH, WPARAM(start)));
    // The range covers only the line's characters, so its break stays and only the content is
    // replaced.
    FMemo->Perform(EM_SETSEL, WPARAM(start), LPARAM(start + length));
    FMemo->Perform(EM_REPLACESEL, 0, LPARAM(s.c_str()));
}

void TdxMemoStrings::Insert(int index, const std::string& s) {
    if (!FMemo->TextControl() || index < 0) return;
    int start = int(FMemo->Perform(EM_LINEINDEX, WPARAM(index)));
    std::string text;
    // For an existing line, the new text and a CR go in at that line's start, which pushes the
    // line down.
    if (start >= 0) {
        text = s + "\r";
    } else {
        // Past the last line, the text is appended at the end of the previous line behind a
        // leading CR. If that line does not exist or is empty, nothing is inserted.
        start = int(FMemo->Perform(EM_LINEINDEX, WPARAM(index - 1)));
        if (start < 0) return;
        const int length = int(FMemo->Perform(EM_LINELENGTH, WPARAM(start)));
        if (length == 0) return;
        start += length;
        text = "\r" + s;
    }
    FMemo->Perform(EM_SETSEL, WPARAM(start), LPARAM(start));
    FMemo->Perform(EM_REPLACESEL, 0, LPARAM(text.c_str()));
}

void TdxMemoStrings::Delete(int index) {
    if (!FMemo->TextControl()) return;
    const int start = int(FMemo->Perform(EM_LINEINDEX, WPARAM(index)));
    if (start < 0) return;
    // The range runs to the next line's start so that the line's break goes too; for the last line
    // it runs to the end of the text.
    int stop = int(FMemo->Perform(EM_LINEINDEX, WPARAM(index + 1)));
    if (stop < 0) stop = int(FMemo->Perform(EM_GETTEXTLENGTHEX));
    FMemo->Perform(EM_SETSEL, WPARAM(start), LPARAM(stop));
    FMemo->Perform(EM_REPLACESEL, 0, LPARAM(""));
}

void TdxMemoStrings::Clear() { FMemo->SetText(""); }

std::string TdxMemoStrings::GetTextStr() const { return FMemo->GetText(); }

void TdxMemoStrings::SetTextStr(const std::string& text) {
    const uint32_t mask = FMemo->TextControl() ? uint32_t(FMemo->Perform(EM_GETEVENTMASK)) : 0;
    // ENM_CHANGE is masked out, so replacing the text raises no change notifications from the
    // control.
    if (FMemo->TextControl()) FMemo->Perform(EM_SETEVENTMASK, 0, LPARAM(mask & ~ENM_CHANGE));
    // Restores the saved mask on every exit, the early return included.
    auto restore = OnScopeExit([&] {
        if (FMemo->TextControl()) FMemo->Perform(EM_SETEVENTMASK, 0, LPARAM(mask));
    });
    const std::string cr = CrBreaks(text);
    // If the texts are equal after normalizing, the control's text is left untouched.
    if (cr == CrBreaks(FMemo->GetText())) return;
    FMemo->SetText(cr);
}

void TdxMemoStrings::SetUpdateState(bool updating) {
    // Does nothing while the editor is not showing.
    if (!FMemo->Showing()) return;
    FMemo->Perform(WM_SETREDRAW, WPARAM(!updating));
    // When the update ends, redraw is on again, then one refresh and one CM_TEXTCHANGED cover all
    // the batched changes.
    if (!updating) {
        FMemo->Refresh();
        FMemo->Perform(CM_TEXTCHANGED);
    }
}

// --- editor -------------------------------------------------------------------------------------

TdxInplaceMemoEdit::TdxInplaceMemoEdit(TComponent* owner, const TdxInplaceEditClass& editClass)
    : TdxInplaceTextEdit(owner, editClass), FLines(std::make_unique<TdxMemoStrings>(this)) {
    SetBounds(GetLeft(), GetTop(), 185, 89);
    SetAutoSize(false);
    SetSelectionBar(true);
    // Outside a cell the text is not selected on entry.
    if (!IsInplace()) SetAutoSelect(false);
}

TdxInplaceMemoEdit::~TdxInplaceMemoEdit() = default;

void TdxInplaceMemoEdit::SetHideScrollBars(bool value) {
    if (value == FHideScrollBars) return;
    FHideScrollBars = value;
    // These styles take effect only when the window is created, so an existing window is rebuilt;
    // without a handle, the next creation picks them up.
    if (HandleAllocated()) RecreateWnd();
}

void TdxInplaceMemoEdit::SetScrollBars(TScrollStyle value) {
    if (value == FScrollBars) return;
    FScrollBars = value;
    if (HandleAllocated()) RecreateWnd();
}

void TdxInplaceMemoEdit::SetWordWrap(bool value) {
    if (value == FWordWrap) return;
    FWordWrap = value;
    if (HandleAllocated()) RecreateWnd();
}

std::unique_ptr<TdxEditViewData> TdxInplaceMemoEdit::CreateViewData(bool forPaint) {
    auto vd = inherited::CreateViewData(forPaint);
    vd->TextLayout = 3;  // several lines, wrapped, from the top
    return vd;
}

void TdxInplaceMemoEdit::SelectAll() {
    inherited::SelectAll();
    // In a cell the text shows from its first line again; the selection keeps its caret at the
    // end (scrolling to the caret would show the last line instead).
    if (IsInplace() && TextControl()) Perform(EM_LINESCROLL, 0, -Perform(EM_GETFIRSTVISIBLELINE));
}

void TdxInplaceMemoEdit::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    params.Style |= ES_MULTILINE;
    // Without ES_AUTOHSCROLL a multi-line edit control wraps lines at its width instead of
    // scrolling sideways.
    if (FWordWrap) params.Style &= ~uint32_t(ES_AUTOHSCROLL);
    // ES_DISABLENOSCROLL keeps the scroll bars visible but disabled when there is nothing to
    // scroll.
    if (!FHideScrollBars) params.Style |= ES_DISABLENOSCROLL;
}

void TdxInplaceMemoEdit::CreateWnd() {
    // The scroll bars are the text control's own, not the window's (which would be a second pair).
    uint32_t bars = 0;
    // ssBoth sets both bits, and any other style sets neither; the bars are set before the
    // inherited call creates the window.
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) bars |= WS_HSCROLL;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) bars |= WS_VSCROLL;
    Control().SetScrollBars(bars);
    inherited::CreateWnd();
}

void TdxInplaceMemoEdit::Loaded() {
    inherited::Loaded();
    // Text loaded from stored properties does not count as a user change.
    SetModified(false);
}

void TdxInplaceMemoEdit::KeyDown(WORD& key, TShiftState shift) {
    const bool modifiers = shift.Contains(ssShift) || shift.Contains(ssCtrl) || shift.Contains(ssAlt);
    // Enter without Ctrl becomes a CR typed into the text when it may be modified, and it is
    // always consumed; Ctrl+Enter goes on to the base.
    if (key == VK_RETURN && IsTextEditable() && !shift.Contains(ssCtrl)) {
        if (CanModify()) Perform(WM_CHAR, WPARAM('\r'));
        key = 0;
        return;
    }
    const bool moveKey = key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN;
    const bool allSelected = GetSelStart() == 0 && GetSelLength() == GetTextLength();
    // A movement key stays here unless all the text is selected and no modifier is held. For
    // example, plain Down with everything selected reaches the base, while Shift+Down does not.
    if ((moveKey && (!allSelected || modifiers)) || (key == VK_TAB && FWantTabs)) {
        // The key stays in the editor: the host only hears of it.
        if (TCustomdxContainer* c = GetContainer()) c->EditorKeyDown(key, shift);
        // The container may clear the key; the control's own handling then does not run.
        if (key != 0) TWinControl::KeyDown(key, shift);
        return;
    }
    inherited::KeyDown(key, shift);
}

void TdxInplaceMemoEdit::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_KEYDOWN:
        // With FWantReturns off, plain Enter goes to the parent as a key press and never reaches
        // the control.
        if (!FWantReturns && m.WParam == VK_RETURN && !(IsCtrlDown())) {
            if (TWinControl* parent = GetParent()) parent->Perform(WM_KEYDOWN, m.WParam, m.LParam);
            return;
        }
        break;
    case WM_GETDLGCODE:
        inherited::Dispatch(m);
        if (FWantTabs) m.Result |= DLGC_WANTTAB;
        // Clearing DLGC_WANTALLKEYS leaves Enter to the dialog or host.
        if (!FWantReturns) m.Result &= ~LRESULT(DLGC_WANTALLKEYS);
        return;
    default: break;
    }
    inherited::Dispatch(m);
}

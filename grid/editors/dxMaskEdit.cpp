/*
 * Implements a masked text editor for the grid. While an edit mask is set, the window text always
 * shows every mask position, with literals and blank characters included, and typing overwrites
 * one position at a time instead of inserting. Keys, typed characters, clipboard messages and
 * mouse releases are intercepted and turned into same-length EM_SETSEL/EM_REPLACESEL replacements.
 * NextEditable, PrevEditable and PlaceCaret keep the caret on editable positions, and FCaretPos
 * records which end of the selection holds the caret. GetText strips the shown text down to a
 * value and SetText formats a value back into it; both depend on the FEditMask, FMasked,
 * FPositionCount, FBlankChar and FMaskSave that InternalSetEditMask derives. With an empty mask,
 * most operations defer to the text-editor base.
 */
#include "grid/editors/dxMaskEdit.h"

#include <algorithm>

#include "grid/editors/dxMask.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Shell.h"
#include "platform/gui/TextControl.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

KAROMIL_IMPLEMENT_CLASS(TdxInplaceMaskEdit, TdxInplaceTextEdit)

const char* const dxSMaskInvalidInput = "Invalid input value.  Use escape key to abandon changes";

// A function-local static, so one class-operations object is built on first use and shared by
// every mask editor.
const TdxInplaceMaskEditClass& dxInplaceMaskEditClass() {
    static const TdxInplaceMaskEditClass instance;
    return instance;
}

TdxInplaceMaskEdit::TdxInplaceMaskEdit(TComponent* owner, const TdxInplaceEditClass& editClass)
    : TdxInplaceTextEdit(owner, editClass) {}

// Both convert to UTF-32, so an index counts characters rather than UTF-8 bytes and lines up with
// mask positions.
std::u32string TdxInplaceMaskEdit::Mask() const { return Utf8ToU32(FEditMask); }
std::u32string TdxInplaceMaskEdit::Shown() const { return Utf8ToU32(TControl::GetText()); }
bool TdxInplaceMaskEdit::IsLiteralPos(int offset) const { return dxMaskIsLiteralAt(Mask(), offset); }

// --- mask ---------------------------------------------------------------------------------------

void TdxInplaceMaskEdit::SetEditMask(const std::string& value) {
    // Marks the mask as explicitly set, so RefreshDefaults no longer replaces it with the kind's
    // default mask.
    SetStoredValues(GetStoredValues() | dxsvEditMask);
    InternalSetEditMask(value);
}

void TdxInplaceMaskEdit::InternalSetEditMask(const std::string& value) {
    // Setting the same mask again leaves the text and the caret untouched.
    if (value == FEditMask) return;
    const TComponentState state = GetComponentState();
    if (state.Contains(csDesigning) && !value.empty() && !state.Contains(csLoading)) TControl::SetText("");
    int selStart = 0, selStop = 0;
    // The selection start is read before the text is rebuilt, so the caret can go back there
    // afterwards.
    if (TextControl()) GetSel(selStart, selStop);
    // The value of the old mask: literals out, blanks at its open end trimmed.
    const std::u32string oldMask = Mask(), shown = Shown();
    // The old blank is kept because FBlankChar is overwritten below, and the old blanks still have
    // to be recognised in the old text.
    const char32_t oldBlank = FBlankChar;
    std::u32string plain;
    if (FMasked) {
        for (int i = 0; i < int(shown.size()); ++i)
            if (!dxMaskIsLiteralAt(oldMask, i)) plain += shown[size_t(i)];
        // With blank '_', "12__" trims to "12", and a reversed "__12" also trims to "12". If the
        // value is all blanks, both branches erase everything, because npos+1 wraps to 0 and the
        // min with size covers the reverse case.
        if (dxMaskDirectivesAt(oldMask, 1) & mdReverse)
            plain.erase(0, std::min(plain.size(), plain.find_first_not_of(oldBlank)));
        else plain.erase(plain.find_last_not_of(oldBlank) + 1);
    } else {
        plain = shown;
    }
    FEditMask = value;
    const std::u32string mask = Mask();
    FPositionCount = dxMaskPositionCount(mask);
    FMaskSave = dxMaskSavesLiterals(mask);
    FBlankChar = dxMaskBlankChar(mask);
    const bool wasMasked = FMasked;
    FMasked = !FEditMask.empty();
    // Only text that was masked can contain the old blank. Those blanks become the new blank, or
    // spaces once the mask is removed.
    if (wasMasked) std::replace(plain.begin(), plain.end(), oldBlank, FMasked ? FBlankChar : U' ');
    TControl::SetText(U32ToUtf8(FMasked ? dxMaskFormatValue(mask, plain, FBlankChar) : plain));
    // The length limit is cleared first, so an unmasked editor never inherits the position count
    // of an older mask.
    SetWindowMaxLength(0);
    if (FMasked && FPositionCount > 0) SetWindowMaxLength(FPositionCount);
    // The caret goes back to where the selection started before the change, but only for a focused
    // editor at run time.
    if (TextControl() && Focused() && !state.Contains(csDesigning)) PlaceCaret(selStart);
    if (HandleAllocated()) RecreateWnd();
}

void TdxInplaceMaskEdit::InternalSetMaxLength(int value) {
    // A masked editor ignores the requested length: with 10 positions, asking for 4 still gives
    // 10.
    inherited::InternalSetMaxLength(FMasked ? FPositionCount : value);
}

int TdxInplaceMaskEdit::GetDefaultMaxLength() { return FMasked ? FPositionCount : inherited::GetDefaultMaxLength(); }

bool TdxInplaceMaskEdit::UseOleCallback() { return inherited::UseOleCallback() || FMasked; }

void TdxInplaceMaskEdit::RefreshDefaults() {
    inherited::RefreshDefaults();
    // Only a mask that was not set explicitly follows the kind's default.
    if (!(GetStoredValues() & dxsvEditMask)) {
        std::string mask;
        GetDefaultEditMask(mask);
        InternalSetEditMask(mask);
    }
}

// --- texts --------------------------------------------------------------------------------------

void TdxInplaceMaskEdit::GetText(std::string& s) const {
    if (!FMasked) {
        s = TControl::GetText();
        return;
    }
    // Example: shown "12/3_/____" with literals at positions 2 and 5 and blank '_' yields
    // "123_____", which trims to "123". When the mask saves literals, "123" is then formatted
    // again with spaces as the blank.
    const std::u32string mask = Mask(), shown = Shown();
    std::u32string value;
    for (int i = 0; i < int(shown.size()); ++i)
        if (!dxMaskIsLiteralAt(mask, i)) value += shown[size_t(i)];
    const bool reverse = dxMaskDirectivesAt(mask, 1) & mdReverse;
    if (reverse) value.erase(0, std::min(value.size(), value.find_first_not_of(FBlankChar)));
    else value.erase(value.find_last_not_of(FBlankChar) + 1);
    // Blanks left inside the value become spaces, so the blank character never reaches callers.
    if (FBlankChar != U' ') std::replace(value.begin(), value.end(), FBlankChar, U' ');
    if (FMaskSave) value = dxMaskFormatValue(mask, value, U' ');
    s = U32ToUtf8(value);
}

void TdxInplaceMaskEdit::SetText(const std::string& v) {
    if (!FMasked) {
        TControl::SetText(v);
        return;
    }
    const std::u32string mask = Mask(), value = Utf8ToU32(v);
    // When literals are saved, the value already carries them and is fitted to the mask. Otherwise
    // the bare value is formatted into the mask.
    const std::u32string shown = FMaskSave ? dxMaskFitValue(mask, value, FBlankChar)
                                           : dxMaskFormatValue(mask, value, FBlankChar);
    // An unchanged result skips rewriting the control, so the caret stays where it is.
    if (shown == Shown()) return;
    TControl::SetText(U32ToUtf8(shown));
    if (TextControl()) {
        int selStart = 0, selStop = 0;
        GetSel(selStart, selStop);
        // If the rewrite leaves the caret on a literal, it moves to the next editable position, or
        // to 0 when none follows.
        if (IsLiteralPos(selStart)) PlaceCaret(std::max(0, NextEditable(selStart)));
    }
}

int TdxInplaceMaskEdit::GetValueLength() const {
    std::string s;
    GetText(s);
    // The length of the value without literals and trimmed blanks, counted in characters.
    return int(Utf8Length(s));
}

void TdxInplaceMaskEdit::GetDisplayText(std::string& text) {
    if (FIgnoreMaskBlank) {
        text = TControl::GetText();
    } else if (FMasked) {
        // A text equal to the empty mask displays as an empty string, so an untouched cell shows
        // no literals or blanks.
        const std::u32string blankText = dxMaskFormatValue(Mask(), U"", FBlankChar);
        if (Shown() == blankText) text.clear();
        else GetText(text);
    } else {
        text = TControl::GetText();
    }
}

void TdxInplaceMaskEdit::GetEditValue(Variant& value) {
    std::string s;
    GetText(s);
    value = Variant(s);
}

void TdxInplaceMaskEdit::SetEditValue(const Variant& value) {
    if (!FMasked) {
        inherited::SetEditValue(value);
        return;
    }
    {
        const bool was = Assigning();
        // The scope guard restores the previous Assigning flag even if SetText throws.
        SetAssigning(true);
        auto restore = OnScopeExit([&] { SetAssigning(was); });
        SetText(VarIsNull(value) ? std::string() : VarToStr(value));
    }
    // Emptied after loading, so undo cannot step back past the loaded value.
    EmptyUndoBuffer();
}

// An unmodified editor can always close; only a modified one asks the base.
bool TdxInplaceMaskEdit::IsCloseEditorDisabled() { return GetModified() ? inherited::IsCloseEditorDisabled() : false; }

// --- selection and caret ------------------------------------------------------------------------

void TdxInplaceMaskEdit::GetSel(int& selStart, int& selStop) {
    CHARRANGE r;
    if (TextControl()) Perform(EM_EXGETSEL, 0, LPARAM(&r));
    selStart = r.cpMin;
    selStop = r.cpMax;
}

// EM_SETSEL with the start above the end puts the caret at the start. The second call therefore
// keeps the same selection but moves the caret to its start.
void TdxInplaceMaskEdit::SetSelection(int start, int stop, bool caretAtStart) {
    Perform(EM_SETSEL, WPARAM(start), LPARAM(stop));
    if (caretAtStart) Perform(EM_SETSEL, WPARAM(stop), LPARAM(start));
}

// Example with 8 positions: pos 3 selects [3,4) with the caret at 3, while pos 8 or more gives an
// empty selection at 8. A negative pos becomes 0.
void TdxInplaceMaskEdit::PlaceCaret(int pos) {
    if (!TextControl()) return;
    const int length = int(Shown().size());
    if (!FMasked) {
        pos = std::clamp(pos, 0, length);
        Perform(EM_SETSEL, WPARAM(pos), LPARAM(pos));
        FCaretPos = pos;
        return;
    }
    if (pos < 0) pos = 0;
    int selEnd = pos;
    if (pos + 1 <= length) selEnd = pos + 1;
    if (pos >= FPositionCount) pos = selEnd = FPositionCount;
    // The character at pos shows selected with the caret on its left: the look of overwriting.
    Perform(EM_SETSEL, WPARAM(selEnd), LPARAM(pos));
    // FCaretPos records the caret end of the selection for LeftRight, Home/End and mouse handling.
    FCaretPos = pos;
}

void TdxInplaceMaskEdit::FixCaret() {
    if (!TextControl() || !FMasked) return;
    int selStart = 0, selStop = 0;
    GetSel(selStart, selStop);
    // Only an empty selection is widened to the one-character overwrite look; a wider selection
    // stays as it is.
    if (selStart == selStop) PlaceCaret(selStart);
}

// Returns -1 when no editable position lies at or after p, below FPositionCount. With literals at
// 2 and 5, NextEditable(2) is 3.
int TdxInplaceMaskEdit::NextEditable(int p) const {
    const std::u32string mask = Mask();
    for (int q = std::max(0, p); q < FPositionCount; ++q)
        if (!dxMaskIsLiteralAt(mask, q)) return q;
    return -1;
}

int TdxInplaceMaskEdit::PrevEditable(int p) const {
    const std::u32string mask = Mask();
    for (int q = std::min(p, FPositionCount - 1); q >= 0; --q)
        if (!dxMaskIsLiteralAt(mask, q)) return q;
    // When no editable position lies before p, the result falls back forward and can be p itself
    // or greater. DeleteKey relies on this: with a literal at 0, Backspace at 1 gets 1 back and
    // does nothing.
    return NextEditable(std::max(0, p));
}

int TdxInplaceMaskEdit::StepCaret(int p, int n) const {
    // Returns the first editable position at or after p+n, or p when there is none.
    const int next = NextEditable(p + n);
    return next < 0 ? p : next;
}

// --- editing ------------------------------------------------------------------------------------

void TdxInplaceMaskEdit::ReplaceShown(const std::u32string& shown) {
    const std::string text = U32ToUtf8(shown);
    // The whole text is replaced in a single undoable EM_REPLACESEL, which then counts as a
    // modification.
    Perform(EM_SETSEL, 0, LPARAM(-1));
    Perform(EM_REPLACESEL, 1, LPARAM(text.c_str()));
    SetModified(true);
}

void TdxInplaceMaskEdit::BlankRange(int from, int to) {
    if (from >= to) return;
    const std::u32string mask = Mask(), shown = Shown();
    std::u32string part;
    // Literal positions keep their characters and the others become blank. Over "12/3", the range
    // [1,4) gives "_/_". The replacement is as long as the selection, which is the rule Dispatch
    // enforces for EM_REPLACESEL.
    for (int i = from; i < to && i < int(shown.size()); ++i)
        part += dxMaskIsLiteralAt(mask, i) ? shown[size_t(i)] : FBlankChar;
    const std::string text = U32ToUtf8(part);
    Perform(EM_SETSEL, WPARAM(from), LPARAM(from + int(part.size())));
    Perform(EM_REPLACESEL, 1, LPARAM(text.c_str()));
}

void TdxInplaceMaskEdit::DeleteKey(bool backspace) {
    if (!IsTextEditable()) return;
    int selStart = 0, selStop = 0;
    GetSel(selStart, selStop);
    // With Backspace and at most one selected character, the target becomes the previous editable
    // position.
    if (selStop - selStart <= 1 && backspace) {
        const int p = PrevEditable(selStart - 1);
        if (p < 0 || p == selStart) return;
        selStart = p;
        selStop = p + 1;
    }
    if (selStart == selStop) return;
    const bool one = selStop - selStart == 1;
    BlankRange(selStart, selStop);
    // A single blanked position keeps the caret there; a wider one sends it to the first editable
    // position from the start.
    if (one) PlaceCaret(selStart);
    else PlaceCaret(std::max(0, NextEditable(selStart)));
}

void TdxInplaceMaskEdit::CharInput(char32_t ch) {
    // This character restores the saved text through ResetEditText.
    if (ch == 27) {
        ResetEditText();
        return;
    }
    if (ch == 13) {
        // Validates only when there is no container; in place, it is just swallowed.
        if (!GetContainer()) ValidateEdit();
        return;
    }
    if (!CanModify() || !IsTextEditable() || ch == 8) return;
    const std::u32string mask = Mask();
    int selStart = 0, selStop = 0;
    GetSel(selStart, selStop);
    // A wider selection is blanked first, then the character goes to the first editable position
    // from the old start.
    if (selStop - selStart > 1) {
        BlankRange(selStart, selStop);
        PlaceCaret(std::max(0, NextEditable(selStart)));
        GetSel(selStart, selStop);
    }
    const int index = dxTextPosToMaskIndex(mask, selStart);
    // A text position with no mask index is refused with a beep.
    if (index < 0) {
        MessageBeep(0);
        return;
    }
    char32_t c = ch;
    // On a literal position, the literal itself is written and the caret moves on, whatever was
    // typed.
    if (dxMaskIsLiteralAt(mask, selStart)) {
        c = dxMaskLiteralChar(mask, index);
    } else if (!dxMaskAcceptChar(mask, index, c)) {
        // Typing the next literal jumps past it, as a user filling a field short expects.
        for (int q = selStart + 1; q < FPositionCount; ++q) {
            if (!dxMaskIsLiteralAt(mask, q)) continue;
            if (dxMaskLiteralChar(mask, dxTextPosToMaskIndex(mask, q)) == ch) {
                const int next = NextEditable(q + 1);
                PlaceCaret(next < 0 ? FPositionCount : next);
                return;
            }
            break;
        }
        MessageBeep(0);
        return;
    }
    const std::string text = U32ToUtf8(std::u32string(1, c));
    // A one-character replacement, so the shown length stays the same.
    Perform(EM_SETSEL, WPARAM(selStart), LPARAM(selStart + 1));
    Perform(EM_REPLACESEL, 1, LPARAM(text.c_str()));
    const int next = NextEditable(selStart + 1);
    PlaceCaret(next < 0 ? FPositionCount : next);
}

void TdxInplaceMaskEdit::MaskedClear() {
    // Sound: only the selection is blanked, as Delete does; blanking the whole text for a
    // partial selection destroyed the rest of the value (two digits of a date cut, the date gone).
    if (!GetModified()) SaveEscapeText();
    int selStart = 0, selStop = 0;
    GetSel(selStart, selStop);
    BlankRange(selStart, selStop);
    // Marked here because BlankRange does not mark the editor modified.
    SetModified(true);
    PlaceCaret(std::max(0, NextEditable(selStart)));
}

void TdxInplaceMaskEdit::MaskedPaste() {
    if (!IsTextEditable()) return;
    const std::u32string pasted = Utf8ToU32(Clipboard()->GetAsText());
    if (!GetModified()) SaveEscapeText();
    const std::u32string mask = Mask();
    int selStart = 0, selStop = 0;
    GetSel(selStart, selStop);
    std::u32string shown = Shown();
    // Editable positions in the selection are blanked first; literals stay.
    for (int i = selStart; i < selStop && i < int(shown.size()); ++i)
        if (!dxMaskIsLiteralAt(mask, i)) shown[size_t(i)] = FBlankChar;
    int pos = selStart;
    // Example with "__/__" and the caret at 0: pasting "1234" fills 0 and 1, passes the literal at
    // 2 without using '3', then fills 3 and 4. Pasting "12/34" gives the same result, with '/'
    // consumed. A refused character still takes a position as a blank, and characters beyond
    // FPositionCount are dropped.
    for (size_t k = 0; k < pasted.size() && pos < FPositionCount;) {
        const int index = dxTextPosToMaskIndex(mask, pos);
        if (dxMaskIsLiteralAt(mask, pos)) {
            // A literal the character does not match is put in, and the character tries the next position.
            if (pasted[k] == dxMaskLiteralChar(mask, index)) ++k;
            ++pos;
            continue;
        }
        char32_t c = pasted[k++];
        shown[size_t(pos++)] = dxMaskAcceptChar(mask, index, c) ? c : FBlankChar;
    }
    // The text is padded with blanks or cut to exactly the position count.
    shown.resize(size_t(FPositionCount), FBlankChar);
    ReplaceShown(shown);
    PlaceCaret(std::min(pos, FPositionCount));
    // A paste that leaves a required position blank raises from here.
    ValidateEdit();
}

// --- validation ---------------------------------------------------------------------------------

void TdxInplaceMaskEdit::ValidateEdit() {
    if (!FMasked) {
        inherited::ValidateEdit();
        return;
    }
    if (GetModified()) {
        const std::u32string mask = Mask(), shown = Shown();
        int offending = -1;
        for (int i = 0; i < int(shown.size()) && offending < 0; ++i) {
            const int index = dxTextPosToMaskIndex(mask, i);
            // Only positions the mask marks as required are checked.
            if (index < 0 || !dxMaskIsRequiredAt(mask, index)) continue;
            const char32_t c = shown[size_t(i)];
            // A blank fails unless FIgnoreMaskBlank is set, and a space fails unless the mask
            // character before that index is 'C'.
            if ((c == FBlankChar && !FIgnoreMaskBlank) || (c == U' ' && mask[size_t(index - 1)] != U'C')) offending = i;
        }
        if (offending >= 0) {
            // Sound: a host closing the editor (row change, click elsewhere) is refused like any
            // other leave; resetting here threw the user's edit away and reported success.
            if (!GetComponentState().Contains(csDesigning)) {
                // FReEnter makes the CM_ENTER caused by SetFocus skip select-all, so the caret
                // stays on the offending position.
                FReEnter = true;
                if (HandleAllocated() && IsWindowVisible(WindowHandle()) && CanFocus()) SetFocus();
            }
            PlaceCaret(offending);
            MessageBeep(0);
            throw EDBEditError(dxSMaskInvalidInput);
        }
    }
    // Valid or unmodified: the overwrite look is restored, then the base runs OnValidate.
    FixCaret();
    inherited::ValidateEdit();
}

// --- keys ---------------------------------------------------------------------------------------

void TdxInplaceMaskEdit::LeftRight(WORD key, TShiftState shift) {
    int selStart = 0, selStop = 0;
    GetSel(selStart, selStop);
    const int selLength = selStop - selStart;
    if (shift.Contains(ssShift)) {
        // The control extends the selection by the key itself; the anchor of Shift selections
        // follows. The one character of the overwrite look has the caret on its left, so it is
        // selected again with the caret on its right first, or Shift+Right would only unselect
        // it; likewise two characters shrink to the first with the caret back on its left.
        if (key == VK_RIGHT) {
            if (selLength == 1) {
                Perform(EM_SETSEL, WPARAM(selStart), LPARAM(selStop));
                ++FCaretPos;
            }
            FCaretPos = std::min(FCaretPos + 1, FPositionCount);
        } else {
            if (selLength == 2 && FCaretPos > selStart) {
                Perform(EM_SETSEL, WPARAM(selStart + 1), LPARAM(selStart + 1));
                --FCaretPos;
            }
            FCaretPos = std::max(FCaretPos - 1, 0);
        }
        return;
    }
    if (selLength > 1) {
        // The selection collapses to one character on the caret's side. [2,5) with the caret at 5
        // becomes PlaceCaret(4).
        PlaceCaret(FCaretPos == selStop ? FCaretPos - 1 : FCaretPos);
        return;
    }
    if (key == VK_LEFT) {
        // Left goes to the previous editable position, or stays put when there is none before.
        PlaceCaret(PrevEditable(selStart - 1) < 0 ? selStart : PrevEditable(selStart - 1));
    } else if (selLength == 0) {
        // With no selection, Right only restores the overwrite look at the caret.
        PlaceCaret(selStart);
    } else {
        const int next = NextEditable(selStart + 1);
        PlaceCaret(next < 0 ? FPositionCount : next);
    }
}

void TdxInplaceMaskEdit::KeyDown(WORD& key, TShiftState shift) {
    const bool ctrl = shift.Contains(ssCtrl), shiftDown = shift.Contains(ssShift);
    // Paste keys become a posted WM_PASTE, even when unmasked, so pasting goes through Dispatch
    // after this key is done. Zeroing the key keeps the control from pasting by itself.
    if ((ctrl && key == 'V') || (shiftDown && !ctrl && key == VK_INSERT)) {
        if (HandleAllocated()) PostMessage(WindowHandle(), WM_PASTE);
        key = 0;
    }
    inherited::KeyDown(key, shift);
    // Alt combinations, and keys that the base has consumed, are left alone.
    if (!FMasked || key == 0 || shift.Contains(ssAlt)) return;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        if (!ctrl) LeftRight(key, shift);
        // Shift passes the key on so the control extends the selection. Ctrl passes it on for word
        // moves, and KeyUp fixes the caret afterwards.
        if (!shiftDown && !ctrl) key = 0;
        return;
    case VK_UP:
    case VK_DOWN: key = 0; return;
    case VK_HOME:
    case VK_END: {
        const bool home = key == VK_HOME;
        if (shiftDown) {
            int selStart = 0, selStop = 0;
            GetSel(selStart, selStop);
            // Shift+Home selects from 0 to the selection end with the caret at 0; Shift+End
            // selects from the start to the last position.
            if (home) SetSelection(0, selStop, true);
            else SetSelection(selStart, FPositionCount, false);
            FCaretPos = home ? 0 : FPositionCount;
        } else {
            PlaceCaret(home ? 0 : FPositionCount);
        }
        key = 0;
        return;
    }
    case VK_DELETE:
    case VK_BACK:
        // Backspace, and Delete without modifiers, go to DeleteKey. Shift+Delete and Ctrl+Delete
        // fall through to the control.
        if (key == VK_BACK || (!shiftDown && !ctrl)) {
            if (CanModify()) DeleteKey(key == VK_BACK);
            key = 0;
            return;
        }
        break;
    case 'A':
        if (ctrl) {
            SelectAll();
            key = 0;
            if (HandleAllocated()) dxKillMessage(WindowHandle(), WM_CHAR);
            return;
        }
        break;
    default: break;
    }
    // For any other key, the caret returns to the overwrite look.
    FixCaret();
}

void TdxInplaceMaskEdit::KeyPress(char32_t& key) {
    inherited::KeyPress(key);
    // The listed control characters go to the control unchanged; every other character is typed
    // through CharInput and consumed.
    if (!FMasked || key == 0 || key == 3 || key == 22 || key == 24) return;
    CharInput(key);
    key = 0;
}

void TdxInplaceMaskEdit::KeyUp(WORD& key, TShiftState shift) {
    // After a Ctrl word move by the control, the one-character look is restored.
    if (FMasked && shift.Contains(ssCtrl) && (key == VK_LEFT || key == VK_RIGHT)) FixCaret();
    inherited::KeyUp(key, shift);
}

// --- messages -----------------------------------------------------------------------------------

void TdxInplaceMaskEdit::Dispatch(TMessage& m) {
    if (!FMasked) {
        inherited::Dispatch(m);
        return;
    }
    switch (m.Msg) {
    case WM_CLEAR:
    case WM_CUT:
    case WM_PASTE:
        if (!CanModify()) return;
        // Cut copies through WM_COPY and then blanks the selection, as clear does.
        if (m.Msg == WM_CUT) Perform(WM_COPY);
        if (m.Msg == WM_PASTE) MaskedPaste();
        else MaskedClear();
        return;
    case WM_SETFOCUS:
        inherited::Dispatch(m);
        FixCaret();
        return;
    case CM_ENTER:
        // Selects all on entry unless focus came back from a refused validation or the left button
        // is down. The handler skips TdxInplaceTextEdit's own CM_ENTER handling.
        if (!FReEnter && GetAutoSelect() && GetKeyState(VK_LBUTTON) >= 0) SelectAll();
        FReEnter = false;
        TdxInplaceEdit::Dispatch(m);
        FixCaret();
        return;
    // The press position shows the drag direction on release. Dragging right leaves FCaretPos at
    // the selection end, otherwise at its start.
    case WM_LBUTTONDOWN: FButtonDownX = PointFromLParam(m.LParam).X; break;
    case WM_LBUTTONUP: {
        inherited::Dispatch(m);
        int selStart = 0, selStop = 0;
        GetSel(selStart, selStop);
        FCaretPos = selStart != selStop && PointFromLParam(m.LParam).X > FButtonDownX ? selStop : selStart;
        FixCaret();
        return;
    }
    case CM_TEXTCHANGED: {
        inherited::Dispatch(m);
        int selStart = 0, selStop = 0;
        GetSel(selStart, selStop);
        if (TextControl() && IsLiteralPos(selStart)) {
            const int next = NextEditable(selStart);
            if (next >= 0) PlaceCaret(next);
        }
        return;
    }
    case CM_WANTSPECIALKEY:
        // A modified editor claims the key, so it reaches the editor and resets the text instead
        // of going to the host.
        if (m.WParam == VK_ESCAPE && GetModified()) {
            m.Result = 1;
            return;
        }
        break;
    case CN_COMMAND:
        // Text whose length no longer matches the mask, for instance after the control edited it
        // directly, is formatted again and marked modified. This is skipped while the window is
        // being created.
        if (HiWord(m.WParam) == EN_CHANGE && !Creating() && int(Shown().size()) != FPositionCount) {
            SetText(TControl::GetText());
            SetModified(true);
        }
        break;
    case EM_REPLACESEL: {
        // The shown text keeps its length: a replacement must be as long as the selection.
        CHARRANGE r;
        Perform(EM_EXGETSEL, 0, LPARAM(&r));
        const char* text = reinterpret_cast<const char*>(m.LParam);
        // A replacement whose character count differs from the selection is dropped. Replacing
        // three selected characters with one does nothing, and a null text counts as empty.
        if (Utf8Length(text ? text : "") != r.cpMax - r.cpMin) return;
        break;
    }
    default: break;
    }
    inherited::Dispatch(m);
}

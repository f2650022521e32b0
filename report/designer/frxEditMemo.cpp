/*
 * Builds the memo text window and the two helpers that turn an expression or a display format into
 * memo text. Showing the window restores its position and word-wrap state from the report's
 * settings store, picks a font, and loads MemoView's text into the editor. Hiding it writes the
 * position and word-wrap state back. Each tool button gets a piece of text from the designer or
 * from a child dialog and hands it to InsertText, which replaces the current selection.
 */
#include "report/designer/frxEditMemo.h"

#include <memory>

#include "platform/gui/ComCtrls.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Messages.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/settings/IniFiles.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxReport.h"
#include "report/core/frxRes.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxDock.h"
#include "report/designer/frxEditFormat.h"
#include "report/designer/frxEditSysMemo.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxMemoEditorForm, TForm)

namespace {
const char* const kSection = "Form.TfrxMemoEditorForm";
}

// Splits delimiters at the first comma into an opening and a closing mark; with no comma the whole
// string opens and nothing closes. For example, "<Customer.Name>" with "[,]" gives
// "[Customer.Name]". "<A> + <B>" keeps its angle brackets because a second '<' is found, giving
// "[<A> + <B>]". An empty expression yields "", so InsertText inserts nothing.
std::string frxMemoExpressionText(const std::string& expression, const std::string& delimiters) {
    if (expression.empty()) return "";
    const size_t comma = delimiters.find(',');
    const std::string open = comma == std::string::npos ? delimiters : delimiters.substr(0, comma);
    const std::string close = comma == std::string::npos ? std::string() : delimiters.substr(comma + 1);
    std::string e = expression;
    if (e.size() >= 2 && e.front() == '<' && e.back() == '>' && e.find('<', 1) == std::string::npos)
        e = e.substr(1, e.size() - 2);
    return open + e + close;
}

// A number format string is copied character by character. After each '%' the '-' flags and width
// digits pass through unchanged, and a '.' or ',' right after them becomes the separator. For
// example, FormatStr "%2.2f" with DecimalSeparator "," gives " #n%2,2f". An empty DecimalSeparator
// falls back to the system's decimal separator; otherwise only the code point read from its start
// is used.
std::string frxLocalFormatText(const TfrxFormat& format) {
    switch (format.Kind) {
    case fkNumeric: {
        std::string sep = format.DecimalSeparator;
        size_t pos = 0;
        sep = sep.empty() ? Utf8FromCodePoint(FormatSettings().DecimalSeparator)
                          : Utf8FromCodePoint(Utf8Next(sep, pos));
        // Sound: only the mark between width and precision of each "%" directive is the
        // decimal mark; a '-' (left-justify) or a ',' elsewhere stays what it is.
        const std::string& f = format.FormatStr;
        std::string out;
        for (size_t i = 0; i < f.size(); ++i) {
            out += f[i];
            if (f[i] != '%') continue;
            size_t j = i + 1;
            while (j < f.size() && (f[j] == '-' || (f[j] >= '0' && f[j] <= '9'))) out += f[j++];
            if (j < f.size() && (f[j] == '.' || f[j] == ',')) {
                out += sep;
                ++j;
            }
            // Moves i back one place because the loop's ++i follows, so the scan resumes right
            // after the copied mark; the precision digits and the conversion letter are copied on
            // the next passes.
            i = j - 1;
        }
        return " #n" + out;
    }
    case fkDateTime: return " #d" + format.FormatStr;
    case fkBoolean: return " #b" + format.FormatStr;
    default: return "";
    }
}

TfrxMemoEditorForm::TfrxMemoEditorForm(TfrxCustomDesigner* designer) : TForm(designer), FDesigner(designer) {
    TFormLoader loader(this);
    SetName("frxMemoEditorForm");
    SetCaption("Text");
    TForm::SetPosition(poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(300);
    SetKeyPreview(true);
    GetFont()->SetName("Tahoma");
    GetFont()->SetHeight(-11);

    using F = TfrxMemoEditorForm;
    constexpr auto bar = frxField<&F::ToolBar>;
    const TfrxControlRow<F> rows[] = {
        {bar, "ToolBar", {}, {0, 0, 420, 27}, nullptr, {}, alTop},
        {frxToolButton<&F::ExprB, 70>, "ExprB", bar, {}, nullptr, &F::ExprBClick},
        {frxToolButton<&F::AggregateB, 85>, "AggregateB", bar, {}, nullptr, &F::AggregateBClick},
        {frxToolButton<&F::LocalFormatB, 86>, "LocalFormatB", bar, {}, nullptr, &F::LocalFormatBClick},
        {frxToolButton<&F::WordWrapB, 25, tbsCheck>, "WordWrapB", bar, {}, nullptr, &F::WordWrapBClick},
        {frxToolButton<&F::SepTB1, -1, tbsSeparator>, "SepTB1", bar},
        {frxToolButton<&F::CancelB, 55>, "CancelB", bar, {}, nullptr, [](F& f) { f.SetModalResult(mrCancel); }},
        {frxToolButton<&F::OkB, 56>, "OkB", bar, {}, nullptr, [](F& f) { f.SetModalResult(mrOk); }},
        {frxField<&F::Memo>, "Memo", {}, {}, nullptr, {}, alClient},
    };
    frxBuildRows(loader, *this, rows);
    ExprB->SetHint("Vložit výraz");
    AggregateB->SetHint("Vložit agregační funkci");
    LocalFormatB->SetHint("Vložit formát");
    WordWrapB->SetHint("Zalamovat řádky");
    CancelB->SetHint("Zrušit");
    OkB->SetHint("OK");
    ToolBar->SetShowHint(true);
    Memo->SetScrollBars(ssBoth);
    Memo->SetWordWrap(false);
    Memo->SetWantTabs(true);
    // Ctrl+Enter and Escape close the window as OK and Cancel. Setting key to zero keeps the memo
    // from also acting on the key, while a plain Enter still starts a new line.
    Memo->OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) {
        if (key == VK_RETURN && shift.Contains(ssCtrl)) {
            key = 0;
            SetModalResult(mrOk);
        } else if (key == VK_ESCAPE) {
            key = 0;
            SetModalResult(mrCancel);
        }
    };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnHide = [this](TObject* s) { FormHide(s); };
    loader.Finish();
    frxGetResources()->LocalizeForm(this);
}

void TfrxMemoEditorForm::FormShow(TObject*) {
    ToolBar->SetImages(frxGetResources()->GetButtonImages());
    TfrxReport* report = FDesigner ? FDesigner->Report : nullptr;
    if (report) {
        // The settings object returned by the report is owned here and freed at the end of the
        // block; Visible is written as true on every show.
        std::unique_ptr<TCustomIniFile> ini(report->GetIniFile());
        ini->WriteBool(kSection, "Visible", true);
        WordWrapB->SetDown(ini->ReadBool(kSection, "WordWrap", false));
        frxRestoreFormPosition(ini.get(), this);
    }
    // Runs the button handler so the memo's wrapping and scroll bars match the word-wrap state
    // just restored.
    WordWrapBClick(nullptr);
    // With the object-font option and a text object, the memo takes that object's font but always
    // draws in black. Otherwise the designer's memo font name applies, and its size only when it
    // is positive.
    if (FDesigner && FDesigner->UseObjectFont && MemoView) {
        Memo->GetFont()->Assign(MemoView->GetFont());
        Memo->GetFont()->SetColor(clBlack);
    } else if (FDesigner && !FDesigner->MemoFontName.empty()) {
        Memo->GetFont()->SetName(FDesigner->MemoFontName);
        if (FDesigner->MemoFontSize > 0) Memo->GetFont()->SetSize(FDesigner->MemoFontSize);
    }
    if (MemoView) Memo->SetText(MemoView->GetText());
    // Collapses the selection to the start of the text, so a tool button used at once inserts
    // before the first character.
    Memo->SetSelStart(0);
    Memo->SetSelLength(0);
}

void TfrxMemoEditorForm::FormHide(TObject*) {
    TfrxReport* report = FDesigner ? FDesigner->Report : nullptr;
    if (!report) return;
    std::unique_ptr<TCustomIniFile> ini(report->GetIniFile());
    frxSaveFormPosition(ini.get(), this);
    ini->WriteBool(kSection, "WordWrap", Memo->GetWordWrap());
}

void TfrxMemoEditorForm::WordWrapBClick(TObject*) {
    Memo->SetWordWrap(WordWrapB->GetDown());
    Memo->SetScrollBars(WordWrapB->GetDown() ? ssVertical : ssBoth);
}

void TfrxMemoEditorForm::InsertText(const std::string& text, bool insideBracket) {
    if (text.empty()) return;
    if (insideBracket) {
        const int caret = Memo->GetSelStart();
        // When the character just before the caret is ']', the caret steps back one place so the
        // text lands inside the brackets. For example, "[Sum]" with the caret after ']' becomes
        // "[Sum #n%2,2f]".
        if (caret > 0 && Utf8Copy(Memo->GetText(), caret, 1) == "]") {
            Memo->SetSelStart(caret - 1);
            Memo->SetSelLength(0);
        }
    }
    Memo->SetSelText(text);
}

void TfrxMemoEditorForm::ExprBClick(TObject*) {
    if (!FDesigner) return;
    const std::string expr = FDesigner->InsertExpression("");
    // Without a text object the delimiters default to "[,]"; an empty answer from the expression
    // editor inserts nothing.
    InsertText(frxMemoExpressionText(expr, MemoView ? MemoView->ExpressionDelimiters : "[,]"));
}

void TfrxMemoEditorForm::AggregateBClick(TObject*) {
    TfrxSysMemoEditorForm form(FDesigner);
    // The system text window is limited to aggregate functions here, and only an OK result inserts
    // its Text.
    form.AggregateOnly = true;
    if (form.ShowModal() == mrOk) InsertText(form.Text);
}

void TfrxMemoEditorForm::LocalFormatBClick(TObject*) {
    TfrxFormatEditorForm form(FDesigner);
    // The chosen format goes inside a closing bracket at the caret; a format kind with no text
    // form yields "" and inserts nothing.
    if (form.ShowModal() == mrOk) InsertText(frxLocalFormatText(*form.Format()), true);
}

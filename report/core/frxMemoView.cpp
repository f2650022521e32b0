/*
 * Text objects of a report hold lines of text and fill them at print time, either from a data
 * field or by expanding delimited expressions that may carry a format suffix. They lay out and
 * paint that text through the one shared text drawing engine, locked for each use. BeforePrint
 * saves the template text and AfterPrint restores it, and GetData replaces it between the two with
 * the current row's values. Text that does not fit can be passed on to the FlowTo object through
 * InitPart and DrawPart. Diff writes the attributes that differ from a template object, and always
 * writes the text.
 */
#include "report/core/frxMemoView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/StringList.h"
#include "platform/gui/Bitmaps.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxRes.h"
#include "report/core/frxServices.h"
#include "report/core/frxStyles.h"
#include "report/core/frxText.h"
#include "report/core/frxXML.h"

KAROMIL_IMPLEMENT_CLASS(TfrxCustomMemoView, TfrxStretcheable)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TfrxMemoView, TfrxCustomMemoView)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TfrxSysMemoView, TfrxCustomMemoView)

namespace {
// This text is left in place by the expression TotalPages#; InsertPageTotal and GetComponentText
// later replace every occurrence with PageTotal.
constexpr const char* kPageTotalToken = "[TotalPages#]";

// Two values within 0.0001 of each other count as equal, so small floating drift does not show up
// as a difference in Diff.
bool Differs(double a, double b) { return std::fabs(a - b) > 0.0001; }

// Every occurrence of token (letter case ignored) replaced by value.
std::string ReplaceAllNoCase(const std::string& text, const std::string& token, const std::string& value) {
    // The search runs on uppercased copies, but the output is cut from the original, so text
    // outside the tokens keeps its case: "a [totalpages#] b" with value "5" gives "a 5 b".
    const std::string upperText = UpperCase(text), upperToken = UpperCase(token);
    std::string out;
    size_t from = 0;
    for (size_t at; (at = upperText.find(upperToken, from)) != std::string::npos; from = at + token.size())
        out += text.substr(from, at - from) + value;
    return out + text.substr(from);
}

// Whether text holds token, ASCII letter case ignored (as UpperCase does), without copying
// either: an export asks this of every text of every page.
bool ContainsTokenNoCase(std::string_view text, std::string_view token) {
    // An empty token always counts as found.
    if (token.empty()) return true;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
    for (size_t at = 0; at + token.size() <= text.size(); ++at) {
        size_t i = 0;
        while (i < token.size() && upper(text[at + i]) == upper(token[i])) ++i;
        if (i == token.size()) return true;
    }
    return false;
}

// A value that is not text and equals zero; values that cannot be compared with 0 are not zero.
bool IsZeroValue(const Variant& v) {
    // Strings, Null and Empty are never zero, so HideZeros leaves a text "0" visible.
    if (v.IsString() || v.IsNull() || v.IsEmpty()) return false;
    try {
        return v == Variant(0);
    } catch (const Exception&) {
        // Recovers from values that cannot be compared with a number (arrays, objects): not zero.
        return false;
    }
}

// The position of the format marker " #" outside quoted text; npos when none.
size_t FormatMarker(const std::string& expr) {
    // Quotes of either kind are tracked, so in "'a #b' #N0.00" the space inside the quotes is
    // skipped and the marker found is the later one.
    char quote = 0;
    for (size_t i = 0; i + 1 < expr.size(); ++i) {
        const char c = expr[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ' ' && expr[i + 1] == '#') {
            return i;
        }
    }
    return std::string::npos;
}
}  // namespace

// --- construction and properties -----------------------------------------------------------

TfrxCustomMemoView::TfrxCustomMemoView(TComponent* owner)
    : TfrxStretcheable(owner), FHighlight(std::make_unique<TfrxHighlight>()),
      FDisplayFormat(std::make_unique<TfrxFormat>()), FMemo(std::make_unique<TStringList>()) {
    WriteAllProps = false;
    SetParentFont(true);
}

TfrxCustomMemoView::~TfrxCustomMemoView() {
    // The free-notification link is dropped so that the flow target holds no reference back to
    // this object once it is destroyed.
    if (FFlowTo) FFlowTo->RemoveFreeNotification(this);
}

std::string TfrxCustomMemoView::GetDescription() const { return frxGetResources()->Get("obText"); }
std::string TfrxSysMemoView::GetDescription() const { return frxGetResources()->Get("obSysText"); }

void TfrxCustomMemoView::SetDisplayFormat(TfrxFormat* value) { FDisplayFormat->Assign(value); }
void TfrxCustomMemoView::SetHighlight(TfrxHighlight* value) { FHighlight->Assign(value); }
void TfrxCustomMemoView::SetMemo(TStrings* value) { FMemo->Assign(value); }
bool TfrxCustomMemoView::IsHighlightStored() const { return !Trim(FHighlight->Condition).empty(); }

void TfrxCustomMemoView::SetFlowTo(TfrxCustomMemoView* value) { ReplaceReference(this, FFlowTo, value); }

void TfrxCustomMemoView::Notification(TComponent* component, TOperation operation) {
    TfrxStretcheable::Notification(component, operation);
    // Clearing the pointer when the flow target is destroyed stops GetData from flowing text into
    // a freed object.
    if (operation == opRemove && component == FFlowTo) FFlowTo = nullptr;
}

// C++ remainder keeps the sign, so the value stays in -359..359: 450 becomes 90, and -90 stays
// -90.
void TfrxCustomMemoView::SetRotation(int32_t value) { FRotation = value % 360; }

// The style name is stored even when there is no report or no matching style; only a style that is
// found is applied.
void TfrxCustomMemoView::SetStyle(const std::string& value) {
    FStyle = value;
    if (TfrxReportServices* report = GetReportServices())
        if (TfrxStyleItem* item = report->Styles()->Find(value)) ApplyStyle(item);
}

void TfrxCustomMemoView::ApplyStyle(TfrxStyleItem* style) {
    if (!style) return;
    Color = style->GetColor();
    SetFont(style->GetFont());
    SetFrame(style->GetFrame());
}

std::string TfrxCustomMemoView::GetText() const {
    std::string s = FMemo->Text();
    // A single trailing CRLF added after the last line is removed, so a one-line memo "abc" reads
    // back as "abc".
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0) s.resize(s.size() - 2);
    return s;
}
void TfrxCustomMemoView::SetText(const std::string& value) {
    // One line in place of one line (every memo of every row, when it takes its data and when
    // it gets its template text back): the line is replaced where it is, which leaves the list
    // as clearing it and adding the line would, without building the list anew.
    if (FMemo->ClassType() == TStringList::StaticClass() && !value.empty() &&
        std::none_of(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; })) {
        auto* list = static_cast<TStringList*>(FMemo.get());
        // The fast path applies only to a plain, unsorted list that holds exactly one line, has no
        // object attached and has no change handlers.
        if (list->GetCount() == 1 && !list->Sorted() && !list->OnChange && !list->OnChanging && !list->GetObject(0) &&
            list->GetObjectAsInt(0) == 0) {
            list->Put(0, value);
            return;
        }
    }
    FMemo->SetText(value);
}

// --- values and formats --------------------------------------------------------------------

std::string TfrxCustomMemoView::FormatValue(const Variant& value, TfrxFormat* format) {
    if (!format) format = FDisplayFormat.get();
    // Null shows as empty text, whatever the format kind.
    if (value.IsNull()) return {};
    try {
        switch (format->Kind) {
        case fkText: return VarToStr(value);
        case fkNumeric: {
            // A copy of the settings carries the format's decimal separator: the process-wide
            // settings are never changed, so nothing needs restoring after a failure.
            TFormatSettings fs = FormatSettings();
            const std::u32string sep = Utf8ToU32(format->DecimalSeparator);
            // A separator of more than one character, or an empty one, is ignored, and the
            // locale's separator stays.
            if (sep.size() == 1) fs.DecimalSeparator = sep[0];
            // A format that starts with '#' is a picture such as "#,##0.00"; any other format is a
            // Format string such as "%2.2f", applied to the value as a double.
            if (!format->FormatStr.empty() && format->FormatStr[0] == '#')
                return FormatFloat(format->FormatStr, value.AsDouble(), fs);
            return Format(format->FormatStr, {Variant(value.AsDouble())}, fs);
        }
        case fkDateTime: return FormatDateTime(format->FormatStr, value.AsDate());
        case fkBoolean: {
            const std::string& f = format->FormatStr;
            // The format is "false text,true text", so "No,Yes" shows Yes for true. Without a
            // comma the whole string is the false text and the true text is empty.
            const size_t comma = f.find(',');
            const std::string falseText = f.substr(0, comma);
            const std::string trueText = comma == std::string::npos ? std::string() : f.substr(comma + 1);
            return value == Variant(true) ? trueText : falseText;
        }
        }
    } catch (const Exception&) {
        // Recovers from a value the format cannot take: the plain text of the value is shown.
    }
    // This line is also reached when the kind is none of the four cases above.
    return VarToStr(value);
}

std::string TfrxCustomMemoView::EvaluateExpression(const std::string& expression) {
    std::string expr = expression;
    TfrxFormat temp;
    bool hasFormat = false;
    // Sound: the marker is looked for outside quoted text only, so a literal holding " #"
    // is not cut in two.
    if (const size_t at = FormatMarker(expression); at != std::string::npos) {
        expr = expression.substr(0, at);
        // The text after " #" starts with the kind letter, and everything after that letter is the
        // format string.
        const std::string f = expression.substr(at + 2);
        hasFormat = true;
        const char kind = f.empty() ? 0 : f[0];
        std::string rest = f.empty() ? std::string() : f.substr(1);
        switch (kind) {
        case 'B':
        case 'b': temp.Kind = fkBoolean; break;
        case 'D':
        case 'd':
        case 'T':
        case 't': temp.Kind = fkDateTime; break;
        case 'N':
        case 'n': {
            temp.Kind = fkNumeric;
            size_t last = std::string::npos;
            // Every ',', '-' or '.' becomes '.', and the character that stood at the last such
            // place becomes the separator. For example, "x #n%2,2f" gives the format "%2.2f" with
            // ',' as separator.
            for (size_t i = 0; i < rest.size(); ++i)
                if (rest[i] == ',' || rest[i] == '-' || rest[i] == '.') {
                    last = i;
                    rest[i] = '.';
                }
            if (last != std::string::npos) temp.DecimalSeparator = std::string(1, f[last + 1]);
            break;
        }
        default: break;
        }
        temp.FormatStr = rest;
    }
    // TotalPages# is not evaluated here; it yields the placeholder, which InsertPageTotal fills in
    // once the total is known.
    if (frxSameText(expr, "TOTALPAGES#")) DataValue = Variant(std::string(kPageTotalToken));
    else if (TfrxReportServices* report = GetReportServices()) DataValue = report->Calc(expr);
    else DataValue = Variant::Null();
    if (HideZeros && IsZeroValue(DataValue)) return {};
    return FormatValue(DataValue, hasFormat ? &temp : nullptr);
}

// --- print time ----------------------------------------------------------------------------

void TfrxCustomMemoView::BeforePrint() {
    TfrxStretcheable::BeforePrint();
    // Only expression texts are saved, because a data-field memo's text is filled from the data
    // again in GetData.
    if (!IsDataField()) SavedText = GetText();
}

void TfrxCustomMemoView::AfterPrint() {
    // Restoring the template text lets the next row expand the original expressions rather than
    // the previous row's results.
    if (!IsDataField()) SetText(SavedText);
    TfrxStretcheable::AfterPrint();
}

void TfrxCustomMemoView::GetData() {
    TfrxStretcheable::GetData();
    TfrxReportServices* report = GetReportServices();
    if (IsDataField()) {
        TfrxDataSet* ds = GetDataSet();
        // BLOB fields fill the lines directly, so formatting and HideZeros are skipped for them.
        if (ds->IsBlobField(DataField)) {
            ds->AssignBlobTo(DataField, FMemo.get());
        } else {
            DataValue = ds->GetValue(DataField);
            // A text format uses the dataset's own display text; any other kind formats DataValue.
            if (FDisplayFormat->Kind != fkText) SetText(FormatValue(DataValue));
            else SetText(ds->GetDisplayText(DataField));
            if (HideZeros && IsZeroValue(DataValue)) SetText("");
        }
    } else if (AllowExpressions) {
        // ExpressionDelimiters is "open,close", for example "[,]"; without a comma the closing
        // delimiter is empty. Expansion runs only when the opening delimiter occurs in the text.
        const size_t comma = ExpressionDelimiters.find(',');
        const std::string open = ExpressionDelimiters.substr(0, comma);
        const std::string close = comma == std::string::npos ? std::string() : ExpressionDelimiters.substr(comma + 1);
        const std::string text = GetText();
        if (!open.empty() && text.find(open) != std::string::npos)
            SetText(frxExpandExpressions(
                text, open, close, [this](const std::string& e) { return EvaluateExpression(e); }));
    }
    // The script's Value is set before the highlight condition is evaluated, so the condition can
    // read this memo's value.
    if (report) report->SetValueVariable(DataValue);
    // The highlight is off unless its condition evaluates true for this row.
    FHighlight->Active = false;
    if (report && !FHighlight->Condition.empty()) FHighlight->Active = report->Calc(FHighlight->Condition).AsBoolean();
    // A text equal to the previous one is blanked; LastValue is updated only when the text
    // differs.
    if (SuppressRepeated) {
        const Variant text(GetText());
        if (VarSameValue(text, LastValue)) SetText("");
        else LastValue = text;
    }
    // The part that fits stays here, and the overflow becomes the flow target's text. Expressions
    // are turned off on the target so the moved text is not expanded a second time.
    if (FFlowTo) {
        InitPart();
        DrawPart();
        FFlowTo->SetText(PendingText);
        FFlowTo->AllowExpressions = false;
    }
}

void TfrxCustomMemoView::InsertPageTotal() {
    // With expressions off, no placeholder can have been left in the text.
    if (!AllowExpressions) return;
    const std::string text = GetText();
    // Sound: every placeholder is filled in, not only the first one.
    if (ContainsTokenNoCase(text, kPageTotalToken))
        SetText(ReplaceAllNoCase(text, kPageTotalToken, IntToStr(PageTotal)));
}

std::string TfrxCustomMemoView::GetComponentText() {
    std::string text = GetText();
    // Sound: the placeholder the expressions leave is the one replaced (all of them), so search
    // and exports see the page total instead of the raw placeholder.
    if (AllowExpressions) text = ReplaceAllNoCase(text, kPageTotalToken, IntToStr(PageTotal));
    return text;
}

// --- layout and drawing --------------------------------------------------------------------

TfrxDrawText* TfrxCustomMemoView::Engine() const { return frxDrawText(); }

double TfrxCustomMemoView::HorizontalGaps() const {
    const TfrxFrame* f = GetFrame();
    // For example, GapX 2 with a frame of width 1 on both sides gives 4 + (1-1)/2 + 1/2 = 4.5.
    double g = 2 * GapX;
    if (f->Typ.Contains(ftLeft)) g += (f->Width - 1) / 2;
    if (f->Typ.Contains(ftRight)) g += f->Width / 2;
    if (f->DropShadow) g += f->ShadowWidth;
    return g;
}

double TfrxCustomMemoView::VerticalGaps() const {
    const TfrxFrame* f = GetFrame();
    double g = 2 * GapY;
    if (f->Typ.Contains(ftTop)) g += (f->Width - 1) / 2;
    if (f->Typ.Contains(ftBottom)) g += f->Width / 2;
    if (f->DropShadow) g += f->ShadowWidth;
    return g;
}

void TfrxCustomMemoView::BeginDraw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
    TfrxStretcheable::BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
    const TfrxFrame* f = GetFrame();
    // The text area is the drawn rectangle shrunk by half of each framed side and by the scaled
    // gaps, with 1 added on the right and bottom.
    int l = DrawLeft, t = DrawTop, r = DrawRight, b = DrawBottom;
    if (f->Typ.Contains(ftLeft)) l += frxRoundDevice((scaleX * f->Width - 1) / 2);
    if (f->Typ.Contains(ftRight)) r -= frxRoundDevice(scaleX * f->Width / 2);
    if (f->Typ.Contains(ftTop)) t += frxRoundDevice((scaleY * f->Width - 1) / 2);
    if (f->Typ.Contains(ftBottom)) b -= frxRoundDevice(scaleY * f->Width / 2);
    TextArea = Rect(l + frxRoundDevice(scaleX * GapX), t + frxRoundDevice(scaleY * GapY),
        r - frxRoundDevice(scaleX * GapX) + 1, b - frxRoundDevice(scaleY * GapY) + 1);
}

void TfrxCustomMemoView::SetEngineFont(TfrxDrawText* engine) {
    if (FHighlight->Active) {
        engine->SetFont(FHighlight->GetFont());
        Color = FHighlight->Color;
    } else {
        engine->SetFont(GetFont());
    }
    engine->SetOptions(WordWrap, AllowHTMLTags, FRotation, Clipped, WordBreak, RTLReading);
    engine->SetGaps(ParagraphGap, CharSpacing, LineSpacing);
}

void TfrxCustomMemoView::SetupEngine(
    TfrxDrawText* engine, TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
    SetEngineFont(engine);
    if (AutoWidth && !InDesigner) {
        // The text is measured inside a 10000-pixel square, the object is resized, and its left
        // edge moves so the right edge (haRight) or the centre (haCenter) stays put. For example,
        // width 100 shrinking to 60 with haRight moves the left edge by 40.
        const TRect big = Rect(0, 0, 10000, 10000);
        engine->SetArea(big, big, 1, 1);
        engine->SetLines(FMemo.get());
        const double oldWidth = GetWidth();
        const double newWidth = engine->TextWidth() + HorizontalGaps();
        SetWidth(newWidth);
        if (HAlign == haRight) SetLeft(GetLeft() + (oldWidth - newWidth));
        else if (HAlign == haCenter) SetLeft(GetLeft() + (oldWidth - newWidth) / 2);
        if (TfrxComponent* parent = GetParent()) parent->AlignChildren();
    }
    BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
    const TRect output = TextArea;
    // The layout is made at scale 1 without offset: the same area when that is what was asked.
    if (scaleX != 1 || scaleY != 1 || offsetX != 0 || offsetY != 0) BeginDraw(canvas, 1, 1, 0, 0);
    engine->SetArea(TextArea, output, scaleX, scaleY);
    engine->SetLines(FMemo.get());
}

void TfrxCustomMemoView::Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
    // In the designer a data field shows as [dataset."field"] instead of a value.
    if (!InDesigner) InsertPageTotal();
    else if (IsDataField()) SetText("[" + GetDataSet()->GetUserName() + ".\"" + DataField + "\"]");
    // Sound: the colour and the engine's lock come back on every path, so a failure while
    // drawing one object cannot leave the shared engine busy for ever.
    TRollback<TColor> keepColor(Color);
    TfrxDrawText* engine = Engine();
    TfrxDrawTextLock lock(engine);
    SetupEngine(engine, canvas, scaleX, scaleY, offsetX, offsetY);
    TfrxStretcheable::Draw(canvas, scaleX, scaleY, offsetX, offsetY);
    if (!canvas) return;
    // Lines are ruled one scaled line height apart, starting from the top, and only for unrotated
    // text; a line height of zero or less draws none.
    if (Underlines && FRotation == 0) {
        canvas->Pen()->SetColor(GetFrame()->Color);
        canvas->Pen()->SetWidth(DrawFrameWidth);
        canvas->Pen()->SetStyle(psSolid);
        canvas->Pen()->SetMode(pmCopy);
        const double step = engine->LineHeight() * scaleY;
        if (step > 0)
            for (double y = DrawTop + step; y < DrawBottom; y += step) {
                canvas->MoveTo(DrawLeft, frxRoundDevice(y));
                canvas->LineTo(DrawRight, frxRoundDevice(y));
            }
    }
    engine->Paint(canvas, HAlign, VAlign);
}

double TfrxCustomMemoView::CalcHeight() {
    TfrxDrawText* engine = Engine();
    TfrxDrawTextLock lock(engine);
    TRollback<TColor> keepColor(Color);
    SetEngineFont(engine);
    if (AutoWidth) {
        const TRect big = Rect(0, 0, 10000, 10000);
        engine->SetArea(big, big, 1, 1);
    } else {
        // A fixed-width memo wraps inside its own text area at scale 1. The result is rounded:
        // text height 30.4 plus gaps 4.5 gives 35.
        BeginDraw(nullptr, 1, 1, 0, 0);
        engine->SetArea(TextArea, TextArea, 1, 1);
    }
    engine->SetLines(FMemo.get());
    return double(Round(engine->TextHeight() + VerticalGaps()));
}

double TfrxCustomMemoView::CalcWidth() {
    TfrxDrawText* engine = Engine();
    TfrxDrawTextLock lock(engine);
    TRollback<TColor> keepColor(Color);
    SetEngineFont(engine);
    const TRect big = Rect(0, 0, 10000, 10000);
    engine->SetArea(big, big, 1, 1);
    engine->SetLines(FMemo.get());
    return double(Round(engine->TextWidth() + HorizontalGaps()));
}

void TfrxCustomMemoView::InitPart() { PendingText = GetText(); }

double TfrxCustomMemoView::DrawPart() {
    TRollback<TColor> keepColor(Color);
    TfrxDrawText* engine = Engine();
    TfrxDrawTextLock lock(engine);
    SetText(PendingText);
    SetupEngine(engine, nullptr, 1, 1, 0, 0);
    // The overflow becomes the pending text, and this memo keeps only the fitting part. When the
    // engine reports no spare height, the object's height is returned instead.
    PendingText = engine->TakeOverflow();
    SetText(engine->FittingText());
    double spare = engine->SpareHeight();
    if (spare == 0) spare = GetHeight();
    return spare;
}

std::string TfrxCustomMemoView::WrapText(bool wrapped) {
    // Without wrapping, the tags are only stripped. With wrapping, each laid-out line is followed
    // by CRLF, so two lines give "ab\r\ncd\r\n".
    if (!wrapped) return Engine()->RemoveTags(GetText());
    TRollback<TColor> keepColor(Color);
    TfrxDrawText* engine = Engine();
    TfrxDrawTextLock lock(engine);
    // The canvas only gives the layout its origin and scale; nothing is drawn on it, so one
    // bitmap serves every call (an export wraps every text of every page).
    static TBitmap* const scratch = new TBitmap(1, 1);
    SetupEngine(engine, scratch->Canvas(), 1, 1, 0, 0);
    std::string out;
    for (int i = 0; i < engine->LineCount(); ++i) out += engine->Line(i) + "\r\n";
    return out;
}

std::string TfrxCustomMemoView::Diff(TfrxComponent* templ) {
    // The base attributes come first. If templ is not a memo, only those are returned; otherwise
    // the text attribute "x" is always written, empty when there are no lines.
    std::string s = TfrxStretcheable::Diff(templ);
    auto* t = frxAs<TfrxCustomMemoView>(templ);
    if (!t) return s;
    auto b = [](bool v) { return std::string(v ? "1" : "0"); };
    if (AutoWidth != t->AutoWidth) frxAppendAttr(s, "AutoWidth", b(AutoWidth));
    if (Differs(CharSpacing, t->CharSpacing)) frxAppendAttr(s, "CharSpacing", FloatToStr(CharSpacing));
    if (Differs(GapX, t->GapX)) frxAppendAttr(s, "GapX", FloatToStr(GapX));
    if (Differs(GapY, t->GapY)) frxAppendAttr(s, "GapY", FloatToStr(GapY));
    if (HAlign != t->HAlign) frxAppendAttr(s, "HAlign", IntToStr(int(HAlign)));
    if (FHighlight->Active != t->FHighlight->Active) frxAppendAttr(s, "Highlight.Active", b(FHighlight->Active));
    if (Differs(LineSpacing, t->LineSpacing)) frxAppendAttr(s, "LineSpacing", FloatToStr(LineSpacing));
    frxAppendAttr(s, "x", frxEscapeXML(FMemo->Count() == 0 ? std::string() : GetText()));
    if (Differs(ParagraphGap, t->ParagraphGap)) frxAppendAttr(s, "ParagraphGap", FloatToStr(ParagraphGap));
    if (FRotation != t->FRotation) frxAppendAttr(s, "Rotation", IntToStr(FRotation));
    if (RTLReading != t->RTLReading) frxAppendAttr(s, "RTLReading", b(RTLReading));
    if (Underlines != t->Underlines) frxAppendAttr(s, "Underlines", b(Underlines));
    if (VAlign != t->VAlign) frxAppendAttr(s, "VAlign", IntToStr(int(VAlign)));
    if (WordWrap != t->WordWrap) frxAppendAttr(s, "WordWrap", b(WordWrap));
    return s;
}

void frx::RegisterMemoClasses() { RegisterClasses({TfrxMemoView::StaticClass(), TfrxSysMemoView::StaticClass()}); }

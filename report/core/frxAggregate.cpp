/*
 * Finds the aggregate calls (SUM, AVG, MIN, MAX, COUNT) written inside the expressions of a page's
 * text objects and keeps one TfrxAggregateItem per call, each holding its running total.
 * AddPageAggregates walks the master bands and their footers. AddAggregates picks the bracketed
 * expressions out of each text, ScanExpression and ScanName descend into parentheses, angle
 * brackets and variable values, and ParseAggregate turns each call into an item tied to the data
 * band it counts and the band that shows it. While the report is built, AddValue feeds each data
 * row to the items counted on that band and GetValue reads a result back. ResetBand and ResetAll
 * clear totals, and StartKeep and EndKeep hold page-footer totals aside and then merge them.
 */
#include "report/core/frxAggregate.h"

#include <algorithm>
#include <functional>
#include <set>

#include "platform/classes/List.h"
#include "platform/classes/StringList.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxBands.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxServices.h"
#include "report/core/frxText.h"
#include "report/core/frxVariables.h"

namespace {
// Per-column arrays start with the columns a page can hold and grow beyond them.
constexpr size_t kColumnSlots = 1001;
// Variables whose values name each other are scanned only this deep.
constexpr int kMaxScanDepth = 32;

// Characters skipped before a token in ScanExpression. Digits are skipped too, so a word never
// starts with one, while '(' is left in place so it can open a nested scan.
bool IsSeparator(char32_t c) {
    if (c >= 1 && c <= 31) return true;
    switch (c) {
    case U' ':
    case U'!':
    case U'#':
    case U'$':
    case U'%':
    case U'&':
    case U'*':
    case U'+':
    case U',':
    case U'-':
    case U'.':
    case U'/':
    case U'=':
    case U'[':
    case U']':
    case U'^':
    case U'|': return true;
    default: return c >= U'0' && c <= U'9';
    }
}

// Characters that end a word. Unlike IsSeparator, '(' ends a word (so "SUM(" stops right before
// it) and digits do not, so "Total2" stays one word.
bool IsWordDelimiter(char32_t c) {
    if (c >= 1 && c <= 31) return true;
    switch (c) {
    case U' ':
    case U'!':
    case U'#':
    case U'$':
    case U'%':
    case U'&':
    case U'(':
    case U'*':
    case U'+':
    case U',':
    case U'-':
    case U'.':
    case U'/':
    case U'=':
    case U'[':
    case U']':
    case U'^':
    case U'|': return true;
    default: return false;
    }
}

// The index of the bracket closing the one at `open` (quotes hide brackets); the text's end
// when there is none.
size_t Matching(const std::u32string& t, size_t open, char32_t openCh, char32_t closeCh) {
    // Each openCh deepens and each closeCh outside quotes undoes one level; for "(a(b)c)" from 0
    // the depth goes 1, 2, 1, 0 and index 6 is returned.
    int depth = 0;
    char32_t quote = 0;
    for (size_t i = open; i < t.size(); ++i) {
        const char32_t c = t[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == U'\'' || c == U'"') {
            quote = c;
        } else if (c == openCh) {
            ++depth;
        } else if (c == closeCh && --depth == 0) {
            return i;
        }
    }
    return t.size();
}

// Case and surrounding blanks are ignored; COUNT and every unknown name both come out as agCount.
TfrxAggregateFunction FunctionOf(const std::string& name) {
    const std::string n = AnsiUpperCase(Trim(name));
    if (n == "SUM") return agSum;
    if (n == "AVG") return agAvg;
    if (n == "MIN") return agMin;
    if (n == "MAX") return agMax;
    return agCount;
}

// Exact match with case ignored; a word with blanks around it is not an aggregate name.
bool IsAggregateName(const std::string& word) {
    const std::string n = AnsiUpperCase(word);
    return n == "SUM" || n == "MIN" || n == "MAX" || n == "AVG" || n == "COUNT";
}

// A text object says so itself; its text is read through its published properties.
bool IsMemo(TfrxComponent* c) { return c && c->IsTextObject(); }

// The Memo lines are joined with CRLF (lines "a" and "b" give "a\r\nb"); without that property the
// Text property is read, and without either the text is empty.
std::string MemoText(TfrxComponent* memo) {
    if (const TPropInfo* p = GetPropInfo(memo, "Memo"))
        if (auto* lines = dynamic_cast<TStrings*>(p->GetObject(memo))) {
            std::string s;
            for (int i = 0; i < lines->Count(); ++i) s += (i ? "\r\n" : "") + lines->Strings(i);
            return s;
        }
    if (const TPropInfo* p = GetPropInfo(memo, "Text")) return p->GetStr(memo);
    return {};
}
}  // namespace

// --- TfrxAggregateItem -----------------------------------------------------------------------

void TfrxAggregateItem::Combine(Variant& into, const Variant& v) const {
    // into must already hold a value, which both callers check. AVG only sums here and Result
    // divides, while COUNT keeps its tally in the count alone.
    switch (Func) {
    case agSum:
    case agAvg: into = into + v; break;
    case agMin:
        if (v < into) into = v;
        break;
    case agMax:
        if (v > into) into = v;
        break;
    case agCount: break;
    }
}

void TfrxAggregateItem::Calc() {
    // No row is counted without a data band, or for a hidden band unless the call asked to count
    // invisible rows.
    if (!DataBand || !(DataBand->GetVisible() || CountInvisibleRows)) return;
    Report->SetCurrentObjectName(MemoName);
    // COUNT evaluates nothing: its row value stays Null, so only the count moves.
    Variant v = Func == agCount ? Variant::Null() : Report->Calc(Expression);
    // Sound: a Boolean row counts 1 for True and 0 for False; with False left as it is, a sum
    // over rows that are all False would be the Boolean False instead of the number 0.
    if (v.VarType() == varBoolean) v = Variant(int32_t(v.AsBoolean() ? 1 : 0));
    // Every row raises the count, even one whose value is Null, and the first non-null value seeds
    // the total. For SUM over 3, Null, 4 the count ends at 3 and the value at 7, so AVG gives 7/3.
    auto take = [this, &v](int& count, Variant& value) {
        ++count;
        if (value.IsNull()) value = v;
        else if (!v.IsNull()) Combine(value, v);
    };
    // A column index of 1 or more means a vertical band's column, and each column gets its own
    // slot; column 1500, for example, grows both arrays to 1501 entries.
    if (VColumn >= 1) {
        // Sound: the per-column arrays grow with the column index; of a fixed size (1001
        // entries), they would be written past their end by a column beyond 1000.
        const size_t need = std::max(kColumnSlots, size_t(VColumn) + 1);
        if (VValues.size() < need) {
            VValues.resize(need, Variant::Null());
            VCounts.resize(need, 0);
        }
        // Between StartKeep and EndKeep, a page-footer item gathers rows into its kept pair
        // instead of the main one.
        take(VCounts[size_t(VColumn)], VValues[size_t(VColumn)]);
    } else if (Keeping) {
        take(KeptCount, KeptValue);
    } else {
        take(Count, Value);
    }
}

void TfrxAggregateItem::Reset() {
    // A running total (DontReset) is kept once it has counted a row; a fresh item still resets.
    // The kept pair of StartKeep is not touched here.
    if (DontReset && Count != 0) return;
    Count = 0;
    Value = Variant::Null();
    VValues.clear();
    VCounts.clear();
}

// Once column arrays exist, the current VColumn picks the slot; an index below 1 reads slot 0 and
// an index past the arrays reads count 0 and Null.
Variant TfrxAggregateItem::Result() const {
    int count = Count;
    Variant value = Value;
    if (!VValues.empty()) {
        const size_t i = size_t(std::max(VColumn, 0));
        count = i < VCounts.size() ? VCounts[i] : 0;
        value = i < VValues.size() ? VValues[i] : Variant::Null();
    }
    switch (Func) {
    // AVG is Null when no row was counted or no row had a value; otherwise value 7 over count 3
    // gives 7/3. SUM, MIN and MAX stay Null with no non-null row.
    case agAvg: return count == 0 || value.IsNull() ? Variant::Null() : value / Variant(int32_t(count));
    case agCount: return Variant(int32_t(count));
    default: return value;
    }
}

// --- TfrxAggregateList -----------------------------------------------------------------------

TfrxAggregateList::TfrxAggregateList(TfrxComponent* report) : FReport(report) {}
TfrxAggregateList::~TfrxAggregateList() = default;

// The items are owned here, so clearing frees them.
void TfrxAggregateList::Clear() { FItems.clear(); }

TfrxReportServices* TfrxAggregateList::Services() const { return FReport->GetReportServices(); }

// The walk covers each master band, horizontal then vertical. The footer-like bands of the page
// are scanned afterwards and counted on the first horizontal master.
void TfrxAggregateList::AddPageAggregates(TfrxComponent* page, TList* horizontalMasters, TList* verticalMasters) {
    // Only the direct children of the band that are text objects are scanned; defaultBand is the
    // data band that a call naming no band counts on.
    auto memosOf = [this](TfrxComponent* band, TfrxBand* defaultBand) {
        if (!band) return;
        for (int i = 0; i < band->ChildCount(); ++i)
            if (IsMemo(band->Child(i))) AddAggregates(band->Child(i), defaultBand);
    };
    std::set<TfrxBand*> seen;  // a malformed band tree cannot make the walk circle
    std::function<void(TfrxBand*)> walk = [&](TfrxBand* band) {
        if (!band || !seen.insert(band).second) return;
        // A footer's calls count on the band that the footer closes.
        memosOf(band->Footer, band);
        // Sound: every footer of the group chain, which the chain's first header lists (itself
        // first); following only the first header would leave an inner group footer's totals
        // empty.
        if (TfrxBand* g = band->Group)
            for (int i = 0; i < g->SubBands()->Count(); ++i)
                memosOf(static_cast<TfrxBand*>(g->SubBands()->Items(i))->Footer, band);
        for (int i = 0; i < band->SubBands()->Count(); ++i) walk(static_cast<TfrxBand*>(band->SubBands()->Items(i)));
        // Texts of a vertical band aggregate over that band itself.
        if (band->Vertical) memosOf(band, band);
    };
    for (TList* list : {horizontalMasters, verticalMasters})
        if (list)
            for (int i = 0; i < list->Count(); ++i) walk(static_cast<TfrxBand*>(list->Items(i)));
    // The page-level bands need a horizontal master to count on.
    if (!horizontalMasters || horizontalMasters->Count() == 0 || !page) return;
    auto* first = static_cast<TfrxBand*>(horizontalMasters->Items(0));
    // The break means only the first child of each of these classes is scanned.
    for (TClass c : {TfrxPageFooter::StaticClass(), TfrxColumnFooter::StaticClass(), TfrxReportSummary::StaticClass()})
        for (int i = 0; i < page->ChildCount(); ++i)
            if (page->Child(i)->ClassType()->InheritsFrom(c)) {
                memosOf(page->Child(i), first);
                break;
            }
}

// Texts that turn expressions off (AllowExpressions false) hold no aggregates.
void TfrxAggregateList::AddAggregates(TfrxComponent* memo, TfrxBand* defaultBand) {
    if (const TPropInfo* p = GetPropInfo(memo, "AllowExpressions"))
        if (p->GetOrd(memo) == 0) return;
    // The delimiters are split at their first comma, so "<%,%>" gives open "<%" and close "%>".
    // Without a comma, close is empty and the text is skipped.
    std::string delimiters = "[,]";
    if (const TPropInfo* p = GetPropInfo(memo, "ExpressionDelimiters")) delimiters = p->GetStr(memo);
    const size_t comma = delimiters.find(',');
    const std::string open = delimiters.substr(0, comma);
    const std::string close = comma == std::string::npos ? std::string() : delimiters.substr(comma + 1, 255);
    if (open.empty() || close.empty()) return;
    const std::string text = MemoText(memo);
    // The text is searched in UTF-32 so that positions count characters rather than bytes.
    const std::u32string t = Utf8ToU32(text), openT = Utf8ToU32(open);
    size_t at = t.find(openT);
    while (at != std::u32string::npos) {
        int from = int(at) + 1, finish = from;
        // from and finish are passed in and out of frxGetBracketedText. A finish not beyond from
        // means no closing delimiter was found, and the scan of this text stops.
        const std::string expr = frxGetBracketedText(text, open, close, from, finish);
        if (finish <= from) break;  // not closed
        if (!expr.empty()) ScanExpression(Utf8ToU32(expr), memo, defaultBand, 0);
        at = t.find(openT, size_t(finish));
    }
}

// A word naming a report variable is scanned through its value as text, one level deeper; any
// other word is ignored.
void TfrxAggregateList::ScanName(const std::string& word, TfrxComponent* memo, TfrxBand* defaultBand, int depth) {
    const int i = Services()->Variables()->IndexOf(word);
    if (i >= 0)
        ScanExpression(
            Utf8ToU32(VarToStr(Services()->Variables()->GetItem(i)->GetValue())), memo, defaultBand, depth + 1);
}

void TfrxAggregateList::ScanExpression(
    const std::u32string& text, TfrxComponent* memo, TfrxBand* defaultBand, int depth) {
    // Sound: a variable whose value names itself is scanned only so deep instead of for ever.
    if (depth > kMaxScanDepth) return;
    // A whole text that names a variable is replaced by that variable's value.
    const std::string whole = Trim(U32ToUtf8(text));
    if (Services()->Variables()->IndexOf(whole) >= 0) {
        ScanName(whole, memo, defaultBand, depth);
        return;
    }
    TfrxDataSet* ds = nullptr;
    std::string field;
    Services()->GetDatasetAndField(whole, ds, field);
    // A whole text that names a field of a dataset is plain data with nothing to scan.
    if (ds && ds->HasField(field)) return;

    const size_t n = text.size();
    size_t i = 0;
    // Tokens are taken in turn: quoted strings are skipped, the insides of parentheses and angle
    // brackets are scanned one level deeper, an aggregate name directly followed by '(' becomes an
    // item, and every other word goes to ScanName.
    while (i < n) {
        while (i < n && IsSeparator(text[i])) ++i;
        if (i >= n) break;
        const char32_t c = text[i];
        if (c == U'"' || c == U'\'') {
            const size_t j = text.find(c, i + 1);
            // An unclosed quote skips the rest of the text.
            i = j == std::u32string::npos ? n : j + 1;
        } else if (c == U'(' || c == U'<') {
            // For "(a+b)" at 0, j is 4 and "a+b" is scanned. With no closing bracket, j is the
            // end, the rest is scanned, and i passes n, which ends the loop.
            const size_t j = Matching(text, i, c, c == U'(' ? U')' : U'>');
            ScanExpression(text.substr(i + 1, j > i + 1 ? j - i - 1 : 0), memo, defaultBand, depth + 1);
            i = j + 1;
        } else {
            size_t j = i;
            while (j < n && !IsWordDelimiter(text[j])) ++j;
            const std::string word = U32ToUtf8(text.substr(i, j - i));
            // The '(' must follow the name directly: "SUM (x)" ends the word at the blank, so SUM
            // goes to ScanName instead.
            if (IsAggregateName(word) && j < n && text[j] == U'(') {
                std::vector<std::string> args;
                std::u32string arg;
                int level = 1;
                bool quoted = false;
                size_t k = j + 1;
                // Commas split arguments only at the top level and outside single quotes (double
                // quotes are not tracked), so "SUM(<A>, Band1, 3)" gives "<A>", "Band1" and "3".
                for (; k < n && level > 0; ++k) {
                    const char32_t ch = text[k];
                    if (ch == U'\'') quoted = !quoted;
                    if (!quoted && ch == U'(') ++level;
                    if (!quoted && ch == U')' && --level == 0) break;
                    if (!quoted && ch == U',' && level == 1) {
                        args.push_back(Trim(U32ToUtf8(arg)));
                        arg.clear();
                        continue;
                    }
                    arg += ch;
                }
                args.push_back(Trim(U32ToUtf8(arg)));
                // Arguments past the third are dropped.
                if (args.size() > 3) args.resize(3);
                // end lies one past the closing ')' or at the end of the text. The scan resumes
                // there, so an aggregate inside another's arguments is not scanned on its own.
                const size_t end = std::min(k + 1, n);
                ParseAggregate(Trim(U32ToUtf8(text.substr(i, end - i))), args, memo, defaultBand);
                i = end;
            } else {
                ScanName(word, memo, defaultBand, depth);
                i = j;
            }
        }
    }
}

void TfrxAggregateList::ParseAggregate(
    const std::string& call, const std::vector<std::string>& args, TfrxComponent* memo, TfrxBand* defaultBand) {
    auto item = std::make_unique<TfrxAggregateItem>();
    // COUNT takes (band, flags); the others take (expression, band, flags). So COUNT(MasterData1,
    // 1) names band MasterData1 with flags 1.
    item->Func = FunctionOf(call.substr(0, call.find('(')));
    auto arg = [&args](size_t i) { return i < args.size() ? args[i] : std::string(); };
    const size_t first = item->Func == agCount ? 0 : 1;
    if (item->Func != agCount) item->Expression = arg(0);
    const std::string bandName = arg(first), flags = arg(first + 1);
    TfrxBand* band = nullptr;
    if (!bandName.empty()) band = dynamic_cast<TfrxBand*>(FReport->FindObject(bandName));
    // An empty band argument, or a name that is not a band of the report, falls back to the
    // default band.
    item->DataBand = band ? band : defaultBand;
    if (!flags.empty()) {
        // Bit 1 counts invisible rows and bit 2 keeps a running total; flags 3 sets both.
        const int f = StrToInt(flags);
        item->CountInvisibleRows = (f & 1) != 0;
        item->DontReset = (f & 2) != 0;
    }
    // ParentBand is the band that shows the total; ResetBand and GetValue match on it.
    item->ParentBand = dynamic_cast<TfrxBand*>(memo->GetParent());
    // A text moved into a vertical band from a footer-like band is shown by that footer.
    if (item->ParentBand && item->ParentBand->Vertical)
        if (TfrxBand* from = memo->HorizontalBand)
            if (dynamic_cast<TfrxReportSummary*>(from) || dynamic_cast<TfrxPageFooter*>(from) ||
                dynamic_cast<TfrxFooter*>(from) || dynamic_cast<TfrxGroupFooter*>(from))
                item->ParentBand = from;
    // StartKeep and EndKeep act only on items shown in a page footer.
    item->IsPageFooter = dynamic_cast<TfrxPageFooter*>(item->ParentBand) != nullptr;
    item->MemoName = memo->GetName();
    item->AggregateText = call;
    item->Report = Services();
    // Count is still 0 here, so the reset runs even for a running total.
    item->Reset();
    FItems.push_back(std::move(item));
}

void TfrxAggregateList::AddValue(TfrxBand* dataBand, int vColumn) {
    for (auto& item : FItems)
        if (item->DataBand == dataBand) {
            // VColumn is set before Calc so the row lands in the current column's slot.
            item->VColumn = vColumn;
            item->Calc();
        }
}

Variant TfrxAggregateList::GetValue(TfrxBand* parentBand, int vColumn, int flags, TfrxBand* dataBand,
    const std::string& expression, const std::string& name) {
    // The function is matched through FunctionOf, so an unknown name finds COUNT items.
    const TfrxAggregateFunction func = FunctionOf(name);
    const std::string expr = Trim(expression);
    for (auto& item : FItems) {
        // The expression is compared with case ignored after trimming.
        if (item->ParentBand != parentBand || item->Func != func || !AnsiSameText(item->Expression, expr)) continue;
        if (dataBand && item->DataBand != dataBand) continue;
        // The first item agreeing on parent band, function, expression, data band (when one is
        // given) and both flag bits answers; with none, the result is Null.
        if (item->CountInvisibleRows != ((flags & 1) != 0) || item->DontReset != ((flags & 2) != 0)) continue;
        item->VColumn = vColumn;
        return item->Result();
    }
    return Variant::Null();
}

void TfrxAggregateList::ResetBand(TfrxBand* band) {
    // Items that keep a running total and have counted rows stay as they are.
    for (auto& item : FItems)
        if (item->ParentBand == band) item->Reset();
}

void TfrxAggregateList::ResetAll() {
    // Running totals are cleared as well, and their flag is put back afterwards.
    for (auto& item : FItems) {
        const bool running = item->DontReset;
        item->DontReset = false;
        item->Reset();
        item->DontReset = running;
    }
}

void TfrxAggregateList::StartKeep() {
    for (auto& item : FItems)
        if (item->IsPageFooter && !item->Keeping) {
            item->Keeping = true;
            item->KeptCount = 0;
            item->KeptValue = Variant::Null();
        }
}

// The kept rows merge into the main total the way Calc would merge them (SUM: 10 and kept 5 make
// 15). The kept pair is not cleared; StartKeep clears it.
void TfrxAggregateList::EndKeep() {
    for (auto& item : FItems)
        if (item->IsPageFooter && item->Keeping) {
            item->Keeping = false;
            item->Count += item->KeptCount;
            if (item->Value.IsNull()) item->Value = item->KeptValue;
            else if (!item->KeptValue.IsNull()) item->Combine(item->Value, item->KeptValue);
        }
}

// Displayed band and column widths from the stored ones, and the auto-width sharing of the
// visible width. Shares are multiply-then-divide with rounding; the last band or column of a
// row takes the exact remainder, so the displayed widths add up.

#include <algorithm>

#include "grid/treelist/dxTL.h"
#include "platform/rtl/SysUtils.h"

namespace {
// Sound: every width may be 0 (a minimum width may be set to 0), and a share of a
// zero total would divide by zero (or give -1 and negative widths). A zero total shares
// equally among `count`, or gives 0.
int Share(int amount, int part, int whole, int count) {
    // MulDiv rounds to nearest: amount 300, part 100, whole 700 gives 43, not the truncated 42.
    if (whole != 0) return MulDiv(amount, part, whole);
    // Callers that pass count 0 get nothing added when the whole is zero.
    return count > 0 ? amount / count : 0;
}
}  // namespace

int TCustomdxTreeList::GetHeaderRowWidthSum(int band, int row) {
    int sum = 0;
    for (int k = 0, n = GetHeaderColCount(band, row); k < n; ++k)
        sum += GetColumnWidth(GetHeaderAbsoluteIndex(band, row, k));
    return sum;
}

int TCustomdxTreeList::GetHeaderRowMinWidthSum(int band, int row) {
    int sum = 0;
    for (int k = 0, n = GetHeaderColCount(band, row); k < n; ++k)
        sum += GetHeaderMinWidth(GetHeaderAbsoluteIndex(band, row, k));
    return sum;
}

// The band's own minimum if it can be sized, else its stored width, raised to the row whose header
// minimums add up to the most.
int TCustomdxTreeList::GetBandMinimumWidth(int band) {
    int result = CanBandSizing(band) ? GetBandMinWidth(band) : GetBandStoredWidth(band);
    for (int r = 0, rows = GetBandRowCount(band); r < rows; ++r)
        result = std::max(result, GetHeaderRowMinWidthSum(band, r));
    return result;
}

// A zero sum (no headers, or band widths not taken from headers) falls back to the stored width;
// the result never drops below the minimum.
int TCustomdxTreeList::GetBandNaturalWidth(int band) {
    int result = 0;
    if (IsBandHeaderWidth())
        for (int r = 0, rows = GetBandRowCount(band); r < rows; ++r)
            result = std::max(result, GetHeaderRowWidthSum(band, r));
    if (result == 0) result = GetBandStoredWidth(band);
    return std::max(result, GetBandMinimumWidth(band));
}

TRect TCustomdxTreeList::GetRowsAreaRect() {
    TRect r = GetClientRect();
    if (FShowIndicator) r.Left += FMetrics.IndicatorWidth;
    r.Bottom -= FMetrics.FilterPanelHeight;
    return r;
}

// The group indent counts once, before the first band.
int TCustomdxTreeList::GetBandsTotalWidth() {
    const int n = GetBandCount();
    if (n == 0) return 0;
    const int gi = GetGroupIndent();
    if (!IsAutoWidth()) {
        int sum = gi;
        for (int b = 0; b < n; ++b) sum += GetBandWidth(b);
        return sum;
    }
    // In auto-width the bands fill the rows area, but never below their minimums: a narrower area,
    // or no sizable band, gives the minimum sum.
    const int avail = GetRowsAreaRect().Width();
    int sum = gi;
    bool sizable = false;
    for (int b = 0; b < n; ++b) {
        sum += GetBandMinimumWidth(b);
        sizable = sizable || CanBandSizing(b);
    }
    return avail < sum || !sizable ? sum : avail;
}

int TCustomdxTreeList::GetBandWidth(int band) {
    if (!IsAutoWidth()) return GetBandNaturalWidth(band);
    const int n = GetBandCount();
    const int gi = GetGroupIndent();
    // The last band takes what the others leave, so the bands add up to the total whatever the
    // rounding of their shares.
    if (band == n - 1) {
        int rest = GetBandsTotalWidth() - gi;
        for (int b = 0; b < n - 1; ++b) rest -= GetBandWidth(b);
        return rest;
    }
    int natural = 0, minimum = 0;
    for (int b = 0; b < n; ++b) {
        natural += GetBandNaturalWidth(b);
        minimum += GetBandMinimumWidth(b);
    }
    const int total = GetBandsTotalWidth() - gi;
    int below = 0;  // natural widths of the sizable bands whose minimum stays under their share
    for (int b = 0; b < n; ++b)
        if (CanBandSizing(b) && GetBandMinimumWidth(b) < Share(total, GetBandNaturalWidth(b), natural, n))
            below += GetBandNaturalWidth(b);
    const int own = GetBandNaturalWidth(band);
    // A share is proportional to natural width: total 300 with naturals 100 and 200 gives the
    // first band 100, and the last then gets 300 - 100 = 200.
    const int share = Share(total, own, natural, n);
    if (!CanBandSizing(band)) return own;
    if (below == natural) return share;
    const int min = GetBandMinimumWidth(band);
    if (min >= share) return min;
    // Otherwise the band starts at its minimum and gets part of the width above all minimums, in
    // proportion to its natural width among the bands counted in below.
    return min + Share(total - minimum, own, below, 0);
}

// Headers that cannot be sized keep their width and leave the rest to the sizable ones, shared as
// in GetBandWidth; the loop stops at the requested header, summing earlier results in used.
int TCustomdxTreeList::CalcHeaderWidth(int header) {
    const int band = GetHeaderBandIndex(header);
    const int row = GetHeaderRowIndex(header);
    const int n = GetHeaderColCount(band, row);
    if (band < 0 || n == 0) return 0;
    const int b = GetBandWidth(band);
    int rest = b;
    int tot = GetHeaderRowWidthSum(band, row);
    int mn = GetHeaderRowMinWidthSum(band, row);
    bool below = false;
    int sizableSum = 0;
    for (int k = 0; k < n; ++k) {
        const int h = GetHeaderAbsoluteIndex(band, row, k);
        // below marks a sizable header whose share would fall under its minimum; sizableSum totals
        // the widths of those that fit.
        if (!CanHeaderSizing(h)) continue;
        const int w = GetColumnWidth(h);
        if (Share(b, w, tot, n) < GetHeaderMinWidth(h)) below = true;
        else sizableSum += w;
    }
    int used = 0, result = 0;
    for (int k = 0; k < n; ++k) {
        const int h = GetHeaderAbsoluteIndex(band, row, k);
        const int w = GetColumnWidth(h);
        if (k == n - 1) {
            // The last header takes what is left of the band, so the row adds up to the band
            // width.
            result = b - used;
        } else if (!CanHeaderSizing(h)) {
            result = w;
            rest -= w;
            tot -= w;
            mn -= w;
        } else {
            const int share = Share(rest, w, tot, n);
            const int min = GetHeaderMinWidth(h);
            if (sizableSum == tot) result = share;
            else if (min >= share) result = min;
            else if (!below) result = share;
            else result = min + Share(rest - mn, w, sizableSum, 0);
        }
        if (h == header) break;
        used += result;
    }
    // The group indent goes to the first column of the first band, matching its single count in
    // GetBandsTotalWidth.
    if (band == 0 && GetHeaderColIndex(header) == 0) result += GetGroupIndent();
    return result;
}

int TCustomdxTreeList::GetHeaderRowSpan(int band, int row, int col) {
    if (row != GetBandRowCount(band) - 1) return 1;
    const int left = FMetrics.HeaderPanelRowCount - row;
    const int span = GetHeaderMaxLineCount(GetHeaderAbsoluteIndex(band, row, col));
    // Only the last row stretches: with a 3-row panel and a 2-row band, row 1 has 2 rows left; a
    // max line count of 1 spans 1, while 0 or 5 spans 2.
    return span <= 0 || span > left ? std::max(left, 1) : span;
}

// A left-fixed first band takes the group indent with it; a right-fixed band is subtracted only
// when it is not also the left-fixed one.
int TCustomdxTreeList::GetScrollingBandsWidth() {
    int result = GetBandsTotalWidth();
    if (GetBandCount() == 0) return result;
    if (GetLeftFixedBand() == 0) result -= GetBandWidth(0) + GetGroupIndent();
    if (const int right = GetRightFixedBand(); right >= 0 && right != GetLeftFixedBand()) result -= GetBandWidth(right);
    return result;
}

// With auto-width or no bands the whole rows-area width counts; otherwise the fixed bands come off
// as in GetScrollingBandsWidth.
int TCustomdxTreeList::GetScrollingAreaWidth() {
    int result = GetRowsAreaRect().Width();
    if (IsAutoWidth() || GetBandCount() == 0) return result;
    if (GetLeftFixedBand() == 0) result -= GetBandWidth(0) + GetGroupIndent();
    if (const int right = GetRightFixedBand(); right >= 0 && right != GetLeftFixedBand()) result -= GetBandWidth(right);
    return result;
}

// Sums the widths of the bands before this one, skipping a left-fixed band 0 and counting the
// group indent with band 0; fixed bands, bands out of range and grids of under two bands give 0.
int TCustomdxTreeList::GetBandOffset(int band) {
    const int n = GetBandCount();
    if (n < 2 || band < 0 || band >= n || band == GetLeftFixedBand() || band == GetRightFixedBand()) return 0;
    int sum = 0;
    for (int b = GetLeftFixedBand() == 0 ? 1 : 0; b < band; ++b)
        sum += GetBandWidth(b) + (b == 0 ? GetGroupIndent() : 0);
    return sum;
}

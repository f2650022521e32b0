// Sizing bands, columns and the header panel with the mouse: the limits the sizing line keeps
// to while it moves, its snapping, and the new widths applied at the release. Widths are
// pixels; the group indent (GI) belongs to the first band and its first column.

#include <algorithm>
#include <numeric>
#include <vector>

#include "grid/treelist/dxTL.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Right limit used for full sizing, so the line there is stopped only by its minimum and not by
// the client edge.
constexpr int FullSizingLimit = 100000;

// Shares `total` among `widths` in proportion, the last entry taking the exact remainder so the
// sum stays total. Sound: a zero sum of widths shares equally instead of dividing by 0.
void Redistribute(std::vector<int>& widths, int total) {
    if (widths.empty()) return;
    const int sum = std::accumulate(widths.begin(), widths.end(), 0);
    int given = 0;
    for (size_t i = 0; i + 1 < widths.size(); ++i) {
        // Worked example: widths {30, 70} shared into 50 gives sum 100, so the first becomes
        // MulDiv(30, 50, 100) = 15 and the last takes 50 - 15 = 35. With a zero sum, {0, 0, 0}
        // into 10 gives 3, 3 and then 4.
        widths[i] = sum != 0 ? MulDiv(widths[i], total, sum) : total / int(widths.size());
        given += widths[i];
    }
    widths.back() = total - given;
}

// --- where the bands and headers are

bool FindBandLeft(TCustomdxTreeList& tree, int band, int& left) {
    TdxTreeListDrawInfo info;
    tree.CalcDrawInfo(info);
    // The guard frees the draw info on every return below, including the early ones that carry the
    // found left edge.
    auto release = OnScopeExit([&] { TCustomdxTreeList::FreeDrawInfo(info); });
    // `left` is written only on a match, so on a false return the caller's preset value stands.
    for (const TdxTreeListBandDrawInfo& b : info.Bands)
        if (b.BandIndex == band) {
            left = b.Rect.Left;
            return true;
        }
    // Without a band panel the band starts where its first header does.
    for (const TdxTreeListHeaderDrawInfo& h : info.Headers)
        if (h.BandIndex == band && h.ColIndex == 0) {
            left = h.Rect.Left;
            return true;
        }
    return false;
}

bool FindHeaderLeft(TCustomdxTreeList& tree, int header, int& left) {
    TdxTreeListDrawInfo info;
    tree.CalcDrawInfo(info);
    auto release = OnScopeExit([&] { TCustomdxTreeList::FreeDrawInfo(info); });
    // Matched by absolute index, so the header is found whichever band or row it sits in.
    for (const TdxTreeListHeaderDrawInfo& h : info.Headers)
        if (h.AbsoluteIndex == header) {
            left = h.Rect.Left;
            return true;
        }
    return false;
}

// Header rows that fit down to y, rounded to the nearest; at least 1, and when limited at most
// the panel's maximum.
int HeaderPanelRowsAt(TCustomdxTreeList& tree, int y, bool limited) {
    TdxTreeListDrawInfo info;
    tree.CalcRectInfo(info);
    // Clamped to 1 so the division below can never be by zero.
    const int h = std::max(tree.Metrics().HeaderRowHeight, 1);
    // Adding h/2 before dividing rounds to the nearest row. With h = 18, y 30 below the top gives
    // 39/18 = 2 rows and 26 below gives 35/18 = 1. A y above the top gives 0 or less, which the
    // final max raises to 1.
    int rows = (y - info.HeaderPanelRect.Top + h / 2) / h;
    if (limited) rows = std::min(rows, tree.GetHeaderPanelMaxRowCount());
    return std::max(rows, 1);
}

// The bottom of the band panel with k band rows.
int BandRowBottom(TCustomdxTreeList& tree, int k) {
    TdxTreeListDrawInfo info;
    tree.CalcRectInfo(info);
    const TCustomdxTreeList::TMetrics& m = tree.Metrics();
    // Example: top 0, BandTextHeight 16, k = 2, not flat gives 0 + 32 + 5 + 1 = 38.
    return info.BandPanelRect.Top + k * m.BandTextHeight + 5 + (m.FlatLook ? 0 : 1);
}

}  // namespace

// --- limits and snapping while the line moves ------------------------------------------------

void TCustomdxTreeList::GetBandSizingLimits(int band, int x, int& max, int& min, int& bandLeft) {
    // If the band cannot be located, all three outputs come back as x.
    max = min = bandLeft = x;
    if (!FindBandLeft(*this, band, bandLeft)) return;
    // Example: left 0, band minimum 20, group indent 14 on band 0 gives min = 34.
    min = bandLeft + GetBandMinimumWidth(band) + (band == 0 ? GetGroupIndent() : 0);
    max = IsFullSizing(band) ? FullSizingLimit : GetClientRect().Width() - 2;
    // Sound: a band whose minimum passes the client edge keeps its minimum; the line
    // is never asked to stay both left of Max and right of Min.
    max = std::max(max, min);
}

void TCustomdxTreeList::GetHeaderSizingLimits(int header, int x, int& max, int& min, int& headerLeft) {
    max = min = headerLeft = x;
    if (!FindHeaderLeft(*this, header, headerLeft)) return;
    const int band = GetHeaderBandIndex(header);
    const bool first = band == 0 && GetHeaderColIndex(header) == 0;
    min = headerLeft + GetHeaderMinWidth(header) + (first ? GetGroupIndent() : 0);
    // Three cases: full sizing is unbounded, width-by-band reaches the client edge, and otherwise
    // the header may not pass its band's right edge.
    if (!IsAutoWidth() && IsHeaderFullSizing(header)) {
        max = FullSizingLimit;
    } else if (IsHeaderWidthByBand()) {
        max = GetClientRect().Width() - 1;
    } else {
        int bandLeft = headerLeft;
        // The return value is ignored: if the band is not found, bandLeft keeps headerLeft.
        FindBandLeft(*this, band, bandLeft);
        max = bandLeft + GetBandWidth(band) + (band == 0 ? GetGroupIndent() : 0);
    }
    max = std::max(max, min);
}

void TCustomdxTreeList::SnapHeaderPanelPosition(int y, int& min, int& pos) {
    TdxTreeListDrawInfo info;
    CalcRectInfo(info);
    const int h = std::max(FMetrics.HeaderRowHeight, 1);
    // The line may never close the panel to less than one header row.
    min = info.HeaderPanelRect.Top + h;
    // The position snaps to whole rows, capped at the panel's maximum row count.
    pos = info.HeaderPanelRect.Top + HeaderPanelRowsAt(*this, y, true) * h;
}

void TCustomdxTreeList::SnapBandPanelPosition(int y, int& min, int& pos) {
    // Without a band panel, y passes through unsnapped.
    min = pos = y;
    if (!FShowBands) return;
    min = pos = BandRowBottom(*this, 1);
    for (int k = 2; k <= GetBandMaxRowCount(); ++k) {
        // The position moves on to row k once y reaches the midpoint between the bottoms of k-1
        // and k. With bottoms 22, 38 and 54, y = 29 stays at 22 (the midpoint is 30), while y = 31
        // snaps to 38.
        if (y < (BandRowBottom(*this, k - 1) + BandRowBottom(*this, k)) / 2) break;
        pos = BandRowBottom(*this, k);
    }
}

// --- at the release ---------------------------------------------------------------------------

void TCustomdxTreeList::EndBandSizing(int band, int startPos, int pos) {
    int max = 0, min = 0, left = 0;
    GetBandSizingLimits(band, pos, max, min, left);
    // std::clamp needs min <= max, which both limit functions ensure with their final max.
    pos = std::clamp(pos, min, max);
    // An unchanged position resizes nothing and raises no width-changed notification.
    if (pos == startPos) return;
    // Example: left 100, release at 250 gives a band width of 250 - 100 + 2 = 152.
    if (IsAutoWidth()) ResizeBand(band, pos - left + 2);
    else ScaleBandHeaders(band, pos - left + 2);
    DoChangedColumnsWidth();
}

void TCustomdxTreeList::EndHeaderSizing(int header, int startPos, int pos) {
    int max = 0, min = 0, left = 0;
    GetHeaderSizingLimits(header, pos, max, min, left);
    pos = std::clamp(pos, min, max);
    if (pos == startPos) return;
    const int band = GetHeaderBandIndex(header);
    // A single-row band in band-header-width mode grows with its header; otherwise the row's other
    // headers absorb the change.
    if (IsBandHeaderWidth() && !IsAutoWidth() && GetBandRowCount(band) <= 1)
        ResizeHeaderGrowBand(band, header, pos - left + 1);
    else ResizeHeader(band, header, pos - left + 1);
    DoChangedColumnsWidth();
}

// Unlike the snapping while the line moves, the count here is not capped at the panel's maximum.
void TCustomdxTreeList::EndHeaderPanelSizing(int y) { SetHeaderPanelRowCountValue(HeaderPanelRowsAt(*this, y, false)); }

void TCustomdxTreeList::EndBandPanelSizing(int y) {
    int rows = 0;
    for (int k = 1; k <= GetBandMaxRowCount(); ++k)
        if (BandRowBottom(*this, k) <= y) rows = k;
    SetBandRowCountValue(rows);
}

// --- new widths ---------------------------------------------------------------------------------

void TCustomdxTreeList::ResizeBand(int band, int newWidth) {
    const int n = GetBandCount();
    if (band < 0 || band >= n) return;
    const int gi = GetGroupIndent();
    std::vector<int> w(static_cast<size_t>(n));
    // Band 0 is held without the group indent, so only the bands' own widths are shared.
    for (int j = 0; j < n; ++j) w[size_t(j)] = GetBandWidth(j) - (j == 0 ? gi : 0);
    const int old = w[size_t(band)];
    w[size_t(band)] = newWidth - (band == 0 ? gi : 0);
    // The bands after the sized one absorb the change; after the last band, those before it.
    std::vector<int> absorbing;
    // With a single band, absorbing stays empty, d is 0, and the band simply takes its new width.
    if (band == n - 1)
        for (int j = 0; j < band; ++j) absorbing.push_back(j);
    else
        for (int j = band + 1; j < n; ++j) absorbing.push_back(j);
    int d = 0;
    for (int j : absorbing) d += w[size_t(j)];
    BeginUpdate();
    // The guard ends the update on every exit, so the whole change repaints once.
    auto end = OnScopeExit([this] { EndUpdate(); });
    if (d > 0) {
        // num is the absorbers' new total after giving up the growth. With bands 100, 100, 100 and
        // band 0 sized to 160: d = 200 and num = 200 + 100 - 160 = 140, shared as 70 and 70.
        const int num = d + old - w[size_t(band)];
        std::vector<int> shares;
        for (int j : absorbing) shares.push_back(w[size_t(j)]);
        Redistribute(shares, num);
        for (size_t i = 0; i < absorbing.size(); ++i) w[size_t(absorbing[i])] = shares[i];
        ScaleBandWidths(num, d);
    }
    for (int j = 0; j < n; ++j) {
        if (IsBandHeaderWidth()) {
            RebuildHeaderLayout();
            // The indent is added back here because ScaleBandHeaders takes it off again.
            ScaleBandHeaders(j, w[size_t(j)] + (j == 0 ? gi : 0));
        } else {
            SetBandWidth(j, w[size_t(j)]);
        }
    }
}

void TCustomdxTreeList::ScaleBandHeaders(int band, int newWidth) {
    const int gi = band == 0 ? GetGroupIndent() : 0;
    const int d = GetBandWidth(band);
    const int num = newWidth - gi;
    // The displayed widths first: setting one changes the shares of the others.
    std::vector<std::pair<int, int>> widths;  // header, new width
    for (int r = 0, rows = GetBandRowCount(band); r < rows; ++r)
        for (int k = 0, cols = GetHeaderColCount(band, r); k < cols; ++k) {
            const int h = GetHeaderAbsoluteIndex(band, r, k);
            const int shown = GetHeaderWidth(h) - (band == 0 && k == 0 ? gi : 0);
            // Example: band width d = 200, target num = 300, shown 80 gives 120. A zero band width
            // keeps the shown widths.
            widths.emplace_back(h, d != 0 ? MulDiv(shown, num, d) : shown);
        }
    // An update is opened only when none is open, so a call from ResizeBand nests inside that
    // update without ending it.
    const bool open = !IsUpdating();
    if (open) BeginUpdate();
    auto end = OnScopeExit([&] {
        if (open) EndUpdate();
    });
    for (const auto& [h, width] : widths) SetHeaderWidth(h, width);
    ScaleHeaderWidths(band, num, d);
    SetBandWidth(band, num);
}

void TCustomdxTreeList::ResizeHeader(int band, int header, int newWidth) {
    const int row = GetHeaderRowIndex(header);
    const int n = GetHeaderColCount(band, row);
    const int gi = band == 0 ? GetGroupIndent() : 0;
    std::vector<int> ids(static_cast<size_t>(n)), w(static_cast<size_t>(n));
    int col = -1;
    for (int k = 0; k < n; ++k) {
        ids[size_t(k)] = GetHeaderAbsoluteIndex(band, row, k);
        w[size_t(k)] = GetHeaderWidth(ids[size_t(k)]) - (k == 0 ? gi : 0);
        if (ids[size_t(k)] == header) col = k;
    }
    // A header not found in its own band row leaves every width untouched.
    if (col < 0) return;
    const int old = w[size_t(col)];
    w[size_t(col)] = newWidth - (col == 0 ? gi : 0);
    std::vector<int> absorbing;
    if (col == n - 1)
        for (int k = 0; k < col; ++k) absorbing.push_back(k);
    else
        for (int k = col + 1; k < n; ++k) absorbing.push_back(k);
    int d = 0;
    for (int k : absorbing) d += w[size_t(k)];
    const int bandWidth = GetBandWidth(band);
    // The other rows of the band, by their stored widths, before anything changes.
    std::vector<std::pair<int, int>> others;
    for (int r = 0, rows = GetBandRowCount(band); r < rows; ++r)
        if (r != row)
            for (int k = 0, cols = GetHeaderColCount(band, r); k < cols; ++k) {
                const int h = GetHeaderAbsoluteIndex(band, r, k);
                // Stored column widths are taken before RebuildHeaderLayout can change them.
                others.emplace_back(h, GetColumnWidth(h));
            }
    BeginUpdate();
    auto end = OnScopeExit([this] { EndUpdate(); });
    RebuildHeaderLayout();
    if (d > 0) {
        // Same sharing as in ResizeBand, confined to the sized header's row.
        const int num = d + old - w[size_t(col)];
        std::vector<int> shares;
        for (int k : absorbing) shares.push_back(w[size_t(k)]);
        Redistribute(shares, num);
        for (size_t i = 0; i < absorbing.size(); ++i) w[size_t(absorbing[i])] = shares[i];
        ScaleHeaderWidths(band, num, d);
    }
    int rowTotal = 0;
    for (int k = 0; k < n; ++k) {
        SetHeaderWidth(ids[size_t(k)], w[size_t(k)]);
        rowTotal += w[size_t(k)];
    }
    if (IsBandHeaderWidth() && bandWidth > 0)
        for (const auto& [h, stored] : others) SetHeaderWidth(h, MulDiv(stored, rowTotal, bandWidth));
}

void TCustomdxTreeList::ResizeHeaderGrowBand(int band, int header, int newWidth) {
    const int gi = band == 0 ? GetGroupIndent() : 0;
    const int d = GetBandWidth(band);
    // The band grows by the header's change. Example: band 200, header 60 resized to 90 gives num
    // = 230.
    const int num = newWidth + d - GetHeaderWidth(header);
    const int row = GetHeaderRowIndex(header);
    std::vector<std::pair<int, int>> widths;  // header, new width
    for (int r = 0, rows = GetBandRowCount(band); r < rows; ++r) {
        const int cols = GetHeaderColCount(band, r);
        int given = 0;
        for (int k = 0; k < cols; ++k) {
            const int h = GetHeaderAbsoluteIndex(band, r, k);
            const int shown = GetHeaderWidth(h) - (k == 0 ? gi : 0);
            int width = 0;
            if (h == header) width = newWidth - (k == 0 ? gi : 0);
            else if (k == cols - 1) width = num - given;
            else if (r == row) width = shown;
            else width = d != 0 ? MulDiv(shown, num, d) : shown;
            given += width;
            widths.emplace_back(h, width);
        }
    }
    BeginUpdate();
    auto end = OnScopeExit([this] { EndUpdate(); });
    for (const auto& [h, width] : widths) SetHeaderWidth(h, width);
    ScaleHeaderWidths(band, num, d);
}

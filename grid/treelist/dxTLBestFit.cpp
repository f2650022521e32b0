// Best fit: a column as wide as its widest cell text (with the tree's indent and images in the
// tree column) or its caption, whichever is wider.

#include <algorithm>

#include "grid/treelist/dxTLControl.h"
#include "platform/rtl/ScopeGuard.h"

void TCustomdxTreeListControl::ApplyBestFit(TdxTreeListColumn* column) {
    TCanvas* const canvas = Canvas();
    canvas->Font()->Assign(GetFont());
    const int margin = canvas->TextWidth("0") / 2 + 1;
    if (column) {
        FitColumn(column, margin);
        return;
    }
    BeginUpdate();
    auto end = OnScopeExit([this] { EndUpdate(); });
    for (TdxTreeListColumn* c : FColumns) FitColumn(c, margin);
}

void TCustomdxTreeListControl::FitColumn(TdxTreeListColumn* column, int margin) {
    TCanvas* const canvas = Canvas();
    canvas->Font()->Assign(column->IsFontAssigned() ? column->GetFont() : GetFont());
    const int index = IndexOfColumn(column);
    // The tree column: the visible column at position 0 of the first visible band.
    const bool treeColumn = GetBandCount() > 0 && GetHeaderColCount(0, 0) > 0 &&
        GetHeaderAbsoluteIndex(0, 0, 0) == index;
    int widest = 0;
    // Every node of the tree, collapsed ones included; children before their parent.
    auto visit = [&](auto& self, TdxTreeListNode* node) -> void {
        for (int i = 0; i < node->Count(); ++i) self(self, node->Items(i));
        if (IsGroupNode(node)) return;
        int w = column->GetCellTextWidth(canvas, node);
        if (treeColumn) {
            const int levels = node->Level() + (GetFlatLeafNodes() ? 0 : 1);
            w += levels * Metrics().Indent - GetGroupIndent();
            if (GetNodeStateIndex(node) >= 0 && GetStateImages()) w += Metrics().StateImageWidth;
            if ((GetNodeImageIndex(node) >= 0 || GetNodeSelectedIndex(node) >= 0) && GetImages())
                w += Metrics().ImageWidth;
        }
        widest = std::max(widest, w);
    };
    for (int i = 0; i < Count(); ++i) visit(visit, Items(i));
    canvas->Font()->Assign(GetHeaderFont());
    const int caption = canvas->TextWidth(column->GetCaption()) + (column->GetDisableFilter() ? 0 : 15);
    widest = std::max(widest, caption);
    if (column->GetSizing()) column->SetWidth(widest + 2 * margin);
}

void TCustomdxTreeListControl::BandSizingDblClick(int band) {
    BeginUpdate();
    {
        auto end = OnScopeExit([this] { EndUpdate(); });
        TCanvas* const canvas = Canvas();
        canvas->Font()->Assign(GetFont());
        const int margin = canvas->TextWidth("0") / 2 + 1;
        for (int r = 0, rows = GetBandRowCount(band); r < rows; ++r)
            for (int k = 0, cols = GetHeaderColCount(band, r); k < cols; ++k)
                FitColumn(GetColumn(GetHeaderAbsoluteIndex(band, r, k)), margin);
    }
    DoChangedColumnsWidth();
}

void TCustomdxTreeListControl::HeaderSizingDblClick(int header) {
    ApplyBestFit(GetColumn(header));
    DoChangedColumnsWidth();
}

// Navigation of the tree list: the single point where focus changes, scrolling what is focused
// into view, moving the focus by rows and pages, the incremental search over one column and
// rows as tab-separated text.

#include <algorithm>
#include <vector>

#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLPrivate.h"
#include "platform/classes/StringList.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

namespace {

// Counts the header cells of every row of every band. Visible column indexes in this file run from
// 0 to this count minus one.
int VisibleColumnCount(TCustomdxTreeList& tree) {
    int n = 0;
    for (int b = 0; b < tree.GetBandCount(); ++b)
        for (int r = 0; r < tree.GetBandRowCount(b); ++r) n += tree.GetHeaderColCount(b, r);
    return n;
}

}  // namespace

// --- focus ------------------------------------------------------------------------------------------

int TCustomdxTreeList::GetFocusedVisibleColumn() {
    // Falls back to column 0 in row-select mode and whenever the stored column is out of range,
    // for example after columns were hidden. Callers can therefore pass the result straight to
    // FocusNodeColumn.
    if (IsRowSelect() || FFocusedColumn < 0 || FFocusedColumn >= VisibleColumnCount(*this)) return 0;
    return FFocusedColumn;
}

void TCustomdxTreeList::SetFocusedColumn(int value) {
    // Out-of-range indexes and the current column are ignored, so the change events fire only for
    // a real move. The focused node stays as it is.
    if (value == FFocusedColumn || value < 0 || value >= VisibleColumnCount(*this)) return;
    FocusNodeColumn(FFocused, value, true);
}

// Moves the focus one header row up or down inside the band of the focused column. Returns true
// when the move stayed on the same node. When it wraps past the first or last band row, it still
// changes the column but returns false, so the caller can go on to the neighbouring node. It
// returns false without moving for row select, group nodes and single-row bands, and when wrapping
// past the first or last node.
bool TCustomdxTreeList::MoveWithinBandRows(bool up) {
    TdxTreeListNode* const focused = GetFocusedNode();
    if (IsRowSelect() || !focused || IsGroupNode(focused)) return false;
    const int column = GetFocusedAbsoluteColumn();
    if (column < 0) return false;
    const int band = GetHeaderBandIndex(column);
    const int rows = GetBandRowCount(band);
    if (rows < 2) return false;
    int row = -1, pos = -1;
    // Finds the header row and cell position of the focused column. The inner break ends the row,
    // and the outer condition stops once a row is found.
    for (int r = 0; r < rows && row < 0; ++r)
        for (int k = 0; k < GetHeaderColCount(band, r); ++k)
            if (GetHeaderAbsoluteIndex(band, r, k) == column) {
                row = r;
                pos = k;
                break;
            }
    if (row < 0) return false;
    // With 3 band rows, going down from row 2 wraps to row 0 and going up from row 0 wraps to row
    // 2. Otherwise the target is the adjacent row.
    const bool wraps = up ? row == 0 : row == rows - 1;
    if (wraps && (up ? IsFirstNode(focused) : IsLastNode(focused))) return false;
    const int target = wraps ? (up ? rows - 1 : 0) : row + (up ? -1 : 1);
    const int count = GetHeaderColCount(band, target);
    if (count == 0) return false;
    // Clamps the position to the target row's width. Coming from position 3 into a row of 2 cells,
    // the last cell, position 1, is taken.
    SetFocusedColumn(GetVisibleIndex(GetHeaderAbsoluteIndex(band, target, std::min(pos, count - 1))));
    return !wraps;
}

int TCustomdxTreeList::GetFocusedAbsoluteIndex() const {
    // Reports 0 both when no node is focused and when the focused node has a negative absolute
    // index.
    return FFocused ? std::max(GetNodeAbsoluteIndex(FFocused), 0) : 0;
}

// FFocusedAbsoluteColumn is a lazy cache. FocusNodeColumn resets it to -1 on every focus change,
// and it is filled here on first use.
int TCustomdxTreeList::GetFocusedAbsoluteColumn() {
    if (FFocusedAbsoluteColumn < 0) FFocusedAbsoluteColumn = GetAbsoluteIndex(GetFocusedVisibleColumn());
    return FFocusedAbsoluteColumn;
}

// The one place where the focused node and column change. It hides the editor, updates the fields
// and repaints what changed. Then, in every case, it scrolls, may end the search and fires
// DoChangeNode or DoChangeColumn by comparing with the values saved on entry. A null node returns
// before anything is touched.
void TCustomdxTreeList::FocusNodeColumn(TdxTreeListNode* node, int column, bool makeVisible) {
    if (!node) return;
    HideEditor();
    FFocusedAbsoluteColumn = -1;
    TdxTreeListNode* const oldNode = FFocused;
    const int oldColumn = FFocusedColumn;
    // Sound: the change handlers run after the move whichever way it ended, and what they raise
    // (a data-aware grid whose record another program deleted) reaches the caller; raised from a
    // guard's destructor it would end the program.
    TryFinally(
        [&] {
            // Inside an update bracket only the fields are set, with no repaint and no column
            // scrolling. The second part still scrolls the node and fires the events.
            if (FLockUpdate != 0) {
                FFocused = node;
                FFocusedColumn = column;
                return;
            }
            // Same node and, unless rows are selected whole, the same column: there is nothing to
            // change.
            if (node == FFocused && (IsRowSelect() || column == FFocusedColumn)) return;
            // A node change, or any call in row-select mode, repaints both whole rows. The new
            // column is scrolled into view while the old node still holds the focus.
            if (node != FFocused || IsRowSelect()) {
                if (!IsRowSelect()) {
                    FFocusedColumn = column;
                    MakeColumnVisible(GetAbsoluteIndex(column));
                }
                InvalidateNode(FFocused, false);
                FFocused = node;
                InvalidateNode(FFocused, false);
                // Moving to another node leaves the new-item row.
                FNewItemRowClicked = false;
                SetNewItemRowActive(false);
            } else {
                // Same node, other column: only the two cells are repainted, the old cell before
                // FFocusedColumn changes and the new one after. A Left of -1 from GetCellRect
                // means the cell is not on screen.
                MakeColumnVisible(GetAbsoluteIndex(column));
                TRect r;
                GetCellRect(FFocused, FFocusedColumn, r);
                if (r.Left != -1 && HandleAllocated()) InvalidateRect(WindowHandle(), &r, false);
                FFocusedColumn = column;
                GetCellRect(FFocused, FFocusedColumn, r);
                if (r.Left != -1 && HandleAllocated()) InvalidateRect(WindowHandle(), &r, false);
            }
        },
        [&] {
            if (makeVisible && FFocused) {
                MakeNodeVisible(FFocused);
                // Sound: inside an update bracket the rows, the room for them (a filter panel
                // coming or going) and the display order are not measured yet, so the row is
                // shown again once the bracket's layout pass has measured them; scrolled by stale
                // figures, a highlighted row near the end of the list stays below the screen.
                if (FLockUpdate != 0) FPrivate->ShowFocused = true;
            }
            // Both comparisons use the values saved on entry, so a plain assignment inside an
            // update bracket also fires the events. A node change made by the search itself
            // (Nesting above zero) keeps the search alive, but a column change always ends it.
            const bool nodeChanged = FFocused != oldNode, columnChanged = FFocusedColumn != oldColumn;
            if ((nodeChanged && FPrivate->Search.Nesting == 0) || columnChanged) CancelSearch();
            if (nodeChanged) DoChangeNode(oldNode, FFocused);
            if (columnChanged) DoChangeColumn(FFocused, FFocusedColumn);
        });
}

// Clamps the index into the list: with 10 rows, -3 focuses row 0 and 15 focuses row 9. The second
// comparison skips the call when clamping lands on the row already focused. The visible column is
// kept.
void TCustomdxTreeList::SetFocusedAbsoluteIndex(int index) {
    const int count = GetAbsoluteCount();
    if (count == 0) return;
    const int current = FFocused ? GetNodeAbsoluteIndex(FFocused) : -1;
    if (index == current) return;
    index = std::clamp(index, 0, count - 1);
    if (index == current) return;
    FocusNodeColumn(GetAbsoluteNode(index), GetFocusedVisibleColumn(), true);
}

// --- into view --------------------------------------------------------------------------------------

void TCustomdxTreeList::MakeNodeVisible(TdxTreeListNode* node) {
    // Expands every collapsed ancestor, then scrolls vertically so the node lies within the
    // FRowCount rows that start at the top index.
    if (!node) return;
    std::vector<TdxTreeListNode*> collapsed;
    for (TdxTreeListNode* p = node->GetParent(); p; p = p->GetParent())
        if (!p->GetExpanded()) collapsed.push_back(p);
    bool expanded = false;
    // A bracket is opened only when there is something to expand. The scope guard closes it if
    // SetExpanded throws or the node stays hidden.
    if (!collapsed.empty()) {
        BeginUpdate();
        expanded = true;
    }
    auto close = OnScopeExit([&] {
        if (expanded) EndUpdate();
    });
    for (TdxTreeListNode* p : collapsed) p->SetExpanded(true);
    if (!node->IsVisible()) return;  // an expansion was refused
    if (expanded) {
        // The layout pass of the closing bracket rebuilds the display order first.
        EndUpdate();
        // Cleared so the scope guard does not end the bracket a second time.
        expanded = false;
    }
    const int t = GetTopIndex(), n = GetNodeAbsoluteIndex(node), p = FRowCount;
    if (n < 0) return;
    // Already on screen: with top 20 and 15 rows, indexes 20 to 34 need no scroll.
    if (t >= 0 && t <= n && n <= t + p - 1) return;
    // A node above the top, or a list with no top yet, makes the node the first row. A node below
    // the last row gets the top index from GetTopIndexForBottom, meant to make it the last row.
    if (t < 0 || n < t) SetTopIndex(n);
    else SetTopIndex(GetTopIndexForBottom(n));
}

// Scrolls horizontally so the header cell fits the scrolling area. Cells of the fixed bands never
// scroll. The cell's left edge is the band offset plus the widths of the cells before it in the
// same header row.
void TCustomdxTreeList::MakeColumnVisible(int absoluteIndex) {
    if (absoluteIndex < 0 || absoluteIndex >= GetHeaderCount()) return;
    const int band = GetHeaderBandIndex(absoluteIndex);
    if (band < 0 || band >= GetBandCount() || band == GetLeftFixedBand() || band == GetRightFixedBand()) return;
    const int row = GetHeaderRowIndex(absoluteIndex);
    int left = GetBandOffset(band);
    for (int k = 0; k < GetHeaderColIndex(absoluteIndex); ++k)
        left += GetHeaderWidth(GetHeaderAbsoluteIndex(band, row, k));
    const int right = left + GetHeaderWidth(absoluteIndex);
    const int w = GetScrollingAreaWidth(), x = FLeftCoord;
    if (left >= x && right <= x + w) return;
    // With x=100 and w=300, a cell at 350..450 gives min(350, 150)=150, so its right edge meets
    // the area's right edge. A cell wider than the area is shown from its left edge, and a cell
    // left of the area is also shown at its left edge.
    SetLeftCoord(left >= x ? std::min(left, right - w) : left);
}

// Applies the MakeColumnVisible rule to a whole band. With fewer than two bands nothing scrolls.
void TCustomdxTreeList::MakeBandVisible(int visibleBandIndex) {
    const int n = GetBandCount();
    if (n < 2 || visibleBandIndex < 0 || visibleBandIndex >= n) return;
    if (visibleBandIndex == GetLeftFixedBand() || visibleBandIndex == GetRightFixedBand()) return;
    const int left = GetBandOffset(visibleBandIndex), right = left + GetBandWidth(visibleBandIndex);
    const int w = GetScrollingAreaWidth(), x = FLeftCoord;
    if (left >= x && right <= x + w) return;
    SetLeftCoord(left >= x ? std::min(left, right - w) : left);
}

// --- moving the focus ---------------------------------------------------------------------------

TdxTreeListNode* TCustomdxTreeList::GetNavigationNode(TdxTreeListNode* node, int direction, bool deep) {
    // Direction 0 gives the first node and 1 the previous visible node. Direction 2 gives the next
    // node: in tree order, collapsed children included, when deep is set, otherwise the next
    // visible node. Direction 3 gives the last root, and with deep its deepest last descendant.
    // The node must be non-null for every direction.
    if (!node) return nullptr;
    switch (direction) {
    case 0: return GetFirstNode();
    case 1: return GetPrevVisibleNode(node);
    case 2: return deep ? node->GetNext() : GetNextVisibleNode(node);
    case 3: {
        TdxTreeListNode* last = GetLastNode();
        if (deep)
            while (last && last->Count() > 0) last = last->GetLastChild();
        return last;
    }
    default: return nullptr;
    }
}

TdxTreeListNode* TCustomdxTreeList::MoveFocus(int direction, bool deep) {
    if (!FFocused) return nullptr;
    // When the focused node is the only selected one, the selection follows the focus. A larger
    // selection is left alone.
    const bool single = IsMultiSelect() && GetSelectedCount() == 1 && IsNodeSelected(FFocused);
    TdxTreeListNode* next = GetNavigationNode(FFocused, direction, deep);
    if (!next) return nullptr;
    next->SetFocused(true);
    if (single) {
        ClearSelection();
        next->SetSelected(true);
    }
    return next;
}

// Moves the focus by delta rows in display order, clamped to the list. With multi-select, shift
// extends the selection from the anchor; without shift the selection is cleared.
void TCustomdxTreeList::MoveFocusBy(int delta, bool shift) {
    if (!FFocused) return;
    const int count = GetAbsoluteCount();
    bool selectNew = false;
    if (IsMultiSelect()) {
        const int focusedIndex = GetNodeAbsoluteIndex(FFocused);
        // Kept only when the focus stands at the edge in the direction of travel.
        auto clearUnlessEdge = [&] {
            // Moving up keeps the selection only when one node is selected and the focus is on row
            // 0. Moving down keeps it whenever the focus is on the last row.
            const bool keep = delta < 0 ? GetSelectedCount() == 1 && focusedIndex == 0 : focusedIndex == count - 1;
            if (!keep) ClearSelection();
        };
        if (shift && FExtendedSelection) {
            // Extended shift-selection is already running. When the anchor comparison plus the
            // step is zero, the focused node is deselected and the new one is not selected;
            // otherwise the new node is selected after the move.
            const int sum = CompareWithSelectionAnchor(FFocused) + (delta > 0 ? 1 : -1);
            if (sum == 0) SetNodeSelected(FFocused, false);
            selectNew = sum != 0;
        } else if (shift) {
            clearUnlessEdge();
            if (CanSelectNodeRange() && FSelectionAnchor) {
                SelectRange(FSelectionAnchor, FFocused);
                const int anchorIndex = GetNodeAbsoluteIndex(FSelectionAnchor);
                // side is +1 when the anchor lies below the focus, -1 above it and 0 on it. The
                // focused row is added only when the step does not head toward that side. Example:
                // anchor 2, focus 5, moving down gives side -1, so row 5 is selected.
                const int side = (anchorIndex > focusedIndex) - (anchorIndex < focusedIndex);
                if (side != (delta > 0 ? 1 : -1)) SetNodeSelected(FFocused, true);
            } else {
                SetSelectionAnchor(FFocused);
                SetNodeSelected(FFocused, true);
            }
            // Later shift steps take the extended branch above.
            FExtendedSelection = true;
            selectNew = true;
        } else {
            clearUnlessEdge();
        }
    }
    // std::max keeps the upper bound at 0 for an empty list, so clamp gets a valid range.
    SetFocusedAbsoluteIndex(std::clamp(GetNodeAbsoluteIndex(FFocused) + delta, 0, std::max(count - 1, 0)));
    if (selectNew && FFocused) SetNodeSelected(FFocused, true);
}

// Page up first jumps to the top row on screen, and page down to the bottom one. Only from there
// does it move a page minus one row, so one row of the old page stays in view.
void TCustomdxTreeList::PageMove(int direction) {
    if (!FFocused) return;
    const int count = GetAbsoluteCount();
    const int f = GetNodeAbsoluteIndex(FFocused);
    if (count < 2) {
        if (!((direction < 0 && f == 0) || (direction > 0 && f == count - 1))) MoveFocusBy(direction);
        return;
    }
    const int t = std::max(GetTopIndex(), 0), p = FRowCount;
    // b is the last row on screen, capped at the list end. Worked: top 10, 20 rows, 100 nodes.
    // Page down from row 12 goes to row 29, and from row 29 it moves by 19 to row 48.
    const int b = std::min(count - 1, t + p - 1);
    if (direction < 0 && t < f && f <= b) SetFocusedAbsoluteIndex(t);
    else if (direction > 0 && t <= f && f < b) SetFocusedAbsoluteIndex(b);
    else MoveFocusBy(direction * (p < 2 ? 1 : p - 1));
}

// Walks the visible columns from start, start included, and returns the first whose header is a
// tab stop. It returns -1 at the edge, or at once when start is outside 0..count-1.
int TCustomdxTreeList::NextTabStopColumn(int start, bool forward) {
    const int n = VisibleColumnCount(*this);
    for (int i = start; i >= 0 && i < n; i += forward ? 1 : -1)
        if (GetHeaderTabStop(GetAbsoluteIndex(i))) return i;
    return -1;
}

// --- incremental search -----------------------------------------------------------------------------

bool TCustomdxTreeList::IsSearching() const noexcept { return FPrivate->Search.Active; }
int TCustomdxTreeList::GetSearchColumn() const noexcept { return FPrivate->Search.Column; }
const std::string& TCustomdxTreeList::GetSearchText() const noexcept { return FPrivate->Search.Text; }
void TCustomdxTreeList::SetSearchText(const std::string& text) { FPrivate->Search.Text = text; }
bool TCustomdxTreeList::IsSearchStepRunning() const noexcept { return FPrivate->Search.Nesting > 0; }

// Begins a search on an absolute column, where -1 means the focused one, and searches from the
// focused node itself. The column is focused before Active is set, so that column change does not
// end the new search. Returns whether any text survived the first search.
bool TCustomdxTreeList::StartSearch(int column, const std::string& text) {
    HideEditor();
    FNewItemRowClicked = false;
    if (column == -1) column = GetFocusedAbsoluteColumn();
    FPrivate->Search.Column = column;
    if (column >= 0) SetFocusedColumn(GetVisibleIndex(column));
    FPrivate->Search.Active = true;
    FPrivate->Search.Text = text;
    DoIncrementalSearch(FPrivate->Search.Text, 0, true);
    return !FPrivate->Search.Text.empty();
}

// Nesting stays raised for the whole step, so node changes made through FocusNodeColumn keep the
// search running. Direction 0 may match the focused node, 1 searches backward and 2 forward. On
// failure the text is cleared, or for direction 0 it loses its last UTF-8 character.
void TCustomdxTreeList::DoIncrementalSearch(std::string& text, int direction, bool clearOnFail) {
    ++FPrivate->Search.Nesting;
    auto nesting = OnScopeExit([this] { --FPrivate->Search.Nesting; });
    if (FPrivate->Search.Column < 0 || Count() == 0) {
        text.clear();
    } else {
        TdxTreeListNode* found = nullptr;
        if (!FindNodeByText(FPrivate->Search.Column, text, found, direction)) {
            if (clearOnFail) text.clear();
            else if (direction == 0 && !text.empty()) Utf8SetLength(text, Utf8Length(text) - 1);
        } else {
            FocusNodeColumn(found, GetFocusedVisibleColumn(), true);
        }
    }
    // Whatever the outcome, under multi-select the focused node becomes the only selected one. It
    // is then scrolled into view and repainted.
    if (FFocused) {
        if (IsMultiSelect()) {
            ClearSelection();
            if (!IsNodeSelected(FFocused)) SetNodeSelected(FFocused, true);
        }
        MakeNodeVisible(FFocused);
        InvalidateNode(FFocused, false);
    }
}

// Compares the first length characters of each node's column text with the text, both uppercased.
// The walk starts at the focused node, or at the first node when nothing is focused. With
// AutoExpandOnSearch it also visits nodes under collapsed parents.
bool TCustomdxTreeList::FindNodeByText(int column, const std::string& text, TdxTreeListNode*& node, int direction) {
    if (text.empty()) return false;
    const int64_t length = Utf8Length(text);
    const std::string wanted = AnsiUpperCase(text);
    TdxTreeListNode* current = FFocused;
    TdxTreeListNode* stop = nullptr;
    const bool deep = AutoExpandOnSearch;
    // Moves one node. On running off either end it wraps to the last or first node and sets stop
    // to the focused node, so the loop ends after one full lap.
    auto step = [&] {
        if (direction == 1) {
            current = deep ? current->GetPrev() : GetPrevVisibleNode(current);
            if (!current) {
                current = GetNavigationNode(GetFirstNode(), 3, deep);
                stop = FFocused;
            }
        } else {
            current = deep ? current->GetNext() : GetNextVisibleNode(current);
            if (!current) {
                current = GetFirstNode();
                stop = FFocused;
            }
        }
    };
    if (!current) current = GetFirstNode();
    if (!current) return false;
    // Directions 1 and 2 look for the next match, so the start node is skipped.
    if (direction == 1 || direction == 2) step();
    while (current && current != stop) {
        // Utf8Copy counts from 1. With text "ab", a node reading "Abacus" compares "AB" with "AB"
        // and matches.
        if (AnsiUpperCase(Utf8Copy(current->Strings(column), 1, length)) == wanted) {
            node = current;
            return true;
        }
        step();
    }
    return false;
}

void TCustomdxTreeList::CancelSearch() {
    // The focused row is repainted only outside an update bracket and not during destruction.
    if (!FPrivate->Search.Active) return;
    FPrivate->Search.Active = false;
    if (FLockUpdate == 0 && FFocused && !IsDestroying()) InvalidateNode(FFocused, false);
}

void TCustomdxTreeList::CheckSearchColumn() {
    if (IsRowSelect()) return;
    const int column = GetFocusedAbsoluteColumn();
    // When the focus has moved to another column, the search switches to it and its text starts
    // empty. Row-select mode keeps the search column.
    if (column != FPrivate->Search.Column) {
        FPrivate->Search.Column = column;
        FPrivate->Search.Text.clear();
    }
}

// --- rows as text -----------------------------------------------------------------------------------

// Sound: a field with a TAB, a line break or a quote is quoted (the quotes doubled),
// so a spreadsheet pastes it into one cell instead of splitting it across cells or rows.
std::string TCustomdxTreeList::RowTextField(const std::string& s) {
    // A field a"b comes out as "a""b". A field with none of the four characters is returned
    // unchanged.
    if (s.find_first_of("\t\r\n\"") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

namespace {

// Header captions of the visible columns in visible order, separated by tabs.
std::string HeaderLine(TCustomdxTreeList& tree) {
    std::string line;
    const int n = VisibleColumnCount(tree);
    for (int i = 0; i < n; ++i) {
        std::string caption;
        tree.GetHeaderCaption(tree.GetAbsoluteIndex(i), caption);
        line += (i ? "\t" : "") + TCustomdxTreeList::RowTextField(caption);
    }
    return line;
}

std::string NodeLine(TCustomdxTreeList& tree, TdxTreeListNode* node) {
    // A group node contributes only its column 0 text, as one field.
    if (tree.IsGroupNode(node)) return TCustomdxTreeList::RowTextField(node->Strings(0));
    std::string line;
    const int n = VisibleColumnCount(tree);
    for (int i = 0; i < n; ++i)
        line += (i ? "\t" : "") + TCustomdxTreeList::RowTextField(node->Strings(tree.GetAbsoluteIndex(i)));
    return line;
}

}  // namespace

// Sound: the header line is one entry without a trailing line break, so the pasted
// table has no empty row under its header.
void TCustomdxTreeList::SaveAllRowsToStrings(TStrings* list) {
    list->Add(HeaderLine(*this));
    // After the header, adds every node GetNextVisibleNode reaches from the first node.
    for (TdxTreeListNode* n = GetFirstNode(); n; n = GetNextVisibleNode(n)) list->Add(NodeLine(*this, n));
}

void TCustomdxTreeList::SaveSelectedRowsToStrings(TStrings* list) {
    list->Add(HeaderLine(*this));
    // Without multi-select the focused row is the selection. With no focused node, only the header
    // is written.
    if (!IsMultiSelect()) {
        if (FFocused) list->Add(NodeLine(*this, FFocused));
        return;
    }
    std::vector<TdxTreeListNode*> nodes;
    for (int i = 0; i < GetSelectedCount(); ++i) nodes.push_back(GetSelectedNode(i));
    // Tree order: an ancestor before its descendants, siblings by position.
    auto path = [](TdxTreeListNode* n) {
        std::vector<int> p;
        // Index path from the root down. A child at 2 under root 1 gives [1,2], which sorts after
        // [1] and before [2], because vector comparison puts a prefix first.
        for (; n; n = n->GetParent()) p.push_back(n->Index());
        std::reverse(p.begin(), p.end());
        return p;
    };
    std::vector<std::pair<std::vector<int>, TdxTreeListNode*>> keyed;
    keyed.reserve(nodes.size());
    for (TdxTreeListNode* n : nodes) keyed.emplace_back(path(n), n);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& k : keyed) list->Add(NodeLine(*this, k.second));
}

/*
 * Implements the large-icon list view. TListItems owns the items and reports each add and delete,
 * and the end of an update bracket, through Changed; the view answers in ItemsChanged by
 * re-clamping its top row in ScrollTo, which also refreshes the scroll bar and repaints. No
 * geometry is cached: CellSize measures with the canvas on every call, and Columns, Rows, CellRect
 * and GetItemAt derive the grid from it and FTopRow. The selection lives only in the view's
 * FSelected, and items ask the view about it. Changes go through SetSelected, except when a
 * selected item is deleted, which ItemRemoved handles.
 */
#include "platform/gui/ListView.h"

#include <algorithm>

#include "platform/gui/ImageList.h"
#include "platform/gui/ScrollCodes.h"

KAROMIL_IMPLEMENT_CLASS(TListItem, TPersistent)
KAROMIL_IMPLEMENT_CLASS(TListItems, TPersistent)
KAROMIL_IMPLEMENT_CLASS(TCustomListView, TCustomControl)
KAROMIL_IMPLEMENT_CLASS(TListView, TCustomListView)

namespace {
// Margins of a cell: above the picture, between picture and caption, below the caption, and
// on each side of the caption.
constexpr int kPadTop = 4, kPadGap = 4, kPadBottom = 4, kPadSide = 2;
constexpr int kMinCellWidth = 75;

// Worked example: 32x32 pictures and a line height of 16 give a width of max(75, 32+4+12=48) = 75
// and a height of 4+32+4+32+4 = 76. With no image list the cell is 75 by 44; 64-pixel pictures
// widen it to 80.
TSize CellSizeFor(TCustomImageList* images, int lineHeight) {
    const int imageW = images ? images->GetWidth() : 0, imageH = images ? images->GetHeight() : 0;
    return {
        std::max(kMinCellWidth, imageW + 2 * kPadSide + 12), kPadTop + imageH + kPadGap + 2 * lineHeight + kPadBottom};
}
}  // namespace

// --- items -----------------------------------------------------------------------------------

TListItem::TListItem(TListItems* owner) : FOwner(owner) {}

// Only repaints. The cell size is measured again while painting, so no layout step runs here. An
// item whose list has no view just keeps the value.
void TListItem::SetCaption(const std::string& v) {
    FCaption = v;
    if (TCustomListView* view = ListView()) view->Invalidate();
}

void TListItem::SetImageIndex(int v) {
    FImageIndex = v;
    if (TCustomListView* view = ListView()) view->Invalidate();
}

// A linear search of the owner's list; -1 for an item with no list.
int TListItem::GetIndex() const { return FOwner ? FOwner->IndexOf(this) : -1; }

TCustomListView* TListItem::ListView() const { return FOwner ? FOwner->FView : nullptr; }

// An item of no view is never selected.
bool TListItem::GetSelected() const {
    const TCustomListView* view = ListView();
    return view && view->GetSelected() == this;
}

// Clearing affects the view only when this item is the one selected; clearing another item leaves
// the selection as it is.
void TListItem::SetSelected(bool v) {
    TCustomListView* view = ListView();
    if (!view) return;
    if (v) view->SetSelected(this);
    else if (view->GetSelected() == this) view->SetSelected(nullptr);
}

void TListItem::MakeVisible() {
    if (TCustomListView* view = ListView()) view->ScrollIntoView(this);
}

// The rectangle is shifted by the view's top row, so an item scrolled above the client area gets a
// negative Top.
TRect TListItem::DisplayRect() const {
    const TCustomListView* view = ListView();
    const int index = GetIndex();
    return view && index >= 0 ? view->CellRect(index) : TRect{};
}

TListItems::TListItems(TCustomListView* owner) : FView(owner) {}

TListItems::~TListItems() { FView = nullptr; }

// The new item has no caption and image index -1. Inside BeginUpdate/EndUpdate it causes no
// layout.
TListItem* TListItems::Add() {
    FItems.push_back(std::make_unique<TListItem>(this));
    Changed();
    return FItems.back().get();
}

void TListItems::Delete(int index) {
    // An out-of-range index is ignored silently.
    if (index < 0 || index >= Count()) return;
    // The view lets go of the item before it is gone, so a handler it calls sees a valid list.
    if (FView) FView->ItemRemoved(FItems[size_t(index)].get());
    FItems.erase(FItems.begin() + index);
    Changed();
}

// Deleting from the end never shifts the remaining items. Each Delete still calls ItemRemoved, so
// OnSelectItem reports the selected item losing the selection. The bracket makes the view lay out
// once, at the end.
void TListItems::Clear() {
    BeginUpdate();
    while (!FItems.empty()) Delete(Count() - 1);
    EndUpdate();
}

void TListItems::BeginUpdate() { ++FUpdateCount; }

void TListItems::EndUpdate() {
    // An EndUpdate with no open bracket does nothing; only the outermost one calls Changed.
    if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

int TListItems::IndexOf(const TListItem* item) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == item) return int(i);
    return -1;
}

void TListItems::Changed() {
    if (FUpdateCount == 0 && FView) FView->ItemsChanged();
}

// --- view ------------------------------------------------------------------------------------

TCustomListView::TCustomListView(TComponent* owner)
    : TCustomControl(owner), FItems(std::make_unique<TListItems>(this)), FImageLink(std::make_unique<TChangeLink>()) {
    // csOpaque fits Paint, which fills the whole client area before drawing the cells.
    FControlStyle.Include(csOpaque).Include(csDoubleClicks);
    // The pictures' size feeds CellSize, so a change to the image list re-lays out the grid.
    FImageLink->OnChange = [this](TObject*) { ItemsChanged(); };
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(0, 0, 250, 150);
}

// Clearing the handler and the list's back pointer before the members are destroyed keeps item
// deletion from calling back into a view that is being torn down. The change link is owned here,
// so it must leave the image list first.
TCustomListView::~TCustomListView() {
    OnSelectItem = nullptr;
    FSelected = nullptr;
    if (FLargeImages) FLargeImages->UnRegisterChanges(FImageLink.get());
    FItems->FView = nullptr;
}

void TCustomListView::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListView::CreateWnd() {
    TCustomControl::CreateWnd();
    // The scroll bar needs a handle, and UpdateScrollBar does nothing before one exists, so it is
    // set here once the handle is made.
    UpdateScrollBar();
}

void TCustomListView::SetLargeImages(TCustomImageList* v) {
    if (v == FLargeImages) return;
    if (FLargeImages) FLargeImages->UnRegisterChanges(FImageLink.get());
    FLargeImages = v;
    if (v) {
        v->RegisterChanges(FImageLink.get());
        // With the free notification, Notification clears FLargeImages when the list is freed, so
        // the view never draws from a dead list.
        v->FreeNotification(this);
    }
    ItemsChanged();
}

void TCustomListView::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation == opRemove && component == FLargeImages) {
        FLargeImages = nullptr;
        ItemsChanged();
    }
}

void TCustomListView::SetHideSelection(bool v) {
    FHideSelection = v;
    Invalidate();
}

void TCustomListView::SetSelected(TListItem* item) {
    // An item of another list is ignored.
    if (item && item->Owner() != FItems.get()) return;
    if (item == FSelected) return;
    TListItem* old = FSelected;
    FSelected = item;
    if (item) ScrollIntoView(item);
    Invalidate();
    // The old item is reported first. An OnSelectItem handler may select something else, so the
    // new item is reported only while it is still the selection.
    if (old) SelectItem(old, false);
    if (item && FSelected == item) SelectItem(item, true);
}

void TCustomListView::SelectItem(TListItem* item, bool selected) {
    if (OnSelectItem) OnSelectItem(this, item, selected);
}

// Called before the item is erased. The repaint comes from the Changed that follows the erase, so
// nothing is scrolled or invalidated here.
void TCustomListView::ItemRemoved(TListItem* item) {
    if (item != FSelected) return;
    FSelected = nullptr;
    SelectItem(item, false);
}

void TCustomListView::ItemsChanged() {
    if (FItems->FUpdateCount > 0) return;
    // Re-clamping the current top row is enough: fewer rows may leave it past the end, and
    // ScrollTo repaints anyway.
    ScrollTo(FTopRow);
}

void TCustomListView::SetWholeCaptions(bool v) {
    if (v == FWholeCaptions) return;
    FWholeCaptions = v;
    ItemsChanged();
}

namespace {
std::vector<std::string> WrapWords(TCanvas* c, const std::string& text, int width);
}  // namespace

TSize TCustomListView::CellSize() const {
    TCanvas* c = Canvas();
    c->Font()->Assign(GetFont());
    // The accented capital and the descender cover the font's full height.
    const int lineHeight = c->TextHeight("Áy");
    TSize cell = CellSizeFor(FLargeImages, lineHeight);
    if (!FWholeCaptions) return cell;
    // No word is broken: the cell takes the widest one; then as many lines as the longest
    // caption wraps to at that width.
    for (int i = 0; i < FItems->Count(); ++i) {
        const std::string& caption = FItems->Item(i)->GetCaption();
        for (size_t pos = 0; pos < caption.size();) {
            // find returns npos for the last word, and min turns it into the caption's end.
            const size_t end = std::min(caption.find(' ', pos), caption.size());
            cell.cx = std::max(cell.cx, c->TextWidth(caption.substr(pos, end - pos)) + 2 * kPadSide);
            pos = end + 1;
        }
    }
    // Starting at two keeps cells at least as tall as the two lines a cell always has room for.
    // For example, a caption wrapping to 4 lines at a line height of 16 adds 32 pixels.
    int lines = 2;
    for (int i = 0; i < FItems->Count(); ++i)
        lines = std::max(lines, int(WrapWords(c, FItems->Item(i)->GetCaption(), cell.cx - 2 * kPadSide).size()));
    cell.cy += (lines - 2) * lineHeight;
    return cell;
}

// At least one column, even when the client area is narrower than a cell.
int TCustomListView::Columns() const { return std::max(1, GetClientWidth() / CellSize().cx); }

int TCustomListView::Rows() const {
    const int columns = Columns();
    // Ceiling division: 10 items in 3 columns take 4 rows; no items take 0 rows.
    return (FItems->Count() + columns - 1) / columns;
}

// Only whole rows count, and at least 1.
int TCustomListView::PageRows() const { return std::max(1, GetClientHeight() / CellSize().cy); }

TRect TCustomListView::CellRect(int index) const {
    if (index < 0 || index >= FItems->Count()) return {};
    const TSize cell = CellSize();
    const int columns = Columns();
    // Example: index 7 with 3 columns, top row 1 and 75x76 cells gives column 1 and row 2, so the
    // rectangle is (75, 76) to (150, 152).
    const int left = (index % columns) * cell.cx, top = (index / columns - FTopRow) * cell.cy;
    return Rect(left, top, left + cell.cx, top + cell.cy);
}

TListItem* TCustomListView::GetItemAt(int x, int y) const {
    if (x < 0 || y < 0) return nullptr;
    const TSize cell = CellSize();
    const int column = x / cell.cx;
    if (column >= Columns()) return nullptr;
    // The reverse of CellRect. With the same grid, point (160, 80) gives column 2 and row 1+1, so
    // index 8, or nullptr when there are fewer than 9 items.
    const int index = (FTopRow + y / cell.cy) * Columns() + column;
    return index < FItems->Count() ? FItems->Item(index) : nullptr;
}

void TCustomListView::ScrollTo(int topRow) {
    // The last top row is Rows - PageRows: with 4 rows and a page of 3 it is 1. With fewer rows
    // than a page it is 0.
    FTopRow = std::clamp(topRow, 0, std::max(0, Rows() - PageRows()));
    UpdateScrollBar();
    Invalidate();
}

void TCustomListView::UpdateScrollBar() {
    if (!HandleAllocated()) return;
    TScrollInfo si;
    si.fMask = SIF_ALL;
    si.nMin = 0;
    // nMax is the last row and nPage the visible rows, so the thumb covers the visible share of
    // the list.
    si.nMax = std::max(0, Rows() - 1);
    si.nPage = UINT(PageRows());
    si.nPos = FTopRow;
    SetScrollInfo(SB_VERT, si, true);
}

void TCustomListView::ScrollIntoView(const TListItem* item) {
    const int index = FItems->IndexOf(item);
    if (index < 0) return;
    const int row = index / Columns();
    // Scrolls as little as possible. A row below the page ends up as the page's bottom row.
    if (row < FTopRow) ScrollTo(row);
    else if (row >= FTopRow + PageRows()) ScrollTo(row - PageRows() + 1);
}

void TCustomListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft || button == mbRight) {
        // Focusing first lets the new selection paint in its focused colours.
        if (CanFocus() && !Focused()) SetFocus();
        // A click on empty space gets nullptr here, which clears the selection.
        SetSelected(GetItemAt(x, y));
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomListView::KeyDown(WORD& key, TShiftState shift) {
    // The base class runs first, so an OnKeyDown handler that sets the key to 0 stops the
    // navigation below.
    TCustomControl::KeyDown(key, shift);
    const int count = FItems->Count();
    if (key == 0 || count == 0) return;
    const int cur = FSelected ? FSelected->GetIndex() : -1;
    const int columns = Columns();
    auto go = [&](int index) {
        // A move that would leave the items keeps the selection where it is.
        if (index >= 0 && index < count) SetSelected(FItems->Item(index));
    };
    // With nothing selected, any arrow key selects the first item.
    if (cur < 0 && (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN)) {
        go(0);
        key = 0;
        return;
    }
    switch (key) {
    case VK_LEFT:
        // Left and Right stop at the row's edges. With 3 columns, index 5 moves left to 4 but not
        // right.
        if (cur % columns > 0) go(cur - 1);
        break;
    case VK_RIGHT:
        if (cur % columns < columns - 1) go(cur + 1);
        break;
    // Up and Down move a whole row; going past either end leaves the selection unchanged.
    case VK_UP: go(cur - columns); break;
    case VK_DOWN: go(cur + columns); break;
    case VK_HOME: go(0); break;
    case VK_END: go(count - 1); break;
    default: return;
    }
    // The key is zeroed only for keys the view handled.
    key = 0;
}

bool TCustomListView::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
    // One row per notch of 120; a positive (upward) turn scrolls toward the top. A turn below one
    // notch divides to 0 and does not scroll, yet it still counts as handled.
    ScrollTo(FTopRow - wheelDelta / WHEEL_DELTA);
    return true;
}

void TCustomListView::Dispatch(TMessage& m) {
    switch (m.Msg) {
    // Asking for the arrows keeps dialog navigation from taking them before KeyDown.
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS; return;
    case WM_VSCROLL: ScrollTo(ScrollTargetRow(TWMScroll(m), FTopRow, PageRows(), Rows())); return;
    case WM_SIZE:
    case CM_FONTCHANGED:
        // The base class first applies the new size or font; the top row is then re-clamped
        // because the columns and cell size may have changed.
        TCustomControl::Dispatch(m);
        ScrollTo(FTopRow);
        return;
    case WM_SETFOCUS:
    // Focus changes the selection's colours and whether its caption shows whole.
    case WM_KILLFOCUS: Invalidate(); break;
    default: break;
    }
    TCustomControl::Dispatch(m);
}

namespace {
// Drops the last character (a whole UTF-8 sequence).
void PopCharacter(std::string& s) {
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    // The continuation bytes (10xxxxxx) were removed above; this removes the lead byte.
    if (!s.empty()) s.pop_back();
}

// Lines no wider than width, broken at blanks; a word wider than a line is broken between
// characters.
std::vector<std::string> WrapWords(TCanvas* c, const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    auto fits = [&](const std::string& s) { return c->TextWidth(s) <= width; };
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(pos, end - pos);
        pos = end + 1;
        // A run of blanks yields empty words, which are skipped.
        if (word.empty()) continue;
        // A word joins the current line only if the line with it still fits.
        if (!line.empty() && fits(line + " " + word)) {
            line += " " + word;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line = word;
        while (!fits(line)) {
            // Cut the longest head that fits (at least one character) onto a line of its own.
            std::string head = line;
            while (!head.empty() && !fits(head)) PopCharacter(head);
            // If not even one character fits, the loop stops and the overlong remainder stays as
            // the line, so it cannot loop forever.
            if (head.empty()) break;
            lines.push_back(head);
            line.erase(0, head.size());
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}
}  // namespace

std::vector<std::string> TCustomListView::CaptionLines(const TListItem* item) const {
    TCanvas* c = Canvas();
    c->Font()->Assign(GetFont());
    const int width = CellSize().cx - 2 * kPadSide;
    std::vector<std::string> lines = WrapWords(c, item->GetCaption(), width);
    // Captions are cut only in unfocused or unselected cells, when WholeCaptions is off.
    const bool whole = FWholeCaptions || (item == FSelected && Focused());
    if (whole || lines.size() <= 2) return lines;
    lines.resize(2);
    std::string& last = lines.back();
    while (!last.empty() && c->TextWidth(last + "…") > width) PopCharacter(last);
    last += "…";
    return lines;
}

void TCustomListView::Paint() {
    TCanvas* c = Canvas();
    const TRect client = GetClientRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(GetColor());
    c->FillRect(client);
    c->Font()->Assign(GetFont());
    const int lineHeight = c->TextHeight("Áy");
    const int imageW = FLargeImages ? FLargeImages->GetWidth() : 0,
              imageH = FLargeImages ? FLargeImages->GetHeight() : 0;
    const bool focused = Focused();
    auto paintItem = [&](int index) {
        const TRect cell = CellRect(index);
        TListItem* item = FItems->Item(index);
        if (FLargeImages && item->GetImageIndex() >= 0 && item->GetImageIndex() < FLargeImages->Count())
            FLargeImages->Draw(c, cell.Left + (cell.Width() - imageW) / 2, cell.Top + kPadTop, item->GetImageIndex());
        // The caption below the picture, centred in the cell: two lines at most, unless the
        // item is selected in the focused view, which shows it whole over the cells below.
        const std::vector<std::string> lines = CaptionLines(item);
        c->Font()->Assign(GetFont());
        int textWidth = 0;
        for (const std::string& line : lines) textWidth = std::max(textWidth, c->TextWidth(line));
        const int textTop = cell.Top + kPadTop + imageH + kPadGap;
        const int centre = cell.Left + cell.Width() / 2;
        // The highlight extends 2 pixels past the text on each side; (textWidth+1)/2 gives an odd
        // width its extra pixel on the right.
        const TRect text = Rect(centre - textWidth / 2 - 2, textTop, centre + (textWidth + 1) / 2 + 2,
            textTop + int(lines.size()) * lineHeight);
        const bool selected = item == FSelected && (focused || !FHideSelection);
        if (selected) {
            c->Brush()->SetStyle(bsSolid);
            // An unfocused view shows a kept selection in the button face colour, with the normal
            // text colour.
            c->Brush()->SetColor(focused ? clHighlight : clBtnFace);
            c->FillRect(text);
        }
        c->Font()->SetColor(selected && focused ? clHighlightText : GetFont()->GetColor());
        // A clear brush lets the text draw over the highlight without a background box.
        c->Brush()->SetStyle(bsClear);
        for (size_t l = 0; l < lines.size(); ++l)
            c->TextOut(centre - c->TextWidth(lines[l]) / 2, textTop + int(l) * lineHeight, lines[l]);
        if (item == FSelected && focused) c->DrawFocusRect(text);
    };
    int selectedIndex = -1;
    // Painting starts at the first item of the top row.
    for (int i = FTopRow * Columns(); i < FItems->Count(); ++i) {
        // Cells are in row order, so the first cell starting below the client area ends the loop.
        if (CellRect(i).Top >= client.Bottom) break;
        if (FItems->Item(i) == FSelected) selectedIndex = i;
        else paintItem(i);
    }
    // The selected item is painted last, so a whole caption running over the cells below is not
    // painted over by them.
    if (selectedIndex >= 0) paintItem(selectedIndex);
}

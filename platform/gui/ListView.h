#pragma once
// The list view in its large-icon arrangement: every item is a picture of LargeImages with its
// caption centred below it, in cells of one size laid out left to right and wrapped into rows
// as wide as the control; rows beyond the bottom scroll vertically. This is the arrangement
// the designer's item windows use; the list, report and small-icon arrangements are not built.
//
// One item at a time is selected (a click, or the arrow keys moving from cell to cell, Home
// and End); a click on empty space clears the selection. OnSelectItem follows every change of
// the selection, by the user or by code (first for the item that loses it, then for the one
// that gets it). A double click arrives as OnDblClick.

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Persistent.h"
#include "platform/gui/Controls.h"

class TChangeLink;
class TCustomImageList;
class TCustomListView;
class TListItems;

// One item: a caption, a picture index into the view's LargeImages (-1: none) and a pointer
// the caller keeps with it (never dereferenced by the view).
class TListItem : public TPersistent {
    KAROMIL_CLASS(TListItem, TPersistent)
public:
    explicit TListItem(TListItems* owner);
    const std::string& GetCaption() const noexcept { return FCaption; }
    void SetCaption(const std::string& v);
    int GetImageIndex() const noexcept { return FImageIndex; }
    void SetImageIndex(int v);
    void* Data = nullptr;
    int GetIndex() const;
    bool GetSelected() const;
    void SetSelected(bool v);
    // Scrolls the item's row into view.
    void MakeVisible();
    // The item's cell in client coordinates (empty for an item of no view).
    TRect DisplayRect() const;
    TListItems* Owner() const noexcept { return FOwner; }
    TCustomListView* ListView() const;

private:
    TListItems* FOwner;
    std::string FCaption;
    int FImageIndex = -1;
};

// The items of a view, in their order; the list owns them.
class TListItems : public TPersistent {
    KAROMIL_CLASS(TListItems, TPersistent)
public:
    explicit TListItems(TCustomListView* owner = nullptr);
    ~TListItems() override;
    TListItem* Add();  // a new last item
    void Delete(int index);
    void Clear();
    // Changes between the two brackets lay out and repaint once, at the end.
    void BeginUpdate();
    void EndUpdate();
    int Count() const noexcept { return int(FItems.size()); }
    TListItem* Item(int index) const { return FItems.at(size_t(index)).get(); }
    TListItem* operator[](int index) const { return Item(index); }
    int IndexOf(const TListItem* item) const;
    TCustomListView* Owner() const noexcept { return FView; }

private:
    friend class TListItem;
    friend class TCustomListView;
    void Changed();
    TCustomListView* FView;
    std::vector<std::unique_ptr<TListItem>> FItems;
    int FUpdateCount = 0;
};

using TLVSelectItemEvent = std::function<void(TObject* sender, TListItem* item, bool selected)>;

class TCustomListView : public TCustomControl {
    KAROMIL_CLASS(TCustomListView, TCustomControl)
public:
    explicit TCustomListView(TComponent* owner);
    ~TCustomListView() override;
    TListItems* GetItems() const noexcept { return FItems.get(); }
    // The pictures shown above the captions; the view follows their changes and forgets a
    // list that is freed.
    TCustomImageList* GetLargeImages() const noexcept { return FLargeImages; }
    void SetLargeImages(TCustomImageList* v);
    TListItem* GetSelected() const noexcept { return FSelected; }
    void SetSelected(TListItem* item);  // nullptr clears
    // Whether the selection is hidden while another control has the focus.
    bool GetHideSelection() const noexcept { return FHideSelection; }
    void SetHideSelection(bool v);
    // The item whose cell holds the client point; nullptr on empty space.
    TListItem* GetItemAt(int x, int y) const;
    // The size of one cell: at least 75 pixels wide (more for wide pictures), tall enough for
    // the picture and two lines of caption. With WholeCaptions, as wide as the widest word of
    // any caption needs and as tall as the caption of the most lines needs.
    TSize CellSize() const;
    // The caption's lines as painted: wrapped at blanks to the cell's width, at most two with
    // "…" ending a cut one; the selected item of the focused view, and every item with
    // WholeCaptions, shows them all.
    std::vector<std::string> CaptionLines(const TListItem* item) const;
    // Whether the cells grow so that every caption shows whole (a short list of long names).
    bool GetWholeCaptions() const noexcept { return FWholeCaptions; }
    void SetWholeCaptions(bool v);
    // Cells in one row, at least 1.
    int Columns() const;
    int GetTopRow() const noexcept { return FTopRow; }
    void Dispatch(TMessage& message) override;

    TLVSelectItemEvent OnSelectItem;

protected:
    void Paint() override;
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
    void Notification(TComponent* component, TOperation operation) override;
    virtual void SelectItem(TListItem* item, bool selected);

private:
    friend class TListItems;
    friend class TListItem;
    void ItemsChanged();
    void ItemRemoved(TListItem* item);
    int Rows() const;
    int PageRows() const;
    void ScrollTo(int topRow);
    void UpdateScrollBar();
    void ScrollIntoView(const TListItem* item);
    TRect CellRect(int index) const;
    std::unique_ptr<TListItems> FItems;
    std::unique_ptr<TChangeLink> FImageLink;
    TCustomImageList* FLargeImages = nullptr;
    TListItem* FSelected = nullptr;
    int FTopRow = 0;
    bool FHideSelection = true;
    bool FWholeCaptions = false;
};

class TListView : public TCustomListView {
    KAROMIL_CLASS(TListView, TCustomListView)
public:
    explicit TListView(TComponent* owner) : TCustomListView(owner) {}
};

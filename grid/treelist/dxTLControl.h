#pragma once
// TCustomdxTreeListControl: the tree list with real columns and bands (dxTLColumn.h). It
// answers the band, header and cell questions of TCustomdxTreeList from them, keeps the cells
// of its nodes as strings (TdxTreeListTextNode, one per column, indexed by the column's
// absolute index) and streams its columns as child components of the form.
//
// Two caches speed up the answers: the header layout (per visible band, per header row, the
// columns in Columns order) and the displayed header widths. Both are emptied by ClearCaches
// and rebuilt on the next question, so every change only needs to clear them.
//
// Columns are owned by the form (or whoever creates them); the control only lists them. A
// control that goes first detaches its columns. GUI thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLColumn.h"

class TdxRegIniWrapper;
class TCustomIniFile;

using TdxTreeListColumnClass = TdxTreeListColumn* (*)(TComponent* owner);

// The row counts, the bands and DefaultLayout are published here in stored order (the grids
// built on this control store them); the columns are stored as the form's components.
class TCustomdxTreeListControl : public TCustomdxTreeList {
    KAROMIL_CLASS(TCustomdxTreeListControl, TCustomdxTreeList)
    KAROMIL_PUBLISHED({
        // The const readers: the base class asks the same names as overridable questions.
        using TCount = int (Self::*)() const noexcept;
        p.Prop("BandMaxRowCount", static_cast<TCount>(&Self::GetBandMaxRowCount), &Self::SetBandMaxRowCount).Default(5);
        p.Prop("BandRowCount", static_cast<TCount>(&Self::GetBandRowCount), &Self::SetBandRowCount).Default(1);
        KAROMIL_PROP(Bands);
        KAROMIL_PROP(DefaultLayout);
        p.Prop("HeaderMinRowCount", static_cast<TCount>(&Self::GetHeaderMinRowCount), &Self::SetHeaderMinRowCount)
            .Default(1);
        p.Prop("HeaderPanelMaxRowCount", static_cast<TCount>(&Self::GetHeaderPanelMaxRowCount),
             &Self::SetHeaderPanelMaxRowCount)
            .Default(5);
        KAROMIL_PROP(HeaderPanelRowCount).Stored(&Self::HeaderPanelRowCountStored);
    })
public:
    explicit TCustomdxTreeListControl(TComponent* owner);
    ~TCustomdxTreeListControl() override;

    // --- columns
    int GetColumnCount() const noexcept { return int(FColumns.size()); }
    TdxTreeListColumn* GetColumn(int index) const;  // EListError out of range
    int IndexOfColumn(const TdxTreeListColumn* column) const;
    // The index-th visible column in Columns order, or nullptr; and its position in Columns.
    TdxTreeListColumn* GetVisibleColumn(int index) const;
    int GetVisibleColumnIndex(int index) const;
    // A new column named <control>Column<n> (the first free n from the column count + 1 up),
    // attached to this control.
    TdxTreeListColumn* CreateColumnEx(TdxTreeListColumnClass columnClass, TComponent* owner);
    TdxTreeListColumn* CreateColumn(TComponent* owner);
    void AddColumn(TdxTreeListColumn* column);
    virtual void RemoveColumn(TdxTreeListColumn* column);
    virtual void DestroyColumns();
    // This control's columns become copies of source's (same classes, names and values).
    virtual void AssignColumns(TCustomdxTreeListControl* source);
    // Switches automatic header panel rows off.
    virtual void ClearAutoHeaderPanelHeight() { SetOptionsEx(GetOptionsEx() & ~uint32_t(tlxAutoHeaderPanelHeight)); }
    TdxTreeListColumn* FindColumnByName(const std::string& name) const;  // case ignored
    void RestoreDefaultWidths();
    // Node strings follow a column that moves from one absolute index to another.
    virtual void MoveColumnData(int fromIndex, int toIndex);

    // --- bands and header rows
    TdxTreeListBands* GetBands() const noexcept { return FBands.get(); }
    void SetBands(TdxTreeListBands* value) { FBands->Assign(value); }
    bool GetDefaultLayout() const noexcept { return FDefaultLayout; }
    // Switching it on keeps one visible band, one header row and puts every column into it.
    void SetDefaultLayout(bool value);
    int GetBandRowCount() const noexcept { return FBandRowCount; }
    void SetBandRowCount(int value);  // 1 .. BandMaxRowCount
    int GetBandMaxRowCount() const noexcept { return FBandMaxRowCount; }
    void SetBandMaxRowCount(int value);
    int GetHeaderPanelRowCount() const noexcept { return FHeaderPanelRowCount; }
    void SetHeaderPanelRowCount(int value);  // 1 .. HeaderPanelMaxRowCount
    int GetHeaderPanelMaxRowCount() const noexcept { return FHeaderPanelMaxRowCount; }
    void SetHeaderPanelMaxRowCount(int value);
    int GetHeaderMinRowCount() const noexcept { return FHeaderMinRowCount; }
    void SetHeaderMinRowCount(int value);
    bool IsHeaderPanelRowCountStored() { return !IsAutoHeaderPanelHeight(); }
    bool HeaderPanelRowCountStored() const {
        return const_cast<TCustomdxTreeListControl*>(this)->IsHeaderPanelRowCountStored();
    }
    // Closes gaps in the header rows of every band and keeps rows within the panel.
    void NormalizeRowIndexes();
    void NormalizeFixedBands();
    void BandLayoutChanged();
    void ColumnsChanged(TdxTreeListColumn* column);
    void HeaderRowCountChanged() { LayoutChanged(); }
    // Above 0 while a stored layout is applied (row indexes are then taken as they come).
    int LayoutLoading = 0;
    // GetChildren streams every column, not only those owned by the root.
    bool StreamAllColumns = false;

    // --- sorted columns (dxTLControlSort.cpp); the first entry is the primary sort key
    std::vector<TdxTreeListColumn*>& SortedColumns() noexcept { return FSortedColumns; }
    // A descendant clears the other sorted columns here unless the header click adds to the sort.
    virtual void PrepareColumnSort(TdxTreeListColumn* column) { (void)column; }
    virtual void ColumnSortedChanged(TdxTreeListColumn* column);
    // Appends a sorted column that is not listed yet.
    void AddSortedColumn(TdxTreeListColumn* column);
    virtual void RemoveSortedColumn(TdxTreeListColumn* column);
    int GetSortedColumnCount() override { return int(FSortedColumns.size()); }
    bool IsSortedColumnDescending(int index) override;
    int GetSortedColumnIndex(int index) override;  // the column's index in Columns
    // The sorted columns again after loading: in Columns order, then by their loaded sorted
    // order (columns without one first).
    void BuildSortedColumns();
    // True, then OnCanColumnSort.
    virtual bool CanColumnSort(TdxTreeListColumn* column);
    // Ascending, descending, ascending ...; off while the header click holds Ctrl.
    void ToggleColumnSort(TdxTreeListColumn* column);
    void LockSorting() noexcept { ++FSortingLock; }
    // SortingChanged when the last lock goes.
    void UnlockSorting();
    bool IsSortingLocked() const noexcept { return FSortingLock > 0; }
    // Where a descendant re-sorts; nothing here.
    virtual void SortingChanged() {}
    // OnHeaderClick, then with automatic sorting ToggleColumnSort.
    void HeaderClick(int header) override;
    // A header click from the mouse: Shift adds to a multi-column sort, Ctrl switches it off.
    // The flags hold only while HeaderClick runs.
    void HeaderClickWithShift(int header, bool shift, bool ctrl);
    void HeaderClickFromMouse(int header, TShiftState shift) override {
        HeaderClickWithShift(header, shift.Contains(ssShift), shift.Contains(ssCtrl));
    }
    bool IsHeaderClickAddingSort() const noexcept { return FClickAddsSort; }
    bool IsHeaderClickRemovingSort() const noexcept { return FClickRemovesSort; }
    std::function<void(TObject* sender, TdxTreeListColumn* column, bool& allow)> OnCanColumnSort;
    std::function<void(TObject* sender, TdxTreeListColumn* column)> OnHeaderClick;

    // --- header and band moves by dragging (dxTLControlDrag.cpp); bands by visible index
    // unless named items
    void MoveBand(int fromIndex, int toIndex) override;
    void ShowBand(int newIndex, int bandItem) override;
    void HideBand(int bandItem) override;
    void MoveHeader(int header, int band, int col, int row) override;
    void ShowHeader(int band, int row, int header, int col) override;
    void HideHeader(int header) override;
    void DoStartBandDrag(int bandItem) override;
    void DoStartHeaderDrag(int header) override;
    void DoDragEndHeader(TPoint p, int header, bool& accept, TdxHeaderPosInfo& pos) override;
    void DoDragEndBand(TPoint p, int bandItem, bool& accept, int& newIndex, int visibleIndex) override;
    std::function<void(TObject*sender, TdxTreeListBand*band)> OnStartBandDragging, OnHideBand;
    std::function<void(TObject*sender, TdxTreeListColumn*column)> OnStartHeaderDragging, OnHeaderMoved, OnHideHeader;
    std::function<void(TObject* sender, TdxTreeListBand* band, int newIndex)> OnShowBand;
    std::function<void(TObject* sender, TdxTreeListColumn* column, int bandIndex, int rowIndex, int colIndex)>
        OnShowHeader;
    std::function<void(TObject* sender, TdxTreeListColumn* column, TPoint p, TdxHeaderPosInfo& pos, bool& accept)>
        OnDragEndHeader;
    std::function<void(TObject* sender, TdxTreeListBand* band, TPoint p, int absoluteIndex, int visibleIndex,
        int& newIndex, bool& accept)>
        OnDragEndBand;
    std::function<void(TObject* sender, int fromIndex, int toIndex)> OnColumnMoved;
    // Fixed bands and bands or columns with DisableDragging never move; the handlers may refuse.
    bool IsBandMoving(int band) override;
    bool IsColumnMoving(int header) override;
    void DoDragOverBand(TPoint p, int bandItem, bool& accept) override;
    void DoDragOverHeader(TPoint p, int header, bool& accept) override;
    void GetNodeDragText(TdxTreeListNode* node, int column, std::string& text) override;
    std::function<void(TObject* sender, TdxTreeListColumn* column)> OnColumnDropped;
    std::function<void(TObject* sender, TdxTreeListBand* band, bool& allow)> OnCanBandDragging;
    std::function<void(TObject* sender, TdxTreeListColumn* column, bool& allow)> OnCanHeaderDragging;
    std::function<void(TObject* sender, TdxTreeListBand* band, TPoint p, bool& accept)> OnDragOverBand;
    std::function<void(TObject* sender, TdxTreeListColumn* column, TPoint p, bool& accept)> OnDragOverHeader;
    std::function<void(TObject* sender, TdxTreeListNode* node, TdxTreeListColumn* column, std::string& text)>
        OnGetNodeDragText;

    // --- layout storage (dxTLStore.cpp): loaded once after the form is read, saved once when
    // the control goes; into the registry stand-in (tloStoreToRegistry, RegistryPath) and/or
    // an INI file (tloStoreToIniFile, IniFileName, IniSectionName or "<form>_<name>"). A stored
    // layout with a damaged value, or one that names none of these columns, is not applied at
    // all: the grid keeps what it has.
    std::string RegistryPath, IniFileName, IniSectionName;
    void LoadLayout() override;
    void SaveLayout() override;
    void LoadFromRegistry(const std::string& key);
    void SaveToRegistry(const std::string& key);
    void LoadFromIniFile(const std::string& fileName);
    void SaveToIniFile(const std::string& fileName);
    // The store is not owned. Load answers whether a layout was applied.
    bool LoadLayoutFrom(TCustomIniFile* store, const std::string& key);
    void SaveLayoutTo(TCustomIniFile* store, const std::string& key);
    // "\" in front, trailing "\" removed; empty stays empty.
    static std::string NormalizeLayoutKey(const std::string& key);
    // The INI section key when IniSectionName is empty.
    std::string DefaultIniSectionName();
    // Hooks a descendant extends (calling these first).
    virtual void BeginLoadLayout(TdxRegIniWrapper* wrapper);
    virtual void LoadGridLayout(TdxRegIniWrapper* wrapper, const std::string& key);
    virtual void LoadColumnLayout(TdxRegIniWrapper* wrapper, const std::string& section, TdxTreeListColumn* column);
    virtual void EndLoadLayout(TdxRegIniWrapper* wrapper);
    virtual void SaveGridLayout(TdxRegIniWrapper* wrapper, const std::string& key);
    virtual void SaveColumnLayout(TdxRegIniWrapper* wrapper, const std::string& section, TdxTreeListColumn* column);
    // A descendant adds its own checks of the stored values before anything is applied;
    // False rejects the whole layout.
    virtual bool IsStoredLayoutValid(TdxRegIniWrapper* wrapper, const std::string& key);

    // --- streaming
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void SetChildOrder(TComponent* child, int order) override;
    void Loaded() override;

    // --- answers of the tree list from columns and bands
    TdxTreeListNode* CreateNode() override;
    int GetNodeImageIndex(TdxTreeListNode* node) override;
    int GetNodeSelectedIndex(TdxTreeListNode* node) override;
    int GetNodeStateIndex(TdxTreeListNode* node) override;
    void SetNodeImageIndex(TdxTreeListNode* node, int value) override;
    void SetNodeSelectedIndex(TdxTreeListNode* node, int value) override;
    void SetNodeStateIndex(TdxTreeListNode* node, int value) override;
    void GetNodeString(TdxTreeListNode* node, int column, std::string& text) override;
    void GetNodeValue(TdxTreeListNode* node, int column, Variant& value) override;
    void SetNodeString(TdxTreeListNode* node, int column, const std::string& text) override;
    void SetNodeValue(TdxTreeListNode* node, int column, const Variant& value) override;
    void GetCellText(TdxTreeListNode* node, int header, std::string& text) override {
        GetNodeString(node, header, text);
    }

    int GetBandItemCount() override { return FBands->Count(); }
    int GetBandItemAlignment(int bandItem) override { return FBands->GetItem(bandItem)->GetAlignment(); }
    void GetBandItemCaption(int bandItem, std::string& text) override {
        text = FBands->GetItem(bandItem)->GetCaption();
    }
    int GetBandItemWidth(int bandItem) override { return FBands->GetItem(bandItem)->GetWidth(); }
    int GetAbsoluteBandIndex(int band) override;
    int GetVisibleBandIndex(int bandItem) override;
    int GetBandCount() override;
    int GetBandAlignment(int band) override { return GetBandItemAlignment(GetAbsoluteBandIndex(band)); }
    void GetBandCaption(int band, std::string& text) override { GetBandItemCaption(GetAbsoluteBandIndex(band), text); }
    int GetLeftFixedBand() override;
    int GetRightFixedBand() override;
    int GetBandMinWidth(int band) override { return VisibleBand(band)->GetMinWidth(); }
    int GetBandStoredWidth(int band) override { return VisibleBand(band)->GetWidth(); }
    bool GetBandOnlyOwnColumns(int band) override;
    bool CanBandSizing(int band) override;
    int GetHeaderCount() override { return GetColumnCount(); }
    int GetHeaderAbsoluteIndex(int band, int row, int col) override;
    int GetHeaderColCount(int band, int row) override;
    int GetBandRowCount(int band) override;
    int GetHeaderAlignment(int header) override { return GetColumn(header)->GetHeaderAlignment(); }
    int GetHeaderBandIndex(int header) override;
    int GetHeaderColIndex(int header) override { return GetColumn(header)->GetColIndex(); }
    int GetHeaderRowIndex(int header) override { return GetColumn(header)->GetRowIndex(); }
    int GetHeaderWidth(int header) override;
    int GetHeaderMaxLineCount(int header) override { return GetColumn(header)->GetHeaderMaxLineCount(); }
    int GetHeaderMinWidth(int header) override;
    // The column's Sorted, then OnGetHeaderSorted may change it.
    TdxTreeListColumnSort GetHeaderSorted(int header) override {
        TdxTreeListColumnSort sorted = GetColumn(header)->GetSorted();
        if (OnGetHeaderSorted) OnGetHeaderSorted(this, GetColumn(header), sorted);
        return sorted;
    }
    std::function<void(TObject* sender, TdxTreeListColumn* column, TdxTreeListColumnSort& sorted)> OnGetHeaderSorted;
    bool IsExistFooterCell(int header) override {
        bool exists = false;
        if (OnIsExistFooterCell) OnIsExistFooterCell(this, GetColumn(header), exists);
        return exists;
    }
    std::function<void(TObject* sender, TdxTreeListColumn* column, bool& exists)> OnIsExistFooterCell;
    bool GetHeaderTabStop(int header) override { return GetColumn(header)->GetTabStop(); }
    void GetHeaderCaption(int header, std::string& text) override { text = GetColumn(header)->GetCaption(); }
    int GetColumnWidth(int header) override { return GetColumn(header)->GetWidth(); }
    TColor GetColumnColor(int header) override { return GetColumn(header)->GetColor(); }
    TFont* GetColumnFont(int header) override { return GetColumn(header)->GetFont(); }
    bool IsColumnFontAssigned(int header) override { return GetColumn(header)->IsFontAssigned(); }
    bool HasHeaderGlyph(int header) override { return GetColumn(header)->HasHeaderGlyph(); }
    TBitmap* GetHeaderGlyph(int header) override { return GetColumn(header)->GetHeaderGlyph(); }
    int GetCellAlignment(TdxTreeListNode* node, int header) override;
    bool IsMultiLineColumn(int header) override { return GetColumn(header)->IsMultiLine(); }
    bool CanHeaderSizing(int header) override { return GetColumn(header)->GetSizing(); }
    bool IsHeaderVisible(int header) override;
    int GetColumnLineHeight(TCanvas* canvas, int header) override;
    bool IsBandHeaderWidth() override { return inherited::IsBandHeaderWidth() || FDefaultLayout; }
    void SetBandWidth(int band, int value) override { VisibleBand(band)->SetWidth(value); }
    void SetHeaderWidth(int header, int value) override { GetColumn(header)->SetWidth(value); }
    void SetBandRowCountValue(int value) override { SetBandRowCount(value); }
    void SetHeaderPanelRowCountValue(int value) override { SetHeaderPanelRowCount(value); }
    int GetBandMaxRowCount() override { return FBandMaxRowCount; }
    int GetBandRowCountValue() override { return FBandRowCount; }
    int GetHeaderPanelMaxRowCount() override { return FHeaderPanelMaxRowCount; }
    int GetHeaderPanelRowCountValue() override { return FHeaderPanelRowCount; }
    int GetHeaderMinRowCount() override { return FHeaderMinRowCount; }
    void CalcAutoHeaderPanelRowCount() override;
    void ClearSortedColumns() override;
    void DoEditing(TdxTreeListNode* node, bool& allow) override;

    // --- in-place editors (dxTLControlEdit.cpp): one per editor class, kept for reuse
    TdxInplaceEdit* CreateEditor(int column) override;
    // The editor made earlier for the column's editor class; nil before the first one.
    TdxInplaceEdit* GetColumnEditor(int column) override;
    void InitEditor(TdxInplaceEdit* editor) override;
    void InitEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    // False without a focused column or when it is read-only.
    bool CanEditorModify() override;
    // The edited text goes into the node's string of the column (column: visible index).
    void AssignEditValue(TdxTreeListNode* node, int column, const Variant& value, TdxInplaceEdit* editor) override;
    void Notification(TComponent* component, TOperation operation) override;

    // --- painting (dxTLControlPaint.cpp)
    // A cell is painted by its column's editor class from the column's view data.
    void DrawCellViewData(TCanvas* canvas, const TRect& rect, TdxTreeListCellViewData& data, int column) override;
    bool IsCustomDrawCell(TdxTreeListNode* node, int header) override;
    // The control's handler first, then, unless done, the column's (not for group rows).
    void DoCustomDrawCell(TdxTreeListCustomDrawCell& cell) override;
    std::function<void(TObject* sender, TCanvas* canvas, TRect rect, TdxTreeListNode* node, TdxTreeListColumn* column,
        bool selected, bool focused, bool newItemRow, std::string& text, TColor& color, TFont* font,
        TAlignment& alignment, bool& done)>
        OnCustomDrawCell;
    // Auto row height: the cell's lines measured by its column's editor class, unless
    // OnCalcRowLineHeight sets done with its own lineCount and lineHeight.
    bool CalcCellHeight(TdxTreeListNode* node, int header, int& lineHeight, int& lineCount, bool gridFlag,
        bool inflateFlag, int maxLineCount, int textHeight, int boundsWidth, const std::string& text) override;
    std::function<void(TObject* sender, TdxTreeListNode* node, TdxTreeListColumn* column, const std::string& text,
        int boundsWidth, int textHeight, int maxLineCount, bool inflateFlag, bool gridFlag, int& lineCount,
        int& lineHeight, bool& done)>
        OnCalcRowLineHeight;

    // The other custom-draw events: a handler may change what it is given and set done to
    // skip the built-in drawing.
    bool IsCustomDrawBand() override { return bool(OnCustomDrawBand); }
    bool IsCustomDrawFooter(int footerIndex) override {
        return footerIndex == -1 ? bool(OnCustomDrawFooter) : bool(OnCustomDrawFooterNode);
    }
    bool IsCustomDrawColumnHeader(int header) override;
    bool IsCustomDrawPreview() override { return OnCustomDrawPreview || OnCustomDrawPreviewCell; }
    bool IsCustomLevelColor() override { return bool(OnGetLevelColor); }
    void DoCustomDrawBand(int band, TCanvas* canvas, const TRect& rect, std::string& text, TColor& color, TFont* font,
        int& alignment, bool& done) override;
    void DoCustomDrawFooter(TCanvas* canvas, const TRect& rect, bool& done, int& alignment, TFont* font, TColor& color,
        std::string& text, int footerIndex, int header, TdxTreeListNode* node) override;
    // The control's handler, then, unless done, the column's.
    void DoCustomDrawColumnHeader(int header, TCanvas* canvas, bool& done, TdxTreeListColumnSort& sorted,
        int& alignment, TFont* font, TColor& color, std::string& text, const TRect& rect) override;
    // OnCustomDrawPreview, then, unless done, OnCustomDrawPreviewCell.
    void DoCustomDrawPreview(TCanvas* canvas, const TRect& rect, bool& done, TFont* font, TColor& color,
        TColor& textColor, std::string& text, bool selected, TdxTreeListNode* node) override;
    void DoGetLevelColor(int level, TColor& color) override {
        if (OnGetLevelColor) OnGetLevelColor(this, level, color);
    }
    // Asked before OnCustomDrawCell with the whole cell record.
    std::function<void(TObject* sender, TdxTreeListCustomDrawCell& cell)> OnCustomDrawCellEx;
    std::function<void(TObject* sender, TdxTreeListBand* band, TCanvas* canvas, TRect rect, std::string& text,
        TColor& color, TFont* font, TAlignment& alignment, bool& done)>
        OnCustomDrawBand;
    std::function<void(TObject* sender, TCanvas* canvas, TRect rect, TdxTreeListNode* node, TdxTreeListColumn* column,
        std::string& text, TColor& color, TFont* font, TAlignment& alignment, bool& done)>
        OnCustomDrawFooter;
    std::function<void(TObject* sender, TCanvas* canvas, TRect rect, TdxTreeListNode* node, TdxTreeListColumn* column,
        int footerIndex, std::string& text, TColor& color, TFont* font, TAlignment& alignment, bool& done)>
        OnCustomDrawFooterNode;
    std::function<void(TObject* sender, TdxTreeListColumn* column, TCanvas* canvas, TRect rect, std::string& text,
        TColor& color, TFont* font, TAlignment& alignment, TdxTreeListColumnSort& sorted, bool& done)>
        OnCustomDrawColumnHeader;
    std::function<void(TObject* sender, TCanvas* canvas, TRect rect, TdxTreeListNode* node, bool selected,
        const std::string& text, bool& done)>
        OnCustomDrawPreview;
    std::function<void(TObject* sender, TCanvas* canvas, TRect rect, TdxTreeListNode* node, bool selected,
        std::string& text, TColor& color, TColor& textColor, TFont* font, bool& done)>
        OnCustomDrawPreviewCell;
    std::function<void(TObject* sender, int level, TColor& color)> OnGetLevelColor;
    // A node's image, selected image and state image: the index the node holds comes in and
    // the handler may change it.
    TdxTreeListGetImageIndexEvent OnGetNodeImageIndex;
    TdxTreeListGetImageIndexEvent OnGetNodeSelectedIndex;
    TdxTreeListGetImageIndexEvent OnGetNodeStateIndex;

    // --- best fit (dxTLBestFit.cpp)
    // The column (every column for nullptr) as wide as its widest cell or caption; a column
    // without Sizing keeps its width.
    void ApplyBestFit(TdxTreeListColumn* column);
    void BandSizingDblClick(int band) override;
    void HeaderSizingDblClick(int header) override;

    // --- caches
    void ClearCaches() override;
    void ResetHeaderWidths() override { FHeaderWidths.clear(); }
    void RebuildHeaderLayout() override;
    void CalcHeaderWidths() override;
    void MetricsCalculated() override { RebuildHeaderLayout(); }

protected:
    TdxTreeListBand* VisibleBand(int band);
    // Used rows per band item, counted over its visible columns.
    std::vector<int> GetBandUsedRowCounts();

private:
    friend class TdxTreeListColumn;
    friend class TdxTreeListBand;
    friend class TdxTreeListBands;
    void ResetDefaultLayout();
    void EnsureHeaderLayout();
    void FitColumn(TdxTreeListColumn* column, int margin);

    std::unique_ptr<TdxTreeListBands> FBands;
    std::vector<TdxTreeListColumn*> FColumns;
    std::vector<TdxTreeListColumn*> FSortedColumns;
    bool FLayoutLoaded = false, FLayoutSaved = false;
    std::string FStoredFormName;
    // The editors made so far, by the editor class they were made for.
    std::vector<std::pair<const TdxInplaceEditClass*, TdxInplaceEdit*>> FEditors;
    TdxTreeListColumn* FocusedColumnObject();
    bool FDefaultLayout = true;
    int FHeaderMinRowCount = 1;
    int FHeaderPanelMaxRowCount = 5;
    int FHeaderPanelRowCount = 1;
    int FBandMaxRowCount = 5;
    int FBandRowCount = 1;
    int FSortingLock = 0;
    bool FClickAddsSort = false, FClickRemovesSort = false;
    bool FAutoHeightSetting = false;
    // Band maps: visible index -> band item, band item -> visible index (-1 hidden).
    std::vector<int> FVisibleToItem, FItemToVisible;
    // Per visible band, per header row, the column indexes in Columns order.
    std::vector<std::vector<std::vector<int>>> FHeaderLayout;
    bool FHeaderLayoutValid = false;
    bool FBuildingLayout = false;
    std::vector<int> FHeaderWidths;
    bool FFillingWidths = false;
};

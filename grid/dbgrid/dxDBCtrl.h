#pragma once
// The data-aware layer of the grid family: the tree-list control bound to a dataset through a
// data link (TCustomdxDBTreeListControl), its record node with one stored value record per
// column (TdxDBTreeListControlNode, TNodeVariantData), the data-bound column
// (TdxDBTreeListColumn) and the mask column (TdxDBTreeListMaskColumn).
//
// The control is abstract: the data-aware grid (dxDBGrid.h) supplies the data link, the
// options and the record loading. A column names its field by FieldName; the control binds
// the columns to the dataset's fields whenever the layout is recalculated (MetricsCalculated)
// and, with DefaultFields, keeps one column per visible field in field order.
//
// Fields come and go with the dataset (default fields are destroyed on Close): the control
// asks for free notifications of every field it holds and drops them when told.
// GUI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/treelist/dxTLControl.h"
#include "platform/classes/StringList.h"
#include "platform/db/DB.h"
#include "platform/rtl/ScopeGuard.h"

class TCustomdxDBTreeListControl;
class TdxDBTreeListColumn;
class TdxInplaceEdit;

// --- texts of the data-aware grid ------------------------------------------------------------
enum : int {
    dxSConfirm = 38803,
    dxSDeleteRecordQuestion = 38804,
    dxSDeleteMultipleRecordsQuestion = 38805,
    dxSDefaultFieldsNotFalse = 38811,
};
// The text of an entry; the built-in texts are added on first use.
std::string dxDBGridLoadStr(int id);

// A refused grid operation (for instance a column created by hand while DefaultFields is on).
KAROMIL_DECLARE_EXCEPTION(EdxDBGridError, Exception)

enum TdxSummaryType { cstNone, cstSum, cstMin, cstMax, cstCount, cstAvg };
KAROMIL_ENUM_TYPE(TdxSummaryType, "cstNone", "cstSum", "cstMin", "cstMax", "cstCount", "cstAvg")

// --- node values -----------------------------------------------------------------------------

// What a record node keeps of one column besides its text.
struct TNodeVariantData {
    enum : uint8_t { FieldValueStored = 1, LookupKeyStored = 2 };
    uint8_t StoredFlags = 0;
    Variant FieldValue = Variant::Null();
    Variant LookupKeyValue = Variant::Null();
};

// The record node of the data-aware control: the record's key value, its preview text and,
// per column (by absolute index, in step with the node's strings), a value record. Every node
// of a data-aware control is one of these (a descendant's CreateNode returns a descendant).
class TdxDBTreeListControlNode : public TdxTreeListTextNode {
    KAROMIL_CLASS(TdxDBTreeListControlNode, TdxTreeListTextNode)
public:
    explicit TdxDBTreeListControlNode(TCustomdxTreeList* owner) : TdxTreeListTextNode(owner) {}

    Variant KeyValue;
    std::string Description;

    // Data is cleared (no flags, both values Null) and filled from the column's record when
    // one is stored.
    void GetColumnData(int index, TNodeVariantData& data) const;
    // Pads the strings up to index and keeps a copy of data there.
    void SetColumnData(int index, const TNodeVariantData& data);
    // The column's record goes with its string (a column was destroyed).
    void DeleteColumnSlot(int index);
    // The record follows its column from one absolute index to another.
    void MoveColumnSlot(int fromIndex, int toIndex);
    bool HasColumnData(int index) const;
    // The grid node deletes its record; nothing here.
    virtual void DeleteRecord() {}

private:
    std::vector<std::unique_ptr<TNodeVariantData>> FData;
};

// --- the data link ---------------------------------------------------------------------------

// Keeps the control's field map and forwards the dataset's notifications to the control.
class TdxDBTreeListControlDataLink : public TDataLink {
    KAROMIL_CLASS(TdxDBTreeListControlDataLink, TDataLink)
public:
    explicit TdxDBTreeListControlDataLink(TCustomdxDBTreeListControl* control);

    TCustomdxDBTreeListControl* Control() const noexcept { return FControl; }

    // --- field map: per entry the index of a field in the dataset's Fields, -1 when the name
    // found none. The capacity grows 0, 8, then doubles, never beyond MaxFieldMapCapacity.
    static constexpr int MaxFieldMapCapacity = 268435455;
    void AddToFieldMap(const std::string& fieldName);
    void ClearFieldMap();
    int FieldCount() const noexcept { return int(FFieldMap.size()); }
    int FieldMapCapacity() const noexcept { return FCapacity; }
    int FieldMapEntry(int index) const;  // -1 outside the entries
    // nullptr outside the entries, for an entry of -1, and without an open dataset.
    TField* GetMappedField(int index) const;

    // The in-place editor has put the record into edit mode; the value is not written back yet.
    bool Modified() const noexcept { return FModified; }
    void SetModified() noexcept { FModified = true; }
    // Esc: shows the record's values again when modified, else cancels the dataset's edit.
    void ResetRecord();

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int distance) override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;
    void CheckBrowseMode() override;

private:
    TCustomdxDBTreeListControl* FControl;
    std::vector<int> FFieldMap;
    int FCapacity = 0;
    bool FModified = false;
};

// --- the control -----------------------------------------------------------------------------

using TdxDBTreeListNodeEvent = std::function<void(TObject* sender, TdxTreeListNode* node)>;
using TdxGetPreviewTextEvent = std::function<void(TObject* sender, TdxTreeListNode* node, std::string& text)>;
using TdxGetEditColorEvent =
    std::function<void(TObject* sender, TdxTreeListNode* node, TColor& color, TdxTreeListColumn* column)>;

class TCustomdxDBTreeListControl : public TCustomdxTreeListControl {
    KAROMIL_CLASS(TCustomdxDBTreeListControl, TCustomdxTreeListControl)
public:
    explicit TCustomdxDBTreeListControl(TComponent* owner);
    ~TCustomdxDBTreeListControl() override;

    // --- state
    // The selected records: bookmarks as strings and/or nodes as objects. A change empties
    // the look-up cache below.
    TStringList* SelectionList() const noexcept { return FSelectionList.get(); }
    std::string LastSearchBookmark;
    bool LastSearchFound = false;
    int LastSearchIndex = -1;  // -1: the cache is empty
    bool RebuildingColumns = false;
    // Nodes an operation in progress still works on; a node leaves when it is deleted, and
    // every node leaves when the nodes are cleared.
    std::vector<TdxTreeListNode*>& LiveNodes() noexcept { return FLiveNodes; }
    bool IsNodeLive(const TdxTreeListNode* node) const;
    Variant EditValue;
    bool HandlingKey = false;
    TField* KeyTField() const noexcept { return FKeyTField; }
    bool GridLoading = false;
    TField* PreviewField() const noexcept { return FPreviewField; }

    // --- published
    const std::string& GetKeyField() const noexcept { return FKeyField; }
    void SetKeyField(const std::string& value);  // a change reloads everything
    const std::string& GetPreviewFieldName() const noexcept { return FPreviewFieldName; }
    void SetPreviewFieldName(const std::string& value);  // a change reloads everything
    int GetPreviewMaxLength() const noexcept { return FPreviewMaxLength; }
    void SetPreviewMaxLength(int value);  // negative means 0 (no limit)
    int GetGrIndicatorWidthValue() const noexcept { return FGrIndicatorWidthValue; }
    void SetGrIndicatorWidth(int value);  // at least the tree list's own indicator width

    TdxGetEditColorEvent OnGetEditColor;
    TNotifyEvent OnChangeNodeEx;
    TdxDBTreeListNodeEvent OnRefreshNodeData;
    TNotifyEvent OnBeforeCalcSummary;
    TNotifyEvent OnCalcSummary;
    TdxGetPreviewTextEvent OnGetPreviewText;

    // --- column look-ups
    TdxDBTreeListColumn* ColumnByIndex(int index) const;
    // EInvalidCast for a column that is not data-aware; nullptr when none has the name.
    TdxDBTreeListColumn* ColumnByName(const std::string& name) const;
    // The first column whose FieldName equals name (letter case ignored), or nullptr.
    TdxDBTreeListColumn* ColumnByFieldName(const std::string& name) const;
    TField* GetFocusedField();
    // Among the visible columns, the first bound to field becomes the focused column.
    void FocusColumnOfField(TField* field);

    // --- the operations the grid answers, in slot order
    virtual TdxDBTreeListControlDataLink* GetDataLink() const = 0;
    virtual TDataSource* GetDataSource() const = 0;
    virtual bool GetDefaultFields() const = 0;
    virtual bool IsCancelOnExit() { return true; }
    virtual bool CanInsert() = 0;
    virtual bool CanNavigate() = 0;
    virtual bool IsBufferedMode() { return false; }
    virtual bool IsKeyFieldMissing() = 0;
    virtual bool AreAllRecordsLoaded() = 0;
    virtual bool IsSelectionByBookmarks() = 0;
    virtual void SetDataBusy(bool value) = 0;
    // Editing and search: filled by the editing code.
    virtual void RefreshEditorValue() {}
    virtual void DataSetChanged() {}
    virtual bool IsDataBusy() { return false; }
    virtual void ActiveChanged(bool value) { (void)value; }
    virtual void RecordChanged(TField* field) { (void)field; }
    virtual void DataSetScrolled(int distance) { (void)distance; }
    // The dataset is about to leave its current record (a move, a post, a delete).
    virtual void DataSetCheckBrowseMode() {}
    // Hides the in-place editor, which posts its value.
    virtual void UpdateData();
    virtual void RefreshRecordNode(TdxTreeListNode*& node) { (void)node; }
    virtual void GroupColumnChanged(TdxDBTreeListColumn* column) { (void)column; }
    virtual void ChangeGroupIndex(TdxDBTreeListColumn* column, int newIndex) { (void)column, (void)newIndex; }
    virtual void BindSummaryFields() {}
    virtual void BindFooterFields();
    virtual void DoBeforeCalcSummary();
    virtual void DoRefreshNodeData(TdxTreeListNode* node);
    virtual double GetGroupSummaryValue(TdxTreeListNode* node) { return (void)node, 0.0; }
    virtual void RenameSummaryColumn(const std::string& oldName, const std::string& newName) {
        (void)oldName, (void)newName;
    }
    // The column stores the current record's field into the node.
    virtual void LoadColumnValue(TdxTreeListNode* node, TdxDBTreeListColumn* column);
    // Key value, every bound column, and the preview text, from the current record.
    virtual void LoadNodeValues(TdxTreeListNode* node);
    // The node's string for the column (the set-node-string operation of a load).
    virtual void StoreNodeText(TdxTreeListNode* node, int column, std::string_view text);
    // True while LoadNodeValues collects node's texts (its block is made after the columns).
    bool IsCollectingTextsOf(const TdxTreeListNode* node) const noexcept { return node && node == FRowTextsOf; }
    // Around a load of many nodes: the bound columns are listed once, not per node. No
    // column may come or go in between.
    void BeginLoadNodes();
    void EndLoadNodes() noexcept;
    virtual TdxTreeListColumn* CreateColumnOfClass(TClass columnClass);
    virtual void BuildFieldMap();
    virtual void DoChangeNodeEx();
    virtual bool IsEmptyReadOnly();
    virtual void ClearGroupColumns() {}
    // EdxDBGridError (38811) while DefaultFields is on. The column is named
    // <control>Column<n>, n from the column count + 1 up, retried on a taken name only.
    virtual TdxTreeListColumn* CreateDBColumn(TClass columnClass, TComponent* owner);
    virtual void CreateDefaultColumns(TDataSet* dataSet, TComponent* owner);
    virtual void SummaryGroupsChanged() { LayoutChanged(); }
    virtual TClass GetDefaultColumnClass() const;
    virtual TClass GetColumnClassForField(TField* field) const;

    // --- the preview text of the current record: the field's OnGetText, else its text cut to
    // PreviewMaxLength characters and "..."; errors leave the text as far as it got.
    std::string ReadPreviewText();
    static std::string CutPreviewText(const std::string& text, int maxLength);
    // PreviewField from PreviewFieldName (a blob field other than blob, memo or formatted memo
    // is refused).
    void ResolvePreviewField();
    // Field map, preview field and every column's field again (the layout pass runs it; so
    // does the dataset's opening, before the first load).
    void BindFields();

    // --- overrides of the tree list
    void SetName(const std::string& newName) override;
    TdxTreeListNode* CreateNode() override;
    void GetNewItemRowText(int header, std::string& text) override;
    bool NewItemRowHasValues() override;
    int GetGrIndicatorWidth() override { return FGrIndicatorWidthValue; }
    int GetIndicatorKind(TdxTreeListNode* node) override;
    bool IsExistFooterCell(int header) override;
    void DeleteColumnData(TdxTreeListNode* node, int column) override;
    void MoveColumnData(int fromIndex, int toIndex) override;
    void DestroyColumns() override;
    void MetricsCalculated() override;
    bool IsCustomDrawCell(TdxTreeListNode* node, int header) override;
    // The control's handler, then the column's (OnCustomDraw before OnCustomDrawCell).
    void DoCustomDrawCell(TdxTreeListCustomDrawCell& cell) override;
    bool IsCustomDrawColumnHeader(int header) override;
    void DoCustomDrawColumnHeader(int header, TCanvas* canvas, bool& done, TdxTreeListColumnSort& sorted,
        int& alignment, TFont* font, TColor& color, std::string& text, const TRect& rect) override;
    // The summary footer (index -1) is custom drawn also when a column has OnDrawSummaryFooter.
    bool IsCustomDrawFooter(int footerIndex) override;
    // In the summary footer the column's OnDrawSummaryFooter first; the control's own footer
    // events only while it has not set done.
    void DoCustomDrawFooter(TCanvas* canvas, const TRect& rect, bool& done, int& alignment, TFont* font, TColor& color,
        std::string& text, int footerIndex, int header, TdxTreeListNode* node) override;
    void NodeDeleted(TdxTreeListNode* node, TdxTreeListNode* prevNode, TdxTreeListNode* nextVisibleNode, bool isLast,
        bool wasVisible) override;
    TColor GetEditColor() override;
    bool ExecuteAction(TObject* action);
    bool UpdateAction(TObject* action);

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void SetKeyTField(TField* field);
    void SetPreviewField(TField* field);
    // The indicator width the tree list paints without this layer.
    static constexpr int TreeListIndicatorWidth = 12;

private:
    void BindColumns();
    void SelectionChanged(TObject*);

    std::unique_ptr<TStringList> FSelectionList;
    std::vector<TdxTreeListNode*> FLiveNodes;
    std::string FKeyField;
    std::string FPreviewFieldName;
    int FPreviewMaxLength = 0;
    int FGrIndicatorWidthValue = 12;
    TField* FKeyTField = nullptr;
    TField* FPreviewField = nullptr;
    std::vector<TdxDBTreeListColumn*> FBoundColumns;
    bool FBoundColumnsValid = false;
    // The texts of the row LoadNodeValues is reading: per column its place in FRowBytes, or
    // none stored.
    struct TRowText {
        uint32_t At = 0, Size = 0;
        bool Stored = false;
    };
    std::vector<TRowText> FRowTexts;
    std::string FRowBytes;
    std::vector<uint32_t> FRowEnds;  // where each text ends in FRowBytes, when they stand in column order
    TdxTreeListNode* FRowTextsOf = nullptr;
};

// --- the data-bound column -------------------------------------------------------------------

using TColumnGetTextEvent = std::function<void(TObject* sender, TdxTreeListNode* node, std::string& text)>;
using TCustomDrawHeaderEvent =
    std::function<void(TObject* sender, TCanvas* canvas, TRect& rect, TdxTreeListColumn* column, bool& done)>;
using TdxSummaryEvent = std::function<void(TObject* sender, TDataSet* dataSet, double& value)>;
using TdxDrawSummaryFooterEvent = std::function<void(TObject* sender, TCanvas* canvas, TRect rect, std::string& text,
    TAlignment& alignment, TFont* font, TColor& color, bool& done)>;

using TdxFilterEditFactory = TdxInplaceEdit* (*)(TComponent* owner);

class TdxDBTreeListColumn : public TdxTreeListColumn {
    KAROMIL_CLASS(TdxDBTreeListColumn, TdxTreeListColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP(DisableGrouping).Default(0);
        KAROMIL_PROP(FieldName);
        KAROMIL_EVENT(OnGetText, "TColumnGetText");
        KAROMIL_EVENT(OnCustomDraw, "TCustomDrawEvent");
        KAROMIL_EVENT(OnCustomDrawHeader, "TCustomDrawHeaderEvent");
        KAROMIL_PROP(SummaryFooterType).Default(cstNone);
        KAROMIL_PROP_MEMBER(SummaryFooterField);
        KAROMIL_PROP_MEMBER(SummaryFooterFormat);
        KAROMIL_EVENT(OnSummaryFooter, "TdxSummaryEvent");
        KAROMIL_EVENT(OnDrawSummaryFooter, "TdxDrawSummaryFooter");
    })
public:
    explicit TdxDBTreeListColumn(TComponent* owner);
    // A grouped column leaves the grouping and the summary items first.
    ~TdxDBTreeListColumn() override;

    TCustomdxDBTreeListControl* GetControl() const;
    TField* GetField() const noexcept { return FField; }
    // The control binds the column to a field directly (default columns, a field going away).
    void BindField(TField* field) noexcept { FField = field; }
    void SetControl(TCustomdxDBTreeListControl* control) { SetTreeList(control); }
    void NotifyGroupingChanged(bool all);

    // --- published
    bool GetDisableGrouping() const noexcept { return FDisableGrouping; }
    void SetDisableGrouping(bool value);
    const std::string& GetFieldName() const noexcept { return FFieldName; }
    // Stores the name without resolving (default columns).
    void StoreFieldName(const std::string& name) { FFieldName = name; }
    TdxSummaryType GetSummaryFooterType() const noexcept { return FSummaryFooterType; }
    void SetSummaryFooterType(TdxSummaryType value);
    std::string SummaryFooterField;
    std::string SummaryFooterFormat;
    TColumnGetTextEvent OnGetText;
    std::function<void(TObject* sender, TCanvas* canvas, TRect rect, TdxTreeListNode* node, TdxTreeListColumn* column,
        const std::string& text, TFont* font, TColor& color, bool selected, bool focused, bool& done)>
        OnCustomDraw;
    TCustomDrawHeaderEvent OnCustomDrawHeader;
    TdxSummaryEvent OnSummaryFooter;
    TdxDrawSummaryFooterEvent OnDrawSummaryFooter;

    // --- declared here, published by the grid column classes
    int GetGroupIndex() const noexcept { return FGroupIndex; }
    // Below -1 ignored; while reading a stored form kept as it comes; otherwise the owner's
    // ChangeGroupIndex does the move.
    void SetGroupIndex(int value);
    // The owner's grouping code stores the index it decided.
    void StoreGroupIndex(int value) noexcept { FGroupIndex = value; }
    TdxSummaryType GetSummaryType() const noexcept { return FSummaryType; }
    void SetSummaryType(TdxSummaryType value);
    std::string SummaryField;
    std::string SummaryFormat;
    bool GetSortBySummary() const noexcept { return FSortBySummary && FSummaryType != cstNone; }
    void SetSortBySummary(bool value) noexcept { FSortBySummary = value && FSummaryType != cstNone; }
    TdxSummaryEvent OnSummary;
    std::string SummaryGroupName;

    // --- summary state, resolved by the summaries
    TField* SummaryTField = nullptr;
    TObject* SummaryGroup = nullptr;
    TField* FooterTField = nullptr;
    bool FooterHasValue = false;
    double FooterValue = 0;

    // --- new operations, in slot order
    virtual void SetFieldName(const std::string& value);
    virtual bool NeedsFieldValue() { return false; }
    virtual void LoadNodeData(TdxTreeListNode* node);
    // The text GetNodeText gives, as a view of the field's own stored string (valid until the
    // record buffer changes; isNull for a null field), where the column shows that string as it
    // stands; False otherwise, and the load reads GetNodeText. A kind that overrides
    // GetNodeText overrides this too.
    virtual bool GetNodeTextView(TdxTreeListNode* node, std::string_view& text, bool& isNull);
    // True for a kind that hands the node to the program's handlers while its value loads: the
    // load stores each column's text at once then, so that they read the row as it fills.
    virtual bool ReadsNodeWhileLoading() const { return false; }
    virtual TdxInplaceEdit* CreateFilterEdit(TComponent* owner);
    // Makes the editor of the custom filter dialog: the stand-alone mask editor
    // (TCustomdxFilterEdit) here; a kind with an editor of its own makes its filter editor.
    virtual TdxFilterEditFactory GetFilterEditClass() const;
    virtual void GetFilterEditValue(TdxInplaceEdit* edit, Variant& value, std::string& text);
    virtual void SetFilterEditValue(TdxInplaceEdit* edit, const Variant& value);
    virtual uint8_t GetFilterOperators() { return 255; }
    virtual void GetNodeValue(TdxTreeListNode* node, Variant& value);
    virtual void GetNodeValueAndText(TdxTreeListNode* node, Variant& value, std::string& text);
    virtual void GetValueDisplayText(const std::string& s, std::string& text) { text = s; }
    virtual void GetSummaryFooterText(std::string& text);
    virtual void ValueToText(const Variant& value, std::string& text);
    // True while ValueToText gives a text back as it came (the node's text is then stored
    // without the round trip through a Variant); a kind that overrides ValueToText answers
    // False.
    virtual bool HasPlainValueText() const { return true; }
    virtual int GetValueType();
    virtual bool SupportsBlobData() { return false; }
    virtual bool IsCurrentValueEqual(const Variant& value);
    virtual void InitFilterEdit(TdxInplaceEdit* edit);
    virtual bool IsValidChar(char32_t key);
    // The system's number, currency or date settings changed (the control passes it on).
    virtual void SettingsChanged() {}

    // --- overrides
    void Assign(TPersistent* source) override;
    void SetName(const std::string& newName) override;
    virtual void StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value);
    void LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    bool HasCustomDrawCell() override;
    // OnCustomDraw first; the inherited OnCustomDrawCell only while not done.
    void DoCustomDrawCell(TdxTreeListCustomDrawCell& cell);
    void GetNodeText(TdxTreeListNode* node, std::string& text) override;
    void SetIndex(int value) override;
    TAlignment GetDefaultAlignment() override;
    std::string GetDefaultCaption() override;
    int GetDefaultMaxLength() override;
    bool GetDefaultReadOnly() override;
    int GetDefaultWidth() override;
    void RestoreDefaults() override;
    // Runs work inside the tree list's update bracket (when the column has one), closed on every path.
    template <class Work>
    void InUpdate(Work work) {
        TCustomdxTreeListControl* control = GetTreeList();
        if (!control) {
            work();
            return;
        }
        control->BeginUpdate();
        TryFinally(work, [control] { control->EndUpdate(); });
    }

private:
    friend class TCustomdxDBTreeListControl;
    bool FDisableGrouping = false;
    // Set by the control around a load of many nodes (BeginLoadNodes): the control and the
    // column's index there, so that no cell of the load looks them up again.
    TCustomdxDBTreeListControl* FLoadControl = nullptr;
    int FLoadIndex = -1;
    std::string FFieldName;
    TdxSummaryType FSummaryType = cstNone;
    bool FSortBySummary = false;
    TdxSummaryType FSummaryFooterType = cstNone;
    TField* FField = nullptr;
    int FGroupIndex = -1;
};

// --- the mask column -------------------------------------------------------------------------

// Edits through a mask editor. Its mask follows the bound field's until it is given its own.
class TdxDBTreeListMaskColumn : public TdxDBTreeListColumn {
    KAROMIL_CLASS(TdxDBTreeListMaskColumn, TdxDBTreeListColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP(EditMask).Stored(&Self::IsEditMaskStored);
        KAROMIL_PROP_MEMBER(IgnoreMaskBlank).Default(0);
    })
public:
    explicit TdxDBTreeListMaskColumn(TComponent* owner) : TdxDBTreeListColumn(owner) {}

    std::string GetEditMask() const;
    // A value equal to the stored own mask changes nothing.
    void SetEditMask(const std::string& value);
    bool IsEditMaskAssigned() const noexcept { return FEditMaskAssigned; }
    // Stored only when the column has its own mask and it differs from the field's.
    bool IsEditMaskStored() const;
    bool IgnoreMaskBlank = false;

    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    void StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    const TdxInplaceEditClass& GetEditClass() const override;
    // An editor of the class the column names (the cells are painted by that class).
    TdxInplaceEdit* CreateEditor(TComponent* owner) override;
    void InitEditor(TdxInplaceEdit* editor) override;
    void LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    bool IsCurrentValueEqual(const Variant& value) override;

private:
    bool FEditMaskAssigned = false;
    std::string FEditMask;
};

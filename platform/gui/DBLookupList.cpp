// Data-aware lists of another dataset's records and their drop-down kind.

#include "platform/gui/DBLookupList.h"

#include "platform/classes/StringList.h"
#include "platform/gui/Forms.h"
#include "platform/rtl/ScopeGuard.h"

KAROMIL_IMPLEMENT_CLASS(TDBLookupListBox, TCustomListBox)
KAROMIL_IMPLEMENT_CLASS(TPopupDataList, TDBLookupListBox)

// Hears the list dataset: opening, closing, a changed layout or changed records read the rows
// again.
class TDBLookupListBox::TListLink : public TDataLink {
public:
    explicit TListLink(TDBLookupListBox* list) : FList(list) { VisualControl = true; }

protected:
    void ActiveChanged() override { Read(); }
    void LayoutChanged() override { Read(); }
    void DataSetChanged() override { Read(); }
    void DataSetScrolled(int) override {}
    void RecordChanged(TField*) override {}

private:
    // Called by the dataset: no error may go back into it.
    void Read() noexcept {
        try {
            FList->Refill();
        } catch (const Exception&) {
            // The fields the list shows are gone from the dataset: it shows no rows until
            // it is given fields that exist (setting them reports the error).
            FList->FKeys.clear();
            FList->GetItems()->Clear();
        }
    }
    TDBLookupListBox* FList;
};

TDBLookupListBox::TDBLookupListBox(TComponent* owner)
    : TCustomListBox(owner), FLink(std::make_unique<TListLink>(this)) {}

TDBLookupListBox::~TDBLookupListBox() { FLink->SetDataSource(nullptr); }

TDataSource* TDBLookupListBox::GetListSource() const { return FLink->DataSource(); }

void TDBLookupListBox::SetListSource(TDataSource* source) {
    if (source == FLink->DataSource()) {
        Refill();
        return;
    }
    {
        // The rows are read once below, where an error can reach the caller.
        TRollback<bool> quiet(FFilling, true);
        FLink->SetDataSource(source);
    }
    if (source) source->FreeNotification(this);
    try {
        Refill();
    } catch (...) {
        FLink->SetDataSource(nullptr);
        Refill();
        throw;
    }
}

void TDBLookupListBox::SetKeyField(const std::string& value) {
    if (value == FKeyField) return;
    FKeyField = value;
    Refill();
}

void TDBLookupListBox::SetListField(const std::string& value) {
    if (value == FListField) return;
    FListField = value;
    Refill();
}

Variant TDBLookupListBox::GetKeyValue() const {
    const int i = GetItemIndex();
    return i >= 0 && i < int(FKeys.size()) ? FKeys[size_t(i)] : FKeyValue;
}

void TDBLookupListBox::SetKeyValue(const Variant& value) {
    FKeyValue = value;
    SelectKey();
}

void TDBLookupListBox::SetRowCount(int value) {
    FRowCount = value < 1 ? 1 : value;
    const int h = GetItemHeight();
    if (h > 0) SetClientHeight(FRowCount * h);
}

void TDBLookupListBox::SelectKey() {
    int row = -1;
    if (!FKeyValue.IsNull() && !FKeyValue.IsEmpty()) {
        for (size_t i = 0; i < FKeys.size() && row < 0; ++i) {
            try {
                if (FKeys[i] == FKeyValue) row = int(i);
            } catch (const Exception&) {
                // A key that cannot be compared with this one is not this one.
            }
        }
    }
    SetItemIndex(row);
}

void TDBLookupListBox::Refill() {
    if (FFilling) return;
    TDataSet* ds = FLink->DataSet();
    // While a record is being edited or inserted the dataset may not be moved: the rows are
    // read again when it is posted or cancelled.
    if (ds && ds->Active() && ds->State() != dsBrowse) return;
    FFilling = true;
    auto done = OnScopeExit([this] { FFilling = false; });
    FKeys.clear();
    GetItems()->Clear();
    if (!ds || !ds->Active() || FKeyField.empty()) return;
    std::string shown = FListField.empty() ? FKeyField : FListField;
    if (const size_t semi = shown.find(';'); semi != std::string::npos) shown.resize(semi);
    std::vector<TField*> keys;
    ds->GetFieldList(keys, FKeyField);
    TField* listField = ds->FieldByName(shown);
    std::vector<std::string> texts;
    {
        ds->DisableControls();
        auto enable = OnScopeExit([ds] { ds->EnableControls(); });
        const TBookmark here = ds->BookmarkAvailable() ? ds->GetBookmark() : TBookmark();
        auto back = OnScopeExit([&] {
            if (!here.empty() && ds->BookmarkValid(here)) ds->GotoBookmark(here);
        });
        for (ds->First(); !ds->Eof(); ds->Next()) {
            FKeys.push_back(ds->GetFieldValues(FKeyField));
            texts.push_back(listField->DisplayText());
        }
    }
    for (const std::string& t : texts) GetItems()->Add(t);
    SelectKey();
}

void TDBLookupListBox::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == FLink->DataSource()) {
        FLink->SetDataSource(nullptr);
        Refill();
    }
}

// --- the drop-down kind ------------------------------------------------------------------------

TPopupDataList::TPopupDataList(TComponent* owner) : TDBLookupListBox(owner) {
    SetTabStop(false);
    SetVisible(false);
}

void TPopupDataList::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    params.Style = (params.Style & ~uint32_t(WS_CHILD | WS_BORDER)) | WS_POPUP;
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    params.WindowClass.style = CS_SAVEBITS;  // no meaning here; kept for what asks for it
    TCustomForm* form = GetParent() ? GetParentForm(GetParent()) : nullptr;
    params.WndParent = form && form->HandleAllocated() ? form->WindowHandle() : nullptr;
}

void TPopupDataList::Dispatch(TMessage& m) {
    if (m.Msg == WM_MOUSEACTIVATE) {
        m.Result = MA_NOACTIVATE;
        return;
    }
    inherited::Dispatch(m);
}

/*
 * Implements copying and resetting of a report's engine, preview, print and report option objects,
 * the collection entries that tie a report to its datasets, and name lookup over the process-wide
 * dataset list. Each options class copies only from an object of its own class in Assign, and
 * Clear resets every field of the print and report options but only two fields each of the engine
 * and preview options. A dataset entry keeps both a dataset pointer and a stored name, and setting
 * either one resolves the other. When the entry sits in a report's collection, it also asks the
 * dataset to notify that report when the dataset is freed. Name lookup walks frxAllDataSets in
 * creation order and skips datasets owned by a different report.
 */
#include "report/core/frxOptions.h"

#include "platform/classes/List.h"
#include "platform/classes/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxRes.h"
#include "report/core/frxServices.h"
#include "report/core/frxText.h"

KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TfrxEngineOptions, TPersistent)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TfrxPreviewOptions, TPersistent)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TfrxPrintOptions, TPersistent)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TfrxReportOptions, TPersistent)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TfrxDataSetItem, TCollectionItem)
KAROMIL_IMPLEMENT_CLASS(TfrxReportDataSets, TCollection)

// --- options -------------------------------------------------------------------------------

void TfrxEngineOptions::Assign(TPersistent* source) {
    auto* s = dynamic_cast<TfrxEngineOptions*>(source);
    if (!s) return;  // only from its own kind; anything else changes nothing
    ConvertNulls = s->ConvertNulls;
    DoublePass = s->DoublePass;
    MaxMemSize = s->MaxMemSize;
    PrintIfEmpty = s->PrintIfEmpty;
    SilentMode = s->SilentMode;
    TempDir = s->TempDir;
    UseFileCache = s->UseFileCache;
}

void TfrxEngineOptions::Clear() {
    // Both values equal the member initialisers and the published defaults, so after Clear these
    // two read as if the template never set them.
    ConvertNulls = true;
    DoublePass = false;
}

void TfrxPreviewOptions::Assign(TPersistent* source) {
    auto* s = dynamic_cast<TfrxPreviewOptions*>(source);
    if (!s) return;
    AllowEdit = s->AllowEdit;
    Buttons = s->Buttons;
    DoubleBuffered = s->DoubleBuffered;
    Maximized = s->Maximized;
    MDIChild = s->MDIChild;
    Modal = s->Modal;
    OutlineVisible = s->OutlineVisible;
    OutlineWidth = s->OutlineWidth;
    ShowCaptions = s->ShowCaptions;
    Zoom = s->Zoom;
    ZoomMode = s->ZoomMode;
}

void TfrxPreviewOptions::Clear() {
    // Like the engine options, only the two template-owned fields are reset; the other preview
    // settings keep the application's values.
    OutlineVisible = false;
    OutlineWidth = 120;
}

// Clear runs here so that Printer starts as the resource text under "prDefault"; the member
// initialiser alone would leave it empty.
TfrxPrintOptions::TfrxPrintOptions() { Clear(); }

void TfrxPrintOptions::Assign(TPersistent* source) {
    auto* s = dynamic_cast<TfrxPrintOptions*>(source);
    if (!s) return;
    Copies = s->Copies;
    Collate = s->Collate;
    PageNumbers = s->PageNumbers;
    Printer = s->Printer;
    PrintPages = s->PrintPages;
    Reverse = s->Reverse;
    ShowDialog = s->ShowDialog;
}

void TfrxPrintOptions::Clear() {
    Copies = 1;
    Collate = true;
    // An empty PageNumbers string together with ppAll means that no page range is chosen.
    PageNumbers.clear();
    Printer = frxGetResources()->Get("prDefault");
    PrintPages = ppAll;
    Reverse = false;
    ShowDialog = true;
}

// The description list and picture are created before the body runs because Clear, called next,
// dereferences both of them.
TfrxReportOptions::TfrxReportOptions()
    : FDescription(std::make_unique<TStringList>()), FPicture(std::make_unique<TPicture>()) {
    Clear();
}

TfrxReportOptions::~TfrxReportOptions() = default;

void TfrxReportOptions::Assign(TPersistent* source) {
    auto* s = dynamic_cast<TfrxReportOptions*>(source);
    if (!s) return;
    Author = s->Author;
    Compressed = s->Compressed;
    CreateDate = s->CreateDate;
    // Description and Picture are owned objects, so their contents are copied through their own
    // Assign and the pointers are never shared between two option objects.
    FDescription->Assign(s->FDescription.get());
    InitString = s->InitString;
    Name = s->Name;
    LastChange = s->LastChange;
    Password = s->Password;
    FPicture->Assign(s->FPicture.get());
    VersionBuild = s->VersionBuild;
    VersionMajor = s->VersionMajor;
    VersionMinor = s->VersionMinor;
    VersionRelease = s->VersionRelease;
}

void TfrxReportOptions::Clear() {
    Author.clear();
    Compressed = false;
    // A single Now() call feeds both dates, so a freshly cleared report has CreateDate equal to
    // LastChange.
    CreateDate = LastChange = Now();
    FDescription->Clear();
    InitString.clear();
    Name.clear();
    Password.clear();
    FPicture->Assign(nullptr);
    VersionBuild.clear();
    VersionMajor.clear();
    VersionMinor.clear();
    VersionRelease.clear();
}

// The caller keeps ownership of value; only its lines are copied into the owned list.
void TfrxReportOptions::SetDescription(TStrings* value) { FDescription->Assign(value); }
void TfrxReportOptions::SetPicture(TPicture* value) { FPicture->Assign(value); }

bool TfrxReportOptions::AskPassword() {
    // A report without a password opens without any prompt being shown.
    if (Password.empty()) return true;
    auto& prompt = frxPasswordPrompt();
    std::string typed;
    // Both an unset prompt and a cancelled window yield false, and the typed text is then never
    // compared.
    if (!prompt || !prompt(typed)) return false;
    return typed == Password;
}

std::function<bool(std::string& typed)>& frxPasswordPrompt() {
    // The holder is a function-local static that starts empty; the output layer installs a window
    // by assigning through the returned reference.
    static std::function<bool(std::string&)> prompt;
    return prompt;
}

// --- dataset entries -------------------------------------------------------------------------

void TfrxDataSetItem::Assign(TPersistent* source) {
    if (auto* s = dynamic_cast<TfrxDataSetItem*>(source)) {
        FDataSet = s->FDataSet;
        FDataSetName = s->FDataSetName;
        // The copied dataset may have been registered only with another collection's report, so it
        // is registered again with this entry's own report.
        if (auto* list = dynamic_cast<TfrxReportDataSets*>(Collection()))
            if (FDataSet && list->Report()) FDataSet->FreeNotification(list->Report());
    } else TCollectionItem::Assign(source);
}

void TfrxDataSetItem::SetDataSet(TfrxDataSet* value) {
    FDataSet = value;
    // A null dataset also clears the stored name, so the entry then resolves to nothing.
    FDataSetName = value ? value->GetUserName() : std::string();
    // The report hears when the dataset goes, and frees this entry then.
    if (auto* list = dynamic_cast<TfrxReportDataSets*>(Collection()))
        if (value && list->Report()) value->FreeNotification(list->Report());
}

// The live name is preferred so that renaming the dataset is reflected here; the stored name only
// serves while no dataset is linked, for example right after loading.
std::string TfrxDataSetItem::GetDataSetName() const { return FDataSet ? FDataSet->GetUserName() : FDataSetName; }

void TfrxDataSetItem::SetDataSetName(const std::string& value) {
    FDataSetName = value;
    auto* list = dynamic_cast<TfrxReportDataSets*>(Collection());
    // The current dataset is passed as the fallback: with no report, frxDataSetByName returns it
    // unchanged, while an empty name yields nullptr and unlinks the dataset even though the empty
    // name is kept.
    TfrxDataSet* found = frxDataSetByName(FDataSet, value, list ? list->Report() : nullptr);
    if (found != FDataSet) {
        FDataSet = found;
        // The free notification is only registered when the link actually changes.
        if (found && list && list->Report()) found->FreeNotification(list->Report());
    }
}

TfrxReportDataSets::TfrxReportDataSets(TfrxComponent* report)
    : TCollection(TfrxDataSetItem::StaticClass()), FReport(report) {}

TfrxDataSetItem* TfrxReportDataSets::Add(TfrxDataSet* dataSet) {
    auto* item = static_cast<TfrxDataSetItem*>(TCollection::Add());
    // The item is already in this collection at this point, so SetDataSet can reach the report and
    // register the free notification.
    item->SetDataSet(dataSet);
    return item;
}

TfrxDataSetItem* TfrxReportDataSets::Find(const TfrxDataSet* dataSet) const {
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->GetDataSet() == dataSet) return GetItem(i);
    return nullptr;
}

TfrxDataSetItem* TfrxReportDataSets::FindByName(const std::string& name) const {
    for (int i = 0; i < Count(); ++i) {
        TfrxDataSet* ds = GetItem(i)->GetDataSet();
        // Matching goes through the linked dataset's live name with case ignored, so an entry with
        // only a stored name never matches.
        if (ds && frxSameText(ds->GetUserName(), name)) return GetItem(i);
    }
    return nullptr;
}

void TfrxReportDataSets::Initialize() {
    for (int i = 0; i < Count(); ++i) {
        TfrxDataSet* ds = GetItem(i)->GetDataSet();
        // ReportRef is set before Initialize so that the dataset can reach the report's services
        // while it initialises.
        ds->ReportRef = FReport ? FReport->GetReportServices() : nullptr;
        ds->Initialize();
    }
}

void TfrxReportDataSets::Finalize() {
    for (int i = 0; i < Count(); ++i) GetItem(i)->GetDataSet()->Finalize();
}

// --- the process-wide list -----------------------------------------------------------------

namespace {
// The component itself when it is a report, else nil.
TfrxComponent* AsReport(TComponent* c) {
    auto* component = dynamic_cast<TfrxComponent*>(c);
    // A component counts as a report only when it owns its report services.
    return component && component->OwnReportServices() ? component : nullptr;
}
}  // namespace

TList* frxAllDataSets() {
    // Holds no resources of its own (the datasets belong to their owners): it lives as long
    // as the process.
    static TList list;
    return &list;
}

TfrxDataSet* frxDataSetByName(TfrxDataSet* def, const std::string& name, TfrxComponent* owner) {
    // An empty name never resolves, not even to def.
    if (name.empty()) return nullptr;
    // Without an owner, nothing is searched and def is returned as it is.
    if (!owner) return def;
    TfrxComponent* report = AsReport(owner);
    TList* all = frxAllDataSets();
    for (int i = 0; i < all->Count(); ++i) {
        auto* ds = static_cast<TfrxDataSet*>(all->Items(i));
        if (!AnsiSameText(ds->GetUserName(), name)) continue;
        if (report) {
            TfrxComponent* dsReport = AsReport(ds->GetOwner());
            // Datasets with no report owner, or owned by this same report, pass this check. For
            // example, with reports R1 and R2 each owning a dataset named "Orders", a lookup from
            // R2 skips R1's dataset and returns R2's.
            if (dsReport && dsReport != report) continue;
        }
        return ds;
    }
    // When a report passed as owner finds no usable match, def comes back, which may be the
    // dataset already linked.
    return def;
}

void frxGetDataSetList(TStrings* list) {
    // The list is emptied first, so it ends with only the current datasets.
    list->Clear();
    TList* all = frxAllDataSets();
    for (int i = 0; i < all->Count(); ++i) {
        auto* ds = static_cast<TfrxDataSet*>(all->Items(i));
        // Datasets that are disabled or have an empty user name are left out; each added line
        // carries its dataset as the object.
        if (!ds->GetUserName().empty() && ds->GetEnabled()) list->AddObject(ds->GetUserName(), ds);
    }
}

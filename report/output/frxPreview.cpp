/*
 * Implements the on-screen preview control: an outline tree, a splitter, a workspace that draws
 * and scrolls the prepared pages, and a message panel with a cancel button. The preview holds the
 * current page number FPageNo and the zoom, and copies the page number into the prepared pages so
 * that printing or exporting the current page follows the screen. BuildPageList rebuilds the
 * workspace's page list from the page sizes. UpdatePages works out a fitted zoom and refreshes the
 * scroll bars. Zoom and resize changes save the current page's place first and restore it
 * afterwards. Report building drives the InternalOnProgress handlers, which add pages as the final
 * pass makes them.
 */
#include "report/output/frxPreview.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/Application.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxBands.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxRes.h"
#include "report/core/frxView.h"
#include "report/output/frxErrorBox.h"
#include "report/output/frxPageSettings.h"
#include "report/output/frxPreviewForm.h"
#include "report/output/frxPreviewImages.h"
#include "report/output/frxPreviewWorkspace.h"
#include "report/output/frxSearchDialog.h"

KAROMIL_IMPLEMENT_CLASS(TfrxPreview, TfrxCustomPreview)

namespace {
// SetZoom keeps explicit zooms between 0.25 and 10. The fitted zooms computed in UpdatePages may
// go lower, down to 0.01.
constexpr double kMinZoom = 0.25;
// Sound: a zoom without an upper bound ("100000 %") overflows the 32-bit page bounds and
// scroll ranges; ten times is far beyond any use.
constexpr double kMaxZoom = 10;
}  // namespace

TfrxPreview::TfrxPreview(TComponent* owner) : TfrxCustomPreview(owner) {
    // The progress timing reads the clock only through TickCount.
    TickCount = [] { return GetTickCount(); };

    FOutline = new TTreeView(this);
    FOutline->SetParent(this);
    FOutline->SetWidth(120);
    FOutline->SetAlign(alLeft);
    FOutline->SetReadOnly(true);
    FOutline->SetHideSelection(false);
    FOutline->OnClick = [this](TObject* s) { OutlineClick(s); };

    FSplitter = new TSplitter(this);
    FSplitter->SetParent(this);
    // With left at 1000, alLeft alignment places the splitter to the right of the outline.
    FSplitter->SetBounds(1000, 0, 2, 0);
    FSplitter->SetAlign(alLeft);
    FSplitter->SetMinSize(1);

    FWorkspace = new TfrxPreviewWorkspace(this);
    FWorkspace->SetParent(this);
    FWorkspace->SetAlign(alClient);

    FMessagePanel = new TPanel(this);
    FMessagePanel->SetParent(this);
    FMessagePanel->SetVisible(false);
    FMessagePanel->SetBounds(0, 0, 0, 0);
    FMessageLabel = new TLabel(FMessagePanel);
    FMessageLabel->SetParent(FMessagePanel);
    FMessageLabel->SetAutoSize(false);
    FMessageLabel->SetAlignment(taCenter);
    FMessageLabel->SetBounds(4, 20, 255, 20);
    FCancelB = new TButton(FMessagePanel);
    FCancelB->SetParent(FMessagePanel);
    FCancelB->SetBounds(92, 44, 75, 25);
    FCancelB->SetCaption(frxResText("clCancel"));
    FCancelB->SetVisible(false);
    FCancelB->OnClick = [this](TObject*) {
        // Cancel does anything only while a report is being built.
        if (Running) Cancel();
    };

    frxLoadPreviewCursors();
    SetTool(ptHand);
    SetBounds(GetLeft(), GetTop(), 100, 100);
}

TfrxPreview::~TfrxPreview() {
    // Detaches from the report only if the report still points at this preview.
    if (Report && Report->GetPreview() == this) Report->SetPreview(nullptr);
}

void TfrxPreview::Notification(TComponent* component, TOperation operation) {
    TfrxCustomPreview::Notification(component, operation);
    // Clears the shown pages while the report is still reachable, then drops both pointers. Clear
    // returns early while Running.
    if (operation == opRemove && Report && component == static_cast<TComponent*>(Report)) {
        Clear();
        Report = nullptr;
        PreviewPages = nullptr;
    }
}

void TfrxPreview::Dispatch(TMessage& m) {
    switch (m.Msg) {
    // The background erase is reported as done. DLGC_WANTARROWS brings arrow keys to KeyDown.
    case WM_ERASEBKGND: m.Result = 1; return;
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS; return;
    default: break;
    }
    TfrxCustomPreview::Dispatch(m);
}

int TfrxPreview::PageCount() const { return PreviewPages ? PreviewPages->GetCount() : 0; }

// --- navigation --------------------------------------------------------------------------------

void TfrxPreview::SetPageNo(int value) {
    // The value is clamped to 1 first and to the count second, so with no pages it ends as 0.
    if (value < 1) value = 1;
    if (value > PageCount()) value = PageCount();
    ShowsPage(value);
    FWorkspace->ScrollToPage(FPageNo);
    DoPageChanged();
}

void TfrxPreview::ShowsPage(int pageNo) {
    // Page 0, as with no pages, is kept in FPageNo but not passed to the prepared pages.
    FPageNo = pageNo;
    // The prepared pages hold the page shown, so that "current page" puts out this page
    // whoever asks them to print or export.
    if (PreviewPages && pageNo >= 1) PreviewPages->CurPreviewPage = pageNo;
}

void TfrxPreview::DoPageChanged() {
    if (OnPageChanged) OnPageChanged(this, FPageNo);
}

void TfrxPreview::SetPosition(int pageN, int top) {
    if (pageN > PageCount()) pageN = PageCount();
    if (pageN < 1) pageN = 1;
    // The anchor's top counts from the page's top margin.
    const TfrxReportPage* page = PreviewPages ? PreviewPages->GetPage(pageN - 1) : nullptr;
    const double topMargin = page ? page->TopMargin : 0;
    // A top of 0 goes to the page's top. Otherwise the anchor is added to the top margin scaled by
    // 3.77953, multiplied by the zoom and rounded. The view then opens 10 pixels above that point.
    const int y = top == 0 ? 0 : frxRoundZoom((top + topMargin * 3.77953) * FZoom);
    FWorkspace->SetVertPosition(
        FWorkspace->PageList()->GetPageBounds(pageN - 1, FWorkspace->GetClientWidth(), FZoom).Top + y - 10);
}

void TfrxPreview::MouseWheelScroll(int delta) {
    if (delta == 0) return;
    // Each call scrolls 20 pixels whatever the size of delta; a positive delta scrolls up.
    FWorkspace->SetVertPosition(FWorkspace->GetVertPosition() + 20 * (delta > 0 ? -1 : 1));
}

// --- zoom and layout ---------------------------------------------------------------------------

void TfrxPreview::SetZoom(double value) {
    // The place is read before the zoom changes. The mode is reset to default so UpdatePages keeps
    // the explicit value. For example, 0.1 becomes 0.25 and 50 becomes 10.
    const TfrxPagePlace place = FWorkspace->PlaceOf(FPageNo);
    FZoom = value >= kMinZoom ? value : kMinZoom;
    if (FZoom > kMaxZoom) FZoom = kMaxZoom;
    const bool columns = FZoomMode == zmManyPages;
    FZoomMode = zmDefault;
    // Many-pages mode laid pages out in two columns, so the list is rebuilt with one.
    if (columns) RelayPages();  // back to one page a row
    UpdatePages();
    FWorkspace->ShowPlace(place);
}

void TfrxPreview::SetZoomMode(TfrxZoomMode value) {
    const TfrxPagePlace place = FWorkspace->PlaceOf(FPageNo);
    FZoomMode = value;
    // The column count depends on the mode, so the list is always rebuilt.
    RelayPages();
    UpdatePages();
    FWorkspace->ShowPlace(place);
}

void TfrxPreview::RelayPages() {
    // Sound: the pages are the same ones laid out anew, so F3 goes on with the last find; a page
    // list rebuilt for a zoom would end it, and F3 would do nothing after a zoom button.
    const bool findNext = FAllowFindNext;
    BuildPageList();
    FAllowFindNext = findNext;
}

void TfrxPreview::UpdatePages() {
    // Returns while locked or with no pages.
    if (Locked || PageCount() == 0) return;
    // The fit uses the current page's size. Whole page: a client height of 820 and a page height
    // of 1000 give (820 - 20) / 1000 = 0.8. Many pages fits two pages across the width minus 32.
    const TPoint size = PreviewPages->GetPageSize(FPageNo - 1);
    const int w = FWorkspace->GetClientWidth(), h = FWorkspace->GetClientHeight();
    switch (FZoomMode) {
    case zmWholePage:
        if (size.Y > 0) FZoom = double(h - 20) / size.Y;
        break;
    case zmPageWidth:
        if (size.X > 0) FZoom = double(w - 20) / size.X;
        break;
    case zmManyPages:
        if (size.X > 0) FZoom = double(w - 32) / (2.0 * size.X);
        break;
    case zmDefault: break;
    }
    // Sound: a window shrunk to nothing would give a zero or negative zoom and empty pages.
    if (FZoom < 0.01) FZoom = 0.01;
    FWorkspace->UpdateScrollBars();
    FWorkspace->Invalidate();
    if (auto* form = dynamic_cast<TfrxPreviewForm*>(GetOwner())) form->UpdateZoomText();
}

void TfrxPreview::Resize() {
    TfrxCustomPreview::Resize();
    if (PreviewPages) UpdatePagesKeepingPage();
}

void TfrxPreview::UpdatePagesKeepingPage() {
    // Sound: a new size changes a fitted zoom and the room below the last page, so a scroll
    // offset kept in pixels would show other pages, or stand past the end, while the status bar
    // and "Aktuální stránku" would still name the page before. That page stays in view and
    // current.
    const TfrxPagePlace place = FWorkspace->PlaceOf(FPageNo);
    UpdatePages();
    FWorkspace->ShowPlace(place);
}

void TfrxPreview::BuildPageList() {
    // Rebuilding ends find-next and forgets the search page. RelayPages sets the flag back
    // afterwards.
    FAllowFindNext = false;
    FWorkspace->ForgetSearchPage();
    TfrxPageList* list = FWorkspace->PageList();
    list->Clear();
    if (!PreviewPages) return;
    // Many-pages mode lays pages out in two columns.
    list->SetColumns(FZoomMode == zmManyPages ? 2 : 1);
    for (int i = 0; i < PreviewPages->GetCount(); ++i) {
        const TPoint size = PreviewPages->GetPageSize(i);
        list->AddPage(size.X, size.Y);
    }
}

void TfrxPreview::SetTool(TfrxPreviewTool value) {
    FTool = value;
    FWorkspace->DefaultCursor = value == ptHand ? crHand : value == ptZoom ? crZoom : TCursor(crDefault);
    FWorkspace->SetCursor(FWorkspace->DefaultCursor);
}

// --- outline -----------------------------------------------------------------------------------

bool TfrxPreview::GetOutlineVisible() const { return FOutline->GetVisible(); }

void TfrxPreview::SetOutlineVisible(bool value) {
    FOutline->SetVisible(value);
    FSplitter->SetVisible(value);
    // The splitter is moved back to x 1000 and width 2 each time, so when shown again it sits
    // right of the outline.
    FSplitter->SetLeft(1000);
    FSplitter->SetWidth(2);
}

void TfrxPreview::UpdateOutline() {
    TTreeNodes* items = FOutline->GetItems();
    items->BeginUpdate();
    // EndUpdate runs through the guard even if an outline call throws.
    auto end = OnScopeExit([&] { items->EndUpdate(); });
    items->Clear();
    if (PreviewPages && PreviewPages->Outline) {
        // AddOutlineLevel reads the outline's current level, so that level starts at the root.
        PreviewPages->Outline->LevelRoot();
        AddOutlineLevel(nullptr);
    }
    FOutline->FullExpand();
    if (TTreeNode* first = items->GetFirstNode()) FOutline->SetTopItem(first);
}

// Adds one tree node for each item of the current level and recurses. LevelDown(i) enters item i's
// children and LevelUp returns, so the outline is back at the same level when each call ends.
void TfrxPreview::AddOutlineLevel(TTreeNode* node) {
    TfrxCustomOutline* outline = PreviewPages->Outline.get();
    const int n = outline->GetCount();
    for (int i = 0; i < n; ++i) {
        std::string text;
        int page = 0, top = 0;
        outline->GetItem(i, text, page, top);
        TTreeNode* child = FOutline->GetItems()->AddChild(node, text);
        // The 1-based page in the low 20 bits, half the top above them.
        child->SetData(int32_t((page + 1) + (top / 2) * (1 << 20)));
        outline->LevelDown(i);
        AddOutlineLevel(child);
        outline->LevelUp();
    }
}

void TfrxPreview::OutlineClick(TObject*) {
    TTreeNode* node = FOutline->GetSelected();
    if (!node) return;
    const int32_t data = node->GetData();
    // Decoding the stored value above gives page 5 (1-based, as SetPosition takes it) and top 300.
    SetPosition(data % (1 << 20), (data / (1 << 20)) * 2);
    if (CanFocus()) SetFocus();
}

// --- messages ----------------------------------------------------------------------------------

void TfrxPreview::ShowMessage(const std::string& text) {
    // A 260 by 75 panel, centred across and a third of the way down.
    FMessagePanel->SetBounds((GetWidth() - 260) / 2, (GetHeight() - 75) / 3, 260, 75);
    FMessageLabel->SetCaption(text);
    FMessagePanel->SetVisible(true);
    FMessagePanel->BringToFront();
    FMessagePanel->Repaint();
}

void TfrxPreview::HideMessage() {
    FMessagePanel->SetVisible(false);
    // The cancel button is hidden too.
    FCancelB->SetVisible(false);
}

void TfrxPreview::Cancel() {
    if (Report) Report->SetTerminated(true);
}

// --- the plug-in operations ----------------------------------------------------------------------

void TfrxPreview::Init() {
    // Resets the search state and find-next, rebuilds the page list, fits the zoom and the
    // outline, then goes to the first page.
    TfrxSearchState& s = frxSearchState();
    s.Found = false;
    s.LastRecord = -1;
    FWorkspace->SearchPage = 0;
    FAllowFindNext = false;
    BuildPageList();
    UpdatePages();
    UpdateOutline();
    First();
}

void TfrxPreview::Unlock() {
    HideMessage();
    Locked = false;
    // Sound: the page number stays that of the page on screen (clamped to the pages now
    // there); reset to 1, it would make a following current-page print or export, and Next,
    // work on the wrong page.
    ShowsPage(std::clamp(FPageNo, std::min(1, PageCount()), PageCount()));
    UpdatePages();
    FWorkspace->Invalidate();
}

void TfrxPreview::UpdateFormControls() {
    if (auto* form = dynamic_cast<TfrxPreviewForm*>(GetOwner())) form->UpdateControls();
}

void TfrxPreview::InternalOnProgressStart(TfrxReport*, TfrxProgressType, int) {
    // Drops the previous pages first. Running then makes the commands refuse until the stop
    // handler.
    Clear();
    Running = true;
    UpdateFormControls();
}

void TfrxPreview::InternalOnProgress(TfrxReport*, TfrxProgressType, int progress) {
    // Only in the final pass, each call adds the page with index progress to the workspace list.
    if (Report && PreviewPages && Report->Engine() && Report->Engine()->FinalPass) {
        const TPoint size = PreviewPages->GetPageSize(progress);
        FWorkspace->PageList()->AddPage(size.X, size.Y);
    }
    // Progress 0 goes to page 1 and starts the timing. At progress 1 the time the first page took
    // picks the refresh interval.
    if (progress == 0) {
        FOutline->GetItems()->Clear();
        SetPageNo(1);
        UpdatePages();
        if (auto* form = dynamic_cast<TfrxPreviewForm*>(GetOwner())) form->CancelB->SetCaption(frxResText("clCancel"));
        FFirstTick = TickCount();
    } else if (progress == 1) {
        const uint32_t elapsed = TickCount() - FFirstTick;
        // Under 5 ticks refreshes every 50th page, under 10 every 20th, else every 5th. For
        // example, 7 ticks gives refreshes at pages 20, 40 and so on.
        FRefresh = elapsed < 5 ? 50 : elapsed < 10 ? 20 : 5;
        SetPageNo(1);
        UpdatePages();
    } else if (progress % FRefresh == 0) {
        DoPageChanged();
        FWorkspace->UpdateScrollBars();
    }
    // Keeps the window working during the build, so the cancel button's click can run.
    Application->ProcessMessages();
}

void TfrxPreview::InternalOnProgressStop(TfrxReport*, TfrxProgressType, int) {
    // CloseAfterRun is cleared before the form closes, so it applies to one run only.
    Running = false;
    DoPageChanged();
    FWorkspace->UpdateScrollBars();
    UpdatePages();
    UpdateOutline();
    if (auto* form = dynamic_cast<TfrxPreviewForm*>(GetOwner())) {
        form->CancelB->SetCaption(frxResText("clClose"));
        form->StatusBar->GetPanels()->Items(1)->SetText("");
        form->UpdateControls();
        if (CloseAfterRun) {
            CloseAfterRun = false;
            form->Close();
        }
    }
}

// --- keyboard ----------------------------------------------------------------------------------

void TfrxPreview::KeyDown(WORD& key, TShiftState shift) {
    // The workspace handles navigation keys. Shortcuts work only when the report allows their
    // button: F3, Ctrl+P, Ctrl+S and Ctrl+F.
    TfrxCustomPreview::KeyDown(key, shift);
    FWorkspace->ProcessKey(key, shift);
    if (!Report) return;
    const TfrxPreviewButtons buttons = Report->GetPreviewOptions()->Buttons;
    if (key == VK_F3 && buttons.Contains(pbFind)) {
        FindNext();
    } else if (shift.Contains(ssCtrl)) {
        if (key == 'P' && buttons.Contains(pbPrint)) Print();
        else if (key == 'S' && buttons.Contains(pbSave)) SaveToFile();
        else if (key == 'F' && buttons.Contains(pbFind)) Find();
    }
}

// --- commands ----------------------------------------------------------------------------------

void TfrxPreview::Print() {
    if (Running || !PreviewPages) return;
    // Unlock runs even if printing throws; it puts the page number back in range and repaints.
    auto unlock = OnScopeExit([this] { Unlock(); });
    // The page number is given to the prepared pages again just before printing, so "current page"
    // means the shown one.
    ShowsPage(FPageNo);
    PreviewPages->Print();
}

void TfrxPreview::Export(TfrxCustomExportFilter* filter) {
    if (Running || !PreviewPages) return;
    auto unlock = OnScopeExit([this] { Unlock(); });
    ShowsPage(FPageNo);
    PreviewPages->Export(filter);
}

void TfrxPreview::SaveToFile() {
    if (Running || !PreviewPages) return;
    TSaveDialog dialog(Application);
    dialog.SetFilter(frxResText("clFP3files") + " (*.fp3)|*.fp3");
    // A cancelled dialog leaves everything as it was. The chosen name always gets the .fp3
    // extension.
    if (!ExecuteForUserFiles(dialog)) return;
    FWorkspace->Repaint();
    SaveToFile(ChangeFileExt(dialog.GetFileName(), ".fp3"));
}

void TfrxPreview::SaveToFile(const std::string& fileName) {
    if (Running || !PreviewPages) return;
    Lock();
    auto unlock = OnScopeExit([this] { Unlock(); });
    ShowMessage(frxResText("clSaving"));
    PreviewPages->SaveToFile(fileName);
}

void TfrxPreview::LoadFromFile() {
    if (Running || !PreviewPages) return;
    TOpenDialog dialog(nullptr);
    dialog.SetOptions(TOpenOptions{ofHideReadOnly});
    dialog.SetFilter(frxResText("clFP3files") + " (*.fp3)|*.fp3");
    if (!ExecuteForUserFiles(dialog)) return;
    FWorkspace->Repaint();
    LoadFromFile(dialog.GetFileName());
}

void TfrxPreview::LoadFromFile(const std::string& fileName) {
    if (Running || !PreviewPages) return;
    bool loaded = false;
    {
        Lock();
        // Runs after the load whether it failed, succeeded or threw: it rebuilds the outline and
        // page list, unlocks and goes to page 1.
        auto rebuild = OnScopeExit([this] {
            UpdateOutline();
            BuildPageList();
            Unlock();
            SetPageNo(1);
        });
        ShowMessage(frxResText("clLoading"));
        loaded = PreviewPages->LoadFromFile(fileName, false);
        if (Report) SetOutlineVisible(Report->GetPreviewOptions()->OutlineVisible);
    }
    // Sound: a file that is not there is said, instead of silently keeping the old pages.
    if (!loaded) frxErrorMsg(Format("Soubor %s nebyl nalezen.", {Variant(fileName)}));
}

void TfrxPreview::PageSetupDlg() {
    if (Running || !PreviewPages || PageCount() == 0) return;
    TfrxReportPage* page = PreviewPages->GetPage(FPageNo - 1);
    if (!page) return;
    std::unique_ptr<TfrxPageSettingsForm> dialog(new TfrxPageSettingsForm(Application));
    dialog->Page = page;
    if (dialog->ShowModal() != mrOk) return;
    // Applying to all copies the page settings to the report's design pages and prepares the
    // report again. Otherwise only the prepared page at FPageNo is changed.
    if (dialog->ApplyToAll() && Report) {
        ApplyToAllPages(page);
        Report->PrepareReport(true);
        return;
    }
    Lock();
    auto unlock = OnScopeExit([this] { Unlock(); });
    PreviewPages->ModifyPage(FPageNo - 1, page);
    BuildPageList();
}

void TfrxPreview::ApplyToAllPages(TfrxReportPage* page) {
    for (int i = 0; i < Report->GetPageCount(); ++i) {
        auto* target = dynamic_cast<TfrxReportPage*>(Report->GetPageAt(i));
        // Report pages that are not TfrxReportPage are skipped.
        if (!target) continue;
        target->SetOrientation(page->GetOrientation());
        target->SetPaperWidth(page->GetPaperWidth());
        target->SetPaperHeight(page->GetPaperHeight());
        target->SetPaperSize(page->GetPaperSize());
        target->LeftMargin = page->LeftMargin;
        target->RightMargin = page->RightMargin;
        target->TopMargin = page->TopMargin;
        target->BottomMargin = page->BottomMargin;
    }
}

bool TfrxPreview::DesignerAvailable() const {
    if (frxDesignerClass()) return true;
    // No designer is linked into this program: say so instead of a button that silently does
    // nothing.
    frxErrorMsg("Návrhář tiskových formulářů není v této verzi programu k dispozici. Stránka zůstává beze změny.");
    return false;
}

void TfrxPreview::Edit() {
    if (Running || !PreviewPages || PageCount() == 0 || !DesignerAvailable()) return;
    TfrxReportPage* page = PreviewPages->GetPage(FPageNo - 1);
    if (!page) return;
    std::unique_ptr<TfrxReportPage> copy(
        dynamic_cast<TfrxDMPPage*>(page) ? new TfrxDMPPage(nullptr) : new TfrxReportPage(nullptr));
    copy->AssignAll(page);
    // The designer edits the page as loose objects: no data links, everything placed on the
    // page itself at its absolute position, no bands.
    std::vector<TfrxComponent*> all;
    TList* list = copy->GetAllObjects();
    // Objects are collected before any is moved, so the moves below work on a fixed set.
    for (int i = 0; i < list->Count(); ++i) all.push_back(static_cast<TfrxComponent*>(list->Items(i)));
    for (TfrxComponent* obj : all) {
        if (auto* view = dynamic_cast<TfrxView*>(obj)) {
            view->DataField.clear();
            view->SetDataSet(nullptr);
        }
        if (obj->GetParent() != copy.get()) {
            // The absolute position is read while the object still hangs on its band, before
            // reparenting places it relative to the page.
            const double left = obj->GetAbsLeft(), top = obj->GetAbsTop();
            obj->SetLeft(left);
            obj->SetTop(top);
            obj->SetParentFont(false);
            obj->SetParent(copy.get());
        }
    }
    for (TfrxComponent* obj : all)
        if (dynamic_cast<TfrxBand*>(obj)) delete obj;
    auto temp = std::make_unique<TfrxReport>(nullptr);
    copy->SetParent(temp.get());
    copy.release();  // the temporary report frees it
    // If the designer returns false, the prepared page stays unchanged.
    if (!temp->DesignPreviewPage()) return;
    Lock();
    auto unlock = OnScopeExit([this] { Unlock(); });
    // The designed page at index 0 replaces the prepared page at the current index.
    if (auto* edited = dynamic_cast<TfrxReportPage*>(temp->GetPageAt(0))) PreviewPages->ModifyPage(FPageNo - 1, edited);
    BuildPageList();
}

void TfrxPreview::EditTemplate() {
    auto* pages = dynamic_cast<TfrxPreviewPages*>(PreviewPages);
    if (Running || !pages || !DesignerAvailable()) return;
    // The source pages are lent, not given: the temporary report lists them as its pages
    // while the designer runs and forgets them before it is freed.
    auto temp = std::make_unique<TfrxReport>(nullptr);
    TList* children = temp->Objects();
    // Declared after temp, so the list is cleared, even on an exception, before temp is destroyed.
    auto giveBack = OnScopeExit([children] { children->Clear(); });
    for (int i = 0; i < pages->SourcePageCount(); ++i) children->Add(pages->SourcePage(i));
    temp->DesignReport();
}

void TfrxPreview::Find() {
    TfrxSearchDialog dialog(Application);
    // Find-next is allowed after the dialog, even when it is cancelled.
    auto allow = OnScopeExit([this] { FAllowFindNext = true; });
    if (dialog.ShowModal() != mrOk) return;
    TfrxSearchState& s = frxSearchState();
    s.Text = dialog.TextE->GetText();
    s.CaseSensitive = dialog.CaseCB->GetChecked();
    // The search starts at the first page or, without TopCB, at the current page (0-based).
    FWorkspace->SearchPage = dialog.TopCB->GetChecked() ? 0 : FPageNo - 1;
    s.LastRecord = -1;
    FWorkspace->FindText();
}

void TfrxPreview::FindNext() {
    if (FAllowFindNext) FWorkspace->FindText();
}

void TfrxPreview::Clear() {
    if (Running || !PreviewPages) return;
    {
        Lock();
        auto unlock = OnScopeExit([this] { Unlock(); });
        PreviewPages->Clear();
        BuildPageList();
    }
    UpdateOutline();
    // With no pages left this gives page 0.
    SetPageNo(0);
    FWorkspace->SetHorzRange(0);
    FWorkspace->SetVertRange(0);
}

void TfrxPreview::AddPage() {
    if (Running || !PreviewPages) return;
    // The empty page goes in at the current index. SetPageNo then clamps again and scrolls to it.
    PreviewPages->AddEmptyPage(FPageNo - 1);
    BuildPageList();
    UpdatePages();
    SetPageNo(FPageNo);
}

void TfrxPreview::DeletePage() {
    if (Running || !PreviewPages) return;
    PreviewPages->DeletePage(FPageNo - 1);
    // When the current number reaches the new count, it moves back one: deleting page 5 of 5
    // leaves page 4 shown.
    if (FPageNo >= PageCount()) SetPageNo(FPageNo - 1);
    BuildPageList();
    DoPageChanged();
    UpdatePages();
}

// The designer interface, pages and tabs, notifications, keys, closing and destruction.

#include "report/designer/frxDesgn.h"

#include "platform/classes/StringList.h"
#include "platform/gui/ActnList.h"
#include "platform/gui/Application.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxDialogForm.h"
#include "report/core/frxDialogPage.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxObjects.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxRes.h"
#include "report/designer/frxComponentEditors.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxEditExpr.h"
#include "report/output/frxCtrls.h"
#include "report/designer/frxUndoBuffer.h"
#include "script/ScriptTools.h"

TfrxDesignerForm::~TfrxDesignerForm() {
    try {
        SaveSettings();
    } catch (const Exception&) {
        // Closing goes on: settings that cannot be written are lost, the report is not.
    }
    DetachDialogForm();
    if (IsPreviewDesigner) {
        delete FOwnOptions;
        frxSetActiveDesignerComponent(FSavedOptions);
    }
}

// --- the designer interface --------------------------------------------------------------------

void TfrxDesignerForm::SetModified(bool value) {
    TfrxCustomDesigner::SetModified(value);
    Report->SetScriptText(CodeWindow->Lines());
    FUndoBuffer->AddUndo(Report);
    FUndoBuffer->ClearRedo();
    // Sound: Save is offered only when the restrictions allow saving at all.
    SaveCmd->SetEnabled(Modified && CheckOp(drDontSaveReport));
    // Sound: Undo and Redo follow every recorded change, whichever part reported it, the text
    // and frame bars too, which report as the window to be spared the refresh of the controls:
    // the first change made with one can be undone at once, and a spent Redo is not offered.
    UpdateHistoryCommands();
    if (ModifiedBy != this) UpdateControls();
    if (ModifiedBy == ObjectInspector && SelectedObjects()->Count() > 0) {
        auto* first = static_cast<TObject*>(SelectedObjects()->Items(0));
        if (first == Page || dynamic_cast<TfrxSubreport*>(first)) ReloadPages(Report->Objects()->IndexOf(Page));
    }
    if (ModifiedBy != Workspace) {
        Workspace->UpdateView();
        Workspace->AdjustBands();
    }
    if (ModifiedBy != ObjectInspector) ObjectInspector->UpdateProperties();
    ReportTreeForm->UpdateItems();
    ModifiedBy = nullptr;
}

void TfrxDesignerForm::SetPage(TfrxPage* value) {
    TfrxCustomDesigner::SetPage(value);
    const int index = value ? Report->Objects()->IndexOf(value) : -1;
    Tab->SetTabIndex(index + 1);
    FLastTab = index + 1;
    DetachDialogForm();
    ScrollBoxPanel->SetVisible(value != nullptr);
    CodePanel->SetVisible(value == nullptr);
    UpdateObjectsToolbar();
    UpdateControls();
    if (!value) {
        FocusPage();
        return;
    }
    ApplyPageUnits();
    if (dynamic_cast<TfrxReportPage*>(value)) {
        Workspace->SetParent(ScrollBox);
        Workspace->SetAlign(alNone);
        Workspace->SetScale(Scale);
        ApplyPageDimensions();
        FocusPage();
    } else if (auto* dialog = dynamic_cast<TfrxDialogPage*>(value)) {
        DialogForm = dialog->Form();
        Workspace->SetScale(1);
        AttachDialogForm();
    }
    ReloadObjects();
    RestoreScrollPosition(index + 1);
}

void TfrxDesignerForm::FocusPage() {
    if (!GetVisible()) return;
    TWinControl* page = Page ? static_cast<TWinControl*>(ScrollBox) : CodeWindow;
    if (page->CanFocus()) page->SetFocus();
}

TStrings* TfrxDesignerForm::GetCode() { return CodeWindow->Lines(); }

std::string TfrxDesignerForm::InsertExpression(const std::string& expr) {
    return frxEditExpression(this, Report, expr);
}

void TfrxDesignerForm::Lock() {
    Objects()->Clear();
    SelectedObjects()->Clear();
    DetachDialogForm();
    Workspace->Lock();
    ObjectInspector->Lock();
}

void TfrxDesignerForm::ReloadPages(int index) {
    DialogForm = nullptr;  // forgotten, not hidden
    TStrings* tabs = Tab->GetTabs();
    tabs->BeginUpdate();
    {
        auto end = OnScopeExit([tabs] { tabs->EndUpdate(); });
        tabs->Clear();
        tabs->Add(frxGetResources()->Get("dsCode"));
        for (int i = 0; i < Report->GetPageCount(); ++i) {
            auto* page = static_cast<TfrxPage*>(Report->GetPageAt(i));
            page->InDesigner = true;
            auto* reportPage = dynamic_cast<TfrxReportPage*>(page);
            std::string caption;
            if (reportPage && reportPage->Subreport) caption = reportPage->Subreport->GetName();
            else if (!page->GetName().empty()) caption = page->GetName();
            else caption = frxGetResources()->Get("dsPage") + IntToStr(i + 1);
            tabs->Add(caption);
        }
    }
    if (index == -1) SetPage(nullptr);
    else if (index >= 0 && index < Report->GetPageCount()) SetPage(static_cast<TfrxPage*>(Report->GetPageAt(index)));
    else if (Report->GetPageCount() > 0) SetPage(static_cast<TfrxPage*>(Report->GetPageAt(0)));
    else SetPage(nullptr);
}

void TfrxDesignerForm::ShowCodeAt(int x, int y, bool refresh) {
    if (!CodeWindow) return;
    if (refresh) CodeWindow->UpdateView();
    CodeWindow->SetPos(x, y);
}

void TfrxDesignerForm::UpdateDataTree() { DataTreeForm->UpdateItems(); }

void TfrxDesignerForm::UpdatePage() { Workspace->Invalidate(); }

// --- notifications -------------------------------------------------------------------------------

void TfrxDesignerForm::DoModify(TObject* sender) {
    ModifiedBy = sender;
    SetModified(true);
}

void TfrxDesignerForm::DoSelectionChanged(TObject* sender) {
    TList* selected = SelectedObjects();
    if (sender == ReportTreeForm && selected->Count() > 0 && Page) {
        auto* first = dynamic_cast<TfrxComponent*>(static_cast<TObject*>(selected->Items(0)));
        if (first && first != Report && first->GetPage() && first->GetPage() != Page) {
            SetPage(static_cast<TfrxPage*>(first->GetPage()));
            selected->Clear();
            selected->Add(first);
        }
        ReportTreeForm->UpdateSelection();
    } else ReportTreeForm->UpdateSelection();
    if (sender != Workspace) Workspace->UpdateView();
    if (sender != ObjectInspector) {
        ObjectInspector->SetObjects(Objects());
        ObjectInspector->UpdateProperties();
    }
    UpdateControls();
}

// A double click on an object (or inserting one with edit-after-insert): its component editor.
void TfrxDesignerForm::DoEditObject(TObject*) { frxEditComponent(this); }

void TfrxDesignerForm::ReloadObjects() {
    TList* objects = Objects();
    objects->Clear();
    if (Page) {
        TList* all = Page->GetAllObjects();
        for (int i = 0; i < all->Count(); ++i) objects->Add(all->Items(i));
        objects->Add(Report);
        objects->Add(Page);
    }
    SelectedObjects()->Clear();
    if (Page) SelectedObjects()->Add(Page);
    Workspace->SetPage(Page);
    Workspace->Unlock();
    Workspace->AdjustBands();
    // Sound: the rows are rebuilt for the new selection before the inspector paints again; the
    // old rows may name objects an undo has just freed.
    ObjectInspector->UpdateProperties();
    ObjectInspector->Unlock();
    UpdateDataTree();
    ReportTreeForm->UpdateItems();
    DoSelectionChanged(this);
}

void TfrxDesignerForm::ApplyPageDimensions() {
    Workspace->SetScale(Scale);
    Workspace->SetPage(Page);
    UpdatePageDimensions();
}

// --- tabs ----------------------------------------------------------------------------------------

void TfrxDesignerForm::TabChanging(bool& allow) {
    if (IsPreviewDesigner) {
        allow = false;
        return;
    }
    if (Tab->GetTabIndex() == 0 && CodeWindow->Modified) {
        SetModified(true);
        CodeWindow->Modified = false;
    }
    StoreScrollPosition(Tab->GetTabIndex());
}

void TfrxDesignerForm::TabChange() {
    const int tab = Tab->GetTabIndex();
    if (tab <= 0) SetPage(nullptr);
    else if (tab - 1 < Report->GetPageCount()) SetPage(static_cast<TfrxPage*>(Report->GetPageAt(tab - 1)));
}

void TfrxDesignerForm::MoveCurrentTab(int target) {
    // The prepared-page designer keeps its tab row as it is.
    if (IsPreviewDesigner || !Page || target <= 0 || target > Report->GetPageCount()) return;
    const int from = Report->Objects()->IndexOf(Page);
    if (from < 0 || from == target - 1) return;
    Report->Objects()->Move(from, target - 1);
    Tab->GetTabs()->Move(from + 1, target);
    Tab->SetTabIndex(target);
    FLastTab = target;
    SetModified(true);
}

// Sound: only tabs 1 to 254 have a place; others are neither stored nor read.
void TfrxDesignerForm::StoreScrollPosition(int tab) {
    if (tab < 1 || tab > 254) return;
    FTabScrollPositions->Put(tab,
        IntToStr(ScrollBox->GetHorzScrollBar()->GetPosition()) + ":" +
            IntToStr(ScrollBox->GetVertScrollBar()->GetPosition()));
}

void TfrxDesignerForm::RestoreScrollPosition(int tab) {
    if (tab < 1 || tab > 254) return;
    // Written horizontal first and read back by the script's position parser, whose first
    // number is the line: Y is the horizontal position.
    const TfsPoint p = fsPosToPoint(FTabScrollPositions->Get(tab));
    ScrollBox->GetVertScrollBar()->SetPosition(p.X);
    ScrollBox->GetHorzScrollBar()->SetPosition(p.Y);
}

// --- dialog pages --------------------------------------------------------------------------------

namespace {
// The frame and caption the dialog's window gets inside the page area, where no window manager
// draws them.
constexpr int kDialogBorder = 4;
constexpr int kDialogCaption = 18;

// Answers the dialog window's non-client messages: a sizeable frame and a caption to move it by.
void DialogFrameProc(TfrxDialogForm* form, TMessage& m) {
    switch (m.Msg) {
    case WM_NCCALCSIZE: {
        form->WndProc(m);
        TRect& r = *reinterpret_cast<TRect*>(m.LParam);
        r.Left += kDialogBorder;
        r.Right -= kDialogBorder;
        r.Bottom -= kDialogBorder;
        r.Top += kDialogBorder + kDialogCaption;
        if (r.Right < r.Left) r.Right = r.Left;
        if (r.Bottom < r.Top) r.Bottom = r.Top;
        return;
    }
    case WM_NCPAINT: {
        form->WndProc(m);
        auto dc = reinterpret_cast<HDC>(m.WParam);
        if (!dc) return;
        TRect r = Rect(0, 0, form->GetWidth(), form->GetHeight());
        FillRect(dc, r, clBtnFace);
        DrawEdge(dc, r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        TRect caption = Rect(
            kDialogBorder, kDialogBorder, form->GetWidth() - kDialogBorder, kDialogBorder + kDialogCaption - 1);
        FillRect(dc, caption, clActiveCaption);
        caption.Left += 4;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, clCaptionText);
        DrawText(dc, form->GetCaption(), -1, caption, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        return;
    }
    case WM_NCHITTEST: {
        form->WndProc(m);
        if (m.Result == HTCLIENT || !form->GetParent()) return;
        const TPoint screen = PointFromLParam(m.LParam);
        const TPoint origin = form->GetParent()->ClientToScreen({form->GetLeft(), form->GetTop()});
        const int x = screen.X - origin.X, y = screen.Y - origin.Y, w = form->GetWidth(), h = form->GetHeight();
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        constexpr int corner = 12;
        const bool left = x < kDialogBorder, right = x >= w - kDialogBorder;
        const bool top = y < kDialogBorder, bottom = y >= h - kDialogBorder;
        const bool nearLeft = x < corner, nearRight = x >= w - corner;
        const bool nearTop = y < corner, nearBottom = y >= h - corner;
        if ((top && nearLeft) || (left && nearTop)) m.Result = HTTOPLEFT;
        else if ((top && nearRight) || (right && nearTop)) m.Result = HTTOPRIGHT;
        else if ((bottom && nearLeft) || (left && nearBottom)) m.Result = HTBOTTOMLEFT;
        else if ((bottom && nearRight) || (right && nearBottom)) m.Result = HTBOTTOMRIGHT;
        else if (left) m.Result = HTLEFT;
        else if (right) m.Result = HTRIGHT;
        else if (top) m.Result = HTTOP;
        else if (bottom) m.Result = HTBOTTOM;
        else m.Result = HTCAPTION;
        return;
    }
    default: form->WndProc(m);
    }
}
}  // namespace

void TfrxDesignerForm::AttachDialogForm() {
    if (!DialogForm) return;
    Workspace->SetParent(DialogForm);
    Workspace->SetAlign(alClient);
    // Sound: the dialog's window floats in the page area, under the tool bars and the tab row,
    // so that a dialog stored at 0,0 covers neither; it gets a frame and a caption of its own
    // to be moved and sized by.
    TfrxDialogForm* form = DialogForm;
    form->WindowProc = [form](TMessage& m) { DialogFrameProc(form, m); };
    form->SetParent(ScrollBox);
    // Moving or sizing the window edits the page.
    form->OnModify = [this](TObject*) {
        if (auto* dialog = dynamic_cast<TfrxDialogPage*>(Page); dialog && DialogForm)
            dialog->SetBounds(
                DialogForm->GetLeft(), DialogForm->GetTop(), DialogForm->GetWidth(), DialogForm->GetHeight());
        SetModified(true);
    };
    // Its keys are the window's first (FormKeyDown, FormKeyUp): Ctrl and a letter run the edit
    // commands, every key then goes to the surface; the release ends a step of the surface.
    form->Show();
    form->RecalcFrame();
    FocusPage();
}

bool TfrxDesignerForm::FocusedBoxTakesKey(WORD key, TShiftState shift) const {
    TWinControl* focused = FindControl(GetFocus());
    // The code editor too: its own keys select all (Ctrl+A, a command that is off on the code
    // page and would swallow the key), copy, cut, paste and undo.
    const bool editBox = dynamic_cast<TCustomEdit*>(focused) || dynamic_cast<TfrxSyntaxMemo*>(focused) ||
        (dynamic_cast<TCustomComboBox*>(focused) &&
            static_cast<TCustomComboBox*>(focused)->GetStyle() != csDropDownList);
    if (!editBox) return false;
    const bool ctrl = shift == TShiftState{ssCtrl}, shifted = shift == TShiftState{ssShift};
    return (ctrl &&
               (key == 'A' || key == 'C' || key == 'V' || key == 'X' || key == 'Z' || key == 'Y' ||
                   key == VK_INSERT)) ||
        (shifted && (key == VK_INSERT || key == VK_DELETE)) || (shift == TShiftState{ssCtrl, ssShift} && key == 'Z');
}

bool TfrxDesignerForm::IsShortCut(WORD key, TShiftState shift) {
    // Sound: such a key typed into the box is the box's; run as the designer's command it
    // would act on the report's objects (Ctrl+A then 5 would move every object to Left 5).
    if (FocusedBoxTakesKey(key, shift)) return false;
    return TfrxCustomDesigner::IsShortCut(key, shift);
}

bool TfrxDesignerForm::DialogPageHasKeys() const {
    if (!DialogForm || !dynamic_cast<TfrxDialogPage*>(Page)) return false;
    TWinControl* focused = FindControl(GetFocus());
    return !focused || focused == this || focused == ScrollBox || focused == DialogForm || focused == Workspace ||
        focused->GetParent() == DialogForm;
}

void TfrxDesignerForm::FormKeyUp(WORD& key, TShiftState shift) {
    if (key == 0 || !DialogPageHasKeys()) return;
    Workspace->KeyUp(key, shift);
    key = 0;
}

void TfrxDesignerForm::DialogKeyDown(WORD& key, TShiftState shift) {
    if (shift == TShiftState{ssCtrl}) {
        const std::pair<WORD, TAction*> commands[] = {{'C', CopyCmd}, {'V', PasteCmd}, {'X', CutCmd}, {'Z', UndoCmd},
            {'Y', RedoCmd}, {'A', SelectAllCmd}, {'S', SaveCmd}};
        for (const auto& [letter, action] : commands)
            if (key == letter) {
                action->Execute();
                return;
            }
    }
    Workspace->KeyDown(key, shift);
}

void TfrxDesignerForm::DetachDialogForm() {
    if (!DialogForm) return;
    Workspace->SetParent(ScrollBox);
    Workspace->SetAlign(alNone);
    DialogForm->SetParent(nullptr);
    DialogForm->Hide();
    DialogForm->OnModify = nullptr;
    DialogForm->WindowProc = nullptr;
    DialogForm->RecalcFrame();
    DialogForm = nullptr;
}

// --- keys ----------------------------------------------------------------------------------------

// The window's own keys (it sees every key first).
void TfrxDesignerForm::FormKeyDown(WORD& key, TShiftState shift) {
    if (ScriptKey(key, shift)) {
        key = 0;
        return;
    }
    // A dialog page takes the keys first unless the author is typing somewhere else (the
    // inspector, a tool bar's box, a tool window).
    if (DialogForm && Page && dynamic_cast<TfrxDialogPage*>(Page)) {
        if (DialogPageHasKeys() && key != 0) {
            DialogKeyDown(key, shift);
            key = 0;
            return;
        }
    }
    if (!Page) return;
    // Sound: the window sees every key first, but Shift+Delete typed into the font size box
    // would cut the selected memo off the page and Shift+Insert would paste an object onto it;
    // in a box these keys edit the box's text, as Ctrl+X and Ctrl+V do.
    if (FocusedBoxTakesKey(key, shift)) return;
    const bool ctrl = shift == TShiftState{ssCtrl}, shiftOnly = shift == TShiftState{ssShift};
    TAction* run = nullptr;
    if (shiftOnly && key == VK_INSERT) run = PasteCmd;
    else if (ctrl && key == VK_INSERT) run = CopyCmd;
    else if (shiftOnly && key == VK_DELETE) run = CutCmd;
    if (run) {
        run->Execute();
        key = 0;
    } else if (ctrl && key == 'E') {
        SetPage(nullptr);
        key = 0;
    }
}

// --- undo ----------------------------------------------------------------------------------------

void TfrxDesignerForm::UpdateHistoryCommands() {
    UndoCmd->SetEnabled(FUndoBuffer->UndoCount() > 1 || !Page);
    RedoCmd->SetEnabled(FUndoBuffer->RedoCount() > 0 && Page);
}

void TfrxDesignerForm::Undo() {
    if (IsPreviewDesigner || !Page || FUndoBuffer->UndoCount() < 2) return;
    const int index = Report->Objects()->IndexOf(Page);
    Lock();
    // Sound: the pages come back whatever the load does, so a snapshot that fails to load
    // does not leave the designer locked on a half-cleared report.
    auto reload = OnScopeExit([this, index] {
        CodeWindow->SetLines(Report->GetScriptText());
        ReloadPages(index);
    });
    Report->SetScriptText(CodeWindow->Lines());
    FUndoBuffer->AddRedo(Report);
    FUndoBuffer->GetUndo(Report);
}

void TfrxDesignerForm::Redo() {
    if (IsPreviewDesigner || !Page || FUndoBuffer->RedoCount() < 1) return;
    const int index = Report->Objects()->IndexOf(Page);
    Lock();
    auto reload = OnScopeExit([this, index] {
        CodeWindow->SetLines(Report->GetScriptText());
        ReloadPages(index);
    });
    FUndoBuffer->GetRedo(Report);
    FUndoBuffer->AddUndo(Report);
}

// --- closing -------------------------------------------------------------------------------------

bool TfrxDesignerForm::CloseQuery() {
    if (!TfrxCustomDesigner::CloseQuery()) return false;
    if (ScriptRunning) return false;
    Report->SetScriptText(CodeWindow->Lines());
    TfrxDesigner* options = frxActiveDesignerComponent();
    if ((options && !options->CloseQuery) || !Modified || !CheckOp(drDontSaveReport)) return true;
    const int answer = AskSave();
    if (answer == IDCANCEL) return false;
    if (IsPreviewDesigner) {
        if (answer == IDNO) SetModified(false);
        return true;
    }
    if (answer == IDYES) {
        // Sound: a save that did not take place (cancelled dialog, refused by the host, failed
        // write) keeps the window open instead of losing the changes.
        if (!SaveFile(false, true)) return false;
        SetModified(true);
        return true;
    }
    SetModified(false);
    return true;
}

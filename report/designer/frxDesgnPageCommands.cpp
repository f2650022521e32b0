// The designer window's page, report and view commands, and the surface's context menu.

#include <memory>
#include <vector>

#include "platform/gui/Application.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxDialogPage.h"
#include "report/core/frxObjects.h"
#include "report/core/frxRegistries.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxRes.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesgnEditCommands.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxPropertyEditor.h"

void frxNewPageCmd(TfrxDesignerForm& f) {
    if (!f.CheckOp(drDontCreatePage)) return;
    f.Lock();
    TfrxReportPage* page = f.Report->DotMatrixReport ? static_cast<TfrxReportPage*>(new TfrxDMPPage(f.Report))
                                                     : new TfrxReportPage(f.Report);
    page->CreateUniqueName();
    page->SetDefaults();
    f.Page = page;
    f.ReloadPages(f.Report->GetPageCount() - 1);
    f.SetModified(true);
}

void frxNewDialogCmd(TfrxDesignerForm& f) {
    if (!f.CheckOp(drDontCreatePage)) return;
    f.Lock();
    auto* page = new TfrxDialogPage(f.Report);
    page->CreateUniqueName();
    page->SetBounds(265, 150, 300, 200);
    f.Page = page;
    f.ReloadPages(f.Report->GetPageCount() - 1);
    f.SetModified(true);
}

void frxDeletePageCmd(TfrxDesignerForm& f) {
    if (!f.CheckOp(drDontDeletePage) || !f.Page || f.Report->GetPageCount() < 2) return;
    f.Lock();
    TfrxPage* page = f.Page;
    f.Page = nullptr;
    if (auto* rp = dynamic_cast<TfrxReportPage*>(page); rp && rp->Subreport) delete rp->Subreport;
    delete page;
    f.ReloadPages(0);
    f.SetModified(true);
}

void frxDialogNotReady(TfrxDesignerForm& f, const std::string& what) {
    (void)f;
    Application->MessageBox("Dialog „" + what + "“ zatím není k dispozici. Nic se nezměnilo.",
        frxGetResources()->Get("mbInfo"), MB_OK | MB_ICONINFORMATION);
}

// --- view --------------------------------------------------------------------------------------

namespace {
// The element of a View > Toolbars item, by the item's Tag.
TWinControl* ToolElement(TfrxDesignerForm& f, int tag) {
    switch (tag) {
    case 0: return f.StandardTB;
    case 1: return f.TextTB;
    case 2: return f.FrameTB;
    case 3: return f.AlignTB;
    case 4: return f.ExtraToolsTB;
    case 5: return f.ObjectInspector;
    case 6: return f.DataTreeForm;
    case 7: return f.ReportTreeForm;
    default: return nullptr;
    }
}
}  // namespace

void frxToolbarsPopup(TfrxDesignerForm& f) {
    for (TMenuItem* mi :
        {f.StandardMI, f.TextMI, f.FrameMI, f.AlignmentMI, f.ToolsMI, f.InspectorMI, f.DataTreeMI, f.ReportTreeMI}) {
        TWinControl* e = ToolElement(f, mi->GetTag());
        mi->SetChecked(e && e->GetVisible());
    }
}

void frxToggleToolWindow(TfrxDesignerForm& f, TObject* item) {
    auto* mi = dynamic_cast<TMenuItem*>(item);
    if (!mi) return;
    TWinControl* e = ToolElement(f, mi->GetTag());
    if (!e) return;
    const bool show = !e->GetVisible();
    mi->SetChecked(show);
    // A tool window leaves its dock first and floats; a tool bar stays where it is.
    if (mi->GetTag() >= 5 && e->GetParent()) e->SetParent(nullptr);
    e->SetVisible(show);
}

void frxDeleteGuidesCmd(TfrxDesignerForm& f) {
    auto* rp = dynamic_cast<TfrxReportPage*>(f.Page);
    if (!rp) return;
    rp->ClearGuides();
    f.Workspace->Invalidate();
    f.SetModified(true);
}

void frxOptionsCmd(TfrxDesignerForm& f) {
    // The options dialog is not built yet; what follows it runs all the same, as after a
    // cancelled dialog: the units and the grid as they are.
    const int units = f.Units;
    frxDialogNotReady(f, "Volby návrháře");
    if (f.Units != units) f.ReportUnits = f.Units;
    if (f.Workspace->GetGridType() == gtDialog) f.Workspace->GridX = f.Workspace->GridY = f.GridSize4;
    f.Workspace->UpdateView();
    f.CodeWindow->Invalidate();
}

// --- the surface's context menu ----------------------------------------------------------------

void frxPagePopupOpening(TfrxDesignerForm& f) {
    TMenuItem* root = f.PagePopup->GetItems();
    // The items put in the last time go first (Delete frees them).
    while (root->IndexOf(f.SepMI8) > root->IndexOf(f.SepMI12) + 1) root->Delete(root->IndexOf(f.SepMI12) + 1);
    TfrxComponent* first = nullptr;
    if (f.SelectedObjects()->Count() > 0)
        first = dynamic_cast<TfrxComponent*>(static_cast<TObject*>(f.SelectedObjects()->Items(0)));
    TPopupMenu menu(nullptr);
    std::unique_ptr<TObject> made(first ? frxComponentEditors()->GetComponentEditor(first, &f, &menu) : nullptr);
    auto* editor = dynamic_cast<TfrxComponentEditor*>(made.get());
    if (!editor) {
        f.EditMI1->SetEnabled(false);
        f.SepMI12->SetVisible(false);
        return;
    }
    const bool hasEditor = editor->HasEditor();
    f.EditMI1->SetEnabled(hasEditor);
    editor->GetMenuItems();
    TMenuItem* items = menu.GetItems();
    f.SepMI12->SetVisible(items->Count() > 0);
    const int at = root->IndexOf(f.SepMI12) + 1;
    for (int i = items->Count() - 1; i >= 0; --i) {
        TMenuItem* src = items->Items(i);
        auto* mi = new TMenuItem(&f);
        mi->SetCaption(src->GetCaption());
        mi->SetTag(src->GetTag());
        mi->SetChecked(src->GetChecked());
        mi->SetImageIndex(src->GetImageIndex());
        mi->OnClick = [&f](TObject* sender) {
            auto* item = static_cast<TMenuItem*>(sender);
            if (f.SelectedObjects()->Count() == 0) return;
            auto* c = dynamic_cast<TfrxComponent*>(static_cast<TObject*>(f.SelectedObjects()->Items(0)));
            std::unique_ptr<TObject> again(c ? frxComponentEditors()->GetComponentEditor(c, &f, nullptr) : nullptr);
            auto* e = dynamic_cast<TfrxComponentEditor*>(again.get());
            if (e && e->ExecuteMenuItem(item->GetTag(), !item->GetChecked())) f.SetModified(true);
        };
        root->Insert(at, mi);
    }
}

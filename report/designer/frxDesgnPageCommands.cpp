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
#include "report/core/frxStyles.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxAbout.h"
#include "report/designer/frxDesgnEditCommands.h"
#include "report/designer/frxDesgnWorkspace.h"
#include "report/designer/frxDock.h"
#include "report/designer/frxEditOptions.h"
#include "report/designer/frxEditPage.h"
#include "report/designer/frxEditReport.h"
#include "report/designer/frxEditReportData.h"
#include "report/designer/frxEditStyle.h"
#include "report/designer/frxEditTabOrder.h"
#include "report/designer/frxEditVar.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxPropertyEditor.h"

// Carries out the designer window's page, report and view commands, each as a free function on the
// TfrxDesignerForm it is given. The page, report-settings, style, data and variable commands first
// ask CheckOp about their restriction flag and return when it answers false. Commands that change
// the report call SetModified(true) and refresh the part of the window the change reaches: the
// page tabs, the data tree, the style list or the workspace. The dialog commands build their
// editor on the stack, show it modally and mostly act only on mrOk. The View > Toolbars items
// reach their bar or tool window through the item's Tag, and the surface's pop-up is refilled from
// the first selected object's component editor each time it opens.
void frxNewPageCmd(TfrxDesignerForm& f) {
    if (!f.CheckOp(drDontCreatePage)) return;
    f.Lock();
    // A dot-matrix report gets a dot-matrix page and any other report a plain report page; from
    // here on both are handled as TfrxReportPage.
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
    // The command does nothing without a current page or when the report has fewer than two pages,
    // so it never deletes a report's only page.
    if (!f.CheckOp(drDontDeletePage) || !f.Page || f.Report->GetPageCount() < 2) return;
    f.Lock();
    TfrxPage* page = f.Page;
    // The window's current page is cleared before the page is freed, so the window does not hold a
    // pointer to freed memory.
    f.Page = nullptr;
    // A report page's subreport object is freed along with the page.
    if (auto* rp = dynamic_cast<TfrxReportPage*>(page); rp && rp->Subreport) delete rp->Subreport;
    delete page;
    // The tabs are rebuilt with the first page current.
    f.ReloadPages(0);
    f.SetModified(true);
}

// --- the report's dialogs ------------------------------------------------------------------------
// Each dialog is owned by the window, shown modally and freed; it writes its own result on OK.

void frxPageSettingsCmd(TfrxDesignerForm& f) {
    auto* rp = dynamic_cast<TfrxReportPage*>(f.Page);
    // Only a report page whose Subreport is unset can have its settings changed; any other current
    // page returns at once.
    if (!f.CheckOp(drDontChangePageOptions) || !rp || rp->Subreport) return;
    TfrxPageEditorForm editor(&f);
    if (editor.ShowModal() != mrOk) return;
    f.SetModified(true);
    // After OK, the workspace takes the page's new size.
    f.UpdatePageDimensions();
}

void frxReportSettingsCmd(TfrxDesignerForm& f) {
    if (!f.CheckOp(drDontChangeReportOptions)) return;
    TfrxReportEditorForm editor(&f, f.Report);
    if (editor.ShowModal() == mrOk) f.SetModified(true);
}

void frxStylesCmd(TfrxDesignerForm& f) {
    if (!f.CheckOp(drDontChangeReportOptions)) return;
    TfrxStyleEditorForm editor(&f, f.Report);
    if (editor.ShowModal() != mrOk) return;
    f.SetModified(true);
    f.UpdateStyles();
    // After an accepted change the style list is refreshed, the styles are applied to the report
    // again and the workspace is redrawn.
    f.Report->Styles()->Apply();
    f.Workspace->Invalidate();
}

void frxReportDataCmd(TfrxDesignerForm& f) {
    if (!f.CheckOp(drDontEditReportData)) return;
    TfrxReportDataForm editor(&f, f.Report);
    if (editor.ShowModal() != mrOk) return;
    f.SetModified(true);
    f.UpdateDataTree();
}

void frxVariablesCmd(TfrxDesignerForm& f) {
    if (!f.CheckOp(drDontEditVariables)) return;
    TfrxVarEditorForm editor(&f, f.Report);
    if (editor.ShowModal() != mrOk) return;
    f.SetModified(true);
    f.UpdateDataTree();
}

void frxTabOrderCmd(TfrxDesignerForm& f) {
    {
        // The dialog lives in its own block, so it is destroyed before the object list is
        // reloaded.
        TfrxTabOrderEditorForm editor(&f);
        if (editor.ShowModal() == mrOk) f.SetModified(true);
    }
    // A cancelled dialog has put the old order back: the list follows it either way.
    f.ReloadObjects();
}

void frxAboutCmd(TfrxDesignerForm& f) {
    TfrxAboutForm about(&f);
    about.ShowModal();
}

// --- view --------------------------------------------------------------------------------------

namespace {
// The element of a View > Toolbars item, by the item it carries in its Tag.
TWinControl* ToolElement(TfrxDesignerForm& f, int tag) {
    // Tags outside the enum's range, such as those of other menu items, map to no element.
    if (tag < 0 || tag > int(TfrxToolbarsItem::Last)) return nullptr;
    switch (TfrxToolbarsItem(tag)) {
    case TfrxToolbarsItem::Standard: return f.StandardTB;
    case TfrxToolbarsItem::Text: return f.TextTB;
    case TfrxToolbarsItem::Frame: return f.FrameTB;
    case TfrxToolbarsItem::Alignment: return f.AlignTB;
    case TfrxToolbarsItem::Tools: return f.ExtraToolsTB;
    case TfrxToolbarsItem::Inspector: return f.ObjectInspector;
    case TfrxToolbarsItem::DataTree: return f.DataTreeForm;
    case TfrxToolbarsItem::ReportTree: return f.ReportTreeForm;
    }
    return nullptr;
}

bool ElementVisible(TWinControl* e) {
    // Toolbars report their own visibility flag, other controls use GetVisible, and a null element
    // counts as hidden.
    if (auto* bar = dynamic_cast<TfrxToolBar*>(e)) return bar->GetIsVisible();
    return e && e->GetVisible();
}
}  // namespace

void frxToolbarsPopup(TfrxDesignerForm& f) {
    // When the menu opens, each of the eight items is checked to match its element's current
    // state.
    for (TMenuItem* mi :
        {f.StandardMI, f.TextMI, f.FrameMI, f.AlignmentMI, f.ToolsMI, f.InspectorMI, f.DataTreeMI, f.ReportTreeMI})
        mi->SetChecked(ElementVisible(ToolElement(f, mi->GetTag())));
}

void frxToggleToolWindow(TfrxDesignerForm& f, TObject* item) {
    auto* mi = dynamic_cast<TMenuItem*>(item);
    if (!mi) return;
    TWinControl* e = ToolElement(f, mi->GetTag());
    // Items whose Tag names no element are ignored.
    if (!e) return;
    const bool show = !ElementVisible(e);
    mi->SetChecked(show);
    if (auto* bar = dynamic_cast<TfrxToolBar*>(e)) {
        // A floating bar shows or hides its float window. A docked bar shown comes back as a
        // row of its own on the dock's inner side: left where it was, it would lie under the
        // bars that took its row meanwhile.
        auto* dock = dynamic_cast<TfrxDock*>(bar->GetParent());
        if (show && dock && !bar->GetFloatWindow()) bar->AddToDock(dock);
        bar->SetIsVisible(show);
        if (dock) dock->AdjustBounds();
        return;
    }
    // A tool window leaves its dock first and floats.
    if (e->GetParent()) e->SetParent(nullptr);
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
    // What follows the dialog runs whatever it answered: the units and the grid as they are now.
    const int units = f.Units;
    {
        TfrxOptionsEditor editor(&f);
        editor.ShowModal();
    }
    // A changed unit setting also becomes the report's units.
    if (f.Units != units) f.ReportUnits = f.Units;
    // On a dialog-grid workspace, both grid steps take GridSize4.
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
    // The component editor writes its items into this local menu. They are copied into the page
    // pop-up below because the local menu is freed on return.
    TPopupMenu menu(nullptr);
    // No editor is made without a selection, or when the first selected object is no
    // TfrxComponent. The unique_ptr frees whatever is returned.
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
    // Walking backwards and inserting each copy at the same index keeps the editor's order: for A,
    // B, C, C goes in first, then B before it, then A before B.
    for (int i = items->Count() - 1; i >= 0; --i) {
        TMenuItem* src = items->Items(i);
        // The copies belong to the form and stay in the pop-up until the next opening removes
        // them.
        auto* mi = new TMenuItem(&f);
        mi->SetCaption(src->GetCaption());
        mi->SetTag(src->GetTag());
        mi->SetChecked(src->GetChecked());
        mi->SetImageIndex(src->GetImageIndex());
        // The handler cannot use the editor built here, which is freed on return. It builds a new
        // one for whatever is first selected at click time, passes the inverted checked state as
        // the new value, and marks the report modified when ExecuteMenuItem answers true.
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

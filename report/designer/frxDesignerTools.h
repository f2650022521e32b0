#pragma once
// The parts of the designer window that are built later, each with the members the window
// already calls. What they do today is said at each class: the design surface only shows the
// page (no selection, moving, sizing or insertion yet), the object inspector, data tree, report
// tree, clipboard and copy-format sample do nothing yet. The code editor is frxSyntaxMemo.h.

#include <functional>
#include <memory>
#include <string>

#include "platform/classes/List.h"
#include "platform/classes/StringList.h"
#include "platform/gui/Controls.h"
#include "report/designer/frxDesgnWorkspace.h"
#include "report/designer/frxSyntaxMemo.h"

class TfrxPage;
class TfrxReport;

// The designer's design surface: the workspace shown for the window's current page. Tools,
// guides and dropping fields come later; today it adds showing a page at the window's scale.
class TDesignerWorkspace : public TfrxDesignerWorkspace {
    KAROMIL_CLASS(TDesignerWorkspace, TfrxDesignerWorkspace)
public:
    explicit TDesignerWorkspace(TComponent* owner);
    // Shows the page: grid kind by the page's kind, paper and margins in page pixels (a dialog
    // page gets none), then band stacking.
    void SetPage(TfrxPage* page);
};

// The object inspector. Does nothing yet.
class TfrxObjectInspector : public TComponent {
    KAROMIL_CLASS(TfrxObjectInspector, TComponent)
public:
    explicit TfrxObjectInspector(TComponent* owner) : TComponent(owner) {}
    TList* Objects = nullptr;
    TList* SelectedObjects = nullptr;
    TNotifyEvent OnModify, OnSelectionChanged;
    void Lock() {}
    void Unlock() {}
    void UpdateProperties() {}
};

// The data tree (datasets, variables, functions). Does nothing yet.
class TfrxDataTreeForm : public TComponent {
    KAROMIL_CLASS(TfrxDataTreeForm, TComponent)
public:
    explicit TfrxDataTreeForm(TComponent* owner) : TComponent(owner) {}
    TNotifyEvent OnDblClick;
    void UpdateItems() {}
};

// The report tree (pages, bands, objects). Does nothing yet.
class TfrxReportTreeForm : public TComponent {
    KAROMIL_CLASS(TfrxReportTreeForm, TComponent)
public:
    explicit TfrxReportTreeForm(TComponent* owner) : TComponent(owner) {}
    TNotifyEvent OnSelectionChanged;
    void UpdateItems() {}
    void UpdateSelection() {}
};

// The designer's clipboard. Does nothing yet: nothing can be pasted.
class TfrxClipboard {
public:
    bool PasteAvailable() const noexcept { return false; }
};

// The copy-format sample. Does nothing yet.
class TSampleFormat {};

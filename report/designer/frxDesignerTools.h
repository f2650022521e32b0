#pragma once
// The parts of the designer window that are built later, each with the members the window
// already calls. What they do today is said at each class: the design surface only shows the
// page (no selection, moving, sizing or insertion yet), the code editor shows and keeps the
// script lines (no colouring or editing keys yet), the object inspector, data tree, report
// tree, clipboard and copy-format sample do nothing yet.

#include <functional>
#include <memory>
#include <string>

#include "platform/classes/List.h"
#include "platform/classes/StringList.h"
#include "platform/gui/Controls.h"
#include "report/designer/frxDesgnWorkspace.h"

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

// The script editor. Today: holds the lines and paints them, read-only.
class TfrxSyntaxMemo : public TCustomControl {
    KAROMIL_CLASS(TfrxSyntaxMemo, TCustomControl)
public:
    explicit TfrxSyntaxMemo(TComponent* owner);
    TStrings* Lines() const noexcept { return FLines.get(); }
    void SetLines(TStrings* lines);
    bool Modified = false;  // the user changed the text since it was loaded
    int BreakLine = -1;

protected:
    void Paint() override;

private:
    std::unique_ptr<TStringList> FLines;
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

class TfrxComponent;
class TfrxCustomMemoView;
class TfrxMemoView;

// The copy-format sample: the formatting picked up from one object, given to each new memo.
class TSampleFormat {
public:
    TSampleFormat();
    ~TSampleFormat();
    // Takes the formatting of source (nil changes nothing).
    void SetAsSample(TfrxComponent* source);
    // Gives target the sample's fill, font, frame, brush, alignments, line spacing and
    // ParentFont, in this order.
    void ApplySample(TfrxCustomMemoView* target) const;
    std::unique_ptr<TfrxMemoView> SampleMemo;  // without owner
};

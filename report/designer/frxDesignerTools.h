#pragma once
// The parts of the designer window that are built later, each with the members the window
// already calls. What they do today is said at each class: the design surface only shows the
// page (no selection, moving, sizing or insertion yet), the code editor shows and keeps the
// script lines (no colouring or editing keys yet), the clipboard and copy-format sample do
// nothing yet. The object inspector, the data tree and the report tree are their own
// (frxInsp.h, frxDataTree.h, frxReportTree.h).

#include <functional>
#include <memory>
#include <string>

#include "platform/classes/List.h"
#include "platform/classes/StringList.h"
#include "platform/gui/Controls.h"
#include "report/designer/frxDesgnWorkspace.h"
#include "report/designer/frxDataTree.h"
#include "report/designer/frxInsp.h"
#include "report/designer/frxReportTree.h"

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

// The designer's clipboard. Does nothing yet: nothing can be pasted.
class TfrxClipboard {
public:
    bool PasteAvailable() const noexcept { return false; }
};

// The copy-format sample. Does nothing yet.
class TSampleFormat {};

#pragma once
// The parts of the designer window that are built later, each with the members the window
// already calls. What they do today is said at each class: the design surface only shows the
// page (no selection, moving, sizing or insertion yet), the clipboard and copy-format sample do
// nothing yet. The object inspector, the data tree, the report tree and the code editor are
// their own (frxInsp.h, frxDataTree.h, frxReportTree.h, frxSyntaxMemo.h).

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

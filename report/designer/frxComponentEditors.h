#pragma once
// The component editors of the report's own objects: what a double click on an object does
// (its editor window, the page options, a subreport's page, a dialog control's OnClick
// handler) and the context-menu items that switch an object's common options. View editors
// apply an item to every selected object of the matching class; band, page footer and
// subreport editors to the first selected object only, and band editors offer nothing while
// several objects are selected. An object that may not be modified is never changed.
//
// frxRegisterDesignerEditors makes these editors, the designer's property editors and the
// properties hidden from the inspector known to the registries, once per process.
//
// Windows of the band, group, picture, frame and string-list editors live elsewhere in the
// designer and are reached through frxEditorDialogs; while one is not installed its editor
// does nothing.

#include <functional>

#include "report/designer/frxPropertyEditor.h"

class TPicture;
class TStrings;
class TfrxDataBand;
class TfrxFrame;
class TfrxGroupHeader;

// The editor windows that other parts of the designer supply. Each shows its window owned by
// the designer, modally, on the value given (a copy for picture, frame and lines), and answers
// true on OK with the value edited.
struct TfrxEditorDialogs {
    std::function<bool(TfrxCustomDesigner*, TPicture*)> Picture;
    std::function<bool(TfrxCustomDesigner*, TfrxFrame*)> Frame;
    std::function<bool(TfrxCustomDesigner*, TStrings*)> Strings;
    std::function<bool(TfrxCustomDesigner*, TfrxDataBand*)> DataBand;
    std::function<bool(TfrxCustomDesigner*, TfrxGroupHeader*)> Group;
};
TfrxEditorDialogs& frxEditorDialogs();

// The context-menu items of the editors, as the items carry them in their Tags: each editor's
// own numbering (the numbers the items have always had). A memo's or line's menu holds the view
// items too, a band kind's menu the common band items, so those numbers do not overlap.
enum class TfrxViewMenuItem {
    Shift = 50,
    ShiftOver = 51,
    Visible = 52,
    Printable = 53,
    First = Shift,
    Last = Printable
};
enum class TfrxMemoMenuItem {
    Format = 1,
    Clear = 2,
    AutoWidth = 3,
    WordWrap = 4,
    SuppressRepeated = 5,
    HideZeros = 6,
    AllowExpressions = 7,
    AllowHTMLTags = 8,
    Stretch = 40,
    StretchToMax = 41,
    First = Format,
    Last = StretchToMax
};
enum class TfrxLineMenuItem { Diagonal = 0, Stretch = 1, First = Diagonal, Last = Stretch };
enum class TfrxPictureMenuItem {
    AutoSize = 0,
    Stretch = 1,
    Center = 2,
    KeepAspectRatio = 3,
    First = AutoSize,
    Last = KeepAspectRatio
};
enum class TfrxBandMenuItem {
    Stretch = 10,
    AllowSplit = 11,
    KeepChild = 12,
    PrintChildIfInvisible = 13,
    StartNewPage = 14,
    First = Stretch,
    Last = StartNewPage
};
enum class TfrxDataBandMenuItem {
    PrintIfDetailEmpty = 0,
    FooterAfterEach = 1,
    KeepTogether = 2,
    KeepFooter = 3,
    KeepHeader = 4,
    First = PrintIfDetailEmpty,
    Last = KeepHeader
};
enum class TfrxHeaderMenuItem { ReprintOnNewPage = 0, First = ReprintOnNewPage, Last = ReprintOnNewPage };
enum class TfrxPageHeaderMenuItem { PrintOnFirstPage = 0, First = PrintOnFirstPage, Last = PrintOnFirstPage };
enum class TfrxPageFooterMenuItem {
    PrintOnFirstPage = 0,
    PrintOnLastPage = 1,
    First = PrintOnFirstPage,
    Last = PrintOnLastPage
};
enum class TfrxGroupHeaderMenuItem {
    KeepTogether = 0,
    ReprintOnNewPage = 1,
    First = KeepTogether,
    Last = ReprintOnNewPage
};
enum class TfrxSubreportMenuItem { PrintOnParent = 0, First = PrintOnParent, Last = PrintOnParent };

// Whether the number names a memo item (its numbers have a gap). The switch has no default, so
// the compiler names an item added to the enum and left out here.
constexpr bool frxIsMemoMenuItem(TfrxMemoMenuItem item) {
    switch (item) {
    case TfrxMemoMenuItem::Format:
    case TfrxMemoMenuItem::Clear:
    case TfrxMemoMenuItem::AutoWidth:
    case TfrxMemoMenuItem::WordWrap:
    case TfrxMemoMenuItem::SuppressRepeated:
    case TfrxMemoMenuItem::HideZeros:
    case TfrxMemoMenuItem::AllowExpressions:
    case TfrxMemoMenuItem::AllowHTMLTags:
    case TfrxMemoMenuItem::Stretch:
    case TfrxMemoMenuItem::StretchToMax: return true;
    }
    return false;
}

class TfrxViewEditor : public TfrxComponentEditor {
    KAROMIL_CLASS(TfrxViewEditor, TfrxComponentEditor)
public:
    using TfrxComponentEditor::TfrxComponentEditor;
    void GetMenuItems() override;
    bool ExecuteMenuItem(int tag, bool checked) override;
};

class TfrxCustomMemoEditor : public TfrxViewEditor {
    KAROMIL_CLASS(TfrxCustomMemoEditor, TfrxViewEditor)
public:
    using TfrxViewEditor::TfrxViewEditor;
    void GetMenuItems() override;
    bool ExecuteMenuItem(int tag, bool checked) override;
};

// OK in the memo text window also empties the object's DataField: the typed text replaces
// the bound field.
class TfrxMemoEditor : public TfrxCustomMemoEditor {
    KAROMIL_CLASS(TfrxMemoEditor, TfrxCustomMemoEditor)
public:
    using TfrxCustomMemoEditor::TfrxCustomMemoEditor;
    bool Edit() override;
    bool HasEditor() override { return true; }
};

class TfrxSysMemoEditor : public TfrxCustomMemoEditor {
    KAROMIL_CLASS(TfrxSysMemoEditor, TfrxCustomMemoEditor)
public:
    using TfrxCustomMemoEditor::TfrxCustomMemoEditor;
    bool Edit() override;
    bool HasEditor() override { return true; }
};

class TfrxLineEditor : public TfrxViewEditor {
    KAROMIL_CLASS(TfrxLineEditor, TfrxViewEditor)
public:
    using TfrxViewEditor::TfrxViewEditor;
    void GetMenuItems() override;
    bool ExecuteMenuItem(int tag, bool checked) override;
};

class TfrxPictureEditor : public TfrxViewEditor {
    KAROMIL_CLASS(TfrxPictureEditor, TfrxViewEditor)
public:
    using TfrxViewEditor::TfrxViewEditor;
    bool Edit() override;
    bool HasEditor() override { return true; }
    void GetMenuItems() override;
    bool ExecuteMenuItem(int tag, bool checked) override;
};

// The page options window on the designer's current page; nothing for a subreport's page.
class TfrxPageEditor : public TfrxComponentEditor {
    KAROMIL_CLASS(TfrxPageEditor, TfrxComponentEditor)
public:
    using TfrxComponentEditor::TfrxComponentEditor;
    bool Edit() override;
    bool HasEditor() override { return true; }
};

class TfrxBandEditor : public TfrxComponentEditor {
    KAROMIL_CLASS(TfrxBandEditor, TfrxComponentEditor)
public:
    using TfrxComponentEditor::TfrxComponentEditor;
    void GetMenuItems() override;
    bool ExecuteMenuItem(int tag, bool checked) override;

protected:
    bool OneSelected() const;
    bool FirstModifiable() const;
};

class TfrxDataBandEditor : public TfrxBandEditor {
    KAROMIL_CLASS(TfrxDataBandEditor, TfrxBandEditor)
public:
    using TfrxBandEditor::TfrxBandEditor;
    bool Edit() override;
    bool HasEditor() override { return true; }
    void GetMenuItems() override;
    bool ExecuteMenuItem(int tag, bool checked) override;
};

class TfrxHeaderEditor : public TfrxBandEditor {
    KAROMIL_CLASS(TfrxHeaderEditor, TfrxBandEditor)
public:
    using TfrxBandEditor::TfrxBandEditor;
    void GetMenuItems() override;
    bool ExecuteMenuItem(int tag, bool checked) override;
};

class TfrxPageHeaderEditor : public TfrxBandEditor {
    KAROMIL_CLASS(TfrxPageHeaderEditor, TfrxBandEditor)
public:
    using TfrxBandEditor::TfrxBandEditor;
    void GetMenuItems() override;
    bool ExecuteMenuItem(int tag, bool checked) override;
};

// Not a band editor: a page footer has none of the common band items.
class TfrxPageFooterEditor : public TfrxComponentEditor {
    KAROMIL_CLASS(TfrxPageFooterEditor, TfrxComponentEditor)
public:
    using TfrxComponentEditor::TfrxComponentEditor;
    void GetMenuItems() override;
    bool ExecuteMenuItem(int tag, bool checked) override;
};

class TfrxGroupHeaderEditor : public TfrxBandEditor {
    KAROMIL_CLASS(TfrxGroupHeaderEditor, TfrxBandEditor)
public:
    using TfrxBandEditor::TfrxBandEditor;
    bool Edit() override;
    bool HasEditor() override { return true; }
    void GetMenuItems() override;
    bool ExecuteMenuItem(int tag, bool checked) override;
};

// Jumps to the control's OnClick handler in the script, creating it (named after the control)
// when there is none.
class TfrxDialogControlEditor : public TfrxComponentEditor {
    KAROMIL_CLASS(TfrxDialogControlEditor, TfrxComponentEditor)
public:
    using TfrxComponentEditor::TfrxComponentEditor;
    bool Edit() override;
    bool HasEditor() override { return true; }
};

// A double click shows the subreport's page; it never changes the report.
class TfrxSubreportEditor : public TfrxComponentEditor {
    KAROMIL_CLASS(TfrxSubreportEditor, TfrxComponentEditor)
public:
    using TfrxComponentEditor::TfrxComponentEditor;
    bool Edit() override;
    bool HasEditor() override { return true; }
    void GetMenuItems() override;
    bool ExecuteMenuItem(int tag, bool checked) override;
};

// Goes to the script handler named name for the designer (creating it with the event type's
// parameters when the script lacks it) and answers whether the script was changed. The caller
// sets its property only after this returned: a failure (no main block) leaves it untouched.
// named: the property already names this handler (the caret then goes to its first column).
bool frxGoToEventHandler(TfrxCustomDesigner* designer, const std::string& name, const TTypeInfo* eventType, bool named);

// What a double click on the designer's selection does: the first selected object's editor;
// a confirmed change marks the report modified and, for the page itself, sets the page's
// dimensions anew. True when the object changed.
bool frxEditComponent(TfrxCustomDesigner* designer);

void frxRegisterDesignerEditors();

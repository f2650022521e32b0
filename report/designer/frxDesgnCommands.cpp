// The designer window's command vocabulary: actions, tool bars, menus and pop-ups, each filled
// from a table; the restrictions check; and UpdateControls, which brings the commands' enabled
// state and the formatting controls in line with the selection after every change.

#include <iterator>
#include <optional>
#include <utility>

#include "platform/classes/StringList.h"
#include "platform/classes/TypInfo.h"
#include "platform/gui/ActnList.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxBands.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxRes.h"
#include "report/core/frxStyles.h"
#include "report/designer/frxDataTree.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesgnEditCommands.h"
#include "report/designer/frxDesgnImages.h"
#include "report/designer/frxDesgnScript.h"
#include "report/designer/frxDesgnStatusBar.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxNewItem.h"
#include "report/designer/frxSyntaxMemo.h"
#include "report/designer/frxUndoBuffer.h"
#include "report/output/frxCtrls.h"

namespace {
using F = TfrxDesignerForm;
using FC = TfrxFormatCommand;
}  // namespace

// --- actions -------------------------------------------------------------------------------------

void TfrxDesignerForm::SetupActions() {
    // One row per command: the action field it fills, the component name, the caption (also used
    // as the hint), the shortcut text, the function run on execute and the image index.
    struct ActionRow {
        TAction* F::*Field;
        const char* Name;
        const char* Caption;
        const char* ShortCut;
        void (*Run)(F& form, TObject* sender);  // what the command does
        // An image of -1 leaves the action without an image.
        int Image = -1;
    };
    // A command run from its menu item, button or shortcut has the action as sender; then the
    // options component's load and save events take part.
    static const ActionRow rows[] = {
        {&F::NewItemCmd, "NewItemCmd", "Nový...", "",
            [](F& f, TObject*) {
                // The restriction is checked again when the command runs, not only through the
                // enabled state set when the window is created.
                if (f.CheckOp(drDontCreateReport)) frxShowNewItemForm(&f);
            }},
        {&F::NewReportCmd, "NewReportCmd", "Nový report", "",
            [](F& f, TObject*) {
                if (f.CheckOp(drDontCreateReport)) f.NewReport();
            },
            dbiNew},
        {&F::NewPageCmd, "NewPageCmd", "Nová stránka", "", [](F& f, TObject*) { frxNewPageCmd(f); }, dbiNewPage},
        {&F::NewDialogCmd, "NewDialogCmd", "Nový dialog", "", [](F& f, TObject*) { frxNewDialogCmd(f); }, dbiNewDialog},
        {&F::OpenCmd, "OpenCmd", "Otevřít...", "Ctrl+O",
            [](F& f, TObject* s) {
                if (f.CheckOp(drDontLoadReport)) f.LoadFile("", s == f.OpenCmd);
            },
            dbiOpen},
        {&F::SaveCmd, "SaveCmd", "Uložit", "Ctrl+S",
            [](F& f, TObject* s) {
                if (f.CheckOp(drDontSaveReport)) f.SaveFile(false, s == f.SaveCmd);
            },
            dbiSave},
        {&F::SaveAsCmd, "SaveAsCmd", "Uložit jako...", "",
            [](F& f, TObject* s) {
                if (f.CheckOp(drDontSaveReport)) f.SaveFile(true, s == f.SaveAsCmd);
            }},
        {&F::VariablesCmd, "VariablesCmd", "Proměnné...", "", [](F& f, TObject*) { frxVariablesCmd(f); }, dbiVariables},
        {&F::PageSettingsCmd, "PageSettingsCmd", "Nastavení stránky...", "",
            [](F& f, TObject*) { frxPageSettingsCmd(f); }, dbiPageSettings},
        {&F::PreviewCmd, "PreviewCmd", "Náhled", "Ctrl+P", [](F& f, TObject*) { frxScriptDebugger(&f)->Preview(); },
            dbiPreview},
        {&F::ExitCmd, "ExitCmd", "Konec", "Alt+X", [](F& f, TObject*) { f.Close(); }},
        {&F::UndoCmd, "UndoCmd", "Zpět", "Ctrl+Z", [](F& f, TObject*) { frxUndoCmd(f); }, dbiUndo},
        {&F::RedoCmd, "RedoCmd", "Znovu", "", [](F& f, TObject*) { frxRedoCmd(f); }, dbiRedo},
        {&F::CutCmd, "CutCmd", "Vyjmout", "Ctrl+X", [](F& f, TObject*) { frxCutCmd(f); }, dbiCut},
        {&F::CopyCmd, "CopyCmd", "Kopírovat", "Ctrl+C", [](F& f, TObject*) { frxCopyCmd(f); }, dbiCopy},
        {&F::PasteCmd, "PasteCmd", "Vložit", "Ctrl+V", [](F& f, TObject*) { frxPasteCmd(f); }, dbiPaste},
        {&F::DeleteCmd, "DeleteCmd", "Smazat", "", [](F& f, TObject*) { frxDeleteCmd(f); }},
        {&F::DeletePageCmd, "DeletePageCmd", "Smazat stránku", "", [](F& f, TObject*) { frxDeletePageCmd(f); },
            dbiDeletePage},
        {&F::SelectAllCmd, "SelectAllCmd", "Vybrat vše", "Ctrl+A", [](F& f, TObject*) { frxSelectAllCmd(f); }},
        {&F::EditCmd, "EditCmd", "Upravit...", "", [](F& f, TObject*) { frxEditCmd(f); }},
        {&F::BringToFrontCmd, "BringToFrontCmd", "Přenést dopředu", "", [](F& f, TObject*) { frxBringToFrontCmd(f); }},
        {&F::SendToBackCmd, "SendToBackCmd", "Přenést dozadu", "", [](F& f, TObject*) { frxSendToBackCmd(f); }},
        {&F::GroupCmd, "GroupCmd", "Seskupit", "", [](F& f, TObject*) { frxGroupCmd(f); }, dbiGroup},
        {&F::UngroupCmd, "UngroupCmd", "Zrušit seskupení", "", [](F& f, TObject*) { frxUngroupCmd(f); }, dbiUngroup},
    };
    // Each row becomes one action owned by the form and placed in ActionList, with its hint equal
    // to its caption.
    for (const ActionRow& row : rows) {
        auto* action = new TAction(this);
        action->SetName(row.Name);
        action->SetActionList(ActionList);
        action->SetCaption(row.Caption);
        action->SetHint(row.Caption);
        // An empty shortcut text leaves the action without a shortcut.
        if (*row.ShortCut) action->SetShortCut(TextToShortCut(row.ShortCut));
        action->SetImageIndex(row.Image);
        // The handler passes the form and the sender to the row's function, so the row's function
        // can tell from the sender whether the action itself ran it.
        if (row.Run) action->OnExecute = [this, run = row.Run](TObject* sender) { run(*this, sender); };
        // The new action is stored through the row's member pointer; the first row, for instance,
        // fills NewItemCmd.
        this->*row.Field = action;
    }
    // Paste starts disabled. UpdatePasteState switches it on once the clipboard holds designer
    // text or no page is open.
    PasteCmd->SetEnabled(false);
}

// --- the code page ----------------------------------------------------------------------------

void TfrxDesignerForm::ConnectScriptPage() {
    // Every handler here refers to CodeWindow or DataTreeForm, so this must not run before both
    // have been made.
    LangCB->OnClick = [this](TObject*) { frxChangeScriptLanguage(this); };
    OpenScriptB->OnClick = [this](TObject*) { frxOpenScriptFile(this); };
    SaveScriptB->OnClick = [this](TObject*) { frxSaveScriptFile(this); };
    RunScriptB->OnClick = [this](TObject*) { frxScriptDebugger(this)->Run(); };
    StepScriptB->OnClick = [this](TObject*) { frxScriptDebugger(this)->Step(); };
    StopScriptB->OnClick = [this](TObject*) { frxScriptDebugger(this)->Stop(); };
    EvaluateB->OnClick = [this](TObject*) { frxShowEvaluateForm(this); };
    CodeWindow->OnChange = [this](TObject*) { frxCodeWindowChanged(this); };
    CodeWindow->OnChangePos = [this](TObject*) { frxCodeWindowMoved(this); };
    // A drag is accepted over the code window only when frxCodeWindowAcceptsDrag says so for that
    // source.
    CodeWindow->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState, bool& accept) {
        accept = frxCodeWindowAcceptsDrag(this, source);
    };
    CodeWindow->OnDragDrop = [this](TObject*, TObject*, int, int) { frxCodeWindowDrop(this); };
    DataTreeForm->OnDblClick = [this](TObject*) { frxDataTreeDblClick(this); };
    frxSetScriptDialogs(this);
}

// The script keys, on any tab: the debugger's commands stay reachable while a run is paused.
bool TfrxDesignerForm::ScriptKey(WORD key, TShiftState shift) {
    // plain means no modifier at all, and ctrl means Ctrl and nothing else. Ctrl+F7 opens the
    // evaluator, while Ctrl+Shift+F7 matches no branch and returns false.
    const bool plain = shift.Empty(), ctrl = shift == TShiftState{ssCtrl};
    // F7 and F8 both step, and F4 and F5 both run to the caret.
    if (plain && key == VK_F9) frxScriptDebugger(this)->Run();
    else if (plain && (key == VK_F7 || key == VK_F8)) frxScriptDebugger(this)->Step();
    else if (plain && (key == VK_F4 || key == VK_F5)) frxScriptDebugger(this)->RunToCaret();
    else if (ctrl && key == VK_F2) frxScriptDebugger(this)->Stop();
    else if (ctrl && key == VK_F7) frxShowEvaluateForm(this);
    else return false;
    // True tells the caller that the key was used and needs no further handling.
    return true;
}

// --- tool bars -----------------------------------------------------------------------------------

namespace {
// One row a control of a tool bar, in the bar's order. A button bound to an action runs it
// and follows its enabled state; the formatting buttons carry their command as their Tag for the
// formatting handler. A row without a field is a separator.
struct ButtonRow {
    // The button bar the button is placed on.
    TToolBar* F::*Bar;
    // Where the made button is stored; it is nullptr for a separator, which then stays unnamed.
    TToolButton* F::*Field;
    const char* Name;
    int Image;
    TToolButtonStyle Style;
    // The action the button is bound to, or nullptr for a button that gets its own handler.
    TAction* F::*Action;
    // The hint for a button without an action; it is nullptr for action buttons, whose hint comes
    // from their action's caption.
    const char* Hint;
    std::optional<FC> Command = {};  // the formatting command the button carries as its Tag
};
// Short names for the three styles the table uses most.
constexpr TToolButtonStyle Btn = tbsButton, Chk = tbsCheck, Drop = tbsDropDown;
// Each row with a Command has that command as its Tag once BuildToolBars has made it. The
// static_assert below checks these rows, together with the boxes and menus, against every
// formatting command.
constexpr ButtonRow kButtonRows[] = {
    {&F::StandardTB1, &F::NewB, "NewB", dbiNew, Btn, &F::NewReportCmd, nullptr},
    {&F::StandardTB1, &F::OpenB, "OpenB", dbiOpen, Btn, &F::OpenCmd, nullptr},
    {&F::StandardTB1, &F::SaveB, "SaveB", dbiSave, Btn, &F::SaveCmd, nullptr},
    {&F::StandardTB1, &F::PreviewB, "PreviewB", dbiPreview, Btn, &F::PreviewCmd, nullptr},
    {&F::StandardTB1, nullptr, "", -1, tbsSeparator, nullptr, nullptr},
    {&F::StandardTB1, &F::NewPageB, "NewPageB", dbiNewPage, Btn, &F::NewPageCmd, nullptr},
    {&F::StandardTB1, &F::NewDialogB, "NewDialogB", dbiNewDialog, Btn, &F::NewDialogCmd, nullptr},
    {&F::StandardTB1, &F::DeletePageB, "DeletePageB", dbiDeletePage, Btn, &F::DeletePageCmd, nullptr},
    {&F::StandardTB1, &F::PageSettingsB, "PageSettingsB", dbiPageSettings, Btn, &F::PageSettingsCmd, nullptr},
    {&F::StandardTB1, &F::VariablesB, "VariablesB", dbiVariables, Btn, &F::VariablesCmd, nullptr},
    {&F::StandardTB1, nullptr, "", -1, tbsSeparator, nullptr, nullptr},
    {&F::StandardTB1, &F::CutB, "CutB", dbiCut, Btn, &F::CutCmd, nullptr},
    {&F::StandardTB1, &F::CopyB, "CopyB", dbiCopy, Btn, &F::CopyCmd, nullptr},
    {&F::StandardTB1, &F::PasteB, "PasteB", dbiPaste, Btn, &F::PasteCmd, nullptr},
    {&F::StandardTB1, &F::SampleFormatB, "SampleFormatB", dbiSampleFormat, Btn, nullptr, "Vzorový formát"},
    {&F::StandardTB1, nullptr, "", -1, tbsSeparator, nullptr, nullptr},
    {&F::StandardTB1, &F::UndoB, "UndoB", dbiUndo, Btn, &F::UndoCmd, nullptr},
    {&F::StandardTB1, &F::RedoB, "RedoB", dbiRedo, Btn, &F::RedoCmd, nullptr},
    {&F::StandardTB1, nullptr, "", -1, tbsSeparator, nullptr, nullptr},
    {&F::StandardTB1, &F::GroupB, "GroupB", dbiGroup, Btn, &F::GroupCmd, nullptr},
    {&F::StandardTB1, &F::UngroupB, "UngroupB", dbiUngroup, Btn, &F::UngroupCmd, nullptr},
    {&F::StandardTB1, nullptr, "", -1, tbsSeparator, nullptr, nullptr},
    {&F::StandardTB1, &F::ShowGridB, "ShowGridB", dbiShowGrid, Chk, nullptr, "Zobrazit mřížku"},
    {&F::StandardTB1, &F::AlignToGridB, "AlignToGridB", dbiAlignToGrid, Chk, nullptr, "Zarovnat k mřížce"},
    {&F::StandardTB1, &F::SetToGridB, "SetToGridB", dbiSetToGrid, Btn, nullptr, "Umístit do mřížky", FC::FitToGrid},

    {&F::TextTB1, &F::BoldB, "BoldB", dbiBold, Chk, nullptr, "Tučné", FC::Bold},
    {&F::TextTB1, &F::ItalicB, "ItalicB", dbiItalic, Chk, nullptr, "Kurzíva", FC::Italic},
    {&F::TextTB1, &F::UnderlineB, "UnderlineB", dbiUnderline, Chk, nullptr, "Podtržené", FC::Underline},
    {&F::TextTB1, nullptr, "", -1, tbsSeparator, nullptr, nullptr},
    {&F::TextTB1, &F::FontB, "FontB", dbiFont, Btn, nullptr, "Písmo", FC::FontDialog},
    {&F::TextTB1, &F::FontColorB, "FontColorB", dbiFontColor, Btn, nullptr, "Barva písma", FC::FontColor},
    {&F::TextTB1, &F::HighlightB, "HighlightB", dbiHighlight, Btn, nullptr, "Zvýraznění", FC::Highlight},
    {&F::TextTB1, &F::RotateB, "RotateB", dbiRotate, Drop, nullptr, "Otočení textu"},
    {&F::TextTB1, nullptr, "", -1, tbsSeparator, nullptr, nullptr},
    {&F::TextTB1, &F::TextAlignLeftB, "TextAlignLeftB", dbiAlignLeft, Chk, nullptr, "Zarovnat vlevo",
        FC::TextAlignLeft},
    {&F::TextTB1, &F::TextAlignCenterB, "TextAlignCenterB", dbiAlignCenter, Chk, nullptr, "Zarovnat na střed",
        FC::TextAlignCenter},
    {&F::TextTB1, &F::TextAlignRightB, "TextAlignRightB", dbiAlignRight, Chk, nullptr, "Zarovnat vpravo",
        FC::TextAlignRight},
    {&F::TextTB1, &F::TextAlignBlockB, "TextAlignBlockB", dbiAlignBlock, Chk, nullptr, "Zarovnat do bloku",
        FC::TextAlignBlock},
    {&F::TextTB1, nullptr, "", -1, tbsSeparator, nullptr, nullptr},
    {&F::TextTB1, &F::TextAlignTopB, "TextAlignTopB", dbiAlignTop, Chk, nullptr, "Zarovnat nahoru", FC::TextAlignTop},
    {&F::TextTB1, &F::TextAlignMiddleB, "TextAlignMiddleB", dbiAlignMiddle, Chk, nullptr, "Zarovnat doprostřed",
        FC::TextAlignMiddle},
    {&F::TextTB1, &F::TextAlignBottomB, "TextAlignBottomB", dbiAlignBottom, Chk, nullptr, "Zarovnat dolů",
        FC::TextAlignBottom},

    {&F::FrameTB1, &F::FrameTopB, "FrameTopB", dbiFrameTop, Chk, nullptr, "Horní čára", FC::FrameTop},
    {&F::FrameTB1, &F::FrameBottomB, "FrameBottomB", dbiFrameBottom, Chk, nullptr, "Dolní čára", FC::FrameBottom},
    {&F::FrameTB1, &F::FrameLeftB, "FrameLeftB", dbiFrameLeft, Chk, nullptr, "Levá čára", FC::FrameLeft},
    {&F::FrameTB1, &F::FrameRightB, "FrameRightB", dbiFrameRight, Chk, nullptr, "Pravá čára", FC::FrameRight},
    {&F::FrameTB1, nullptr, "", -1, tbsSeparator, nullptr, nullptr},
    {&F::FrameTB1, &F::FrameAllB, "FrameAllB", dbiFrameAll, Btn, nullptr, "Všechny čáry", FC::FrameAll},
    {&F::FrameTB1, &F::FrameNoB, "FrameNoB", dbiFrameNo, Btn, nullptr, "Bez rámečku", FC::FrameNone},
    {&F::FrameTB1, &F::ShadowB, "ShadowB", dbiShadow, Chk, nullptr, "Stín", FC::Shadow},
    {&F::FrameTB1, nullptr, "", -1, tbsSeparator, nullptr, nullptr},
    {&F::FrameTB1, &F::FillColorB, "FillColorB", dbiFillColor, Btn, nullptr, "Barva pozadí", FC::FillColor},
    {&F::FrameTB1, &F::FrameColorB, "FrameColorB", dbiFrameColor, Btn, nullptr, "Barva rámečku", FC::FrameColor},
    {&F::FrameTB1, &F::FrameStyleB, "FrameStyleB", dbiFrameStyle, Btn, nullptr, "Styl rámečku", FC::FrameStyle},

    {&F::AlignTB1, &F::AlignLeftsB, "AlignLeftsB", dbiAlignLefts, Btn, nullptr, "Zarovnat levé okraje"},
    {&F::AlignTB1, &F::AlignHorzCentersB, "AlignHorzCentersB", dbiAlignHorzCenters, Btn, nullptr,
        "Zarovnat vodorovné středy"},
    {&F::AlignTB1, &F::AlignRightsB, "AlignRightsB", dbiAlignRights, Btn, nullptr, "Zarovnat pravé okraje"},
    {&F::AlignTB1, &F::AlignTopsB, "AlignTopsB", dbiAlignTops, Btn, nullptr, "Zarovnat horní okraje"},
    {&F::AlignTB1, &F::AlignVertCentersB, "AlignVertCentersB", dbiAlignVertCenters, Btn, nullptr,
        "Zarovnat svislé středy"},
    {&F::AlignTB1, &F::AlignBottomsB, "AlignBottomsB", dbiAlignBottoms, Btn, nullptr, "Zarovnat dolní okraje"},
    {&F::AlignTB1, &F::SpaceHorzB, "SpaceHorzB", dbiSpaceHorz, Btn, nullptr, "Rozmístit vodorovně"},
    {&F::AlignTB1, &F::SpaceVertB, "SpaceVertB", dbiSpaceVert, Btn, nullptr, "Rozmístit svisle"},
    {&F::AlignTB1, &F::CenterHorzB, "CenterHorzB", dbiCenterHorz, Btn, nullptr, "Vystředit vodorovně v pruhu"},
    {&F::AlignTB1, &F::CenterVertB, "CenterVertB", dbiCenterVert, Btn, nullptr, "Vystředit svisle v pruhu"},
    {&F::AlignTB1, &F::SameWidthB, "SameWidthB", dbiSameWidth, Btn, nullptr, "Stejná šířka"},
    {&F::AlignTB1, &F::SameHeightB, "SameHeightB", dbiSameHeight, Btn, nullptr, "Stejná výška"},
};

// The formatting boxes of the text and frame bars and the commands they carry.
constexpr std::pair<TfrxComboBox * F::*, FC> kFormatBoxes[] = {
    {&F::StyleCB, FC::Style},
    {&F::FontSizeCB, FC::FontSize},
    {&F::FrameWidthCB, FC::FrameWidth},
};
// The font name box is a font combo box; it carries the font name command.
constexpr FC kFontNameBoxCommand = FC::FontName;
// The rotation menu's items all carry one command (the handler reads the angle from the item).
constexpr FC kRotationCommand = FC::Rotation;
// The dot-matrix style menu's items, in the order of their bits.
constexpr FC kDMPCommands[] = {FC::DMPBold, FC::DMPItalic, FC::DMPUnderline, FC::DMPSuperScript, FC::DMPSubScript,
    FC::DMPCondensed, FC::DMPWide, FC::DMP12cpi, FC::DMP15cpi};

// Whether some control of the tables above carries the command.
constexpr bool Carried(FC command) {
    // The search runs at compile time over the buttons, the format boxes and the dot-matrix items.
    // The font name box and the rotation items carry single commands, so they are tested last.
    for (const ButtonRow& row : kButtonRows)
        if (row.Command == command) return true;
    for (const auto& box : kFormatBoxes)
        if (box.second == command) return true;
    for (FC dmp : kDMPCommands)
        if (dmp == command) return true;
    return command == kFontNameBoxCommand || command == kRotationCommand;
}

// Every value from 0 to FC::Last that frxIsFormatCommand accepts must be carried. A formatting
// command added without a control to carry it stops the build at the static_assert.
constexpr bool EveryFormatCommandCarried() {
    for (int v = 0; v <= int(FC::Last); ++v)
        if (frxIsFormatCommand(FC(v)) && !Carried(FC(v))) return false;
    return true;
}
static_assert(EveryFormatCommandCarried(), "a formatting command no control carries");

// The View > Toolbars items in their order, each with the element it carries.
struct TfrxToolbarsRow {
    // Field is where the menu item is stored, and Item is the value its Tag carries.
    TMenuItem* F::*Field;
    const char* Name;
    const char* Caption;
    const char* ShortCut;
    TfrxToolbarsItem Item;
};
constexpr TfrxToolbarsRow kToolbarsRows[] = {
    {&F::StandardMI, "StandardMI", "Standardní", "", TfrxToolbarsItem::Standard},
    {&F::TextMI, "TextMI", "Text", "", TfrxToolbarsItem::Text},
    {&F::FrameMI, "FrameMI", "Rámeček", "", TfrxToolbarsItem::Frame},
    {&F::AlignmentMI, "AlignmentMI", "Paleta zarovnání", "", TfrxToolbarsItem::Alignment},
    {&F::ToolsMI, "ToolsMI", "Nástroje", "", TfrxToolbarsItem::Tools},
    {&F::InspectorMI, "InspectorMI", "Inspektor objektů", "F11", TfrxToolbarsItem::Inspector},
    {&F::DataTreeMI, "DataTreeMI", "Strom dat", "", TfrxToolbarsItem::DataTree},
    {&F::ReportTreeMI, "ReportTreeMI", "Strom reportu", "", TfrxToolbarsItem::ReportTree},
};
// The table must hold exactly one row per item, with row i carrying item i, so an item's Tag
// equals its row index. A missing or reordered row stops the build at the static_assert.
constexpr bool EveryToolbarsItemInItsPlace() {
    if (std::size(kToolbarsRows) != size_t(TfrxToolbarsItem::Last) + 1) return false;
    for (size_t i = 0; i < std::size(kToolbarsRows); ++i)
        if (kToolbarsRows[i].Item != TfrxToolbarsItem(i)) return false;
    return true;
}
static_assert(EveryToolbarsItemInItsPlace(), "a View > Toolbars item missing or out of its place");

// The buttons whose click opens a picker or an editor first instead of running the handler.
constexpr bool OpensFirst(FC command) {
    // These five commands get their own click handlers further down. Every other button with a
    // command gets the shared formatting handler directly.
    return command == FC::FontColor || command == FC::Highlight || command == FC::FillColor ||
        command == FC::FrameColor || command == FC::FrameStyle;
}
}  // namespace

void TfrxDesignerForm::BuildToolBars() {
    // The helper works for any combo type and returns the pointer it was given with its type kept,
    // so FontNameCB keeps its font-combo type.
    auto combo = [](auto* box, TToolBar* bar, const char* name, int width, const char* hint) {
        box->SetName(name);
        box->SetParent(bar);
        box->SetWidth(width);
        box->SetHint(hint);
        return box;
    };
    // The text bar begins with its three combos, the frame bar ends with the width combo, the
    // standard bar ends with the scale combo.
    StyleCB = combo(new TfrxComboBox(this), TextTB1, "StyleCB", 90, "Styl");
    // The font box keeps its recent fonts under frxDefaultMRUKey.
    FontNameCB = combo(new TfrxFontComboBox(this), TextTB1, "FontNameCB", 120, "Název písma");
    FontNameCB->SetMRURegKey(frxDefaultMRUKey);
    FontSizeCB = combo(new TfrxComboBox(this), TextTB1, "FontSizeCB", 40, "Velikost písma");
    // The list offers sizes from 5 to 72 as text. A size typed into the box is also taken when
    // Enter is pressed.
    for (const char* size :
        {"5", "6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"})
        FontSizeCB->GetItems()->Add(size);
    // Built in code, the font box is filled here: the installed families and the recent fonts.
    FontNameCB->PopulateList();
    // Enter applies the typed size, whether the list holds it or not.
    FontSizeCB->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
        if (key != VK_RETURN) return;
        // Setting the key to 0 keeps the combo from handling Enter itself once this handler is
        // done.
        key = 0;
        // A size the list holds becomes its chosen item first, so that the list does not
        // choose it once more (and apply it again) when the box loses the focus.
        if (const int item = FontSizeCB->GetItems()->IndexOf(FontSizeCB->GetText()); item >= 0)
            FontSizeCB->SetItemIndex(item);
        // The combo itself is the sender. Its Tag, FC::FontSize, is set further down and tells the
        // handler which command to run.
        ToolButtonClick(FontSizeCB);
    };
    // One button per table row, made in table order.
    for (const ButtonRow& row : kButtonRows) {
        auto* button = new TToolButton(this);
        if (*row.Name) button->SetName(row.Name);
        button->SetParent(this->*row.Bar);
        button->SetStyle(row.Style);
        button->SetImageIndex(row.Image);
        // A button without a command gets Tag 0.
        button->SetTag(row.Command ? int(*row.Command) : 0);
        // A button bound to an action takes its hint, its enabled state and its click from that
        // action.
        if (row.Action) button->SetAction(this->*row.Action);
        if (row.Hint) button->SetHint(row.Hint);
        if (row.Field) this->*row.Field = button;
    }
    RotateB->SetDropdownMenu(RotationPopup);
    // The formatting controls run the formatting handler; the colour, line and highlight
    // buttons open their pickers first.
    const TNotifyEvent format = [this](TObject* sender) { ToolButtonClick(sender); };
    // Here the shared handler goes only to buttons with a command that OpensFirst rejects. The
    // highlight button, the three colour buttons and the frame style button get their own handlers
    // below. Buttons with neither an action nor a command, such as the grid, sample format and
    // alignment palette buttons, are wired separately.
    for (const ButtonRow& row : kButtonRows)
        if (row.Field && row.Command && !OpensFirst(*row.Command)) (this->*row.Field)->OnClick = format;
    HighlightB->OnClick = [this](TObject*) { HighlightBClick(); };
    SampleFormatB->OnClick = [this](TObject*) { SampleFormatBClick(); };
    // The width combo is made after the frame buttons, so it follows them on the bar. Its widths
    // are written with a decimal comma.
    FrameWidthCB = combo(new TfrxComboBox(this), FrameTB1, "FrameWidthCB", 40, "Šířka rámečku");
    for (const char* width : {"0,1", "0,5", "1", "1,5", "2", "3", "4", "5", "6", "7", "8", "9", "10"})
        FrameWidthCB->GetItems()->Add(width);
    // A separator and then the scale combo are added last to the standard bar.
    auto* scaleSep = new TToolButton(this);
    scaleSep->SetParent(StandardTB1);
    scaleSep->SetStyle(tbsSeparator);
    ScaleCB = combo(new TfrxComboBox(this), StandardTB1, "ScaleCB", 70, "Měřítko");
    for (const char* item : {"25%", "50%", "75%", "100%", "150%", "200%", "Šířka stránky", "Celá stránka"})
        ScaleCB->GetItems()->Add(item);
    ScaleCB->SetText("100%");
    // The horizontal and the vertical text alignment buttons form two separate groups, so one
    // button of each can be down at the same time.
    for (TToolButton* b2 : {TextAlignLeftB, TextAlignCenterB, TextAlignRightB, TextAlignBlockB}) b2->SetGrouped(true);
    for (TToolButton* b2 : {TextAlignTopB, TextAlignMiddleB, TextAlignBottomB}) b2->SetGrouped(true);
    // Each format box carries its command as its Tag, as the buttons do, so all four boxes can
    // share one handler.
    for (const auto& [field, command] : kFormatBoxes) (this->*field)->SetTag(int(command));
    FontNameCB->SetTag(int(kFontNameBoxCommand));
    for (TfrxCustomComboBox* box :
        std::initializer_list<TfrxCustomComboBox*>{StyleCB, FontNameCB, FontSizeCB, FrameWidthCB})
        box->OnClick = format;
    // A check button's Down already holds the new state when OnClick runs, so it is passed on as
    // it is.
    ShowGridB->OnClick = [this](TObject*) { SetShowGrid(ShowGridB->GetDown()); };
    AlignToGridB->OnClick = [this](TObject*) { SetGridAlign(AlignToGridB->GetDown()); };
    ScaleCB->OnClick = [this](TObject*) { ScaleCBClick(); };
    StyleCB->OnDblClick = [this](TObject*) { frxStylesCmd(*this); };

    static const std::pair<TToolButton * F::*, TfrxAlignCommand> aligns[] = {
        {&F::AlignLeftsB, TfrxAlignCommand::Lefts},
        {&F::AlignHorzCentersB, TfrxAlignCommand::HorzCenters},
        {&F::AlignRightsB, TfrxAlignCommand::Rights},
        {&F::AlignTopsB, TfrxAlignCommand::Tops},
        {&F::AlignVertCentersB, TfrxAlignCommand::VertCenters},
        {&F::AlignBottomsB, TfrxAlignCommand::Bottoms},
        {&F::SpaceHorzB, TfrxAlignCommand::SpaceHorz},
        {&F::SpaceVertB, TfrxAlignCommand::SpaceVert},
        {&F::CenterHorzB, TfrxAlignCommand::CenterHorz},
        {&F::CenterVertB, TfrxAlignCommand::CenterVert},
        {&F::SameWidthB, TfrxAlignCommand::SameWidth},
        {&F::SameHeightB, TfrxAlignCommand::SameHeight},
    };
    // The command is copied into the lambda through an init-capture, because C++ before C++20
    // cannot capture a structured binding directly.
    for (const auto& [field, command] : aligns)
        (this->*field)->OnClick = [this, command = command](TObject*) { frxAlignCmd(*this, command); };
    // The colour buttons and the frame-style button open their pickers under them; a pick
    // runs the formatting handler with the picker (which carries the button's Tag).
    for (TToolButton* b : {FontColorB, FillColorB, FrameColorB})
        b->OnClick = [this](TObject* sender) {
            // A new picker is made under the pressed button on each click.
            auto* picker = new TfrxColorSelector(static_cast<TControl*>(sender));
            // "Other..." starts from the first selected view's font colour (the font button) or
            // fill; black without a view.
            picker->Color = clBlack;
            // The first selected object that is a view sets the starting colour. The font colour
            // button reads that view's font colour, and the other two buttons read its Color.
            for (int i = 0; i < SelectedObjects()->Count(); ++i)
                if (auto* view = dynamic_cast<TfrxView*>(static_cast<TObject*>(SelectedObjects()->Items(i)))) {
                    picker->Color = sender == FontColorB ? view->GetFont()->GetColor() : view->Color;
                    break;
                }
            picker->OnColorChanged = [this](TObject* s) {
                // The picked colour is stored before the handler runs, since the handler receives
                // only the picker as its sender.
                PickedColor = static_cast<TfrxColorSelector*>(s)->Color;
                ToolButtonClick(s);
            };
        };
    FrameStyleB->OnClick = [this](TObject* sender) {
        auto* picker = new TfrxLineSelector(static_cast<TControl*>(sender));
        picker->OnStyleChanged = [this](TObject* s) {
            // The picked line style is stored first for the same reason: the handler is given only
            // the picker.
            PickedFrameStyle = static_cast<TfrxLineSelector*>(s)->Style;
            ToolButtonClick(s);
        };
    };
}

// --- menus ---------------------------------------------------------------------------------------

void TfrxDesignerForm::BuildMenus() {
    // An item with an action takes its caption from that action; otherwise it uses the caption
    // given. A caption of "-" makes a separator, and an empty shortcut text leaves the item
    // without a shortcut.
    auto item = [this](TMenuItem* parent, const std::string& caption, TAction* action = nullptr,
                    const std::string& name = "", const char* shortCut = "") {
        auto* mi = new TMenuItem(this);
        if (!name.empty()) mi->SetName(name);
        if (action) mi->SetAction(action);
        else mi->SetCaption(caption);
        if (*shortCut) mi->SetShortCut(TextToShortCut(shortCut));
        parent->Add(mi);
        return mi;
    };
    TMenuItem* root = MainMenu->GetItems();
    // The & marks the letter that opens the menu with Alt.
    FileMenu = item(root, "&Soubor", nullptr, "FileMenu");
    for (TAction* a : {NewItemCmd, NewReportCmd, NewPageCmd, NewDialogCmd}) item(FileMenu, "", a);
    item(FileMenu, "-");
    for (TAction* a : {OpenCmd, SaveCmd, SaveAsCmd}) item(FileMenu, "", a);
    item(FileMenu, "-");
    for (TAction* a : {PreviewCmd, PageSettingsCmd}) item(FileMenu, "", a);
    // SepMI11 starts hidden, while SepMI4 stays visible above Exit.
    SepMI11 = item(FileMenu, "-", nullptr, "SepMI11");
    SepMI11->SetVisible(false);
    SepMI4 = item(FileMenu, "-", nullptr, "SepMI4");
    item(FileMenu, "", ExitCmd);

    // Sound: each menu of the bar has a letter of its own; were the edit menu to take Report's R,
    // Alt+R would never open the Report menu.
    EditMenu = item(root, "Úpr&avy", nullptr, "EditMenu");
    for (TAction* a : {UndoCmd, RedoCmd}) item(EditMenu, "", a);
    item(EditMenu, "-");
    for (TAction* a :
        {CutCmd, CopyCmd, PasteCmd, DeleteCmd, DeletePageCmd, SelectAllCmd, GroupCmd, UngroupCmd, EditCmd})
        item(EditMenu, "", a);
    item(EditMenu, "-");
    FindMI = item(EditMenu, "Najít...", nullptr, "FindMI", "Ctrl+F");
    ReplaceMI = item(EditMenu, "Nahradit...", nullptr, "ReplaceMI", "Ctrl+R");
    FindNextMI = item(EditMenu, "Najít další", nullptr, "FindNextMI", "F3");
    FindNextMI->SetEnabled(false);  // until the first search
    item(EditMenu, "-");
    for (TAction* a : {BringToFrontCmd, SendToBackCmd}) item(EditMenu, "", a);

    ReportMenu = item(root, "&Report", nullptr, "ReportMenu");
    ReportDataMI = item(ReportMenu, "Data...", nullptr, "ReportDataMI");
    item(ReportMenu, "", VariablesCmd);
    ReportStylesMI = item(ReportMenu, "Styly...", nullptr, "ReportStylesMI");
    ReportSettingsMI = item(ReportMenu, "Volby...", nullptr, "ReportSettingsMI");

    ViewMenu = item(root, "&Zobrazit", nullptr, "ViewMenu");
    ToolbarsMI = item(ViewMenu, "Panely nástrojů", nullptr, "ToolbarsMI");
    // The Toolbars items come from kToolbarsRows, each with its TfrxToolbarsItem as its Tag.
    // frxToggleToolWindow receives the item as sender, with that Tag on it.
    for (const TfrxToolbarsRow& bar : kToolbarsRows) {
        TMenuItem* mi = item(ToolbarsMI, bar.Caption, nullptr, bar.Name, bar.ShortCut);
        mi->SetTag(int(bar.Item));
        this->*bar.Field = mi;
    }
    item(ViewMenu, "-");
    ShowRulersMI = item(ViewMenu, "Pravítka", nullptr, "ShowRulersMI");
    ShowGuidesMI = item(ViewMenu, "Vodítka", nullptr, "ShowGuidesMI");
    DeleteGuidesMI = item(ViewMenu, "Smazat vodítka", nullptr, "DeleteGuidesMI");
    item(ViewMenu, "-");
    OptionsMI = item(ViewMenu, "Volby...", nullptr, "OptionsMI");
    ShowRulersMI->OnClick = [this](TObject*) { SetShowRulers(!ShowRulers); };
    ShowGuidesMI->OnClick = [this](TObject*) { SetShowGuides(!ShowGuides); };
    DeleteGuidesMI->OnClick = [this](TObject*) { frxDeleteGuidesCmd(*this); };
    OptionsMI->OnClick = [this](TObject*) { frxOptionsCmd(*this); };
    // Clicking the Toolbars item itself calls frxToolbarsPopup.
    ToolbarsMI->OnClick = [this](TObject*) { frxToolbarsPopup(*this); };
    for (TMenuItem* mi : {StandardMI, TextMI, FrameMI, AlignmentMI, ToolsMI, InspectorMI, DataTreeMI, ReportTreeMI})
        mi->OnClick = [this](TObject* sender) { frxToggleToolWindow(*this, sender); };
    FindMI->OnClick = [this](TObject*) { frxFindCmd(*this, false); };
    ReplaceMI->OnClick = [this](TObject*) { frxFindCmd(*this, true); };
    FindNextMI->OnClick = [this](TObject*) { frxDoFind(*this); };
    ReportDataMI->OnClick = [this](TObject*) { frxReportDataCmd(*this); };
    ReportStylesMI->OnClick = [this](TObject*) { frxStylesCmd(*this); };
    ReportSettingsMI->OnClick = [this](TObject*) { frxReportSettingsCmd(*this); };

    HelpMenu = item(root, "&Nápověda", nullptr, "HelpMenu");
    // There is no help system to open: the item stays without action.
    HelpContentsMI = item(HelpMenu, "Obsah nápovědy...", nullptr, "HelpContentsMI", "F1");
    // The F1 shortcut stays on an item that is disabled.
    HelpContentsMI->SetEnabled(false);
    item(HelpMenu, "-");
    AboutMI = item(HelpMenu, "O programu...", nullptr, "AboutMI");
    AboutMI->OnClick = [this](TObject*) { frxAboutCmd(*this); };

    TMenuItem* page = PagePopup->GetItems();
    // The page pop-up starts with the edit command, the two separators and the clipboard commands.
    EditMI1 = item(page, "", EditCmd, "EditMI1");
    // A component editor's items go between these two separators each time the menu opens.
    SepMI12 = item(page, "-", nullptr, "SepMI12");
    SepMI8 = item(page, "-", nullptr, "SepMI8");
    CutMI1 = item(page, "", CutCmd, "CutMI1");
    CopyMI1 = item(page, "", CopyCmd, "CopyMI1");
    PasteMI1 = item(page, "", PasteCmd, "PasteMI1");
    DeleteMI1 = item(page, "", DeleteCmd, "DeleteMI1");
    SelectAllMI1 = item(page, "", SelectAllCmd, "SelectAllMI1");
    item(page, "-");
    BringtoFrontMI1 = item(page, "", BringToFrontCmd, "BringtoFrontMI1");
    SendtoBackMI1 = item(page, "", SendToBackCmd, "SendtoBackMI1");
    TabOrderMI = item(page, "Pořadí tabulátorů...", nullptr, "TabOrderMI");
    TabOrderMI->OnClick = [this](TObject*) { frxTabOrderCmd(*this); };
    PagePopup->OnPopup = [this](TObject*) { frxPagePopupOpening(*this); };

    // The tab pop-up offers only page commands, each through its action.
    for (TAction* a : {NewPageCmd, NewDialogCmd, DeletePageCmd, PageSettingsCmd}) item(TabPopup->GetItems(), "", a);

    // The rotation angles, in the order the formatting handler reads them.
    static const std::pair<const char*, const char*> rotations[] = {
        {"R0MI", "0°"}, {"R45MI", "45°"}, {"R90MI", "90°"}, {"R180MI", "180°"}, {"R270MI", "270°"}};
    // Every rotation item carries the same Tag, and the item itself is the sender the handler
    // receives.
    for (const auto& [name, caption] : rotations) {
        TMenuItem* mi = item(RotationPopup->GetItems(), caption, nullptr, name);
        mi->SetTag(int(kRotationCommand));
        mi->OnClick = [this](TObject* sender) { ToolButtonClick(sender); };
    }

    // The dot-matrix font styles, in the order of their bits.
    static const std::pair<TMenuItem * F::*, const char*> dmp[] = {
        {&F::BoldMI, "Tučné"},
        {&F::ItalicMI, "Kurzíva"},
        {&F::UnderlineMI, "Podtržené"},
        {&F::SuperScriptMI, "Horní index"},
        {&F::SubScriptMI, "Dolní index"},
        {&F::CondensedMI, "Zhuštěné"},
        {&F::WideMI, "Široké"},
        {&F::N12cpiMI, "12 cpi"},
        {&F::N15cpiMI, "15 cpi"},
    };
    // dmpNames runs parallel to dmp, and bit indexes both it and kDMPCommands. The third row,
    // UnderlineMI, gets index 2 and FC::DMPUnderline.
    static const char* const dmpNames[] = {"BoldMI", "ItalicMI", "UnderlineMI", "SuperScriptMI", "SubScriptMI",
        "CondensedMI", "WideMI", "N12cpiMI", "N15cpiMI"};
    int bit = 0;
    for (const auto& [field, caption] : dmp) {
        TMenuItem* mi = item(DMPPopup->GetItems(), caption, nullptr, dmpNames[bit]);
        mi->SetTag(int(kDMPCommands[bit++]));
        mi->OnClick = [this](TObject* sender) { ToolButtonClick(sender); };
        // Each item is stored in its field so that UpdateControls can check it.
        this->*field = mi;
    }
}

// --- state of the commands -----------------------------------------------------------------------

bool TfrxDesignerForm::CheckOp(TfrxDesignerRestriction op) const {
    // Without an options component nothing is restricted. With one, op is allowed only when its
    // Restrictions do not hold it.
    TfrxDesigner* options = frxActiveDesignerComponent();
    return !options || !options->Restrictions.Contains(op);
}

void TfrxDesignerForm::UpdateStyles() {
    TStrings* items = StyleCB->GetItems();
    // The list is rebuilt from the report's styles with the no-style entry inserted at 0. A memo
    // without a style therefore shows row 0, and each named style sits one place after its place
    // in the report.
    items->Clear();
    Report->Styles()->GetList(items);
    items->Insert(0, frxGetResources()->Get("dsNoStyle"));
}

// Paste is enabled when the clipboard holds designer text, or when no page is open at all.
void TfrxDesignerForm::UpdatePasteState() { PasteCmd->SetEnabled(Clipboard()->PasteAvailable() || !Page); }

namespace {
// True only for a non-null object whose run-time type information lists the property.
bool Publishes(TObject* o, const char* property) { return o && GetPropInfo(o, property) != nullptr; }

// The dot-matrix style of a dot-matrix memo, line or page. Anything else, null included, has the
// empty set.
TfrxDMPFontStyles DMPFontStyle(TObject* o) {
    if (auto* m = dynamic_cast<TfrxDMPMemoView*>(o)) return m->GetFontStyle();
    if (auto* l = dynamic_cast<TfrxDMPLineView*>(o)) return l->GetFontStyle();
    if (auto* p = dynamic_cast<TfrxDMPPage*>(o)) return p->GetFontStyle();
    return {};
}
}  // namespace

void TfrxDesignerForm::UpdateControls() {
    // IsUpdating stays true for the whole run. The scope guard resets it even when a step throws.
    IsUpdating = true;
    auto done = OnScopeExit([this] { IsUpdating = false; });
    const int n = SelectedObjects()->Count();
    // Only the first selected object decides which kinds of control apply. On an empty selection p
    // is null, and every cast and Publishes test below then fails.
    TObject* p = n > 0 ? static_cast<TObject*>(SelectedObjects()->Items(0)) : nullptr;
    const bool pageSet = Page != nullptr;
    const bool hasFont = Publishes(p, "Font"), hasFrame = Publishes(p, "Frame"), hasColor = Publishes(p, "Color");
    const bool isMemo = dynamic_cast<TfrxCustomMemoView*>(p) != nullptr;
    const bool pIsDMPPage = dynamic_cast<TfrxDMPPage*>(p) != nullptr;
    const bool isDMP = dynamic_cast<TfrxDMPMemoView*>(p) || dynamic_cast<TfrxDMPLineView*>(p) || pIsDMPPage;
    const bool onDMP = dynamic_cast<TfrxDMPPage*>(Page) != nullptr;
    const bool onReportPage = dynamic_cast<TfrxReportPage*>(Page) != nullptr;
    // The page itself in the selection does not count as a selected object.
    const bool objSelected = n > 0 && pageSet && p != Page;
    const bool multi = n > 1;
    const bool lineOrShape = dynamic_cast<TfrxCustomLineView*>(p) || dynamic_cast<TfrxShapeView*>(p);

    // A multiple selection enables the font controls whatever it holds. On a dot-matrix page they
    // stay off, except FontB, which isDMP keeps on for dot-matrix objects.
    const bool fontOn = (hasFont && pageSet && !pIsDMPPage) || multi;
    for (TControl* ctl :
        std::initializer_list<TControl*>{FontNameCB, FontSizeCB, BoldB, ItalicB, UnderlineB, FontColorB})
        ctl->SetEnabled(fontOn && !onDMP);
    FontB->SetEnabled(fontOn || isDMP);
    const bool memoOn = (isMemo && pageSet) || multi;
    for (TToolButton* b : {TextAlignLeftB, TextAlignCenterB, TextAlignRightB, TextAlignBlockB, TextAlignTopB,
             TextAlignMiddleB, TextAlignBottomB})
        b->SetEnabled(memoOn);
    // Sound: the highlight editor opens on the first memo of the selection, so the button
    // needs one to be there.
    bool anyMemo = false;
    // The scan covers the whole selection and stops at the first memo it finds.
    for (int i = 0; i < n && !anyMemo; ++i)
        anyMemo = dynamic_cast<TfrxCustomMemoView*>(static_cast<TObject*>(SelectedObjects()->Items(i))) != nullptr;
    StyleCB->SetEnabled(memoOn && !onDMP);
    HighlightB->SetEnabled(memoOn && !onDMP && anyMemo);
    RotateB->SetEnabled(memoOn && !onDMP);
    // Single lines and shapes leave the side buttons off, even though they publish a frame.
    const bool sidesOn = (hasFrame && pageSet && !lineOrShape && !pIsDMPPage) || multi;
    for (TToolButton* b : {FrameTopB, FrameBottomB, FrameLeftB, FrameRightB, FrameAllB, FrameNoB, ShadowB})
        b->SetEnabled(sidesOn);
    const bool frameOn = ((hasFrame && pageSet && !pIsDMPPage) || multi) && !onDMP;
    FrameColorB->SetEnabled(frameOn);
    FrameStyleB->SetEnabled(frameOn);
    FrameWidthCB->SetEnabled(frameOn);
    // Fill colour follows only the first object and the page, so a multiple selection alone does
    // not enable it.
    FillColorB->SetEnabled(hasColor && pageSet && !pIsDMPPage && !onDMP);
    // The sample format button is on for a single memo, or on a report page when nothing but the
    // page is selected.
    SampleFormatB->SetEnabled((isMemo && pageSet && n == 1) || (onReportPage && !objSelected));
    // The buttons show the object's state once they are enabled for it: a disabled button takes
    // no press, so one left disabled by the page or a band would stay up.
    UpdateFormatControls(p, n);

    UpdateHistoryCommands();
    // Cut and copy are on when an object is selected, or when no page is open.
    for (TAction* a : {CutCmd, CopyCmd}) a->SetEnabled(!pageSet || objSelected);
    UpdatePasteState();
    PageSettingsCmd->SetEnabled(onReportPage && CheckOp(drDontChangePageOptions));
    // A page can be deleted only while the report has more than one.
    DeletePageCmd->SetEnabled(Report->GetPageCount() > 1 && pageSet && CheckOp(drDontDeletePage));
    // Save needs unsaved changes as well as permission.
    SaveCmd->SetEnabled(Modified && CheckOp(drDontSaveReport));
    for (TAction* a : {DeleteCmd, BringToFrontCmd, SendToBackCmd}) a->SetEnabled(objSelected);
    SetToGridB->SetEnabled(objSelected);
    // Select all needs more than two entries in Objects() and an open page.
    SelectAllCmd->SetEnabled(Objects()->Count() > 2 && pageSet);
    EditCmd->SetEnabled(n == 1 && pageSet);
    // Group and ungroup also stay off when the first selected object is the report.
    for (TAction* a : {GroupCmd, UngroupCmd}) a->SetEnabled(objSelected && p != Report);
    ScaleCB->SetEnabled(onReportPage);
    // The hand, zoom and text tools work only on a report page.
    for (TToolButton* b : {HandToolB, ZoomToolB, TextToolB}) b->SetEnabled(onReportPage);
    FormatToolB->SetEnabled(isMemo && pageSet && n == 1);
    // Sound: a tool whose button is switched off is put down too, so the copy-format tool
    // never works from a source that is no memo.
    const std::pair<TToolButton*, TfrxDesignTool> tools[] = {
        {HandToolB, dtHand}, {ZoomToolB, dtZoom}, {TextToolB, dtText}, {FormatToolB, dtFormat}};
    // When the current tool's button has just been switched off, the selection tool takes over,
    // both on the button and in the workspace.
    for (const auto& [b, tool] : tools)
        if (Workspace->GetTool() == tool && !b->GetEnabled()) {
            ObjectSelectB->SetDown(true);
            Workspace->SetTool(dtSelect);
        }

    // Tab order is only offered off report pages.
    TabOrderMI->SetVisible(!onReportPage);

    // In a dot-matrix report, FontB drops the dot-matrix style menu instead. With OnClick cleared,
    // a press only opens the menu, and in other reports FFormatClick puts the formatting handler
    // back.
    if (Report->DotMatrixReport) {
        FontB->SetDropdownMenu(DMPPopup);
        FontB->SetStyle(tbsDropDown);
        FontB->OnClick = nullptr;
    } else {
        FontB->SetDropdownMenu(nullptr);
        FontB->SetStyle(tbsButton);
        FontB->OnClick = FFormatClick;
    }
    const TfrxDMPFontStyles dmpStyle = DMPFontStyle(p);
    // bit walks the items in the order of their style bits. Without a dot-matrix object the set is
    // empty, so every item is unchecked.
    int bit = 0;
    for (TMenuItem* mi :
        {BoldMI, ItalicMI, UnderlineMI, SuperScriptMI, SubScriptMI, CondensedMI, WideMI, N12cpiMI, N15cpiMI})
        mi->SetChecked(dmpStyle.Contains(TfrxDMPFontStyle(bit++)));

    // The status text is written last, from the same first object and count.
    UpdateStatusText(p, n);
}

void TfrxDesignerForm::UpdateFormatControls(TObject* p, int n) {
    // The controls show values only when exactly one component is selected; for any other count c
    // is null.
    auto* c = n == 1 ? dynamic_cast<TfrxComponent*>(p) : nullptr;
    auto* memo = dynamic_cast<TfrxCustomMemoView*>(c);
    TfrxFrame* frame = nullptr;
    // A frame comes from a view or a report page; any other kind leaves it null.
    if (auto* view = dynamic_cast<TfrxView*>(c)) frame = view->GetFrame();
    else if (auto* page = dynamic_cast<TfrxReportPage*>(c)) frame = page->GetFrame();
    // Every state button is raised first, so none of them keeps the previous object's state.
    for (TToolButton* b :
        {BoldB, ItalicB, UnderlineB, TextAlignLeftB, TextAlignCenterB, TextAlignRightB, TextAlignBlockB, TextAlignTopB,
            TextAlignMiddleB, TextAlignBottomB, FrameTopB, FrameBottomB, FrameLeftB, FrameRightB, ShadowB})
        b->SetDown(false);
    // With no single component the three text boxes are emptied, while StyleCB keeps what it
    // shows.
    if (!c) {
        FontNameCB->SetText("");
        FontSizeCB->SetText("");
        FrameWidthCB->SetText("");
        return;
    }
    TFont* font = c->GetFont();
    // The object's face is chosen in the list. A face the system draws through a stand-in of
    // the same metrics ("Arial") is not among the installed families: it joins the list in its
    // sorted place, so that the box shows the name the template holds.
    const std::string face = font->GetName();
    TStrings* faces = FontNameCB->GetItems();
    // IndexOf gives -1 for a face that is not in the list.
    int index = faces->IndexOf(face);
    // A family stored under a foundry's name ("P052 [UKWN]") is the family's row.
    if (index < 0 && FontInstalled(face)) index = faces->IndexOf(FontFamilyName(face));
    if (index < 0 && !face.empty()) {
        // The face goes after the recent fonts, in front of the first entry that is not less than
        // it in byte order. With "Calibri" and "Times" after the recent fonts, "Arial" is inserted
        // in front of "Calibri".
        index = FontNameCB->LastMRUIndex() + 1;
        while (index < faces->Count() && faces->Strings(index) < face) ++index;
        faces->InsertObject(index, face, nullptr);
        // The inserted row gets TRUETYPE_FONTTYPE as its object, as the other rows of the list
        // carry a font type.
        faces->SetObjectsAsInt(index, TRUETYPE_FONTTYPE);
    }
    // An empty face keeps index -1, which leaves no entry chosen.
    FontNameCB->SetItemIndex(index);
    FontSizeCB->SetText(IntToStr(font->GetSize()));
    BoldB->SetDown(font->GetStyle().Contains(fsBold));
    ItalicB->SetDown(font->GetStyle().Contains(fsItalic));
    UnderlineB->SetDown(font->GetStyle().Contains(fsUnderline));
    if (memo) {
        const std::pair<TToolButton*, TfrxHAlign> horz[] = {{TextAlignLeftB, haLeft}, {TextAlignCenterB, haCenter},
            {TextAlignRightB, haRight}, {TextAlignBlockB, haBlock}};
        for (auto [b, a] : horz) b->SetDown(memo->HAlign == a);
        const std::pair<TToolButton*, TfrxVAlign> vert[] = {
            {TextAlignTopB, vaTop}, {TextAlignMiddleB, vaCenter}, {TextAlignBottomB, vaBottom}};
        for (auto [b, a] : vert) b->SetDown(memo->VAlign == a);
        // Dot-matrix memos leave the style box as it is.
        if (!dynamic_cast<TfrxDMPMemoView*>(memo)) {
            // An empty style picks row 0, the no-style entry. A style missing from the list gives
            // -1, and its name is then written into the box as text.
            const int index = memo->GetStyle().empty() ? 0 : StyleCB->GetItems()->IndexOf(memo->GetStyle());
            StyleCB->SetItemIndex(index);
            if (index < 0) StyleCB->SetText(memo->GetStyle());
        }
    }
    if (frame) {
        FrameTopB->SetDown(frame->Typ.Contains(ftTop));
        FrameBottomB->SetDown(frame->Typ.Contains(ftBottom));
        FrameLeftB->SetDown(frame->Typ.Contains(ftLeft));
        FrameRightB->SetDown(frame->Typ.Contains(ftRight));
        ShadowB->SetDown(frame->DropShadow);
        // The frame width is shown through FloatToStr; without a frame the box is emptied.
        FrameWidthCB->SetText(FloatToStr(frame->Width));
    } else FrameWidthCB->SetText("");
}

void TfrxDesignerForm::UpdateStatusText(TObject* p, int n) {
    std::string status;
    // Only a single selection gets a status text; for any other count the panel is cleared.
    if (n == 1) {
        if (auto* c = dynamic_cast<TfrxComponent*>(p)) {
            status = c->GetName();
            auto* view = dynamic_cast<TfrxView*>(c);
            // A view bound to a field adds its dataset's alias and the quoted field name, as in
            // Name: Customers."City". Any other memo adds the first 128 characters of its text,
            // counted by Utf8Copy from position 1.
            if (view && view->IsDataField())
                status += ": " + Report->GetAlias(view->GetDataSet()) + ".\"" + view->DataField + "\"";
            else if (auto* memo = dynamic_cast<TfrxCustomMemoView*>(c))
                status += ": " + Utf8Copy(memo->GetText(), 1, 128);
            // A data band with a dataset adds that dataset's alias, and a group header adds its
            // condition.
            if (auto* band = dynamic_cast<TfrxDataBand*>(c); band && band->GetDataSet())
                status += ": " + Report->GetAlias(band->GetDataSet());
            else if (auto* group = dynamic_cast<TfrxGroupHeader*>(c)) status += ": " + group->Condition;
        }
    }
    // Panel 2 of the status bar holds this text.
    StatusBar->GetPanels()->Items(2)->SetText(status);
}

#pragma once
// The designer window's edit, arrange and find commands and its page, report and view
// commands. On the code page the edit commands act on the code editor instead.
//
// The align, space and size commands work on a selection list by themselves, so that they
// can be used (and checked) without a window.

#include <string>

class TList;
class TObject;
class TfrxDesignerForm;

enum class TfrxAlignCommand {
    Lefts,
    HorzCenters,
    Rights,
    Tops,
    VertCenters,
    Bottoms,
    SpaceHorz,
    SpaceVert,
    CenterHorz,
    CenterVert,
    SameWidth,
    SameHeight
};

// The formatting commands of the text and frame tool bars, their boxes, the rotation and
// dot-matrix style menus and the fit-to-grid button. A control carries its command as its Tag,
// and the formatting handler reads it back; the numbers are those the controls have always had.
enum class TfrxFormatCommand {
    FontName = 0,
    FontSize = 1,
    Bold = 2,
    Italic = 3,
    Underline = 4,
    FontColor = 5,
    Highlight = 6,  // its button opens the highlight editor instead of the handler
    TextAlignLeft = 7,
    TextAlignCenter = 8,
    TextAlignRight = 9,
    TextAlignBlock = 10,
    TextAlignTop = 11,
    TextAlignMiddle = 12,
    TextAlignBottom = 13,
    FrameTop = 20,
    FrameBottom = 21,
    FrameLeft = 22,
    FrameRight = 23,
    FrameAll = 24,
    FrameNone = 25,
    FillColor = 26,
    FrameColor = 27,
    FrameStyle = 28,
    FrameWidth = 29,
    Rotation = 30,
    FitToGrid = 31,
    Shadow = 32,
    Style = 33,
    // The dot-matrix font styles, in the order of their bits.
    DMPBold = 34,
    DMPItalic = 35,
    DMPUnderline = 36,
    DMPSuperScript = 37,
    DMPSubScript = 38,
    DMPCondensed = 39,
    DMPWide = 40,
    DMP12cpi = 41,
    DMP15cpi = 42,
    FontDialog = 43,
    Last = FontDialog
};

// Whether the number names a formatting command (the numbers have gaps). The switch has no
// default, so the compiler names a command added to the enum and left out here.
constexpr bool frxIsFormatCommand(TfrxFormatCommand command) {
    switch (command) {
    case TfrxFormatCommand::FontName:
    case TfrxFormatCommand::FontSize:
    case TfrxFormatCommand::Bold:
    case TfrxFormatCommand::Italic:
    case TfrxFormatCommand::Underline:
    case TfrxFormatCommand::FontColor:
    case TfrxFormatCommand::Highlight:
    case TfrxFormatCommand::TextAlignLeft:
    case TfrxFormatCommand::TextAlignCenter:
    case TfrxFormatCommand::TextAlignRight:
    case TfrxFormatCommand::TextAlignBlock:
    case TfrxFormatCommand::TextAlignTop:
    case TfrxFormatCommand::TextAlignMiddle:
    case TfrxFormatCommand::TextAlignBottom:
    case TfrxFormatCommand::FrameTop:
    case TfrxFormatCommand::FrameBottom:
    case TfrxFormatCommand::FrameLeft:
    case TfrxFormatCommand::FrameRight:
    case TfrxFormatCommand::FrameAll:
    case TfrxFormatCommand::FrameNone:
    case TfrxFormatCommand::FillColor:
    case TfrxFormatCommand::FrameColor:
    case TfrxFormatCommand::FrameStyle:
    case TfrxFormatCommand::FrameWidth:
    case TfrxFormatCommand::Rotation:
    case TfrxFormatCommand::FitToGrid:
    case TfrxFormatCommand::Shadow:
    case TfrxFormatCommand::Style:
    case TfrxFormatCommand::DMPBold:
    case TfrxFormatCommand::DMPItalic:
    case TfrxFormatCommand::DMPUnderline:
    case TfrxFormatCommand::DMPSuperScript:
    case TfrxFormatCommand::DMPSubScript:
    case TfrxFormatCommand::DMPCondensed:
    case TfrxFormatCommand::DMPWide:
    case TfrxFormatCommand::DMP12cpi:
    case TfrxFormatCommand::DMP15cpi:
    case TfrxFormatCommand::FontDialog: return true;
    }
    return false;
}

// Applies one align/space/size command to the selection (its first object is the anchor).
// The page and the report are never moved. surfaceWidth/Height: the design surface in page
// pixels, for centring objects that do not lie in a band. False (nothing changed) when the
// selection is too small for the command.
bool frxAlignObjects(TList* selected, TfrxAlignCommand command, double surfaceWidth, double surfaceHeight);

// The replace-all loop's text part: every occurrence of what in text replaced by with,
// continuing after each inserted replacement (so a replacement that contains the searched
// text ends). Case ignored by the locale's upper case unless caseSensitive. An empty what
// finds nothing.
std::string frxReplaceAll(
    const std::string& text, const std::string& what, const std::string& with, bool caseSensitive);
// Whether text contains what (same rules).
bool frxContainsText(const std::string& text, const std::string& what, bool caseSensitive);

// --- the window's commands (frxDesgnEditCommands.cpp)
void frxUndoCmd(TfrxDesignerForm& f);
void frxRedoCmd(TfrxDesignerForm& f);
void frxCutCmd(TfrxDesignerForm& f);
void frxCopyCmd(TfrxDesignerForm& f);
void frxPasteCmd(TfrxDesignerForm& f);
void frxDeleteCmd(TfrxDesignerForm& f);
void frxSelectAllCmd(TfrxDesignerForm& f);
void frxEditCmd(TfrxDesignerForm& f);
void frxBringToFrontCmd(TfrxDesignerForm& f);
void frxSendToBackCmd(TfrxDesignerForm& f);
void frxGroupCmd(TfrxDesignerForm& f);
void frxUngroupCmd(TfrxDesignerForm& f);
void frxAlignCmd(TfrxDesignerForm& f, TfrxAlignCommand command);
// Opens the search dialog (replace mode for the replace item) and searches on OK.
void frxFindCmd(TfrxDesignerForm& f, bool replace);
// Searches on from the last match with the stored search; the "not found" message when
// nothing is found.
void frxDoFind(TfrxDesignerForm& f);

// --- page, report and view commands (frxDesgnPageCommands.cpp)
void frxNewPageCmd(TfrxDesignerForm& f);
void frxNewDialogCmd(TfrxDesignerForm& f);
void frxDeletePageCmd(TfrxDesignerForm& f);
// The report's dialogs, each refused by its restriction; OK marks the report modified and
// brings the window up to date, Cancel changes nothing.
void frxPageSettingsCmd(TfrxDesignerForm& f);
void frxReportSettingsCmd(TfrxDesignerForm& f);
void frxStylesCmd(TfrxDesignerForm& f);
void frxReportDataCmd(TfrxDesignerForm& f);
void frxVariablesCmd(TfrxDesignerForm& f);
// The page's objects are reloaded afterwards whatever the answer.
void frxTabOrderCmd(TfrxDesignerForm& f);
void frxAboutCmd(TfrxDesignerForm& f);
// The items of View > Toolbars, as each carries the element it shows or hides in its Tag (in
// the items' order).
enum class TfrxToolbarsItem {
    Standard,
    Text,
    Frame,
    Alignment,
    Tools,
    Inspector,
    DataTree,
    ReportTree,
    Last = ReportTree
};
// Check marks by what is visible now: a bar docked or floating, a tool window.
void frxToolbarsPopup(TfrxDesignerForm& f);
// Shows or hides the item's element: a docked bar shown goes back into its dock as a row of
// its own, a floating one has its window shown; a tool window floats.
void frxToggleToolWindow(TfrxDesignerForm& f, TObject* item);
void frxDeleteGuidesCmd(TfrxDesignerForm& f);
void frxOptionsCmd(TfrxDesignerForm& f);
void frxPagePopupOpening(TfrxDesignerForm& f);

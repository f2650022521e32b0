#pragma once
// The report designer window: opens one report (its report pages, dialog pages and script),
// shows a page at a time behind a row of tabs ("Kód" first), keeps an undo history of whole
// snapshots, and opens, saves and names report files. The report core knows it only through
// its designer base: frxRegisterDesigner stores this class as the registered designer, and
// TfrxReport::DesignReport / DesignPreviewPage create it, pump messages until IsClosed and
// read Modified.
//
// Two modes, fixed at construction: a report designer, and a prepared-page designer (the
// preview's edit command) that installs its own options component with the prepared-page
// restrictions, refuses tab changes, ignores undo and redo and asks its own closing question.
//
// The window is built in code from tables (frxDesgnBuild.cpp) with the component names other
// parts use. Everything an author touches works from its control: the tool bars' buttons and
// boxes (formatting, alignment, highlight, sample format, font name and typed size, zoom), the
// palette and the tools (select, hand, zoom, text, format), keys and Ctrl shortcuts on report
// and dialog pages, drags from the three data trees onto the page, into a band or into the
// code, the docked inspector (a value left by a click elsewhere is applied), the report tree,
// the rulers (which follow every reported position and the units), the code page with its
// debugger, the editor dialogs and the wizards. A dialog page's window floats inside the page
// area with a frame and caption of its own, below the tool bars and the tab row. Settings are
// read with their ranges checked (a damaged value is its default) and applied to the parts.
//
// Everything runs on the GUI thread.

#include <memory>
#include <string>
#include <vector>

#include "report/core/frxWindowPlugins.h"
#include "platform/gui/Graphics.h"
#include "report/core/frxView.h"
#include "report/designer/frxDesgnWorkspace.h"
#include "report/designer/frxDesignerServices.h"
#include "report/designer/frxDesignerOptions.h"
#include "report/designer/frxDock.h"

class TAction;
class TActionList;
class TBevel;
class TMainMenu;
class TMenuItem;
class TOpenDialog;
class TPanel;
class TPopupMenu;
class TSaveDialog;
class TScrollBox;
class TfrxRuler;
class TfrxScrollBox;
class TfrxDesignerStatusBar;
class TCanvas;
class TCustomIniFile;
class TStringList;
class TTabControl;
class TTimer;
class TToolBar;
class TToolButton;
class TfrxComboBox;
class TfrxFontComboBox;
class TfrxDialogForm;
class TDesignerWorkspace;
class TfrxSyntaxMemo;
class TfrxObjectInspector;
class TfrxDataTreeForm;
class TfrxReportTreeForm;
class TfrxUndoBuffer;
class TfrxClipboard;
class TSampleFormat;
struct TfrxFormatInputs;
enum class TfrxFormatCommand;

class TfrxDesignerForm : public TfrxCustomDesigner, public TfrxDesignerServices {
    KAROMIL_CLASS(TfrxDesignerForm, TfrxCustomDesigner)
public:
    TfrxDesignerForm(TComponent* owner, TfrxReport* report, bool previewDesigner);
    ~TfrxDesignerForm() override;

    // --- the window's components (named as stored)
    TBevel* Bevel1;
    TfrxDock* DockTop;
    TfrxToolBar *StandardTB, *TextTB, *FrameTB, *AlignTB, *ExtraToolsTB;
    TToolBar *StandardTB1, *TextTB1, *FrameTB1, *AlignTB1, *ExtraToolsTB1;
    TToolButton *NewB, *OpenB, *SaveB, *PreviewB, *NewPageB, *NewDialogB, *DeletePageB, *PageSettingsB, *VariablesB,
        *CutB, *CopyB, *PasteB, *SampleFormatB, *UndoB, *RedoB, *GroupB, *UngroupB, *ShowGridB, *AlignToGridB,
        *SetToGridB;
    TfrxComboBox* ScaleCB;
    TfrxComboBox *StyleCB, *FontSizeCB, *FrameWidthCB;
    TfrxFontComboBox* FontNameCB;
    TToolButton *BoldB, *ItalicB, *UnderlineB, *FontB, *FontColorB, *HighlightB, *RotateB, *TextAlignLeftB,
        *TextAlignCenterB, *TextAlignRightB, *TextAlignBlockB, *TextAlignTopB, *TextAlignMiddleB, *TextAlignBottomB;
    TToolButton *FrameTopB, *FrameBottomB, *FrameLeftB, *FrameRightB, *FrameAllB, *FrameNoB, *ShadowB, *FillColorB,
        *FrameColorB, *FrameStyleB;
    TToolButton *AlignLeftsB, *AlignHorzCentersB, *AlignRightsB, *AlignTopsB, *AlignVertCentersB, *AlignBottomsB,
        *SpaceHorzB, *SpaceVertB, *CenterHorzB, *CenterVertB, *SameWidthB, *SameHeightB;
    TfrxDockSite* LeftDockSite1;
    TToolBar* ObjectsTB1;
    TToolButton *ObjectSelectB, *HandToolB, *ZoomToolB, *TextToolB, *FormatToolB, *ObjSep1, *ObjectBandB;
    TTabControl* Tab;
    TfrxDockSite *LeftDockSite2, *RightDockSite;
    TPanel *ScrollBoxPanel, *CodePanel;
    TfrxRuler *TopRuler, *LeftRuler;
    TfrxScrollBox* ScrollBox;
    TToolBar* CodeTB;
    TfrxComboBox* LangCB;
    TToolButton *OpenScriptB, *SaveScriptB, *RunScriptB, *StepScriptB, *StopScriptB, *EvaluateB;
    TfrxDock *DockRight, *DockBottom;
    TfrxDesignerStatusBar* StatusBar;
    TMainMenu* MainMenu;
    TMenuItem *FileMenu, *EditMenu, *ReportMenu, *ViewMenu, *HelpMenu, *SepMI11, *SepMI4;
    TPopupMenu *PagePopup, *TabPopup, *BandsPopup, *RotationPopup, *ObjectsPopup, *DMPPopup;
    TActionList* ActionList;
    TAction *NewItemCmd, *NewReportCmd, *NewPageCmd, *NewDialogCmd, *OpenCmd, *SaveCmd, *SaveAsCmd, *VariablesCmd,
        *PageSettingsCmd, *PreviewCmd, *ExitCmd, *UndoCmd, *RedoCmd, *CutCmd, *CopyCmd, *PasteCmd, *DeleteCmd,
        *DeletePageCmd, *SelectAllCmd, *EditCmd, *BringToFrontCmd, *SendToBackCmd, *GroupCmd, *UngroupCmd;
    TMenuItem *ReportDataMI, *ReportStylesMI, *ReportSettingsMI;
    TMenuItem *FindMI, *ReplaceMI, *FindNextMI, *ToolbarsMI, *StandardMI, *TextMI, *FrameMI, *AlignmentMI, *ToolsMI,
        *InspectorMI, *DataTreeMI, *ReportTreeMI, *ShowRulersMI, *ShowGuidesMI, *DeleteGuidesMI, *OptionsMI,
        *HelpContentsMI, *AboutMI;
    TMenuItem *EditMI1, *SepMI12, *SepMI8, *CutMI1, *CopyMI1, *PasteMI1, *DeleteMI1, *SelectAllMI1, *BringtoFrontMI1,
        *SendtoBackMI1, *TabOrderMI;
    TMenuItem *BoldMI, *ItalicMI, *UnderlineMI, *SuperScriptMI, *SubScriptMI, *CondensedMI, *WideMI, *N12cpiMI,
        *N15cpiMI;
    TOpenDialog *OpenDialog, *OpenScriptDialog;
    TSaveDialog *SaveDialog, *SaveScriptDialog;
    TTimer* Timer;

    // --- the window's parts and state
    TDesignerWorkspace* Workspace = nullptr;
    TfrxSyntaxMemo* CodeWindow = nullptr;
    TfrxObjectInspector* ObjectInspector = nullptr;
    TfrxDataTreeForm* DataTreeForm = nullptr;
    TfrxReportTreeForm* ReportTreeForm = nullptr;
    TfrxUndoBuffer* UndoBuffer() const noexcept { return FUndoBuffer.get(); }
    TfrxClipboard* Clipboard() const noexcept { return FClipboard.get(); }
    TfrxDialogForm* DialogForm = nullptr;  // the window of the dialog page shown, owned by the page
    TObject* ModifiedBy = nullptr;  // who reported the last change; consumed by SetModified
    bool IsUpdating = false;
    double Scale = 1;
    int Units = 0;  // 0 centimetres, 1 inches, 2 pixels, 3 characters
    int ReportUnits = 0;  // the units chosen for report pages
    double GridSize1 = 0.1, GridSize2 = 0.1, GridSize3 = 4, GridSize4 = 4;  // cm, inches, pixels, dialog pixels
    bool ShowGrid = true, GridAlign = true, ShowRulers = true, ShowGuides = true;
    TColor WorkspaceColor = clWhite, ToolsColor = clWindow;
    std::string ScriptFontName = "Courier New", MemoFontName = "Arial";
    int ScriptFontSize = 10, MemoFontSize = 10;
    bool UseObjectFont = true, EditAfterInsert = false, DropFields = true;
    // The inspector's splitter and hint-panel height, kept for it in the settings; -1: half
    // the inspector's width.
    int InspectorSplitPos = -1, InspectorSplit1Pos = 65;
    // What panel 1 of the status bar shows; an empty text is not drawn.
    std::string StatusPosition, StatusSize, StatusScale;
    bool ScriptRunning = false;
    // The last search (frxDesgnEditCommands.cpp): FindStart is an index into Objects on a
    // page, a text offset in the code editor.
    std::string FindString, ReplaceString;
    bool FindCaseSensitive = false, ReplaceMode = false;
    int FindStart = 0;
    TStringList* RecentFiles() const noexcept { return FRecentFiles.get(); }  // oldest first, at most 8
    // 256 entries "horizontal:vertical", one per tab; only tabs 1 to 254 are used.
    TStringList* TabScrollPositions() const noexcept { return FTabScrollPositions.get(); }

    // --- the designer interface
    void SetModified(bool value) override;
    void SetPage(TfrxPage* value) override;
    // A shortcut typed while an edit box has the focus (the inspector's, the zoom box, the font
    // boxes): the editing keys are the box's (FocusedBoxTakesKey), not the commands on the
    // report's objects.
    bool IsShortCut(WORD key, TShiftState shift) override;
    // The one rule for the editing keys (Ctrl+A, C, V, X, Z, Y, Ctrl+Shift+Z, Ctrl+Insert,
    // Shift+Insert, Shift+Delete): while a box that takes typing has the focus, they are that
    // box's. Both the shortcuts and the window's own key handling ask it.
    bool FocusedBoxTakesKey(WORD key, TShiftState shift) const;
    TStrings* GetCode() override;
    // The expression editor: the edited expression on OK, an empty text on Cancel.
    std::string InsertExpression(const std::string& expr) override;
    void Lock() override;
    // Tab captions anew: "Kód", then one per page (its subreport's name, its own, or "Strana"
    // + number); then -1 shows the code page, an index below the page count that page, any
    // other index the first page.
    void ReloadPages(int index) override;
    void ReloadReport() override;
    void UpdateDataTree() override;
    void UpdatePage() override;

    // --- used by the window's parts
    bool CheckOp(TfrxDesignerRestriction op) const;
    // Brings the commands' enabled state and the formatting controls in line with the
    // selection and the page shown.
    void UpdateControls();
    // StyleCB: "no style", then the report's style names.
    void UpdateStyles();
    // Paste is possible: the clipboard holds report objects, or the code page is shown.
    void UpdatePasteState();
    // Undo while the history holds a change to take back (always on the code page, whose
    // editor keeps its own), Redo while an undone change waits and a page is shown.
    void UpdateHistoryCommands();
    // The page shown takes the keyboard (its scroll box, or the code editor on the code page),
    // once the window is visible: when a page is shown, and when the window comes up.
    void FocusPage();

    // --- formatting (frxDesgnFormat.cpp)
    // Applies the formatting command the clicked control carries as its Tag to every selected object
    // that may be modified.
    void ToolButtonClick(TObject* sender);
    TColor PickedColor = clBlack;
    TfrxFrameStyle PickedFrameStyle = fsSolid;
    TSampleFormat* SampleFormat() const noexcept override { return FSampleFormat.get(); }
    // HighlightB: the highlight editor on the first selected memo; OK gives its highlight to
    // every other selected memo.
    void HighlightBClick();
    // SampleFormatB: the first selected object becomes the sample (the page leaves it as it is).
    void SampleFormatBClick();

    // --- the objects bar (frxDesgnPalette.cpp)
    // Shows the palette buttons that fit the page shown (dialog, dot-matrix or report page).
    void UpdateObjectsToolbar();
    // A palette button or category item: arms the surface to insert its class, or opens the
    // category's pop-up.
    void ObjectsButtonClick(TObject* sender);
    void SelectToolBClick();
    // The surface placed the pending object: the window creates it.
    void DoInsertObject();
    void BandsPopupPopup();
    void InsertBandClick(TObject* sender);
    const std::vector<TToolButton*>& PaletteButtons() const noexcept { return FPaletteButtons; }

    // --- settings (frxDesgnSettings.cpp)
    // Reads the designer's keys from the report's settings store; with useDefault, or when
    // the store has no scale yet, from the built-in layout instead. A stored value that cannot
    // be read makes the built-in layout apply as a whole.
    void LoadSettings(bool useDefault);
    void SaveSettings();  // nothing in prepared-page mode

    // --- scale, units, grid (frxDesgnScale.cpp)
    // 0 or less becomes 1, above 20 becomes 20; ScaleCB shows the rounded percentage.
    void SetScale(double value) override;
    // Runs ScaleCB's text (or item 6 "page width", 7 "whole page") as a new scale.
    void ScaleCBClick();
    void SetUnits(int value);  // a value outside 0..3 is taken as centimetres
    void SetShowGrid(bool value);
    void SetGridAlign(bool value);
    void SetShowRulers(bool value);
    void SetShowGuides(bool value);
    void SetWorkspaceColor(TColor value);
    void SetToolsColor(TColor value);
    double mmToUnits(double mm, bool horizontal = true) const override;
    double UnitsTomm(double value, bool horizontal = true) const override;
    void UpdatePageDimensions() override;
    // The surface's position report (page pixels): the status texts and the rulers' marks.
    void DoNotifyPosition(const TfrxExtRect& r);
    // A double click on the units panel: centimetres, inches, pixels, round again.
    void CycleUnits();
    void DoModify(TObject* sender);
    void DoSelectionChanged(TObject* sender);
    void DoEditObject(TObject* sender);
    void ReloadObjects();

    // --- tabs
    // Moves the current page's tab to target (a tab index): nothing for tab 0 or the code
    // page; otherwise the page takes place target - 1 in the report and the report is marked
    // modified. What a tab dropped on the row does.
    void MoveCurrentTab(int target);
    void StoreScrollPosition(int tab);
    void RestoreScrollPosition(int tab);

    // --- file commands
    int AskSave();  // IDYES, IDNO or IDCANCEL
    std::string GetReportName() const;  // the file name without folder, "Untitled.fr3" when none
    void UpdateCaption();
    void UpdateRecentFiles(const std::string& fileName);
    void LoadFile(const std::string& fileName, bool useEvent);
    // True when the report was written (or the host's save event took it).
    bool SaveFile(bool saveAs, bool useEvent);
    void NewReport();
    // The save question of New, Open and the recent files: true to go on (saved or not wanted).
    bool SaveBeforeReplacing(bool useEvent);
    void Undo();
    void Redo();

    bool CloseQuery() override;

    // --- the services its parts ask for (frxDesignerServices.h)
    TfrxCustomDesigner* DesignerBase() noexcept override { return this; }
    int DesignUnits() const noexcept override { return Units; }
    TfrxRuler* HorzRuler() const noexcept override { return TopRuler; }
    TfrxRuler* VertRuler() const noexcept override { return LeftRuler; }
    TfrxScrollBox* DesignScrollBox() const noexcept override { return ScrollBox; }
    TfrxDataTreeForm* DataTreeWindow() const noexcept override { return DataTreeForm; }
    bool GuidesShown() const noexcept override { return ShowGuides; }
    bool DropsFields() const noexcept override { return DropFields; }
    void ShowCodeAt(int x, int y, bool refresh) override;

private:
    void BuildForm();
    void ConnectTabRow();
    void ArrangeDocks();  // the tool bars sized to their buttons, the docks to their rows
    void AddWizardButtons();
    void BuildToolBars();
    void BuildMenus();
    void SetupActions();
    void DrawStatusPanel(TCanvas* canvas, const TRect& rect);
    void ReadSettings(TCustomIniFile* ini);
    void BuildPalette();
    void BuildBandsMenu();
    // The units the page shows: pixels on a dialog page, characters on a dot-matrix page,
    // else the report units.
    void ApplyPageUnits();
    void UpdateFormatControls(TObject* p, int n);
    // The formatting handler's two halves (frxDesgnFormat.cpp): what the command reads first
    // (false: a cancelled dialog or no angle, nothing to do), then its change to one object.
    bool ReadFormatInputs(TfrxFormatCommand command, TObject* sender, TfrxFormatInputs& in);
    void ApplyFormat(TfrxFormatCommand command, TfrxComponent* c, const TfrxFormatInputs& in);
    void UpdateStatusText(TObject* p, int n);
    void TabChanging(bool& allow);
    void TabChange();
    void AttachDialogForm();
    void DetachDialogForm();
    // The stored values the window's parts take: code font, inspector column and hint panel.
    void ApplyStoredSettings();
    // A key for the dialog page being edited: the edit commands' Ctrl keys, then the surface.
    void DialogKeyDown(WORD& key, TShiftState shift);
    // The keys go to the dialog page: it is shown and nothing else that takes typing has the focus.
    bool DialogPageHasKeys() const;
    void FormKeyUp(WORD& key, TShiftState shift);
    void RecentFileClick(TObject* sender);
    void RebuildRecentMenu();
    void ApplyPageDimensions();
    void FormKeyDown(WORD& key, TShiftState shift);
    // The code page's controls and the code editor's and data tree's events to their commands.
    void ConnectScriptPage();
    // F9, F7/F8, F4/F5, Ctrl+F2, Ctrl+F7: true when key was one of them and ran.
    bool ScriptKey(WORD key, TShiftState shift);

    std::unique_ptr<TfrxUndoBuffer> FUndoBuffer;
    std::unique_ptr<TfrxClipboard> FClipboard;
    std::unique_ptr<TSampleFormat> FSampleFormat;
    std::unique_ptr<TStringList> FRecentFiles, FTabScrollPositions;
    std::vector<TMenuItem*> FRecentItems;  // the recent-file items now in the File menu
    TfrxDesigner* FSavedOptions = nullptr;  // prepared-page mode: the active options before ours
    TfrxDesigner* FOwnOptions = nullptr;
    std::vector<TToolButton*> FPaletteButtons;  // in the bar's order
    // The palette button of the registry entry at index: its own, or its category's.
    TToolButton* PaletteButtonOf(int index) const;
    TNotifyEvent FFormatClick;  // the formatting handler, FontB's click outside dot-matrix reports
    bool FStatusPressInUnits = false;  // the last press on the status bar fell in the units panel
    int FLastTab = -1;  // the tab shown before a change
    bool FTabDragArmed = false, FTabDragging = false;
    TPoint FTabDragStart;
};

// Stores the designer window as the report library's designer class and adds the designer's
// texts; called once at start-up by whoever links the designer.
void frxRegisterDesigner();

// The designer's first layout, as a settings store in memory.
std::unique_ptr<TCustomIniFile> frxBuiltInDesignerLayout();

// The designer window's construction: its components from tables, then what the window does
// when it is created.

#include <cstdlib>
#include <memory>

#include "platform/classes/StringList.h"
#include "platform/gui/ActnList.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "report/core/frxRegistries.h"
#include "report/core/frxReport.h"
#include "report/core/frxRes.h"
#include "report/core/frxWindowPlugins.h"
#include "report/output/frxCtrls.h"
#include "report/output/frxFormBuilder.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesgnImages.h"
#include "report/designer/frxDesgnStatusBar.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxNewItem.h"
#include "report/designer/frxUndoBuffer.h"
#include "script/ScriptTools.h"

KAROMIL_IMPLEMENT_CLASS(TfrxDesignerForm, TfrxCustomDesigner)

namespace {
// The restrictions the prepared-page designer works under.
const TfrxDesignerRestrictions kPreparedPageRestrictions{drDontDeletePage, drDontCreatePage, drDontCreateReport,
    drDontLoadReport, drDontPreviewReport, drDontEditVariables, drDontChangeReportOptions};
}  // namespace

TfrxDesignerForm::TfrxDesignerForm(TComponent* owner, TfrxReport* report, bool previewDesigner)
    : TfrxCustomDesigner(owner, report, previewDesigner) {
    // BuildForm makes every control and non-visual component. Each step below reaches them through
    // their fields, so it has to run before anything else here.
    BuildForm();

    // What the window does on creation, in order.
    frxGetResources()->LocalizeForm(this);
    // The designer's images go into the shared button image list before the six bars, the main
    // menu and the action list are given that list, so the image indexes the buttons and actions
    // carry point into a list that already holds them.
    frxAddDesignerButtonImages();
    for (TToolBar* bar : {StandardTB1, TextTB1, FrameTB1, AlignTB1, ExtraToolsTB1, CodeTB})
        bar->SetImages(frxGetResources()->GetButtonImages());
    MainMenu->SetImages(frxGetResources()->GetButtonImages());
    ActionList->SetImages(frxGetResources()->GetButtonImages());

    // The workspace is parented to the scroll box and handed the lists that Objects() and
    // SelectedObjects() return. It sends edits, selection changes, edit requests, cursor positions
    // and insertions back through the handlers set below.
    Workspace = new TDesignerWorkspace(this);
    Workspace->SetParent(ScrollBox);
    Workspace->SetOrigin(TPoint{10, 10});
    Workspace->SetShowBandCaptions(true);
    Workspace->Objects = Objects();
    Workspace->SelectedObjects = SelectedObjects();
    Workspace->OnModify = [this](TObject* s) { DoModify(s); };
    Workspace->OnSelectionChanged = [this](TObject* s) { DoSelectionChanged(s); };
    Workspace->OnEdit = [this](TObject* s) { DoEditObject(s); };
    Workspace->SetPopupMenu(PagePopup);
    Workspace->OnNotifyPosition = [this](TfrxExtRect& r) { DoNotifyPosition(r); };
    Workspace->OnInsert = [this](TObject*) { DoInsertObject(); };
    // The palette is built once the workspace exists.
    BuildPalette();
    CodeWindow = new TfrxSyntaxMemo(this);
    CodeWindow->SetParent(CodePanel);
    CodeWindow->SetAlign(alClient);
    // The code window starts with the report's script text.
    CodeWindow->SetLines(Report->GetScriptText());

    // The object inspector is given the same selection list as the workspace. Its edits and
    // selection changes go to the same DoModify and DoSelectionChanged, so either side sees the
    // other's changes through one path.
    ObjectInspector = new TfrxObjectInspector(this);
    ObjectInspector->OnModify = [this](TObject* s) { DoModify(s); };
    ObjectInspector->OnSelectionChanged = [this](TObject* s) { DoSelectionChanged(s); };
    ObjectInspector->SetSelectedObjects(SelectedObjects());
    DataTreeForm = new TfrxDataTreeForm(this);
    // The designer shows the check boxes that say what a dropped field makes.
    DataTreeForm->CBPanel->SetVisible(true);
    UpdateDataTree();
    ReportTreeForm = new TfrxReportTreeForm(this);
    ReportTreeForm->OnSelectionChanged = [this](TObject* s) { DoSelectionChanged(s); };

    // The scale starts at 1. The unit, grid, grid-alignment, ruler and guide setters are each
    // called with the value their own field already holds.
    SetScale(1);
    SetUnits(ReportUnits);
    SetShowGrid(ShowGrid);
    SetGridAlign(GridAlign);
    SetShowRulers(ShowRulers);
    SetShowGuides(ShowGuides);
    // FFormatClick is kept so that UpdateControls can give FontB its formatting click back after a
    // dot-matrix report has cleared it.
    FFormatClick = [this](TObject* sender) { ToolButtonClick(sender); };
    for (const std::string& lang : fsGetLanguageList()) LangCB->GetItems()->Add(lang);
    // IndexOf gives -1 for a script language that is not in the list, and that leaves the box with
    // no item chosen.
    LangCB->SetItemIndex(LangCB->GetItems()->IndexOf(Report->ScriptLanguage));
    // The undo buffer is given the report once here, before any edit is made.
    FUndoBuffer = std::make_unique<TfrxUndoBuffer>();
    FUndoBuffer->AddUndo(Report);
    FClipboard = std::make_unique<TfrxClipboard>();
    // BuildForm left the timer off. It starts only here, after FClipboard exists, because each
    // tick calls UpdatePasteState, which asks the clipboard whether it holds designer text.
    Timer->SetEnabled(true);
    FRecentFiles = std::make_unique<TStringList>();
    // Names differing only in case are different files here.
    FRecentFiles->SetCaseSensitive(true);
    FSampleFormat = std::make_unique<TSampleFormat>();
    FTabScrollPositions = std::make_unique<TStringList>();
    // The list starts with 256 empty strings, so entries 0 to 255 exist before any of them is set.
    for (int i = 0; i < 256; ++i) FTabScrollPositions->Add("");
    LoadSettings(false);
    AddWizardButtons();
    UpdateStyles();
    // A designer opened on a prepared page keeps the active options component in FSavedOptions. It
    // builds its own options component, restricted by kPreparedPageRestrictions, and switches the
    // band button off.
    if (IsPreviewDesigner) {
        FSavedOptions = frxActiveDesignerComponent();
        FOwnOptions = new TfrxDesigner(nullptr);
        FOwnOptions->Restrictions = kPreparedPageRestrictions;
        ObjectBandB->SetEnabled(false);
    }
    Report->SelectPrinter();
    // CheckOp is true when the restriction is absent, so each command below is enabled only where
    // the options allow it.
    NewReportCmd->SetEnabled(CheckOp(drDontCreateReport));
    NewItemCmd->SetEnabled(CheckOp(drDontCreateReport));
    NewPageCmd->SetEnabled(CheckOp(drDontCreatePage));
    // New dialog stays off if it was already off, and the page restriction can switch it off as
    // well.
    NewDialogCmd->SetEnabled(NewDialogCmd->GetEnabled() && CheckOp(drDontCreatePage));
    SaveAsCmd->SetEnabled(CheckOp(drDontSaveReport));
    OpenCmd->SetEnabled(CheckOp(drDontLoadReport));
    ReportSettingsMI->SetEnabled(CheckOp(drDontChangeReportOptions));
    ReportStylesMI->SetEnabled(CheckOp(drDontChangeReportOptions));
    ReportDataMI->SetEnabled(CheckOp(drDontEditReportData));
    VariablesCmd->SetEnabled(CheckOp(drDontEditVariables));
    PreviewCmd->SetEnabled(CheckOp(drDontPreviewReport));
    // ConnectScriptPage sets handlers on the code window and the data tree form, so it can only
    // run after both were made above.
    ConnectScriptPage();
    // The script bar's buttons say what they do; every control with a hint shows it.
    const std::pair<TToolButton*, const char*> scriptHints[] = {{OpenScriptB, "Otevřít skript ze souboru"},
        {SaveScriptB, "Uložit skript do souboru"}, {RunScriptB, "Spustit skript (F9)"}, {StepScriptB, "Krokovat (F7)"},
        {StopScriptB, "Zastavit skript (Ctrl+F2)"}, {EvaluateB, "Vyhodnotit výraz (Ctrl+F7)"}};
    for (const auto& [button, hint] : scriptHints) button->SetHint(hint);
    EvaluateB->SetImageIndex(dbiExpression);
    // This loop runs after the script buttons got their hints, so those buttons are among the
    // controls whose hints are shown. Components that are not controls, and controls with an empty
    // hint, are left as they are.
    for (int i = 0; i < GetComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(GetComponent(i)); control && !control->GetHint().empty())
            control->SetShowHint(true);

    ReloadPages(0);
    UpdateCaption();
    RebuildRecentMenu();
    // Sound: the window comes up with the keyboard on the page, given as it shows: hidden while
    // it is built, the page cannot take it, and the first box of the tool bars would have it
    // (Ctrl+A would select the zoom box's text instead of the page's objects).
    OnShow = [this](TObject*) { FocusPage(); };
    // The options component's OnShow, when one is set, is called last, with the finished window.
    if (TfrxDesigner* options = frxActiveDesignerComponent(); options && options->OnShow) options->OnShow(this);
}

void TfrxDesignerForm::BuildForm() {
    using F = TfrxDesignerForm;
    // The loader takes the components made below. Finish is called only after every one of them
    // exists and before ArrangeDocks measures the bars.
    TFormLoader loader(this);
    SetBounds(40, 40, 1000, 700);
    SetCaption("Designer");
    // With KeyPreview on, the form sees key presses before the focused control does; the
    // FormKeyDown and FormKeyUp handlers set at the end rely on this.
    SetKeyPreview(true);
    // These handles name the parents used in the rows below; form stands for the window itself.
    constexpr auto form = TfrxField<F>{};
    constexpr auto dockTop = frxField<&F::DockTop>;
    constexpr auto std1 = frxField<&F::StandardTB1>;
    constexpr auto objects = frxField<&F::ObjectsTB1>;
    constexpr auto tab = frxField<&F::Tab>;
    constexpr auto sbPanel = frxField<&F::ScrollBoxPanel>;
    constexpr auto codePanel = frxField<&F::CodePanel>;
    constexpr auto codeTB = frxField<&F::CodeTB>;
    // Each row gives the field, the component name, the parent, the left, top, width and height, a
    // caption, an empty slot, the alignment and, where false, that the control starts hidden.
    // Every parent appears in an earlier row than the rows that name it.
    const TfrxControlRow<F> rows[] = {
        {frxField<&F::Bevel1>, "Bevel1", form, {0, 0, 1000, 1}, nullptr, {}, alTop},
        // The top dock with its tool bars in two rows: the standard bar above, the text and
        // frame bars below; the alignment and wizard bars are hidden at first. Each bar holds
        // one button bar aligned left, which the bar turns when it docks at a side.
        {dockTop, "DockTop", form, {0, 1, 1000, 55}, "", {}, alTop},
        {frxField<&F::StandardTB>, "StandardTB", dockTop, {0, 0, 1000, 27}, "Standardní"},
        {std1, "StandardTB1", frxField<&F::StandardTB>, {0, 0, 990, 25}, nullptr, {}, alLeft},
        {frxField<&F::TextTB>, "TextTB", dockTop, {0, 27, 600, 27}, "Text"},
        {frxField<&F::TextTB1>, "TextTB1", frxField<&F::TextTB>, {0, 0, 590, 25}, nullptr, {}, alLeft},
        {frxField<&F::FrameTB>, "FrameTB", dockTop, {600, 27, 290, 27}, "Rámeček"},
        {frxField<&F::FrameTB1>, "FrameTB1", frxField<&F::FrameTB>, {0, 0, 280, 25}, nullptr, {}, alLeft},
        {frxField<&F::AlignTB>, "AlignTB", dockTop, {890, 27, 280, 27}, "Paleta zarovnání", {}, {}, false},
        {frxField<&F::AlignTB1>, "AlignTB1", frxField<&F::AlignTB>, {0, 0, 270, 25}, nullptr, {}, alLeft},
        {frxField<&F::ExtraToolsTB>, "ExtraToolsTB", dockTop, {890, 27, 40, 27}, "Nástroje", {}, {}, false},
        {frxField<&F::ExtraToolsTB1>, "ExtraToolsTB1", frxField<&F::ExtraToolsTB>, {0, 0, 30, 25}, nullptr, {}, alLeft},
        {frxField<&F::StatusBar>, "StatusBar", form, {}, nullptr, {}, alBottom},
        {frxField<&F::DockBottom>, "DockBottom", form, {0, 0, 1000, 0}, "", {}, alBottom},
        {frxField<&F::LeftDockSite1>, "LeftDockSite1", form, {0, 0, 0, 600}, "", {}, alLeft},
        {objects, "ObjectsTB1", form, {0, 0, 31, 600}, nullptr, {}, alLeft},
        {frxToolButton<&F::ObjectSelectB, 0, tbsCheck>, "ObjectSelectB", objects},
        {frxToolButton<&F::HandToolB, 1, tbsCheck>, "HandToolB", objects},
        {frxToolButton<&F::ZoomToolB, 22, tbsCheck>, "ZoomToolB", objects},
        {frxToolButton<&F::TextToolB, 23, tbsCheck>, "TextToolB", objects},
        {frxToolButton<&F::FormatToolB, 24, tbsCheck>, "FormatToolB", objects},
        {frxToolButton<&F::ObjSep1, -1, tbsSeparator>, "ObjSep1", objects},
        {frxToolButton<&F::ObjectBandB, 25>, "ObjectBandB", objects},
        {frxField<&F::DockRight>, "DockRight", form, {0, 0, 0, 600}, "", {}, alRight},
        {tab, "Tab", form, {}, nullptr, {}, alClient},
        {frxField<&F::LeftDockSite2>, "LeftDockSite2", tab, {0, 0, 0, 500}, "", {}, alLeft},
        {frxField<&F::RightDockSite>, "RightDockSite", tab, {0, 0, 0, 500}, "", {}, alRight},
        {sbPanel, "ScrollBoxPanel", tab, {}, "", {}, alClient},
        {frxField<&F::TopRuler>, "TopRuler", sbPanel, {0, 0, 800, 20}, "", {}, alTop},
        {frxField<&F::LeftRuler>, "LeftRuler", sbPanel, {0, 20, 20, 500}, "", {}, alLeft},
        {frxField<&F::ScrollBox>, "ScrollBox", sbPanel, {}, nullptr, {}, alClient},
        {codePanel, "CodePanel", tab, {}, "", {}, alClient, false},
        {codeTB, "CodeTB", codePanel, {0, 0, 800, 27}, nullptr, {}, alTop},
        {frxField<&F::LangCB>, "LangCB", codeTB, {0, 0, 120, 21}},
        {frxToolButton<&F::OpenScriptB, dbiOpen>, "OpenScriptB", codeTB},
        {frxToolButton<&F::SaveScriptB, dbiSave>, "SaveScriptB", codeTB},
        {frxToolButton<&F::RunScriptB, dbiRunScript>, "RunScriptB", codeTB},
        {frxToolButton<&F::StepScriptB, dbiStepScript>, "StepScriptB", codeTB},
        {frxToolButton<&F::StopScriptB, dbiStopScript>, "StopScriptB", codeTB},
        {frxToolButton<&F::EvaluateB, -1>, "EvaluateB", codeTB},
    };
    // The rows are built into the fields they name. Everything below reads those fields, so this
    // has to come first.
    frxBuildRows(loader, *this, rows);

    MainMenu = loader.Add<TMainMenu>("MainMenu");
    PagePopup = loader.Add<TPopupMenu>("PagePopup");
    TabPopup = loader.Add<TPopupMenu>("TabPopup");
    BandsPopup = loader.Add<TPopupMenu>("BandsPopup");
    RotationPopup = loader.Add<TPopupMenu>("RotationPopup");
    ObjectsPopup = loader.Add<TPopupMenu>("ObjectsPopup");
    DMPPopup = loader.Add<TPopupMenu>("DMPPopup");
    ActionList = loader.Add<TActionList>("ActionList");
    OpenDialog = loader.Add<TOpenDialog>("OpenDialog");
    SaveDialog = loader.Add<TSaveDialog>("SaveDialog");
    OpenScriptDialog = loader.Add<TOpenDialog>("OpenScriptDialog");
    SaveScriptDialog = loader.Add<TSaveDialog>("SaveScriptDialog");
    Timer = loader.Add<TTimer>("Timer");
    // The actions come before the menus and tool bars because both take the action fields, such as
    // NewItemCmd and CutCmd, as their commands. The tool bars also need the button bars made by
    // the rows above as their parents.
    SetupActions();
    BuildMenus();
    BuildToolBars();

    for (TPanel* p : {ScrollBoxPanel, CodePanel}) p->SetBevelOuter(bvNone);
    // A dock row of 27 pixels matches the 27-pixel height the rows give each bar.
    for (TfrxDock* d : {DockTop, DockBottom, DockRight}) d->RowSize = 27;
    // The bars with combo boxes keep to horizontal docks.
    for (TfrxToolBar* b : {StandardTB, TextTB, FrameTB}) b->Orientation = toHorzOnly;
    for (TPanel* ruler : {TopRuler, LeftRuler}) ruler->SetColor(clBtnFace);
    for (TToolBar* bar : {StandardTB1, TextTB1, FrameTB1, AlignTB1, ExtraToolsTB1, CodeTB}) {
        bar->SetFlat(true);
        // Buttons 23 pixels high fit inside the 25-pixel button bars.
        bar->SetButtonHeight(23);
    }
    ObjectsTB1->SetButtonWidth(29);
    ObjectsTB1->SetButtonHeight(29);
    ObjectsTB1->SetFlat(true);
    // Grouped check buttons keep only one tool down at a time. The selection tool starts down.
    for (TToolButton* b : {ObjectSelectB, HandToolB, ZoomToolB, TextToolB, FormatToolB}) b->SetGrouped(true);
    ObjectSelectB->SetDown(true);
    ObjectBandB->SetDropdownMenu(BandsPopup);
    ScrollBox->SetColor(clGray);
    ScrollBox->SetBorderStyle(bsNone);
    // Panel 0 is 75 pixels wide and panel 2 takes the status text from UpdateStatusText. A press
    // at x = 60 falls in panel 0, so a double click there cycles the units; a press at x = 100
    // does not.
    StatusBar->GetPanels()->Add()->SetWidth(75);
    StatusBar->GetPanels()->Add()->SetWidth(230);
    StatusBar->GetPanels()->Add()->SetWidth(50);
    OpenDialog->SetFilter(frxGetResources()->Get("dsRepFilter"));
    SaveDialog->SetOptions({ofOverwritePrompt, ofHideReadOnly, ofEnableSizing});
    // Once a second, while the timer runs, the paste command is brought in line with the
    // clipboard.
    Timer->SetInterval(1000);
    Timer->SetEnabled(false);
    Timer->OnTimer = [this](TObject*) { UpdatePasteState(); };
    StatusBar->OnDrawPanel = [this](TCanvas* c, const TRect& r) { DrawStatusPanel(c, r); };
    StatusBar->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int) {
        FStatusPressInUnits = x < StatusBar->GetPanels()->Items(0)->GetWidth();
    };
    StatusBar->OnDblClick = [this](TObject*) {
        if (FStatusPressInUnits) CycleUnits();
    };
    // The wheel over the page moves it 16 pixels a notch.
    ScrollBox->OnMouseWheel = [this](TObject*, TShiftState, int delta, TPoint, bool& handled) {
        TControlScrollBar* bar = ScrollBox->GetVertScrollBar();
        // The delta is divided by 120 before it is multiplied, in integers. A delta of 120 moves
        // the page 16 pixels up, -240 moves it 32 down, and 60 moves nothing.
        bar->SetPosition(bar->GetPosition() - delta / 120 * 16);
        handled = true;
    };
    ScaleCB->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
        if (key == VK_RETURN) ScaleCBClick();
    };
    SetMenu(MainMenu);

    ConnectTabRow();
    OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) { FormKeyDown(key, shift); };
    OnKeyUp = [this](TObject*, WORD& key, TShiftState shift) { FormKeyUp(key, shift); };
    // Closing only marks the window as closed; the close action is left as it is.
    OnClose = [this](TObject*, TCloseAction&) { IsClosed = true; };
    loader.Finish();
    // ArrangeDocks runs last, when every button is on its bar, because it sizes the bars from
    // their buttons.
    ArrangeDocks();
}

// The tab row: changing pages, moving a tab by dragging it, and its menu on the right button.
void TfrxDesignerForm::ConnectTabRow() {
    Tab->OnChanging = [this](TObject*, bool& allow) { TabChanging(allow); };
    Tab->OnChange = [this](TObject*) { TabChange(); };
    // A press on the tab row arms a tab move; moving past the drag threshold while armed
    // drags the tab, and the release over another tab moves the current page there. A plain
    // click only selects. The right button opens the tab menu once, on its release.
    Tab->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
        // Only the left button arms a move. Every press also clears an earlier drag and records
        // where it began.
        FTabDragArmed = b == mbLeft;
        FTabDragging = false;
        FTabDragStart = {x, y};
    };
    Tab->OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
        // The threshold is five pixels on either axis. From a press at (10, 4), a move to (14, 4)
        // still counts as a click, and a move to (15, 4) starts the drag.
        constexpr int kDragThreshold = 5;
        if (FTabDragArmed &&
            (std::abs(x - FTabDragStart.X) >= kDragThreshold || std::abs(y - FTabDragStart.Y) >= kDragThreshold))
            FTabDragging = true;
    };
    Tab->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
        if (b == mbRight) {
            // Popup takes screen coordinates, so the point on the tab row is converted first.
            const TPoint p = Tab->ClientToScreen({x, y});
            TabPopup->Popup(p.X, p.Y);
            return;
        }
        // Both flags are cleared before anything moves, so the next press starts fresh whether or
        // not a tab was dropped.
        const bool drop = FTabDragging;
        FTabDragArmed = FTabDragging = false;
        if (!drop) return;
        // Only a release over a tab with an index of 0 or more that is not the current one moves
        // the current page; anywhere else the order stays as it was.
        const int target = Tab->IndexOfTabAt(x, y);
        if (target >= 0 && target != Tab->GetTabIndex()) MoveCurrentTab(target);
    };
}

// One button on the extra tools bar for every wizard registered for the tool bar.
void TfrxDesignerForm::AddWizardButtons() {
    TfrxWizardCollection* wizards = frxWizards();
    for (int i = 0; i < wizards->Count(); ++i) {
        TfrxWizardItem* entry = wizards->GetItem(i);
        // Wizards that are not meant for the tool bar get no button.
        if (!entry->IsToolbarWizard) continue;
        // A short-lived instance of the wizard class supplies the description. The unique_ptr owns
        // it and frees it at the end of the turn. A class whose instance is not a TfrxCustomWizard
        // gets no button.
        std::unique_ptr<TComponent> probe(entry->WizardClass->CreateComponent(nullptr));
        auto* wizard = dynamic_cast<TfrxCustomWizard*>(probe.get());
        if (!wizard) continue;
        auto* button = new TToolButton(this);
        // The tag holds the wizard's place in the collection.
        button->SetTag(i);
        // A wizard's bitmap is added to the shared image list only while its entry still has -1.
        // The index, taken as the list's last after the add, is stored in the entry, so a later
        // window reuses the same image.
        if (entry->Bitmap && entry->ImageIndex == -1) {
            TImageList* images = frxGetResources()->GetButtonImages();
            frxGetResources()->AddButtonImages(entry->Bitmap, false);
            entry->ImageIndex = images->Count() - 1;
        }
        button->SetImageIndex(entry->ImageIndex);
        button->SetHint(wizard->GetDescription());
        button->SetBounds(1000, 0, 22, 22);
        button->SetParent(ExtraToolsTB1);
        // The click looks the wizard up again by its index and does nothing when the collection
        // has fewer entries by then.
        button->OnClick = [this, i](TObject*) {
            if (i < frxWizards()->Count()) frxRunWizard(this, frxWizards()->GetItem(i));
        };
    }
    // The bar is set to 27 by 27 before AdjustBounds fits it to the buttons just added.
    ExtraToolsTB->SetWidth(27);
    ExtraToolsTB->SetHeight(27);
    ExtraToolsTB->AdjustBounds();
}

void TfrxDesignerForm::ArrangeDocks() {
    // The bars take the length of their buttons once these are laid out; the second row's bars
    // stand side by side.
    for (TfrxToolBar* bar : {StandardTB, TextTB, FrameTB, AlignTB, ExtraToolsTB}) bar->AdjustBounds();
    // The lefts are recomputed from the widths AdjustBounds has just set. With the table's sizes,
    // TextTB at 0 and 600 wide puts FrameTB at 600, and FrameTB 290 wide puts AlignTB at 890.
    FrameTB->SetLeft(TextTB->GetLeft() + TextTB->GetWidth());
    AlignTB->SetLeft(FrameTB->GetLeft() + FrameTB->GetWidth());
    ExtraToolsTB->SetLeft(AlignTB->GetLeft() + AlignTB->GetWidth());
    for (TfrxDock* d : {DockTop, DockBottom, DockRight}) d->AdjustBounds();
}

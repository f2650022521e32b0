// The designer's settings in the report library's settings store: read once while the window
// is created, written when it is destroyed, and reset to the built-in layout on request.

#include <cmath>
#include <memory>
#include <vector>

#include "platform/classes/StringList.h"
#include "platform/classes/Streams.h"
#include "platform/gui/ComCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "platform/settings/IniFiles.h"
#include "report/core/frxComponentLookup.h"
#include "report/core/frxReport.h"
#include "report/core/frxStreamText.h"
#include "report/core/frxText.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxSyntaxMemo.h"
#include "report/designer/frxDataTree.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxInsp.h"
#include "report/designer/frxReportTree.h"

namespace {
constexpr const char* kForm = "Form.TfrxDesignerForm";
constexpr const char* kInspector = "Form.TfrxObjectInspector";

// The first layout: the inspector and the report tree on the left, the data tree on the
// right, the window maximized, the alignment and wizard bars hidden. The left site is 230
// pixels wide and the right one 180, so that in a window of 1366 × 768 the inspector shows
// its names, its values and its scroll bar, and the data tree its three tabs.
constexpr const char* kBuiltInLayout =
    "[Form.TfrxObjectInspector];Width=230;SplitPos=110;Split1Pos=65;Dock=LeftDockSite2;[Form.TfrxDesignerForm];"
    "EditAfterInsert=1;Maximized=1;[Form.TfrxDataTreeForm];Width=180;Dock=RightDockSite;[Form.TfrxReportTreeForm];"
    "Width=230;Dock=LeftDockSite2;[ToolBar.AlignTB];Visible=0;[ToolBar.ExtraToolsTB];Visible=0;[Dock.LeftDockSite2];"
    "Data="
    "0000040000000000480200000000000001E600000000000000010000000073000000110000006672785265706F727454726565466F726D01"
    "0000000048020000120000006672784F626A656374496E73706563746F72FFFFFFFF;[Dock.RightDockSite];Data="
    "000004000000000000000000000000000000000000000000000100000000000000000F0000006672784461746154726565466F726DFFFFFF"
    "FF";

// The layout's parts in the order they are stored and restored: windows, tool bars, docks.
std::vector<TCustomForm*> ToolWindows(TfrxDesignerForm* d) {
    return {d->ObjectInspector, d->DataTreeForm, d->ReportTreeForm};
}
std::vector<TfrxToolBar*> ToolBars(TfrxDesignerForm* d) {
    return {d->StandardTB, d->TextTB, d->FrameTB, d->AlignTB, d->ExtraToolsTB};
}
std::vector<TfrxDockSite*> DockSites(TfrxDesignerForm* d) {
    return {d->LeftDockSite1, d->LeftDockSite2, d->RightDockSite};
}

// Reads every place the layout names without changing anything: a dock or site of the wrong
// kind, or a dock tree that is no layout, raises here, before a window has moved.
void CheckLayout(TfrxDesignerForm* d, TCustomIniFile* ini) {
    // The designer window itself docks nowhere (least of all into a site of its own).
    if (!ini->ReadString(kForm, "Dock", "").empty()) throw EReadError("Okno návrháře nelze ukotvit.");
    for (TCustomForm* f : ToolWindows(d)) {
        const std::string name = ini->ReadString("Form." + f->ClassName(), "Dock", "");
        if (name.empty()) continue;
        TComponent* c = frxFindComponent(f->GetOwner(), name);
        if (c && !dynamic_cast<TDockPanel*>(c)) throw EInvalidCast("Prvek " + name + " není místo pro okna.");
    }
    for (TfrxToolBar* b : ToolBars(d)) {
        const std::string name = ini->ReadString("ToolBar." + b->GetName(), "Dock", "");
        TComponent* c = name.empty() ? nullptr : d->FindComponent(name);
        if (c && !dynamic_cast<TfrxDock*>(c)) throw EInvalidCast("Prvek " + name + " není dok panelů nástrojů.");
    }
    for (TfrxDockSite* site : DockSites(d)) {
        const std::string hex = ini->ReadString("Dock." + site->GetName(), "Data", "");
        if (hex.empty()) continue;
        if (hex.size() % 2 != 0 || hex.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
            throw EReadError("Poškozené rozvržení doku " + site->GetName() + ".");
        TMemoryStream stream;
        frxHexToStream(hex, &stream);
        stream.SetPosition(0);
        ReadDockTreeImage(&stream);
    }
}

// places: the window, its tool windows and tool bars take their stored places (not when the
// defaults are restored from the options dialog: they then stay where they are, and only the
// dock sites are laid out anew). The store says the window is hidden first, so that restoring
// its place does not show it before its caller does.
void RestoreLayout(TfrxDesignerForm* d, TCustomIniFile* ini, bool places) {
    if (places) {
        ini->WriteBool(kForm, "Visible", false);
        frxRestoreFormPosition(ini, d);
        for (TCustomForm* f : ToolWindows(d)) frxRestoreFormPosition(ini, f);
        for (TfrxToolBar* b : ToolBars(d)) frxRestoreToolbarPosition(ini, b);
    }
    for (TfrxDockSite* site : DockSites(d)) frxRestoreDock(ini, site);
    for (TfrxDock* dock : {d->DockTop, d->DockBottom, d->DockRight}) dock->AdjustBounds();
    // A tool window that docks nowhere floats in a window of ours, which can dock it again.
    for (TCustomForm* f : ToolWindows(d))
        if (!HostDockSite(f) && !FloatHost(f)) ManualFloat(f, Bounds(f->GetLeft(), f->GetTop(), 0, 0));
}

void SaveLayout(TfrxDesignerForm* d, TCustomIniFile* ini) {
    frxSaveFormPosition(ini, d);
    for (TCustomForm* f : ToolWindows(d)) frxSaveFormPosition(ini, f);
    for (TfrxToolBar* b : ToolBars(d)) frxSaveToolbarPosition(ini, b);
    for (TfrxDockSite* site : DockSites(d)) frxSaveDock(ini, site);
}

// A float read with either decimal separator. Sound: a text that is no number ("nan", "abc",
// "inf"), or one outside [low, high], falls back to def: a damaged settings file must not keep
// the designer from opening.
double ReadFloatAny(
    TCustomIniFile* ini, const char* section, const char* key, double def, double low = -1e9, double high = 1e9) {
    const std::string text = ini->ReadString(section, key, "");
    if (text.empty()) return def;
    double v = 0;
    try {
        v = frxStrToFloat(text);
    } catch (const EConvertError&) {
        // Recovers a stored text that is no number: the default stands.
        return def;
    }
    return std::isfinite(v) && v >= low && v <= high ? v : def;
}

// An integer in [low, high]; anything else (no number, out of range) is def.
int ReadIntIn(TCustomIniFile* ini, const char* section, const char* key, int def, int low, int high) {
    const int v = ini->ReadInteger(section, key, def);
    return v >= low && v <= high ? v : def;
}

// Sound: a stored grid step of 0 or below would make the grid endless; it reads as the default.
double GridStep(TCustomIniFile* ini, const char* key, double def) {
    const double v = ReadFloatAny(ini, kForm, key, def);
    return v > 0 ? v : def;
}
}  // namespace

std::unique_ptr<TCustomIniFile> frxBuiltInDesignerLayout() {
    auto ini = std::make_unique<TMemIniFile>("");
    TStringList lines;
    frxSplitToList(kBuiltInLayout, &lines, ';');
    std::string section;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line = lines.Get(i);
        if (!line.empty() && line.front() == '[' && line.back() == ']') section = line.substr(1, line.size() - 2);
        else if (const size_t eq = line.find('='); eq != std::string::npos)
            ini->WriteString(section, line.substr(0, eq), line.substr(eq + 1));
    }
    return ini;
}

void TfrxDesignerForm::ReadSettings(TCustomIniFile* ini) {
    InspectorSplitPos = ReadIntIn(ini, kInspector, "SplitPos", -1, -1, 4000);
    InspectorSplit1Pos = ReadIntIn(ini, kInspector, "Split1Pos", 65, 0, 4000);
    SetScale(ReadFloatAny(ini, kForm, "Scale", 0.75, 0.01, 20));
    SetShowGrid(ini->ReadBool(kForm, "ShowGrid", true));
    SetGridAlign(ini->ReadBool(kForm, "GridAlign", true));
    SetShowRulers(ini->ReadBool(kForm, "ShowRulers", true));
    SetShowGuides(ini->ReadBool(kForm, "ShowGuides", true));
    GridSize1 = GridStep(ini, "Grid1", 0.1);
    GridSize2 = GridStep(ini, "Grid2", 0.1);
    GridSize3 = GridStep(ini, "Grid3", 4);
    GridSize4 = GridStep(ini, "Grid4", 4);
    SetUnits(ReadIntIn(ini, kForm, "Units", 0, 0, 3));
    ReportUnits = Units;
    ScriptFontName = ini->ReadString(kForm, "ScriptFontName", "Courier New");
    ScriptFontSize = ReadIntIn(ini, kForm, "ScriptFontSize", 10, 1, 200);
    MemoFontName = ini->ReadString(kForm, "MemoFontName", "Arial");
    MemoFontSize = ReadIntIn(ini, kForm, "MemoFontSize", 10, 1, 200);
    UseObjectFont = ini->ReadBool(kForm, "UseObjectFont", true);
    SetWorkspaceColor(TColor(ini->ReadInteger(kForm, "WorkspaceColor", int32_t(clWindow))));
    SetToolsColor(TColor(ini->ReadInteger(kForm, "ToolsColor", int32_t(clWindow))));
    Workspace->GridLCD = ini->ReadBool(kForm, "GridLCD", false);
    EditAfterInsert = ini->ReadBool(kForm, "EditAfterInsert", false);
    // Sound: the menu keeps eight recent files; a longer stored list is cut to its newest eight.
    RecentFiles()->SetCommaText(ini->ReadString(kForm, "RecentFiles", ""));
    while (RecentFiles()->Count() > 8) RecentFiles()->Delete(0);
    Workspace->FreeBands = ini->ReadBool(kForm, "FreeBands", false);
    Workspace->BandsGap = ReadIntIn(ini, kForm, "BandsGap", 4, 0, 1000);
    Workspace->SetShowBandCaptions(ini->ReadBool(kForm, "ShowBandCaptions", true));
    DropFields = ini->ReadBool(kForm, "DropFields", true);
    ApplyStoredSettings();
}

// What the stored values change in the window's parts: the code editor's font, the
// inspector's name column and hint panel (the tool windows' colour goes with SetToolsColor).
void TfrxDesignerForm::ApplyStoredSettings() {
    TFont* font = CodeWindow->GetFont();
    font->SetName(ScriptFontName);
    font->SetSize(ScriptFontSize);
    if (InspectorSplitPos >= 0) ObjectInspector->SetSplitterPos(InspectorSplitPos);
    ObjectInspector->SetHintPanelHeight(InspectorSplit1Pos);
}

void TfrxDesignerForm::LoadSettings(bool useDefault) {
    std::unique_ptr<TCustomIniFile> ini(Report->GetIniFile());
    if (useDefault || ini->ReadString(kForm, "Scale", "").empty()) ini = frxBuiltInDesignerLayout();
    try {
        ReadSettings(ini.get());
    } catch (const EConvertError&) {
        // A stored value that is no number: the built-in layout instead, once.
        ini = frxBuiltInDesignerLayout();
        ReadSettings(ini.get());
    }
    // The places of the window, its tool windows and tool bars, and the dock trees. A stored
    // layout that names the wrong kind of component or holds a damaged dock tree is refused as
    // a whole before anything moves, and the built-in layout applies instead.
    try {
        CheckLayout(this, ini.get());
        RestoreLayout(this, ini.get(), !useDefault);
    } catch (const Exception&) {
        // Recovers a damaged stored layout; the built-in one is known to be sound.
        std::unique_ptr<TCustomIniFile> builtIn = frxBuiltInDesignerLayout();
        RestoreLayout(this, builtIn.get(), !useDefault);
    }
    RebuildRecentMenu();
}

void TfrxDesignerForm::SaveSettings() {
    if (IsPreviewDesigner) return;
    std::unique_ptr<TCustomIniFile> ini(Report->GetIniFile());
    // The inspector's own state: the user may have moved its column line and hint panel.
    InspectorSplitPos = ObjectInspector->GetSplitterPos();
    InspectorSplit1Pos = ObjectInspector->GetHintPanelHeight();
    ScriptFontName = CodeWindow->GetFont()->GetName();
    ScriptFontSize = CodeWindow->GetFont()->GetSize();
    if (InspectorSplitPos >= 0) ini->WriteInteger(kInspector, "SplitPos", InspectorSplitPos);
    ini->WriteInteger(kInspector, "Split1Pos", InspectorSplit1Pos);
    ini->WriteFloat(kForm, "Scale", Scale);
    ini->WriteBool(kForm, "ShowGrid", ShowGrid);
    ini->WriteBool(kForm, "GridAlign", GridAlign);
    ini->WriteBool(kForm, "ShowRulers", ShowRulers);
    ini->WriteBool(kForm, "ShowGuides", ShowGuides);
    ini->WriteFloat(kForm, "Grid1", GridSize1);
    ini->WriteFloat(kForm, "Grid2", GridSize2);
    ini->WriteFloat(kForm, "Grid3", GridSize3);
    ini->WriteFloat(kForm, "Grid4", GridSize4);
    Units = ReportUnits;
    ini->WriteInteger(kForm, "Units", ReportUnits);
    ini->WriteString(kForm, "ScriptFontName", ScriptFontName);
    ini->WriteInteger(kForm, "ScriptFontSize", ScriptFontSize);
    ini->WriteString(kForm, "MemoFontName", MemoFontName);
    ini->WriteInteger(kForm, "MemoFontSize", MemoFontSize);
    ini->WriteBool(kForm, "UseObjectFont", UseObjectFont);
    ini->WriteInteger(kForm, "WorkspaceColor", int32_t(WorkspaceColor));
    ini->WriteInteger(kForm, "ToolsColor", int32_t(ToolsColor));
    ini->WriteBool(kForm, "GridLCD", Workspace->GridLCD);
    ini->WriteBool(kForm, "EditAfterInsert", EditAfterInsert);
    ini->WriteBool(kForm, "LocalizedOI", false);
    ini->WriteString(kForm, "RecentFiles", RecentFiles()->CommaText());
    ini->WriteBool(kForm, "FreeBands", Workspace->FreeBands);
    ini->WriteInteger(kForm, "BandsGap", Workspace->BandsGap);
    ini->WriteBool(kForm, "ShowBandCaptions", Workspace->GetShowBandCaptions());
    ini->WriteBool(kForm, "DropFields", DropFields);
    SaveLayout(this, ini.get());
    ini->UpdateFile();
}

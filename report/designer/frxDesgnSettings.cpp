// The designer's settings in the report library's settings store: read once while the window
// is created, written when it is destroyed, and reset to the built-in layout on request.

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
#include "report/designer/frxDataTree.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxInsp.h"
#include "report/designer/frxReportTree.h"

namespace {
constexpr const char* kForm = "Form.TfrxDesignerForm";
constexpr const char* kInspector = "Form.TfrxObjectInspector";

// The first layout: the inspector and the report tree on the left, the data tree on the
// right, the window maximized, the alignment and wizard bars hidden.
constexpr const char* kBuiltInLayout =
    "[Form.TfrxObjectInspector];Width=159;SplitPos=75;Split1Pos=65;Dock=LeftDockSite2;[Form.TfrxDesignerForm];"
    "EditAfterInsert=1;Maximized=1;[Form.TfrxDataTreeForm];Width=143;Dock=RightDockSite;[Form.TfrxReportTreeForm];"
    "Width=159;Dock=LeftDockSite2;[ToolBar.AlignTB];Visible=0;[ToolBar.ExtraToolsTB];Visible=0;[Dock.LeftDockSite2];"
    "Data="
    "00000400000000004802000000000000019F00000000000000010000000073000000110000006672785265706F727454726565466F726D01"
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

// A float read with either decimal separator; a text that is no number falls back to def.
double ReadFloatAny(TCustomIniFile* ini, const char* section, const char* key, double def) {
    const std::string text = ini->ReadString(section, key, "");
    if (text.empty()) return def;
    return frxStrToFloat(text);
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
    InspectorSplitPos = ini->ReadInteger(kInspector, "SplitPos", -1);
    InspectorSplit1Pos = ini->ReadInteger(kInspector, "Split1Pos", 65);
    SetScale(ReadFloatAny(ini, kForm, "Scale", 0.75));
    SetShowGrid(ini->ReadBool(kForm, "ShowGrid", true));
    SetGridAlign(ini->ReadBool(kForm, "GridAlign", true));
    SetShowRulers(ini->ReadBool(kForm, "ShowRulers", true));
    SetShowGuides(ini->ReadBool(kForm, "ShowGuides", true));
    GridSize1 = GridStep(ini, "Grid1", 0.1);
    GridSize2 = GridStep(ini, "Grid2", 0.1);
    GridSize3 = GridStep(ini, "Grid3", 4);
    GridSize4 = GridStep(ini, "Grid4", 4);
    SetUnits(ini->ReadInteger(kForm, "Units", 0));
    ReportUnits = Units;
    ScriptFontName = ini->ReadString(kForm, "ScriptFontName", "Courier New");
    ScriptFontSize = ini->ReadInteger(kForm, "ScriptFontSize", 10);
    MemoFontName = ini->ReadString(kForm, "MemoFontName", "Arial");
    MemoFontSize = ini->ReadInteger(kForm, "MemoFontSize", 10);
    UseObjectFont = ini->ReadBool(kForm, "UseObjectFont", true);
    SetWorkspaceColor(TColor(ini->ReadInteger(kForm, "WorkspaceColor", int32_t(clWindow))));
    SetToolsColor(TColor(ini->ReadInteger(kForm, "ToolsColor", int32_t(clWindow))));
    Workspace->GridLCD = ini->ReadBool(kForm, "GridLCD", false);
    EditAfterInsert = ini->ReadBool(kForm, "EditAfterInsert", false);
    RecentFiles()->SetCommaText(ini->ReadString(kForm, "RecentFiles", ""));
    Workspace->FreeBands = ini->ReadBool(kForm, "FreeBands", false);
    Workspace->BandsGap = ini->ReadInteger(kForm, "BandsGap", 4);
    Workspace->SetShowBandCaptions(ini->ReadBool(kForm, "ShowBandCaptions", true));
    DropFields = ini->ReadBool(kForm, "DropFields", true);
}

void TfrxDesignerForm::LoadSettings(bool useDefault) {
    std::unique_ptr<TCustomIniFile> ini(Report->GetIniFile());
    if (useDefault || ReadFloatAny(ini.get(), kForm, "Scale", 0) == 0) ini = frxBuiltInDesignerLayout();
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

/*
 * Registers the report library's classes, enumerations, constants and functions in the script
 * engine's global unit, so that report scripts can reach datasets, components, views, bands,
 * pages, the report, its engine and its outline. TfrxReportRTTI's constructor runs the Register*
 * steps in a fixed order, with every added item stamped as its own, and its destructor removes
 * exactly those items. frxStartReportRTTI and frxStopReportRTTI keep at most one such instance in
 * gReportRTTI. Each binding is a lambda that unpacks TfsParams and calls the native member. Calls
 * that would clear, load, re-parent or re-show a report pass through CheckNotRunning first, and
 * script-given file names go through the confined file helpers.
 */
#include "report/core/frxReportBindings.h"

#include <cassert>
#include <cmath>

#include "platform/classes/List.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Streams.h"
#include "platform/classes/StringList.h"
#include "platform/gui/Controls.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxBands.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxDialog.h"
#include "report/core/frxDialogPage.h"
#include "report/core/frxEngine.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxView.h"
#include "report/core/frxOptions.h"
#include "report/core/frxPage.h"
#include "report/core/frxPlugins.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxOutline.h"
#include "report/core/frxReport.h"
#include "report/core/frxVariables.h"
#include "script/FileAccess.h"
#include "script/ClassBindings.h"
#include "script/MemberCalls.h"

namespace {

// What a script may not do while its report runs.
constexpr const char* SCallWhileRunning = "Během běhu sestavy nelze volat %s";

// The one live binding set. It is null until frxStartReportRTTI runs and again after
// frxStopReportRTTI.
TfrxReportRTTI* gReportRTTI = nullptr;

// Wraps a native object pointer as the script's object value, so a getter can hand a component,
// list or dataset back to the script.
Variant Handle(const TObject* obj) { return Variant(fsObjectToVariant(obj)); }

// Reads parameter i as text, giving an empty string when the script passed fewer parameters.
// Bindings that must have an argument use p.at instead, which throws std::out_of_range.
std::string Param(const TfsParams& p, size_t i) { return i < p.size() ? VarToStr(p[i]) : std::string(); }

// Clearing, loading or re-parenting objects while the engine walks them would leave it holding
// freed objects, and showing or loading the report again would re-enter its run. The sound
// behaviour refuses such calls during a run instead of letting the script pull the tree away.
void CheckNotRunning(const TfrxReport* report, const char* member) {
    // A null report, or a report without an engine, never counts as running. Only the engine's
    // Running flag refuses the call. The member name fills the %s of the message.
    if (report && report->Engine() && report->Engine()->Running)
        throw Exception(Format(SCallWhileRunning, {Variant(member)}));
}

// The prepared pages an engine writes: its own during a run, else its report's.
TfrxPreviewPages* EnginePages(TfrxCustomEngine* e) {
    // The engine's own pages are preferred; the report's are the fallback. When neither exists, or
    // the pages are not a TfrxPreviewPages, the result is null, and both anchor bindings check for
    // that.
    TfrxCustomPreviewPages* pages = e->PreviewPages ? e->PreviewPages : e->Report ? e->Report->PreviewPages() : nullptr;
    return dynamic_cast<TfrxPreviewPages*>(pages);
}

// A view class built in its own unit: bound when its class is registered, skipped otherwise.
struct NamedClass {
    // Script-visible class name, looked up with GetClass at registration time.
    const char* Name;
    // Name of the script class this one derives from in the script's class tree.
    const char* Ancestor;
};
// Each ancestor appears ahead of its descendants (TfrxView before TfrxShapeView, TfrxStretcheable
// before TfrxCustomMemoView). TfrxView's own ancestor is added just before the loop that walks
// this table.
const NamedClass kViewClasses[] = {
    {"TfrxView", "TfrxReportComponent"},
    {"TfrxShapeView", "TfrxView"},
    {"TfrxStretcheable", "TfrxView"},
    {"TfrxHighlight", "TPersistent"},
    {"TfrxFormat", "TPersistent"},
    {"TfrxCustomMemoView", "TfrxStretcheable"},
    {"TfrxMemoView", "TfrxCustomMemoView"},
    {"TfrxSysMemoView", "TfrxCustomMemoView"},
    {"TfrxDMPMemoView", "TfrxCustomMemoView"},
    {"TfrxCustomLineView", "TfrxStretcheable"},
    {"TfrxLineView", "TfrxCustomLineView"},
    {"TfrxDMPLineView", "TfrxCustomLineView"},
    {"TfrxPictureView", "TfrxView"},
    {"TfrxSubreport", "TfrxView"},
};

// Values the script sees under fixed names. Each whole-unit constant is ten times its tenth-unit
// one: fr1cm is 10 × fr01cm and fr1in is 10 × fr01in.
void RegisterEnums(TfsScript* g) {
    g->AddConst("fr01cm", "Extended", Variant(3.77953));
    g->AddConst("fr1cm", "Extended", Variant(37.7953));
    g->AddConst("fr01in", "Extended", Variant(9.6));
    g->AddConst("fr1in", "Extended", Variant(96.0));
    g->AddConst("fr1CharX", "Extended", Variant(9.6));
    g->AddConst("fr1CharY", "Extended", Variant(17.0));
    g->AddConst("clTransparent", "Integer", Variant(int32_t(0x1FFFFFFF)));
    g->AddConst("crHand", "Integer", Variant(int32_t(50)));
    g->AddConst("crZoom", "Integer", Variant(int32_t(51)));
    g->AddConst("crFormat", "Integer", Variant(int32_t(52)));

    // AddEnum gives names consecutive values in the order written, so each list must match the
    // native enumeration's order.
    g->AddEnum("TfrxStretchMode", "smDontStretch, smActualHeight, smMaxHeight");
    g->AddEnum("TfrxShiftMode", "smDontShift, smAlways, smWhenOverlapped");
    g->AddEnum("TfrxDuplexMode", "dmNone, dmVertical, dmHorizontal, dmSimplex");
    g->AddEnum("TfrxAlign", "baNone, baLeft, baRight, baCenter, baWidth, baBottom");
    g->AddEnum("TfrxFrameStyle", "fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble");
    g->AddEnum("TfrxHAlign", "haLeft, haRight, haCenter, haBlock");
    g->AddEnum("TfrxVAlign", "vaTop, vaBottom, vaCenter");
    g->AddEnum("TfrxZoomMode", "zmDefault, zmWholePage, zmPageWidth, zmManyPages");
    g->AddEnum("TfrxPrintPages", "ppAll, ppOdd, ppEven");
    g->AddEnum("TfrxRangeBegin", "rbFirst, rbCurrent");
    g->AddEnum("TfrxRangeEnd", "reLast, reCurrent, reCount");
    g->AddEnum("TfrxFieldType", "fftNumeric, fftString, fftBoolean");
    g->AddEnum("TfrxFormatKind", "fkText, fkNumeric, fkDateTime, fkBoolean");
    // The report's own shape kinds, so that a script's skDiagonal1 draws a diagonal and not the
    // diamond that sits at 4 in the report's type (a shorter list would shift every later kind).
    g->AddEnum("TfrxShapeKind",
        "skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1, "
        "skDiagonal2");

    // Sets take one bit per name in list order: ftLeft is the first bit and ftBottom the fourth.
    g->AddEnumSet("TfrxFrameTypes", "ftLeft, ftRight, ftTop, ftBottom");
    g->AddEnumSet("TfrxRestrictions", "rfDontModify, rfDontSize, rfDontMove, rfDontDelete");
    g->AddEnumSet("TfrxDMPFontStyles",
        "fsxBold, fsxItalic, fsxUnderline, fsxSuperScript, fsxSubScript, fsxCondensed, fsxWide, fsx12cpi, fsx15cpi");
    // The report's own preview buttons, with their bits, so that a script's set means the
    // buttons it names. pbTree is the outline's button; the preview has no refresh button, so
    // pbRefresh adds nothing.
    g->AddEnumSet("TfrxPreviewButtons",
        "pbPrint, pbLoad, pbSave, pbExport, pbZoom, pbFind, pbOutline, pbPageSetup, pbTools, pbEdit, pbNavigator");
    // pbTree's bit comes from the native pbOutline enumerator, not from the script list's
    // position. A script set holding pbTree therefore shows the outline button however that
    // enumerator is numbered.
    g->AddConst("pbTree", "TfrxPreviewButtons", Variant(int32_t(1) << int(pbOutline)));
    // An empty set. Or-ing pbRefresh into a button set leaves the set as it was.
    g->AddConst("pbRefresh", "TfrxPreviewButtons", Variant(int32_t(0)));
}

// Binds the dataset navigation and field access the engine uses. Each method forwards to the
// dataset and narrows counts to 32-bit integers for the script's Integer type.
void RegisterDataSet(TfsScript* g) {
    TfsClassVariable* c = g->AddClass(TfrxDataSet::StaticClass(), "TComponent");
    // The members are added only when AddClass returns a class entry. Otherwise the class goes
    // unbound and no member is added.
    if (c) {
        c->AddMethod("procedure Open", fsMethod<TfrxDataSet>([](TfrxDataSet* d, TfsParams&) { d->Open(); }));
        c->AddMethod("procedure Close", fsMethod<TfrxDataSet>([](TfrxDataSet* d, TfsParams&) { d->Close(); }));
        c->AddMethod("procedure First", fsMethod<TfrxDataSet>([](TfrxDataSet* d, TfsParams&) { d->First(); }));
        c->AddMethod("procedure Next", fsMethod<TfrxDataSet>([](TfrxDataSet* d, TfsParams&) { d->Next(); }));
        c->AddMethod("procedure Prior", fsMethod<TfrxDataSet>([](TfrxDataSet* d, TfsParams&) { d->Prior(); }));
        c->AddMethod(
            "function Eof: Boolean", fsMethod<TfrxDataSet>([](TfrxDataSet* d, TfsParams&) { return d->Eof(); }));
        c->AddMethod("function FieldsCount: Integer",
            fsMethod<TfrxDataSet>([](TfrxDataSet* d, TfsParams&) { return int32_t(d->FieldsCount()); }));
        c->AddMethod("function HasField(const fName: String): Boolean",
            fsMethod<TfrxDataSet>([](TfrxDataSet* d, TfsParams& p) { return d->HasField(Param(p, 0)); }));
        c->AddMethod("function IsBlobField(const fName: String): Boolean",
            fsMethod<TfrxDataSet>([](TfrxDataSet* d, TfsParams& p) { return d->IsBlobField(Param(p, 0)); }));
        c->AddMethod("function RecordCount: Integer",
            fsMethod<TfrxDataSet>([](TfrxDataSet* d, TfsParams&) { return int32_t(d->RecordCount()); }));
        c->AddMethod("procedure GetFieldList(List: TStrings)", fsMethod<TfrxDataSet>([](TfrxDataSet* d, TfsParams& p) {
            // The list argument is required: p.at throws when it is missing.
            d->GetFieldList(fsObjectArg<TStrings>(p.at(0), "GetFieldList", false));
        }));
        // Read-only: no setter is given, so a script cannot move the cursor by assigning RecNo.
        c->AddProperty("RecNo", "Integer", fsGetter<TfrxDataSet>([](TfrxDataSet* d) { return int32_t(d->RecNo); }));
        c->AddIndexProperty("DisplayText", "String", "String",
            fsIndexed<TfrxDataSet>([](TfrxDataSet* d, TfsParams& p) { return d->GetDisplayText(Param(p, 0)); }), true);
        c->AddIndexProperty("DisplayWidth", "String", "Integer",
            fsIndexed<TfrxDataSet>(
                [](TfrxDataSet* d, TfsParams& p) { return int32_t(d->GetDisplayWidth(Param(p, 0))); }),
            true);
        c->AddIndexProperty("FieldType", "String", "TfrxFieldType",
            fsIndexed<TfrxDataSet>([](TfrxDataSet* d, TfsParams& p) { return int32_t(d->GetFieldType(Param(p, 0))); }),
            true);
        // Indexed by field name, so Value['Amount'] returns the current record's field value. A
        // missing index reads as an empty field name.
        c->AddIndexProperty("Value", "String", "Variant",
            fsIndexed<TfrxDataSet>([](TfrxDataSet* d, TfsParams& p) { return d->GetValue(Param(p, 0)); }), true);
    }
    // These subclasses add no members of their own and inherit the TfrxDataSet methods above
    // through their ancestor name.
    g->AddClass(TfrxUserDataSet::StaticClass(), "TfrxDataSet");
    g->AddClass(TfrxCustomDBDataSet::StaticClass(), "TfrxDataSet");
    // The database dataset of this library, so that scripts reach datasets placed on a report.
    g->AddClass(TfrxDBDataset::StaticClass(), "TfrxCustomDBDataSet");
}

// Binds the members common to every report object. If the class entry cannot be made, none of
// these members is added.
void RegisterComponent(TfsScript* g) {
    TfsClassVariable* c = g->AddClass(TfrxComponent::StaticClass(), "TComponent");
    if (!c) return;
    c->AddMethod("procedure Clear", fsMethod<TfrxComponent>([](TfrxComponent* o, TfsParams&) {
        // Clear frees the object's children. During a run the engine may still be walking them, so
        // this is refused.
        CheckNotRunning(o->GetReport(), "Clear");
        o->Clear();
    }));
    c->AddMethod("function FindObject(s: String): TfrxComponent",
        fsMethod<TfrxComponent>([](TfrxComponent* o, TfsParams& p) { return Handle(o->FindObject(Param(p, 0))); }));
    c->AddMethod(
        "procedure LoadFromStream(Stream: TStream)", fsMethod<TfrxComponent>([](TfrxComponent* o, TfsParams& p) {
            // Loading replaces the object's children, so it is refused mid-run like Clear.
            CheckNotRunning(o->GetReport(), "LoadFromStream");
            o->LoadFromStream(fsObjectArg<TStream>(p.at(0), "LoadFromStream", false));
        }));
    c->AddMethod("procedure SaveToStream(Stream: TStream; SaveChildren: Boolean = True)",
        fsMethod<TfrxComponent>([](TfrxComponent* o, TfsParams& p) {
            // SaveChildren defaults to true when the script omits it. Default values are never
            // written from a script call.
            const bool children = p.size() < 2 || p[1].AsBoolean();
            o->SaveToStream(fsObjectArg<TStream>(p.at(0), "SaveToStream", false), children, false);
        }));
    c->AddMethod("procedure SetBounds(ALeft, ATop, AWidth, AHeight: Extended)",
        fsMethod<TfrxComponent>([](TfrxComponent* o, TfsParams& p) {
            // All four bounds are required. A call with three arguments throws from p.at before
            // any bound is changed.
            o->SetBounds(p.at(0).AsDouble(), p.at(1).AsDouble(), p.at(2).AsDouble(), p.at(3).AsDouble());
        }));
    // Objects returns the direct children; AllObjects returns every descendant.
    c->AddProperty("Objects", "TList", fsGetter<TfrxComponent>([](TfrxComponent* o) { return Handle(o->Objects()); }));
    c->AddProperty(
        "AllObjects", "TList", fsGetter<TfrxComponent>([](TfrxComponent* o) { return Handle(o->GetAllObjects()); }));
    c->AddProperty("Parent", "TfrxComponent",
        fsGetter<TfrxComponent>([](TfrxComponent* o) { return Handle(o->GetParent()); }),
        fsSetter<TfrxComponent>([](TfrxComponent* o, const Variant& v) {
            // Re-parenting moves the object to another place in the tree, so it is refused while
            // the engine runs.
            CheckNotRunning(o->GetReport(), "Parent");
            o->SetParent(fsObjectArg<TfrxComponent>(v, "Parent", true));
        }));
    c->AddProperty("Page", "TfrxPage", fsGetter<TfrxComponent>([](TfrxComponent* o) { return Handle(o->GetPage()); }));
    // Absolute positions are read-only; a script moves an object through SetBounds or the position
    // properties.
    c->AddProperty("AbsLeft", "Extended", fsGetter<TfrxComponent>([](TfrxComponent* o) { return o->GetAbsLeft(); }));
    c->AddProperty("AbsTop", "Extended", fsGetter<TfrxComponent>([](TfrxComponent* o) { return o->GetAbsTop(); }));
}

// Binds components, views, bands and pages. Views whose class is not registered are skipped, and
// later FindClass checks then skip their extra members too.
void RegisterObjects(TfsScript* g) {
    g->AddClass(TfrxReportComponent::StaticClass(), "TfrxComponent");
    g->AddClass(TfrxDialogComponent::StaticClass(), "TfrxReportComponent");
    if (TfsClassVariable* c = g->AddClass(TfrxDialogControl::StaticClass(), "TfrxReportComponent"))
        c->AddMethod("procedure SetFocus", fsMethod<TfrxDialogControl>([](TfrxDialogControl* o, TfsParams&) {
            // Focus is set only when the dialog control wraps a windowed control. Any other
            // control makes the call do nothing.
            if (auto* w = dynamic_cast<TWinControl*>(o->Control())) w->SetFocus();
        }));
    g->AddClass(TfrxFrame::StaticClass(), "TPersistent");

    for (const NamedClass& v : kViewClasses)
        if (TClass cls = GetClass(v.Name)) g->AddClass(cls, v.Ancestor);
    // FindClass is null when the loop above skipped TfrxStretcheable. In that case CalcHeight is
    // not bound.
    if (TfsClassVariable* c = g->FindClass("TfrxStretcheable"))
        c->AddMethod("function CalcHeight: Extended",
            fsMethod<TfrxStretcheable>([](TfrxStretcheable* v, TfsParams&) { return v->CalcHeight(); }));
    if (TfsClassVariable* c = g->FindClass("TfrxCustomMemoView")) {
        c->AddMethod("function CalcWidth: Extended",
            fsMethod<TfrxCustomMemoView>([](TfrxCustomMemoView* m, TfsParams&) { return m->CalcWidth(); }));
        c->AddProperty("Text", "String",
            fsGetter<TfrxCustomMemoView>([](TfrxCustomMemoView* m) { return m->GetText(); }),
            fsSetter<TfrxCustomMemoView>([](TfrxCustomMemoView* m, const Variant& v) { m->SetText(VarToStr(v)); }));
        c->AddProperty("Lines", "TStrings",
            fsGetter<TfrxCustomMemoView>([](TfrxCustomMemoView* m) { return Handle(m->GetMemo()); }),
            fsSetter<TfrxCustomMemoView>([](TfrxCustomMemoView* m, const Variant& v) {
                m->GetMemo()->Assign(fsObjectArg<TStrings>(v, "Lines", false));
            }));
        // Read-only: it exposes the memo's DataValue without a setter.
        c->AddProperty(
            "Value", "Variant", fsGetter<TfrxCustomMemoView>([](TfrxCustomMemoView* m) { return m->DataValue; }));
    }
    if (TfsClassVariable* c = g->FindClass("TfrxPictureView"))
        c->AddMethod(
            "procedure LoadFromFile(filename: String)", fsMethod<TfrxPictureView>([](TfrxPictureView* v, TfsParams& p) {
                // The picture's kind is read from its bytes; the file is opened confined.
                TMemoryStream data;
                // fsOpenFile's stream lives until the end of this statement, so its bytes are
                // copied into data before the file is closed.
                data.LoadFromStream(fsOpenFile(Param(p, 0), fmOpenRead | fmShareDenyWrite).get());
                // Rewinds so that LoadFromBlob reads from the first byte, whatever position the
                // copy left behind.
                data.SetPosition(0);
                v->GetPicture()->LoadFromBlob(&data);
            }));

    // Overflow is read-only to scripts.
    if (TfsClassVariable* c = g->AddClass(TfrxBand::StaticClass(), "TfrxReportComponent"))
        c->AddProperty("Overflow", "Boolean", fsGetter<TfrxBand>([](TfrxBand* b) { return b->GetOverflow(); }));
    // The three direct data-related descendants of TfrxBand. The loop below relies on TfrxDataBand
    // being added here first.
    for (TClass cls : {TfrxDataBand::StaticClass(), TfrxHeader::StaticClass(), TfrxFooter::StaticClass()})
        g->AddClass(cls, "TfrxBand");
    // Each of these is registered under TfrxDataBand, so a script sees its members through that
    // ancestor.
    for (TClass cls : {TfrxMasterData::StaticClass(), TfrxDetailData::StaticClass(), TfrxSubdetailData::StaticClass(),
             TfrxDataBand4::StaticClass(), TfrxDataBand5::StaticClass(), TfrxDataBand6::StaticClass()})
        g->AddClass(cls, "TfrxDataBand");
    for (TClass cls : {TfrxPageHeader::StaticClass(), TfrxPageFooter::StaticClass(), TfrxColumnHeader::StaticClass(),
             TfrxColumnFooter::StaticClass(), TfrxGroupHeader::StaticClass(), TfrxGroupFooter::StaticClass(),
             TfrxReportTitle::StaticClass(), TfrxReportSummary::StaticClass(), TfrxChild::StaticClass(),
             TfrxOverlay::StaticClass()})
        g->AddClass(cls, "TfrxBand");

    g->AddClass(TfrxPage::StaticClass(), "TfrxComponent");
    // TfrxReportPage is bound only when its class is registered. TfrxDMPPage below names it as
    // ancestor.
    if (TClass cls = GetClass("TfrxReportPage")) g->AddClass(cls, "TfrxPage");
    if (TfsClassVariable* c = g->AddClass(TfrxDialogPage::StaticClass(), "TfrxPage"))
        c->AddProperty("ModalResult", "Integer",
            fsGetter<TfrxDialogPage>([](TfrxDialogPage* p) { return int32_t(p->GetModalResult()); }),
            fsSetter<TfrxDialogPage>([](TfrxDialogPage* p, const Variant& v) { p->SetModalResult(v.AsInteger()); }));
    // TfrxDMPPage is bound only when its class is registered.
    if (TClass cls = GetClass("TfrxDMPPage")) g->AddClass(cls, "TfrxReportPage");
}

// Binds the option objects, the variable collection, the report itself, its engine and its
// outline.
void RegisterReport(TfsScript* g) {
    for (TClass cls : {TfrxEngineOptions::StaticClass(), TfrxPrintOptions::StaticClass(),
             TfrxPreviewOptions::StaticClass(), TfrxReportOptions::StaticClass()})
        g->AddClass(cls, "TPersistent");
    g->AddClass(TfrxVariable::StaticClass(), "TCollectionItem");
    // Variables is the default property, so Report.Variables['Name'] reads and assigns by name.
    // The setter needs both the name and the value.
    if (TfsClassVariable* c = g->AddClass(TfrxVariables::StaticClass(), "TCollection"))
        c->AddDefaultProperty("Variables", "String", "Variant",
            fsIndexed<TfrxVariables>([](TfrxVariables* v, TfsParams& p) { return v->GetVariable(Param(p, 0)); },
                [](TfrxVariables* v, TfsParams& p) { v->SetVariable(Param(p, 0), p.at(1)); }));

    if (TfsClassVariable* c = g->AddClass(TfrxReport::StaticClass(), "TfrxComponent")) {
        // Evaluates in the report's own script, the same one the report uses when no script is
        // given.
        c->AddMethod("function Calc(const Expr: String): Variant",
            fsMethod<TfrxReport>([](TfrxReport* r, TfsParams& p) { return r->Calc(Param(p, 0), r->Script()); }));
        c->AddMethod("function GetDataset(const Alias: String): TfrxDataset",
            fsMethod<TfrxReport>([](TfrxReport* r, TfsParams& p) { return Handle(r->GetDataset(Param(p, 0))); }));
        c->AddMethod("function LoadFromFile(const FileName: String): Boolean",
            fsMethod<TfrxReport>([](TfrxReport* r, TfsParams& p) {
                CheckNotRunning(r, "LoadFromFile");
                const std::string name = Param(p, 0);
                // The file is opened through the script's confined opener. The stream lives until
                // the end of the full expression, which covers the whole LoadFromOpenedFile call.
                return r->LoadFromOpenedFile(fsOpenFile(name, fmOpenRead | fmShareDenyWrite).get(), name);
            }));
        c->AddMethod(
            "procedure SaveToFile(const FileName: String)", fsMethod<TfrxReport>([](TfrxReport* r, TfsParams& p) {
                // fsSaveFile opens the target confined and passes the stream to the callback.
                // Default values are not written.
                fsSaveFile(Param(p, 0), [r](TStream* out) { r->SaveToStream(out, true, false); });
            }));
        // The settings file is written later, outside the script: a name a script gives is
        // confined as any file it writes. A settings-store key or a bare name (kept in the user's
        // configuration folder) stays as it is.
        c->AddProperty("IniFile", "String", fsGetter<TfrxReport>([](TfrxReport* r) { return r->IniFile; }),
            fsSetter<TfrxReport>([](TfrxReport* r, const Variant& v) {
                // Example: "\\Software\\Karomil Reports" is a key and "report.ini" is bare; both
                // are stored unchanged. "C:/data/x.ini" contains '/', so it is confined by
                // fsWritableFile and the flag is set. An empty name is neither key nor bare.
                const std::string name = VarToStr(v);
                const bool key = name.rfind("\\Software\\", 0) == 0 && name.find("..") == std::string::npos;
                const bool bare = !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
                r->IniFile = key || bare ? name : fsWritableFile(v);
                // The flag is set only here and never cleared. From then on GetIniFile confines
                // each read and write of the file.
                if (!key && !bare) r->IniFileFromScript = true;
            }));
        c->AddMethod("procedure ShowReport", fsMethod<TfrxReport>([](TfrxReport* r, TfsParams&) {
            CheckNotRunning(r, "ShowReport");
            // Shows the report with the previous prepared pages cleared.
            r->ShowReport(true);
        }));
    }

    // Binds the engine calls a running script uses to steer page, column and band output.
    if (TfsClassVariable* c = g->AddClass(TfrxCustomEngine::StaticClass(), "TPersistent")) {
        c->AddMethod(
            "procedure NewPage", fsMethod<TfrxCustomEngine>([](TfrxCustomEngine* e, TfsParams&) { e->NewPage(); }));
        c->AddMethod(
            "procedure NewColumn", fsMethod<TfrxCustomEngine>([](TfrxCustomEngine* e, TfsParams&) { e->NewColumn(); }));
        c->AddMethod(
            "procedure ShowBand(Band: TfrxBand)", fsMethod<TfrxCustomEngine>([](TfrxCustomEngine* e, TfsParams& p) {
                e->ShowBand(fsObjectArg<TfrxBand>(p.at(0), "ShowBand", false));
            }));
        c->AddMethod("procedure StopReport",
            fsMethod<TfrxCustomEngine>([](TfrxCustomEngine* e, TfsParams&) { e->StopReport(); }));
        c->AddMethod("function FreeSpace: Extended",
            fsMethod<TfrxCustomEngine>([](TfrxCustomEngine* e, TfsParams&) { return e->FreeSpace(); }));
        c->AddMethod("procedure AddAnchor(const Text: String)",
            fsMethod<TfrxCustomEngine>([](TfrxCustomEngine* e, TfsParams& p) {
                // AddAnchor does nothing when the engine has no prepared pages to write to.
                if (TfrxPreviewPages* pages = EnginePages(e)) pages->AddAnchor(Param(p, 0));
            }));
        c->AddMethod("function GetAnchorPage(const Text: String): Integer",
            fsMethod<TfrxCustomEngine>([](TfrxCustomEngine* e, TfsParams& p) {
                TfrxPreviewPages* pages = EnginePages(e);
                // Returns 0 when there are no prepared pages.
                return int32_t(pages ? pages->GetAnchorPage(Param(p, 0)) : 0);
            }));
    }
    g->AddClass(TfrxEngine::StaticClass(), "TfrxCustomEngine");

    if (TfsClassVariable* c = g->AddClass(TfrxCustomOutline::StaticClass(), "TPersistent")) {
        c->AddMethod("procedure AddItem(const Text: String)",
            fsMethod<TfrxCustomOutline>([](TfrxCustomOutline* o, TfsParams& p) {
                const TfrxCustomEngine* e = o->Engine();
                // The item's position is the engine's current Y rounded to the nearest integer: a
                // CurY of 12.5 gives 13 through lround. With no engine the position is 0.
                o->AddItem(Param(p, 0), e ? int(std::lround(e->CurY)) : 0);
            }));
        c->AddMethod("procedure LevelRoot",
            fsMethod<TfrxCustomOutline>([](TfrxCustomOutline* o, TfsParams&) { o->LevelRoot(); }));
        c->AddMethod(
            "procedure LevelUp", fsMethod<TfrxCustomOutline>([](TfrxCustomOutline* o, TfsParams&) { o->LevelUp(); }));
    }
    // TfrxOutline inherits the three outline methods above through TfrxCustomOutline.
    g->AddClass(TfrxOutline::StaticClass(), "TfrxCustomOutline");
}

void RegisterFunctions(TfsScript* g) {
    // One callback serves three functions. It receives the called name and compares it with
    // upper-case forms. A name matching none of them returns 0.
    auto datePart = [](TObject*, TClass, const std::string& name, TfsParams& p) -> Variant {
        int year = 0, month = 0, day = 0;
        DecodeDate(p.at(0).AsDate(), year, month, day);
        if (name == "DAYOF") return Variant(int32_t(day));
        if (name == "MONTHOF") return Variant(int32_t(month));
        if (name == "YEAROF") return Variant(int32_t(year));
        return Variant(int32_t(0));
    };
    g->AddMethod("function DayOf(Date: TDateTime): Integer", datePart, "ctDate");
    g->AddMethod("function MonthOf(Date: TDateTime): Integer", datePart, "ctDate");
    g->AddMethod("function YearOf(Date: TDateTime): Integer", datePart, "ctDate");
    // Bodies come from each report's own script, which is searched before the global unit.
    g->AddMethod("function IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant", nullptr, "ctOther");
    // The four aggregates share one signature. Band and Flags default to 0 when omitted.
    for (const char* name : {"SUM", "AVG", "MIN", "MAX"})
        g->AddMethod(
            std::string("function ") + name + "(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
            nullptr, "ctAggregate");
    // COUNT takes no expression, only the band and flags.
    g->AddMethod("function COUNT(Band: Variant = 0; Flags: Integer = 0): Variant", nullptr, "ctAggregate");
}

}  // namespace

TfrxReportRTTI::TfrxReportRTTI() {
    // Every item registered below goes into this single shared unit.
    TfsScript* g = fsGlobalUnit();
    assert(g && "the engine starts before its bindings");
    // The scope guard clears the stamp even when a Register step throws, so items added later are
    // not taken for this instance's.
    auto unstamp = OnScopeExit([g] { g->AddedBy = nullptr; });
    // Each item added while AddedBy is set is tagged with this instance, which is how the
    // destructor finds exactly these items.
    g->AddedBy = this;
    // The order keeps each ancestor ahead of its users: TfrxComponent comes before report
    // components, and the report classes come before the global functions.
    RegisterEnums(g);
    RegisterDataSet(g);
    RegisterComponent(g);
    RegisterObjects(g);
    RegisterReport(g);
    RegisterFunctions(g);
}

TfrxReportRTTI::~TfrxReportRTTI() {
    // If the global unit is already gone, there is nothing to remove.
    if (TfsScript* g = fsGlobalUnit()) g->RemoveItems(this);
}

void frxStartReportRTTI() {
    // A second start call is a no-op, so the bindings are never registered twice.
    if (!gReportRTTI) gReportRTTI = new TfrxReportRTTI;
}

void frxStopReportRTTI() {
    // Deleting removes this instance's items from the global unit. Resetting the pointer lets a
    // later start register them again.
    delete gReportRTTI;
    gReportRTTI = nullptr;
}

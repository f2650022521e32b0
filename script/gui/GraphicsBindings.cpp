/*
 * Registers the graphics classes, colour constants and drawing enumerations with the script
 * engine's global unit, so scripts can create fonts, pens, brushes, canvases, graphics, pictures,
 * metafiles and bitmaps and call their members. The TfsGraphicsRTTI constructor tags everything it
 * adds with itself through AddedBy, and its destructor removes the items carrying that tag.
 * fsStartGraphicsRTTI builds the single instance kept in gGraphicsRTTI, and fsStopGraphicsRTTI
 * deletes it. The global unit must exist before the start. Script file names reach the disk only
 * through fsOpenFile and fsSaveFile.
 */
#include "script/FileAccess.h"

#include "platform/classes/Streams.h"
#include "script/gui/GraphicsBindings.h"

#include <cassert>

#include "platform/gui/Bitmaps.h"
#include "platform/gui/Graphics.h"
#include "script/ClassBindings.h"
#include "script/MemberCalls.h"

namespace {

// The live binding set: null until fsStartGraphicsRTTI, and null again after fsStopGraphicsRTTI.
TfsGraphicsRTTI* gGraphicsRTTI = nullptr;

// Pairs a script identifier with the colour value it is registered under.
struct ColorName {
    const char* Name;
    TColor Value;
};

// The colour identifiers scripts know, with their values.
const ColorName kColors[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clLtGray", clLtGray},
    {"clDkGray", clDkGray},
    {"clMoneyGreen", clMoneyGreen},
    {"clSkyBlue", clSkyBlue},
    {"clCream", clCream},
    {"clMedGray", clMedGray},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clHotLight", clHotLight},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption},
    {"clMenuHighlight", clMenuHighlight},
    {"clMenuBar", clMenuBar},
    {"clNone", clNone},
    {"clDefault", clDefault},
};

// Wraps an object pointer as the script value that refers to it; constructor results and the
// bitmap's Canvas property return through it.
Variant Handle(const TObject* obj) { return Variant(fsObjectToVariant(obj)); }

}  // namespace

TfsGraphicsRTTI::TfsGraphicsRTTI() {
    TfsScript* g = fsGlobalUnit();
    assert(g && "the engine starts before its bindings");
    // Every constant, enumeration and class added below is tagged with this object until AddedBy
    // is reset at the end, which lets the destructor remove exactly these items.
    g->AddedBy = this;

    // Each colour becomes an Integer constant: the TColor is converted with int, so scripts see a
    // plain number.
    for (const ColorName& c : kColors) g->AddConst(c.Name, "Integer", Variant(int(c.Value)));
    // TFontStyles is added as a set type, while the other names below are added as plain
    // enumerations.
    g->AddEnumSet("TFontStyles", "fsBold, fsItalic, fsUnderline, fsStrikeout");
    g->AddEnum("TFontPitch", "fpDefault, fpVariable, fpFixed");
    g->AddEnum("TPenStyle", "psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame");
    g->AddEnum("TPenMode",
        "pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, "
        "pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor");
    g->AddEnum("TBrushStyle",
        "bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, "
        "bsDiagCross");

    // The constructors: an object of the class named (nullptr instance; TBitmap.Create makes a
    // bitmap through the virtual constructor), or the object called on, which builds nothing.
    TfsMethodCallEvent construct = [](TObject* o, TClass cls, const std::string&, TfsParams& p) {
        // Create called on an existing object returns that same object.
        if (o) return Handle(o);
        // With neither an object nor a class there is nothing to build, and the script gets 0.
        if (!cls) return Variant(0);
        TObject* made = nullptr;
        // A metafile canvas is built from its first two script arguments; p.at throws if either is
        // missing. Every other class goes through its virtual constructor.
        if (cls->InheritsFrom(TMetafileCanvas::StaticClass()))
            made = new TMetafileCanvas(fsObjectArg<TMetafile>(p.at(0), "AMetafile", false),
                fsObjectArg<TCanvas>(p.at(1), "ReferenceDevice", true));
        else made = cls->Create();
        // Marks every object built here as made by a script.
        fsMarkScriptCreated(made);
        return Handle(made);
    };
    // Reads parameter k as an integer; all the canvas methods below share it.
    auto i = [](const TfsParams& p, size_t k) { return p[k].AsInteger(); };

    // Font, pen and brush get only Create, all through the shared construct lambda; if AddClass
    // returns null, the class gets no members.
    for (TClass cls : {TFont::StaticClass(), TPen::StaticClass(), TBrush::StaticClass()})
        if (TfsClassVariable* c = g->AddClass(cls, "TPersistent")) c->AddConstructor("constructor Create", construct);
    if (TfsClassVariable* c = g->AddClass(TCanvas::StaticClass(), "TPersistent")) {
        c->AddConstructor("constructor Create", construct);
        c->AddMethod(
            "procedure Draw(X, Y: Integer; Graphic: TGraphic)", fsMethod<TCanvas>([i](TCanvas* c, TfsParams& p) {
                c->Draw(i(p, 0), i(p, 1), fsObjectArg<TGraphic>(p[2], "Graphic", false));
            }));
        c->AddMethod("procedure Ellipse(X1, Y1, X2, Y2: Integer)",
            fsMethod<TCanvas>([i](TCanvas* c, TfsParams& p) { c->Ellipse(i(p, 0), i(p, 1), i(p, 2), i(p, 3)); }));
        c->AddMethod("procedure LineTo(X, Y: Integer)",
            fsMethod<TCanvas>([i](TCanvas* c, TfsParams& p) { c->LineTo(i(p, 0), i(p, 1)); }));
        c->AddMethod("procedure MoveTo(X, Y: Integer)",
            fsMethod<TCanvas>([i](TCanvas* c, TfsParams& p) { c->MoveTo(i(p, 0), i(p, 1)); }));
        c->AddMethod("procedure Rectangle(X1, Y1, X2, Y2: Integer)",
            fsMethod<TCanvas>([i](TCanvas* c, TfsParams& p) { c->Rectangle(i(p, 0), i(p, 1), i(p, 2), i(p, 3)); }));
        c->AddMethod("procedure RoundRect(X1, Y1, X2, Y2, X3, Y3: Integer)",
            fsMethod<TCanvas>(
                [i](TCanvas* c, TfsParams& p) { c->RoundRect(i(p, 0), i(p, 1), i(p, 2), i(p, 3), i(p, 4), i(p, 5)); }));
        c->AddMethod("procedure StretchDraw(X1, Y1, X2, Y2: Integer; Graphic: TGraphic)",
            fsMethod<TCanvas>([i](TCanvas* c, TfsParams& p) {
                // The four script coordinates become one rectangle. For example, StretchDraw(0, 0,
                // 100, 50, G) draws G scaled into Rect(0, 0, 100, 50).
                c->StretchDraw(Rect(i(p, 0), i(p, 1), i(p, 2), i(p, 3)), fsObjectArg<TGraphic>(p[4], "Graphic", false));
            }));
        c->AddMethod("function TextHeight(const Text: string): Integer",
            fsMethod<TCanvas>([](TCanvas* c, TfsParams& p) { return c->TextHeight(VarToStr(p[0])); }));
        c->AddMethod("procedure TextOut(X, Y: Integer; const Text: string)",
            fsMethod<TCanvas>([i](TCanvas* c, TfsParams& p) { c->TextOut(i(p, 0), i(p, 1), VarToStr(p[2])); }));
        c->AddMethod("function TextWidth(const Text: string): Integer",
            fsMethod<TCanvas>([](TCanvas* c, TfsParams& p) { return c->TextWidth(VarToStr(p[0])); }));
        // Pixels[X, Y] reads and writes one pixel. The getter returns the colour as an int, and
        // the setter takes the assigned value from the third parameter as a TColor.
        c->AddIndexProperty("Pixels", "Integer, Integer", "TColor",
            fsIndexed<TCanvas>([i](TCanvas* c, TfsParams& p) { return int(c->GetPixel(i(p, 0), i(p, 1))); },
                [i](TCanvas* c, TfsParams& p) { c->SetPixel(i(p, 0), i(p, 1), TColor(p[2].AsInteger())); }));
    }
    if (TfsClassVariable* c = g->AddClass(TGraphic::StaticClass(), "TPersistent")) {
        c->AddConstructor("constructor Create", construct);
        c->AddMethod(
            "procedure LoadFromFile(const Filename: string)", fsMethod<TGraphic>([](TGraphic* g, TfsParams& p) {
                // The graphic reads straight from the stream fsOpenFile returns; that temporary
                // lives until the end of this statement, so it outlasts the load.
                g->LoadFromStream(fsOpenFile(p[0], fmOpenRead | fmShareDenyWrite).get());
            }));
        c->AddMethod("procedure SaveToFile(const Filename: string)", fsMethod<TGraphic>([](TGraphic* g, TfsParams& p) {
            // fsSaveFile passes its output stream to the lambda, which writes the graphic into it.
            fsSaveFile(p[0], [g](TStream* out) { g->SaveToStream(out); });
        }));
        c->AddProperty("Height", "Integer", fsGetter<TGraphic>([](TGraphic* g) { return g->GetHeight(); }),
            fsSetter<TGraphic>([](TGraphic* g, const Variant& v) { g->SetHeight(v.AsInteger()); }));
        c->AddProperty("Width", "Integer", fsGetter<TGraphic>([](TGraphic* g) { return g->GetWidth(); }),
            fsSetter<TGraphic>([](TGraphic* g, const Variant& v) { g->SetWidth(v.AsInteger()); }));
    }
    if (TfsClassVariable* c = g->AddClass(TPicture::StaticClass(), "TPersistent")) {
        c->AddMethod(
            "procedure LoadFromFile(const Filename: string)", fsMethod<TPicture>([](TPicture* pic, TfsParams& p) {
                // The picture's kind is read from its bytes; the file is opened confined.
                TMemoryStream data;
                // The whole file is copied into memory first, so the picture can examine the bytes
                // through a single stream.
                data.LoadFromStream(fsOpenFile(p[0], fmOpenRead | fmShareDenyWrite).get());
                // Rewinding is needed because the copy leaves the position at the end;
                // LoadFromBlob would otherwise find no bytes.
                data.SetPosition(0);
                pic->LoadFromBlob(&data);
            }));
        c->AddMethod(
            "procedure SaveToFile(const Filename: string)", fsMethod<TPicture>([](TPicture* pic, TfsParams& p) {
                // A picture holding no graphic saves nothing, and no file is written.
                if (TGraphic* g = pic->GetGraphic()) fsSaveFile(p[0], [g](TStream* out) { g->SaveToStream(out); });
            }));
        // A picture's Height and Width have getters only, so scripts cannot assign them.
        c->AddProperty("Height", "Integer", fsGetter<TPicture>([](TPicture* pic) { return pic->GetHeight(); }));
        c->AddProperty("Width", "Integer", fsGetter<TPicture>([](TPicture* pic) { return pic->GetWidth(); }));
    }
    // TMetafile has no members of its own beyond those it inherits from TGraphic.
    g->AddClass(TMetafile::StaticClass(), "TGraphic");
    if (TfsClassVariable* c = g->AddClass(TMetafileCanvas::StaticClass(), "TCanvas"))
        c->AddConstructor("constructor Create(AMetafile: TMetafile; ReferenceDevice: Integer)", construct);
    if (TfsClassVariable* c = g->AddClass(TBitmap::StaticClass(), "TGraphic"))
        c->AddProperty("Canvas", "TCanvas", fsGetter<TBitmap>([](TBitmap* b) { return Handle(b->Canvas()); }));

    // Cleared so that items other code adds later are not tagged with this object.
    g->AddedBy = nullptr;
}

TfsGraphicsRTTI::~TfsGraphicsRTTI() {
    // If the global unit no longer exists, nothing is removed.
    if (TfsScript* g = fsGlobalUnit()) g->RemoveItems(this);
}

void fsStartGraphicsRTTI() {
    // Starting again while an instance exists does nothing.
    if (!gGraphicsRTTI) gGraphicsRTTI = new TfsGraphicsRTTI;
}

void fsStopGraphicsRTTI() {
    delete gGraphicsRTTI;
    // Cleared so a later start builds a fresh instance; stopping twice deletes null, which does
    // nothing.
    gGraphicsRTTI = nullptr;
}

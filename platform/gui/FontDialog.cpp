/*
 * Builds a Czech-captioned font dialog with face, style and size edit-and-list pairs, two effect
 * boxes and a sample. The constructor copies the starting font into FStart, fills the lists, sets
 * the initial values and only then assigns the handlers. The handlers keep each edit and its list
 * in step, using FSyncing to stop one update echoing back, and repaint the sample. The sample and
 * Apply both build their font through Chosen. OKClick checks the face and size before it sets
 * mrOk.
 */
#include "platform/gui/FontDialog.h"

#include <algorithm>

#include "platform/gui/Application.h"
#include "platform/gui/Graphics.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

KAROMIL_IMPLEMENT_CLASS(TFontDialogForm, TForm)

namespace {
// Row order follows StyleRow: italic adds 1, bold adds 2, so bold italic is row 3.
const char* const kStyles[] = {"Obyčejné", "Kurzíva", "Tučné", "Tučná kurzíva"};
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

int StyleRow(TFontStyles s) { return (s.Contains(fsItalic) ? 1 : 0) + (s.Contains(fsBold) ? 2 : 0); }

template <class T>
T* Place(TFontDialogForm* form, TWinControl* parent, int left, int top, int width, int height) {
    // The form owns each control; the parent decides where it is shown.
    T* c = new T(form);
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    return c;
}
}  // namespace

// Rows outside 0–3 are clamped to the nearest caption.
const char* TFontDialogForm::StyleCaption(int row) { return kStyles[std::clamp(row, 0, 3)]; }

TFontDialogForm::TFontDialogForm(TComponent* owner, TFont* font) : TForm(owner), FStart(std::make_unique<TFont>()) {
    // A null font leaves FStart as a default font.
    if (font) FStart->Assign(font);
    SetCaption("Písmo");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(398);
    SetClientHeight(279);

    auto label = [&](const char* caption, int left, TWinControl* focus) {
        TLabel* l = Place<TLabel>(this, this, left, 8, 100, 13);
        l->SetCaption(caption);
        l->SetFocusControl(focus);
        return l;
    };
    FaceE = Place<TEdit>(this, this, 12, 24, 170, 21);
    FaceLB = Place<TListBox>(this, this, 12, 46, 170, 110);
    StyleE = Place<TEdit>(this, this, 194, 24, 120, 21);
    StyleE->SetReadOnly(true);
    StyleLB = Place<TListBox>(this, this, 194, 46, 120, 110);
    SizeE = Place<TEdit>(this, this, 326, 24, 60, 21);
    SizeLB = Place<TListBox>(this, this, 326, 46, 60, 110);
    FaceL = label("&Písmo:", 12, FaceE);
    StyleL = label("Ř&ez písma:", 194, StyleLB);
    SizeL = label("&Velikost:", 326, SizeE);

    EffectsGB = Place<TGroupBox>(this, this, 12, 166, 170, 64);
    EffectsGB->SetCaption("Efekty");
    StrikeOutCB = Place<TCheckBox>(this, EffectsGB, 10, 18, 150, 17);
    StrikeOutCB->SetCaption("Př&eškrtnuté");
    UnderlineCB = Place<TCheckBox>(this, EffectsGB, 10, 40, 150, 17);
    UnderlineCB->SetCaption("Pod&tržené");
    SampleGB = Place<TGroupBox>(this, this, 194, 166, 192, 64);
    SampleGB->SetCaption("Ukázka");
    SampleP = Place<TPaintBox>(this, SampleGB, 6, 16, 180, 42);
    OKB = Place<TButton>(this, this, 230, 242, 75, 25);
    OKB->SetCaption("OK");
    OKB->SetDefault(true);
    CancelB = Place<TButton>(this, this, 311, 242, 75, 25);
    CancelB->SetCaption("Storno");
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);

    // The installed families, and the face the font names when it is none of them: a template's
    // face drawn through a stand-in of the same metrics keeps its own name.
    TStrings* faces = FaceLB->GetItems();
    faces->BeginUpdate();
    for (const TFontFamily& f : EnumFontFamilies()) faces->Add(f.Name);
    const std::string face = FStart->GetName();
    // An unlisted starting face is inserted in case-insensitive order, so it can still be
    // selected.
    if (!face.empty() && faces->IndexOf(face) < 0) {
        int at = 0;
        while (at < faces->Count() && AnsiCompareText(faces->Strings(at), face) < 0) ++at;
        faces->Insert(at, face);
    }
    faces->EndUpdate();
    for (const char* s : kStyles) StyleLB->GetItems()->Add(s);
    for (int s : kSizes) SizeLB->GetItems()->Add(IntToStr(s));

    // Initial values go in before the handlers are assigned below, with FSyncing also set.
    FSyncing = true;
    FaceE->SetText(face);
    FaceLB->SetItemIndex(faces->IndexOf(face));
    const int style = StyleRow(FStart->GetStyle());
    StyleLB->SetItemIndex(style);
    StyleE->SetText(kStyles[style]);
    // The starting size is kept as text, so Chosen can tell when the user left it untouched.
    FStartSize = IntToStr(FStart->GetSize());
    SizeE->SetText(FStartSize);
    // A size missing from kSizes gives index -1, which leaves the list unselected.
    SizeLB->SetItemIndex(SizeLB->GetItems()->IndexOf(FStartSize));
    UnderlineCB->SetChecked(FStart->GetStyle().Contains(fsUnderline));
    StrikeOutCB->SetChecked(FStart->GetStyle().Contains(fsStrikeOut));
    FSyncing = false;

    FaceLB->OnClick = [this](TObject* s) { FaceListClick(s); };
    FaceE->OnChange = [this](TObject* s) { FaceEditChange(s); };
    StyleLB->OnClick = [this](TObject* s) { StyleListClick(s); };
    SizeLB->OnClick = [this](TObject* s) { SizeListClick(s); };
    SizeE->OnChange = [this](TObject* s) { SizeEditChange(s); };
    StrikeOutCB->OnClick = [this](TObject* s) { EffectClick(s); };
    UnderlineCB->OnClick = [this](TObject* s) { EffectClick(s); };
    SampleP->OnPaint = [this](TObject* s) { SamplePaint(s); };
    OKB->OnClick = [this](TObject* s) { OKClick(s); };
}

TFontDialogForm::~TFontDialogForm() = default;

int TFontDialogForm::FaceIndex() const {
    // Trimmed, case-insensitive match against the list; -1 when the typed face is not listed.
    const std::string typed = Trim(FaceE->GetText());
    TStrings* faces = FaceLB->GetItems();
    for (int i = 0; i < faces->Count(); ++i)
        if (AnsiSameText(faces->Strings(i), typed)) return i;
    return -1;
}

void TFontDialogForm::FaceListClick(TObject*) {
    if (FSyncing || FaceLB->GetItemIndex() < 0) return;
    // FSyncing is held while the edit's text changes, so FaceEditChange returns at once if SetText
    // triggers it.
    TRollback syncing(FSyncing, true);
    FaceE->SetText(FaceLB->GetItems()->Strings(FaceLB->GetItemIndex()));
    SampleP->Invalidate();
}

void TFontDialogForm::FaceEditChange(TObject*) {
    if (FSyncing) return;
    TRollback syncing(FSyncing, true);
    const int index = FaceIndex();
    // An unlisted name keeps the previous list selection.
    if (index >= 0) FaceLB->SetItemIndex(index);
    SampleP->Invalidate();
}

void TFontDialogForm::StyleListClick(TObject*) {
    // No guard is needed: StyleE is read-only and has no handler that could write back.
    if (StyleLB->GetItemIndex() >= 0) StyleE->SetText(kStyles[StyleLB->GetItemIndex()]);
    SampleP->Invalidate();
}

void TFontDialogForm::SizeListClick(TObject*) {
    if (FSyncing || SizeLB->GetItemIndex() < 0) return;
    TRollback syncing(FSyncing, true);
    SizeE->SetText(SizeLB->GetItems()->Strings(SizeLB->GetItemIndex()));
    SampleP->Invalidate();
}

void TFontDialogForm::SizeEditChange(TObject*) {
    if (FSyncing) return;
    TRollback syncing(FSyncing, true);
    // A typed size that is not listed clears the list selection (-1).
    SizeLB->SetItemIndex(SizeLB->GetItems()->IndexOf(Trim(SizeE->GetText())));
    SampleP->Invalidate();
}

void TFontDialogForm::EffectClick(TObject*) { SampleP->Invalidate(); }

void TFontDialogForm::Chosen(TFont* font) const {
    // Starting from FStart keeps the properties this dialog does not edit.
    font->Assign(FStart.get());
    const int index = FaceIndex();
    // An unlisted face keeps the starting name.
    if (index >= 0) font->SetName(FaceLB->GetItems()->Strings(index));
    int32_t size = 0;
    const std::string sizeText = Trim(SizeE->GetText());
    // Example with a starting size of 10: "10" keeps 10, "12" gives 12, and "abc" or "0" keep 10.
    if (sizeText != FStartSize && TryStrToInt(sizeText, size) && size > 0) font->SetSize(size);
    TFontStyles style;
    const int row = StyleLB->GetItemIndex();
    // No selected row (-1) gives the regular style.
    if (row == 1 || row == 3) style.Include(fsItalic);
    if (row >= 2) style.Include(fsBold);
    if (UnderlineCB->GetChecked()) style.Include(fsUnderline);
    if (StrikeOutCB->GetChecked()) style.Include(fsStrikeOut);
    font->SetStyle(style);
}

void TFontDialogForm::Apply(TFont* font) const { Chosen(font); }

void TFontDialogForm::SamplePaint(TObject*) {
    TCanvas* c = SampleP->Canvas();
    // The sample uses exactly the font that Apply would give.
    Chosen(c->Font());
    c->Font()->SetColor(clWindowText);
    c->Brush()->SetStyle(bsClear);
    TRect r = SampleP->GetClientRect();
    DrawText(c->Handle(), "AaBbŽžYy", -1, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TFontDialogForm::OKClick(TObject*) {
    // Only a listed face and a whole size close the dialog, as the system's dialog insists.
    if (FaceIndex() < 0) {
        Application->MessageBox(
            "Písmo s tímto názvem neexistuje. Vyberte písmo ze seznamu.", GetCaption(), MB_OK | MB_ICONWARNING);
        FaceE->SetFocus();
        return;
    }
    int32_t size = 0;
    // Sizes must be whole numbers from 1 to 1638; anything else keeps the dialog open with focus
    // on the size edit.
    if (!TryStrToInt(Trim(SizeE->GetText()), size) || size < 1 || size > 1638) {
        Application->MessageBox("Velikost musí být celé číslo od 1 do 1638.", GetCaption(), MB_OK | MB_ICONWARNING);
        SizeE->SetFocus();
        return;
    }
    SetModalResult(mrOk);
}

/*
 * Implements the edit-button collection and the in-place button editor built on the drop-down
 * editor. TdxEditButton items live in a TdxEditButtons collection whose size is capped by
 * dxMaxEditButtons, both when an item is constructed and when Add is called. A setter that changes
 * a value calls Changed(true), which notifies the collection. The editor's own
 * TdxInplaceEditButtons then calls StyleChanged so the editor lays itself out again. For layout
 * and painting, CreateViewData copies the collection pointer and the view-style flags into a
 * TdxButtonEditViewData, and the shared class object turns that into one view record per visible
 * button. Clicks arrive as visible positions and are mapped to collection indexes before
 * OnButtonClick is raised.
 */
#include "grid/editors/dxButtonEdit.h"

#include "platform/classes/Filer.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/TextControl.h"
#include "platform/rtl/ScopeGuard.h"

KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxEditButton, TCollectionItem)
KAROMIL_IMPLEMENT_CLASS(TdxEditButtons, TCollection)
KAROMIL_IMPLEMENT_CLASS(TdxInplaceEditButtons, TdxEditButtons)
KAROMIL_IMPLEMENT_CLASS(TdxInplaceButtonEdit, TdxInplaceDropDownEdit)

namespace {
// Throws once the collection already holds dxMaxEditButtons items, so the check runs before an
// item joins. A null collection passes through, so a button can be built detached. It returns its
// argument so it can sit in the base-class initializer.
TCollection* WithRoom(TCollection* collection) {
    if (collection && collection->Count() >= dxMaxEditButtons)
        throw Exception("Too many buttons ( >= " + std::to_string(dxMaxEditButtons) + ")");
    return collection;
}
// Factory that GetViewDataClass hands out. It must build the button-specific view data, because
// CalcButtonsInfo, CalcViewInfo and Draw dynamic_cast to that type and skip their own work when
// the cast fails.
std::unique_ptr<TdxEditViewData> NewButtonEditViewData() { return std::make_unique<TdxButtonEditViewData>(); }
}  // namespace

// --- TdxEditButton ------------------------------------------------------------------------------

TdxEditButton::TdxEditButton(TCollection* collection) : TCollectionItem(WithRoom(collection)) {}
TdxEditButton::~TdxEditButton() = default;

// Copies another button's settings inside one BeginUpdate/EndUpdate bracket, so the setters'
// notifications reach the collection as a single update. The scope guard ends the update even if a
// setter throws. A source that is not a button goes to the base Assign.
void TdxEditButton::Assign(TPersistent* source) {
    auto* b = dynamic_cast<TdxEditButton*>(source);
    if (!b) {
        inherited::Assign(source);
        return;
    }
    if (Collection()) Collection()->BeginUpdate();
    auto done = OnScopeExit([this] {
        if (Collection()) Collection()->EndUpdate();
    });
    // Defaults are restored first, so a setter's no-change early return cannot leave a stale value
    // behind. RestoreDefaults leaves FDefault alone, hence the separate SetDefault call.
    RestoreDefaults();
    SetDefault(b->FDefault);
    // A source whose glyph is missing or empty frees this button's glyph instead of copying an
    // empty bitmap.
    SetGlyph(b->HasGlyph() ? b->FGlyph.get() : nullptr);
    SetKind(b->FKind);
    SetLeftAlignment(b->FLeftAlignment);
    SetVisible(b->FVisible);
    SetWidth(b->FWidth);
}

void TdxEditButton::RestoreDefaults() {
    FGlyph.reset();
    FKind = bkEllipsis;
    FLeftAlignment = false;
    FVisible = true;
    FWidth = 0;
    Changed(true);
}

// Setting true clears the flag on every item of the collection, this one included, before setting
// it here, so at most one button is the default. Setting false touches only this button.
void TdxEditButton::SetDefault(bool value) {
    if (value == FDefault) return;
    if (value && Collection())
        for (int i = 0; i < Collection()->Count(); ++i)
            static_cast<TdxEditButton*>(Collection()->Items(i))->FDefault = false;
    FDefault = value;
    Changed(true);
}

// Reading the glyph allocates an empty bitmap on first use, so HasGlyph, not a null test, tells
// whether a picture is set.
TBitmap* TdxEditButton::GetGlyph() {
    if (!FGlyph) FGlyph = std::make_unique<TBitmap>();
    return FGlyph.get();
}

bool TdxEditButton::HasGlyph() const { return FGlyph && !FGlyph->Empty(); }

void TdxEditButton::SetGlyph(TBitmap* value) {
    if (!value) FGlyph.reset();
    else GetGlyph()->Assign(value);
    Changed(true);
}

void TdxEditButton::SetKind(TdxEditButtonKind value) {
    if (value == FKind) return;
    FKind = value;
    Changed(true);
}

void TdxEditButton::SetLeftAlignment(bool value) {
    if (value == FLeftAlignment) return;
    FLeftAlignment = value;
    Changed(true);
}

void TdxEditButton::SetVisible(bool value) {
    if (value == FVisible) return;
    FVisible = value;
    Changed(true);
}

void TdxEditButton::SetWidth(int value) {
    if (value == FWidth) return;
    FWidth = value;
    Changed(true);
}

// --- TdxEditButtons -----------------------------------------------------------------------------

TdxEditButtons::TdxEditButtons(TPersistent* owner, TClass itemClass)
    : TCollection(itemClass ? itemClass : TdxEditButton::StaticClass(), owner) {}

// Checks the limit before TCollection::Add creates the item; the item's own constructor repeats
// the check.
TdxEditButton* TdxEditButtons::Add() {
    WithRoom(this);
    return static_cast<TdxEditButton*>(TCollection::Add());
}

int TdxEditButtons::VisibleCount() const {
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->GetVisible()) ++n;
    return n;
}

// Counts n down over visible items only. Example: with visibility true, false, true and n = 1,
// index 0 brings n to 0, hidden index 1 is passed over, and 2 is returned.
int TdxEditButtons::VisibleIndexToIndex(int n) const {
    if (n < 0) return -1;
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->GetVisible() && n-- == 0) return i;
    return -1;
}

TdxEditButton* TdxEditButtons::VisibleItem(int n) const {
    const int i = VisibleIndexToIndex(n);
    return i < 0 ? nullptr : GetItem(i);
}

// All items are reset inside one update bracket, so the collection's Update runs once rather than
// once per button.
void TdxEditButtons::RestoreDefaults() {
    BeginUpdate();
    auto done = OnScopeExit([this] { EndUpdate(); });
    for (int i = 0; i < Count(); ++i) GetItem(i)->RestoreDefaults();
}

// Writes FDefault directly rather than through SetDefault, so making the lone button the default
// sends no further Changed. The rule is skipped while the owning component is loading, so stored
// Default values are not overridden mid-load.
void TdxEditButtons::Update(TCollectionItem*) {
    auto* owner = dynamic_cast<TComponent*>(GetOwner());
    if (owner && owner->GetComponentState().Contains(csLoading)) return;
    if (Count() == 1) GetItem(0)->FDefault = true;
}

// After the base rule, the owning editor is told to rebuild its layout; an owner that is not a
// button editor is left alone.
void TdxInplaceEditButtons::Update(TCollectionItem* item) {
    TdxEditButtons::Update(item);
    if (auto* edit = dynamic_cast<TdxInplaceButtonEdit*>(GetOwner())) edit->StyleChanged();
}

// --- class operations ---------------------------------------------------------------------------

const TdxInplaceButtonEditClass& dxInplaceButtonEditClass() {
    // Created on first use and shared by every editor built with the one-argument constructor.
    static const TdxInplaceButtonEditClass instance;
    return instance;
}

TdxEditViewDataClass TdxInplaceButtonEditClass::GetViewDataClass() const { return &NewButtonEditViewData; }

// Runs after the drop-down base. The records are cleared, then filled for at most dxMaxEditButtons
// visible buttons, with Index holding the visible position. A zero Width takes GetButtonWidth
// instead.
void TdxInplaceButtonEditClass::CalcButtonsInfo(TdxDropDownEditViewData& viewData) const {
    TdxInplaceDropDownEditClass::CalcButtonsInfo(viewData);
    auto* vd = dynamic_cast<TdxButtonEditViewData*>(&viewData);
    if (!vd || !vd->ButtonCollection || vd->HideButtons) return;
    vd->Buttons.fill(TdxEditButtonViewInfo{});
    TdxEditButtons& buttons = *vd->ButtonCollection;
    const int n = std::min(buttons.VisibleCount(), dxMaxEditButtons);
    vd->ButtonCount = n;
    int total = 0;
    for (int i = 0; i < n; ++i) {
        TdxEditButton* b = buttons.VisibleItem(i);
        TdxEditButtonViewInfo& r = vd->Buttons[size_t(i)];
        r.Glyph = b->GetGlyph();
        r.Index = i;
        r.Kind = b->GetKind();
        r.LeftAlignment = b->GetLeftAlignment();
        r.Width = b->GetWidth() != 0 ? b->GetWidth() : GetButtonWidth(*vd, r);
        total += r.Width;
    }
    if (vd->ButtonsOnly && n > 0) {
        // The content width: the bounds less the two-pixel frame, the shadow and the border.
        TdxEditViewInfo plain;
        // Calls the mask-edit level directly, bypassing this class's CalcViewInfo, which would
        // collapse ClientRect to zero width in this style. Example: buttons 20 and 25 wide with a
        // 100-pixel content width leave the last button 80 wide.
        TdxInplaceMaskEditClass::CalcViewInfo(viewData, false, plain);
        const int content = plain.ClientRect.Width();
        if (total < content) vd->Buttons[size_t(n - 1)].Width += content - total;
    }
}

void TdxInplaceButtonEditClass::CalcViewInfo(
    const TdxEditViewData& viewData, bool autoSize, TdxEditViewInfo& viewInfo) const {
    TdxInplaceDropDownEditClass::CalcViewInfo(viewData, autoSize, viewInfo);
    const auto* vd = dynamic_cast<const TdxButtonEditViewData*>(&viewData);
    // In buttons-only style the text area gets zero width, leaving the bounds to the buttons.
    if (vd && vd->ButtonsOnly) viewInfo.ClientRect.Right = viewInfo.ClientRect.Left;
}

bool TdxInplaceButtonEditClass::Draw(HDC dc, const TRect& rect, TdxEditViewData& viewData, bool windowPaint) const {
    const auto* vd = dynamic_cast<const TdxButtonEditViewData*>(&viewData);
    // When the editor has no edit window, the base draw is called with windowPaint false, whatever
    // the caller passed.
    return TdxInplaceDropDownEditClass::Draw(dc, rect, viewData, windowPaint && !(vd && vd->NoEditWindow));
}

// --- the editor ---------------------------------------------------------------------------------

TdxInplaceButtonEdit::TdxInplaceButtonEdit(TComponent* owner, const TdxInplaceEditClass& editClass)
    : TdxInplaceDropDownEdit(owner, editClass), FButtons(std::make_unique<TdxInplaceEditButtons>(this)) {
    // Every new editor starts with one button, which the collection's Update makes the default;
    // Loaded may remove it again.
    FButtons->Add();
}

TdxInplaceButtonEdit::~TdxInplaceButtonEdit() {
    // No layout for a collection emptied while the editor goes.
    FButtons.reset();
}

// Copies the given collection's buttons into the editor's own collection; the editor never takes
// ownership of the argument.
void TdxInplaceButtonEdit::SetButtons(TdxEditButtons* value) { FButtons->Assign(value); }

// A live window is recreated because CreateWnd destroys the edit control in styles 1 and 2, so a
// style switch needs a new window.
void TdxInplaceButtonEdit::SetViewStyle(int value) {
    if (value == FViewStyle) return;
    FViewStyle = value;
    if (HandleAllocated()) RecreateWnd();
    StyleChanged();
}

std::unique_ptr<TdxEditViewData> TdxInplaceButtonEdit::CreateViewData(bool forPaint) {
    auto vd = inherited::CreateViewData(forPaint);
    if (auto* b = dynamic_cast<TdxButtonEditViewData*>(vd.get())) {
        b->ButtonCollection = FButtons.get();
        // All buttons, hidden ones included, count when choosing the buttons-only layout.
        b->ButtonsOnly = FViewStyle == 2 && FButtons && FButtons->Count() > 0;
        b->NoEditWindow = !HasEditWindow();
    }
    return vd;
}

// buttonIndex is a visible position. OnButtonClick receives the collection index, and only when
// such an index exists. DoDropDown runs afterwards in every case.
void TdxInplaceButtonEdit::ButtonClick(int buttonIndex) {
    if (OnButtonClick && FButtons) {
        const int index = FButtons->VisibleIndexToIndex(buttonIndex);
        if (index >= 0) OnButtonClick(this, index);
    }
    DoDropDown();
}

// Passes the visible position n, which ButtonClick maps back to the collection index.
void TdxInplaceButtonEdit::ClickDefaultButton() {
    if (!FButtons) return;
    for (int n = 0; n < FButtons->VisibleCount(); ++n)
        if (FButtons->VisibleItem(n)->GetDefault()) {
            ButtonClick(n);
            return;
        }
}

void TdxInplaceButtonEdit::KeyDown(WORD& key, TShiftState shift) {
    // Without an edit window, Left and Right move the grid's focused column, and the key still
    // goes on to the checks below.
    if (!HasEditWindow()) {
        if (key == VK_LEFT) MoveFocusedColumn(true);
        else if (key == VK_RIGHT) MoveFocusedColumn(false);
    }
    // Only Shift, Alt and Ctrl are kept, so other shift-state flags cannot stop a match against
    // FClickKey, which is Ctrl+Enter by default.
    TShiftState mods;
    for (TShiftStateFlag f : {ssShift, ssAlt, ssCtrl})
        if (shift.Contains(f)) mods.Include(f);
    if (FButtons && FButtons->Count() > 0 && key != 0 && ShortCut(key, mods) == FClickKey) {
        // On a match the key is consumed: dxKillMessage is called for WM_CHAR, key is zeroed, and
        // the base KeyDown is not reached.
        if (HandleAllocated()) dxKillMessage(WindowHandle(), WM_CHAR);
        ClickDefaultButton();
        key = 0;
        return;
    }
    inherited::KeyDown(key, shift);
}

void TdxInplaceButtonEdit::CreateWnd() {
    inherited::CreateWnd();
    // View styles 1 and 2 paint their text; there is no text window to type into.
    if (!HasEditWindow()) Control().Destroy();
}

// ExistButtons is written, always as true, only when the collection holds a button; reading it
// sets FExistButtons.
void TdxInplaceButtonEdit::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    filer->DefineProperty(
        "ExistButtons", [this](TReader* r) { FExistButtons = r->ReadBoolean(); },
        [](TWriter* w) { w->WriteBoolean(true); }, FButtons->Count() > 0);
}

void TdxInplaceButtonEdit::Loaded() {
    inherited::Loaded();
    // A stored editor that did not write the flag therefore had no buttons, so the button the
    // constructor added is dropped here.
    if (!FExistButtons) FButtons->Clear();
}

void TdxInplaceButtonEdit::Dispatch(TMessage& m) {
    // The base answer is kept, and arrow keys are added when the editor is in place, so arrows
    // reach KeyDown.
    if (m.Msg == WM_GETDLGCODE) {
        inherited::Dispatch(m);
        if (IsInplace()) m.Result |= DLGC_WANTARROWS;
        return;
    }
    inherited::Dispatch(m);
}

/*
 * Implements the style controllers and each editor's style. A controller keeps a list of linked
 * objects and, when a setting changes outside an update lock and outside loading, calls
 * LinkChanged for each of them; the edit controller's LinkChanged makes a linked editor restyle
 * itself. A TdxEditStyle links its editor to the default controller when it is built and unlinks
 * it when destroyed. Reading a setting gives the assigned value, else the editor's controller's
 * value, else the default controller's, else the constant in TdxEditStyleSettings. The seven
 * settings' code is generated from one macro list.
 */
#include "grid/editors/dxEditStyle.h"

#include <algorithm>

#include "grid/editors/dxInplaceEdit.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Shutdown.h"

KAROMIL_IMPLEMENT_CLASS(TdxStyleController, TComponent)

KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TdxEditStyleController, TdxStyleController, {
    KAROMIL_PROP(BorderColor, TypeInfoColor()).Default(clWindowFrame);
    KAROMIL_PROP(BorderStyle).Default(xbs3D);
    KAROMIL_PROP(ButtonStyle).Default(btsDefault);
    KAROMIL_PROP(ButtonTransparence).Default(ebtNone);
    KAROMIL_PROP(Edges);
    KAROMIL_PROP(HotTrack).Default(0);
    KAROMIL_PROP(Shadow).Default(0);
})

KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TdxEditStyle, TPersistent, {
    KAROMIL_PROP(BorderColor, TypeInfoColor()).Stored(&Self::IsBorderColorStored);
    KAROMIL_PROP(BorderStyle).Stored(&Self::IsBorderStyleStored);
    KAROMIL_PROP(ButtonStyle).Stored(&Self::IsButtonStyleStored);
    KAROMIL_PROP(ButtonTransparence).Stored(&Self::IsButtonTransparenceStored);
    KAROMIL_PROP(Edges).Stored(&Self::IsEdgesStored);
    KAROMIL_PROP(HotTrack).Stored(&Self::IsHotTrackStored);
    KAROMIL_PROP(Shadow).Stored(&Self::IsShadowStored);
})

// --- TdxStyleController -------------------------------------------------------------------------

TdxStyleController::TdxStyleController(TComponent* owner) : TComponent(owner) {}

TdxStyleController::~TdxStyleController() = default;

// Duplicates are not checked: an object added twice is told twice, and RemoveLink erases only its
// first occurrence.
void TdxStyleController::AddLink(TObject* link) { FLinks.push_back(link); }

void TdxStyleController::RemoveLink(TObject* link) {
    auto it = std::find(FLinks.begin(), FLinks.end(), link);
    if (it != FLinks.end()) FLinks.erase(it);
}

void TdxStyleController::LinkChanged(TObject* link) {
    if (OnStyleChanged) OnStyleChanged(this, link);
}

// The lock never goes below zero, yet Changed still runs. With nested Begin/End pairs, the inner
// EndUpdate's Changed returns at once because the lock is still above zero, so only the outermost
// one announces.
void TdxStyleController::EndUpdate() {
    if (FUpdateLock > 0) --FUpdateLock;
    Changed();
}

void TdxStyleController::Changed() {
    if (FUpdateLock > 0 || GetComponentState().Contains(csLoading)) return;
    // A link may go away while it is told (a repaint that closes an editor): walk a copy and
    // skip what left the list meanwhile.
    const std::vector<TObject*> links = FLinks;
    for (TObject* link : links)
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end()) LinkChanged(link);
}

// Setters called while loading announce nothing, so the finished load announces once here.
void TdxStyleController::Loaded() {
    inherited::Loaded();
    Changed();
}

// --- TdxEditStyleController ---------------------------------------------------------------------

// The seven settings by name, for what is done to each of them alike.
#define DX_EDIT_STYLE_SETTINGS(X) \
    X(BorderColor) X(BorderStyle) X(ButtonStyle) X(ButtonTransparence) X(Edges) X(HotTrack) X(Shadow)

TdxEditStyleController::TdxEditStyleController(TComponent* owner) : TdxStyleController(owner) {}

void TdxEditStyleController::Assign(TPersistent* source) {
    if (auto* other = dynamic_cast<TdxEditStyleController*>(source)) SetValues(other->Values());
    else inherited::Assign(source);
}

// Each setter's own Changed is silenced by the lock. EndUpdate runs even if a setter throws, so
// the lock is always released. Changing all seven values tells each link once, not seven times.
void TdxEditStyleController::SetValues(const TdxEditStyleSettings& values) {
    BeginUpdate();
    TryFinally(
        [&] {
#define DX_SET_FROM(Name) Set##Name(values.Name);
            DX_EDIT_STYLE_SETTINGS(DX_SET_FROM)
#undef DX_SET_FROM
        },
        [&] { EndUpdate(); });
}

void TdxEditStyleController::RestoreDefaults() { SetValues(TdxEditStyleSettings{}); }

// A linked object that is not an editor only fires OnStyleChanged.
void TdxEditStyleController::LinkChanged(TObject* link) {
    auto* edit = dynamic_cast<TdxInplaceEdit*>(link);
    if (!edit) {
        inherited::LinkChanged(link);
        return;
    }
    // An editor that names another controller does not follow this one.
    if (edit->GetStyleController() && edit->GetStyleController() != this) return;
    // The editor restyles before OnStyleChanged fires, so a handler sees the new look.
    edit->StyleChanged();
    inherited::LinkChanged(link);
}

// An equal value returns early, so it causes no announcement.
#define DX_CONTROLLER_SETTER(Name)                                                   \
    void TdxEditStyleController::Set##Name(decltype(TdxEditStyleSettings::Name) v) { \
        if (v == FValues.Name) return;                                               \
        FValues.Name = v;                                                            \
        Changed();                                                                   \
    }
DX_EDIT_STYLE_SETTINGS(DX_CONTROLLER_SETTER)
#undef DX_CONTROLLER_SETTER

// --- the default controller ---------------------------------------------------------------------

namespace {
TdxEditStyleController* gDefaultController = nullptr;
}

// The lambda runs only once. After the shutdown hook has run, gDefaultController stays nullptr and
// every later call answers nullptr.
TdxEditStyleController* dxDefaultEditStyleController() {
    // Made when first asked for and freed with the process's other shared objects.
    static const bool made = [] {
        gDefaultController = new TdxEditStyleController(nullptr);
        AddShutdownHook([] {
            delete gDefaultController;
            gDefaultController = nullptr;
        });
        return true;
    }();
    (void)made;
    return gDefaultController;
}

// --- TdxEditStyle -------------------------------------------------------------------------------

TdxEditStyle::TdxEditStyle(TdxInplaceEdit* edit, TDefaultController defaultController)
    : FEdit(edit), FDefaultController(defaultController) {
    // The controller is remembered so the destructor can tell whether the default is still the
    // same object.
    FLinkedDefault = FDefaultController();
    if (FLinkedDefault && FEdit) FLinkedDefault->AddLink(FEdit);
}

// After the shutdown hook, FDefaultController answers nullptr, which differs from FLinkedDefault,
// so RemoveLink is never called on a freed controller.
TdxEditStyle::~TdxEditStyle() {
    // The default controller may be gone already at the very end of the process.
    if (FLinkedDefault && FEdit && FLinkedDefault == FDefaultController()) FLinkedDefault->RemoveLink(FEdit);
}

// Copies through the getters, so the source's fall-back values become assigned here. Each setter
// announces separately.
void TdxEditStyle::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TdxEditStyle*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
#define DX_SET_FROM(Name) Set##Name(other->Get##Name());
    DX_EDIT_STYLE_SETTINGS(DX_SET_FROM)
#undef DX_SET_FROM
}

// Only the marks change; FValues is kept. Dropping svShadow makes Shadow read its fall-back.
// Including it again brings back the old stored value, or the built-in constant if it was never
// set.
void TdxEditStyle::SetAssignedValues(TdxEditStyleValues v) {
    if (v == FAssignedValues) return;
    FAssignedValues = v;
    Changed();
}

// The stored values stay in FValues; only the marks are cleared.
void TdxEditStyle::RestoreDefaults() {
    FAssignedValues = TdxEditStyleValues{};
    Changed();
}

void TdxEditStyle::Changed() {
    if (FEdit) FEdit->StyleChanged();
}

TdxEditStyleController* TdxEditStyle::FallbackController() const {
    if (FEdit && FEdit->GetStyleController()) return FEdit->GetStyleController();
    return GetDefaultStyleController();
}

// It returns early only when the setting is already assigned and equal. An unassigned setting
// written with a value equal to its stored field still becomes assigned and announces.
template <class T>
void TdxEditStyle::SetValue(TdxEditStyleValue which, T& field, const T& value) {
    if (FAssignedValues.Contains(which) && field == value) return;
    field = value;
    FAssignedValues.Include(which);
    Changed();
}

#define DX_STYLE_VALUE(Name)                                                                                      \
    decltype(TdxEditStyleSettings::Name) TdxEditStyle::Get##Name() const {                                        \
        return FAssignedValues.Contains(sv##Name) ? FValues.Name : GetDefault##Name();                            \
    }                                                                                                             \
    void TdxEditStyle::Set##Name(decltype(TdxEditStyleSettings::Name) v) { SetValue(sv##Name, FValues.Name, v); } \
    decltype(TdxEditStyleSettings::Name) TdxEditStyle::GetDefault##Name() const {                                 \
        if (TdxEditStyleController* c = FallbackController()) return c->Get##Name();                              \
        return TdxEditStyleSettings{}.Name;                                                                       \
    }
DX_EDIT_STYLE_SETTINGS(DX_STYLE_VALUE)
#undef DX_STYLE_VALUE

/*
 * Keeps a tree of components in which each owner holds its owned components in an ordered vector,
 * counts their upper-cased names in FNameCounts, and deletes them last-first when it is itself
 * destroyed. Insert, Remove, ReleaseComponents and ChangeName keep FComponents, FOwner and
 * FNameCounts in step. Each public change of ownership goes through them and then tells the owner
 * and its components through Notification. Free-notification links are kept on both sides, so
 * either end can drop the other before one of them is destroyed. State flags and a stored design
 * position (Left/Top entries) complete the class.
 */
#include "platform/classes/Component.h"

#include "platform/rtl/Strings.h"

#include <algorithm>
#include <unordered_set>

#include "platform/classes/Filer.h"
#include "platform/rtl/Exceptions.h"

// Name is not stored as a published entry, since WriteComponent writes it in the component's
// header; Tag is left out by the writer while it equals its default 0.
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TComponent, TPersistent, {
    p.Prop("Name", &Self::GetName, &Self::SetName, TypeInfoComponentName()).Stored(false);
    KAROMIL_PROP(Tag).Default(0);
})

namespace {
// '_' counts as a letter here, so it may start a name.
bool IsAsciiAlpha(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsAsciiDigit(char c) noexcept { return c >= '0' && c <= '9'; }
}  // namespace

// Example: "_a1" and "Button1" pass, while "1a", "a-b" and "" fail; SetName lets an empty name
// through before it calls this.
bool IsValidIdent(const std::string& ident) noexcept {
    if (ident.empty() || !IsAsciiAlpha(ident[0])) return false;
    return std::all_of(ident.begin() + 1, ident.end(), [](char c) { return IsAsciiAlpha(c) || IsAsciiDigit(c); });
}

// Insertion runs the owner's ValidateRename, so if the owner already has a component of the same
// name this throws during construction.
TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

// Destroying runs first so the whole subtree carries csDestroying while the notices below go out.
TComponent::~TComponent() {
    Destroying();
    // Scripts holding our handle must see nil from here on, not a half-destroyed component.
    ReleaseHandle();
    // Each partner is popped before it is told, and RemoveNotification drops this component from
    // the partner's own list, so the partner's list no longer names it when the partner's
    // Notification runs.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        other->RemoveNotification(this);
        other->Notification(this, opRemove);
    }
    // Owned components go, last inserted first, before this one leaves its own owner.
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

// --- ownership ---------------------------------------------------------------------------------

TComponent* TComponent::GetComponent(int index) const {
    if (index < 0 || index >= GetComponentCount())
        throw EListError("Index seznamu je mimo rozsah (" + std::to_string(index) + ").");
    return FComponents[size_t(index)];
}

int TComponent::GetComponentIndex() const {
    if (!FOwner) return -1;
    const auto& list = FOwner->FComponents;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(int index) {
    if (!FOwner) return;
    auto& list = FOwner->FComponents;
    const int count = int(list.size());
    // Example: with components [A, B, C], B->SetComponentIndex(5) clamps to 2, erases B at 1
    // giving [A, C], then inserts at 2 giving [A, C, B]. A negative index moves the component to
    // the front.
    index = std::clamp(index, 0, count - 1);
    const int current = GetComponentIndex();
    if (current == index) return;
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, this);
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    // The upper-cased count rejects a name no owned component bears without walking FComponents;
    // only a name that is present costs a linear SameText search.
    if (name.empty() || !FNameCounts.count(UpperCase(name))) return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, name)) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    // Re-inserting into the current owner does nothing. Both checks run before the component
    // leaves its previous owner, so a rejected insertion leaves it where it was.
    if (!component || component->FOwner == this) return;
    ValidateInsert(component);
    ValidateRename(component, std::string(), component->FName);
    // A component belongs to one owner; taking it over must not leave it in two lists.
    if (component->FOwner) component->FOwner->RemoveComponent(component);
    Insert(component);
    // A component coming into a designing owner is set designing together with its own subtree.
    if (FComponentState.Contains(csDesigning)) component->SetDesigning(true);
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    // The notice goes out while the component is still in the list, so it hears its own removal
    // too.
    if (!component || component->FOwner != this) return;
    Notification(component, opRemove);
    Remove(component);
}

void TComponent::ReleaseComponents(const std::vector<TComponent*>& components) {
    // The set filters out duplicates and components owned elsewhere, so each one is removed and
    // counted once.
    std::unordered_set<TComponent*> gone;
    for (TComponent* c : components)
        if (c && c->FOwner == this) gone.insert(c);
    if (gone.empty()) return;
    std::vector<TComponent*> removed;
    removed.reserve(gone.size());
    // A single erase_if pass takes them all out and keeps the order of those that stay.
    std::erase_if(FComponents, [&](TComponent* c) {
        if (!gone.count(c)) return false;
        removed.push_back(c);
        return true;
    });
    // FRemovals advances as in Remove, so a Notification already walking a copy of this list
    // higher up the stack searches before it tells anyone. Names are uncounted and owners cleared
    // before any notice, so handlers see every released component as unowned.
    for (TComponent* c : removed) {
        ++FRemovals;
        if (!c->FName.empty()) {
            auto count = FNameCounts.find(UpperCase(c->FName));
            if (count != FNameCounts.end() && --count->second == 0) FNameCounts.erase(count);
        }
        c->FOwner = nullptr;
    }
    // Notices come only after all removals, so each one walks just the components that stay.
    for (TComponent* c : removed) Notification(c, opRemove);
}

void TComponent::DestroyComponents() {
    // Remove comes before delete, so the child's destructor finds FOwner null and does not touch
    // this list again. BeforeDestruction, in this class, marks the child's subtree csDestroying.
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        Remove(last);
        last->BeforeDestruction();
        delete last;
    }
}

void TComponent::Insert(TComponent* component) {
    FComponents.push_back(component);
    component->FOwner = this;
    if (!component->FName.empty()) ++FNameCounts[UpperCase(component->FName)];
}

void TComponent::Remove(TComponent* component) {
    // Searched from the end: components mostly go in the reverse order of their coming.
    auto it = std::find(FComponents.rbegin(), FComponents.rend(), component);
    if (it != FComponents.rend()) {
        // std::next(it).base() is the forward iterator of the element the reverse iterator points
        // at.
        FComponents.erase(std::next(it).base());
        ++FRemovals;
        if (!component->FName.empty()) {
            auto count = FNameCounts.find(UpperCase(component->FName));
            if (count != FNameCounts.end() && --count->second == 0) FNameCounts.erase(count);
        }
    }
    // The owner is cleared even when the component was not found in the list.
    component->FOwner = nullptr;
}

void TComponent::ChangeName(const std::string& newName) {
    // Counts move from the old to the new upper-cased name only while the owner holds components.
    // A case-only change such as "button1" to "Button1" decrements and then increments the same
    // key.
    if (FOwner && FOwner->FComponents.size() > 0 && FName != newName) {
        if (!FName.empty()) {
            auto count = FOwner->FNameCounts.find(UpperCase(FName));
            if (count != FOwner->FNameCounts.end() && --count->second == 0) FOwner->FNameCounts.erase(count);
        }
        if (!newName.empty()) ++FOwner->FNameCounts[UpperCase(newName)];
    }
    FName = newName;
}

// --- name --------------------------------------------------------------------------------------

void TComponent::SetName(const std::string& newName) {
    if (FName == newName) return;
    if (!newName.empty() && !IsValidIdent(newName))
        throw EComponentError("„" + newName + "“ není platný název komponenty.");
    // An owned component is checked against its owner's list. An unowned one calls its own
    // ValidateRename with nullptr, which the base version accepts, so an override can still
    // refuse.
    if (FOwner) FOwner->ValidateRename(this, FName, newName);
    else ValidateRename(nullptr, FName, newName);
    ChangeName(newName);
}

void TComponent::ValidateRename(TComponent* component, const std::string& curName, const std::string& newName) {
    (void)curName;
    // Checked for insertions too, not only for renames of components already owned here:
    // otherwise taking over a component could bring a second "Button1" into the list.
    if (!component) return;
    // holder != component lets a case-only rename such as "button1" to "Button1" pass, because
    // FindComponent returns the component itself.
    TComponent* holder = FindComponent(newName);
    if (holder && holder != component) throw EComponentError("Komponenta s názvem " + newName + " již existuje.");
}

// --- notifications -----------------------------------------------------------------------------

void TComponent::Notification(TComponent* component, TOperation operation) {
    // A removal notice also cuts any free-notification link in both directions.
    if (operation == opRemove && component) RemoveFreeNotification(component);
    // While SuspendInsertNotices pairs are open (the counter is above 0), opInsert is not passed
    // down to owned components.
    if (operation == opInsert && FInsertNoticesOff > 0) return;
    // Copy: a handler may insert or free components of ours. While none has been removed,
    // every one copied is still ours; only then is each looked for (a search per component
    // made every notice to a large owner quadratic).
    const std::vector<TComponent*> owned = FComponents;
    const uint64_t removals = FRemovals;
    // Example: with three owned components and no removal during the loop, FRemovals stays equal
    // and nothing is searched for. After a handler removes one, each later component is looked up
    // before it is told.
    for (TComponent* c : owned)
        if (FRemovals == removals || std::find(FComponents.begin(), FComponents.end(), c) != FComponents.end())
            c->Notification(component, operation);
}

void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this) return;
    // The link is kept even between components of one owner: the owner's broadcast alone
    // would miss a component that later leaves that owner and is destroyed elsewhere.
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end()) {
        // Example: A->FreeNotification(B) adds B to A's list and calls B->FreeNotification(A).
        // That adds A and calls A->FreeNotification(B), which finds B already listed and only sets
        // the flag, ending the recursion.
        FFreeNotifies.push_back(component);
        component->FreeNotification(this);
    }
    FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!component) return;
    RemoveNotification(component);
    component->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* component) {
    auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component);
    if (it != FFreeNotifies.end()) FFreeNotifies.erase(it);
    if (FFreeNotifies.empty()) FComponentState.Exclude(csFreeNotification);
}

// --- state -------------------------------------------------------------------------------------

void TComponent::BeginLoading() { FComponentState.Include(csLoading).Include(csReading); }

void TComponent::Loaded() { FComponentState.Exclude(csLoading).Exclude(csReading); }

void TComponent::SetDesigning(bool value, bool setChildren) {
    if (value) FComponentState.Include(csDesigning);
    else FComponentState.Exclude(csDesigning);
    if (setChildren)
        for (TComponent* c : FComponents) c->SetDesigning(value, true);
}

// Unlike SetInline and SetDesignInstance, this always recurses into owned components.
void TComponent::SetAncestor(bool value) {
    if (value) FComponentState.Include(csAncestor);
    else FComponentState.Exclude(csAncestor);
    for (TComponent* c : FComponents) c->SetAncestor(value);
}

void TComponent::SetInline(bool value) {
    if (value) FComponentState.Include(csInline);
    else FComponentState.Exclude(csInline);
}

void TComponent::SetDesignInstance(bool value) {
    if (value) FComponentState.Include(csDesignInstance);
    else FComponentState.Exclude(csDesignInstance);
}

void TComponent::Updating() { FComponentState.Include(csUpdating); }
void TComponent::Updated() { FComponentState.Exclude(csUpdating); }

void TComponent::BeforeDestruction() {
    if (!FComponentState.Contains(csDestroying)) Destroying();
}

void TComponent::Destroying() {
    // The early return stops repeated walks: BeforeDestruction and the destructor of each owned
    // component reach Destroying again.
    if (FComponentState.Contains(csDestroying)) return;
    FComponentState.Include(csDestroying);
    for (TComponent* c : FComponents) c->Destroying();
}

// --- stored design position --------------------------------------------------------------------

void TComponent::DefineProperties(TFiler* filer) {
    // Example: FDesignInfo 0x00640032 gives left 0x32 (50) and top 0x64 (100). Each half lies in
    // 0..65535, and a half that is 0 is not written.
    const int32_t left = FDesignInfo & 0xFFFF;
    const int32_t top = (FDesignInfo >> 16) & 0xFFFF;
    filer->DefineProperty(
        "Left",
        [this](TReader* r) {
            // Left replaces only the low 16 bits and Top only the high ones, so the two entries
            // may arrive in either order.
            FDesignInfo = int32_t((uint32_t(FDesignInfo) & 0xFFFF0000u) | (uint32_t(r->ReadInteger()) & 0xFFFFu));
        },
        [left](TWriter* w) { w->WriteInteger(left); }, left != 0);
    filer->DefineProperty(
        "Top",
        [this](TReader* r) {
            FDesignInfo = int32_t((uint32_t(FDesignInfo) & 0xFFFFu) | ((uint32_t(r->ReadInteger()) & 0xFFFFu) << 16));
        },
        [top](TWriter* w) { w->WriteInteger(top); }, top != 0);
}

/*
 * Ties script procedures to the event properties of host objects. Each tie is an adapter that the
 * process-wide event list owns. The adapter turns the host's call into a call of the script
 * procedure and copies changed parameters back into the event's arguments. The list records, per
 * host handle and upper-cased event name, which adapter is currently bound. Each adapter's watcher
 * releases it when its component host or its handler's local scope is removed. fsFreeEventList
 * deletes the list, and the list's destructor releases every adapter it still holds.
 */
#include "script/EventAdapters.h"

#include <algorithm>

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "script/ScriptTools.h"

// Hears, through the class library's free notification, the destruction of an adapter's host
// (when it is a component) and of its handler's local scope, and frees the adapter then, so
// no host keeps calling a freed procedure and no adapter outlives its host.
class TfsEventWatcher : public TComponent {
    KAROMIL_CLASS(TfsEventWatcher, TComponent)
public:
    explicit TfsEventWatcher(TfsCustomEvent* adapter) : TComponent(nullptr), FAdapter(adapter) {}

protected:
    // Any removal notice for a watched component frees the adapter. It unbinds the event only
    // while the host handle still resolves, that is, when the handler's scope went away rather
    // than the host.
    void Notification(TComponent* component, TOperation operation) override {
        if (operation != opRemove || !FAdapter) return;
        TfsCustomEvent* adapter = FAdapter;
        // A dying host has already given up its handle; a dying handler leaves the host bound.
        const bool hostGone = TObject::FromHandle(adapter->HostHandle()) == nullptr;
        (void)component;
        // Cleared first, so any further notice reaching this watcher returns at the check above.
        FAdapter = nullptr;
        // Frees this watcher too: nothing of it is touched afterwards.
        fsEventList()->Release(adapter, !hostGone);
    }

private:
    TfsCustomEvent* FAdapter;
};

KAROMIL_IMPLEMENT_CLASS(TfsEventWatcher, TComponent)

namespace {
TfsEventList* gEventList = nullptr;
}

// --- adapters ------------------------------------------------------------------------------------

TfsCustomEvent::TfsCustomEvent(TObject* host, TfsProcVariable* handler)
    : FHostHandle(fsObjectToVariant(host)), FHandler(handler), FWatcher(std::make_unique<TfsEventWatcher>(this)) {
    // Only a component host can send a free notification; another kind of host gets no watch here.
    if (auto* c = dynamic_cast<TComponent*>(host)) FWatcher->FreeNotification(c);
    if (handler && handler->LocalScript()) FWatcher->FreeNotification(handler->LocalScript());
}

TfsCustomEvent::~TfsCustomEvent() = default;

bool TfsCustomEvent::CallHandler(const std::vector<Variant>& args) {
    // A handler that is already running is not re-entered. The false return tells the caller to
    // leave the event's arguments unchanged. Missing arguments become Null, and arguments beyond
    // the parameter count are dropped.
    if (!FHandler || FHandler->Running) return false;
    for (int k = 0; k < FHandler->ParamCount(); ++k)
        FHandler->ParamAt(k)->SetValue(size_t(k) < args.size() ? args[size_t(k)] : Variant::Null());
    FHandler->GetValue();
    return true;
}

// Reads a parameter after the call. This is how the adapters return changed arguments to the host;
// an index out of range yields Null.
Variant TfsCustomEvent::HandlerParam(int index) const {
    if (!FHandler || index < 0 || index >= FHandler->ParamCount()) return Variant::Null();
    return FHandler->ParamAt(index)->Value;
}

TMethodHandler TfsCloseQueryEvent::GetMethod() {
    return std::function<void(TObject*, bool&)>([this](TObject* sender, bool& canClose) {
        // With canClose true, parameter 1 starts true; if the handler sets it to false, canClose
        // becomes false for the host.
        if (CallHandler({ObjectArg(sender), Variant(canClose)})) canClose = HandlerParam(1).AsBoolean();
    });
}

TMethodHandler TfsCanResizeEvent::GetMethod() {
    return TCanResizeEvent([this](TObject* sender, int& newWidth, int& newHeight, bool& resize) {
        if (CallHandler({ObjectArg(sender), Variant(newWidth), Variant(newHeight), Variant(resize)})) {
            newWidth = HandlerParam(1).AsInteger();
            newHeight = HandlerParam(2).AsInteger();
            resize = HandlerParam(3).AsBoolean();
        }
    });
}

namespace event_detail {
char32_t FirstChar(const std::string& text) {
    if (text.empty()) return 0;
    size_t pos = 0;
    return Utf8Next(text, pos);
}

std::string CharText(char32_t c) { return Utf8FromCodePoint(c); }
}  // namespace event_detail

// --- the list ------------------------------------------------------------------------------------

TfsEventList::~TfsEventList() { Clear(); }

// Throws unless the name is a method-typed property. A null handler clears the event with an empty
// method and drops its binding.
TfsCustomEvent* TfsEventList::Bind(
    TObject* host, const std::string& eventName, TfsCustomEventClass adapterClass, TfsProcVariable* handler) {
    const TPropInfo* prop = GetPropInfo(host, eventName);
    if (!prop || prop->Kind() != tkMethod) throw EPropertyError("Unknown property: '" + eventName + "'");
    TfsCustomEvent* adapter = nullptr;
    TMethodHandler method;
    if (handler) {
        // The adapter is owned before it is bound. If GetMethod or SetMethod throws, the guard
        // forgets it again and nothing stays half bound.
        FItems.push_back(adapterClass->Create(host, handler));
        adapter = FItems.back().get();
        adapter->FEventName = prop->Name();
        // The event may have another shape than the adapter: then nothing stays bound.
        auto undo = OnScopeExit([&] { Forget(adapter); });
        method = adapter->GetMethod();
        prop->SetMethod(host, method);
        undo.Release();
    } else {
        prop->SetMethod(host, method);
    }
    // Bindings are keyed by host handle and the upper-cased property name, so each host event has
    // at most one current adapter.
    const int32_t h = host->Handle();
    const std::string key = AnsiUpperCase(prop->Name());
    auto it = std::find_if(
        FBindings.begin(), FBindings.end(), [&](const Binding& b) { return b.Host == h && b.Event == key; });
    if (it != FBindings.end()) {
        // Rebinding only moves Current. The earlier adapter stays in FItems until released, and
        // its release then leaves the host's event alone.
        if (adapter) it->Current = adapter;
        else FBindings.erase(it);
    } else if (adapter) {
        FBindings.push_back(Binding{h, key, adapter});
    }
    return adapter;
}

// Drops every binding that names the adapter, then destroys the adapter if the list owns it; an
// unknown adapter only loses its bindings.
void TfsEventList::Forget(TfsCustomEvent* adapter) {
    for (Binding& b : FBindings)
        if (b.Current == adapter) b.Current = nullptr;
    std::erase_if(FBindings, [](const Binding& b) { return b.Current == nullptr; });
    auto it = std::find_if(FItems.begin(), FItems.end(), [adapter](const auto& p) { return p.get() == adapter; });
    if (it == FItems.end()) return;
    // Moved out so the adapter, and with it its watcher, is destroyed after the entry has left
    // FItems, at the end of the function.
    std::unique_ptr<TfsCustomEvent> owned = std::move(*it);
    FItems.erase(it);
}

void TfsEventList::Release(TfsCustomEvent* adapter, bool unbind) {
    if (unbind) {
        const std::string key = AnsiUpperCase(adapter->FEventName);
        const bool current = std::any_of(FBindings.begin(), FBindings.end(),
            [&](const Binding& b) { return b.Host == adapter->FHostHandle && b.Event == key && b.Current == adapter; });
        // An adapter that a later binding replaced is no longer in the host's event.
        if (TObject* host = adapter->Host(); host && current) {
            if (const TPropInfo* prop = GetPropInfo(host, adapter->FEventName)) prop->SetMethod(host, TMethodHandler());
        }
    }
    Forget(adapter);
}

void TfsEventList::FreeObjectEvents(TObject* instance) {
    if (!instance) return;
    const int32_t h = instance->Handle();
    // Walks backwards and re-checks the size each round, since Release changes FItems while the
    // loop runs.
    for (size_t i = FItems.size(); i-- > 0;)
        if (i < FItems.size() && FItems[i]->FHostHandle == h) Release(FItems[i].get(), true);
}

void TfsEventList::FreeHandlerEvents(const TfsProcVariable* handler) {
    for (size_t i = FItems.size(); i-- > 0;)
        if (i < FItems.size() && FItems[i]->FHandler == handler) Release(FItems[i].get(), true);
}

void TfsEventList::Clear() {
    while (!FItems.empty()) Release(FItems.back().get(), true);
    FBindings.clear();
}

TfsEventList* fsEventList() {
    // Created on first use; after fsFreeEventList the next call creates a fresh, empty list.
    if (!gEventList) gEventList = new TfsEventList;
    return gEventList;
}

void fsFreeEventList() {
    delete gEventList;
    gEventList = nullptr;
}

// --- the event member ----------------------------------------------------------------------------

TfsEventHelper::TfsEventHelper(std::string name, TfsCustomEventClass adapterClass, TClass hostClass)
    : TfsCustomHelper(std::move(name), tcString, ""), AdapterClass(adapterClass) {
    HostClass = hostClass;
}

// Reading an event member always gives an empty string.
Variant TfsEventHelper::GetValue() { return Variant(std::string()); }

void TfsEventHelper::SetValue(const Variant& value) {
    TObject* host = Instance();
    const std::string text = VarToStr(value);
    TfsProcVariable* handler = nullptr;
    // The text "0" unbinds the event. Any other text must name a procedure of OwnerScript, or
    // SEventError is raised.
    if (text != "0") {
        TfsCustomVariable* item = OwnerScript ? OwnerScript->Find(text) : nullptr;
        if (!item || item->ItemKind() != TfsCustomVariable::kProc) throw Exception(SEventError);
        handler = static_cast<TfsProcVariable*>(item);
    }
    fsEventList()->Bind(host, Name, AdapterClass, handler);
}

// An event property of a host class: the helper that ties a script procedure to the event.
void TfsClassVariable::AddEvent(const std::string& name, const TfsEventClassInfo* adapterClass) {
    AddMember(std::make_unique<TfsEventHelper>(name, adapterClass, HostClass));
}

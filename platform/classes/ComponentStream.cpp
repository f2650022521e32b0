/*
 * Writes a component tree to a TWriter and reads it back through a TReader, using published
 * property info together with each component's DefineProperties entries. WriteComponent emits the
 * class name, the name, the published entries, the DefineProperties entries and the children, in
 * that order, closing each group with a list end; the reader consumes the same order.
 * TComponentReader does the reading. It creates children through the class registry, with each
 * child owned by the root, and keeps the list of components still awaiting Loaded. ReadComponent
 * and ReadNewComponent both end with Finish, and the reader's destructor closes any loading
 * brackets left open when an exception escapes.
 */
#include "platform/classes/ComponentStream.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Streams.h"
#include "platform/classes/StringList.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

namespace {

// Puts a bare value-tag byte on the writer's stream, for tags written here without a TWriter
// method of their own.
void WriteType(TWriter& w, TValueType type) {
    const uint8_t b = type;
    w.GetStream()->WriteBuffer(&b, 1);
}

// --- writing -----------------------------------------------------------------------------------

void WritePublished(TWriter& w, TObject* instance, TComponent* root, const std::string& prefix);

// Even an empty collection is written, as vaCollection then a list end, so reading it clears the
// collection to match.
void WriteCollection(TWriter& w, TCollection* collection, TComponent* root) {
    WriteType(w, vaCollection);
    for (int i = 0; i < collection->Count(); ++i) {
        w.WriteListBegin();
        // Items get no name prefix, because the reader reads their entries straight into each new
        // item.
        WritePublished(w, collection->Items(i), root, "");
        w.WriteListEnd();
    }
    w.WriteListEnd();
}

void WriteProperty(TWriter& w, TObject* instance, const TPropInfo* p, TComponent* root, const std::string& prefix) {
    if (!p->IsStored(instance)) return;
    const std::string name = prefix + p->Name();
    const TTypeInfo* type = p->PropType();
    switch (p->Kind()) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkInt64:
    case tkEnumeration:
    case tkSet: {
        const int64_t value = p->GetOrd(instance);
        // An ordinal value equal to the declared default is left out, so a reader keeps what
        // construction set.
        if (p->HasDefault() && value == p->Default()) return;
        w.WritePropName(name);
        if (p->Kind() == tkEnumeration && type == TypeInfoBoolean()) {
            w.WriteBoolean(value != 0);
        } else if (p->Kind() == tkEnumeration) {
            WriteType(w, vaIdent);
            w.WriteStr(GetEnumName(type, int(value)));
        } else if (p->Kind() == tkSet) {
            WriteType(w, vaSet);
            const TTypeInfo* element = type->CompType();
            // Example: value 5, with the bits of element ordinals 0 and 2 set, writes those two
            // names, then the empty name that ends the set.
            for (int bit = 0; bit <= element->MaxValue(); ++bit)
                if (value & (int64_t(1) << bit)) w.WriteStr(GetEnumName(element, bit));
            w.WriteStr("");
        } else {
            // Integers, characters and Int64 take the smallest integer tag that holds the value.
            w.WriteInteger(value);
        }
        return;
    }
    case tkFloat: {
        w.WritePropName(name);
        w.WriteDouble(p->GetFloat(instance));
        return;
    }
    case tkString: {
        const std::string value = p->GetStr(instance);
        if (value.empty()) return;
        w.WritePropName(name);
        w.WriteString(value);
        return;
    }
    case tkClass: {
        TObject* value = p->GetObject(instance);
        if (!value) return;
        if (auto* collection = dynamic_cast<TCollection*>(value)) {
            w.WritePropName(name);
            WriteCollection(w, collection, root);
        } else if (auto* strings = dynamic_cast<TStrings*>(value)) {
            // An empty string list is skipped, unlike an empty collection.
            if (strings->Count() == 0) return;
            w.WritePropName(name);
            w.WriteListBegin();
            for (int i = 0; i < strings->Count(); ++i) w.WriteString(strings->Get(i));
            w.WriteListEnd();
        } else if (auto* component = dynamic_cast<TComponent*>(value)) {
            if (component->GetName().empty()) return;  // nothing a reader could find it by
            w.WritePropName(name);
            WriteType(w, vaIdent);
            w.WriteStr(component->GetName());
        } else {
            // Any other object is flattened into its own published entries, with names such as
            // "Font.Size" that ReadProperty walks back down.
            WritePublished(w, value, root, name + ".");
        }
        return;
    }
    case tkMethod: return;  // handlers are code, assigned again by whoever loads
    default: throw EWriteError("Property " + name + " cannot be stored");
    }
}

void WritePublished(TWriter& w, TObject* instance, TComponent* root, const std::string& prefix) {
    // Read-only properties are skipped unless they hold an object, whose contents can still be
    // filled in place when read.
    for (const TPropInfo* p : GetPropList(instance->ClassType()))
        if (!p->IsReadOnly() || p->Kind() == tkClass) WriteProperty(w, instance, p, root, prefix);
}

// --- reading -----------------------------------------------------------------------------------

[[noreturn]] void ReadFailure(const std::string& text) { throw EReadError(text); }

class TComponentReader {
public:
    // R and FRoot are borrowed, so both must outlive the reader.
    TComponentReader(TReader& reader, TComponent* root) : R(reader), FRoot(root) {}

    void ReadInto(TComponent* instance) {
        // The component is pushed before anything can fail, so even one whose reading throws
        // part-way gets its Loaded call.
        FLoading.push_back(instance);
        instance->BeginLoading();
        const std::string name = R.ReadStr();
        // The stored name is applied only when it is non-empty and differs ignoring case. SetName
        // may throw EComponentError, for instance when the owner already has that name, and that
        // error is not an EReadError.
        if (!name.empty() && !SameText(name, instance->GetName())) instance->SetName(name);
        ReadPublished(instance);
        // ReadProperties consumes the DefineProperties entries and their list end, and child
        // components then follow until vaNull.
        R.ReadProperties(instance);
        while (!R.EndOfList()) ReadChild(instance);
        R.ReadListEnd();
    }

    TComponent* ReadChild(TComponent* parent) {
        const std::string className = R.ReadStr();
        TClass c = GetClass(className);
        // An unknown class and a non-component class both fail before anything is created.
        if (!c || !c->InheritsFrom(TComponent::StaticClass())) ReadFailure("Class " + className + " not found");
        TComponent* child = c->CreateComponent(FRoot);
        try {
            if (parent) child->SetParentComponent(parent);
            ReadInto(child);
        } catch (...) {
            std::erase(FLoading, child);
            delete child;
            throw;
        }
        return child;
    }

    // Every component read leaves its loading bracket, also when the reading failed half-way.
    void Finish() {
        std::vector<TComponent*> loading;
        // The list is swapped out first, so the destructor that runs afterwards finds nothing.
        // Loaded runs in reading order, so a parent comes before its children.
        loading.swap(FLoading);
        for (TComponent* c : loading) c->Loaded();
    }
    ~TComponentReader() {
        // The list has entries here only when Finish was not reached, that is, when an exception
        // is leaving ReadComponent or ReadNewComponent.
        for (TComponent* c : FLoading) {
            try {
                c->Loaded();
            } catch (const Exception&) {
                // The reading error that brought us here is the one the caller hears.
            }
        }
    }

private:
    void ReadPublished(TObject* instance) {
        while (!R.EndOfList()) ReadProperty(instance, R.ReadStr());
        R.ReadListEnd();
    }

    void ReadProperty(TObject* instance, const std::string& path) {
        // "Font.Name": down through the object properties to the one that holds the value.
        TObject* target = instance;
        std::string name = path;
        // Example: for "Font.Name" the '.' is found at 4, target becomes the Font object and
        // "Font." is erased, leaving "Name" to look up on it. A missing or null intermediate
        // object fails.
        for (size_t dot; (dot = name.find('.')) != std::string::npos; name.erase(0, dot + 1)) {
            const TPropInfo* holder = GetPropInfo(target, name.substr(0, dot));
            if (!holder || holder->Kind() != tkClass || !holder->GetObject(target))
                ReadFailure("Property " + path + " does not exist");
            target = holder->GetObject(target);
        }
        const TPropInfo* p = GetPropInfo(target, name);
        if (!p) ReadFailure("Property " + path + " does not exist");
        ReadValue(target, p);
    }

    void ReadValue(TObject* target, const TPropInfo* p) {
        const TTypeInfo* type = p->PropType();
        // The branch is chosen by the peeked tag and then checked against the property kind; every
        // mismatch breaks to the failure at the end.
        switch (R.NextValue()) {
        case vaFalse:
        case vaTrue: p->SetOrd(target, R.ReadBoolean() ? 1 : 0); return;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64:
            // String and class properties refuse integer tags. Floats take them through
            // ReadDouble, which converts integers, and all other kinds go through SetOrd.
            if (p->Kind() == tkString || p->Kind() == tkClass) break;
            if (p->Kind() == tkFloat) p->SetFloat(target, R.ReadDouble());
            else p->SetOrd(target, R.ReadInt64());
            return;
        case vaDouble:
            if (p->Kind() != tkFloat) break;
            p->SetFloat(target, R.ReadDouble());
            return;
        case vaString:
        case vaLString:
            if (p->Kind() != tkString) break;
            p->SetStr(target, R.ReadString());
            return;
        case vaIdent: {
            // The vaIdent tag is consumed here because ReadStr reads a bare name with no tag.
            R.ReadValue();
            const std::string ident = R.ReadStr();
            if (p->Kind() == tkEnumeration) {
                const int value = GetEnumValue(type, ident);
                if (value < 0) ReadFailure("Invalid property value " + ident + " of " + p->Name());
                p->SetOrd(target, value);
                return;
            }
            if (p->Kind() == tkClass) {
                // A reference: among the root's components, else the root itself.
                TComponent* found = FRoot ? FRoot->FindComponent(ident) : nullptr;
                if (!found && FRoot && SameText(FRoot->GetName(), ident)) found = FRoot;
                // An unresolved reference leaves the property unchanged instead of failing.
                if (found) p->SetObject(target, found);
                return;
            }
            break;
        }
        case vaSet: {
            if (p->Kind() != tkSet) break;
            R.ReadValue();
            int64_t mask = 0;
            // Example: the names of ordinals 0 and 2 give mask 1 | 4 = 5; the empty name ends the
            // loop.
            for (std::string element = R.ReadStr(); !element.empty(); element = R.ReadStr()) {
                const int bit = GetEnumValue(type->CompType(), element);
                if (bit < 0) ReadFailure("Invalid property value " + element + " of " + p->Name());
                mask |= int64_t(1) << bit;
            }
            p->SetOrd(target, mask);
            return;
        }
        case vaList: {
            // A string list: handed to the property's setter, which takes a copy, or filled in
            // place when the property has none.
            auto* strings = p->Kind() == tkClass ? dynamic_cast<TStrings*>(p->GetObject(target)) : nullptr;
            if (!strings) break;
            R.ReadListBegin();
            TStringList read;
            while (!R.EndOfList()) read.Add(R.ReadString());
            R.ReadListEnd();
            if (p->IsReadOnly()) strings->Assign(&read);
            else p->SetObject(target, &read);
            return;
        }
        case vaCollection: {
            auto* collection = p->Kind() == tkClass ? dynamic_cast<TCollection*>(p->GetObject(target)) : nullptr;
            if (!collection) break;
            R.ReadValue();
            collection->BeginUpdate();
            // EndUpdate runs even when an item fails to read.
            auto done = OnScopeExit([collection] { collection->EndUpdate(); });
            // Existing items are cleared, so the stored items replace them rather than add to
            // them.
            collection->Clear();
            while (!R.EndOfList()) {
                R.ReadListBegin();
                // Each item's ReadPublished also consumes that item's list end.
                ReadPublished(collection->Add());
            }
            R.ReadListEnd();
            return;
        }
        default: break;
        }
        ReadFailure("Invalid property value of " + p->Name());
    }

    TReader& R;
    TComponent* FRoot;
    std::vector<TComponent*> FLoading;
};

}  // namespace

// The three list ends close the published entries, the DefineProperties entries and the children,
// in the order ReadInto consumes them.
void WriteComponent(TWriter& writer, TComponent* component, TComponent* root) {
    writer.WriteStr(component->ClassName());
    writer.WriteStr(component->GetName());
    WritePublished(writer, component, root, "");
    writer.WriteListEnd();
    writer.WriteProperties(component);
    writer.WriteListEnd();
    // Children come only through GetChildren, and the base version lists none.
    component->GetChildren([&](TComponent* child) { WriteComponent(writer, child, root); }, root);
    writer.WriteListEnd();
}

void ReadComponent(TReader& reader, TComponent* instance, TComponent* root) {
    const std::string className = reader.ReadStr();
    // The class name is compared ignoring case, and nothing is read into instance when it differs.
    if (!SameText(className, instance->ClassName()))
        ReadFailure("Stored " + className + " cannot be read into a " + instance->ClassName());
    TComponentReader r(reader, root);
    // instance belongs to the caller and is not deleted on failure.
    r.ReadInto(instance);
    r.Finish();
}

TComponent* ReadNewComponent(TReader& reader, TComponent* root, TComponent* parent) {
    TComponentReader r(reader, root);
    // ReadChild reads the class name itself; on failure the new component is already deleted and
    // the exception propagates.
    TComponent* created = r.ReadChild(parent);
    r.Finish();
    return created;
}

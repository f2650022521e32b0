/*
 * Registers the class library's classes (objects, persistents, collections, lists, string lists,
 * streams, components) and two XML wrapper classes with the global script unit, binding each
 * script member to a lambda over the host object. Objects a script constructs are recorded by
 * handle in one process-wide set, and Free deletes only those or components without an owner. XML
 * items are not TObjects, so TfsXMLBindingState maps each item a script reaches to one wrapper,
 * tracks document roots and drops wrappers when their items go away. fsStartClassesRTTI creates
 * the single binding object, whose constructor registers everything and whose destructor removes
 * it again; fsStopClassesRTTI deletes it.
 */
#include "script/ClassBindings.h"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/classes/Collection.h"
#include "platform/classes/List.h"
#include "platform/classes/Streams.h"
#include "platform/classes/StringList.h"
#include "platform/rtl/Strings.h"
#include "script/EventAdapters.h"
#include "script/FileAccess.h"
#include "script/Interpreter.h"
#include "script/MemberCalls.h"
#include "script/ScriptTools.h"
#include "script/XmlTree.h"

// Run-time messages of the bindings.
namespace {
// A file a script names, opened where it may read it (FileAccess.h); it saves through fsSaveFile.
std::unique_ptr<TFileStream> ReadFile(const Variant& name) { return fsOpenFile(name, fmOpenRead | fmShareDenyWrite); }
// The message is a format template: fsFormatMessage fills the %s with the class name of the object
// a script tried to free.
constexpr const char* SCannotFree = "Skript nemůže uvolnit objekt, který nevytvořil: %s";
// Raised by Adopt and FreeItem when the item is the root of a TfsXMLDocument, which the document
// itself owns.
constexpr const char* SXmlDocumentRoot = "Kořen dokumentu XML nelze uvolnit ani přesunout";
// Raised by Adopt when the new parent is the item itself or one of its descendants.
constexpr const char* SXmlCycle = "Prvek XML nelze vložit sám do sebe";
}  // namespace

// --- script-visible wrappers of the XML tree ------------------------------------------------------
//
// The XML items are no TObjects, so they cannot travel as handles themselves. Each item a
// script reaches gets one wrapper object, which the binding keeps until the item goes away
// through the script (Clear, Free, loading a document) or the binding ends; a freed item's
// wrapper dies with it, so scripts holding it see nil instead of a dangling item.

class TfsXMLItemRef : public TObject {
    KAROMIL_CLASS(TfsXMLItemRef, TObject)
public:
    // Owned is set only for a root made by NewItem; destroying the wrapper then frees that root
    // too, unless Adopt has released it first.
    explicit TfsXMLItemRef(TfsXMLItem* item, std::unique_ptr<TfsXMLItem> owned = nullptr)
        : Item(item), Owned(std::move(owned)) {}
    // Never owns the item: it points into a tree or at the item Owned holds.
    TfsXMLItem* Item;
    std::unique_ptr<TfsXMLItem> Owned;  // a root the script created and nothing adopted yet
};

// The document lives inside its wrapper, so erasing the wrapper from the binding state frees the
// whole tree.
class TfsXMLDocumentRef : public TObject {
    KAROMIL_CLASS(TfsXMLDocumentRef, TObject)
public:
    TfsXMLDocument Document;
};

// Scripts know the wrappers by the names of the classes they stand for.
TClass TfsXMLItemRef::StaticClass() noexcept {
    // A function-local static, built once on first call, so every call returns the same metaclass
    // address; the class comparisons in Construct rely on that identity.
    static const TMetaClass meta("TfsXMLItem", TObject::StaticClass(), nullptr, nullptr);
    return &meta;
}

TClass TfsXMLDocumentRef::StaticClass() noexcept {
    // Same scheme as the item wrapper: scripts see the class as TfsXMLDocument, derived from
    // TObject.
    static const TMetaClass meta("TfsXMLDocument", TObject::StaticClass(), nullptr, nullptr);
    return &meta;
}

// Holds the one wrapper per reached item, the set of document roots that may not be moved or
// freed, and the document wrappers themselves; every XML binding lambda goes through the one
// instance the binding owns.
class TfsXMLBindingState {
public:
    ~TfsXMLBindingState() {
        // Wrappers of items first: documents own the items of their trees.
        FRefs.clear();
        // FDocRoots only maps roots to wrappers without owning anything, so it needs no ordered
        // clearing.
        FDocs.clear();
    }

    // Null gives handle 0, which scripts see as nil, e.g. Parent of a root. Otherwise the wrapper
    // is made on first request and reused, so reading Items[0] twice yields the same handle.
    int32_t RefOf(TfsXMLItem* item) {
        if (!item) return 0;
        auto it = FRefs.find(item);
        // This wrapper does not own the item; the item stays its tree's.
        if (it == FRefs.end()) it = FRefs.emplace(item, std::make_unique<TfsXMLItemRef>(item)).first;
        return it->second->Handle();
    }

    // A fresh parentless item owned by its wrapper, keyed by the item so a later RefOf of the same
    // item returns this wrapper rather than a second one.
    TfsXMLItemRef* NewItem() {
        auto owned = std::make_unique<TfsXMLItem>();
        TfsXMLItem* item = owned.get();
        auto ref = std::make_unique<TfsXMLItemRef>(item, std::move(owned));
        TfsXMLItemRef* r = ref.get();
        FRefs.emplace(item, std::move(ref));
        return r;
    }

    // The root pointer is registered before the wrapper moves into FDocs; d stays valid because
    // only the unique_ptr moves, not the object.
    TfsXMLDocumentRef* NewDocument() {
        auto doc = std::make_unique<TfsXMLDocumentRef>();
        TfsXMLDocumentRef* d = doc.get();
        FDocRoots.emplace(d->Document.Root(), d);
        FDocs.emplace(d, std::move(doc));
        return d;
    }

    // Drops the wrappers of the item's descendants (and of the item itself with `self`).
    void DropWrappers(TfsXMLItem* item, bool self) {
        // Depth-first over the whole subtree; the recursion depth equals the tree depth.
        for (int i = 0; i < item->Count(); ++i) DropWrappers(item->Items(i), true);
        // Erasing destroys the wrapper; for a wrapper without ownership the item itself is left
        // untouched.
        if (self) FRefs.erase(item);
    }

    // The children's wrappers go before Clear frees the children, so no wrapper is left pointing
    // at a freed item; the item's own wrapper stays valid.
    void ClearItem(TfsXMLItem* item) {
        DropWrappers(item, false);
        item->Clear();
    }

    // Moves `item` under `parent`, at `index` when it is not negative.
    void Adopt(TfsXMLItem* parent, TfsXMLItem* item, int index) {
        // A document root may only stay where its document keeps it.
        if (FDocRoots.count(item)) throw Exception(SXmlDocumentRoot);
        // Walks from the new parent up through its ancestors. Example: adopting A under its child
        // B visits B, then A, finds the item and raises.
        for (TfsXMLItem* p = parent; p; p = p->Parent())
            if (p == item) throw Exception(SXmlCycle);
        // A root the script created now belongs to its new parent.
        if (auto it = FRefs.find(item); it != FRefs.end() && it->second->Owned) (void)it->second->Owned.release();
        // AddItem passes -1 to append; InsertItem passes its index clamped to 0 or more, and any
        // upper bound is left to the item's own InsertItem.
        if (index < 0) parent->AddItem(item);
        else parent->InsertItem(index, item);
    }

    // Refuses document roots, detaches events, drops the wrappers of the whole subtree, then frees
    // the wrapper and, for a child, the item.
    void FreeItem(TfsXMLItemRef* ref) {
        TfsXMLItem* item = ref->Item;
        if (FDocRoots.count(item)) throw Exception(SXmlDocumentRoot);
        // Event handlers tied to the wrapper are released before the wrapper can be destroyed.
        fsEventList()->FreeObjectEvents(ref);
        DropWrappers(item, false);
        // Read before the erase below, because erasing destroys `ref` itself.
        const bool owned = ref->Owned != nullptr;
        FRefs.erase(item);  // frees the wrapper, and with it a root it owns
        if (!owned && item->Parent()) delete item;  // a child: leaves its parent's list
    }

    // The root is read from the wrapper before FDocs.erase destroys the wrapper and its document;
    // wrappers of every item, the root included, go first so none outlives its item.
    void FreeDocument(TfsXMLDocumentRef* doc) {
        fsEventList()->FreeObjectEvents(doc);
        TfsXMLItem* root = doc->Document.Root();
        DropWrappers(root, true);
        // Once the root is gone from FDocRoots, a stale pointer could no longer block Adopt or
        // FreeItem.
        FDocRoots.erase(root);
        FDocs.erase(doc);
    }

    // Only the wrappers below the root are dropped; the root's wrapper and its FDocRoots entry
    // stay as they are, while the old children are replaced by loading.
    void LoadDocument(TfsXMLDocumentRef* doc, std::istream& in) {
        DropWrappers(doc->Document.Root(), false);
        doc->Document.LoadFromStream(in);
    }

private:
    // Owns the single wrapper of each item a script has reached, keyed by the item.
    std::unordered_map<const TfsXMLItem*, std::unique_ptr<TfsXMLItemRef>> FRefs;
    // Document root to its document wrapper; lookup only, used to refuse moving or freeing roots.
    std::unordered_map<const TfsXMLItem*, TfsXMLDocumentRef*> FDocRoots;
    // Owns the document wrappers, keyed by their own address so FreeDocument can erase by pointer.
    std::unordered_map<const TfsXMLDocumentRef*, std::unique_ptr<TfsXMLDocumentRef>> FDocs;
};

// --- objects the scripts created --------------------------------------------------------------------

namespace {

// A function-local static, so the set exists from its first use regardless of the order in which
// globals are initialized.
std::unordered_set<int32_t>& ScriptCreated() {
    static std::unordered_set<int32_t> set;
    return set;
}

// The one binding instance; null until fsStartClassesRTTI and again after fsStopClassesRTTI.
TfsClassesRTTI* gClassesRTTI = nullptr;

// Every getter and constructor that hands an object to a script converts it through here.
Variant Handle(const TObject* obj) { return Variant(fsObjectToVariant(obj)); }

// A pointer an untyped list holds: it may have been freed (by the script itself) or never have
// been an object; either is refused rather than read.
Variant HeldObject(const void* p, const std::string& member) {
    // A null pointer passes this check and goes to Handle; a non-null pointer that is not a live
    // object raises an error naming the member.
    if (p && !TObject::IsLive(p)) throw Exception(SNotAnObject + ("'" + member + "'"));
    return Handle(static_cast<const TObject*>(p));
}

// The index of an indexed property; the lists raise their own errors when it is outside.
int IndexArg(const Variant& v) { return v.AsInteger(); }

// The class library's stream members over the XML layer's standard streams.
void SaveXml(const TfsXMLDocument& doc, TStream* stream) {
    // The document is serialized into a string first, then written to the stream in one
    // WriteBuffer call.
    std::ostringstream out;
    doc.SaveToStream(out);
    const std::string s = out.str();
    stream->WriteBuffer(s.data(), int64_t(s.size()));
}

// Stores the starting position for the caller, then reads in 4096-byte chunks until Read gives 0
// or less. Example: 10000 bytes left reads 4096, 4096, 1808, then stops on 0.
std::string ReadRest(TStream* stream, int64_t& start) {
    start = stream->Position();
    std::string s;
    char buf[4096];
    for (;;) {
        const int64_t n = stream->Read(buf, sizeof buf);
        if (n <= 0) break;
        s.append(buf, size_t(n));
    }
    return s;
}

}  // namespace

// Null is ignored; objects are remembered by handle, not by pointer.
void fsMarkScriptCreated(const TObject* obj) {
    if (obj) ScriptCreated().insert(obj->Handle());
}

bool fsIsScriptCreated(const TObject* obj) { return obj && ScriptCreated().count(obj->Handle()) > 0; }

// A script may free what it created itself, or a component that has no owner; any other object is
// refused.
bool fsScriptMayFree(const TObject* obj) {
    if (!obj) return false;
    if (fsIsScriptCreated(obj)) return true;
    const auto* c = dynamic_cast<const TComponent*>(obj);
    return c && !c->GetOwner();
}

// Null is a no-op; otherwise the ownership check runs before anything is released.
void fsScriptFree(TObject* obj) {
    if (!obj) return;
    // The class library freed anything a script named, host-owned objects included, and
    // left the host dangling pointers; only what the script may own goes.
    if (!fsScriptMayFree(obj)) throw Exception(fsFormatMessage(SCannotFree, obj->ClassName()));
    // Events go first so no handler still refers to the object once it is deleted.
    fsEventList()->FreeObjectEvents(obj);
    // The handle leaves the set before the delete, so the set holds only live script-created
    // objects.
    ScriptCreated().erase(obj->Handle());
    obj->BeforeDestruction();
    delete obj;
}

// --- registration -------------------------------------------------------------------------------------

TfsClassesRTTI::TfsClassesRTTI() : FXml(std::make_unique<TfsXMLBindingState>()) {
    // AddedBy stays this binding while the constructor registers, so RemoveItems(this) in the
    // destructor can find exactly these items; it is reset at the end.
    TfsScript* g = fsGlobalUnit();
    assert(g && "the engine starts before its bindings");
    g->AddedBy = this;

    // File mode flags and seek origins become Integer constants for Create's Mode and Seek's
    // Origin.
    g->AddConst("fmCreate", "Integer", Variant(int(fmCreate)));
    g->AddConst("fmOpenRead", "Integer", Variant(int(fmOpenRead)));
    g->AddConst("fmOpenWrite", "Integer", Variant(int(fmOpenWrite)));
    g->AddConst("fmOpenReadWrite", "Integer", Variant(int(fmOpenReadWrite)));
    g->AddConst("fmShareExclusive", "Integer", Variant(int(fmShareExclusive)));
    g->AddConst("fmShareDenyWrite", "Integer", Variant(int(fmShareDenyWrite)));
    g->AddConst("fmShareDenyNone", "Integer", Variant(int(fmShareDenyNone)));
    g->AddConst("soFromBeginning", "Integer", Variant(soFromBeginning));
    g->AddConst("soFromCurrent", "Integer", Variant(soFromCurrent));
    g->AddConst("soFromEnd", "Integer", Variant(soFromEnd));
    // The enum names must stay in the order dupIgnore, dupAccept, dupError, because the Duplicates
    // setter range-checks the integer against those values.
    g->AddEnum("TDuplicates", "dupIgnore, dupAccept, dupError");
    g->AddEnum("TPrinterOrientation", "poPortrait, poLandscape");

    // Every class's constructor: builds an object of the class named (nullptr instance), or
    // gives back the object it is called on, which builds nothing.
    TfsMethodCallEvent construct = [this](TObject* o, TClass c, const std::string&, TfsParams& p) {
        if (o) return Handle(o);
        // A null class builds nothing and yields 0, seen as nil.
        return c ? Construct(c, p) : Variant(0);
    };
    // A raw pointer captured by the XML lambdas; FXml lives as long as this binding, and the
    // destructor removes the items that use it.
    TfsXMLBindingState* xml = FXml.get();

    // The root class gets an empty parent name; a null result from AddClass skips that class's
    // members.
    if (TfsClassVariable* c = g->AddClass(TObject::StaticClass(), "")) {
        c->AddConstructor("constructor Create", construct);
        // Free goes through FreeObject so XML wrappers take their own path instead of the plain
        // ownership check.
        c->AddMethod("procedure Free", fsMethod<TObject>([this](TObject* o, TfsParams&) { FreeObject(o); }));
        c->AddMethod("function ClassName: String",
            fsMethod<TObject>([](TObject* o, TfsParams&) { return std::string(o->ClassName()); }));
    }
    if (TfsClassVariable* c = g->AddClass(TPersistent::StaticClass(), "TObject"))
        c->AddMethod("procedure Assign(Source: TPersistent)", fsMethod<TPersistent>([](TPersistent* o, TfsParams& p) {
            o->Assign(fsObjectArg<TPersistent>(p[0], "Source", true));
        }));
    g->AddClass(TCollectionItem::StaticClass(), "TPersistent");
    if (TfsClassVariable* c = g->AddClass(TCollection::StaticClass(), "TPersistent")) {
        c->AddMethod("procedure Clear", fsMethod<TCollection>([](TCollection* o, TfsParams&) { o->Clear(); }));
        c->AddProperty("Count", "Integer", fsGetter<TCollection>([](TCollection* o) { return o->Count(); }));
        // Items is the default property, so a script can index the collection directly.
        c->AddDefaultProperty("Items", "Integer", "TCollectionItem",
            fsIndexed<TCollection>([](TCollection* o, TfsParams& p) { return Handle(o->Items(IndexArg(p[0]))); }),
            true);
    }
    if (TfsClassVariable* c = g->AddClass(TList::StaticClass(), "TObject")) {
        c->AddMethod("function Add(Item: TObject): Integer",
            fsMethod<TList>([](TList* l, TfsParams& p) { return l->Add(fsObjectArg<TObject>(p[0], "Item", true)); }));
        c->AddMethod("procedure Clear", fsMethod<TList>([](TList* l, TfsParams&) { l->Clear(); }));
        c->AddMethod("procedure Delete(Index: Integer)",
            fsMethod<TList>([](TList* l, TfsParams& p) { l->Delete(IndexArg(p[0])); }));
        c->AddMethod("function IndexOf(Item: TObject): Integer", fsMethod<TList>([](TList* l, TfsParams& p) {
            return l->IndexOf(fsObjectArg<TObject>(p[0], "Item", true));
        }));
        c->AddMethod("procedure Insert(Index: Integer; Item: TObject)", fsMethod<TList>([](TList* l, TfsParams& p) {
            l->Insert(IndexArg(p[0]), fsObjectArg<TObject>(p[1], "Item", true));
        }));
        c->AddMethod("function Remove(Item: TObject): Integer", fsMethod<TList>([](TList* l, TfsParams& p) {
            return l->Remove(fsObjectArg<TObject>(p[0], "Item", true));
        }));
        c->AddProperty("Count", "Integer", fsGetter<TList>([](TList* l) { return l->Count(); }));
        // The list holds the host's object pointers; scripts see them as handles.
        c->AddDefaultProperty("Items", "Integer", "TObject",
            fsIndexed<TList>([](TList* l, TfsParams& p) { return HeldObject(l->Items(IndexArg(p[0])), "Items"); },
                [](TList* l, TfsParams& p) {
                    // The setter stores the host pointer of the argument in the list.
                    l->SetItems(IndexArg(p[0]), fsObjectArg<TObject>(p[1], "Items", true));
                }));
    }
    if (TfsClassVariable* c = g->AddClass(TStrings::StaticClass(), "TPersistent")) {
        c->AddMethod("function Add(const S: string): Integer",
            fsMethod<TStrings>([](TStrings* s, TfsParams& p) { return s->Add(VarToStr(p[0])); }));
        c->AddMethod("function AddObject(const S: string; AObject: TObject): Integer",
            fsMethod<TStrings>([](TStrings* s, TfsParams& p) {
                return s->AddObject(VarToStr(p[0]), fsObjectArg<TObject>(p[1], "AObject", true));
            }));
        c->AddMethod("procedure Clear", fsMethod<TStrings>([](TStrings* s, TfsParams&) { s->Clear(); }));
        c->AddMethod("procedure Delete(Index: Integer)",
            fsMethod<TStrings>([](TStrings* s, TfsParams& p) { s->Delete(IndexArg(p[0])); }));
        c->AddMethod("function IndexOf(const S: string): Integer",
            fsMethod<TStrings>([](TStrings* s, TfsParams& p) { return s->IndexOf(VarToStr(p[0])); }));
        c->AddMethod("function IndexOfName(const Name: string): Integer",
            fsMethod<TStrings>([](TStrings* s, TfsParams& p) { return s->IndexOfName(VarToStr(p[0])); }));
        c->AddMethod(
            "function IndexOfObject(AObject: TObject): Integer", fsMethod<TStrings>([](TStrings* s, TfsParams& p) {
                return s->IndexOfObject(fsObjectArg<TObject>(p[0], "AObject", true));
            }));
        c->AddMethod("procedure Insert(Index: Integer; const S: string)",
            fsMethod<TStrings>([](TStrings* s, TfsParams& p) { s->Insert(IndexArg(p[0]), VarToStr(p[1])); }));
        c->AddMethod("procedure InsertObject(Index: Integer; const S: string; AObject: TObject)",
            fsMethod<TStrings>([](TStrings* s, TfsParams& p) {
                s->InsertObject(IndexArg(p[0]), VarToStr(p[1]), fsObjectArg<TObject>(p[2], "AObject", true));
            }));
        c->AddMethod("procedure LoadFromFile(const FileName: string)",
            fsMethod<TStrings>([](TStrings* s, TfsParams& p) { s->LoadFromStream(ReadFile(p[0]).get()); }));
        c->AddMethod("procedure LoadFromStream(Stream: TStream)", fsMethod<TStrings>([](TStrings* s, TfsParams& p) {
            s->LoadFromStream(fsObjectArg<TStream>(p[0], "Stream", false));
        }));
        c->AddMethod("procedure SaveToFile(const FileName: string)", fsMethod<TStrings>([](TStrings* s, TfsParams& p) {
            // Writing goes through fsSaveFile, which calls back with the output stream.
            fsSaveFile(p[0], [s](TStream* out) { s->SaveToStream(out); });
        }));
        c->AddMethod("procedure SaveToStream(Stream: TStream)", fsMethod<TStrings>([](TStrings* s, TfsParams& p) {
            s->SaveToStream(fsObjectArg<TStream>(p[0], "Stream", false));
        }));
        c->AddProperty("CommaText", "string", fsGetter<TStrings>([](TStrings* s) { return s->CommaText(); }),
            fsSetter<TStrings>([](TStrings* s, const Variant& v) { s->SetCommaText(VarToStr(v)); }));
        c->AddProperty("Count", "Integer", fsGetter<TStrings>([](TStrings* s) { return s->Count(); }));
        c->AddIndexProperty("Names", "Integer", "string",
            fsIndexed<TStrings>([](TStrings* s, TfsParams& p) { return s->Names(IndexArg(p[0])); }), true);
        c->AddIndexProperty("Objects", "Integer", "TObject",
            fsIndexed<TStrings>(
                [](TStrings* s, TfsParams& p) { return HeldObject(s->Objects(IndexArg(p[0])), "Objects"); },
                [](TStrings* s, TfsParams& p) {
                    s->SetObjects(IndexArg(p[0]), fsObjectArg<TObject>(p[1], "Objects", true));
                }));
        c->AddIndexProperty("Values", "String", "string",
            fsIndexed<TStrings>([](TStrings* s, TfsParams& p) { return s->Values(VarToStr(p[0])); },
                [](TStrings* s, TfsParams& p) { s->SetValues(VarToStr(p[0]), VarToStr(p[1])); }));
        c->AddDefaultProperty("Strings", "Integer", "string",
            fsIndexed<TStrings>([](TStrings* s, TfsParams& p) { return s->Strings(IndexArg(p[0])); },
                [](TStrings* s, TfsParams& p) { s->SetStrings(IndexArg(p[0]), VarToStr(p[1])); }));
        c->AddProperty("Text", "string", fsGetter<TStrings>([](TStrings* s) { return s->Text(); }),
            fsSetter<TStrings>([](TStrings* s, const Variant& v) { s->SetText(VarToStr(v)); }));
    }
    if (TfsClassVariable* c = g->AddClass(TStringList::StaticClass(), "TStrings")) {
        c->AddMethod("function Find(s: String; var Index: Integer): Boolean",
            fsMethod<TStringList>([](TStringList* s, TfsParams& p) {
                // The var parameter Index is written back through p[1] whether or not the string
                // was found.
                int index = 0;
                const bool found = s->Find(VarToStr(p[0]), index);
                p[1] = Variant(index);
                return found;
            }));
        c->AddMethod("procedure Sort", fsMethod<TStringList>([](TStringList* s, TfsParams&) { s->Sort(); }));
        c->AddProperty("Duplicates", "TDuplicates",
            fsGetter<TStringList>([](TStringList* s) { return int(s->Duplicates()); }),
            fsSetter<TStringList>([](TStringList* s, const Variant& v) {
                const int d = v.AsInteger();
                // Example: 3 is past dupError and raises, before SetDuplicates sees it.
                if (d < dupIgnore || d > dupError) throw ERangeError("Range check error");
                s->SetDuplicates(TDuplicates(d));
            }));
        c->AddProperty("Sorted", "Boolean", fsGetter<TStringList>([](TStringList* s) { return s->Sorted(); }),
            fsSetter<TStringList>([](TStringList* s, const Variant& v) { s->SetSorted(v.AsBoolean()); }));
    }
    if (TfsClassVariable* c = g->AddClass(TStream::StaticClass(), "TObject")) {
        c->AddMethod("function Read(var Buffer: string; Count: Longint): Longint",
            fsMethod<TStream>([](TStream* s, TfsParams& p) {
                // A negative Count is treated as 0.
                int64_t count = std::max<int64_t>(p[1].AsInt64(), 0);
                // Never more than the stream still holds: a huge Count must not allocate that much.
                const int64_t size = s->Size(), pos = s->Position();
                // Example: Size 100, Position 90, Count 1000 gives 10; a negative size or position
                // leaves Count as it was.
                if (size >= 0 && pos >= 0) count = std::min(count, std::max<int64_t>(size - pos, 0));
                std::string buffer(size_t(count), '\0');
                // A negative read result counts as 0; the buffer is then cut to what was read and
                // returned through the var parameter.
                const int64_t n = std::max<int64_t>(s->Read(buffer.data(), count), 0);
                buffer.resize(size_t(n));
                p[0] = Variant(std::move(buffer));
                return n;
            }));
        c->AddMethod(
            "function Write(Buffer: string; Count: Longint): Longint", fsMethod<TStream>([](TStream* s, TfsParams& p) {
                const std::string buffer = VarToStr(p[0]);
                // Never past the end of the text given.
                const int64_t count = std::clamp<int64_t>(p[1].AsInt64(), 0, int64_t(buffer.size()));
                return std::max<int64_t>(s->Write(buffer.data(), count), 0);
            }));
        c->AddMethod("function Seek(Offset: Longint; Origin: Word): Longint",
            fsMethod<TStream>([](TStream* s, TfsParams& p) { return s->Seek(p[0].AsInt64(), p[1].AsInteger()); }));
        c->AddMethod("function CopyFrom(Source: TStream; Count: Longint): Longint",
            fsMethod<TStream>([](TStream* s, TfsParams& p) {
                return s->CopyFrom(fsObjectArg<TStream>(p[0], "Source", false), p[1].AsInt64());
            }));
        c->AddProperty("Position", "Longint", fsGetter<TStream>([](TStream* s) { return s->Position(); }),
            fsSetter<TStream>([](TStream* s, const Variant& v) { s->SetPosition(v.AsInt64()); }));
        c->AddProperty("Size", "Longint", fsGetter<TStream>([](TStream* s) { return s->Size(); }));
    }
    if (TfsClassVariable* c = g->AddClass(TFileStream::StaticClass(), "TStream"))
        c->AddConstructor("constructor Create(Filename: String; Mode: Word)", construct);
    if (TfsClassVariable* c = g->AddClass(TMemoryStream::StaticClass(), "TStream")) {
        c->AddMethod("procedure Clear", fsMethod<TMemoryStream>([](TMemoryStream* s, TfsParams&) { s->Clear(); }));
        c->AddMethod(
            "procedure LoadFromStream(Stream: TStream)", fsMethod<TMemoryStream>([](TMemoryStream* s, TfsParams& p) {
                s->LoadFromStream(fsObjectArg<TStream>(p[0], "Stream", false));
            }));
        c->AddMethod("procedure LoadFromFile(Filename: String)",
            fsMethod<TMemoryStream>([](TMemoryStream* s, TfsParams& p) { s->LoadFromStream(ReadFile(p[0]).get()); }));
        c->AddMethod("procedure SaveToStream(Stream: TStream)",
            fsMethod<TMemoryStream>(
                [](TMemoryStream* s, TfsParams& p) { s->SaveToStream(fsObjectArg<TStream>(p[0], "Stream", false)); }));
        c->AddMethod("procedure SaveToFile(Filename: String)",
            fsMethod<TMemoryStream>(
                [](TMemoryStream* s, TfsParams& p) { fsSaveFile(p[0], [s](TStream* out) { s->SaveToStream(out); }); }));
    }
    if (TfsClassVariable* c = g->AddClass(TComponent::StaticClass(), "TPersistent")) {
        // AOwner is optional in Construct; with none the component has no owner, so a script may
        // free it.
        c->AddConstructor("constructor Create(AOwner: TComponent)", construct);
        c->AddProperty(
            "Owner", "TComponent", fsGetter<TComponent>([](TComponent* o) { return Handle(o->GetOwner()); }));
    }
    using Item = TfsXMLItemRef;
    if (TfsClassVariable* c = g->AddClass(TfsXMLItemRef::StaticClass(), "TObject")) {
        c->AddConstructor("constructor Create", construct);
        c->AddMethod("procedure AddItem(Item: TfsXMLItem)", fsMethod<Item>([xml](Item* r, TfsParams& p) {
            // The receiver adopts the argument's item; the checks in Adopt refuse document roots
            // and cycles.
            xml->Adopt(r->Item, fsObjectArg<TfsXMLItemRef>(p[0], "Item", false)->Item, -1);
        }));
        c->AddMethod("procedure Clear", fsMethod<Item>([xml](Item* r, TfsParams&) { xml->ClearItem(r->Item); }));
        c->AddMethod(
            "procedure InsertItem(Index: Integer; Item: TfsXMLItem)", fsMethod<Item>([xml](Item* r, TfsParams& p) {
                // A negative index is clamped to 0, so InsertItem(-5, x) inserts first.
                xml->Adopt(r->Item, fsObjectArg<TfsXMLItemRef>(p[1], "Item", false)->Item, std::max(IndexArg(p[0]), 0));
            }));
        c->AddMethod("function Add: TfsXMLItem",
            fsMethod<Item>([xml](Item* r, TfsParams&) { return xml->RefOf(r->Item->Add()); }));
        c->AddMethod("function Find(const Name: String): Integer",
            fsMethod<Item>([](Item* r, TfsParams& p) { return r->Item->Find(VarToStr(p[0])); }));
        c->AddMethod("function FindItem(const Name: String): TfsXMLItem",
            fsMethod<Item>([xml](Item* r, TfsParams& p) { return xml->RefOf(r->Item->FindItem(VarToStr(p[0]))); }));
        c->AddMethod("function Prop(const Name: String): String",
            fsMethod<Item>([](Item* r, TfsParams& p) { return r->Item->Prop(VarToStr(p[0])); }));
        c->AddMethod("function Root: TfsXMLItem",
            fsMethod<Item>([xml](Item* r, TfsParams&) { return xml->RefOf(r->Item->Root()); }));
        c->AddProperty("Data", "Integer", fsGetter<Item>([](Item* r) { return r->Item->Data; }),
            fsSetter<Item>([](Item* r, const Variant& v) { r->Item->Data = v.AsInteger(); }));
        c->AddProperty("Count", "Integer", fsGetter<Item>([](Item* r) { return r->Item->Count(); }));
        c->AddDefaultProperty("Items", "Integer", "TfsXMLItem", fsIndexed<Item>([xml](Item* r, TfsParams& p) {
            const int index = IndexArg(p[0]);
            // Checked before Items is reached, so an out-of-range index raises the list index
            // error instead of wrapping whatever Items would return.
            if (index < 0 || index >= r->Item->Count()) ListIndexError(index);
            return xml->RefOf(r->Item->Items(index));
        }),
            true);
        c->AddProperty("Name", "String", fsGetter<Item>([](Item* r) { return r->Item->Name; }),
            fsSetter<Item>([](Item* r, const Variant& v) { r->Item->Name = VarToStr(v); }));
        c->AddProperty(
            "Parent", "TfsXMLItem", fsGetter<Item>([xml](Item* r) { return xml->RefOf(r->Item->Parent()); }));
        c->AddProperty("Text", "String", fsGetter<Item>([](Item* r) { return r->Item->Text; }),
            fsSetter<Item>([](Item* r, const Variant& v) { r->Item->Text = VarToStr(v); }));
    }
    using Doc = TfsXMLDocumentRef;
    if (TfsClassVariable* c = g->AddClass(TfsXMLDocumentRef::StaticClass(), "TObject")) {
        c->AddConstructor("constructor Create", construct);
        c->AddMethod("procedure SaveToStream(Stream: TStream)", fsMethod<Doc>([](Doc* d, TfsParams& p) {
            SaveXml(d->Document, fsObjectArg<TStream>(p[0], "Stream", false));
        }));
        c->AddMethod("procedure LoadFromStream(Stream: TStream)", fsMethod<Doc>([xml](Doc* d, TfsParams& p) {
            TStream* stream = fsObjectArg<TStream>(p[0], "Stream", false);
            int64_t start = 0;
            // The rest of the stream is read into a string and parsed from there.
            std::istringstream in(ReadRest(stream, start));
            xml->LoadDocument(d, in);
            // The stream stands after the document, as if it had been read directly.
            const std::streamoff used = in.tellg();
            // Example: start 20 and 150 bytes parsed sets Position to 170. When tellg fails it
            // gives -1 and the stream stays where ReadRest stopped, at its end.
            if (used >= 0) stream->SetPosition(start + used);
        }));
        c->AddMethod("procedure SaveToFile(const FileName: String)", fsMethod<Doc>([](Doc* d, TfsParams& p) {
            // The whole text is built first, then written in one call inside the fsSaveFile
            // callback.
            const std::string text = d->Document.SaveToString();
            fsSaveFile(p[0], [&text](TStream* out) { out->WriteBuffer(text.data(), int64_t(text.size())); });
        }));
        c->AddMethod("procedure LoadFromFile(const FileName: String)", fsMethod<Doc>([xml](Doc* d, TfsParams& p) {
            // Read whole through a file stream, which takes only a regular file.
            int64_t start = 0;
            // The start position is not needed here, since the file stream is discarded
            // afterwards.
            std::istringstream in(ReadRest(ReadFile(p[0]).get(), start));
            xml->LoadDocument(d, in);
        }));
        // The root's wrapper is made lazily like any other item's.
        c->AddProperty("Root", "TfsXMLItem", fsGetter<Doc>([xml](Doc* d) { return xml->RefOf(d->Document.Root()); }));
    }

    // Reset so that later registrations are not counted as this binding's.
    g->AddedBy = nullptr;
}

TfsClassesRTTI::~TfsClassesRTTI() {
    // Only the items this binding added are removed; nothing is done when the global unit is
    // already gone.
    if (TfsScript* g = fsGlobalUnit()) g->RemoveItems(this);
}

// --- callbacks ----------------------------------------------------------------------------------------

Variant TfsClassesRTTI::Construct(TClass cls, TfsParams& p) {
    // XML wrapper classes are matched by exact metaclass identity; file streams are tested before
    // components, and any other class is built with its plain Create.
    TObject* obj = nullptr;
    if (cls == TfsXMLItemRef::StaticClass()) {
        obj = FXml->NewItem();
    } else if (cls == TfsXMLDocumentRef::StaticClass()) {
        obj = FXml->NewDocument();
    } else if (cls->InheritsFrom(TFileStream::StaticClass())) {
        // Opened where the script may, without following links (FileAccess.h).
        obj = fsOpenFile(p.at(0), uint16_t(p.at(1).AsInteger())).release();
    } else if (cls->InheritsFrom(TComponent::StaticClass())) {
        // p[0] is read only when an argument was given; without one the component gets no owner.
        TComponent* owner = p.empty() ? nullptr : fsObjectArg<TComponent>(p[0], "AOwner", true);
        obj = cls->CreateComponent(owner);
    } else {
        obj = cls->Create();
    }
    // Every object built here is recorded, so a later Free from the script passes the ownership
    // check.
    fsMarkScriptCreated(obj);
    return Handle(obj);
}

void TfsClassesRTTI::FreeObject(TObject* obj) {
    // Wrappers go to the XML state, which frees their items; anything else goes through the
    // ownership check in fsScriptFree.
    if (auto* item = dynamic_cast<TfsXMLItemRef*>(obj)) FXml->FreeItem(item);
    else if (auto* doc = dynamic_cast<TfsXMLDocumentRef*>(obj)) FXml->FreeDocument(doc);
    else fsScriptFree(obj);
}

// --- start-up -----------------------------------------------------------------------------------------

void fsStartClassesRTTI() {
    // A second call does nothing while the binding exists.
    if (!gClassesRTTI) gClassesRTTI = new TfsClassesRTTI;
}

void fsStopClassesRTTI() {
    // Deleting a null pointer is harmless; resetting it allows a later restart.
    delete gClassesRTTI;
    gClassesRTTI = nullptr;
}

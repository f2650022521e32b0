/*
 * Keeps report variables in one flat collection. An item whose name begins with a blank is a
 * category header, and the items after it, up to the next header, belong to that category.
 * Category operations find the header with IndexOfCategory and then walk forward until the next
 * header. Name lookups ignore case. Loading reads an XML document whose root must be named
 * variables and applies each item child's property text to a new item. Saving writes every item
 * back as one item child, so headers and variables keep their order through a round trip.
 */
#include "report/core/frxVariables.h"

#include "platform/classes/Streams.h"
#include "platform/classes/TypInfo.h"
#include "platform/classes/StringList.h"
#include "platform/rtl/Strings.h"
#include "report/core/frxXML.h"
#include "report/core/frxXMLSerializer.h"

KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TfrxVariable, TCollectionItem)
KAROMIL_IMPLEMENT_CLASS(TfrxVariables, TCollection)

namespace {
// A header differs from a variable only by its leading blank; an empty name is never a header.
bool IsHeader(const std::string& name) { return !name.empty() && name[0] == ' '; }
// A header's category name: without the blank, at most 255 characters.
std::string CategoryOf(const std::string& header) { return Utf8Copy(header, 2, 255); }
}  // namespace

// Copies name and value only from another variable; any other source goes to the base class.
void TfrxVariable::Assign(TPersistent* source) {
    if (auto* v = dynamic_cast<TfrxVariable*>(source)) {
        FName = v->FName;
        FValue = v->FValue;
    } else TCollectionItem::Assign(source);
}

TfrxVariables::TfrxVariables() : TCollection(TfrxVariable::StaticClass()) {}

// Linear search over every item, headers included, with case ignored; the first match wins, so a
// later item with the same name is never found here.
int TfrxVariables::IndexOf(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(GetItem(i)->GetName(), name)) return i;
    return -1;
}

// A missing name gives Null rather than empty text, so callers can tell unset from empty.
Variant TfrxVariables::GetVariable(const std::string& name) const {
    const int i = IndexOf(name);
    return i < 0 ? Variant::Null() : GetItem(i)->GetValue();
}

// Updates the first item of that name in place; an unknown name is appended at the end of the
// collection, after the last category's items, not inside a chosen category.
void TfrxVariables::SetVariable(const std::string& name, const Variant& value) {
    const int i = IndexOf(name);
    TfrxVariable* v = i < 0 ? Add() : GetItem(i);
    if (i < 0) v->SetName(name);
    v->SetValue(value);
}

// Compares the category part of each header, so for the header " Totals" the name "totals"
// matches.
int TfrxVariables::IndexOfCategory(const std::string& name) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string& n = GetItem(i)->GetName();
        if (IsHeader(n) && AnsiSameText(CategoryOf(n), name)) return i;
    }
    return -1;
}

// Appends each header's category name in collection order; with clearList false they follow what
// the list already holds.
void TfrxVariables::GetCategoriesList(TStrings* list, bool clearList) const {
    if (clearList) list->Clear();
    for (int i = 0; i < Count(); ++i)
        if (IsHeader(GetItem(i)->GetName())) list->Add(CategoryOf(GetItem(i)->GetName()));
}

// An empty category lists the items before the first header; otherwise it lists those after the
// named header. The walk stops at the next header or at an item with an empty name, and an unknown
// category leaves the list empty.
void TfrxVariables::GetVariablesList(const std::string& category, TStrings* list) const {
    list->Clear();
    int i = 0;
    if (!category.empty()) {
        i = IndexOfCategory(category);
        if (i < 0) return;
        ++i;
    }
    for (; i < Count(); ++i) {
        const std::string& n = GetItem(i)->GetName();
        if (n.empty() || IsHeader(n)) break;
        list->Add(n);
    }
}

// Removes the header and then each following item up to the next header; i stays fixed because
// every Delete moves the next item into that place.
void TfrxVariables::DeleteCategory(const std::string& name) {
    const int i = IndexOfCategory(name);
    if (i < 0) return;
    Delete(i);
    while (i < Count() && !IsHeader(GetItem(i)->GetName())) Delete(i);
}

void TfrxVariables::DeleteVariable(const std::string& name) {
    const int i = IndexOf(name);
    if (i >= 0) Delete(i);
}

// Inserts just before the next header, or at the end, so the new variable becomes the last of its
// category; an unknown category adds nothing.
void TfrxVariables::AddVariable(const std::string& category, const std::string& name, const Variant& value) {
    int i = IndexOfCategory(category);
    if (i < 0) return;
    for (++i; i < Count() && !IsHeader(GetItem(i)->GetName()); ++i) {}
    TfrxVariable* v = Insert(i);
    v->SetName(name);
    v->SetValue(value);
}

void TfrxVariables::LoadFromFile(const std::string& fileName) {
    TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&f);
}

// Clears first, so a stream whose root is not named variables leaves the collection empty instead
// of keeping old items.
void TfrxVariables::LoadFromStream(TStream* stream) {
    Clear();
    TfrxXMLDocument doc;
    doc.LoadFromStream(stream);
    if (AnsiSameText(doc.Root()->Name, "variables")) ReadItems(doc.Root());
}

// Children with other names are skipped; each item child's text is applied as property text to a
// newly added item.
void TfrxVariables::ReadItems(TfrxXMLItem* item) {
    Clear();
    TfrxXMLSerializer serializer(nullptr);
    for (int i = 0; i < item->Count(); ++i) {
        TfrxXMLItem* child = item->Items(i);
        if (!AnsiSameText(child->Name, "item")) continue;
        serializer.ApplyPropertiesText(child->Text, Add());
    }
}

void TfrxVariables::SaveToFile(const std::string& fileName) {
    // Sound: written beside the old file and renamed over it, so a failure keeps the old one.
    SaveStreamSafely(fileName, [this](TStream* s) { SaveToStream(s); });
}

void TfrxVariables::SaveToStream(TStream* stream) {
    TfrxXMLDocument doc;
    doc.AutoIndent = true;
    WriteItems(doc.Root());
    doc.SaveToStream(stream);
}

// Each variable becomes one item child whose text is its property text with surrounding blanks
// trimmed.
void TfrxVariables::WriteItems(TfrxXMLItem* item) {
    item->Name = "variables";
    TfrxXMLSerializer serializer(nullptr);
    for (int i = 0; i < Count(); ++i) {
        TfrxXMLItem* child = item->Add();
        child->Name = "item";
        child->Text = Trim(serializer.PropertiesText(GetItem(i), ""));
    }
}

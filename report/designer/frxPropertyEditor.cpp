#include "report/designer/frxPropertyEditor.h"

#include <algorithm>
#include <cassert>

#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxClass.h"
#include "report/core/frxRegistries.h"
#include "report/designer/frxStdPropertyEditors.h"

KAROMIL_IMPLEMENT_CLASS(TfrxPropertyEditor, TObject)
KAROMIL_IMPLEMENT_CLASS(TfrxComponentEditor, TObject)
KAROMIL_IMPLEMENT_CLASS(TfrxPropertyItem, TCollectionItem)
KAROMIL_IMPLEMENT_CLASS(TfrxPropertyList, TCollection)

// --- TfrxPropertyEditor ----------------------------------------------------------------------

TfrxPropertyEditor::TfrxPropertyEditor(TfrxCustomDesigner* designer)
    : Designer(designer), FValues(std::make_unique<TStringList>()) {}

TfrxPropertyEditor::~TfrxPropertyEditor() = default;

bool TfrxPropertyEditor::Edit() {
    GetValues();
    if (FValues->Count() == 0) return false;
    int i = FValues->IndexOf(GetValue());
    i = (i < 0 || i == FValues->Count() - 1) ? 0 : i + 1;
    SetValue(FValues->Strings(i));
    return true;
}

TfrxEditorAttributes TfrxPropertyEditor::GetAttributes() { return {eaMultiSelect}; }

std::string TfrxPropertyEditor::GetName() { return PropInfo() ? PropInfo()->Name() : std::string(); }

int TfrxPropertyEditor::GetListExtraWidth() { return ItemHeight + 2; }

std::string TfrxPropertyEditor::GetValue() { return "(Unknown)"; }

void TfrxPropertyEditor::GetValues() {
    FValues->Clear();
    FValues->SetSorted(GetAttributes().Contains(eaSortList));
}

void TfrxPropertyEditor::SetValue(const std::string& value) { (void)value; }

void TfrxPropertyEditor::DrawListItem(TWinControl* control, int index, const TRect& rect, TOwnerDrawState state) {
    (void)state;
    TCanvas* canvas = nullptr;
    TStrings* items = nullptr;
    if (auto* list = dynamic_cast<TCustomListBox*>(control)) {
        canvas = list->Canvas();
        items = list->GetItems();
    } else if (auto* combo = dynamic_cast<TCustomComboBox*>(control)) {
        canvas = combo->Canvas();
        items = combo->GetItems();
    }
    if (!canvas || !items) return;
    canvas->FillRect(rect);
    if (index >= 0 && index < items->Count())
        canvas->TextOut(rect.Left + ItemHeight + 4, rect.Top + 1, items->Strings(index));
    canvas->Pen()->SetColor(clGray);
}

void TfrxPropertyEditor::DrawValue(TCanvas* canvas, const TRect& rect) {
    canvas->TextOut(rect.Left + ItemHeight - 2, rect.Top, GetValue());
    canvas->Pen()->SetColor(clGray);
}

TPersistent* TfrxPropertyEditor::Component() const { return Components.empty() ? nullptr : Components.front(); }

TfrxComponent* TfrxPropertyEditor::ReportComponent() const { return dynamic_cast<TfrxComponent*>(Component()); }

const TPropInfo* TfrxPropertyEditor::PropInfo() const { return PropInfos.empty() ? nullptr : PropInfos.front(); }

void TfrxPropertyEditor::Add(TPersistent* object, const TPropInfo* info) {
    assert(object && info);
    Components.push_back(object);
    PropInfos.push_back(info);
}

int64_t TfrxPropertyEditor::GetOrdValue() const { return PropInfo()->GetOrd(Component()); }
double TfrxPropertyEditor::GetFloatValue() const { return PropInfo()->GetFloat(Component()); }
std::string TfrxPropertyEditor::GetStrValue() const { return PropInfo()->GetStr(Component()); }
TObject* TfrxPropertyEditor::GetObjValue() const { return PropInfo()->GetObject(Component()); }

void TfrxPropertyEditor::SetOrdValue(int64_t value) {
    for (size_t i = 0; i < Components.size(); ++i) PropInfos[i]->SetOrd(Components[i], value);
}
void TfrxPropertyEditor::SetFloatValue(double value) {
    for (size_t i = 0; i < Components.size(); ++i) PropInfos[i]->SetFloat(Components[i], value);
}
void TfrxPropertyEditor::SetStrValue(const std::string& value) {
    for (size_t i = 0; i < Components.size(); ++i) PropInfos[i]->SetStr(Components[i], value);
}
void TfrxPropertyEditor::SetObjValue(TObject* value) {
    for (size_t i = 0; i < Components.size(); ++i) PropInfos[i]->SetObject(Components[i], value);
}

void TfrxPropertyEditor::AddValue(const std::string& s) { FValues->Add(s); }

// --- TfrxComponentEditor ---------------------------------------------------------------------

TfrxComponentEditor::TfrxComponentEditor(TfrxComponent* component, TfrxCustomDesigner* designer, TMenu* menu)
    : Component(component), Designer(designer), Menu(menu) {}

bool TfrxComponentEditor::Edit() { return false; }
bool TfrxComponentEditor::HasEditor() { return false; }
void TfrxComponentEditor::GetMenuItems() {}
bool TfrxComponentEditor::ExecuteMenuItem(int tag, bool checked) {
    (void)tag;
    (void)checked;
    return false;
}

TMenuItem* TfrxComponentEditor::AddMenuItem(const std::string& caption, int tag, bool checked) {
    assert(Menu);
    auto* item = new TMenuItem(Menu);
    item->SetCaption(caption);
    item->SetTag(tag);
    item->SetChecked(checked);
    Menu->GetItems()->Add(item);
    return item;
}

// --- rows ------------------------------------------------------------------------------------

TfrxPropertyItem::TfrxPropertyItem(TCollection* collection) : TCollectionItem(collection) {}

TfrxPropertyItem::~TfrxPropertyItem() {
    delete Editor;
    delete SubProperty;
}

TfrxPropertyList::TfrxPropertyList(TfrxCustomDesigner* designer)
    : TCollection(TfrxPropertyItem::StaticClass()), Designer(designer) {}

void TfrxPropertyList::SetComponent(TPersistent* value) {
    FComponent = value;
    Clear();
    FillProperties(value);
}

TfrxPropertyItem* TfrxPropertyList::Find(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Editor->PropInfo()->Name() == name) return Items(i);
    return nullptr;
}

bool TfrxPropertyList::HoldsAbove(const TPersistent* object) const {
    for (const TfrxPropertyList* l = this; l; l = l->Parent)
        if (l->FComponent == object) return true;
    return false;
}

namespace {
// Property names are ASCII: the order ignores ASCII case and is fixed.
std::vector<const TPropInfo*> SortedProperties(TClass c) {
    std::vector<const TPropInfo*> props;
    for (const TPropInfo* info : GetPropList(c))
        if (info->Kind() != tkMethod && info->Kind() != tkUnknown) props.push_back(info);
    std::stable_sort(props.begin(), props.end(),
        [](const TPropInfo* a, const TPropInfo* b) { return CompareText(a->Name(), b->Name()) < 0; });
    return props;
}

TClass DefaultEditorClass(const TPropInfo* info) {
    switch (info->Kind()) {
    case tkInteger: return TfrxIntegerProperty::StaticClass();
    case tkChar:
    case tkWChar: return TfrxCharProperty::StaticClass();
    case tkEnumeration: return TfrxEnumProperty::StaticClass();
    case tkFloat: return TfrxFloatProperty::StaticClass();
    case tkString: return TfrxStringProperty::StaticClass();
    case tkSet: return TfrxSetProperty::StaticClass();
    case tkClass: {
        TClass c = info->PropType()->ClassType();
        if (c && c->InheritsFrom(TComponent::StaticClass())) return TfrxComponentProperty::StaticClass();
        if (c && c->InheritsFrom(TPersistent::StaticClass())) return TfrxClassProperty::StaticClass();
        return nullptr;
    }
    default: return nullptr;
    }
}
}  // namespace

void TfrxPropertyList::FillProperties(TPersistent* object) {
    if (!object) return;
    for (const TPropInfo* info : SortedProperties(object->ClassType())) {
        TClass defaultClass = DefaultEditorClass(info);
        if (!defaultClass) continue;
        TfrxPropertyItem* row = Add();
        if (info->Kind() == tkSet) {
            const TTypeInfo* elements = info->PropType()->CompType();
            auto* sub = new TfrxPropertyList(Designer);
            sub->Parent = this;
            sub->FComponent = object;
            row->SubProperty = sub;
            for (int e = elements->MinValue(); e <= elements->MaxValue(); ++e) {
                TfrxPropertyEditor* editor = frxCreatePropertyEditor(
                    TfrxSetElementProperty::StaticClass(), object, info, Designer);
                if (!editor) break;  // hidden: the row goes below
                if (auto* element = dynamic_cast<TfrxSetElementProperty*>(editor)) element->Element = e;
                sub->Add()->Editor = editor;
            }
        } else if (defaultClass == TfrxClassProperty::StaticClass()) {
            auto* held = dynamic_cast<TPersistent*>(info->GetObject(object));
            // An object met again further up (an object publishing its own owner) would
            // unfold without end; its row stays, without sub-rows.
            if (held && !HoldsAbove(held)) {
                auto sub = std::make_unique<TfrxPropertyList>(Designer);
                sub->Parent = this;
                sub->SetComponent(held);
                if (sub->Count() > 0) row->SubProperty = sub.release();
            }
        }
        row->Editor = frxCreatePropertyEditor(defaultClass, object, info, Designer);
        if (!row->Editor) delete row;
    }
}

TfrxPropertyEditor* frxCreatePropertyEditor(
    TClass defaultClass, TPersistent* object, const TPropInfo* info, TfrxCustomDesigner* designer) {
    TClass editorClass = defaultClass;
    const int index = frxPropertyEditors()->GetEditorIndex(info->PropType(), object, info->Name());
    if (index >= 0) editorClass = frxPropertyEditors()->GetItem(index)->EditorClass;
    if (!editorClass) return nullptr;
    std::unique_ptr<TObject> made(editorClass->Create());
    auto* editor = dynamic_cast<TfrxPropertyEditor*>(made.get());
    if (!editor) throw EInvalidCast("Invalid class typecast");
    made.release();
    editor->Designer = designer;
    editor->Add(object, info);
    return editor;
}

// --- several objects -------------------------------------------------------------------------

namespace {
// Keeps the rows of a that b also has: the same kind and exactly the same name, and an
// editor that serves several objects.
void Intersect(TfrxPropertyList* a, const TfrxPropertyList* b) {
    for (int i = a->Count() - 1; i >= 0; --i) {
        TfrxPropertyEditor* editor = a->Items(i)->Editor;
        const TfrxPropertyItem* other = b->Find(editor->PropInfo()->Name());
        const bool keep = editor->GetAttributes().Contains(eaMultiSelect) && other &&
            other->Editor->PropInfo()->Kind() == editor->PropInfo()->Kind();
        if (!keep) a->Delete(i);
    }
}

// Pairs rows by position; a shorter list of sub-rows (a class property holding nil in one
// object, two sets of different size) ends the pairing instead of being read past.
void Merge(TfrxPropertyList* into, const TfrxPropertyList* from) {
    const int n = std::min(into->Count(), from->Count());
    for (int i = 0; i < n; ++i) {
        TfrxPropertyItem* a = into->Items(i);
        const TfrxPropertyItem* b = from->Items(i);
        a->Editor->Add(b->Editor->Component(), b->Editor->PropInfo());
        if (a->SubProperty && b->SubProperty) Merge(a->SubProperty, b->SubProperty);
    }
}
}  // namespace

namespace {
// Whether rows built for an object of object's class serve object as they are: every object it
// holds under a row with sub-rows is of the class those sub-rows were built for, at any depth
// (or nil, or one met further up, which have no sub-rows of their own).
bool Fits(const TfrxPropertyList* rows, TPersistent* object, std::vector<TPersistent*>& above) {
    for (int i = 0; i < rows->Count(); ++i) {
        const TfrxPropertyItem* row = rows->Items(i);
        const TfrxPropertyList* sub = row->SubProperty;
        const TPropInfo* info = row->Editor->PropInfo();
        if (!sub || info->Kind() == tkSet) continue;
        auto* held = dynamic_cast<TPersistent*>(info->GetObject(object));
        if (!held || std::find(above.begin(), above.end(), held) != above.end()) continue;
        if (!sub->GetComponent() || held->ClassType() != sub->GetComponent()->ClassType()) return false;
        above.push_back(held);
        const bool fits = Fits(sub, held, above);
        above.pop_back();
        if (!fits) return false;
    }
    return true;
}

// What Merge does with the rows of object, without building them: each row's editor takes
// object with the row's property; a set's sub-rows take it too, a held object's sub-rows the
// held object. Only for rows Fits has approved.
void MergeObject(TfrxPropertyList* into, TPersistent* object, std::vector<TPersistent*>& above) {
    for (int i = 0; i < into->Count(); ++i) {
        TfrxPropertyItem* row = into->Items(i);
        const TPropInfo* info = row->Editor->PropInfo();
        row->Editor->Add(object, info);
        TfrxPropertyList* sub = row->SubProperty;
        if (!sub) continue;
        if (info->Kind() == tkSet) {
            for (int e = 0; e < sub->Count(); ++e) sub->Items(e)->Editor->Add(object, info);
            continue;
        }
        auto* held = dynamic_cast<TPersistent*>(info->GetObject(object));
        if (!held || std::find(above.begin(), above.end(), held) != above.end()) continue;
        above.push_back(held);
        MergeObject(sub, held, above);
        above.pop_back();
    }
}
}  // namespace

// The rows of the first object, kept where every object has them, each editor serving all.
// Every further object of the first one's class has the very rows its class gives (rows depend
// on the class, and on the class of what it holds, which Fits checks): its values join the
// rows directly, and the rows are built only once per class. A selection of two thousand text
// objects builds one list, not two thousand.
std::unique_ptr<TfrxPropertyList> frxBuildCommonPropertyList(
    const std::vector<TPersistent*>& objects, TfrxCustomDesigner* designer) {
    if (objects.empty()) return nullptr;
    auto build = [designer](TPersistent* object) {
        auto list = std::make_unique<TfrxPropertyList>(designer);
        list->SetComponent(object);
        return list;
    };
    std::unique_ptr<TfrxPropertyList> first = build(objects.front());
    const TClass firstClass = objects.front()->ClassType();
    std::vector<TPersistent*> above;
    auto fitsFirst = [&](TPersistent* object) {
        if (object->ClassType() != firstClass) return false;
        above.assign(1, object);
        return Fits(first.get(), object, above);
    };
    // Objects of other classes (or holding other classes) keep their own lists.
    std::vector<std::unique_ptr<TfrxPropertyList>> lists(objects.size());
    bool same = false;
    for (size_t i = 1; i < objects.size(); ++i)
        if (!fitsFirst(objects[i])) {
            lists[i] = build(objects[i]);
            Intersect(first.get(), lists[i].get());
        } else same = true;
    // An object of the first one's class has all its rows: of them, those whose editor serves
    // one object only (the name) leave, as against the object's own list.
    if (same) Intersect(first.get(), first.get());
    for (size_t i = 1; i < objects.size(); ++i) {
        if (TfrxPropertyList* other = lists[i].get()) {
            Intersect(other, first.get());
            // Positions pair only when both lists hold the same names: a row that the other
            // object's editor does not share (its own registered editor without eaMultiSelect)
            // leaves the first list too, where pairing by position alone would join two
            // different properties.
            Intersect(first.get(), other);
            Merge(first.get(), other);
        } else {
            above.assign(1, objects[i]);
            MergeObject(first.get(), objects[i], above);
        }
    }
    return first;
}

void frxHideInspectorProperties(TClass componentClass, const std::string& names) {
    size_t start = 0;
    while (start < names.size()) {
        size_t end = names.find(';', start);
        if (end == std::string::npos) end = names.size();
        if (end > start)
            frxPropertyEditors()->RegisterEditor(nullptr, componentClass, names.substr(start, end - start), nullptr);
        start = end + 1;
    }
}

double frxInspectorStrToFloat(const std::string& text) {
    std::string s = Trim(text);
    std::replace(s.begin(), s.end(), ',', '.');
    TFormatSettings fs = FormatSettings();
    fs.DecimalSeparator = U'.';
    fs.ThousandSeparator = U'\u00A0';
    double v = 0;
    // The refusal quotes the text as the author typed it, not as it was rewritten for reading.
    if (!TryStrToFloat(s, v, fs)) throw EConvertError("„" + text + "“ není platné číslo.");
    return v;
}

void frxRegisterStandardPropertyEditors() {
    static bool done = false;
    if (done) return;
    done = true;
    TfrxPropertyEditorCollection* r = frxPropertyEditors();
    r->RegisterEditor(TypeInfoComponentName(), nullptr, "Name", TfrxNameProperty::StaticClass());
    r->RegisterEditor(TypeInfoColor(), nullptr, "", TfrxColorProperty::StaticClass());
    r->RegisterEditor(TypeInfoOf<TFont*>(), nullptr, "", TfrxFontProperty::StaticClass());
    r->RegisterEditor(TypeInfoString(), TFont::StaticClass(), "Name", TfrxFontNameProperty::StaticClass());
    r->RegisterEditor(TypeInfoInteger(), TFont::StaticClass(), "Charset", TfrxFontCharsetProperty::StaticClass());
    r->RegisterEditor(TypeInfoModalResult(), nullptr, "", TfrxModalResultProperty::StaticClass());
    r->RegisterEditor(TypeInfoShortCut(), nullptr, "", TfrxShortCutProperty::StaticClass());
    r->RegisterEditor(TypeInfoCursor(), nullptr, "", TfrxCursorProperty::StaticClass());
}

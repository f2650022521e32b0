#pragma once
// The property editors of the object inspector and the component editors of report objects.
//
// A property editor serves one inspector row: it turns the property's value into text, parses
// text back, offers a drop-down list of values, draws an owner-drawn value or opens a dialog.
// It holds one entry per selected object (the object and its own property record); values are
// read from the first object and written to every object, each through its own record, so the
// property's setter runs once per object.
//
// TfrxPropertyList is the rows of one object, built from its published properties sorted by
// name; the editor of a row is the one registered for the property (frxPropertyEditors) or
// the default editor of its type kind. frxBuildCommonPropertyList gives the rows that several
// selected objects share. Everything here runs on the GUI thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Collection.h"
#include "platform/classes/StringList.h"
#include "platform/classes/TypInfo.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/StdCtrls.h"

class TfrxComponent;
class TfrxCustomDesigner;
class TMenu;
class TMenuItem;

enum TfrxEditorAttribute {
    eaValueList,  // a drop-down button; the list holds Values
    eaSortList,  // Values is sorted
    eaDialog,  // an edit button; Enter in the edit box calls Edit
    eaMultiSelect,  // the row stays when several objects are selected
    eaSubProperties,  // the property has sub-rows (informational)
    eaReadOnly,  // the in-place edit box is read-only
    eaOwnerDraw,  // DrawValue and DrawListItem paint the value and the list
};
using TfrxEditorAttributes = TSet<TfrxEditorAttribute>;

class TfrxPropertyEditor : public TObject {
    KAROMIL_CLASS(TfrxPropertyEditor, TObject)
public:
    explicit TfrxPropertyEditor(TfrxCustomDesigner* designer = nullptr);
    ~TfrxPropertyEditor() override;

    // --- state
    TfrxCustomDesigner* Designer = nullptr;
    std::vector<TPersistent*> Components;  // the edited objects; the first one's value is shown
    std::vector<const TPropInfo*> PropInfos;  // parallel to Components
    int ItemHeight = 0;  // one inspector row, pixels; set by the inspector before drawing
    TStringList* Values() const noexcept { return FValues.get(); }

    // --- the virtual operations
    // Steps to the item of Values that follows the current text (the first item when the text
    // is the last or absent); false when GetValues leaves Values empty.
    virtual bool Edit();
    virtual TfrxEditorAttributes GetAttributes();
    virtual std::string GetName();
    virtual int GetListExtraWidth();  // what an owner-drawn list item needs besides its text
    virtual std::string GetValue();
    // Clears Values and sorts it when eaSortList is among the attributes; descendants call
    // this first and then add their items.
    virtual void GetValues();
    // Raises with a message when the text is not acceptable; nothing is written then.
    virtual void SetValue(const std::string& value);
    virtual void DrawListItem(TWinControl* control, int index, const TRect& rect, TOwnerDrawState state);
    virtual void DrawValue(TCanvas* canvas, const TRect& rect);

    // --- access to the edited property
    TPersistent* Component() const;
    TfrxComponent* ReportComponent() const;  // the first object when it is a report object
    const TPropInfo* PropInfo() const;
    void Add(TPersistent* object, const TPropInfo* info);  // one more edited object

    // Read from the first object. Object references read as their handles.
    int64_t GetOrdValue() const;
    double GetFloatValue() const;
    std::string GetStrValue() const;
    TObject* GetObjValue() const;
    // Written into every object, in list order, each through its own property record.
    void SetOrdValue(int64_t value);
    void SetFloatValue(double value);
    void SetStrValue(const std::string& value);
    void SetObjValue(TObject* value);
    // Appends to Values: the callback of the identifier enumerators.
    void AddValue(const std::string& s);

private:
    std::unique_ptr<TStringList> FValues;
};

// The double-click action and the context-menu items that a report object has in the designer.
class TfrxComponentEditor : public TObject {
    KAROMIL_CLASS(TfrxComponentEditor, TObject)
public:
    // Menu receives the context-menu items; nil when the editor is made for a double click.
    TfrxComponentEditor(TfrxComponent* component, TfrxCustomDesigner* designer, TMenu* menu);

    TfrxComponent* Component;
    TfrxCustomDesigner* Designer;
    TMenu* Menu;

    virtual bool Edit();  // true when the object changed
    virtual bool HasEditor();  // true when Edit does something
    virtual void GetMenuItems();  // adds the items through AddMenuItem
    // checked is the item's new check state; true when the object changed.
    virtual bool ExecuteMenuItem(int tag, bool checked);

    // A new item owned by Menu, appended to its items.
    TMenuItem* AddMenuItem(const std::string& caption, int tag, bool checked);
};

class TfrxPropertyList;

// One inspector row: its editor and, for set and persistent-object properties, its sub-rows.
class TfrxPropertyItem : public TCollectionItem {
    KAROMIL_CLASS(TfrxPropertyItem, TCollectionItem)
public:
    explicit TfrxPropertyItem(TCollection* collection = nullptr);
    ~TfrxPropertyItem() override;

    TfrxPropertyEditor* Editor = nullptr;  // owned
    bool Expanded = false;  // sub-rows shown
    TfrxPropertyList* SubProperty = nullptr;  // owned; nil when the row has none
};

// The rows of one object, in the order they were added.
class TfrxPropertyList : public TCollection {
    KAROMIL_CLASS(TfrxPropertyList, TCollection)
public:
    explicit TfrxPropertyList(TfrxCustomDesigner* designer = nullptr);

    TfrxCustomDesigner* Designer = nullptr;
    TfrxPropertyList* Parent = nullptr;  // the list holding the row whose sub-rows these are

    TPersistent* GetComponent() const noexcept { return FComponent; }
    // Removes every row and fills the list from the object (nil leaves it empty).
    void SetComponent(TPersistent* value);
    TfrxPropertyItem* Items(int index) const { return static_cast<TfrxPropertyItem*>(TCollection::Items(index)); }
    TfrxPropertyItem* Add() { return static_cast<TfrxPropertyItem*>(TCollection::Add()); }
    // The top-level row of that property name (exact), nil when none.
    TfrxPropertyItem* Find(const std::string& name) const;

private:
    void FillProperties(TPersistent* object);
    bool HoldsAbove(const TPersistent* object) const;
    TPersistent* FComponent = nullptr;
};

// The editor of a property: the registered one, or one of defaultClass when none is
// registered; nil when the registry hides the property. The caller owns the editor.
TfrxPropertyEditor* frxCreatePropertyEditor(
    TClass defaultClass, TPersistent* object, const TPropInfo* info, TfrxCustomDesigner* designer = nullptr);

// The rows common to every object, each editor holding all of them; nil for no objects.
std::unique_ptr<TfrxPropertyList> frxBuildCommonPropertyList(
    const std::vector<TPersistent*>& objects, TfrxCustomDesigner* designer = nullptr);

// Hides the properties named in names (separated by ";") for objects of the class and its
// descendants.
void frxHideInspectorProperties(TClass componentClass, const std::string& names);

// "," and "." both read as the decimal mark, whatever the locale; EConvertError for no number,
// quoting the text as given.
double frxInspectorStrToFloat(const std::string& text);

// The standard editors' entries in the property-editor registry; once per process.
void frxRegisterStandardPropertyEditors();

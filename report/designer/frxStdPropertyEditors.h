#pragma once
// The standard property editors: nine chosen by the property's type kind (integer, float,
// character, string, enumeration, set, set element, persistent object, component reference)
// and eight registered for particular property types (component name, colour, font, font name,
// font character set, modal result, shortcut, cursor).
//
// A text an editor does not accept raises: the class library's conversion error for numbers,
// else Exception with the text of "prInvProp"; nothing is written then.

#include <string>
#include <vector>

#include "platform/gui/Messages.h"
#include "report/designer/frxPropertyEditor.h"

class TfrxIntegerProperty : public TfrxPropertyEditor {
    KAROMIL_CLASS(TfrxIntegerProperty, TfrxPropertyEditor)
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

class TfrxFloatProperty : public TfrxPropertyEditor {
    KAROMIL_CLASS(TfrxFloatProperty, TfrxPropertyEditor)
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

// Codes below 33 show as "#9"; "#<code>" or one character is accepted.
class TfrxCharProperty : public TfrxPropertyEditor {
    KAROMIL_CLASS(TfrxCharProperty, TfrxPropertyEditor)
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

class TfrxStringProperty : public TfrxPropertyEditor {
    KAROMIL_CLASS(TfrxStringProperty, TfrxPropertyEditor)
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

class TfrxEnumProperty : public TfrxPropertyEditor {
    KAROMIL_CLASS(TfrxEnumProperty, TfrxPropertyEditor)
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    TfrxEditorAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues() override;
    void SetValue(const std::string& value) override;
};

// "[fsBold,fsItalic]"; its element rows edit it.
class TfrxSetProperty : public TfrxPropertyEditor {
    KAROMIL_CLASS(TfrxSetProperty, TfrxPropertyEditor)
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    TfrxEditorAttributes GetAttributes() override;
    std::string GetValue() override;
};

// One element of a set as "True"/"False"; its name is the element's identifier.
class TfrxSetElementProperty : public TfrxPropertyEditor {
    KAROMIL_CLASS(TfrxSetElementProperty, TfrxPropertyEditor)
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    int Element = 0;  // the ordinal of the element
    TfrxEditorAttributes GetAttributes() override;
    std::string GetName() override;
    std::string GetValue() override;
    void GetValues() override;
    void SetValue(const std::string& value) override;
};

// A persistent object: its properties are the row's sub-rows.
class TfrxClassProperty : public TfrxPropertyEditor {
    KAROMIL_CLASS(TfrxClassProperty, TfrxPropertyEditor)
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    TfrxEditorAttributes GetAttributes() override;
    std::string GetValue() override;
};

// A reference to another report object, by name.
class TfrxComponentProperty : public TfrxPropertyEditor {
    KAROMIL_CLASS(TfrxComponentProperty, TfrxPropertyEditor)
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    TfrxEditorAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues() override;
    void SetValue(const std::string& value) override;
};

// The component name: only one object at a time.
class TfrxNameProperty : public TfrxStringProperty {
    KAROMIL_CLASS(TfrxNameProperty, TfrxStringProperty)
public:
    using TfrxStringProperty::TfrxStringProperty;
    TfrxEditorAttributes GetAttributes() override;
};

// Colour names with swatches; a double click opens the colour dialog.
class TfrxColorProperty : public TfrxIntegerProperty {
    KAROMIL_CLASS(TfrxColorProperty, TfrxIntegerProperty)
public:
    using TfrxIntegerProperty::TfrxIntegerProperty;
    bool Edit() override;
    TfrxEditorAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues() override;
    void SetValue(const std::string& value) override;
    void DrawListItem(TWinControl* control, int index, const TRect& rect, TOwnerDrawState state) override;
    void DrawValue(TCanvas* canvas, const TRect& rect) override;
};

class TfrxFontProperty : public TfrxClassProperty {
    KAROMIL_CLASS(TfrxFontProperty, TfrxClassProperty)
public:
    using TfrxClassProperty::TfrxClassProperty;
    bool Edit() override;  // the font dialog
    TfrxEditorAttributes GetAttributes() override;
};

class TfrxFontNameProperty : public TfrxStringProperty {
    KAROMIL_CLASS(TfrxFontNameProperty, TfrxStringProperty)
public:
    using TfrxStringProperty::TfrxStringProperty;
    TfrxEditorAttributes GetAttributes() override;
    void GetValues() override;  // the screen's fonts
};

class TfrxFontCharsetProperty : public TfrxIntegerProperty {
    KAROMIL_CLASS(TfrxFontCharsetProperty, TfrxIntegerProperty)
public:
    using TfrxIntegerProperty::TfrxIntegerProperty;
    TfrxEditorAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues() override;
    void SetValue(const std::string& value) override;
};

class TfrxModalResultProperty : public TfrxIntegerProperty {
    KAROMIL_CLASS(TfrxModalResultProperty, TfrxIntegerProperty)
public:
    using TfrxIntegerProperty::TfrxIntegerProperty;
    TfrxEditorAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues() override;
    void SetValue(const std::string& value) override;
};

class TfrxShortCutProperty : public TfrxPropertyEditor {
    KAROMIL_CLASS(TfrxShortCutProperty, TfrxPropertyEditor)
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    TfrxEditorAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues() override;
    void SetValue(const std::string& value) override;
};

class TfrxCursorProperty : public TfrxIntegerProperty {
    KAROMIL_CLASS(TfrxCursorProperty, TfrxIntegerProperty)
public:
    using TfrxIntegerProperty::TfrxIntegerProperty;
    TfrxEditorAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues() override;
    void SetValue(const std::string& value) override;
};

// The modal results by value 0 to 10, and the shortcuts a shortcut row offers, in list order.
const std::vector<std::string>& frxModalResultNames();
const std::vector<TShortCut>& frxInspectorShortCuts();
// The shortcut row's text for no shortcut.
inline constexpr const char* frxNoShortCutText = "(None)";

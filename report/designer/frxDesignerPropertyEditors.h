#pragma once
// The property editors the designer registers for the report library's own property kinds:
// geometry in pixels and paper in millimetres, both shown in the designer's units; memo text,
// frames, pictures, bitmaps and string lists through their editor windows; datasets and data
// fields (a bound memo's text follows them); script event handlers; brush and frame styles and
// Booleans drawn as swatches; display formats.

#include "report/designer/frxStdPropertyEditors.h"

class TfrxMemoProperty : public TfrxClassProperty {
    KAROMIL_CLASS(TfrxMemoProperty, TfrxClassProperty)
public:
    using TfrxClassProperty::TfrxClassProperty;
    bool Edit() override;  // the memo text window; DataField is left as it is
    TfrxEditorAttributes GetAttributes() override;
};

class TfrxFrameProperty : public TfrxClassProperty {
    KAROMIL_CLASS(TfrxFrameProperty, TfrxClassProperty)
public:
    using TfrxClassProperty::TfrxClassProperty;
    bool Edit() override;
    TfrxEditorAttributes GetAttributes() override;
};

class TfrxPictureProperty : public TfrxClassProperty {
    KAROMIL_CLASS(TfrxPictureProperty, TfrxClassProperty)
public:
    using TfrxClassProperty::TfrxClassProperty;
    bool Edit() override;
    TfrxEditorAttributes GetAttributes() override;
    std::string GetValue() override;  // "(Obrázek)" or "(Nepřiřazeno)"
};

class TfrxBitmapProperty : public TfrxClassProperty {
    KAROMIL_CLASS(TfrxBitmapProperty, TfrxClassProperty)
public:
    using TfrxClassProperty::TfrxClassProperty;
    bool Edit() override;
    TfrxEditorAttributes GetAttributes() override;
    std::string GetValue() override;
};

class TfrxStringsProperty : public TfrxClassProperty {
    KAROMIL_CLASS(TfrxStringsProperty, TfrxClassProperty)
public:
    using TfrxClassProperty::TfrxClassProperty;
    bool Edit() override;
    TfrxEditorAttributes GetAttributes() override;
};

// A dataset by its alias in the report; an empty text clears it, an unknown alias is refused.
class TfrxDataSetProperty : public TfrxPropertyEditor {
    KAROMIL_CLASS(TfrxDataSetProperty, TfrxPropertyEditor)
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    TfrxEditorAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues() override;
    void SetValue(const std::string& value) override;
};

class TfrxDataFieldProperty : public TfrxPropertyEditor {
    KAROMIL_CLASS(TfrxDataFieldProperty, TfrxPropertyEditor)
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    TfrxEditorAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues() override;
    void SetValue(const std::string& value) override;
};

// A script procedure's name; Edit goes to the handler, creating it when needed.
class TfrxEventProperty : public TfrxStringProperty {
    KAROMIL_CLASS(TfrxEventProperty, TfrxStringProperty)
public:
    using TfrxStringProperty::TfrxStringProperty;
    bool Edit() override;
    TfrxEditorAttributes GetAttributes() override;
    void GetValues() override;
};

// Pixels shown in the designer's units; Ratio is the pixels of one character cell.
class TfrxLocSizeXProperty : public TfrxFloatProperty {
    KAROMIL_CLASS(TfrxLocSizeXProperty, TfrxFloatProperty)
public:
    explicit TfrxLocSizeXProperty(TfrxCustomDesigner* designer = nullptr);
    double Ratio = 9.6;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

class TfrxLocSizeYProperty : public TfrxLocSizeXProperty {
    KAROMIL_CLASS(TfrxLocSizeYProperty, TfrxLocSizeXProperty)
public:
    explicit TfrxLocSizeYProperty(TfrxCustomDesigner* designer = nullptr);
};

// Millimetres shown in the designer's units.
class TfrxPaperXProperty : public TfrxFloatProperty {
    KAROMIL_CLASS(TfrxPaperXProperty, TfrxFloatProperty)
public:
    explicit TfrxPaperXProperty(TfrxCustomDesigner* designer = nullptr);
    double Ratio = 9.6;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

class TfrxPaperYProperty : public TfrxPaperXProperty {
    KAROMIL_CLASS(TfrxPaperYProperty, TfrxPaperXProperty)
public:
    explicit TfrxPaperYProperty(TfrxCustomDesigner* designer = nullptr);
};

class TfrxBrushProperty : public TfrxEnumProperty {
    KAROMIL_CLASS(TfrxBrushProperty, TfrxEnumProperty)
public:
    using TfrxEnumProperty::TfrxEnumProperty;
    TfrxEditorAttributes GetAttributes() override;
    void DrawListItem(TWinControl* control, int index, const TRect& rect, TOwnerDrawState state) override;
    void DrawValue(TCanvas* canvas, const TRect& rect) override;
};

class TfrxFrameStyleProperty : public TfrxEnumProperty {
    KAROMIL_CLASS(TfrxFrameStyleProperty, TfrxEnumProperty)
public:
    using TfrxEnumProperty::TfrxEnumProperty;
    TfrxEditorAttributes GetAttributes() override;
    int GetListExtraWidth() override { return 36; }
    void DrawListItem(TWinControl* control, int index, const TRect& rect, TOwnerDrawState state) override;
    void DrawValue(TCanvas* canvas, const TRect& rect) override;
};

// The display format is an object of its own (kind, format string, decimal mark), so the row
// is a class row opening the format window.
class TfrxDisplayFormatProperty : public TfrxClassProperty {
    KAROMIL_CLASS(TfrxDisplayFormatProperty, TfrxClassProperty)
public:
    using TfrxClassProperty::TfrxClassProperty;
    bool Edit() override;  // the display-format window, applied to every selected text object
    TfrxEditorAttributes GetAttributes() override;
};

class TfrxBooleanProperty : public TfrxEnumProperty {
    KAROMIL_CLASS(TfrxBooleanProperty, TfrxEnumProperty)
public:
    using TfrxEnumProperty::TfrxEnumProperty;
    TfrxEditorAttributes GetAttributes() override;
    void DrawListItem(TWinControl* control, int index, const TRect& rect, TOwnerDrawState state) override;
    void DrawValue(TCanvas* canvas, const TRect& rect) override;
};

// The designer's measurement units (0 cm, 1 inches, 2 pixels, 3 characters); -1 without a
// designer window, where the unit editors show and read the stored value as it is.
int frxDesignerUnits(TfrxCustomDesigner* designer);

#pragma once
// The check editor: a three-state value (unchecked, checked, grayed) shown as a check box with
// an optional caption, either the system check box or an image of a custom glyph strip. It has
// no text window: the editor and a grid cell both paint through the class's Draw, so they look
// alike. Check editors take their style defaults from a controller of their own kind (no
// border, 3-D box).
//
// The caption is the control's text; Alignment places the box (left: box, then caption; right:
// caption, then box; centre: the box alone). GUI thread only.

#include <memory>
#include <string>

#include "grid/editors/dxEditStyle.h"
#include "grid/editors/dxInplaceEdit.h"

class TBitmap;

enum TdxCheckBoxState { cbsUnchecked, cbsChecked, cbsGrayed };
KAROMIL_ENUM_TYPE(TdxCheckBoxState, "cbsUnchecked", "cbsChecked", "cbsGrayed")
// How the grayed state looks.
enum TdxShowNullFieldStyle { nsUnchecked, nsInactive, nsGrayedChecked };
KAROMIL_ENUM_TYPE(TdxShowNullFieldStyle, "nsUnchecked", "nsInactive", "nsGrayedChecked")

// The view data of a check cell; Value holds the state as an integer.
class TdxCheckEditViewData : public TdxEditViewData {
public:
    std::string Caption;
    bool NoFullFocusRect = true;  // the focus mark frames only the caption
    TBitmap* Glyph = nullptr;  // the editor's strip, not owned; nullptr or empty: the system box
    int GlyphCount = 6;
    TdxShowNullFieldStyle NullStyle = nsGrayedChecked;
    bool Pressed = false;
};

// Controller of the check editors' look: the edit style controller with no border and a 3-D box
// by default.
class TdxCheckEditStyleController : public TdxEditStyleController {
    KAROMIL_CLASS(TdxCheckEditStyleController, TdxEditStyleController)
public:
    explicit TdxCheckEditStyleController(TComponent* owner);
    void RestoreDefaults() override;
};

// The process's default check controller (made on first use, freed with the process's shared
// objects; the editors' start-up makes it).
TdxEditStyleController* dxDefaultCheckEditStyleController();

class TdxCheckEditStyle : public TdxEditStyle {
    KAROMIL_CLASS(TdxCheckEditStyle, TdxEditStyle)
public:
    explicit TdxCheckEditStyle(TdxInplaceEdit* edit) : TdxEditStyle(edit, &dxDefaultCheckEditStyleController) {}
};

class TdxInplaceCheckEditClass : public TdxInplaceEditClass {
public:
    const char* ClassName() const override { return "TdxInplaceCheckEdit"; }
    TdxEditStyleClass GetEditStyleClass() const override;
    TdxEditViewDataClass GetViewDataClass() const override;
    bool Draw(HDC dc, const TRect& rect, TdxEditViewData& viewData, bool windowPaint) const override;
    int GetMinHeight(const TdxEditViewData& viewData) const override;

    // The size of one image of the strip (True), or of the system check box (False) when the
    // strip is missing or empty or the count is not positive.
    static bool GetGlyphSize(TBitmap* glyph, int glyphCount, int& height, int& width);
    // Where the box and the caption go in textRect (which becomes the caption's rectangle).
    static void CalcCheckRect(int width, int height, TRect& checkRect, TRect& textRect, TAlignment alignment);
    // The system check box's state flags for a view data.
    static uint32_t CheckFlags(const TdxCheckEditViewData& viewData);
    // The image of the strip for a state: state, plus 3 while pressed, folded back into the
    // first three when the strip has no such image.
    static int GlyphIndex(TdxCheckBoxState state, bool pressed, int glyphCount);
};
const TdxInplaceCheckEditClass& dxInplaceCheckEditClass();

class TdxInplaceCheckEdit : public TdxInplaceEdit {
    KAROMIL_CLASS(TdxInplaceCheckEdit, TdxInplaceEdit)
public:
    TdxInplaceCheckEdit(TComponent* owner, const TdxInplaceEditClass& editClass);
    explicit TdxInplaceCheckEdit(TComponent* owner) : TdxInplaceCheckEdit(owner, dxInplaceCheckEditClass()) {}
    ~TdxInplaceCheckEdit() override;

    // --- properties
    bool GetAllowGrayed() const noexcept { return FAllowGrayed; }
    void SetAllowGrayed(bool v) noexcept { FAllowGrayed = v; }
    bool GetFullFocusRect() const noexcept { return FFullFocusRect; }
    void SetFullFocusRect(bool v);
    TBitmap* GetGlyph();  // made empty on first read
    void SetGlyph(TBitmap* value);  // a copy; nullptr frees the strip
    int GetGlyphCount() const noexcept { return FGlyphCount; }
    void SetGlyphCount(int v);
    bool GetMultiLine() const noexcept { return FMultiLine; }
    void SetMultiLine(bool v);
    TdxShowNullFieldStyle GetShowNullFieldStyle() const noexcept { return FShowNullFieldStyle; }
    void SetShowNullFieldStyle(TdxShowNullFieldStyle v);
    TdxCheckBoxState GetState() const noexcept { return FState; }
    // A change repaints and, unless loading or set by the host, clicks.
    void SetState(TdxCheckBoxState v);
    bool GetPressed() const noexcept { return FPressed; }
    bool GetTracking() const noexcept { return FTracking; }

    // unchecked -> (grayed when AllowGrayed) -> checked -> unchecked; only when CanModify.
    virtual void Toggle();

    // --- of the base
    void SetEditValue(const Variant& value) override;  // not modified, no click
    void GetDisplayValue(Variant& value, bool fromDefinition) override;
    void GetEditValue(Variant& value) override;
    std::unique_ptr<TdxEditViewData> CreateViewData(bool forPaint) override;
    void ContainerMouseUp() override { Toggle(); }

    void Click() override;  // OnClick, then Change
    void Dispatch(TMessage& message) override;

protected:
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void KeyUp(WORD& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void SetPressed(bool v);
    void StopTracking();

    bool FAllowGrayed = false;
    bool FFullFocusRect = false;
    std::unique_ptr<TBitmap> FGlyph;
    int FGlyphCount = 6;
    bool FMultiLine = false;
    TdxShowNullFieldStyle FShowNullFieldStyle = nsGrayedChecked;
    TdxCheckBoxState FState = cbsUnchecked;
    bool FPressed = false;
    bool FTracking = false;
    bool FSettingValue = false;  // the host is setting the value: no click
};

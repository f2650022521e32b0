#pragma once
// The drop-down pickers the designer opens under its colour and frame-style buttons: a
// borderless popup form that closes itself when it loses the focus, holding a colour palette
// (with a row of recently picked custom colours shared by every picker of the program) or the
// list of frame line styles. GUI thread only.

#include <array>
#include <cstdint>

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "report/core/frxView.h"

// The tick count (milliseconds) at which a popup form last lost the focus: a drop-down
// button ignores a press that comes right after, since that press closed its list.
uint32_t& frxPopupFormCloseTime();

class TfrxPopupForm : public TForm {
    KAROMIL_CLASS(TfrxPopupForm, TForm)
public:
    explicit TfrxPopupForm(TComponent* owner);
    // While set, losing the focus does not close the form (a dialog of its picker is open).
    bool KeepOpen = false;

protected:
    void Deactivate() override;
    void DoClose(TCloseAction& action) override;
};

// A picker panel in a popup form of its own, placed under the control that opened it.
class TfrxCustomSelector : public TPanel {
    KAROMIL_CLASS(TfrxCustomSelector, TPanel)
public:
    // Creates the popup form (no owner), itself inside it with the opener's Tag, places the
    // form under the opener and shows it. The form frees itself, and the picker, on closing.
    explicit TfrxCustomSelector(TControl* opener);
    TfrxPopupForm* PopupForm() const noexcept { return FForm; }
    // Highlights the item under the point, sunken when down.
    virtual void DrawEdge(int x, int y, bool isDown) = 0;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void Frame3D(const TRect& r, bool isDown);
    // The picker's size, the form fitted around it.
    void FitForm(int width, int height);
    TfrxPopupForm* FForm;
};

// The 40 colours of every colour picker: 32 fixed ones, then the row of recent custom colours
// (clBtnFace marks an empty entry).
std::array<TColor, 40>& frxColorTable();
// Adds a picked custom colour to the recent row: ignored when the table holds it already;
// the first empty entry takes it, or the row moves up by one (the oldest goes) and its last
// entry takes it.
void frxAddRecentColor(TColor color);

class TfrxColorSelector : public TfrxCustomSelector {
    KAROMIL_CLASS(TfrxColorSelector, TfrxCustomSelector)
public:
    explicit TfrxColorSelector(TControl* opener);
    TColor Color = clNone;
    TNotifyEvent OnColorChanged;
    // The cell under a point: index 0..39 of the table, or 40 for "Other...".
    static int CellAt(int x, int y);
    void DrawEdge(int x, int y, bool isDown) override;

protected:
    void Paint() override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void Pick(int cell);
    int FEdgeCell = -1;
    bool FEdgeDown = false;
};

class TfrxLineSelector : public TfrxCustomSelector {
    KAROMIL_CLASS(TfrxLineSelector, TfrxCustomSelector)
public:
    explicit TfrxLineSelector(TControl* opener);
    TfrxFrameStyle Style = fsSolid;
    TNotifyEvent OnStyleChanged;
    static int ItemAt(int y);  // 0..5
    void DrawEdge(int x, int y, bool isDown) override;

protected:
    void Paint() override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    int FEdgeItem = -1;
    bool FEdgeDown = false;
};

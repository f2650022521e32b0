#pragma once
// Dockable tool bars and tool windows of the designer, and the storage of their places.
//
// A TfrxDock is a panel along an edge of the window holding tool bars in rows RowSize thick;
// its extent across is always rows x RowSize + 1 (1 while empty). A TfrxToolBar has a grip and
// is dragged by it (or by its background): by pixels along its row and by whole rows across;
// dragged off the dock it tears off into a TfrxFloatWindow, which our own mouse code moves and
// which docks the bar again when moved over a dock. TfrxDockSite is the side panel into which
// the tool windows (object inspector, report and data trees) dock through the platform's dock
// manager, with a 3-pixel sizer on its inner side.
//
// The six layout routines write and read three kinds of settings section: "Form.<Class>",
// "ToolBar.<Name>" and "Dock.<Site>" (the dock tree as hexadecimal text). A stored layout that
// is damaged raises an exception (never a crash); the designer then uses its built-in layout.
//
// GUI thread only.

#include <string>

#include "platform/gui/Buttons.h"
#include "platform/gui/Docking.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "report/output/frxTBPanel.h"  // separators and host panels inside a bar turn with it

class TCustomIniFile;
class TfrxFloatWindow;
class TfrxToolBar;

enum TfrxOrientation { toAny, toVertOnly, toHorzOnly };

// --- the dock for tool bars ------------------------------------------------------------------

class TfrxDock : public TPanel {
    KAROMIL_CLASS(TfrxDock, TPanel)
public:
    explicit TfrxDock(TComponent* owner);
    int RowSize = 26;  // the thickness of one row in pixels
    // Aligned top or bottom: rows run left to right and stack vertically.
    bool IsHorizontal() const noexcept { return GetAlign() == alTop || GetAlign() == alBottom; }
    int Extent() const noexcept { return IsHorizontal() ? GetHeight() : GetWidth(); }
    // Removes empty rows, opens a row for a bar placed beyond the inner edge and sizes the dock
    // to rows x RowSize + 1.
    void AdjustBounds();
    void Loaded() override;

protected:
    void Paint() override;
};

// --- the grip and the tool bar ---------------------------------------------------------------

class TfrxDragBox : public TGraphicControl {
    KAROMIL_CLASS(TfrxDragBox, TGraphicControl)
public:
    explicit TfrxDragBox(TComponent* owner);

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
};

class TfrxToolBar : public TPanel {
    KAROMIL_CLASS(TfrxToolBar, TPanel)
public:
    explicit TfrxToolBar(TComponent* owner);
    ~TfrxToolBar() override;

    bool CanFloat = true;
    TfrxOrientation Orientation = toAny;  // toVertOnly refuses horizontal docks and vice versa

    TfrxDragBox* Grip() const noexcept { return FDragBox; }
    bool IsFloating() const noexcept { return FIsFloating; }
    bool IsDragging() const noexcept { return FDragging; }
    // alTop in a horizontal dock, alLeft in a vertical one, else the parent's alignment
    // (alNone while floating).
    TAlign GetDockAlign() const;
    // The float window's Visible while floating, else the bar's own.
    bool GetIsVisible() const;
    void SetIsVisible(bool value);
    TfrxFloatWindow* GetFloatWindow() const noexcept { return FWindow; }

    void DockTo(TfrxDock* dock, int x, int y);
    // Docks as a new row on the dock's inner side.
    void AddToDock(TfrxDock* dock);
    void FloatAt(int x, int y);  // the float window's screen place
    void FloatAtCursor();
    // Moves the bar inside its dock, pushing it past neighbours; false when the place does not
    // settle within two passes (the bar stays). A bar pulled off the dock floats.
    bool MoveTo(int x, int y);
    // A floating bar over one of control's docks (p in control's client coordinates) docks
    // there and goes on being dragged; false when no dock is under p or the dock's direction
    // is refused.
    bool DockAtPoint(TWinControl* control, TPoint p);
    // Turns the children for the parent's direction: left to right in a horizontal dock or a
    // float window, top to bottom in a vertical dock.
    void ArrangeControls();
    // ArrangeControls, then the bar's length becomes its visible children's total plus 4.
    void AdjustBounds();
    void Loaded() override;

    void StartDrag();
    void DragMove();
    void EndDrag();

    TRect GetClientRect() const override;

protected:
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    friend class TfrxFloatWindow;
    void PlaceGrip();
    TfrxDragBox* FDragBox = nullptr;
    TfrxFloatWindow* FWindow = nullptr;
    bool FIsFloating = false;
    bool FDragging = false;
    TPoint FStart;
};

// --- the float window of a tool bar ----------------------------------------------------------

class TfrxFloatWindow : public TForm {
    KAROMIL_CLASS(TfrxFloatWindow, TForm)
public:
    explicit TfrxFloatWindow(TComponent* owner);
    ~TfrxFloatWindow() override;
    TSpeedButton* CloseBtn;
    TfrxToolBar* ToolBar = nullptr;
    // Captures the mouse and moves as if the left button had just been pressed on the window.
    void BeginMove();

protected:
    void CreateParams(TCreateParams& params) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void FormPaint();
    TPoint FStart;
    bool FMoving = false;
};

// --- the side panel for tool windows ---------------------------------------------------------

class TfrxDockSite : public TDockPanel {
    KAROMIL_CLASS(TfrxDockSite, TDockPanel)
public:
    explicit TfrxDockSite(TComponent* owner);
    TGraphicControl* Sizer() const noexcept { return FPanel; }
    void SetParent(TWinControl* parent) override;
    void SetBounds(int left, int top, int width, int height) override;
    void DockOver(TControl* source, int x, int y, bool& accept) override;
    void DockDrop(TControl* source, int x, int y) override;
    void DoUnDock(TControl* client) override;
    // The application's window of that name; one of another class is not found.
    TControl* ReloadDockedControl(const std::string& name) override;

private:
    friend class TfrxDockSizer;
    bool FSizing = false;
    int FDockWidth = 0;
    TGraphicControl* FPanel = nullptr;
};

// --- layout storage --------------------------------------------------------------------------

void frxSaveFormPosition(TCustomIniFile* ini, TCustomForm* form);
void frxRestoreFormPosition(TCustomIniFile* ini, TCustomForm* form);
void frxSaveToolbarPosition(TCustomIniFile* ini, TfrxToolBar* toolBar);
void frxRestoreToolbarPosition(TCustomIniFile* ini, TfrxToolBar* toolBar);
// The site's dock tree as "Data" of "Dock." + its Name; the site must be a dock site.
void frxSaveDock(TCustomIniFile* ini, TWinControl* site);
// Text that is not an even run of hexadecimal digits or a damaged tree raises EReadError and
// leaves the site as it was.
void frxRestoreDock(TCustomIniFile* ini, TWinControl* site);

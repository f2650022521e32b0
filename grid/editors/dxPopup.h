#pragma once
// The popup window base of the drop-down editors and the grid's small hint window.
//
// A TdxInplacePopupControl marked as a popup lives as a top-level window owned by its editor's
// form, never activates on a click, draws one of four frames and an optional shadow in its
// non-client area, and, when it closes, gives the focus back to its editor and tells the editor
// by a posted message (dxmPopupClosed), which arrives after the current message is done.
// The three frame routines below are shared with the popup list boxes and the grid's filter
// drop-down. Pixels, screen coordinates for window positions. GUI thread only.

#include <string>

#include "grid/editors/dxCntner.h"

class TdxInplaceEdit;

// Posted to the editor when its popup has closed (no parameters).
constexpr UINT dxmPopupClosed = 0x8065;
// Posted by an editor to itself: open the popup once the current message is done.
constexpr UINT dxmDropDown = 0x8066;

// Width of a popup frame on every side: 0, 1 (single), 4 (3-D frame), 2 (flat).
int dxPopupBorderWidth(TdxPopupBorder border);
// Draws the frame and shadow inside rect, which is left as the area inside them. With shadow the
// strips at the right and bottom (shadowSize wide) are the shadow; with scrollCorner the square
// where two scroll bars meet is filled with the button face.
void dxDrawPopupBorder(HDC dc, TRect& rect, TdxPopupBorder border, int shadowSize, bool shadow, bool scrollCorner);
// dxDrawPopupBorder over the whole window, on the DC of its non-client paint.
void dxDrawPopupWindowFrame(
    TWinControl* window, HDC windowDC, TdxPopupBorder border, bool scrollCorner, int shadowSize, bool shadow);
// With shadow the window region leaves out the two corners the shadow does not cover (what lies
// beneath shows there); without it the region is removed.
void dxSetPopupShadowRegion(TWinControl* window, bool shadow, int shadowSize);
// The region dxSetPopupShadowRegion gives a window of width x height.
TRegion dxPopupShadowRegion(int width, int height, int shadowSize);
// A popup window's frame after the inherited handling of WM_NCCALCSIZE (the client shrinks by
// frame and shadow), WM_NCPAINT (the frame is drawn when drawFrame) and WM_SIZE (the shadow region).
void dxPopupFrameMessage(
    TWinControl* window, TMessage& m, TdxPopupBorder border, bool drawFrame, bool shadow, int shadowSize);

class TdxInplacePopupControl : public TCustomControl {
    KAROMIL_CLASS(TdxInplacePopupControl, TCustomControl)
public:
    explicit TdxInplacePopupControl(TComponent* owner);

    // The editor the popup belongs to (not owned); set before showing.
    TdxInplaceEdit* OwnerControl = nullptr;
    bool IsPopup() const noexcept { return FPopup; }
    TdxPopupBorder GetPopupBorderStyle() const noexcept { return FPopupBorderStyle; }
    void SetPopupBorderStyle(TdxPopupBorder value);  // re-creates the window when changed
    bool GetShadow() const noexcept { return FShadow; }
    void SetShadow(bool value);  // re-creates the window when changed
    int GetShadowSize() const noexcept { return FShadowSize; }
    void SetShadowSize(int value) noexcept { FShadowSize = value; }

    // Hides without activating anything, gives the focus back to the editor while the
    // application is active, and posts dxmPopupClosed to the editor (also when already hidden).
    virtual void ClosePopup();
    // Shows the window; the editor's form keeps its active caption.
    virtual void ShowPopup();

    void Dispatch(TMessage& message) override;

protected:
    // Descendants that are popups set it in their constructor.
    void SetPopup(bool value) noexcept { FPopup = value; }
    void SetDrawFrame(bool value) noexcept { FDrawFrame = value; }
    void CreateParams(TCreateParams& params) override;
    // The owner editor's form window, or nullptr.
    HWND OwnerFormWindow() const;

private:
    bool FPopup = false;
    TdxPopupBorder FPopupBorderStyle = pbDefault;
    bool FShadow = false;
    int FShadowSize = 2;
    bool FDrawFrame = true;
};

// The grid's hint: a borderless tool window in the info colours that the mouse passes through.
class TdxContainerHintWindow : public TCustomControl {
    KAROMIL_CLASS(TdxContainerHintWindow, TCustomControl)
public:
    explicit TdxContainerHintWindow(TComponent* owner);
    // ShowHintEx at p with the width of the screen holding p.
    void ShowHint(TPoint p, const std::string& text, TFont* font);
    // Text measured word-wrapped in maxWidth (<= 0: the screen's width), the window 6 pixels
    // larger, placed at p and kept on the screen that holds p, shown top-most without
    // activation. useFontSize takes font's size too, else the status-bar size.
    void ShowHintEx(TPoint p, int maxWidth, bool useFontSize, TFont* font, const std::string& text);
    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
};

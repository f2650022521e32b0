#pragma once
// The BLOB editor's popup: a memo (the platform's multi-line text control) or a picture viewer,
// with a panel of push buttons in its non-client area (OK and Cancel, or Close alone for
// read-only data) and, when resizable, a size grip in the corner facing away from the editor.
// The content goes back to the editor through OnSave, at most once per opening, unless the
// user cancels. Screen pixels for positions, window pixels for the panel. GUI thread only.

#include <functional>
#include <memory>
#include <string>

#include "grid/editors/dxPictureRoutines.h"
#include "grid/editors/dxPopup.h"
#include "platform/gui/StdCtrls.h"

class TPlainTextControl;
class TPopupMenu;

// The editor's resolved kind of data.
enum TdxBlobValueKind { bvkMemo, bvkPicture, bvkOle, bvkBlob };
KAROMIL_ENUM_TYPE(TdxBlobValueKind, "bvkMemo", "bvkPicture", "bvkOle", "bvkBlob")

// The panel's buttons.
enum : int { dxbpOK = 0, dxbpCancel = 1, dxbpClose = 2 };
enum : uint8_t { dxbpOKCancel = 0x3, dxbpCloseOnly = 0x4 };

// The panel's measures for the popup's font.
struct TdxBlobPopupMetrics {
    int Border = 4;
    int GripWidth = 0;
    int VPad = 0;
    int Gap = 0;
    int ButtonHeight = 0;
    int ButtonWidth = 0;
    int Count = 0;
};

// Where a popup of the wanted size goes: below and right of the editor unless the work area
// says otherwise, and the corner of its size grip (dxGripTopLeft ...), away from the editor.
struct TdxBlobPopupPlace {
    TRect Bounds;
    int Corner = 3;
};
// p: the editor's bottom-left corner; editor: its screen rectangle; size: the wanted size;
// minSize: the smallest one; frame: the border width on each side; panel: the panel height;
// fitPicture: a picture's size to fit the content to (empty: none).
TdxBlobPopupPlace dxCalcBlobPopupPlace(TPoint p, const TRect& editor, TSize size, TSize minSize, int frame, int panel,
    TSize fitPicture, const TRect& workArea);

class TCustomdxBlobPopup : public TdxInplacePopupControl {
    KAROMIL_CLASS(TCustomdxBlobPopup, TdxInplacePopupControl)
public:
    explicit TCustomdxBlobPopup(TComponent* owner);
    ~TCustomdxBlobPopup() override;

    // --- settings (the setters of the window's looks re-create it)
    TdxBlobValueKind GetBlobEditKind() const noexcept { return FBlobEditKind; }
    void SetBlobEditKind(TdxBlobValueKind v);
    bool GetReadOnly() const noexcept { return FReadOnly; }
    void SetReadOnly(bool v);  // the buttons become Close alone, or OK and Cancel
    uint8_t PopupButtons() const noexcept { return FPopupButtons; }
    bool GetSizeable() const noexcept { return FSizeable; }
    void SetSizeable(bool v);
    int SizingCorner() const noexcept { return FSizingCorner; }
    bool AlwaysSaveText = true;
    bool ShowExPopupItems = true;
    bool ShowPicturePopup = true;
    TEditCharCase GetCharCase() const noexcept { return FCharCase; }
    void SetCharCase(TEditCharCase v);
    bool GetHideScrollBars() const noexcept { return FHideScrollBars; }
    void SetHideScrollBars(bool v);
    int GetMaxLength() const noexcept { return FMaxLength; }
    virtual void SetMaxLength(int v);
    bool GetOEMConvert() const noexcept { return FOEMConvert; }
    void SetOEMConvert(bool v);
    TScrollStyle GetScrollBars() const noexcept { return FScrollBars; }
    void SetScrollBars(TScrollStyle v);
    bool GetSelectionBar() const noexcept { return FSelectionBar; }
    void SetSelectionBar(bool v);
    bool WantReturns = true;
    bool WantTabs = true;
    bool GetWordWrap() const noexcept { return FWordWrap; }
    void SetWordWrap(bool v);
    TPicture* GetPicture();  // created on first use
    bool GetAutoSize() const noexcept { return FAutoSize; }
    void SetAutoSize(bool v);
    WORD ClipboardFormat;
    TGraphicClass GraphicClass = nullptr;
    TdxGraphicEditTransparency GetGraphicTransparency() const noexcept { return FGraphicTransparency; }
    void SetGraphicTransparency(TdxGraphicEditTransparency v);
    std::string PictureFilter;

    // --- the content
    // The memo's text (the window's while it exists, else the one kept).
    std::string GetText() const;
    void SetText(const std::string& text);
    // The memo text taken when the popup closed.
    const std::string& BlobText() const noexcept { return FBlobText; }
    void ClearBlobText() { FBlobText.clear(); }
    bool BlobTextSaved() const noexcept { return FBlobTextSaved; }
    void SetBlobTextSaved(bool v) noexcept { FBlobTextSaved = v; }
    bool IsModified();
    void SetModified(bool v);
    bool OKEnabled() const noexcept { return FOKEnabled; }
    int LeftCoord() const noexcept { return FLeftCoord; }
    int TopCoord() const noexcept { return FTopCoord; }
    void SetLeftCoord(int v);
    void SetTopCoord(int v);
    TPlainTextControl* TextControl() const;

    TNotifyEvent OnSave, OnResized, OnChange;

    // --- overridable operations
    // Cancel and Close mark the opening saved (nothing is saved); OK saves after closing.
    virtual void CloseWithButton(int button);
    virtual void Change();
    virtual void ApplyCharCase();
    virtual void DoResized();
    // OnSave once per opening, and only for a modified content.
    virtual void DoSave();

    // --- commands
    void ClearPicture();
    void CopyContent();
    void CutContent();
    void PasteContent();
    void LoadPicture();
    void SavePicture();
    bool CanPaste();
    void SelectAll();

    // --- geometry
    TdxBlobPopupMetrics CalcMetrics();
    void CalcMinSize(int& minWidth, int& minHeight);
    int ButtonPanelHeight() const noexcept { return FButtonPanelHeight; }
    // The button shown under a screen point, -1 for none.
    int ButtonAt(TPoint screen);
    // Button rectangles in window coordinates, indexed by button (empty when not shown).
    TRect ButtonRect(int button);
    // Sizes the popup for the editor whose bottom-left corner is p on the screen, chooses its
    // grip corner and moves it there.
    void PlaceAt(TPoint p, int width, int height);

    // --- of the bases
    void ClosePopup() override;
    void ShowPopup() override;
    void Dispatch(TMessage& message) override;
    void DefaultHandler(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Paint() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;

private:
    void PictureChanged();
    void RepaintFrame();
    void NcPaint(HDC dc);
    void NcHitTest(TMessage& m);
    void TrackButton(TPoint screen);
    void StopTracking();
    void UpdateScrollBars();
    void ClampScroll();
    void Scroll(int bar, TMessage& m);
    void ShowContextMenu(TMessage& m);
    void MenuItemClick(int tag);
    bool CanEdit();
    TRect PanelRect();  // window coordinates
    void AfterAccelerator();

    std::unique_ptr<TPlainTextControl> FText;
    TdxBlobValueKind FBlobEditKind = bvkMemo;
    bool FReadOnly = false;
    uint8_t FPopupButtons = dxbpOKCancel;
    int FButtonPanelHeight = 26;
    bool FOKEnabled = false;
    int FDownButton = -1;
    bool FButtonPressed = false, FTracking = false;
    bool FSizeable = false;
    int FSizingCorner = 3;
    std::string FBlobText;
    std::string FKeptText;  // the memo text while no window exists
    bool FBlobTextSaved = false;
    TEditCharCase FCharCase = ecNormal;
    bool FHideScrollBars = true;
    int FMaxLength = 0;
    bool FOEMConvert = false;
    TScrollStyle FScrollBars = ssNone;
    bool FSelectionBar = true;
    bool FWordWrap = true;
    bool FModified = false;
    std::unique_ptr<TPicture> FPicture;
    bool FAutoSize = false;
    TdxGraphicEditTransparency FGraphicTransparency = gtDefault;
    int FLeftCoord = 0, FTopCoord = 0;
    std::unique_ptr<TPopupMenu> FEditPopupMenu;
    bool FCreating = false, FCharCaseChanging = false, FInternalChanging = false, FClosing = false;
};

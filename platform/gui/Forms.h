#pragma once
// Forms: the top-level window that keeps the focused control, runs the CM_ENTER / CM_EXIT
// chain, answers dialog keys (Tab and arrows move the focus unless the focused control asks for
// them through WM_GETDLGCODE; Enter and Escape reach the default and cancel buttons), closes
// through CloseQuery/OnClose, and shows modally with its own message loop.
//
// ShowModal never uses a dialog class of Qt: such a class closes on Escape by itself, while
// here only the form's own handlers decide. Closing a modal form by the window manager sets
// ModalResult to mrCancel. The result is returned after OnHide ran, so OnHide may change it.
//
// Also the data module (a non-visual container listed by Screen) and the hint window.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/Controls.h"
#include "platform/gui/ScrollingControl.h"

class TMainMenu;
class TMenuItem;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
KAROMIL_ENUM_TYPE(TCloseAction, "caNone", "caHide", "caFree", "caMinimize")
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;


enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
KAROMIL_ENUM_TYPE(TBorderIcon, "biSystemMenu", "biMinimize", "biMaximize", "biHelp")
using TBorderIcons = TSet<TBorderIcon>;
KAROMIL_SET_TYPE(TBorderIcons, TBorderIcon)
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter,
};
KAROMIL_ENUM_TYPE(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
    "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter")
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
KAROMIL_ENUM_TYPE(TFormStyle, "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop")
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
KAROMIL_ENUM_TYPE(TWindowState, "wsNormal", "wsMinimized", "wsMaximized")

// --- forms -----------------------------------------------------------------------------------

enum TFormStateFlag { fsCreating, fsVisible, fsShowing, fsModal, fsActivated };
using TFormState = TSet<TFormStateFlag>;

class TCustomForm : public TScrollingWinControl {
    KAROMIL_CLASS(TCustomForm, TScrollingWinControl)
public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;
    // The form's OnCreate: called by Application->CreateForm after the instance variable is set,
    // or by whoever creates a form with new, after the build function finished.
    void AfterConstruction();

    void Dispatch(TMessage& message) override;

    TWinControl* GetActiveControl() const noexcept { return FActiveControl; }
    // EInvalidOperation "Cannot focus a disabled or invisible window" when it cannot.
    void SetActiveControl(TWinControl* control);
    // The innermost control the CM_ENTER chain has reached.
    TWinControl* FocusedControl() const noexcept { return FFocusedControl; }
    // Moves the form's focus to control: CM_EXIT up the old chain to the common parent, then
    // CM_ENTER down the new one. False when a handler moved the focus elsewhere meanwhile.
    // An exception from CM_EXIT leaves the change where it stopped and propagates.
    virtual bool SetFocusedControl(TWinControl* control);
    void FocusControl(TWinControl* control);
    void DefocusControl(TWinControl* control, bool removing);
    // Sends CM_CANCELMODE(sender) to the active control, before a mouse press is handled.
    void SendCancelMode(TControl* sender);

    bool Active() const noexcept { return FActive; }
    bool GetKeyPreview() const noexcept { return FKeyPreview; }
    void SetKeyPreview(bool v) { FKeyPreview = v; }
    // The main menu whose shortcuts work anywhere in the form (Menus.h). A top-level form shows
    // its visible items as a menu bar above the client area.
    TMainMenu* GetMenu() const noexcept { return FMenu; }
    void SetMenu(TMainMenu* v);
    // The menu bar in window coordinates (empty without one), and its items' rectangles there.
    TRect MenuBarRect() const noexcept { return FMenuBarRect; }
    std::vector<std::pair<TMenuItem*, TRect>> MenuBarItems();
    // The menu changed what it shows: the bar is laid out and painted again.
    void MenuBarChanged();
    // Opens the bar's top item: its OnClick, then its items dropped down below it, then the chosen
    // item's Click. False when the item is not on the bar or is disabled.
    bool TrackMenuBarItem(TMenuItem* item);
    // A shortcut key pressed in the form (after the focused control's pop-up menus): the main
    // menu's item with it is clicked; true when the key was taken. A form may leave keys to
    // its focused control first.
    virtual bool IsShortCut(WORD key, TShiftState shift);
    // Hides the form (or, when modal, ends the modal loop with mrCancel) after CloseQuery and OnClose.
    void Close();
    virtual bool CloseQuery();
    bool CanFocus() const override;
    void SetFocus() override;
    TModalResult GetModalResult() const noexcept { return FModalResult; }
    // Setting a result other than mrNone ends a modal showing.
    void SetModalResult(TModalResult v) noexcept { FModalResult = v; }
    // Shows the form and runs a message loop until ModalResult is set; disables the other
    // windows meanwhile. EInvalidOperation "Cannot make a visible window modal" when shown.
    virtual TModalResult ShowModal();
    void Show();
    // Shows the form and paints it before returning: waits (at most timeoutMs, handling events)
    // until the window system has mapped the window, then paints it and flushes the display
    // connection. For a window that stays while the program blocks (a splash before a pause).
    void ShowAndPaint(int timeoutMs = 1000);
    void Hide();
    // Frees the form once the message being handled is done.
    void Release();
    TFormState FormState() const noexcept { return FFormState; }

    std::string GetCaption() const { return GetText(); }
    void SetCaption(const std::string& v) { SetText(v); }
    TFormBorderStyle GetBorderStyle() const noexcept { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle v);
    TBorderIcons GetBorderIcons() const noexcept { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons v);
    TPosition GetPosition() const noexcept { return FPosition; }
    void SetPosition(TPosition v) { FPosition = v; }
    TFormStyle GetFormStyle() const noexcept { return FFormStyle; }
    void SetFormStyle(TFormStyle v);
    // The window's state, however it was changed: by SetWindowState or by the window system
    // (the window manager's title-bar buttons, a pager).
    TWindowState GetWindowState() const noexcept { return FWindowState; }
    void SetWindowState(TWindowState v);
    // The bounds the window has restored (neither maximized nor minimized): its bounds while it
    // is so, else those it had before it was maximized or minimized.
    TRect GetNormalBounds() const;
    // The Qt window flags (Qt::WindowFlags as an integer) that BorderStyle, BorderIcons and
    // FormStyle give; tests read them.
    uint32_t QtWindowFlags() const;

    // The form paints through Canvas in OnPaint.
    TCanvas* Canvas() const noexcept { return FPaintDC ? FPaintDC : FCanvas.get(); }

    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void CreateParams(TCreateParams& params) override;
    void CreateWindowHandle(const TCreateParams& params) override;
    void PaintWindow(HDC dc) override;
    void VisibleChanging() override;
    void BoundsChanged(const TRect& oldBounds) override;
    virtual void Activate();
    virtual void Deactivate();
    virtual void DoClose(TCloseAction& action);
    void SetWindowFocus();

private:
    friend class TWindowBridge;
    friend class TWinControl;  // holds back the windows this form owns (HoldOwned)
    // A window this form owns is shown while the form is not on the screen: held back (hold) it
    // comes up after the form does; not held, it is forgotten.
    void HoldOwned(TWinControl* owned, bool hold);
    // The window system changed the window's state (its title-bar buttons, a pager): the state
    // follows what it reports.
    void WindowStateReported();
    // The window system moved or sized the window and has done so: a restored window's bounds
    // are its normal bounds.
    void SystemMoveSizeEnded();
    bool RestoredOnScreen() const;
    void ReadPlaceAgain();
    void ApplyWindowFlags();
    void PlaceOnShow();
    void FitToWorkArea();
    void CloseModal();
    bool WantsMenuBar() const;
    void PaintMenuBar(HDC dc);
    TMenuItem* MenuBarItemAt(TPoint windowPoint);
    TMenuItem* MenuBarAccelItem(char32_t ch);
    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
    bool FActive = false;
    bool FKeyPreview = false;
    TMainMenu* FMenu = nullptr;
    TRect FMenuBarRect{};
    TMenuItem* FMenuBarOpen = nullptr;  // the item whose drop-down is showing
    bool FCreated = false;
    TModalResult FModalResult = mrNone;
    int FFocusCount = 0;
    TFormState FFormState;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TPosition FPosition = poDesigned;
    TFormStyle FFormStyle = fsNormal;
    TWindowState FWindowState = wsNormal;
    TRect FNormalBounds{};  // empty until the window had bounds of its own while restored
    std::unique_ptr<TCanvas> FCanvas;
    TCanvas* FPaintDC = nullptr;
    // The windows it owns held back until it shows, by handle (one freed meanwhile answers nil).
    std::vector<int32_t> FOwnedWaiting;
};

class TForm : public TCustomForm {
    KAROMIL_CLASS(TForm, TCustomForm)
public:
    explicit TForm(TComponent* owner) : TCustomForm(owner) {}
};

// Tests answer modal forms here: called once the form is shown and its loop runs (the hook
// may press keys, click, or set ModalResult). Empty removes it.
using TShowModalHook = std::function<void(TCustomForm* form)>;
void SetShowModalHook(TShowModalHook hook);

class TDataModule : public TComponent {
    KAROMIL_CLASS(TDataModule, TComponent)
public:
    explicit TDataModule(TComponent* owner);
    ~TDataModule() override;
    void AfterConstruction();
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
};

// --- stored window definitions ---------------------------------------------------------------
// A build function makes a window's components inside the loading bracket, sets their stored
// properties, and finishes: Loaded runs on the root and then on each component in creation
// order. A property naming a component of another window or module ("DM.DSVys") is resolved
// by name when that module has been built, at once when it already exists.
class TFormLoader {
public:
    explicit TFormLoader(TComponent* root);
    ~TFormLoader();
    TFormLoader(const TFormLoader&) = delete;
    TFormLoader& operator=(const TFormLoader&) = delete;

    // A component owned by the root, named, inside the bracket, on parent when given.
    template <class T>
    T* Add(const std::string& name, TWinControl* parent = nullptr) {
        T* c = new T(FRoot);
        Adopt(c, name, parent);
        return c;
    }
    void Adopt(TComponent* component, const std::string& name, TWinControl* parent);
    // "Module.Component" or "Component" of the root; assign runs with the component found.
    void Reference(TComponent* holder, const std::string& path, std::function<void(TComponent*)> assign);
    // Closes the bracket: Loaded on everything, then the references.
    void Finish();

private:
    TComponent* FRoot;
    std::vector<TComponent*> FLoading;
    bool FFinished = false;
};

// The window or data module of that name among those alive (Screen's forms and data modules).
TComponent* FindGlobalComponent(const std::string& name);
// Resolves waiting references to components of the module; TFormLoader::Finish calls it.
void ResolveReferences(TComponent* module);
// How many references still wait for their module (tests read it).
int PendingReferenceCount();

// The tooltip window: a non-activating popup that the mouse passes through.
class THintWindow : public TCustomControl {
    KAROMIL_CLASS(THintWindow, TCustomControl)
public:
    explicit THintWindow(TComponent* owner);
    // Shows text at r (screen coordinates).
    virtual void ActivateHint(const TRect& r, const std::string& hint);
    virtual TRect CalcHintRect(int maxWidth, const std::string& hint);
    void ReleaseHandle();
    bool Active() const;

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
    void Dispatch(TMessage& message) override;
};

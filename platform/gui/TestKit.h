#pragma once
// Helpers for tests of window code under the offscreen platform: a shown host form, mouse and
// key input sent through the same translation real events take, a message spy, grabbing a
// control into an image, and answering modal boxes so that nothing blocks.

#include <QtGui/QImage>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/WidgetControl.h"

namespace TestKit {

// Our Qt application exists (call first in every test that touches windows).
void EnsureApplication();
// Handles everything pending, posted messages included.
void ProcessEvents();
// Shows the form and makes it the active window.
void ShowAndActivate(TCustomForm* form);

// A wait that only a hang reaches: a test waits for the event it checks, never a guessed time,
// so a busy machine makes it slower, not red.
constexpr int kHangMs = 60000;
// Handles events until done() holds (answers true) or boundMs passed (false). done() may look at
// things outside the program (the X server's screen), so it is asked again every few ms.
bool WaitFor(const std::function<bool()>& done, int boundMs = kHangMs);

// Mouse input at a client point of the control (graphic controls: through their parent).
void MouseMove(
    TControl* c, TPoint p, Qt::MouseButtons held = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier);
void MouseDown(TControl* c, TPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier);
void MouseUp(TControl* c, TPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier);
void Click(TControl* c, TPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Press, release, double click, release, as the window system delivers them.
void DblClick(TControl* c, TPoint p);
void Wheel(TControl* c, TPoint p, int angleDelta);

// The same input handed to Qt as the window system hands it: Qt makes double clicks from press
// times itself, keeps its implicit grab, and drops input to windows a modal form blocks.
void SystemMouseDown(TControl* c, TPoint p, Qt::MouseButton b = Qt::LeftButton);
void SystemMouseUp(TControl* c, TPoint p, Qt::MouseButton b = Qt::LeftButton);
void SystemMouseMove(TControl* c, TPoint p);
void SystemClick(TControl* c, TPoint p, Qt::MouseButton b = Qt::LeftButton);
// A left click, the pointer moved there first, at a point of a widget that is none of ours (a
// button of Qt's own colour dialog).
void SystemClick(QWidget* w, QPoint p);

// The list a combo box has open (the control's own, not a copy): a row's rectangle in screen
// coordinates, empty when the list is closed or the row is scrolled out of it.
TRect OpenListRow(TWidgetControl* combo, int row);
// A click on that row as the window system delivers one: the pointer moves onto the row,
// presses and lets go. False when the row is not shown.
bool SystemClickOpenListRow(TWidgetControl* combo, int row);

// A key press (and release) to the focused widget; text is what the keyboard layout gives.
// A key held down repeats its press, marked as the keyboard's repeat, without a release between.
void KeyDown(
    int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const std::string& text = "", bool autoRepeat = false);
void KeyUp(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier);
void Key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const std::string& text = "");

// The control as it paints now.
QImage Grab(TControl* c);
// Every visible window as it paints now, at its place over white, in the area they cover
// together: a picture of what a person sees, pop-ups included, without the empty screen around.
QImage GrabWindows();

// Records every message that reaches the control's WndProc, then passes it on.
class TMessageSpy {
public:
    explicit TMessageSpy(TControl* c, std::vector<UINT> ignore = DefaultIgnored());
    ~TMessageSpy();
    const std::vector<TMessage>& Messages() const noexcept { return FMessages; }
    std::vector<UINT> Ids() const;
    void Clear() { FMessages.clear(); }
    static std::vector<UINT> DefaultIgnored();  // hit tests, cursors, paints
    // Shared log: several spies write in one order (Log may be nullptr for a private one).
    std::vector<std::pair<TControl*, UINT>>* Log = nullptr;

private:
    TControl* FControl;
    std::vector<UINT> FIgnore;
    std::vector<TMessage> FMessages;
};

// Answers message boxes and Qt modal dialogs while alive; records the texts.
class TModalAnswerer {
public:
    explicit TModalAnswerer(int answer = IDOK);
    ~TModalAnswerer();
    const std::vector<std::string>& Texts() const noexcept { return FTexts; }
    // Off: Qt's own dialogs (file, colour, font) stay open for the test to drive.
    void SetAnswersQtDialogs(bool on) { FQtDialogs = on; }

private:
    int FAnswer;
    bool FQtDialogs = true;
    std::vector<std::string> FTexts;
    void* FTimer;
};

// Answers every message box that opens while alive the way a person does: a click on its button
// (a QMessageBox::StandardButton, OK by default), so the box's own loop runs until the click.
// Records the texts.
class TBoxClicker {
public:
    explicit TBoxClicker(int button = 0x00000400);
    ~TBoxClicker();
    const std::vector<std::string>& Texts() const noexcept { return FTexts; }

private:
    int FButton;
    std::vector<std::string> FTexts;
    void* FFilter;
};

// How many exceptions reached the last net in the application's notify instead of being caught
// where Qt called our code (a test of an entry expects this not to change).
int LastNetCatches();

// A fixed clock for message times, advanced by hand.
class TFakeClock {
public:
    explicit TFakeClock(DWORD start = 1000);
    ~TFakeClock();
    void Advance(DWORD ms) { FNow += ms; }
    DWORD Now() const noexcept { return FNow; }

private:
    DWORD FNow;
};

}  // namespace TestKit

#pragma once
// A real X display for the tests of this executable: a virtual X server (Xvfb) with a window
// manager (openbox), started once before the first test on a display the server picks itself,
// and ended after the last test, in a home of their own that goes with them. Qt then runs on its X11 platform, so that what only a
// window manager does (stacking, activation on a click, maximising) is what the tests see.
// Without the programs installed every test is skipped and says why. KAROMIL_X11_LOG names a
// file for the server's and the window manager's messages (default: none).

#include <gtest/gtest.h>

#include <QtCore/QRect>
#include <QtGui/QImage>

#include <functional>
#include <string>
#include <vector>

class QWidget;
class TCustomForm;
class TMenuItem;
class TWidgetControl;

namespace x11test {

// Empty when the session runs; else why not.
const std::string& SessionProblem();
// Xvfb, openbox and the tools the session drives are installed: a session that does not start
// then is a failure, not a reason to skip.
bool SessionInstalled();

// The X window ids of the managed windows, bottom to top (_NET_CLIENT_LIST_STACKING).
std::vector<unsigned long> Stacking();
// The window manager's active window (_NET_ACTIVE_WINDOW), 0 when none.
unsigned long ActiveWindow();
// A real click of the left button at a point of the screen, through the X server (XTEST).
void ClickAt(int x, int y);
// A real double click there, its two clicks as close together as a hand makes them.
void DoubleClickAt(int x, int y);
// A real drag with the left button through the X server (XTEST), made a step at a time as a
// hand makes it: the button pressed at a point, the pointer moved with it held, the button let
// go where the pointer is. Each step waits until the program has been told of what it made, so
// that no two moves reach it as one; a step it is never told of (a release that went to a window
// gone meanwhile) ends the wait at the bound of a hang and answers false.
bool PressAt(int x, int y);
bool MovePointerTo(int x, int y);
bool ReleaseButton();
// Lets the button go without waiting: the end of a test that stopped in the middle of a drag.
void LetGo();
// The pointer, its button held, moved from `from` to `to` in `steps` equal steps (from itself
// not again); false when some step never reached the program.
bool MoveAlong(QPoint from, QPoint to, int steps);
// The whole drag: pressed at from, moved to `to` in `steps` equal steps, released there; false
// when some step of it never reached the program.
bool Drag(QPoint from, QPoint to, int steps);
// A real drag of a window's title bar through the X server (XTEST): pressed at `from`, moved
// to `to` in eight equal steps, let go there, each step once the window manager has handled the
// one before. The window manager moves the window with the pointer; the program is told of the
// new place only by it, so the caller waits for that place. False when the window manager never
// caught up (the bound of a hang).
bool DragTitleBar(QPoint from, QPoint to);
// A row of the combo box's list chosen with real clicks, as a hand makes them: the list opened by
// a click on the box's arrow, then, once the list is on the screen, the pointer moved onto the
// row, the button pressed and let go there, each
// step waiting until the program was told of it; the list then closes. Clicked at once, the move
// could reach the program after the press, or the list before it was on the screen, and the combo
// lets such a click go by with the list left open. A failure says which step never came, or
// where the list stood when it stayed open.
::testing::AssertionResult ChooseListRow(TWidgetControl* combo, int row);
// A real key stroke through the X server (an xdotool key name: "Return"), to the window that
// has the X input focus.
void PressKey(const std::string& key);
// The middle of a menu-bar item of the form on the screen, where a real click opens it; a null
// point when the form's menu bar does not show the item.
QPoint MenuBarItemCenter(TCustomForm* f, TMenuItem* item);
// The window is mapped and exposed on the X server (its paint can reach the screen).
bool Exposed(QWidget* w);
bool Exposed(TCustomForm* f);
// What the X server and the window manager hold of a window (its map state, its parent, its
// window-manager state): for the message of a check that failed.
std::string Describe(unsigned long window);
// The window is on the screen and active, as a person finds it to type into: one the window
// manager left inactive (no click opened it) is activated by a click on its title bar, as a
// person does. A failure when it never comes up so, saying what the window manager and the
// program hold then. Every test waits here before it types or clicks into a window it just
// opened: until the window manager has made the window active no widget of it has the focus, and
// keys sent then reach nothing.
::testing::AssertionResult BringUp(TCustomForm* f);
// The same for a window of Qt's own (a file dialog, a question box).
::testing::AssertionResult BringUp(QWidget* w);
// Waits until the window manager has handled all that the X server gave it before the call (a
// click's raise and focus among it): asked for the frame sizes of a window of our own, it
// answers in its turn. For a check that a click changed nothing: it looks after this. False
// when the window manager never answers (the bound of a hang).
bool WindowManagerCaughtUp();
// Asks the window manager to maximize the window or to restore it, as its title-bar buttons or a
// pager do: a _NET_WM_STATE request for both maximized states sent to the root window. Answers
// once the window manager has set the state asked on the window (false when it never does).
bool AskMaximized(unsigned long window, bool maximized);
// A part of the screen as the X server holds it (a window's area, its frame included when
// asked): only what some window drew, never the empty root beside it.
QImage GrabArea(const QRect& area);
// The whole screen as the X server holds it, saved as `name` in the folder $KAROMIL_SHOT_DIR
// names; nothing when it names none.
void ShotScreen(const std::string& name);
// What the screen shows where a window is (its area without the frame, whatever lies over it),
// read through an X connection of its own: callable from any thread, it leaves the program's
// event loop alone, so a check made with it while that loop idles sees only what the program
// put on the screen by itself. A null image when the window or the server cannot be read.
QImage GrabWindowAside(unsigned long window);

}  // namespace x11test

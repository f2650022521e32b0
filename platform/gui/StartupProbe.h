#pragma once
// Start-up around the first paint of a form.
//
// WatchStartupPaint is the timing hook of the start-up benchmark (bench/bench_startup.cpp): with
// KAROMIL_STARTUP_PROBE=<fd> in the environment, the first paint of a form's window is reported
// on that file descriptor and quit is called; without the variable nothing is watched.
//
// DrawOnOneThreadUntilPainted: Qt spreads a fill of more than about a hundred rows over its
// global thread pool, which makes its threads at first use, one per processor. A first paint
// waits while each is made and woken, which costs it more than the few tall fills of a window
// (its scroll bars). The pool keeps to one thread until the form has been painted for the first
// time, then gets its usual size again.

#include <functional>

class TCustomForm;

// Call before the form is shown. An exception from quit goes to Application->HandleException.
void WatchStartupPaint(TCustomForm* form, std::function<void()> quit);
// Call before the form is shown; the form must live until it has been painted or the Qt
// application ends (the program's main form does).
void DrawOnOneThreadUntilPainted(TCustomForm* form);

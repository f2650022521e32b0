#pragma once
// The program's start: the splash window, the process settings, and the four windows created
// at start-up in their order (main window, data module, subject window, message box window).

#include <chrono>
#include <functional>
#include <string>

class TForm;

using TSplashClock = std::chrono::steady_clock;
// How long the splash stays at least, counted from the moment it was shown painted.
inline constexpr std::chrono::milliseconds kSplashSecond{1000};
// Called once the start's windows are made, with the splash and the moment it was shown
// painted; handles no messages. nullptr: no pause (tests).
using TSplashPause = std::function<void(TForm* splash, TSplashClock::time_point shown)>;

// Shows the splash window, painted; then, with no message handled, sets the date separator and
// the title and creates the start-up windows in their order, and calls pause; frees the splash.
// Says at once when the database cannot be written. An exception (no database ...) leaves it,
// after the pause. The pause is a function so that tests need not wait.
void StartUp(const TSplashPause& pause);
// The real pause: waits until the splash has been shown for kSplashSecond, handling no messages.
void SplashPause(TForm* splash, TSplashClock::time_point shown);
// StartUp, then the message loop until the main window closes. Answers the exit code: 0, or 1
// when the program could not start (said in a message box first).
int RunKaromil();
// Starts as RunKaromil does but returns instead of running the message loop (tests): 0 when
// the program is up, 1 when it could not start and said why.
int StartKaromil(const TSplashPause& pause);
// The message box text for an error that stopped the start.
std::string StartupFailureText(const std::string& error);
// Whether the database file (or its folder, where the engine writes its journal) cannot be
// written.
bool DatabaseIsReadOnly(const std::string& file);

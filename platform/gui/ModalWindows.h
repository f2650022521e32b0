#pragma once
// The window-level enabled state that modality works with. ShowModal disables the program's
// other top-level windows while its loop runs, as the class library does, and enables them
// again at its end; a caller may enable one of them meanwhile (the designer does while a
// script stops inside its modal preview). This state is the window system's, apart from the
// controls' own Enabled.

#include "platform/gui/Controls.h"

// Enables or disables a top-level window and the input to it and its controls. Answers
// whether it was disabled before.
bool EnableWindow(HWND window, bool enable);

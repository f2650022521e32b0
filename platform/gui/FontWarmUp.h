#pragma once
// Reading the system's font configuration is the longest single step before a program's first
// window can measure its text. StartFontWarmUp has it read on a thread of its own while the
// program sets up what needs no fonts; FinishFontWarmUp waits until it is read. Either may be
// called again; without them the configuration is read at the first text, as it always was.

// Starts the reading unless it is running or done; does nothing where the font library cannot
// be found or no thread can be started.
void StartFontWarmUp();
// Waits for the reading started by StartFontWarmUp, if any.
void FinishFontWarmUp() noexcept;

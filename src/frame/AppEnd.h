#pragma once

// Ending the program from anywhere, also before the event loop has started (the start-up ends
// the program from its load routine).

#include <functional>

// Stops the event loop with `code` at its next turn; nothing of the caller's window runs after
// it returns, so callers return at once.
void EndProgram(int code = 0);
// Replaces what EndProgram does (tests record it instead of quitting); an empty function goes
// back to quitting.
void setEndProgramHandler(std::function<void(int)> handler);

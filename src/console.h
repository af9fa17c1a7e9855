#pragma once

// Where cmmdc's console is its own (Windows gave it one because it was
// started from Explorer, and closes it the moment cmmdc ends), says on the
// console to press Enter and waits for it, or for the input to end, so
// that the answer stays on screen. Anywhere else it does nothing: a
// console shared with a shell, a pipe, a file, any other system.
void hold_own_console();

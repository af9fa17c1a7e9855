#include "../console.h"

// A terminal here belongs to the shell that started cmmdc, and stays open.
void hold_own_console() {}

#include "../console.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

void hold_own_console()
{
    // One process on the console: no shell shares it, so it goes when we do.
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) != 1)
        return;
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (in == INVALID_HANDLE_VALUE || !GetConsoleMode(in, &mode))
        return;  // standard input is redirected: someone else is answering
    // The console itself, not standard output, which may be redirected and
    // must hold exactly the answer. Wide, so that no code page garbles it.
    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (screen == INVALID_HANDLE_VALUE)
        return;
    static const wchar_t line[] = L"\r\nAp\u0103sa\u021bi Enter pentru a \u00eenchide fereastra.";
    DWORD written = 0;
    WriteConsoleW(screen, line, DWORD{sizeof line / sizeof line[0] - 1}, &written, nullptr);
    CloseHandle(screen);
    // Lines typed before the question are no answer to it.
    FlushConsoleInputBuffer(in);
    // A line read ends with Enter; nothing read, or a failure, is the end of input.
    wchar_t typed[256];
    DWORD count = 0;
    while (ReadConsoleW(in, typed, DWORD{sizeof typed / sizeof typed[0]}, &count, nullptr) && count > 0) {
        bool enter = false;
        for (DWORD i = 0; i < count; ++i)
            enter = enter || typed[i] == L'\r' || typed[i] == L'\n';
        if (enter)
            break;
    }
}

#include "inspect.h"

#include "child_impl.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include <windows.h>

namespace {

// Wine does not count a process's handles: GetProcessHandleCount reports 0,
// which no Windows process has. There they are counted by asking after each
// handle value in turn (multiples of 4, the lowest free one handed out
// first), which this process's far fewer than 16384 handles stay below.
std::size_t handles_asked_after()
{
    std::size_t count = 0;
    for (std::uintptr_t value = 4; value < 4 * 16384; value += 4) {
        DWORD flags = 0;
        count += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) != 0;
    }
    return count;
}

struct HandleCount {
    std::size_t count;
    const char* listing;  // how they were counted
};

HandleCount count_handles()
{
    DWORD count = 0;
    if (!GetProcessHandleCount(GetCurrentProcess(), &count))
        fail("GetProcessHandleCount", GetLastError());
    if (count != 0)
        return {count, "GetProcessHandleCount"};
    return {handles_asked_after(), "each handle value asked after"};
}

}  // namespace

const char* handle_listing()
{
    return count_handles().listing;
}

std::size_t open_handle_count()
{
    return count_handles().count;
}

// An event, so that the child can tell it by what it is from a handle of
// its own that happens to have the same value, such as its current
// directory's, which is inheritable too.
InheritableProbe::InheritableProbe()
{
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    const HANDLE event = CreateEventW(&inheritable, TRUE, FALSE, nullptr);
    if (event == nullptr)
        fail("CreateEventW", GetLastError());
    value_ = reinterpret_cast<std::intptr_t>(event);
}

InheritableProbe::~InheritableProbe()
{
    CloseHandle(reinterpret_cast<HANDLE>(value_));
}

std::string inherited_handles(const std::string& probe)
{
    std::string list;
    const DWORD standard[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE handles[3] = {};
    for (int i = 0; i < 3; ++i) {
        handles[i] = GetStdHandle(standard[i]);
        DWORD flags = 0;
        if (handles[i] != nullptr && handles[i] != INVALID_HANDLE_VALUE &&
            GetHandleInformation(handles[i], &flags))
            list += (list.empty() ? "" : " ") + std::to_string(i);
    }
    // Only an event can be reset; the probe was made unset, so resetting
    // it changes nothing.
    const HANDLE h =
        reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(std::strtoll(probe.c_str(), nullptr, 10)));
    DWORD flags = 0;
    if (h != nullptr && std::find(std::begin(handles), std::end(handles), h) == std::end(handles) &&
        GetHandleInformation(h, &flags) && (flags & HANDLE_FLAG_INHERIT) != 0 && ResetEvent(h))
        list += (list.empty() ? "" : " ") + probe;
    return list;
}

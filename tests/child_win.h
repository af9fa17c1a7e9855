#pragma once

// The Windows part of a Child, see child_impl.h.

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// MinGW's libstdc++ already defines it.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// Throws std::runtime_error: `what`, and the system's words for `error`.
[[noreturn]] void fail(const std::string& what, DWORD error);

// A handle that closes itself, so that a throw anywhere leaks nothing.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    Handle(Handle&& other) noexcept : h_(std::exchange(other.h_, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept
    {
        reset(std::exchange(other.h_, nullptr));
        return *this;
    }
    ~Handle() { reset(); }
    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }
    void reset(HANDLE h = nullptr)
    {
        if (h_ != nullptr)
            CloseHandle(h_);
        h_ = h;
    }

private:
    HANDLE h_ = nullptr;
};

// The test's end of one pipe to the child, opened for overlapped I/O so that
// every wait on it can end at a deadline. At most one read or write is in
// flight at a time, into or out of `buffer`.
struct Stream {
    Handle pipe;
    Handle done;  // set when the operation in flight completes
    OVERLAPPED overlapped{};
    bool busy = false;
    char buffer[1 << 16];

    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream() { reset(); }

    explicit operator bool() const { return bool(pipe); }

    void reset()
    {
        // The system writes into `buffer` and `overlapped` until the
        // operation is over, so it has to be over before they go.
        if (busy) {
            CancelIoEx(pipe.get(), &overlapped);
            DWORD n = 0;
            GetOverlappedResult(pipe.get(), &overlapped, &n, TRUE);
            busy = false;
        }
        pipe.reset();
    }

    void start_read()
    {
        if (pipe && !busy)
            started(ReadFile(pipe.get(), buffer, sizeof buffer, nullptr, &overlapped));
    }

    void start_write(std::string_view data)
    {
        if (!pipe || busy)
            return;
        const DWORD size = static_cast<DWORD>(std::min(data.size(), sizeof buffer));
        std::memcpy(buffer, data.data(), size);
        started(WriteFile(pipe.get(), buffer, size, nullptr, &overlapped));
    }

    // The bytes the operation in flight moved, once it is over. If the
    // child has closed its end, ours is closed too.
    std::optional<DWORD> completed()
    {
        DWORD n = 0;
        if (GetOverlappedResult(pipe.get(), &overlapped, &n, FALSE)) {
            busy = false;
            return n;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_IO_INCOMPLETE)
            return std::nullopt;
        busy = false;
        closed_by_child(error, "GetOverlappedResult");
        return 0;
    }

private:
    void started(BOOL finished)
    {
        const DWORD error = finished ? ERROR_SUCCESS : GetLastError();
        if (finished || error == ERROR_IO_PENDING)
            busy = true;  // a finished one is collected like a pending one
        else
            closed_by_child(error, "ReadFile or WriteFile");
    }

    // Only these errors mean that the child's end is closed; any other is a
    // fault here, which must not pass for output that ended.
    void closed_by_child(DWORD error, const char* call);
};

// The child, in a job with whatever it starts, and the test's ends of its
// pipes.
struct ChildProcess {
    // Closing it kills every process still in it: the child's tree goes
    // with this process, however it ends.
    Handle job;
    Handle process;
    Stream in;
    Stream out;
    Stream err;
    std::string end_error;  // why the child's end could not be seen

    Stream& end(StdStream stream)
    {
        return stream == StdStream::in ? in : stream == StdStream::out ? out : err;
    }
    const Stream& end(StdStream stream) const { return const_cast<ChildProcess&>(*this).end(stream); }
    bool running() const { return bool(process); }
};

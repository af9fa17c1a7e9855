#pragma once

// A Child's state: its result and the platform's part, held by value, with
// the loops of child.cpp and what each platform's file does its own way.

#include "build_config.h"
#include "child.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

using Clock = std::chrono::steady_clock;

// What is left until `deadline`: 0 once it has passed, at most an hour.
long long milliseconds_until(Clock::time_point deadline);

// The child's standard streams, as the test's end of each pipe.
enum class StdStream { in, out, err };

// ChildProcess, the platform's part: the process and the test's ends of its
// pipes, each one with `explicit operator bool` (open) and `reset()`
// (close). tests/CMakeLists.txt builds the matching child_posix.cpp or
// child_win.cpp.
#ifdef _WIN32
#include "child_win.h"
#else
#include "child_posix.h"
#endif

struct Child::Impl {
    Result result;
    ChildProcess child;

    Impl() = default;
    ~Impl() { kill_tree(); }  // kills what is left of the child's tree
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The same everywhere:
    bool is_open(StdStream stream) const { return bool(child.end(stream)); }
    void close(StdStream stream) { child.end(stream).reset(); }
    // Whether the child's status has yet to be collected.
    bool running() const { return child.running(); }
    // Keeps what the child wrote, up to the capture limit; past it, kills
    // the child's tree and closes both outputs.
    void capture(std::string& into, const char* data, std::size_t size);
    // After a kill: collects what is left in the pipes until every process
    // that held them is gone, for kill_grace at most.
    void drain_after_kill();

    // Each platform's own:
    // Waits, until the deadline at the latest, for output to read and,
    // given `input`, for room to write it, and moves what it can, each
    // output through capture(). Returns false once the deadline has passed.
    bool pump_once(Clock::time_point deadline, std::string_view* input);
    // Whether the child ends by the deadline; leaves it to kill_tree().
    bool ends_by(Clock::time_point deadline);
    // Kills the child and whatever it started, and collects its status.
    void kill_tree();
    // Once the child is gone: throws what kept its end from being seen, and
    // fills in what only the end can tell.
    void collect();
};

#pragma once

// A Child's state: what every platform shares, with the loops of child.cpp,
// and what each platform's file keeps and does its own way.

#include "child.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

using Clock = std::chrono::steady_clock;

// What is left until `deadline`: 0 once it has passed, at most an hour.
long long milliseconds_until(Clock::time_point deadline);

struct Child::Impl {
    // The process and the test's ends of its pipes.
    struct Platform;

    Impl();
    ~Impl();  // kills what is left of the child's tree

    Result result;
    std::unique_ptr<Platform> platform;

    // Each platform's own:
    // Waits, until the deadline at the latest, for output to read and,
    // given `input`, for room to write it, and moves what it can, each
    // output through capture(). Returns false once the deadline has passed.
    bool pump_once(Clock::time_point deadline, std::string_view* input);
    enum Pipe { in_pipe, out_pipe, err_pipe };
    bool is_open(Pipe pipe) const;  // the test's end of it
    void close(Pipe pipe);
    // Whether the child's status has yet to be collected.
    bool running() const;
    // Whether the child ends by the deadline; leaves it to kill_tree().
    bool ends_by(Clock::time_point deadline);
    // Kills the child and whatever it started, and collects its status.
    void kill_tree();
    // Once the child is gone: throws what kept its end from being seen, and
    // fills in what only the end can tell.
    void collect();

    // The same everywhere:
    // Keeps what the child wrote, up to the capture limit; past it, kills
    // the child's tree and closes both outputs.
    void capture(std::string& into, const char* data, std::size_t size);
    // After a kill: collects what is left in the pipes until every process
    // that held them is gone, for kill_grace at most.
    void drain_after_kill();
};

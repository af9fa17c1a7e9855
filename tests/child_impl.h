#pragma once

// The part of a Child that each platform provides, below the loops that
// every platform shares (child.cpp).

#include "child.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

using Clock = std::chrono::steady_clock;

// What is left until `deadline`: 0 once it has passed, at most an hour.
long long milliseconds_until(Clock::time_point deadline);

struct Child::Impl {
    Result result;

    virtual ~Impl() = default;

    // Waits, until the deadline at the latest, for output to read and,
    // given `input`, for room to write it, and moves what it can, each
    // output through capture(). Returns false once the deadline has passed.
    virtual bool pump_once(Clock::time_point deadline, std::string_view* input) = 0;
    virtual bool input_open() const = 0;
    virtual bool output_open() const = 0;
    virtual bool errors_open() const = 0;
    virtual void close_input() = 0;
    virtual void close_output() = 0;
    virtual void close_errors() = 0;
    // Whether the child's status has yet to be collected.
    virtual bool running() const = 0;
    // Whether the child ends by the deadline; leaves it to kill_tree().
    virtual bool ends_by(Clock::time_point deadline) = 0;
    // Kills the child and whatever it started, and collects its status.
    virtual void kill_tree() = 0;
    // Once the child is gone: throws what kept its end from being seen, and
    // fills in what only the end can tell.
    virtual void collect() = 0;

    // Keeps what the child wrote, up to the capture limit; past it, kills
    // the child's tree and closes both outputs.
    void capture(std::string& into, const char* data, std::size_t size);
    // After a kill: collects what is left in the pipes until every process
    // that held them is gone, for kill_grace at most.
    void drain_after_kill();
};

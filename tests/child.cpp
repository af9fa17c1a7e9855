/*
 * Runs the platform-independent half of a Child: loops that call pump_once until a stream closes,
 * enough has moved or a deadline passes. Output gathers in the shared result through capture, and
 * finish comes last, since it kills the tree before collecting the status.
 */
#include "child_impl.h"

#include <algorithm>

long long milliseconds_until(Clock::time_point deadline)
{
    // Rounded up, so 0.3 ms left counts as 1; 0 would tell pump_once the deadline had passed.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return std::clamp<long long>(left, 0, 60 * 60 * 1000);
}

void Child::Impl::capture(std::string& into, const char* data, std::size_t size)
{
    // Cannot wrap, as no append exceeds the room: with 1048570 bytes kept, a chunk of 10 adds 6
    // and truncates.
    const std::size_t room = capture_limit - result.out.size() - result.err.size();
    into.append(data, std::min(room, size));
    if (size > room) {
        result.truncated = true;
        kill_tree();
        close(StdStream::out);
        close(StdStream::err);
    }
}

void Child::Impl::drain_after_kill()
{
    const auto deadline = Clock::now() + kill_grace;
    while ((is_open(StdStream::out) || is_open(StdStream::err)) && pump_once(deadline, nullptr)) {
    }
    result.tree_survived = is_open(StdStream::out) || is_open(StdStream::err);
}

// Defined here, where Impl is complete, as unique_ptr needs to delete it.
Child::~Child() = default;

void Child::write(std::string_view text, std::chrono::milliseconds timeout)
{
    Impl& c = *impl_;
    const auto deadline = Clock::now() + timeout;
    while (!text.empty() && c.is_open(StdStream::in) && c.pump_once(deadline, &text)) {
    }
    // Text left over after the child closed its input is no timeout.
    if (!text.empty() && c.is_open(StdStream::in)) {
        c.result.timed_out = true;
        c.kill_tree();
        c.close(StdStream::in);
    }
}

std::string Child::read_out(std::size_t size, std::chrono::milliseconds timeout)
{
    Impl& c = *impl_;
    const auto deadline = Clock::now() + timeout;
    while (c.result.out.size() < size && c.is_open(StdStream::out) && c.pump_once(deadline, nullptr)) {
    }
    return c.result.out;
}

void Child::close_out()
{
    impl_->close(StdStream::out);
}

Child::Result Child::finish(std::chrono::milliseconds timeout)
{
    Impl& c = *impl_;
    c.close(StdStream::in);
    const auto deadline = Clock::now() + timeout;
    while ((c.is_open(StdStream::out) || c.is_open(StdStream::err)) && c.pump_once(deadline, nullptr)) {
    }
    // With both pipes closed the child is usually ending; one that closed
    // them and goes on is given only what is left of the deadline.
    if (c.running() && (c.is_open(StdStream::out) || c.is_open(StdStream::err) || !c.ends_by(deadline)))
        c.result.timed_out = true;
    // Also when it ended on time: what it started and left behind goes with it.
    c.kill_tree();
    // A truncated child needs no draining: capture has already closed both outputs.
    if (c.result.timed_out)
        c.drain_after_kill();
    c.close(StdStream::out);
    c.close(StdStream::err);
    c.collect();
    return c.result;
}

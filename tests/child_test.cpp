#include "cmmdc.h"
#include "inspect.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using std::chrono::seconds;

struct Misbehaviour {
    const char* how;  // what the child does, see misbehaving_child.cpp
    std::size_t input_size;
    std::chrono::milliseconds deadline;  // for writing, then for finishing
    bool timed_out;
    bool truncated;
};

const Misbehaviour misbehaviours[] = {
    // Closes both outputs and lingers: the wait for its exit is bounded too.
    {"hide", 0, seconds(1), true, false},
    // Never reads: writing its input gives up at the deadline.
    {"deaf", std::size_t{1} << 20, seconds(1), true, false},
    // Always has a little more to say: the deadline is looked at every turn.
    {"trickle", 0, seconds(1), true, false},
    // Writes as fast as it can: the capture stops at its limit. The deadline
    // only has to be out of the way.
    {"flood", 0, seconds(60), false, true},
};

// A child killed at a deadline or at the capture limit must not pass for
// one that ended by itself, least of all with cmmdc's own 0 or 1.
void expect_killed(const Child::Result& r)
{
    EXPECT_EQ(r.signal, kill_signal);
    if (kill_signal == 0) {
        EXPECT_EQ(r.exit_code, Child::killed_exit_code);
    }
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.exit_code, 1);
}

// Each of these children is killed, at a deadline or at the capture limit.
TEST(Child, EveryWaitEndsAtItsDeadlineAndCaptureAtItsLimit)
{
    for (const Misbehaviour& m : misbehaviours) {
        SCOPED_TRACE(m.how);
        Child child({CMMDC_MISBEHAVING_CHILD, m.how});
        child.write(std::string(m.input_size, '1'), m.deadline);
        const Child::Result r = child.finish(m.deadline);
        EXPECT_EQ(r.timed_out, m.timed_out);
        EXPECT_EQ(r.truncated, m.truncated);
        EXPECT_LE(r.out.size() + r.err.size(), Child::capture_limit);
        if (m.truncated) {
            EXPECT_EQ(r.out.size() + r.err.size(), Child::capture_limit);
        }
        expect_killed(r);
    }
}

// A child leaves behind a process that holds its pipes open: the wait for
// them ends at the deadline, and killing the child kills that one too, so
// that the pipes close.
TEST(Child, KillingAChildKillsWhatItStarted)
{
    Child child({CMMDC_MISBEHAVING_CHILD, "orphan"});
    const Child::Result r = child.finish(seconds(1));
    EXPECT_TRUE(r.timed_out);
    EXPECT_FALSE(r.tree_survived);
}

// Started while this process holds an inheritable descriptor or handle,
// as a test runner's own may be, the child still gets only its three
// standard streams.
TEST(Child, AChildGetsOnlyItsThreeStandardStreams)
{
    const std::size_t before = open_handle_count();
    const InheritableProbe probe;
    // The child lists what it holds as this process counts: a count that
    // misses a descriptor or handle would let one leak unseen.
    ASSERT_EQ(open_handle_count(), before + 1);
    Child child({CMMDC_MISBEHAVING_CHILD, "inherited", probe.value()});
    const Child::Result r = child.finish();
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "0 1 2");
}

TEST(Child, AFailedStartThrowsAnErrorNamingTheProgramAndLeaksNothing)
{
    const std::string missing = std::string(CMMDC_EXE) + "-missing";
    const auto start = [&] {
        try {
            Child child({missing});
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("started");
    };
    const std::string error = start();
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    const std::size_t before = open_handle_count();
    for (int i = 0; i < 50; ++i)
        start();
    EXPECT_EQ(open_handle_count(), before);
}

}  // namespace

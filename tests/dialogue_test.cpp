#include "child.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Dialogue {
    const char* input;
    const char* output;  // everything on standard output, prompts included
};

const Dialogue dialogues[] = {
    // The basic answer, in both orders.
    {"12\n18\n", "a=b=cmmdc=6\ncmmmc=36"},
    {"18\n12\n", "a=b=cmmdc=6\ncmmmc=36"},
    {"1\n1\n", "a=b=cmmdc=1\ncmmmc=1"},
    {"21 6", "a=b=cmmdc=3\ncmmmc=42"},

    // Two zeros: the message runs straight into the divisor, no line end.
    {"0\n0\n", "a=b=Nu se poate calcula cmmmccmmdc=0"},

    // A zero on either side: the other number, sign and all, is the divisor.
    {"7 0", "a=b=cmmdc=7\ncmmmc=0"},
    {"0 5", "a=b=cmmdc=5\ncmmmc=0"},
    {"0 -5", "a=b=cmmdc=-5\ncmmmc=0"},
    {"-7 0", "a=b=cmmdc=-7\ncmmmc=0"},

    // The divisor keeps the sign the remainder loop leaves it.
    {"-4 6", "a=b=cmmdc=2\ncmmmc=-12"},
    {"4 -6", "a=b=cmmdc=-2\ncmmmc=12"},
    {"-12 -18", "a=b=cmmdc=-6\ncmmmc=-36"},

    // Multiples past 32 bits are printed exactly, not wrapped.
    {"65536 65537", "a=b=cmmdc=1\ncmmmc=4295032832"},
    {"46341 46342", "a=b=cmmdc=1\ncmmmc=2147534622"},
    {"1836311903 1134903170", "a=b=cmmdc=1\ncmmmc=2084036199823432510"},
    {"-2147483648 -2147483648", "a=b=cmmdc=-2147483648\ncmmmc=-2147483648"},
    {"-2147483648 0", "a=b=cmmdc=-2147483648\ncmmmc=0"},

    // A remainder by -1 of the lowest number traps if actually divided.
    {"-2147483648 -1", "a=b=cmmdc=-1\ncmmmc=-2147483648"},
    {"-1 -2147483648", "a=b=cmmdc=-1\ncmmmc=-2147483648"},
    {"2147483647 -2147483648", "a=b=cmmdc=-1\ncmmmc=4611686016279904256"},

    // Out of range: the nearest limit is stored and the next read stores nothing.
    {"2147483648 5", "a=b=cmmdc=2147483647\ncmmmc=0"},
    {"-99999999999999999999 5", "a=b=cmmdc=-2147483648\ncmmmc=0"},
    {"6 4294967296", "a=b=cmmdc=1\ncmmmc=12884901882"},
    {"6 -4294967296", "a=b=cmmdc=-2\ncmmmc=6442450944"},

    // Not a number: 0 is stored, and nothing after it is read.
    {"5 letters", "a=b=cmmdc=5\ncmmmc=0"},
    {"letters 5", "a=b=Nu se poate calcula cmmmccmmdc=0"},
    {"3.5 2", "a=b=cmmdc=3\ncmmmc=0"},
    {"12 +", "a=b=cmmdc=12\ncmmmc=0"},

    // Input that ends early: a missing number counts as 0.
    {"", "a=b=Nu se poate calcula cmmmccmmdc=0"},
    {" \n\t", "a=b=Nu se poate calcula cmmmccmmdc=0"},
    {"12", "a=b=cmmdc=12\ncmmmc=0"},
    {"12\n", "a=b=cmmdc=12\ncmmmc=0"},

    // Layout of the input does not matter.
    {"12 18", "a=b=cmmdc=6\ncmmmc=36"},
    {"12\r\n18\r\n", "a=b=cmmdc=6\ncmmmc=36"},
    {"\t 12 \n\n  18", "a=b=cmmdc=6\ncmmmc=36"},
    {"+12 +18", "a=b=cmmdc=6\ncmmmc=36"},
    {"-0 012", "a=b=cmmdc=12\ncmmmc=0"},

    // Whatever follows the second number is never read.
    {"12 18 30\n", "a=b=cmmdc=6\ncmmmc=36"},
    {"12 18junk", "a=b=cmmdc=6\ncmmmc=36"},
    {"12\n18\n0\n0\n", "a=b=cmmdc=6\ncmmmc=36"},
};

TEST(Dialogue, WritesExactlyTheExpectedBytes)
{
    for (const Dialogue& d : dialogues) {
        SCOPED_TRACE(testing::Message() << "input: " << testing::PrintToString(std::string(d.input)));
        const Child::Result r = run_cmmdc(d.input);
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.out, native(d.output));
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exit_code, 0);
    }
}

// Whether a missing number leaves a defined value cannot be seen in the
// output alone, where stack garbage often happens to be 0; memcheck sees it.
TEST(Dialogue, ReadsThatStoreNothingUseNoUninitialisedValue)
{
    const std::string valgrind = CMMDC_VALGRIND;
    if (valgrind.empty())
        GTEST_SKIP() << "valgrind is not in use for this build";
    const Dialogue early_ends[] = {
        {"", "a=b=Nu se poate calcula cmmmccmmdc=0"},
        {"12", "a=b=cmmdc=12\ncmmmc=0"},
        {"letters 5", "a=b=Nu se poate calcula cmmmccmmdc=0"},
        {"2147483648 5", "a=b=cmmdc=2147483647\ncmmmc=0"},
    };
    for (const Dialogue& d : early_ends) {
        SCOPED_TRACE(testing::Message() << "input: " << testing::PrintToString(std::string(d.input)));
        const Child::Result r =
            run_cmmdc(d.input, {valgrind, "-q", "--error-exitcode=99", "--track-origins=yes"});
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.out, native(d.output));
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.exit_code, 0);
    }
}

TEST(Dialogue, EachPromptReachesAPipeBeforeTheProgramWaits)
{
    using std::chrono::seconds;
    Child child;
    // Nothing has been written yet: the prompt must already be out.
    ASSERT_EQ(child.read_out(2, seconds(5)), "a=");
    child.write("12\n");
    ASSERT_EQ(child.read_out(4, seconds(5)), "a=b=");
    child.write("18\n");
    const Child::Result r = child.finish();
    EXPECT_EQ(r.out, native("a=b=cmmdc=6\ncmmmc=36"));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 0);
}

// A full disk or a closed standard output must not look like an answer
// written; whatever the input, including none at all.
void expect_failure_reported(Stdout where)
{
    for (const char* input : {"12 18", "0 0", ""}) {
        SCOPED_TRACE(testing::Message() << "input: " << testing::PrintToString(std::string(input)));
        const Child::Result r = run_cmmdc(input, {}, where);
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exit_code, 1);
    }
}

TEST(Dialogue, ClosedStandardOutputExitsOne)
{
    expect_failure_reported(Stdout::closed);
}

TEST(Dialogue, StandardOutputOnAFullDeviceExitsOne)
{
    if (!Child::has_full_device())
        GTEST_SKIP() << "this system has no full device";
    expect_failure_reported(Stdout::full_device);
}

}  // namespace

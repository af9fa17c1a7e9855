#include "cmmdc.h"
#include "rows.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <iterator>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Dialogue {
    const char* name;
    const char* input;
    const char* output;  // everything on standard output, prompts included
};

// As a failing row prints: its name, input and output, escaped.
void PrintTo(const Dialogue& d, std::ostream* os)
{
    *os << d.name << ": input " << testing::PrintToString(std::string(d.input)) << ", output "
        << testing::PrintToString(std::string(d.output));
}

constexpr Dialogue dialogues[] = {
    // The basic answer, in both orders.
    {"basic", "12\n18\n", "a=b=cmmdc=6\ncmmmc=36"},
    {"basic_swapped", "18\n12\n", "a=b=cmmdc=6\ncmmmc=36"},
    {"ones", "1\n1\n", "a=b=cmmdc=1\ncmmmc=1"},
    {"one_line", "21 6", "a=b=cmmdc=3\ncmmmc=42"},

    // Two zeros: the message runs straight into the divisor, no line end.
    {"two_zeros", "0\n0\n", "a=b=Nu se poate calcula cmmmccmmdc=0"},

    // A zero on either side: the other number, sign and all, is the divisor.
    {"zero_second", "7 0", "a=b=cmmdc=7\ncmmmc=0"},
    {"zero_first", "0 5", "a=b=cmmdc=5\ncmmmc=0"},
    {"zero_first_negative_second", "0 -5", "a=b=cmmdc=-5\ncmmmc=0"},
    {"negative_first_zero_second", "-7 0", "a=b=cmmdc=-7\ncmmmc=0"},

    // The divisor keeps the sign the remainder loop leaves it.
    {"negative_first", "-4 6", "a=b=cmmdc=2\ncmmmc=-12"},
    {"negative_second", "4 -6", "a=b=cmmdc=-2\ncmmmc=12"},
    {"both_negative", "-12 -18", "a=b=cmmdc=-6\ncmmmc=-36"},

    // Multiples past 32 bits are printed exactly, not wrapped.
    {"multiple_past_32_bits", "65536 65537", "a=b=cmmdc=1\ncmmmc=4295032832"},
    {"multiple_just_past_32_bits", "46341 46342", "a=b=cmmdc=1\ncmmmc=2147534622"},
    {"longest_loop", "1836311903 1134903170", "a=b=cmmdc=1\ncmmmc=2084036199823432510"},
    {"lowest_twice", "-2147483648 -2147483648", "a=b=cmmdc=-2147483648\ncmmmc=-2147483648"},
    {"lowest_and_zero", "-2147483648 0", "a=b=cmmdc=-2147483648\ncmmmc=0"},

    // A remainder by -1 of the lowest number traps if actually divided.
    {"lowest_by_minus_one", "-2147483648 -1", "a=b=cmmdc=-1\ncmmmc=-2147483648"},
    {"minus_one_by_lowest", "-1 -2147483648", "a=b=cmmdc=-1\ncmmmc=-2147483648"},
    {"highest_and_lowest", "2147483647 -2147483648", "a=b=cmmdc=-1\ncmmmc=4611686016279904256"},

    // Out of range: the nearest limit is stored and the next read stores nothing.
    {"first_past_highest", "2147483648 5", "a=b=cmmdc=2147483647\ncmmmc=0"},
    {"first_past_lowest", "-99999999999999999999 5", "a=b=cmmdc=-2147483648\ncmmmc=0"},
    {"second_past_highest", "6 4294967296", "a=b=cmmdc=1\ncmmmc=12884901882"},
    {"second_past_lowest", "6 -4294967296", "a=b=cmmdc=-2\ncmmmc=6442450944"},

    // Not a number: 0 is stored, and nothing after it is read.
    {"letters_second", "5 letters", "a=b=cmmdc=5\ncmmmc=0"},
    {"letters_first", "letters 5", "a=b=Nu se poate calcula cmmmccmmdc=0"},
    {"decimal_point", "3.5 2", "a=b=cmmdc=3\ncmmmc=0"},
    {"lone_plus_second", "12 +", "a=b=cmmdc=12\ncmmmc=0"},

    // Input that ends early: a missing number counts as 0.
    {"empty", "", "a=b=Nu se poate calcula cmmmccmmdc=0"},
    {"only_blanks", " \n\t", "a=b=Nu se poate calcula cmmmccmmdc=0"},
    {"one_number", "12", "a=b=cmmdc=12\ncmmmc=0"},
    {"one_number_and_line_end", "12\n", "a=b=cmmdc=12\ncmmmc=0"},

    // Layout of the input does not matter.
    {"same_line", "12 18", "a=b=cmmdc=6\ncmmmc=36"},
    {"crlf_line_ends", "12\r\n18\r\n", "a=b=cmmdc=6\ncmmmc=36"},
    {"tabs_and_blank_lines", "\t 12 \n\n  18", "a=b=cmmdc=6\ncmmmc=36"},
    {"plus_signs", "+12 +18", "a=b=cmmdc=6\ncmmmc=36"},
    {"minus_zero_and_leading_zero", "-0 012", "a=b=cmmdc=12\ncmmmc=0"},

    // Whatever follows the second number is never read.
    {"third_number", "12 18 30\n", "a=b=cmmdc=6\ncmmmc=36"},
    {"junk_after_second", "12 18junk", "a=b=cmmdc=6\ncmmmc=36"},
    {"second_dialogue_after", "12\n18\n0\n0\n", "a=b=cmmdc=6\ncmmmc=36"},
};

class DialogueTest : public testing::TestWithParam<Dialogue> {};

TEST_P(DialogueTest, WritesExactlyTheExpectedBytes)
{
    const Dialogue& d = GetParam();
    expect_answer(run_cmmdc(d.input), d.output);
}

INSTANTIATE_TEST_SUITE_P(Dialogue, DialogueTest, testing::ValuesIn(dialogues), row_name<Dialogue>);

// Whether a read of `input` stores nothing in one of the two numbers, as
// the program reads them: the input ends before it, or the read before
// failed. Read here the same way, a number that keeps what it held before,
// whatever that was, tells.
bool a_read_stores_nothing(const char* input)
{
    bool kept[2] = {true, true};
    for (const std::int32_t before : {std::int32_t{12345}, std::int32_t{-54321}}) {
        std::istringstream in(input);
        std::int32_t numbers[2] = {before, before};
        in >> numbers[0] >> numbers[1];
        for (int i = 0; i < 2; ++i)
            kept[i] = kept[i] && numbers[i] == before;
    }
    return kept[0] || kept[1];
}

// Whether a read that stores nothing leaves a defined value cannot be seen
// in the output alone, where stack garbage often happens to be 0; memcheck
// sees it, in the program that tests/CMakeLists.txt chooses for it. The
// rows it runs are those where a read stores nothing, found as above.
std::vector<Dialogue> memcheck_rows()
{
    std::vector<Dialogue> rows;
    for (const Dialogue& d : dialogues) {
        if (a_read_stores_nothing(d.input))
            rows.push_back(d);
    }
    return rows;
}

class Memcheck : public testing::TestWithParam<Dialogue> {};

TEST_P(Memcheck, FindsNoUninitialisedValueWhereAReadStoresNothing)
{
    const std::string valgrind = CMMDC_VALGRIND;
    if (valgrind.empty())
        CMMDC_SKIP_UNLESS_REQUIRED(CMMDC_MUST_RUN_MEMCHECK, "not under valgrind: " << CMMDC_NO_VALGRIND);
    const Dialogue& e = GetParam();
    Child child({valgrind, "-q", "--error-exitcode=99", "--track-origins=yes", CMMDC_MEMCHECKED_EXE});
    child.write(e.input, slow_launcher_timeout);
    expect_answer(child.finish(slow_launcher_timeout), e.output);
}

INSTANTIATE_TEST_SUITE_P(Dialogue, Memcheck, testing::ValuesIn(memcheck_rows()), row_name<Dialogue>);

TEST(Dialogue, EachPromptReachesAPipeBeforeTheProgramWaits)
{
    using std::chrono::seconds;
    Child child(cmmdc_command());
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

// Writing to a pipe nobody reads ends a program by SIGPIPE on POSIX, as it
// does from a shell; on Windows the write fails and must be reported.
void expect_broken_pipe_noticed(const Child::Result& r)
{
    if (broken_pipe_signal != 0) {
        EXPECT_EQ(r.signal, broken_pipe_signal);
    } else {
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exit_code, 1);
    }
}

// Output that cannot be written must not look like an answer written,
// whatever the input, including none at all. Nothing is said about it.
struct OutputFailure {
    const char* name;
    OutputTo where;
    const char* input;
};

constexpr OutputFailure output_failures[] = {
    {"closed", OutputTo::closed, "12 18"},
    {"closed_two_zeros", OutputTo::closed, "0 0"},
    {"closed_no_input", OutputTo::closed, ""},
    {"full_device", OutputTo::full_device, "12 18"},
    {"full_device_two_zeros", OutputTo::full_device, "0 0"},
    {"full_device_no_input", OutputTo::full_device, ""},
    // The reader has closed the pipe before the program starts.
    {"reader_gone", OutputTo::reader_gone, "12 18"},
};

void PrintTo(const OutputFailure& f, std::ostream* os)
{
    *os << f.name << ": input " << testing::PrintToString(std::string(f.input));
}

class OutputFailureTest : public testing::TestWithParam<OutputFailure> {};

TEST_P(OutputFailureTest, IsReportedByTheExitStatus)
{
    const OutputFailure& f = GetParam();
    if (const std::string why = Child::unsupported(f.where); !why.empty())
        CMMDC_SKIP_UNLESS_REQUIRED(CMMDC_MUST_RUN_OUTPUT_FAILURES, why);
    Child child(cmmdc_command(), f.where);
    child.write(f.input);
    const Child::Result r = child.finish();
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    if (f.where == OutputTo::reader_gone) {
        expect_broken_pipe_noticed(r);
    } else {
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exit_code, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogue, OutputFailureTest, testing::ValuesIn(output_failures),
                         row_name<OutputFailure>);

// Only the end fails, after writes that went through: an exit status taken
// without flushing the last line first would say 0. The file may hold a
// part of a dialogue's answer, cut where the row says, so that no row
// needs recounting when a text changes.
struct FileFull {
    const char* name;
    const char* dialogue;                         // the row of `dialogues` whose answer is cut
    std::size_t (*cut)(std::string_view output);  // the bytes that fit
};

constexpr FileFull files_full[] = {
    {"before_line_end", "basic", [](std::string_view o) { return o.find(line_end); }},
    {"before_multiple", "basic", [](std::string_view o) { return o.find(line_end) + line_end.size(); }},
    // Inside the message: halfway, and one byte short of its end.
    {"in_message", "two_zeros", [](std::string_view o) { return (o.find("cmmdc=") + 4) / 2; }},
    {"no_input", "empty", [](std::string_view o) { return o.find("cmmdc=") - 1; }},
};

void PrintTo(const FileFull& f, std::ostream* os)
{
    *os << f.name << ": the answer of " << f.dialogue << ", cut";
}

class FileFullTest : public testing::TestWithParam<FileFull> {};

TEST_P(FileFullTest, IsReportedByTheExitStatus)
{
    const FileFull& f = GetParam();
    if (const std::string why = Child::unsupported(OutputTo::limited_file); !why.empty())
        CMMDC_SKIP_UNLESS_REQUIRED(CMMDC_MUST_RUN_OUTPUT_FAILURES, why);
    const Dialogue* d = std::find_if(std::begin(dialogues), std::end(dialogues), [&](const Dialogue& row) {
        return std::string_view(row.name) == f.dialogue;
    });
    ASSERT_NE(d, std::end(dialogues)) << "no dialogue " << f.dialogue;
    const std::string whole = native(d->output);
    const std::string kept = whole.substr(0, f.cut(whole));
    ASSERT_LT(kept.size(), whole.size());
    Child child(cmmdc_command(), OutputTo::limited_file, kept.size());
    child.write(d->input);
    const Child::Result r = child.finish();
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, kept);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 1);
}

INSTANTIATE_TEST_SUITE_P(Dialogue, FileFullTest, testing::ValuesIn(files_full), row_name<FileFull>);

// The reader goes away while the program waits for the second number, so
// only the answer's write can fail, and only the final flush sends it.
TEST(Dialogue, AReaderThatLeavesBeforeTheAnswerIsNoticed)
{
    using std::chrono::seconds;
    Child child(cmmdc_command());
    child.write("0\n");
    ASSERT_EQ(child.read_out(4, seconds(5)), "a=b=");
    child.close_out();
    child.write("0\n");
    const Child::Result r = child.finish();
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.err, "");
    expect_broken_pipe_noticed(r);
}

}  // namespace

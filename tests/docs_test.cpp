// The examples in README.md and cmmdc.1, run against the built program. An
// example is a command line, then what the program writes, up to the
// shell's next prompt "$", which follows straight after the last byte:
//
//   $ echo 12 18 | build/cmmdc         the words, and a line end, as input
//   $ build/cmmdc </dev/null           no input at all
//   $ build/cmmdc                      at a console: the next two lines are
//   a=12                               the prompts with what was typed
//   b=18                               after them, echoed with the Enter
#include "cmmdc.h"
#include "rows.h"

#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

bool ends_with(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

struct Example {
    std::string name;  // the document and line, as ctest lists it
    std::string input;
    std::string output;
    std::string error;  // what is wrong with the example as written
};

// As a failing example prints: its place, input and output, escaped.
void PrintTo(const Example& e, std::ostream* os)
{
    *os << e.name << ": input " << testing::PrintToString(e.input) << ", output "
        << testing::PrintToString(e.output);
}

// A line of the manual page as it reads: roff's escapes for a minus, a
// backslash and nothing.
std::string unescape_roff(const std::string& line)
{
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            out += line[i];
            continue;
        }
        const char next = line[++i];
        if (next == '-')
            out += '-';
        else if (next == 'e')
            out += '\\';
        else if (next != '&')
            out += std::string("\\") + next;
    }
    return out;
}

std::vector<Example> examples_in(const std::string& file, const std::string& label, bool roff)
{
    std::ifstream in(std::string(CMMDC_SOURCE_DIR) + "/" + file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(roff ? unescape_roff(line) : line);

    std::vector<Example> examples;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const auto program = line.rfind(' ');
        const std::string_view tail = line.substr(program + 1);  // all of it if there is no blank
        const bool nothing = tail == "</dev/null";
        const std::string_view command = line.substr(0, nothing ? program : line.npos);
        const auto start = command.rfind(' ');
        if (line.substr(0, 2) != "$ " || !ends_with(command.substr(start + 1), "cmmdc"))
            continue;
        Example e{label + "_line_" + std::to_string(i + 1), "", "", ""};
        std::size_t next = i + 1;
        const std::string_view before = command.substr(0, start);  // "$", or "$ echo WORDS |"
        if (nothing && before == "$") {
        } else if (before.substr(0, 7) == "$ echo " && ends_with(before, " |")) {
            const std::string_view words = before.substr(7, before.size() - 9);
            if (words.find_first_not_of(
                    "+-.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ") != words.npos)
                e.error = "the words after echo are not plain";
            e.input = std::string(words) + "\n";
        } else if (before == "$" && next + 1 < lines.size() && lines[next].rfind("a=", 0) == 0 &&
                   lines[next + 1].rfind("b=", 0) == 0) {
            e.input = lines[next].substr(2) + "\n" + lines[next + 1].substr(2) + "\n";
            e.output = "a=b=";
            next += 2;
        } else {
            e.error = "not an example of a form this test knows";
        }
        for (std::string sep; e.error.empty(); ++next) {
            if (next == lines.size()) {
                e.error = "no line that ends with the prompt $ after it";
            } else if (const std::string& l = lines[next]; !l.empty() && l.back() == '$') {
                e.output += sep + l.substr(0, l.size() - 1);
                break;
            } else {
                e.output += sep + l;
                sep = "\n";
            }
        }
        examples.push_back(e);
        i = next;
    }
    if (examples.empty())
        examples.push_back({label + "_has_examples", "", "", "no example found in " + file});
    return examples;
}

class DocumentExample : public testing::TestWithParam<Example> {};

TEST_P(DocumentExample, IsWhatTheProgramWrites)
{
    const Example& e = GetParam();
    ASSERT_EQ(e.error, "");
    expect_answer(run_cmmdc(e.input), e.output);
}

INSTANTIATE_TEST_SUITE_P(Readme, DocumentExample,
                         testing::ValuesIn(examples_in("README.md", "readme", false)), row_name<Example>);
INSTANTIATE_TEST_SUITE_P(Manual, DocumentExample, testing::ValuesIn(examples_in("cmmdc.1", "manual", true)),
                         row_name<Example>);

// The documents name the GoogleTest that is fetched: on each line that
// speaks of fetching, every version (v1.2.3) is the one tests/CMakeLists.txt
// fetches, and each document has one.
TEST(Documents, NameTheGoogleTestVersionThatIsFetched)
{
    const std::string wanted = std::string("v") + CMMDC_GTEST_VERSION;
    for (const char* file : {"README.md", "BUILDING.md"}) {
        std::ifstream in(std::string(CMMDC_SOURCE_DIR) + "/" + file);
        int named = 0;
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            if (line.find("fetch") == line.npos)
                continue;
            for (auto v = line.find('v'); v != line.npos; v = line.find('v', v + 1)) {
                const auto end = line.find_first_not_of("0123456789.", v + 1);
                std::string version = line.substr(v, end == line.npos ? line.npos : end - v);
                while (version.back() == '.')
                    version.pop_back();  // the end of a sentence
                if (version.size() < 2 || version[1] < '0' || version[1] > '9')
                    continue;
                EXPECT_EQ(version, wanted) << file << ":" << number << ": " << line;
                ++named;
            }
        }
        EXPECT_GT(named, 0) << file << " names no GoogleTest version that is fetched";
    }
}

// A third-party page names its package and version where BSD's name BSD.
TEST(Documents, TheManualPageNamesThisVersion)
{
    std::ifstream in(std::string(CMMDC_SOURCE_DIR) + "/cmmdc.1");
    const std::string wanted = std::string(".Os cmmdc ") + CMMDC_VERSION;
    std::string found;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".Os", 0) == 0)
            found = line;
    }
    EXPECT_EQ(found, wanted);
}

}  // namespace

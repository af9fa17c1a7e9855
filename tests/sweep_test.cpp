#include "cmmdc.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// Zero, units, small and squared-overflow neighbours, powers of two, the
// consecutive Fibonacci numbers that make the remainder loop longest, and
// the ends of the 32-bit range.
// clang-format off
const std::int32_t values[] = {
    0, 1, -1, 2, -2, 6, -6, 46340, 46341, -46341, 65536, 65537, -65536,
    1073741824, -1073741824, 1134903170, 1836311903, -1134903170, -1836311903,
    2147483646, 2147483647, -2147483647, -2147483647 - 1,
};
// clang-format on

// A number exactly as the program must print it: plain decimal, a minus
// only when negative, no leading zeros.
std::optional<std::int64_t> canonical_number(std::string_view text)
{
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || std::to_string(n) != text)
        return std::nullopt;
    return n;
}

struct Answer {
    std::int64_t divisor;
    std::int64_t multiple;
};

// The two numbers of "a=b=cmmdc=C\ncmmmc=M", if the output has that form.
std::optional<Answer> parse_answer(std::string_view out)
{
    const std::string_view head = "a=b=cmmdc=";
    const std::string middle = native("\ncmmmc=");
    const auto split = out.find(middle);
    if (out.substr(0, head.size()) != head || split == out.npos)
        return std::nullopt;
    const auto c = canonical_number(out.substr(head.size(), split - head.size()));
    const auto m = canonical_number(out.substr(split + middle.size()));
    if (!c || !m)
        return std::nullopt;
    return Answer{*c, *m};
}

// One test for each first number, against every second number.
class Sweep : public testing::TestWithParam<std::int32_t> {};

TEST_P(Sweep, GivesTheTrueDivisorAndMultipleWithEveryBoundaryValue)
{
    const std::int32_t x = GetParam();
    for (const std::int32_t y : values) {
        SCOPED_TRACE(testing::Message() << "a=" << x << " b=" << y);
        const Child::Result r = run_cmmdc(std::to_string(x) + "\n" + std::to_string(y) + "\n");
        ASSERT_FALSE(r.timed_out);
        ASSERT_EQ(r.signal, 0);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.err, "");

        if (x == 0 && y == 0) {
            EXPECT_EQ(r.out, native("a=b=Nu se poate calcula cmmmccmmdc=0"));
            continue;
        }
        const std::optional<Answer> answer = parse_answer(r.out);
        ASSERT_TRUE(answer) << r.out;
        const auto [c, m] = *answer;
        // Exact in 64 bits, since |x*y| <= 2^62.
        const std::int64_t product = std::int64_t{x} * y;
        EXPECT_EQ(std::abs(c), std::gcd(std::int64_t{x}, std::int64_t{y}));
        if (y == 0) {
            EXPECT_EQ(c, x);  // taken as read, sign included
        }
        ASSERT_NE(c, 0);
        EXPECT_EQ(product % c, 0);
        EXPECT_EQ(m, product / c);
    }
}

std::string describe(const testing::TestParamInfo<std::int32_t>& info)
{
    return (info.param < 0 ? "minus" : "") + std::to_string(std::abs(std::int64_t{info.param}));
}

INSTANTIATE_TEST_SUITE_P(FirstNumber, Sweep, testing::ValuesIn(values), describe);

}  // namespace

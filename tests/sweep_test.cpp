#include "child.h"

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
const std::int32_t values[] = {
    0, 1, -1, 2, -2, 6, -6, 46340, 46341, -46341, 65536, 65537, -65536,
    1073741824, -1073741824, 1134903170, 1836311903, -1134903170, -1836311903,
    2147483646, 2147483647, -2147483647, -2147483647 - 1,
};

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

TEST(Sweep, EveryPairOfBoundaryValuesGivesTheTrueDivisorAndMultiple)
{
    for (const std::int32_t x : values) {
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
            const std::string_view out = r.out;
            const std::string_view head = "a=b=cmmdc=";
            const std::string middle = native("\ncmmmc=");
            const auto split = out.find(middle);
            ASSERT_TRUE(out.substr(0, head.size()) == head && split != out.npos) << r.out;
            const auto c = canonical_number(out.substr(head.size(), split - head.size()));
            const auto m = canonical_number(out.substr(split + middle.size()));
            ASSERT_TRUE(c && m) << r.out;

            const std::int64_t wide_x = x, wide_y = y;
            EXPECT_EQ(std::abs(*c), std::gcd(wide_x, wide_y));
            if (y == 0) {
                EXPECT_EQ(*c, x);  // taken as read, sign included
            }
            // Exact in 64 bits, since |x*y| <= 2^62: c divides the product
            // and the multiple is the product divided by c.
            ASSERT_NE(*c, 0) << r.out;
            const std::int64_t product = wide_x * wide_y;
            EXPECT_EQ(product % *c, 0) << r.out;
            EXPECT_EQ(*m, product / *c) << r.out;
        }
    }
}

}  // namespace

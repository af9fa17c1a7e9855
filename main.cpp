#include <cstdint>
#include <iostream>

#include "src/console.h"

int main()
{
    // Zero, not indeterminate: a read that stores nothing (input ended, or an
    // earlier read failed) must leave a defined number behind.
    std::int32_t a = 0, b = 0, r = 0, x = 0, y = 0, c = 0;
    // Wider, because the multiple of two 32-bit numbers can need 62 bits.
    std::int64_t m = 0;

    std::cout << "a=";
    std::cin >> a;
    std::cout << "b=";
    std::cin >> b;
    x = a;
    y = b;

    while (b != 0) {
        // INT32_MIN % -1 overflows and traps on x86; any remainder by -1 is 0.
        r = b == -1 ? 0 : a % b;
        a = b;
        b = r;
    }
    c = a;

    if (c == 0) {
        std::cout << "Nu se poate calcula cmmmc"
                  << "cmmdc=" << c;
    } else {
        // Divide first and in 64 bits: x / c is exact, and INT32_MIN / -1
        // fits there, so the product cannot overflow either.
        m = std::int64_t{x} / c * y;
        std::cout << "cmmdc=" << c << std::endl;
        std::cout << "cmmmc=" << m;
    }
    // A full disk or a closed stdout must not pass for an answer written.
    const bool written = static_cast<bool>(std::cout.flush());
    hold_own_console();
    return written ? 0 : 1;
}

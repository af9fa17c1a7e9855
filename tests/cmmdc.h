#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "build_config.h"
#include "child.h"

// A test that cannot run here skips and says why, unless the build says it
// must run (CMMDC_TESTS_MUST_RUN): then it fails, saying the same.
#define CMMDC_SKIP_UNLESS_REQUIRED(required, why)                                                            \
    do {                                                                                                     \
        if (required)                                                                                        \
            FAIL() << "CMMDC_TESTS_MUST_RUN says this must run here, but " << why;                           \
        GTEST_SKIP() << why;                                                                                 \
    } while (false)

// The command that runs the built cmmdc.
inline std::vector<std::string> cmmdc_command()
{
    return {CMMDC_EXE};
}

// One whole dialogue: `input` written at once, then standard input closed.
inline Child::Result run_cmmdc(std::string_view input)
{
    Child child(cmmdc_command());
    child.write(input);
    return child.finish();
}

// A run that answered `output` (with the platform's line ends), and said
// nothing else, and ended by itself with status 0.
inline void expect_answer(const Child::Result& r, std::string_view output)
{
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, native(output));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 0);
}

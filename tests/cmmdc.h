#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "build_config.h"
#include "child.h"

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

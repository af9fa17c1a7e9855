#pragma once

#include <string>
#include <string_view>
#include <vector>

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

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "child.h"

// The command that runs the built cmmdc, under `launcher` if one is given.
inline std::vector<std::string> cmmdc_command(std::vector<std::string> launcher = {})
{
    launcher.emplace_back(CMMDC_EXE);
    return launcher;
}

// One whole dialogue: `input` written at once, then standard input closed.
inline Child::Result run_cmmdc(std::string_view input, const std::vector<std::string>& launcher = {})
{
    Child child(cmmdc_command(launcher));
    child.write(input);
    return child.finish();
}

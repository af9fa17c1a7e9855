#pragma once

#include <string>

#include <gtest/gtest.h>

// For tables of cases whose rows carry their own `name`: names each row's
// test as ctest lists it.
template <typename Row> std::string row_name(const testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

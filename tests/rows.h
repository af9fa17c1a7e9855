#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

// Tables of cases whose rows carry their own `name`, which names each row's
// test as ctest lists it. GoogleTest takes only letters, digits and
// underscores, each name once: checked when compiling, by
// static_assert(valid_row_names(table)).

constexpr bool is_name_char(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
}

template <typename Row, std::size_t N> constexpr bool valid_row_names(const Row (&rows)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        const char* name = rows[i].name;
        if (name == nullptr || *name == '\0')
            return false;
        for (const char* ch = name; *ch != '\0'; ++ch) {
            if (!is_name_char(*ch))
                return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (std::string_view(rows[j].name) == name)
                return false;
        }
    }
    return true;
}

template <typename Row> std::string row_name(const testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

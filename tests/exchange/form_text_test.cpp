#include "exchange/form_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pelinor {
namespace {

struct IntegerCase {
  std::string text;
  std::optional<std::int32_t> value;
};

class DialogIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(DialogIntegerTest, Reads) {
  EXPECT_EQ(ReadDialogInteger(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Families, DialogIntegerTest,
    ::testing::Values(
        // plain and leading zeros
        IntegerCase{"42", 42}, IntegerCase{"007", 7}, IntegerCase{"0", 0}, IntegerCase{"00", 0},
        // signs
        IntegerCase{"+5", 5}, IntegerCase{"-3", -3}, IntegerCase{"-0", std::nullopt},
        IntegerCase{"+", std::nullopt}, IntegerCase{"-", std::nullopt},
        IntegerCase{"+0", std::nullopt},
        // white space
        IntegerCase{" 42", 42}, IntegerCase{"\t42\t ", 42}, IntegerCase{"", std::nullopt},
        IntegerCase{"   ", std::nullopt}, IntegerCase{"4 2", std::nullopt},
        // other characters
        IntegerCase{"12a", std::nullopt}, IntegerCase{"a12", std::nullopt},
        IntegerCase{"0x10", std::nullopt},
        // overflow clamps to the nearer 32-bit limit; only 31 characters are read
        IntegerCase{"2147483648", 2147483647}, IntegerCase{"-99999999999", -2147483647 - 1},
        IntegerCase{std::string(40, '9'), 2147483647}, IntegerCase{std::string(31, '0') + "7", 0},
        IntegerCase{std::string(30, ' ') + "12", 1}));

}  // namespace
}  // namespace pelinor

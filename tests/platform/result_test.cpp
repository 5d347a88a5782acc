#include "platform/result.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace pelinor {
namespace {

// A Result is a value or a failure, never both: asking a success for its
// failure, or a failure for its value, is refused rather than answered
// with an empty one.
TEST(Result, HoldsAValueOrAFailureNeverBoth) {
  const Result<std::string> ok = Result<std::string>::Ok("42");
  ASSERT_TRUE(ok);
  EXPECT_EQ(*ok, "42");
  EXPECT_EQ(ok->size(), 2u);
  EXPECT_THROW(ok.Why(), std::bad_variant_access);

  const Result<std::string> failed = Result<std::string>::Fail({"cannot bind", 98, "bind"});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.Error(), "cannot bind");
  EXPECT_EQ(failed.Code(), 98);
  EXPECT_STREQ(failed.Call(), "bind");
  EXPECT_THROW(static_cast<void>(*failed), std::bad_variant_access);
  EXPECT_EQ(failed.ValueOr("none"), "none");

  // A failure handed on keeps all of itself.
  const Status onward = Status::Fail(failed.Why());
  EXPECT_EQ(onward.Code(), 98);
  EXPECT_TRUE(Done());
}

}  // namespace
}  // namespace pelinor

#include <gtest/gtest.h>

// The framework's tests on the dialog manager: one thread, whose message
// loops the tests drive themselves.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

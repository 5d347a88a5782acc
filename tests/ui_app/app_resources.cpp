#include <gtest/gtest.h>

#include "ui/app/app_icon.h"

namespace {

// The application's pictures, registered once the kit's main has made the
// QApplication, as the program registers them at start.
class AppResources : public ::testing::Environment {
 public:
  void SetUp() override { pelinor::RegisterAppResources(); }
};

const auto* const kAppResources = ::testing::AddGlobalTestEnvironment(new AppResources);

}  // namespace

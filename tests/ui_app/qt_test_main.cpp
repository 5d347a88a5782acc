#include <QApplication>

#include <gtest/gtest.h>

#include "ui/app/app_icon.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Window tests need no display unless one is asked for.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  pelinor::RegisterAppResources();
  return RUN_ALL_TESTS();
}

#include <gtest/gtest.h>

#include <QApplication>

// Widget tests need a QApplication; without a display they use the offscreen
// platform, so that they run the same on a desktop and on a build host.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// Window tests run on the offscreen platform; gtest_discover_tests also runs
// this main at build time, where no display may exist.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

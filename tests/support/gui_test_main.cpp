#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// Window tests run on the offscreen platform, on a 1920x1080 screen at 96
// dpi unless a test's command line gives another (-platform
// offscreen:configfile=...); gtest_discover_tests also runs this main at
// build time, where no display may exist.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen:configfile=" RTU_TEST_SCREENS "/1920x1080.json", 1);
  // On the event loop the program chooses for itself (see its main()).
  setenv("QT_NO_GLIB", "1", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

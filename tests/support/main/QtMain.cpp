#include "support/TemporaryHome.h"

#include <QApplication>

#include <gtest/gtest.h>

// Tests that need Qt run with a QApplication on the test's display (Xvfb in CI) and the session bus
// that scripts/test starts.
int main(int argc, char** argv) {
  TemporaryHome home;
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

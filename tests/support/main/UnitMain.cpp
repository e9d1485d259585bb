#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  TemporaryHome home;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

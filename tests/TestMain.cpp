// The main function of every test program: keeps the programs' per-user files
// out of the real home folder, then runs the tests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/UserFolderSandbox.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  testsupport::UseTempAppData();
  return RUN_ALL_TESTS();
}

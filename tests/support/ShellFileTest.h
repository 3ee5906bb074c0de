#pragma once
// A test base for the shell's file classes: a temporary per-user folder, a
// temporary working folder, scrambling on or off, and no write faults left
// behind.
#include <gtest/gtest.h>

#include <memory>

#include "platform/system/Files.h"
#include "shell/files/EncryptedFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolderSandbox.h"

namespace testsupport {

template <bool kScrambling>
class ShellFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTempAppData();
    om::EncryptedFile::SetEnabled(kScrambling);
    chdir_ = std::make_unique<ScopedChdir>(work.Path());
  }
  void TearDown() override {
    plat::ClearWriteFaults();
    om::EncryptedFile::SetEnabled(false);
    chdir_.reset();
  }

  TempDir work;
  std::unique_ptr<ScopedChdir> chdir_;
};

using ScrambledFileTest = ShellFileTest<true>;
using PlainFileTest = ShellFileTest<false>;

}  // namespace testsupport

#pragma once
// A headless main window driven by om::WindowProc, with keyboard input set up,
// for the input tests: push script entries, pump, read the records.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/InputScript.h"
#include "shell/input/Event.h"
#include "shell/input/Keyboard.h"
#include "shell/input/WindowProc.h"
#include "tests/support/HeadlessWindow.h"

namespace inputtest {

class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    om::ResetMouseState();
    om::SetModifiers(0);
    ASSERT_TRUE(om::InitInputForWindow(window.Handle(), nullptr));
    om::g_wakeCount = 0;
  }
  void TearDown() override {
    om::ShutdownInput();
    om::ResetMouseState();
    om::SetModifiers(0);
  }

  // One pass as the main loop makes it: a fresh event drains the keyboard,
  // the messages are pumped; then every record queued.
  std::vector<om::EventRecord> Pass() {
    om::Event event;
    event.PumpMessages(false);
    std::vector<om::EventRecord> out;
    while (event.Poll()) out.push_back(event.Record());
    return out;
  }
  // The key records of what the script typed: one pass to deliver the keys to
  // the keyboard, a second whose fresh event reads them.
  std::vector<om::EventRecord> KeyPass() {
    std::vector<om::EventRecord> out = Pass();
    for (const auto& r : Pass()) out.push_back(r);
    return out;
  }

  testsupport::HeadlessWindow window{om::WindowProc, 800, 600};
};

}  // namespace inputtest

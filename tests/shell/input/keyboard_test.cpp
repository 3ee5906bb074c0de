/*
 * Types scripted keys into a headless window and checks the key records and modifier state that
 * come out. Keys take two passes: the first delivers them to the keyboard device, and the fresh
 * event of the second reads them, which is why most tests use KeyPass. The other tests follow the
 * device through lost focus, a full buffer, failed set-up and shutdown. Modifiers, queue and mouse
 * position are global, and the fixture sets input up before each test and shuts it down
 * afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/input/InputDevice.h"
#include "platform/input/ScanCodes.h"
#include "platform/system/Debug.h"
#include "shell/input/MousePosition.h"
#include "shell/util/DebugStream.h"
#include "tests/shell/input/input_test_support.h"

namespace {

using om::EventRecord;
using Records = std::vector<EventRecord>;
namespace script = plat::script;

class KeyboardTest : public inputtest::InputFixture {};

// A key-down record holds 2, 0, 1, then scan code, symbol, modifiers and character; a key-up
// record starts 3, 0, 0 and has character 0. A modifier key's own record already reflects its
// change: left shift carries 0x1 going down and 0 coming up. Caps lock toggles on the press, so
// the second tap shows 0.
TEST_F(KeyboardTest, KeyRecordsCarrySymbolModifiersAndCharacter) {
  struct Case {
    const char* name;
    std::function<void()> type;
    Records expected;
  } const cases[] = {
      {"a", [] { script::Tap(plat::KEY_A, L'a'); },
       {{2, 0, 1, 0x1E, 97, 0, 97}, {3, 0, 0, 0x1E, 97, 0, 0}}},
      {"shift+a",
       [] {
         script::KeyDown(plat::KEY_LSHIFT);
         script::Tap(plat::KEY_A, L'A');
         script::KeyUp(plat::KEY_LSHIFT);
       },
       {{2, 0, 1, 0x2A, 304, 0x1, 0}, {2, 0, 1, 0x1E, 97, 0x1, 65}, {3, 0, 0, 0x1E, 97, 0x1, 0},
        {3, 0, 0, 0x2A, 304, 0, 0}}},
      {"caps lock twice",
       [] {
         script::Tap(plat::KEY_CAPSLOCK);
         script::Tap(plat::KEY_CAPSLOCK);
       },
       {{2, 0, 1, 0x3A, 301, 0x2000, 0}, {3, 0, 0, 0x3A, 301, 0, 0}, {2, 0, 1, 0x3A, 301, 0, 0},
        {3, 0, 0, 0x3A, 301, 0, 0}}},
      {"a key without a symbol", [] { script::KeyDown(plat::KEY_KANA); }, {{2, 0, 1, 0x70, 0, 0, 0}}},
      {"dead key", [] { script::KeyDown(plat::KEY_LBRACKET); }, {{2, 0, 1, 0x1A, 91, 0, 0}}},
      {"AltGr+e",
       [] {
         script::KeyDown(plat::KEY_RALT);
         script::KeyDown(plat::KEY_E, 0x20AC);
       },
       {{2, 0, 1, 0xB8, 307, 0x200, 0}, {2, 0, 1, 0x12, 101, 0x200, 0x20AC}}},
      {"ctrl+c",
       [] {
         script::KeyDown(plat::KEY_RCONTROL);
         script::KeyDown(plat::KEY_C, 3);
       },
       {{2, 0, 1, 0x9D, 305, 0x80, 0}, {2, 0, 1, 0x2E, 99, 0x80, 3}}},
      {"return on the keypad", [] { script::Tap(plat::KEY_NUMPADENTER, 13); },
       {{2, 0, 1, 0x9C, 271, 0, 13}, {3, 0, 0, 0x9C, 271, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    om::SetModifiers(0);
    c.type();
    EXPECT_EQ(KeyPass(), c.expected);
    // Let go of whatever is still down, out of the next case's way.
    for (uint8_t key : {plat::KEY_KANA, plat::KEY_LBRACKET, plat::KEY_RALT, plat::KEY_E, plat::KEY_RCONTROL,
                        plat::KEY_C})
      script::KeyUp(key);
    // Reads and discards the releases, so that they do not turn up in the next case's records.
    KeyPass();
  }
  om::Event e;
  e.SetRecord(EventRecord{2, 0, 1, 0x3B, 282, 0, 0});
  EXPECT_EQ(e.GetParam(5), 282);  // F1 types nothing: its symbol stands in
}

// Codes with the 0x80 bit are keys of their own: 0x1C is return (13) but 0x9C is the keypad's
// enter (271). A code without a symbol gives 0, and so does one beyond a byte, such as 1000.
TEST_F(KeyboardTest, ScanCodesGiveSdlKeySymbols) {
  struct Case {
    uint32_t scanCode;
    int32_t symbol;
  } const cases[] = {
      {0x00, 0},   {0x01, 27},  {0x0B, 48},  {0x0E, 8},   {0x10, 113}, {0x19, 112}, {0x1C, 13},  {0x1D, 306},
      {0x26, 108}, {0x2B, 92},  {0x32, 109}, {0x37, 268}, {0x39, 32},  {0x44, 291}, {0x45, 300}, {0x52, 256},
      {0x54, 0},   {0x56, 60},  {0x58, 293}, {0x66, 296}, {0x70, 0},   {0x8D, 272}, {0x9C, 271}, {0xB7, 316},
      {0xC5, 19},  {0xC9, 280}, {0xD3, 127}, {0xDD, 319}, {0xDE, 0},   {0xFF, 0},   {1000, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(om::ScanCodeToKey(c.scanCode), c.symbol) << std::hex << c.scanCode;

  om::SetModifiers(0);
  EXPECT_EQ(om::UpdateModifiers(300, true), 0x1000);
  // Releasing a lock key returns the mask without its bit, yet the lock stays on: the next call
  // gives 0x1400, which is 0x1000 still set plus 0x400. Symbol 97 is no modifier and changes
  // nothing.
  EXPECT_EQ(om::UpdateModifiers(300, false), 0);
  EXPECT_EQ(om::UpdateModifiers(310, true), 0x1400);
  EXPECT_EQ(om::UpdateModifiers(313, true), 0x5400);
  EXPECT_EQ(om::UpdateModifiers(97, true), 0x5400);
  EXPECT_EQ(om::UpdateModifiers(313, false), 0x1400);

  wchar_t out[2] = {1, 1};
  EXPECT_EQ(om::KeyToChar(0x1E, L'a', out), 1);
  EXPECT_EQ(out[0], L'a');
  EXPECT_EQ(om::KeyToChar(0x1A, 0, out), 0);
  EXPECT_EQ(om::GetKeyboardCodePage(), 1252u);
}

TEST_F(KeyboardTest, FocusLossReleasesHeldModifiersButKeepsTheLocks) {
  script::Tap(plat::KEY_CAPSLOCK);
  script::KeyDown(plat::KEY_LALT);
  KeyPass();
  EXPECT_EQ(om::GetModifiers(), 0x2000 | 0x100);

  // Alt+Tab: the release of Alt goes to the other program.
  script::LoseFocus();
  script::KeyUp(plat::KEY_LALT);
  EXPECT_EQ(Pass(), (Records{{1, 0, 6}}));
  // The release of Alt never reaches this keyboard, so losing focus has to clear 0x100 itself;
  // otherwise later keys would carry it. The caps lock bit 0x2000 stays.
  EXPECT_EQ(om::GetModifiers(), 0x2000);
  EXPECT_FALSE(om::PollKeyboard());  // inactive: nothing to read

  script::GainFocus();
  EXPECT_EQ(Pass(), (Records{{1, 1, 6}}));
  // Pass reads the keyboard before it pumps the activation message, so the device is still not
  // acquired here. The poll has to come before the tap for the key to be read.
  EXPECT_FALSE(om::PollKeyboard());  // this one acquires the keyboard again
  script::Tap(plat::KEY_A, L'A');
  EXPECT_EQ(KeyPass(), (Records{{2, 0, 1, 0x1E, 97, 0x2000, 65}, {3, 0, 0, 0x1E, 97, 0x2000, 0}}));
}

TEST_F(KeyboardTest, BufferOverflowReleasesHeldModifiers) {
  std::wstring log;
  plat::SetDebugSink([&](const std::wstring& text) { log += text; });
  script::KeyDown(plat::KEY_LCONTROL);
  const uint8_t keys[] = {plat::KEY_Q, plat::KEY_W, plat::KEY_E, plat::KEY_R,
                          plat::KEY_T, plat::KEY_Y, plat::KEY_U, plat::KEY_I};
  for (uint8_t key : keys) script::Tap(key);
  script::KeyUp(plat::KEY_LCONTROL);  // lost with the overflow
  const Records got = KeyPass();
  // The sink refers to the local log, so it is removed before a failing ASSERT can leave the test.
  plat::SetDebugSink(nullptr);
  ASSERT_EQ(got.size(), 16u);
  EXPECT_EQ(got.back(), (EventRecord{2, 0, 1, 0x17, 105, 0x40, 0}));  // the last item kept: I down
  EXPECT_EQ(om::GetModifiers(), 0);
  EXPECT_NE(log.find(L"overflow"), std::wstring::npos);

  script::Tap(plat::KEY_A, L'a');
  EXPECT_EQ(KeyPass(), (Records{{2, 0, 1, 0x1E, 97, 0, 97}, {3, 0, 0, 0x1E, 97, 0, 0}}));
}

TEST_F(KeyboardTest, HalfFailedSetUpReleasesWhatItMadeAndCanBeRetried) {
  EXPECT_EQ(plat::LiveInputObjects(), 2);
  ASSERT_TRUE(om::ShutdownInput());
  EXPECT_EQ(plat::LiveInputObjects(), 0);
  EXPECT_FALSE(om::PollKeyboard());
  const plat::InputFailStep steps[] = {plat::InputFailStep::CreateSystem, plat::InputFailStep::CreateDevice,
                                       plat::InputFailStep::SetDataFormat,
                                       plat::InputFailStep::SetCooperativeLevel, plat::InputFailStep::SetProperty};
  for (plat::InputFailStep step : steps) {
    // Makes one step of the next set-up fail. A count of 0 afterwards shows that whatever the
    // earlier steps had made was released, and the set-up after the loop succeeds without further
    // clean-up.
    plat::FailNextInputStep(step);
    EXPECT_FALSE(om::InitInputForWindow(window.Handle(), nullptr)) << static_cast<int>(step);
    EXPECT_EQ(plat::LiveInputObjects(), 0) << static_cast<int>(step);
  }
  EXPECT_TRUE(om::InitInputForWindow(window.Handle(), nullptr));
  EXPECT_EQ(plat::LiveInputObjects(), 2);
  EXPECT_TRUE(om::InitInputForWindow(window.Handle(), nullptr));  // nothing twice
  EXPECT_EQ(plat::LiveInputObjects(), 2);

  // Acquiring can fail (the window is not active) without failing the set-up.
  om::ShutdownInput();
  plat::FailNextInputStep(plat::InputFailStep::Acquire);
  EXPECT_TRUE(om::InitInputForWindow(window.Handle(), nullptr));
  EXPECT_FALSE(om::PollKeyboard());  // not acquired yet; this poll acquires it
  script::Tap(plat::KEY_B, L'b');
  EXPECT_EQ(KeyPass().size(), 2u);

  EXPECT_FALSE(om::InitInput(nullptr));
  // Shut down first, so that the null window is tried with no earlier set-up still in place.
  om::ShutdownInput();
  EXPECT_FALSE(om::InitInputForWindow(nullptr, nullptr));
}

TEST_F(KeyboardTest, SetUpAndShutdownEmptyTheQueue) {
  om::Event::PushRecord(EventRecord{7});
  om::ShutdownInput();
  EXPECT_EQ(om::EventQueue::Size(), 0u);
  om::SetMousePosition(om::Point(5, 5));
  // Queued while input is shut down, so it is the set-up that must drop it. Set-up also moves the
  // mouse position from (5, 5) back to the origin.
  om::Event::PushRecord(EventRecord{7});
  ASSERT_TRUE(om::InitInputForWindow(window.Handle(), nullptr));
  EXPECT_EQ(om::EventQueue::Size(), 0u);
  EXPECT_EQ(om::GetMousePosition(), om::Point(0, 0));
  EXPECT_EQ(om::g_mainWindow, window.Handle());
}

}  // namespace

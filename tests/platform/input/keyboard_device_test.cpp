/*
 * Checks the translation of SDL key numbers and the behaviour of a buffered keyboard device fed by
 * scripted events. The translation tests compare plain functions with tables. Each device test
 * gets a fresh, acquired device from the fixture, scripts key or focus events, calls window.Pump()
 * to deliver them and then reads the buffer. The order matters: the device is set up before it is
 * acquired, and events are pumped before they are read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/InputDevice.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/InputScript.h"
#include "tests/support/HeadlessWindow.h"

namespace {

using testsupport::HeadlessWindow;
using testsupport::RecordingWindowProc;

TEST(ScanCodesTest, SdlScancodesMapToKeyboardScanCodes) {
  // SDL scancodes are the USB usage numbers.
  struct Case {
    int sdl;
    // An expected 0 means no key. The last entries check that 0, a number past the table's keys
    // (257) and an unmapped one (102) all give it.
    uint8_t key;
  } const cases[] = {
      {4, plat::KEY_A},          {29, plat::KEY_Z},        {30, plat::KEY_1},         {39, plat::KEY_0},
      {40, plat::KEY_RETURN},    {41, plat::KEY_ESCAPE},   {42, plat::KEY_BACK},      {43, plat::KEY_TAB},
      {44, plat::KEY_SPACE},     {50, plat::KEY_BACKSLASH}, {53, plat::KEY_GRAVE},    {57, plat::KEY_CAPSLOCK},
      {58, plat::KEY_F1},        {69, plat::KEY_F12},      {70, plat::KEY_SYSRQ},     {72, plat::KEY_PAUSE},
      {73, plat::KEY_INSERT},    {76, plat::KEY_DELETE},   {79, plat::KEY_RIGHT},     {82, plat::KEY_UP},
      {83, plat::KEY_NUMLOCK},   {84, plat::KEY_DIVIDE},   {88, plat::KEY_NUMPADENTER}, {98, plat::KEY_NUMPAD0},
      {100, plat::KEY_OEM_102},  {101, plat::KEY_APPS},    {103, plat::KEY_NUMPADEQUALS}, {104, plat::KEY_F13},
      {136, plat::KEY_KANA},     {224, plat::KEY_LCONTROL}, {225, plat::KEY_LSHIFT},  {226, plat::KEY_LALT},
      {227, plat::KEY_LWIN},     {228, plat::KEY_RCONTROL}, {229, plat::KEY_RSHIFT},  {230, plat::KEY_RALT},
      {231, plat::KEY_RWIN},     {0, 0},                   {257, 0},                  {102, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::ScanCodeFromSdl(c.sdl), c.key) << "SDL scancode " << c.sdl;
}

// Covers keys that produce a control character without a text event. Control with a letter gives
// its place in the alphabet: 97 - 96 = 1 for a, 122 - 96 = 26 for z. A result of 0 means that
// there is nothing to add, as for a plain letter, or for Control with Alt, which is how AltGr
// arrives.
TEST(ScanCodesTest, ControlCharactersTheTextInputDoesNotReport) {
  // SDL key codes: backspace 8, tab 9, return 13, escape 27, 'a' 97, keypad enter 0x40000058.
  struct Case {
    int32_t sdlKey;
    bool control, alt;
    wchar_t expected;
  } const cases[] = {
      {8, false, false, 8},   {8, true, false, 127},      {9, false, false, 9},
      {13, false, false, 13}, {13, true, false, 10},      {0x40000058, false, false, 13},
      {27, false, false, 27}, {97, true, false, 1},       {122, true, false, 26},
      {97, false, false, 0},  {97, true, true, 0} /* AltGr */, {32, true, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::ControlCharacterFromSdl(c.sdlKey, c.control, c.alt), c.expected) << c.sdlKey << " " << c.control;
}

class KeyboardDeviceTest : public ::testing::Test {
 protected:
  // Format, cooperative level and buffer size come before Acquire, because an acquired device
  // refuses changes to its settings. The size of 16 is what the overflow test counts on.
  void SetUp() override {
    ASSERT_EQ(plat::CreateInputSystem(plat::INPUT_VERSION, &system), plat::INPUT_OK);
    ASSERT_EQ(system->CreateDevice(plat::INPUTDEVICE_SYSKEYBOARD, &device), plat::INPUT_OK);
    ASSERT_EQ(device->SetDataFormat(&plat::kInputKeyboardFormat), plat::INPUT_OK);
    ASSERT_EQ(device->SetCooperativeLevel(window.Handle(), plat::INPUTCOOP_NONEXCLUSIVE | plat::INPUTCOOP_FOREGROUND),
              plat::INPUT_OK);
    ASSERT_EQ(device->SetProperty(plat::INPUTPROP_BUFFERSIZE, 16), plat::INPUT_OK);
    ASSERT_EQ(device->Acquire(), plat::INPUT_OK);
  }
  // The device goes before the system that created it. The live count then catches any reference a
  // test has left behind.
  void TearDown() override {
    device->Release();
    system->Release();
    EXPECT_EQ(plat::LiveInputObjects(), 0);
  }

  // Count goes in as the room in items and comes back as the number filled in. The room for 32
  // exceeds the buffer's 16, so one call empties it. The old content of out is replaced even when
  // the call fails, which lets tests check that a failed read delivered nothing.
  plat::InputResult Read(std::vector<plat::InputItem>& out) {
    plat::InputItem items[32];
    uint32_t count = 32;
    const plat::InputResult r = device->GetDeviceData(sizeof(plat::InputItem), items, &count, 0);
    out.assign(items, items + count);
    return r;
  }

  HeadlessWindow window{RecordingWindowProc};
  plat::InputSystem* system = nullptr;
  plat::InputDevice* device = nullptr;
};

TEST_F(KeyboardDeviceTest, BuffersTransitionsOnlyWithTheTypedCharacter) {
  plat::script::KeyDown(plat::KEY_LSHIFT);
  plat::script::KeyDown(plat::KEY_A, L'A');
  plat::script::KeyDown(plat::KEY_A, L'A');  // the key is already down: no item
  plat::script::KeyUp(plat::KEY_A);
  plat::script::KeyUp(plat::KEY_A);          // already up
  plat::script::KeyUp(plat::KEY_LSHIFT);
  window.Pump();
  std::vector<plat::InputItem> items;
  ASSERT_EQ(Read(items), plat::INPUT_OK);
  // Six events leave four items: the repeated press and the second release change no key state.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].offset, plat::KEY_LSHIFT);
  EXPECT_EQ(items[0].data, 0x80u);
  EXPECT_EQ(items[1].offset, plat::KEY_A);
  EXPECT_EQ(items[1].typed, L'A');
  EXPECT_EQ(items[2].data, 0u);
  EXPECT_EQ(items[2].typed, 0);
  EXPECT_LT(items[0].sequence, items[3].sequence);
  // Reading removes the items, so a second read succeeds with nothing in it.
  ASSERT_EQ(Read(items), plat::INPUT_OK);
  EXPECT_TRUE(items.empty());
}

TEST_F(KeyboardDeviceTest, SixteenItemsAreKeptAndTheOverflowIsReportedOnce) {
  const uint8_t keys[] = {plat::KEY_Q, plat::KEY_W, plat::KEY_E, plat::KEY_R, plat::KEY_T,
                          plat::KEY_Y, plat::KEY_U, plat::KEY_I, plat::KEY_O, plat::KEY_P};
  for (uint8_t key : keys) plat::script::Tap(key);  // 20 items
  window.Pump();
  EXPECT_EQ(device->BufferedCount(), 16u);
  std::vector<plat::InputItem> items;
  // The overflow is a result that still delivers the kept items. Ten taps make 20 items and 16
  // fit, which is eight whole keys, so the last one kept is the release of I. The next read is
  // back to plain success.
  EXPECT_EQ(Read(items), plat::INPUT_BUFFEROVERFLOW);
  ASSERT_EQ(items.size(), 16u);
  // The oldest are kept; the last two keys were lost.
  EXPECT_EQ(items.front().offset, plat::KEY_Q);
  EXPECT_EQ(items.back().offset, plat::KEY_I);
  EXPECT_EQ(items.back().data, 0u);
  EXPECT_EQ(Read(items), plat::INPUT_OK);
}

TEST_F(KeyboardDeviceTest, ForegroundDeviceIsLostWithTheFocus) {
  plat::script::KeyDown(plat::KEY_LALT);
  plat::script::LoseFocus();
  plat::script::KeyUp(plat::KEY_LALT);  // goes to the other program
  window.Pump();
  std::vector<plat::InputItem> items;
  // The loss is reported once. After that the device counts as not acquired, and it cannot be
  // acquired again until the window has the focus back.
  EXPECT_EQ(Read(items), plat::INPUTERR_INPUTLOST);
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(Read(items), plat::INPUTERR_NOTACQUIRED);
  EXPECT_EQ(device->Acquire(), plat::INPUTERR_OTHERAPPHASPRIO);

  plat::script::GainFocus();
  window.Pump();
  EXPECT_EQ(device->Acquire(), plat::INPUT_OK);
  // Acquiring a device that is already acquired is not an error but has its own result.
  EXPECT_EQ(device->Acquire(), plat::INPUT_FALSE);
  plat::script::Tap(plat::KEY_B, L'b');
  window.Pump();
  ASSERT_EQ(Read(items), plat::INPUT_OK);
  // Just the press and release of B: the Alt press from before the loss must not turn up after the
  // device is acquired again.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].typed, L'b');
}

TEST_F(KeyboardDeviceTest, SettingsAreRefusedWhileAcquired) {
  EXPECT_EQ(device->SetProperty(plat::INPUTPROP_BUFFERSIZE, 8), plat::INPUTERR_ACQUIRED);
  EXPECT_EQ(device->SetDataFormat(&plat::kInputKeyboardFormat), plat::INPUTERR_ACQUIRED);
  // Released first, so that the calls below are refused for their parameters and not because the
  // device is acquired.
  EXPECT_EQ(device->Unacquire(), plat::INPUT_OK);
  EXPECT_EQ(device->SetCooperativeLevel(window.Handle(), plat::INPUTCOOP_EXCLUSIVE | plat::INPUTCOOP_BACKGROUND),
            plat::INPUTERR_INVALIDPARAM);
  EXPECT_EQ(device->SetCooperativeLevel(nullptr, plat::INPUTCOOP_NONEXCLUSIVE | plat::INPUTCOOP_FOREGROUND),
            plat::INPUTERR_INVALIDPARAM);
  plat::InputSystem* newer = nullptr;
  EXPECT_EQ(plat::CreateInputSystem(0x0900, &newer), plat::INPUTERR_OLDVERSION);
  // A refused version must not hand out an object; one left here would also go unreleased.
  EXPECT_EQ(newer, nullptr);
}

}  // namespace

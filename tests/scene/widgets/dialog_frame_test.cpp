// One whole frame of a modal dialog drawn by the headless display: the scene
// behind it dimmed by the veil at alpha 128, the content fully faded in,
// against a golden image.
#include <gtest/gtest.h>

#include <string>

#include "platform/image/Image.h"
#include "scene/core/RootItem.h"
#include "scene/widgets/ColorRect.h"
#include "scene/widgets/Dialog.h"
#include "scene/widgets/FullScreenFader.h"
#include "shell/display/Display.h"
#include "tests/support/DisplayFixture.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/SceneClockFixture.h"

namespace {

class DialogFrameTest : public testsupport::SceneClockFixtureOn<testsupport::DisplayFixture> {
 protected:
  void SetUp() override {
    SceneClockFixtureOn<testsupport::DisplayFixture>::SetUp();
    Make(160, 120);
    _saved = om::g_display;
    om::g_display = display.get();
  }
  void TearDown() override {
    root->RemoveFromScene(false);
    om::g_display = _saved;
    SceneClockFixtureOn<testsupport::DisplayFixture>::TearDown();
  }
  static void Box(ColorRect& rect, om::Point at, om::Point size, om::Color color) {
    rect.SetPosition(at);
    rect.SetDimension(size);
    rect.SetColor(color);
  }

 private:
  om::Display* _saved = nullptr;
};

TEST_F(DialogFrameTest, AModalDialogOverItsDimmedScene) {
  // The scene: a lawn with a flower bed.
  ColorRect lawn, bed;
  Box(lawn, {0, 0}, {160, 120}, om::Color(60, 170, 70));
  Box(bed, {10, 80}, {50, 30}, om::Color(220, 90, 150));
  lawn.SetPriority(-1);
  root->AddChild(&lawn);
  root->AddChild(&bed);
  // The dialog: a panel with a title bar and a button.
  Dialog dialog;
  ColorRect panel, bar, button;
  Box(panel, {40, 30}, {90, 60}, om::Color(240, 230, 200));
  Box(bar, {0, 0}, {90, 12}, om::Color(120, 80, 40));
  Box(button, {55, 40}, {28, 14}, om::Color(70, 110, 200));
  panel.AddChild(&bar);
  panel.AddChild(&button);
  panel.SetPriority(1);
  dialog.AddChild(&panel);
  dialog.SetPriority(100);
  dialog.GetOrCreateFader();
  dialog.SetModal(true);
  dialog.SetupScripts();
  dialog.AttachTo(root.get(), L"");
  dialog.Start();
  for (int i = 0; i < 50; ++i) {
    Frame(16);
    root->DispatchPostedEvents();
  }
  ASSERT_EQ(panel.GetAlpha(), 255);
  ASSERT_EQ(dialog.GetFader()->GetAlpha(), Dialog::kVeilAlpha);

  ASSERT_TRUE(display->BeginFrame());
  root->Render();
  display->EndFrame();
  const plat::Image frame = testsupport::DisplayFixture::Frame();
  ASSERT_EQ(frame.width, 160);
  // The lawn behind the veil: each channel times (255 - 128) / 255.
  const uint32_t lawnPixel = At(frame, 5, 5);
  EXPECT_NEAR(int((lawnPixel >> 8) & 0xFF), 170 * 127 / 255, 1);
  // The panel over the veil, undimmed.
  EXPECT_EQ(At(frame, 50, 60) & 0xFFFFFF, 0xF0E6C8u);
  std::string message;
  EXPECT_TRUE(testsupport::MatchesGolden(frame, "dialog_frame", &message)) << message;

  for (Item* child : {static_cast<Item*>(&lawn), static_cast<Item*>(&bed)}) root->DetachChild(child);
  dialog.DetachChild(&panel);
  panel.DetachChild(&bar);
  panel.DetachChild(&button);
}

}  // namespace

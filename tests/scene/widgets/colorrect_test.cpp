// Colour rectangles (the fill's colour and alpha), full-screen faders (screen
// placement, fades and their cues, a fader told to cue itself) and the cursor
// actor (confined pointer, hardware cursor hidden while attached).
#include "scene/widgets/ColorRect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "scene/resources/XmlData.h"
#include "scene/widgets/CursorActor.h"
#include "scene/widgets/FullScreenFader.h"
#include "shell/input/MousePosition.h"
#include "tests/support/SceneClockFixture.h"
#include "tests/support/StubDisplay.h"

namespace {

using testsupport::CueRecorder;

// Records the fills with the colour they were drawn in (0xAARRGGBB) and the
// hardware cursor requests.
class FillRecorder : public testsupport::StubDisplay {
 public:
  void SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override {
    // Packed with alpha on top, so red 255 at alpha 64 becomes 0x40FF0000.
    color = (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
  }
  // The colour is stored with the fill, since a later SetColor would otherwise hide what this fill
  // was drawn in.
  void FillRect(const om::Rect& r) override { fills.push_back({r, color}); }
  void ShowCursor(bool show) override { cursor.push_back(show); }
  struct Fill {
    om::Rect rect;
    uint32_t color;
  };
  uint32_t color = 0;
  std::vector<Fill> fills;
  std::vector<bool> cursor;
};

class ColorRectTest : public testsupport::SceneClockFixture {
 protected:
  void SetUp() override {
    SceneClockFixtureOn::SetUp();
    _savedDisplay = om::g_display;
    om::g_display = &display;
    // The mouse position is shared by the whole process, so it is set to a known point before each
    // test.
    om::SetMousePosition(om::Point());
  }
  void TearDown() override {
    // The root leaves the scene while the recorder is still the global display, because items may
    // call the display as they are detached, as the cursor actor does. The display is a member of
    // the fixture, so the old pointer must be back before it dies.
    root->RemoveFromScene(false);
    om::g_display = _savedDisplay;
    SceneClockFixtureOn::TearDown();
  }
  // Draws the item directly under a parent alpha of the test's choosing, with no scene or frame
  // involved.
  void Draw(Item& item, int32_t parentAlpha) {
    RenderState state;
    state.display = &display;
    state.alpha = parentAlpha;
    item.Draw(state);
  }
  FillRecorder display;

 private:
  om::Display* _savedDisplay = nullptr;
};

TEST_F(ColorRectTest, FillsWithItsColourAtTheActorsOwnAlpha) {
  ColorRect rect;
  EXPECT_EQ(rect.GetName(), L"ColorRect");
  // The ids are the item's own class and the classes above it; 42, refused below, is the fader's,
  // which is built on this one.
  for (int id : {41, 12, 11, 1, 0}) EXPECT_TRUE(rect.IsA(id)) << id;
  EXPECT_FALSE(rect.IsA(42));
  EXPECT_EQ(rect.GetColor(), om::Color(128, 128, 128, 255));
  XmlData xml;
  ASSERT_TRUE(xml.Parse("<r color='255,0,0,10' dimension='40,20'/>", L""));
  rect.ApplyProperties(&xml, &rect);
  EXPECT_EQ(rect.GetColor(), om::Color(255, 0, 0, 10));
  EXPECT_TRUE(rect.IsDirty());
  // Neither the colour's alpha (10) nor the parent's (100) takes part.
  const struct {
    int32_t actorAlpha, parentAlpha;
    uint32_t color;
  } cases[] = {{255, 255, 0xFFFF0000u}, {64, 255, 0x40FF0000u}, {64, 100, 0x40FF0000u}};
  // Alpha 64 is 0x40, and it stays 0x40 when the parent's alpha drops from 255 to 100.
  for (const auto& c : cases) {
    display.fills.clear();
    rect.SetAlpha(c.actorAlpha);
    Draw(rect, c.parentAlpha);
    ASSERT_EQ(display.fills.size(), 1u);
    EXPECT_EQ(display.fills[0].rect, om::Rect(0, 0, 40, 20));
    EXPECT_EQ(display.fills[0].color, c.color) << c.actorAlpha << " " << c.parentAlpha;
  }
}

TEST_F(ColorRectTest, FaderCoversTheScreenWhereverItsParentIs) {
  FullScreenFader fader;
  FullScreenFader other;
  // Default names differ from one fader to the next, although both contain the class name.
  EXPECT_NE(fader.GetName(), other.GetName());
  EXPECT_NE(fader.GetName().find(L"FullScreenFader"), std::wstring::npos);
  for (int id : {42, 41, 12, 11, 1, 0}) EXPECT_TRUE(fader.IsA(id)) << id;
  EXPECT_EQ(fader.GetDimension(), om::Point(800, 600));
  EXPECT_EQ(fader.GetAlpha(), 0);
  EXPECT_EQ(fader.GetPriority(), 10000);
  EXPECT_EQ(fader.GetColor(), om::Color(0, 0, 0, 255));
  EXPECT_EQ(fader.GetDuration(), 500);
  EXPECT_EQ(fader.GetEndAlpha(), 128);

  Item parent(L"parent");
  parent.SetPosition(om::Point(100, 50));
  root->AddChild(&parent);
  parent.AddChild(&fader);
  fader.SetPosition(om::Point(7, 7));  // ignored
  // The position is always the parent's negated, (100, 50) giving (-100, -50), which puts the
  // fader at the screen's origin. Setting any position applies this at once; when the parent
  // moves, it takes the next frame.
  EXPECT_EQ(fader.GetPosition(), om::Point(-100, -50));
  parent.SetPosition(om::Point(30, 20));
  Frame(16);
  EXPECT_EQ(fader.GetPosition(), om::Point(-30, -20));
  EXPECT_EQ(fader.GetScreenRect().x, 0);
  EXPECT_EQ(fader.GetScreenRect().y, 0);
}

TEST_F(ColorRectTest, FadeReachesTheEndAlphaThenCuesTheTarget) {
  CueRecorder watcher(L"watcher");
  root->AddChild(&watcher);
  FullScreenFader fader;
  root->AddChild(&fader);
  XmlData xml;
  ASSERT_TRUE(xml.Parse("<c duration='500' endAlpha='128'/>", L""));
  fader.ApplyProperties(&xml, &fader);
  ASSERT_TRUE(xml.Parse("<c type='Fade' cue='watcher'/>", L""));
  fader.CommandFromXml(&xml, &fader);
  EXPECT_EQ(fader.GetCueName(), L"watcher");
  EXPECT_NE(log.find(L"FSF endalpha = 128"), std::wstring::npos);
  // Frame(0) starts the fade at a known time, the first 250 leaves it halfway and the second
  // completes the 500. The short frame after that lets the finished fade clear its modifier and
  // send the cue before the checks.
  Frame(0);
  Frame(250);
  EXPECT_GT(fader.GetAlpha(), 0);
  EXPECT_LT(fader.GetAlpha(), 128);
  EXPECT_EQ(watcher.Count(), 0);
  Frame(250);
  Frame(16);
  EXPECT_EQ(fader.GetAlpha(), 128);
  ASSERT_EQ(watcher.Count(), 1);
  EXPECT_EQ(watcher.senders[0], &fader);
  EXPECT_EQ(fader.GetModifiers().count, 0);
  // A cue that reaches the fader goes on with its type and data.
  fader.Cue(nullptr, 3, 7);
  // The cue sent by hand had no sender, yet the watcher sees the fader as the sender.
  ASSERT_EQ(watcher.Count(), 2);
  EXPECT_EQ(watcher.senders[1], &fader);
  EXPECT_EQ(watcher.types[1], 3);
  EXPECT_EQ(watcher.datas[1], 7);
  // A fade back to 0 makes it clear again; a "Fade" without "cue" keeps it.
  fader.SetEndAlpha(0);
  ASSERT_TRUE(xml.Parse("<c type='Fade'/>", L""));
  fader.CommandFromXml(&xml, &fader);
  // Forty frames of 16 make 640, enough for the fade of 500 and the cue after it.
  for (int i = 0; i < 40; ++i) Frame(16);
  EXPECT_EQ(fader.GetAlpha(), 0);
  // The third cue shows that the target named in the first command is still in use.
  EXPECT_EQ(watcher.Count(), 3);
}

TEST_F(ColorRectTest, FaderCuesWithoutATargetOnlyWriteALine) {
  FullScreenFader fader;
  root->AddChild(&fader);
  const struct {
    const char* command;
    const wchar_t* line;
  } cases[] = {
      {"<c type='Fade'/>", L"FullScreenFader::_cue is empty: "},
      {"<c type='Fade' cue='$this'/>", L"is its own cue target"},
      {"<c type='Fade' cue='nobody'/>", L"FullScreenFader::_cue is empty: "},
  };
  for (const auto& c : cases) {
    log.clear();
    // The case before left the alpha at 128, so without this reset the check below would pass even
    // if no fade ran.
    fader.SetAlpha(0);
    XmlData xml;
    ASSERT_TRUE(xml.Parse(c.command, L""));
    fader.CommandFromXml(&xml, &fader);
    for (int i = 0; i < 40; ++i) Frame(16);
    EXPECT_EQ(fader.GetAlpha(), 128) << c.command;  // the fade happens anyway
    EXPECT_NE(log.find(c.line), std::wstring::npos) << c.command << "\n" << log;
    // A Fade command without a cue keeps the name set earlier, so the name is emptied to keep the
    // cases apart.
    fader.SetCueName(L"");
  }
  // A cue name that names no item in the scene.
  log.clear();
  // Calling Fade directly keeps the unknown name, so the failure comes when the cue is sent and
  // writes another line than the command with the same name does.
  fader.Fade(L"nobody");
  for (int i = 0; i < 40; ++i) Frame(16);
  EXPECT_NE(log.find(L"Cue target not found! " + fader.GetName() + L" is trying to cue nobody"), std::wstring::npos)
      << log;
}

TEST_F(ColorRectTest, CursorFollowsTheMouseInsideItsRangeAndHidesTheHardwareCursor) {
  auto* cursor = new CursorActor();
  for (int id : {54, 11, 1, 0}) EXPECT_TRUE(cursor->IsA(id)) << id;
  EXPECT_FALSE(cursor->IsA(12));
  root->AddChild(cursor);
  EXPECT_EQ(display.cursor, std::vector<bool>{false});
  // Each axis is held between -100 and 900: a mouse at (-500, -500) gives (-100, -100) and one at
  // (950, 950) gives (900, 900).
  const struct {
    om::Point mouse, at;
  } cases[] = {{{400, 300}, {400, 300}}, {{-500, -500}, {-100, -100}}, {{950, 950}, {900, 900}}, {{0, 0}, {0, 0}}};
  for (const auto& c : cases) {
    om::SetMousePosition(c.mouse);
    Frame(16);
    EXPECT_EQ(cursor->GetPosition(), c.at);
  }
  // Detaching does not delete the actor; the same object is attached again below, and each change
  // is one more entry in the display's list.
  root->DetachChild(cursor);
  EXPECT_EQ(display.cursor, (std::vector<bool>{false, true}));
  root->AddChild(cursor);
  delete cursor;  // attached: it shows the hardware cursor again
  EXPECT_EQ(display.cursor, (std::vector<bool>{false, true, false, true}));
  // The destructor must also take the actor out of its parent, or the root would keep a pointer to
  // freed memory.
  EXPECT_EQ(root->GetChildren().count, 0);
}

}  // namespace

// Starting a level: the level file read, the screen picture on the level's
// screen actor at (112, 0) behind everything, and the wave state reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/board/Level.h"
#include "game/core/board/LevelObj.h"
#include "platform/image/Image.h"
#include "platform/system/Files.h"
#include "scene/core/Actor.h"
#include "tests/game/core/board/LevelFixtures.h"
#include "tests/support/ResourceManagerFixture.h"

namespace {

// Runs Level::Start on real files in the fixture's work folder. The screen PNG, the level file and
// the level XML are written first and the templates read next, because the objects of a level are
// built from them. A good start is checked on both the screen actor and the wave state, then a
// start with a missing file must leave both as they were.
class LevelStartTest : public testsupport::ResourceManagerFixture {};

TEST_F(LevelStartTest, ScreenPictureAndWaveState) {
  plat::Image picture;
  picture.width = 688;
  picture.height = 536;
  picture.pixels.assign(size_t{688} * 536, 0xFF336633u);
  std::vector<uint8_t> png;
  ASSERT_TRUE(plat::EncodePng(picture, png));
  ASSERT_TRUE(plat::MakeDirectories(work.File("images/screens")));
  LevelFile file = levelfixtures::Example();
  file.screenImage = L"l1.png";
  ASSERT_TRUE(work.Write("images/screens/l1.png", std::string(png.begin(), png.end())));
  ASSERT_TRUE(work.Write("level.lvl", levelfixtures::Bytes(file)));

  ASSERT_TRUE(plat::MakeDirectories(work.File("xml")));
  ASSERT_TRUE(work.Write("xml/level01.XML", levelfixtures::LevelXmlText()));
  Level level;
  ASSERT_TRUE(level.ReadTemplates(levelfixtures::kTemplates));
  // Neither value is what a start leaves behind, so the 1 and 0 checked below can come only from
  // the reset.
  level.currentWave = 4;
  level.nextEnemy = 17;
  Actor screen;
  ASSERT_TRUE(level.Start(L"level.lvl", &screen, -1000));
  ASSERT_NE(screen.GetAnimRes(), nullptr);
  EXPECT_EQ(screen.GetPosition(), om::Point(112, 0));
  EXPECT_EQ(screen.GetPriority(), -1000);
  EXPECT_EQ(level.currentWave, 1);
  EXPECT_EQ(level.nextEnemy, 0);

  // A level that is refused changes nothing.
  level.currentWave = 3;
  // The priority passed here, 5, differs from the -1000 already set, so an actor touched before
  // the file is found would show.
  EXPECT_FALSE(level.Start(L"missing.lvl", &screen, 5));
  EXPECT_EQ(level.currentWave, 3);
  EXPECT_EQ(screen.GetPriority(), -1000);
}

}  // namespace

// The play-field pictures the content tool draws match their levels: every
// place along a path is path-coloured, and the lawn the grid leaves free for
// defenses shows no path.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/core/board/Level.h"
#include "platform/image/Image.h"
#include "platform/system/Files.h"
#include "tools/lvltool/LevelDescription.h"

namespace {

bool Sandy(uint32_t argb) {
  const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF;
  return r > g;
}

TEST(LevelScreensTest, PicturesFollowThePaths) {
  int levels = 0;
  for (const auto& entry : std::filesystem::directory_iterator(LEVEL_SOURCE_DIR)) {
    if (entry.path().extension() != ".json") continue;
    ++levels;
    SCOPED_TRACE(entry.path().string());
    const LevelFile file = lvltool::ReadDescription(entry.path().string());
    const std::string screen(file.screenImage.begin(), file.screenImage.end());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile(std::string(LEVEL_CONTENT_DIR) + "/images/screens/" + screen, bytes));
    plat::Image picture;
    ASSERT_TRUE(plat::DecodeImage(bytes.data(), bytes.size(), picture));
    ASSERT_EQ(picture.width, Level::kFieldWidth);
    ASSERT_EQ(picture.height, Level::kFieldHeight);
    auto pixel = [&](int x, int y) { return picture.pixels[static_cast<size_t>(y) * picture.width + x]; };

    auto level = std::make_unique<Level>();
    level->Commit(file);
    for (int32_t p = 0; p < level->pathCount; ++p) {
      const Path& path = level->paths[p];
      for (float s = 0; s <= path.Length(); s += 5.0f) {
        float at[2];
        path.PointAt(at, path.LengthToParam(s));
        const int x = static_cast<int>(at[0]) - Level::kFieldLeft, y = static_cast<int>(at[1]);
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
        EXPECT_TRUE(Sandy(pixel(x, y))) << "path " << p << " at " << x << "," << y;
      }
    }
    // Where a defense may stand: the grid allows it and it lies inside the
    // field's margin of 24 pixels (the shrubs of the border stand outside).
    int free = 0, sandy = 0;
    for (int y = 24; y < Level::kFieldHeight - 24; y += 7) {
      for (int x = 24; x < Level::kFieldWidth - 24; x += 7) {
        if (file.grid[static_cast<size_t>(y) * Level::kFieldWidth + x] == 0) continue;
        ++free;
        if (Sandy(pixel(x, y))) ++sandy;
      }
    }
    ASSERT_GT(free, 0);
    EXPECT_LT(sandy * 50, free);  // under 2 % (a flower's heart here and there)
  }
  EXPECT_GT(levels, 0);
}

}  // namespace

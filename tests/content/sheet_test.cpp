// The sheet helper: where each cel of a sheet lies, which way each row faces,
// and that each drawing routine draws inside its own cel.
#include <gtest/gtest.h>

#include <cmath>

#include "content/tools/kit/Sheet.h"

namespace {

struct LayoutCase {
  const char* name;
  content::SheetLayout layout;
  int cel, row;
  content::CelRect rect;
  int width, height;
};

class SheetLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SheetLayoutTest, CelsLieAcrossAndRowsDown) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(c.layout.Cel(c.cel, c.row), c.rect);
  EXPECT_EQ(c.layout.Width(), c.width);
  EXPECT_EQ(c.layout.Height(), c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SheetLayoutTest,
    ::testing::Values(LayoutCase{"single", {56, 56, 1, 1}, 0, 0, {0, 0, 56, 56}, 56, 56},
                      LayoutCase{"strip_last", {64, 64, 4, 1}, 3, 0, {192, 0, 64, 64}, 256, 64},
                      LayoutCase{"walk_first_of_row2", {56, 48, 8, 16}, 0, 2, {0, 96, 56, 48}, 448, 768},
                      LayoutCase{"walk_last", {56, 48, 8, 16}, 7, 15, {392, 720, 56, 48}, 448, 768},
                      LayoutCase{"column", {32, 20, 1, 11}, 0, 10, {0, 200, 32, 20}, 32, 220},
                      LayoutCase{"wide_cels", {100, 30, 3, 2}, 2, 1, {200, 30, 100, 30}, 300, 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SheetFacingTest, RowsTurnCounterClockwiseOnTheScreen) {
  // y points down, so counter-clockwise on the screen goes from right to up.
  const double right = 0, up = 3 * M_PI / 2, left = M_PI, down = M_PI / 2;
  EXPECT_NEAR(content::FacingAngle(0, 4), right, 1e-9);
  EXPECT_NEAR(content::FacingAngle(1, 4), up, 1e-9);
  EXPECT_NEAR(content::FacingAngle(2, 4), left, 1e-9);
  EXPECT_NEAR(content::FacingAngle(3, 4), down, 1e-9);
  EXPECT_NEAR(content::FacingAngle(1, 4, down), right, 1e-9);  // from a start direction
  EXPECT_NEAR(content::FacingAngle(0, 0), right, 1e-9);        // no rows reads as one
}

TEST(DrawSheetTest, EachRoutineDrawsOnlyItsOwnCelAroundItsCentre) {
  const content::SheetLayout layout{10, 8, 3, 2};
  content::Picture picture(layout.Width(), layout.Height());
  int calls = 0;
  content::DrawSheet(picture, layout, [&calls, &layout](cairo_t* cr, const content::CelInfo& cel) {
    ++calls;
    EXPECT_DOUBLE_EQ(cel.phase, cel.cel / 3.0);
    EXPECT_DOUBLE_EQ(cel.facing, content::FacingAngle(cel.row, layout.rows));
    // Paints far past the cel: the clip keeps it inside.
    cairo_set_source_rgb(cr, (cel.cel + 1) / 4.0, (cel.row + 1) / 4.0, 0);
    cairo_paint(cr);
    // A white dot at the origin marks the centre.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_fill(cr);
  });
  EXPECT_EQ(calls, 6);
  for (int row = 0; row < 2; ++row) {
    for (int cel = 0; cel < 3; ++cel) {
      const content::CelRect r = layout.Cel(cel, row);
      const uint32_t expect = 0xFF000000u | (static_cast<uint32_t>(std::lround((cel + 1) / 4.0 * 255)) << 16) |
                              (static_cast<uint32_t>(std::lround((row + 1) / 4.0 * 255)) << 8);
      EXPECT_EQ(picture.PixelAt(r.x, r.y), expect) << cel << "," << row;
      EXPECT_EQ(picture.PixelAt(r.x + r.width - 1, r.y + r.height - 1), expect) << cel << "," << row;
      EXPECT_EQ(picture.PixelAt(r.x + r.width / 2, r.y + r.height / 2), 0xFFFFFFFFu) << cel << "," << row;
    }
  }
}

}  // namespace

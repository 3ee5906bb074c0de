/*
 * Paints a level in layers onto one in-memory image and saves it as PNG. WritePicture puts down
 * the background, then the grid tints, the paths and last the junction marks, so each layer covers
 * the ones before it. Grid and paths come straight from the file's records, while junctions need a
 * Level filled from the same file to turn arc lengths into points. The helpers share the one cairo
 * context and each leaves its current path empty, so the next shape starts fresh.
 */
#include "tools/lvltool/LevelPicture.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "game/core/board/Level.h"

namespace lvltool {

namespace {

// Drops the owner's reference on every way out. Cairo counts references, so a surface still set as
// a context's source outlives its owner here.
struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

constexpr int kWidth = Level::kFieldWidth;
constexpr int kHeight = Level::kFieldHeight;

// The grid as a premultiplied ARGB overlay.
Surface GridOverlay(const LevelFile& file) {
  Surface overlay(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight));
  // Cairo requires a flush before its pixels are touched directly, and the mark_dirty below before
  // it draws from them again.
  cairo_surface_flush(overlay.get());
  unsigned char* data = cairo_image_surface_get_data(overlay.get());
  const int stride = cairo_image_surface_get_stride(overlay.get());
  for (int y = 0; y < kHeight; ++y) {
    // Rows are stride bytes apart, so the offset is taken in bytes before the cast to 32-bit
    // pixels.
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t g = file.grid[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
      // Alpha 0x60 (about 38 %), premultiplied colour.
      static const uint32_t kTint[4] = {0x60600000u, 0x60000060u, 0x60006000u, 0x00000000u};
      // The mask keeps the index inside the four tints: a grid byte of 1 gives blue, and 7 would
      // count as 3, untinted.
      row[x] = kTint[g & 3];
    }
  }
  cairo_surface_mark_dirty(overlay.get());
  return overlay;
}

// Draws the text with its baseline starting at (x, y). The outline is stroked 3 wide in black,
// then filled white over the stroke's inner half, which leaves a rim of about 1.5 pixels that
// stays readable on any background.
void Label(cairo_t* cr, double x, double y, const std::string& text) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 12);
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, text.c_str());
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

void DrawPath(cairo_t* cr, const LevelFile::PathRecord& path, int index) {
  // The front() and back() calls below need at least one point.
  if (path.points.empty()) return;
  // White: everyone; orange: crawlers only; cyan: fliers only; grey: no one.
  const uint8_t flags = path.flags & 3;
  const double colours[4][3] = {{0.5, 0.5, 0.5}, {1.0, 0.6, 0.1}, {0.2, 0.9, 1.0}, {1.0, 1.0, 1.0}};
  const double* c = colours[flags];
  const auto& pts = path.points;
  cairo_move_to(cr, pts[0].x, pts[0].y);
  // Neighbouring curves share an end point: 7 points give k = 0 and 1, two curves. Points left
  // over after the last full curve get a marker but no line.
  for (size_t k = 0; 3 * k + 3 < pts.size(); ++k)
    cairo_curve_to(cr, pts[3 * k + 1].x, pts[3 * k + 1].y, pts[3 * k + 2].x, pts[3 * k + 2].y, pts[3 * k + 3].x,
                   pts[3 * k + 3].y);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_set_line_width(cr, 5);
  // The path is kept for the narrower coloured stroke, which leaves a dark edge of 1.25 pixels on
  // either side.
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, c[0], c[1], c[2]);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);

  // Control points: the segment ends as squares, the handles as dots.
  cairo_set_line_width(cr, 1);
  for (size_t i = 0; i < pts.size(); ++i) {
    if (i % 3 == 0) cairo_rectangle(cr, pts[i].x - 2.5, pts[i].y - 2.5, 5, 5);
    else cairo_arc(cr, pts[i].x, pts[i].y, 2, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, c[0], c[1], c[2]);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke(cr);
  }
  // Start (green) and end (red).
  cairo_arc(cr, pts.front().x, pts.front().y, 6, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.1, 0.8, 0.2);
  cairo_fill(cr);
  cairo_arc(cr, pts.back().x, pts.back().y, 6, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
  cairo_fill(cr);
  Label(cr, pts.front().x + 8, pts.front().y - 8, "P" + std::to_string(index));
}

}  // namespace

bool WritePicture(const LevelFile& file, const std::string& screenPicture, const std::string& out,
                  std::string& error) {
  Surface canvas(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight));
  Context cr(cairo_create(canvas.get()));
  // Painted first, so it also shows wherever the screen picture is transparent or does not reach.
  cairo_set_source_rgb(cr.get(), 0.35, 0.45, 0.3);
  cairo_paint(cr.get());
  if (!screenPicture.empty()) {
    Surface screen(cairo_image_surface_create_from_png(screenPicture.c_str()));
    // Cairo hands back an error surface rather than null when loading fails, so the status
    // decides.
    if (cairo_surface_status(screen.get()) == CAIRO_STATUS_SUCCESS) {
      cairo_set_source_surface(cr.get(), screen.get(), 0, 0);
      cairo_paint(cr.get());
    } else {
      std::fprintf(stderr, "lvltool: %s cannot be read as PNG; drawing on a plain background\n",
                   screenPicture.c_str());
    }
  }
  const Surface overlay = GridOverlay(file);
  cairo_set_source_surface(cr.get(), overlay.get(), 0, 0);
  cairo_paint(cr.get());

  for (size_t p = 0; p < file.paths.size(); ++p) DrawPath(cr.get(), file.paths[p], static_cast<int>(p));

  // Junctions at their places on their paths, measured with the game's tables.
  auto level = std::make_unique<Level>();
  // Must come before the lookups below, which read level->paths and not the file's records.
  level->Commit(file);
  for (size_t j = 0; j < file.junctions.size(); ++j) {
    const Junction& junction = file.junctions[j];
    for (int i = 0; i < junction.optionCount; ++i) {
      const JunctionOption& option = junction.options[i];
      // An option naming a path the file lacks gets no mark: with 3 paths, index 3 is skipped.
      if (option.path >= file.paths.size()) continue;
      const Path& path = level->paths[option.path];
      float at[2];
      // The position is an arc length, so it is turned into a curve parameter first and that into
      // a point.
      path.PointAt(at, path.LengthToParam(option.position));
      // Points from the Level have kFieldLeft in their x; taking it off lines them up with the
      // paths, drawn from the file's own coordinates.
      const double x = at[0] - Level::kFieldLeft;
      const double y = at[1];
      cairo_arc(cr.get(), x, y, 7, 0, 2 * M_PI);
      if (junction.type == Junction::kBranch) cairo_set_source_rgb(cr.get(), 1.0, 0.85, 0.1);
      else cairo_set_source_rgb(cr.get(), 1.0, 0.3, 0.8);
      cairo_fill_preserve(cr.get());
      cairo_set_source_rgb(cr.get(), 0, 0, 0);
      cairo_set_line_width(cr.get(), 1.5);
      cairo_stroke(cr.get());
      // Junction 4 with two options, linked to object 7, labels its second option "J4.1 > obj 7";
      // with a single option the ".1" part is left out.
      std::string text = "J" + std::to_string(j);
      if (junction.optionCount > 1) text += "." + std::to_string(i);
      if (junction.linkCount > 0) text += " > obj " + std::to_string(junction.linkedObject);
      Label(cr.get(), x + 9, y + 4, text);
    }
  }

  cairo_surface_flush(canvas.get());
  const cairo_status_t status = cairo_surface_write_to_png(canvas.get(), out.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    error = out + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace lvltool

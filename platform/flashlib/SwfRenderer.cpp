#include "platform/flashlib/SwfRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace flashlib {

namespace {

// The quadratic box of SWF's gradients, in gradient units.
constexpr double kGradientHalf = 16384.0;

void SetSource(cairo_t* cr, const SwfColor& c) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

cairo_matrix_t ToCairo(const SwfMatrix& m) {
  cairo_matrix_t out;
  cairo_matrix_init(&out, m.a, m.b, m.c, m.d, m.tx, m.ty);
  return out;
}

// One directed piece of an outline.
struct Segment {
  double x0, y0, cx, cy, x1, y1;
  bool curved;
};

void AppendSegment(cairo_t* cr, const Segment& s) {
  if (!s.curved) {
    cairo_line_to(cr, s.x1, s.y1);
    return;
  }
  // The quadratic curve as the cubic cairo draws.
  cairo_curve_to(cr, s.x0 + 2.0 / 3.0 * (s.cx - s.x0), s.y0 + 2.0 / 3.0 * (s.cy - s.y0),
                 s.x1 + 2.0 / 3.0 * (s.cx - s.x1), s.y1 + 2.0 / 3.0 * (s.cy - s.y1), s.x1, s.y1);
}

// Joins the segments end to start into outlines and adds them to the path,
// each one closed. Where several segments start at a point, the first of them
// in order that is still free goes on. Time n log n whatever the shape: the
// segments sorted by start point, and per point a cursor past the used ones.
void AppendContours(cairo_t* cr, const std::vector<Segment>& segments) {
  const size_t n = segments.size();
  std::vector<uint32_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
  const auto startBefore = [&segments](uint32_t a, uint32_t b) {
    const Segment& sa = segments[a];
    const Segment& sb = segments[b];
    if (sa.x0 != sb.x0) return sa.x0 < sb.x0;
    if (sa.y0 != sb.y0) return sa.y0 < sb.y0;
    return a < b;
  };
  std::sort(order.begin(), order.end(), startBefore);
  // cursor[k], for the first place k of the segments starting at one point:
  // the place from which the free ones of them follow.
  std::vector<uint32_t> cursor(n);
  for (size_t k = 0; k < n; ++k) cursor[k] = static_cast<uint32_t>(k);
  std::vector<bool> used(n, false);
  const auto startsAt = [&segments](uint32_t i, double x, double y) {
    return segments[i].x0 == x && segments[i].y0 == y;
  };
  const auto nextFrom = [&](double x, double y) -> size_t {
    const auto it = std::lower_bound(order.begin(), order.end(), std::make_pair(x, y),
                                     [&segments](uint32_t i, const std::pair<double, double>& p) {
                                       return std::make_pair(segments[i].x0, segments[i].y0) < p;
                                     });
    if (it == order.end() || !startsAt(*it, x, y)) return n;
    uint32_t& c = cursor[static_cast<size_t>(it - order.begin())];
    while (c < n && startsAt(order[c], x, y) && used[order[c]]) ++c;
    return c < n && startsAt(order[c], x, y) ? order[c] : n;
  };
  for (size_t first = 0; first < n; ++first) {
    if (used[first]) continue;
    size_t current = first;
    used[current] = true;
    cairo_move_to(cr, segments[current].x0, segments[current].y0);
    for (;;) {
      const Segment& s = segments[current];
      AppendSegment(cr, s);
      if (s.x1 == segments[first].x0 && s.y1 == segments[first].y0) break;
      const size_t next = nextFrom(s.x1, s.y1);
      if (next == n) break;
      used[next] = true;
      current = next;
    }
    cairo_close_path(cr);
  }
}

void AddStops(cairo_pattern_t* pattern, const SwfFillStyle& fill) {
  for (const SwfGradientStop& stop : fill.stops)
    cairo_pattern_add_color_stop_rgba(pattern, stop.ratio / 255.0, stop.color.r / 255.0, stop.color.g / 255.0,
                                      stop.color.b / 255.0, stop.color.a / 255.0);
  cairo_pattern_set_extend(pattern, fill.spread == 1   ? CAIRO_EXTEND_REFLECT
                                    : fill.spread == 2 ? CAIRO_EXTEND_REPEAT
                                                       : CAIRO_EXTEND_PAD);
}

// The pattern matrix maps user space (shape twips) into the pattern's space:
// the inverse of the style's matrix. A style matrix that cannot be inverted
// draws nothing.
bool SetPatternMatrix(cairo_pattern_t* pattern, const SwfMatrix& styleMatrix) {
  cairo_matrix_t m = ToCairo(styleMatrix);
  if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) return false;
  cairo_pattern_set_matrix(pattern, &m);
  return true;
}

// Premultiplied pixel through a colour transform.
uint32_t TransformPixel(uint32_t p, const SwfColorTransform& cx) {
  const unsigned a = p >> 24;
  if (a == 0 && cx.add[3] <= 0) return 0;
  SwfColor c;
  c.a = static_cast<uint8_t>(a);
  if (a) {
    c.r = static_cast<uint8_t>(((p >> 16) & 255) * 255 / a);
    c.g = static_cast<uint8_t>(((p >> 8) & 255) * 255 / a);
    c.b = static_cast<uint8_t>((p & 255) * 255 / a);
  }
  const SwfColor t = cx.Apply(c);
  const auto pre = [&t](uint8_t v) { return static_cast<uint32_t>((v * t.a + 127) / 255); };
  return (static_cast<uint32_t>(t.a) << 24) | (pre(t.r) << 16) | (pre(t.g) << 8) | pre(t.b);
}

}  // namespace

SwfRenderer::~SwfRenderer() {
  ReleaseSurfaces();
  if (_scratch) cairo_surface_destroy(_scratch);
}

int SwfRenderer::StrideFor(int width) { return cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width); }

void SwfRenderer::ReleaseSurfaces() {
  for (cairo_surface_t* s : _bitmapSurfaces)
    if (s) cairo_surface_destroy(s);
  _bitmapSurfaces.clear();
}

void SwfRenderer::Bind(const SwfMovie* movie) {
  ReleaseSurfaces();
  _movie = movie;
  if (_movie) _bitmapSurfaces.assign(_movie->bitmaps.size(), nullptr);
}

cairo_surface_t* SwfRenderer::BitmapSurface(uint16_t id) {
  if (!_movie) return nullptr;
  auto it = _movie->characters.find(id);
  if (it == _movie->characters.end() || it->second.kind != SwfCharacter::kBitmap) return nullptr;
  const size_t index = it->second.index;
  if (!_bitmapSurfaces[index]) {
    const SwfBitmap& b = _movie->bitmaps[index];
    // cairo reads the pixels in place; the movie keeps them.
    _bitmapSurfaces[index] = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(b.pixels.data())), CAIRO_FORMAT_ARGB32, b.width,
        b.height, b.width * 4);
  }
  return _bitmapSurfaces[index];
}

bool SwfRenderer::Render(const SwfDisplayList& list, const SwfColor& background, uint8_t* pixels, int width,
                         int height, int stride) {
  if (!pixels || width <= 0 || height <= 0) return true;
  bool whole = true;
  cairo_surface_t* target = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
  cairo_t* cr = cairo_create(target);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, background.r / 255.0, background.g / 255.0, background.b / 255.0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

  if (_movie) {
    // The whole stage in view, centred, its proportions kept.
    const double scale = std::min(static_cast<double>(width) / _movie->stageWidth,
                                  static_cast<double>(height) / _movie->stageHeight);
    cairo_translate(cr, (width - _movie->stageWidth * scale) / 2.0, (height - _movie->stageHeight * scale) / 2.0);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -_movie->stageX, -_movie->stageY);
    cairo_rectangle(cr, _movie->stageX, _movie->stageY, _movie->stageWidth, _movie->stageHeight);
    cairo_clip(cr);
    size_t objects = 0, edges = 0;
    for (const auto& [depth, object] : list) {
      if (object.clipDepth != 0) continue;  // mask layers are not drawn
      edges += EdgesOf(object.characterId);
      if (++objects > kMaxFrameObjects || edges > kMaxFrameEdges) {
        whole = false;
        break;
      }
      DrawObject(cr, object, width, height);
    }
  }
  cairo_destroy(cr);
  cairo_surface_flush(target);
  cairo_surface_destroy(target);
  return whole;
}

size_t SwfRenderer::EdgesOf(uint16_t characterId) const {
  auto it = _movie->characters.find(characterId);
  if (it == _movie->characters.end() || it->second.kind != SwfCharacter::kShape) return 0;
  return _movie->shapes[it->second.index].edges.size();
}

void SwfRenderer::DrawObject(cairo_t* cr, const SwfDisplayObject& object, int width, int height) {
  // A matrix that flattens the object draws nothing (and would leave cairo in
  // its error state for the rest of the frame).
  cairo_matrix_t check = ToCairo(object.matrix);
  if (cairo_matrix_invert(&check) != CAIRO_STATUS_SUCCESS) return;
  if (object.colorTransform.IsIdentity()) {
    cairo_save(cr);
    const cairo_matrix_t m = ToCairo(object.matrix);
    cairo_transform(cr, &m);
    DrawCharacter(cr, object.characterId);
    cairo_restore(cr);
    return;
  }
  const SwfColorTransform& cx = object.colorTransform;
  if (cx.mult[0] == 256 && cx.mult[1] == 256 && cx.mult[2] == 256 && cx.add[0] == 0 && cx.add[1] == 0 &&
      cx.add[2] == 0 && cx.add[3] == 0) {
    // Only the opacity changes (a fade): the object as a group, painted at
    // that opacity.
    cairo_save(cr);
    const cairo_matrix_t m = ToCairo(object.matrix);
    cairo_transform(cr, &m);
    cairo_push_group(cr);
    DrawCharacter(cr, object.characterId);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, std::clamp(cx.mult[3], 0, 256) / 256.0);
    cairo_restore(cr);
    return;
  }
  // Drawn alone into the scratch buffer, whose pixels then take the colour
  // transform, and laid over the frame.
  if (!_scratch || _scratchWidth != width || _scratchHeight != height) {
    if (_scratch) cairo_surface_destroy(_scratch);
    _scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    _scratchWidth = width;
    _scratchHeight = height;
  }
  cairo_t* scratch = cairo_create(_scratch);
  cairo_set_operator(scratch, CAIRO_OPERATOR_CLEAR);
  cairo_paint(scratch);
  cairo_set_operator(scratch, CAIRO_OPERATOR_OVER);
  cairo_matrix_t stage;
  cairo_get_matrix(cr, &stage);
  cairo_set_matrix(scratch, &stage);
  cairo_rectangle(scratch, _movie->stageX, _movie->stageY, _movie->stageWidth, _movie->stageHeight);
  cairo_clip(scratch);
  const cairo_matrix_t m = ToCairo(object.matrix);
  cairo_transform(scratch, &m);
  DrawCharacter(scratch, object.characterId);
  cairo_destroy(scratch);
  cairo_surface_flush(_scratch);
  uint8_t* data = cairo_image_surface_get_data(_scratch);
  const int stride = cairo_image_surface_get_stride(_scratch);
  if (data) {
    for (int y = 0; y < height; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
      for (int x = 0; x < width; ++x) row[x] = TransformPixel(row[x], object.colorTransform);
    }
  }
  cairo_surface_mark_dirty(_scratch);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, _scratch, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

void SwfRenderer::DrawCharacter(cairo_t* cr, uint16_t characterId) {
  if (!_movie) return;
  auto it = _movie->characters.find(characterId);
  if (it == _movie->characters.end()) return;
  if (it->second.kind == SwfCharacter::kShape) {
    DrawShape(cr, _movie->shapes[it->second.index]);
    return;
  }
  // A bitmap placed on its own: one pixel is 20 twips.
  cairo_surface_t* surface = BitmapSurface(characterId);
  if (!surface) return;
  cairo_scale(cr, 20.0, 20.0);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
}

void SwfRenderer::DrawShape(cairo_t* cr, const SwfShape& shape) {
  // The edges of each style, in drawing order, sorted out in one pass: the
  // cost of a shape grows with its edges plus its styles.
  const auto byStyle = [&shape](size_t styles, auto styleOf) {
    std::vector<uint32_t> first(styles + 2, 0);  // counts, then where each style's run starts
    for (const SwfEdge& e : shape.edges) styleOf(e, [&first, styles](uint32_t style) {
        if (style >= 1 && style <= styles) ++first[style + 1];
      });
    for (size_t k = 1; k < first.size(); ++k) first[k] += first[k - 1];
    std::vector<uint32_t> edges(first.back());
    std::vector<uint32_t> fillAt(first.begin(), first.end() - 1);
    for (size_t i = 0; i < shape.edges.size(); ++i) styleOf(shape.edges[i], [&](uint32_t style) {
        if (style >= 1 && style <= styles) edges[fillAt[style]++] = static_cast<uint32_t>(i);
      });
    return std::make_pair(std::move(first), std::move(edges));
  };
  // Fills: an edge joins the runs of the styles on both its sides (fill1 on
  // the left as drawn, fill0 turned round).
  const auto [fillStart, fillEdges] = byStyle(shape.fills.size(), [](const SwfEdge& e, auto&& add) {
    add(e.fill1);
    if (e.fill0 != e.fill1) add(e.fill0);
  });
  std::vector<Segment> segments;
  for (uint32_t style = 1; style <= shape.fills.size(); ++style) {
    // For the style, the edges that have it on one side, turned so that it
    // lies on the same side of all of them, joined into closed outlines.
    segments.clear();
    for (uint32_t k = fillStart[style]; k < fillStart[style + 1]; ++k) {
      const SwfEdge& e = shape.edges[fillEdges[k]];
      if (e.fill1 == style)
        segments.push_back({double(e.x0), double(e.y0), double(e.cx), double(e.cy), double(e.x1), double(e.y1), e.curved});
      if (e.fill0 == style)
        segments.push_back({double(e.x1), double(e.y1), double(e.cx), double(e.cy), double(e.x0), double(e.y0), e.curved});
    }
    if (segments.empty()) continue;
    const SwfFillStyle& fill = shape.fills[style - 1];
    cairo_pattern_t* pattern = nullptr;
    switch (fill.kind) {
      case SwfFillStyle::kSolid:
        break;
      case SwfFillStyle::kLinearGradient:
        pattern = cairo_pattern_create_linear(-kGradientHalf, 0, kGradientHalf, 0);
        AddStops(pattern, fill);
        break;
      case SwfFillStyle::kRadialGradient:
        pattern = cairo_pattern_create_radial(fill.focal * kGradientHalf, 0, 0, 0, 0, kGradientHalf);
        AddStops(pattern, fill);
        break;
      case SwfFillStyle::kBitmap: {
        cairo_surface_t* surface = BitmapSurface(fill.bitmapId);
        if (!surface) continue;  // a missing bitmap fills nothing
        pattern = cairo_pattern_create_for_surface(surface);
        cairo_pattern_set_extend(pattern, fill.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pattern, fill.smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        break;
      }
    }
    if (pattern && !SetPatternMatrix(pattern, fill.matrix)) {
      cairo_pattern_destroy(pattern);
      continue;
    }
    cairo_new_path(cr);
    AppendContours(cr, segments);
    if (pattern) {
      cairo_set_source(cr, pattern);
      cairo_pattern_destroy(pattern);
    } else {
      SetSource(cr, fill.color);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  }

  // Lines: the edges of each style in drawing order, a connected run as one
  // path, round caps and joins; never thinner than one pixel.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  double pixelX = 1.0, pixelY = 0.0;
  cairo_device_to_user_distance(cr, &pixelX, &pixelY);
  const double onePixel = std::hypot(pixelX, pixelY);
  const auto [lineStart, lineEdges] =
      byStyle(shape.lines.size(), [](const SwfEdge& e, auto&& add) { add(e.line); });
  for (uint32_t style = 1; style <= shape.lines.size(); ++style) {
    bool any = false;
    double lastX = 0, lastY = 0;
    cairo_new_path(cr);
    for (uint32_t k = lineStart[style]; k < lineStart[style + 1]; ++k) {
      const SwfEdge& e = shape.edges[lineEdges[k]];
      if (!any || e.x0 != lastX || e.y0 != lastY) cairo_move_to(cr, e.x0, e.y0);
      AppendSegment(cr, {double(e.x0), double(e.y0), double(e.cx), double(e.cy), double(e.x1), double(e.y1), e.curved});
      lastX = e.x1;
      lastY = e.y1;
      any = true;
    }
    if (!any) continue;
    const SwfLineStyle& line = shape.lines[style - 1];
    SetSource(cr, line.color);
    cairo_set_line_width(cr, std::max<double>(line.width, onePixel));
    cairo_stroke(cr);
  }
}

}  // namespace flashlib

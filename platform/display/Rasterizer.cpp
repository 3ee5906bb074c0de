#include "platform/display/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PLAT_RASTER_EDGES_AVX2 1  // taken when the vector level is 2
#endif
#endif

namespace plat::raster {

namespace {

constexpr int kSubPixelBits = 8;
constexpr int64_t kOne = int64_t{1} << kSubPixelBits;  // one pixel in snapped units
constexpr double kGuard = 1048576.0;                   // vertices farther out are clipped first
constexpr int kChunk = 256;                            // pixels per buffered span piece

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }  // b > 0

// floor(v) for |v| < 2^62, without a library call.
inline int64_t FloorToInt(double v) {
  const int64_t t = static_cast<int64_t>(v);
  return static_cast<double>(t) > v ? t - 1 : t;
}

int64_t Snap(double v) { return FloorToInt(v * static_cast<double>(kOne) + 0.5); }

// A double in texel units to 16.16 fixed point, kept in a safe range.
int64_t ToFixed(double v) {
  constexpr double kLimit = 1099511627776.0;  // 2^40
  v = v * 65536.0;
  if (!(v > -kLimit)) v = -kLimit;
  if (v > kLimit) v = kLimit;
  return FloorToInt(v);
}
int64_t ToFixedStep(double v) {
  constexpr double kLimit = 1099511627776.0;
  v = v * 65536.0;
  if (!(v > -kLimit)) v = -kLimit;
  if (v > kLimit) v = kLimit;
  // llround without the library call: halves away from zero (v - t is exact).
  int64_t t = static_cast<int64_t>(v);
  const double f = v - static_cast<double>(t);
  if (f >= 0.5) {
    ++t;
  } else if (f <= -0.5) {
    --t;
  }
  return t;
}

int AddressIndex(int64_t i, int size, bool wrap) {
  if (wrap) {
    const int64_t m = i % size;
    return static_cast<int>(m < 0 ? m + size : m);
  }
  return static_cast<int>(i < 0 ? 0 : (i >= size ? size - 1 : i));
}

uint32_t Op(uint32_t op, uint32_t x, uint32_t y) {
  switch (op) {
    case GFXTOP_SELECTARG1: return x;
    case GFXTOP_SELECTARG2: return y;
    case GFXTOP_ADD: return std::min<uint32_t>(255, x + y);
    default: return Mul255(x, y);  // modulate (the device reports other operations)
  }
}

bool UsesTexture(const StageSetup& s) {
  if (s.colorOp == GFXTOP_DISABLE) return false;
  auto tex = [](uint32_t arg) { return (arg & GFXTA_SELECTMASK) == GFXTA_TEXTURE; };
  if (tex(s.colorArg1) || tex(s.colorArg2)) return true;
  return s.alphaOp != GFXTOP_DISABLE && (tex(s.alphaArg1) || tex(s.alphaArg2));
}

bool IsPlain(uint32_t arg, uint32_t what) { return arg == what; }
bool IsDiffuseAtStage0(uint32_t arg) { return arg == GFXTA_DIFFUSE || arg == GFXTA_CURRENT; }

// What stage 0 makes of one part (colour or alpha): the texel, the diffuse
// colour, their product, or something only the general combiner does.
enum class Part { Texture, Diffuse, Product, Other };

Part ClassifyPart(uint32_t op, uint32_t arg1, uint32_t arg2) {
  switch (op) {
    case GFXTOP_DISABLE: return Part::Diffuse;
    case GFXTOP_SELECTARG1:
    case GFXTOP_SELECTARG2: {
      const uint32_t arg = op == GFXTOP_SELECTARG1 ? arg1 : arg2;
      if (IsPlain(arg, GFXTA_TEXTURE)) return Part::Texture;
      if (IsDiffuseAtStage0(arg)) return Part::Diffuse;
      return Part::Other;
    }
    case GFXTOP_MODULATE:
      if ((IsPlain(arg1, GFXTA_TEXTURE) && IsDiffuseAtStage0(arg2)) ||
          (IsPlain(arg2, GFXTA_TEXTURE) && IsDiffuseAtStage0(arg1)))
        return Part::Product;
      return Part::Other;
    default: return Part::Other;
  }
}

}  // namespace

uint32_t CombineStages(const StageSetup* stages, uint32_t texel0, uint32_t texel1,
                       uint32_t diffuse, uint32_t textureFactor) {
  uint32_t current = diffuse;
  for (uint32_t s = 0; s < GFX_ACTIVE_TEXTURE_STAGES; ++s) {
    const StageSetup& st = stages[s];
    if (st.colorOp == GFXTOP_DISABLE) break;
    const uint32_t texel = s == 0 ? texel0 : texel1;
    auto arg = [&](uint32_t a) {
      uint32_t v;
      switch (a & GFXTA_SELECTMASK) {
        case GFXTA_DIFFUSE: v = diffuse; break;
        case GFXTA_TEXTURE: v = texel; break;
        case GFXTA_TFACTOR: v = textureFactor; break;
        default: v = current; break;
      }
      if (a & GFXTA_ALPHAREPLICATE) v = (v >> 24) * 0x01010101u;
      if (a & GFXTA_COMPLEMENT) v = ~v;
      return v;
    };
    const uint32_t c1 = arg(st.colorArg1), c2 = arg(st.colorArg2);
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
      out |= Op(st.colorOp, (c1 >> shift) & 255, (c2 >> shift) & 255) << shift;
    uint32_t alpha = current >> 24;
    if (st.alphaOp != GFXTOP_DISABLE)
      alpha = Op(st.alphaOp, arg(st.alphaArg1) >> 24, arg(st.alphaArg2) >> 24);
    current = out | (alpha << 24);
  }
  return current;
}

// How the pixels of the current draw are coloured.
struct Rasterizer::Program {
  enum Kind { TexMod, Constant, General } kind = General;
  SourceMod mod;            // TexMod: texel x modulate + add
  uint32_t constant = 0;    // Constant: the finished source colour
  bool constantDiffuse = true;
  uint32_t diffuse = 0;     // when constant
  bool sample[GFX_ACTIVE_TEXTURE_STAGES] = {};  // General: the stage reads its texture
  uint32_t constantBuffer[kChunk];
};

struct Rasterizer::Fixed {
  int64_t x, y;       // snapped, in 1/256 pixel
  double px, py;      // the same in pixels
  double u, v;
  uint32_t color;
};

// Attribute planes of one triangle: f(x, y) = f0 + a (x - x0) + b (y - y0).
// Left unset until MakePlane fills it: a triangle's set-up is on every
// draw's path, and zeroing planes it never reads costs more than the rest.
struct Plane {
  double x0, y0, f0, a, b;
  double At(double x, double y) const { return f0 + a * (x - x0) + b * (y - y0); }
};

struct Rasterizer::Planes {
  Plane u, v;
  bool colorPlanes = false;
  Plane color[4];  // b, g, r, a
  uint32_t color0 = 0;
  bool linear[GFX_ACTIVE_TEXTURE_STAGES] = {};
  int64_t du[GFX_ACTIVE_TEXTURE_STAGES] = {}, dv[GFX_ACTIVE_TEXTURE_STAGES] = {};  // texel steps along x
};

// A triangle set up for drawing: its planes, its rows [top, bottom] within
// [left, right], and each edge's bound on x, floor(k / d) with k growing by
// dx one pixel per row, walked from row to row as quotient and remainder (no
// division).
struct Rasterizer::TriangleRows {
  struct EdgeWalk {
    int kind;  // 0: horizontal (k >= 0 or nothing), -1: bounds x from the left, 1: from the right
    int64_t k, step;  // horizontal edges
    int64_t q, r, d, qs, rs;
  };
  Planes planes;
  int64_t left = 0, right = 0, top = 0, bottom = 0;
  EdgeWalk walks[3];
  // The span of the next row (rows come in order from top): false when empty.
  bool Row(int64_t& x0, int64_t& x1);
  // The spans Row gives, for every row of [from, from + count) at once
  // (the triangle's rows lie inside it): x0[i] > x1[i] where row from + i is
  // empty or outside the triangle.
  void Spans(int64_t from, int64_t count, int64_t* x0, int64_t* x1) const;
  template <int kMiddle>
  static void WalkSpans(const EdgeWalk& l, const EdgeWalk& m, const EdgeWalk& r, int64_t left, int64_t right,
                        int64_t n, int64_t* x0, int64_t* x1);
};

namespace {

Plane MakePlane(double x0, double y0, double f0, double x1, double y1, double f1, double x2,
                double y2, double f2) {
  Plane p{};
  p.x0 = x0;
  p.y0 = y0;
  p.f0 = f0;
  const double det = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
  if (det != 0.0) {
    p.a = ((f1 - f0) * (y2 - y0) - (f2 - f0) * (y1 - y0)) / det;
    p.b = ((f2 - f0) * (x1 - x0) - (f1 - f0) * (x2 - x0)) / det;
  }
  return p;
}

bool ChooseLinear(const StageTexture& t, double dudx, double dvdx, double dudy, double dvdy) {
  const double w = t.source.width, h = t.source.height;
  const double rx = dudx * w * dudx * w + dvdx * h * dvdx * h;
  const double ry = dudy * w * dudy * w + dvdy * h * dvdy * h;
  const uint32_t filter = std::max(rx, ry) > 1.0 ? t.minFilter : t.magFilter;
  return filter == GFXTEXF_LINEAR;
}

}  // namespace

Rasterizer::Rasterizer() : _program(std::make_unique<Program>()) {}
Rasterizer::~Rasterizer() = default;

void Rasterizer::Prepare(const DrawSetup& setup, const RasterVertex* v, int count) {
  _setup = &setup;
  _tintedReady = nullptr;
  Program& p = *_program;
  p.constantDiffuse = true;
  p.diffuse = count > 0 ? v[0].color : 0xFFFFFFFFu;
  for (int i = 1; i < count; ++i) {
    if (v[i].color != p.diffuse) {
      p.constantDiffuse = false;
      break;
    }
  }
  for (uint32_t s = 0; s < GFX_ACTIVE_TEXTURE_STAGES; ++s)
    p.sample[s] = UsesTexture(setup.stages[s]) && setup.textures[s].present;
  p.kind = Program::General;
  if (!p.constantDiffuse) return;

  // The common set-ups: stage 0 takes the texel, the diffuse colour or their
  // product; stage 1 is off or adds the texture factor to the colour.
  const StageSetup& s0 = setup.stages[0];
  const StageSetup& s1 = setup.stages[1];
  uint32_t add = 0;
  if (s0.colorOp != GFXTOP_DISABLE && s1.colorOp != GFXTOP_DISABLE) {
    const bool addsFactor =
        s1.colorOp == GFXTOP_ADD &&
        ((s1.colorArg1 == GFXTA_CURRENT && s1.colorArg2 == GFXTA_TFACTOR) ||
         (s1.colorArg1 == GFXTA_TFACTOR && s1.colorArg2 == GFXTA_CURRENT));
    const bool keepsAlpha = s1.alphaOp == GFXTOP_DISABLE ||
                            (s1.alphaOp == GFXTOP_SELECTARG1 && s1.alphaArg1 == GFXTA_CURRENT) ||
                            (s1.alphaOp == GFXTOP_SELECTARG2 && s1.alphaArg2 == GFXTA_CURRENT);
    if (!addsFactor || !keepsAlpha) return;
    add = setup.textureFactor & 0x00FFFFFFu;
  }
  const Part color = s0.colorOp == GFXTOP_DISABLE
                         ? Part::Diffuse
                         : ClassifyPart(s0.colorOp, s0.colorArg1, s0.colorArg2);
  const Part alpha = s0.colorOp == GFXTOP_DISABLE
                         ? Part::Diffuse
                         : ClassifyPart(s0.alphaOp, s0.alphaArg1, s0.alphaArg2);
  if (color == Part::Other || alpha == Part::Other) return;
  const uint32_t d = p.diffuse;
  SourceMod mod;
  mod.modulate = ((alpha == Part::Product ? d : (alpha == Part::Diffuse ? d : 0xFFFFFFFFu)) &
                  0xFF000000u) |
                 ((color == Part::Texture ? 0xFFFFFFFFu : d) & 0x00FFFFFFu);
  mod.add = add;
  const bool colorTex = color != Part::Diffuse, alphaTex = alpha != Part::Diffuse;
  if (!colorTex && !alphaTex) {
    p.kind = Program::Constant;
    p.constant = ApplyMod(0xFFFFFFFFu, mod);
  } else if (colorTex && alphaTex) {
    if (setup.textures[0].present) {
      p.kind = Program::TexMod;
      p.mod = mod;
    } else {
      // A stage without a texture reads white.
      p.kind = Program::Constant;
      p.constant = ApplyMod(0xFFFFFFFFu, mod);
    }
  }
  if (p.kind == Program::Constant) std::fill(std::begin(p.constantBuffer), std::end(p.constantBuffer), p.constant);
}

void Rasterizer::UseTintedCopy() {
  Program& p = *_program;
  const DrawSetup& setup = *_setup;
  const StageTexture& t = setup.textures[0];
  if (p.kind != Program::TexMod || !t.tinted || !setup.fastPaths || t.magFilter != GFXTEXF_POINT ||
      t.minFilter != GFXTEXF_POINT)
    return;
  const uint32_t* copy = t.tinted->Get(t.source, p.mod);
  if (!copy) return;
  _tintedSetup = setup;
  _tintedSetup.textures[0].source.pixels = copy;
  _tintedSetup.textures[0].source.pitch = t.source.width;
  _tintedSetup.textures[0].tinted = nullptr;
  _setup = &_tintedSetup;
  _tintedReady = t.tinted->Ready();
  p.mod = SourceMod();
}

// ---------------------------------------------------------------- primitives
void Rasterizer::DrawTriangleList(const DrawSetup& setup, const RasterVertex* v, int triangles) {
  if (triangles <= 0) return;
  Prepare(setup, v, triangles * 3);
  UseTintedCopy();
  for (int i = 0; i < triangles; ++i) Triangle(v[3 * i], v[3 * i + 1], v[3 * i + 2]);
}

void Rasterizer::DrawTriangleStrip(const DrawSetup& setup, const RasterVertex* v, int triangles) {
  if (triangles <= 0) return;
  Prepare(setup, v, triangles + 2);
  UseTintedCopy();
  if (triangles == 2 && setup.fastPaths && AxisQuad(v)) return;
  if (triangles == 2 && setup.fastPaths && _program->kind == Program::TexMod && QuadPair(v)) return;
  for (int i = 0; i < triangles; ++i) {
    if (i & 1) {
      Triangle(v[i + 1], v[i], v[i + 2]);
    } else {
      Triangle(v[i], v[i + 1], v[i + 2]);
    }
  }
}

void Rasterizer::DrawTriangleFan(const DrawSetup& setup, const RasterVertex* v, int triangles) {
  if (triangles <= 0) return;
  Prepare(setup, v, triangles + 2);
  UseTintedCopy();
  for (int i = 0; i < triangles; ++i) Triangle(v[0], v[i + 1], v[i + 2]);
}

bool Rasterizer::QuadPair(const RasterVertex* v) {
  for (int i = 0; i < 4; ++i) {
    if (std::isnan(v[i].x) || std::isnan(v[i].y) || !(std::fabs(v[i].x) <= kGuard && std::fabs(v[i].y) <= kGuard))
      return false;
  }
  // The strip's triangles (0, 1, 2) and (2, 1, 3), as Triangle takes them.
  const Fixed first[3] = {Fix(v[0]), Fix(v[1]), Fix(v[2])};
  const Fixed second[3] = {first[2], first[1], Fix(v[3])};
  FixedPair(first, second);
  return true;
}

Rasterizer::Fixed Rasterizer::Fix(const RasterVertex& r) {
  Fixed f;
  f.x = Snap(r.x);
  f.y = Snap(r.y);
  f.px = static_cast<double>(f.x) / kOne;
  f.py = static_cast<double>(f.y) / kOne;
  f.u = r.u;
  f.v = r.v;
  f.color = r.color;
  return f;
}

void Rasterizer::Triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  for (const RasterVertex* p : {&a, &b, &c}) {
    if (std::isnan(p->x) || std::isnan(p->y)) return;
  }
  for (const RasterVertex* p : {&a, &b, &c}) {
    if (!(std::fabs(p->x) <= kGuard && std::fabs(p->y) <= kGuard)) {
      ClippedTriangle(a, b, c);
      return;
    }
  }
  FixedTriangle(Fix(a), Fix(b), Fix(c));
}

// Clips a triangle with far-away corners to the guard square, then draws the
// pieces. Colours are interpolated per channel and rounded.
void Rasterizer::ClippedTriangle(const RasterVertex& a, const RasterVertex& b,
                                 const RasterVertex& c) {
  struct V {
    double x, y, u, v, ch[4];
  };
  auto from = [](const RasterVertex& r) {
    V o{r.x, r.y, r.u, r.v, {}};
    for (int i = 0; i < 4; ++i) o.ch[i] = (r.color >> (8 * i)) & 255;
    return o;
  };
  std::vector<V> poly = {from(a), from(b), from(c)};
  for (int plane = 0; plane < 4 && !poly.empty(); ++plane) {
    auto dist = [plane](const V& p) {
      switch (plane) {
        case 0: return p.x + kGuard;
        case 1: return kGuard - p.x;
        case 2: return p.y + kGuard;
        default: return kGuard - p.y;
      }
    };
    std::vector<V> out;
    for (size_t i = 0; i < poly.size(); ++i) {
      const V& p = poly[i];
      const V& q = poly[(i + 1) % poly.size()];
      const double dp = dist(p), dq = dist(q);
      if (dp >= 0) out.push_back(p);
      if ((dp >= 0) != (dq >= 0)) {
        const double t = dp / (dp - dq);
        V m;
        m.x = p.x + (q.x - p.x) * t;
        m.y = p.y + (q.y - p.y) * t;
        m.u = p.u + (q.u - p.u) * t;
        m.v = p.v + (q.v - p.v) * t;
        for (int k = 0; k < 4; ++k) m.ch[k] = p.ch[k] + (q.ch[k] - p.ch[k]) * t;
        out.push_back(m);
      }
    }
    poly.swap(out);
  }
  if (poly.size() < 3) return;
  // A corner at infinity clips to points that are not numbers (infinity
  // minus infinity): nothing of such a triangle can be drawn, and its colours
  // must not be converted.
  for (const V& p : poly)
    if (std::isnan(p.x) || std::isnan(p.y)) return;
  auto to = [](const V& p) {
    RasterVertex r;
    r.x = std::clamp(p.x, -kGuard, kGuard);
    r.y = std::clamp(p.y, -kGuard, kGuard);
    r.u = p.u;
    r.v = p.v;
    r.color = 0;
    for (int k = 0; k < 4; ++k)
      r.color |= static_cast<uint32_t>(std::clamp(std::floor(p.ch[k] + 0.5), 0.0, 255.0)) << (8 * k);
    return r;
  };
  const RasterVertex first = to(poly[0]);
  for (size_t i = 1; i + 1 < poly.size(); ++i) Triangle(first, to(poly[i]), to(poly[i + 1]));
}

bool Rasterizer::SetUpTriangle(const Fixed& a0, const Fixed& b0, const Fixed& c0, TriangleRows& t) {
  const DrawSetup& s = *_setup;
  const int64_t area = (b0.x - a0.x) * (c0.y - a0.y) - (c0.x - a0.x) * (b0.y - a0.y);
  if (area == 0) return false;
  // With y growing downwards a positive area is a clockwise triangle.
  if (s.cullMode == GFXCULL_CW && area > 0) return false;
  if (s.cullMode == GFXCULL_CCW && area < 0) return false;
  const Fixed& a = a0;
  const Fixed& b = area > 0 ? b0 : c0;
  const Fixed& c = area > 0 ? c0 : b0;
  ++_stats.triangles;

  const int64_t minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
  const int64_t minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
  const int64_t left = t.left = std::max<int64_t>(CeilDiv(minX, kOne), s.clipLeft);
  const int64_t right = t.right = std::min<int64_t>(FloorDiv(maxX, kOne), s.clipRight - 1);
  const int64_t top = t.top = std::max<int64_t>(CeilDiv(minY, kOne), s.clipTop);
  const int64_t bottom = t.bottom = std::min<int64_t>(FloorDiv(maxY, kOne), s.clipBottom - 1);
  if (left > right || top > bottom) return false;

  struct Edge {
    int64_t ax, ay, dx, dy, bias;
  };
  auto edge = [](const Fixed& p, const Fixed& q) {
    Edge e{p.x, p.y, q.x - p.x, q.y - p.y, 0};
    const bool topEdge = e.dy == 0 && e.dx > 0;
    const bool leftEdge = e.dy < 0;
    e.bias = (topEdge || leftEdge) ? 0 : 1;
    return e;
  };
  const Edge edges[3] = {edge(a, b), edge(b, c), edge(c, a)};

  Planes& planes = t.planes;
  planes.u = MakePlane(a.px, a.py, a.u, b.px, b.py, b.u, c.px, c.py, c.u);
  planes.v = MakePlane(a.px, a.py, a.v, b.px, b.py, b.v, c.px, c.py, c.v);
  planes.color0 = a.color;
  planes.colorPlanes = !_program->constantDiffuse && !(a.color == b.color && a.color == c.color);
  if (planes.colorPlanes) {
    for (int k = 0; k < 4; ++k) {
      auto ch = [k](uint32_t col) { return static_cast<double>((col >> (8 * k)) & 255); };
      planes.color[k] = MakePlane(a.px, a.py, ch(a.color), b.px, b.py, ch(b.color), c.px, c.py,
                                  ch(c.color));
    }
  }
  for (uint32_t st = 0; st < GFX_ACTIVE_TEXTURE_STAGES; ++st) {
    if (!s.textures[st].present) continue;
    planes.linear[st] = ChooseLinear(s.textures[st], planes.u.a, planes.v.a, planes.u.b, planes.v.b);
    planes.du[st] = ToFixedStep(planes.u.a * s.textures[st].source.width);
    planes.dv[st] = ToFixedStep(planes.v.a * s.textures[st].source.height);
  }

  for (int i = 0; i < 3; ++i) {
    const Edge& e = edges[i];
    TriangleRows::EdgeWalk& w = t.walks[i];
    const int64_t k = e.dx * (top * kOne - e.ay) + e.dy * e.ax - e.bias;
    w.k = k;
    w.step = e.dx * kOne;
    if (e.dy == 0) {
      w.kind = 0;
      continue;
    }
    // Left bound: x >= ceil(-k / (-dy one)) = -floor(k / (-dy one)); right
    // bound: x <= floor(k / (dy one)).
    w.kind = e.dy < 0 ? -1 : 1;
    w.d = (e.dy < 0 ? -e.dy : e.dy) * kOne;
    w.q = FloorDiv(k, w.d);
    w.r = k - w.q * w.d;
    w.qs = FloorDiv(w.step, w.d);
    w.rs = w.step - w.qs * w.d;
  }
  return true;
}

__attribute__((always_inline)) inline bool Rasterizer::TriangleRows::Row(int64_t& x0, int64_t& x1) {
  x0 = left;
  x1 = right;
  for (TriangleRows::EdgeWalk& w : walks) {
    if (w.kind == 0) {
      if (w.k < 0) x0 = right + 1;
      w.k += w.step;
      continue;
    }
    if (w.kind < 0) {
      x0 = std::max(x0, -w.q);
    } else {
      x1 = std::min(x1, w.q);
    }
    w.q += w.qs;
    w.r += w.rs;
    if (w.r >= w.d) {
      w.r -= w.d;
      ++w.q;
    }
  }
  return x0 <= x1;
}

// The edges of Row walked over all rows at once: l bounds x from the left,
// r from the right, m (kMiddle its kind) either way or is horizontal. The
// three walks are independent, so a row's work overlaps.
template <int kMiddle>
void Rasterizer::TriangleRows::WalkSpans(const EdgeWalk& l, const EdgeWalk& m, const EdgeWalk& r, int64_t left,
                                         int64_t right, int64_t n, int64_t* x0, int64_t* x1) {
  // Held in locals: the stores below could alias the walks.
  struct Walk {
    int64_t q, r, qs, rs, d;
    void Advance() {
      q += qs;
      r += rs;
      const int64_t carry = r >= d;
      q += carry;
      r -= d & -carry;
    }
  };
  Walk lw{l.q, l.r, l.qs, l.rs, l.d}, rw{r.q, r.r, r.qs, r.rs, r.d}, mw{m.q, m.r, m.qs, m.rs, m.d};
  int64_t mk = m.k;
  const int64_t mStep = m.step;
  for (int64_t i = 0; i < n; ++i) {
    int64_t a = std::max(left, -lw.q), b = std::min(right, rw.q);
    if constexpr (kMiddle < 0) a = std::max(a, -mw.q);
    if constexpr (kMiddle > 0) b = std::min(b, mw.q);
    if constexpr (kMiddle == 0) {
      if (mk < 0) a = right + 1;
      mk += mStep;
    }
    x0[i] = a;
    x1[i] = b;
    lw.Advance();
    rw.Advance();
    if constexpr (kMiddle != 0) mw.Advance();
  }
}

#if PLAT_RASTER_EDGES_AVX2
namespace {

// Four edge walks side by side, lanes (left, left, right, right): each row's
// x0 = max(left, -q) and x1 = min(right, q) over its two lanes, then every
// lane steps by (qs, rs) with the carry of Row. Unused lanes never bind.
template <class Walk>
__attribute__((target("avx2"))) void WalkEdgesAvx2(const Walk* const* lane, int64_t left, int64_t right, int64_t n,
                                                   int64_t* x0, int64_t* x1) {
  const Walk &a = *lane[0], &b = *lane[1], &c = *lane[2], &e = *lane[3];
  __m256i vq = _mm256_set_epi64x(e.q, c.q, b.q, a.q), vr = _mm256_set_epi64x(e.r, c.r, b.r, a.r);
  const __m256i vqs = _mm256_set_epi64x(e.qs, c.qs, b.qs, a.qs), vrs = _mm256_set_epi64x(e.rs, c.rs, b.rs, a.rs);
  const __m256i vd = _mm256_set_epi64x(e.d, c.d, b.d, a.d), below = _mm256_sub_epi64(vd, _mm256_set1_epi64x(1));
  for (int64_t i = 0; i < n; ++i) {
    const __m256i other = _mm256_shuffle_epi32(vq, _MM_SHUFFLE(1, 0, 3, 2));
    const __m256i least = _mm256_blendv_epi8(vq, other, _mm256_cmpgt_epi64(vq, other));
    const int64_t l = _mm_cvtsi128_si64(_mm256_castsi256_si128(least));
    const int64_t h = _mm_cvtsi128_si64(_mm256_extracti128_si256(least, 1));
    x0[i] = std::max(left, -l);
    x1[i] = std::min(right, h);
    vq = _mm256_add_epi64(vq, vqs);
    vr = _mm256_add_epi64(vr, vrs);
    const __m256i carry = _mm256_cmpgt_epi64(vr, below);
    vq = _mm256_sub_epi64(vq, carry);
    vr = _mm256_sub_epi64(vr, _mm256_and_si256(vd, carry));
  }
}

}  // namespace
#endif

void Rasterizer::TriangleRows::Spans(int64_t from, int64_t count, int64_t* x0, int64_t* x1) const {
  const int64_t first = top - from, n = bottom - top + 1;
  for (int64_t i = 0; i < first; ++i) x0[i] = 1, x1[i] = 0;
  for (int64_t i = first + n; i < count; ++i) x0[i] = 1, x1[i] = 0;
#if PLAT_RASTER_EDGES_AVX2
  if (GetSimdLevel() >= 2) {
    // Left edges' walks in lanes 0 and 1, right edges' in 2 and 3; a lane
    // without an edge holds a bound that never binds and does not move.
    // Horizontal edges empty the rows where Row finds k < 0.
    static constexpr EdgeWalk kNone{1, 0, 0, int64_t{1} << 60, 0, 1, 0, 0};
    const EdgeWalk* lane[4] = {&kNone, &kNone, &kNone, &kNone};
    int next[2] = {0, 2};
    for (const EdgeWalk& w : walks)
      if (w.kind != 0) lane[next[w.kind > 0]++] = &w;
    x0 += first;
    x1 += first;
    WalkEdgesAvx2(lane, left, right, n, x0, x1);
    for (const EdgeWalk& w : walks) {
      if (w.kind != 0) continue;
      int64_t k = w.k;
      for (int64_t i = 0; i < n; ++i, k += w.step)
        if (k < 0) x0[i] = right + 1;
    }
    return;
  }
#endif
  // A triangle with area has an edge going up (bounding x from the left) and
  // one going down (from the right); the third goes either way or is
  // horizontal.
  int l = -1, r = -1;
  for (int i = 0; i < 3; ++i) {
    if (walks[i].kind < 0 && l < 0) {
      l = i;
    } else if (walks[i].kind > 0 && r < 0) {
      r = i;
    }
  }
  const EdgeWalk& m = walks[3 - l - r];
  x0 += first;
  x1 += first;
  switch (m.kind) {
    case -1: WalkSpans<-1>(walks[l], m, walks[r], left, right, n, x0, x1); break;
    case 1: WalkSpans<1>(walks[l], m, walks[r], left, right, n, x0, x1); break;
    default: WalkSpans<0>(walks[l], m, walks[r], left, right, n, x0, x1); break;
  }
}

void Rasterizer::FixedTriangle(const Fixed& a, const Fixed& b, const Fixed& c) {
  TriangleRows t;
  if (!SetUpTriangle(a, b, c, t)) return;
  int64_t x0 = 0, x1 = 0;
  for (int64_t y = t.top; y <= t.bottom; ++y)
    if (t.Row(x0, x1)) ShadeSpan(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1), t.planes);
}

// The two triangles of a quad row by row: where a row's two spans meet, the
// vector code draws them in one call, each with its own triangle's texel
// coordinates (the pixels are those of the two spans drawn one by one; the
// spans never share a pixel).
void Rasterizer::FixedPair(const Fixed* first, const Fixed* second) {
  TriangleRows t[2];
  const bool ok[2] = {SetUpTriangle(first[0], first[1], first[2], t[0]),
                      SetUpTriangle(second[0], second[1], second[2], t[1])};
  if (!ok[0] || !ok[1] || t[0].planes.linear[0] != t[1].planes.linear[0]) {
    for (int k = 0; k < 2; ++k) {
      if (!ok[k]) continue;
      int64_t x0 = 0, x1 = 0;
      for (int64_t y = t[k].top; y <= t[k].bottom; ++y)
        if (t[k].Row(x0, x1)) ShadeSpan(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1), t[k].planes);
    }
    return;
  }
  const int64_t top = std::min(t[0].top, t[1].top), bottom = std::max(t[0].bottom, t[1].bottom);
  const SpanPairKernel kernel = RowsKernel(t, 2);
  if (kernel) {
    // Every row straight to the kernel chosen once.
    const DrawSetup& s = *_setup;
    const TexelSource& tex = s.textures[0].source;
    const SourceMod& mod = _program->mod;
    // Both triangles' spans of every row first, then the rows' segments,
    // then all of them in one call.
    const int64_t rows = bottom - top + 1;
    if (_rowBounds.size() < static_cast<size_t>(rows) * 4) _rowBounds.resize(static_cast<size_t>(rows) * 4);
    int64_t* bounds = _rowBounds.data();
    t[0].Spans(top, rows, bounds, bounds + rows);
    t[1].Spans(top, rows, bounds + 2 * rows, bounds + 3 * rows);
    const SpanSegment none{0, 0, 0, 0, 0};
    const size_t most = static_cast<size_t>(rows) * 2;
    if (_spanRows.size() < most) _spanRows.resize(most);
    SpanRow* out = _spanRows.data();
    // SpanStart without its range clamp: RowsKernel has shown every start
    // lies well inside it.
    const double w = tex.width, h = tex.height;
    const int64_t half = t[0].planes.linear[0] ? 32768 : 0;
#if defined(__SSE2__)
    // u and v side by side, each with the operations of Plane::At and the
    // scaling above in the same order (the same doubles), then floored as
    // FloorToInt does: the starts are below 2^29 in magnitude.
    struct PackedPlanes {
      __m128d x0, y0, f0, a, b;
    };
    PackedPlanes packed[2];
    for (int k = 0; k < 2; ++k) {
      const Plane &u = t[k].planes.u, &v = t[k].planes.v;
      packed[k] = {_mm_set_pd(v.x0, u.x0), _mm_set_pd(v.y0, u.y0), _mm_set_pd(v.f0, u.f0), _mm_set_pd(v.a, u.a),
                   _mm_set_pd(v.b, u.b)};
    }
    const __m128d size = _mm_set_pd(h, w), fixed = _mm_set1_pd(65536.0);
    auto start = [&](int k, int64_t x, int64_t y, int64_t n) {
      const PackedPlanes& p = packed[k];
      const __m128d px = _mm_set1_pd(static_cast<double>(x)), py = _mm_set1_pd(static_cast<double>(y));
      __m128d f = _mm_add_pd(p.f0, _mm_mul_pd(p.a, _mm_sub_pd(px, p.x0)));
      f = _mm_add_pd(f, _mm_mul_pd(p.b, _mm_sub_pd(py, p.y0)));
      f = _mm_mul_pd(_mm_mul_pd(f, size), fixed);
      __m128i i = _mm_cvttpd_epi32(f);
      const __m128i up = _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmpgt_pd(_mm_cvtepi32_pd(i), f)), _MM_SHUFFLE(3, 3, 2, 0));
      i = _mm_add_epi32(i, up);
      return SpanSegment{_mm_cvtsi128_si32(i) - half, _mm_cvtsi128_si32(_mm_srli_si128(i, 4)) - half,
                         t[k].planes.du[0], t[k].planes.dv[0], static_cast<int>(n)};
    };
#else
    auto start = [&](int k, int64_t x, int64_t y, int64_t n) {
      const Planes& p = t[k].planes;
      const double px = static_cast<double>(x), py = static_cast<double>(y);
      return SpanSegment{FloorToInt(p.u.At(px, py) * w * 65536.0) - half,
                         FloorToInt(p.v.At(px, py) * h * 65536.0) - half, p.du[0], p.dv[0], static_cast<int>(n)};
    };
#endif
    for (int64_t i = 0; i < rows; ++i) {
      const int64_t y = top + i;
      const int64_t x0[2] = {bounds[i], bounds[2 * rows + i]}, x1[2] = {bounds[rows + i], bounds[3 * rows + i]};
      const bool has[2] = {x0[0] <= x1[0], x0[1] <= x1[1]};
      uint32_t* row = s.target + static_cast<size_t>(y) * s.targetPitch;
      const bool both = has[0] && has[1];
      if (!both || x1[0] + 1 == x0[1] || x1[1] + 1 == x0[0]) {
        // One row: the spans side by side or a single one (then l is the
        // triangle that has it). The second segment is worked out either
        // way and kept only when it is there: no branch on the row's shape.
        if (!has[0] && !has[1]) continue;
        const int l = has[0] && (!has[1] || x1[0] + 1 == x0[1]) ? 0 : 1;
        SpanRow& r = *out++;
        r.dst = row + x0[l];
        r.first = start(l, x0[l], y, x1[l] - x0[l] + 1);
        const SpanSegment next = start(1 - l, x0[1 - l], y, x1[1 - l] - x0[1 - l] + 1);
        const int64_t keep = -static_cast<int64_t>(both);
        r.second = SpanSegment{next.u & keep, next.v & keep, next.du & keep, next.dv & keep,
                               next.n & static_cast<int>(keep)};
        continue;
      }
      for (int k = 0; k < 2; ++k) {
        if (!has[k]) continue;
        SpanRow& r = *out++;
        r.dst = row + x0[k];
        r.first = start(k, x0[k], y, x1[k] - x0[k] + 1);
        r.second = none;
      }
    }
    kernel(tex, _spanRows.data(), static_cast<int>(out - _spanRows.data()), mod);
    return;
  }
  for (int64_t y = top; y <= bottom; ++y) {
    int64_t x0[2], x1[2];
    bool has[2];
    for (int k = 0; k < 2; ++k) has[k] = y >= t[k].top && y <= t[k].bottom && t[k].Row(x0[k], x1[k]);
    if (has[0] && has[1] && (x1[0] + 1 == x0[1] || x1[1] + 1 == x0[0])) {
      const int l = x1[0] + 1 == x0[1] ? 0 : 1;
      ShadeSpanPair(static_cast<int>(y), static_cast<int>(x0[l]), static_cast<int>(x1[l]), t[l].planes,
                    static_cast<int>(x1[1 - l]), t[1 - l].planes);
      continue;
    }
    for (int k = 0; k < 2; ++k)
      if (has[k]) ShadeSpan(static_cast<int>(y), static_cast<int>(x0[k]), static_cast<int>(x1[k]), t[k].planes);
  }
}

SpanSegment Rasterizer::SpanStart(const Planes& planes, uint32_t stage, double px, double py) const {
  const StageTexture& t = _setup->textures[stage];
  const double w = t.source.width, h = t.source.height;
  SpanSegment wk{ToFixed(planes.u.At(px, py) * w), ToFixed(planes.v.At(px, py) * h), planes.du[stage],
                 planes.dv[stage], 0};
  if (planes.linear[stage]) {
    wk.u -= 32768;
    wk.v -= 32768;
  }
  return wk;
}

SpanPairKernel Rasterizer::RowsKernel(const TriangleRows* t, int count) const {
  const DrawSetup& s = *_setup;
  if (_program->kind != Program::TexMod || !s.textures[0].present) return nullptr;
  const TexelSource& tex = s.textures[0].source;
  const SpanPairKernel kernel = ChooseSpanPairKernel(tex, t[0].planes.linear[0], _program->mod, s.blend);
  if (!kernel) return nullptr;
  // The planes are affine: over a triangle's rows' box each stays within its
  // value at the box's centre plus |a| and |b| times the half sizes (the
  // rounding of Plane::At is far below the margin). The margin holds the
  // half-texel move, rounding and the rounded steps summed along a row.
  const double w = tex.width, h = tex.height;
  double most = 0;
  int64_t step = 0, widest = 0;
  for (int k = 0; k < count; ++k) {
    const Planes& p = t[k].planes;
    if (p.linear[0] != t[0].planes.linear[0]) return nullptr;
    const double x = 0.5 * static_cast<double>(t[k].left + t[k].right), y = 0.5 * static_cast<double>(t[k].top + t[k].bottom);
    const double hx = 0.5 * static_cast<double>(t[k].right - t[k].left), hy = 0.5 * static_cast<double>(t[k].bottom - t[k].top);
    const double u = (std::fabs(p.u.At(x, y)) + std::fabs(p.u.a) * hx + std::fabs(p.u.b) * hy) * w;
    const double v = (std::fabs(p.v.At(x, y)) + std::fabs(p.v.a) * hx + std::fabs(p.v.b) * hy) * h;
    if (!(u < 8192.0 && v < 8192.0)) return nullptr;  // 2^13 texels: 2^29 in 16.16
    most = std::max({most, u, v});
    step = std::max({step, std::abs(p.du[0]), std::abs(p.dv[0])});
    widest = std::max(widest, t[k].right - t[k].left + 1);
  }
  const int64_t maxCoord = static_cast<int64_t>(most * 65536.0) + 2 * 65536 + widest;
  return SpansFitKernel(tex, maxCoord, step) ? kernel : nullptr;
}

void Rasterizer::ShadeSpanPair(int y, int x0, int x1, const Planes& left, int x2, const Planes& right) {
  const DrawSetup& s = *_setup;
  const Program& p = *_program;
  if (p.kind != Program::TexMod) {
    ShadeSpan(y, x0, x1, left);
    ShadeSpan(y, x1 + 1, x2, right);
    return;
  }
  SpanSegment a = SpanStart(left, 0, x0, y), b = SpanStart(right, 0, x1 + 1, y);
  a.n = x1 - x0 + 1;
  b.n = x2 - x1;
  SampleBlendSpans(s.textures[0].source, left.linear[0], a, b, s.target + static_cast<size_t>(y) * s.targetPitch + x0,
                   p.mod, s.blend);
}

void Rasterizer::ShadeSpan(int y, int x0, int x1, const Planes& planes) {
  const DrawSetup& s = *_setup;
  const Program& p = *_program;
  uint32_t* dst = s.target + static_cast<size_t>(y) * s.targetPitch + x0;
  int n = x1 - x0 + 1;
  const double px = x0, py = y;
  uint32_t buffer0[kChunk], buffer1[kChunk], source[kChunk];

  if (p.kind == Program::Constant) {
    for (int done = 0; done < n; done += kChunk)
      BlendSpan(dst + done, p.constantBuffer, std::min(kChunk, n - done), SourceMod(), s.blend);
    return;
  }

  // Texel coordinates of a stage's texture at the span start, and their steps.
  auto walk = [&](uint32_t stage) { return SpanStart(planes, stage, px, py); };
  auto sample = [&](uint32_t stage, SpanSegment& wk, int count, uint32_t* out) {
    const StageTexture& t = s.textures[stage];
    if (planes.linear[stage]) {
      SampleLinearSpan(t.source, wk.u, wk.v, wk.du, wk.dv, count, out);
    } else {
      SamplePointSpan(t.source, wk.u, wk.v, wk.du, wk.dv, count, out);
    }
    wk.u += wk.du * count;
    wk.v += wk.dv * count;
  };

  if (p.kind == Program::TexMod) {
    const SpanSegment wk = walk(0);
    SampleBlendSpan(s.textures[0].source, planes.linear[0], wk.u, wk.v, wk.du, wk.dv, n, dst, p.mod, s.blend);
    return;
  }

  // The general combiner.
  SpanSegment walks[GFX_ACTIVE_TEXTURE_STAGES];
  for (uint32_t t = 0; t < GFX_ACTIVE_TEXTURE_STAGES; ++t)
    if (p.sample[t]) walks[t] = walk(t);
  for (int done = 0; done < n; done += kChunk) {
    const int count = std::min(kChunk, n - done);
    if (p.sample[0]) sample(0, walks[0], count, buffer0);
    if (p.sample[1]) sample(1, walks[1], count, buffer1);
    for (int i = 0; i < count; ++i) {
      uint32_t diffuse = p.constantDiffuse ? p.diffuse : planes.color0;
      if (planes.colorPlanes) {
        diffuse = 0;
        const double x = px + done + i;
        for (int k = 0; k < 4; ++k) {
          const double c = std::clamp(std::floor(planes.color[k].At(x, py) + 0.5), 0.0, 255.0);
          diffuse |= static_cast<uint32_t>(c) << (8 * k);
        }
      }
      source[i] = CombineStages(s.stages, p.sample[0] ? buffer0[i] : 0xFFFFFFFFu,
                                p.sample[1] ? buffer1[i] : 0xFFFFFFFFu, diffuse, s.textureFactor);
    }
    BlendSpan(dst + done, source, count, SourceMod(), s.blend);
  }
}

// ---------------------------------------------------------------- axis-aligned quads
namespace {

// The pixels an axis-aligned quad covers before clipping, and which of its
// vertices give its edges; false when the four vertices are no such quad.
struct AxisBounds {
  int xi[2], yi[2];             // vertices that give the two x edges and the two y edges
  int64_t xa, xb, ya, yb;       // the edges, snapped
  int64_t left, right, top, bottom;  // covered pixels, inclusive
  bool empty;                   // nothing drawn (no area, or culled)
};

bool FindAxisBounds(const RasterVertex* v, uint32_t cullMode, AxisBounds& b) {
  // A turned quad, at once: the first edge is neither level nor upright.
  // (Coordinates more than two snapped units apart never snap to one value,
  // whatever the rounding of their difference.)
  constexpr double kApart = 3.0 / kOne;
  if (std::fabs(v[0].y - v[1].y) >= kApart && std::fabs(v[0].x - v[1].x) >= kApart) return false;
  for (int i = 0; i < 4; ++i) {
    if (!(std::fabs(v[i].x) <= kGuard && std::fabs(v[i].y) <= kGuard)) return false;
  }
  int64_t fx[4], fy[4];
  for (int i = 0; i < 4; ++i) {
    fx[i] = Snap(v[i].x);
    fy[i] = Snap(v[i].y);
  }
  // Either rows first (top-left, top-right, bottom-left, bottom-right) or
  // columns first; texture u must follow x only and v follow y only.
  int* xi = b.xi;
  int* yi = b.yi;
  if (fy[0] == fy[1] && fy[2] == fy[3] && fx[0] == fx[2] && fx[1] == fx[3] &&
      v[0].u == v[2].u && v[1].u == v[3].u && v[0].v == v[1].v && v[2].v == v[3].v) {
    xi[0] = 0, xi[1] = 1, yi[0] = 0, yi[1] = 2;
  } else if (fx[0] == fx[1] && fx[2] == fx[3] && fy[0] == fy[2] && fy[1] == fy[3] &&
             v[0].u == v[1].u && v[2].u == v[3].u && v[0].v == v[2].v && v[1].v == v[3].v) {
    xi[0] = 0, xi[1] = 2, yi[0] = 0, yi[1] = 1;
  } else {
    return false;
  }
  const int64_t area = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fx[2] - fx[0]) * (fy[1] - fy[0]);
  b.empty = area == 0 || (cullMode == GFXCULL_CW && area > 0) || (cullMode == GFXCULL_CCW && area < 0);
  if (fx[xi[0]] > fx[xi[1]]) std::swap(xi[0], xi[1]);
  if (fy[yi[0]] > fy[yi[1]]) std::swap(yi[0], yi[1]);
  b.xa = fx[xi[0]], b.xb = fx[xi[1]], b.ya = fy[yi[0]], b.yb = fy[yi[1]];
  // CeilDiv by kOne: the arithmetic shift is the floor.
  auto ceilPixel = [](int64_t a) { return -((-a) >> kSubPixelBits); };
  b.left = ceilPixel(b.xa);
  b.right = ceilPixel(b.xb) - 1;
  b.top = ceilPixel(b.ya);
  b.bottom = ceilPixel(b.yb) - 1;
  return true;
}

}  // namespace

bool Rasterizer::StripCoversClip(const DrawSetup& setup, const RasterVertex* v,
                                 const std::function<bool()>& textureOpaque) {
  if (!setup.fastPaths || setup.blend.alphaTest) return false;
  Prepare(setup, v, 4);
  const Program& p = *_program;
  if (p.kind == Program::General) return false;
  if (setup.blend.kind == BlendKind::Alpha) {
    // Alpha 255 everywhere: each pixel becomes the source exactly.
    const bool opaque = p.kind == Program::Constant ? (p.constant >> 24) == 255
                                                    : (p.mod.modulate >> 24) == 255 && textureOpaque();
    if (!opaque) return false;
  } else if (setup.blend.kind != BlendKind::Replace) {
    return false;
  }
  AxisBounds b;
  if (!FindAxisBounds(v, setup.cullMode, b) || b.empty) return false;
  return b.left <= setup.clipLeft && b.right >= setup.clipRight - 1 && b.top <= setup.clipTop &&
         b.bottom >= setup.clipBottom - 1;
}

bool Rasterizer::AxisQuad(const RasterVertex* v) {
  const DrawSetup& s = *_setup;
  const Program& p = *_program;
  if (p.kind == Program::General) return false;
  AxisBounds b;
  if (!FindAxisBounds(v, s.cullMode, b)) return false;
  ++_stats.axisQuads;
  if (b.empty) return true;
  const int* xi = b.xi;
  const int* yi = b.yi;
  const int64_t xa = b.xa, xb = b.xb, ya = b.ya, yb = b.yb;
  const int64_t left = std::max<int64_t>(b.left, s.clipLeft);
  const int64_t right = std::min<int64_t>(b.right, s.clipRight - 1);
  const int64_t top = std::max<int64_t>(b.top, s.clipTop);
  const int64_t bottom = std::min<int64_t>(b.bottom, s.clipBottom - 1);
  if (left > right || top > bottom) return true;
  const int n = static_cast<int>(right - left + 1);

  if (p.kind == Program::Constant) {
    for (int64_t y = top; y <= bottom; ++y) {
      uint32_t* dst = s.target + static_cast<size_t>(y) * s.targetPitch + left;
      for (int done = 0; done < n; done += kChunk)
        BlendSpan(dst + done, p.constantBuffer, std::min(kChunk, n - done), SourceMod(), s.blend);
    }
    return true;
  }

  // Textured: u follows x, v follows y.
  const StageTexture& t = s.textures[0];
  const TexelSource& tex = t.source;
  const double w = tex.width, h = tex.height;
  const double xaD = static_cast<double>(xa) / kOne, yaD = static_cast<double>(ya) / kOne;
  const double ua = v[xi[0]].u, ub = v[xi[1]].u, va = v[yi[0]].v, vb = v[yi[1]].v;
  const double dudx = (ub - ua) / (static_cast<double>(xb - xa) / kOne);
  const double dvdy = (vb - va) / (static_cast<double>(yb - ya) / kOne);
  const bool linear = ChooseLinear(t, dudx, 0.0, 0.0, dvdy);
  const int64_t half = linear ? 32768 : 0;
  const int64_t u0 = ToFixed((ua + (static_cast<double>(left) - xaD) * dudx) * w) - half;
  const int64_t du = ToFixedStep(dudx * w);

  const bool direct = !linear && du == 65536 && (u0 >> 16) >= 0 && (u0 >> 16) + n <= tex.width;
  // Linear: the texel columns [first, last] that the taps read, and the taps
  // counted from the first.
  int first = 0, last = 0;
  if (!direct) {
    if (linear) {
      _taps.resize(static_cast<size_t>(n));
      first = tex.width;
      last = 0;
      for (int i = 0; i < n; ++i) {
        const int64_t u = u0 + du * i;
        _taps[i] = {AddressIndex(u >> 16, tex.width, tex.wrapU),
                    AddressIndex((u >> 16) + 1, tex.width, tex.wrapU),
                    static_cast<uint32_t>((u >> 8) & 255)};
        first = std::min({first, _taps[i].i0, _taps[i].i1});
        last = std::max({last, _taps[i].i0, _taps[i].i1});
      }
      for (LinearTap& tap : _taps) {
        tap.i0 -= first;
        tap.i1 -= first;
      }
      _blended.resize(static_cast<size_t>(last - first + 1));
      PlanLinearTaps(_taps.data(), n, last - first + 1, _tapPlan);
    } else {
      _columns.resize(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) _columns[i] = AddressIndex((u0 + du * i) >> 16, tex.width, tex.wrapU);
    }
    _row.resize(static_cast<size_t>(n));
  }
  // Without blending or colour changes the samples go straight to the target.
  const bool replaces = s.blend.kind == BlendKind::Replace && p.mod.IsIdentity();
  if (direct) {
    // Texture rows one after the other, one a target row (a sprite drawn at
    // its own size): every row in one call.
    const BlendRowsKernel blendRows = ChooseBlendRowsKernel(p.mod, s.blend);
    const int64_t rows = bottom - top + 1;
    auto texRow = [&](int64_t y) {
      return AddressIndex((ToFixed((va + (static_cast<double>(y) - yaD) * dvdy) * h) - half) >> 16, tex.height,
                          tex.wrapV);
    };
    // Inside the texture the row loop's texel row is floor of the row's v in
    // texels (16.16 is exact there): it must lie in [row, row + 1).
    const int firstRow = blendRows ? texRow(top) : 0;
    bool inOrder = blendRows && firstRow + rows <= tex.height && tex.height < (1 << 24);
    // The offset of v from its row is affine in y: when both ends lie well
    // inside (0, 1) every row's does, the rounding of a few operations on
    // values below 2^24 being far smaller than the margin. Else row by row.
    auto offset = [&](int64_t y) {
      return (va + (static_cast<double>(y) - yaD) * dvdy) * h - static_cast<double>(firstRow + (y - top));
    };
    constexpr double kMargin = 1.0 / 1024;
    const bool endsInside = inOrder && offset(top) > kMargin && offset(top) < 1 - kMargin &&
                            offset(bottom) > kMargin && offset(bottom) < 1 - kMargin &&
                            std::fabs(va * h) < 16777216.0 && std::fabs(dvdy * h * static_cast<double>(rows)) < 16777216.0;
    for (int64_t y = top; inOrder && !endsInside && y <= bottom; ++y) {
      const double at = (va + (static_cast<double>(y) - yaD) * dvdy) * h;
      const double row = static_cast<double>(firstRow + (y - top));
      inOrder = at >= row && at < row + 1.0;
    }
    if (inOrder) {
      _stats.directRows += static_cast<uint64_t>(rows);
      // The tinted copy made ready for the alpha blend, read from its first
      // column.
      if (_tintedReady && s.blend.kind == BlendKind::Alpha && p.mod.IsIdentity() && (u0 >> 16) == 0 &&
          BlendAlphaReadyRows(s.target + static_cast<size_t>(top) * s.targetPitch + left, s.targetPitch,
                              *_tintedReady, firstRow, n, static_cast<int>(rows)))
        return true;
      blendRows(s.target + static_cast<size_t>(top) * s.targetPitch + left, s.targetPitch,
                tex.pixels + static_cast<size_t>(firstRow) * tex.pitch + (u0 >> 16), tex.pitch, n,
                static_cast<int>(rows), p.mod);
      return true;
    }
  }
  const BlendRowKernel blendRow = direct ? ChooseBlendRowKernel(p.mod, s.blend) : nullptr;
  for (int64_t y = top; y <= bottom; ++y) {
    uint32_t* dst = s.target + static_cast<size_t>(y) * s.targetPitch + left;
    const int64_t vv = ToFixed((va + (static_cast<double>(y) - yaD) * dvdy) * h) - half;
    if (linear) {
      const uint32_t* r0 = tex.pixels + static_cast<size_t>(AddressIndex(vv >> 16, tex.height, tex.wrapV)) * tex.pitch;
      const uint32_t* r1 = tex.pixels + static_cast<size_t>(AddressIndex((vv >> 16) + 1, tex.height, tex.wrapV)) * tex.pitch;
      const uint32_t fv = static_cast<uint32_t>((vv >> 8) & 255);
      const uint32_t* row = r0 + first;
      if (fv != 0) {  // a weight of 0 leaves the first row as it is
        LerpRows(r0 + first, r1 + first, fv, last - first + 1, _blended.data());
        row = _blended.data();
      }
      if (replaces) {  // straight into the target
        SampleLinearTapsPlanned(row, _taps.data(), _tapPlan.data(), n, dst);
      } else {
        SampleLinearTapsPlanned(row, _taps.data(), _tapPlan.data(), n, _row.data());
        BlendSpan(dst, _row.data(), n, p.mod, s.blend);
      }
    } else {
      const uint32_t* row = tex.pixels + static_cast<size_t>(AddressIndex(vv >> 16, tex.height, tex.wrapV)) * tex.pitch;
      if (direct) {
        ++_stats.directRows;
        if (blendRow) {
          blendRow(dst, row + (u0 >> 16), n, p.mod);
        } else {
          BlendSpan(dst, row + (u0 >> 16), n, p.mod, s.blend);
        }
      } else {
        if (replaces) {
          SamplePointColumns(row, _columns.data(), n, dst);
        } else {
          SamplePointColumns(row, _columns.data(), n, _row.data());
          BlendSpan(dst, _row.data(), n, p.mod, s.blend);
        }
      }
    }
  }
  return true;
}

}  // namespace plat::raster

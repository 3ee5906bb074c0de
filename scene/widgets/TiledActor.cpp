#include "scene/widgets/TiledActor.h"

#include <algorithm>

#include "scene/core/DragHandler.h"
#include "scene/resources/ResAnim.h"
#include "shell/display/Display.h"
#include "shell/display/Surface.h"
#include "shell/util/Point.h"
#include "shell/util/StringUtil.h"

namespace {

// The row (loop) or column (cel) of the nine-patch that piece index i of n
// shows: 0 the first, 2 the last, 1 those between.
int32_t PatchIndex(int32_t i, int32_t n) {
  if (i <= 0) return 0;
  if (i >= n - 1) return 2;
  return 1;
}

}  // namespace

TiledActor::TiledActor() { SetName(L"TiledActor"); }

TiledActor::~TiledActor() = default;

bool TiledActor::IsA(int32_t classId) const { return classId == classid::kTiledActor || Actor::IsA(classId); }

int32_t TiledActor::GetWidth() const { return Item::GetWidth(); }
int32_t TiledActor::GetHeight() const { return Item::GetHeight(); }

int32_t TiledActor::GetContentWidth() const {
  int32_t w = 0, h = 0;
  if (!_anim || !CelSize(w, h)) return 0;
  return om::SaturateToInt(int64_t(w) * _tileCols);
}

int32_t TiledActor::GetContentHeight() const {
  int32_t w = 0, h = 0;
  if (!_anim || !CelSize(w, h)) return 0;
  return om::SaturateToInt(int64_t(h) * _tileRows);
}

bool TiledActor::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"minSize") {
    SetMinSize(om::StringToPoint(value));
  } else if (name == L"colorKey") {
    _colorKey = om::StringToBool(value);
  } else {
    return Actor::ParseAttribute(name, value);
  }
  return true;
}

om::Point TiledActor::GetMinSize() const { return _minSize; }

void TiledActor::SetMinSize(const om::Point& size) {
  _minSize = size;
  Rebuild();
}

void TiledActor::SetAnimRes(ResAnim* anim, int32_t /*loop*/, int32_t /*cel*/) {
  Actor::SetAnimRes(anim, 0, 0);
  Rebuild();
}

void TiledActor::SetAnim(const std::wstring& resourceId, int32_t /*loop*/, int32_t /*cel*/) {
  Actor::SetAnim(resourceId, 0, 0);
}

bool TiledActor::CelSize(int32_t& width, int32_t& height) const {
  if (!_anim) return false;
  const om::RefPtr<om::Surface> first = _anim->GetCel(0, 0);
  if (!first) return false;
  width = first->GetWidth();
  height = first->GetHeight();
  return width > 0 && height > 0;
}

bool TiledActor::IsSinglePicture() const {
  return _anim && _anim->GetLoops() == 1 && _anim->GetCelsPerLoop().count > 0 && _anim->GetCelsPerLoop().data[0] == 1;
}

void TiledActor::CountTiles(int32_t celWidth, int32_t celHeight) {
  // In 64 bits: a minimum size at the int range's ends has no room for the - 1.
  _tileCols = om::SaturateToInt((int64_t(_minSize.x) - 1) / celWidth + 1);
  _tileRows = om::SaturateToInt((int64_t(_minSize.y) - 1) / celHeight + 1);
}

void TiledActor::Rebuild() {
  int32_t w = 0, h = 0;
  // A sheet whose cels have no size (or no cel at all) cannot be counted in
  // cels: the size stays as it is.
  if (!_anim || _minSize.x == 0 || !CelSize(w, h)) return;
  CountTiles(w, h);
  // A huge minimum size gives a size held at the int range.
  SetSize(om::Point(om::SaturateToInt(int64_t(_tileCols) * w), om::SaturateToInt(int64_t(_tileRows) * h)));
}

void TiledActor::Draw(const RenderState& parentState) {
  _renderState = parentState;
  RenderState local(parentState);
  local.transform = GetTransform() * parentState.transform;
  om::Display* display = parentState.display;
  int32_t celW = 0, celH = 0;
  if (display && CelSize(celW, celH)) {
    display->SetWorldTransform(local.transform);
    display->SetColor(255, 255, 255, static_cast<uint8_t>(std::clamp(parentState.alpha, 0, 255)));
    display->SetAddColor(_addColor.r, _addColor.g, _addColor.b, _addColor.a);
    if (IsSinglePicture()) {
      if (_surface) {
        const int32_t w = _surface->GetWidth();
        const int32_t h = _surface->GetHeight();
        display->DrawSurface(om::Rect(0, 0, w, h), _surface);
        SetSize(om::Point(w, h));
      }
    } else {
      CountTiles(celW, celH);
      // Pieces are drawn only up to kMaxDrawnExtent pixels from the corner in
      // each direction: the screen never shows more of a background, and a
      // hostile minimum size would otherwise ask for millions of pieces a row.
      // Positions in 64 bits, so that no sum runs over the int range.
      const int64_t middleCols = std::max<int64_t>(_tileCols - 2, 0);
      const int64_t middleRows = std::max<int64_t>(_tileRows - 2, 0);
      const int64_t drawnCols = std::min<int64_t>(middleCols, kMaxDrawnExtent / celW);
      const int64_t drawnRows = std::min<int64_t>(middleRows, kMaxDrawnExtent / celH);
      auto draw = [&](int64_t x, int64_t y) {
        if (_surface && x <= kMaxDrawnExtent && y <= kMaxDrawnExtent)
          display->DrawSurface(om::Rect(static_cast<int32_t>(x), static_cast<int32_t>(y), celW, celH), _surface);
      };
      // One row of the patch at y: left piece, the middle piece tileCols - 2
      // times, right piece.
      auto drawRow = [&](int32_t loop, int64_t y) {
        SetLoop(loop);
        SetCel(0);
        draw(0, y);
        SetCel(1);
        for (int64_t i = 0; i < drawnCols; ++i) draw((i + 1) * celW, y);
        SetCel(2);
        draw((middleCols + 1) * celW, y);
      };
      drawRow(0, 0);
      for (int64_t row = 0; row < drawnRows; ++row) drawRow(1, (row + 1) * celH);
      drawRow(2, (middleRows + 1) * celH);
      SetSize(om::Point(om::SaturateToInt(int64_t(_tileCols) * celW), om::SaturateToInt(int64_t(_tileRows) * celH)));
    }
  }
  DrawChildren(local);
}

bool TiledActor::IsPixelOpaque(const om::Point& local) {
  int32_t celW = 0, celH = 0;
  if (!CelSize(celW, celH)) return false;
  if (IsSinglePicture()) return Actor::IsPixelOpaque(local);
  if (local.x < 0 || local.y < 0) return false;
  // The piece drawn at the point, clamped to the pieces the sheet has (as the
  // loop and cel setters clamp while drawing).
  const int32_t loops = _anim->GetLoops();
  const int32_t loop = std::min(PatchIndex(local.y / celH, std::max(_tileRows, 2)), loops - 1);
  const FastVector<int>& perLoop = _anim->GetCelsPerLoop();
  const int32_t cels = (loop >= 0 && loop < perLoop.count) ? perLoop.data[loop] : 0;
  const int32_t cel = std::min(PatchIndex(local.x / celW, std::max(_tileCols, 2)), cels - 1);
  if (loop < 0 || cel < 0) return false;
  om::RefPtr<om::Surface> piece = _anim->GetCel(loop, cel);
  if (!piece) return false;
  // The actor's pixel test reads its current surface: it is pointed at the
  // piece for the test and given back afterwards.
  om::RefPtr<om::Surface> current = _surface;
  _surface = piece;
  const bool opaque = Actor::IsPixelOpaque(om::Point(local.x % celW, local.y % celH));
  _surface = current;
  return opaque;
}

// --- TiledBackground -----------------------------------------------------------

TiledBackground::TiledBackground() { AddHandler(new DragHandler()); }

TiledBackground::~TiledBackground() = default;

bool TiledBackground::IsA(int32_t classId) const {
  return classId == classid::kTiledBackground || TiledActor::IsA(classId);
}

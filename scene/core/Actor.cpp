/*
 * Turns a loop and cel number into a surface, then draws that surface and tests clicks against it
 * with the same matrix. SetAnim loads an animation and passes it to SetAnimRes, which runs SetLoop
 * and SetCel, so the numbers are clamped before SetSurface stores the picture. Draw and HitTest
 * both start from GetTransform, which is computed afresh from the current fields, so the setters
 * have nothing to invalidate. XML attributes go through the same setters one by one, so "loop" or
 * "cel" parsed before any animation is set has no effect.
 */
#include "scene/core/Actor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "scene/core/DragHandler.h"
#include "scene/core/TextNumbers.h"
#include "scene/resources/ResAnim.h"
#include "scene/resources/ResourceManager.h"
#include "shell/display/Display.h"
#include "shell/display/Surface.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"

namespace {

// The float value of pi that the rotation uses.
constexpr float kPi = 3.1415927f;

om::Matrix Translate(float x, float y) { return om::Matrix().Translation(om::Vector3(x, y, 0.0f)); }

// AlignPoint applies its origin correction only when the source frame is in one of these groups
// and the target is not in the same one.
bool IsItemFrame(int32_t frame) { return frame == 2 || frame == 3; }
bool IsOuterFrame(int32_t frame) { return frame == 0 || frame == 1; }

}  // namespace

Actor::Actor() : Item(L"Actor") {}

Actor::~Actor() = default;

bool Actor::IsA(int32_t classId) const { return classId == classid::kActor || Item::IsA(classId); }

std::wstring Actor::Describe(bool withModifiers) const {
  std::wostringstream text;
  text << Item::Describe(withModifiers) << L" [Actor] alpha=" << _alpha << L" scale=" << _scaleX << L","
       << _scaleY;
  return text.str();
}

// --- sizes and visibility ----------------------------------------------------

om::Point Actor::GetDrawPosition() const { return om::Point(); }

int32_t Actor::GetWidth() const {
  if (_surface) return _surface->GetWidth();
  return Item::GetWidth();
}

int32_t Actor::GetHeight() const {
  if (_surface) return _surface->GetHeight();
  return Item::GetHeight();
}

// The qualified call skips overrides: a class that reports a larger GetWidth still gets the
// picture's own size here, which is what gives GetScaledOrigin a ratio other than 1.
int32_t Actor::GetContentWidth() const { return Actor::GetWidth(); }
int32_t Actor::GetContentHeight() const { return Actor::GetHeight(); }

bool Actor::GetVisible() const { return Item::GetVisible() && _alpha != 0; }

om::Point Actor::GetScaledOrigin() {
  // A content size of 0 (a tiled actor without a picture) would make the ratio
  // infinite: such an actor scales its origin by 1.
  const int32_t contentWidth = GetContentWidth();
  const int32_t contentHeight = GetContentHeight();
  // With a width of 200 over a content width of 100, an origin x of 15 becomes 30; fractions are
  // cut off, not rounded.
  const double rx = contentWidth > 0 ? static_cast<double>(GetWidth()) / contentWidth : 1.0;
  const double ry = contentHeight > 0 ? static_cast<double>(GetHeight()) / contentHeight : 1.0;
  return om::Point(om::TruncToInt(_origin.x * rx), om::TruncToInt(_origin.y * ry));
}

// --- accessors ---------------------------------------------------------------

int32_t Actor::GetAlpha() const { return _alpha; }
ResAnim* Actor::GetAnimRes() const { return _anim; }
int32_t Actor::GetCel() const { return _cel; }
int32_t Actor::GetLoop() const { return _loop; }
om::Point Actor::GetOrigin() const { return _origin; }
double Actor::GetRotation() const { return _rotation; }
double Actor::GetScaleX() const { return _scaleX; }
double Actor::GetScaleY() const { return _scaleY; }
om::Point Actor::GetAuxPointA() const { return _auxPointA; }
om::Point Actor::GetAuxPointB() const { return _auxPointB; }
om::RefPtr<om::Surface> Actor::GetSurface() const { return _surface; }
double Actor::GetAuxValue() const { return _auxValue; }

void Actor::SetOrigin(const om::Point& origin) { _origin = origin; }
void Actor::SetPivot(const om::Point& pivot) { _pivot = pivot; }

bool Actor::QueryReserved() {
  om::RefPtr<om::Surface> held(_surface);
  return false;
}

// Goes through the virtual setters, so overrides take part. Origin, pivot, colours, blend mode and
// the picture are left as they are.
void Actor::ResetAttributes() {
  SetAuxPoints(om::Point(), om::Point());
  SetAuxValue(0.0);
  SetScaleXY(1.0, 1.0);
  SetRotation(0.0);
  SetAlpha(255);
}

void Actor::OnMovedByCursor(bool /*moved*/) {}

int32_t Actor::SetAlpha(int32_t a) {
  _alpha = std::clamp(a, 0, 255);
  return _alpha;
}

// The numbers are stored before the setters run because both setters return early without an
// animation. Loop 2 and cel 5 given with a null animation therefore stay stored unclamped, and a
// later call with an animation and -1 for both picks them up.
void Actor::SetAnimRes(ResAnim* anim, int32_t loop, int32_t cel) {
  _anim = anim;
  if (loop != -1) _loop = loop;
  if (cel != -1) _cel = cel;
  // The loop has to be settled first, since the limit for the cel comes from it.
  SetLoop(_loop);
  SetCel(_cel);
}

void Actor::SetAnim(const std::wstring& resourceId, int32_t loop, int32_t cel) {
  ResAnim* anim = g_pResourceManager ? g_pResourceManager->LoadAnim(resourceId) : nullptr;
  if (anim) {
    const om::RefPtr<om::Surface> first = anim->GetCel(0, 0);
    // Integer halves: a first cel of 65 by 40 gives the pivot (32, 20). If there is no first cel
    // the previous pivot stays, and SetAnimRes or SetSurface called directly never moves it.
    if (first) _pivot = om::Point(first->GetWidth() / 2, first->GetHeight() / 2);
  } else {
    om::DebugStream() << L"Error: Unable to load: " << resourceId;
  }
  SetAnimRes(anim, loop, cel);
}

void Actor::SetBlendMode(int32_t mode) { _blendMode = mode; }

void Actor::SetCel(int32_t cel) {
  if (!_anim) return;
  const FastVector<int>& perLoop = _anim->GetCelsPerLoop();
  // A loop number outside the table counts as a loop with no cels instead of reading past the
  // array.
  const int32_t count = (_loop >= 0 && _loop < perLoop.count) ? perLoop.data[_loop] : 0;
  // With 4 cels, 9 becomes 3 and -2 becomes 0. With no cels the upper limit is -1, and the outer
  // max still brings the result to 0; std::clamp may not be used here, because its limits would be
  // reversed.
  _cel = std::max(0, std::min(cel, count - 1));
  SetSurface(_anim->GetCel(_loop, _cel));
}

void Actor::SetColor(const om::Color& color) { _color = color; }

void Actor::SetAddColor(const om::Color& color) {
  _addColor = color;
  _addColor.SetA(0);
}

void Actor::ResetColors() {
  SetColor(om::Color(255, 255, 255, 255));
  SetAddColor(om::Color(0, 0, 0, 0));
}

void Actor::SetLoop(int32_t loop) {
  if (!_anim) return;
  const int32_t loops = _anim->GetLoops();
  _loop = std::max(0, std::min(loop, loops - 1));
  // The new loop may be shorter: cel 7 becomes 3 in a loop of 4 cels. The call is also what
  // fetches the new loop's surface, so it is needed even when the cel number stays the same.
  SetCel(_cel);
}

void Actor::SetRotation(double degrees) {
  // Not a number or an infinity has no angle: kept out of the transform.
  if (!std::isfinite(degrees)) return;
  // 725.5 becomes 5.5 and exactly 360 becomes 0.
  if (degrees >= 360.0) degrees = std::fmod(degrees, 360.0);
  if (degrees != _rotation) _rotation = degrees;
}

void Actor::SetScaleXY(double x, double y) {
  if (x == _scaleX && y == _scaleY) return;
  _scaleX = x;
  _scaleY = y;
}

void Actor::SetScale(double s) { SetScaleXY(s, s); }

void Actor::SetShadowColor(const om::Color& color) {
  if (color != _shadowColor) _shadowColor = color;
}

void Actor::SetShadowOffset(const om::Point& offset) {
  if (offset != _shadowOffset) _shadowOffset = offset;
}

void Actor::SetAuxPoints(const om::Point& a, const om::Point& b) {
  if (a == _auxPointA && b == _auxPointB) return;
  _auxPointA = a;
  _auxPointB = b;
}

void Actor::SetAuxFlag(bool flag) { _auxFlag = flag; }

void Actor::SetSurface(const om::RefPtr<om::Surface>& surface) { _surface = surface; }

void Actor::SetAuxValue(double value) {
  if (value != _auxValue) _auxValue = value;
}

// --- XML and commands --------------------------------------------------------

bool Actor::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"alpha") {
    SetAlpha(scenetext::LeadingInt(value));
  } else if (name == L"anim") {
    // The -1 values keep the stored loop and cel, so changing the picture does not restart the
    // sequence unless the new animation is too short for them.
    SetAnim(value, -1, -1);
  } else if (name == L"cel") {
    SetCel(scenetext::LeadingInt(value));
  } else if (name == L"loop") {
    SetLoop(scenetext::LeadingInt(value));
  } else if (name == L"origin") {
    SetOrigin(om::StringToPoint(value));
  } else if (name == L"scale") {
    SetScale(om::StringToFloat(value));
  } else if (name == L"scaleX") {
    // The other axis is passed on unchanged, so scaleX and scaleY may come in either order; a
    // later "scale" overwrites both.
    SetScaleXY(om::StringToFloat(value), _scaleY);
  } else if (name == L"scaleY") {
    SetScaleXY(_scaleX, om::StringToFloat(value));
  } else if (name == L"shadowColor") {
    SetShadowColor(om::StringToColor(value));
  } else if (name == L"shadowOffset") {
    SetShadowOffset(om::StringToPoint(value));
  } else if (name == L"confines") {
    DragHandlerForXml()->SetConfines(om::StringToRect(value));
  } else if (name == L"snapTo") {
    DragHandlerForXml()->SetSnapTo(scenetext::LeadingInt(value));
  } else {
    return Item::ParseAttribute(name, value);
  }
  return true;
}

// Looks for an attached handler before making one, so "confines" and "snapTo" configure the same
// object, as does a handler attached earlier by other means. The cast relies on the class id that
// the search has just matched.
DragHandler* Actor::DragHandlerForXml() {
  if (EvtHandler* found = FindHandlerByClass(classid::kDragHandler)) return static_cast<DragHandler*>(found);
  auto* handler = new DragHandler();
  AddHandler(handler);
  return handler;
}

bool Actor::HandleCommand(const std::wstring& name, XmlData* element) {
  return Item::HandleCommand(name, element);
}

// --- transform, drawing and hit test -------------------------------------------

om::Matrix Actor::GetTransform() {
  const float px = static_cast<float>(_pivot.x);
  const float py = static_cast<float>(_pivot.y);
  const om::Matrix scale =
      om::Matrix().Scaling(om::Vector3(static_cast<float>(_scaleX), static_cast<float>(_scaleY), 1.0f));
  const float angle = static_cast<float>(_rotation * kPi / 180.0);
  // The origin is subtracted after scaling, so it counts in parent units and does not grow with
  // the scale. With pivot (10, 10), scale 2, no rotation, origin (5, 5) and position (100, 50),
  // local (0, 0) goes to (-10, -10), (-20, -20), (-10, -10), (-15, -15) and finally (85, 35).
  return Translate(-px, -py) * scale * om::Matrix().Rotation(angle) * Translate(px, py) *
         Translate(static_cast<float>(-_origin.x), static_cast<float>(-_origin.y)) *
         Translate(static_cast<float>(_position.x), static_cast<float>(_position.y));
}

void Actor::Draw(const RenderState& parentState) {
  _renderState = parentState;
  RenderState local(parentState);
  // Three factors of 0 to 255 need two divisions to return to that range: 255 * 128 * 128 / 255 /
  // 255 gives 64. Multiplying first keeps precision, and the largest product, 255 cubed, still
  // fits in 32 bits.
  local.alpha = _color.a * _alpha * parentState.alpha / 255 / 255;
  // The actor's own matrix stands on the left because points are row vectors: local coordinates
  // pass through it first and through the parent's afterwards.
  local.transform = GetTransform() * parentState.transform;
  if (om::Display* display = parentState.display) {
    // The clamp guards the narrowing cast, which would wrap an alpha outside 0 to 255 coming from
    // the parent state.
    display->SetColor(_color.r, _color.g, _color.b, static_cast<uint8_t>(std::clamp(local.alpha, 0, 255)));
    display->SetAddColor(_addColor.r, _addColor.g, _addColor.b, _addColor.a);
    display->SetWorldTransform(local.transform);
    display->SetBlendMode(_blendMode);
    if (_surface) display->DrawSurface(GetLocalRect(), _surface);
  }
  // Children are painted after the actor's own picture and inherit the combined alpha and
  // transform. This runs without a display or a surface too, so an actor with no picture can serve
  // as a group.
  DrawChildren(local);
}

bool Actor::IsPixelOpaque(const om::Point& local) {
  om::Surface* surface = _surface.get();
  if (!surface) return false;
  // The local rectangle may be larger than the surface (a tiled actor): a
  // point beyond the picture has no pixel to look at.
  if (local.x < 0 || local.y < 0 || local.x >= surface->GetWidth() || local.y >= surface->GetHeight())
    return false;
  const plat::GfxFormat format = surface->GetFormat();
  if (format == plat::GFXFMT_X8R8G8B8 || format == plat::GFXFMT_R5G6B5) return true;  // no alpha
  if (format != plat::GFXFMT_A8R8G8B8 && format != plat::GFXFMT_A1R5G5B5 && format != plat::GFXFMT_A4R4G4B4)
    return false;
  // Only the one pixel is locked, so the returned pointer already addresses it and the pitch is
  // not needed.
  const om::Rect one(local.x, local.y, 1, 1);
  int pitch = 0;
  void* bits = nullptr;
  surface->Lock(&one, &pitch, &bits);
  // A null pointer is taken as a failed lock, so there is no Unlock on this path; the paths below
  // all reach the one at the end.
  if (!bits) return false;
  // Exactly the bytes of one pixel: at the last pixel of a 16-bit surface a
  // 32-bit read would pass its end.
  bool opaque = false;
  if (format == plat::GFXFMT_A8R8G8B8) {
    uint32_t pixel = 0;
    std::memcpy(&pixel, bits, sizeof pixel);
    // The top eight bits hold the alpha, and even a value of 1 counts as opaque.
    opaque = (pixel >> 24) != 0;
  } else {
    uint16_t pixel = 0;
    std::memcpy(&pixel, bits, sizeof pixel);
    // The alpha is the top bit in the first format and the top four bits in the second, so 0x0FFF
    // is transparent in 4-4-4-4 and 0x1000 is not.
    opaque = format == plat::GFXFMT_A1R5G5B5 ? (pixel & 0x8000) != 0 : (pixel & 0xF000) != 0;
  }
  surface->Unlock();
  return opaque;
}

bool Actor::HitTest(const om::Point& screenPoint) {
  // Takes the forward matrix and inverts it in place, which maps the screen point back into the
  // picture: in the example at GetTransform, (85, 35) returns to (0, 0).
  om::Matrix inverse = GetTransform();
  inverse.Invert();
  om::Vector3 q;
  om::TransformCoord(q, om::Vector3(static_cast<float>(screenPoint.x), static_cast<float>(screenPoint.y), 0.0f),
                     inverse);
  if (!IsPointVisible(screenPoint)) return false;
  const om::Point local = om::Point::FromFloat(q.x, q.y);
  // The rectangle is checked before the pixel, so the surface is locked only for points that are
  // inside it.
  if (!GetLocalRect().Contains(local)) return false;
  // With this flag the whole local rectangle is hit, transparent pixels included, and no surface
  // is needed.
  if (_isOnIgnoresTrans) return true;
  // Without a surface there is no pixel to test: no hit (an actor without a
  // picture would otherwise take every click on the whole screen).
  return IsPixelOpaque(local);
}

om::Point Actor::AlignPoint(const om::Point& point, int32_t from, int32_t to, int32_t exact) {
  om::Point result = Item::AlignPoint(point, from, to, 1);
  if (exact) return result;
  om::Surface* surface = _surface.get();
  if (!surface || _origin == om::Point()) return result;
  const int32_t surfaceWidth = surface->GetWidth();
  const int32_t surfaceHeight = surface->GetHeight();
  // Keeps the two divisions below away from zero.
  if (surfaceWidth <= 0 || surfaceHeight <= 0) return result;
  const om::Rect rect = GetLocalRect();
  // The origin is taken as a fraction of the surface and applied to the local rectangle: x 10 on a
  // surface 50 wide is 0.2, which gives 20 in a rectangle 100 wide. When both sizes agree the
  // correction is about the origin itself.
  const double fx = static_cast<double>(_origin.x) / surfaceWidth;
  const double fy = static_cast<double>(_origin.y) / surfaceHeight;
  const om::Point d(om::TruncToInt(rect.width * fx), om::TruncToInt(rect.height * fy));
  // Leaving the item frames subtracts the correction and entering them adds it, so a conversion
  // there and back cancels out. Within one group nothing is applied.
  if (IsItemFrame(from) && !IsItemFrame(to)) {
    result -= d;
  } else if (IsOuterFrame(from) && !IsOuterFrame(to)) {
    result += d;
  }
  return result;
}

#pragma once
// The scene item that shows one cel of an image resource (ResAnim), with
// opacity, a tint colour, an additive colour, a blend mode, scale and rotation
// about a pivot and an origin offset. Everything the framework draws is drawn
// by an Actor or a class built on it.
//
// An actor has no timer: its cel changes only through SetCel or SetLoop
// (normally called by a cel-cycling modifier). Its position lives in its
// transform, so GetDrawPosition answers (0, 0).
//
// Transform (row vectors, left to right): translate by -pivot, scale, rotate by
// the rotation in degrees, translate by +pivot, translate by -origin,
// translate by the position. Scale and rotation therefore act about the pivot
// (by default the centre of the first cel), and the origin is the point of the
// picture that lands on the position.
//
// The hit test inverts the actor's own transform only: the screen point is
// compared as if the actor's parent frame were the screen. The ancestors'
// offsets and transforms are not applied (drawing composes them), so an actor
// under a moved plain item is drawn moved but hit where it would be unmoved;
// content puts hit-tested actors where their ancestors sit at (0, 0).
#include <cstdint>
#include <string>

#include "scene/core/Item.h"
#include "shell/display/Surface.h"
#include "shell/util/Geometry.h"

class DragHandler;
class ResAnim;

class Actor : public Item {
 public:
  Actor();
  // Drops the reference on the current surface; the animation belongs to the
  // resource manager and is not released.
  ~Actor() override;

  bool IsA(int32_t classId) const override;
  // The Item text, then " [Actor] alpha=<a> scale=<x>,<y>".
  std::wstring Describe(bool withModifiers) const override;

  om::Point GetDrawPosition() const override;  // (0, 0)
  int32_t GetHeight() const override;          // the surface's, else the Item's
  int32_t GetContentHeight() const override;   // GetHeight
  bool GetVisible() const override;            // visible flag and alpha != 0
  int32_t GetContentWidth() const override;    // GetWidth
  int32_t GetWidth() const override;           // the surface's, else the Item's
  // "alpha", "anim", "cel", "loop", "origin", "scale", "scaleX", "scaleY",
  // "shadowColor", "shadowOffset"; "confines" (x,y,w,h) and "snapTo" (int)
  // make the actor draggable (one DragHandler for both); anything else goes
  // to Item.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  bool HandleCommand(const std::wstring& name, XmlData* element) override;
  // The Item conversion (exact), then, unless exact is set, the origin
  // correction between the item frames (2, 3) and the outer ones (0, 1).
  om::Point AlignPoint(const om::Point& point, int32_t from, int32_t to, int32_t exact) override;
  void Draw(const RenderState& parentState) override;
  bool HitTest(const om::Point& screenPoint) override;
  om::Matrix GetTransform() override;
  // The origin scaled by GetWidth / GetContentWidth and GetHeight /
  // GetContentHeight (ratio 1 where the content size is not positive).
  om::Point GetScaledOrigin() override;

  virtual int32_t GetAlpha() const;
  virtual ResAnim* GetAnimRes() const;
  virtual int32_t GetCel() const;
  virtual int32_t GetLoop() const;
  virtual om::Point GetOrigin() const;
  virtual double GetRotation() const;
  virtual double GetScaleX() const;
  virtual double GetScaleY() const;
  virtual om::Point GetAuxPointA() const;
  virtual om::Point GetAuxPointB() const;
  // A copy of the current surface (one more reference).
  virtual om::RefPtr<om::Surface> GetSurface() const;
  virtual double GetAuxValue() const;
  virtual void SetOrigin(const om::Point& origin);
  virtual void SetPivot(const om::Point& pivot);
  // Takes and drops a reference to the surface; answers false.
  virtual bool QueryReserved();
  // Aux points (0,0) and (0,0), aux value 0, scale 1, rotation 0, alpha 255.
  virtual void ResetAttributes();
  // Called with true after the cursor-following modifier moved the actor.
  virtual void OnMovedByCursor(bool moved);
  // Stores a clamped to 0..255 and answers the stored value.
  virtual int32_t SetAlpha(int32_t a);
  // Stores the animation (may be null); a loop or cel of -1 keeps that number;
  // then SetLoop and SetCel with the stored numbers.
  virtual void SetAnimRes(ResAnim* anim, int32_t loop, int32_t cel);
  // The animation of that resource id; the pivot becomes the centre of its
  // first cel. A missing one is logged ("Error: Unable to load: <id>") and
  // leaves no animation and the old surface.
  virtual void SetAnim(const std::wstring& resourceId, int32_t loop, int32_t cel);
  virtual void SetBlendMode(int32_t mode);
  // Only with an animation: the cel clamped to the current loop, and its
  // surface shown.
  virtual void SetCel(int32_t cel);
  virtual void SetColor(const om::Color& color);
  // Stored with its alpha set to 0.
  virtual void SetAddColor(const om::Color& color);
  virtual void ResetColors();
  // Only with an animation: the loop clamped to the loop count, then the cel
  // clamped again for it.
  virtual void SetLoop(int32_t loop);
  // Degrees; values of 360 and more are reduced below 360 (negative values are
  // kept as they are).
  virtual void SetRotation(double degrees);
  virtual void SetScaleXY(double x, double y);
  virtual void SetScale(double s);
  virtual void SetShadowColor(const om::Color& color);
  virtual void SetShadowOffset(const om::Point& offset);
  virtual void SetAuxPoints(const om::Point& a, const om::Point& b);
  virtual void SetAuxFlag(bool flag);
  // Takes a reference on the new surface, then drops the one on the old.
  virtual void SetSurface(const om::RefPtr<om::Surface>& surface);
  virtual void SetAuxValue(double value);

  int32_t GetBlendMode() const { return _blendMode; }
  om::Point GetPivot() const { return _pivot; }
  const om::Color& GetColor() const { return _color; }
  const om::Color& GetAddColor() const { return _addColor; }
  const om::Color& GetShadowColor() const { return _shadowColor; }
  om::Point GetShadowOffset() const { return _shadowOffset; }
  bool GetAuxFlag() const { return _auxFlag; }
  // The names the game uses for the surface accessors.
  om::RefPtr<om::Surface> GetAnim() const { return GetSurface(); }
  void SetAnimSurface(const om::RefPtr<om::Surface>& surface) { SetSurface(surface); }

  // The pixel test of the hit test: the alpha of the surface's pixel at the
  // local point, read in the surface's format, is not 0 (a format without
  // alpha is opaque). False when there is no surface, the point lies outside
  // it, the surface gives no pixels or its format is unknown. Actors whose
  // picture is not one surface at the local point (tiled, movies) override it.
  virtual bool IsPixelOpaque(const om::Point& local);

 protected:
  // The actor's drag handler, attached on first use.
  DragHandler* DragHandlerForXml();

  int32_t _alpha = 255;
  int32_t _blendMode = 0;
  int32_t _cel = 0;
  int32_t _loop = 0;
  om::Point _origin;
  om::Point _pivot;
  ResAnim* _anim = nullptr;
  om::RefPtr<om::Surface> _surface;
  double _rotation = 0.0;
  om::Point _shadowOffset;
  om::Color _shadowColor{0, 0, 0, 255};
  om::Color _color{255, 255, 255, 255};
  om::Color _addColor{0, 0, 0, 0};
  om::Point _auxPointA;
  om::Point _auxPointB;
  double _scaleX = 1.0;
  double _scaleY = 1.0;
  double _auxValue = 0.0;
  bool _auxFlag = true;
};

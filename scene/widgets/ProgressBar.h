#pragma once
// A fill level from 0 to 100 percent shown with two pictures: the empty
// picture drawn whole, and the full picture over it cut to the percentage,
// from the left edge for a horizontal bar or from the top edge for a vertical
// one. The percentage is stored as given; one outside 0..100 is drawn clipped
// to the full picture. Without an empty picture only the children are drawn.
//
// A bar can follow a setting: a value-changed event (26) whose code is the
// bar's setting id sets the percentage to its value (0..1000) / 10. The bar
// never takes the event; its handlers still see it.
//
// The actor's own animation, tint, alpha, scale and rotation are not used in
// drawing: only its position and its additive colour, and the ancestors'
// alpha. The two pictures belong to the resource manager.
#include <cstdint>
#include <string>

#include "scene/core/Actor.h"

class ResAnim;

class ProgressBar : public Actor {
 public:
  ProgressBar();
  ~ProgressBar() override;

  bool IsA(int32_t classId) const override;
  // "animempty", "animfull" (resource ids), "horizontal" and "orientation"
  // (bool text, true for horizontal), "percentage", "settingID"; the rest go
  // to Actor.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  void Draw(const RenderState& parentState) override;
  bool HandleEvent(om::Event& event) override;

  // The resource id of the picture; empty while none is set.
  virtual std::wstring GetAnimEmptyName() const;
  virtual std::wstring GetAnimFullName() const;
  virtual int32_t GetPercentage() const;
  virtual bool IsHorizontal() const;
  virtual int32_t GetSettingID() const;
  virtual void SetAnimEmptyRes(ResAnim* anim);
  // The resource manager's animation of that id (null when unknown).
  virtual void SetAnimEmpty(const std::wstring& resourceId);
  virtual void SetAnimFullRes(ResAnim* anim);
  virtual void SetAnimFull(const std::wstring& resourceId);
  // Stored unclamped.
  virtual void SetPercentage(int32_t percentage);
  virtual void SetHorizontal(bool horizontal);
  virtual void SetSettingID(int32_t settingID);

  ResAnim* GetAnimEmptyRes() const { return _animEmpty; }
  ResAnim* GetAnimFullRes() const { return _animFull; }
  bool IsDirty() const { return _dirty; }

 private:
  ResAnim* _animEmpty = nullptr;
  ResAnim* _animFull = nullptr;
  bool _dirty = true;  // set on every change of the fill; nothing reads it yet
  bool _horizontal = true;
  int32_t _percentage = 0;
  int32_t _settingID = 0;
};

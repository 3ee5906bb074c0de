#pragma once
// Keeps its owner at a fixed offset from another item (the target) while the
// target moves; it never ends by itself. The target is named by the "cue"
// attribute (which is also the cue name; the modifier never finishes, so it
// never cues). The modifier holds no pointer it cannot check: each frame it
// makes sure the target is still in the scene, and otherwise looks the name up
// again; while no target can be found the owner stays where it is.
#include <cstdint>
#include <string>

#include "scene/modifiers/Mover.h"

class OffsetTo : public MoveTo {
 public:
  // The MoveTo attributes, then "offset" (x,y) and the target named by "cue".
  explicit OffsetTo(XmlData* xml);

  // 60, 4, 3, 1, 0: not a MoveTo for a search by class.
  bool IsA(int32_t classId) const override;
  // "offset" (x,y); others go to Item.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  // The owner's position = the target's position + offset.
  void Update(double t, double e) override;

  virtual void SetOffset(const om::Point& offset) { _offset = offset; }
  // The item to follow (it need not have a name; null: none). Checked every
  // frame against the scene.
  virtual void SetTarget(Item* target);
  // The target as it stands in the scene now, or null.
  Item* FindTarget();
  const om::Point& GetOffset() const { return _offset; }

 private:
  Item* _target = nullptr;  // not owned; compared against the scene, never used unchecked
  std::wstring _targetName;
  om::Point _offset;
};

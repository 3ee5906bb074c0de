#pragma once
// The readers of the sub-elements that the two unit files (xml\Defenses.XML,
// xml\Bugs.XML) share: "upgrade", "projectile", event elements (anything
// with an "event" attribute, "particleEffect" among them), "areaEffectSmall"
// and "areaEffectLarge", and the image attributes of an element.
//
// One reader serves one file. Projectiles are appended to the list it was
// given and remembered by name for the upgrades of the same unit element
// (BeginUnit starts a new one). Bad data is logged with the file, the element
// and the attribute, and read as this says: image paths that are not safe
// data names (IsSafeDataName: absolute, "..", a colon, NUL) are refused; a fifth projectile
// of one unit element is skipped; a "radius"-less projectile without an image
// gets radius 0; an image id registered again with other cels or loops keeps
// the first ones.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/core/data/StableList.h"
#include "game/core/units/ProjectileType.h"
#include "game/core/units/UnitLevelStats.h"
#include "shell/util/Geometry.h"
#include "scene/resources/XmlData.h"

class ResAnim;
class ResourceManager;
struct AreaEffectType;

class UnitReader {
 public:
  static constexpr int32_t kMaxProjectilesPerUnit = 4;
  static constexpr int32_t kLevels = 4;

  enum class UnitFile { Defenses, Bugs };

  // resources may be null (no images are registered); stepProgress, when
  // set, runs once before each image is registered.
  UnitReader(UnitFile kind, std::wstring file, StableList<ProjectileType>& projectiles,
             ResourceManager* resources, std::function<void()> stepProgress);

  // A new unit element: its earlier projectiles are no longer named.
  void BeginUnit();

  // An "upgrade" element into levels[its "level"]; a level outside 0 to 3 is
  // skipped (false).
  bool ReadUpgrade(XmlData& element, UnitLevelStats levels[kLevels]);
  // A "projectile" element, appended to the list; null when skipped.
  const ProjectileType* ReadProjectile(XmlData& element);
  // (An event element's attributes: ReadEffectEvent, EffectEvent.h.)
  // An area-effect element (bug file), appended to the template list; null
  // when it could not be read.
  AreaEffectType* ReadAreaEffect(XmlData& element);

  // "rgb"-like and "alpha"-like attributes of the element: the progress step,
  // then the registered image (the rgb name is file and id); null without
  // the rgb attribute or with a refused path.
  ResAnim* ReadImage(XmlData& element, const wchar_t* rgbKey, const wchar_t* alphaKey, int32_t cels,
                     int32_t loops);

  // A unit element's "startDirection" (a bearing in degrees: 0 up, 90 right,
  // 180 down; 180 when absent) as the facing of its first row of cels,
  // radians counter-clockwise from +x.
  static float ReadStartDirection(XmlData& unit);
  // The slot of a spelling in a table of accepted spellings and their slots;
  // -1 for a spelling the table does not hold.
  template <size_t N>
  static int32_t SlotOfName(const std::wstring& name, const wchar_t* const (&names)[N], const int32_t (&slots)[N]) {
    for (size_t i = 0; i < N; ++i) {
      if (name == names[i]) return slots[i];
    }
    return -1;
  }
  // The HUD's stat-bar full scales of a kind ("damageBarMax1", "damageBarMax2",
  // "slowBarMax", "rangeBarMax1", "rangeBarMax2"; 0 when absent).
  template <class Kind>
  static void ReadBarMaxima(XmlData& unit, Kind& type) {
    unit.GetInt(L"damageBarMax1", type.damageBarMax1, 0);
    unit.GetInt(L"damageBarMax2", type.damageBarMax2, 0);
    unit.GetInt(L"slowBarMax", type.slowBarMax, 0);
    unit.GetInt(L"rangeBarMax1", type.rangeBarMax1, 0);
    unit.GetInt(L"rangeBarMax2", type.rangeBarMax2, 0);
  }
  // A "firePoint" element: its "point" becomes the next of `max` points (the
  // fallback when the attribute is absent); one more is skipped with a note.
  void ReadFirePoint(XmlData& element, om::Point* points, int32_t& count, int32_t max,
                     const om::Point& fallback) const;
  // A "particleEffect" element into the event its "event" names (`names`
  // holds two spellings per event, `count` events); another name is logged.
  void ReadUnitEvent(XmlData& element, const wchar_t* const (*names)[2], int32_t count, EffectEvent* events,
                     const wchar_t* owner) const;

  // The debug line for bad data: "<file>: <element> "<attribute>" <what>".
  void Complain(XmlData& element, const wchar_t* attribute, const std::wstring& what) const;

  const std::wstring& File() const { return _file; }

 private:
  // Every child of the element as an event element into the event its name
  // selects; a name that selects none is logged and skipped.
  void ReadEvents(XmlData& element, const wchar_t* owner,
                  const std::function<EffectEvent*(const std::wstring&)>& select) const;

  UnitFile _kind;
  std::wstring _file;
  StableList<ProjectileType>& _projectiles;
  ResourceManager* _resources;
  std::function<void()> _stepProgress;
  // The projectiles of the current unit element, in declaration order.
  std::vector<const ProjectileType*> _unitProjectiles;
};

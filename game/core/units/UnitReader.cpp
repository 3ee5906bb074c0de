/*
 * Turns the sub-elements of a unit kind's XML element into level stats, projectile types and
 * area-effect templates. Each projectile read joins the shared list and is remembered for the
 * current unit, and upgrades find their shot by name among those remembered. So BeginUnit has to
 * run before each unit element, and a projectile has to be read before the upgrades that name it.
 * Pictures go through ReadImage, which checks the path, reports progress and registers the image.
 * Bad data is logged through Complain, and reading goes on with a fallback or without the entry.
 */
#include "game/core/units/UnitReader.h"

#include <memory>
#include <numbers>

#include "game/core/combat/AreaEffect.h"
#include "game/core/data/DataName.h"
#include "scene/resources/ResAnim.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "shell/util/DebugStream.h"
#include "shell/util/Thread.h"

namespace {

// A row's index in kMethodNames is the TargetMethod value, so the rows must keep the enum's order.
// Raising kTargetMethodCount without adding a row would leave null forms, which ParseTargetMethod
// must not compare with.
struct Spelling {
  const wchar_t* forms[4];
};

// The four spellings of each method, by value.
const Spelling kMethodNames[kTargetMethodCount] = {
    {{L"CrossTheLine", L"crosstheline", L"Cross The Line", L"cross the line"}},
    {{L"FirstComeFirstServe", L"firstcomefirstserve", L"First Come First Serve", L"first come first serve"}},
    {{L"WeakestLink", L"weakestlink", L"Weakest Link", L"weakest link"}},
    {{L"StrongSpray", L"strongspray", L"Strong Spray", L"strong spray"}},
    {{L"CloseOnlyCounts", L"closeonlycounts", L"Close Only Counts", L"close only counts"}},
    {{L"LittleBoy", L"littleboy", L"Little Boy", L"little boy"}},
    {{L"FatMan", L"fatman", L"Fat Man", L"fat man"}},
    {{L"ConstantStream", L"constantstream", L"Constant Stream", L"constant stream"}},
    {{L"AreaDispersal", L"areadispersal", L"Area Dispersal", L"area dispersal"}},
};

}  // namespace

// Compares whole strings, case included: "Weakest Link" matches in row 2 and gives 2, while
// "Weakest link" matches nothing and gives -1.
int32_t ParseTargetMethod(const std::wstring& text) {
  for (int32_t value = 0; value < kTargetMethodCount; ++value) {
    for (const wchar_t* form : kMethodNames[value].forms) {
      if (text == form) return value;
    }
  }
  return -1;
}

// The projectile list is held by reference and the resource manager by plain pointer, so both must
// outlive the reader.
UnitReader::UnitReader(UnitFile kind, std::wstring file, StableList<ProjectileType>& projectiles,
                       ResourceManager* resources, std::function<void()> stepProgress)
    : _kind(kind),
      _file(std::move(file)),
      _projectiles(projectiles),
      _resources(resources),
      _stepProgress(std::move(stepProgress)) {}

// Forgets only the names and restarts the count towards the limit of four. The projectile types
// stay in the shared list, where level stats already read still point to them.
void UnitReader::BeginUnit() { _unitProjectiles.clear(); }

float UnitReader::ReadStartDirection(XmlData& unit) {
  int32_t degrees = 180;
  unit.GetInt(L"startDirection", degrees, 180);
  // The bearing runs clockwise from up and the result counter-clockwise from +x, hence the shift
  // by 90 and the negative factor: 90 gives 0, 0 gives pi/2 and 180 gives -pi/2.
  return static_cast<float>((static_cast<double>(degrees) - 90.0) * (-std::numbers::pi / 180.0));
}

void UnitReader::ReadFirePoint(XmlData& element, om::Point* points, int32_t& count, int32_t max,
                               const om::Point& fallback) const {
  if (count >= max) {
    Complain(element, L"point", L"skipped: a kind has at most sixteen fire points");
    return;
  }
  // The slot is taken before the attribute is looked at, so an element without "point" still
  // counts as a fire point, at the fallback.
  om::Point& point = points[count++];
  std::wstring text;
  if (element.GetString(L"point", text, L"")) {
    element.GetPoint(L"point", point, om::Point());
  } else {
    point = fallback;
  }
}

// names[i] and events[i] belong together, so both arrays must have the same order and at least
// count entries. A second element for the same event is read into the same record.
void UnitReader::ReadUnitEvent(XmlData& element, const wchar_t* const (*names)[2], int32_t count,
                               EffectEvent* events, const wchar_t* owner) const {
  std::wstring event;
  element.GetString(L"event", event, L"");
  for (int32_t i = 0; i < count; ++i) {
    if (event == names[i][0] || event == names[i][1]) {
      ReadEffectEvent(element, events[i]);
      return;
    }
  }
  Complain(element, L"event", L"skipped: \"" + event + L"\" is no " + owner + L" event");
}

void UnitReader::Complain(XmlData& element, const wchar_t* attribute, const std::wstring& what) const {
  om::DebugStream() << _file << L": " << element.GetElementName() << L" \"" << attribute << L"\" " << what;
}

// Null stands alike for an absent attribute, a stop request, a refused path, no resource manager
// and a failed load, so callers must cope with a missing picture.
ResAnim* UnitReader::ReadImage(XmlData& element, const wchar_t* rgbKey, const wchar_t* alphaKey,
                               int32_t cels, int32_t loops) {
  std::wstring rgb;
  std::wstring alpha;
  const bool hasRgb = element.GetString(rgbKey, rgb, L"");
  element.GetString(alphaKey, alpha, L"");
  if (!hasRgb) return nullptr;
  // A loading thread asked to stop reads no further picture.
  if (om::Thread::StopRequested()) return nullptr;
  if (!IsSafeDataName(rgb)) {
    Complain(element, rgbKey, L"refused: \"" + rgb + L"\" is not a path inside the game's folder");
    return nullptr;
  }
  // A refused alpha path costs only the alpha: the picture is still registered, with an empty
  // alpha name.
  if (!alpha.empty() && !IsSafeDataName(alpha)) {
    Complain(element, alphaKey, L"refused: \"" + alpha + L"\" is not a path inside the game's folder");
    alpha.clear();
  }
  // Comes before the resource check, so a reader without a resource manager still reports its
  // progress.
  if (_stepProgress) _stepProgress();
  if (!_resources) return nullptr;
  if (cels < 1) cels = 1;
  if (loops < 1) loops = 1;
  ResAnim* anim = _resources->RegisterImage(rgb, alpha, cels, loops, rgb);
  if (!anim) {
    Complain(element, rgbKey, L"\"" + rgb + L"\" could not be loaded");
    return nullptr;
  }
  // An image known under this id may have come back with its earlier layout. An empty cel list
  // counts as 0 cels, which differs from any request because cels is at least 1 here.
  const int32_t firstCels = anim->GetCelsPerLoop().count > 0 ? anim->GetCelsPerLoop().data[0] : 0;
  if (anim->GetLoops() != loops || firstCels != cels) {
    Complain(element, rgbKey,
             L"\"" + rgb + L"\" registered again with other cels or loops (" + std::to_wstring(cels) + L" x " +
                 std::to_wstring(loops) + L"); the first ones stay");
  }
  return anim;
}

// An absent "level" reads as 0. Two upgrades with the same level go into the same record, the
// later one over the earlier.
bool UnitReader::ReadUpgrade(XmlData& element, UnitLevelStats levels[kLevels]) {
  int32_t level = 0;
  element.GetInt(L"level", level, 0);
  if (level < 0 || level >= kLevels) {
    Complain(element, L"level", L"skipped: " + std::to_wstring(level) + L" is outside 0 to 3");
    return false;
  }
  UnitLevelStats& s = levels[level];
  const bool defense = _kind == UnitFile::Defenses;
  element.GetInt(defense ? L"cost" : L"upgradeCost", s.cost, 0);
  std::wstring method;
  element.GetString(L"targetMethod", method, L"FirstComeFirstServe");
  const int32_t value = ParseTargetMethod(method);
  // An absent attribute means FirstComeFirstServe, but an unknown name leaves what the record
  // held, which is CrossTheLine in a fresh one.
  if (value >= 0) {
    s.targetMethod = value;
  } else {
    Complain(element, L"targetMethod", L"\"" + method + L"\" is no target method; kept as it was");
  }
  element.GetBool(L"targetLock", s.targetLock, defense);
  element.GetInt(L"multiShot", s.multiShot, 1);
  // Overrides the file, so it must follow the reads of targetMethod, targetLock and multiShot: a
  // defense with multiShot 2 ends up without a lock even if its element asks for one.
  if (defense && (s.multiShot > 1 || s.targetMethod == ConstantStream || s.targetMethod == AreaDispersal)) {
    s.targetLock = false;
  }
  if (!defense) {
    element.GetFloat(L"hp", s.hp, 10.0f);
    element.GetFloat(L"speed", s.speed, 35.0f);
  }
  element.GetFloat(L"animSpeedMod", s.animSpeedMod, 1.0f);
  std::wstring projectile;
  if (!element.GetString(L"projectile", projectile, L"")) {
    s.projectile = nullptr;
  } else {
    bool found = false;
    // The loop runs to the end, so of two projectiles with one name the later declared wins.
    for (const ProjectileType* p : _unitProjectiles) {
      if (p->name == projectile) {
        s.projectile = p;
        found = true;
      }
    }
    if (!found) Complain(element, L"projectile", L"\"" + projectile + L"\" is not declared before; kept as it was");
  }
  element.GetFloat(L"rateOfFire", s.rateOfFire, 1.0f);
  element.GetInt(L"shotsPerBurst", s.shotsPerBurst, 1);
  element.GetFloat(L"reloadTime", s.reloadTime, 0.0f);
  element.GetFloat(L"attackRange", s.attackRange, 75.0f);
  // Derived here and in splashRangeSquared below; code that changes a range must renew its square.
  // The default range 75 gives 5625.
  s.attackRangeSquared = s.attackRange * s.attackRange;
  element.GetInt(L"damageBars1", s.damageBars1, 0);
  element.GetInt(L"damageBars2", s.damageBars2, 0);
  element.GetInt(L"slowBars", s.slowBars, 0);
  element.GetInt(L"rangeBars1", s.rangeBars1, 0);
  element.GetInt(L"rangeBars2", s.rangeBars2, 0);
  element.GetFloat(L"groundDamage", s.groundDamage, 0.0f);
  element.GetFloat(L"airDamage", s.airDamage, 0.0f);
  element.GetFloat(L"splashGroundDamage", s.splashGroundDamage, 0.0f);
  element.GetFloat(L"splashAirDamage", s.splashAirDamage, 0.0f);
  element.GetFloat(L"splashRange", s.splashRange, 0.0f);
  s.splashRangeSquared = s.splashRange * s.splashRange;
  element.GetFloat(L"poisonDPS", s.poisonDPS, 0.0f);
  element.GetFloat(L"poisonDuration", s.poisonDuration, 0.0f);
  element.GetFloat(L"slowMod", s.slowMod, 1.0f);
  element.GetFloat(L"slowDuration", s.slowDuration, 0.0f);
  return true;
}

// Takes each child whatever its element name; only its "event" attribute counts. The next child is
// asked of the parent element, which therefore holds the position of the walk.
void UnitReader::ReadEvents(XmlData& element, const wchar_t* owner,
                            const std::function<EffectEvent*(const std::wstring&)>& select) const {
  std::unique_ptr<XmlData> child(element.CreateFromChild(L""));
  while (child) {
    std::wstring name;
    child->GetString(L"event", name, L"");
    if (EffectEvent* target = select(name)) {
      ReadEffectEvent(*child, *target);
    } else {
      Complain(*child, L"event", L"skipped: \"" + name + L"\" is no " + owner + L" event");
    }
    child.reset(element.CreateFromNextChild());
  }
}

const ProjectileType* UnitReader::ReadProjectile(XmlData& element) {
  if (static_cast<int32_t>(_unitProjectiles.size()) >= kMaxProjectilesPerUnit) {
    Complain(element, L"name", L"skipped: a unit declares at most four projectiles");
    return nullptr;
  }
  // Filled as a local and added to the list last, so a skipped projectile leaves no entry behind.
  ProjectileType p;
  element.GetString(L"name", p.name, L"unnamed projectile");
  int32_t cels = 1;
  int32_t loops = 1;
  element.GetInt(L"cels", cels, 1);
  element.GetInt(L"loops", loops, 1);
  p.animation = ReadImage(element, L"rgb", L"alpha", cels, loops);
  float radius = 0.0f;
  if (element.GetFloat(L"radius", radius, 0.0f)) {
    p.radiusSquared = radius * radius;
  } else if (om::RefPtr<om::Surface> cel = p.animation ? p.animation->GetCel(0, 0) : om::RefPtr<om::Surface>()) {
    // A quarter of the cel's area stands in for the squared radius: a 32 by 32 cel gives 256, a
    // radius of 16, half its side. The product is taken in 64 bits so that large sizes can't
    // overflow.
    p.radiusSquared = static_cast<float>(static_cast<int64_t>(cel->GetWidth()) * cel->GetHeight()) * 0.25f;
  } else {
    Complain(element, L"radius", L"missing and no image to measure: radius 0");
    p.radiusSquared = 0.0f;
  }
  element.GetPoint(L"center", p.centre, om::Point());
  float fps = 30.0f;
  element.GetFloat(L"fps", fps, 30.0f);
  // Seconds for one loop: 15 cels at 30 fps last 0.5. An fps of 0 gives duration 0 instead of a
  // division by zero.
  p.animationDuration = fps != 0.0f ? static_cast<float>(cels) / fps : 0.0f;
  element.GetFloat(L"speed", p.speed, 30.0f);
  // Kept as read: such shots land at their aim at once.
  if (!(p.speed > 0.0f)) Complain(element, L"speed", L"not above 0: its shots land at their aim at once");
  p.fire = EffectEvent();
  p.flying = EffectEvent();
  p.hit = EffectEvent();
  ReadEvents(element, L"projectile", [&p](const std::wstring& name) -> EffectEvent* {
    if (name == L"Fire" || name == L"fire") return &p.fire;
    if (name == L"Flying" || name == L"flying") return &p.flying;
    if (name == L"Hit" || name == L"hit") return &p.hit;
    return nullptr;
  });
  // p is moved from here on, so use entry. Its address is kept in _unitProjectiles and in level
  // stats, which relies on the list not moving its entries as it grows.
  ProjectileType& entry = _projectiles.Add(std::move(p));
  _unitProjectiles.push_back(&entry);
  return &entry;
}

// The cloud's radius is stored as splashRange, and the direct and splash damage fields stay 0, so
// its record carries only poison and slowing.
AreaEffectType* UnitReader::ReadAreaEffect(XmlData& element) {
  AreaEffectDamage damage;
  damage.slowMod = 1.0f;
  AreaEffectType a;
  int32_t cels = 1;
  int32_t loops = 1;
  element.GetInt(L"cels", cels, 1);
  element.GetInt(L"loops", loops, 1);
  std::wstring unused;
  // The string only tells whether this layer has a picture; without one its draw order is not read
  // either.
  if (element.GetString(L"rgb1", unused, L"")) {
    element.GetInt(L"drawOrder1", a.drawOrder1, 1000);
    a.animation1 = ReadImage(element, L"rgb1", L"alpha1", cels, loops);
  }
  if (element.GetString(L"rgb2", unused, L"")) {
    element.GetInt(L"drawOrder2", a.drawOrder2, 1000);
    a.animation2 = ReadImage(element, L"rgb2", L"alpha2", cels, loops);
  }
  float fps = 30.0f;
  element.GetFloat(L"fps", fps, 30.0f);
  a.animationDuration = fps != 0.0f ? static_cast<float>(cels) / fps : 0.0f;
  element.GetFloat(L"radius", damage.splashRange, 75.0f);
  damage.splashRangeSquared = damage.splashRange * damage.splashRange;
  element.GetFloat(L"duration", a.duration, 5.0f);
  element.GetFloat(L"poisonDPS", damage.poisonDPS, 0.0f);
  element.GetFloat(L"poisonDuration", damage.poisonDuration, 0.0f);
  element.GetFloat(L"slowMod", damage.slowMod, 1.0f);
  element.GetFloat(L"slowDuration", damage.slowDuration, 0.0f);
  // The template points to a damage record kept in a list of its own, so all damage fields must be
  // filled before this line.
  a.damage = &AreaEffectDamageRecords().Add(damage);
  ReadEvents(element, L"area-effect", [&a](const std::wstring& name) -> EffectEvent* {
    if (name == L"Spawn" || name == L"spawn") return &a.spawnEffect;
    if (name == L"Constant" || name == L"constant") return &a.constantEffect;
    // "End" is accepted as a second name for the "Done" event.
    if (name == L"Done" || name == L"done" || name == L"End" || name == L"end") return &a.doneEffect;
    return nullptr;
  });
  return &AreaEffectTemplates().Add(std::move(a));
}

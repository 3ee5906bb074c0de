/*
 * Fills one static table of defense records from an XML document and hands it out by kind.
 * LoadDefenseTypes guards against a second load and builds the reader; ReadDefenseTypes clears
 * what an earlier read left in the lists, then passes each child of the root to ReadUnit, which
 * walks that unit's own children by tag. Gaps in the data are logged and reading goes on, while a
 * stop request ends the read with false and makes the loader empty the table again.
 */
#include "game/core/units/DefenseType.h"

#include <cmath>
#include <memory>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/units/UnitReader.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "shell/util/DebugStream.h"
#include "shell/util/Thread.h"

namespace {

constexpr const wchar_t* kFile = L"xml\\Defenses.XML";

DefenseType g_types[DefenseType::kKinds];
bool g_loaded = false;

// Rows stand in the order of DefenseType::Event, with two spellings per event; a new event needs
// its row at the matching place.
const wchar_t* const kEventNames[DefenseType::kEvents][2] = {
    {L"Spawn", L"spawn"}, {L"PickUp", L"pickup"}, {L"Destroy", L"destroy"},
    {L"Fire", L"fire"},   {L"Upgrade", L"upgrade"}, {L"Bud", L"bud"},
};

// An unknown name is reported and leaves the record untouched. Bud animations share the names and
// indices of the normal ones but keep just a centre and an image, so duration, loop and fire frame
// come from the plain animation elements.
void ReadAnimation(XmlData& element, UnitReader& reader, DefenseType& type, bool bud) {
  std::wstring name;
  element.GetString(L"name", name, L"");
  const int32_t index = DefenseAnimationIndex(name);
  if (index < 0) {
    reader.Complain(element, L"name", L"skipped: \"" + name + L"\" is no animation");
    return;
  }
  int32_t cels = 1;
  int32_t loops = 1;
  element.GetInt(L"cels", cels, 1);
  element.GetInt(L"loops", loops, 1);
  if (bud) {
    element.GetPoint(L"center", type.budCentre[index], om::Point());
    type.budAnimation[index] = reader.ReadImage(element, L"rgb", L"alpha", cels, loops);
    return;
  }
  element.GetPoint(L"center", type.centre[index], om::Point());
  float fps = 30.0f;
  element.GetFloat(L"fps", fps, 30.0f);
  // 15 cels at 30 fps last 0.5 seconds; an fps of 0 gives a duration of 0 instead of a division by
  // zero.
  type.animationDuration[index] = fps != 0.0f ? static_cast<float>(cels) / fps : 0.0f;
  element.GetBool(L"loop", type.loop[index], false);
  type.animation[index] = reader.ReadImage(element, L"rgb", L"alpha", cels, loops);
  int32_t fireFrame = 0;
  // Written only when GetInt reports success, so the local default does not wipe a frame set by an
  // earlier animation element.
  if (element.GetInt(L"fireFrame", fireFrame, 0)) type.fireFrame = fireFrame;
}

void ReadUnit(XmlData& unit, UnitReader& reader, bool seen[DefenseType::kKinds],
              bool levelSeen[DefenseType::kKinds][DefenseType::kLevels]) {
  std::wstring name;
  unit.GetString(L"name", name, L"Unnamed Defense");
  int32_t kind = 4;
  unit.GetInt(L"id", kind, 4);
  if (kind < 0 || kind >= DefenseType::kKinds) {
    reader.Complain(unit, L"id", L"skipped: " + std::to_wstring(kind) + L" is outside 0 to 13");
    return;
  }
  seen[kind] = true;
  DefenseType& type = g_types[kind];
  reader.BeginUnit();
  type.name = name;
  unit.GetString(L"namertag", type.namertag, L"");
  type.startDirection = UnitReader::ReadStartDirection(unit);
  if (ResAnim* image = reader.ReadImage(unit, L"rgb", L"alpha", 1, 1)) type.image = image;
  unit.GetString(L"fireSFX", type.fireSFX, L"gnomeFire");
  UnitReader::ReadBarMaxima(unit, type);

  std::unique_ptr<XmlData> child(unit.CreateFromChild(L""));
  while (child) {
    const std::wstring tag = child->GetElementName();
    if (tag == L"animation") {
      ReadAnimation(*child, reader, type, false);
    } else if (tag == L"budAnimation") {
      ReadAnimation(*child, reader, type, true);
    } else if (tag == L"projectile") {
      reader.ReadProjectile(*child);
    } else if (tag == L"firePoint") {
      // The fire centre is passed as read so far, so the fire animation has to precede the fire
      // points in the unit for its centre to count.
      reader.ReadFirePoint(*child, type.firePoint, type.firePointCount, DefenseType::kFirePoints,
                           type.centre[DefenseType::kFire]);
    } else if (tag == L"upgrade") {
      int32_t level = 0;
      child->GetInt(L"level", level, 0);
      if (reader.ReadUpgrade(*child, type.stats)) levelSeen[kind][level] = true;
    } else if (tag == L"particleEffect") {
      reader.ReadUnitEvent(*child, kEventNames, DefenseType::kEvents, type.events, L"defense");
    }
    child.reset(unit.CreateFromNextChild());
  }
}

}  // namespace

DefenseType::DefenseType() = default;
DefenseType::~DefenseType() = default;

DefenseType* DefenseTypes() { return g_types; }

DefenseType& GetDefenseType(int32_t kind) {
  return g_types[kind >= 0 && kind < DefenseType::kKinds ? kind : 0];
}

// The two arrays run in parallel: "attack" stands at position 12, and kIndex[12] is 4, the fire
// slot. In the same way "build" shares slot 1 with "spawn". A new name needs an entry in both.
int32_t DefenseAnimationIndex(const std::wstring& name) {
  static const wchar_t* const kNames[] = {L"idle",     L"Idle",   L"spawn", L"Spawn", L"build",  L"Build",
                                          L"rampup",   L"RampUp", L"rampdown", L"RampDown", L"fire", L"Fire",
                                          L"attack",   L"Attack", L"react", L"React", L"bud", L"Bud"};
  static const int32_t kIndex[] = {0, 0, 1, 1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 5, 5, 6, 6};
  return UnitReader::SlotOfName(name, kNames, kIndex);
}

bool ReadDefenseTypes(XmlData& document, UnitReader& reader) {
  for (DefenseType& type : g_types) {
    for (int32_t i = 0; i < DefenseType::kAnimations; ++i) {
      type.animation[i] = nullptr;
      type.budAnimation[i] = nullptr;
    }
    for (om::Point& point : type.firePoint) point = om::Point();
    type.firePointCount = 0;
    for (EffectEvent& event : type.events) {
      event.id = -1;
      event.lowId = -1;
    }
  }
  bool seen[DefenseType::kKinds] = {};
  bool levelSeen[DefenseType::kKinds][DefenseType::kLevels] = {};
  std::unique_ptr<XmlData> unit(document.CreateFromChild(L""));
  while (unit) {
    if (om::Thread::StopRequested()) {
      om::DebugStream() << reader.File() << L": stopped while reading, the loading thread is asked to end";
      return false;
    }
    ReadUnit(*unit, reader, seen, levelSeen);
    unit.reset(document.CreateFromNextChild());
  }
  // The last unit's pictures may have been cut short by a stop.
  if (om::Thread::StopRequested()) return false;
  for (int32_t kind = 0; kind < DefenseType::kKinds; ++kind) {
    // Kinds the document does not mention are passed over in silence; the checks for levels 0 to 3
    // and for the idle and fire pictures concern kinds that were read.
    if (!seen[kind]) continue;
    const DefenseType& type = g_types[kind];
    for (int32_t level = 0; level < DefenseType::kLevels; ++level) {
      if (!levelSeen[kind][level]) {
        om::DebugStream() << reader.File() << L": " << type.name << L" has no upgrade of level " << level;
      }
    }
    if (!type.animation[DefenseType::kIdle]) {
      om::DebugStream() << reader.File() << L": " << type.name << L" has no idle animation";
    }
    if (!type.animation[DefenseType::kFire]) {
      om::DebugStream() << reader.File() << L": " << type.name << L" has no fire animation";
    }
  }
  return true;
}

bool LoadDefenseTypes() {
  if (g_loaded) return true;
  // Set before the work, so a missing game object or a bad file also counts as loaded and is not
  // tried again. ResetDefenseTypes clears the flag, which is how a stopped read gets another
  // chance.
  g_loaded = true;
  Thornwall* game = GetThornwall();
  if (!game) return true;
  XmlData document;
  if (!document.Load(kFile, L"") || document.HasParseError()) {
    om::DebugStream() << kFile << L": missing or not well-formed; no defense kinds";
    return true;
  }
  UnitReader reader(UnitReader::UnitFile::Defenses, kFile, game->GetProjectileTypes(), g_pResourceManager,
                    [game]() { game->StepLoadProgress(); });
  // A table cut short is never used: it goes, and a later call reads again.
  if (!ReadDefenseTypes(document, reader)) ResetDefenseTypes();
  return true;
}

void ResetDefenseTypes() {
  // Records are overwritten in place, so pointers from DefenseTypes keep their address. The image
  // pointers are dropped without a delete: a record does not own its pictures.
  for (DefenseType& type : g_types) type = DefenseType();
  g_loaded = false;
}

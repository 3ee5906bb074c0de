/*
 * Builds the table of bug kinds from the bugs' XML file and keeps the single actor that shows the
 * widow. LoadBugTypes opens the document and ReadBugTypes walks its units; each unit's name picks
 * the table entry that its animations, upgrades, fire points and effects are written into.
 * Progress and stop requests matter because reading can run on a loading thread: a read that is
 * cut short leaves a half-filled table, which LoadBugTypes then resets. The widow's actor has to
 * exist before the units are read, since her idle animation is put on it during the read.
 */
#include "game/core/units/BugType.h"

#include <cmath>
#include <memory>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/combat/AreaEffect.h"
#include "game/core/units/UnitReader.h"
#include "scene/core/Actor.h"
#include "scene/resources/ResAnim.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "shell/util/DebugStream.h"
#include "shell/util/Thread.h"

// Null until CreateWmdActor runs and again after DeleteWmdActor, so the functions here test it
// before use.
Actor* g_wmdActor = nullptr;

namespace {

constexpr const wchar_t* kFile = L"xml\\Bugs.XML";

// Indexed by kind. The entries never move, so a pointer to one stays good across a reload, but
// ResetBugTypes overwrites what it points to.
BugType g_types[BugType::kKinds];
bool g_loaded = false;

const wchar_t* const kEventNames[BugType::kEvents][2] = {
    {L"Spawn", L"spawn"}, {L"Attack", L"attack"}, {L"Fire", L"fire"}, {L"Die", L"die"}};

// Without a game, the order comes from a default-built MiscSettings.
int32_t OverlaysOrder() {
  const Thornwall* game = GetThornwall();
  return game ? game->GetMiscSettings().drawOrderOverlays : MiscSettings().drawOrderOverlays;
}

// Fills one animation slot of the kind. A name that matches no slot is reported and the element
// dropped before anything is written to the type.
void ReadAnimation(XmlData& element, UnitReader& reader, BugType& type, int32_t kind) {
  std::wstring name;
  element.GetString(L"name", name, L"");
  const int32_t index = BugAnimationIndex(name);
  if (index < 0) {
    reader.Complain(element, L"name", L"skipped: \"" + name + L"\" is no bug animation");
    return;
  }
  int32_t cels = 1;
  int32_t loops = 1;
  element.GetInt(L"cels", cels, 1);
  element.GetInt(L"loops", loops, 1);
  element.GetPoint(L"center", type.centre[index], om::Point());
  float fps = 30.0f;
  element.GetFloat(L"fps", fps, 30.0f);
  // Length of one pass in seconds: 12 cels at 30 fps give 0.4. An fps of 0 gives a length of 0
  // instead of a division by zero.
  type.animationDuration[index] = fps != 0.0f ? static_cast<float>(cels) / fps : 0.0f;
  element.GetBool(L"loop", type.loop[index], false);
  int32_t fireFrame = 0;
  // The kind has one fireFrame shared by its animations, so it is stored only when the read
  // succeeds; otherwise the default 0 would wipe a value set by an earlier animation.
  if (element.GetInt(L"fireFrame", fireFrame, 0)) type.fireFrame = fireFrame;
  type.animation[index] = reader.ReadImage(element, L"rgb", L"alpha", cels, loops);
  // The widow's idle picture also goes onto the shared actor, which stays hidden and is ordered
  // one step below the overlays.
  if (kind == BugType::kWidow && index == BugType::kIdle && g_wmdActor) {
    if (type.animation[index]) g_wmdActor->SetAnimRes(type.animation[index], 0, 0);
    g_wmdActor->SetOrigin(type.centre[index]);
    g_wmdActor->SetPriority(OverlaysOrder() - 1);
    g_wmdActor->SetVisible(false);
  }
}

// Reads one level's numbers and area effects. The level is not range-checked here before it
// indexes the arrays, so this relies on reader.ReadUpgrade returning false for a level that does
// not fit.
void ReadUpgrade(XmlData& element, UnitReader& reader, BugType& type) {
  if (!reader.ReadUpgrade(element, type.stats)) return;
  int32_t level = 0;
  element.GetInt(L"level", level, 0);
  element.GetInt(L"bugCost", type.bugCost[level], 0);
  element.GetInt(L"spawnNumber", type.spawnNumber[level], 1);
  element.GetFloat(L"spawnInterval", type.spawnInterval[level], 1.0f);
  element.GetInt(L"maxDeployed", type.maxDeployed[level], 1);
  if (type.spawnNumber[level] < 0) {
    reader.Complain(element, L"spawnNumber", L"below 0: no bugs are released");
    type.spawnNumber[level] = 0;
  }
  // Written as a negated comparison so that NaN is caught along with 0 and negative speeds. It
  // only reports; the speed is kept.
  if (!(type.stats[level].speed > 0.0f)) {
    reader.Complain(element, L"speed", L"not above 0: the move cycle plays at its own pace");
  }
  std::unique_ptr<XmlData> child(element.CreateFromChild(L""));
  while (child) {
    const std::wstring tag = child->GetElementName();
    if (tag == L"areaEffectSmall") {
      type.areaEffectSmall[level] = reader.ReadAreaEffect(*child);
    } else if (tag == L"areaEffectLarge") {
      type.areaEffectLarge[level] = reader.ReadAreaEffect(*child);
    }
    // The parent element keeps the position among its children, and the next child is created
    // before reset deletes the current one.
    child.reset(element.CreateFromNextChild());
  }
}

void ReadUnit(XmlData& unit, UnitReader& reader, bool seen[BugType::kKinds]) {
  std::wstring name;
  unit.GetString(L"name", name, L"Unnamed Bug");
  // A unit without a name gets "Unnamed Bug", which matches no kind, so it is reported and skipped
  // like a misspelt one.
  const int32_t kind = BugKindOfName(name);
  if (kind < 0) {
    reader.Complain(unit, L"name", L"skipped: \"" + name + L"\" is no bug kind");
    return;
  }
  seen[kind] = true;
  BugType& type = g_types[kind];
  reader.BeginUnit();
  type.name = name;
  unit.GetString(L"namertag", type.namertag, L"");
  type.startDirection = UnitReader::ReadStartDirection(unit);
  unit.GetFloat(L"walkSpeed", type.walkSpeed, 0.0f);
  // The unit's own picture is registered (the HUD's), as the defenses'.
  reader.ReadImage(unit, L"rgb", L"alpha", 1, 1);
  type.shadow = reader.ReadImage(unit, L"shadow", L"", 1, 1);
  UnitReader::ReadBarMaxima(unit, type);

  std::unique_ptr<XmlData> child(unit.CreateFromChild(L""));
  while (child) {
    const std::wstring tag = child->GetElementName();
    if (tag == L"animation") {
      ReadAnimation(*child, reader, type, kind);
    } else if (tag == L"projectile") {
      reader.ReadProjectile(*child);
    } else if (tag == L"firePoint") {
      // The centre is passed as it stands when this element is reached, so an animation later in
      // the unit comes too late to affect this fire point.
      reader.ReadFirePoint(*child, type.firePoint, type.firePointCount, BugType::kFirePoints,
                           type.centre[BugType::kTakeOff]);
    } else if (tag == L"upgrade") {
      ReadUpgrade(*child, reader, type);
    } else if (tag == L"particleEffect") {
      reader.ReadUnitEvent(*child, kEventNames, BugType::kEvents, type.events, L"bug");
    }
    child.reset(unit.CreateFromNextChild());
  }
}

}  // namespace

BugType::BugType() = default;
BugType::~BugType() = default;

BugType* BugTypes() { return g_types; }

// A kind outside the table falls back to entry 0, so the caller gets a valid reference whatever it
// passes.
BugType& GetBugType(int32_t kind) { return g_types[kind >= 0 && kind < BugType::kKinds ? kind : 0]; }

// A name's place in the list is its kind number, so the order must agree with the constants in
// Bug: "Super Stink Bug" is 3 and the widow 6. The match is exact, including case; no match gives
// -1.
int32_t BugKindOfName(const std::wstring& name) {
  static const wchar_t* const kNames[BugType::kKinds] = {
      L"Stink Bug",    L"Dragonfly",  L"Ladybug", L"Super Stink Bug", L"Vuzu Ziruzuziz Avidivaze", L"Super Ladybug",
      L"Widow of Mass Destruction", L"Dragonfly Fireball"};
  for (int32_t kind = 0; kind < BugType::kKinds; ++kind) {
    if (name == kNames[kind]) return kind;
  }
  return -1;
}

int32_t BugAnimationIndex(const std::wstring& name) {
  static const wchar_t* const kNames[] = {L"move",     L"Move",     L"idle",       L"Idle",       L"attack",
                                          L"Attack",   L"airAttack", L"AirAttack", L"air attack", L"Air Attack",
                                          L"takeOff",  L"TakeOff",  L"take off",   L"Take Off",   L"land",
                                          L"Land",     L"die",      L"Die"};
  // Runs parallel to kNames, so a new spelling needs an entry in both: "Air Attack" is the tenth
  // name and the tenth index is 3. These slots are not Bug's State values, where taking off is 3
  // and landing 4; here they are 4 and 5.
  static const int32_t kIndex[] = {0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 6, 6};
  return UnitReader::SlotOfName(name, kNames, kIndex);
}

bool ReadBugTypes(XmlData& document, UnitReader& reader) {
  AreaEffectTemplates().Clear();
  AreaEffectTemplates().Reserve(64);
  // Drops pointers and event ids from an earlier read, so a kind or level the document leaves out
  // does not keep old pictures or templates. Plain numbers such as walkSpeed are left alone here.
  for (BugType& type : g_types) {
    for (int32_t i = 0; i < BugType::kAnimations; ++i) type.animation[i] = nullptr;
    for (EffectEvent& event : type.events) {
      event.id = -1;
      event.lowId = -1;
    }
    for (int32_t level = 0; level < BugType::kLevels; ++level) {
      type.areaEffectSmall[level] = nullptr;
      type.areaEffectLarge[level] = nullptr;
    }
    type.shadow = nullptr;
  }
  // Must come before the units, because ReadAnimation skips the widow's actor when there is none.
  CreateWmdActor();
  bool seen[BugType::kKinds] = {};
  std::unique_ptr<XmlData> unit(document.CreateFromChild(L""));
  while (unit) {
    // Checked before each unit. Returning false leaves the table partly filled, and the caller has
    // to discard it.
    if (om::Thread::StopRequested()) {
      om::DebugStream() << reader.File() << L": stopped while reading, the loading thread is asked to end";
      return false;
    }
    ReadUnit(*unit, reader, seen);
    unit.reset(document.CreateFromNextChild());
  }
  // The last unit's pictures may have been cut short by a stop.
  if (om::Thread::StopRequested()) return false;
  for (int32_t kind = BugType::kStinkBug; kind <= BugType::kSuperLadybug; ++kind) {
    if (seen[kind] && g_types[kind].walkSpeed == 0.0f && g_types[kind].animation[BugType::kMove]) {
      om::DebugStream() << reader.File() << L": " << g_types[kind].name
                        << L" has \"walkSpeed\" 0: its move cycle plays at its own pace";
    }
  }
  // The super dragonfly's fire depends on the separate fireball entry, so that entry is checked at
  // each level. Gaps are only logged.
  if (seen[BugType::kSuperfly]) {
    for (int32_t level = 0; level < BugType::kLevels; ++level) {
      if (!g_types[BugType::kFireball].stats[level].projectile) {
        om::DebugStream() << reader.File() << L": the Dragonfly Fireball has no projectile at level " << level
                          << L"; the super dragonfly breathes no fire there";
      }
    }
  }
  return true;
}

bool LoadBugTypes() {
  if (g_loaded) return true;
  // Set before the read, so a missing or malformed file also counts as loaded and is not tried
  // again until ResetBugTypes clears the flag.
  g_loaded = true;
  Thornwall* game = GetThornwall();
  if (!game) return true;
  XmlData document;
  if (!document.Load(kFile, L"") || document.HasParseError()) {
    om::DebugStream() << kFile << L": missing or not well-formed; no bug kinds";
    // The actor is created even when there are no bug kinds to read.
    CreateWmdActor();
    return true;
  }
  UnitReader reader(UnitReader::UnitFile::Bugs, kFile, game->GetProjectileTypes(), g_pResourceManager,
                    [game]() { game->StepLoadProgress(); });
  // A table cut short is never used: it goes, and a later call reads again.
  if (!ReadBugTypes(document, reader)) {
    ResetBugTypes();
    AreaEffectTemplates().Clear();
  }
  return true;
}

// Puts every entry back to its defaults and lets the next LoadBugTypes read again. The area effect
// templates and the widow's actor are not touched.
void ResetBugTypes() {
  for (BugType& type : g_types) type = BugType();
  g_loaded = false;
}

// Does nothing if the actor already exists, so repeated loads share one actor.
void CreateWmdActor() {
  if (g_wmdActor) return;
  g_wmdActor = new Actor();
  g_wmdActor->SetName(L"Widow of Mass Destruction");
  g_wmdActor->SetVisible(false);
}

// Hides the actor and moves it to the current game's object layer, detaching it from another
// parent first. If it is already there, it is only hidden.
void AttachWmdActor() {
  Thornwall* game = GetThornwall();
  if (!g_wmdActor || !game) return;
  g_wmdActor->SetVisible(false);
  if (g_wmdActor->GetParent() != &game->GetObjectLayer()) {
    if (Item* parent = g_wmdActor->GetParent()) parent->DetachChild(g_wmdActor);
    game->GetObjectLayer().AddChild(g_wmdActor);
  }
}

// Detaches before deleting so the parent is not left holding a dead child, then clears the pointer
// so that a later CreateWmdActor makes a new actor.
void DeleteWmdActor() {
  if (!g_wmdActor) return;
  if (Item* parent = g_wmdActor->GetParent()) parent->DetachChild(g_wmdActor);
  delete g_wmdActor;
  g_wmdActor = nullptr;
}

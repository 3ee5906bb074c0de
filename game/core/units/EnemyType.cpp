/*
 * Fills a fixed table of pest kinds from an XML file and answers lookups into it. LoadEnemyTypes
 * opens the file and hands its root to ReadEnemyTypes, which clears old pictures and effect ids
 * and then passes each child element to ReadKind. ReadKind finds the record by name, reads its
 * attributes and walks its children for animations and effects. Pictures go through Register,
 * which needs the resource manager to exist already and returns null otherwise. A stop request is
 * checked between kinds and before each picture, and a partly filled table is thrown away.
 */
#include "game/core/units/EnemyType.h"

#include <cmath>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/DataName.h"
#include "game/core/units/EnemyNames.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"
#include "shell/util/Thread.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

// The array never moves and a reset assigns the records in place, so a pointer from EnemyType::Get
// keeps pointing at the same kind.
EnemyType g_types[EnemyType::kCount];
bool g_typesRead = false;

struct Spelling {
  const wchar_t* name;
  int32_t value;
};

// The body segments, which the kinds file names and a wave never does.
constexpr Spelling kBodyNames[] = {
    {L"CentipedeBody", 19}, {L"centipedebody", 19}, {L"MillipedeBody", 21}, {L"millipedebody", 21},
};

// The values are indices into EnemyType::animations and must agree with EnemyType::Slot.
constexpr Spelling kSlotNames[] = {
    {L"Walk", 0},         {L"walk", 0},          {L"Fly", 1},           {L"fly", 1},
    {L"Attack", 2},       {L"attack", 2},        {L"AttackFlying", 3},  {L"attackflying", 3},
    {L"Attack Flying", 3}, {L"attack flying", 3}, {L"Die", 4},          {L"die", 4},
    {L"DieFlying", 5},    {L"dieflying", 5},     {L"Die Flying", 5},    {L"die flying", 5},
    {L"TakeOff", 6},      {L"takeoff", 6},       {L"Take Off", 6},      {L"take off", 6},
    {L"Land", 7},         {L"land", 7},          {L"Cocoon", 8},        {L"cocoon", 8},
};

constexpr Spelling kEventNames[] = {
    {L"Attack", 0}, {L"attack", 0}, {L"Die", 1}, {L"die", 1}, {L"Flower", 2}, {L"flower", 2},
};

// The table size is deduced from the array, so rows can be added without touching a count. The
// values in these tables are 0 or more, which leaves -1 free to mean not found.
template <size_t N>
int32_t Find(const Spelling (&table)[N], const std::wstring& name) {
  for (const Spelling& s : table) {
    if (name == s.name) return s.value;
  }
  return -1;
}

// A point attribute with a default of its own: an absent point reads as
// (0, 0) through the cursor, so the text is taken and converted here.
om::Point ReadPoint(XmlData& xml, const wchar_t* attribute, const om::Point& def) {
  std::wstring text;
  if (!xml.GetString(attribute, text, L"")) return def;
  return om::StringToPoint(text);
}

// Declares a picture with the resource manager under its file name and
// advances the load bar. A name that leaves the content folder is refused.
ResAnim* Register(const std::wstring& kind, const std::wstring& file, const std::wstring& alpha, int32_t cels,
                  int32_t loops) {
  // An empty name is a kind without that picture: nothing is registered and the load bar stays
  // where it is.
  if (file.empty()) return nullptr;
  // A loading thread asked to stop reads no further picture.
  if (om::Thread::StopRequested()) return nullptr;
  if (!IsSafeDataName(file) || (!alpha.empty() && !IsSafeDataName(alpha))) {
    om::DebugStream() << L"LoadEnemyTypes() - " << kind << L": picture name refused";
    return nullptr;
  }
  if (g_pResourceManager == nullptr) return nullptr;
  ResAnim* anim = g_pResourceManager->RegisterImage(file, alpha, cels, loops, file);
  if (g_pThornwall != nullptr) g_pThornwall->StepLoadProgress();
  return anim;
}

// The entry an element's name attribute selects (lookup), or -1 after a
// debug line naming what has no entry of that name.
int32_t Select(XmlMutableData& xml, const wchar_t* attribute, int32_t (*lookup)(const std::wstring&),
               const EnemyType& type, const wchar_t* what, std::wstring& name) {
  xml.GetString(attribute, name, L"");
  const int32_t entry = lookup(name);
  if (entry < 0)
    om::DebugStream() << L"LoadEnemyTypes() - " << type.name << L": no " << what << L" \"" << name << L"\", skipped";
  return entry;
}

// Fills one slot from the animation element under the cursor. An unknown slot name changes nothing
// in the kind.
void ReadAnimation(XmlMutableData& xml, EnemyType& type) {
  std::wstring slotName;
  const int32_t slot = Select(xml, L"name", EnemyType::SlotOfName, type, L"animation", slotName);
  if (slot < 0) return;
  EnemyAnimation& animation = type.animations[slot];
  // Emptied before the checks below, so a refused element leaves the slot without a picture. When
  // a kind names the same slot twice, the later element replaces the earlier one completely.
  animation = EnemyAnimation();
  std::wstring rgb, alpha;
  xml.GetString(L"rgb", rgb, L"");
  xml.GetString(L"alpha", alpha, L"");
  int32_t cels = 1, loops = 1;
  xml.GetInt(L"cels", cels, 1);
  xml.GetInt(L"loops", loops, 1);
  if (loops < 1) loops = 1;
  float fps = 30.0f;
  xml.GetFloat(L"fps", fps, 30.0f);
  bool loop = false;
  xml.GetBool(L"loop", loop, false);
  // Written as a negated comparison so that a NaN rate is refused as well as zero and negative
  // ones; the rate is the divisor of the duration below.
  if (cels < 1 || !(fps > 0.0f)) {
    om::DebugStream() << L"LoadEnemyTypes() - " << type.name << L": animation \"" << slotName
                      << L"\" refused (cels " << cels << L", fps " << fps << L")";
    return;
  }
  animation.image = Register(type.name, rgb, alpha, cels, loops);
  animation.origin = ReadPoint(xml, L"center", om::Point(0, 0));
  // For example, 12 cels at 24 fps give 0.5 seconds. The loops count does not enter into it.
  animation.duration = static_cast<float>(cels) / fps;
  animation.loop = loop;
}

void ReadEffect(XmlMutableData& xml, EnemyType& type) {
  std::wstring eventName;
  const int32_t event = Select(xml, L"event", EnemyType::EventOfName, type, L"effect event", eventName);
  if (event < 0) return;
  ReadEffectEvent(xml, type.events[event]);
}

// Reads the kind element under the cursor into its table record. An unknown name is logged and
// skipped before any record is touched, and the cursor ends on the same element it started on.
void ReadKind(XmlMutableData& xml) {
  std::wstring name;
  xml.GetString(L"name", name, L"Unnamed Enemy");
  // Body segments are accepted here, since their pictures are described in this file like those of
  // other kinds.
  const int32_t id = EnemyType::IdOfName(name, true);
  if (id < 0) {
    om::DebugStream() << L"LoadEnemyTypes() - no kind \"" << name << L"\", skipped";
    return;
  }
  EnemyType& type = g_types[id];
  type.name = name;
  xml.GetString(L"publicName", type.publicName, L"");
  if (type.publicName.empty()) type.publicName = name;

  std::wstring rgb, alpha;
  xml.GetString(L"rgb", rgb, L"");
  xml.GetString(L"alpha", alpha, L"");
  type.selection = Register(name, rgb, alpha, 1, 1);
  int32_t startDirection = 180;
  xml.GetInt(L"startDirection", startDirection, 180);
  // The default of 180 gives -(180 - 90) = -90 degrees, about -1.571 radians; a startDirection of
  // 90 gives no offset.
  type.angleOffset = -static_cast<float>(static_cast<double>(startDirection) - 90.0) * kPi / 180.0f;
  type.center = ReadPoint(xml, L"center", om::Point(0, 0));
  type.tvOffset = ReadPoint(xml, L"TVOffset", om::Point(33, 30));
  xml.GetFloat(L"walkSpeed", type.walkSpeed, 0.0f);
  xml.GetFloat(L"grasshopperCooldown", type.grasshopperCooldown, 0.0f);
  std::wstring shadow;
  if (xml.GetString(L"shadow", shadow, L"")) type.shadow = Register(name, shadow, L"", 1, 1);
  std::wstring portrait, portraitAlpha;
  xml.GetString(L"portrait", portrait, L"");
  xml.GetString(L"portraitAlpha", portraitAlpha, L"");
  if (!portrait.empty()) type.portrait = Register(name, portrait, portraitAlpha, 1, 1);
  xml.GetString(L"descriptionTag", type.descriptionTag, L"");
  xml.GetString(L"swf", type.swf, L"");

  // A kind without children ends here, before the cursor has gone down a level, so there is no
  // parent to go back to.
  if (!xml.GoToFirstChild()) return;
  do {
    const std::wstring tag = xml.GetElementName();
    if (tag == L"animation") {
      ReadAnimation(xml, type);
    } else if (tag == L"particleEffect") {
      ReadEffect(xml, type);
    }
  } while (xml.GoToNextSibling());
  // Back up to the kind element: ReadEnemyTypes steps to the next sibling from here, and from the
  // child level it would find no further kind.
  xml.GoToParent();
}

}  // namespace

EnemyType* EnemyType::Get(int32_t id) { return id >= 0 && id < kCount ? &g_types[id] : nullptr; }

// The wave spellings are tried first, and the body names only when they fail and the caller allows
// them. "CentipedeBody" gives 19 with withBodies and -1 without.
int32_t EnemyType::IdOfName(const std::wstring& name, bool withBodies) {
  const int32_t id = enemykind::FromWaveName(name);
  if (id >= 0 || !withBodies) return id;
  return Find(kBodyNames, name);
}

int32_t EnemyType::SlotOfName(const std::wstring& name) { return Find(kSlotNames, name); }

int32_t EnemyType::EventOfName(const std::wstring& name) { return Find(kEventNames, name); }

const EnemyAnimation* EnemyType::Animation(int32_t slot) const {
  return slot >= 0 && slot < kSlots ? &animations[slot] : nullptr;
}

// The fallback goes one step and works in both directions. With a picture in slot 2 alone, asking
// for 3 gives 2; asking for 6, 7 or 8 without a picture gives -1, as these have no partner.
int32_t EnemyType::PlayableSlot(int32_t slot) const {
  const EnemyAnimation* animation = Animation(slot);
  if (animation == nullptr) return -1;
  if (animation->image != nullptr) return slot;
  int32_t partner = -1;
  switch (slot) {
    case kWalk: partner = kFly; break;
    case kFly: partner = kWalk; break;
    case kAttack: partner = kAttackFlying; break;
    case kAttackFlying: partner = kAttack; break;
    case kDie: partner = kDieFlying; break;
    case kDieFlying: partner = kDie; break;
    default: return -1;
  }
  return animations[partner].image != nullptr ? partner : -1;
}

bool ReadEnemyTypes(XmlData& root) {
  // Done for all records before any is read, so a kind that the file leaves out ends up with no
  // animation pictures, no shadow and effect ids of -1 instead of stale ones.
  for (EnemyType& type : g_types) {
    for (EnemyAnimation& animation : type.animations) animation.image = nullptr;
    type.shadow = nullptr;
    for (EffectEvent& event : type.events) event.id = -1;
  }
  XmlMutableData xml(root);
  if (!xml.GoToFirstChild()) return true;
  do {
    if (om::Thread::StopRequested()) {
      om::DebugStream() << L"LoadEnemyTypes() - stopped while reading, the loading thread is asked to end";
      return false;
    }
    ReadKind(xml);
  } while (xml.GoToNextSibling());
  // The last kind's pictures may have been cut short by a stop.
  return !om::Thread::StopRequested();
}

void LoadEnemyTypes() {
  if (g_typesRead) return;
  // Set before the file is opened, so a file that cannot be read is reported once and not tried
  // again. A stopped read is different: the reset below lowers the flag.
  g_typesRead = true;
  XmlData xml;
  if (!xml.Open(L"xml\\Enemies.XML")) {
    om::DebugStream() << L"LoadEnemyTypes() - could not read xml\\Enemies.XML: no pest has a picture";
    return;
  }
  // A table cut short is never used: it goes, and a later call reads again.
  if (!ReadEnemyTypes(xml)) ResetEnemyTypesForTests();
}

// Assigning fresh records drops the picture pointers without deleting the pictures. LoadEnemyTypes
// also relies on this to discard a table cut short.
void ResetEnemyTypesForTests() {
  for (EnemyType& type : g_types) type = EnemyType();
  g_typesRead = false;
}

/*
 * Turns a level's XML text into its settings, waves, warnings, objects and per-wave health scale,
 * refusing the level at the first serious error. Read walks the root's children once, handing
 * waves to ReadWave and objects to ReadObject, and then makes the checks that need the complete
 * set. The level's templates must be loaded and the LevelFile's paths filled in beforehand, since
 * template and path numbers are checked against them. Lesser problems are noted and skipped. After
 * a refusal the fields keep whatever was read up to that point.
 */
#include "game/core/board/LevelXml.h"

#include <algorithm>
#include <cmath>

#include "game/core/board/BugHouse.h"
#include "game/core/board/FlowerBed.h"
#include "game/core/board/FlowerConnector.h"
#include "game/core/board/Level.h"
#include "game/core/board/LevelFile.h"
#include "game/core/board/SignMonkey.h"
#include "game/core/data/DataName.h"
#include "game/core/units/EnemyNames.h"
#include "scene/resources/XmlData.h"
#include "shell/util/Point.h"
#include "shell/util/DebugStream.h"

namespace {

// A float attribute; false, with the reason, when its value is not finite.
bool ReadFloat(XmlData& xml, const std::wstring& name, float& out, float def, const std::string& where,
               std::string& error) {
  xml.GetFloat(name, out, def);
  // The value is already in out by now, so a refused field is left holding the non-finite number.
  if (std::isfinite(out)) return true;
  error = where + ": \"" + MessageText(name) + "\" is not a finite number";
  return false;
}


// The health scale of every wave from the key points (wave index, value):
// 1 before the first, linear between two, the last value after the last.
std::vector<float> Interpolate(const std::vector<std::pair<int32_t, float>>& keys, int32_t waves) {
  // Keys (2, 2.0) and (4, 3.0) over six waves give 1, 1, 2, 2.5, 3, 3. The keys must be in
  // strictly rising wave order, as Read builds them; two keys on one wave would make the divisor
  // below 0.
  std::vector<float> scale(static_cast<size_t>(waves), 1.0f);
  if (keys.empty()) return scale;
  for (int32_t w = 0; w < waves; ++w) {
    // Stands for waves past the last key, and for a single key, where the loop below has no pair
    // to look at.
    float value = keys.back().second;
    if (w < keys.front().first) {
      value = 1.0f;
    } else {
      for (size_t k = 0; k + 1 < keys.size(); ++k) {
        const auto& [a, va] = keys[k];
        const auto& [b, vb] = keys[k + 1];
        if (w >= a && w <= b) {
          value = va + (vb - va) * static_cast<float>(w - a) / static_cast<float>(b - a);
          break;
        }
      }
    }
    scale[static_cast<size_t>(w)] = value;
  }
  return scale;
}

}  // namespace

uint32_t AllowBits(const std::wstring& text) {
  uint32_t bits = 0;
  // The first character is bit 0, so "101" gives 5. Characters past the 32nd are ignored, which
  // keeps the shift within the width of the mask.
  for (size_t i = 0; i < text.size() && i < 32; ++i) {
    if (text[i] == L'1') bits |= 1u << i;
  }
  return bits;
}

void LevelXml::Note(const std::string& text) {
  om::DebugStream() << "Level::Load() - " << text;
  notes.push_back(text);
}

bool LevelXml::Read(const std::string& text, Level& level, LevelFile& file, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = "the level XML is " + std::to_string(text.size()) + " bytes, more than " + std::to_string(kMaxBytes);
    return false;
  }
  XmlMutableData xml;
  if (!xml.Parse(text.c_str(), L"") || xml.HasParseError() || xml.GetElementName().empty()) {
    error = "the level XML is not well-formed XML";
    return false;
  }
  const int32_t pathCount = static_cast<int32_t>(file.paths.size());

  xml.GetInt(L"startingManna", startingManna, 0);
  if (!ReadFloat(xml, L"recoverManna", recoverManna, 0.0f, "the level", error)) return false;
  xml.GetInt(L"startPath", startPath, 0);
  // A level file without paths is refused here whatever the number, because even the default 0 is
  // out of range.
  if (startPath < 0 || startPath >= pathCount) {
    error = "the level: \"startPath\" " + std::to_string(startPath) + " is not one of the " +
            std::to_string(pathCount) + " paths";
    return false;
  }
  std::wstring allowText;
  xml.GetString(L"allow", allowText, L"");
  allow = AllowBits(allowText);
  xml.GetString(L"branch", branch, L"");
  xml.GetString(L"music", music, L"mainTheme");

  // The build refers to file.junctions itself, not to a copy, so what the object constructors
  // change there changes the caller's LevelFile, even if the level is refused later.
  LevelObjBuild build(level, file.junctions);
  // Runs parallel to objects: entry i is the template number of objects[i]. A skipped element adds
  // to neither.
  std::vector<int32_t> templateOf;
  if (xml.GoToFirstChild()) {
    do {
      const std::wstring tag = xml.GetElementName();
      if (tag == L"wave") {
        if (static_cast<int32_t>(waves.size()) >= kMaxWaves) {
          error = "the level has more than " + std::to_string(kMaxWaves) + " waves";
          return false;
        }
        if (!ReadWave(xml, pathCount, error)) return false;
      } else if (tag == L"warning") {
        if (warnings.Count() >= kMaxWarnings) {
          error = "the level has more than " + std::to_string(kMaxWarnings) + " warnings";
          return false;
        }
        const std::string where = "warning " + std::to_string(warnings.Count());
        float v = 0.0f;
        // Both values are thrown away; they are read only to refuse a non-finite coordinate before
        // AddPath is given the element.
        if (!ReadFloat(xml, L"x", v, 0.0f, where, error) || !ReadFloat(xml, L"y", v, 0.0f, where, error))
          return false;
        warnings.AddPath(&xml);
      } else if (tag == L"levelobj") {
        if (!ReadObject(xml, level, build, templateOf, error)) return false;
      }
    } while (xml.GoToNextSibling());
    // Back to the root element, whose "scale" attributes are still to be read below.
    xml.GoToParent();
  }
  for (std::string& note : build.notes) notes.push_back(std::move(note));

  // The size test must come first, as it guards the three lookups in templateOf.
  if (objects.size() < kHouses || templateOf[0] != 0 || templateOf[1] != 1 || templateOf[2] != 2) {
    error = "the level's first three objects are not made from templates 0, 1 and 2 (its bug houses)";
    return false;
  }
  // The cast relies on the check above: ReadObject builds a BugHouse for each of these template
  // numbers. The kind of bug is simply the house's position in the list.
  for (int32_t i = 0; i < kHouses; ++i) static_cast<BugHouse&>(*objects[static_cast<size_t>(i)]).bugKind = i;
  if (std::none_of(objects.begin(), objects.end(),
                   [](const std::unique_ptr<LevelObj>& o) { return o->kind == LevelObj::kFlowerBed; })) {
    error = "the level has no flower bed";
    return false;
  }
  // The beds' totals are summed in 64 bits and held to the int range only here, so many large beds
  // cannot wrap the sum around.
  flowerHealth = om::SaturateToInt(build.flowerHealth);
  flowerHealthMax = om::SaturateToInt(build.flowerHealthMax);

  const int32_t count = static_cast<int32_t>(waves.size());
  // As many numbers are looked for as there are waves, so each must occur exactly once, in any
  // file order. Waves numbered 1, 2, 2 are refused because wave 3 of 3 is missing.
  for (int32_t n = 1; n <= count; ++n) {
    if (std::none_of(waves.begin(), waves.end(), [n](const WaveSpec& w) { return w.number == n; })) {
      error = "wave " + std::to_string(n) + " of " + std::to_string(count) + " is missing";
      return false;
    }
  }
  std::vector<std::pair<int32_t, float>> keys;
  for (int32_t i = 1; i <= count; ++i) {
    float value = 0.0f;
    if (!ReadFloat(xml, L"scale" + std::to_wstring(i), value, 0.0f, "the level", error)) return false;
    // Wave numbers start at 1 and key indices at 0, so "scale3" becomes key 2. A scale that is
    // missing, 0 or negative makes no key, and its wave is interpolated.
    if (value > 0.0f) keys.emplace_back(i - 1, value);
  }
  waveScale = Interpolate(keys, count);
  return true;
}

// Expects the cursor on the "wave" element and brings it back there on success, so that Read can
// step to the next sibling; after a refusal it may still be on a child. The wave joins the list
// only at the end, so a refused one is not stored.
bool LevelXml::ReadWave(XmlMutableData& xml, int32_t pathCount, std::string& error) {
  WaveSpec wave;
  xml.GetInt(L"number", wave.number, 0);
  xml.GetInt(L"flowerbedRecovery", wave.recovery, 0);
  std::wstring allowText;
  xml.GetString(L"allow", allowText, L"");
  wave.allow = AllowBits(allowText);
  const std::string self = "wave " + std::to_string(wave.number);
  bool any = false;
  int64_t enemies = 0;
  int32_t children = 0;
  if (xml.GoToFirstChild()) {
    do {
      // Counted before the tag is looked at, so skipped elements use up the limit too.
      if (++children > kMaxWaveChildren) {
        error = self + " has more than " + std::to_string(kMaxWaveChildren) + " children";
        return false;
      }
      const std::wstring tag = xml.GetElementName();
      const std::string where = self + " child " + std::to_string(children - 1);
      WaveEntry entry;
      if (tag == L"delay") {
        any = true;
        entry.delay = true;
        if (!ReadFloat(xml, L"length", entry.length, 1.0f, where, error)) return false;
        wave.entries.push_back(entry);
        // In a do-while loop, continue still evaluates the condition, which is what moves on to
        // the next sibling.
        continue;
      }
      if (tag != L"enemy") {
        Note(where + ": the element \"" + MessageText(tag) + "\" is neither an enemy nor a delay and is skipped");
        continue;
      }
      // Set before the name is looked up, so a wave whose only enemy is of an unknown kind is kept
      // as an empty wave instead of being refused.
      any = true;
      std::wstring name;
      xml.GetString(L"name", name, L"");
      entry.type = enemykind::FromWaveName(name);
      entry.name = name;
      if (entry.type < 0) {
        Note(where + ": the enemy \"" + MessageText(name) + "\" is of no known kind and is skipped");
        continue;
      }
      if (!ReadFloat(xml, L"speed", entry.speed, 2.0f, where, error) ||
          !ReadFloat(xml, L"hp", entry.hp, 50.0f, where, error) ||
          !ReadFloat(xml, L"interval", entry.interval, 1000.0f, where, error))
        return false;
      // This covers the speed as written; the difficulty may still scale it to 0 later, which
      // LoadWave allows for when it turns spacing into time.
      if (!(entry.speed > 0.0f)) {
        error = where + ": \"speed\" is not above 0";
        return false;
      }
      xml.GetInt(L"path", entry.path, 0);
      if (entry.path < 0 || entry.path >= pathCount) {
        error = where + ": \"path\" " + std::to_string(entry.path) + " is not one of the " +
                std::to_string(pathCount) + " paths";
        return false;
      }
      xml.GetInt(L"manna", entry.reward, 1);
      xml.GetInt(L"attackBug", entry.attackBug, 5);
      xml.GetInt(L"attackFlower", entry.attackFlower, 5);
      xml.GetBool(L"flying", entry.flying, false);
      xml.GetInt(L"branch", entry.branch, -1);
      xml.GetBool(L"boss", entry.boss, false);
      xml.GetInt(L"spacing", entry.spacing, -1);
      xml.GetInt(L"quantity", entry.quantity, 1);
      // A negative quantity counts as 0. The entry stays in the wave but makes no enemies, and it
      // cannot lower the sum below.
      entry.quantity = std::max(0, entry.quantity);
      enemies += entry.quantity;
      // Checked after every entry on a 64-bit sum: 10 enemies plus a quantity of 2147483647 make
      // 2147483657, which an int32_t could not hold.
      if (enemies > kMaxWaveEnemies) {
        error = self + " has more than " + std::to_string(kMaxWaveEnemies) + " enemies";
        return false;
      }
      wave.entries.push_back(entry);
    } while (xml.GoToNextSibling());
    xml.GoToParent();
  }
  if (!any) {
    error = self + " has no \"enemy\" or \"delay\" child";
    return false;
  }
  wave.enemies = static_cast<int32_t>(enemies);
  waves.push_back(std::move(wave));
  return true;
}

bool LevelXml::ReadObject(XmlMutableData& xml, Level& level, LevelObjBuild& build, std::vector<int32_t>& templateOf,
                          std::string& error) {
  int32_t t = -1;
  xml.GetInt(L"template", t, -1);
  // Counts only the objects kept so far, so the object after a skipped element takes the index the
  // skipped one would have had.
  const int32_t index = static_cast<int32_t>(objects.size());
  if (t < 0 || t >= level.templates.Count()) {
    Note("level object " + std::to_string(index) + ": template " + std::to_string(t) + " is not one of the " +
         std::to_string(level.templates.Count()) + " templates and is skipped");
    return true;
  }
  if (index >= kMaxObjects) {
    error = "the level has more than " + std::to_string(kMaxObjects) + " objects";
    return false;
  }
  const LevelObj& from = *level.templates[t];
  const std::string self = "level object " + std::to_string(index) + " (template " + std::to_string(t) + ")";
  build.index = index;
  std::unique_ptr<LevelObj> object;
  if (t < kHouses) {
    // The kind has to be tested before the static_cast, which checks nothing at run time. For
    // these low numbers the template number decides the class, not the kind.
    if (from.kind != LevelObj::kBugHouse) {
      error = self + ": the template is not a bug house";
      return false;
    }
    object = std::make_unique<BugHouse>(static_cast<const BugHouse&>(from), xml, build);
  } else if (t == kHouses) {
    if (from.kind != LevelObj::kSign) {
      error = self + ": the template is not a sign";
      return false;
    }
    object = std::make_unique<SignMonkey>(from, xml, build);
  } else if (from.kind == LevelObj::kFlowerBed) {
    object = std::make_unique<FlowerBed>(static_cast<const FlowerBed&>(from), xml, build);
  } else if (from.kind == LevelObj::kFlowerConnector) {
    object = std::make_unique<FlowerConnector>(static_cast<const FlowerConnector&>(from), xml, build);
  } else {
    // Signs and houses are only made from their own template numbers.
    object = std::make_unique<LevelObj>(from, xml, build);
    // The constructor copied the template's kind. A sign template under a higher number would
    // otherwise give a plain LevelObj that claims to be a sign, and code that casts by kind would
    // go wrong.
    object->kind = LevelObj::kPlain;
  }
  // A constructor has no return value, so it reports a refusal through the build. The object is
  // then destroyed on return without joining the list, but what it already added to the build
  // stays there.
  if (!build.error.empty()) {
    error = build.error;
    return false;
  }
  objects.push_back(std::move(object));
  templateOf.push_back(t);
  return true;
}

// Generated and damaged level XMLs and template files: reading must neither
// crash nor hang, a refusal must change nothing and give its reason, and a
// level that is taken must keep the rules the game relies on (three bug
// houses first, a flower bed within its bounds, waves 1 to the count, every
// wave buildable within its bound with finite gaps). The generator is
// seeded, so every run sees the same cases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/core/board/BugHouse.h"
#include "game/core/board/FlowerBed.h"
#include "game/core/board/Level.h"
#include "game/core/board/LevelFile.h"
#include "game/core/units/Enemy.h"
#include "platform/system/Random.h"
#include "tests/game/core/board/LevelFixtures.h"
#include "tests/support/FuzzBytes.h"

namespace {

// Assembles random level and template XML from small pieces, sometimes damages it, and passes it
// to the readers. Number feeds Attr and Attrs, these feed Enemy, Wave and Object, and LevelText
// joins them into a level. Each test seeds the generator once and all its cases draw from that one
// sequence, so an added or moved draw changes the cases after it. The level test keeps one Level
// throughout, to compare a refusal with the state before it; the template test makes a new one per
// case.
uint32_t Below(uint32_t n) { return testsupport::FuzzBelow(n); }

// Takes the array by reference so that its length N is deduced; a list can grow without a count to
// update.
template <size_t N>
const char* Pick(const char* const (&choices)[N]) {
  return choices[Below(N)];
}

// Half the results are plain numbers from 1 to 40. The rest come from a list of awkward ones: not
// finite, beyond the range of a float or a 32-bit integer, empty, or not numbers at all. 4096 and
// 4097 lie on the two sides of the limit on enemies in a wave.
std::string Number() {
  static const char* const kNumbers[] = {"0", "1", "-1", "2", "3", "4", "5", "10", "89", "90", "0.5", "-0.25",
                                         "1e39", "nan", "inf", "2147483647", "-2147483648", "99999999999",
                                         "", "abc", "#none", "4096", "4097", "255", "-14", "1000"};
  if (Below(2) == 0) return std::to_string(Below(40) + 1);
  return Pick(kNumbers);
}

// Path numbers mostly name a path the level has (one or two).
std::string Attr(const char* name) {
  // Searching for "ath" catches path, path2, pathnode and also startPath with its capital P. Three
  // times in four these get 0 or 1, because one path out of range refuses the whole level and few
  // would otherwise be taken.
  const std::string value = std::string(name).find("ath") != std::string::npos && Below(4) != 0
                                ? std::to_string(Below(2))
                                : Number();
  return std::string(" ") + name + "=\"" + value + "\"";
}

// Each name has a chance of one in four, so an element usually leaves most of its attributes to
// their defaults.
std::string Attrs(const std::vector<const char*>& names) {
  std::string text;
  for (const char* name : names) {
    if (Below(4) == 0) text += Attr(name);
  }
  return text;
}

// The names mix known kinds in varying case with an unknown one, an empty one and a body segment,
// which a level may not name itself. Within this namespace Enemy now means this function and hides
// the class of the same name.
std::string Enemy() {
  static const char* const kNames[] = {"Beetle", "ant", "Fire Ant", "Centipede", "millipede", "Dragon",
                                       "CentipedeBody", "", "TopHatSnail"};
  return std::string("<enemy name=\"") + Pick(kNames) + "\"" +
         Attrs({"speed", "path", "hp", "manna", "attackFlower", "branch", "interval", "spacing", "quantity",
                "flying", "boss"}) +
         "/>";
}

// One wave in eight draws its number at random, which can leave a hole in the numbering or repeat
// a number.
std::string Wave(int number) {
  std::string text = "<wave number=\"" + (Below(8) == 0 ? Number() : std::to_string(number)) + "\"" +
                     Attrs({"flowerbedRecovery", "allow"}) + ">";
  // Gives 0 to 6 children. None at all needs both draws to be 0, one time in 36, and such a wave
  // is one the reader has to refuse.
  for (uint32_t n = Below(6) + (Below(6) != 0 ? 1 : 0); n > 0; --n) {
    switch (Below(6)) {
      case 0: text += "<delay" + Attrs({"length"}) + "/>"; break;
      // A tag the reader does not know: it is skipped, and a wave with nothing else counts as
      // empty.
      case 1: text += "<pause/>"; break;
      default: text += Enemy(); break;
    }
  }
  return text + "</wave>";
}

std::string Object() {
  // The template number is mostly 0 to 7. The test templates are numbered 0 to 6, so 7 is just
  // past the end.
  const std::string t = Below(4) == 0 ? Number() : std::to_string(Below(8));
  return "<levelobj template=\"" + t + "\" pos=\"" + Number() + "," + Number() + "\"" +
         Attrs({"priority", "pathnode", "connect", "anim0", "anim1", "flowerHP", "startingflowers", "maxflowers",
                "recovery", "invisible", "barX", "barY", "wilt0", "wilt1"}) +
         "/>";
}

// A level XML: usually one that keeps the rules, with random values and
// extra elements; now and then any mixture.
std::string LevelText() {
  std::string text = "<level" + Attrs({"startingManna", "recoverManna", "startPath", "scale1", "scale2", "scale4"}) +
                     " allow=\"10110\" branch=\"lrl\">";
  // The houses and the bed are each left out one time in eight, and a level without either must be
  // refused.
  if (Below(8) != 0) text += levelfixtures::kHouses;
  if (Below(8) != 0) text += R"(<levelobj template="4" connect="0" flowerHP="10"/>)";
  const int waves = static_cast<int>(Below(5));
  for (uint32_t n = Below(8); n > 0; --n) {
    switch (Below(4)) {
      case 0: text += Object(); break;
      case 1: text += "<warning" + Attrs({"path", "path2", "x", "y"}) + "/>"; break;
      // An extra wave numbered from 1 to one past the planned count, so it either repeats a number
      // or extends the run.
      default: text += Wave(static_cast<int>(Below(static_cast<uint32_t>(waves) + 1)) + 1); break;
    }
  }
  // The regular waves come last, numbered without a gap apart from those that Wave renumbers
  // itself.
  for (int w = 1; w <= waves; ++w) text += Wave(w);
  return text + "</level>";
}

std::string Damage(const std::string& text) {
  // The length 7 is given because the text holds a NUL; built from the literal alone, the string
  // would end there and lose the last two bytes.
  return testsupport::MutateBytes(text, std::string("<>\"/=\0\x01", 7), [] {
    static const char* const kPieces[] = {"<wave>", "</level>", "<enemy/>", "\"", "<levelobj template=\"0\"/>",
                                          "nan", "-1", "&amp;", "<!--"};
    return std::string(Pick(kPieces));
  });
}

// Each case is either refused or taken. A refusal must give a reason and keep the object and wave
// counts; a level that is taken has each of its waves built and its records checked.
TEST(LevelXmlFuzzTest, ReaderRefusesOrTakesASoundLevel) {
  plat::SRand(20261228);
  levelfixtures::RecordingHost host;
  Level level;
  level.SetHost(&host);
  ASSERT_TRUE(level.ReadTemplates(levelfixtures::kTemplates));
  ::EnemyList enemies;
  int taken = 0;
  for (int n = 0; n < 700; ++n) {
    SCOPED_TRACE(n);
    const std::string base = LevelText();
    const std::string text = Below(5) == 0 ? Damage(base) : base;
    LevelFile file = levelfixtures::ExampleForBed();
    // Half the cases have a second path, so that path number 1 is valid in some and a reason to
    // refuse in others.
    if (Below(2) == 0) file.paths.push_back(file.paths[0]);
    // Read before Take, as the level still holds whatever the last taken case gave it.
    const int32_t objectsBefore = level.objects.Count();
    const int32_t wavesBefore = level.waveCount;
    std::string error;
    if (!level.Take(file, text, error)) {
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(level.objects.Count(), objectsBefore);
      EXPECT_EQ(level.waveCount, wavesBefore);
      continue;
    }
    ++taken;
    // Three bug houses and a flower bed are the least a taken level can hold.
    ASSERT_GE(level.objects.Count(), 4);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(level.objects[i]->kind, LevelObj::kBugHouse);
    const LevelObj* bedObject = level.FindObjectByKind(LevelObj::kFlowerBed);
    ASSERT_NE(bedObject, nullptr);
    const auto& bed = static_cast<const FlowerBed&>(*bedObject);
    EXPECT_GT(bed.hpPerFlower, 0);
    EXPECT_GE(bed.maxFlowers, 1);
    EXPECT_LE(bed.maxFlowers, FlowerBed::kMaxFlowers);
    EXPECT_LE(bed.current, bed.maximum);
    EXPECT_GE(level.startPath, 0);
    EXPECT_LT(level.startPath, level.pathCount);
    EXPECT_EQ(level.waveScale.Count(), level.waveCount);
    for (const float scale : level.waveScale) EXPECT_TRUE(std::isfinite(scale));
    // Runs one past the count on purpose: a wave the level lacks must load too, as an empty one.
    for (int32_t wave = 1; wave <= level.waveCount + 1; ++wave) {
      level.currentWave = wave;
      level.LoadWave(enemies);
      EXPECT_LE(enemies.Count(), LevelXml::kMaxWaveEnemies);
      EXPECT_EQ(level.spawnTimes.Count(), enemies.Count());
      for (const float gap : level.spawnTimes) EXPECT_TRUE(std::isfinite(gap));
      for (int32_t i = 0; i < enemies.Count(); ++i) {
        ASSERT_NE(enemies.Get(enemies[i].leader), nullptr);
        // A leader is the record itself or an earlier one, so a head comes before its segments.
        EXPECT_LE(enemies[i].leader.index, i);
        EXPECT_LT(enemies[i].path, level.pathCount);
        EXPECT_GT(enemies[i].speed, 0.0f);
      }
    }
    // Asking for the wave past the end must not have added an entry.
    EXPECT_EQ(level.waves.size(), static_cast<size_t>(level.waveCount));
  }
  // Guards against a run that proves nothing: if the generator or the reader changed so that
  // nearly all of the 700 cases were refused, the checks above would hardly run.
  EXPECT_GT(taken, 60);
}

// Builds up to 8 templates with random kinds and values and damages half of the texts. Both
// outcomes of the reading are allowed, so its result is not checked, only the limits that must
// hold afterwards.
TEST(LevelXmlFuzzTest, TemplateReaderSurvivesDamage) {
  plat::SRand(1228);
  for (int n = 0; n < 300; ++n) {
    SCOPED_TRACE(n);
    std::string text = "<templates>";
    for (uint32_t k = Below(9); k > 0; --k) {
      text += "<levelobj id=\"" + Number() + "\"" +
              Attrs({"priority", "cels", "loops", "radius", "speed", "startingflowers", "maxflowers", "invisible",
                     "fx1"}) +
              " rgb=\"" + (Below(2) ? "../x.png" : "") + "\">";
      if (Below(2)) text += "<fx event=\"" + std::string(Below(2) ? "Spawn" : "Boom") + "\"" + Attrs({"id"}) + "/>";
      text += "</levelobj>";
      if (Below(3) == 0) text += "<levelinfo lvl=\"" + Number() + "\" name=\"x\"/>";
    }
    text += "</templates>";
    if (Below(2) == 0) text = Damage(text);
    Level level;
    std::vector<std::string> notes;
    level.ReadTemplates(text, &notes);
    EXPECT_LE(level.templates.Count(), Level::kMaxTemplates);
    // The radius may have been drawn as nan, inf or 1e39, none of which may reach a template.
    for (const LevelObj* t : level.templates) EXPECT_TRUE(std::isfinite(t->radius));
    // Whatever the templates are, a level either is refused or keeps its houses.
    LevelFile file = levelfixtures::ExampleForBed();
    std::string error;
    // Random kinds often put something other than a bug house at templates 0 to 2. Take then has
    // to refuse, so the houses are checked only when it succeeds.
    if (level.Take(file, levelfixtures::LevelXmlText(), error)) {
      for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(level.objects[i]->kind, LevelObj::kBugHouse);
    }
  }
}

}  // namespace

// The level XML: what a sound one gives the level, what refuses it (the level
// in play then stays as it was, objects, settings and waves included), what is
// skipped, and the names of data files that would leave the game's folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/board/BugHouse.h"
#include "game/core/board/FlowerBed.h"
#include "game/core/board/FlowerConnector.h"
#include "game/core/board/Level.h"
#include "game/core/board/LevelFile.h"
#include "game/core/board/SignMonkey.h"
#include "game/core/data/DataName.h"
#include "platform/image/Image.h"
#include "platform/system/Files.h"
#include "scene/core/Actor.h"
#include "tests/game/core/board/LevelFixtures.h"
#include "tests/support/ResourceManagerFixture.h"

namespace {

using levelfixtures::ExampleForBed;
using levelfixtures::LevelXmlText;

// Gives Level and LevelXml small texts built around the shared example geometry and checks what
// they accept, note or refuse. SetUp connects the recording host and reads the test templates, so
// a test can call Take at once. Tests of refusals first take kFirst, then compare the level with
// that state after each failure. Those that go through Start or Load write their files into the
// fixture's work folder first.
class LevelXmlTest : public testsupport::ResourceManagerFixture {
 protected:
  void SetUp() override {
    // This override replaces the base's SetUp, so it has to call it, and before anything else uses
    // the fixture.
    ResourceManagerFixture::SetUp();
    level.SetHost(&host);
    ASSERT_TRUE(level.ReadTemplates(levelfixtures::kTemplates));
  }

  // Takes the example geometry with the XML text.
  bool Take(const std::string& text, std::string* reason = nullptr) {
    // A new geometry for each call, so no case can affect the next.
    LevelFile file = ExampleForBed();
    std::string error;
    const bool taken = level.Take(file, text, error);
    // Copied on success too, so a caller that reuses its string never sees the reason of an
    // earlier case.
    if (reason != nullptr) *reason = error;
    return taken;
  }

  void WritePicture(const std::string& name, uint32_t colour) {
    plat::Image picture;
    picture.width = 4;
    picture.height = 4;
    picture.pixels.assign(16, colour);
    std::vector<uint8_t> png;
    ASSERT_TRUE(plat::EncodePng(picture, png));
    ASSERT_TRUE(work.Write(name, std::string(png.begin(), png.end())));
  }

  // Outlives the level, which holds its address: members are destroyed in reverse order.
  levelfixtures::RecordingHost host;
  Level level;
};

// A level with a bit of everything, for the level in play.
const std::string kFirst = LevelXmlText(
    R"(<levelobj template="3" pos="300,300" pathnode="0" connect="0" anim0="0" anim1="1"/>)"
    R"(<levelobj template="5" pos="500,100" wilt0="75" wilt1="50"/>)"
    R"(<levelobj template="6" pos="400,400"/>)"
    R"(<warning path="0" x="10" y="20"/>)"
    R"(<wave number="2"><enemy name="Ant" quantity="2"/></wave>)"
    R"(<wave number="1" flowerbedRecovery="3" allow="0001"><enemy name="beetle"/></wave>)",
    R"(startingManna="150" recoverManna="25.5" allow="100000001" branch="lr" music="sf_levelMusic")");

// Checks one rich level through all its parts, then takes the same text twice more to show that a
// challenge and a replay each override its own allow mask.
TEST_F(LevelXmlTest, ASoundLevelGivesItsSettingsObjectsAndWaves) {
  ASSERT_TRUE(Take(kFirst));
  EXPECT_EQ(level.startingManna, 150);
  EXPECT_FLOAT_EQ(level.recoverManna, 25.5f);
  // Characters 0 and 8 of "100000001" are set, so the mask is 0x1 + 0x100 = 0x101. The host is
  // told the same value.
  EXPECT_EQ(level.allowMask, 0x101u);
  EXPECT_EQ(host.unlocked, 0x101u);
  EXPECT_EQ(level.branch, L"lr");
  EXPECT_EQ(level.musicId, L"sf_levelMusic");
  ASSERT_FALSE(host.audio.empty());
  EXPECT_EQ(host.audio.back(), L"sf_levelMusic");  // the level's music plays
  EXPECT_EQ(level.waveCount, 2);
  EXPECT_EQ(level.waveWarning.Count(), 1);
  // The warning is written as x="10" in field coordinates; the field starts 112 pixels in, so it
  // is stored as 122.
  EXPECT_FLOAT_EQ(level.waveWarning.Get(0).x, 122.0f);

  // Houses, bed, sign, connector, decoration, in the order of the XML.
  ASSERT_EQ(level.objects.Count(), 7);
  // The kind comes from the template and is not the template's number: the sign is placed from
  // template 3 but is of kind 1.
  const int32_t kinds[] = {2, 2, 2, 3, 1, 4, 0};
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(level.objects[i]->kind, kinds[i]) << i;
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(static_cast<BugHouse*>(level.objects[i])->bugKind, i);
  EXPECT_EQ(static_cast<BugHouse*>(level.objects[0])->events[BugHouse::kCreate].id, 5);  // from the template
  EXPECT_FLOAT_EQ(level.objects[0]->x, 132.0f);
  EXPECT_FLOAT_EQ(level.objects[0]->radius, 30.0f);
  EXPECT_EQ(level.objects[0]->priority, 50);
  EXPECT_EQ(level.objects[4]->priority, 70);

  // The bed links itself at its junction and collects the connector.
  EXPECT_EQ(level.junctions[0].linkCount, 1);
  // Links are indices into level.objects. The bed follows the three houses, so it is object 3.
  EXPECT_EQ(level.junctions[0].linkedObject, 3);
  auto& bed = static_cast<FlowerBed&>(*level.objects[3]);
  EXPECT_EQ(bed.living, 5);
  EXPECT_EQ(bed.recovery, 2);
  EXPECT_EQ(level.flowerHealth, 50);
  EXPECT_EQ(level.flowerHealthMax, 50);
  ASSERT_EQ(bed.connectors.Count(), 1);
  // The connector's own index: three houses, the bed and the sign stand before it.
  EXPECT_EQ(bed.connectors[0], 5);
  auto& connector = static_cast<FlowerConnector&>(*level.objects[5]);
  EXPECT_EQ(connector.wilts.Count(), 2);
  EXPECT_EQ(connector.fx1.id, 3);
  EXPECT_EQ(static_cast<SignMonkey*>(level.objects[4])->junction, 0);

  // A challenge offers every shop item; a replayed level what the profile
  // has unlocked.
  level.challenge = true;
  ASSERT_TRUE(Take(kFirst));
  // The text still allows 0x101, but the challenge mask takes its place.
  EXPECT_EQ(level.allowMask, Level::kChallengeAllowMask);
  level.challenge = false;
  // The challenge is switched off first, so that the result can be traced to the replay alone.
  host.replayed = true;
  host.replayMask = 0x3Fu;
  ASSERT_TRUE(Take(kFirst));
  EXPECT_EQ(level.allowMask, 0x3Fu);
}

// Between two key points the scale is interpolated by wave: with 2 at wave 3 and 4 at wave 5, wave
// 4 gets 3. After the last point its value holds, so wave 6 stays at 4. Before the first point the
// scale is 1 with no ramp, so wave 2 is 1 and not 1.5. A point that is not above 0 or lies past
// the last wave is ignored.
TEST_F(LevelXmlTest, WaveScalesFollowTheKeyPoints) {
  // A delay alone is enough to make a wave valid, so these waves need no enemies.
  const std::string sixWaves =
      R"(<wave number="1"><delay/></wave><wave number="2"><delay/></wave><wave number="3"><delay/></wave>)"
      R"(<wave number="4"><delay/></wave><wave number="5"><delay/></wave><wave number="6"><delay/></wave>)";
  struct Case {
    const char* attributes;
    std::vector<float> scales;
  };
  const Case cases[] = {
      {R"(scale3="2" scale5="4")", {1, 1, 2, 3, 4, 4}},
      {"", {1, 1, 1, 1, 1, 1}},
      {R"(scale2="0" scale4="-1" scale7="9")", {1, 1, 1, 1, 1, 1}},  // not above 0, or past the waves
      {R"(scale1="0.5")", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    ASSERT_TRUE(Take(LevelXmlText(sixWaves, c.attributes)));
    // Stops here on a wrong count, as the loop below reads six entries.
    ASSERT_EQ(level.waveScale.Count(), 6);
    for (int32_t w = 0; w < 6; ++w) EXPECT_FLOAT_EQ(level.waveScale[w], c.scales[static_cast<size_t>(w)]) << w;
  }
}

// Each case breaks one rule and must fail with a message that names it. The level taken first is
// compared after each one, so a value written before the refusal would show up in the case that
// caused it.
TEST_F(LevelXmlTest, RefusedLevelsLeaveTheLevelInPlay) {
  ASSERT_TRUE(Take(kFirst));
  // The address is kept as well as the values: objects rebuilt with equal contents would pass a
  // comparison of numbers but not this one.
  LevelObj* const firstObject = level.objects[0];
  const std::string wave = R"(<wave number="1"><enemy name="Beetle"/></wave>)";
  // Wraps the given attributes in a wave that is otherwise sound, so they alone can be the reason
  // for a refusal.
  auto enemy = [](const std::string& attributes) {
    return R"(<wave number="1"><enemy name="Beetle" )" + attributes + "/></wave>";
  };
  std::string manyObjects = wave;
  // With the three houses and the bed this makes 256 objects, one above the limit.
  for (int i = 0; i < 252; ++i) manyObjects += R"(<levelobj template="6"/>)";
  std::string manyWaves;
  // Each wave is valid and numbered in order, so only their count can refuse the level.
  for (int i = 1; i <= 1001; ++i) manyWaves += "<wave number=\"" + std::to_string(i) + "\"><delay/></wave>";
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  };
  // The last field is a part of the expected message. Waves must be numbered 1 to their count: 1
  // and 3 are two waves, so wave 2 of 2 is missing, and a wave without a number counts as 0, so
  // wave 1 of 1 is missing. The limit on enemies holds for the whole wave: 4000 + 97 = 4097 is
  // refused though each element alone would pass.
  const Case cases[] = {
      {"not XML", "<level><wave>", "not well-formed"},
      {"no root", "", "not well-formed"},
      {"houses out of order",
       R"(<level><levelobj template="1"/><levelobj template="0"/><levelobj template="2"/>)" +
           std::string(levelfixtures::kBed) + wave + "</level>",
       "templates 0, 1 and 2"},
      {"two houses only",
       R"(<level><levelobj template="0"/><levelobj template="1"/>)" + std::string(levelfixtures::kBed) + wave +
           "</level>",
       "templates 0, 1 and 2"},
      {"no bed", LevelXmlText(wave, "", ""), "no flower bed"},
      {"no HP per flower", LevelXmlText(wave, "", R"(<levelobj template="4" connect="0"/>)"), "HP per flower"},
      {"HP per flower 0", LevelXmlText(wave, "", R"(<levelobj template="4" flowerHP="0"/>)"), "HP per flower"},
      {"90 flowers", LevelXmlText(wave, "", R"(<levelobj template="4" flowerHP="5" maxflowers="90"/>)"),
       "\"maxflowers\" 90"},
      {"no flowers", LevelXmlText(wave, "", R"(<levelobj template="4" flowerHP="5" maxflowers="0"/>)"),
       "\"maxflowers\" 0"},
      {"start path", LevelXmlText(wave, R"(startPath="1")"), "\"startPath\" 1"},
      {"negative start path", LevelXmlText(wave, R"(startPath="-1")"), "\"startPath\" -1"},
      {"enemy path", LevelXmlText(enemy(R"(path="1")")), "\"path\" 1"},
      {"speed 0", LevelXmlText(enemy(R"(speed="0")")), "\"speed\" is not above 0"},
      {"negative speed", LevelXmlText(enemy(R"(speed="-2")")), "\"speed\" is not above 0"},
      {"speed NaN", LevelXmlText(enemy(R"(speed="nan")")), "\"speed\" is not a finite"},
      {"infinite health", LevelXmlText(enemy(R"(hp="1e999")")), "\"hp\" is not a finite"},
      {"infinite interval", LevelXmlText(enemy(R"(interval="-inf")")), "\"interval\" is not a finite"},
      {"infinite delay", LevelXmlText(R"(<wave number="1"><delay length="inf"/></wave>)"), "\"length\""},
      {"infinite income", LevelXmlText(wave, R"(recoverManna="inf")"), "\"recoverManna\""},
      {"infinite scale", LevelXmlText(wave, R"(scale1="nan")"), "\"scale1\""},
      {"warning at infinity", LevelXmlText(wave + R"(<warning x="inf"/>)"), "warning 0"},
      {"empty wave", LevelXmlText(R"(<wave number="1"/>)"), "no \"enemy\" or \"delay\""},
      {"wave of strangers", LevelXmlText(R"(<wave number="1"><spawn/></wave>)"), "no \"enemy\" or \"delay\""},
      {"wave missing",
       LevelXmlText(R"(<wave number="1"><delay/></wave><wave number="3"><delay/></wave>)"), "wave 2 of 2"},
      {"wave numbered 0", LevelXmlText(R"(<wave><delay/></wave>)"), "wave 1 of 1"},
      {"4097 enemies", LevelXmlText(enemy(R"(quantity="4097")")), "more than 4096 enemies"},
      {"4097 in two",
       LevelXmlText(R"(<wave number="1"><enemy name="Ant" quantity="4000"/><enemy name="Ant" quantity="97"/></wave>)"),
       "more than 4096 enemies"},
      {"256 objects", LevelXmlText(manyObjects), "more than 255 objects"},
      {"1001 waves", LevelXmlText(manyWaves), "more than 1000 waves"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string reason;
    EXPECT_FALSE(Take(c.text, &reason));
    // Checks the reason too, since a case refused for some other fault would otherwise count as a
    // pass.
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    // The level in play is untouched.
    ASSERT_EQ(level.objects.Count(), 7);
    EXPECT_EQ(level.objects[0], firstObject);
    EXPECT_EQ(level.startingManna, 150);
    EXPECT_EQ(level.waveCount, 2);
    EXPECT_EQ(level.waves.size(), 2u);
    EXPECT_EQ(level.allowMask, 0x101u);
    EXPECT_EQ(level.flowerHealth, 50);
    // The junction still links the bed of the first level, so a refused text has not changed the
    // geometry's links either.
    EXPECT_EQ(level.junctions[0].linkedObject, 3);
    EXPECT_EQ(level.waveWarning.Count(), 1);
  }
}

// In a template file the id is the kind, while the template's number is its position. The ids 2,
// 3, 2, 0, 3 therefore put a flower bed at number 1 and a decoration at number 3. Reading accepts
// this and only adds notes; the refusal comes when a level places template 1 as a bug house.
TEST_F(LevelXmlTest, PlacedTemplatesOfTheWrongKindAreRefused) {
  // A level of its own, because the fixture's level has already read the sound templates.
  Level other;
  std::vector<std::string> notes;
  // Template 1 is a flower bed and template 3 a plain decoration.
  ASSERT_TRUE(other.ReadTemplates(R"(<t><levelobj id="2"/><levelobj id="3"/><levelobj id="2"/><levelobj id="0"/>)"
                                  R"(<levelobj id="3"/></t>)",
                                  &notes));
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_NE(notes[0].find("template 1 is of kind 3, not a bug house"), std::string::npos) << notes[0];
  EXPECT_NE(notes[1].find("template 3 is of kind 0, not a sign"), std::string::npos) << notes[1];
  LevelFile file = ExampleForBed();
  std::string error;
  EXPECT_FALSE(other.Take(file, LevelXmlText(R"(<wave number="1"><delay/></wave>)"), error));
  EXPECT_NE(error.find("template 1): the template is not a bug house"), std::string::npos) << error;
  // A level without a sign does not place template 3: a house at 1 would do.
}

// Faults that do not make a level unplayable are skipped or held within bounds, each with a note,
// and the level is still taken.
TEST_F(LevelXmlTest, SkippedAndHeldValuesAreNoted) {
  const std::string text = LevelXmlText(
      R"(<levelobj template="7"/><levelobj template="-1"/>)"
      R"(<levelobj template="3" pathnode="7" connect="1"/>)"
      R"(<wave number="1"><enemy name="Beetle"/><enemy name="Dragon"/><enemy name="CentipedeBody"/>)"
      R"(<pause length="5"/><enemy name="fire ant"/></wave>)",
      "", R"(<levelobj template="4" connect="0" flowerHP="10" startingflowers="9"/>)");
  LevelFile file = ExampleForBed();
  // The reader is used directly because Take hands back only an error text, while the notes stay
  // in the reader.
  LevelXml xml;
  std::string error;
  ASSERT_TRUE(xml.Read(text, level, file, error)) << error;
  std::string all;
  // Joined into one text, so the checks below do not depend on the order of the notes.
  for (const std::string& note : xml.notes) all += note + "\n";
  for (const char* expected : {"template 7 is not one of the 7 templates", "template -1 is not one of",
                               "\"pathnode\" 7 is not one of the 1 junctions", "\"Dragon\" is of no known kind",
                               "\"CentipedeBody\" is of no known kind", "\"pause\" is neither",
                               "9 starting flowers are held at \"maxflowers\" 5"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
  ASSERT_EQ(xml.waves.size(), 1u);
  // Of the five children of the wave, the two enemies of no known kind and the pause are dropped.
  ASSERT_EQ(xml.waves[0].entries.size(), 2u);  // the beetle and the fire ant
  EXPECT_EQ(xml.waves[0].entries[1].type, 4);
  // Templates 7 and -1 place nothing, which leaves three houses, the bed and the sign.
  ASSERT_EQ(xml.objects.size(), 5u);
  // A sign whose junction does not exist is kept, but without a junction.
  EXPECT_EQ(static_cast<SignMonkey&>(*xml.objects[4]).junction, SignMonkey::kNoJunction);
  EXPECT_EQ(static_cast<FlowerBed&>(*xml.objects[3]).living, 5);
  // Counted after the flowers are held at their maximum: 5 x 10 = 50, not 9 x 10.
  EXPECT_EQ(xml.flowerHealth, 50);
}

// Starts a good level, then one that fails late, when its text has been read and its objects
// exist. By then it would be easy to have replaced something already, so the paths, the picture,
// the names, the objects and the money are all compared with the first level.
TEST_F(LevelXmlTest, ARefusalAfterTheLinksLeavesPathsPictureObjectsAndMoney) {
  ASSERT_TRUE(plat::MakeDirectories(work.File("images/screens")));
  ASSERT_TRUE(plat::MakeDirectories(work.File("xml")));
  WritePicture("images/screens/l1.png", 0xFF00FF00u);
  WritePicture("images/screens/l2.png", 0xFFFF0000u);
  LevelFile first = ExampleForBed();
  first.screenImage = L"l1.png";
  ASSERT_TRUE(work.Write("first.lvl", levelfixtures::Bytes(first)));
  ASSERT_TRUE(work.Write("xml/level01.XML", kFirst));
  // The second level's own XML is sound, but its junction links an object
  // it does not have: that is known only once its objects are built.
  LevelFile second = first;
  second.screenImage = L"l2.png";
  second.xmlName = L"level02.XML";
  // Three paths instead of one, so that the path count tells which geometry the level holds.
  second.paths.push_back(second.paths[0]);
  second.paths.push_back(second.paths[0]);
  second.junctions[0].linkCount = 1;
  // This level has four objects, numbered 0 to 3, so link 9 points at nothing.
  second.junctions[0].linkedObject = 9;
  ASSERT_TRUE(work.Write("second.lvl", levelfixtures::Bytes(second)));
  ASSERT_TRUE(work.Write("xml/level02.XML", LevelXmlText(R"(<wave number="1"><delay/></wave>)", "startingManna=\"7\"")));

  Actor screen;
  ASSERT_TRUE(level.Start(L"first.lvl", &screen, 0));
  // The pointer is kept to tell whether the actor still shows the same picture resource after the
  // refusal.
  ResAnim* const picture = screen.GetAnimRes();
  ASSERT_NE(picture, nullptr);
  LevelObj* const house = level.objects[0];
  EXPECT_FALSE(level.Start(L"second.lvl", &screen, 0));
  EXPECT_EQ(level.pathCount, 1);
  EXPECT_EQ(screen.GetAnimRes(), picture);
  EXPECT_EQ(level.screenImage, L"l1.png");
  EXPECT_EQ(level.xmlName, L"level01.XML");
  ASSERT_EQ(level.objects.Count(), 7);
  EXPECT_EQ(level.objects[0], house);
  EXPECT_EQ(level.startingManna, 150);
  EXPECT_EQ(level.junctions[0].linkedObject, 3);

  // Once mended it is taken.
  second.junctions[0].linkedObject = 3;
  ASSERT_TRUE(work.Write("second.lvl", levelfixtures::Bytes(second)));
  ASSERT_TRUE(level.Start(L"second.lvl", &screen, 0));
  EXPECT_EQ(level.pathCount, 3);
  EXPECT_NE(screen.GetAnimRes(), picture);
  EXPECT_EQ(level.startingManna, 7);
  // The three houses and the bed; the extra objects of the first level are gone.
  EXPECT_EQ(level.objects.Count(), 4);
}

// Checks the rule for names first, then two places that apply it: the XML name in a level file,
// where a bad name refuses the level, and the pictures of a template, where it costs only the
// picture.
TEST_F(LevelXmlTest, DataNamesStayInTheGamesFolder) {
  struct Case {
    std::wstring name;
    bool safe;
  };
  // Subfolders are allowed with either slash. Refused are an empty name, a step up with "..", a
  // leading slash or backslash, a colon anywhere and control characters, DEL included. The case
  // with a NUL gives its length, 3, because the literal alone would end at the NUL and leave just
  // "a".
  const Case cases[] = {
      {L"level01.XML", true},       {L"levels\\a/b.XML", true}, {L"", false},
      {L"../level01.XML", false},   {L"a/../../b", false},      {L"/etc/passwd", false},
      {L"\\\\server\\x", false},    {L"C:level.XML", false},    {L"c:\\x.XML", false},
      {L"a:section", false},        {std::wstring(L"a\0b", 3), false}, {L"line\nfeed", false},
      {L"tab\tname", false},        {L"del\x7F", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSafeDataName(c.name), c.safe) << MessageText(c.name);

  // A level file whose XML name leaves the folder is refused.
  ASSERT_TRUE(plat::MakeDirectories(work.File("xml")));
  // Sound level text is placed exactly where "../level01.XML" leads from the xml folder, so the
  // load fails because of the name and not because the file is missing.
  ASSERT_TRUE(work.Write("level01.XML", LevelXmlText()));
  LevelFile file = ExampleForBed();
  file.xmlName = L"../level01.XML";
  ASSERT_TRUE(work.Write("up.lvl", levelfixtures::Bytes(file)));
  EXPECT_FALSE(level.Load(L"up.lvl"));
  // The level had taken nothing before, and the refusal must not leave it half filled.
  EXPECT_EQ(level.objects.Count(), 0);

  // A template picture that leaves the folder is dropped; the template stays.
  WritePicture("p.png", 0xFF0000FFu);
  Level other;
  std::vector<std::string> notes;
  // A bad picture name does not fail the reading, so all three templates count.
  ASSERT_TRUE(other.ReadTemplates(R"(<t><levelobj id="2" rgb="../p.png"/><levelobj id="2" rgb="p.png"/>)"
                                  R"(<levelobj id="2" rgb="p.png" alpha="/a.png"/></t>)",
                                  &notes));
  ASSERT_EQ(other.templates.Count(), 3);
  EXPECT_EQ(other.templates[0]->actor.GetAnimRes(), nullptr);
  EXPECT_NE(other.templates[1]->actor.GetAnimRes(), nullptr);
  // Its colour picture has a good name, but the alpha name leaves the folder, and then the
  // template gets no picture at all.
  EXPECT_EQ(other.templates[2]->actor.GetAnimRes(), nullptr);
  // One note for each picture dropped; the good one in between adds none.
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_NE(notes[0].find("leaves the game's folder"), std::string::npos);
}

// Checks the templates and level texts that SetUp read from a string, then loads the same text
// from a file with a second level and a host that counts the steps of the loading bar.
TEST_F(LevelXmlTest, TemplatesAndLevelTextsAreReadOnce) {
  EXPECT_EQ(level.templates.Count(), 7);
  EXPECT_EQ(level.levelInfo[0].name, L"Front Lawn");
  EXPECT_EQ(level.levelInfo[0].area, L"Garden");
  EXPECT_EQ(level.levelInfo[0].waves, L"3");
  EXPECT_EQ(level.levelInfo[1].name, L"unused");
  EXPECT_EQ(level.templates[3]->kind, LevelObj::kSign);
  EXPECT_EQ(level.templates[3]->priority, 70);
  EXPECT_EQ(level.templates[6]->priority, 50);

  // From the file: the bar steps once before it and once per template, once.
  ASSERT_TRUE(plat::MakeDirectories(work.File("xml")));
  ASSERT_TRUE(work.Write("xml/levelObjTemplate.XML", levelfixtures::kTemplates));
  Level loaded;
  levelfixtures::RecordingHost counting;
  loaded.SetHost(&counting);
  loaded.LoadTemplates();
  // The second call must do nothing. Reading again would show as more than 7 templates or more
  // than 8 steps.
  loaded.LoadTemplates();
  EXPECT_EQ(loaded.templates.Count(), 7);
  // One step before the file and one for each of its 7 templates.
  EXPECT_EQ(counting.steps, 8);
  EXPECT_EQ(loaded.levelInfo[0].info, L"Keep the beetles off the tulips.");
}

}  // namespace

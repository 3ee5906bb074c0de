// The content check: a folder in order passes; each kind of fault is found
// and named by file and line; damaged XML never crashes it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "content/tools/check/ContentCheck.h"
#include "content/tools/kit/Picture.h"
#include "game/core/board/LevelFile.h"
#include "platform/system/Random.h"
#include "shell/files/EncryptedFile.h"
#include "tests/support/TempDir.h"

namespace {

// One flat colour is enough, since the tests built on it depend on the picture's size and not on
// what it shows.
std::string Png(int width, int height) {
  content::Picture picture(width, height);
  cairo_set_source_rgb(picture.Cr(), 0.4, 0.8, 0.3);
  cairo_paint(picture.Cr());
  const std::vector<uint8_t> bytes = picture.EncodePng();
  return std::string(bytes.begin(), bytes.end());
}

// Works on its own copy of the text, so the caller's plain bytes stay as they were; the length
// does not change.
std::string Scrambled(std::string text) {
  om::EncryptedFile::Scramble(text.data(), text.size());
  return text;
}

// A small content folder in order: a resource list with a sheet and its
// alpha picture, a text table, a template, and a fresh scrambled copy.
class ContentCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The names are deliberately not spelled like the files: images\Walk.png must find
    // images/walk.png in spite of the backslash and the capital. The sheet is 64 x 32, so 4 cels x
    // 2 loops give cels of 16 x 16. The sound with group 2 stands for coin1.ogg and coin2.ogg;
    // there is no coin.ogg itself.
    Put("xml/Menus.XML",
        "<menus>\n"
        "  <menuResources>\n"
        "    <image id=\"walk\" file=\"images\\Walk.png\" alphaSrc=\"images/walk_a.png\" cels=\"4\" loops=\"2\"/>\n"
        "    <font id=\"fntToolTip\" file=\"fonts/Round.ttf\" size=\"12\"/>\n"
        "    <sound id=\"sfxClick\" file=\"sounds/click.ogg\"/>\n"
        "    <sound id=\"sf_coin\" file=\"sounds/Coin.ogg\" group=\"2\"/>\n"
        "  </menuResources>\n"
        "</menus>\n");
    Put("xml/text.XML", "<text>\n  <tt_play text=\"Play\"/>\n  <locked_challenge text=\"Locked\"/>\n</text>\n");
    Put("xml/levelObjTemplate.XML",
        "<templates>\n  <levelobj name=\"Sign\" rgb=\"images/sign.png\" alpha=\"images/sign_a.png\" loops=\"2\"/>\n"
        "</templates>\n");
    // The text table below xml/ has no fg_beetle, and the folder must pass all the same: here the
    // check looks at the form of the key, not at whether a text exists for it.
    Put("xml/Enemies.XML", "<enemies>\n  <enemy name=\"Beetle\" descriptionTag=\"fg_beetle\"/>\n</enemies>\n");
    Put("images/walk.png", Png(64, 32));
    Put("images/walk_a.png", Png(64, 32));
    Put("images/sign.png", Png(20, 40));
    Put("images/sign_a.png", Png(20, 40));
    // The font and the sounds are plain words, not real data, and must still pass. The pictures,
    // in contrast, have to decode.
    Put("fonts/Round.ttf", "font bytes");
    Put("sounds/click.ogg", "sound bytes");
    Put("sounds/coin1.ogg", "sound bytes");
    Put("sounds/coin2.ogg", "sound bytes");
    // Must come after the template is written, because it scrambles the bytes read back from it. A
    // test that changes the template has to write this copy again or it counts as stale.
    Put("xml/levelObjTemplate.XMLe", Scrambled(dir.Read("xml/levelObjTemplate.XML")));
  }

  // A failed ASSERT leaves only the function it stands in and needs one that returns void. So a
  // failed write is reported here, but the calling test goes on.
  void Put(const std::string& name, const std::string& bytes) { ASSERT_TRUE(dir.Write(name, bytes)); }

  // Gives the problems as text in the order the check reports them. The tests mostly compare the
  // whole list, so an additional problem fails them just as a missing one does.
  std::vector<std::string> Check() {
    std::vector<std::string> found;
    for (const auto& p : contentcheck::CheckContent(dir.Path(), {"xml", "images", "fonts", "sounds"}))
      found.push_back(contentcheck::Describe(p));
    return found;
  }

  // GoogleTest makes a new fixture object for each test, so each starts with its own folder and no
  // changes carry over.
  testsupport::TempDir dir;
};

// The fault cases below rest on this: as the unchanged folder gives no problem, what they find
// comes from the one file they change.
TEST_F(ContentCheckTest, AFolderInOrderPasses) { EXPECT_EQ(Check(), std::vector<std::string>{}); }

// One file written over the good folder, either replacing a file or adding one, and the single
// problem that must follow from it.
struct BrokenCase {
  const char* name;
  const char* file;
  // Becomes a std::string up to the first zero byte, so a case cannot hold binary data with zeros
  // in it.
  const char* bytes;  // nullptr: a 64 x 30 picture
  const char* problem;
};

// The parameter interface adds the cases to a fixture that already derives from Test;
// TestWithParam would bring in a second Test base.
class ContentCheckFaultTest : public ContentCheckTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(ContentCheckFaultTest, NamesTheFileAndLine) {
  const BrokenCase& c = GetParam();
  Put(c.file, c.bytes ? c.bytes : Png(64, 30));
  EXPECT_EQ(Check(), std::vector<std::string>{c.problem});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ContentCheckFaultTest,
    ::testing::Values(
        BrokenCase{"missing_file", "xml/level01.XML",
                   "<level>\n  <levelobj rgb=\"images/obj/house1.png\"/>\n</level>\n",
                   "xml/level01.XML:2: \"rgb\" names images/obj/house1.png, which does not exist"},
        BrokenCase{"case_collision", "fonts/ROUND.ttf", "font bytes",
                   "fonts/Round.ttf: differs only in case from fonts/ROUND.ttf"},
        BrokenCase{"bad_text_key", "xml/text.XML", "<text>\n  <tt_play text=\"Play\"/>\n  <_ok/><a.b-c/>\n  <tt_caf\xe9/>\n</text>\n",
                   "xml/text.XML:4: text key \"tt_caf\xe9\" is not an XML name"},
        BrokenCase{"text_key_twice", "xml/text.XML",
                   "<text>\n  <tt_play text=\"Play\"/>\n  <locked_challenge text=\"Locked\"/>\n  <tt_play text=\"Go\"/>\n</text>\n",
                   "xml/text.XML:4: text key \"tt_play\" is given again (first on line 2)"},
        BrokenCase{"bad_key_attribute", "xml/Enemies.XML", "<enemies>\n  <enemy descriptionTag=\"field guide 1\"/>\n</enemies>",
                   "xml/Enemies.XML:2: text key \"field guide 1\" is not an XML name"},
        BrokenCase{"stale_copy", "xml/levelObjTemplate.XMLe", "an older file",
                   "xml/levelObjTemplate.XMLe: stale scrambled copy of xml/levelObjTemplate.XML (remove it)"},
        BrokenCase{"sheet_wrong_size", "images/walk_a.png", nullptr,
                   "xml/Menus.XML:3: images/walk_a.png is 64 x 30 pixels, not the size of images/walk.png"},
        BrokenCase{"define_too_early", "xml/names.XML", "<names>\n  <n a=\"#NAME\"/>\n</names>",
                   "xml/names.XML:2: \"a\" is \"#NAME\": string defines do not exist yet when this file is read"},
        BrokenCase{"not_well_formed", "xml/Bugs.XML", "<bugs>\n  <bug name=\"Stink\">\n</bugs>\n",
                   "xml/Bugs.XML:3: not well-formed XML: Error reading end tag."},
        BrokenCase{"utf8_text", "xml/tutorials.XML", "<t>\n  <r text=\"Caf\xc3\xa9\"/>\n</t>",
                   "xml/tutorials.XML:2: UTF-8 text; content text is ASCII or Latin-1"},
        BrokenCase{"missing_group_member", "xml/audio.XML",
                   "<audio>\n  <sound id=\"sf_hit\" file=\"sounds/coin.ogg\" group=\"3\"/>\n</audio>",
                   "xml/audio.XML:2: \"file\" names group member sounds/coin3.ogg, which does not exist"},
        BrokenCase{"command_button_double_clicks", "xml/screens.XML",
                   "<s>\n  <init>\n    <NewItem itemType=\"Button\" name=\"ok\" clickID=\"27\" send_only_buttonclick=\"1\"/>\n"
                   "    <NewItem itemType=\"Button\" name=\"plain\"/><NewItem itemType=\"Actor\" clickID=\"5\"/>\n"
                   "    <NewItem itemType=\"Button\" name=\"yes\" clickID=\"99\"/>\n  </init>\n</s>",
                   "xml/screens.XML:5: button \"yes\" with click id 99 posts double clicks, which run its command twice: "
                   "give it send_only_buttonclick"},
        BrokenCase{"undecodable_image", "images/sign.png", "\x89PNG\r\n\x1a\nbroken",
                   "images/sign.png: image PNG: the data end before the image does"}),
    [](const auto& info) { return std::string(info.param.name); });

// 66 pixels over 4 cels leave a remainder of 2, while 32 over 2 loops divide evenly. Both pictures
// change together, otherwise the differing sizes of sheet and alpha picture would be a fault as
// well.
TEST_F(ContentCheckTest, ASheetThatTheCelsDoNotDivideIsNamed) {
  Put("images/walk.png", Png(66, 32));
  Put("images/walk_a.png", Png(66, 32));
  EXPECT_EQ(Check(), std::vector<std::string>{
                         "xml/Menus.XML:3: images/walk.png is 66 x 32 pixels, which 4 cels x 2 loops do not divide"});
}

TEST_F(ContentCheckTest, AFreshCopyAndAPlainLatin1TextPass) {
  // A lone E9 byte is Latin-1 and passes; the same letter as the two bytes C3 A9 is the utf8_text
  // fault above.
  Put("xml/text.XML", "<text>\n  <tt_play text=\"Caf\xe9\"/>\n</text>\n");
  Put("xml/text.XMLe", Scrambled(dir.Read("xml/text.XML")));
  Put("cfg/options.cfge", "a scrambled file without its plain one (the game writes these)");
  EXPECT_EQ(Check(), std::vector<std::string>{});
}

TEST_F(ContentCheckTest, TheTextTableMustHoldTheKeysTheProgramAsksFor) {
  const std::string what = "tool-tip key";
  EXPECT_TRUE(contentcheck::CheckTextKeys(dir.Path(), {"tt_play", "locked_challenge"}, what).empty());
  std::vector<std::string> found;
  // Of the four keys asked for, tt_play is found, tt_exit is missing and asked for twice, and
  // tt_Play differs from an existing key only in case. That leaves two problems, in the order of
  // asking.
  for (const auto& p : contentcheck::CheckTextKeys(dir.Path(), {"tt_play", "tt_exit", "tt_exit", "tt_Play"}, what))
    found.push_back(contentcheck::Describe(p));
  // Keys are compared exactly; a key asked for twice is named once.
  EXPECT_EQ(found, (std::vector<std::string>{"xml/text.XML: no text for \"tt_exit\", a tool-tip key",
                                             "xml/text.XML: no text for \"tt_Play\", a tool-tip key"}));
  // A table that breaks off in mid-tag and a folder with no table at all must each give one
  // problem, not an empty result that would look like success.
  Put("xml/text.XML", "<text><tt_play");
  ASSERT_EQ(contentcheck::CheckTextKeys(dir.Path(), {"tt_play"}, what).size(), 1u);
  testsupport::TempDir empty;
  const auto missing = contentcheck::CheckTextKeys(empty.Path(), {"tt_play"}, what);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].file, "xml/text.XML");
}

// The content states profile version 3 and holds two challenges, so only the pair 3 and 2 agrees
// with it.
TEST_F(ContentCheckTest, TheChallengeCountGoesWithTheProfileVersion) {
  Put("cfg/Resources.xml", "<resources><misc profileVersion=\"3\"/></resources>");
  Put("xml/challenges.XML", "<challenges><challenge/><challenge/></challenges>");
  EXPECT_TRUE(contentcheck::CheckChallengeCount(dir.Path(), 3, 2).empty());
  // Each pair is wrong in one value: first the count (3 against 2 challenges), then the version (4
  // against 3). Either way the one problem is laid to the challenge file.
  for (const auto& [version, count] : {std::pair{3, 3}, std::pair{4, 2}}) {
    const auto problems = contentcheck::CheckChallengeCount(dir.Path(), version, count);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "xml/challenges.XML");
  }
  testsupport::TempDir empty;
  // With neither the resource file nor the challenge file there, two problems are expected.
  EXPECT_EQ(contentcheck::CheckChallengeCount(empty.Path(), 3, 2).size(), 2u);
}

// Damaged copies of the fixture's XML (bytes changed, cut or doubled): the
// check reports them or passes them, and never crashes.
TEST_F(ContentCheckTest, DamagedXmlNeverCrashesTheCheck) {
  // Both texts are read before the loop, so each round damages the good original and the damage
  // does not pile up.
  const std::string menus = dir.Read("xml/Menus.XML");
  const std::string text = dir.Read("xml/text.XML");
  // The fixed seed makes each run damage the files in the same way, so a failing round can be
  // repeated.
  plat::SRand(7);
  auto damage = [](std::string damaged) {
    const int edits = 1 + plat::Rand() % 4;
    // A cut at position 0 empties the text. The loop must then end, as the next position would be
    // taken modulo a size of zero.
    for (int e = 0; e < edits && !damaged.empty(); ++e) {
      const size_t at = static_cast<size_t>(plat::Rand()) % damaged.size();
      switch (plat::Rand() % 3) {
        case 0: damaged[at] = static_cast<char>(plat::Rand() & 0xFF); break;
        case 1: damaged.resize(at); break;
        // Doubles up to 39 bytes in place. substr stops at the end of the text and returns a copy,
        // so inserting into the same string does no harm.
        default: damaged.insert(at, damaged.substr(at, static_cast<size_t>(plat::Rand() % 40))); break;
      }
    }
    return damaged;
  };
  for (int round = 0; round < 300; ++round) {
    Put("xml/Menus.XML", damage(menus));
    Put("xml/text.XML", damage(text));
    (void)contentcheck::CheckContent(dir.Path(), {"xml", "images"});
    (void)contentcheck::CheckTextKeys(dir.Path(), {"tt_play", "locked_challenge"}, "key");
  }
  SUCCEED();
}

// Levels are read as the game reads them: the level file, its picture, its
// level XML with the templates, its music, enemy kinds and warning texts.
class ContentCheckLevelTest : public ContentCheckTest {
 protected:
  void SetUp() override {
    // The base folder has to be there first, because the steps below replace some of its files.
    ContentCheckTest::SetUp();
    LevelFile file;
    file.screenImage = L"level01.png";
    file.xmlName = L"level01.XML";
    LevelFile::PathRecord path;
    path.flags = 3;
    path.points = {{0, 100}, {100, 100}, {200, 100}, {300, 100}};
    file.paths.push_back(path);
    Junction end;
    end.optionCount = 1;
    end.options[0] = {0, 290.0f};
    file.junctions.push_back(end);
    // The level's bytes come from LevelFile itself, so this test does not repeat the file's
    // layout.
    const std::vector<uint8_t> bytes = file.Serialize();
    Put("levels/level01.lvl", std::string(bytes.begin(), bytes.end()));
    Put("images/screens/level01.png", Png(688, 536));
    // Five templates, numbered 0 to 4 by their place and not by their id, of which three share the
    // value 2. The level objects refer to these places.
    Put("xml/levelObjTemplate.XML",
        "<templates>\n  <levelobj id=\"2\"/><levelobj id=\"2\"/><levelobj id=\"2\"/><levelobj id=\"1\"/>\n"
        "  <levelobj id=\"3\" maxflowers=\"5\" startingflowers=\"5\"/>\n</templates>\n");
    // The new template makes the base fixture's scrambled copy stale, which would show up as a
    // problem in every level test.
    Put("xml/levelObjTemplate.XMLe", Scrambled(dir.Read("xml/levelObjTemplate.XML")));
    Put("xml/audio.XML", "<audio>\n  <sound id=\"mainTheme\" file=\"sounds/click.ogg\"/>\n</audio>\n");
    Level("");
  }

  // Writes the whole level file anew. The rest goes in after four level objects and wave 1, so an
  // object added there is number 4 and the next wave must be number 2; the attributes go into the
  // level tag itself.
  void Level(const std::string& rest, const std::string& attributes = "") {
    Put("xml/level01.XML", "<level " + attributes +
                               "><levelobj template=\"0\"/><levelobj template=\"1\"/><levelobj template=\"2\"/>"
                               "<levelobj template=\"4\" connect=\"0\" flowerHP=\"10\"/>"
                               "<wave number=\"1\"><enemy name=\"Beetle\"/></wave>" +
                               rest + "</level>\n");
  }

  // Like Check, but with the levels folder added to the list.
  std::vector<std::string> CheckLevels() {
    std::vector<std::string> found;
    for (const auto& p : contentcheck::CheckContent(dir.Path(), {"xml", "images", "fonts", "sounds", "levels"}))
      found.push_back(contentcheck::Describe(p));
    return found;
  }
};

TEST_F(ContentCheckLevelTest, ALevelInOrderPasses) { EXPECT_EQ(CheckLevels(), std::vector<std::string>{}); }

TEST_F(ContentCheckLevelTest, WhatTheLevelNamesMustExist) {
  struct Case {
    const char* name;
    std::string rest;
    std::string attributes;
    const char* problem;
  };
  // Each case breaks one reference. Wave 3 after wave 1 makes two waves with no number 2, hence
  // "wave 2 of 2". The ant is a kind the program knows (1), but Enemies.XML declares only the
  // beetle, whereas the dragon is not known at all. Template 9 is beyond 0 to 4.
  const Case cases[] = {
      {"refused", R"(<wave number="3"><delay/></wave>)", "",
       "xml/level01.XML: the game refuses the level levels/level01.lvl: wave 2 of 2 is missing"},
      {"unknown music", "", R"(music="sf_nothing")", "xml/level01.XML: its music \"sf_nothing\" is no cue of xml/audio.XML"},
      {"unknown enemy", R"(<wave number="2"><enemy name="Dragon"/></wave>)", "",
       "xml/level01.XML: wave 2 child 0: the enemy \"Dragon\" is of no known kind and is skipped"},
      {"undeclared kind", R"(<wave number="2"><enemy name="ant"/></wave>)", "",
       "xml/level01.XML: wave 2 sends enemy kind 1, which xml/Enemies.XML does not declare"},
      {"template out of range", R"(<levelobj template="9"/>)", "",
       "xml/level01.XML: level object 4: template 9 is not one of the 5 templates and is skipped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the level of the case before, so the faults do not add up.
    Level(c.rest, c.attributes);
    EXPECT_EQ(CheckLevels(), std::vector<std::string>{c.problem});
  }
  // A single warning brings nine problems, because the fixture's text table holds only tt_play and
  // locked_challenge. Only the first is compared word for word.
  Level(R"(<warning path="0"/>)");
  const std::vector<std::string> found = CheckLevels();
  ASSERT_EQ(found.size(), 9u);
  EXPECT_EQ(found[0], "xml/level01.XML: its wave warnings need the text key tt_wave_boss in xml/text.XML");

  Level("");
  // Two faults at once, an empty level and a missing screen picture: both must be reported, the
  // picture's first, so the check may not stop at the first one.
  Put("xml/level01.XML", "<level/>");
  std::remove((dir.Path() + "/images/screens/level01.png").c_str());
  const std::vector<std::string> both = CheckLevels();
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0], "levels/level01.lvl: its screen picture images/screens/level01.png does not exist");
}

TEST(XmlNameTest, FollowsTheXmlNameRule) {
  // Digits, dots and hyphens are allowed after the first character, and a colon may stand inside.
  for (const char* good : {"tt_play", "_x", "a1", "a.b-c", "ns:key", "locked_challenge"})
    EXPECT_TRUE(contentcheck::IsXmlName(good)) << good;
  // The empty name fails, as do a digit, hyphen or dot at the start and a space, slash or hash
  // sign further on.
  for (const char* bad : {"", "1st", "tt play", "-a", ".a", "a/b", "a#"})
    EXPECT_FALSE(contentcheck::IsXmlName(bad)) << bad;
}

}  // namespace

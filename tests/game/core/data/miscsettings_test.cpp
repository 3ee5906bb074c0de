// The tuning values of cfg/Resources.xml's "Miscellaneous" element: every key
// read into its place, every default kept when the key, the element or the
// file is missing, the two values held in range, and the scalar accessors.
#include "game/core/data/MiscSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/system/Debug.h"
#include "tests/support/ShellFileTest.h"

namespace {

using TuningTest = testsupport::PlainFileTest;

// Puts the element last, behind two others, so that the search has to walk the root's children and
// cannot simply take the first one.
std::string Wrap(const std::string& misc) {
  return "<resources><appResources><image id='x' file='x.png'/></appResources>"
         "<other/>" + misc + "</resources>";
}

// Every key, none at its default.
const char* const kEveryKey =
    "<Miscellaneous gadgetBuildDelay='2.5' bugSpawnDelay='0.75' budDamageModifier='1.5'"
    " fertilizerXOffset='-12' fertilizerYOffset='-6' mouseFudgeFactor='5'"
    " flashMovieWidthHigh='800' flashMovieHeightHigh='600' flashMovieWidthLow='320' flashMovieHeightLow='240'"
    " highlightColor='80,70,60' highlightPulseTime='700' noPlaceColorMask='210,90,90,200'"
    " slowDeployColorMask='140,120,110,255' drawOrderBackground='1' drawOrderRadiusLayer='11'"
    " drawOrderShadows='21' drawOrderObjectsOffset='101' drawOrderOverlays='2000'"
    " drawOrderHighlightedOffset='1001' flierYOffset='12' radiusColor='90,250,40,0'"
    " radiusLayerColor='220,250,150,10' radiusLineAlpha='200' radiusInnerAlpha='40' radiusOverlapAlpha='70'"
    " radiusInnerLineAlpha='120' radiusFadeInSize='3' radiusLineThickness='2' radiusFadeOutSize='4'"
    " readyButtonBlinkTime='450' readyButtonSlideTime='400' readyButtonMoveDistance='90'"
    " labButtonMoveDistance='30' statusBarSpacing='8' statusBarDrawOrder='61'"
    " damageBarPosition='350,540' slowBarPosition='351,560' rangeBarPosition='352,580'"
    " healthScalar0='0.5' speedScalar0='0.6' scoreScalar0='0.7'"
    " healthScalar1='0.8' speedScalar1='0.9' scoreScalar1='0.95'"
    " healthScalar2='1' speedScalar2='1' scoreScalar2='1'"
    " healthScalar3='1.3' speedScalar3='1.1' scoreScalar3='1.5'"
    " healthScalar4='1.6' speedScalar4='1.2' scoreScalar4='2'"
    " profileVersion='3' loadItems='120'/>";

// Compares the channels one by one, so a failure names the channel that differs.
void ExpectColor(const om::Color& c, int r, int g, int b, int a) {
  EXPECT_EQ(c.R(), r);
  EXPECT_EQ(c.G(), g);
  EXPECT_EQ(c.B(), b);
  EXPECT_EQ(c.A(), a);
}

// Pins the complete set of defaults. It serves three situations, an element without attributes, no
// such element, and no readable file, so a default changed in the code needs changing here once.
void ExpectDefaults(const TuningValues& t) {
  const MiscSettings& m = t.misc;
  EXPECT_FLOAT_EQ(m.gadgetBuildDelay, 3.0f);
  EXPECT_FLOAT_EQ(m.bugSpawnDelay, 1.0f);
  EXPECT_FLOAT_EQ(m.budDamageModifier, 1.25f);
  EXPECT_EQ(m.fertilizerXOffset, -20);
  EXPECT_EQ(m.fertilizerYOffset, -10);
  // The field holds the square of the factor, not the factor itself: the default 64 stands for 8,
  // and a value of 5 in the file must arrive as 25.
  EXPECT_EQ(m.mouseFudgeFactorSquared, 64);
  EXPECT_EQ(m.flashMovieWidthHigh, 640);
  EXPECT_EQ(m.flashMovieHeightHigh, 480);
  EXPECT_EQ(m.flashMovieWidthLow, 240);
  EXPECT_EQ(m.flashMovieHeightLow, 180);
  ExpectColor(m.highlightColor, 96, 96, 96, 255);
  EXPECT_EQ(m.highlightPulseTime, 500);
  ExpectColor(m.noPlaceColorMask, 200, 100, 100, 255);
  ExpectColor(m.slowDeployColorMask, 150, 128, 128, 255);
  EXPECT_EQ(m.drawOrderBackground, 0);
  EXPECT_EQ(m.drawOrderRadiusLayer, 10);
  EXPECT_EQ(m.drawOrderShadows, 20);
  EXPECT_EQ(m.drawOrderObjectsOffset, 100);
  EXPECT_EQ(m.drawOrderOverlays, 1000);
  EXPECT_EQ(m.drawOrderHighlightedOffset, 1000);
  EXPECT_EQ(m.flierYOffset, 10);
  ExpectColor(m.radiusColor, 100, 255, 50, 0);
  ExpectColor(m.radiusLayerColor, 230, 255, 160, 0);
  EXPECT_EQ(m.radiusLineAlpha, 202);
  EXPECT_EQ(m.radiusInnerAlpha, 48);
  EXPECT_EQ(m.radiusOverlapAlpha, 80);
  EXPECT_EQ(m.radiusInnerLineAlpha, 130);
  EXPECT_EQ(m.radiusFadeInSize, 2);
  EXPECT_EQ(m.radiusLineThickness, 1);
  EXPECT_EQ(m.radiusFadeOutSize, 1);
  // A factor of 1 leaves a scaled value as it was, so without scalars in the file the difficulty
  // changes nothing.
  for (const DifficultyScalar& d : m.difficulty) {
    EXPECT_FLOAT_EQ(d.health, 1.0f);
    EXPECT_FLOAT_EQ(d.speed, 1.0f);
    EXPECT_FLOAT_EQ(d.score, 1.0f);
  }
  EXPECT_EQ(m.profileVersion, 0);
  EXPECT_EQ(t.hud.readyButtonBlinkTime, 500);
  EXPECT_EQ(t.hud.readyButtonSlideTime, 500);
  EXPECT_EQ(t.hud.readyButtonMoveDistance, 100);
  EXPECT_EQ(t.hud.labButtonMoveDistance, 25);
  EXPECT_EQ(t.bars.spacing, 7);
  EXPECT_EQ(t.bars.drawOrder, 60);
  EXPECT_EQ(t.bars.damage, om::Point(352, 544));
  EXPECT_EQ(t.bars.slow, om::Point(352, 561));
  EXPECT_EQ(t.bars.range, om::Point(352, 578));
  EXPECT_EQ(t.loadItems, 475);
}

TEST_F(TuningTest, EveryKeyIsReadIntoItsPlace) {
  ASSERT_TRUE(work.Write("cfg/Resources.xml", Wrap(kEveryKey)));
  // A fresh object for each load: keys that are absent leave their fields alone, so a reused one
  // could carry over values from an earlier file.
  TuningValues t;
  ASSERT_TRUE(t.Load());
  const MiscSettings& m = t.misc;
  EXPECT_FLOAT_EQ(m.gadgetBuildDelay, 2.5f);
  EXPECT_FLOAT_EQ(m.bugSpawnDelay, 0.75f);
  EXPECT_FLOAT_EQ(m.budDamageModifier, 1.5f);
  EXPECT_EQ(m.fertilizerXOffset, -12);
  EXPECT_EQ(m.fertilizerYOffset, -6);
  EXPECT_EQ(m.mouseFudgeFactorSquared, 25);
  EXPECT_EQ(m.flashMovieWidthHigh, 800);
  EXPECT_EQ(m.flashMovieHeightHigh, 600);
  EXPECT_EQ(m.flashMovieWidthLow, 320);
  EXPECT_EQ(m.flashMovieHeightLow, 240);
  ExpectColor(m.highlightColor, 80, 70, 60, 255);  // three numbers: alpha 255
  EXPECT_EQ(m.highlightPulseTime, 700);
  ExpectColor(m.noPlaceColorMask, 210, 90, 90, 200);
  ExpectColor(m.slowDeployColorMask, 140, 120, 110, 255);
  EXPECT_EQ(m.drawOrderBackground, 1);
  EXPECT_EQ(m.drawOrderRadiusLayer, 11);
  EXPECT_EQ(m.drawOrderShadows, 21);
  EXPECT_EQ(m.drawOrderObjectsOffset, 101);
  // "drawOrderOverlays" without the equals sign is not the key that is read.
  EXPECT_EQ(m.drawOrderOverlays, 1000);
  EXPECT_EQ(m.drawOrderHighlightedOffset, 1001);
  EXPECT_EQ(m.flierYOffset, 12);
  ExpectColor(m.radiusColor, 90, 250, 40, 0);
  ExpectColor(m.radiusLayerColor, 220, 250, 150, 10);
  EXPECT_EQ(m.radiusLineAlpha, 200);
  EXPECT_EQ(m.radiusInnerAlpha, 40);
  EXPECT_EQ(m.radiusOverlapAlpha, 70);
  EXPECT_EQ(m.radiusInnerLineAlpha, 120);
  EXPECT_EQ(m.radiusFadeInSize, 3);
  EXPECT_EQ(m.radiusLineThickness, 2);
  EXPECT_EQ(m.radiusFadeOutSize, 4);
  EXPECT_EQ(t.hud.readyButtonBlinkTime, 450);
  EXPECT_EQ(t.hud.readyButtonSlideTime, 400);
  EXPECT_EQ(t.hud.readyButtonMoveDistance, 90);
  EXPECT_EQ(t.hud.labButtonMoveDistance, 30);
  EXPECT_EQ(t.bars.spacing, 8);
  EXPECT_EQ(t.bars.drawOrder, 61);
  EXPECT_EQ(t.bars.damage, om::Point(350, 540));
  EXPECT_EQ(t.bars.slow, om::Point(351, 560));
  EXPECT_EQ(t.bars.range, om::Point(352, 580));
  // One row for each difficulty, 0 to 4, in the column order health, speed, score. The digit at
  // the end of a key such as speedScalar3 is the row.
  const float expected[5][3] = {{0.5f, 0.6f, 0.7f}, {0.8f, 0.9f, 0.95f}, {1, 1, 1}, {1.3f, 1.1f, 1.5f}, {1.6f, 1.2f, 2}};
  for (int d = 0; d < 5; ++d) {
    EXPECT_FLOAT_EQ(m.difficulty[d].health, expected[d][0]) << d;
    EXPECT_FLOAT_EQ(m.difficulty[d].speed, expected[d][1]) << d;
    EXPECT_FLOAT_EQ(m.difficulty[d].score, expected[d][2]) << d;
  }
  EXPECT_EQ(m.profileVersion, 3);
  EXPECT_EQ(t.loadItems, 120);
}

TEST_F(TuningTest, WithoutAttributesEveryDefaultHolds) {
  ASSERT_TRUE(work.Write("cfg/Resources.xml", Wrap("<Miscellaneous/>")));
  TuningValues t;
  ASSERT_TRUE(t.Load());
  // Load succeeds here because the element exists; having no attributes is not a failure. The
  // missing-element test expects the same values but a false result.
  ExpectDefaults(t);
  // Segment 15 of the damage bar with the default layout.
  EXPECT_EQ(t.bars.SegmentPosition(StatBarLayout::kDamage, 15), om::Point(457, 544));
  // Segment 0 lies on the bar's own position. Each further one moves right by the spacing, so
  // segment 15 above stands at 352 + 15 * 7 = 457, with y unchanged.
  EXPECT_EQ(t.bars.SegmentPosition(StatBarLayout::kRange, 0), om::Point(352, 578));
}

// A failed Load must leave usable values behind: each case checks the false result and then the
// whole set of defaults. The element name is compared with its letter case, so the lower-case
// element does not count, and its delay of 9 would show up in the defaults if it did.
TEST_F(TuningTest, AMissingElementOrFileKeepsEveryDefaultAndSaysSo) {
  std::wstring log;
  // The sink appends to a local string and stays set through the whole test, so it has to be
  // removed before that string goes out of scope.
  plat::SetDebugSink([&](const std::wstring& line) { log += line + L"\n"; });
  // The search stops at the root's last child.
  ASSERT_TRUE(work.Write("cfg/Resources.xml", Wrap("<miscellaneous gadgetBuildDelay='9'/>")));
  TuningValues without;
  EXPECT_FALSE(without.Load());
  ExpectDefaults(without);
  EXPECT_NE(log.find(L"has no element Miscellaneous"), std::wstring::npos) << log;

  // Emptied so that the next search can only find the message of the second load.
  log.clear();
  TuningValues missing;
  EXPECT_FALSE(missing.Load(L"cfg/none.xml"));
  ExpectDefaults(missing);
  EXPECT_NE(log.find(L"could not read cfg/none.xml"), std::wstring::npos) << log;

  // A root without children, and a document that is not XML at all.
  for (const char* text : {"<resources/>", "not xml <<"}) {
    // The first text is a valid document with no child to search, the second cannot be parsed.
    // Both must end the same way: false, with the defaults untouched.
    ASSERT_TRUE(work.Write("cfg/Resources.xml", text));
    TuningValues t;
    EXPECT_FALSE(t.Load()) << text;
    ExpectDefaults(t);
  }
  plat::SetDebugSink(nullptr);
}

TEST_F(TuningTest, BadValuesReadAsTheXmlGettersReadThem) {
  // The numbers in a row are the pulse time, the load items, the squared fudge factor and the
  // spacing, followed by the damage bar's position. A row names only the attributes it tests, so
  // its other columns hold the defaults 500, 475, 64, 7 and (352, 544).
  struct Case {
    const char* attributes;
    int pulse, loadItems, fudgeSquared, spacing;
    om::Point damage;
  };
  const Case cases[] = {
      // Text that is no number reads as 0; the two divisors are held.
      {"highlightPulseTime='soon' loadItems='many'", 2, 1, 64, 7, {352, 544}},
      {"highlightPulseTime='1' loadItems='0'", 2, 1, 64, 7, {352, 544}},
      {"highlightPulseTime='-40' loadItems='-3'", 2, 1, 64, 7, {352, 544}},
      {"highlightPulseTime='2' loadItems='1'", 2, 1, 64, 7, {352, 544}},
      // Leading numbers count; a negative fudge factor squares to a positive.
      {"mouseFudgeFactor='-3px' statusBarSpacing='9 pixels'", 500, 475, 9, 9, {352, 544}},
      // An empty value counts as missing; a point with a fraction reads (10, 0).
      {"mouseFudgeFactor='' damageBarPosition=''", 500, 475, 64, 7, {352, 544}},
      {"damageBarPosition='10.5,20'", 500, 475, 64, 7, {10, 0}},
      {"damageBarPosition='junk'", 500, 475, 64, 7, {0, 0}},
      // A huge factor cannot overflow when squared.
      {"mouseFudgeFactor='99999999'", 500, 475, INT32_MAX, 7, {352, 544}},
      {"statusBarSpacing='2147483647' damageBarPosition='2147483000,5'", 500, 475, 64, INT32_MAX, {2147483000, 5}},
      {"statusBarSpacing='-2147483648'", 500, 475, 64, INT32_MIN, {352, 544}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(work.Write("cfg/Resources.xml", Wrap(std::string("<Miscellaneous ") + c.attributes + "/>")));
    TuningValues t;
    // Bad values never make Load fail; it returns true as long as the element is found.
    ASSERT_TRUE(t.Load());
    EXPECT_EQ(t.misc.highlightPulseTime, c.pulse) << c.attributes;
    EXPECT_EQ(t.loadItems, c.loadItems) << c.attributes;
    EXPECT_EQ(t.misc.mouseFudgeFactorSquared, c.fudgeSquared) << c.attributes;
    EXPECT_EQ(t.bars.spacing, c.spacing) << c.attributes;
    EXPECT_EQ(t.bars.damage, c.damage) << c.attributes;
    // Segment positions: the spacing's products held at the range.
    const int64_t last = int64_t{c.damage.x} + int64_t{15} * c.spacing;
    // The expected position is worked out in 64 bits and then held to the 32-bit range. A spacing
    // of 9 gives 352 + 135 = 487. A spacing of 2147483647 gives a sum far above the range, which
    // must end at INT32_MAX, and one of -2147483648 must end at INT32_MIN; 32-bit arithmetic would
    // overflow on both.
    EXPECT_EQ(t.bars.SegmentPosition(StatBarLayout::kDamage, 15).x,
              std::clamp<int64_t>(last, INT32_MIN, INT32_MAX)) << c.attributes;
  }
}

// Each record is filled in the order health, speed, score. Health and speed differ in every record
// set here, so a method that read the wrong one of the two would give a wrong result. Records 1
// and 2 keep their factors of 1.
TEST(DifficultyScalars, ScaleByTheDifficultysFactorsAndHoldTheIndex) {
  MiscSettings m;
  m.difficulty[0] = {0.5f, 0.75f, 0.5f};
  m.difficulty[3] = {1.5f, 1.25f, 2.0f};
  m.difficulty[4] = {2.0f, 1.5f, 3.0f};
  // 40 times the speed factor 0.75 is 30; with record 3 it is 40 * 1.25 = 50, and the score is 100
  // * 2 = 200.
  EXPECT_FLOAT_EQ(m.SpeedScaled(40.0f, 0), 30.0f);
  EXPECT_FLOAT_EQ(m.SpeedScaled(40.0f, 3), 50.0f);
  EXPECT_FLOAT_EQ(m.ScoreScaled(100.0f, 3), 200.0f);
  // Record 2 was never filled, so the score passes through unchanged.
  EXPECT_FLOAT_EQ(m.ScoreScaled(100.0f, 2), 100.0f);
  // A damaged profile's difficulty takes the nearest record.
  EXPECT_FLOAT_EQ(m.SpeedScaled(40.0f, 9), 60.0f);
  // The index is held to 0 to 4 before it is used: 9 takes record 4, where 40 * 1.5 = 60, and -7
  // takes record 0, where 100 * 0.5 = 50.
  EXPECT_FLOAT_EQ(m.ScoreScaled(100.0f, -7), 50.0f);
}

}  // namespace

/*
 * Lays the attributes of one XML element over the values that the tuning structs already hold, and
 * answers a few lookups computed from them. Load opens the file, FindElement moves the cursor to
 * the element, and Read takes every key from wherever that cursor stands, so the three must run in
 * that order. Until Read starts no member is touched, which is how a failed load leaves the
 * defaults in place. The small helpers above Read carry that same rule down to the single
 * attribute.
 */
#include "game/core/data/MiscSettings.h"

#include <algorithm>

#include "scene/resources/XmlData.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"

namespace {

// Integer halving turns 1 into 0, so 2 is the smallest pulse time whose half can still be a
// divisor.
constexpr int32_t kMinPulseTime = 2;
constexpr int32_t kMinLoadItems = 1;

// The value already held is its own fallback. It is copied first because the getter writes its
// result into the same variable.
void Int(XmlMutableData& xml, const wchar_t* key, int32_t& value) {
  const int32_t def = value;
  xml.GetInt(key, value, def);
}

void Float(XmlMutableData& xml, const wchar_t* key, float& value) {
  const float def = value;
  xml.GetFloat(key, value, def);
}

// Colours and points: read as text, so that an absent attribute keeps the
// default instead of the conversion of empty text.
void Colour(XmlMutableData& xml, const wchar_t* key, om::Color& value) {
  std::wstring text;
  if (xml.GetString(key, text, L"")) value = om::StringToColor(text);
}

void Position(XmlMutableData& xml, const wchar_t* key, om::Point& value) {
  std::wstring text;
  if (xml.GetString(key, text, L"")) value = om::StringToPoint(text);
}

// The message is written before the value changes, so the log shows what the file asked for: a
// highlightPulseTime of 0 is logged as 0 and then becomes 2.
void AtLeast(int32_t& value, int32_t minimum, const wchar_t* key) {
  if (value >= minimum) return;
  om::DebugStream() << L"TuningValues::Read() - " << key << L" " << value << L" is held at " << minimum;
  value = minimum;
}

}  // namespace

const DifficultyScalar& MiscSettings::Scalars(int32_t difficultyIndex) const {
  // The clamp keeps the array access in bounds: index -3 reads record 0 and index 9 reads record
  // 4.
  return difficulty[std::clamp(difficultyIndex, 0, kDifficulties - 1)];
}

float MiscSettings::SpeedScaled(float value, int32_t difficultyIndex) const {
  return value * Scalars(difficultyIndex).speed;
}

float MiscSettings::ScoreScaled(float value, int32_t difficultyIndex) const {
  return value * Scalars(difficultyIndex).score;
}

// Only x moves along a bar. With the defaults, segment 3 of the damage bar stands at 352 + 3 × 7 =
// 373, y 544. The segment number itself is not checked against kSegments.
om::Point StatBarLayout::SegmentPosition(Bar bar, int32_t segment) const {
  const om::Point& first = bar == kDamage ? damage : bar == kSlow ? slow : range;
  // The spacing comes from the file: the product and the sum in 64 bits,
  // held at the coordinate's range.
  return om::Point(om::SaturateToInt(int64_t{first.x} + int64_t{segment} * spacing), first.y);
}

void TuningValues::Read(XmlMutableData& xml) {
  Float(xml, L"gadgetBuildDelay", misc.gadgetBuildDelay);
  Float(xml, L"bugSpawnDelay", misc.bugSpawnDelay);
  Float(xml, L"budDamageModifier", misc.budDamageModifier);
  Int(xml, L"fertilizerXOffset", misc.fertilizerXOffset);
  Int(xml, L"fertilizerYOffset", misc.fertilizerYOffset);
  // The file gives a distance but the member holds its square, so the helper Int cannot be used
  // here. The member is written only when the getter answers true.
  int32_t fudge = 8;
  if (xml.GetInt(L"mouseFudgeFactor", fudge, 8)) {
    // Squared in 64 bits because 50000 × 50000 = 2500000000 no longer fits an int32; such a result
    // is held at INT32_MAX. The sign of the input is lost: -8 gives 64, as 8 does.
    const int64_t squared = static_cast<int64_t>(fudge) * fudge;
    misc.mouseFudgeFactorSquared = static_cast<int32_t>(std::min<int64_t>(squared, INT32_MAX));
  }
  Int(xml, L"flashMovieWidthHigh", misc.flashMovieWidthHigh);
  Int(xml, L"flashMovieHeightHigh", misc.flashMovieHeightHigh);
  Int(xml, L"flashMovieWidthLow", misc.flashMovieWidthLow);
  Int(xml, L"flashMovieHeightLow", misc.flashMovieHeightLow);
  Colour(xml, L"highlightColor", misc.highlightColor);
  Int(xml, L"highlightPulseTime", misc.highlightPulseTime);
  // Checked after the read, so whatever the attribute gave has passed the minimum before anything
  // divides by it.
  AtLeast(misc.highlightPulseTime, kMinPulseTime, L"highlightPulseTime");
  Colour(xml, L"noPlaceColorMask", misc.noPlaceColorMask);
  Colour(xml, L"slowDeployColorMask", misc.slowDeployColorMask);
  Int(xml, L"drawOrderBackground", misc.drawOrderBackground);
  Int(xml, L"drawOrderRadiusLayer", misc.drawOrderRadiusLayer);
  Int(xml, L"drawOrderShadows", misc.drawOrderShadows);
  Int(xml, L"drawOrderObjectsOffset", misc.drawOrderObjectsOffset);
  // The name no attribute can have: the overlay draw order stays 1000.
  Int(xml, L"drawOrderOverlays=", misc.drawOrderOverlays);
  Int(xml, L"drawOrderHighlightedOffset", misc.drawOrderHighlightedOffset);
  Int(xml, L"flierYOffset", misc.flierYOffset);
  Colour(xml, L"radiusColor", misc.radiusColor);
  Colour(xml, L"radiusLayerColor", misc.radiusLayerColor);
  Int(xml, L"radiusLineAlpha", misc.radiusLineAlpha);
  Int(xml, L"radiusInnerAlpha", misc.radiusInnerAlpha);
  Int(xml, L"radiusOverlapAlpha", misc.radiusOverlapAlpha);
  Int(xml, L"radiusInnerLineAlpha", misc.radiusInnerLineAlpha);
  Int(xml, L"radiusFadeInSize", misc.radiusFadeInSize);
  Int(xml, L"radiusLineThickness", misc.radiusLineThickness);
  Int(xml, L"radiusFadeOutSize", misc.radiusFadeOutSize);

  Int(xml, L"readyButtonBlinkTime", hud.readyButtonBlinkTime);
  Int(xml, L"readyButtonSlideTime", hud.readyButtonSlideTime);
  Int(xml, L"readyButtonMoveDistance", hud.readyButtonMoveDistance);
  Int(xml, L"labButtonMoveDistance", hud.labButtonMoveDistance);

  Int(xml, L"statusBarSpacing", bars.spacing);
  Int(xml, L"statusBarDrawOrder", bars.drawOrder);
  Position(xml, L"damageBarPosition", bars.damage);
  Position(xml, L"slowBarPosition", bars.slow);
  Position(xml, L"rangeBarPosition", bars.range);

  // Builds the keys healthScalar0 to healthScalar4, and likewise for speed and score. The digit is
  // the index that Scalars uses later.
  for (int32_t d = 0; d < MiscSettings::kDifficulties; ++d) {
    const std::wstring digit = std::to_wstring(d);
    // The joined string is a temporary that lives until the end of the full statement, so its
    // c_str() pointer stays good for the whole call.
    Float(xml, (L"healthScalar" + digit).c_str(), misc.difficulty[d].health);
    Float(xml, (L"speedScalar" + digit).c_str(), misc.difficulty[d].speed);
    Float(xml, (L"scoreScalar" + digit).c_str(), misc.difficulty[d].score);
  }

  Int(xml, L"profileVersion", misc.profileVersion);
  Int(xml, L"loadItems", loadItems);
  AtLeast(loadItems, kMinLoadItems, L"loadItems");
}

// On success the cursor is left on the matching child, which is what Read relies on. The first
// match wins; a later element of the same name is not read.
bool TuningValues::FindElement(XmlMutableData& xml) {
  if (!xml.GoToFirstChild()) return false;
  do {
    if (xml.GetElementName() == kElement) return true;
  } while (xml.GoToNextSibling());
  return false;
}

// Nothing is set back to its default first, so a second Load lays the file over the values the
// first one read.
bool TuningValues::Load(const std::wstring& file) {
  XmlMutableData xml;
  if (!xml.Open(file)) {
    om::DebugStream() << L"TuningValues::Load() - could not read " << file << L": every tuning value keeps its default";
    return false;
  }
  if (!FindElement(xml)) {
    om::DebugStream() << L"TuningValues::Load() - " << file << L" has no element " << kElement
                      << L": every tuning value keeps its default";
    return false;
  }
  // Read reports nothing, so true means that the element was found, not that any particular key
  // was in it.
  Read(xml);
  return true;
}

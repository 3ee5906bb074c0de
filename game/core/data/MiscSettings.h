#pragma once
// The tuning values: the numbers that tune the game's feel (delays, draw
// orders, highlight colours, the range rings' look, the HUD's buttons and stat
// bars, the difficulty scalars, the profile version and the length of the load
// bar). They are the attributes of the element "Miscellaneous" among the
// children of the root element of cfg/Resources.xml, read once at start-up
// (Thornwall::LoadTuning) before the loading thread starts.
//
// Every member starts at its default, so that a missing file, a missing
// element or a missing attribute leaves the default in place. Integers and
// floats are decimal text (a value that does not parse reads as 0, as the XML
// getters read it); colours are "r,g,b" or "r,g,b,a"; points are "x,y".
// Colours and points are read as text and converted, so that an absent one
// keeps its default.
//
// Two values are held in range because the game divides by them:
// "highlightPulseTime" at 2 ms or more (half of it is a divisor of the
// selection pulse) and "loadItems" at 1 or more (the load bar's percentage).
//
// The key "drawOrderOverlays=" is read under that exact name, equals sign
// included. No XML attribute can carry that name, so the overlay draw order is
// always its default, 1000.
#include <cstdint>
#include <string>

#include "shell/util/Geometry.h"

class XmlMutableData;

// One difficulty's factors: enemy health, enemy speed and the result value.
struct DifficultyScalar {
  float health = 1.0f;
  float speed = 1.0f;
  float score = 1.0f;
};

// The record the application keeps, in the order of the file's keys.
struct MiscSettings {
  // Difficulties 0 (very easy) to 4 (very hard).
  static constexpr int32_t kDifficulties = 5;

  float gadgetBuildDelay = 3.0f;        // s, "gadgetBuildDelay"
  float bugSpawnDelay = 1.0f;           // s, "bugSpawnDelay"
  float budDamageModifier = 1.25f;      // "budDamageModifier"
  int32_t fertilizerXOffset = -20;      // px
  int32_t fertilizerYOffset = -10;      // px
  int32_t mouseFudgeFactorSquared = 64;  // "mouseFudgeFactor" (px), squared
  int32_t flashMovieWidthHigh = 640;
  int32_t flashMovieHeightHigh = 480;
  int32_t flashMovieWidthLow = 240;
  int32_t flashMovieHeightLow = 180;
  om::Color highlightColor{96, 96, 96, 255};
  int32_t highlightPulseTime = 500;  // ms, at least 2
  om::Color noPlaceColorMask{200, 100, 100, 255};
  om::Color slowDeployColorMask{150, 128, 128, 255};  // kept, not used
  int32_t drawOrderBackground = 0;
  int32_t drawOrderRadiusLayer = 10;
  int32_t drawOrderShadows = 20;
  int32_t drawOrderObjectsOffset = 100;
  int32_t drawOrderOverlays = 1000;
  int32_t drawOrderHighlightedOffset = 1000;  // kept, not used
  int32_t flierYOffset = 10;                  // kept, not used
  om::Color radiusColor{100, 255, 50, 0};
  om::Color radiusLayerColor{230, 255, 160, 0};  // kept, not used
  int32_t radiusLineAlpha = 202;
  int32_t radiusInnerAlpha = 48;
  int32_t radiusOverlapAlpha = 80;
  int32_t radiusInnerLineAlpha = 130;  // kept, not used
  int32_t radiusFadeInSize = 2;        // px
  int32_t radiusLineThickness = 1;     // px
  int32_t radiusFadeOutSize = 1;       // px
  DifficultyScalar difficulty[kDifficulties];
  // The version a profile file must carry to be loaded (and that new ones get).
  int32_t profileVersion = 0;

  // The difficulty's record; a difficulty outside 0..4 (a damaged profile)
  // takes the nearest one.
  const DifficultyScalar& Scalars(int32_t difficultyIndex) const;
  // value × the difficulty's speed scalar, and × its score scalar.
  float SpeedScaled(float value, int32_t difficultyIndex) const;
  float ScoreScaled(float value, int32_t difficultyIndex) const;
};

// The HUD's button timings and distances.
struct HudTuning {
  int32_t readyButtonBlinkTime = 500;    // ms
  int32_t readyButtonSlideTime = 500;    // ms
  int32_t readyButtonMoveDistance = 100;  // px
  int32_t labButtonMoveDistance = 25;    // px
};

// Where the HUD's three stat bars stand: each has 16 segments, segment i at
// the bar's position + (i × spacing, 0), all at one draw order.
struct StatBarLayout {
  static constexpr int32_t kSegments = 16;
  enum Bar { kDamage = 0, kSlow = 1, kRange = 2 };

  int32_t spacing = 7;     // px, "statusBarSpacing"
  int32_t drawOrder = 60;  // "statusBarDrawOrder"
  om::Point damage{352, 544};
  om::Point slow{352, 561};
  om::Point range{352, 578};

  // Segment 0..15 of the bar; a position beyond the coordinate's range is held
  // at the range.
  om::Point SegmentPosition(Bar bar, int32_t segment) const;
};

// Everything the element holds: the application's record, the HUD's values,
// the stat-bar layout and the number of loading steps.
struct TuningValues {
  static constexpr const wchar_t* kFile = L"cfg/Resources.xml";
  static constexpr const wchar_t* kElement = L"Miscellaneous";

  MiscSettings misc;
  HudTuning hud;
  StatBarLayout bars;
  int32_t loadItems = 475;  // at least 1

  // Reads the keys of the current element (the "Miscellaneous" element) in
  // the file's key order over the defaults already held.
  void Read(XmlMutableData& element);
  // Opens the file, finds the element among the root's children and reads
  // it. A file that does not open, or one without the element, keeps every
  // default and says so in the debug stream; false then.
  bool Load(const std::wstring& file = kFile);
  // Moves from the root element of an open document to its child named
  // "Miscellaneous"; false (the cursor somewhere below the root) when no
  // child has that name.
  static bool FindElement(XmlMutableData& xml);
};

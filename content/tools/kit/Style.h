#pragma once
// The one look of every picture of the game: a bright, friendly garden.
//
// Every drawing routine takes its colours, its ink and its light from here, so
// that pests, plants, ornaments and backgrounds drawn by different tools sit
// together. Change a value here and every picture is drawn anew on the next
// build (the tools depend on this header).
//
// The look: soft rounded shapes filled with a gentle gradient (lit from the
// upper left), a warm dark outline of kOutlineWidth pixels at 1:1 scale, a
// small glossy highlight, and a soft drop shadow straight below each thing
// standing on the lawn.
namespace content::style {

struct Rgb {
  double r, g, b;  // 0..1
};

constexpr Rgb FromHex(unsigned hex) {
  return Rgb{((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0};
}

// --- ink and light -----------------------------------------------------------
// The outline: a warm, very dark green-brown rather than black.
constexpr Rgb kOutline = FromHex(0x2E2A1E);
constexpr double kOutlineWidth = 2.5;       // pixels at scale 1 (a 64-pixel cel)
constexpr double kDetailWidth = 1.5;        // inner lines: veins, stitches, spots
// The light comes from the upper left (a unit vector in picture coordinates,
// y down). Shading puts the bright spot toward it and the dark rim away.
constexpr double kLightX = -0.6;
constexpr double kLightY = -0.8;
constexpr double kLitMix = 0.35;            // how far the lit side goes toward white
constexpr double kShadeMix = 0.30;          // how far the far side goes toward kShadeTint
constexpr Rgb kShadeTint = FromHex(0x1E2850);  // shadows are cool, never grey
constexpr double kHighlightAlpha = 0.55;    // the glossy spot on round things
constexpr double kDropShadowAlpha = 0.28;   // the soft shadow under standing things
constexpr Rgb kDropShadow = FromHex(0x1F3A12);

// --- the palette -------------------------------------------------------------
// Sky and distance.
constexpr Rgb kSkyTop = FromHex(0x5CB8F2);
constexpr Rgb kSkyLow = FromHex(0xD6F0FF);
constexpr Rgb kCloud = FromHex(0xFFFFFF);
constexpr Rgb kHillFar = FromHex(0x9BD37A);
constexpr Rgb kHillNear = FromHex(0x74C255);
// The lawn.
constexpr Rgb kGrassLight = FromHex(0x8FD65A);
constexpr Rgb kGrass = FromHex(0x6CC13F);
constexpr Rgb kGrassDark = FromHex(0x4C9A2C);
constexpr Rgb kLeaf = FromHex(0x5DBB3A);
constexpr Rgb kLeafDark = FromHex(0x3D8A25);
constexpr Rgb kStem = FromHex(0x4F9E30);
// Earth, paths and wood.
constexpr Rgb kSoil = FromHex(0x8A5A3B);
constexpr Rgb kPath = FromHex(0xE3C58F);
constexpr Rgb kWood = FromHex(0xB7793F);
constexpr Rgb kStone = FromHex(0xB9B6AE);
constexpr Rgb kWater = FromHex(0x5EC8E8);
// Flowers.
constexpr Rgb kPetalPink = FromHex(0xFF6F9C);
constexpr Rgb kPetalYellow = FromHex(0xFFC93C);
constexpr Rgb kPetalViolet = FromHex(0xA27BF0);
constexpr Rgb kPetalWhite = FromHex(0xFFF8F0);
constexpr Rgb kPetalOrange = FromHex(0xFF934A);
constexpr Rgb kFlowerHeart = FromHex(0xFFD93B);
// Pests and bugs.
constexpr Rgb kBeetleRed = FromHex(0xE8412F);
constexpr Rgb kBeetleShell = FromHex(0x2F2A2A);
constexpr Rgb kBugGreen = FromHex(0x7FCF45);
constexpr Rgb kBugBlue = FromHex(0x4FA3E8);
constexpr Rgb kEyeWhite = FromHex(0xFFFFFF);
constexpr Rgb kEyePupil = FromHex(0x1C1A1A);
// The interface: manna, buttons, warnings.
constexpr Rgb kManna = FromHex(0x52D8C8);
constexpr Rgb kGold = FromHex(0xFFC62E);
constexpr Rgb kPanel = FromHex(0xFFF3D6);
constexpr Rgb kPanelEdge = FromHex(0xC9944F);
constexpr Rgb kWarning = FromHex(0xFF5A4A);

}  // namespace content::style

#pragma once
// The portraits of the units, in one frame for every pest, defense and bug:
// the unit large on a round cream panel inside an ink ring, standing on a
// leaf or a patch of lawn over its soft shadow.
//
// Two forms share the frame: the still field-guide picture (a tool draws
// PortraitPanel, its ground and the unit, then PortraitRing) and the looping
// movie of the extras pages (movies/extras/<name>.swf), whose cels the same
// routine draws at the phases of one cycle (a walk, a flap, a sway) while
// the unit bobs gently over its still shadow.
//
//   content::PortraitLoop loop;
//   loop.ground = [](cairo_t* cr) { content::PortraitLawn(cr); };
//   loop.unit = [](cairo_t* cr, double phase) { DrawGnome(cr, M_PI / 2, ...); };
//   content::WritePortraitLoop(writer, "Garden Gnome", loop);
//
// Routines draw around the origin in portrait units: the panel's radius is
// kPortraitRadius (the movie scales them to its stage).
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/tools/kit/Output.h"

namespace content {

constexpr double kPortraitRadius = 60.0;
// The movie: its square stage in pixels (the extras pages' movie size), its
// frame rate, the cels of one cycle and the frames of one loop.
constexpr int kPortraitStage = 150;
constexpr int kPortraitFrameRate = 12;
constexpr int kPortraitCels = 8;
constexpr int kPortraitFrames = 24;

// The cream disc the unit is shown on.
void PortraitPanel(cairo_t* cr);
// A green leaf across the panel (what a crawling insect sits on).
void PortraitLeaf(cairo_t* cr);
// A patch of lawn in the lower half of the panel (what a defense stands on).
void PortraitLawn(cairo_t* cr);
// The ink ring around the panel.
void PortraitRing(cairo_t* cr);

struct PortraitLoop {
  // What the unit stands on (after the panel, before the unit); optional.
  std::function<void(cairo_t*)> ground;
  // The unit at phase 0..1 of its cycle.
  std::function<void(cairo_t*, double phase)> unit;
  // How far the unit rises and sinks over the loop, in portrait units.
  double bob = 1.5;
};

// The movie's bytes (CWS); the same bytes for the same drawing.
std::vector<uint8_t> MakePortraitLoop(const PortraitLoop& loop);
// Writes movies/extras/<name>.swf.
bool WritePortraitLoop(Writer& writer, const std::string& name, const PortraitLoop& loop);

}  // namespace content

#pragma once
// The level tool's picture of a level: the play field (688 x 536) with the
// level's screen picture underneath, the placement grid as tints (red: nothing
// may stand there, blue: gadgets only, green: plants only, untinted: both),
// the paths as their curves with their control points, start and end, and the
// junctions with their numbers.
#include <string>

#include "game/core/board/LevelFile.h"

namespace lvltool {

// Writes the picture as PNG. screenPicture may be empty (a plain background);
// a PNG that cannot be read is reported and a plain background used. False,
// with the reason in error, when the PNG cannot be written.
bool WritePicture(const LevelFile& file, const std::string& screenPicture, const std::string& out,
                  std::string& error);

}  // namespace lvltool

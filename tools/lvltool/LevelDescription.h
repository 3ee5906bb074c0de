#pragma once
// A level's readable description (JSON) and what the level tool makes of it.
//
//   {
//     "screen": "level01.png",          the play-field picture (images/screens/)
//     "xml": "level01.XML",             the level XML (xml/)
//     "theme": "meadow",                optional: the picture's look (lawn, meadow,
//                                       autumn, dusk; only the picture reads it)
//     "paths": [                        at most 8
//       { "flags": ["crawlers", "fliers"],   or a number (bit 0 crawlers, bit 1 fliers)
//         "points": [[x, y], ...] }          3k + 1 points, play-field pixels
//     ],
//     "junctions": [                    at most 25
//       { "type": "branch",             "branch" (1), "plain" (0) or a number
//         "options": [                  at most 2; a branch junction needs 2
//           { "path": 0, "position": 120.5 }   arc length on that path, or
//           { "path": 0, "fromEnd": 8 }        that far before the path's end, or
//           { "path": 0, "near": [x, y] }      the place of the path nearest the point
//         ],
//         "link": 4 }                   optional: the level object the junction hands enemies to
//     ],
//     "grid": {                         the placement grid, computed:
//       "fill": 3,                      the byte everywhere to start with (1 gadgets, 2 plants, 3 both)
//       "areas": [{ "rect": [x, y, w, h], "value": 1 }],   then these rectangles
//       "pathClearance": 30,            then 0 within this distance of every path
//       "spots": [{ "at": [x, y], "radius": 40 }]          and 0 on the objects' spots
//     }
//   }
//
// Every key is checked: an unknown key, a value of the wrong kind or one the
// game would refuse stops the tool with the field named ("paths[1].points[4]:
// ..."). Arc lengths are measured with the game's own tables.
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/board/LevelFile.h"

namespace lvltool {

// A description refused; what() names the field.
class DescriptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The level file a description makes. Throws DescriptionError.
LevelFile FromDescription(const nlohmann::json& description);
// Reads and converts a description file. Throws DescriptionError.
LevelFile ReadDescription(const std::string& path);

// The placement grid of a description's "grid" element over the file's paths.
void ComputeGrid(LevelFile& file, const nlohmann::json& grid);

// A readable account of a level file: names, paths (flags, points, length),
// junctions (options with their screen places), links and the grid's counts.
nlohmann::json Dump(const LevelFile& file);

}  // namespace lvltool

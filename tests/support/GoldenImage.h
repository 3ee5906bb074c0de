#pragma once
// Whole-frame comparisons with small PNG files under tests/data/display/.
// With THORNWALL_UPDATE_GOLDEN=1 in the environment the golden file is
// (re)written from the image instead. On a mismatch the image is written to
// "<name>.actual.png" in the working directory for a look.
#include <string>

#include "platform/image/Image.h"

namespace testsupport {

// The repository's tests/data folder (found from this file's place in the tree).
std::string TestDataFolder();

// True when the image equals tests/data/display/<name>.png pixel for pixel;
// otherwise false with a description in *message.
bool MatchesGolden(const plat::Image& image, const std::string& name, std::string* message);

}  // namespace testsupport

#pragma once
// Random whole numbers for the layers above the platform.
#include <cstdint>

namespace om {

// A whole number from min(a, b) to max(a, b), both included, drawn from the one
// process-wide generator (plat::Rand, 0 to 32767).
int32_t RandomInt(int32_t a, int32_t b);

}  // namespace om

#pragma once
// The enemy kinds that a wave may name, with the spellings each accepts
// ("Fire Ant", "fire ant", "FireAnt", "fireant"), matched exactly. The body
// segments of the Centipede and the Millipede are not named in waves: they
// come from the heads.
#include <cstdint>
#include <string>

namespace enemykind {

constexpr int32_t kBeetle = 0;
constexpr int32_t kCentipede = 18;
constexpr int32_t kCentipedeBody = 19;
constexpr int32_t kMillipede = 20;
constexpr int32_t kMillipedeBody = 21;
constexpr int32_t kCount = 22;

// The kind id of a wave's enemy name, or -1 when the name is none of them.
int32_t FromWaveName(const std::wstring& name);

}  // namespace enemykind

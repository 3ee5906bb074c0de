// Loading a level: reading and checking the file and building the arc-length
// tables, for a level of 8 paths of 100 points (33 segments) each crossing
// the play field, from bytes in memory and from a file; and the largest
// legal level file (every count at its limit, every path of 253 points
// swinging from corner to corner of the play field, or of the coordinates'
// whole range, so that its arc-length tables are as long as they get). The
// level XML has a benchmark of its own, bench/level_wave.cpp.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <string>
#include <vector>

#include "game/core/board/Level.h"
#include "game/core/board/LevelFile.h"
#include "platform/system/Files.h"
#include "tests/game/core/board/LevelFixtures.h"

namespace {

LevelFile EightPaths() {
  LevelFile file;
  file.screenImage = L"level01.png";
  file.xmlName = L"level01.XML";
  for (int p = 0; p < 8; ++p) {
    LevelFile::PathRecord path;
    path.flags = 3;
    // 100 points: a wave across the field, 33 segments.
    for (int i = 0; i < 100; ++i) {
      const float x = 20.0f + 6.5f * static_cast<float>(i);
      const float y = 60.0f + 55.0f * static_cast<float>(p) + 40.0f * std::sin(static_cast<float>(i) * 0.35f);
      path.points.push_back({x, y});
    }
    file.paths.push_back(path);
  }
  for (int j = 0; j < 8; ++j) {
    Junction junction;
    junction.optionCount = 1;
    junction.options[0] = {static_cast<uint8_t>(j), 600.0f};
    file.junctions.push_back(junction);
  }
  for (size_t i = 0; i < file.grid.size(); ++i) file.grid[i] = 3;
  return file;
}

// range(0): 1 for paths swinging over the coordinates' whole range (the
// longest tables a file can make), 0 for paths swinging over the play field.
void BM_LoadLargestFile(benchmark::State& state) {
  const LevelFile file = state.range(0) ? levelfixtures::Largest()
                                        : levelfixtures::Largest(0, 0, Level::kFieldWidth, Level::kFieldHeight);
  const std::vector<uint8_t> bytes = file.Serialize();
  if (bytes.size() != LevelFile::kMaxFileBytes) state.SkipWithError("not the largest file");
  const std::string path = "/tmp/thornwall_bench_largest_" + std::to_string(::getpid()) + ".lvl";
  plat::WriteFileAtomic(path, bytes.data(), bytes.size());
  Level level;
  const std::wstring wide(path.begin(), path.end());
  // The file's part of loading a level: read, checked, committed (the tables
  // built); the level XML it names is not part of the file.
  for (auto _ : state) {
    LevelFile loaded;
    std::string error;
    if (!loaded.ReadFile(wide, error)) state.SkipWithError(error.c_str());
    level.Commit(loaded);
    benchmark::DoNotOptimize(level.paths[7].Length());
  }
  plat::RemoveFile(path);
  int64_t entries = 0;
  for (const Path& p : level.paths) entries += p.table.Count();
  state.counters["table entries"] = static_cast<double>(entries);
  state.counters["file bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadLargestFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ParseAndCommit(benchmark::State& state) {
  const std::vector<uint8_t> bytes = EightPaths().Serialize();
  Level level;
  for (auto _ : state) {
    LevelFile file;
    std::string error;
    if (!file.Parse(bytes.data(), bytes.size(), error)) state.SkipWithError(error.c_str());
    level.Commit(file);
    benchmark::DoNotOptimize(level.paths[7].Length());
  }
  state.counters["table entries"] = static_cast<double>(level.paths[0].table.Count());
}
BENCHMARK(BM_ParseAndCommit)->Unit(benchmark::kMillisecond);

void BM_LoadFromFile(benchmark::State& state) {
  const std::vector<uint8_t> bytes = EightPaths().Serialize();
  const std::string path = "/tmp/thornwall_bench_level_" + std::to_string(::getpid()) + ".lvl";
  plat::WriteFileAtomic(path, bytes.data(), bytes.size());
  Level level;
  const std::wstring wide(path.begin(), path.end());
  for (auto _ : state) {
    LevelFile file;
    std::string error;
    if (!file.ReadFile(wide, error)) state.SkipWithError(error.c_str());
    level.Commit(file);
    benchmark::DoNotOptimize(level.paths[7].Length());
  }
  plat::RemoveFile(path);
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond);

// One frame's walk of a unit: the parameter at a length, then point and
// tangent there.
void BM_SamplePath(benchmark::State& state) {
  Level level;
  level.Commit(EightPaths());
  const Path& path = level.paths[3];
  float s = 0.0f;
  for (auto _ : state) {
    s += 7.3f;
    if (s > path.Length()) s = 0.0f;
    const float u = path.LengthToParam(s);
    float point[2], tangent[2];
    path.PointAt(point, u);
    path.TangentAt(tangent, u);
    benchmark::DoNotOptimize(point[0] + tangent[0]);
  }
}
BENCHMARK(BM_SamplePath);

}  // namespace

BENCHMARK_MAIN();

// Starting a wave (Level::LoadWave, run between two frames when the player
// starts the next wave): 300 enemies from a level XML wave of several
// elements with delays and a centipede, into the application's enemy list
// (which holds 256 records before it grows). And reading a level XML of ten
// such waves, with its objects, when a level starts.
#include <benchmark/benchmark.h>

#include <string>

#include "game/core/board/Level.h"
#include "game/core/board/LevelFile.h"
#include "game/core/units/Enemy.h"

namespace {

constexpr const char* kTemplates = R"(<templates>
  <levelobj name="StinkBugHouse" id="2" radius="28"/><levelobj name="DragonflyHouse" id="2" radius="28"/>
  <levelobj name="LadybugHouse" id="2" radius="28"/><levelobj name="Sign" id="1" radius="16"/>
  <levelobj name="FlowerBed" id="3" radius="40" startingflowers="5" maxflowers="5"/>
  <levelobj name="Tulips" id="4" radius="16"/>
</templates>)";

// A wave of 300 enemies: beetles, ants at a spacing, a centipede of 20, a
// boss, with delays between.
std::string Wave(int number) {
  return "<wave number=\"" + std::to_string(number) + "\" flowerbedRecovery=\"2\" allow=\"0001\">"
         R"(<enemy name="Beetle" speed="30" hp="20" manna="2" interval="500" quantity="120"/>)"
         R"(<delay length="2000"/>)"
         R"(<enemy name="Ant" speed="45" hp="12" manna="1" spacing="30" quantity="100" branch="-14"/>)"
         R"(<delay length="1500"/>)"
         R"(<enemy name="Centipede" speed="25" hp="40" manna="3" spacing="14" quantity="20"/>)"
         R"(<enemy name="Fire Ant" speed="50" hp="15" manna="2" interval="300" quantity="59" flying="true"/>)"
         R"(<enemy name="Beetle" speed="20" hp="400" manna="25" boss="true"/>)"
         "</wave>";
}

std::string LevelText() {
  std::string text = R"(<level startingManna="150" recoverManna="25" allow="100000000" scale1="1" scale10="3">)"
                     R"(<levelobj template="0" pos="70,455"/><levelobj template="1" pos="150,455"/>)"
                     R"(<levelobj template="2" pos="230,455"/>)"
                     R"(<levelobj template="4" pos="628,258" connect="0" flowerHP="10"/>)"
                     R"(<levelobj template="5" pos="628,330" wilt0="75" wilt1="50" wilt2="25"/>)";
  for (int w = 1; w <= 10; ++w) text += Wave(w);
  return text + "</level>";
}

LevelFile Geometry() {
  LevelFile file;
  file.xmlName = L"level01.XML";
  LevelFile::PathRecord path;
  path.flags = 3;
  path.points = {{0, 110}, {150, 50}, {220, 330}, {340, 300}, {460, 270}, {470, 160}, {585, 255}};
  file.paths.push_back(path);
  Junction junction;
  junction.optionCount = 1;
  junction.options[0] = {0, 560.0f};
  file.junctions.push_back(junction);
  return file;
}

void BM_LoadWave300(benchmark::State& state) {
  Level level;
  level.ReadTemplates(kTemplates);
  LevelFile file = Geometry();
  std::string error;
  if (!level.Take(file, LevelText(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  EnemyList enemies;
  enemies.Reserve(256);
  int32_t wave = 0;
  for (auto _ : state) {
    level.currentWave = 1 + wave++ % 10;
    level.LoadWave(enemies);
    benchmark::DoNotOptimize(&enemies[0]);
  }
  state.counters["enemies"] = enemies.Count();
}
BENCHMARK(BM_LoadWave300)->Unit(benchmark::kMicrosecond);

void BM_TakeLevelXml(benchmark::State& state) {
  Level level;
  level.ReadTemplates(kTemplates);
  const std::string text = LevelText();
  for (auto _ : state) {
    LevelFile file = Geometry();
    std::string error;
    if (!level.Take(file, text, error)) state.SkipWithError(error.c_str());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_TakeLevelXml)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

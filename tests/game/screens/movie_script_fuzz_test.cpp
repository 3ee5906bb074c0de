// The movie script reader on random input: scripts built from random movies,
// subtitles and values, then damaged byte-wise. Nothing may crash, the list
// stays within its bounds, and the level lookups answer only exact paths.
// Fixed seed, so every run sees the same input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/MoviePlayer.h"
#include "platform/system/Random.h"
#include "scene/resources/XmlData.h"
#include "tests/support/FuzzBytes.h"

namespace {

using testsupport::FuzzBelow;

const std::vector<std::string> kMovieNames = {"name", "startLvl", "endLvl", "numLvl"};
const std::vector<std::string> kLineNames = {"start", "end", "name"};
const std::vector<std::string> kValues = {"", "0", "1", "-1", "level01", "level15", "../x", "C:\\x", "2147483647",
                                          "-2147483648", "1e30", "nan", "sub_intro_1", "a b", "%s"};

std::string RandomScript() {
  std::string text = "<movies>";
  const uint32_t movies = FuzzBelow(6);
  for (uint32_t m = 0; m < movies; ++m) {
    std::string movie = testsupport::FuzzElement("m", "", kMovieNames, kValues, 4);
    movie.resize(movie.size() - 2);  // open it for its lines
    movie += ">";
    const uint32_t lines = FuzzBelow(8);
    for (uint32_t l = 0; l < lines; ++l) movie += testsupport::FuzzElement("s", "", kLineNames, kValues, 3);
    text += movie + "</m>";
  }
  return text + "</movies>";
}

TEST(MovieScriptFuzz, RandomScriptsAreReadSafely) {
  plat::SRand(4162);
  MoviePlayer player;
  for (int round = 0; round < 1500; ++round) {
    std::string text = RandomScript();
    if (round % 2 == 1) text = testsupport::MutateBytes(text, "<>/='\"&\0", [] { return RandomScript(); });
    XmlData xml;
    xml.Parse(text.c_str(), L"");
    player.ReadFrom(xml);
    const GrowArray<MovieRecord>& movies = player.GetMovies();
    ASSERT_LE(movies.Count(), MoviePlayer::kMaxMovies);
    for (const MovieRecord& record : movies) ASSERT_LE(record.subtitles.Count(), MoviePlayer::kMaxSubtitles);
    player.SetCurrentIndex(-1);
    if (player.FindMovieForLevel(L"levels\\level01.lvl", true)) {
      ASSERT_EQ(movies[player.GetCurrentIndex()].startLevel, L"levels\\level01.lvl");
    }
    ASSERT_FALSE(player.FindMovieForLevel(L"", true));
  }
  // Only the first kMaxMovies movies are kept.
  std::string many = "<movies>";
  for (int i = 0; i < MoviePlayer::kMaxMovies + 10; ++i) many += "<m name='x'><s/><s/></m>";
  XmlData xml;
  ASSERT_TRUE(xml.Parse((many + "</movies>").c_str(), L""));
  player.ReadFrom(xml);
  EXPECT_EQ(player.GetMovies().Count(), MoviePlayer::kMaxMovies);
  EXPECT_EQ(player.GetMovies()[0].subtitles.Count(), 2);
}

}  // namespace

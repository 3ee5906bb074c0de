// The tutorials reader on random input: files of random page elements with
// random values, some damaged byte-wise, then walked through every trigger,
// the chain and the help pages. Nothing may crash or hang, a refused movie
// name never survives, and the help pages are the flagged records. Fixed
// seed, so every run sees the same input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/data/DataName.h"
#include "game/screens/TutorialManager.h"
#include "platform/system/Random.h"
#include "scene/resources/XmlData.h"
#include "tests/support/FuzzBytes.h"

namespace {

using testsupport::FuzzBelow;

// No tree: pages are chosen but not built.
class Host : public TutorialHost {
 public:
  int32_t TutorialsSwitch() override { return on; }
  void SetTutorialsSwitch(uint8_t value) override { on = value; }
  Item* TutorialTree() override { return nullptr; }
  void AttachMenu() override {}
  void DetachMenu() override {}
  void RequestState(int32_t) override {}
  int32_t CurrentLevelIndex() override { return 0; }
  bool LevelWon() override { return false; }
  void ShowResultsAgain() override {}
  void RebuildHud() override {}
  int32_t on = 1;
};

const std::vector<std::string> kNames = {"level", "wave", "name", "ishelp", "swf", "trigger", "arg", "narrator",
                                         "exittrigger", "exitarg", "image", "callout", "calloutPos"};
const std::vector<std::string> kValues = {"", "0", "1", "-1", "2147483647", "-2147483648", "wave", "completed",
                                          "first_bud", "a", "b", "true", "yes", "1,2", "3,", ",", "99999999999,1",
                                          "../x.swf", "C:\\m.swf", "movies/ok.swf", "%s%n", "nan"};

std::string RandomFile() {
  std::string text = "<tutorials>";
  const uint32_t count = FuzzBelow(8);
  for (uint32_t c = 0; c < count; ++c) {
    text += "<page";
    const uint32_t attributes = FuzzBelow(8);
    for (uint32_t k = 0; k < attributes; ++k) {
      text += " " + kNames[FuzzBelow(static_cast<uint32_t>(kNames.size()))] + "='" +
              kValues[FuzzBelow(static_cast<uint32_t>(kValues.size()))] + "'";
    }
    text += FuzzBelow(2) ? "><text>t</text></page>" : "/>";
  }
  return text + "</tutorials>";
}

TEST(TutorialsFuzz, RandomFilesAreReadAndWalkedSafely) {
  plat::SRand(4141);
  Host host;
  TutorialManager manager(&host);
  int read = 0;
  for (int run = 0; run < 600; ++run) {
    std::string text = RandomFile();
    if (FuzzBelow(3) == 0) text = testsupport::MutateBytes(text, std::string("<>/' ,\0", 7), [] { return std::string("<a>"); });
    XmlData xml;
    if (!xml.Parse(text.c_str(), L"")) continue;
    manager.ReadFrom(xml);
    ++read;
    ASSERT_LE(manager.Count(), TutorialManager::kMaxRecords);
    int help = 0;
    for (int32_t i = 0; i < manager.Count(); ++i) {
      const TutorialRec& r = manager.At(i);
      ASSERT_TRUE(r.swf.empty() || IsSafeDataName(r.swf)) << text;
      help += r.ishelp ? 1 : 0;
    }
    ASSERT_EQ(manager.CountHelp(), help);
    ASSERT_EQ(manager.GetHelp(help), nullptr);
    for (int32_t wave = -1; wave < 3; ++wave) {
      manager.CheckWaveTrigger(static_cast<int32_t>(FuzzBelow(3)), wave);
      for (int step = 0; step < 4; ++step) {
        if (FuzzBelow(2)) manager.GoBack();
        manager.Continue();
      }
      manager.ToggleEnabled();
      manager.ToggleEnabled();
      manager.CheckFirstBudTrigger(1);
      manager.Continue();
    }
    ASSERT_EQ(host.on, 1);
  }
  EXPECT_GT(read, 300);
}

}  // namespace

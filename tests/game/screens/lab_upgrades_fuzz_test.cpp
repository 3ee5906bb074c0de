// The lab's upgrade reader on random input: upgrade files built from random
// elements and values, then damaged byte-wise. Nothing may crash; every
// record keeps a bit of its own index or 0, and a finite data value. Fixed
// seed, so every run sees the same input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/screens/LabUpgradeTable.h"
#include "platform/system/Random.h"
#include "scene/resources/XmlData.h"
#include "tests/support/FuzzBytes.h"

namespace {

using testsupport::FuzzBelow;

const std::vector<std::string> kNames = {"name", "desc", "cost", "data", "lvl"};
const std::vector<std::string> kValues = {"", "0", "1", "-1", "15", "2147483647", "-2147483648", "99999999999",
                                          "1e39", "nan", "inf", "-0.5", "1.25", "#define", "lab_x", "%s%n%d"};

std::string RandomFile() {
  std::string text = "<globalUpgrades>";
  const uint32_t count = FuzzBelow(40);
  for (uint32_t i = 0; i < count; ++i) text += testsupport::FuzzElement("u", "", kNames, kValues, 5);
  return text + "</globalUpgrades>";
}

TEST(LabUpgradesFuzz, RandomFilesAreReadSafely) {
  plat::SRand(4105);
  LabUpgradeTable table;
  for (int round = 0; round < 1500; ++round) {
    std::string text = RandomFile();
    if (round % 2 == 1) text = testsupport::MutateBytes(text, "<>/='\"&\0", [] { return RandomFile(); });
    XmlData xml;
    xml.Parse(text.c_str(), L"");
    table.ReadFrom(xml);
    for (int32_t i = 0; i < LabUpgradeTable::kUpgrades; ++i) {
      const LabUpgrade& upgrade = table.At(i);
      ASSERT_TRUE(upgrade.bit == 0 || upgrade.bit == (1u << i)) << text;
      ASSERT_TRUE(std::isfinite(upgrade.data)) << text;
    }
    ASSERT_EQ(&table.FindByMask(0x80000000u), &table.At(0));
  }
}

}  // namespace

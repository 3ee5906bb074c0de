// The checked formatter on formats from data damaged at random: whatever the
// format holds, it neither crashes nor reads an argument that is not there,
// keeps to the caller's buffer, and prints every character that is not a
// filled placeholder. Fixed seed, so every run sees the same formats.
#include <gtest/gtest.h>

#include <string>

#include "game/core/data/FormatText.h"
#include "platform/system/Random.h"
#include "tests/support/FuzzBytes.h"

namespace {

TEST(FormatCheckedFuzz, DamagedFormatsStayInsideTheBufferAndTheArguments) {
  plat::SRand(38);
  const std::string seeds[] = {"Wave %d of %ls", "%s's garden: %i%%", "%ls", "100%", "%%%%%ls%d%i%s%n%p%x%"};
  for (int round = 0; round < 3000; ++round) {
    const std::string format = testsupport::MutateBytes(seeds[round % 5], "%lsdin%", [] {
      return std::string(testsupport::FuzzBelow(3) + 1, "%lsdi"[testsupport::FuzzBelow(5)]);
    });
    std::wstring wide(format.begin(), format.end());
    const size_t buffer = 1 + testsupport::FuzzBelow(40);
    const std::wstring out = FormatChecked(buffer, wide, {L"Rose", 7});
    EXPECT_LT(out.size(), buffer) << format;
    // Every placeholder takes at most one argument: the result is never longer
    // than the format with both arguments in it.
    EXPECT_LE(out.size(), wide.size() + 5) << format;
    // With no arguments nothing is filled: only "%%" shrinks.
    const std::wstring bare = FormatChecked(1000, wide, {});
    size_t percents = 0;
    for (wchar_t c : bare) percents += c == L'%';
    EXPECT_LE(bare.size(), wide.size()) << format;
    EXPECT_GE(bare.size() + percents, wide.size()) << format;
  }
}

}  // namespace

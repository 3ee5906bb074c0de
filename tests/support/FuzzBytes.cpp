/*
 * Every random choice here goes through FuzzBelow to plat::Rand, so the order and number of draws
 * decide which cases a seed gives. MutateBytes applies its steps one after another to its own
 * copy, while FuzzElement builds its text from the caller's lists.
 */
#include "tests/support/FuzzBytes.h"

#include "platform/system/Random.h"

namespace testsupport {

uint32_t FuzzBelow(uint32_t n) {
  // Both draws happen even when n is 0, so the sequence advances equally for any n.
  const uint32_t r = static_cast<uint32_t>(plat::Rand()) << 15 | static_cast<uint32_t>(plat::Rand());
  return n == 0 ? 0 : r % n;
}

char FuzzByte() { return static_cast<char>(FuzzBelow(256)); }

std::string MutateBytes(std::string bytes, const std::string& specials,
                        const std::function<std::string()>& insertion) {
  const uint32_t steps = 1 + FuzzBelow(4);
  for (uint32_t step = 0; step < steps; ++step) {
    // The end counts as a position, so inserts can append; bit flips and replacements wrap it:
    // with 4 bytes, 4 becomes 0.
    const size_t at = FuzzBelow(static_cast<uint32_t>(bytes.size() + 1));
    switch (FuzzBelow(7)) {
      case 0:
        bytes.resize(at);
        break;
      case 1:
        if (!bytes.empty()) bytes[at % bytes.size()] ^= static_cast<char>(1 << FuzzBelow(8));
        break;
      case 2:
        if (!specials.empty()) bytes.insert(at, 1, specials[FuzzBelow(static_cast<uint32_t>(specials.size()))]);
        break;
      case 3:
        if (at < bytes.size()) bytes.erase(at, 1 + FuzzBelow(8));
        break;
      case 4:
        bytes.insert(at, insertion());
        break;
      case 5:
        if (at < bytes.size()) bytes.insert(at, bytes.substr(at, 1 + FuzzBelow(16)));
        break;
      default:
        if (!bytes.empty()) bytes[at % bytes.size()] = FuzzByte();
        break;
    }
  }
  return bytes;
}

std::string FuzzElement(const std::string& tag, const std::string& head, const std::vector<std::string>& names,
                        const std::vector<std::string>& values, uint32_t maxCount) {
  std::string xml = "<" + tag + (head.empty() ? "" : " " + head);
  const uint32_t count = 1 + FuzzBelow(maxCount);
  for (uint32_t i = 0; i < count && !names.empty() && !values.empty(); ++i) {
    const std::string& name = names[FuzzBelow(static_cast<uint32_t>(names.size()))];
    // A repeated name is skipped, not redrawn, so fewer than count attributes may result; names
    // already in head are skipped too.
    if (xml.find(" " + name + "=") != std::string::npos) continue;
    xml += " " + name + "='" + values[FuzzBelow(static_cast<uint32_t>(values.size()))] + "'";
  }
  return xml + "/>";
}

}  // namespace testsupport

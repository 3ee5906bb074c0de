/*
 * Checks an image against a stored PNG, or rewrites that PNG when the environment asks for it.
 * Both paths build the file name from TestDataFolder, and message, which may be null, is written
 * only when the result is false.
 */
#include "tests/support/GoldenImage.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/system/Files.h"

namespace testsupport {

std::string TestDataFolder() {
  // The build names the source tree, so the folder does not depend on how the
  // compiler spells __FILE__ (a compiler cache may make it relative).
  return std::string(THORNWALL_TEST_DATA_DIR);
}

bool MatchesGolden(const plat::Image& image, const std::string& name, std::string* message) {
  const std::string path = TestDataFolder() + "/display/" + name + ".png";
  const char* update = std::getenv("THORNWALL_UPDATE_GOLDEN");
  std::vector<uint8_t> bytes;
  // Only the exact value "1" selects rewriting; any other value still compares. A successful
  // rewrite returns true without comparing anything.
  if (update && std::string(update) == "1") {
    if (!plat::EncodePng(image, bytes) || !plat::WriteFileAtomic(path, bytes.data(), bytes.size())) {
      if (message) *message = "could not write " + path;
      return false;
    }
    return true;
  }
  plat::Image golden;
  std::string error;
  if (!plat::ReadWholeFile(path, bytes) || !plat::DecodeImage(bytes.data(), bytes.size(), golden, &error)) {
    if (message) *message = "no readable golden image " + path + " " + error;
    return false;
  }
  // Stays 0 when the sizes differ, so a 64x48 image against a 32x48 golden reports "0 pixels
  // differ" and the sizes in the message explain the failure.
  size_t differing = 0;
  if (golden.width == image.width && golden.height == image.height) {
    for (size_t i = 0; i < golden.pixels.size(); ++i)
      if (golden.pixels[i] != image.pixels[i]) ++differing;
    if (differing == 0) return true;
  }
  std::vector<uint8_t> actual;
  // A failure to save this copy does not change the result or the message.
  if (plat::EncodePng(image, actual)) plat::WriteFileAtomic(name + ".actual.png", actual.data(), actual.size());
  if (message) {
    *message = "image differs from " + path + ": " + std::to_string(image.width) + "x" +
               std::to_string(image.height) + " against " + std::to_string(golden.width) + "x" +
               std::to_string(golden.height) + ", " + std::to_string(differing) + " pixels differ";
  }
  return false;
}

}  // namespace testsupport

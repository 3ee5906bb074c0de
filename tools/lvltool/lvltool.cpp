// lvltool: the level files of the game from readable descriptions.
//
//   lvltool build DESCRIPTION.json OUT.lvl    writes the level file (refuses, naming
//                                             the field, what the game would refuse)
//   lvltool dump LEVEL.lvl                    reads a level file back as the game
//                                             does and prints it as JSON
//   lvltool picture LEVEL.lvl|DESCRIPTION.json OUT.png [SCREEN.png]
//                                             draws the paths, junctions and grid
//                                             over the level's screen picture
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "game/core/board/LevelFile.h"
#include "platform/system/Files.h"
#include "tools/lvltool/LevelDescription.h"
#include "tools/lvltool/LevelPicture.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: lvltool build DESCRIPTION.json OUT.lvl\n"
               "       lvltool dump LEVEL.lvl\n"
               "       lvltool picture LEVEL.lvl|DESCRIPTION.json OUT.png [SCREEN.png]\n");
  return 2;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A level file read exactly as the game reads it.
bool ReadLevel(const std::string& path, LevelFile& file) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(path, bytes)) {
    std::fprintf(stderr, "lvltool: %s cannot be read\n", path.c_str());
    return false;
  }
  std::string error;
  if (!file.Parse(bytes.data(), bytes.size(), error)) {
    std::fprintf(stderr, "lvltool: %s is refused: %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

int Build(const std::string& in, const std::string& out) {
  const LevelFile file = lvltool::ReadDescription(in);
  const std::vector<uint8_t> bytes = file.Serialize();
  // What was written must read back as the game reads it.
  LevelFile back;
  std::string error;
  if (bytes.empty() || !back.Parse(bytes.data(), bytes.size(), error)) {
    std::fprintf(stderr, "lvltool: %s: the level does not read back: %s\n", in.c_str(), error.c_str());
    return 1;
  }
  const size_t slash = out.find_last_of('/');
  if (slash != std::string::npos) plat::MakeDirectories(out.substr(0, slash));
  if (!plat::WriteFileAtomic(out, bytes.data(), bytes.size())) {
    std::fprintf(stderr, "lvltool: %s cannot be written\n", out.c_str());
    return 1;
  }
  return 0;
}

int Dump(const std::string& in) {
  LevelFile file;
  if (!ReadLevel(in, file)) return 1;
  std::printf("%s\n", lvltool::Dump(file).dump(2).c_str());
  return 0;
}

int Picture(const std::string& in, const std::string& out, const std::string& screen) {
  LevelFile file;
  if (EndsWith(in, ".json")) file = lvltool::ReadDescription(in);
  else if (!ReadLevel(in, file)) return 1;
  std::string error;
  if (!lvltool::WritePicture(file, screen, out, error)) {
    std::fprintf(stderr, "lvltool: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 3 && args[0] == "build") return Build(args[1], args[2]);
    if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
    if ((args.size() == 3 || args.size() == 4) && args[0] == "picture")
      return Picture(args[1], args[2], args.size() == 4 ? args[3] : std::string());
  } catch (const lvltool::DescriptionError& e) {
    std::fprintf(stderr, "lvltool: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {  // a JSON value the checks above did not foresee
    std::fprintf(stderr, "lvltool: %s\n", e.what());
    return 1;
  }
  return Usage();
}

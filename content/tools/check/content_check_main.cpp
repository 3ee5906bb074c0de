// Checks a content folder (see ContentCheck.h for the rules):
//
//   content_check CONTENT_FOLDER [FOLDER...]
//
// FOLDERs are the content's folders below CONTENT_FOLDER (all of it when none
// is given). Prints each problem as "file:line: message"; exit code 0 when
// there is none, 1 otherwise, 2 for a folder that does not exist.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/tools/check/ContentCheck.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: content_check CONTENT_FOLDER [FOLDER...]\n");
    return 2;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(argv[1], ec)) {
    std::fprintf(stderr, "content_check: %s is not a folder\n", argv[1]);
    return 2;
  }
  std::vector<std::string> folders(argv + 2, argv + argc);
  const std::vector<contentcheck::Problem> problems = contentcheck::CheckContent(argv[1], folders);
  for (const contentcheck::Problem& p : problems) std::printf("%s\n", contentcheck::Describe(p).c_str());
  if (!problems.empty()) {
    std::printf("content_check: %zu problem(s) in %s\n", problems.size(), argv[1]);
    return 1;
  }
  std::printf("content_check: %s is in order\n", argv[1]);
  return 0;
}

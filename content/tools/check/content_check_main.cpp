// Checks a content folder (see ContentCheck.h for the rules):
//
//   content_check CONTENT_FOLDER [FOLDER...]
//
// FOLDERs are the content's folders below CONTENT_FOLDER (all of it when none
// is given). With the xml folder it also checks that the text table holds
// every tool-tip key of the game's command table, and that every kind of
// pest, defense and bug is met in play and described (CheckKindsMet). Prints
// each problem as "file:line: message"; exit code 0 when there is none, 1
// otherwise, 2 for a folder that does not exist.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/tools/check/ContentCheck.h"
#include "game/core/app/CommandTable.h"
#include "game/core/play/ChallengeList.h"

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
  std::vector<contentcheck::Problem> problems = contentcheck::CheckContent(argv[1], folders);
  if (folders.empty() || std::find(folders.begin(), folders.end(), "xml") != folders.end()) {
    std::vector<std::string> keys;
    for (const CommandRow& row : commandtable::kRows) {
      if (row.key) keys.push_back(row.key);
    }
    for (contentcheck::Problem& p : contentcheck::CheckTextKeys(argv[1], keys, "tool-tip key of the command table"))
      problems.push_back(std::move(p));
    for (contentcheck::Problem& p : contentcheck::CheckChallengeCount(argv[1], ChallengeList::kProfileVersion,
                                                                      ChallengeList::kProfileChallenges))
      problems.push_back(std::move(p));
    for (contentcheck::Problem& p : contentcheck::CheckKindsMet(argv[1])) problems.push_back(std::move(p));
  }
  for (const contentcheck::Problem& p : problems) std::printf("%s\n", contentcheck::Describe(p).c_str());
  if (!problems.empty()) {
    std::printf("content_check: %zu problem(s) in %s\n", problems.size(), argv[1]);
    return 1;
  }
  std::printf("content_check: %s is in order\n", argv[1]);
  return 0;
}

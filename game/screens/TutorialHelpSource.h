#pragma once
// The help screen's pages from the tutorial records marked as help pages
// (TutorialManager::CountHelp and GetHelp), in file order: a page's text, its
// movie, and its picture when it has no movie. The manager is read at each
// call, so pages read after the source was given still count. Main thread.
#include "game/screens/HelpPages.h"

class TutorialManager;

class TutorialHelpSource : public HelpSource {
 public:
  explicit TutorialHelpSource(const TutorialManager& tutorials) : _tutorials(tutorials) {}
  int32_t CountHelp() override;
  bool GetHelp(int32_t index, HelpPage& page) override;

 private:
  const TutorialManager& _tutorials;
};

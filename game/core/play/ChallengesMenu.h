#pragma once
// The Challenges menu page: one challenge at a time from the challenge list,
// with paging buttons, its name, level icon and description, the "try"
// button while it is unlocked and the trophy once it is beaten. The page's
// items are those of the menu being shown (ChallengeHost::PageTree): "name",
// "description", "levelIcon", "trophy", "tryButton", "nextButton",
// "prevButton"; a missing one is skipped with a debug line.
class ChallengeList;

class ChallengesMenu {
 public:
  explicit ChallengesMenu(ChallengeList& list) : _list(list) {}

  // The menu was shown: back to the first challenge unless one runs (then
  // its page stays), then ShowPage.
  void Open();
  // One page on or back; nothing at an end.
  void Next();
  void Prev();
  // Fills the page's items from the selected challenge and plays the main
  // theme. With an empty list every item is hidden and the labels emptied.
  void ShowPage();
  // Leaving a challenge (give up, quit, continue after the results): see
  // ChallengeList::Finish, then ShowPage.
  void Refresh(bool won);

 private:
  ChallengeList& _list;
};

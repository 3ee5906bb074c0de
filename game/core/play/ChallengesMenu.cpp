/*
 * Pages through the challenge list and paints the selected challenge onto the items of the menu
 * being shown. The selection lives in the list, not here: Open, Next, Prev and Refresh update the
 * list where needed and then repaint through ShowPage. ShowPage looks its items up afresh on every
 * call, so no item pointers are kept between pages.
 */
#include "game/core/play/ChallengesMenu.h"

#include "game/core/play/ChallengeHost.h"
#include "game/core/play/ChallengeList.h"
#include "game/screens/PageItems.h"
#include "scene/core/Actor.h"
#include "scene/core/Item.h"
#include "shell/util/DebugStream.h"

namespace {

constexpr const wchar_t* kScreen = L"ChallengesMenu::ShowPage()";

Item* Find(Item* tree, const wchar_t* name) { return FindPageItem(tree, name, true, kScreen); }
void Show(Item* tree, const wchar_t* name, bool visible) { ShowPageItem(tree, name, visible, true, kScreen); }
void SetText(Item* tree, const wchar_t* name, const std::wstring& text) { SetPageText(Find(tree, name), text); }

}  // namespace

void ChallengesMenu::Open() {
  if (!_list.IsRunning()) _list.SetIndex(0);
  ShowPage();
}

void ChallengesMenu::Next() {
  // An empty list stops here too, since 0 + 1 >= 0.
  if (_list.GetIndex() + 1 >= _list.Count()) return;
  _list.SetIndex(_list.GetIndex() + 1);
  ShowPage();
}

void ChallengesMenu::Prev() {
  if (_list.GetIndex() <= 0 || _list.Count() == 0) return;
  _list.SetIndex(_list.GetIndex() - 1);
  ShowPage();
}

void ChallengesMenu::ShowPage() {
  ChallengeHost& host = _list.Host();
  Item* tree = host.PageTree();
  if (tree == nullptr) {
    om::DebugStream() << L"ChallengesMenu::ShowPage() - no menu page";
  } else if (_list.Count() == 0) {
    for (const wchar_t* name : {L"nextButton", L"prevButton", L"tryButton", L"trophy", L"levelIcon"}) {
      Show(tree, name, false);
    }
    SetText(tree, L"name", L"");
    SetText(tree, L"description", L"");
  } else {
    // SetIndex takes any number, so the index is brought into range before At uses it: with 8
    // challenges, 9 becomes 7 and -1 becomes 0.
    const int32_t index = _list.GetIndex() < 0 ? 0 : (_list.GetIndex() >= _list.Count() ? _list.Count() - 1 : _list.GetIndex());
    _list.SetIndex(index);
    ChallengeRecord& record = _list.At(index);
    Show(tree, L"nextButton", index < _list.Count() - 1);
    Show(tree, L"prevButton", index > 0);
    SetText(tree, L"name", record.name);
    if (auto* icon = dynamic_cast<Actor*>(Find(tree, L"levelIcon"))) {
      icon->SetVisible(true);
      icon->SetLoop(record.lvlIcon);
    }
    // Once seen as unlocked, the flag stays set and the record no longer depends on its
    // prerequisites.
    if (_list.IsUnlocked(record)) {
      record.unlocked = 1;
      Show(tree, L"tryButton", true);
      SetText(tree, L"description", record.description);
      Show(tree, L"trophy", record.beaten != 0);
    } else {
      Show(tree, L"trophy", false);
      Show(tree, L"tryButton", false);
      SetText(tree, L"description", host.Text(L"locked_challenge"));
    }
  }
  host.PlayAudio(L"sf_mainTheme");
}

void ChallengesMenu::Refresh(bool won) {
  // Finish sets the beaten flag that ShowPage reads for the trophy, so it must come first.
  _list.Finish(won);
  ShowPage();
}

// The main menu and the screens reached from it: the profile pick, the
// profile screens, the play dialog, the level menu, the options and the exit
// dialog.
#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/FormatText.h"
#include "game/core/data/GameAudio.h"
#include "game/core/play/Profile.h"
#include "game/core/data/TextTable.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/Menu.h"
#include "scene/widgets/Button.h"
#include "scene/widgets/Label.h"
#include "scene/widgets/MainMenu.h"
#include "scene/widgets/UrlButton.h"

namespace {

// Without a text table every key gives an empty string.
std::wstring Text(const wchar_t* key) { return g_pTextTable ? g_pTextTable->GetText(key) : std::wstring(); }

void Play(const wchar_t* cue) {
  if (g_pGameAudio) g_pGameAudio->PlayAudio(cue);
}

}  // namespace

void Menu::ShowMainMenu() {
  RunSection(L"MainMenu", true);
  // The label is looked up before PickProfile, which may add the name dialog to the same tree. The
  // text is set afterwards, once a profile has been chosen.
  Label* welcome = Named<Label>(L"welcomeLabel", true, L"ShowMainMenu");
  if (Thornwall* game = g_pThornwall) {
    if (game->GetCurrentProfile() < 0) PickProfile();
    if (const Profile* current = game->CurrentProfile()) {
      if (welcome) welcome->SetText(current->name);
      current->ApplyToGame();
    }
  }
  Play(L"sf_mainTheme");
  AttachHoverHandlers();
  // The new link widget joins the tree after the hover step, so that pass gives it no handler.
  ReplaceLinkWidget();
}

// Needs a game object and no current profile; ShowMainMenu checks both. The scan loads every slot,
// even after a match, so that surplus last-used marks are removed. With slots 1 and 3 marked, slot
// 1 becomes current and slot 3 loses its mark.
void Menu::PickProfile() {
  Thornwall& game = *g_pThornwall;
  bool anyLoaded = false;
  for (int32_t i = 0; i < Profile::kSlots; ++i) {
    Profile& profile = game.GetProfile(i);
    if (!profile.Load(i)) continue;
    anyLoaded = true;
    if (!profile.IsLastUsed()) continue;
    // Only the lowest slot marked as last used is taken.
    if (game.GetCurrentProfile() < 0) {
      game.SetCurrentProfile(i);
    } else {
      profile.SetLastUsed(false);
    }
  }
  // Profiles were loaded but none was marked as last used: the lowest slot with a name is taken.
  if (anyLoaded && game.GetCurrentProfile() < 0) {
    for (int32_t i = 0; i < Profile::kSlots; ++i) {
      if (game.GetProfile(i).HasName()) {
        game.SetCurrentProfile(i);
        break;
      }
    }
  }
  // Still nothing to pick, so the player is asked for a name; that dialog makes slot 0 current
  // itself.
  if (game.GetCurrentProfile() < 0) {
    ShowIntroNameDialog();
  } else {
    game.GetProfile(game.GetCurrentProfile()).Load(game.GetCurrentProfile());
  }
}

// Each main menu gets a fresh widget, and the old one is detached before it is deleted so that its
// parent keeps no dead pointer. The tree only parents the widget; the menu owns it through
// _linkWidget.
void Menu::ReplaceLinkWidget() {
  if (_linkWidget) {
    if (Item* parent = _linkWidget->GetParent()) parent->DetachChild(_linkWidget);
    delete _linkWidget;
    _linkWidget = nullptr;
  }
  _linkWidget = new MainMenu();
  _linkWidget->SetPriority(kLinkWidgetPriority);
  _linkWidget->Build();
  _linkWidget->GetHostButton()->SetName(L"hostBtn");
  _linkWidget->GetHostButton()->SetClickSound(kClickSound);
  _linkWidget->GetDistButton()->SetName(L"distBtn");
  _linkWidget->GetDistButton()->SetClickSound(kClickSound);
  _tree.AddChild(_linkWidget);
}

void Menu::ShowIntroNameDialog() {
  // No clearing: PickProfile calls this in the middle of ShowMainMenu, whose section must stay
  // underneath.
  RunSection(L"IntroNameDialog", false);
  if (g_pThornwall) {
    g_pThornwall->SetCurrentProfile(0);
    g_pThornwall->SetNameEntryActive(true);
  }
  // The button starts disabled; nothing in this builder enables it.
  if (Button* accept = Named<Button>(L"acceptButton", true, L"ShowIntroNameDialog")) accept->SetEnabled(false);
  AttachHoverHandlers();
}

void Menu::ShowPlayerMenu() {
  RunSection(L"PlayerMenu", true);
  bool anyNamed = false;
  Thornwall* game = g_pThornwall;
  for (int32_t i = 0; game && i < Profile::kSlots; ++i) {
    // Slots count from 0 but item names from 1: slot 0 uses "newButton01", "profileLabel01" and
    // "deleteButton01". A named slot hides its new button and shows its name, an empty one hides
    // its delete button.
    const std::wstring number = std::to_wstring(i + 1);
    const Profile& profile = game->GetProfile(i);
    if (profile.HasName()) {
      if (Item* add = Named<Item>(L"newButton0" + number, true, L"ShowPlayerMenu")) add->SetVisible(false);
      if (Label* label = Named<Label>(L"profileLabel0" + number, true, L"ShowPlayerMenu")) label->SetText(profile.name);
      anyNamed = true;
    } else if (Item* remove = Named<Item>(L"deleteButton0" + number, true, L"ShowPlayerMenu")) {
      remove->SetVisible(false);
    }
  }
  const Profile* current = game ? game->CurrentProfile() : nullptr;
  // Going back needs a current profile with a name; other named slots are not enough. Without a
  // game object the button is disabled too.
  if (!current || !current->HasName()) anyNamed = false;
  if (Item* back = Named<Item>(L"backButton", true, L"ShowPlayerMenu")) back->SetEnabled(anyNamed);
  AttachHoverHandlers();
}

void Menu::ShowEnterNameDialog() {
  RunSection(L"EnterNameDialog", false);
  if (Button* accept = Named<Button>(L"acceptButton", true, L"ShowEnterNameDialog")) accept->SetEnabled(false);
  AttachHoverHandlers();
}

void Menu::ShowDeleteDialog() {
  RunSection(L"DeleteDialog", false);
  const Profile* current = g_pThornwall ? g_pThornwall->CurrentProfile() : nullptr;
  if (Label* label = Named<Label>(L"deleteGameLabel", true, L"ShowDeleteDialog")) {
    // With no current profile the label is emptied, so no text from the section remains.
    label->SetText(current ? current->name : std::wstring());
  }
  AttachHoverHandlers();
}

void Menu::ShowPlayDialog() {
  // Hidden while the dialog is up; ShowMainMenu brings the links back by building a new widget.
  if (_linkWidget) _linkWidget->SetVisible(false);
  RunSection(L"PlayDialog", false);
  AttachHoverHandlers();
  const Profile* current = g_pThornwall ? g_pThornwall->CurrentProfile() : nullptr;
  if (!current) return;
  std::wstring name, waves;
  // The level description supplies both the name and the wave total, so without it neither label
  // is filled.
  if (!g_pThornwall->FindLevelInfo(current->savedGame.level, name, waves)) {
    om::DebugStream() << L"Menu::ShowPlayDialog() - the saved level " << current->savedGame.level
                      << L" has no level description; the labels stay empty";
    return;
  }
  if (Label* label = Named<Label>(L"curLvlName", true, L"ShowPlayDialog")) {
    label->SetText(FormatText128(Text(L"lp_lvlName"), {name}));
  }
  if (Label* label = Named<Label>(L"curWaveNum", true, L"ShowPlayDialog")) {
    label->SetText(FormatText128(Text(L"lp_wave"), {static_cast<int32_t>(current->savedGame.wave), waves}));
  }
}

void Menu::ShowLevelMenu() {
  RunSection(L"LevelMenu", true);
  if (Thornwall* game = g_pThornwall) {
    const Profile* current = game->CurrentProfile();
    const int32_t highest = current ? current->highestLevel : 0;
    const int32_t level = game->GetCurrentLevel();
    // The current level must lie between 0 and the highest level reached, and below kLevels. With
    // highest 3, a current level of 5 or -1 becomes 3, while 2 stays. If highest has reached
    // kLevels, the last index, kLevels - 1, is used instead.
    if (level >= Profile::kLevels || level > highest || level < 0) {
      game->SetCurrentLevel(highest >= Profile::kLevels ? Profile::kLevels - 1 : highest);
    }
  }
  AttachHoverHandlers();
  // Runs once the section is in place and the current level has been put in range.
  if (g_pLevelSelect) g_pLevelSelect->BuildButtons();
  Play(L"sf_lsMusic");
}

void Menu::ShowOptionsMenu() {
  RunSection(L"OptionsMenu", true);
  if (g_pThornwall) g_pThornwall->ShowOptionChoices();
  AttachHoverHandlers();
}

void Menu::ShowExitDialog() {
  RunSection(L"ExitDialog", false);
  AttachHoverHandlers();
}

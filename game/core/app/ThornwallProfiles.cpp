// The profile screens' commands: picking a slot, a new profile with a typed
// name (the player menu's and the first start's dialog), deleting a profile
// and the way back; the check of a typed name; and the game step's saves.
#include <filesystem>
#include <system_error>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/screens/Menu.h"
#include "scene/core/ClassIds.h"
#include "scene/widgets/Edit.h"
#include "shell/files/File.h"
#include "shell/util/DebugStream.h"

namespace {

constexpr const wchar_t* kNameEditName = L"enterNameEdit";
constexpr const wchar_t* kAcceptButtonName = L"acceptButton";
// The accept button's click id in the player menu's name dialog (the first
// start's dialog has 161).
constexpr int32_t kAcceptClickId = 27;
constexpr int32_t kReturnKey = 13;

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < Profile::kSlots; }

}  // namespace

void Thornwall::ShowMenuScreen(MenuScreen screen) {
  _lastMenuScreen = screen;
  if (!_script) return;
  Menu& menu = _script->GetMenu();
  switch (screen) {
    case MenuScreen::kMainMenu:
      menu.ShowMainMenu();
      break;
    case MenuScreen::kPlayerMenu:
      menu.ShowPlayerMenu();
      break;
    case MenuScreen::kEnterNameDialog:
      menu.ShowEnterNameDialog();
      break;
    case MenuScreen::kDeleteDialog:
      menu.ShowDeleteDialog();
      break;
    case MenuScreen::kInGameMenu:
      menu.ShowInGameMenu();
      break;
    case MenuScreen::kNone:
      break;
  }
}

std::wstring Thornwall::TypedName() {
  Item* menu = MenuItems();
  Item* edit = menu ? menu->FindDescendant(kNameEditName) : nullptr;
  if (!edit || !edit->IsA(classid::kEdit)) return std::wstring();
  // The name as the record will hold it.
  return Profile::StoredName(static_cast<Edit*>(edit)->GetText());
}

bool Thornwall::IsNameAcceptable(const std::wstring& name) const {
  if (name.empty()) return false;
  for (const Profile& profile : _profiles) {
    if (profile.name == name) return false;
  }
  return true;
}

void Thornwall::SaveProfileOf(int32_t slot) {
  if (ValidSlot(slot)) _profiles[slot].Save(true);
}

void Thornwall::CmdProfileSlot(int32_t slot) {
  if (!ValidSlot(slot)) return;
  const bool named = _profiles[slot].HasName();
  const int32_t previous = _currentProfile;
  _currentProfile = slot;
  // The previous player's game in progress stays in their file.
  SaveProfileOf(previous);
  if (named) {
    CmdProfileBack();
  } else {
    CmdProfileNew(slot);
    _nameEntryActive = true;
  }
}

void Thornwall::CmdProfileNew(int32_t slot) {
  if (!ValidSlot(slot)) return;
  const int32_t previous = _currentProfile;
  _currentProfile = slot;
  SaveProfileOf(previous);
  _nameEntryActive = true;
  ShowMenuScreen(MenuScreen::kEnterNameDialog);
}

void Thornwall::CmdProfileDelete(int32_t slot) {
  if (!ValidSlot(slot)) return;
  const int32_t previous = _currentProfile;
  _currentProfile = slot;
  SaveProfileOf(previous);
  ShowMenuScreen(MenuScreen::kDeleteDialog);
}

void Thornwall::CmdProfileBack() {
  Profile* current = CurrentProfile();
  if (!current) return;
  current->Load(_currentProfile);
  _nameEntryActive = false;
  ShowMenuScreen(MenuScreen::kMainMenu);
}

void Thornwall::CmdCancel() {
  _nameEntryActive = false;
  ShowMenuScreen(MenuScreen::kPlayerMenu);
}

void Thornwall::OnEnterNameEdit(int32_t key) {
  Item* menu = MenuItems();
  const bool acceptable = IsNameAcceptable(TypedName());
  Item* accept = menu ? menu->FindDescendant(kAcceptButtonName) : nullptr;
  if (accept) accept->SetEnabled(acceptable);
  if (key != kReturnKey || !acceptable) return;
  if (accept && accept->GetClickID() == kAcceptClickId) {
    CmdAccept();
  } else {
    CmdIntroAccept();
  }
}

// The typed name becomes the current profile's, for a new player.
bool Thornwall::TakeTypedName() {
  Profile* current = CurrentProfile();
  if (!current) return false;
  current->SetName(TypedName());
  _nameEntryActive = false;
  // Every challenge is locked and unbeaten again for the new player
  // (ChallengeList::ResetProgress) once the challenges are built.
  _firstBudHint = 0;
  current->Save(true);
  return true;
}

void Thornwall::CmdAccept() {
  if (TakeTypedName()) ShowMenuScreen(MenuScreen::kPlayerMenu);
}

void Thornwall::CmdIntroAccept() {
  if (!TakeTypedName()) return;
  _nameEntryActive = false;
  ShowMenuScreen(MenuScreen::kMainMenu);
}

void Thornwall::CmdDeleteGameYes() {
  Profile* current = CurrentProfile();
  if (current && !ProfileFolder().empty()) {
    const std::wstring path = Profile::FilePath(ProfileFolder(), _currentProfile);
    if (om::File::Exists(path) && om::File::Delete(path) != 0)
      om::DebugStream() << L"Thornwall::CmdDeleteGameYes() - " << path << L" could not be removed";
    current->Reset();
  }
  _currentProfile = -1;
  ShowMenuScreen(MenuScreen::kPlayerMenu);
}

bool Thornwall::AutosaveProfile(bool keepGame) {
  Profile* current = CurrentProfile();
  if (!current || _level.challenge) return false;
  return current->Save(keepGame);
}

void Thornwall::RestoreGame() {
  if (Profile* current = CurrentProfile()) current->RestoreGame();
  // The HUD shows the restored wave and money.
  UpdateWaveLabel();
  AddMoney(0);
}

/*
 * Assembles the main menu's welcome line and link buttons and keeps the greeting in step with the
 * current player. Build loads resources and the player list first, because UpdateWelcome draws on
 * both. Later player-change events run UpdateWelcome again.
 */
#include "scene/widgets/MainMenu.h"

#include "scene/resources/ResourceManager.h"
#include "shell/app/Application.h"
#include "shell/config/PlayerList.h"
#include "shell/input/Event.h"

MainMenu::MainMenu() {
  SetName(L"MainMenu");
  for (Item* part : {static_cast<Item*>(&_distButton), static_cast<Item*>(&_hostButton),
                     static_cast<Item*>(&_welcomeLabel)})
    part->MarkAsMemberOf(&GetName());
}

MainMenu::~MainMenu() = default;

bool MainMenu::IsA(int32_t classId) const { return classId == classid::kMainMenu || Item::IsA(classId); }

bool MainMenu::HandleEvent(om::Event& event) {
  if (event.GetType() == kPlayerChangedEvent) UpdateWelcome();
  return Item::HandleEvent(event);
}

bool MainMenu::HasCurrentPlayer() {
  return om::g_app && om::g_app->GetPlayerList() && !om::g_app->GetPlayerList()->GetCurrentPlayer().empty();
}

void MainMenu::Build() {
  if (g_pResourceManager) g_pResourceManager->LoadResourceList(L"cfg/menu.xml:resources");
  if (om::g_app && om::g_app->GetPlayerList()) om::g_app->GetPlayerList()->Load();
  AddChild(&_welcomeLabel);
  UpdateWelcome();
  if (_hostButton.LoadHostLink()) AddChild(&_hostButton);
  if (_distButton.LoadDistLink()) AddChild(&_distButton);
}

void MainMenu::UpdateWelcome() {
  // The style is applied before the player test, so without a current player the label keeps
  // whatever these properties gave it.
  _welcomeLabel.SetPropertiesFromString(L"cfg/menu.xml:WelcomeLabelProps");
  if (!HasCurrentPlayer()) return;
  const std::wstring greeting =
      g_pResourceManager ? g_pResourceManager->GetString(L"WelcomeString1", std::wstring()) : std::wstring();
  // HasCurrentPlayer has already checked the application and its player list, so both can be used
  // here without another test.
  _welcomeLabel.SetText(greeting + om::g_app->GetPlayerList()->GetCurrentPlayer());
}

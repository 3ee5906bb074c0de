#pragma once
// The item the game's main-menu screen puts above its menu: a welcome line
// with the current player's name and up to two link buttons, the host link
// (opens the host's web page) and the dist link (a picture only), configured
// by "CFG/vendor.cfg" and "CFG/menu.cfg" (see UrlButton). Build reads the
// resource list "cfg/menu.xml:resources" and the player list, styles the
// welcome label from "cfg/menu.xml:WelcomeLabelProps" and adds, in order, the
// label, the host button and the dist button (each button only when its
// section names a picture).
//
// The three parts are members (Item::MarkAsMemberOf): they live and die with
// the menu, and are never deleted on their own.
#include <cstdint>

#include "scene/core/Item.h"
#include "scene/widgets/Label.h"
#include "scene/widgets/UrlButton.h"

class MainMenu : public Item {
 public:
  // The application's event for a change of the current player.
  static constexpr int32_t kPlayerChangedEvent = 28;

  // Named "MainMenu"; nothing read yet.
  MainMenu();
  ~MainMenu() override;

  bool IsA(int32_t classId) const override;
  // A player change (event 28) first refreshes the welcome line; then the
  // Item handling answers.
  bool HandleEvent(om::Event& event) override;

  virtual UrlButton* GetDistButton() { return &_distButton; }
  virtual UrlButton* GetHostButton() { return &_hostButton; }
  virtual Label* GetWelcomeLabel() { return &_welcomeLabel; }
  // The application's player list has a current player.
  virtual bool HasCurrentPlayer();
  virtual void Build();
  // The label's style from "cfg/menu.xml:WelcomeLabelProps"; with a current
  // player its text becomes "WelcomeString1" followed by the name.
  virtual void UpdateWelcome();

 private:
  // Destroyed in the reverse order: the label, the host button, the dist one.
  UrlButton _distButton;
  UrlButton _hostButton;
  Label _welcomeLabel;
};

#pragma once
// The game's screens and dialogs outside the level's HUD: one item, "Menu",
// that the state script owns and adds to the scene root while a menu is up.
// Each screen is one section of xml\Menus.XML, run as a scene script under
// the menu's tree ("Menu Tree"); the builders (Show<section>) start the
// section, fill the items that carry game data and give the clickable items
// their tool-tip hover handlers.
//
// A clearing builder empties the tree first (its section replaces the
// screen); a dialog builder puts its section on top of the current screen.
// Every builder ends with the hover step (AttachHoverHandlers) unless said
// otherwise. A named item that a builder fills but its section lacks is
// skipped with one debug line.
//
// The screens' content is data; these builders fix only the section names,
// the named items they fill and the steps below.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "scene/core/Actor.h"
#include "scene/core/Item.h"
#include "scene/widgets/FullScreenFader.h"
#include "shell/util/DebugStream.h"

class MainMenu;

class Menu : public Item {
 public:
  static constexpr int32_t kPriority = 0x20000000;
  static constexpr int32_t kTreePriority = 100;
  static constexpr int32_t kLinkWidgetPriority = 200;
  static constexpr int32_t kHoverDelayMs = 1000;
  static constexpr const wchar_t* kName = L"Menu";
  static constexpr const wchar_t* kTreeName = L"Menu Tree";
  static constexpr const wchar_t* kFile = L"xml\\Menus.XML";
  static constexpr const wchar_t* kClickSound = L"sfxClick";

  // "Menu" with its tree as a child; no link widget. The global modal flag
  // starts false with the (one) menu.
  Menu();
  // Deletes the link widget, then the members go.
  ~Menu() override;

  // The screens.
  void ShowMainMenu();
  void ShowIntroNameDialog();
  void ShowPlayerMenu();
  void ShowEnterNameDialog();
  void ShowDeleteDialog();
  void ShowPlayDialog();
  void ShowLevelMenu();
  void ShowOptionsMenu();
  void ShowSpecialMenu();
  void ShowHelpMenu();
  void ShowExitDialog();
  void ShowMoviesMenu();
  void ShowGardenCatalog();
  void ShowFieldGuide();
  void ShowChallenges();
  void ShowInGameMenu();
  void ShowRestartDialog();
  void ShowGiveUpDialog();
  void ShowQuitGameDialog();
  void ShowLabMenu();

  // The results screen closing a level (ResultsScreen builds and fills it):
  // ShowResults runs it, FillChalkboard adds a line to its chalkboard.
  void ShowResults(bool victory, bool record);
  void FillChalkboard(const std::wstring& line);
  // The results page's frame: the tree emptied, the level view taken away,
  // "ResultsMenu" run under the tree, the menu modal.
  void BuildResultsPage();

  // Modal: a clock handler on the menu pauses every other clock of the
  // scene (the level stands still under the menu); not modal resumes them
  // and removes the handler. Nothing happens when the value equals the
  // global modal flag, which then takes the value.
  void SetModal(bool modal) override;
  static bool GlobalModal();
  // The end of the menu's own fader: it is taken off the object layer in
  // play (state 105), off the menu otherwise. Other cues are ignored.
  void Cue(Item* sender, int32_t type, int32_t data) override;

  // The hover step: a hover handler (kHoverDelayMs) for every direct child
  // of the tree whose click id is above 0.
  void AttachHoverHandlers();

  // "xml\Menus.XML:<section>".
  static std::wstring SectionRef(const std::wstring& section);

  Item& GetTree() { return _tree; }
  Actor& GetBackground() { return _background; }
  FullScreenFader& GetFader() { return _fader; }
  MainMenu* GetLinkWidget() const { return _linkWidget; }

 private:
  // Steps 1 and 2 of every builder: empty the tree (clear) and run the
  // section under it.
  void RunSection(const std::wstring& section, bool clear);
  // The named item of the current screen as a T: among the tree's direct
  // children, or anywhere below it (descendant); null with a debug line
  // naming the builder when it is missing or of another class.
  template <class T>
  T* Named(const std::wstring& name, bool descendant, const wchar_t* builder);
  // The main menu's profile pick (no profile current on entry).
  void PickProfile();
  // The level view leaves the screen: with a HUD under the scene root the
  // tree runs "tut_disableHUD" and the root detaches the HUD; the root
  // detaches the game's object tree.
  void TakeLevelAway();
  void ReplaceLinkWidget();

  Item _tree;
  Actor _background;
  FullScreenFader _fader;
  MainMenu* _linkWidget = nullptr;
};

template <class T>
T* Menu::Named(const std::wstring& name, bool descendant, const wchar_t* builder) {
  Item* item = descendant ? _tree.FindDescendant(name) : _tree.FindChild(name);
  T* typed = dynamic_cast<T*>(item);
  if (!typed) {
    om::DebugStream() << L"Menu::" << builder << L"() - " << (item ? L"the item " : L"no item ") << name
                      << (item ? L" is of another kind" : L" in the section") << L"; skipped";
  }
  return typed;
}

/*
 * Sets up the menu item and takes it down, runs sections of the menu file under its tree and keeps
 * the modal state. The constructor hangs only the tree in the menu; the background and the fader
 * are members that are not attached here. A builder calls RunSection first and AttachHoverHandlers
 * afterwards, because the hover step works on the children the tree has at that moment. The modal
 * flag belongs to the file, not to the object, and SetModal compares against it before it touches
 * any clock.
 */
#include "game/screens/Menu.h"
#include "game/screens/ToolTipBox.h"

#include "game/core/app/GameSingletons.h"
#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "scene/core/ClassIds.h"
#include "scene/core/ClockHandler.h"
#include "scene/widgets/MainMenu.h"

namespace {

// The value the last SetModal applied.
bool g_menuModal = false;

}  // namespace

Menu::Menu() {
  SetName(kName);
  SetPriority(kPriority);
  _tree.SetName(kTreeName);
  _tree.SetPriority(kTreePriority);
  AddChild(&_tree);
  _background.SetPriority(0);
  // The parts go only with the menu: no script may delete them.
  for (Item* part : {&_tree, static_cast<Item*>(&_background), static_cast<Item*>(&_fader)})
    part->MarkAsMemberOf(&GetName());
  g_menuModal = false;
}

Menu::~Menu() {
  if (_linkWidget) {
    if (Item* parent = _linkWidget->GetParent()) parent->DetachChild(_linkWidget);
    delete _linkWidget;
    _linkWidget = nullptr;
  }
  _tree.RemoveFromScene(false);
  // These parts are members held by value, so each one leaves whatever parent it has now;
  // otherwise that parent would keep a pointer to a destroyed item.
  for (Item* item : {static_cast<Item*>(&_fader), static_cast<Item*>(&_background), &_tree}) {
    if (Item* parent = item->GetParent()) parent->DetachChild(item);
  }
}

std::wstring Menu::SectionRef(const std::wstring& section) { return std::wstring(kFile) + L":" + section; }

void Menu::RunSection(const std::wstring& section, bool clear) {
  if (clear) _tree.RemoveFromScene(false);
  _tree.RunScript(SectionRef(section), std::wstring());
}

void Menu::AttachHoverHandlers() { ToolTipBox::AttachHoverHandlers(_tree.GetSortedChildren(), 0); }

bool Menu::GlobalModal() { return g_menuModal; }

void Menu::SetModal(bool modal) {
  // Without this test a second SetModal(true) would add another clock handler.
  if (modal == g_menuModal) return;
  Item::SetModal(modal);
  if (modal) {
    AddHandler(new ClockHandler());
    PauseAllOtherClocks(true);
  } else {
    PauseAllOtherClocks(false);
    // Removed handlers are not deleted by the item: the menu owns its own.
    while (EvtHandler* clock = FindHandlerByClass(classid::kClockHandler)) {
      // A refused removal ends the loop, since the search would find the same handler again and
      // again.
      if (!RemoveHandler(clock)) break;
      delete clock;
    }
  }
  g_menuModal = modal;
}

void Menu::Cue(Item* sender, int32_t, int32_t) {
  if (sender != &_fader) return;
  if (g_pThornwall && g_pThornwall->GetState() == TWScript::kPlaying) {
    g_pThornwall->GetObjectLayer().DetachChild(&_fader);
  } else {
    DetachChild(&_fader);
  }
}


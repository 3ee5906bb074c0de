#pragma once
// The whole game at its main menu with the gardener Rose (slot 0) current:
// the menu screens' items by name, their texts, and clicks by command id.
#include <gtest/gtest.h>

#include <string>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "scene/core/SceneEvents.h"
#include "scene/widgets/Label.h"
#include "scene/widgets/TextBlock.h"
#include "shell/input/Event.h"
#include "tests/support/GameHarness.h"

namespace menugame {

class MenuGameTest : public ::testing::Test {
 protected:
  MenuGameTest() = default;
  // The game on other harness settings (the tutorials in place, for example).
  explicit MenuGameTest(const testsupport::GameHarness::Settings& settings) : game(settings) {}
  void SetUp() override {
    ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
    app = game.Game();
    app->SetNameEntryActive(false);
    Rose().name = L"Rose";
    Rose().slot = 0;
    app->SetCurrentProfile(0);
  }
  Profile& Rose() { return app->GetProfile(0); }
  // A direct child of the menu tree.
  Item* Find(const std::wstring& name) { return app->MenuItems()->FindChild(name); }
  bool Visible(const std::wstring& name) { return Find(name) && Find(name)->GetVisible(); }
  std::wstring Text(const std::wstring& name) {
    Item* item = Find(name);
    if (auto* label = dynamic_cast<Label*>(item)) return label->GetText();
    if (auto* block = dynamic_cast<TextBlock*>(item)) return block->GetText();
    return L"<none>";
  }
  void Click(int32_t id, int frames = 2) {
    om::EventQueue::Push(om::EventRecord{sceneevent::kClick, id, 1, 0, 0});
    game.RunFrames(frames);
  }

  testsupport::GameHarness game{testsupport::GameHarness::Quick()};
  Thornwall* app = nullptr;
};

}  // namespace menugame

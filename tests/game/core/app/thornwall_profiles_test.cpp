// The profile screens' commands in the running game: the typed name's check
// and the return key, taking the name in both dialogs, picking a slot (the
// previous player saved with their game), deleting a profile, and the ways
// back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "scene/core/RootItem.h"
#include "scene/widgets/Button.h"
#include "scene/widgets/Edit.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;
using Screen = Thornwall::MenuScreen;
namespace fs = std::filesystem;

class ProfileScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
    Bind();
    accept->SetClickID(27);
    App().SetCurrentProfile(-1);
    App().SetNameEntryActive(false);
    for (int32_t slot = 0; slot < Profile::kSlots; ++slot) App().GetProfile(slot).slot = slot;
  }

  Thornwall& App() { return *game.Game(); }
  // The name dialog's items: the open dialog's when there is one (a screen
  // change builds the menu's items anew), else items of the test's own.
  void Bind() {
    Item* menu = App().MenuItems();
    edit = dynamic_cast<Edit*>(menu->FindDescendant(L"enterNameEdit"));
    if (!edit) {
      edit = new Edit();
      g_pRootItem->AddCreatedItem(edit);
      edit->SetName(L"enterNameEdit");
      menu->AddChild(edit);
    }
    accept = dynamic_cast<Button*>(menu->FindDescendant(L"acceptButton"));
    if (!accept) {
      accept = new Button();
      g_pRootItem->AddCreatedItem(accept);
      accept->SetName(L"acceptButton");
      menu->AddChild(accept);
    }
  }
  std::string FileOf(int32_t slot) {
    return game.DataHome() + "/Thornwall/profiles/profile" + std::to_string(slot) + ".dat";
  }
  void Type(const std::wstring& text, int32_t key = 'a') {
    edit->SetText(text);
    App().OnEnterNameEdit(key);
  }

  GameHarness game{GameHarness::Quick()};
  Edit* edit = nullptr;
  Button* accept = nullptr;
};

TEST_F(ProfileScreens, ATypedNameIsAcceptableWhenNewAndNotEmpty) {
  App().GetProfile(3).SetName(L"Ann");
  struct Case {
    const wchar_t* text;
    bool acceptable;
  };
  for (const Case& c : {Case{L"", false}, Case{L"Ann", false}, Case{L"ann", true}, Case{L"Anne", true}}) {
    Type(c.text);
    EXPECT_EQ(accept->GetEnabled(), c.acceptable) << std::string(c.text, c.text + std::wcslen(c.text));
  }
  // A text longer than a name counts as the name it would give.
  App().GetProfile(4).SetName(std::wstring(31, L'z'));
  Type(std::wstring(40, L'z'));
  EXPECT_FALSE(accept->GetEnabled());

  // Return with a name that is taken does nothing.
  App().SetCurrentProfile(0);
  Type(L"Ann", 13);
  EXPECT_FALSE(App().GetProfile(0).HasName());
  EXPECT_EQ(App().LastMenuScreen(), Screen::kNone);
}

TEST_F(ProfileScreens, ReturnTakesTheNameInEitherDialog) {
  App().SetCurrentProfile(0);
  App().SetNameEntryActive(true);
  App().SetFirstBudHint(1);
  const std::wstring longest(31, L'q');
  Type(longest, 13);
  EXPECT_EQ(App().GetProfile(0).name, longest);
  EXPECT_FALSE(App().GetNameEntryActive());
  EXPECT_EQ(App().GetFirstBudHint(), 0);
  EXPECT_EQ(App().LastMenuScreen(), Screen::kPlayerMenu);
  EXPECT_TRUE(fs::exists(FileOf(0)));

  // The first start's dialog goes on to the main menu.
  Bind();
  accept->SetClickID(161);
  App().SetCurrentProfile(1);
  App().SetNameEntryActive(true);
  Type(std::wstring(40, L'r'), 13);
  EXPECT_EQ(App().GetProfile(1).name, std::wstring(31, L'r'));
  EXPECT_FALSE(App().GetNameEntryActive());
  EXPECT_EQ(App().LastMenuScreen(), Screen::kMainMenu);
  Profile reread;
  ASSERT_TRUE(reread.Load(1));
  EXPECT_EQ(reread.name, std::wstring(31, L'r'));
}

TEST_F(ProfileScreens, PickingAnEmptySlotSavesThePreviousPlayerWithTheirGame) {
  Profile& one = App().GetProfile(1);
  one.SetName(L"Bo");
  one.SetSavedGame(true);
  one.savedGame.level = 0;
  one.savedGame.wave = 3;
  App().SetCurrentProfile(1);
  App().CmdProfileSlot(4);
  EXPECT_EQ(App().GetCurrentProfile(), 4);
  EXPECT_TRUE(App().GetNameEntryActive());
  EXPECT_EQ(App().LastMenuScreen(), Screen::kEnterNameDialog);
  EXPECT_EQ(one.saveCount, 1);
  Profile reread;
  ASSERT_TRUE(reread.Load(1));
  EXPECT_TRUE(reread.HasSavedGame());
  EXPECT_EQ(reread.savedGame.wave, 3);
  EXPECT_FALSE(fs::exists(FileOf(4)));  // an empty profile writes nothing

  // Cancel leaves the dialog; picking a named slot reads it and goes on.
  App().CmdCancel();
  EXPECT_FALSE(App().GetNameEntryActive());
  EXPECT_EQ(App().LastMenuScreen(), Screen::kPlayerMenu);
  one.SetName(L"changed in memory");
  App().CmdProfileSlot(1);
  EXPECT_EQ(App().GetCurrentProfile(), 1);
  EXPECT_EQ(one.name, L"Bo");
  EXPECT_EQ(App().LastMenuScreen(), Screen::kMainMenu);
  App().CmdProfileSlot(9);
  EXPECT_EQ(App().GetCurrentProfile(), 1);
}

TEST_F(ProfileScreens, DeletingTheCurrentProfileLeavesNoneCurrent) {
  Profile& two = App().GetProfile(2);
  two.SetName(L"Cy");
  ASSERT_TRUE(two.Save(false));
  ASSERT_TRUE(fs::exists(FileOf(2)));
  App().SetCurrentProfile(2);
  App().CmdProfileDelete(2);
  EXPECT_EQ(App().LastMenuScreen(), Screen::kDeleteDialog);
  App().CmdDeleteGameYes();
  EXPECT_FALSE(fs::exists(FileOf(2)));
  EXPECT_FALSE(two.HasName());
  EXPECT_EQ(two.slot, 2);
  EXPECT_EQ(App().GetCurrentProfile(), -1);
  EXPECT_EQ(App().LastMenuScreen(), Screen::kPlayerMenu);
  // Without a current profile the way back does nothing.
  App().SetNameEntryActive(true);
  App().CmdProfileBack();
  EXPECT_TRUE(App().GetNameEntryActive());
  EXPECT_EQ(App().LastMenuScreen(), Screen::kPlayerMenu);
}

}  // namespace

namespace {

// A first start asks for a name; the next run on the same folder greets the
// player it took.
TEST(ProfileFirstStart, TheNameTakenAtTheFirstStartIsThePlayerOfTheNextRun) {
  std::string file;
  {
    GameHarness game(GameHarness::Quick());
    ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
    Thornwall& app = *game.Game();
    EXPECT_TRUE(app.GetNameEntryActive());
    auto* edit = dynamic_cast<Edit*>(app.MenuItems()->FindDescendant(L"enterNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->SetText(L"Ann");
    app.OnEnterNameEdit(13);
    EXPECT_FALSE(app.GetNameEntryActive());
    EXPECT_EQ(app.LastMenuScreen(), Screen::kMainMenu);
    file = game.DataHome() + "/Thornwall/profiles/profile" + std::to_string(app.GetCurrentProfile()) + ".dat";
    ASSERT_TRUE(fs::exists(file));
    std::ifstream in(file, std::ios::binary);
    file = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  GameHarness game(GameHarness::Quick());
  const std::string folder = game.DataHome() + "/Thornwall/profiles/";
  fs::create_directories(folder);
  std::ofstream(folder + "profile0.dat", std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  Thornwall& app = *game.Game();
  EXPECT_FALSE(app.GetNameEntryActive());
  ASSERT_NE(app.CurrentProfile(), nullptr);
  EXPECT_EQ(app.CurrentProfile()->name, L"Ann");
}

}  // namespace

// The main menu item and its link buttons: placement, picture and address
// from "CFG/vendor.cfg" and "CFG/menu.cfg", clicks that open only web
// addresses (and post nothing), the dist link that opens nothing, and the
// welcome line with the current player.
#include "scene/widgets/MainMenu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/Image.h"
#include "platform/system/Files.h"
#include "platform/system/System.h"
#include "scene/core/EvtHandler.h"
#include "scene/resources/ResAnim.h"
#include "scene/sound/SoundPlayer.h"
#include "shell/app/Application.h"
#include "shell/config/PlayerList.h"
#include "shell/input/Event.h"
#include "tests/support/EventRecords.h"
#include "tests/support/WidgetFixture.h"

namespace {

using testsupport::MouseEvent;

// Builds a MainMenu from configuration files written to disk, clicks at positions under the root
// and checks what reached the recorders: opened addresses, played sounds and click events. SetUp
// swaps the global application, sound player and address handler for the fixture's own, and
// TearDown puts the saved ones back, so no test opens or plays anything for real. Build writes
// both configuration files before it creates the menu, and each further call replaces the previous
// menu.
class TestApp : public om::Application {
 public:
  void Startup() override {}
};

class PlayRecorder : public SoundPlayer {
 public:
  void PlayId(std::wstring id, const std::wstring&, int32_t) override { plays.push_back(id); }
  std::vector<std::wstring> plays;
};

// Every click-like event that reaches the root's handlers.
class ClickListener : public EvtHandler {
 public:
  bool HandleEvent(om::Event& e) override {
    if (e.GetType() == 24 || e.GetType() == 25 || e.GetType() == 41) ++clicks;
    // Returning false leaves the event unconsumed, so counting does not change what happens to it.
    return false;
  }
  int clicks = 0;
};

class MainMenuTest : public testsupport::WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    // The old globals are kept before they are replaced, since TearDown has to restore them for
    // whatever runs next in the process.
    _savedApp = om::g_app;
    om::g_app = &app;
    _savedPlayer = g_pSoundPlayer;
    g_pSoundPlayer = &player;
    // The call returns the handler it replaces. The lambda captures this, so it must be taken out
    // again before the fixture is destroyed.
    _savedUrl = plat::SetOpenUrlHandler([this](const std::string& url) { opened.push_back(url); });
    listener = new ClickListener();
    root->AddHandler(listener);
    // A 4-cel button picture, opaque.
    plat::Image image;
    image.width = 80;
    image.height = 10;
    // 80 * 10 = 800 pixels. Split into four cels side by side, each is 20 wide, which is the
    // button width expected later.
    image.pixels.assign(800, 0xFF3060A0u);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::EncodePng(image, bytes));
    ASSERT_TRUE(plat::MakeDirectory("images"));
    std::ofstream("images/link.png", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<std::streamsize>(bytes.size()));
    // The menu's own XML sits in "cfg"; the configuration files are named
    // "CFG/..." and found without regard to case.
    ASSERT_TRUE(plat::MakeDirectory("cfg"));
    // The string becomes the greeting in front of the player's name, and the label properties
    // supply the font and position that the welcome test checks.
    std::ofstream("cfg/menu.xml") << "<menu>"
                                     "<resources><string id='WelcomeString1' value='Hello'/></resources>"
                                     "<WelcomeLabelProps font='fntSans' position='10,20' name='welcome'/>"
                                     "</menu>";
  }
  void TearDown() override {
    // The menu goes first, while the root it hangs under and the replaced globals still exist.
    menu.reset();
    plat::SetOpenUrlHandler(_savedUrl);
    g_pSoundPlayer = _savedPlayer;
    om::g_app = _savedApp;
    // Drops events that are still queued, so they cannot be delivered in the next test.
    om::EventQueue::Clear();
    WidgetFixture::TearDown();
  }
  static void Write(const char* name, const std::string& text) { std::ofstream(name) << text; }
  // Without a second argument menu.cfg is written empty, which also wipes what an earlier call in
  // the same test left there.
  MainMenu& Build(const std::string& vendor, const std::string& menuCfg = std::string()) {
    Write("cfg/vendor.cfg", vendor);
    Write("cfg/menu.cfg", menuCfg);
    // Assigning deletes the menu of an earlier call, so references and button pointers obtained
    // from that one are no longer valid.
    menu = std::make_unique<MainMenu>();
    menu->Build();
    root->AddChild(menu.get());
    return *menu;
  }
  void ClickAt(int32_t x, int32_t y) {
    // Both events are needed for a click, in this order. Posted events are delivered after each,
    // so whatever the first one queued is handled before the second arrives.
    for (int32_t type : {5, 6}) {
      om::Event e = MouseEvent(type, x, y);
      root->DispatchEvent(e);
      root->DispatchPostedEvents();
    }
  }

  TestApp app;
  PlayRecorder player;
  ClickListener* listener = nullptr;
  std::vector<std::string> opened;
  std::unique_ptr<MainMenu> menu;

 private:
  om::Application* _savedApp = nullptr;
  SoundPlayer* _savedPlayer = nullptr;
  plat::OpenUrlHandler _savedUrl;
};

TEST_F(MainMenuTest, TheHostLinkOpensItsAddressWhenClicked) {
  MainMenu& m = Build(
      "[hostlink]\nimg=images/link.png\nurl=https://example.org/garden\npos=100,200\npri=7\n"
      "[distlink]\nimg=images/link.png\nurl=https://example.org/dist\npos=300,200\n");
  UrlButton* host = m.GetHostButton();
  UrlButton* dist = m.GetDistButton();
  // Label, host, dist: in that order.
  ASSERT_EQ(m.GetChildren().count, 3);
  EXPECT_EQ(m.GetChildren().data[0], m.GetWelcomeLabel());
  EXPECT_EQ(m.GetChildren().data[1], host);
  EXPECT_EQ(m.GetChildren().data[2], dist);

  EXPECT_EQ(host->GetPosition(), om::Point(100, 200));
  EXPECT_EQ(host->GetPriority(), 7);
  EXPECT_EQ(host->GetImage(), L"images/link.png");
  EXPECT_EQ(host->GetUrl(), L"https://example.org/garden");
  EXPECT_TRUE(host->GetEnabled());
  ASSERT_NE(host->GetAnimRes(), nullptr);
  EXPECT_EQ(host->GetAnimRes()->GetCelCount(), 4);
  EXPECT_EQ(host->GetWidth(), 20);

  host->SetClickSound(L"sfxClick");
  dist->SetClickSound(L"sfxClick");
  // Five pixels inside the 20 by 10 picture placed at (100, 200).
  ClickAt(105, 205);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/garden"}));
  EXPECT_EQ(player.plays, (std::vector<std::wstring>{L"sfxClick"}));
  EXPECT_EQ(listener->clicks, 0);  // no click events

  // The dist link is a picture only.
  EXPECT_EQ(dist->GetPosition(), om::Point(300, 200));
  // The configuration does give this link an address; it is simply not taken over, and without one
  // the button is disabled.
  EXPECT_TRUE(dist->GetUrl().empty());
  EXPECT_FALSE(dist->GetEnabled());
  EXPECT_EQ(dist->GetCel(), Button::kCelDisabled);
  ClickAt(305, 205);
  // Called directly, this skips both the hit test and the enabled state, so it shows that the
  // button has nothing to open.
  dist->OnClick(1);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(player.plays.size(), 1u);
}

TEST_F(MainMenuTest, PlacementFromTheMenuConfiguration) {
  struct Case {
    const char* vendor;
    const char* menuCfg;
    om::Point host;
  };
  // Once menu.cfg has a section of the same name, "pos" no longer counts: the point comes from the
  // key that relpos names, or is -1, -1. In the third case 40,50 is given and still ignored,
  // because hostAt is not in the section.
  const Case cases[] = {
      // No section of that name in menu.cfg: "pos".
      {"[hostlink]\nimg=images/link.png\npos=40,50\nrelpos=hostAt\n", "[other]\nhostAt=1,2\n", {40, 50}},
      // relpos names a key of the same-named section: that point.
      {"[hostlink]\nimg=images/link.png\npos=40,50\nrelpos=hostAt\n", "[hostlink]\nhostAt=610,545\n", {610, 545}},
      // The section without that key, or no relpos: -1, -1.
      {"[hostlink]\nimg=images/link.png\npos=40,50\nrelpos=hostAt\n", "[hostlink]\nelsewhere=1,2\n", {-1, -1}},
      {"[hostlink]\nimg=images/link.png\npos=40,50\n", "[hostlink]\nhostAt=610,545\n", {-1, -1}},
      // Neither pos nor a menu section: 0, 0.
      {"[hostlink]\nimg=images/link.png\n", "", {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vendor + std::string(" / ") + c.menuCfg);
    MainMenu& m = Build(c.vendor, c.menuCfg);
    // The welcome label and the host button; no dist section is written, so that button is not
    // added.
    ASSERT_EQ(m.GetChildren().count, 2);
    EXPECT_EQ(m.GetHostButton()->GetPosition(), c.host);
    EXPECT_FALSE(m.GetHostButton()->GetEnabled());  // no url
  }
}

TEST_F(MainMenuTest, OnlyWebAddressesAreTakenFromTheConfiguration) {
  // Besides other schemes and plain command text, the list has a web address with a space in it
  // and one with nothing after the scheme.
  const char* const refused[] = {"file:///etc/passwd", "javascript:alert(1)", "-h", "http://a b",
                                 "xterm -e sh", "ftp://example.org/", "http://"};
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    MainMenu& m = Build(std::string("[hostlink]\nimg=images/link.png\npos=100,200\nurl=") + url + "\n");
    UrlButton* host = m.GetHostButton();
    EXPECT_TRUE(host->GetUrl().empty());
    EXPECT_FALSE(host->GetEnabled());
    // A disabled button would not react to a mouse click, so the direct call is what shows that no
    // refused address was kept.
    host->OnClick(1);
  }
  EXPECT_TRUE(opened.empty());
  // The scheme is matched without regard to case, while a character outside ASCII makes the
  // address unacceptable.
  EXPECT_TRUE(UrlButton::IsWebAddress(L"HTTP://example.org/a?b=1"));
  EXPECT_FALSE(UrlButton::IsWebAddress(L"https://example.org/\x263A"));
  // An address set in code still goes through the shell's check.
  UrlButton button;
  button.SetUrl(L"file:///etc/passwd");
  button.OnClick(1);
  EXPECT_TRUE(opened.empty());
}

TEST_F(MainMenuTest, MissingSectionsAddNoButtons) {
  EXPECT_EQ(Build("").GetChildren().count, 1);
  // An address without a picture adds no button, and neither does an empty picture name, so only
  // the label remains.
  EXPECT_EQ(Build("[hostlink]\nurl=https://example.org/\n[distlink]\nimg=\n").GetChildren().count, 1);
  std::remove("cfg/vendor.cfg");
  // Built by hand, since the helper would write the vendor file again.
  menu = std::make_unique<MainMenu>();
  menu->Build();
  EXPECT_EQ(menu->GetChildren().count, 1);
  EXPECT_EQ(menu->GetChildren().data[0], menu->GetWelcomeLabel());
}

TEST_F(MainMenuTest, TheWelcomeLineGreetsTheCurrentPlayer) {
  MainMenu& m = Build("");
  Label* label = m.GetWelcomeLabel();
  EXPECT_EQ(label->GetPosition(), om::Point(10, 20));  // the label's props
  EXPECT_EQ(label->GetFont(), font);
  EXPECT_TRUE(label->GetText().empty());  // no current player
  EXPECT_FALSE(m.HasCurrentPlayer());

  app.GetPlayerList()->SetCurrentPlayer(L"Ann");
  om::Event other;
  // The player is already set here, yet the text stays empty: the label is refreshed by the
  // player-changed event, not by the player list itself.
  m.HandleEvent(other);
  EXPECT_TRUE(label->GetText().empty());
  om::EventRecord changed;
  changed.type = MainMenu::kPlayerChangedEvent;
  om::Event e;
  e.SetRecord(changed);
  // Sent through the root, so the event has to reach the menu as a child in the tree.
  root->DispatchEvent(e);
  // The string and the name are joined with nothing between them; any space would have to be part
  // of the string.
  EXPECT_EQ(label->GetText(), L"HelloAnn");
  EXPECT_TRUE(m.IsA(classid::kMainMenu));
  // The host button can be asked for even though this menu did not add it as a child.
  EXPECT_TRUE(m.GetHostButton()->IsA(classid::kUrlButton));
  EXPECT_TRUE(m.GetHostButton()->IsA(classid::kButton));
}

TEST_F(MainMenuTest, UrlAttributeAfterTheButtonOnes) {
  UrlButton button;
  EXPECT_TRUE(button.ParseAttribute(L"url", L"https://example.org/"));
  EXPECT_EQ(button.GetUrl(), L"https://example.org/");
  EXPECT_TRUE(button.ParseAttribute(L"clickSound", L"sfxClick"));
  EXPECT_EQ(button.GetClickSound(), L"sfxClick");
  // The result tells whether the name was recognised: the button's own names are still accepted
  // beside "url", and an unknown one gives false.
  EXPECT_FALSE(button.ParseAttribute(L"nonsense", L"1"));
}

}  // namespace

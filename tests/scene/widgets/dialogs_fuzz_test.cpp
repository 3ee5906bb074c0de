// The readers of the dialogs and the main menu from damaged input: rules
// pages XML and the link configuration files, cut, flipped and stuffed with
// markup, then paged through, clicked and built. None may crash; a link button
// may only ever open a web address. The generator is seeded, so every run sees
// the same cases.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/system/Files.h"
#include "platform/system/Random.h"
#include "platform/system/System.h"
#include "scene/core/Actor.h"
#include "scene/core/SceneEvents.h"
#include "scene/widgets/Button.h"
#include "scene/widgets/MainMenu.h"
#include "scene/widgets/RulesDialogKesh.h"
#include "scene/widgets/TextBlock.h"
#include "shell/app/Application.h"
#include "shell/input/Event.h"
#include "tests/support/FuzzBytes.h"
#include "tests/support/WidgetFixture.h"

namespace {

using testsupport::FuzzBelow;

// Startup is overridden to do nothing, so an instance can be put in om::g_app for the menu test
// without starting anything.
class TestApp : public om::Application {
 public:
  void Startup() override {}
};

class DialogsFuzzTest : public testsupport::WidgetFixture {
 protected:
  // Events still queued after the last round are dropped before the fixture takes its scene down.
  void TearDown() override {
    om::EventQueue::Clear();
    WidgetFixture::TearDown();
  }
};

// Builds one page element from random picks, for MutateBytes to stuff into the XML. The names
// include a gap in the numbering, a number past the 32-bit range, a negative one and none at all;
// the values include printf directives and bytes that are not valid UTF-8.
std::string PageElement() {
  static const char* const kNames[] = {"page0", "page1", "page2", "page5", "page99999999999", "page-1", "page"};
  static const char* const kValues[] = {"", "%s%n", "#", "#nosuch", "x\ny", "rulesArt", "\xff\xfe"};
  return std::string("<") + kNames[FuzzBelow(std::size(kNames))] + " title='" +
         kValues[FuzzBelow(std::size(kValues))] + "' text='" + kValues[FuzzBelow(std::size(kValues))] + "'/>";
}

TEST_F(DialogsFuzzTest, DamagedRulesPagesNeverCrash) {
  Sheet("rulesArt", 8, 8, 3, 2);
  const std::string valid =
      "<rules anim='rulesArt'><page1 title='A' text='a'/><page2 title='B' text='b'/><page3 title='C'/></rules>";
  // Seeding inside the test keeps its cases the same whether or not other tests ran first.
  plat::SRand(29);
  for (int round = 0; round < 200; ++round) {
    std::string text = testsupport::MutateBytes(valid, std::string("<>/'\"= #", 8), [] { return PageElement(); });
    // About one round in four drops the mutated text for a root without pages, whose anim is
    // either an unknown name or empty.
    if (FuzzBelow(4) == 0) text = "<rules anim='" + std::string(FuzzBelow(2) ? "nosuch" : "") + "'/>";
    // A file of its own per round: the resource manager keeps what it read.
    const std::string file = "rules" + std::to_string(round) + ".xml";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // SetRulesXml names it.
    std::ofstream(file, std::ios::binary) << text;

    RulesDialogKesh dialog;
    dialog.SetClickID(900);
    Actor art;
    Button next, prev;
    TextBlock title, body;
    art.SetName(L"rulesPagesArt");
    next.SetName(L"rulesButtonNext");
    prev.SetName(L"rulesButtonPrev");
    title.SetName(L"rulesPagesTitle");
    body.SetName(L"rulesPagesText");
    std::vector<Item*> parts = {&art, &next, &prev, &title, &body};
    // Each part is left out about one time in six, so the dialog also has to page with its art, a
    // button or a text block absent.
    for (Item* part : parts)
      if (FuzzBelow(6) != 0) dialog.AddChild(part);
    root->AddChild(&dialog);
    dialog.SetRulesXml(std::wstring(file.begin(), file.end()));
    dialog.ShowPage(0);
    for (int i = 0; i < 6; ++i) {
      const int32_t pick = static_cast<int32_t>(FuzzBelow(5));
      if (pick < 3) {
        // The ids are 900, 901 and 902: the dialog's own click id and the two after it.
        // Dispatching at once lets the click take effect before the cel is checked.
        root->PostEvent(sceneevent::kClick, 900 + pick, 1, 0);
        root->DispatchPostedEvents();
      } else {
        // Both 7 and -7 lie outside the three pages of the undamaged XML.
        dialog.ShowPage(pick == 3 ? 7 : -7);
      }
      // With an animation the cel must stay within 0 to 2; without one only cel 0 passes.
      const int32_t pages = art.GetAnimRes() ? 3 : 1;
      ASSERT_GE(art.GetCel(), 0) << text;
      ASSERT_LT(art.GetCel(), pages) << text;
    }
    Frame(16);
    // The parts are locals of this round, so they are detached before they go out of scope,
    // including any that were not added.
    for (Item* part : parts) dialog.DetachChild(part);
    root->DetachChild(&dialog);
  }
}

TEST_F(DialogsFuzzTest, DamagedLinkConfigurationsOpenOnlyWebAddresses) {
  TestApp app;
  om::Application* savedApp = om::g_app;
  om::g_app = &app;
  std::vector<std::string> opened;
  // Addresses are recorded here instead of being opened. The handler refers to the local vector,
  // so it must be replaced before that vector is gone.
  const plat::OpenUrlHandler savedUrl =
      plat::SetOpenUrlHandler([&opened](const std::string& url) { opened.push_back(url); });
  Sheet("link", 8, 8, 4, 1);
  ASSERT_TRUE(plat::MakeDirectory("cfg"));
  const std::string vendor =
      "[hostlink]\nimg=link.png\nurl=https://example.org/a\npos=10,10\npri=3\nrelpos=at\n"
      "[distlink]\nimg=link.png\nurl=http://example.org/b\npos=40,10\n";
  const std::string menuCfg = "[hostlink]\nat=20,20\n[distlink]\nat=50,50\n";
  plat::SRand(31);
  for (int round = 0; round < 150; ++round) {
    // Whole lines that single-byte damage would hardly produce: repeated sections, other schemes,
    // empty values and a coordinate beyond 32 bits.
    const auto stuffing = [] {
      static const char* const kBits[] = {"[hostlink]\n", "[distlink]\n", "url=file:///etc/passwd\n",
                                          "url=-h\n",     "img=\n",        "pos=-2147483648,99999999999\n",
                                          "relpos=\n",    "=\n",           "url=https://example.org/\x01\n"};
      return std::string(kBits[FuzzBelow(std::size(kBits))]);
    };
    std::ofstream("cfg/vendor.cfg", std::ios::binary)
        << testsupport::MutateBytes(vendor, std::string("[]=\n\r, ", 7), stuffing);
    std::ofstream("cfg/menu.cfg", std::ios::binary)
        << testsupport::MutateBytes(menuCfg, std::string("[]=\n\r, ", 7), stuffing);
    MainMenu menu;
    menu.Build();
    root->AddChild(&menu);
    // The buttons are used without a null check, so Build has to create both even when a section
    // is damaged.
    for (UrlButton* button : {menu.GetHostButton(), menu.GetDistButton()}) {
      ASSERT_TRUE(button->GetUrl().empty() || UrlButton::IsWebAddress(button->GetUrl()));
      button->OnClick(1);
      button->OnDoubleClick(1);
    }
    root->DetachChild(&menu);
  }
  // The prefixes are compared directly, so this check does not depend on IsWebAddress.
  for (const std::string& url : opened)
    EXPECT_TRUE(url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) << url;
  // Without at least one opened address the loop above would pass having checked nothing.
  EXPECT_FALSE(opened.empty());
  plat::SetOpenUrlHandler(savedUrl);
  om::g_app = savedApp;
}

}  // namespace

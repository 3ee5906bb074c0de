// Roll-over, hover and button handlers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/system/Time.h"
#include "scene/core/Actor.h"
#include "scene/core/ButtonHandler.h"
#include "scene/core/HoverHandler.h"
#include "scene/core/RollOverHandler.h"
#include "scene/core/RootItem.h"
#include "scene/core/SceneEvents.h"
#include "shell/input/Event.h"
#include "tests/support/EventRecords.h"

namespace {

// An item that records its clicks and state changes; hit where its rectangle is.
class Target : public Item {
 public:
  Target() : Item(L"target") {
    SetSize(om::Point(100, 50));
    SetPosition(om::Point(100, 100));
    SetClickID(77);
  }
  void OnClick(int32_t button) override { log.push_back(L"click " + std::to_wstring(button)); }
  void OnDoubleClick(int32_t button) override { log.push_back(L"double " + std::to_wstring(button)); }
  std::vector<std::wstring> log;
};

// An item that answers the button's class id and nothing more.
class ButtonIdOnly : public Target {
 public:
  bool IsA(int32_t id) const override { return id == classid::kButton || Target::IsA(id); }
};

// A stand-in button: class id 13 with its toggle flag and key equivalents.
class FakeButton : public ButtonIdOnly {
 public:
  bool GetToggle() const override { return toggle; }
  int32_t GetKeyEquivalent(int32_t i) const override { return keys[i]; }
  bool toggle = false;
  int32_t keys[3] = {0, 0, 0};
};

using testsupport::MouseEvent;

om::Event Key(int32_t symbol) { return testsupport::KeyDownEvent(symbol); }

class HandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::VirtualClock::Install(100000);
    _savedRoot = g_pRootItem;
    root = std::make_unique<RootItem>();
    g_pRootItem = root.get();
    root->SetInactive(false);
  }
  void TearDown() override {
    root->RemoveFromScene(false);
    root.reset();
    g_pRootItem = _savedRoot;
    plat::VirtualClock::Uninstall();
    om::Event::ClearQueue();
  }
  // The posted events as "type:code", drained from the root's queue.
  std::vector<std::wstring> Posted() {
    std::vector<std::wstring> out;
    struct Catcher : EvtHandler {
      std::vector<std::wstring>* out;
      bool HandleEvent(om::Event& e) override {
        out->push_back(std::to_wstring(e.GetType()) + L":" + std::to_wstring(e.Code()));
        return false;
      }
    };
    Item listener;
    auto* catcher = new Catcher();
    catcher->out = &out;
    listener.AddHandler(catcher);
    root->AddChild(&listener);
    root->DispatchPostedEvents();
    root->DetachChild(&listener);
    return out;
  }

  std::unique_ptr<RootItem> root;

 private:
  RootItem* _savedRoot = nullptr;
};

TEST_F(HandlerTest, RollOverFollowsThePointer) {
  Target target;
  auto* handler = new RollOverHandler(7, 8);
  target.AddHandler(handler);
  EXPECT_TRUE(handler->IsA(21) && handler->IsA(19) && !handler->IsA(22));
  EXPECT_EQ(handler->GetParamA(), 7);
  handler->SetParamB(9);
  EXPECT_EQ(handler->GetParamB(), 9);
  const struct {
    int x, y;
    bool over;
  } path[] = {{10, 10, false}, {150, 120, true}, {199, 149, true}, {200, 149, false}, {100, 100, true}};
  for (const auto& p : path) {
    om::Event e = MouseEvent(4, p.x, p.y);
    target.DispatchEvent(e);
    EXPECT_EQ(target.GetRolledOver(), p.over) << p.x << "," << p.y;
    EXPECT_EQ(handler->IsRolledOver(), p.over);
  }
}

TEST_F(HandlerTest, HoverPostsOnAfterItsDelayAndOffOnEveryLeave) {
  Target target;
  root->AddChild(&target);
  target.AddHandler(new HoverHandler(500));
  root->Render();  // the plain item's hit test reads the state it was drawn with
  auto move = [&](int x, int y) {
    om::Event e = MouseEvent(4, x, y);
    root->DispatchEvent(e);
  };
  auto wait = [&](uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 20) {
      plat::VirtualClock::AdvanceMs(20);
      root->Cycle();
    }
  };
  // Leaving after 100 ms: only the hover-off.
  move(150, 120);
  wait(100);
  move(10, 10);
  wait(600);
  EXPECT_EQ(Posted(), (std::vector<std::wstring>{L"31:77"}));
  // Staying 600 ms: the hover-on once, then the hover-off on leaving.
  move(150, 120);
  wait(600);
  move(160, 125);  // still over it
  wait(600);
  move(10, 10);
  EXPECT_EQ(Posted(), (std::vector<std::wstring>{L"30:77", L"31:77"}));
  root->DetachChild(&target);
}

TEST_F(HandlerTest, PressAndReleaseClickOnlyOverTheOwner) {
  FakeButton button;
  auto* handler = new ButtonHandler();
  button.AddHandler(handler);
  EXPECT_TRUE(handler->IsA(23) && handler->IsA(21) && handler->IsA(19));
  // Press and release over it: a click, both events handled.
  om::Event down = MouseEvent(5, 150, 120);
  button.DispatchEvent(down);
  EXPECT_TRUE(down.IsHandled());
  EXPECT_TRUE(button.GetPressed());
  om::Event up = MouseEvent(6, 150, 120, 1);
  button.DispatchEvent(up);
  EXPECT_TRUE(up.IsHandled());
  EXPECT_FALSE(button.GetPressed());
  // Press over it, release outside: no click, and not left pressed.
  om::Event down2 = MouseEvent(5, 150, 120);
  button.DispatchEvent(down2);
  om::Event upOutside = MouseEvent(6, 10, 10, 1);
  button.DispatchEvent(upOutside);
  EXPECT_FALSE(upOutside.IsHandled());
  EXPECT_FALSE(button.GetPressed());
  // The root's double click calls the double-click operation.
  om::Event down3 = MouseEvent(5, 150, 120, 3);
  button.DispatchEvent(down3);
  om::Event twice = MouseEvent(6, 150, 120, 3);
  twice.SetType(sceneevent::kRootDoubleClick);
  button.DispatchEvent(twice);
  EXPECT_EQ(button.log, (std::vector<std::wstring>{L"click 1", L"double 3"}));
  // A press elsewhere un-presses unless selected; a toggle stays pressed.
  button.SetPressed(true);
  button.SetSelected(true);
  om::Event away = MouseEvent(5, 10, 10);
  button.DispatchEvent(away);
  EXPECT_TRUE(button.GetPressed());
  button.SetSelected(false);
  button.toggle = true;
  om::Event down4 = MouseEvent(5, 150, 120);
  button.DispatchEvent(down4);
  om::Event up4 = MouseEvent(6, 10, 10, 1);
  button.DispatchEvent(up4);
  EXPECT_TRUE(button.GetPressed());
}

TEST_F(HandlerTest, AnyOwnerWithTheButtonsClassIdIsReleased) {
  ButtonIdOnly button;
  button.AddHandler(new ButtonHandler());
  om::Event down = MouseEvent(5, 150, 120);
  button.DispatchEvent(down);
  EXPECT_TRUE(button.GetPressed());
  om::Event upOutside = MouseEvent(6, 10, 10, 1);
  button.DispatchEvent(upOutside);
  EXPECT_FALSE(button.GetPressed());
  EXPECT_TRUE(button.log.empty());
}

TEST_F(HandlerTest, AReleaseWithoutAPressDoesNotClick) {
  Target plain;  // not a button: the handler never un-presses it on release
  plain.AddHandler(new ButtonHandler());
  om::Event up = MouseEvent(6, 150, 120);
  plain.DispatchEvent(up);
  EXPECT_TRUE(plain.log.empty());
  plain.SetPressed(true);
  om::Event outside = MouseEvent(6, 10, 10);
  plain.DispatchEvent(outside);
  EXPECT_TRUE(plain.GetPressed());
}

TEST_F(HandlerTest, KeyEquivalentsPostAClick) {
  FakeButton button;
  button.AddHandler(new ButtonHandler());
  button.keys[1] = 13;
  for (int32_t symbol : {0, 12, 13}) {
    om::Event key = Key(symbol);
    button.DispatchEvent(key);
    EXPECT_FALSE(key.IsHandled());
  }
  EXPECT_EQ(Posted(), (std::vector<std::wstring>{L"24:77"}));
  EXPECT_TRUE(button.log.empty());  // no click operation on this path
  // Key symbol 0 never matches an unused slot.
  om::Event zero = Key(0);
  button.DispatchEvent(zero);
  EXPECT_TRUE(Posted().empty());
  // A non-button owner has no key equivalents.
  Target plain;
  plain.AddHandler(new ButtonHandler());
  om::Event key = Key(13);
  plain.DispatchEvent(key);
  EXPECT_TRUE(Posted().empty());
}

TEST_F(HandlerTest, HiddenDisabledOrTransparentOwnersAndHandledEventsAreIgnored) {
  Actor actor;
  actor.SetIsOnIgnoresTrans(true);
  actor.SetSize(om::Point(100, 100));
  auto* first = new ButtonHandler();
  auto* second = new ButtonHandler();
  actor.AddHandler(first);
  actor.AddHandler(second);
  struct Case {
    const char* what;
    bool visible, enabled;
    int alpha;
    bool pressed;
  };
  const Case cases[] = {
      {"hidden", false, true, 255, false},
      {"disabled", true, false, 255, false},
      {"transparent", true, true, 0, false},
      {"plain", true, true, 255, true},
  };
  for (const Case& c : cases) {
    actor.SetPressed(false);
    actor.SetVisible(c.visible);
    actor.SetEnabled(c.enabled);
    actor.SetAlpha(c.alpha);
    om::Event down = MouseEvent(5, 10, 10);
    actor.DispatchEvent(down);
    EXPECT_EQ(actor.GetPressed(), c.pressed) << c.what;
  }
  // The first handler marked the press handled: the second ignores it and a
  // pre-handled event reaches neither.
  om::Event down = MouseEvent(5, 10, 10);
  down.SetHandled(true);
  actor.SetPressed(false);
  EXPECT_FALSE(first->HandleEvent(down));
  EXPECT_FALSE(actor.GetPressed());
}

}  // namespace

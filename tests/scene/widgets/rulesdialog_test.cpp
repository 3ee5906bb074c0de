// The rules dialog: turning pages with the page buttons' clicks (the picture
// cel, the title and text, the buttons at the ends), closing with its own
// click id, events it leaves to its handlers, and a dialog without pictures.
#include "scene/widgets/RulesDialogKesh.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "scene/core/Actor.h"
#include "scene/core/EvtHandler.h"
#include "scene/core/SceneEvents.h"
#include "scene/widgets/Button.h"
#include "scene/widgets/TextBlock.h"
#include "shell/input/Event.h"
#include "tests/support/WidgetFixture.h"

namespace {

using testsupport::CueRecorder;

// Drives a rules dialog whose pages come from XML written to disk and whose named parts are
// members of the fixture. This constant is the dialog's own click id: the id itself closes it, one
// more turns back a page, two more turns forward, and other ids pass on to its handlers. Open
// chooses the XML, shows the first page, then attaches and starts the dialog and runs frames, so
// tests begin with it already open. Clicks are posted to the root rather than made with the mouse.
constexpr int32_t kRulesClick = 700;

class EventRecorder : public EvtHandler {
 public:
  bool HandleEvent(om::Event& event) override {
    if (event.GetType() == sceneevent::kClick) codes.push_back(event.ClickId());
    // Leaves the event unconsumed; the recorder only notes the ids that get as far as the
    // handlers.
    return false;
  }
  std::vector<int32_t> codes;
};

class RulesDialogTest : public testsupport::WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    // Five cels make five pages. The XML below leaves out page4 and gives page3 no text, to cover
    // both kinds of gap.
    Sheet("rulesArt", 20, 10, 5, 1);
    std::ofstream("rules.xml") << "<rules anim='rulesArt'>"
                                  "<page1 title='Pests' text='They walk.'/>"
                                  "<page2 title='Plants' text='They shoot.'/>"
                                  "<page3 title='Manna'/>"
                                  "<page5 title='Lab' text='Upgrades.'/>"
                                  "</rules>";
    std::ofstream("noart.xml") << "<rules><page1 title='Only' text='One page.'/></rules>";
    dialog.SetClickID(kRulesClick);
    art.SetName(L"rulesPagesArt");
    next.SetName(L"rulesButtonNext");
    prev.SetName(L"rulesButtonPrev");
    close.SetName(L"rulesClose");
    title.SetName(L"rulesPagesTitle");
    text.SetName(L"rulesPagesText");
    next.SetClickID(kRulesClick + 2);
    prev.SetClickID(kRulesClick + 1);
    close.SetClickID(kRulesClick);
    for (Item* child : std::initializer_list<Item*>{&art, &next, &prev, &close, &title, &text}) dialog.AddChild(child);
    root->AddChild(&target);
  }
  void TearDown() override {
    // The parts are fixture members that are destroyed with it, so they are taken out of the
    // dialog before the base class tears down the scene.
    for (Item* child : std::initializer_list<Item*>{&art, &next, &prev, &close, &title, &text})
      dialog.DetachChild(child);
    WidgetFixture::TearDown();
  }
  void Click(int32_t clickId) {
    root->PostEvent(sceneevent::kClick, clickId, 1, 0);
    root->DispatchPostedEvents();
  }
  void Steps(int n, uint32_t ms) {
    for (int i = 0; i < n; ++i) {
      Frame(ms);
      // Delivers what the frame posted before the next frame runs.
      root->DispatchPostedEvents();
    }
  }
  void Open(const wchar_t* rulesXml) {
    dialog.SetRulesXml(rulesXml);
    // Needs the XML name set just before, since the page's title and text are read from it.
    dialog.ShowPage(0);
    dialog.SetupScripts();
    dialog.AttachTo(root.get(), L"opener");
    dialog.Start();
    // 50 frames of 16 ms give the opening 800 ms to run before the test goes on.
    Steps(50, 16);
  }

  RulesDialogKesh dialog;
  Actor art;
  Button next, prev, close;
  TextBlock title, text;
  // Carries the name passed to AttachTo, so it counts the cues that reach the opener.
  CueRecorder target{L"opener"};
};

TEST_F(RulesDialogTest, PageButtonsTurnThePagesBetweenTheEnds) {
  Open(L"rules.xml");
  EXPECT_EQ(art.GetCel(), 0);
  EXPECT_EQ(title.GetText(), L"Pests");
  EXPECT_EQ(text.GetText(), L"They walk.");
  EXPECT_FALSE(prev.GetEnabled());
  EXPECT_TRUE(next.GetEnabled());

  struct Step {
    int32_t click;
    int32_t cel;
    const wchar_t* title;
    const wchar_t* text;
    bool prevEnabled, nextEnabled;
  };
  // Each step starts from the state the previous one left. That matters on cel 3, which has no
  // page element: it shows "Manna" when reached from page 3 but "Lab" when reached from page 5.
  const Step steps[] = {
      {kRulesClick + 2, 1, L"Plants", L"They shoot.", true, true},
      {kRulesClick + 2, 2, L"Manna", L"", true, true},  // no text: empty
      // Page 4 has no element: the texts stay as they were.
      {kRulesClick + 2, 3, L"Manna", L"", true, true},
      {kRulesClick + 2, 4, L"Lab", L"Upgrades.", true, false},
      {kRulesClick + 2, 4, L"Lab", L"Upgrades.", true, false},  // stays on the last page
      {kRulesClick + 1, 3, L"Lab", L"Upgrades.", true, true},
      {kRulesClick + 1, 2, L"Manna", L"", true, true},
      {kRulesClick + 1, 1, L"Plants", L"They shoot.", true, true},
      {kRulesClick + 1, 0, L"Pests", L"They walk.", false, true},
      {kRulesClick + 1, 0, L"Pests", L"They walk.", false, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.cel);
    Click(s.click);
    EXPECT_EQ(art.GetCel(), s.cel);
    EXPECT_EQ(title.GetText(), s.title);
    EXPECT_EQ(text.GetText(), s.text);
    EXPECT_EQ(prev.GetEnabled(), s.prevEnabled);
    EXPECT_EQ(next.GetEnabled(), s.nextEnabled);
  }
  // Turning pages, even against either end, tells the opener nothing.
  EXPECT_EQ(target.Count(), 0);
}

TEST_F(RulesDialogTest, ItsOwnClickIdClosesItAndOtherEventsGoToItsHandlers) {
  auto* recorder = new EventRecorder();
  dialog.AddHandler(recorder);
  Open(L"rules.xml");
  // These ids lie just outside 700 to 702, the range the dialog takes for itself.
  Click(kRulesClick + 3);
  Click(kRulesClick - 1);
  EXPECT_EQ(recorder->codes, (std::vector<int32_t>{kRulesClick + 3, kRulesClick - 1}));
  EXPECT_EQ(art.GetCel(), 0);
  Click(kRulesClick);
  EXPECT_EQ(recorder->codes.size(), 2u);  // consumed by the dialog
  // 40 frames of 16 ms, 640 ms in all, let the closing finish; the opener then has exactly one cue
  // and no script is left on the dialog.
  Steps(40, 16);
  EXPECT_EQ(target.Count(), 1);
  EXPECT_EQ(dialog.GetScriptCount(), 0);
}

TEST_F(RulesDialogTest, WithoutAnAnimationPageOneShowsWithBothButtonsDisabled) {
  Open(L"noart.xml");
  EXPECT_EQ(art.GetAnimRes(), nullptr);
  EXPECT_FALSE(prev.GetEnabled());
  EXPECT_FALSE(next.GetEnabled());
  EXPECT_EQ(title.GetText(), L"Only");
  // The posted click does not pass through the disabled button, so it is the dialog itself that
  // refuses to go beyond its only page.
  Click(kRulesClick + 2);
  EXPECT_EQ(title.GetText(), L"Only");
  EXPECT_FALSE(next.GetEnabled());

  // No pages resource at all, and missing children: nothing to set, no fault.
  RulesDialogKesh bare;
  bare.SetRulesXml(L"missing.xml");
  bare.ShowPage(1);
  bare.ShowPage(-1);
  EXPECT_TRUE(bare.IsA(classid::kDialog));
  EXPECT_TRUE(bare.IsA(classid::kRulesDialogKesh));
  EXPECT_EQ(bare.GetName(), L"RulesDialogKesh");
}

}  // namespace

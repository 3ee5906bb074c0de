// The application layer over the shell's real main loop (headless): posted
// events in the same pass, focus handling, the second copy, and a whole frame
// of a small XML scene against a golden image.
#include "scene/app/Kesh3Application.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/Image.h"
#include "platform/window/InputScript.h"
#include "scene/core/Actor.h"
#include "scene/core/ClockHandler.h"
#include "scene/core/EvtHandler.h"
#include "scene/core/RootItem.h"
#include "scene/core/SurfaceActor.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "shell/input/Event.h"
#include "shell/util/StringUtil.h"
#include "tests/support/AppHarness.h"
#include "tests/support/GoldenImage.h"

namespace script = plat::script;

namespace {

// Builds the children of an XML element as items: "Item", "Actor" and
// "SurfaceActor" elements, their attributes applied in document order.
void BuildChildren(XmlData& element, Item& parent) {
  // The walk position belongs to the parent element, which hands out the next child itself, so
  // recursing into a child does not disturb it. Each reset frees the previous element once its
  // whole subtree is built.
  for (std::unique_ptr<XmlData> child(element.CreateFromChild(L"")); child;
       child.reset(element.CreateFromNextChild())) {
    const std::wstring tag = child->GetElementName();
    // A tag other than "Actor" or "SurfaceActor" becomes a plain Item, so an unknown element still
    // yields a node and its children are still built.
    Item* item = tag == L"Actor" ? new Actor() : tag == L"SurfaceActor" ? new SurfaceActor() : new Item();
    parent.AddCreatedItem(item);
    parent.AddChild(item);
    // Attributes go on only after the item is in the tree, and before its own children are
    // created.
    item->ApplyProperties(child.get(), item);
    BuildChildren(*child, *item);
  }
}

// Records the types of the events that reach it; runs a hook on each.
class Listener : public EvtHandler {
 public:
  bool HandleEvent(om::Event& event) override {
    // Types 33 and 4 stay out of the list so that tests can compare it exactly; the hook below
    // still sees them.
    if (event.GetType() != 33 && event.GetType() != 4) types.push_back(event.GetType());
    if (onEvent) onEvent(event);
    return false;
  }
  std::vector<int32_t> types;
  std::function<void(om::Event&)> onEvent;
};

// The least application on the layer: the scene from "scene.xml".
class SceneApp : public Kesh3Application {
 public:
  void Startup() override {
    // Resources come before the scene, because attributes such as anim='discs' refer to their ids.
    // The root starts inactive and has to be switched on at the end.
    g_pResourceManager->LoadResourceList(L"scene.xml:resources");
    XmlData xml;
    if (xml.Open(L"scene.xml:scene")) BuildChildren(xml, *g_pRootItem);
    listener = new Listener();
    g_pRootItem->AddHandler(listener);
    g_pRootItem->SetInactive(false);
  }
  void Update() override {
    Kesh3Application::Update();
    g_pRootItem->Cycle();
  }
  void Render() override { g_pRootItem->Render(); }
  void HandleEvent(om::Event& event) override {
    Kesh3Application::HandleEvent(event);
    // The base class handles the record first and the scene gets it second. Quit comes last, so
    // the scene still sees the quit event.
    DispatchToScene(event);
    if (event.GetType() == om::kEventQuit) Quit(1);
  }
  Listener* listener = nullptr;
};

// Calls pixel(x, y, w, h) row by row, so the same function can also give a test the expected
// colour of a single point.
plat::Image Picture(int w, int h, uint32_t (*pixel)(int, int, int, int)) {
  plat::Image image;
  image.width = w;
  image.height = h;
  image.pixels.resize(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.pixels[size_t(y) * w + x] = pixel(x, y, w, h);
  return image;
}

// Two cels of 24 x 24: a red disc, and a blue ring with a transparent middle.
uint32_t Discs(int x, int y, int, int) {
  // x is folded into its own cel, so both shapes are centred on (12, 12) of a cel. At x = 44, y =
  // 12, cx is 44 % 24 - 12 = 8 and r2 is 64, which lies in the ring; at x = 36 r2 is 0, which is
  // its hole.
  const int cx = x % 24 - 12, cy = y - 12;
  const int r2 = cx * cx + cy * cy;
  if (x < 24) return r2 < 121 ? 0xFFE03020u : 0x00000000u;
  return (r2 < 121 && r2 >= 36) ? 0xFF2040E0u : 0x00000000u;
}

// Green grows downwards and blue to the right, in integer steps. At (112, 52) of 160 x 120 green
// is 40 + 43 = 83 and blue is 80 + 105 = 185. For points inside the picture both stay below 256,
// so the channels never run into each other.
uint32_t Sky(int x, int y, int w, int h) {
  return 0xFF000000u | (uint32_t(40 + 100 * y / h) << 8) | uint32_t(80 + 150 * x / w);
}

class Kesh3ApplicationTest : public ::testing::Test {
 protected:
  // Prepares everything but does not start the application: the test calls Start itself and can
  // use app->listener only after that. The harness is made first because the pictures and
  // scene.xml are written into its folder.
  void Open(const std::string& sceneXml, uint32_t width = 160, uint32_t height = 120) {
    testsupport::AppHarness::Settings settings;
    settings.optionsFile = "[main]\nfullScreen=false\nappWidth=" + std::to_string(width) +
                           "\nappHeight=" + std::to_string(height) + "\nwideScreenSupport=true\n";
    app = new SceneApp();
    harness = std::make_unique<testsupport::AppHarness>(app, settings);
    // The globals are swapped for a root and a manager of this test alone; TearDown puts the saved
    // pointers back.
    _savedRoot = g_pRootItem;
    _savedManager = g_pResourceManager;
    root = std::make_unique<RootItem>();
    g_pRootItem = root.get();
    manager = std::make_unique<ResourceManager>();
    g_pResourceManager = manager.get();
    Png("pics/discs.png", Picture(48, 24, Discs));
    Png("pics/sky.png", Picture(160, 120, Sky));
    harness->Folder().Write("scene.xml", sceneXml);
  }
  void TearDown() override {
    // The application is finished while the root and the manager still exist. The check on the
    // harness covers a test that ended before Open made one.
    if (harness && harness->App()) harness->Finish();
    // The scene and its pictures go before the display does.
    root.reset();
    manager.reset();
    g_pRootItem = _savedRoot;
    g_pResourceManager = _savedManager;
    harness.reset();
  }
  // A failed ASSERT here leaves only this helper; the test itself runs on, though it is marked as
  // failed.
  void Png(const std::string& name, const plat::Image& image) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::EncodePng(image, bytes));
    std::system(("mkdir -p " + harness->Folder().Path() + "/pics").c_str());
    ASSERT_TRUE(harness->Folder().Write(name, std::string(bytes.begin(), bytes.end())));
  }

  SceneApp* app = nullptr;
  std::unique_ptr<testsupport::AppHarness> harness;
  std::unique_ptr<RootItem> root;
  std::unique_ptr<ResourceManager> manager;

 private:
  RootItem* _savedRoot = nullptr;
  ResourceManager* _savedManager = nullptr;
};

// The discs entry uses a backslash and other letter case than the file written by Open, so loading
// it also exercises the path lookup. Priorities put the sky behind everything and 'front' above
// the half-transparent group it overlaps.
const char* const kScene =
    "<doc>"
    "<resources>"
    "  <image id='sky' file='pics/sky.png'/>"
    "  <image id='discs' file='pics\\Discs.PNG' cels='2'/>"
    "</resources>"
    "<scene>"
    "  <Actor name='sky' anim='sky' priority='-1'/>"
    "  <Actor name='red' anim='discs' position='10,10'/>"
    "  <Actor name='ring' anim='discs' cel='1' position='40,10'/>"
    "  <Actor name='faint' anim='discs' position='70,10' alpha='96'/>"
    "  <Actor name='big' anim='discs' cel='1' position='100,40' scale='2'/>"
    "  <Actor name='wide' anim='discs' position='10,60' scaleX='2.5' scaleY='0.5' origin='12,12'/>"
    "  <SurfaceActor name='group' position='0,0' alpha='128'>"
    "    <Actor name='inner' anim='discs' position='40,80'/>"
    "  </SurfaceActor>"
    "  <Actor name='front' anim='discs' position='50,84' priority='5'/>"
    "</scene>"
    "</doc>";

TEST_F(Kesh3ApplicationTest, AWholeFrameOfAnXmlScene) {
  Open(kScene);
  ASSERT_EQ(harness->Start(), 0);
  // These changes need the items that Startup built, so they come after Start and before the first
  // frame. Rotation has to be set in code, as Actor does not accept it as an attribute.
  static_cast<Actor*>(g_pRootItem->FindDescendant(L"wide"))->SetRotation(20.0);
  static_cast<Actor*>(g_pRootItem->FindDescendant(L"red"))->SetColor(om::Color(128, 255, 255, 255));
  static_cast<Actor*>(g_pRootItem->FindDescendant(L"faint"))->SetAddColor(om::Color(0, 120, 0));
  EXPECT_EQ(harness->RunFrames(2), 2);
  const testsupport::AppFrame frame = harness->Frame();
  // The size is asserted before any pixel is read by coordinates; it equals the defaults of Open.
  ASSERT_EQ(frame.width, 160);
  ASSERT_EQ(frame.height, 120);
  std::string message;
  EXPECT_TRUE(testsupport::MatchesGolden(frame, "scene_xml_frame", &message)) << message;
  // A few pixels that the picture must have, whatever the golden says.
  EXPECT_EQ(frame.At(1, 1) & 0xFFFFFFu, Sky(1, 1, 160, 120) & 0xFFFFFFu);  // the sky below all
  // (22, 22) is the centre of the disc placed at (10, 10). Its red 0xE0 is scaled by the tint: 224
  // x 128 / 255 = 112 = 0x70; green and blue are multiplied by 255 / 255 and stay.
  EXPECT_EQ(frame.At(22, 22) & 0xFFFFFFu, 0x703020u);                       // the tinted red disc
  // Scale 2 works about the cel's centre, so the ring at (100, 40) keeps its middle at (112, 52),
  // and the sky shows through there.
  EXPECT_EQ(frame.At(100 + 12, 40 + 12) & 0xFFFFFFu, Sky(112, 52, 160, 120) & 0xFFFFFFu);  // the ring's hole
  EXPECT_FALSE(harness->Logged(L"Unable to load"));
}

TEST_F(Kesh3ApplicationTest, PostedChainsAreWorkedOffInTheSamePass) {
  Open("<doc><resources/><scene/></doc>");
  ASSERT_EQ(harness->Start(), 0);
  Listener* listener = app->listener;
  int pass = 0;
  std::vector<int> passOf27, passOf28;
  // The hook captures pass by reference, and the loop below uses the same variable as its counter,
  // so each entry tells in which pass the event was dispatched.
  listener->onEvent = [&](om::Event& e) {
    if (e.GetType() == om::kEventButtonDown) g_pRootItem->PostEvent(27, 1, 0, 0);
    if (e.GetType() == 27) {
      passOf27.push_back(pass);
      g_pRootItem->PostEvent(28, 2, 0, 0);
    }
    if (e.GetType() == 28) passOf28.push_back(pass);
  };
  // One empty frame goes ahead of the press, so the button event arrives in pass 2. Both 27 and
  // the 28 posted while handling it must then appear in pass 2, once each.
  script::Frames(1);
  script::Press(script::Button::Left, 20, 20);
  for (pass = 1; pass <= 3; ++pass) harness->RunFrames(1);
  EXPECT_EQ(passOf27, (std::vector<int>{2}));
  EXPECT_EQ(passOf28, (std::vector<int>{2}));
  // A wake-only poll hands on no record, so no stale release becomes a
  // double click.
  listener->types.clear();
  script::Release(script::Button::Left, 20, 20);
  harness->RunFrames(1);
  g_pRootItem->PostEvent(29, 0, 0, 0);
  g_pRootItem->PostEvent(29, 0, 0, 0);
  harness->RunFrames(1);
  // The first pass leaves the single 6, the second only the two posts. Equal posts are not merged.
  EXPECT_EQ(listener->types, (std::vector<int32_t>{6, 29, 29}));
}

TEST_F(Kesh3ApplicationTest, FocusLossPausesTheSceneUnlessIgnored) {
  Open("<doc><resources/><scene/></doc>");
  ASSERT_EQ(harness->Start(), 0);
  auto* clock = static_cast<ClockHandler*>(g_pRootItem->FindHandlerByClass(20));
  // Each round ends with the focus regained, so the second one starts unpaused. With ignore set
  // nothing may pause; without it the application, the game clock and the scene time must all
  // stop.
  for (bool ignore : {true, false}) {
    SCOPED_TRACE(ignore);
    app->SetIgnoreFocus(ignore);
    EXPECT_EQ(app->GetIgnoreFocus(), ignore);
    // Cleared each round, so that an event 8 from an earlier round cannot count for this one.
    app->listener->types.clear();
    script::LoseFocus();
    harness->RunFrames(2);
    EXPECT_EQ(app->IsPaused(), !ignore);
    EXPECT_EQ(clock->GetGameTime().IsPaused(), !ignore);
    const bool sawPaused =
        std::find(app->listener->types.begin(), app->listener->types.end(), 8) != app->listener->types.end();
    EXPECT_EQ(sawPaused, !ignore);
    const int32_t before = g_pRootItem->GetTime();
    harness->RunFrames(3);
    EXPECT_EQ(g_pRootItem->GetTime() == before, !ignore);
    script::GainFocus();
    harness->RunFrames(2);
    EXPECT_FALSE(app->IsPaused());
    EXPECT_FALSE(clock->GetGameTime().IsPaused());
  }
  // After both rounds every pause must have been matched by a resume.
  EXPECT_EQ(clock->GetPauseCount(), 0);
}

TEST(Kesh3ApplicationAlone, HandleEventBeforeTheRootExistsHandlesTheRecordOnly) {
  RootItem* saved = g_pRootItem;
  g_pRootItem = nullptr;
  struct App : Kesh3Application {
    void Startup() override {}
  } app;
  om::Event lost;
  // An input focus record with 0 in its second field. With no root in place the application must
  // still turn inactive and pause, and dispatching to the scene must report false.
  lost.SetRecord({om::kEventActive, 0, om::kActiveInputFocus, 0, 0, 0, 0});
  app.HandleEvent(lost);
  EXPECT_FALSE(app.IsActive());
  EXPECT_TRUE(app.IsPaused());
  EXPECT_FALSE(app.DispatchToScene(lost));
  app.GetPlayerList()->SetCurrentPlayer(L"Rosa");
  EXPECT_EQ(app.GetPlayerName(), L"Rosa");
  // Queue and root pointer are shared by the whole process, so both are put in order for later
  // tests. The checks above are all EXPECT, so a failed one does not skip this.
  om::Event::ClearQueue();
  g_pRootItem = saved;
}

TEST(Kesh3ApplicationAlone, PostedEventsGoBeforeTheShellsHandlingOfTheRecord) {
  // An event posted before a focus loss is dispatched while the application is
  // still active: HandleEvent drains first, then pauses for the blur.
  RootItem* saved = g_pRootItem;
  // Declared before the application, so it is destroyed after it.
  RootItem root;
  g_pRootItem = &root;
  root.SetInactive(false);
  struct App : Kesh3Application {
    void Startup() override {}
  } app;
  std::vector<bool> activeWhenDispatched;
  auto* listener = new Listener();
  listener->onEvent = [&](om::Event& e) {
    if (e.GetType() == 27) activeWhenDispatched.push_back(app.IsActive());
  };
  root.AddHandler(listener);
  root.PostEvent(27, 0, 0, 0);
  om::Event lost;
  lost.SetRecord({om::kEventActive, 0, om::kActiveInputFocus, 0, 0, 0, 0});
  app.HandleEvent(lost);
  // Exactly one entry, and true: 27 was dispatched once, before the focus loss took effect.
  EXPECT_EQ(activeWhenDispatched, (std::vector<bool>{true}));
  EXPECT_TRUE(app.IsPaused());
  // Works off anything still posted while the application and the root exist.
  root.DispatchPostedEvents();
  om::Event::ClearQueue();
  g_pRootItem = saved;
}

TEST_F(Kesh3ApplicationTest, ASecondCopyEndsWithTheFatalMessage) {
  // In this style the child process runs the test binary anew and repeats this test up to
  // EXPECT_EXIT, so Open and Start happen there too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Open("<doc><resources/><scene/></doc>");
  ASSERT_EQ(harness->Start(), 0);
  auto second = [] {
    // The box is replaced by a line on stderr, since that is the output EXPECT_EXIT matches.
    // Returning at once also keeps the child from waiting for a click.
    plat::SetMessageBoxHandler([](const std::wstring& text, const std::wstring& caption, unsigned) {
      std::fprintf(stderr, "BOX[%s|%s]", om::ToNarrow(caption).c_str(), om::ToNarrow(text).c_str());
      std::fflush(stderr);
      return plat::IDOK;
    });
    struct Copy : Kesh3Application {
      void Startup() override {}
    } copy;
    copy.Init(0, 0, om::Application::kInitNoInstanceLock);  // the flag is not honoured
  };
  // Init has to end the process itself: if second() returned, the check would fail. Brackets and
  // bar are escaped because the text is a regular expression.
  EXPECT_EXIT(second(), testing::ExitedWithCode(255),
              "BOX\\[Fatal Error\\|Intialization failed. Try re-installing.\\]");
  // The first copy goes on.
  EXPECT_EQ(harness->RunFrames(3), 3);
}

}  // namespace

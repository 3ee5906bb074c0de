// The application's options (defaults, the window size read from them), the
// window title, product info and opening addresses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/System.h"
#include "platform/window/Window.h"
#include "shell/display/DisplayDX.h"
#include "shell/files/EncryptedFile.h"
#include "tests/shell/app/recording_app.h"
#include "tests/support/AppHarness.h"

namespace {

using apptest::Record;
using apptest::RecordingApp;
using Id = om::OptionList::Id;

// Starts a recording application in a harness, usually with a given options file text, and
// compares what it then reports with the display, the window and the files in the harness's
// folder. The tests create the application, hand it to the harness and call Start before they look
// at options or display. The application keeps a reference to its Record and writes to it even in
// its destructor, so the Record is declared first. The exit texts need none of this.
testsupport::AppHarness::Settings WithOptions(const std::string& text) {
  testsupport::AppHarness::Settings settings;
  settings.optionsFile = text;
  return settings;
}

TEST(AppSettings, MissingOptionsGiveTheDefaultsAndAreWrittenAtQuit) {
  for (const bool scrambled : {false, true}) {
    SCOPED_TRACE(scrambled);
    Record r;
    auto* app = new RecordingApp(r);
    testsupport::AppHarness h(app, WithOptions(""));
    // The switch is static and is set before Start, so start-up and the save in Quit run under the
    // same setting.
    om::EncryptedFile::SetEnabled(scrambled);
    ASSERT_EQ(h.Start(), 0);

    struct Expected {
      Id id;
      const wchar_t* value;
    };
    for (const Expected& e : {Expected{Id::kMusicVolume, L"64"}, Expected{Id::kSoundsVolume, L"64"},
                              Expected{Id::kVoiceVolume, L"64"}, Expected{Id::kFullScreen, L"true"},
                              Expected{Id::kHighDetail, L"true"}, Expected{Id::kScretchScreen, L""},
                              Expected{Id::kProfanityFilter, L""}, Expected{Id::kAppHeight, L"600"},
                              Expected{Id::kAppWidth, L"800"}, Expected{Id::kDistributorName, L""},
                              Expected{Id::kProductName, L""}, Expected{Id::kWideScreenSupport, L"true"}}) {
      EXPECT_EQ(app->GetOptions()->GetValue(e.id), e.value) << om::OptionList::KeyName(e.id);
    }
    // The defaults' display: 800 x 600, full screen (scaled onto the 16:9 desktop).
    ASSERT_NE(h.Display(), nullptr);
    EXPECT_EQ(h.Display()->GetWidth(), 800);
    EXPECT_EQ(h.Display()->GetHeight(), 600);
    EXPECT_TRUE(h.Display()->IsFullScreen());
    // Nothing is written before the application quits.
    EXPECT_FALSE(h.Folder().Exists("options.cfg"));
    EXPECT_FALSE(h.Folder().Exists("options.cfge"));

    // Quit itself writes the options: the file is looked for straight after it, with no frame run
    // and no Finish.
    app->Quit(1);
    const char* written = scrambled ? "options.cfge" : "options.cfg";
    const char* absent = scrambled ? "options.cfg" : "options.cfge";
    EXPECT_TRUE(h.Folder().Exists(written));
    EXPECT_FALSE(h.Folder().Exists(absent));
    om::OptionList reread;
    // The plain name is given in both rounds. With scrambling on just options.cfge exists, so Load
    // has to find that file from the name options.cfg.
    reread.SetFileName(L"options.cfg");
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.GetValue(Id::kAppWidth), L"800");
    EXPECT_EQ(reread.GetValue(Id::kWideScreenSupport), L"true");
  }
}

// Defaults are not merged key by key: one file with two values keeps the music volume at 3 and
// gets no sounds volume of 64.
TEST(AppSettings, AFileWithValuesIsKeptAsItIs) {
  Record r;
  auto* app = new RecordingApp(r);
  testsupport::AppHarness h(app, WithOptions("[main]\nfullScreen=false\nmusicVolume=3\n"));
  ASSERT_EQ(h.Start(), 0);
  EXPECT_EQ(app->GetOptions()->GetValue(Id::kMusicVolume), L"3");
  EXPECT_EQ(app->GetOptions()->GetValue(Id::kSoundsVolume), L"");  // no defaults filled in
  EXPECT_FALSE(h.Display()->IsFullScreen());
}

// Width and height are judged as a pair. A good height of 768 beside a missing width gives 800 x
// 600, not 800 x 768.
TEST(AppSettings, UnusableWindowSizeGives800x600) {
  struct Case {
    const char* lines;  // the appWidth and appHeight lines of the file
    int width, height;
  };
  const Case cases[] = {
      {"appWidth=1024\nappHeight=768\n", 1024, 768},  // usable: taken as it is
      {"appHeight=768\n", 800, 600},                  // width absent
      {"appWidth=1024\n", 800, 600},                  // height absent
      {"", 800, 600},                                 // both absent
      {"appWidth=\nappHeight=\n", 800, 600},          // empty
      {"appWidth=wide\nappHeight=768\n", 800, 600},   // not a number
      {"appWidth=1024px\nappHeight=768\n", 800, 600},  // not a whole number
      {"appWidth=0\nappHeight=768\n", 800, 600},      // not positive
      {"appWidth=-1024\nappHeight=768\n", 800, 600},
      {"appWidth=1024\nappHeight=16385\n", 800, 600},  // absurdly large
      {"appWidth=99999999999\nappHeight=768\n", 800, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Record r;
    auto* app = new RecordingApp(r);
    // The fullScreen line gives every case a file with a value in it, so no defaults are filled in
    // and 800 x 600 has to come from the size check itself.
    testsupport::AppHarness h(app, WithOptions(std::string("[main]\nfullScreen=false\n") + c.lines));
    ASSERT_EQ(h.Start(), 0);
    ASSERT_NE(h.Display(), nullptr);
    EXPECT_EQ(h.Display()->GetWidth(), c.width);
    EXPECT_EQ(h.Display()->GetHeight(), c.height);
    // One frame has to run before its size can be compared; this checks the picture as well as the
    // display's own numbers.
    h.RunFrames(1);
    EXPECT_EQ(h.Frame().width, c.width);
    EXPECT_EQ(h.Frame().height, c.height);
    EXPECT_TRUE(h.Boxes().empty());
  }
}

TEST(AppSettings, TitleProductInfoAndFullScreen) {
  Record r;
  auto* app = new RecordingApp(r);
  testsupport::AppHarness h(app);
  ASSERT_EQ(h.Start(), 0);

  app->SetWindowTitle(L"Thornwall \xE9", 1);
  EXPECT_EQ(plat::GetWindowText(h.Display()->GetWindow()), L"Thornwall \xE9");

  // Product info is kept in the option list, so it is read back through the same GetValue as the
  // settings.
  app->SetProductInfo(L"Thornwall", L"TW", L"1.0");
  EXPECT_EQ(app->GetOptions()->GetValue(Id::kProductName), L"Thornwall");
  EXPECT_EQ(app->GetOptions()->GetValue(Id::kProductShortName), L"TW");
  EXPECT_EQ(app->GetOptions()->GetValue(Id::kProductVersion), L"1.0");

  // This harness starts in a window, which makes the switch below a real change.
  EXPECT_FALSE(h.Display()->IsFullScreen());
  app->SetFullScreen(true);
  EXPECT_TRUE(h.Display()->IsFullScreen());

  EXPECT_TRUE(app->IsCursorShown());
  app->HideCursor();
  EXPECT_FALSE(app->IsCursorShown());
  app->ShowCursor();
  EXPECT_TRUE(app->IsCursorShown());
}

TEST(AppSettings, OpenURLOpensOnlyTrimmedWebAddressesAndKeepsTheDevice) {
  Record r;
  auto* app = new RecordingApp(r);
  testsupport::AppHarness h(app);
  ASSERT_EQ(h.Start(), 0);
  std::vector<std::string> opened;
  // The handler collects addresses instead of opening them. It refers to the local vector, so the
  // old handler is put back before the vector goes out of scope.
  const plat::OpenUrlHandler old = plat::SetOpenUrlHandler([&opened](const std::string& url) { opened.push_back(url); });

  app->OpenURL(L"");
  app->OpenURL(L"   ");
  app->OpenURL(L"  https://example.org/thornwall?a=1\t\n");
  app->OpenURL(L"http://example.org/");
  app->OpenURL(L"file:///etc/passwd");
  app->OpenURL(L"xterm -e rm -rf /");
  app->OpenURL(L"https://example.org/\x263A");  // not one byte per character
  plat::SetOpenUrlHandler(old);

  // Seven calls leave two entries, in call order, the first without its surrounding white space
  // but with its query intact.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/thornwall?a=1", "http://example.org/"}));
  // The display's resources stay: nothing would bring them back in a window.
  EXPECT_FALSE(h.Logged(L"BeforeReset"));
  EXPECT_TRUE(h.Display()->HasDebugFont());
  // The count of 1 after this frame also shows that neither Start nor OpenURL presented anything.
  h.RunFrames(1);
  EXPECT_EQ(h.PresentCount(), 1u);
}

// ExitMessageText is static, so no application is made; codes 7, 8 and 9 share one text.
TEST(AppSettings, ExitTextsByCode) {
  EXPECT_EQ(om::Application::ExitMessageText(2), L"Initialization failed.");
  EXPECT_EQ(om::Application::ExitMessageText(3), L"Only one copy of the game can run.");
  EXPECT_EQ(om::Application::ExitMessageText(4), L"");
  for (int code : {7, 8, 9}) EXPECT_EQ(om::Application::ExitMessageText(code), L"Internal error.");
  EXPECT_EQ(om::Application::ExitMessageText(1), L"");
}

}  // namespace

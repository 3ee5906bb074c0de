#pragma once
// Runs an application through the shell's real start-up and main loop on the
// headless backends, a pass at a time, and reads back what it presented:
//
//   auto* app = new MyApplication;        // the harness owns it from here
//   testsupport::AppHarness h(app);
//   plat::script::Click(plat::script::Button::Left, 100, 200);  // input, see
//   h.RunFrames(10);                      // platform/window/InputScript.h
//   h.Frame().SavePng("after.png");
//
// Each pass of the main loop plays one frame of the input script; Frames(n)
// in the script puts what follows n passes later. Between passes the virtual
// clock (and the null audio device's clock) moves on by Settings::frameMs.
//
// The run has a sandbox of its own: a temporary working folder (options.cfg
// and every other relative path land there), a temporary per-user folder and
// runtime folder (the single-instance lock), the debug output and message
// boxes recorded, a fresh window system, event queue and input script. Only
// one harness may exist at a time. Header-only, so that the support library
// stays below the shell.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/display/ScreenEnvironment.h"
#include "platform/image/Image.h"
#include "platform/system/Debug.h"
#include "platform/system/Files.h"
#include "platform/system/System.h"
#include "platform/system/Thread.h"
#include "platform/system/Time.h"
#include "platform/window/InputScript.h"
#include "platform/window/Window.h"
#include "shell/app/Application.h"
#include "shell/app/MainLoop.h"
#include "shell/app/PausableClock.h"
#include "shell/audio/AudioDevice.h"
#include "shell/audio/Channel.h"
#include "shell/display/DisplayDX.h"
#include "shell/files/EncryptedFile.h"
#include "shell/input/Event.h"
#include "shell/input/Keyboard.h"
#include "shell/input/WindowProc.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolderSandbox.h"

namespace testsupport {

// A presented frame: 0xAARRGGBB pixels, row-major (alpha is 0xFF).
struct AppFrame : plat::Image {
  bool Empty() const { return width <= 0 || height <= 0; }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // True when every pixel has this colour (alpha ignored).
  bool IsUniform(uint32_t rgb) const {
    if (Empty()) return false;
    for (uint32_t p : pixels) {
      if ((p & 0xFFFFFFu) != (rgb & 0xFFFFFFu)) return false;
    }
    return true;
  }
  bool SavePng(const std::string& path) const {
    std::vector<uint8_t> bytes;
    return !Empty() && plat::EncodePng(*this, bytes) && plat::WriteFileAtomic(path, bytes.data(), bytes.size());
  }
};

class AppHarness {
 public:
  // The options a windowed 800 x 600 run starts from: the shell's defaults
  // with full screen off.
  static constexpr const char* kWindowedOptions =
      "[main]\nmusicVolume=64\nsoundsVolume=64\nvoiceVolume=64\nfullScreen=false\nhighDetail=true\n"
      "appHeight=600\nappWidth=800\nwideScreenSupport=true\n";

  struct Settings {
    // Written as the plain "options.cfg" in the working folder before the
    // start; empty: no options file at all.
    std::string optionsFile = kWindowedOptions;
    // Virtual milliseconds per pass.
    uint32_t frameMs = 16;
    // The headless desktop (1920 x 1080, 16:9, unless a test says otherwise).
    plat::ScreenEnvironment screen = plat::ScreenEnvironment::Defaults();
  };

  explicit AppHarness(om::Application* app) : AppHarness(app, Settings()) {}
  // The application made by make() once the sandbox stands (working and
  // per-user folders, options file, window system), as om::AppMain makes it
  // after starting the window system.
  AppHarness(const std::function<om::Application*()>& make, Settings settings)
      : AppHarness(static_cast<om::Application*>(nullptr), std::move(settings)) {
    _app = make();
    om::g_app = _app;
  }
  AppHarness(om::Application* app, Settings settings)
      : _settings(std::move(settings)), _chdir(_folder.Path()), _app(app) {
    UseTempAppData();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime) _oldRuntime = runtime;
    ::setenv("XDG_RUNTIME_DIR", _runtime.Path().c_str(), 1);
    _oldSink = plat::SetDebugSink([this](const std::wstring& text) {
      std::lock_guard<std::mutex> guard(_logLock);
      _log += text;
    });
    _oldBox = plat::SetMessageBoxHandler([this](const std::wstring& text, const std::wstring& caption, unsigned) {
      std::lock_guard<std::mutex> guard(_logLock);
      _boxes.push_back(caption + L": " + text);
      return plat::IDOK;
    });
    _oldScrambling = om::EncryptedFile::IsEnabled();
    plat::SetHeadless(true);
    plat::StopWindowSystem();
    plat::SetScreenEnvironment(_settings.screen);
    plat::script::Clear();
    plat::script::ResetWaits();
    plat::VirtualClock::Install();
    om::Event::ClearQueue();
    om::g_wakeCount = 0;
    om::ResetMouseState();
    om::SetModifiers(0);
    if (!_settings.optionsFile.empty()) _folder.Write("options.cfg", _settings.optionsFile);
    // As om::AppMain does before it asks for the application.
    plat::StartWindowSystem();
    om::g_app = _app;
  }

  ~AppHarness() {
    if (_app) {
      if (_started && _initResult == 0) {
        Finish();
      } else {
        delete _app;
        if (om::g_app == _app) om::g_app = nullptr;
        _app = nullptr;
      }
    }
    om::ShutdownInput();
    delete om::g_display;  // clears om::g_display
    om::Channel::Allocate(0);
    plat::ReleaseInstanceLock(om::g_instanceMutex);
    om::SetPausableClock(nullptr);
    plat::StopWindowSystem();
    plat::script::Clear();
    plat::script::ResetWaits();
    plat::VirtualClock::Uninstall();
    plat::ResetScreenEnvironment();
    om::Event::ClearQueue();
    om::g_wakeCount = 0;
    om::ResetMouseState();
    om::SetModifiers(0);
    om::EncryptedFile::SetEnabled(_oldScrambling);
    plat::SetMessageBoxHandler(_oldBox);
    plat::SetDebugSink(_oldSink);
    if (_oldRuntime) {
      ::setenv("XDG_RUNTIME_DIR", _oldRuntime->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
  }

  AppHarness(const AppHarness&) = delete;
  AppHarness& operator=(const AppHarness&) = delete;

  // LoadSettings, Init(0, 0, 0) and, when it succeeded, Startup. Init's result.
  int32_t Start() {
    if (!_started) {
      _started = true;
      _initResult = om::StartApplication(*_app);
    }
    return _initResult;
  }

  // Runs up to n passes of the main loop (starting the application first when
  // needed), fewer when the application set a quit code. Answers the passes run.
  int RunFrames(int n) {
    if (Start() != 0) {
      ADD_FAILURE() << "the application did not start: Init answered " << _initResult;
      return 0;
    }
    int run = 0;
    while (run < n && _app && _app->GetQuitCode() == 0) {
      om::RunMainLoopPass(*_app);
      ++run;
      ++_passes;
      AdvanceTime();
    }
    return run;
  }

  // Passes until the application quits; false when it had not quit after
  // maxFrames passes.
  bool RunUntilQuit(int maxFrames = 1000) {
    RunFrames(maxFrames);
    return _app && _app->GetQuitCode() != 0;
  }

  // The end of the run as the main function makes it: Shutdown,
  // ShowExitMessage, deletion. Answers the process's exit code (0).
  int Finish() {
    if (!_app || !_started || _initResult != 0) {
      ADD_FAILURE() << "nothing to finish";
      return -1;
    }
    om::FinishApplication(_app);
    _app = nullptr;
    return 0;
  }

  // The whole run through om::RunApplication: start-up, the loop until the
  // quit code is set (extra, when given, watches every pass), the end. Answers
  // RunApplication's result (-1: Init failed, the application is not deleted).
  // A run still going after maxFrames passes fails the test and is quit.
  int32_t Run(int64_t maxFrames = 1000, om::FrameObserver* extra = nullptr) {
    Pacer pacer(*this, maxFrames, extra);
    _started = true;
    const int32_t result = om::RunApplication(_app, &pacer);
    _initResult = result == 0 ? 0 : -1;
    if (result == 0) _app = nullptr;  // deleted by the run
    return result;
  }

  // The application (null once it was deleted).
  om::Application* App() const { return _app; }
  template <class T>
  T* AppAs() const {
    return static_cast<T*>(_app);
  }
  om::DisplayDX* Display() const { return dynamic_cast<om::DisplayDX*>(om::GetDisplay()); }
  plat::GfxDevice* Device() const { return Display() ? Display()->GetDevice() : nullptr; }
  // The last frame presented (empty before the first).
  AppFrame Frame() const {
    AppFrame frame;
    if (plat::GfxDevice* device = Device()) device->GetPresentedFrame(frame);
    return frame;
  }
  uint64_t PresentCount() const { return Device() ? Device()->PresentCount() : 0; }
  int Passes() const { return _passes; }

  // The run's working folder.
  const TempDir& Folder() const { return _folder; }
  std::wstring Log() {
    std::lock_guard<std::mutex> guard(_logLock);
    return _log;
  }
  bool Logged(const std::wstring& text) { return Log().find(text) != std::wstring::npos; }
  // How often the text occurs in the debug output.
  int CountLogged(const std::wstring& text) {
    const std::wstring log = Log();
    int count = 0;
    for (size_t at = log.find(text); at != std::wstring::npos; at = log.find(text, at + text.size())) ++count;
    return count;
  }
  std::vector<std::wstring> Boxes() {
    std::lock_guard<std::mutex> guard(_logLock);
    return _boxes;
  }

 private:
  class Pacer : public om::FrameObserver {
   public:
    Pacer(AppHarness& h, int64_t maxFrames, om::FrameObserver* extra) : _h(h), _max(maxFrames), _extra(extra) {}
    void AfterPass(om::Application& app, int64_t pass) override {
      ++_h._passes;
      _h.AdvanceTime();
      if (_extra) _extra->AfterPass(app, pass);
      if (pass == _max && app.GetQuitCode() == 0) {
        ADD_FAILURE() << "the application still ran after " << pass << " passes";
        app.Quit(1);
      }
    }
    void AfterLoop(om::Application& app) override {
      if (_extra) _extra->AfterLoop(app);
    }

   private:
    AppHarness& _h;
    int64_t _max;
    om::FrameObserver* _extra;
  };

  void AdvanceTime() {
    plat::VirtualClock::AdvanceMs(_settings.frameMs);
    if (plat::audio::NullAudioDevice* null = plat::audio::AsNullDevice(om::GetAudioDevice())) {
      if (null->clock() == plat::audio::NullAudioDevice::Clock::Manual) {
        const int frames = static_cast<int>(static_cast<int64_t>(null->getSampleRate()) * _settings.frameMs / 1000);
        null->advance(frames);
        null->flushEvents();
      }
    }
  }

  Settings _settings;
  TempDir _folder;
  TempDir _runtime;
  ScopedChdir _chdir;
  om::Application* _app;
  bool _started = false;
  int32_t _initResult = 0;
  int _passes = 0;
  std::optional<std::string> _oldRuntime;
  plat::DebugSink _oldSink;
  plat::MessageBoxHandler _oldBox;
  bool _oldScrambling = false;
  std::mutex _logLock;
  std::wstring _log;
  std::vector<std::wstring> _boxes;
};

}  // namespace testsupport

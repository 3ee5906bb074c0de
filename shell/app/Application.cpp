/*
 * Carries one program from its settings through start-up to quitting. LoadSettings has to run
 * before Init, because Init takes the window size and screen mode from the options. Activation
 * records reach HandleEvent, which turns lost and regained input focus into Pause and Resume.
 * Those two drive the registered scene clock and the sound channels, then queue a record that
 * tells the layers above. The display pointer is null before Init and after DestroyDisplay, so the
 * methods that forward to it test it first.
 */
#include "shell/app/Application.h"

#include "platform/system/Debug.h"
#include "platform/system/System.h"
#include "platform/window/Window.h"
#include "shell/app/PausableClock.h"
#include "shell/audio/AudioDevice.h"
#include "shell/audio/Channel.h"
#include "shell/display/DisplayDX.h"
#include "shell/input/Event.h"
#include "shell/input/Keyboard.h"
#include "shell/input/WindowProc.h"
#include "shell/util/DebugStream.h"
#include "shell/util/FatalError.h"
#include "shell/util/WindowsVersion.h"
#include "shell/util/StringUtil.h"

namespace om {
namespace {

constexpr int32_t kDefaultWidth = 800;
constexpr int32_t kDefaultHeight = 600;
// Larger than any screen or texture the display can make.
constexpr int32_t kMaxWindowSide = 16384;

// A whole positive number up to kMaxWindowSide; 0 otherwise.
int32_t UsableSide(const std::wstring& value) {
  const std::wstring text = Trim(value);
  // The six-character limit keeps the number at 999999 or less, well inside int32_t, before the
  // range is tested. So "1024" gives 1024, while "20000", "-800" and "800.5" give 0.
  if (text.empty() || text.size() > 6) return 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return 0;
  }
  const int32_t side = StringToInt(text);
  return side > 0 && side <= kMaxWindowSide ? side : 0;
}

}  // namespace

Application* g_app = nullptr;
// Kept outside the application object, so deleting the application does not give the lock up.
plat::InstanceLock g_instanceMutex;

Application* GetApp() { return g_app; }

void GetOptionWindowSize(OptionList& options, int32_t& width, int32_t& height) {
  width = UsableSide(options.GetValue(OptionList::kAppWidth));
  height = UsableSide(options.GetValue(OptionList::kAppHeight));
  // One bad side replaces both, so the shape stays sensible: "1024" with "abc" gives 800 x 600,
  // not 1024 x 600. The debug line is left out when both options are empty, as there was nothing
  // to misread.
  if (width == 0 || height == 0) {
    if (!options.GetValue(OptionList::kAppWidth).empty() || !options.GetValue(OptionList::kAppHeight).empty())
      DebugStream() << "Init() - unusable appWidth/appHeight in the options; using 800 x 600";
    width = kDefaultWidth;
    height = kDefaultHeight;
  }
}

Application::Application() = default;

Application::~Application() = default;

bool Application::IsActive() { return _active; }

// The om:: is needed: without it the name would find this method again and recurse without end.
bool Application::IsMouseInWindow() { return om::IsMouseInWindow(); }

OptionList* Application::GetOptions() { return &_options; }

bool Application::IsPaused() { return _paused; }

PlayerList* Application::GetPlayerList() { return &_playerList; }

int32_t Application::GetQuitCode() { return _quitCode; }

OptionList* Application::GetSecondOptions() { return &_secondOptions; }

// The audio thread only clears a channel's flags when its sound ends. The cue listeners are called
// from here, so they run on the main thread.
void Application::Update() { Channel::CheckSoundEndCues(); }

void Application::Render() {}

// The starting size of the channel table. Channel::GetChannel(-1) adds channels one at a time when
// all are busy, up to kMaxChannels.
int32_t Application::GetSoundChannelCount() { return 32; }

int32_t Application::Init(int32_t /*a*/, int32_t /*b*/, int32_t flags) {
  if ((flags & kInitNoInstanceLock) == 0) {
    g_instanceMutex = plat::CreateInstanceLock(L"OmbrelAppIsLoaded");
    if (g_instanceMutex.lastError != plat::ERROR_SUCCESS_CODE) {
      // Another copy holds it. Whatever box follows, the terminal is told why.
      plat::ReleaseInstanceLock(g_instanceMutex);
      plat::ConsoleLine("Another copy of the program is already running; this one ends.");
      return kInitAlreadyRunning;
    }
  }
  // Checked before sound and display are opened, so a refusal leaves neither of them behind.
  if (!CheckSystem()) return kInitSystemRefused;
  PreInit();

  if (!OpenAudioDevice()) FatalError(L"Failed to Open Audio");
  if (!Channel::Allocate(GetSoundChannelCount()))
    FatalError(L"Could not Allocate all requested sound channels. Some may have initialized");

  int32_t width = 0, height = 0;
  GetOptionWindowSize(_options, width, height);
  const bool fullScreen = StringToBool(_options.GetValue(OptionList::kFullScreen));
  const bool wideScreen = StringToBool(_options.GetValue(OptionList::kWideScreenSupport));

  auto* display = new DisplayDX(&WindowProc);
  // Stored before Create runs, so code reached during creation already finds the display through
  // GetAppDisplay.
  _display = display;
  if (!display->Create(width, height, fullScreen, wideScreen)) FatalError(L"Could not initialize graphic system");

  _profiler.Init();
  InitInput(_display);
  return 0;
}

void Application::LoadSettings() {
  _playerList.SetFileName(L"players.cfg");
  _options.SetFileName(L"options.cfg");
  // The defaults apply only when the load as a whole fails. An option missing from a file that did
  // load gets no default here; for the window size, GetOptionWindowSize makes up for it.
  if (!_options.Load()) {
    // Defaults in memory only: the file is written when the application quits.
    _options.SetValue(OptionList::kMusicVolume, L"64");
    _options.SetValue(OptionList::kSoundsVolume, L"64");
    _options.SetValue(OptionList::kVoiceVolume, L"64");
    _options.SetValue(OptionList::kFullScreen, L"true");
    _options.SetValue(OptionList::kHighDetail, L"true");
    _options.SetValue(OptionList::kAppHeight, L"600");
    _options.SetValue(OptionList::kAppWidth, L"800");
    _options.SetValue(OptionList::kWideScreenSupport, L"true");
  }
}

void Application::ReleaseDeviceResources() { OnBeforeReset(); }

void Application::RestoreDeviceResources() { OnAfterReset(); }

void Application::OnBeforeReset() {
  if (_display) _display->BeforeReset();
}

void Application::OnAfterReset() {
  if (_display) _display->AfterReset();
}

void Application::HandleEvent(Event& event) {
  if (event.GetType() != kEventActive) return;
  if ((event.ActiveState() & kActiveInputFocus) == 0) return;
  // A gain is passed on each time, a loss only while _active is still true, so two losses in a row
  // pause once.
  if (event.Gained()) {
    OnInputFocus();
  } else if (!_active) {
    DebugStream() << "OnInputBlur already called.... ignore";
  } else {
    OnInputBlur();
  }
}

void Application::Shutdown() {}

void Application::OnInputBlur() {
  _active = false;
  Pause(true, false);
  DebugStream() << "OnInputBur";
}

void Application::OnInputFocus() {
  _active = true;
  // _paused does not record who asked for the pause, so regaining focus also ends one that did not
  // come from OnInputBlur.
  if (IsPaused()) Resume(true);
  DebugStream() << "OnInputFocus";
}

void Application::HideCursor() { _cursorShown = false; }

void Application::ShowCursor() { _cursorShown = true; }

void Application::OnMouseMove(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

void Application::Pause(bool pauseSound, bool /*flag*/) {
  _paused = true;
  // The clock is null until the scene registers one. The record is queued last, so whoever handles
  // it finds the clock and the channels already stopped.
  if (PausableClock* clock = GetPausableClock()) clock->PauseTime(true);
  if (pauseSound) Channel::PauseAll();
  EventRecord paused;
  paused.type = kEventPaused;
  Event::PushRecord(paused);
}

void Application::PreInit() {}

void Application::Quit(int32_t code) {
  _options.Save();
  ShutdownInput();
  _quitCode = code;
}

void Application::SetFullScreen(bool on) {
  if (_display) _display->SetFullScreen(on);
}

void Application::SetWindowTitle(const std::wstring& title, int32_t iconId) {
  // Before Init there is no window, and the title and icons are then dropped, not kept for later.
  plat::WindowHandle window = _display ? _display->GetWindow() : nullptr;
  if (!window) return;
  plat::SetWindowText(window, title);
  plat::SetWindowIcon(window, iconId, plat::WICON_SMALL);
  plat::SetWindowIcon(window, iconId, plat::WICON_BIG);
}

void Application::SetProductInfo(const std::wstring& name, const std::wstring& shortName,
                                 const std::wstring& version) {
  _options.SetValue(OptionList::kProductName, name);
  _options.SetValue(OptionList::kProductShortName, shortName);
  _options.SetValue(OptionList::kProductVersion, version);
}

void Application::OpenURL(const std::wstring& url) {
  if (url.empty()) return;
  // The device keeps its resources: nothing would give them back in a window,
  // and the browser opens beside the program anyway.
  // plat::OpenURL refuses (and reports) anything but a plain http or https
  // address; text that cannot be narrowed byte for byte becomes empty here.
  const std::string address = ToNarrow(Trim(url));
  if (address.empty()) {
    DebugStream() << "OpenURL() - no address that could be opened";
    return;
  }
  plat::OpenURL(address);
}

void Application::ShowExitMessage(int32_t code) {
  if (code < 0) FatalError(L"");
}

void Application::DestroyDisplay() {
  if (_display) {
    delete _display;
    // Cleared so that later passes skip drawing and the forwarding methods do nothing; a second
    // call is harmless too.
    _display = nullptr;
  }
}

void Application::Resume(bool resumeSound) {
  _paused = false;
  if (PausableClock* clock = GetPausableClock()) clock->PauseTime(false);
  // Restarts only channels that PauseAll marked, so a sound paused on its own stays paused.
  if (resumeSound) Channel::ResumeAll();
  EventRecord resumed;
  resumed.type = kEventResumed;
  Event::PushRecord(resumed);
}

// An override that answers false makes Init return kInitSystemRefused.
bool Application::CheckSystem() {
  GetWindowsVersion();
  return true;
}

Profiler* Application::GetProfiler() { return &_profiler; }

std::wstring Application::ExitMessageText(int32_t code) {
  switch (code) {
    case 2: return L"Initialization failed.";
    case 3: return L"Only one copy of the game can run.";
    case 7: case 8: case 9: return L"Internal error.";
    default: return L"";  // 4 has an empty text too
  }
}

}  // namespace om

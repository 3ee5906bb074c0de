#pragma once
// The skeleton of every program built on the shell: one object per process
// that owns the option list, the player list, the profiler and the display,
// and the virtual operations through which the main function (om::AppMain,
// shell/app/AppMain.h) drives start-up, the frame loop, focus changes and
// shutdown. The layers above derive from it and override what they need; an
// override of HandleEvent, LoadSettings or Init calls the base.
//
// Everything here runs on the main thread. Other threads must not call
// Update, HandleEvent or Render.
#include <cstdint>
#include <string>

#include "platform/system/Thread.h"
#include "shell/config/OptionList.h"
#include "shell/config/PlayerList.h"
#include "shell/util/Profiler.h"

namespace om {

class Display;
class Event;

class Application {
 public:
  // Quit codes and Init results the shell gives a meaning to.
  static constexpr int32_t kInitAlreadyRunning = 3;
  static constexpr int32_t kInitSystemRefused = 4;
  // Init flag: do not take the single-instance lock.
  static constexpr int32_t kInitNoInstanceLock = 1;

  Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  // Destroys the embedded lists and the profiler; the display is left alone
  // (DestroyDisplay deletes it).
  virtual ~Application();

  virtual bool IsActive();
  // The window procedure's flag: the pointer is inside the main window.
  virtual bool IsMouseInWindow();
  virtual OptionList* GetOptions();
  virtual bool IsPaused();
  virtual PlayerList* GetPlayerList();
  virtual int32_t GetQuitCode();
  // A second option list for the application's own use; the shell neither
  // loads nor saves it.
  virtual OptionList* GetSecondOptions();
  // The frame step. The base fires the end-of-sound cues; an override must
  // still do that once per frame.
  virtual void Update();
  // Draws the frame; called only when the display began one. Empty here.
  virtual void Render();
  virtual int32_t GetSoundChannelCount();
  // The single-instance lock (unless flags has kInitNoInstanceLock), the
  // system check, the audio device and its channels, the display from the
  // options, the profiler and keyboard input. 0 on success, 3 when another
  // copy runs, 4 when the system check refuses. The audio device, the
  // channels and the display are fatal when they fail. a and b are not used.
  virtual int32_t Init(int32_t a, int32_t b, int32_t flags);
  // Names "players.cfg" (not loaded here) and "options.cfg", loads the
  // options and, when nothing could be loaded, sets the defaults in memory.
  virtual void LoadSettings();
  virtual void ReleaseDeviceResources();
  virtual void RestoreDeviceResources();
  // Tell the display that its device is about to be reset / was reset.
  virtual void OnBeforeReset();
  virtual void OnAfterReset();
  // Focus handling of activation records; everything else is ignored here.
  virtual void HandleEvent(Event& event);
  // Called once after the main loop. Empty here.
  virtual void Shutdown();
  virtual void OnInputBlur();
  virtual void OnInputFocus();
  // The shell only stores the flag.
  virtual void HideCursor();
  virtual void ShowCursor();
  // Never called by the shell; the arguments mean what the application says.
  virtual void OnMouseMove(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                           int32_t h);
  // Pauses the scene clock and, with pauseSound, every playing channel, then
  // queues a paused record (type 8). The second argument is not used.
  virtual void Pause(bool pauseSound, bool flag);
  // Called by Init after the system check. Empty here.
  virtual void PreInit();
  // Saves the options, shuts keyboard input down and sets the quit code; a
  // nonzero code ends the main loop after the current pass.
  virtual void Quit(int32_t code);
  virtual void SetFullScreen(bool on);
  // The main window's text and its small and big icon (icon resource iconId).
  virtual void SetWindowTitle(const std::wstring& title, int32_t iconId);
  // Options 10, 11 and 12.
  virtual void SetProductInfo(const std::wstring& name, const std::wstring& shortName,
                              const std::wstring& version);
  // Opens the address, without its surrounding blanks, in the user's browser;
  // only http and https addresses are opened. An empty text does nothing.
  virtual void OpenURL(const std::wstring& url);
  // Called after the main loop with the quit code: a negative code ends the
  // process through the fatal-error box; any other does nothing.
  virtual void ShowExitMessage(int32_t code);
  virtual void DestroyDisplay();
  // Builds whatever the application shows; called once after a successful Init.
  virtual void Startup() = 0;
  // Lets the scene clock run again and, with resumeSound, the channels that
  // Pause stopped; then queues a resumed record (type 9).
  virtual void Resume(bool resumeSound);
  // Every system is accepted.
  virtual bool CheckSystem();
  virtual Profiler* GetProfiler();

  // The display made by Init (null before).
  Display* GetAppDisplay() const { return _display; }
  bool IsCursorShown() const { return _cursorShown; }

  // The exit texts the shell holds by code (empty for codes without one).
  static std::wstring ExitMessageText(int32_t code);

 protected:
  PlayerList _playerList;
  bool _paused = false;
  bool _active = true;
  bool _cursorShown = true;
  OptionList _options;
  Display* _display = nullptr;
  Profiler _profiler;
  int32_t _quitCode = 0;
  OptionList _secondOptions;
};

// The application; set by om::AppMain to what CreateApplication made, cleared
// after it was deleted.
extern Application* g_app;
Application* GetApp();

// The single-instance lock "OmbrelAppIsLoaded" taken by Application::Init.
extern plat::InstanceLock g_instanceMutex;

// The window size the options ask for, as Init reads it: a value that is
// missing, empty, not a whole number, not positive or above 16384 gives
// 800 x 600 (both dimensions).
void GetOptionWindowSize(OptionList& options, int32_t& width, int32_t& height);

}  // namespace om

#pragma once
// SIGINT and SIGTERM end the program as closing its window does: the window
// system turns a signal into a close request for the main window, so the
// application quits through its usual path (options saved). A dedicated
// thread takes the signals (sigwait), so nothing runs in a signal handler.
#include <functional>

namespace plat {

// Blocks SIGINT and SIGTERM in the calling thread and starts the thread that
// waits for them. Call it before any other thread starts: threads inherit the
// mask, so the signals reach only the waiting thread. Later calls do nothing.
// Child processes get the default mask back (see QuitSignalSpawnAttributes).
void CatchQuitSignals();
bool CatchingQuitSignals();

// True once, after the first signal: the window system turns it into a close
// request. A later signal ends the process at once (see SetQuitNowHandler).
bool TakeQuitSignal();
bool QuitSignalPending();

// The window system's wake-up: called on the signal thread after a signal, so
// that a wait for input returns.
void SetQuitSignalWaker(std::function<void()> wake);

// While a modal message box is up, the main loop cannot see a close request.
// A signal then (or a second signal, when the program is still running after
// the first) calls this handler on the signal thread, then ends the process
// with code 0.
// The shell saves the options here.
void SetQuitNowHandler(std::function<void()> handler);

// MessageBox marks the time its box is up.
class ModalBoxScope {
 public:
  ModalBoxScope();
  ~ModalBoxScope();
  ModalBoxScope(const ModalBoxScope&) = delete;
  ModalBoxScope& operator=(const ModalBoxScope&) = delete;
};

// For posix_spawn: attributes that give the child the default signal mask
// (null before CatchQuitSignals). Valid for the rest of the process.
const void* QuitSignalSpawnAttributes();

}  // namespace plat

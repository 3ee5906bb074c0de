/*
 * Turns SIGINT and SIGTERM into an orderly end of the program. A detached thread waits for them:
 * the first signal wakes the window system, which collects it through TakeQuitSignal, while a
 * further one, or one during a modal box, runs the quit handler and exits. Atomics carry the state
 * between threads, and a mutex guards the two handlers.
 */
#include "platform/system/QuitSignals.h"

#include <pthread.h>
#include <signal.h>
#include <spawn.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/system/Debug.h"

namespace plat {
namespace {

std::atomic<bool> g_catching{false};
std::atomic<int> g_received{0};
std::atomic<bool> g_taken{false};  // the window system has turned it into a close request
std::atomic<int> g_boxesUp{0};
std::mutex g_handlerMutex;
std::function<void()> g_waker;
std::function<void()> g_quitNow;
posix_spawnattr_t g_spawnAttributes;

sigset_t QuitSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

// A copy of one of the handlers, taken under the lock.
std::function<void()> Handler(const std::function<void()>& handler) {
  // The copy lets the handler run without the lock, so it may itself set a handler without
  // deadlock.
  std::lock_guard<std::mutex> lock(g_handlerMutex);
  return handler;
}

void QuitNow(int signal) {
  DebugOutput(signal == SIGINT ? L"Signals - SIGINT: saving and ending at once\n"
                               : L"Signals - SIGTERM: saving and ending at once\n");
  if (const std::function<void()> handler = Handler(g_quitNow)) handler();
  ExitProcess(0);
}

void WaitForSignals() {
  const sigset_t set = QuitSet();
  for (;;) {
    int signal = 0;
    if (sigwait(&set, &signal) != 0) continue;
    // A box holds the main thread, or the program is still running after
    // the first request: end now.
    if (g_boxesUp.load() > 0 || g_received.fetch_add(1) > 0) QuitNow(signal);
    DebugOutput(signal == SIGINT ? L"Signals - SIGINT: closing the main window\n"
                                 : L"Signals - SIGTERM: closing the main window\n");
    if (const std::function<void()> wake = Handler(g_waker)) wake();
  }
}

}  // namespace

void CatchQuitSignals() {
  if (g_catching.exchange(true)) return;
  const sigset_t set = QuitSet();
  // Blocked before the thread starts, because sigwait needs the signals blocked and the new thread
  // inherits this mask.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  posix_spawnattr_init(&g_spawnAttributes);
  sigset_t none;
  sigemptyset(&none);
  // A blocked mask survives exec, so without this empty one child programs would not react to
  // SIGTERM.
  posix_spawnattr_setsigmask(&g_spawnAttributes, &none);
  posix_spawnattr_setflags(&g_spawnAttributes, POSIX_SPAWN_SETSIGMASK);
  std::thread(WaitForSignals).detach();
}

bool CatchingQuitSignals() { return g_catching.load(); }

bool TakeQuitSignal() {
  if (g_received.load() == 0) return false;
  // The exchange gives true to one caller only, even if several ask at once.
  return !g_taken.exchange(true);
}

bool QuitSignalPending() { return g_received.load() > 0 && !g_taken.load(); }

void SetQuitSignalWaker(std::function<void()> wake) {
  std::lock_guard<std::mutex> lock(g_handlerMutex);
  g_waker = std::move(wake);
}

void SetQuitNowHandler(std::function<void()> handler) {
  std::lock_guard<std::mutex> lock(g_handlerMutex);
  g_quitNow = std::move(handler);
}

ModalBoxScope::ModalBoxScope() { g_boxesUp.fetch_add(1); }
ModalBoxScope::~ModalBoxScope() { g_boxesUp.fetch_sub(1); }

const void* QuitSignalSpawnAttributes() { return g_catching.load() ? &g_spawnAttributes : nullptr; }

}  // namespace plat

/*
 * Carries debug text, message boxes and process exit. DebugOutput passes each text, under one
 * mutex, to the installed sink or else to the default one, which encodes it as UTF-8 and appends
 * it to a log file opened at first use. Opening that file creates its folder, moves the older logs
 * up and takes a lock that tells other running copies to stay off. The same mutex guards the
 * message box handler and the list of exit flushes, which are copied out and called without it.
 */
#include "platform/system/Debug.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/system/QuitSignals.h"

namespace plat {
namespace {

std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
DebugSink& CurrentSink() {
  static DebugSink sink;
  return sink;
}
MessageBoxHandler& CurrentBoxHandler() {
  static MessageBoxHandler handler;
  return handler;
}
std::vector<std::function<void()>>& Flushes() {
  static std::vector<std::function<void()>> flushes;
  return flushes;
}

// Creates the folder and its missing parents (mode 0700). Not through the file
// helpers: they report to the debug output, which would come back here.
bool MakeFolders(const std::string& path) {
  // Starts at 1 to skip the root slash. For "/a/b" it makes "/a", then finds no further slash,
  // takes the whole path and stops.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // EEXIST is also what mkdir answers when a plain file has the name, so the end result is checked
  // to be a folder.
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// This run's log, opened at the first output (null when there is no folder
// for it).
FILE* LogFile() {
  // Runs once: a failed opening is remembered too, and the log stays null for the rest of the run.
  static FILE* file = []() -> FILE* {
    const std::string folder = DebugLogFolder();
    if (folder.empty() || !MakeFolders(folder)) return nullptr;
    return OpenRunLog(folder);
  }();
  return file;
}

// Whether the log file's last character is a line feed (under the sink's lock).
bool g_logAtLineStart = true;

bool EchoToStderr() {
  static const bool echo = [] {
    const char* value = std::getenv("THORNWALL_DEBUG");
    return value && std::string(value) == "1";
  }();
  return echo;
}

// Expects the caller to hold the sink mutex, which also guards g_logAtLineStart.
void DefaultSink(const std::wstring& text) {
  const std::string utf8 = ToUtf8(text);
  if (EchoToStderr()) std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  if (FILE* log = LogFile()) {
    // An empty text has no last character for the line check below to read.
    if (utf8.empty()) return;
    // Each message on a line of its own: one that came without a line feed
    // gets it before the next message.
    if (!g_logAtLineStart) std::fputc('\n', log);
    std::fwrite(utf8.data(), 1, utf8.size(), log);
    // Flushed after each message, so the log is complete up to the last one if the process dies.
    std::fflush(log);
    g_logAtLineStart = utf8.back() == '\n';
  }
}

}  // namespace

std::string DebugLogFolder() {
  std::string base;
  const char* xdg = std::getenv("XDG_STATE_HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    // A relative path would depend on the working directory, so it counts as not set.
    if (!home || home[0] != '/') return {};
    base = std::string(home) + "/.local/state";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/Thornwall";
}

std::string DebugLogName(int age) {
  return age <= 0 ? "debug.log" : "debug." + std::to_string(age) + ".log";
}

std::string RotateDebugLogs(const std::string& folder) {
  const std::string prefix = folder + "/";
  // The order matters: with 5 logs kept, debug.4.log goes first, then 3 becomes 4, 2 becomes 3,
  // and so on down to debug.log, so no rename overwrites a log still to be moved. Failures are
  // ignored, since early runs lack some of the files.
  std::remove((prefix + DebugLogName(kDebugLogsKept - 1)).c_str());
  for (int age = kDebugLogsKept - 2; age >= 0; --age)
    std::rename((prefix + DebugLogName(age)).c_str(), (prefix + DebugLogName(age + 1)).c_str());
  return prefix + DebugLogName(0);
}

FILE* OpenRunLog(const std::string& folder) {
  // The folder's own lock keeps two runs that start together apart.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Waits for another run that is busy here. The lock goes when the descriptor is closed, which
  // happens only after the new log has its own lock.
  if (folderFd >= 0) ::flock(folderFd, LOCK_EX);
  const std::string current = folder + "/" + DebugLogName(0);
  bool heldElsewhere = false;
  const int existing = ::open(current.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (existing >= 0) {
    // A probe that does not wait: a running copy holds its log exclusively, so even a shared lock
    // is refused. Any other failure counts as not held.
    heldElsewhere = ::flock(existing, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(existing);
  }
  const std::string path = heldElsewhere ? folder + "/" + kOtherRunLogName : RotateDebugLogs(folder);
  // Not inherited by the programs we start, which would hold the lock on.
  FILE* file = std::fopen(path.c_str(), "wbe");
  if (file && !heldElsewhere) ::flock(::fileno(file), LOCK_EX | LOCK_NB);
  if (folderFd >= 0) ::close(folderFd);
  return file;
}

std::string ToUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // wchar_t may have 32 bits; only the low 16 are the unit.
    uint32_t c = static_cast<uint32_t>(text[i]) & 0xFFFF;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
      uint32_t low = static_cast<uint32_t>(text[i + 1]) & 0xFFFF;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
        // written below as the four bytes F0 9F 98 80.
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      } else {
        c = 0xFFFD;
      }
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The sink runs with the mutex held, and the mutex is not recursive, so a sink must not call
// DebugOutput or SetDebugSink.
void DebugOutput(const std::wstring& text) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  if (CurrentSink()) {
    CurrentSink()(text);
  } else {
    DefaultSink(text);
  }
}

DebugSink SetDebugSink(DebugSink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  DebugSink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

LibraryStderrToLog::LibraryStderrToLog() {
  if (EchoToStderr()) return;
  std::lock_guard<std::mutex> lock(SinkMutex());
  FILE* log = LogFile();
  // A duplicate is taken so that closing target below leaves the log's own descriptor open.
  const int target = log ? ::dup(::fileno(log)) : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (target < 0) return;
  // Text already buffered belongs to the old stderr and must leave before descriptor 2 is
  // switched.
  std::fflush(stderr);
  _saved = ::dup(2);
  if (_saved >= 0) ::dup2(target, 2);
  ::close(target);
}

LibraryStderrToLog::~LibraryStderrToLog() {
  // Still -1 when nothing was redirected, so there is nothing to put back.
  if (_saved < 0) return;
  std::lock_guard<std::mutex> lock(SinkMutex());
  std::fflush(stderr);
  ::dup2(_saved, 2);
  ::close(_saved);
}

void ConsoleLine(const std::string& text) {
  const std::string line = text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

int MessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags) {
  MessageBoxHandler handler;
  {
    // The handler is copied and the lock released before the call: a box can stay up for long, and
    // debug output must go on meanwhile.
    std::lock_guard<std::mutex> lock(SinkMutex());
    handler = CurrentBoxHandler();
  }
  const ModalBoxScope boxUp;
  if (handler) return handler(text, caption, flags);
  const std::string line = "[" + ToUtf8(caption) + "] " + ToUtf8(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  // The low four bits choose the buttons, the icon lies above them: MB_YESNO | MB_ICONERROR is
  // 0x14, and masked it is 4 again.
  return (flags & 0xF) == MB_YESNO ? IDYES : IDOK;
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  MessageBoxHandler previous = std::move(CurrentBoxHandler());
  CurrentBoxHandler() = std::move(handler);
  return previous;
}

void AtExitFlush(std::function<void()> flush) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  Flushes().push_back(std::move(flush));
}

void ExitProcess(int code) {
  std::vector<std::function<void()>> flushes;
  {
    std::lock_guard<std::mutex> lock(SinkMutex());
    // Run from a copy without the lock, in the order registered, so a flush may itself call
    // DebugOutput.
    flushes = Flushes();
  }
  for (auto& flush : flushes) flush();
  std::fflush(stdout);
  std::fflush(stderr);
  if (FILE* log = LogFile()) std::fflush(log);
  // _exit does not flush stdio buffers, which is why the streams are flushed by hand first.
  _exit(code);
}

}  // namespace plat

#pragma once
// Debug output, message boxes and process exit of the stand-in layer.
#include <cstdio>
#include <functional>
#include <string>

namespace plat {

// Sends one piece of text to the debug output (no line feed is added).
// Thread-safe: every call reaches the sink whole. The default sink writes the
// text as UTF-8 to this run's log file in the per-user state folder (see
// DebugLogFolder), and to stderr as well only when THORNWALL_DEBUG=1 is set:
// as on the system's own platform, the debug output is unseen unless asked for.
// In the log file every message starts on a line of its own (a message that
// came without a line feed gets one before the next); stderr and the sinks
// receive the text as it is.
void DebugOutput(const std::wstring& text);

// The folder of the debug logs: $XDG_STATE_HOME/Thornwall, else
// ~/.local/state/Thornwall; empty when neither can be found.
std::string DebugLogFolder();
// The log files in a folder: "debug.log" for this run, "debug.1.log" for the
// one before and so on up to kDebugLogsKept - 1.
constexpr int kDebugLogsKept = 5;
std::string DebugLogName(int age);
// Makes room for a new run's log in the folder: each kept log moves one age
// up, the oldest is removed. Answers the path of the new log ("debug.log").
std::string RotateDebugLogs(const std::string& folder);
// Opens a run's log in the folder for writing (null when it cannot): the kept
// logs move one age up and "debug.log" is made anew, held (an flock) for as
// long as it stays open. While another process holds "debug.log" (a copy of
// the program that still runs), the logs stay as they are and the run writes
// kOtherRunLogName instead.
constexpr const char* kOtherRunLogName = "debug.other.log";
FILE* OpenRunLog(const std::string& folder);

using DebugSink = std::function<void(const std::wstring&)>;
// Replaces the sink (tests capture the output); an empty function restores the
// default sink. Returns the previous sink (empty for the default one).
DebugSink SetDebugSink(DebugSink sink);

// While one lives, what libraries write to stderr themselves (the sound
// libraries' complaints about a missing card) goes to the debug log instead
// (nowhere when there is none); with THORNWALL_DEBUG=1 it stays on stderr.
class LibraryStderrToLog {
 public:
  LibraryStderrToLog();
  ~LibraryStderrToLog();
  LibraryStderrToLog(const LibraryStderrToLog&) = delete;
  LibraryStderrToLog& operator=(const LibraryStderrToLog&) = delete;

 private:
  int _saved = -1;
};

// One line for the user on the terminal (stderr), whatever the debug output
// does; a line feed is added.
void ConsoleLine(const std::string& text);

// Message box flags and results, shaped after the system's.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a message box and answers the button pressed. Without a handler (no
// window backend, headless) the text goes to stderr and the answer is IDOK, or
// IDYES for a yes/no box.
int MessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags);

using MessageBoxHandler =
    std::function<int(const std::wstring& text, const std::wstring& caption, unsigned flags)>;
// The window backend installs a real box; tests install a recorder. Returns the
// previous handler.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Runs at process exit, before the process ends (flushes of our own sinks).
void AtExitFlush(std::function<void()> flush);

// Flushes our sinks and ends the process at once with the given code, without
// running static destructors or waiting for other threads.
[[noreturn]] void ExitProcess(int code);

// Encodes UTF-16 units (held one per wchar_t) as UTF-8; lone surrogates become U+FFFD.
std::string ToUtf8(const std::wstring& text);

}  // namespace plat

#include "platform/system/Debug.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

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

FILE* LogFile() {
  static FILE* file = [] {
    const char* name = std::getenv("THORNWALL_DEBUG_LOG");
    return (name && *name) ? std::fopen(name, "ab") : nullptr;
  }();
  return file;
}

void DefaultSink(const std::wstring& text) {
  const std::string utf8 = ToUtf8(text);
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  if (FILE* log = LogFile()) {
    std::fwrite(utf8.data(), 1, utf8.size(), log);
    std::fflush(log);
  }
}

}  // namespace

std::string ToUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = static_cast<uint32_t>(text[i]) & 0xFFFF;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
      uint32_t low = static_cast<uint32_t>(text[i + 1]) & 0xFFFF;
      if (low >= 0xDC00 && low <= 0xDFFF) {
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

int MessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags) {
  MessageBoxHandler handler;
  {
    std::lock_guard<std::mutex> lock(SinkMutex());
    handler = CurrentBoxHandler();
  }
  if (handler) return handler(text, caption, flags);
  const std::string line = "[" + ToUtf8(caption) + "] " + ToUtf8(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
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
    flushes = Flushes();
  }
  for (auto& flush : flushes) flush();
  std::fflush(stdout);
  std::fflush(stderr);
  if (FILE* log = LogFile()) std::fflush(log);
  _exit(code);
}

}  // namespace plat

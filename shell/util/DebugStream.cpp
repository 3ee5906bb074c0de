#include "shell/util/DebugStream.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <locale>

#include "platform/system/Debug.h"
#include "platform/system/Random.h"
#include "platform/system/Time.h"
#include "shell/util/StringUtil.h"

namespace om {

DebugStream::DebugStream() { _stream.imbue(std::locale::classic()); }

DebugStream::~DebugStream() {
  if (!_stream.str().empty()) {
    _stream << L'\n';
    Flush();
  }
}

DebugStream& DebugStream::operator<<(const void* pointer) {
  // The platform's pointer width; small values are still padded to 8 digits.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%08" PRIxPTR, reinterpret_cast<uintptr_t>(pointer));
  _stream << ToWide(buffer);
  return *this;
}

DebugStream& DebugStream::operator<<(const std::wstring& text) {
  _stream << text;
  return *this;
}

DebugStream& DebugStream::operator<<(const wchar_t* text) {
  if (text != nullptr) _stream << text;
  return *this;
}

DebugStream& DebugStream::operator<<(const std::string& text) {
  _stream << ToWide(text);
  return *this;
}

DebugStream& DebugStream::operator<<(const Rect& rect) {
  _stream << rect.x << L',' << rect.y << L',' << rect.width << L',' << rect.height;
  return *this;
}

DebugStream& DebugStream::operator<<(const Point& point) {
  _stream << point.x << L',' << point.y;
  return *this;
}

DebugStream& DebugStream::operator<<(int value) {
  _stream << value;
  return *this;
}

DebugStream& DebugStream::operator<<(double value) {
  _stream << value;
  return *this;
}

DebugStream& DebugStream::operator<<(float value) { return *this << static_cast<double>(value); }

DebugStream& DebugStream::FlushAndReset(int /*ignored*/) {
  Flush();
  _stream.clear();
  return *this;
}

DebugStream& DebugStream::operator<<(const char* text) {
  if (text != nullptr) _stream << ToWide(text);
  return *this;
}

void DebugStream::Flush() {
  std::wstring text = _stream.str();
  if (text.empty()) return;
  plat::DebugOutput(text);
  _stream.str(std::wstring());
}

DebugStream& DebugStream::operator<<(unsigned int value) {
  _stream << value;
  return *this;
}

DebugStream& DebugStream::operator<<(long value) {
  _stream << value;
  return *this;
}

DebugStream& DebugStream::operator<<(unsigned long value) {
  _stream << value;
  return *this;
}

DebugStream& DebugStream::operator<<(long long value) {
  _stream << value;
  return *this;
}

DebugStream& DebugStream::operator<<(unsigned long long value) {
  _stream << value;
  return *this;
}

DebugStream& DebugStream::operator<<(bool value) { return *this << (value ? 1 : 0); }

DebugStream& DebugStream::operator<<(wchar_t ch) {
  _stream << ch;
  return *this;
}

DebugStream& DebugStream::operator<<(char ch) {
  _stream << static_cast<wchar_t>(static_cast<unsigned char>(ch));
  return *this;
}

DebugStream& DebugStream::operator<<(std::nullptr_t) {
  return *this << static_cast<const void*>(nullptr);
}

std::wstring DebugStream::Text() const { return _stream.str(); }

void DebugOut(const std::wstring& text) { plat::DebugOutput(text); }

void FatalError(const std::wstring& text) {
  plat::DebugOutput(text);
  plat::MessageBox(text, L"Fatal Error", plat::MB_OK | plat::MB_ICONERROR);
  plat::ExitProcess(-1);
}

int ErrorBox(const std::wstring& text) {
  plat::DebugOutput(text);
  return plat::MessageBox(text, L"Fatal Error", plat::MB_OK | plat::MB_ICONERROR);
}

void SleepMs(uint32_t milliseconds) { plat::Sleep(milliseconds); }

namespace {
std::atomic<int32_t> g_mouseX{0};
std::atomic<int32_t> g_mouseY{0};
}  // namespace

Point GetMousePosition() { return Point(g_mouseX.load(), g_mouseY.load()); }

void SetMousePosition(const Point& position) {
  g_mouseX.store(position.x);
  g_mouseY.store(position.y);
}

int32_t RandomInt(int32_t a, int32_t b) {
  const int32_t lo = std::min(a, b);
  const int32_t hi = std::max(a, b);
  const double r = plat::Rand();  // 0 .. 32767
  const double range = static_cast<double>(hi) - static_cast<double>(lo) + 1.0;
  const auto offset = static_cast<int64_t>(r * range / 32768.0);
  return static_cast<int32_t>(lo + offset);
}

int32_t ClassifyWindowsVersion(const plat::VersionInfo& info, std::wstring* name) {
  struct Entry {
    int32_t code;
    const wchar_t* name;
  };
  static const Entry kNames[] = {
      {0, L"Version Undefined"},
      {1, L"Microsoft Win32s"},
      {2, L"Microsoft Windows 95"},
      {3, L"Microsoft Windows 95 OSR2"},
      {4, L"Microsoft Windows 98"},
      {5, L"Microsoft Windows 98 SE"},
      {6, L"Microsoft Windows Millennium Edition"},
      {7, L"Microsoft Windows NT"},
      {8, L"Microsoft Windows 2000"},
      {9, L"Microsoft Windows XP"},
      {10, L"Microsoft Windows Server 2003"},
      {11, L"Microsoft Windows Vista"},
  };
  const wchar_t csd = info.servicePack.size() > 1 ? info.servicePack[1] : L'\0';
  int32_t code = 0;
  switch (info.platformId) {
    case 0:  // Win32s
      code = 1;
      break;
    case 1:  // Windows 9x
      if (info.major == 4 && info.minor == 0)
        code = (csd == L'B' || csd == L'C') ? 3 : 2;
      else if (info.major == 4 && info.minor == 10)
        code = (csd == L'A') ? 5 : 4;
      else if (info.major == 4 && info.minor == 90)
        code = 6;
      break;
    case 2:  // NT
      if (info.major < 5)
        code = 7;
      else if (info.major == 5 && info.minor == 0)
        code = 8;
      else if (info.major == 5 && info.minor == 1)
        code = 9;
      else if (info.major == 5 && info.minor == 2)
        code = 10;
      else if (info.major == 6 && info.minor == 0)
        code = 11;
      break;
    default:
      break;
  }
  if (name != nullptr) *name = kNames[code].name;
  return code;
}

int32_t GetWindowsVersion() {
  plat::VersionInfo info;
  if (!plat::GetVersionInfo(info)) return 0;
  return ClassifyWindowsVersion(info, nullptr);
}

std::wstring GetWindowsVersionName() {
  plat::VersionInfo info;
  if (!plat::GetVersionInfo(info)) return L"Version Undefined";
  std::wstring name;
  ClassifyWindowsVersion(info, &name);
  return name;
}

}  // namespace om

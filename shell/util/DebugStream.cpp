/*
 * Formats values of many types into one line of wide text and hands it to the platform's debug
 * output. The insertion operators append to one shared string stream and return the object, so
 * calls chain. Text leaves only through Flush, which the destructor calls after adding a line
 * feed, so a temporary sends its line at the end of the full expression.
 */
#include "shell/util/DebugStream.h"

#include <cinttypes>
#include <cstdio>
#include <locale>

#include "platform/system/Debug.h"
#include "shell/util/StringUtil.h"

namespace om {

// The classic locale keeps numbers free of digit grouping whatever the global locale is: 1234567
// stays 1234567.
DebugStream::DebugStream() { _stream.imbue(std::locale::classic()); }

DebugStream::~DebugStream() {
  // Without this check a stream that got no text, or was already flushed, would send a bare line
  // feed.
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
  // Flush only empties the text; after a failed insertion the stream would drop later ones until
  // its error bits are cleared.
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
  // Going through unsigned char avoids sign extension where char is signed: byte 0xE9 becomes
  // character 0xE9.
  _stream << static_cast<wchar_t>(static_cast<unsigned char>(ch));
  return *this;
}

DebugStream& DebugStream::operator<<(std::nullptr_t) {
  // The cast selects the pointer overload, which prints 0x00000000.
  return *this << static_cast<const void*>(nullptr);
}

std::wstring DebugStream::Text() const { return _stream.str(); }

void DebugOut(const std::wstring& text) { plat::DebugOutput(text); }

}  // namespace om

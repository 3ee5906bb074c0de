#pragma once
// The debug stream. A DebugStream collects one line
// of wide text and sends it to the debug output (plat::DebugOutput) when it is
// destroyed, with a line feed:
//   om::DebugStream() << "SoundPlayer::PlayIndex() - Index " << index;
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "shell/util/Geometry.h"

namespace om {

class DebugStream {
 public:
  DebugStream();
  DebugStream(const DebugStream&) = delete;
  DebugStream& operator=(const DebugStream&) = delete;

  // When text is pending: appends a line feed and flushes.
  virtual ~DebugStream();
  // "0x" and the address in lowercase hexadecimal, at least eight digits.
  virtual DebugStream& operator<<(const void* pointer);
  virtual DebugStream& operator<<(const std::wstring& text);
  virtual DebugStream& operator<<(const wchar_t* text);  // null inserts nothing
  virtual DebugStream& operator<<(const std::string& text);  // widened byte-wise
  virtual DebugStream& operator<<(const Rect& rect);    // "x,y,width,height"
  virtual DebugStream& operator<<(const Point& point);  // "x,y"
  virtual DebugStream& operator<<(int value);
  // Six significant digits, the shorter of fixed and scientific.
  virtual DebugStream& operator<<(double value);
  virtual DebugStream& operator<<(float value);
  // Flushes the pending text and clears the stream's error state; the argument
  // is ignored.
  virtual DebugStream& FlushAndReset(int ignored = 0);
  virtual DebugStream& operator<<(const char* text);  // widened byte-wise
  // Sends the pending text as it stands (no line feed) and empties it.
  virtual void Flush();

  // Further integer and character kinds, so that every such value has one match.
  DebugStream& operator<<(unsigned int value);
  DebugStream& operator<<(long value);
  DebugStream& operator<<(unsigned long value);
  DebugStream& operator<<(long long value);
  DebugStream& operator<<(unsigned long long value);
  DebugStream& operator<<(bool value);      // 1 or 0
  DebugStream& operator<<(wchar_t ch);      // the character itself
  DebugStream& operator<<(char ch);         // the byte as a character
  DebugStream& operator<<(std::nullptr_t);  // as a null pointer

  // The text pending so far.
  std::wstring Text() const;

 private:
  std::wostringstream _stream;
};

// Sends the text to the debug output as it stands (no line feed).
void DebugOut(const std::wstring& text);

}  // namespace om

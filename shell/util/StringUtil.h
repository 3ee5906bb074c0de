#pragma once
// Conversions between wide text and numbers, booleans, colours, points and
// rectangles, and between wide and narrow text. Narrow text is converted byte
// for byte (byte value = character value), never decoded as UTF-8. Numbers are
// read and written in the "C" locale.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/util/Geometry.h"

namespace om {

// A new wide character array (delete[] it) holding each byte of narrow as the
// character of the same value, plus the terminator. Null for a null narrow.
wchar_t* NewWideString(const char* narrow);
// Each byte becomes the character of the same value (0 to 255).
std::wstring ToWide(const std::string& narrow);
// Each character below 256 becomes the byte of that value; a text holding any
// character of 256 or more gives the empty string.
std::string ToNarrow(const std::wstring& wide);

std::wstring BoolToString(bool value);         // "true" or "false"
std::wstring IntToString(int32_t value);       // decimal, "-" for negatives
std::wstring ColorToString(const Color& color);  // "r,g,b" (alpha not written)

// The readers below first turn every "," into a blank, then read blank-separated
// decimal numbers as a stream does: leading blanks skipped, a sign allowed,
// reading stops at the first character that cannot continue the number, and
// once one read fails the later ones fail too. A value not read keeps its
// default.
// The leading number of the text ("12abc" gives 12, "1.5e" gives 1.5); 0 when
// there is none. A value beyond the type's range holds at its limit.
int32_t StringToInt(const std::wstring& text);
double StringToFloat(const std::wstring& text);
Point StringToPoint(const std::wstring& text);     // x, y (default 0)
Rect StringToRect(const std::wstring& text);       // x, y, width, height (default 0)
// r, g, b (default 0) and a (default 255), each kept as its low eight bits.
Color StringToColor(const std::wstring& text);
// True when the text starts with a digit and its leading decimal number is not
// 0; otherwise true exactly when the whole text is "yes" or "true" in any case.
// Blanks are not skipped.
bool StringToBool(const std::wstring& text);

// Appends each maximal run of characters not in delimiters, in order; with
// keepDelimiters the delimiter runs that lie between two such runs are appended
// in their places too. Leading and trailing delimiter runs are never appended.
void Tokenize(const std::wstring& text, std::vector<std::wstring>& out,
              const std::wstring& delimiters, bool keepDelimiters = false);

// The text without leading and trailing blanks, tabs and line feeds (carriage
// returns stay).
std::wstring Trim(const std::wstring& text);

}  // namespace om

/*
 * Turns the leading part of a text into a number. Both integer overloads share one template, and
 * the floating-point reading goes through a fixed "C" locale, so a decimal point is read alike
 * whatever the process locale.
 */
#include "scene/core/TextNumbers.h"

#include <locale.h>
#include <stdlib.h>

namespace scenetext {
namespace {

bool IsSpace(uint32_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

template <typename Char>
int32_t ReadInt(const Char* p) {
  while (IsSpace(static_cast<uint32_t>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  int64_t value = 0;
  // The negative limit is one larger, 2147483648, and is worked out in 64 bits because negating
  // INT32_MIN would overflow 32.
  const int64_t limit = negative ? -int64_t(INT32_MIN) : int64_t(INT32_MAX);
  while (*p >= '0' && *p <= '9') {
    // The value is within the limit before each step, so ten times it plus a digit fits 64 bits.
    value = value * 10 + (*p - '0');
    if (value > limit) {
      value = limit;
      break;
    }
    ++p;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

locale_t CLocale() {
  // Created on the first call and kept for the life of the process.
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

int32_t LeadingInt(const std::wstring& text) { return ReadInt(text.c_str()); }

int32_t LeadingInt(const char* text) { return text ? ReadInt(text) : 0; }

bool LeadingDouble(const char* text, double& value) {
  value = 0.0;
  if (!text) return false;
  char* end = nullptr;
  const double read = strtod_l(text, &end, CLocale());
  if (end == text) return false;
  value = read;
  return true;
}

}  // namespace scenetext

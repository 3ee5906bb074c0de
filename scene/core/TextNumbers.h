#pragma once
// The number readings of XML and resource-list text: a decimal integer read as
// the C runtime's atoi reads it (leading white space, an optional sign, digits
// up to the first other character, 0 when there is none), but saturating at the
// int32 range instead of overflowing; and a floating-point number read as
// strtod reads it in the "C" locale, whatever the process locale is.
#include <cstdint>
#include <string>

namespace scenetext {

int32_t LeadingInt(const std::wstring& text);
int32_t LeadingInt(const char* text);  // null reads as 0

// Reads a number at the start of the text (after white space). False, with
// value 0, when there is none.
bool LeadingDouble(const char* text, double& value);

}  // namespace scenetext

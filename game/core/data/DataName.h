#pragma once
// Names of data files that come from other data files (a level file's XML
// name, a template's picture): they must stay inside the game's folder. A safe
// name is relative, holds no "..", no colon (a drive letter, or the split of a
// "file:section" reference), no NUL and no control character.
#include <string>

bool IsSafeDataName(const std::wstring& name);

// Text from a data file for a debug message: one byte per character,
// characters above 255 and control characters as '?'.
std::string MessageText(const std::wstring& text);

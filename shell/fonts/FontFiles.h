#pragma once
// The two files of a texture-page font, relative to the working directory:
// fonts/<name>.dds, the page, and fonts/<name>.map, the glyph table.
#include <string>

#include "shell/fonts/FontPageBuilder.h"
#include "shell/fonts/GlyphMap.h"

namespace om {

// A font name becomes part of two file names: names holding "/", "\", ".."
// or characters above 255 are refused, so that no font reaches outside the
// fonts folder. The empty name is allowed (fonts/.dds).
bool IsSafeFontName(const std::wstring& name);

std::wstring FontPagePath(const std::wstring& name);  // fonts/<name>.dds
std::wstring FontMapPath(const std::wstring& name);   // fonts/<name>.map

// Both files exist (as om::File finds them) and the map opens for reading and
// holds exactly 4480 bytes.
bool FontFilesPresent(const std::wstring& name);

// Writes the page as a one-level A8R8G8B8 DDS and then the map, each
// atomically (a failed write leaves the old file whole). A scrambled copy of an
// older page (fonts/<name>.ddse) is removed, so that the loader takes the new
// page. False, with a line in the debug stream, when a file cannot be written;
// the map is not written when the page could not be.
bool WriteFontFiles(const std::wstring& name, const FontPage& page);

// Reads fonts/<name>.map; false (table unchanged) when it cannot be read or is
// not exactly 4480 bytes.
bool ReadFontMap(const std::wstring& name, GlyphTable& table);

}  // namespace om

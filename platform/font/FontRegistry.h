#pragma once
// The process's font faces: TrueType files added by the program, looked up by
// face name as a font is created. Safe to use from any thread.
#include <string>

namespace plat {

// One face as a font sees it.
struct FontFaceFile {
  std::string path;      // the file as it was added
  std::wstring family;   // name id 1 of the file
  std::wstring fullName; // name id 4 (the family when the file has none)
  bool bold = false;     // the face itself is bold (no emboldening needed)
  bool italic = false;   // the face itself is italic or oblique
};

// Adds a TrueType file to the process's faces under its family and full names
// (from the file's naming table). Answers the number of faces added: 1, or 0
// when the file cannot be read, has no family name or is no font FreeType
// reads. Adding the same file again counts one more reference to it.
int AddFontResource(const std::string& path);

// Undoes one AddFontResource of the file; false when it was not added.
bool RemoveFontResource(const std::string& path);

// Finds the face for a font of the given name, weight and slant. Names are
// compared without regard to ASCII case. A full name that says more than the
// family ("DejaVu Sans Bold") picks that very file; otherwise, among the files
// of the family (or whose full name is the name), the one whose boldness
// (weight 600 and more) and slant match best wins, the one added first among
// equals. A name no added file carries falls back to the system's default
// sans-serif face, as the system substitutes faces; false only when there is
// none.
bool FindFontFace(const std::wstring& face, int weight, bool italic, FontFaceFile& out);

}  // namespace plat

/*
 * Builds an om::Font from a declaration or from direct arguments and keeps it in the base's data
 * pointer, which this class owns. Load only translates the declaration's texts and leaves the work
 * to Build.
 */
#include "scene/resources/ResFont.h"

#include "scene/core/TextNumbers.h"
#include "scene/resources/ResourceManager.h"
#include "shell/fonts/Font.h"
#include "shell/fonts/FontDesc.h"
#include "shell/util/StringUtil.h"

ResFont::ResFont() = default;

ResFont::~ResFont() {
  delete GetFont();
  SetData(nullptr);
}

bool ResFont::IsA(int32_t classId) const {
  return classId == classid::kResFont || Base::IsA(classId);
}

bool ResFont::Load(om::Display* display, const ResID& declaration) {
  // The id has to be set before Build, which uses it as the font's name.
  SetId(declaration.id);
  SetPerm(om::StringToBool(declaration.perm));
  return Build(display, declaration.params[0], scenetext::LeadingInt(declaration.params[1]),
               om::StringToBool(declaration.params[2]), om::StringToBool(declaration.params[3]),
               om::StringToBool(declaration.params[4]));
}

bool ResFont::Build(om::Display* display, const std::wstring& fontFile, int32_t size, bool bold,
                    bool italic, bool underline) {
  _fontFile = fontFile;
  _size = size;
  om::FontDesc desc;
  desc.name = GetId();
  desc.ttfFile = fontFile;
  desc.bold = bold;
  desc.italic = italic;
  desc.underline = underline;
  desc.size = size;
  om::Font* font = new om::Font(desc);
  if (!font->Load(display) || !font->IsLoaded()) {
    delete font;
    return false;
  }
  // The former font is deleted only after the new one has loaded, so a failed rebuild leaves it in
  // place.
  delete GetFont();
  SetData(font);
  return true;
}

/*
 * Fills a key-to-text map from the children of an XML root and answers lookups from it.
 */
#include "game/core/data/TextTable.h"

#include "scene/resources/XmlData.h"
#include "shell/util/DebugStream.h"

TextTable* g_pTextTable = nullptr;

TextTable::TextTable(const std::wstring& file) { Load(file); }

bool TextTable::Load(const std::wstring& file) {
  if (_loaded) return true;
  // Set before the file is opened, so a failed read is not tried again.
  _loaded = true;
  XmlMutableData xml;
  if (!xml.Open(file)) {
    om::DebugStream() << L"TextTable::Load() - could not read " << file << L": every text is empty";
    return false;
  }
  if (!xml.GoToFirstChild()) return true;
  do {
    std::wstring text;
    // An entry without the attribute is still stored, so HasText finds its key.
    xml.GetString(L"text", text, L"");
    SetText(xml.GetElementName(), text);
  } while (xml.GoToNextSibling());
  return true;
}

void TextTable::SetText(const std::wstring& key, const std::wstring& text) { _texts[key] = text; }

std::wstring TextTable::GetText(const std::wstring& key) const {
  const auto found = _texts.find(key);
  return found == _texts.end() ? std::wstring() : found->second;
}

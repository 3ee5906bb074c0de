#pragma once
// Every text the game's own screens show (tool tips, HUD and panel labels,
// results, the lab, tutorials, level information, subtitles), looked up by
// key. The table is read once from xml\text.XML when it is made (the process
// makes one, in CreateApplication) and read-only afterwards.
//
// The file: a root element whose child elements are the entries, in any order
// and number. An entry's tag is its key (compared exactly, so case counts);
// its attribute "text" is the text (missing or empty: an empty text). Child
// elements and other attributes are not read. A key written twice takes the
// later text. A missing file gives an empty table, and every lookup an empty
// text.
//
// The table is read before the string defines exist, so a "#" value in the
// file finds no define and reads as an empty text; the content check reports
// such values.
//
// Threads: filled before any other thread exists; the main thread and the
// loading thread then only read it (a lookup that misses does not add an
// entry), so no lock is needed.
#include <map>
#include <string>

class TextTable {
 public:
  static constexpr const wchar_t* kFile = L"xml\\text.XML";

  // An empty table, then Load of the file.
  explicit TextTable(const std::wstring& file = kFile);

  // Reads the file into the table once; later calls do nothing. False when
  // the file could not be read (the table is then empty, and stays so).
  bool Load(const std::wstring& file = kFile);
  bool IsLoaded() const { return _loaded; }

  void SetText(const std::wstring& key, const std::wstring& text);
  // The key's text; empty for a key that is not in the table.
  std::wstring GetText(const std::wstring& key) const;
  bool HasText(const std::wstring& key) const { return _texts.count(key) != 0; }
  size_t Count() const { return _texts.size(); }

 private:
  std::map<std::wstring, std::wstring> _texts;
  bool _loaded = false;
};

// The process's text table; null before CreateApplication makes it.
extern TextTable* g_pTextTable;

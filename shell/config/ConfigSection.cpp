/*
 * Reads one section of a key=value text file into an ordered list of entries, answers lookups from
 * that list and writes it back in place of the old section. Load fills the entries; the getters
 * and setters work on them in memory, and Save reads the file afresh, swaps in Serialize's text
 * and hands the whole to WriteFileData. Names and keys arrive as wide text but are compared and
 * stored as bytes, so a key that changes length in ToNarrow is not found or is refused. Save uses
 * the section name given to Load, so Load comes first even for a file yet to be created.
 */
#include "shell/config/ConfigSection.h"

#include "platform/system/Files.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"

namespace om {
namespace {

// The file's lines: split at every CR and LF, empty pieces dropped, each one
// trimmed of blanks, tabs and line feeds (a line of blanks stays as "").
std::vector<std::string> SplitLines(const std::string& data) {
  std::vector<std::string> lines;
  size_t start = 0;
  // With "a=1\r\nb=2" the pieces end at 3, 4 and 8: the one between CR and LF has length 0 and is
  // dropped, and the last needs no line end. Taking data.size() as the end makes start 9, which
  // ends the loop.
  while (start <= data.size()) {
    size_t end = data.find_first_of("\r\n", start);
    if (end == std::string::npos) end = data.size();
    if (end > start) lines.push_back(ToNarrow(Trim(ToWide(data.substr(start, end - start)))));
    start = end + 1;
  }
  return lines;
}

bool IsHeader(const std::string& line) {
  return !line.empty() && line[0] == '[' && line.find(']') != std::string::npos;
}

// Only for lines that IsHeader accepts, since it counts on a "]" being there. "[main] x" has it at
// 5, so the name is the 4 characters from 1, "main".
std::string HeaderName(const std::string& line) { return line.substr(1, line.find(']') - 1); }

std::string TrimmedNarrow(const std::string& text) { return ToNarrow(Trim(ToWide(text))); }

// A key that reads back as the same key=value line (see SetValue).
bool IsUsableKey(const std::string& key) {
  if (key.empty() || key.find_first_of("\r\n=") != std::string::npos) return false;
  // Tested on the trimmed text because SplitLines trims every line: "  #x=1" would come back as a
  // comment.
  const std::string trimmed = TrimmedNarrow(key);
  return !trimmed.empty() && trimmed[0] != '[' && trimmed[0] != '#' && trimmed[0] != ';';
}

// Values keep to their line: CR and LF characters are removed.
std::string OneLine(const std::wstring& value) {
  std::string narrow = ToNarrow(value);
  std::string result;
  result.reserve(narrow.size());
  for (char c : narrow) {
    if (c != '\r' && c != '\n') result += c;
  }
  return result;
}

}  // namespace

ConfigSection::ConfigSection(const std::wstring& fileName) : EncryptedFile(fileName), _fileName(fileName) {}

ConfigSection::~ConfigSection() = default;

bool ConfigSection::ReadFileData(std::string& data) const {
  int32_t size = 0;
  std::unique_ptr<uint8_t[]> bytes = LoadCopies(_fileName, size, false, IsEnabled());
  if (!bytes) return false;
  // The length goes along with the pointer, so a zero byte in the file does not cut the text
  // short.
  data.assign(reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(size));
  return true;
}

bool ConfigSection::WriteFileData(const std::string& data) const {
  const int32_t size = static_cast<int32_t>(data.size());
  if (IsEnabled()) return SaveFile(data.data(), ScrambledName(_fileName), size);
  const std::string narrow = ToNarrow(_fileName);
  const bool ok = !narrow.empty() && plat::WriteFileAtomic(narrow, data.data(), data.size());
  if (!ok) DebugStream() << "ConfigSection::Save() - cannot write " << _fileName;
  return ok;
}

bool ConfigSection::Load(const std::wstring& sectionName) {
  // Kept before anything can fail, so that Save has its section name when the file or the section
  // does not exist yet.
  _sectionName = sectionName;
  std::string data;
  if (!ReadFileData(data)) return false;
  const std::string wanted = ToNarrow(sectionName);
  const std::vector<std::string> lines = SplitLines(data);
  size_t i = 0;
  while (i < lines.size() && !(IsHeader(lines[i]) && HeaderName(lines[i]) == wanted)) ++i;
  if (i == lines.size()) return false;
  // Any line that begins with "[" ends the section, even one without "]"; Save ends the section it
  // replaces by the same rule.
  for (++i; i < lines.size() && (lines[i].empty() || lines[i][0] != '['); ++i) {
    const std::string& line = lines[i];
    Entry entry;
    if (!line.empty() && (line[0] == '#' || line[0] == ';')) {
      entry.kind = kComment;
      entry.line = line;
    } else if (const size_t eq = line.find('='); eq != std::string::npos) {
      entry.kind = kKeyValue;
      // Split at the first "=" with the blanks kept: "a = b=c" gives the key "a " and the value "
      // b=c".
      entry.key = line.substr(0, eq);
      entry.value = line.substr(eq + 1);
    } else {
      continue;
    }
    _entries.push_back(std::move(entry));
  }
  return !_entries.empty();
}

std::string ConfigSection::Serialize() const {
  std::string out = "[" + ToNarrow(_sectionName) + "]\n";
  for (const Entry& entry : _entries) {
    if (entry.kind == kKeyValue) {
      out += entry.key + "=" + entry.value + "\n";
    } else {
      out += entry.line + "\n";
    }
  }
  return out;
}

bool ConfigSection::Save() {
  const std::string name = ToNarrow(_sectionName);
  // A name that narrows to another length, or holds a line break or "]", would not read back as
  // the same header: "a]b" would be found as "a".
  if (name.size() != _sectionName.size() || name.find_first_of("\r\n]") != std::string::npos) {
    DebugStream() << "ConfigSection::Save() - unusable section name " << _sectionName;
    return false;
  }
  std::string data;
  // The result is not needed: a failed read leaves data empty, and the new file then holds just
  // this section.
  ReadFileData(data);
  std::string out;
  bool replaced = false;
  bool inSection = false;
  for (const std::string& line : SplitLines(data)) {
    if (line.empty()) continue;
    if (line[0] == '[') {
      const bool wasInSection = inSection;
      inSection = false;
      if (!IsHeader(line)) {
        // A broken header is dropped, except where it ends this section: the
        // lines after it are not the section's and must not join it.
        if (wasInSection) out += line + "\n";
        continue;
      }
      // Just the first section of that name is replaced, as Load reads just the first; a later one
      // passes through with its lines.
      if (!replaced && HeaderName(line) == name) {
        out += Serialize();
        replaced = inSection = true;
        continue;
      }
    } else if (inSection) {
      continue;  // the section's old lines
    }
    out += line + "\n";
  }
  if (!replaced) out += Serialize();
  return WriteFileData(out);
}

std::wstring ConfigSection::GetString(const std::wstring& key, const std::wstring& defaultValue) const {
  const Entry* entry = FindEntry(key);
  return entry ? ToWide(entry->value) : defaultValue;
}

// The default stands in for a missing key only. An empty value still goes to StringToInt, unlike
// in OptionList::GetInt, which answers its fallback.
int32_t ConfigSection::GetInt(const std::wstring& key, int32_t defaultValue) const {
  const Entry* entry = FindEntry(key);
  return entry ? StringToInt(ToWide(entry->value)) : defaultValue;
}

Point ConfigSection::GetPoint(const std::wstring& key, const Point& defaultValue) const {
  const Entry* entry = FindEntry(key);
  return entry ? StringToPoint(ToWide(entry->value)) : defaultValue;
}

// The pointer leads into _entries, so an entry added by SetValue or Load can leave it dangling.
const ConfigSection::Entry* ConfigSection::FindEntry(const std::wstring& key) const {
  const std::string narrow = ToNarrow(key);
  if (narrow.size() != key.size()) return nullptr;  // not representable as bytes
  for (const Entry& entry : _entries) {
    if (entry.kind == kKeyValue && entry.key == narrow) return &entry;
  }
  return nullptr;
}

ConfigSection::Entry* ConfigSection::FindMutableEntry(const std::string& key) {
  for (Entry& entry : _entries) {
    if (entry.kind == kKeyValue && entry.key == key) return &entry;
  }
  return nullptr;
}

// The exact key is tried first: with "a " standing before "a", Set changes "a", the entry
// GetString reads, while SetValue compares trimmed keys and would change "a ".
bool ConfigSection::Set(const std::wstring& key, const std::wstring& value) {
  const std::string narrow = ToNarrow(key);
  if (narrow.size() == key.size()) {
    if (Entry* entry = FindMutableEntry(narrow)) {
      entry->value = OneLine(value);
      return true;
    }
  }
  return SetValue(key, value);
}

bool ConfigSection::SetValue(const std::wstring& key, const std::wstring& value) {
  const std::string narrow = ToNarrow(key);
  // A usable key has a character that is neither blank nor tab, so the find_first_not_of further
  // down finds one.
  if (narrow.size() != key.size() || !IsUsableKey(narrow)) return false;
  const std::string trimmed = TrimmedNarrow(narrow);
  size_t lastKey = _entries.size();
  for (size_t i = 0; i < _entries.size(); ++i) {
    Entry& entry = _entries[i];
    if (entry.kind != kKeyValue) continue;
    if (TrimmedNarrow(entry.key) == trimmed) {
      entry.value = OneLine(value);
      return true;
    }
    lastKey = i;
  }
  Entry entry;
  entry.kind = kKeyValue;
  // Leading blanks would be trimmed off when the file is read back.
  entry.key = narrow.substr(narrow.find_first_not_of(" \t"));
  entry.value = OneLine(value);
  // lastKey still at _entries.size() means that no key=value entry was seen. With comment, key,
  // comment it is 1, so the new entry goes in at 2, ahead of the closing comment.
  const size_t at = lastKey == _entries.size() ? _entries.size() : lastKey + 1;
  _entries.insert(_entries.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
  return true;
}

int32_t ConfigSection::CountKeys() const {
  int32_t count = 0;
  for (const Entry& entry : _entries) count += entry.kind == kKeyValue ? 1 : 0;
  return count;
}

}  // namespace om

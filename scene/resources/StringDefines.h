#pragma once
// String defines: texts that XML values name as "#" + id. Resource lists fill
// the resource manager's string table with their "string" entries
// (<string id="..." value="..."/>); lookups are linear and the first definition
// read wins, nothing is ever replaced.
#include <string>

#include "scene/core/FastVector.h"

// One entry of the string table.
struct ResString {
  ResString() = default;
  ResString(const std::wstring& defineId, const std::wstring& defineValue)
      : id(defineId), value(defineValue) {}

  std::wstring id;
  std::wstring value;
};

namespace stringdefines {

// The first entry with that id, or null.
const ResString* Find(const FastVector<ResString*>& table, const std::wstring& id);

// True for a text that names a define (it starts with "#").
inline bool IsDefine(const std::wstring& text) { return !text.empty() && text[0] == L'#'; }

}  // namespace stringdefines

/*
 * Scans a string table from the front, skipping null entries, and returns the first entry whose id
 * matches exactly.
 */
#include "scene/resources/StringDefines.h"

namespace stringdefines {

const ResString* Find(const FastVector<ResString*>& table, const std::wstring& id) {
  for (int32_t i = 0; i < table.count; ++i) {
    const ResString* entry = table.data[i];
    if (entry && entry->id == id) return entry;
  }
  return nullptr;
}

}  // namespace stringdefines

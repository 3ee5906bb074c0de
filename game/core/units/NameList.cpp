/*
 * Loads creature names grouped by category and hands them out at random. Each entry carries a used
 * flag that PickName sets and ReleaseName or ResetUsed clears, so free names go first.
 */
#include "game/core/units/NameList.h"

#include <memory>
#include <vector>

#include "platform/system/Random.h"
#include "platform/system/Time.h"
#include "scene/resources/XmlData.h"
#include "shell/util/DebugStream.h"

namespace {
// Shared by all lists in the process: a second NameList built after the first stays empty unless
// ForgetLoad is called before it.
bool g_loaded = false;
}

NameList::NameList() {
  plat::SRand(plat::GetTickCount());
  Load();
}

void NameList::ForgetLoad() { g_loaded = false; }

void NameList::Load() {
  if (g_loaded) return;
  g_loaded = true;
  XmlData document;
  if (!document.Load(kFile, L"") || document.HasParseError()) {
    om::DebugStream() << kFile << L": missing or not well-formed; no creature names";
    return;
  }
  Read(document);
}

void NameList::Read(XmlData& document) {
  std::unique_ptr<XmlData> category(document.CreateFromChild(L""));
  while (category) {
    const std::wstring tag = category->GetElementName();
    std::unique_ptr<XmlData> entry(category->CreateFromChild(L""));
    while (entry) {
      std::wstring name;
      entry->GetTextString(L"", name, L"");
      if (!name.empty()) {
        if (_entries.Count() >= kMaxNames) {
          om::DebugStream() << kFile << L": " << tag << L" skipped: more than " << kMaxNames << L" names";
          // Ends the whole reading, later categories included; the names already added stay.
          return;
        }
        _entries.Add(NameEntry{tag, name, false});
      }
      entry.reset(category->CreateFromNextChild());
    }
    category.reset(document.CreateFromNextChild());
  }
}

// Counts the candidates first, then walks them again down to the drawn one. With 5 names of which
// 2 are used, the draw is 0 to 2 and counts free entries only; with all 5 used it is 0 to 4 over
// all of them.
std::wstring NameList::PickName(const std::wstring& category) {
  int32_t all = 0;
  int32_t free = 0;
  for (const NameEntry& e : _entries) {
    if (e.category != category) continue;
    ++all;
    if (!e.used) ++free;
  }
  // Also keeps the divisor of the draw below above zero.
  if (all == 0) return kDefaultName;
  const bool fromFree = free > 0;
  int32_t pick = plat::Rand() % (fromFree ? free : all);
  for (NameEntry& e : _entries) {
    if (e.category != category || (fromFree && e.used)) continue;
    if (pick-- == 0) {
      e.used = true;
      return e.name;
    }
  }
  return kDefaultName;
}

void NameList::ReleaseName(const std::wstring& category, const std::wstring& name) {
  for (NameEntry& e : _entries) {
    if (e.used && e.category == category && e.name == name) {
      e.used = false;
      return;
    }
  }
}

void NameList::ResetUsed() {
  for (NameEntry& e : _entries) e.used = false;
}

// The loaded flag stays up, so a later Load does not fill the list again.
void NameList::Clear() { _entries = GrowArray<NameEntry>(); }

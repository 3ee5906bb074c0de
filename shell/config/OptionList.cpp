/*
 * Turns fixed ids into key names and passes reads, changes and saves on to a ConfigSection, which
 * exists once Load has run with a file name.
 */
#include "shell/config/OptionList.h"

#include "shell/util/StringUtil.h"

namespace om {
namespace {

// The position is the id: entry 7 is the key of kAppHeight, so the order must follow
// OptionList::Id.
const wchar_t* const kKeyNames[OptionList::kCount] = {
    L"musicVolume",   L"soundsVolume",     L"voiceVolume",    L"fullScreen",        L"highDetail",
    L"scretchScreen", L"profanityFilter",  L"appHeight",      L"appWidth",          L"distributorName",
    L"productName",   L"productShortName", L"productVersion", L"wideScreenSupport",
};

bool IsValidId(int32_t id) { return id >= 0 && id < OptionList::kCount; }

}  // namespace

OptionList::OptionList() {
  for (int32_t i = 0; i < kCount; ++i) _keys[i] = kKeyNames[i];
}

OptionList::~OptionList() = default;

std::wstring OptionList::KeyName(int32_t id) { return IsValidId(id) ? kKeyNames[id] : L""; }

std::wstring OptionList::GetFileName() { return _fileName; }

std::wstring OptionList::GetValue(int32_t id) {
  if (!IsValidId(id) || !_section) return L"";
  return _section->GetString(_keys[id], L"");
}

bool OptionList::Load() {
  if (_fileName.empty()) return false;
  // A new section each time, because ConfigSection::Load appends to its entries; unsaved changes
  // go with the old one.
  _section = std::make_unique<ConfigSection>(_fileName);
  // CountKeys is needed too, as a section of comments alone also loads with true.
  return _section->Load(L"main") && _section->CountKeys() > 0;
}

bool OptionList::Save() { return _section && _section->Save(); }

void OptionList::SetFileName(const std::wstring& name) { _fileName = name; }

void OptionList::SetValue(int32_t id, const std::wstring& text) {
  if (IsValidId(id) && _section) _section->Set(_keys[id], text);
}

int32_t OptionList::GetInt(int32_t id, int32_t fallback) {
  const std::wstring value = GetValue(id);
  return value.empty() ? fallback : StringToInt(value);
}

}  // namespace om

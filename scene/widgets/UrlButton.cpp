/*
 * Opens a web address on a click and can fill itself from a config section. LoadHostLink and
 * LoadDistLink find their section and pass it to LoadFromConfig, which sets picture, address and
 * place; LoadDistLink then takes the address away again.
 */
#include "scene/widgets/UrlButton.h"

#include "platform/system/System.h"
#include "scene/resources/ResAnim.h"
#include "scene/resources/ResourceManager.h"
#include "scene/sound/SoundPlayer.h"
#include "shell/app/Application.h"
#include "shell/config/ConfigSection.h"
#include "shell/util/DebugStream.h"

namespace {

constexpr const wchar_t* kVendorFile = L"CFG/vendor.cfg";
constexpr const wchar_t* kMenuFile = L"CFG/menu.cfg";

}  // namespace

UrlButton::UrlButton() = default;

UrlButton::~UrlButton() = default;

bool UrlButton::IsA(int32_t classId) const { return classId == classid::kUrlButton || Button::IsA(classId); }

bool UrlButton::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (Button::ParseAttribute(name, value)) return true;
  if (name != L"url") return false;
  SetUrl(value);
  return true;
}

bool UrlButton::IsWebAddress(const std::wstring& text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (wchar_t c : text) {
    // Must come before the cast, which keeps only the low byte: 0x168 would turn into 0x68, "h",
    // and the text tested would not be the text opened. wchar_t is signed on some platforms, hence
    // the test below 0.
    if (c < 0 || c > 0xFF) return false;
    narrow += static_cast<char>(c);
  }
  return plat::IsSafeURL(narrow);
}

void UrlButton::OnClick(int32_t /*button*/) {
  if (!_clickSound.empty() && !_url.empty() && g_pSoundPlayer) g_pSoundPlayer->PlayId(_clickSound, L"", 1);
  if (om::g_app) om::g_app->OpenURL(_url);
}

void UrlButton::OnDoubleClick(int32_t button) { OnClick(button); }

bool UrlButton::LoadHostLink() {
  om::ConfigSection section(kVendorFile);
  if (!section.Load(L"hostlink")) return false;
  return LoadFromConfig(section);
}

bool UrlButton::LoadDistLink() {
  om::ConfigSection section(kVendorFile);
  if (!section.Load(L"distlink")) return false;
  const bool loaded = LoadFromConfig(section);
  // Has to follow LoadFromConfig, which takes the section's url and enables the button when there
  // is one.
  SetUrl(std::wstring());
  SetEnabled(false);
  return loaded;
}

bool UrlButton::LoadFromConfig(om::ConfigSection& section) {
  const std::wstring image = section.GetString(L"img", std::wstring());
  if (image.empty()) return false;
  _image = image;
  std::wstring url = section.GetString(L"url", std::wstring());
  if (!url.empty() && !IsWebAddress(url)) {
    om::DebugStream() << L"UrlButton: " << section.GetSectionName()
                      << L" names no http or https address; the button opens nothing";
    url.clear();
  }
  SetUrl(url);
  SetPosition(section.GetPoint(L"pos", om::Point(0, 0)));
  SetPriority(section.GetInt(L"pri", 0));
  ResAnim* anim = g_pResourceManager ? g_pResourceManager->RegisterImage(_image, L"", 4, 1, _image) : nullptr;
  SetAnimRes(anim, -1, -1);
  // Reads the address after the check above, so a refused one disables the button just as a
  // missing one does.
  SetEnabled(!_url.empty());
  const std::wstring relpos = section.GetString(L"relpos", std::wstring());
  om::ConfigSection menu(kMenuFile);
  // Once the menu section is found it decides the place: a key it lacks gives (-1, -1), not pos.
  if (menu.Load(section.GetSectionName())) SetPosition(menu.GetPoint(relpos, om::Point(-1, -1)));
  return true;
}

#include "scene/resources/ResSound.h"

#include "scene/core/TextNumbers.h"
#include "scene/resources/ResourceManager.h"
#include "shell/audio/Sound.h"
#include "shell/files/File.h"
#include "shell/util/DebugStream.h"
#include "shell/util/Random.h"
#include "shell/util/StringUtil.h"

namespace {

// Unique picks draw again while they hit a remembered member; after this many
// draws the first free member is taken, so that even an unlucky random
// sequence ends.
constexpr int kMaxDraws = 1000;

bool FileOpens(const std::wstring& name) {
  om::File file(name);
  const bool opened = file.Open("rb");
  file.Close();
  return opened;
}

}  // namespace

ResSound::ResSound() = default;

ResSound::~ResSound() {
  for (om::Sound* sound : _sounds)
    if (sound) sound->Release();
  _sounds = FastVector<om::Sound*>(10);
  _used = FastVector<int>(10);
}

void ResSound::Keep(const std::wstring& name) {
  auto* sound = new om::Sound(name, false);
  if (_sounds.Add(sound))
    sound->AddRef();
  else
    delete sound;  // never counted
}

bool ResSound::IsA(int32_t classId) const {
  return classId == classid::kResSound || Base::IsA(classId);
}

int32_t ResSound::GetCount() const { return _count; }

int32_t ResSound::GetLastIndex() const { return _lastIndex; }

std::wstring ResSound::GetFile() const { return _file; }

std::wstring ResSound::NumberedName(const std::wstring& file, int32_t n) {
  const size_t dot = file.rfind(L'.');
  if (dot == std::wstring::npos) return file;
  return file.substr(0, dot) + std::to_wstring(n) + file.substr(dot);
}

bool ResSound::Load(const ResID& declaration) {
  _count = scenetext::LeadingInt(declaration.params[0]);
  _file = declaration.file;
  _keep = om::StringToBool(declaration.params[1]);
  if (_keep && _count == 1) {
    Keep(_file);
  } else if (_keep && _count > 1) {
    for (int32_t n = 1; n <= _count; ++n) {
      const std::wstring name = NumberedName(_file, n);
      if (!FileOpens(name)) {
        om::DebugStream() << L"!!! Sound file path doesn't exist: " << name;
        return false;
      }
      Keep(name);
    }
  }
  SetId(declaration.id);
  SetPerm(om::StringToBool(declaration.perm));
  return true;
}

int32_t ResSound::PickIndex(bool unique) {
  // Emptied once it holds as many entries as the group has members (also when
  // it has grown past that): a list shorter than the group leaves a member free.
  if (_used.count >= _count) _used = FastVector<int>(10);
  int32_t index = om::RandomInt(1, _count);
  if (!unique) return index;
  for (int draws = 1; _used.Contains(index); ++draws) {
    if (draws >= kMaxDraws) {
      for (int32_t member = 1; member <= _count; ++member)
        if (!_used.Contains(member)) return member;
      break;
    }
    index = om::RandomInt(1, _count);
  }
  return index;
}

om::Sound* ResSound::GetSound(int32_t index) {
  if (index < 0 || index >= _sounds.count) return nullptr;
  return _sounds.data[index];
}

void ResSound::RememberIndex(int32_t index) {
  _lastIndex = index;
  _used.Add(index);
}

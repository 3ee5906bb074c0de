// The front of the sound player: requests for a sound resource by its id, a
// plain sound or one member of a numbered group, and the script commands
// "Play" and "PlayRandom". Each operation loads the resource, builds one
// request and hands it to Play, which decides by the queue mode when it plays.
#include "scene/resources/ResSound.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "scene/sound/SoundPlayer.h"
#include "shell/util/DebugStream.h"

ResSound* SoundPlayer::LoadResource(const std::wstring& id) {
  if (!g_pResourceManager) {
    om::DebugStream() << L"SoundPlayer - no resource manager to load " << id;
    return nullptr;
  }
  // The manager writes its own line for an id it cannot load.
  ResSound* resource = g_pResourceManager->LoadSound(id, 1, false);
  if (resource && resource->GetCount() < 1) {
    om::DebugStream() << L"SoundPlayer - sound group " << id << L" has no sounds to play";
    return nullptr;
  }
  return resource;
}

ResSound* SoundPlayer::GroupFor(const std::wstring& id, const wchar_t* operation,
                               const std::wstring& cueTarget, int32_t loops) {
  ResSound* resource = LoadResource(id);
  if (!resource || resource->GetCount() != 1) return resource;
  om::DebugStream() << L"Warning: Calling " << operation << L" on non-group sound: " << id;
  PlayId(id, cueTarget, loops);
  return nullptr;
}

void SoundPlayer::PlayMember(ResSound* resource, const std::wstring& id, int32_t member,
                             const wchar_t* operation, const std::wstring& cueTarget,
                             int32_t loops) {
  auto* request = new SoundData();
  request->resID = id;
  request->cueTarget = cueTarget;
  request->sound = resource->GetSound(member - 1);
  request->loops = loops;
  request->queueMode = _queueMode;
  request->timeoutPerLoop = _cueTimeout;
  // A resource that keeps no sounds: the request opens the member's file.
  std::wstring fileName;
  if (!request->sound) {
    fileName = !operation && resource->GetCount() <= 1
                   ? resource->GetFile()
                   : ResSound::NumberedName(resource->GetFile(), member);
  }
  if (operation && Tracing()) {
    om::DebugStream() << L"SoundPlayer::" << operation << L"() - resID = " << id
                      << L" SoundData =" << static_cast<const void*>(request);
  }
  resource->RememberIndex(member);
  Play(request, fileName);
}

void SoundPlayer::PlayId(std::wstring id, const std::wstring& cueTarget, int32_t loops) {
  Guard guard(_lock);
  if (ResSound* resource = LoadResource(id)) PlayMember(resource, id, 1, nullptr, cueTarget, loops);
}

void SoundPlayer::PlayFirst(std::wstring id, const std::wstring& cueTarget, int32_t loops) {
  Guard guard(_lock);
  if (ResSound* resource = GroupFor(id, L"PlayFirst", cueTarget, loops))
    PlayMember(resource, id, 1, L"PlayFirst", cueTarget, loops);
}

void SoundPlayer::PlayNext(std::wstring id, const std::wstring& cueTarget, int32_t loops) {
  Guard guard(_lock);
  ResSound* resource = GroupFor(id, L"PlayNext", cueTarget, loops);
  if (!resource) return;
  if (resource->GetLastIndex() == -1) {
    PlayFirst(id, cueTarget, loops);
    return;
  }
  // The remembered number is that of the member played last, which is also
  // the 0-based index of the one after it; past the last member it wraps.
  if (resource->GetCount() <= resource->GetLastIndex()) resource->RememberIndex(0);
  const int32_t n = resource->GetLastIndex() < 0 ? 0 : resource->GetLastIndex();
  PlayMember(resource, id, n + 1, L"PlayNext", cueTarget, loops);
}

void SoundPlayer::PlayIndex(std::wstring id, int32_t number, const std::wstring& cueTarget,
                            int32_t loops) {
  Guard guard(_lock);
  ResSound* resource = GroupFor(id, L"PlayIndex", cueTarget, loops);
  if (!resource) return;
  if (number < 1 || number > resource->GetCount()) {
    om::DebugStream() << L"SoundPlayer::PlayIndex() - Index " << number << L" out of range for "
                      << id;
    return;
  }
  PlayMember(resource, id, number, L"PlayIndex", cueTarget, loops);
}

void SoundPlayer::PlayRandom(std::wstring id, const std::wstring& cueTarget, int32_t loops) {
  Guard guard(_lock);
  if (ResSound* resource = GroupFor(id, L"PlayRandom", cueTarget, loops))
    PlayMember(resource, id, resource->PickIndex(false), L"PlayRandom", cueTarget, loops);
}

void SoundPlayer::PlayRandomUnique(std::wstring id, const std::wstring& cueTarget,
                                   int32_t loops) {
  Guard guard(_lock);
  if (ResSound* resource = GroupFor(id, L"PlayRandomUnique", cueTarget, loops))
    PlayMember(resource, id, resource->PickIndex(true), L"PlayRandomUnique", cueTarget, loops);
}

bool SoundPlayer::HandleCommand(const std::wstring& name, XmlData* element) {
  Guard guard(_lock);
  if (name == L"Play") {
    std::wstring id, cue;
    int32_t loops = 1;
    if (element) {
      element->GetString(L"id", id, L"");
      element->GetString(L"cue", cue, L"");
      element->GetInt(L"loops", loops, 1);
    }
    if (!id.empty()) PlayId(id, cue, loops);
    return true;
  }
  if (name == L"PlayRandom") {
    std::wstring id;
    if (element) element->GetString(L"id", id, L"");
    if (!id.empty()) PlayRandom(id, std::wstring(), 1);
    return true;
  }
  return Item::HandleCommand(name, element);
}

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

void SoundPlayer::PlayMember(ResSound* resource, const std::wstring& id, int32_t member,
                             bool byId, const std::wstring& cueTarget, int32_t loops,
                             const wchar_t* trace) {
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
    fileName = byId && resource->GetCount() <= 1 ? resource->GetFile()
                                                 : ResSound::NumberedName(resource->GetFile(), member);
  }
  if (trace && Tracing())
    om::DebugStream() << trace << id << L" SoundData =" << static_cast<const void*>(request);
  resource->RememberIndex(member);
  Play(request, fileName);
}

void SoundPlayer::PlayId(std::wstring id, const std::wstring& cueTarget, int32_t loops) {
  Guard guard(_lock);
  ResSound* resource = LoadResource(id);
  if (!resource) return;
  PlayMember(resource, id, 1, true, cueTarget, loops, nullptr);
}

void SoundPlayer::PlayFirst(std::wstring id, const std::wstring& cueTarget, int32_t loops) {
  Guard guard(_lock);
  ResSound* resource = LoadResource(id);
  if (!resource) return;
  if (resource->GetCount() == 1) {
    om::DebugStream() << L"Warning: Calling PlayFirst on non-group sound: " << id;
    PlayId(id, cueTarget, loops);
    return;
  }
  PlayMember(resource, id, 1, false, cueTarget, loops, L"SoundPlayer::PlayFirst() - resID = ");
}

void SoundPlayer::PlayNext(std::wstring id, const std::wstring& cueTarget, int32_t loops) {
  Guard guard(_lock);
  ResSound* resource = LoadResource(id);
  if (!resource) return;
  if (resource->GetCount() == 1) {
    om::DebugStream() << L"Warning: Calling PlayNext on non-group sound: " << id;
    PlayId(id, cueTarget, loops);
    return;
  }
  if (resource->GetLastIndex() == -1) {
    PlayFirst(id, cueTarget, loops);
    return;
  }
  // The remembered number is that of the member played last, which is also
  // the 0-based index of the one after it; past the last member it wraps.
  if (resource->GetCount() <= resource->GetLastIndex()) resource->RememberIndex(0);
  const int32_t n = resource->GetLastIndex() < 0 ? 0 : resource->GetLastIndex();
  PlayMember(resource, id, n + 1, false, cueTarget, loops, L"SoundPlayer::PlayNext() - resID = ");
}

void SoundPlayer::PlayIndex(std::wstring id, int32_t number, const std::wstring& cueTarget,
                            int32_t loops) {
  Guard guard(_lock);
  ResSound* resource = LoadResource(id);
  if (!resource) return;
  if (resource->GetCount() == 1) {
    om::DebugStream() << L"Warning: Calling PlayIndex on non-group sound: " << id;
    PlayId(id, cueTarget, loops);
    return;
  }
  if (number < 1 || number > resource->GetCount()) {
    om::DebugStream() << L"SoundPlayer::PlayIndex() - Index " << number << L" out of range for "
                      << id;
    return;
  }
  PlayMember(resource, id, number, false, cueTarget, loops,
             L"SoundPlayer::PlayIndex() - resID = ");
}

void SoundPlayer::PlayRandom(std::wstring id, const std::wstring& cueTarget, int32_t loops) {
  Guard guard(_lock);
  ResSound* resource = LoadResource(id);
  if (!resource) return;
  if (resource->GetCount() == 1) {
    om::DebugStream() << L"Warning: Calling PlayRandom on non-group sound: " << id;
    PlayId(id, cueTarget, loops);
    return;
  }
  PlayMember(resource, id, resource->PickIndex(false), false, cueTarget, loops,
             L"SoundPlayer::PlayRandom() - resID = ");
}

void SoundPlayer::PlayRandomUnique(std::wstring id, const std::wstring& cueTarget,
                                   int32_t loops) {
  Guard guard(_lock);
  ResSound* resource = LoadResource(id);
  if (!resource) return;
  if (resource->GetCount() == 1) {
    om::DebugStream() << L"Warning: Calling PlayRandomUnique on non-group sound: " << id;
    PlayId(id, cueTarget, loops);
    return;
  }
  PlayMember(resource, id, resource->PickIndex(true), false, cueTarget, loops,
             L"SoundPlayer::PlayRandomUnique() - resID = ");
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

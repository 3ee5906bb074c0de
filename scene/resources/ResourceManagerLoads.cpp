// Loading resources of the three file kinds by id: the declaration is looked up
// under the lock, the files are read and decoded without it, and the new
// resource is appended under it again.
#include <cwchar>

#include "scene/resources/RegistryLock.h"
#include "scene/resources/ResAnim.h"
#include "scene/resources/ResFont.h"
#include "scene/resources/ResSound.h"
#include "scene/resources/ResourceManager.h"
#include "shell/display/Display.h"
#include "shell/util/DebugStream.h"

ResSound* ResourceManager::LoadSound(const std::wstring& id, int32_t /*count*/, bool /*flag*/) {
  if (Res* loaded = FindLoaded(id, classid::kResSound)) return static_cast<ResSound*>(loaded);
  ResID declaration;
  if (!FindDeclared(id, declaration)) {
    om::DebugStream() << L"ResourceManager::LoadSound(" << id << L") did not find id.";
    return nullptr;
  }
  ResSound* sound = new ResSound();
  if (!sound->Load(declaration)) {
    om::DebugStream() << L"ResourceManager::LoadSound(" << id << L") could not create resource.";
    delete sound;
    return nullptr;
  }
  return static_cast<ResSound*>(AppendLoaded(sound, classid::kResSound));
}

ResAnim* ResourceManager::LoadAnim(const std::wstring& id) {
  if (Res* loaded = FindLoaded(id, classid::kResAnim)) return static_cast<ResAnim*>(loaded);
  ResID declaration;
  if (!FindDeclared(id, declaration)) return nullptr;
  ResAnim* anim = new ResAnim();
  if (!anim->Load(om::GetDisplay(), declaration)) {
    om::DebugStream() << L"ResourceManager::LoadAnim(" << id << L") could not create resource.\n";
    delete anim;
    return nullptr;
  }
  return static_cast<ResAnim*>(AppendLoaded(anim, classid::kResAnim));
}

ResAnim* ResourceManager::RegisterImage(const std::wstring& file, const std::wstring& alphaFile,
                                        int32_t cels, int32_t loops, const std::wstring& id) {
  {
    RegistryLock hold(_lock);
    if (ResAnim* anim = LoadAnim(id)) return anim;
    ResID unused;
    // Declared but not loadable: the declaration that was read first stays the
    // one that counts, so there is nothing to add or to try again.
    if (FindDeclaredLocked(id, unused)) return nullptr;
    ResID* declaration = new ResID();
    declaration->kind = L"IMAGE";
    declaration->id = id;
    declaration->file = file;
    declaration->perm = L"no";
    declaration->params[0] = std::to_wstring(loops);
    declaration->params[1] = std::to_wstring(cels);
    declaration->params[2] = alphaFile;
    if (!_declared.Add(declaration)) {
      delete declaration;
      return nullptr;
    }
  }
  return LoadAnim(id);
}

ResFont* ResourceManager::LoadFont(const std::wstring& id) {
  if (Res* loaded = FindLoaded(id, classid::kResFont)) return static_cast<ResFont*>(loaded);
  ResID declaration;
  if (!FindDeclared(id, declaration)) return nullptr;
  ResFont* font = new ResFont();
  if (!font->Load(om::GetDisplay(), declaration)) {
    delete font;
    return nullptr;
  }
  return static_cast<ResFont*>(AppendLoaded(font, classid::kResFont));
}

ResFont* ResourceManager::CreateFont(const std::wstring& fontFile, int32_t size, bool bold,
                                     bool italic, bool underline) {
  // Built before it has an id, so under the empty font name.
  ResFont* font = new ResFont();
  if (!font->Build(om::GetDisplay(), fontFile, size, bold, italic, underline)) {
    delete font;
    return nullptr;
  }
  wchar_t suffix[32];
  swprintf(suffix, 32, L"_%d_%02d", size, 0);
  font->SetId(fontFile + suffix);
  RegistryLock hold(_lock);
  if (!_loaded.Add(font)) {
    delete font;
    return nullptr;
  }
  return font;
}

/*
 * Turns XML resource lists into string defines and declarations, and keeps track of loaded
 * resources until they are released. LoadResourceList feeds the Append methods, which delete an
 * entry that its list cannot take. Methods ending in Locked expect the caller to hold the lock, so
 * that a search and a following append can be one step. LoadXml builds its resource outside the
 * lock, and AppendLoaded then decides whether that one or an earlier one stays. Release takes a
 * resource out of the list before deleting it, and ReleaseAll repeats this until only the
 * resources to be kept remain.
 */
#include "scene/resources/ResourceManager.h"

#include <memory>

#include "scene/resources/RegistryLock.h"
#include "scene/resources/Res.h"
#include "scene/resources/ResXml.h"
#include "scene/resources/XmlData.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"
#include "shell/util/Thread.h"

ResourceManager* g_pResourceManager = nullptr;

ResourceManager::ResourceManager() { _lock.Create(); }

ResourceManager::~ResourceManager() {
  // Resources go first, while the declarations and strings still exist for any destructor that
  // looks them up.
  ReleaseAll(true);
  RegistryLock hold(_lock);
  _declared.DeleteAll();
  _strings.DeleteAll();
}

bool ResourceManager::IsA(int32_t classId) const {
  return classId == classid::kResourceManager || Base::IsA(classId);
}

// --- lookups -----------------------------------------------------------------

Res* ResourceManager::FindLoadedLocked(const std::wstring& id, int32_t classId) {
  for (int32_t i = 0; i < _loaded.count; ++i) {
    Res* res = _loaded.data[i];
    // Both id and kind must match, so resources of different kinds can share an id without hiding
    // each other.
    if (res && res->GetId() == id && res->IsA(classId)) return res;
  }
  return nullptr;
}

Res* ResourceManager::FindLoaded(const std::wstring& id, int32_t classId) {
  RegistryLock hold(_lock);
  return FindLoadedLocked(id, classId);
}

bool ResourceManager::FindDeclaredLocked(const std::wstring& id, ResID& out) {
  for (int32_t i = 0; i < _declared.count; ++i) {
    const ResID* declaration = _declared.data[i];
    if (declaration && declaration->id == id) {
      // Copied out rather than pointed to, so the caller can use it after the lock is released.
      out = *declaration;
      return true;
    }
  }
  return false;
}

bool ResourceManager::FindDeclared(const std::wstring& id, ResID& out) {
  RegistryLock hold(_lock);
  return FindDeclaredLocked(id, out);
}

bool ResourceManager::IsResourceLoaded(const std::wstring& id) {
  // Asks for the base class id, so a resource of any kind counts.
  return FindLoaded(id, classid::kBase) != nullptr;
}

int32_t ResourceManager::GetLoadedCount() {
  RegistryLock hold(_lock);
  return _loaded.count;
}

int32_t ResourceManager::GetDeclaredCount() {
  RegistryLock hold(_lock);
  return _declared.count;
}

int32_t ResourceManager::GetStringCount() {
  RegistryLock hold(_lock);
  return _strings.count;
}

// --- appends -----------------------------------------------------------------

Res* ResourceManager::AppendLoaded(Res* resource, int32_t classId) {
  // One hold covers the search and the append, so no other thread can add the same id and kind in
  // between. The caller must go on with the answer and not with its argument, which may have been
  // deleted.
  RegistryLock hold(_lock);
  // Another thread may have loaded the same id while this one read its files.
  if (Res* earlier = FindLoadedLocked(resource->GetId(), classId)) {
    delete resource;
    return earlier;
  }
  if (!_loaded.Add(resource)) {
    delete resource;
    return nullptr;
  }
  return resource;
}

void ResourceManager::AppendDeclaration(ResID* declaration) {
  RegistryLock hold(_lock);
  if (!_declared.Add(declaration)) delete declaration;
}

void ResourceManager::AppendString(const std::wstring& id, const std::wstring& value) {
  ResString* entry = new ResString(id, value);
  RegistryLock hold(_lock);
  if (!_strings.Add(entry)) delete entry;
}

// --- strings -----------------------------------------------------------------

std::wstring ResourceManager::GetString(const std::wstring& id, const std::wstring& def) {
  RegistryLock hold(_lock);
  const ResString* entry = stringdefines::Find(_strings, id);
  // The value is copied into the result before the lock is released, so the caller never holds a
  // reference into the table.
  return entry ? entry->value : def;
}

std::wstring ResourceManager::ResolveString(const std::wstring& text) {
  if (!stringdefines::IsDefine(text)) return text;
  // The mark is cut off, so "#title" looks up "title"; an unknown define gives empty text, not the
  // original.
  return GetString(text.substr(1), std::wstring());
}

// --- declarations ------------------------------------------------------------

std::wstring ResourceManager::MakeUniqueId(const std::wstring& id) {
  // Held from the search to the append, so two threads cannot settle on the same new id.
  RegistryLock hold(_lock);
  ResID source;
  if (!FindDeclaredLocked(id, source)) return std::wstring();
  ResID unused;
  for (int32_t n = 1; n > 0; ++n) {
    std::wstring candidate = id + L"-" + std::to_wstring(n);
    // With "hit" and "hit-1" declared, n = 1 is taken and the copy becomes "hit-2". It keeps the
    // file and parameters of the source and differs only in its id.
    if (FindDeclaredLocked(candidate, unused)) continue;
    ResID* copy = new ResID(source);
    copy->id = candidate;
    if (!_declared.Add(copy)) {
      delete copy;
      return std::wstring();
    }
    return candidate;
  }
  return std::wstring();
}

// --- releasing ---------------------------------------------------------------

void ResourceManager::Release(Res* resource) {
  if (!resource) return;
  bool removed = false;
  {
    RegistryLock hold(_lock);
    // Only the call that actually removes the entry deletes the resource, so releasing it again
    // finds nothing to delete. The deletion comes after this block, so this method's own hold on
    // the lock has ended by then.
    removed = _loaded.Remove(resource);
  }
  if (removed) delete resource;
}

void ResourceManager::ReleaseUnlessPerm(Res* resource) {
  // IsPerm is called on the resource before the list is consulted, so the pointer must still be
  // valid here, whereas Release only looks it up.
  if (!resource || resource->IsPerm()) return;
  Release(resource);
}

void ResourceManager::ReleaseAll(bool includePerm) {
  // Held for the whole walk; Release locks it again on the same thread, which works because the
  // mutex is recursive. Destructors therefore run with the lock held here.
  RegistryLock hold(_lock);
  // Each release changes the list, and a resource's destructor may release
  // others, so after every release the walk starts again from the front instead
  // of trusting an index into the changed list. Only kept (permanent)
  // resources are passed over, so the walk ends.
  int32_t index = 0;
  while (index < _loaded.count) {
    Res* resource = _loaded.data[index];
    if (!resource) {
      // The next entry moves into this position, so index stays.
      _loaded.RemoveAt(index);
      continue;
    }
    if (!includePerm && resource->IsPerm()) {
      ++index;
      continue;
    }
    Release(resource);
    // Should it still be listed (it was in the list twice), the remaining entry
    // goes too, so that it is never deleted a second time.
    while (_loaded.Remove(resource)) {
    }
    index = 0;
  }
}

// --- XML ---------------------------------------------------------------------

XmlData* ResourceManager::LoadXml(const std::wstring& reference) {
  // ResXml keeps Res's IsA, while ResAnim, ResSound and ResFont do not answer to kRes. An image
  // with the same id is therefore not found here, and the cast holds.
  if (Res* loaded = FindLoaded(reference, classid::kRes)) return static_cast<ResXml*>(loaded)->GetXml();
  {
    RegistryLock hold(_lock);
    ResID unused;
    // The reference is declared once, even when an earlier attempt or another thread came first.
    if (!FindDeclaredLocked(reference, unused)) {
      ResID* declaration = new ResID();
      declaration->kind = L"XML";
      declaration->id = reference;
      declaration->file = reference;
      if (!_declared.Add(declaration)) delete declaration;
    }
  }
  ResXml* resource = new ResXml();
  // The id must be set before AppendLoaded, which compares it with the ids already in the list.
  resource->SetId(reference);
  XmlData* xml = new XmlData();
  resource->SetData(xml);
  // Reads outside the lock, so other threads can go on with their lookups meanwhile.
  xml->Open(reference);
  Res* kept = AppendLoaded(resource, classid::kRes);
  if (!kept) {
    // The list cannot grow: the caller still gets an (unregistered) empty cursor
    // rather than none; it is kept for the program's life.
    static XmlData* s_fallback = new XmlData();
    return s_fallback;
  }
  // When another thread was first, kept is its resource and the one made here is already deleted
  // along with its XmlData; hence kept and not xml.
  return static_cast<ResXml*>(kept)->GetXml();
}

// --- resource lists ----------------------------------------------------------

bool ResourceManager::LoadResourceList(const std::wstring& reference) {
  XmlData list;
  list.Open(reference);  // a missing section leaves the root current
  // The next entry is fetched before reset deletes the current one.
  for (std::unique_ptr<XmlData> entry(list.CreateFromChild(std::wstring())); entry;
       entry.reset(list.CreateFromNextChild())) {
    // A loading thread asked to stop ends here, between two entries.
    if (om::Thread::StopRequested()) {
      om::DebugStream() << L"ResourceManager::LoadResourceList() - stopped in " << reference;
      // Entries handled so far stay registered; nothing is rolled back.
      return false;
    }
    const std::wstring tag = entry->GetElementName();
    if (tag == L"string") {
      std::wstring id, value;
      entry->GetString(L"id", id, std::wstring());
      entry->GetString(L"value", value, std::wstring());
      AppendString(id, value);
      continue;
    }
    std::wstring id, file, preload, perm;
    entry->GetString(L"id", id, std::wstring());
    entry->GetString(L"file", file, std::wstring());
    entry->GetString(L"preload", preload, L"no");
    entry->GetString(L"perm", perm, L"no");
    // Owned here until an append takes it over, so an entry with an unknown tag frees it at the
    // end of the pass.
    std::unique_ptr<ResID> declaration(new ResID());
    declaration->id = id;
    declaration->file = file;
    declaration->perm = perm;
    const bool preloadNow = om::StringToBool(preload);
    if (tag == L"image") {
      std::wstring loops, cels, colorKey, alphaSrc;
      entry->GetString(L"loops", loops, L"1");
      entry->GetString(L"cels", cels, L"1");
      entry->GetString(L"colorKey", colorKey, L"no");  // read, not kept
      entry->GetString(L"alphaSrc", alphaSrc, std::wstring());
      declaration->kind = L"IMAGE";
      declaration->params[0] = loops;
      declaration->params[1] = cels;
      declaration->params[2] = alphaSrc;
      declaration->params[3] = preload;
      // Declared before the preload, because LoadAnim loads from the declaration of that id.
      AppendDeclaration(declaration.release());
      if (preloadNow) LoadAnim(id);
    } else if (tag == L"sound") {
      std::wstring group, memory;
      entry->GetString(L"group", group, L"1");
      entry->GetString(L"memory", memory, L"no");
      declaration->kind = L"SOUND";
      declaration->params[0] = group;
      // ResSound::Load takes this text as its keep flag, so a sound declared with preload "no"
      // holds no sound objects even once it is loaded.
      declaration->params[1] = preload;
      declaration->params[2] = memory;
      AppendDeclaration(declaration.release());
      if (preloadNow) LoadSound(id, static_cast<int32_t>(om::StringToInt(group)), om::StringToBool(memory));
    } else if (tag == L"font") {
      std::wstring size, bold, italic, underline;
      entry->GetString(L"size", size, L"no");
      entry->GetString(L"bold", bold, L"no");
      entry->GetString(L"italic", italic, L"no");
      entry->GetString(L"underline", underline, L"no");
      declaration->kind = L"FONT";
      // ResFont::Load takes the font file from parameter 0 and not from the file field, so it is
      // stored in both.
      declaration->params[0] = file;
      declaration->params[1] = size;
      declaration->params[2] = bold;
      declaration->params[3] = italic;
      declaration->params[4] = underline;
      AppendDeclaration(declaration.release());
      if (preloadNow) LoadFont(id);
    } else if (tag == L"xmldata") {
      // Opened at once, whatever preload says; LoadXml makes its own declaration with the id as
      // both id and file.
      LoadXml(id);  // the declaration is dropped
    }
    // Any other tag declares nothing.
  }
  return true;
}

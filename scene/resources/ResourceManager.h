#pragma once
// The registry of everything the scene names by a string id: the string table
// ("#" defines), the declarations read from resource lists (which file an id
// means and how to load it) and the loaded resources. Items ask for a resource
// by id; the manager answers the loaded one, or loads it from its declaration
// on first use. One instance for the program, reached through
// g_pResourceManager.
//
// Resource lists are XML sections whose child elements are the entries:
//   <string id="" value=""/>
//   <image id="" file="" preload="no" perm="no" loops="1" cels="1" alphaSrc=""/>
//   <sound id="" file="" preload="no" perm="no" group="1" memory="no"/>
//   <font id="" file="" preload="no" perm="no" size="" bold="no" italic="no" underline="no"/>
//   <xmldata id="file:section"/>
// Every value is read with XmlData::GetString, so "#" defines apply and empty
// values count as absent. Lookups are linear and the first match wins: an id
// declared twice keeps its first declaration.
//
// Threads: the game's loading thread reads lists and loads resources while the
// main thread looks them up. All three lists are read and written only under
// the registry lock, a recursive om::Mutex; files are read and decoded outside
// it. The lock is always taken before the display's surface-list lock.
// Returned resources stay owned by the manager; callers keep raw pointers and
// must not use them after a release (only the main thread releases).
#include <cstdint>
#include <string>

#include "scene/core/Base.h"
#include "scene/core/FastVector.h"
#include "scene/resources/StringDefines.h"
#include "shell/util/Mutex.h"

class Res;
class ResAnim;
class ResFont;
class ResSound;
class XmlData;

// One declaration. Parameters by kind:
//   IMAGE: 0 loops (rows), 1 cels (columns), 2 alpha-mask file, 3 preload text
//   SOUND: 0 group (number of files), 1 preload text, 2 memory text
//   FONT:  0 font file, 1 size, 2 bold, 3 italic, 4 underline
//   XML:   none
struct ResID {
  static constexpr int kParamCount = 10;

  std::wstring kind;  // "IMAGE", "SOUND", "FONT" or "XML"
  std::wstring id;
  std::wstring file;
  std::wstring perm;  // the permanent flag as text
  std::wstring params[kParamCount];
};

class ResourceManager : public Base {
 public:
  // Creates the registry lock.
  ResourceManager();
  // Releases every resource (permanent ones too), deletes the declarations and
  // the string table.
  ~ResourceManager() override;

  bool IsA(int32_t classId) const override;

  // Copies the declaration of id under the first free id "<id>-<n>", n = 1, 2,
  // ...; answers the new id (empty when id is not declared).
  virtual std::wstring MakeUniqueId(const std::wstring& id);
  // Takes the resource out of the loaded list and deletes it. A resource that is
  // not in the list (released already) is left alone.
  virtual void Release(Res* resource);
  // "#id" gives GetString(id, ""); any other text is answered unchanged.
  virtual std::wstring ResolveString(const std::wstring& text);
  // The value of the first define with that id, else the default.
  virtual std::wstring GetString(const std::wstring& id, const std::wstring& def);
  virtual bool IsResourceLoaded(const std::wstring& id);
  // The image resource of that id, loaded from its declaration on first use;
  // null when the id is not declared or the image cannot be loaded.
  virtual ResAnim* LoadAnim(const std::wstring& id);
  // Declares an image that code (not a list) names, unless the id is declared
  // already, and loads it.
  virtual ResAnim* RegisterImage(const std::wstring& file, const std::wstring& alphaFile,
                                 int32_t cels, int32_t loops, const std::wstring& id);
  // A new font that no list declares, id "<file>_<size>_00"; null on failure.
  virtual ResFont* CreateFont(const std::wstring& fontFile, int32_t size, bool bold, bool italic,
                              bool underline);
  virtual ResFont* LoadFont(const std::wstring& id);
  // Reads one resource list ("file:section"; a missing section reads the root's
  // children). True, unless it runs on a thread whose stop was requested
  // (om::Thread::StopRequested): it then stops between two entries, false.
  virtual bool LoadResourceList(const std::wstring& reference);
  // The two further arguments are not used (callers pass the group count and
  // the memory flag).
  virtual ResSound* LoadSound(const std::wstring& id, int32_t count = 1, bool flag = false);
  // The XmlData of the XML resource with that reference as id, opened on first
  // use. Never null: a reference that cannot be read stays registered with an
  // empty XmlData, which later calls answer again.
  virtual XmlData* LoadXml(const std::wstring& reference);
  // Releases every loaded resource; with false the permanent ones stay.
  virtual void ReleaseAll(bool includePerm);
  virtual void ReleaseUnlessPerm(Res* resource);

  // The first loaded resource with that id that answers IsA(classId) (0: any
  // kind), or null.
  Res* FindLoaded(const std::wstring& id, int32_t classId = classid::kBase);
  // Copies the first declaration with that id into out; false when there is none.
  bool FindDeclared(const std::wstring& id, ResID& out);

  // Sizes of the lists (for diagnostics and tests).
  int32_t GetLoadedCount();
  int32_t GetDeclaredCount();
  int32_t GetStringCount();

  // The registry lock; hold it to make several calls one step.
  om::Mutex& GetLock() { return _lock; }

 protected:
  // Under the lock: appends the resource unless another thread appended one of
  // the same id and kind meanwhile; then the new one is deleted and the earlier
  // one answered. Null when the list cannot grow (the resource is deleted).
  Res* AppendLoaded(Res* resource, int32_t classId);
  void AppendDeclaration(ResID* declaration);  // takes ownership
  void AppendString(const std::wstring& id, const std::wstring& value);

  bool FindDeclaredLocked(const std::wstring& id, ResID& out);
  Res* FindLoadedLocked(const std::wstring& id, int32_t classId);

 private:
  FastVector<Res*> _loaded{100};
  FastVector<ResID*> _declared{100};
  FastVector<ResString*> _strings{100};
  om::Mutex _lock;
};

// The program's one resource manager; null until the game's factory makes it.
extern ResourceManager* g_pResourceManager;

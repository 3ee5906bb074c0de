#pragma once
// A sound resource: one sound file, or a numbered group of them ("hit.wav"
// with group 3 stands for hit1.wav, hit2.wav and hit3.wav). The sounds are made
// at load time and kept only when the declaration says "preload"; otherwise the
// sound player opens the files itself when it plays them.
//
// Member numbers: PickIndex answers 1-based numbers, GetSound takes 0-based
// indexes (member n is GetSound(n - 1)).
//
// The kept sounds are counted (om::Sound is plat::RefCounted): the resource
// holds one reference to each and drops it when it is deleted. A sound player's
// request takes its own reference, so releasing the resource while a request of
// it plays or waits in a queue does not free the sound under the request.
#include <cstdint>
#include <string>

#include "scene/core/FastVector.h"
#include "scene/resources/Res.h"

struct ResID;

namespace om {
class Sound;
}

class ResSound : public Res {
 public:
  ResSound();
  // Drops its reference to each kept sound (a sound still held elsewhere,
  // by a playing or waiting request, lives on until that request ends).
  ~ResSound() override;

  // 31 and 0 only (not Res's 29).
  bool IsA(int32_t classId) const override;

  virtual int32_t GetCount() const;
  virtual int32_t GetLastIndex() const;
  virtual std::wstring GetFile() const;
  // From a SOUND declaration: parameter 0 the group size, parameter 1 the
  // preload text (keep the sounds). A missing member of a kept group answers
  // false after a debug line naming it.
  virtual bool Load(const ResID& declaration);
  // A random member number from 1 to the group size; with unique, one not
  // remembered since the group was last used up. The remembered list is
  // emptied first when it holds as many entries as the group has members or
  // more, so a member is always free and the pick always ends.
  virtual int32_t PickIndex(bool unique);
  // The kept sound at the 0-based index, or null. It lives as long as the
  // resource; a caller that keeps it longer holds an om::SoundPtr to it.
  virtual om::Sound* GetSound(int32_t index);
  // Last index = index; remembers it for unique picks.
  virtual void RememberIndex(int32_t index);

  // The file name of member n (1-based) of a group: n goes before the last ".";
  // a name without "." stays as it is.
  static std::wstring NumberedName(const std::wstring& file, int32_t n);

  const FastVector<int>& GetUsed() const { return _used; }

 private:
  // Makes the sound of that file (loaded at once) and keeps it with one
  // reference; a list that cannot grow drops it.
  void Keep(const std::wstring& name);

  std::wstring _file;
  bool _keep = true;
  int32_t _count = 1;
  int32_t _lastIndex = -1;
  FastVector<int> _used{10};
  // Each entry holds one reference.
  FastVector<om::Sound*> _sounds{10};
};

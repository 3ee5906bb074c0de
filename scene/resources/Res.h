#pragma once
// A loaded resource: what the resource manager keeps in its loaded list under a
// string id. The kinds are ResAnim (image sheets), ResSound (sounds and sound
// groups), ResFont (texture-page fonts) and ResXml (XML sections).
#include <string>

#include "scene/core/Base.h"

class Res : public Base {
 public:
  Res();
  ~Res() override;

  bool IsA(int32_t classId) const override;

  virtual const std::wstring& GetId() const;
  virtual bool IsPerm() const;
  // The object the kind owns and hands out (the XmlData of a ResXml, the
  // om::Font of a ResFont); null for the other kinds.
  virtual void* GetData() const;
  virtual void SetData(void* data);
  virtual void SetId(std::wstring id);
  virtual void SetPerm(bool perm);
  // Always true.
  virtual bool IsUsable() const;

 private:
  std::wstring _id;
  bool _permanent = false;
  void* _data = nullptr;
};

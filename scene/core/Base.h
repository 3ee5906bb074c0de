#pragma once
// The root of the scene framework's classes: a name, a free numeric id and the
// class test IsA, which stands in for run-time type information. Each class
// answers IsA for its own class id (scene/core/ClassIds.h) and for those of its
// bases; Base itself answers only 0.
#include <cstdint>
#include <string>

#include "scene/core/ClassIds.h"

class Base {
 public:
  Base();
  Base(const Base& other) = default;
  Base& operator=(const Base& other) = default;
  virtual ~Base();

  virtual const std::wstring& GetName() const;
  virtual int32_t GetID() const;
  virtual bool IsA(int32_t classId) const;
  virtual void SetName(const std::wstring& name);
  // Answers the previous id.
  virtual int32_t SetID(int32_t id);
  // Debug text; in Base the name (the flag is for classes that list modifiers).
  virtual std::wstring Describe(bool withModifiers) const;

 private:
  std::wstring _name = L"Base";
  int32_t _id = 0;
};

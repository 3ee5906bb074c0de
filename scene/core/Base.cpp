/*
 * Stores a name and an id without checking either, so duplicates are possible, and supplies the
 * plain answers that derived classes override or extend.
 */
#include "scene/core/Base.h"

Base::Base() = default;

Base::~Base() = default;

const std::wstring& Base::GetName() const { return _name; }

int32_t Base::GetID() const { return _id; }

bool Base::IsA(int32_t classId) const { return classId == classid::kBase; }

void Base::SetName(const std::wstring& name) { _name = name; }

int32_t Base::SetID(int32_t id) {
  const int32_t previous = _id;
  _id = id;
  return previous;
}

std::wstring Base::Describe(bool /*withModifiers*/) const { return _name; }

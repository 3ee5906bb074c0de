/*
 * Stores the id, the permanent flag and an untyped data pointer for the resource kinds; the
 * destructor does not free the data, so a kind that owns it must.
 */
#include "scene/resources/Res.h"

Res::Res() { SetName(L"Res"); }

Res::~Res() = default;

bool Res::IsA(int32_t classId) const { return classId == classid::kRes || Base::IsA(classId); }

const std::wstring& Res::GetId() const { return _id; }

bool Res::IsPerm() const { return _permanent; }

void* Res::GetData() const { return _data; }

void Res::SetData(void* data) { _data = data; }

void Res::SetId(std::wstring id) { _id = std::move(id); }

void Res::SetPerm(bool perm) { _permanent = perm; }

bool Res::IsUsable() const { return true; }

/*
 * Runs queued scripts in turn, always taking the one at index 0. StartFirst makes the procedure
 * the script's cue target; the script's cue then enters Cue, which drops it and starts the next or
 * finishes. With scripts A and B, A's cue leaves B at index 0, and B's cue leaves none, so Finish
 * runs.
 */
#include "scene/widgets/Procedure.h"

#include "scene/core/RootItem.h"
#include "scene/scripts/StateMachine.h"
#include "scene/scripts/StateMachineXml.h"
#include "shell/util/DebugStream.h"

Procedure::Procedure() : Item(L"Procedure") {}

Procedure::~Procedure() {
  // The running script is a child and may be on the call stack (the procedure
  // deleted by one of its commands): detached and deleted later like the rest.
  _current = nullptr;
  while (_scripts.count > 0) {
    StateMachine* script = _scripts.data[0];
    _scripts.RemoveAt(0);
    if (!script) continue;
    // The script is detached from whatever parent it has, which need not be this procedure.
    if (script->GetParent()) script->GetParent()->DetachChild(script);
    DisposeLater(script);
  }
}

bool Procedure::IsA(int32_t classId) const { return classId == classid::kProcedure || Item::IsA(classId); }

void Procedure::DisposeLater(Item* item) {
  if (!item) return;
  if (g_pRootItem) {
    item->DeleteLater();
  } else {
    delete item;
  }
}

bool Procedure::AddXmlScript(const std::wstring& reference) {
  auto* script = new StateMachineXml(reference);
  if (AddScript(script)) return true;
  delete script;
  return false;
}

bool Procedure::AddScript(StateMachine* script) {
  if (_running || !script) return false;
  return _scripts.Add(script);
}

bool Procedure::RemoveScript(StateMachine* script) {
  if (_running || !script || !_scripts.Remove(script)) return false;
  if (script == _current) {
    DetachChild(script);
    _current = nullptr;
  }
  return true;
}

int32_t Procedure::GetScriptCount() const { return _scripts.count; }

bool Procedure::AttachTo(Item* parent, const std::wstring& cueName) {
  SetCueName(cueName);
  if (parent) parent->AddChild(this);
  return true;
}

void Procedure::PrepareScript(StateMachine* script) {
  if (script) script->SetItemParam(0, this);
}

void Procedure::StartFirst() {
  _current = _scripts.data[0];
  PrepareScript(_current);
  // PrepareScript is virtual; setting the parameter again guarantees it even when an override
  // leaves it out.
  _current->SetItemParam(0, this);
  // The procedure disposes of the script itself in DropCurrent, so the script must not also delete
  // itself.
  _current->SetAutoDelete(false);
  // The cue goes back to this procedure by pointer; the name stays beside it.
  _current->SetCueTarget(this);
  _current->Start(this, GetName());
}

void Procedure::Start() {
  if (_scripts.count == 0) {
    om::DebugStream() << L"Procedure " << GetName() << L" started with no scripts.";
    return;
  }
  StartFirst();
}

void Procedure::DropCurrent() {
  StateMachine* script = _current;
  if (!script) return;
  // Cleared before the detach, so a nested call finds no current script and returns.
  _current = nullptr;
  DetachChild(script);
  _scripts.Remove(script);
  DisposeLater(script);
}

void Procedure::Cue(Item* /*sender*/, int32_t /*type*/, int32_t /*data*/) {
  DropCurrent();
  if (_scripts.count > 0) {
    StartFirst();
  } else {
    Finish();
  }
}

void Procedure::Finish() {
  // Does nothing when reached from Cue, but stops the running script when Finish is called
  // directly.
  DropCurrent();
  CueCueTarget(0, 0);
}

/*
 * Moves an item through numbered states by keeping the state asked for apart from the state it is
 * in. Requests only write fields: an immediate one sets the next state, a delayed one sets a
 * pending state and a due time on the parent's clock. Cycle is where a next state becomes current
 * and EnterState runs, so a state asked for inside EnterState waits for a later cycle. Finish
 * sends the cue before it deletes or removes the machine, because the cue still needs its name and
 * data.
 */
#include "scene/scripts/StateMachine.h"

#include "scene/core/RootItem.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"

StateMachine::StateMachine() : Item(L"StateMachine") {}

StateMachine::~StateMachine() = default;

bool StateMachine::IsA(int32_t classId) const {
  return classId == classid::kStateMachine || Item::IsA(classId);
}

bool StateMachine::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"autoDelete") {
    SetAutoDelete(om::StringToBool(value));
    return true;
  }
  if (name == L"cueData") {
    SetCueData(om::StringToInt(value));
    return true;
  }
  return Item::ParseAttribute(name, value);
}

Item* StateMachine::GetItemParam(int32_t index) const {
  return index >= 0 && index < kItemParams ? _itemParams[index] : nullptr;
}

void StateMachine::SetItemParam(int32_t index, Item* item) {
  if (index >= 0 && index < kItemParams) _itemParams[index] = item;
}

int32_t StateMachine::ParentTime() {
  Item* parent = GetParent();
  return parent ? parent->GetTime() : GetTime();
}

void StateMachine::CancelPendingState() {
  _pending = false;
  _pendingTime = 0;
}

void StateMachine::SetNextState(int32_t state, int32_t delay) {
  if (delay > 0) {
    // A -1 is stored as it is and resolved only when due, so it means the state after the one
    // current at that time.
    _pendingState = state;
    _pendingTime = static_cast<int32_t>(static_cast<uint32_t>(ParentTime()) + static_cast<uint32_t>(delay));
    _pending = true;
    return;
  }
  _nextState = state == -1 ? _currentState + 1 : state;
}

void StateMachine::Cue(Item* /*sender*/, int32_t /*type*/, int32_t /*data*/) {
  // Counts from the current state, so two cues in state 2 before the next cycle both record 3.
  SetNextState(_currentState + 1, 0);
}

void StateMachine::Cycle() {
  // Returns at once when the machine was deleted meanwhile (by its own
  // modifiers, children or state).
  DeletionWatch watch(*this);
  Item::Cycle();
  if (watch.Gone()) return;
  if (_nextState != _currentState) {
    _currentState = _nextState;
    EnterState();
  } else if (_pending) {
    const uint32_t now = static_cast<uint32_t>(ParentTime());
    // The signed difference survives the clock's wrap: at 2147483647 a delay of 10 gives the due
    // time -2147483639; the difference is -10 now and 0 ten units later, when it fires.
    if (static_cast<int32_t>(now - static_cast<uint32_t>(_pendingTime)) >= 0) {
      _pending = false;
      _pendingTime = 0;
      SetNextState(_pendingState, 0);
      _pendingState = -1;
    }
  }
}

void StateMachine::Finish() {
  CueAtEnd(nullptr);
  if (_autoDelete) {
    delete this;
    return;
  }
  RemoveFromScene(true);
}

void StateMachine::CueAtEnd(Item* skip) {
  const std::wstring cue = GetCueName();
  if (!cue.empty()) {
    if (Item* target = FindCueTarget(skip)) {
      target->Cue(this, 0, _cueData);
    } else {
      om::DebugStream() << L"Cue target not found! " << GetName() << L" is trying to cue " << cue;
    }
  }
}

void StateMachine::Restart(const std::wstring& cueName, int32_t state) {
  SetCueName(cueName);
  _currentState = state;
  SetNextState(0, 0);
}

void StateMachine::Start(Item* parent, const std::wstring& cueName) {
  _pending = false;
  _pendingTime = 0;
  _pendingState = -1;
  _nextState = -1;
  _currentState = -1;
  SetCueName(cueName);
  if (parent) parent->AddChild(this);
  // With the current state at -1, this resolves to state 0.
  SetNextState(-1, 0);
}

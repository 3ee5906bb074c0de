#include "scene/scripts/StateMachineXml.h"

#include <memory>

#include "scene/core/ItemFactory.h"
#include "scene/core/RootItem.h"
#include "scene/core/SceneEvents.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "shell/util/DebugStream.h"

namespace {

// How many RunElement calls are open on the stack (scripts whose "init"
// commands start scripts). Scenes run on the main thread only.
int g_runDepth = 0;

struct RunDepth {
  RunDepth() { ++g_runDepth; }
  ~RunDepth() { --g_runDepth; }
  RunDepth(const RunDepth&) = delete;
  RunDepth& operator=(const RunDepth&) = delete;
};

std::wstring Text(XmlData* element, const wchar_t* name) {
  std::wstring text;
  element->GetString(name, text, std::wstring());
  return text;
}

int32_t Int(XmlData* element, const wchar_t* name, int32_t def) {
  int32_t value = def;
  element->GetInt(name, value, def);
  return value;
}

}  // namespace

StateMachineXml::StateMachineXml() { SetName(L"StateMachineXml"); }

StateMachineXml::StateMachineXml(const std::wstring& script) : StateMachineXml() { _script = script; }

StateMachineXml::~StateMachineXml() { _states.DeleteAll(); }

bool StateMachineXml::IsA(int32_t classId) const {
  return classId == classid::kStateMachineXml || StateMachine::IsA(classId);
}

// --- starting and loading ------------------------------------------------------

void StateMachineXml::Start(Item* parent, const std::wstring& cueName) { Run(_script, parent, cueName); }

bool StateMachineXml::Run(const std::wstring& reference, Item* parent, const std::wstring& cueName) {
  XmlData empty;
  XmlData* root = &empty;
  if (g_pResourceManager) root = g_pResourceManager->LoadXml(reference);
  if (!root->IsLoaded() || root->GetElementName().empty())
    om::DebugStream() << L"StateMachineXml: no script " << reference << L"; it finishes at once";
  return RunElement(root, parent, cueName);
}

bool StateMachineXml::RunElement(XmlData* root, Item* parent, const std::wstring& cueName) {
  if (g_runDepth >= kMaxRunDepth) {
    om::DebugStream() << L"StateMachineXml: scripts nested deeper than " << kMaxRunDepth << L" levels; "
                      << GetName() << L" not started";
    if (GetAutoDelete() && !GetParent()) delete this;
    return false;
  }
  RunDepth depth;
  DeletionWatch watch(*this);
  // A copy of its own: the resource's cursor is shared with every other run of
  // the same resource, which the "init" commands may start.
  std::unique_ptr<XmlData> own(root ? root->CreateFromPath(std::wstring()) : nullptr);
  ReadScriptAttributes(own.get());
  AttachToParent(parent);
  _loading = true;
  _stopLoading = false;
  LoadStates(own.get());
  if (watch.Gone()) return false;
  _loading = false;
  if (_stopLoading) return false;
  StateMachine::Start(GetParent(), cueName.empty() ? _scriptCue : cueName);
  return true;
}

void StateMachineXml::ReadScriptAttributes(XmlData* root) {
  _parentName.clear();
  _scriptCue.clear();
  if (!root) return;
  root->GetString(L"parent", _parentName, std::wstring());
  root->GetString(L"cue", _scriptCue, std::wstring());
}

void StateMachineXml::AttachToParent(Item* parent) {
  if (parent) {
    parent->AddChild(this);
    return;
  }
  if (!g_pRootItem) return;
  Item* named = _parentName.empty() ? nullptr : g_pRootItem->FindDescendant(_parentName);
  (named ? named : g_pRootItem)->AddChild(this);
}

bool StateMachineXml::LoadStates(XmlData* root) {
  if (!root) return true;
  DeletionWatch watch(*this);
  XmlData walker(*root);
  for (std::unique_ptr<XmlData> child(walker.CreateFromChild(std::wstring())); child;
       child.reset(walker.CreateFromNextChild())) {
    const std::wstring tag = child->GetElementName();
    if (tag == L"state") {
      std::wstring name;
      child->GetString(L"name", name, L"unnamed machine state");
      child->SetName(name);
      if (_states.Add(child.get())) child.release();
    } else if (tag == L"init") {
      std::wstring name;
      child->GetString(L"name", name, L"StateMachine init state");
      child->SetName(name);
      ExecuteCommands(child.get());
      if (watch.Gone() || _stopLoading) return true;
    }
  }
  return true;
}

int32_t StateMachineXml::FindState(const std::wstring& name) {
  if (name.empty()) return -1;
  for (int32_t i = 0; i < _states.count; ++i)
    if (_states.data[i] && _states.data[i]->GetName() == name) return i;
  return -1;
}

// --- running -----------------------------------------------------------------

void StateMachineXml::EnterState() {
  const int32_t state = GetState();
  if (state < 0 || state >= _states.count || !_states.data[state]) {
    Finish();
    return;
  }
  ExecuteCommands(_states.data[state]);
}

void StateMachineXml::Finish() {
  if (_loading) _stopLoading = true;
  CueAtEnd(this);
  if (GetAutoDelete()) {
    delete this;
    return;
  }
  RemoveFromScene(true);
}

void StateMachineXml::ExecuteCommands(XmlData* element) {
  if (!element) return;
  DeletionWatch watch(*this);
  // A cursor of its own over the element, so that a nested walk of the same
  // element cannot move this one.
  XmlData walker(*element);
  for (std::unique_ptr<XmlData> command(walker.CreateFromChild(std::wstring())); command;
       command.reset(walker.CreateFromNextChild())) {
    RunCommand(command.get());
    if (watch.Gone()) return;
    if (_loading && _stopLoading) return;
  }
}

Item* StateMachineXml::ParentFor(const std::wstring& command) {
  Item* parent = GetParent();
  if (!parent)
    om::DebugStream() << L"StateMachineXml: " << GetName() << L" has no parent; " << command << L" skipped";
  return parent;
}

void StateMachineXml::RunCommand(XmlData* command) {
  const std::wstring tag = command->GetElementName();
  if (tag == L"ChangeState") {
    DoChangeState(command);
  } else if (tag == L"Cue") {
    DoCue(command);
  } else if (tag == L"Done") {
    DoDone(command);
  } else if (tag == L"PostEvent") {
    DoPostEvent(command);
  } else if (tag == L"AddModifier" || tag == L"AddItem" || tag == L"Command" || tag == L"DeleteItem" ||
             tag == L"NewItem" || tag == L"RemoveItem" || tag == L"RunScript" || tag == L"SetProperties") {
    Item* parent = ParentFor(tag);
    if (!parent) return;
    if (tag == L"AddModifier") {
      DoAddModifier(command, parent);
    } else if (tag == L"AddItem") {
      DoAddItem(command, parent);
    } else if (tag == L"Command") {
      DoCommand(command, parent);
    } else if (tag == L"DeleteItem") {
      DoDeleteItem(command, parent);
    } else if (tag == L"NewItem") {
      DoNewItem(command, parent);
    } else if (tag == L"RemoveItem") {
      DoRemoveItem(command, parent);
    } else if (tag == L"RunScript") {
      DoRunScript(command, parent);
    } else {
      DoSetProperties(command, parent);
    }
  } else {
    // Written as the original did, without a line end.
    om::DebugOut(L"unknown StateMachineXml element: " + tag);
  }
}

Item* StateMachineXml::ResolveItemRef(XmlData* element, const std::wstring& attribute, Item* def) {
  std::wstring text;
  if (!element || !element->GetString(attribute, text, std::wstring())) return def;
  if (text == L"$this") return this;
  if (text == L"$parent") return GetParent();
  if (text.size() > 5 && text.compare(0, 5, L"$item") == 0 && text[5] >= L'0' && text[5] <= L'9')
    return GetItemParam(text[5] - L'0');
  Item* parent = GetParent();
  Item* found = parent ? parent->FindItem(text) : (g_pRootItem ? g_pRootItem->FindDescendant(text) : nullptr);
  return found ? found : def;
}

// --- the commands --------------------------------------------------------------

void StateMachineXml::DoChangeState(XmlData* command) {
  SetNextState(FindState(Text(command, L"nextState")), Int(command, L"interval", 0));
}

void StateMachineXml::DoAddModifier(XmlData* command, Item* parent) {
  Item* target = ResolveItemRef(command, L"target", GetItemParam(0));
  if (!target) return;
  Item* cue = ResolveItemRef(command, L"cue", nullptr);
  parent->AddModifierFromXml(command, target, cue ? cue->GetName() : std::wstring(), cue);
}

void StateMachineXml::DoAddItem(XmlData* command, Item* parent) {
  Item* item = parent->Item::ResolveItemRef(command, L"target", nullptr);
  if (!item) {
    om::DebugOut(L"Could not find item to add.");
    return;
  }
  Item* destination = ResolveItemRef(command, L"target", parent);
  if (!destination) return;
  destination->AddChild(item);
  const std::wstring name = Text(command, L"name");
  if (!name.empty()) item->SetName(name);
  destination->ApplyProperties(command, item);
}

void StateMachineXml::DoCommand(XmlData* command, Item* parent) {
  Item* target = ResolveItemRef(command, L"target", GetItemParam(0));
  if (target) parent->CommandFromXml(command, target);
}

void StateMachineXml::DoCue(XmlData* command) {
  const std::wstring text = Text(command, L"target");
  Item* target = nullptr;
  if (text.empty()) {
    target = FindCueTarget(this);
  } else {
    target = ResolveItemRef(command, L"target", nullptr);
    // Only "$this" cues the script itself: a name it shares with another item
    // means the other one.
    if (target == this && text != L"$this")
      target = g_pRootItem ? g_pRootItem->FindDescendantExcept(text, this) : nullptr;
  }
  if (!target) {
    om::DebugStream() << L"Cue target not found! " << GetName() << L" is trying to cue " << text;
    return;
  }
  target->Cue(this, Int(command, L"type", 0), Int(command, L"data", 0));
}

void StateMachineXml::DoDeleteItem(XmlData* command, Item* parent) {
  Item* target = parent->Item::ResolveItemRef(command, L"target", nullptr);
  if (!target || target == g_pRootItem || target->RefusedAsMember(L"StateMachineXml: DeleteItem")) return;
  // Deleting at once could free an item that a walk further up the stack (the
  // cycle of the item's own parent, this script's ancestors) still stands on:
  // it leaves the scene and its owner now and is deleted after the cycle.
  if (Item* owner = target->GetCreator()) owner->ReleaseCreatedItem(target);
  if (Item* holder = target->GetParent()) holder->DetachChild(target);
  if (g_pRootItem) {
    target->DeleteLater();
  } else {
    om::DebugStream() << L"StateMachineXml: no scene root to delete " << target->GetName() << L" after the cycle";
  }
}

void StateMachineXml::DoDone(XmlData* command) {
  // Through the script itself, not its parent: a script that has left its
  // parent can still finish.
  ApplyProperties(command, this);
  Finish();
}

void StateMachineXml::DoNewItem(XmlData* command, Item* parent) {
  Item* target = ResolveItemRef(command, L"target", parent);
  if (!g_pItemFactory) {
    om::DebugStream() << L"StateMachineXml: no item factory; NewItem skipped";
    return;
  }
  Item* item = g_pItemFactory->CreateItem(command);
  if (!item) return;
  if (!target) {
    delete item;
    return;
  }
  target->AddChild(item);
  if (!target->AddCreatedItem(item)) {
    // Nobody would own it.
    delete item;
    return;
  }
  item->SetName(Text(command, L"name"));
  parent->ApplyProperties(command, item);
}

void StateMachineXml::DoPostEvent(XmlData* command) {
  const int32_t type = Int(command, L"type", sceneevent::kClick);
  if (type == sceneevent::kClock || type == sceneevent::kDragBegin || type == sceneevent::kDrop) {
    om::DebugStream() << L"StateMachineXml: " << GetName() << L" may not post event type " << type
                      << L" (its data is an item); skipped";
    return;
  }
  if (g_pRootItem)
    g_pRootItem->PostEvent(type, Int(command, L"code", 0), Int(command, L"data1", 0), Int(command, L"data2", 0),
                           std::wstring(), std::wstring(), std::wstring());
}

void StateMachineXml::DoRemoveItem(XmlData* command, Item* parent) {
  Item* target = parent->Item::ResolveItemRef(command, L"target", nullptr);
  if (!target || target->RefusedAsMember(L"StateMachineXml: RemoveItem")) return;
  Item* holder = target->GetParent();
  if (!holder) return;
  holder->DetachChild(target);
  // The holder lets go of an item it owned; the script's parent takes it over,
  // so that an item nobody adds back goes with the parent instead of being
  // left without an owner for ever. It keeps it when the item is added again,
  // as NewItem's target keeps what it made. The parent cannot own itself or an
  // item that contains it: such an item stays with the holder.
  if (target->GetCreator() == holder && target != parent && !parent->IsDescendantOf(target))
    parent->AddCreatedItem(target);
}

void StateMachineXml::DoRunScript(XmlData* command, Item* parent) {
  Item* target = ResolveItemRef(command, L"target", parent);
  if (!target) return;
  Item* cue = ResolveItemRef(command, L"cue", nullptr);
  target->RunScript(Text(command, L"script"), cue ? cue->GetName() : std::wstring(), cue);
}

void StateMachineXml::DoSetProperties(XmlData* command, Item* parent) {
  Item* target = ResolveItemRef(command, L"target", GetItemParam(0));
  if (target) parent->ApplyProperties(command, target);
}

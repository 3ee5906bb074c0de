#pragma once
// A state machine whose states are written in XML: a script. A script is one
// element of an XML resource ("file:section"); its "state" children hold the
// commands of states 0, 1, 2 ... in document order, its "init" children
// commands run once while the script loads. Commands make, move, delete and
// configure items, attach modifiers, send commands and cues, post events,
// start further scripts and change the state. Item::RunScript starts a
// self-deleting script under an item.
//
//   <intro parent="menu" cue="menu">
//     <init><NewItem itemType="Label" name="title" position="100,50"/></init>
//     <state name="in"><AddModifier target="title" type="MoveTo" dest="100,80"
//                                   duration="500" cue="$this"/></state>
//     <state name="out"><Done/></state>
//   </intro>
//
// Item references ("target", "cue") are read by the script's own resolver
// (ResolveItemRef): "$this" the script, "$parent" its parent, "$item" and a
// digit an item parameter, any other text the parent's FindItem. "DeleteItem",
// "RemoveItem" and the item found by "AddItem" use the parent's plain
// Item::ResolveItemRef.
//
// What the script does where the plain description would fail:
// - A "cue" that names an item is held as a checked pointer beside the name
//   (Item::SetCueTarget), so two runs of one script (one name) each get the
//   cues of their own modifiers; the cue lookup at the end never finds the
//   script itself.
// - "DeleteItem" detaches the item at once and deletes it after the scene's
//   cycle (Item::DeleteLater); it leaves its creator's list at once.
// - "RemoveItem" hands an item that its parent owned to the script's parent,
//   which keeps it (also once it is added again): a removed item is never
//   left without an owner.
// - "DeleteItem" and "RemoveItem" refuse an item that another object holds
//   as a member (Item::MarkAsMemberOf), with a debug line.
// - When the script has no parent (it finished without deleting itself, or a
//   cue detached it), commands that work through the parent are skipped with
//   a debug line; the others still run. "Done" applies its attributes to the
//   script itself.
// - A script that finishes while it loads (a "Done" among the "init"
//   commands) stops loading and does not start.
// - Runs nest ("init" commands that start scripts) to kMaxRunDepth; a deeper
//   run is refused with a debug line.
// - "PostEvent" refuses the event types whose data the framework reads as
//   pointers (33, 36, 37): a script can only write numbers into them.
#include <cstdint>
#include <string>

#include "scene/core/FastVector.h"
#include "scene/scripts/StateMachine.h"

class XmlData;

class StateMachineXml : public StateMachine {
 public:
  static constexpr int32_t kMaxRunDepth = 16;

  StateMachineXml();
  explicit StateMachineXml(const std::wstring& script);
  // Deletes the state elements.
  ~StateMachineXml() override;

  bool IsA(int32_t classId) const override;
  // The script's resolver (above).
  Item* ResolveItemRef(XmlData* element, const std::wstring& attribute, Item* def) override;
  // The commands of the current state; with no such state, Finish.
  void EnterState() override;
  // Cues the cue target (never the script itself) with the cue data, then
  // deletes the script (autoDelete) or takes it out of the scene.
  void Finish() override;
  // Run(script, parent, cue).
  void Start(Item* parent, const std::wstring& cueName) override;

  virtual void SetScript(const std::wstring& reference) { _script = reference; }
  // Runs the element's child commands in document order (see the class
  // comment); returns at once when the script was deleted by one of them.
  virtual void ExecuteCommands(XmlData* element);
  // Reads the script attributes, attaches to the parent, loads the states
  // (running the "init" commands) and starts with state 0 at the next cycle,
  // cued to the given cue name or else the root's "cue". False when the script
  // did not start (refused, or finished while loading: then it may be
  // deleted already and must not be touched).
  virtual bool RunElement(XmlData* root, Item* parent, const std::wstring& cueName);
  // RunElement with the resource manager's XmlData of the reference (an
  // unknown reference gives an empty script, which finishes at once).
  virtual bool Run(const std::wstring& reference, Item* parent, const std::wstring& cueName);
  // The given parent; else the item named by the "parent" attribute; else the
  // scene root.
  virtual void AttachToParent(Item* parent);
  // "parent" and "cue" of the root element.
  virtual void ReadScriptAttributes(XmlData* root);
  // The lowest index of a state of that name, else -1.
  virtual int32_t FindState(const std::wstring& name);
  // Appends the "state" elements, runs the "init" ones.
  virtual bool LoadStates(XmlData* root);

  const std::wstring& GetScript() const { return _script; }
  const std::wstring& GetParentName() const { return _parentName; }
  const std::wstring& GetScriptCue() const { return _scriptCue; }
  int32_t GetStateCount() const { return _states.count; }

 private:
  // One command element; what the class comment and the command table say.
  void RunCommand(XmlData* command);
  // The script's parent, or null with the debug line of a skipped command.
  Item* ParentFor(const std::wstring& command);

  void DoChangeState(XmlData* command);
  void DoAddModifier(XmlData* command, Item* parent);
  void DoAddItem(XmlData* command, Item* parent);
  void DoCommand(XmlData* command, Item* parent);
  void DoCue(XmlData* command);
  void DoDeleteItem(XmlData* command, Item* parent);
  void DoDone(XmlData* command);
  void DoNewItem(XmlData* command, Item* parent);
  void DoPostEvent(XmlData* command);
  void DoRemoveItem(XmlData* command, Item* parent);
  void DoRunScript(XmlData* command, Item* parent);
  void DoSetProperties(XmlData* command, Item* parent);

  std::wstring _parentName;
  std::wstring _scriptCue;
  std::wstring _script;
  FastVector<XmlData*> _states{10};
  bool _loading = false;       // LoadStates is running
  bool _stopLoading = false;   // the script finished while loading
};

#pragma once
// An item that runs a list of state-machine scripts one after the other, each
// as its child, and cues its own cue target (found by name, as a finished
// modifier does) when the last one has ended. Any cue on the procedure moves
// it on: the running script is dropped (cut short when it was still running)
// and the next one starts. The dialogs are procedures with a standard life.
//
// The procedure owns the scripts in its list. A script it drops (finished or
// cut short) is taken out of the scene and deleted after the scene's cycle
// (Item::DeleteLater): it is usually on the call stack at that moment, since
// its own end is what cues the procedure. The destructor does the same for the
// scripts still listed.
//
// Each script cues the procedure by pointer (Item::SetCueTarget) beside its
// name, so two procedures of one name (two open dialogs named "Dialog") each
// get the cues of their own scripts.
#include <cstdint>
#include <string>

#include "scene/core/FastVector.h"
#include "scene/core/Item.h"

class StateMachine;

class Procedure : public Item {
 public:
  // Named "Procedure".
  Procedure();
  // Deletes the scripts still listed (see above).
  ~Procedure() override;

  bool IsA(int32_t classId) const override;
  // Drops the running script and starts the next one; with none left, Finish.
  // Sender, type and data are not looked at.
  void Cue(Item* sender, int32_t type, int32_t data) override;

  // A StateMachineXml of the script reference ("file:section"), added with
  // AddScript (deleted again when it cannot be added).
  virtual bool AddXmlScript(const std::wstring& reference);
  // Appends the script (the procedure owns it from now on). False while
  // running is set or when the list cannot grow; the caller keeps it then.
  virtual bool AddScript(StateMachine* script);
  // Drops the running script, then cues the cue target with type 0 and data 0
  // ("Cue target not found! ..." when it names no item).
  virtual void Finish();
  virtual int32_t GetScriptCount() const;
  // Takes the cue name; joins the parent when there is one. Answers true.
  virtual bool AttachTo(Item* parent, const std::wstring& cueName);
  // Takes the script out of the list without deleting it: the caller owns it
  // again. The running script also leaves the procedure (it is detached and
  // no longer current). False while running is set or when it is not listed.
  virtual bool RemoveScript(StateMachine* script);
  // Starts the first script ("Procedure <name> started with no scripts." when
  // there is none).
  virtual void Start();
  // Item parameter 0 of the script = the procedure.
  virtual void PrepareScript(StateMachine* script);

  StateMachine* GetCurrentScript() const { return _current; }
  StateMachine* GetScript(int32_t index) const {
    return index >= 0 && index < _scripts.count ? _scripts.data[index] : nullptr;
  }
  bool IsRunning() const { return _running; }

 protected:
  // Detaches the current script, takes it out of the list and queues it for
  // deletion; nothing when there is none.
  void DropCurrent();
  // Starts the first listed script as the current one.
  void StartFirst();
  // Deletes an item that this procedure took out of the scene: after the
  // scene's cycle when there is a scene root, else at once.
  static void DisposeLater(Item* item);

  FastVector<StateMachine*> _scripts{10};
  // Never set by the procedure itself: AddScript and RemoveScript refuse while
  // it is (kept for classes built on it).
  bool _running = false;
  StateMachine* _current = nullptr;
};

#pragma once
// An item that steps through numbered states, at most one state change per
// cycle: the base of the XML scripts, the dialogs' fade and wait scripts and
// the game's state script. It lives as a child of the item it works for (its
// parent), is cycled with it and reads the parent's clock; a machine without a
// parent is not supported.
//
// SetNextState(state, 0) records the next state (-1: the one after the
// current); the cycle makes it current and runs EnterState. SetNextState with
// a positive delay records a pending state that becomes the next state in the
// first cycle whose parent time has reached the request's time (compared
// wrap-safe, so a clock near the end of its range still fires), and is entered
// in the cycle after that; a later delayed request replaces it, an immediate
// one leaves it pending. Being cued (a finished modifier or script naming the
// machine) moves it on by one state, in its next cycle.
//
// Finish cues the item named by the cue name with the cue data, then deletes
// the machine at once (autoDelete, the default) or takes it out of the scene.
// After a Finish that deleted it, every caller must return at once without
// touching the machine: the machine's own cycle does so, and so does the
// Item part of it when one of the machine's own modifiers or children deletes
// it.
#include <cstdint>
#include <string>

#include "scene/core/Item.h"

class StateMachine : public Item {
 public:
  static constexpr int32_t kItemParams = 10;

  StateMachine();
  ~StateMachine() override;

  bool IsA(int32_t classId) const override;
  // "autoDelete" (bool text) and "cueData" (a decimal integer); others go to
  // Item.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  // SetNextState(current + 1, 0); sender, type and data are not used.
  void Cue(Item* sender, int32_t type, int32_t data) override;
  // The Item cycle; then a next state that differs from the current one is
  // entered (nothing else this cycle); otherwise a pending state whose time
  // has come becomes the next state.
  void Cycle() override;

  virtual bool GetAutoDelete() const { return _autoDelete; }
  // Item parameter 0 to 9 (null outside that range).
  virtual Item* GetItemParam(int32_t index) const;
  virtual int32_t GetState() const { return _currentState; }
  virtual int32_t GetCueData() const { return _cueData; }
  virtual void SetAutoDelete(bool autoDelete) { _autoDelete = autoDelete; }
  virtual void SetCueData(int32_t cueData) { _cueData = cueData; }
  // Item parameter 0 to 9 (ignored outside that range).
  virtual void SetItemParam(int32_t index, Item* item);
  // Drops a delayed request (its state is kept until the next one).
  virtual void CancelPendingState();
  virtual void SetNextState(int32_t state, int32_t delay);
  // Runs the current state: what that means is the concrete machine's.
  virtual void EnterState() = 0;
  // The end of the machine (see above).
  virtual void Finish();
  // Cue name = the given one, current state = state, then the next state 0.
  virtual void Restart(const std::wstring& cueName, int32_t state);
  // Resets the states, takes the cue name, becomes the parent's child and
  // asks for state 0 in its next cycle.
  virtual void Start(Item* parent, const std::wstring& cueName);

  int32_t GetNextState() const { return _nextState; }
  bool HasPendingState() const { return _pending; }
  int32_t GetPendingState() const { return _pendingState; }
  int32_t GetPendingTime() const { return _pendingTime; }

 protected:
  // Step 1 of Finish: cues the cue target with the cue data ("Cue target not
  // found! ..." when there is none), passing over `skip` in the name lookup.
  void CueAtEnd(Item* skip);

 private:
  // The parent's clock (the machine's own when it has no parent).
  int32_t ParentTime();

  bool _autoDelete = true;
  int32_t _cueData = 0;
  bool _pending = false;
  int32_t _pendingTime = 0;
  int32_t _pendingState = -1;
  Item* _itemParams[kItemParams] = {};
  int32_t _nextState = -1;
  int32_t _currentState = -1;
};

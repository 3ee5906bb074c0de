#pragma once
// A procedure with the standard life of a dialog: its content (the first
// actor child in draw order that is not the veil) fades in from alpha 0 to 255
// in 600 ms, the dialog takes input and waits until it is cued, then the
// content fades out in 500 ms and the dialog cues its cue target. On the way
// it can dim the screen behind it with a veil of its own (a FullScreenFader
// child that darkens to alpha 128 and back) and be modal, pausing every other
// clock of the scene while its own runs.
//
// Use: build the dialog and its content; optionally GetOrCreateFader and
// SetModal(true); SetupScripts; AttachTo(parent, cue); Start. Any cue on the
// dialog closes it (drops the waiting script and starts the fade-out).
//
// A dialog without a content actor still runs its life and finishes: the fade
// scripts then have nothing to wait for and go straight on. The clock handler
// that modal adds is deleted after the scene's cycle when modal ends, like the
// dropped scripts. The target of the end cue may delete the dialog: it should
// do so with Item::DeleteLater, as the end is reached from inside the dialog's
// own cycle (a dialog deleted there returns at once without touching itself).
#include <cstdint>
#include <string>

#include "scene/widgets/Procedure.h"

class Actor;
class FullScreenFader;

class Dialog : public Procedure {
 public:
  static constexpr int32_t kFadeInMs = 600;
  static constexpr int32_t kFadeOutMs = 500;
  static constexpr int32_t kVeilAlpha = 128;

  // Named "Dialog", notify-at -1, no veil.
  Dialog();
  // Leaves modal when modal, then deletes the veil.
  ~Dialog() override;

  bool IsA(int32_t classId) const override;
  // Item parameters 0 = the dialog and 1 = the content, then the procedure's.
  bool AddScript(StateMachine* script) override;
  // Deletes the veil, leaves modal, then the procedure's end.
  void Finish() override;
  // Item parameters 0 = the dialog, 1 = the content, 3 = the veil (or null).
  void PrepareScript(StateMachine* script) override;
  // The procedure's cue; then, when as many scripts are left as notify-at
  // says, OnNotify.
  void Cue(Item* sender, int32_t type, int32_t data) override;
  // Nothing when unchanged. Becoming modal adds a clock handler and pauses all
  // other clocks; leaving resumes them and removes (and later deletes) the
  // clock handlers.
  void SetModal(bool modal) override;

  // The veil or null (not created here).
  virtual FullScreenFader* GetFader() const { return _fader; }
  // A flag kept for the dialog's users; the dialog does not read it.
  virtual bool GetFlag() const { return _flag; }
  virtual void SetFlag(bool flag) { _flag = flag; }
  virtual void SetNotifyAt(int32_t count) { _notifyAt = count; }
  // Appends a FadeInScript (600 ms), a DoNothingScript and a FadeOutScript
  // (500 ms).
  virtual void SetupScripts();
  // The veil, made when there is none: a FullScreenFader child at priority 0.
  virtual FullScreenFader* GetOrCreateFader();
  // AddXmlScript when the list is empty (true); false otherwise.
  virtual bool SetScriptIfEmpty(const std::wstring& reference);
  // Mouse and keys together.
  virtual void EnableInput(bool enable);
  // The first child in draw order that is an actor and not a FullScreenFader;
  // null when there is none.
  virtual Actor* GetContent();
  // Called from Cue when the scripts left equal notify-at; does nothing here.
  virtual bool OnNotify();
  // Takes the veil out of the dialog and deletes it (after the scene's cycle);
  // nothing without one.
  virtual void DeleteFader();

  int32_t GetNotifyAt() const { return _notifyAt; }

 private:
  int32_t _notifyAt = -1;
  bool _flag = false;
  FullScreenFader* _fader = nullptr;
};

/*
 * Runs a dialog as a queue of scripts and looks after what surrounds them: the veil, the modal
 * state and the clocks. SetupScripts fills the queue through AddScript, and PrepareScript hands a
 * script its dialog, content and veil. Finish and the destructor both take down the veil and the
 * modal state, so those steps can be repeated without harm.
 */
#include "scene/widgets/Dialog.h"

#include "scene/core/Actor.h"
#include "scene/core/ClockHandler.h"
#include "scene/core/EvtHandler.h"
#include "scene/scripts/StateMachine.h"
#include "scene/widgets/DialogScripts.h"
#include "scene/widgets/FullScreenFader.h"

Dialog::Dialog() { SetName(L"Dialog"); }

Dialog::~Dialog() {
  if (IsModal()) SetModal(false);
  DeleteFader();
}

bool Dialog::IsA(int32_t classId) const { return classId == classid::kDialog || Procedure::IsA(classId); }

bool Dialog::AddScript(StateMachine* script) {
  if (script) {
    script->SetItemParam(0, this);
    script->SetItemParam(1, GetContent());
  }
  return Procedure::AddScript(script);
}

// Sets parameters 0 and 1 again because the content may have been added or changed since
// AddScript, and adds the veil, which may have been made after the script was queued.
void Dialog::PrepareScript(StateMachine* script) {
  if (!script) return;
  script->SetItemParam(0, this);
  script->SetItemParam(1, GetContent());
  script->SetItemParam(3, _fader);
}

// The dialog's own clearing up comes first: the procedure's end may cue a target that deletes the
// dialog, so no member is touched after it.
void Dialog::Finish() {
  DeleteFader();
  if (IsModal()) SetModal(false);
  Procedure::Finish();
}

void Dialog::Cue(Item* sender, int32_t type, int32_t data) {
  // The end cue's target may delete the dialog.
  DeletionWatch watch(*this);
  Procedure::Cue(sender, type, data);
  if (watch.Gone()) return;
  // The count is taken after the procedure has handled the cue. The initial notify-at of -1
  // matches no count, so OnNotify stays silent until SetNotifyAt is called.
  if (GetScriptCount() == _notifyAt) OnNotify();
}

void Dialog::SetModal(bool modal) {
  if (modal == IsModal()) return;
  Procedure::SetModal(modal);
  if (modal) {
    AddHandler(new ClockHandler());
    PauseAllOtherClocks(true);
    return;
  }
  PauseAllOtherClocks(false);
  // RemoveHandlersOfClass only unlinks them: they are deleted after the cycle
  // (the handler may be the one whose event got us here).
  FastVector<EvtHandler*> clocks;
  // The handlers are collected before the removal, since afterwards the list no longer leads to
  // them and they could not be disposed of.
  for (int32_t i = 0; i < _handlers.count; ++i) {
    EvtHandler* handler = _handlers.data[i];
    if (handler && handler->IsA(classid::kClockHandler)) clocks.Add(handler);
  }
  RemoveHandlersOfClass(classid::kClockHandler);
  for (int32_t i = 0; i < clocks.count; ++i) DisposeLater(clocks.data[i]);
}

void Dialog::SetupScripts() {
  const auto add = [this](StateMachine* script) {
    // A script that AddScript refuses still belongs to the caller and is deleted here.
    if (!AddScript(script)) delete script;
  };
  add(new FadeInScript(nullptr, kFadeInMs));
  add(new DoNothingScript());
  add(new FadeOutScript(nullptr, kFadeOutMs));
}

FullScreenFader* Dialog::GetOrCreateFader() {
  if (_fader) return _fader;
  _fader = new FullScreenFader();
  _fader->SetPriority(0);
  AddChild(_fader);
  _fader->SetPosition(om::Point(0, 0));
  return _fader;
}

bool Dialog::SetScriptIfEmpty(const std::wstring& reference) {
  if (GetScriptCount() != 0) return false;
  AddXmlScript(reference);
  return true;
}

void Dialog::EnableInput(bool enable) {
  SetAcceptsMouse(enable);
  SetAcceptsKeys(enable);
}

// The veil is passed over by its class, so it is not taken for the content wherever it stands in
// the draw order. The pointer is borrowed from the child list.
Actor* Dialog::GetContent() {
  FastVector<Item*>& sorted = GetSortedChildren();
  for (int32_t i = 0; i < sorted.count; ++i) {
    Item* child = sorted.data[i];
    if (child && child->IsA(classid::kActor) && !child->IsA(classid::kFullScreenFader))
      return static_cast<Actor*>(child);
  }
  return nullptr;
}

bool Dialog::OnNotify() { return false; }

void Dialog::DeleteFader() {
  FullScreenFader* fader = _fader;
  if (!fader) return;
  // Cleared before the veil is let go, so that a second call, such as the destructor's after
  // Finish, finds nothing to do.
  _fader = nullptr;
  DetachChild(fader);
  DisposeLater(fader);
}

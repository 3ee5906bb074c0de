/*
 * Fades a dialog's content and veil in and out, with a script between them that waits for a cue.
 * Both fades share StartFade, which starts the veil and the content side by side and makes the
 * script the cue target of the content's fader. In all three scripts state 0 begins the work and
 * state 1 finishes the script.
 */
#include "scene/widgets/DialogScripts.h"

#include "scene/core/Actor.h"
#include "scene/core/TimeShift.h"
#include "scene/modifiers/Fader.h"
#include "scene/widgets/Dialog.h"
#include "scene/widgets/FullScreenFader.h"

FadeScript::FadeScript(const wchar_t* prefix, Item* target, int32_t duration) : _duration(duration) {
  SetName(MakeUniqueName(prefix));
  SetItemParam(1, target);
  // Dialog::SetupScripts passes a null target; parameters 1 and 3 are then filled in by the
  // dialog.
  if (target && target->IsA(classid::kDialog)) SetItemParam(3, static_cast<Dialog*>(target)->GetFader());
}

void FadeScript::StartFade(int32_t fromAlpha, int32_t contentAlpha, int32_t veilAlpha) {
  Item* content = GetItemParam(1);
  Item* veil = GetItemParam(3);
  if (veil && veil->IsA(classid::kFullScreenFader)) {
    auto* fader = static_cast<FullScreenFader*>(veil);
    if (fromAlpha >= 0) fader->SetAlpha(fromAlpha);
    fader->SetEndAlpha(veilAlpha);
    fader->SetDuration(_duration);
    // The veil is handled before the content test, so it fades even when there is no actor to
    // fade.
    fader->Fade(L"");
  }
  if (!content || !content->IsA(classid::kActor)) {
    // Nothing to fade and so nothing that would cue: on to the end.
    SetNextState(-1, 0);
    return;
  }
  auto* actor = static_cast<Actor*>(content);
  if (fromAlpha >= 0) actor->SetAlpha(fromAlpha);
  auto* fader = new Fader(_duration, GetName(), contentAlpha, 1, 1);
  // This cue is what takes the script out of state 0; the veil's fade is not waited for.
  fader->SetCueTarget(this);
  actor->AddModifier(fader, static_cast<TimeShift*>(nullptr));
}

FadeInScript::FadeInScript(Item* target, int32_t duration) : FadeScript(L"FadeInScript", target, duration) {}

void FadeInScript::EnterState() {
  if (GetState() == 0) {
    StartFade(0, 255, Dialog::kVeilAlpha);
  } else if (GetState() == 1) {
    Finish();
  }
}

FadeOutScript::FadeOutScript(Item* target, int32_t duration) : FadeScript(L"FadeOutScript", target, duration) {}

void FadeOutScript::EnterState() {
  if (GetState() == 0) {
    // The -1 leaves both alphas as they are, so a dialog closed with its content at 200 fades from
    // there without a jump to 255.
    StartFade(-1, 0, 0);
  } else if (GetState() == 1) {
    Finish();
  }
}

DoNothingScript::DoNothingScript() { SetName(MakeUniqueName(L"DoNothingScript")); }

void DoNothingScript::EnterState() {
  if (GetState() == 0) {
    Item* owner = GetItemParam(0);
    // Input is switched on here rather than in the fade-in, so in the standard queue it follows
    // the end of that fade.
    if (owner && owner->IsA(classid::kDialog)) static_cast<Dialog*>(owner)->EnableInput(true);
  } else if (GetState() == 1) {
    Finish();
  }
}

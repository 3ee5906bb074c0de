// Procedures and dialogs on the virtual clock: the dialog's life (fade in,
// wait, fade out) with the rest of the scene frozen while it is modal, cues
// during the life, the scripts and clock handlers it drops, two dialogs of one
// name, a dialog without content, and procedures of XML scripts.
#include "scene/widgets/Dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "scene/core/Actor.h"
#include "scene/core/ClockHandler.h"
#include "scene/modifiers/Fader.h"
#include "scene/resources/ResourceManager.h"
#include "scene/scripts/StateMachine.h"
#include "scene/widgets/DialogScripts.h"
#include "scene/widgets/FullScreenFader.h"
#include "scene/widgets/Procedure.h"
#include "tests/support/SceneClockFixture.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::CueRecorder;

// A script that counts its own deletion and ends when cued.
class CountedScript : public StateMachine {
 public:
  explicit CountedScript(int* deleted) : _deleted(deleted) { SetName(MakeUniqueName(L"Counted")); }
  ~CountedScript() override { ++*_deleted; }
  void EnterState() override {
    if (GetState() == 1) Finish();
  }

 private:
  int* _deleted;
};

class NotifyingDialog : public Dialog {
 public:
  bool OnNotify() override {
    notifiedWithScriptsLeft = GetScriptCount();
    ++notified;
    return true;
  }
  int notified = 0;
  int32_t notifiedWithScriptsLeft = -1;
};

class DialogTest : public testsupport::SceneClockFixture {
 protected:
  // One frame and the events it posted (the clock pauses travel as events).
  void Step(uint32_t ms) {
    Frame(ms);
    root->DispatchPostedEvents();
  }
  void Steps(int n, uint32_t ms) {
    for (int i = 0; i < n; ++i) Step(ms);
  }
  // A dialog with one content actor, set up, attached to the root and
  // started; the cue goes to `target`.
  void Open(Dialog& dialog, Actor& content, bool veil, bool modal, Item& target) {
    dialog.AddChild(&content);
    if (veil) dialog.GetOrCreateFader();
    if (modal) dialog.SetModal(true);
    dialog.SetupScripts();
    dialog.AttachTo(root.get(), target.GetName());
    dialog.Start();
    root->DispatchPostedEvents();
  }
  static std::wstring CurrentName(const Procedure& p) {
    return p.GetCurrentScript() ? p.GetCurrentScript()->GetName() : std::wstring();
  }
  static bool Running(const Procedure& p, const wchar_t* suffix) {
    const std::wstring name = CurrentName(p);
    const std::wstring s(suffix);
    return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
  }
};

TEST_F(DialogTest, ModalLifeFadesInWaitsFadesOutWithTheOtherClocksPaused) {
  CueRecorder target(L"opener");
  root->AddChild(&target);
  // Outside the dialog: an actor fading on the scene's own clock.
  Actor outside;
  root->AddChild(&outside);
  outside.SetAlpha(0);
  outside.AddModifier(new Fader(1000, L"", 255, 1, 1), static_cast<TimeShift*>(nullptr));
  Step(0);

  Dialog dialog;
  Actor content;
  content.SetAlpha(255);
  Open(dialog, content, true, true, target);
  ASSERT_TRUE(dialog.IsModal());
  ClockHandler* dialogClock = static_cast<ClockHandler*>(dialog.FindHandlerByClass(classid::kClockHandler));
  ASSERT_NE(dialogClock, nullptr);
  EXPECT_EQ(RootClock()->GetPauseCount(), 1);
  FullScreenFader* veil = dialog.GetFader();
  ASSERT_NE(veil, nullptr);
  EXPECT_EQ(dialog.GetContent(), &content);  // the veil is never the content
  dialog.EnableInput(false);

  // The first frame enters the fade-in: the content drops to alpha 0.
  Step(16);
  EXPECT_TRUE(Running(dialog, L"FadeInScript"));
  EXPECT_EQ(content.GetAlpha(), 0);
  const int32_t outsideAlpha = outside.GetAlpha();
  Steps(19, 16);  // 304 ms into the fade
  EXPECT_GT(content.GetAlpha(), 60);
  EXPECT_LT(content.GetAlpha(), 200);
  EXPECT_GT(veil->GetAlpha(), 30);
  EXPECT_LT(veil->GetAlpha(), 100);
  Steps(25, 16);  // past 600 ms
  EXPECT_EQ(content.GetAlpha(), 255);
  EXPECT_EQ(veil->GetAlpha(), Dialog::kVeilAlpha);
  EXPECT_TRUE(Running(dialog, L"DoNothingScript"));
  EXPECT_TRUE(dialog.GetAcceptsMouse());  // the wait takes input
  EXPECT_TRUE(dialog.GetAcceptsKeys());
  // The outside actor stood still all the while.
  EXPECT_EQ(outside.GetAlpha(), outsideAlpha);

  // It waits however long it takes.
  Steps(50, 100);
  EXPECT_TRUE(Running(dialog, L"DoNothingScript"));
  EXPECT_EQ(target.Count(), 0);

  // Any cue closes it.
  dialog.Cue(nullptr, -1, 0);
  EXPECT_TRUE(Running(dialog, L"FadeOutScript"));
  Steps(10, 25);
  EXPECT_GT(content.GetAlpha(), 0);
  EXPECT_LT(content.GetAlpha(), 255);
  Steps(20, 25);
  EXPECT_EQ(content.GetAlpha(), 0);
  EXPECT_EQ(target.Count(), 1);
  EXPECT_EQ(target.senders[0], &dialog);
  EXPECT_EQ(dialog.GetFader(), nullptr);
  EXPECT_FALSE(dialog.IsModal());
  EXPECT_EQ(dialog.GetScriptCount(), 0);
  EXPECT_EQ(dialog.GetCurrentScript(), nullptr);
  EXPECT_EQ(dialog.GetChildren().count, 1);  // only the content is left
  // The clock handler that modal added is gone after the cycle; the scene's
  // clock runs again and so does the outside actor.
  Step(16);
  EXPECT_FALSE(ClockHandler::IsLive(dialogClock));
  EXPECT_EQ(dialog.FindHandlerByClass(classid::kClockHandler), nullptr);
  EXPECT_EQ(RootClock()->GetPauseCount(), 0);
  Steps(5, 16);
  EXPECT_GT(outside.GetAlpha(), outsideAlpha);
  EXPECT_EQ(target.Count(), 1);
}

TEST_F(DialogTest, CueDuringTheFadeInDropsItAndTheContentFaderFindsNoScript) {
  CueRecorder target(L"opener");
  root->AddChild(&target);
  Dialog dialog;
  Actor content;
  Open(dialog, content, false, false, target);
  Step(16);
  ASSERT_TRUE(Running(dialog, L"FadeInScript"));
  const std::wstring fadeIn = CurrentName(dialog);
  dialog.Cue(nullptr, 0, 0);
  EXPECT_TRUE(Running(dialog, L"DoNothingScript"));
  Steps(50, 16);
  EXPECT_EQ(content.GetAlpha(), 255);  // the content's fader ran on
  EXPECT_NE(log.find(L"Cue target not found! Fader is trying to cue " + fadeIn), std::wstring::npos) << log;
  EXPECT_TRUE(Running(dialog, L"DoNothingScript"));
  EXPECT_EQ(target.Count(), 0);
}

TEST_F(DialogTest, NotifyAtCallsTheHookWhenThatManyScriptsAreLeft) {
  CueRecorder target(L"opener");
  root->AddChild(&target);
  NotifyingDialog dialog;
  dialog.SetNotifyAt(1);
  Actor content;
  Open(dialog, content, false, false, target);
  Steps(50, 16);
  EXPECT_EQ(dialog.notified, 0);
  dialog.Cue(nullptr, 0, 0);  // the wait is dropped: the fade-out is left
  EXPECT_EQ(dialog.notified, 1);
  EXPECT_EQ(dialog.notifiedWithScriptsLeft, 1);
}

TEST_F(DialogTest, AModalDialogDeletedWhileModalResumesTheOtherClocks) {
  auto dialog = std::make_unique<Dialog>();
  root->AddChild(dialog.get());
  dialog->GetOrCreateFader();
  dialog->SetModal(true);
  root->DispatchPostedEvents();
  EXPECT_EQ(RootClock()->GetPauseCount(), 1);
  dialog.reset();
  Step(16);
  EXPECT_EQ(RootClock()->GetPauseCount(), 0);
  EXPECT_TRUE(root->GetPendingDeletes().count == 0);
}

TEST_F(DialogTest, TwoOpenDialogsOfTheDefaultNameEachGetTheirOwnCues) {
  CueRecorder first(L"first"), second(L"second");
  root->AddChild(&first);
  root->AddChild(&second);
  Dialog a, b;
  Actor contentA, contentB;
  Open(a, contentA, false, false, first);
  Step(16);
  Steps(10, 16);
  Open(b, contentB, false, false, second);
  ASSERT_EQ(a.GetName(), b.GetName());
  Steps(60, 16);
  EXPECT_TRUE(Running(a, L"DoNothingScript"));
  EXPECT_TRUE(Running(b, L"DoNothingScript"));
  b.Cue(nullptr, 0, 0);
  Steps(40, 16);
  EXPECT_EQ(second.Count(), 1);
  EXPECT_EQ(first.Count(), 0);
  EXPECT_TRUE(Running(a, L"DoNothingScript"));
  a.Cue(nullptr, 0, 0);
  Steps(40, 16);
  EXPECT_EQ(first.Count(), 1);
  EXPECT_EQ(second.Count(), 1);
}

// Without a content actor the fades have nothing to wait for; the life still
// runs to its end (and a veil still fades).
TEST_F(DialogTest, ADialogWithoutContentStillRunsItsLife) {
  CueRecorder target(L"opener");
  root->AddChild(&target);
  Dialog dialog;
  dialog.AddChild(new Item(L"notAnActor"));  // deleted below
  Item* plain = dialog.GetChildren().data[0];
  dialog.GetOrCreateFader();
  dialog.SetupScripts();
  dialog.AttachTo(root.get(), L"opener");
  dialog.Start();
  EXPECT_EQ(dialog.GetContent(), nullptr);
  Steps(4, 16);
  EXPECT_TRUE(Running(dialog, L"DoNothingScript"));
  dialog.Cue(nullptr, 0, 0);
  Steps(4, 16);
  EXPECT_EQ(target.Count(), 1);
  EXPECT_EQ(dialog.GetFader(), nullptr);
  delete plain;
}

// The end cue's target deletes the dialog after the cycle; nothing of the
// dialog is touched after that.
TEST_F(DialogTest, TheEndCueTargetMayDeleteTheDialogLater) {
  class Closer : public Item {
   public:
    Closer() : Item(L"closer") {}
    void Cue(Item* sender, int32_t, int32_t) override {
      ++cues;
      sender->DeleteLater();
    }
    int cues = 0;
  } closer;
  root->AddChild(&closer);
  auto* dialog = new Dialog();
  auto* content = new Actor();
  dialog->AddChild(content);
  dialog->SetModal(true);
  dialog->SetupScripts();
  dialog->AttachTo(root.get(), L"closer");
  dialog->Start();
  Steps(50, 16);
  dialog->Cue(nullptr, 0, 0);
  Steps(40, 16);
  EXPECT_EQ(closer.cues, 1);
  EXPECT_EQ(root->FindDescendant(L"Dialog"), nullptr);
  EXPECT_EQ(RootClock()->GetPauseCount(), 0);
  EXPECT_EQ(content->GetParent(), nullptr);
  delete content;
}

TEST_F(DialogTest, FadeScriptsTakeTheirTargetAndItsVeil) {
  Dialog dialog;
  FullScreenFader* veil = dialog.GetOrCreateFader();
  EXPECT_EQ(veil->GetPriority(), 0);
  EXPECT_EQ(veil->GetParent(), &dialog);
  EXPECT_EQ(dialog.GetOrCreateFader(), veil);
  FadeInScript in(&dialog, 250);
  FadeOutScript out(nullptr, 100);
  DoNothingScript wait;
  EXPECT_EQ(in.GetItemParam(1), &dialog);
  EXPECT_EQ(in.GetItemParam(3), veil);
  EXPECT_EQ(in.GetDuration(), 250);
  EXPECT_EQ(out.GetItemParam(3), nullptr);
  EXPECT_NE(in.GetName().find(L"FadeInScript"), std::wstring::npos);
  EXPECT_NE(wait.GetName(), DoNothingScript().GetName());  // unique names
  EXPECT_TRUE(in.IsA(classid::kStateMachine));
  EXPECT_FALSE(in.IsA(classid::kDialog));
  EXPECT_TRUE(dialog.IsA(classid::kProcedure));
  EXPECT_TRUE(dialog.IsA(classid::kItem));
  EXPECT_FALSE(Procedure().IsA(classid::kDialog));
}

// --- procedures -------------------------------------------------------------

TEST_F(DialogTest, AProcedureDeletesEveryScriptItDropsOrStillHolds) {
  CueRecorder target(L"after");
  root->AddChild(&target);
  int deleted = 0;
  {
    Procedure procedure;
    procedure.SetName(L"proc");
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(procedure.AddScript(new CountedScript(&deleted)));
    EXPECT_EQ(procedure.GetScriptCount(), 4);
    procedure.AttachTo(root.get(), L"after");
    procedure.Start();
    Step(16);
    // The first ends by a cue of its own (it finishes): dropped and deleted
    // after the cycle.
    procedure.GetCurrentScript()->Cue(nullptr, 0, 0);
    Step(16);
    EXPECT_EQ(procedure.GetScriptCount(), 3);
    Step(16);
    EXPECT_EQ(deleted, 1);
    // The second is cut short by a cue on the procedure.
    procedure.Cue(nullptr, 0, 0);
    EXPECT_EQ(procedure.GetScriptCount(), 2);
    Step(16);
    EXPECT_EQ(deleted, 2);
    // A removed script goes back to the caller, undeleted.
    StateMachine* third = procedure.GetCurrentScript();
    EXPECT_TRUE(procedure.RemoveScript(third));
    EXPECT_EQ(third->GetParent(), nullptr);
    EXPECT_EQ(procedure.GetCurrentScript(), nullptr);
    delete third;
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(target.Count(), 0);
  }
  // The last one, still listed, goes with the procedure.
  Step(16);
  EXPECT_EQ(deleted, 4);
}

TEST_F(DialogTest, AProcedureRunsItsScriptsInTurnThenCuesItsTarget) {
  CueRecorder target(L"after");
  root->AddChild(&target);
  int deleted = 0;
  Procedure procedure;
  procedure.SetName(L"proc");
  procedure.Start();
  EXPECT_NE(log.find(L"Procedure proc started with no scripts."), std::wstring::npos);
  procedure.AddScript(new CountedScript(&deleted));
  procedure.AddScript(new CountedScript(&deleted));
  procedure.AttachTo(root.get(), L"after");
  EXPECT_EQ(procedure.GetParent(), root.get());
  procedure.Start();
  StateMachine* first = procedure.GetCurrentScript();
  EXPECT_EQ(first->GetItemParam(0), &procedure);
  EXPECT_EQ(first->GetParent(), &procedure);
  EXPECT_FALSE(first->GetAutoDelete());
  Step(16);
  procedure.Cue(nullptr, 0, 0);
  Step(16);
  procedure.Cue(nullptr, 0, 0);
  EXPECT_EQ(target.Count(), 1);
  EXPECT_EQ(target.senders[0], &procedure);
  Step(16);
  EXPECT_EQ(deleted, 2);

  // A cue name that names nothing.
  Procedure lost;
  lost.AddScript(new CountedScript(&deleted));
  lost.AttachTo(root.get(), L"nobody");
  lost.Start();
  lost.Cue(nullptr, 0, 0);
  EXPECT_NE(log.find(L"Cue target not found! Procedure is trying to cue nobody"), std::wstring::npos) << log;
  Step(16);
  EXPECT_EQ(deleted, 3);
}

class ProcedureXmlTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    _cd = std::make_unique<testsupport::ScopedChdir>(_dir.Path());
    _saved = g_pResourceManager;
    manager = std::make_unique<ResourceManager>();
    g_pResourceManager = manager.get();
  }
  void TearDown() override {
    root->RemoveFromScene(false);
    manager.reset();
    g_pResourceManager = _saved;
    _cd.reset();
    DialogTest::TearDown();
  }
  testsupport::TempDir _dir;
  std::unique_ptr<ResourceManager> manager;

 private:
  std::unique_ptr<testsupport::ScopedChdir> _cd;
  ResourceManager* _saved = nullptr;
};

// XML scripts in a procedure: each runs as the procedure's child and cues it
// when done; an XML script can also be a dialog's whole life.
TEST_F(ProcedureXmlTest, XmlScriptsRunInTurn) {
  ASSERT_TRUE(_dir.Write("scripts.xml",
                         "<doc>"
                         "<one><state><NewItem itemType='Item' name='made1'/><Done/></state></one>"
                         "<two><state name='wait'><ChangeState nextState='end' interval='100'/></state>"
                         "<state name='end'><Done/></state></two>"
                         "</doc>"));
  CueRecorder target(L"after");
  root->AddChild(&target);
  Procedure procedure;
  procedure.SetName(L"xmlProc");
  ASSERT_TRUE(procedure.AddXmlScript(L"scripts.xml:one"));
  ASSERT_TRUE(procedure.AddXmlScript(L"scripts.xml:two"));
  procedure.AttachTo(root.get(), L"after");
  procedure.Start();
  Steps(3, 16);
  EXPECT_EQ(procedure.GetScriptCount(), 1);
  EXPECT_EQ(target.Count(), 0);
  Steps(10, 16);
  EXPECT_EQ(target.Count(), 1);
  EXPECT_EQ(procedure.GetScriptCount(), 0);

  Dialog dialog;
  EXPECT_TRUE(dialog.SetScriptIfEmpty(L"scripts.xml:one"));
  EXPECT_FALSE(dialog.SetScriptIfEmpty(L"scripts.xml:two"));
  EXPECT_EQ(dialog.GetScriptCount(), 1);
}

}  // namespace

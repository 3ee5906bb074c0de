// XML scripts: loading ("init" before state 0, states by name), each command
// on a small tree, item references, the end and its cue, and the faults a
// script must survive (deleting its own ancestors, running on after it left
// its parent, finishing while it loads, nesting without end, two runs of one
// script at once).
#include "scene/scripts/StateMachineXml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/resources/XmlData.h"
#include "scene/widgets/Label.h"
#include "tests/scene/scripts/ScriptFixture.h"
#include "tests/support/PostedEvents.h"

namespace {

using testsupport::CueRecorder;

// Every script of these tests, one section each of "s.xml".
const char kScripts[] = R"(<scripts>
  <abc cue="watcher">
    <state name="a"><ChangeState nextState="c" interval="500"/></state>
    <state name="b"><PostEvent code="2"/></state>
    <state name="c"><PostEvent code="3"/><ChangeState/></state>
  </abc>
  <init>
    <init><NewItem itemType="Item" name="made" position="5,6"/><ChangeState nextState="two"/></init>
    <state name="one"><PostEvent code="1"/></state>
    <state name="two"><PostEvent code="2"/></state>
  </init>
  <label>
    <init><NewItem itemType="Label" name="title" position="40,30" target="box"/></init>
  </label>
  <newitem>
    <init>
      <NewItem itemType="Item" name="a"/>
      <NewItem itemType="Widget" name="b"/>
      <NewItem itemType="Item" name="c" target="$item3"/>
      <NewItem itemType="Item"/>
    </init>
  </newitem>
  <move>
    <state><AddModifier target="$parent" type="MoveTo" dest="50,60" duration="100" cue="$this"/></state>
    <state><Done/></state>
  </move>
  <refs>
    <state>
      <SetProperties position="1,1"/>
      <SetProperties target="$item3" position="3,3"/>
      <SetProperties target="$item1" position="11,11"/>
      <SetProperties target="box" width="77"/>
      <Command type="CenterInParent" target="$item1"/>
      <AddModifier type="MoveTo" target="$item3" dest="1,1" duration="10"/>
    </state>
  </refs>
  <cue>
    <state>
      <Cue target="watcher" type="4" data="5"/>
      <Cue data="6"/>
      <Cue target="nobody"/>
      <Cue target="$this"/>
    </state>
    <state><PostEvent code="9"/></state>
  </cue>
  <done cue="watcher">
    <state><Done cueData="7"/><PostEvent code="1"/></state>
  </done>
  <stay cue="watcher">
    <state><Done autoDelete="no"/><PostEvent code="1"/><SetProperties target="box" width="5"/></state>
  </stay>
  <posts>
    <state><PostEvent/><PostEvent type="30" code="3" data1="4" data2="5"/><PostEvent type="36" data1="1234"/></state>
  </posts>
  <delete>
    <init><NewItem itemType="Item" name="doomed"/></init>
    <state><DeleteItem target="doomed"/><DeleteItem target="nobody"/><PostEvent code="1"/></state>
  </delete>
  <move-items>
    <init><NewItem itemType="Item" name="loose"/></init>
    <state><RemoveItem target="loose"/><AddItem target="loose" name="kept" position="8,9"/>
           <AddItem target="nobody"/></state>
  </move-items>
  <remove-title>
    <init><RemoveItem target="title"/></init>
  </remove-title>
  <outer>
    <state><RunScript script="s.xml:inner" cue="$this"/></state>
    <state><PostEvent code="2"/></state>
  </outer>
  <inner>
    <state><PostEvent code="1"/><Done/></state>
  </inner>
  <unknown>
    <state><Teleport/><PostEvent code="1"/></state>
  </unknown>
  <self-delete>
    <state><DeleteItem target="$this"/><PostEvent code="1"/><Command target="$parent" type="CenterInParent"/></state>
  </self-delete>
  <spawner>
    <init><NewItem itemType="Item" name="cell"/><RunScript target="cell" script="s.xml:self-delete"/></init>
  </spawner>
  <killer>
    <state><Command target="host" type="RemoveItem"/><PostEvent code="1"/></state>
  </killer>
  <nest>
    <state><RunScript target="$this" script="s.xml:killer"/></state>
  </nest>
  <init-done cue="watcher">
    <init><PostEvent code="1"/><Done/><PostEvent code="2"/></init>
    <init><PostEvent code="3"/></init>
    <state><PostEvent code="4"/></state>
  </init-done>
  <init-stay cue="watcher">
    <init><Done autoDelete="no"/><PostEvent code="2"/></init>
    <state><PostEvent code="4"/></state>
  </init-stay>
  <forever>
    <init><RunScript script="s.xml:forever"/></init>
  </forever>
  <named parent="box" cue="watcher">
    <state><Done/></state>
  </named>
</scripts>)";

class ScriptTest : public testsupport::ScriptFixture {
 protected:
  ScriptTest() : ScriptFixture("s.xml", kScripts) {}
  void SetUp() override {
    ScriptFixture::SetUp();
    root->AddChild(&host);
    root->AddChild(&watcher);
    host.AddChild(&box);
  }
  void TearDown() override {
    root->RemoveFromScene(false);
    host.RemoveFromScene(true);
    ScriptFixture::TearDown();
  }
  void Run(const char* section, const std::wstring& cue = std::wstring()) {
    host.RunScript(L"s.xml:" + std::wstring(section, section + std::char_traits<char>::length(section)), cue);
  }
  // The running scripts directly under an item.
  static std::vector<StateMachineXml*> ScriptsOf(Item& item) {
    std::vector<StateMachineXml*> out;
    for (Item* child : item.GetChildren())
      if (child && child->IsA(classid::kStateMachineXml)) out.push_back(static_cast<StateMachineXml*>(child));
    return out;
  }
  StateMachineXml* Script() {
    std::vector<StateMachineXml*> scripts = ScriptsOf(host);
    return scripts.size() == 1 ? scripts[0] : nullptr;
  }
  // The codes of the posted events of type 24 (and the other types as
  // "type:code"), drained from the root's queue.
  std::vector<std::wstring> Posted() {
    std::vector<std::wstring> out;
    for (const testsupport::PostedEvent& e : testsupport::DrainPostedEvents(*root)) {
      std::wstring text = std::to_wstring(e.code);
      if (e.type != 24)
        text = std::to_wstring(e.type) + L":" + text + L":" + std::to_wstring(e.data1) + L":" + std::to_wstring(e.data2);
      out.push_back(text);
    }
    return out;
  }
  using Codes = std::vector<std::wstring>;

  Item host{L"host"};
  Item box{L"box"};
  CueRecorder watcher{L"watcher"};
};

TEST_F(ScriptTest, StatesByNameDelayedChangesAndTheEnd) {
  Run("abc");
  StateMachineXml* script = Script();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->GetName(), L"s.xml:abc");
  for (int id : {17, 16, 1, 0}) EXPECT_TRUE(script->IsA(id)) << id;
  EXPECT_EQ(script->GetStateCount(), 3);
  EXPECT_EQ(script->FindState(L"c"), 2);
  EXPECT_EQ(script->FindState(L"d"), -1);
  EXPECT_EQ(script->GetCueName(), L"watcher");  // the root's "cue"
  EXPECT_EQ(script->GetState(), -1);
  Frame(16);
  EXPECT_EQ(script->GetState(), 0);
  Frame(480);
  Frame(16);
  EXPECT_EQ(script->GetState(), 0);  // 496 ms
  Frame(4);
  Frame(0);
  EXPECT_EQ(script->GetState(), 2);  // b was passed over
  EXPECT_EQ(Posted(), Codes{L"3"});
  EXPECT_EQ(watcher.Count(), 0);
  Frame(16);  // past the last state: the end
  EXPECT_EQ(Script(), nullptr);
  ASSERT_EQ(watcher.Count(), 1);
  EXPECT_EQ(host.GetCreatedItems().count, 0);
}

TEST_F(ScriptTest, InitRunsWhileLoadingAndTheStartStillBeginsAtStateZero) {
  Run("init");
  // The items of the "init" commands exist when RunScript returns.
  Item* made = host.FindChild(L"made");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetPosition(), om::Point(5, 6));
  EXPECT_EQ(made->GetCreator(), &host);
  Frame(16);
  EXPECT_EQ(Script()->GetState(), 0);
  EXPECT_EQ(Posted(), Codes{L"1"});
}

TEST_F(ScriptTest, NewItemMakesOwnedChildrenOfTheTarget) {
  Run("label");
  auto* title = dynamic_cast<Label*>(box.FindChild(L"title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetPosition(), om::Point(40, 30));
  EXPECT_EQ(title->GetCreator(), &box);
  box.RemoveFromScene(false);  // deletes what the script made for it
  EXPECT_EQ(box.GetChildren().count, 0);
  EXPECT_EQ(box.GetCreatedItems().count, 0);

  log.clear();
  Run("newitem");
  ASSERT_NE(host.FindChild(L"a"), nullptr);
  EXPECT_NE(log.find(L"unknown Item type Widget could not be created."), std::wstring::npos) << log;
  EXPECT_EQ(root->FindDescendant(L"c"), nullptr);  // "$item3" is unset: no target
  // The name is set also when it is empty.
  int unnamed = 0;
  for (Item* child : host.GetChildren()) unnamed += child && child->GetName().empty();
  EXPECT_EQ(unnamed, 1);
}

TEST_F(ScriptTest, ReferencesAndTheirDefaults) {
  Item zero(L"zero"), one(L"one");
  host.AddChild(&one);
  one.SetSize(om::Point(100, 100));
  auto* script = new StateMachineXml(L"s.xml:refs");
  script->SetItemParam(0, &zero);
  script->SetItemParam(1, &one);
  host.AddCreatedItem(script);
  script->Start(&host, L"");
  Frame(16);
  EXPECT_EQ(zero.GetPosition(), om::Point(1, 1));  // no "target": item parameter 0
  EXPECT_EQ(box.GetWidth(), 77);
  EXPECT_EQ(one.GetPosition(), om::Point((800 - 100) / 2, (600 - 100) / 2));
  // "$item3" is null and stays null: nothing else was touched.
  EXPECT_EQ(zero.GetModifiers().count, 0);
  EXPECT_EQ(host.GetPosition(), om::Point());

  XmlData refs;
  ASSERT_TRUE(refs.Parse("<r a='$this' b='$parent' c='$item1' d='box' e='nobody' f='$item'/>", L""));
  const struct {
    const wchar_t* attribute;
    Item* expected;
  } cases[] = {{L"a", script}, {L"b", &host}, {L"c", &one}, {L"d", &box}, {L"e", &watcher}, {L"f", &watcher},
               {L"none", &watcher}};
  for (const auto& c : cases) EXPECT_EQ(script->ResolveItemRef(&refs, c.attribute, &watcher), c.expected) << c.attribute;
  host.DetachChild(&one);
}

TEST_F(ScriptTest, CueCommandsAndTheirTargets) {
  Run("cue", L"watcher");
  StateMachineXml* script = Script();
  Frame(16);
  ASSERT_EQ(watcher.Count(), 2);
  EXPECT_EQ(watcher.types[0], 4);
  EXPECT_EQ(watcher.datas[0], 5);
  EXPECT_EQ(watcher.senders[0], script);
  EXPECT_EQ(watcher.datas[1], 6);  // no "target": the script's own cue target
  EXPECT_NE(log.find(L"Cue target not found! s.xml:cue is trying to cue nobody"), std::wstring::npos) << log;
  Frame(16);  // "$this" moved the script on
  EXPECT_EQ(script->GetState(), 1);
  EXPECT_EQ(Posted(), Codes{L"9"});
}

TEST_F(ScriptTest, DoneAppliesItsAttributesCuesAndEnds) {
  Run("done");
  Frame(16);
  EXPECT_EQ(Script(), nullptr);
  ASSERT_EQ(watcher.Count(), 1);
  EXPECT_EQ(watcher.datas[0], 7);
  EXPECT_TRUE(Posted().empty());  // the state ended with the deleted script
}

TEST_F(ScriptTest, AfterLeavingItsParentAScriptSkipsWhatNeedsTheParent) {
  Run("stay");
  StateMachineXml* script = Script();
  Frame(16);
  EXPECT_EQ(watcher.Count(), 1);
  EXPECT_EQ(script->GetParent(), nullptr);
  EXPECT_EQ(Posted(), Codes{L"1"});
  EXPECT_EQ(box.GetWidth(), 800);
  EXPECT_NE(log.find(L"StateMachineXml: s.xml:stay has no parent; SetProperties skipped"), std::wstring::npos) << log;
  EXPECT_EQ(host.GetCreatedItems().count, 1);  // still owned by the item that ran it
}

TEST_F(ScriptTest, PostEventDefaultsAndRefusesPointerEvents) {
  Run("posts");
  Frame(16);
  EXPECT_EQ(Posted(), (Codes{L"0", L"30:3:4:5"}));
  EXPECT_NE(log.find(L"may not post event type 36"), std::wstring::npos) << log;
}

TEST_F(ScriptTest, DeleteItemDetachesAtOnceAndDeletesAfterTheCycle) {
  Run("delete");
  Item* doomed = host.FindChild(L"doomed");
  ASSERT_NE(doomed, nullptr);
  // The state runs inside the root's cycle: the item is off the tree and off
  // its creator's list at once, and gone when the cycle has ended.
  struct Probe : Item {
    Item* doomed;
    bool detached = false, queued = false;
    void Cycle() override {
      detached = doomed->GetParent() == nullptr;
      queued = g_pRootItem->GetPendingDeletes().Contains(doomed);
    }
  } probe;
  probe.doomed = doomed;
  host.AddChild(&probe);  // cycled after the script
  Frame(16);
  EXPECT_TRUE(probe.detached);
  EXPECT_TRUE(probe.queued);
  EXPECT_EQ(host.FindChild(L"doomed"), nullptr);
  EXPECT_EQ(host.GetCreatedItems().count, 1);  // only the script
  EXPECT_EQ(root->GetPendingDeletes().count, 0);
  EXPECT_EQ(Posted(), Codes{L"1"});
}

TEST_F(ScriptTest, RemoveItemDetachesAndAddItemAttaches) {
  Run("move-items");
  Item* loose = host.FindChild(L"loose");
  ASSERT_NE(loose, nullptr);
  Frame(16);
  // RemoveItem took it off the tree; AddItem (both lookups reading "target")
  // found it nowhere in the scene. The script's parent, which made it, keeps
  // it: a removed item is never left without an owner.
  EXPECT_EQ(loose->GetParent(), nullptr);
  EXPECT_EQ(loose->GetCreator(), &host);
  EXPECT_NE(log.find(L"Could not find item to add."), std::wstring::npos) << log;
  // An item that another item made passes to the script's parent, and can be
  // added again.
  Run("label");
  Item* title = box.FindChild(L"title");
  ASSERT_NE(title, nullptr);
  Run("remove-title");
  EXPECT_EQ(title->GetParent(), nullptr);
  EXPECT_EQ(title->GetCreator(), &host);
  EXPECT_EQ(box.GetCreatedItems().count, 0);
  box.AddChild(title);
  EXPECT_EQ(title->GetParent(), &box);
  EXPECT_TRUE(host.GetCreatedItems().Contains(title));
  Frame(16);
  Frame(16);  // both scripts have ended
  ASSERT_EQ(ScriptsOf(host).size(), 1u);

  // AddItem of an item in the scene: the destination is the same lookup.
  XmlData add;
  ASSERT_TRUE(add.Parse("<s><state><AddItem target='watcher' name='moved' position='8,9'/></state></s>", L""));
  auto* script = new StateMachineXml();
  host.AddCreatedItem(script);
  ASSERT_TRUE(script->RunElement(&add, &host, L""));
  Frame(16);
  EXPECT_EQ(watcher.GetName(), L"moved") << log << script->GetState() << " " << (script->GetParent() == &host) << host.GetChildren().count;
  EXPECT_EQ(watcher.GetPosition(), om::Point(8, 9));
  EXPECT_EQ(watcher.GetParent(), root.get());
}

TEST_F(ScriptTest, RunScriptStartsAChildScriptThatCuesItsStarter) {
  Run("outer");
  StateMachineXml* outer = Script();
  // The inner script runs beside the outer one (its default target is the
  // outer script's parent), is cycled in the same pass, enters its state 0,
  // posts, ends and cues the outer script.
  Frame(16);
  EXPECT_EQ(ScriptsOf(host).size(), 1u);
  EXPECT_EQ(outer->GetState(), 0);
  EXPECT_EQ(Posted(), Codes{L"1"});
  Frame(16);
  EXPECT_EQ(outer->GetState(), 1);
  EXPECT_EQ(Posted(), Codes{L"2"});
}

TEST_F(ScriptTest, UnknownElementsAreNamedAndSkipped) {
  Run("unknown");
  Frame(16);
  EXPECT_NE(log.find(L"unknown StateMachineXml element: Teleport"), std::wstring::npos) << log;
  EXPECT_EQ(Posted(), Codes{L"1"});
}

TEST_F(ScriptTest, ScriptThatDeletesItsOwnParentRunsOnSafely) {
  Run("spawner");
  Item* cell = host.FindChild(L"cell");
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(ScriptsOf(*cell).size(), 1u);
  Frame(16);  // the spawner ends (no states); the cell moves up and waits a frame
  Frame(16);
  EXPECT_EQ(host.FindChild(L"cell"), nullptr);
  EXPECT_EQ(Posted(), Codes{L"1"});
  EXPECT_EQ(root->GetPendingDeletes().count, 0);
}

TEST_F(ScriptTest, ScriptThatEmptiesTheTreeItRunsInStopsEveryWalk) {
  // host > nest (script) > killer (script), and killer's command empties host:
  // both scripts are deleted while the stack stands in their cycles.
  Run("nest");
  Frame(16);
  ASSERT_EQ(ScriptsOf(*Script()).size(), 1u);
  Frame(16);
  EXPECT_TRUE(ScriptsOf(host).empty());
  EXPECT_EQ(host.GetParent(), nullptr);
  EXPECT_TRUE(Posted().empty());
  Frame(16);
}

TEST_F(ScriptTest, FinishingWhileLoadingStopsTheLoad) {
  Run("init-done");
  EXPECT_EQ(Script(), nullptr);
  EXPECT_EQ(watcher.Count(), 0);  // the cue name is set only by the start
  EXPECT_EQ(Posted(), Codes{L"1"});
  EXPECT_EQ(host.GetCreatedItems().count, 0);

  Run("init-stay");
  EXPECT_EQ(Script(), nullptr);
  ASSERT_EQ(host.GetCreatedItems().count, 1);
  auto* stayed = static_cast<StateMachineXml*>(host.GetCreatedItems().data[0]);
  EXPECT_EQ(stayed->GetParent(), nullptr);
  Frame(16);
  EXPECT_EQ(stayed->GetState(), -1);
  EXPECT_TRUE(Posted().empty());
}

TEST_F(ScriptTest, RunsNestOnlyToTheDepthLimit) {
  Run("forever");
  EXPECT_NE(log.find(L"scripts nested deeper than 16 levels"), std::wstring::npos) << log;
  EXPECT_EQ(ScriptsOf(host).size(), size_t(StateMachineXml::kMaxRunDepth));
  EXPECT_EQ(host.GetCreatedItems().count, StateMachineXml::kMaxRunDepth);
}

TEST_F(ScriptTest, TwoRunsOfOneScriptEachGetTheirOwnCues) {
  Item left(L"left"), right(L"right");
  CueRecorder leftDone(L"leftDone"), rightDone(L"rightDone");
  for (Item* item : {&left, &right, static_cast<Item*>(&leftDone), static_cast<Item*>(&rightDone)})
    root->AddChild(item);
  left.RunScript(L"s.xml:move", L"leftDone");
  right.RunScript(L"s.xml:move", L"rightDone");
  for (int i = 0; i < 12; ++i) Frame(16);
  EXPECT_EQ(left.GetPosition(), om::Point(50, 60));
  EXPECT_EQ(right.GetPosition(), om::Point(50, 60));
  EXPECT_TRUE(ScriptsOf(left).empty());
  EXPECT_TRUE(ScriptsOf(right).empty());
  EXPECT_EQ(leftDone.Count(), 1);
  EXPECT_EQ(rightDone.Count(), 1);
}

TEST_F(ScriptTest, AScriptNeverCuesItselfByItsOwnName) {
  // The script is named after its cue target and comes first in the scene.
  XmlData xml;
  ASSERT_TRUE(xml.Parse("<s><state><Done/></state></s>", L""));
  auto* script = new StateMachineXml();
  script->SetName(L"watcher");
  host.AddCreatedItem(script);
  ASSERT_TRUE(script->RunElement(&xml, &host, L"watcher"));
  Frame(16);
  EXPECT_EQ(watcher.Count(), 1);
}

TEST_F(ScriptTest, WithoutAParentTheScriptFindsOneByNameOrTakesTheRoot) {
  XmlData xml;
  ASSERT_TRUE(xml.Parse(kScripts, L"named"));
  auto* named = new StateMachineXml();
  host.AddCreatedItem(named);
  ASSERT_TRUE(named->RunElement(&xml, nullptr, L""));
  EXPECT_EQ(named->GetParent(), &box);
  EXPECT_EQ(named->GetParentName(), L"box");
  EXPECT_EQ(named->GetScriptCue(), L"watcher");
  Frame(16);
  EXPECT_EQ(watcher.Count(), 1);

  XmlData plain;
  ASSERT_TRUE(plain.Parse("<s><state/></s>", L""));
  auto* top = new StateMachineXml();
  host.AddCreatedItem(top);
  ASSERT_TRUE(top->RunElement(&plain, nullptr, L""));
  EXPECT_EQ(top->GetParent(), root.get());
}

TEST_F(ScriptTest, AMissingScriptFinishesAtOnce) {
  host.RunScript(L"s.xml:nothing-here", L"watcher");
  host.RunScript(L"missing.xml:x", L"watcher");
  EXPECT_NE(log.find(L"no script missing.xml:x"), std::wstring::npos) << log;
  Frame(16);
  Frame(16);
  EXPECT_EQ(watcher.Count(), 2);
  EXPECT_TRUE(ScriptsOf(host).empty());
}

}  // namespace

/*
 * Exercises Item against a real RootItem: tree links, lookup by name and class, drawing and
 * cycling order, ownership, deferred deletion and coordinate frames. Small subclasses report what
 * is done to them, either as lines in a shared log or through a deletion counter, and the tests
 * compare the whole log, so both order and number of calls matter. The fixture replaces the global
 * root and modifier factory before a test and puts them back afterwards. Children are linked
 * without being owned, whereas created items and modifiers are deleted by the item that holds
 * them, which decides what a test deletes itself.
 */
#include "scene/core/Item.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/Debug.h"
#include "scene/core/EvtHandler.h"
#include "scene/core/Modifier.h"
#include "scene/core/ModifierFactory.h"
#include "scene/core/RootItem.h"
#include "scene/core/TimeShift.h"
#include "scene/resources/XmlData.h"
#include "shell/util/DebugStream.h"

namespace {

// Points at the running fixture's vector and is null between tests, in which case Log drops the
// line.
std::vector<std::wstring>* g_log = nullptr;
void Log(const std::wstring& line) {
  if (g_log) g_log->push_back(line);
}

// Items that write what happens to them into the shared log.
class LoggingItem : public Item {
 public:
  explicit LoggingItem(const std::wstring& name) : Item(name) {}
  // The line is written before the base call, so an item appears in the log ahead of its
  // modifiers, handlers and children. Draw keeps the same order.
  void Cycle() override {
    Log(L"cycle " + GetName());
    Item::Cycle();
  }
  void Draw(const RenderState& state) override {
    Log(L"draw " + GetName());
    Item::Draw(state);
  }
  void OnAdded() override { Log(L"added " + GetName()); }
  void OnRemoved() override { Log(L"removed " + GetName()); }
};

// Counts its own destruction in an int of the test, which must still be alive when the item goes.
class CountedItem : public Item {
 public:
  CountedItem(const std::wstring& name, int* deletions) : Item(name), _deletions(deletions) {}
  ~CountedItem() override { ++*_deletions; }
  int* _deletions;
};

class TestCurve : public TimeShift {
 public:
  double Shift(double t) override { return t; }
};

class TestModifier : public Modifier {
 public:
  // The class id lets one type pose as a cycler or an arranger for lookups by class. The counter
  // may be null, and the duration is fixed at 100, which the text in DescribeDumpAndUniqueNames
  // relies on.
  explicit TestModifier(const std::wstring& name, int classId = classid::kModifier, int* deletions = nullptr)
      : Modifier(100, L""), _classId(classId), _deletions(deletions) {
    SetName(name);
  }
  ~TestModifier() override {
    if (_deletions) ++*_deletions;
  }
  bool IsA(int32_t id) const override { return id == _classId || Modifier::IsA(id); }
  void Start() override {
    Log(L"start " + GetName());
    Modifier::Start();
  }
  // Both values are cut to whole numbers to keep the expected lines simple.
  void Update(double t, double e) override {
    Log(L"update " + GetName() + L" " + std::to_wstring(int(t)) + L" " + std::to_wstring(int(e)));
  }
  // The base Cycle is left out, so a cycled modifier adds one line and does not advance.
  void Cycle() override { Log(L"cycle " + GetName()); }
  int _classId;
  int* _deletions;
};

// A clock handler stand-in: answers a fixed time and records pause requests.
class TestClock : public EvtHandler {
 public:
  explicit TestClock(int32_t time) : _time(time) {}
  bool IsA(int32_t id) const override { return id == classid::kClockHandler || EvtHandler::IsA(id); }
  int32_t GetTime() override { return _time; }
  void PauseTime(bool pause) override { Log(std::wstring(L"pause time ") + (pause ? L"1" : L"0")); }
  void PauseAllOtherClocks(bool pause) override {
    Log(std::wstring(L"pause others ") + (pause ? L"1" : L"0"));
  }
  int32_t _time;
};

class TestHandler : public EvtHandler {
 public:
  // The given id is answered in addition to those of EvtHandler, so a handler can be found by its
  // own class or by the base class.
  TestHandler(const std::wstring& name, int classId) : _classId(classId) { SetName(name); }
  bool IsA(int32_t id) const override { return id == _classId || EvtHandler::IsA(id); }
  void Cycle() override { Log(L"cycle " + GetName()); }
  int _classId;
};

class TestLabel : public Item {
 public:
  TestLabel() : Item(L"label") {}
  bool IsA(int32_t id) const override { return id == classid::kLabel || Item::IsA(id); }
  // Logged separately from the arranger's update so that ModifierHooks can check which of the two
  // comes first.
  void OnAddedAsChild() override { Log(L"label added as child"); }
};

class TestActor : public Item {
 public:
  // The origin is returned as given, without scaling, so the expected coordinates can be worked
  // out by hand.
  TestActor(const std::wstring& name, om::Point origin) : Item(name), _origin(origin) {}
  bool IsA(int32_t id) const override { return id == classid::kActor || Item::IsA(id); }
  om::Point GetScaledOrigin() override { return _origin; }
  om::Point _origin;
};

class TestFactory : public ModifierFactory {
 public:
  // An unknown type yields null, which lets a test check that AddModifierFromXml copes with a
  // factory that makes nothing.
  Modifier* CreateModifier(XmlData* element) override {
    std::wstring type;
    element->GetString(L"type", type, L"");
    return type == L"Test" ? new TestModifier(L"fromXml") : nullptr;
  }
  // The request is logged even when the name is empty and no curve results, so the log shows
  // whether and when the item asked for one.
  TimeShift* CreateTimeShift(const std::wstring& name) override {
    Log(L"curve " + name);
    return name.empty() ? nullptr : new TestCurve();
  }
};

class ItemTest : public ::testing::Test {
 protected:
  // The globals are saved before they are overwritten. The new root is published before the test
  // body runs because items take their managers from it, and so do searches that go beyond an
  // item's own children.
  void SetUp() override {
    g_log = &_log;
    _savedRoot = g_pRootItem;
    _savedFactory = g_pModifierFactory;
    _root = std::make_unique<RootItem>();
    g_pRootItem = _root.get();
    _root->SetInactive(false);
    g_pModifierFactory = &_factory;
  }
  // The root is destroyed while the test's factory and log are still in place, so whatever its
  // destruction triggers can use them. The log pointer is cleared last.
  void TearDown() override {
    _root.reset();
    g_pRootItem = _savedRoot;
    g_pModifierFactory = _savedFactory;
    g_log = nullptr;
  }

  std::vector<std::wstring> _log;
  std::unique_ptr<RootItem> _root;
  TestFactory _factory;
  RootItem* _savedRoot = nullptr;
  ModifierFactory* _savedFactory = nullptr;
};

TEST_F(ItemTest, NewItemDefaults) {
  Item item;
  EXPECT_EQ(item.GetName(), L"Item");
  EXPECT_EQ(item.GetID(), 0);
  EXPECT_EQ(item.GetPosition(), om::Point(0, 0));
  EXPECT_EQ(item.GetSize(), om::Point(800, 600));
  EXPECT_EQ(item.GetPriority(), 0);
  EXPECT_EQ(item.GetClickID(), -1);
  EXPECT_TRUE(item.GetVisible());
  EXPECT_TRUE(item.GetEnabled());
  EXPECT_FALSE(item.GetSelected() || item.GetPressed() || item.GetRolledOver() || item.IsModal());
  EXPECT_TRUE(item.GetAcceptsMouse());
  EXPECT_TRUE(item.GetAcceptsKeys());
  // An empty clip rectangle stands for no clipping, as the visible-rect checks in
  // FramesRectsAndHitTests show.
  EXPECT_TRUE(item.GetClipRect().IsEmpty());
  EXPECT_EQ(item.GetCueName(), L"");
  EXPECT_EQ(item.GetParent(), nullptr);
  // The managers come from the root.
  EXPECT_EQ(item.GetCycleManager(), _root->GetOwnCycleManager());
  EXPECT_EQ(item.GetRenderManager(), _root->GetOwnRenderManager());
  EXPECT_EQ(item.GetEventManager(), _root->GetOwnEventManager());
}

// Lower priorities are drawn first, so higher ones end up on top. Among the three with priority 1,
// e and d share y -3 and precede c at y 0; e then precedes d because x -2 is less than 5.
TEST_F(ItemTest, DrawOrderIsPriorityThenYThenX) {
  Item parent;
  LoggingItem a(L"a"), b(L"b"), c(L"c"), d(L"d"), e(L"e"), f(L"f"), g(L"g");
  a.SetPriority(2);
  b.SetPriority(0);
  c.SetPriority(1);
  d.SetPriority(1);
  d.SetPosition(om::Point(5, -3));  // same priority as c, smaller y
  e.SetPriority(1);
  e.SetPosition(om::Point(-2, -3));  // same y as d, smaller x
  f.SetPriority(INT_MAX);  // far apart: a difference would overflow
  g.SetPriority(INT_MIN);
  for (Item* item : {static_cast<Item*>(&a), static_cast<Item*>(&b), static_cast<Item*>(&c),
                     static_cast<Item*>(&d), static_cast<Item*>(&e), static_cast<Item*>(&f),
                     static_cast<Item*>(&g)})
    parent.AddChild(item);
  // Adding a child logs an "added" line, so the log is emptied to leave the drawing alone. The
  // parent is a plain Item and logs nothing itself.
  _log.clear();
  parent.Draw(RenderState());
  EXPECT_EQ(_log, (std::vector<std::wstring>{L"draw g", L"draw b", L"draw e", L"draw d", L"draw c",
                                             L"draw a", L"draw f"}));
  // Invisible children are not drawn.
  _log.clear();
  c.SetVisible(false);
  parent.Draw(RenderState());
  EXPECT_EQ(_log.size(), 6u);
  for (Item* item : {static_cast<Item*>(&a), static_cast<Item*>(&b), static_cast<Item*>(&c),
                     static_cast<Item*>(&d), static_cast<Item*>(&e), static_cast<Item*>(&f),
                     static_cast<Item*>(&g)})
    parent.DetachChild(item);
}

TEST_F(ItemTest, EqualSiblingsKeepTheOrderTheyWereAddedIn) {
  // Twenty children, every third one above the rest, the others equal in all
  // three keys: each sort, draw and dispatch keeps the equals in the order
  // they were added (an unstable sort reorders them on every call).
  Item parent;
  // The vector owns the children; the parent merely lists them. Being declared after the parent,
  // it is also destroyed first.
  std::vector<std::unique_ptr<Item>> kids;
  for (int i = 0; i < 20; ++i) {
    kids.push_back(std::make_unique<Item>(std::to_wstring(i)));
    if (i % 3 == 0) kids.back()->SetPriority(1);
    parent.AddChild(kids.back().get());
  }
  // The expected order is the 13 numbers not divisible by 3 (1, 2, 4 up to 19), followed by the 7
  // with priority 1 (0, 3 up to 18).
  std::vector<std::wstring> expected;
  for (int priority : {0, 1})
    for (int i = 0; i < 20; ++i)
      if ((i % 3 == 0) == (priority == 1)) expected.push_back(std::to_wstring(i));
  auto names = [&] {
    std::vector<std::wstring> out;
    for (Item* item : parent.GetSortedChildren()) out.push_back(item->GetName());
    return out;
  };
  // Repeating the sort, draw and dispatch on the same list lets a reordering made by one call show
  // up in the next round.
  for (int round = 0; round < 5; ++round) {
    EXPECT_EQ(names(), expected) << round;
    parent.Draw(RenderState());
    om::Event e;
    parent.DispatchEvent(e);
  }
  for (auto& kid : kids) parent.DetachChild(kid.get());
}

TEST_F(ItemTest, FindByNameOrder) {
  // root > holder > [first > [target(grandchild)], target(direct)]
  Item holder(L"holder"), first(L"first"), grandchild(L"target"), direct(L"target");
  // The holder has to hang below the root, since the scene-wide searches further down start there.
  _root->AddChild(&holder);
  holder.AddChild(&first);
  first.AddChild(&grandchild);
  holder.AddChild(&direct);
  // The whole subtree of first is searched before direct is reached, so the deeper item wins over
  // the nearer one.
  EXPECT_EQ(holder.FindDescendant(L"target"), &grandchild);  // depth first
  EXPECT_EQ(holder.FindChild(L"target"), &direct);           // direct children only
  // The search begins with the item itself, not with its children.
  EXPECT_EQ(holder.FindDescendant(L"holder"), &holder);
  EXPECT_EQ(holder.FindChild(L"TARGET"), nullptr);  // names are case-sensitive
  // FindItem looks at the item itself, then at its direct children, and then through the scene
  // from the root.
  EXPECT_EQ(first.FindItem(L"first"), &first);
  EXPECT_EQ(holder.FindItem(L"target"), &direct);           // a direct child before the scene
  EXPECT_EQ(grandchild.FindItem(L"holder"), &holder);       // else the whole scene
  EXPECT_EQ(grandchild.FindItem(L"nobody"), nullptr);

  XmlData xml;
  // One attribute for each way a reference can resolve: itself, the parent, a name in the scene,
  // an unknown name and an empty value. The attribute "absent" is left out on purpose.
  ASSERT_TRUE(xml.Parse("<e self='$this' up='$parent' other='first' none='nobody' empty=''/>", L""));
  Item orphan(L"orphan");
  Item fallback;
  EXPECT_EQ(first.ResolveItemRef(&xml, L"self", &fallback), &first);
  EXPECT_EQ(first.ResolveItemRef(&xml, L"up", &fallback), &holder);
  EXPECT_EQ(orphan.ResolveItemRef(&xml, L"up", &fallback), nullptr);  // no parent: null, not the default
  // The orphan belongs to no tree, yet a plain name is still found because the lookup goes through
  // the global root.
  EXPECT_EQ(orphan.ResolveItemRef(&xml, L"other", &fallback), &first);
  EXPECT_EQ(orphan.ResolveItemRef(&xml, L"none", &fallback), &fallback);
  EXPECT_EQ(orphan.ResolveItemRef(&xml, L"absent", &fallback), &fallback);
  EXPECT_EQ(orphan.ResolveItemRef(&xml, L"empty", &fallback), &fallback);

  // Just the two known tokens are replaced. Other text comes back unchanged, even if it starts
  // with a dollar sign.
  EXPECT_EQ(first.ExpandName(L"$this"), L"first");
  EXPECT_EQ(first.ExpandName(L"$parent"), L"holder");
  EXPECT_EQ(first.ExpandName(L"$other"), L"$other");
  EXPECT_EQ(first.ExpandName(L"plain"), L"plain");

  // ContainsItem counts the item itself, while IsDescendantOf is strict. Swapping one for the
  // other changes the answer when both items are the same.
  EXPECT_TRUE(holder.ContainsItem(&holder));
  EXPECT_TRUE(holder.ContainsItem(&grandchild));
  EXPECT_FALSE(first.ContainsItem(&direct));
  EXPECT_FALSE(holder.IsDescendantOf(&holder));
  EXPECT_TRUE(grandchild.IsDescendantOf(&holder));
  EXPECT_FALSE(orphan.IsDescendantOf(&holder));

  // Matches from any depth are put into the caller's vector; the label sits two levels below
  // holder.
  FastVector<Item*> found;
  TestLabel label;
  first.AddChild(&label);
  holder.CollectByClass(found, classid::kLabel);
  ASSERT_EQ(found.count, 1);
  EXPECT_EQ(found.data[0], &label);
  first.DetachChild(&label);
  holder.RemoveFromScene(true);
}

TEST_F(ItemTest, ReparentingDetachesFromTheOldParent) {
  LoggingItem a(L"A"), b(L"B");
  int deletions = 0;
  CountedItem* child = new CountedItem(L"child", &deletions);
  a.AddChild(child);
  a.AddChild(child);  // twice: listed once
  EXPECT_EQ(a.GetChildren().count, 1);
  _log.clear();
  // No detach is needed first: AddChild takes the child out of A before B lists it, so it is never
  // in two lists.
  b.AddChild(child);
  EXPECT_EQ(child->GetParent(), &b);
  EXPECT_EQ(a.GetChildren().count, 0);
  EXPECT_EQ(b.GetChildren().count, 1);
  EXPECT_EQ(_log, (std::vector<std::wstring>{}));  // the child's own hooks are plain Item ones
  delete child;
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(b.GetChildren().count, 0);  // deleting a child takes it out of its parent
  // Cycling both former parents would reach freed memory if either list still held the deleted
  // child.
  a.Cycle();
  b.Cycle();
  // Detaching a stranger changes nothing.
  Item c, d;
  c.AddChild(&d);
  // The call names the wrong parent, so the link between c and d has to survive on both sides.
  a.DetachChild(&d);
  EXPECT_EQ(d.GetParent(), &c);
  EXPECT_EQ(c.GetChildren().count, 1);
  c.DetachChild(&d);
}

TEST_F(ItemTest, AddingAnAncestorAsChildIsRefused) {
  std::wstring sent;
  // The sink writes into a local string by reference, so the previous sink must be restored before
  // that string goes out of scope.
  plat::DebugSink previous = plat::SetDebugSink([&sent](const std::wstring& t) { sent += t; });
  int deletions = 0;
  Item* top = new CountedItem(L"top", &deletions);
  Item* middle = new CountedItem(L"middle", &deletions);
  Item* bottom = new CountedItem(L"bottom", &deletions);
  top->AddChild(middle);
  middle->AddChild(bottom);
  // With top > middle > bottom, each of these three calls would close a loop and make recursive
  // walks endless. A refused call leaves the existing links as they were.
  bottom->AddChild(top);     // grandparent
  bottom->AddChild(middle);  // parent
  middle->AddChild(middle);  // itself
  plat::SetDebugSink(previous);
  EXPECT_EQ(top->GetParent(), nullptr);
  EXPECT_EQ(middle->GetParent(), top);
  EXPECT_EQ(bottom->GetParent(), middle);
  EXPECT_EQ(bottom->GetChildren().count, 0);
  // The message names the item that was to be added first and the intended parent second.
  EXPECT_NE(sent.find(L"Item::AddChild: top contains bottom"), std::wstring::npos) << sent;
  EXPECT_NE(sent.find(L"Item::AddChild: middle contains bottom"), std::wstring::npos) << sent;
  // Deleting ends: the tree has no loop.
  delete top;
  // Still valid after top is gone, because deleting a parent does not delete its children. That
  // gives three deletions in all, one per call.
  delete middle;
  delete bottom;
  EXPECT_EQ(deletions, 3);
}

// The chain is parent > item > child > grandchild, with a modifier and a created item attached to
// item. Children are merely unlinked, while the modifier and the created item are deleted.
TEST_F(ItemTest, DeletionAndRemoveFromScene) {
  int deletions = 0;
  Item parent(L"parent");
  Item* item = new Item(L"item");
  parent.AddChild(item);
  LoggingItem child(L"child"), grandchild(L"grandchild");
  item->AddChild(&child);
  child.AddChild(&grandchild);
  int modifierDeletions = 0;
  item->AddModifier(new TestModifier(L"m", classid::kModifier, &modifierDeletions), nullptr);
  item->AddCreatedItem(new CountedItem(L"created", &deletions));
  _log.clear();
  item->RemoveFromScene(false);
  EXPECT_EQ(item->GetParent(), &parent);  // still in its parent
  EXPECT_EQ(parent.GetChildren().count, 1);
  EXPECT_EQ(item->GetChildren().count, 0);
  EXPECT_EQ(child.GetParent(), nullptr);  // detached, not deleted, and emptied too
  EXPECT_EQ(child.GetChildren().count, 0);
  EXPECT_EQ(grandchild.GetParent(), nullptr);
  EXPECT_EQ(modifierDeletions, 1);
  EXPECT_EQ(deletions, 1);
  // The subtree is emptied from the bottom up, so grandchild hears of its removal before child
  // does.
  EXPECT_EQ(_log, (std::vector<std::wstring>{L"removed grandchild", L"removed child"}));
  EXPECT_EQ(item->GetCreatedItems().count, 0);
  // "RemoveItem" takes the item out of its parent as well.
  EXPECT_TRUE(item->HandleCommand(L"RemoveItem", nullptr));
  EXPECT_EQ(item->GetParent(), nullptr);
  EXPECT_EQ(parent.GetChildren().count, 0);
  // Removal from the scene does not free the item itself, so the test still has to.
  delete item;
}

TEST_F(ItemTest, CreatedItemsAreDeletedOnceWhereverTheyGo) {
  int deletions = 0;
  {
    Item creator(L"creator");
    CountedItem* a = new CountedItem(L"a", &deletions);
    CountedItem* b = new CountedItem(L"b", &deletions);
    // The argument is handed back, so an item can be created and registered in one expression.
    EXPECT_EQ(creator.AddCreatedItem(a), a);
    EXPECT_EQ(creator.AddCreatedItem(a), a);  // listed once
    creator.AddCreatedItem(b);
    EXPECT_EQ(creator.GetCreatedItems().count, 2);
    EXPECT_EQ(a->GetCreator(), &creator);
    delete a;  // deleted elsewhere: it leaves the creator's list
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(creator.GetCreatedItems().count, 1);
    Item other(L"other");
    other.AddCreatedItem(b);  // handed on: the first creator lets go of it
    EXPECT_EQ(creator.GetCreatedItems().count, 0);
    EXPECT_EQ(b->GetCreator(), &other);
    // At the end of the block other is destroyed first, being declared later, and deletes b. That
    // takes b out of creator's child list before creator goes, so b is deleted once and the total
    // is 2.
    creator.AddChild(b);  // created by one item and shown under another
  }
  EXPECT_EQ(deletions, 2);
}

TEST_F(ItemTest, ModifierHooks) {
  Item item(L"item");
  TestModifier* plain = new TestModifier(L"plain");
  TestCurve* curve = new TestCurve();
  // The modifier takes over the curve and the item takes over the modifier; the test deletes
  // neither.
  item.AddModifier(plain, curve);
  EXPECT_EQ(plain->GetTimeShift(), curve);
  EXPECT_EQ(plain->GetOwner(), &item);
  item.AddModifier(plain, nullptr);  // again: listed once, curve replaced by null, started again
  EXPECT_EQ(item.GetModifiers().count, 1);
  EXPECT_EQ(plain->GetTimeShift(), nullptr);
  // The modifier deleted the curve it held when the null replaced it.
  _log.clear();
  TestModifier* named = new TestModifier(L"named", classid::kCycler);
  // This overload passes the name to the factory. The curve is requested before the modifier is
  // started, so Start can already rely on it.
  item.AddModifier(named, L"accelerate");
  EXPECT_NE(named->GetTimeShift(), nullptr);
  EXPECT_EQ(_log, (std::vector<std::wstring>{L"curve accelerate", L"start named"}));
  EXPECT_EQ(item.FindModifierByClass(classid::kCycler), named);
  // Both modifiers answer the base class id, so the first in the list is returned. Order of adding
  // therefore matters for such a lookup.
  EXPECT_EQ(item.FindModifierByClass(classid::kModifier), plain);
  EXPECT_EQ(item.FindModifierByClass(classid::kMover), nullptr);

  // From XML, through the factory, onto another target with the cue.
  Item target(L"target");
  XmlData xml;
  ASSERT_TRUE(xml.Parse("<r><m type='Test' timeShift='decelerate'/><n type='Unknown'/></r>", L""));
  // CreateFromPath hands over a new object that the caller has to free, hence the unique_ptr.
  std::unique_ptr<XmlData> m(xml.CreateFromPath(L"m"));
  std::unique_ptr<XmlData> n(xml.CreateFromPath(L"n"));
  _log.clear();
  item.AddModifierFromXml(m.get(), &target, L"cueMe");
  // The factory makes nothing for this type, so no modifier is added and no curve is requested:
  // the log below holds lines for the first element alone.
  item.AddModifierFromXml(n.get(), &target, L"cueMe");
  ASSERT_EQ(target.GetModifiers().count, 1);
  Modifier* fromXml = target.GetModifiers().data[0];
  EXPECT_EQ(fromXml->GetCueName(), L"cueMe");
  EXPECT_EQ(fromXml->GetOwner(), &target);
  EXPECT_EQ(_log, (std::vector<std::wstring>{L"curve decelerate", L"start fromXml"}));

  // Removing a modifier clears its owner and gives it back to the caller, unlike RemoveFromScene,
  // which deletes it. Hence the delete below.
  item.RemoveModifier(named);
  EXPECT_EQ(named->GetOwner(), nullptr);
  EXPECT_EQ(item.GetModifiers().count, 1);
  delete named;

  // An arranger hears of every child added to its item.
  TestModifier* arranger = new TestModifier(L"arranger", classid::kArranger);
  item.AddModifier(arranger, nullptr);
  _log.clear();
  Item child;
  TestLabel label;
  item.AddChild(&child);
  item.AddChild(&label);
  // The label's own hook runs before the arranger's update, so an arranger sees a label that has
  // already reacted to being added.
  EXPECT_EQ(_log, (std::vector<std::wstring>{L"update arranger 0 0", L"label added as child",
                                             L"update arranger 0 0"}));
  item.RemoveFromScene(false);
}

TEST_F(ItemTest, CycleRunsModifiersThenHandlersThenChildren) {
  LoggingItem item(L"item");
  item.AddModifier(new TestModifier(L"m1"), nullptr);
  item.AddModifier(new TestModifier(L"m2"), nullptr);
  item.AddHandler(new TestHandler(L"h1", 21));
  LoggingItem child(L"child"), late(L"late");
  item.AddChild(&child);
  // A child that adds another child while it is cycled: the new one is cycled
  // in the same pass.
  class Adder : public Item {
   public:
    // Holds both items without owning them; they live on the stack of the test.
    Adder(Item* parent, Item* late) : Item(L"adder"), _parent(parent), _late(late) {}
    void Cycle() override {
      Log(L"cycle adder");
      // This appends to the list that the parent is walking at that moment, so the parent's loop
      // must not rely on a child count or array address taken before it began.
      if (_late) _parent->AddChild(_late);
      // Cleared after the first cycle so that the item is added a single time.
      _late = nullptr;
    }
    Item* _parent;
    Item* _late;
  } adder(&item, &late);
  item.AddChild(&adder);
  _log.clear();
  item.Cycle();
  // The "added late" line falls between the adder and the cycling of late, which shows that the
  // addition takes effect at once and is not put off to the next cycle.
  EXPECT_EQ(_log, (std::vector<std::wstring>{L"cycle item", L"cycle m1", L"cycle m2", L"cycle h1",
                                             L"cycle child", L"cycle adder", L"added late",
                                             L"cycle late"}));
  item.RemoveFromScene(false);
}

TEST_F(ItemTest, HandlersAndClocks) {
  Item parent(L"parent");
  Item item(L"item");
  parent.AddChild(&item);
  TestClock* clock = new TestClock(1234);
  TestHandler* hover1 = new TestHandler(L"hover1", 22);
  TestHandler* hover2 = new TestHandler(L"hover2", 22);
  TestHandler* button = new TestHandler(L"button", 23);
  parent.AddHandler(clock);
  item.AddHandler(hover1);
  item.AddHandler(hover2);
  item.AddHandler(button);
  item.AddHandler(button);  // listed once
  EXPECT_EQ(item.GetHandlers().count, 3);
  EXPECT_EQ(clock->GetOwner(), &parent);
  EXPECT_EQ(item.FindHandlerByClass(23), button);
  // No handler here was given 19 as its own id, so the answer comes from EvtHandler and the first
  // handler in the list is returned.
  EXPECT_EQ(item.FindHandlerByClass(19), hover1);
  // Time: the item has no clock of its own, so it reads its parent's.
  EXPECT_EQ(item.GetTime(), 1234);
  EXPECT_EQ(parent.GetTime(), 1234);
  _log.clear();
  // Reading the time climbs to the parent, but pausing does not: the request on item below leaves
  // no line, since otherwise a child could stop its parent's clock.
  parent.PauseTime(true);
  parent.PauseAllOtherClocks(false);
  item.PauseTime(true);  // no clock handler of its own: nothing
  EXPECT_EQ(_log, (std::vector<std::wstring>{L"pause time 1", L"pause others 0"}));
  // Removing by class takes adjacent matches and deletes nothing.
  item.RemoveHandlersOfClass(22);
  EXPECT_EQ(item.GetHandlers().count, 1);
  EXPECT_EQ(item.GetHandlers().data[0], button);
  EXPECT_EQ(hover1->GetOwner(), &item);  // unlinked, owner kept
  // False because it is no longer listed, even though its owner pointer still names this item.
  EXPECT_FALSE(item.RemoveHandler(hover1));
  delete hover1;
  delete hover2;
  parent.DetachChild(&item);
}

// An item may ask for its deletion while its own code is still running, so the root queues the
// request and carries it out after the cycle.
TEST_F(ItemTest, DeleteLaterDeletesAfterTheRootCycleOnce) {
  int deletions = 0;
  CountedItem* item = new CountedItem(L"gone", &deletions);
  _root->AddChild(item);
  class SelfDeleter : public Item {
   public:
    using Item::Item;
    // The double call from within a cycle checks that a queued item is not entered again at that
    // point either.
    void Cycle() override {
      DeleteLater();
      DeleteLater();
    }
  };
  item->AddChild(new SelfDeleter(L"deleter"));  // deletes itself during the cycle
  item->DeleteLater();
  item->DeleteLater();
  // The second request is ignored, so the item is listed once; two entries would mean two
  // deletions.
  EXPECT_EQ(_root->GetPendingDeletes().count, 1);
  _root->Cycle();
  // One, not two: the self-deleting child is not a CountedItem. That it was queued and handled too
  // shows in the empty pending list.
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(_root->GetPendingDeletes().count, 0);
  EXPECT_EQ(_root->GetChildren().count, 0);
  // Queued, then deleted elsewhere before the cycle: not deleted a second time.
  CountedItem* early = new CountedItem(L"early", &deletions);
  early->DeleteLater();
  // The destructor withdraws the item from the root's queue. Without that, the next cycle would
  // delete a dangling pointer.
  delete early;
  EXPECT_EQ(_root->GetPendingDeletes().count, 0);
  _root->Cycle();
  EXPECT_EQ(deletions, 2);
}

TEST_F(ItemTest, CommandsAndCentering) {
  Item parent;
  // The odd width tests rounding: (801 - 100) / 2 is 350.5 and becomes 350. The second flag is
  // false below, so y keeps its 2.
  parent.SetWidth(801);
  parent.SetHeight(300);
  Item child;
  child.SetSize(om::Point(100, 50));
  child.SetPosition(om::Point(1, 2));
  child.CenterInParent(true, true);  // no parent: nothing
  EXPECT_EQ(child.GetPosition(), om::Point(1, 2));
  parent.AddChild(&child);
  child.CenterInParent(true, false);
  EXPECT_EQ(child.GetPosition(), om::Point(350, 2));
  XmlData xml;
  // Only x is switched off. The missing y counts as true, so y becomes (300 - 50) / 2 = 125 while
  // x stays 1.
  ASSERT_TRUE(xml.Parse("<Command type='CenterInParent' x='false'/>", L""));
  child.SetPosition(om::Point(1, 2));
  // The command is carried out by the target passed in, not by the item it is called on.
  parent.CommandFromXml(&xml, &child);
  EXPECT_EQ(child.GetPosition(), om::Point(1, 125));
  EXPECT_FALSE(child.HandleCommand(L"Unknown", &xml));
  parent.CommandFromXml(&xml, nullptr);  // no target: nothing
  parent.DetachChild(&child);
}

TEST_F(ItemTest, FramesRectsAndHitTests) {
  // root > panel(10,20) > actor(5,5, origin 2,3) > leaf(1,1) 30x40
  Item panel(L"panel");
  TestActor actor(L"actor", om::Point(2, 3));
  Item leaf(L"leaf");
  panel.SetPosition(om::Point(10, 20));
  actor.SetPosition(om::Point(5, 5));
  leaf.SetPosition(om::Point(1, 1));
  leaf.SetSize(om::Point(30, 40));
  _root->AddChild(&panel);
  panel.AddChild(&actor);
  actor.AddChild(&leaf);
  EXPECT_EQ(leaf.GetBounds(), om::Rect(1, 1, 30, 40));
  EXPECT_EQ(leaf.GetScreenRect(), om::Rect(14, 23, 30, 40));  // 1+5-2+10, 1+5-3+20
  EXPECT_EQ(leaf.GetActorRect(), om::Rect(1, 1, 30, 40));     // stops below the actor
  // Converts a screen point to the leaf's own frame by subtracting its screen corner: 20 - 14 = 6
  // and 30 - 23 = 7. The next check goes the other way and adds the corner.
  EXPECT_EQ(leaf.AlignPoint(om::Point(20, 30), 0, 3, 0), om::Point(6, 7));
  EXPECT_EQ(leaf.AlignRect(om::Rect(0, 0, 5, 5), 3, 0), om::Rect(14, 23, 5, 5));
  EXPECT_EQ(leaf.GetVisibleRect(), om::Rect());  // no clip anywhere
  panel.SetClipRect(om::Rect(0, 0, 12, 10));     // screen 10..21, 20..29
  // The result is in the leaf's frame: the clip's screen corner (10, 20) less (14, 23) gives (-4,
  // -3). Its size stays 12 by 10, so the clip is not cut down to the leaf's own rectangle.
  EXPECT_EQ(leaf.GetVisibleRect(), om::Rect(-4, -3, 12, 10));
  EXPECT_TRUE(leaf.IsPointVisible(om::Point(15, 25)));
  EXPECT_FALSE(leaf.IsPointVisible(om::Point(25, 25)));  // outside the panel's clip
  // The starting rectangle is one pixel at the leaf's screen corner and lies inside the leaf, so
  // the leaf alone determines the expected bounds.
  om::Rect bounds(14, 23, 1, 1);
  EXPECT_EQ(actor.GetChildrenBounds(bounds, false), om::Rect(14, 23, 30, 40));
  // The hit test uses the state the item was last drawn with.
  _root->Draw(RenderState());
  // The value matches the leaf's own x of 1, not its screen x of 14.
  EXPECT_EQ(leaf.GetTransform().m[12], 1.0f);
  // The left and top edges belong to the item; one pixel further left is a miss.
  EXPECT_TRUE(panel.HitTest(om::Point(10, 20)));
  EXPECT_FALSE(panel.HitTest(om::Point(9, 20)));
  _root->RemoveFromScene(false);
}

TEST_F(ItemTest, DescribeDumpAndUniqueNames) {
  Item item(L"thing");
  item.SetPriority(3);
  item.SetPosition(om::Point(4, -5));
  item.SetSize(om::Point(6, 7));
  item.SetModal(true);
  EXPECT_EQ(item.Describe(false), L"thing [Item] pri=3 pos=4,-5 vis=1 size=6x7 MODAL");
  item.AddModifier(new TestModifier(L"mod"), nullptr);
  // The long form begins with the short one, so cutting off that many characters leaves the
  // modifier list by itself.
  EXPECT_EQ(item.Describe(true).substr(item.Describe(false).size()), L" _modifiers[ 1 ]{(Modifier: _name=mod duration=100), }");
  Item child(L"kid");
  item.AddChild(&child);
  om::DebugStream stream;
  // The depth sets the number of "> " marks: one for the item at depth 1 and two for its child.
  item.DumpTree(stream, 1, false);
  EXPECT_EQ(stream.Text(), L"> " + item.Describe(true) + L"\n> > " + child.Describe(true) + L"\n");
  std::wstring sent;
  plat::DebugSink previous = plat::SetDebugSink([&sent](const std::wstring& t) { sent += t; });
  {
    // The inner block ends the stream's life while the capturing sink is still installed, so text
    // sent at its destruction is caught as well.
    om::DebugStream ancestors;
    child.DumpAncestors(ancestors);
  }
  plat::SetDebugSink(previous);
  EXPECT_EQ(sent, L"Ancestors of kid\n <> " + item.Describe(false) + L"\nEnd Ancestor list.\n");
  item.DetachChild(&child);

  // The counter is shared between base names and may already have been advanced by other tests, so
  // the check reads the first number back and expects the next one to be one higher. Reading it
  // with stoi works because the base name does not start with a digit.
  const std::wstring first = Item::MakeUniqueName(L"FullScreenFader");
  const std::wstring second = Item::MakeUniqueName(L"Dialog");
  const int n = std::stoi(first);
  EXPECT_EQ(first, std::to_wstring(n) + L"FullScreenFader");
  EXPECT_EQ(second, std::to_wstring(n + 1) + L"Dialog");
}

TEST_F(ItemTest, AddChildSeedsTheRenderStateAndStateSettersNotify) {
  RenderState state;
  state.offset = om::Point(50, 60);
  state.alignedOffset = om::Point(7, 8);
  Item parent;
  TestActor actor(L"actor", om::Point());
  // Drawing makes an item remember the state it was given, and AddChild derives the new child's
  // state from that. The child thus has usable offsets before its first draw: 50 + 3 and 60 + 4,
  // aligned 7 + 3 and 8 + 4.
  parent.Draw(state);
  actor.Draw(state);
  Item child;
  child.SetPosition(om::Point(3, 4));
  parent.AddChild(&child);
  EXPECT_EQ(child.GetRenderState().offset, om::Point(53, 64));
  EXPECT_EQ(child.GetRenderState().alignedOffset, om::Point(10, 12));
  actor.AddChild(&child);  // an actor's children are offset from the actor itself
  // Below an actor the plain offset starts again from zero, leaving just the child's position,
  // while the aligned offset still carries the actor's 7 and 8.
  EXPECT_EQ(child.GetRenderState().offset, om::Point(3, 4));
  EXPECT_EQ(child.GetRenderState().alignedOffset, om::Point(10, 12));
  actor.DetachChild(&child);

  class Notified : public Item {
   public:
    void OnStateChanged() override { ++changes; }
    int changes = 0;
  } n;
  // Each of the first four calls changes the value a new item starts with and notifies once,
  // giving 4. Visibility goes without a notification.
  n.SetEnabled(false);
  n.SetSelected(true);
  n.SetPressed(true);
  n.SetRolledOver(true);
  n.SetVisible(false);  // not a state change
  EXPECT_EQ(n.changes, 4);
}

}  // namespace

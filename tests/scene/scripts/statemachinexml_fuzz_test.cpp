// Scripts made from hostile XML: random commands with hostile references and
// values (scripts that delete their own parents, empty the scene, start
// themselves, finish while loading), and damaged script text, run for many
// frames of odd lengths. None may crash or hang. The generator is seeded, so
// every run sees the same cases.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/system/Random.h"
#include "scene/scripts/StateMachineXml.h"
#include "tests/scene/scripts/ScriptFixture.h"
#include "tests/support/FuzzBytes.h"

namespace {

using testsupport::FuzzBelow;

// N is deduced from the array, so a list can grow or shrink without a count to keep in step.
template <size_t N>
const char* Pick(const char* const (&list)[N]) {
  return list[FuzzBelow(N)];
}

// Scripts that RunScript may name: one that starts itself while loading, one
// that deletes its parent, one that empties the scene.
const char kLibrary[] = R"(<lib>
  <again><init><RunScript script="lib.xml:again"/></init><state><Done/></state></again>
  <doom><state><DeleteItem target="$this"/><ChangeState/></state><state><Done/></state></doom>
  <wipe><state><Command target="RootItem" type="RemoveItem"/><PostEvent/></state></wipe>
</lib>)";

// The item every round runs its scripts on; it tells the test when a script
// deleted it.
class Host : public Item {
 public:
  explicit Host(Host** slot) : Item(L"host"), _slot(slot) {}
  ~Host() override { *_slot = nullptr; }

 private:
  // Address of the test's own pointer to this item. The destructor nulls it, so that pointer must
  // outlive the item.
  Host** _slot;
};

// One value of the kind an attribute takes, often a hostile one.
std::string Value(const std::string& name) {
  static const char* const kRefs[] = {"$this", "$parent", "$item0", "$item9", "$item", "host",  "RootItem",
                                      "n0",    "n1",      "",       "nobody", "%s%n", "lib.xml:doom"};
  // Shared by AddModifier, Command, Cue and PostEvent, so a command often gets a type meant for
  // another one. 36 is an event type that PostEvent refuses.
  static const char* const kTypes[] = {"MoveTo", "Fader", "Scaler", "Cycler", "PathTo", "RemoveItem",
                                       "CenterInParent", "Fade", "24", "36", "33", "0", "-1", "x"};
  static const char* const kItemTypes[] = {"Item", "Actor", "Label", "Button", "Clock", "label", ""};
  static const char* const kScripts[] = {"lib.xml:again", "lib.xml:doom", "lib.xml:wipe", "lib.xml:none",
                                         "nofile.xml:x",  "",             "lib.xml"};
  // Both ends of the 32-bit range, plus text that is not a plain number. Attributes without a list
  // of their own, such as "interval" or "size", end up here.
  static const char* const kNumbers[] = {"0", "1", "-1", "16", "500", "2147483647", "-2147483648", "x", "1e9", ""};
  static const char* const kStates[] = {"s0", "s1", "s2", "nobody", ""};
  static const char* const kPoints[] = {"10,10", "-5,99999", "", "2147483647,-2147483648", "1,2,3"};
  static const char* const kBools[] = {"yes", "no", "1", "0", ""};
  if (name == "target" || name == "cue") return Pick(kRefs);
  if (name == "type") return Pick(kTypes);
  if (name == "itemType") return Pick(kItemTypes);
  if (name == "script") return Pick(kScripts);
  if (name == "nextState" || name == "name") return Pick(kStates);
  if (name == "position" || name == "dest") return Pick(kPoints);
  if (name == "autoDelete") return Pick(kBools);
  return Pick(kNumbers);
}

std::string Command() {
  struct Tag {
    const char* tag;
    // Shorter lists are filled up with null: DeleteItem has one name and three nulls, which
    // Command() skips.
    const char* attributes[4];
  };
  static const Tag kTags[] = {
      {"ChangeState", {"nextState", "interval"}},      {"AddModifier", {"target", "cue", "type", "duration"}},
      {"AddItem", {"target", "name", "position"}},      {"Command", {"target", "type"}},
      {"Cue", {"target", "type", "data"}},              {"DeleteItem", {"target"}},
      {"Done", {"autoDelete", "cueData", "name"}},      {"NewItem", {"itemType", "name", "target", "position"}},
      {"PostEvent", {"type", "code", "data1"}},         {"RemoveItem", {"target"}},
      {"RunScript", {"target", "script", "cue"}},       {"SetProperties", {"target", "position", "name"}},
      {"Bogus", {"target"}},
  };
  static const char* const kExtras[] = {"endAlpha", "loops", "cycleType", "timeShift", "duration", "dest",
                                        "priority", "visible", "alpha",   "size",      "properties"};
  const Tag& tag = kTags[FuzzBelow(std::size(kTags))];
  std::string xml = std::string("<") + tag.tag;
  // Each listed attribute is left out about one time in four, so commands also run without the
  // ones they need.
  for (const char* name : tag.attributes)
    if (name && FuzzBelow(4) != 0) xml += std::string(" ") + name + "='" + Value(name) + "'";
  if (FuzzBelow(3) == 0) {
    const std::string extra = Pick(kExtras);
    // XML forbids the same attribute twice in one element. AddModifier may already carry
    // "duration", and a second one would make the parse fail before any command ran.
    if (xml.find(" " + extra + "=") == std::string::npos) xml += " " + extra + "='" + Value(extra) + "'";
  }
  return xml + "/>";
}

std::string Script() {
  std::string xml = "<script";
  if (FuzzBelow(3) == 0) xml += " cue='host'";
  if (FuzzBelow(4) == 0) xml += " parent='n0'";
  xml += ">";
  const uint32_t blocks = 1 + FuzzBelow(4);
  for (uint32_t b = 0; b < blocks; ++b) {
    const bool init = FuzzBelow(4) == 0;
    // The number counts blocks, not states: if block 0 is an "init", the first state is "s1", and
    // a nextState of "s0" then names no state.
    xml += init ? "<init>" : "<state name='s" + std::to_string(b) + "'>";
    const uint32_t commands = FuzzBelow(6);
    for (uint32_t c = 0; c < commands; ++c) xml += Command();
    xml += init ? "</init>" : "</state>";
  }
  return xml + "</script>";
}

class ScriptFuzzTest : public testsupport::ScriptFixture {
 protected:
  ScriptFuzzTest() : ScriptFixture("lib.xml", kLibrary) {}
};

TEST_F(ScriptFuzzTest, HostileScriptsNeverCrash) {
  // Every choice draws from this one sequence, so an added draw or a longer list changes the cases
  // that follow it.
  plat::SRand(1608);
  for (int round = 0; round < 1500; ++round) {
    std::string text = Script();
    if (FuzzBelow(4) == 0)
      text = testsupport::MutateBytes(text, std::string("<>/'\"=$ ", 8), [] { return Command(); });
    // Only the address of host is used before it is initialised; the constructor stores it without
    // reading it.
    Host* host = new Host(&host);
    root->AddChild(host);
    for (const char* name : {"n0", "n1"}) {
      Item* item = new Item(std::wstring(name, name + 2));
      host->AddChild(item);
      // Puts the item on the host's list of created items, so it goes with the host unless a
      // script removes it first.
      host->AddCreatedItem(item);
    }
    XmlData xml;
    if (xml.Parse(text.c_str(), L"")) {
      auto* script = new StateMachineXml();
      // The host owns the script before it runs. A Done inside an "init" can delete it during
      // RunElement, so the pointer is not used afterwards.
      host->AddCreatedItem(script);
      script->RunElement(&xml, host, FuzzBelow(2) ? L"n1" : L"");
    }
    // host is tested because the "init" commands may already have deleted it.
    if (host && FuzzBelow(3) == 0) host->RunScript(FuzzBelow(2) ? L"lib.xml:doom" : L"lib.xml:again", L"host");
    for (int frame = 0; frame < 10; ++frame) {
      // Ten frames cover at most 1,000,000 ms: an interval of 500 can run out, one of 2147483647
      // cannot.
      static const uint32_t kSteps[] = {0, 1, 16, 500, 100000};
      Frame(kSteps[FuzzBelow(std::size(kSteps))]);
      root->DispatchPostedEvents();
    }
    log.clear();
    delete host;  // null when a script deleted it
    // Empties the root of what scripts left there; the cycle after it deletes items still queued,
    // so the next round starts with a bare tree.
    root->RemoveFromScene(false);
    root->Cycle();
  }
}

}  // namespace

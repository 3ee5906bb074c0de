// Items that another object holds as data members (the scroll bar's parts, the
// main menu's label and buttons, the text block's line template): deleting or
// removing one on its own (Item::DeleteLater, a script's "DeleteItem" or
// "RemoveItem") and adopting one as a created item are refused with a line
// naming the item and its holder; deleting the holder still takes it down.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scene/core/RootItem.h"
#include "scene/widgets/MainMenu.h"
#include "scene/widgets/ScrollBar.h"
#include "scene/widgets/TextBlock.h"
#include "tests/scene/scripts/ScriptFixture.h"

namespace {

const char kScripts[] = R"(<s>
  <delete><init><DeleteItem target="member"/></init></delete>
  <remove><init><RemoveItem target="member"/></init></remove>
</s>)";

class MemberItemsTest : public testsupport::ScriptFixture {
 protected:
  MemberItemsTest() : ScriptFixture("m.xml", kScripts) {}
};

TEST_F(MemberItemsTest, AMemberGoesOnlyWithItsHolder) {
  struct Holder {
    const char* name;
    std::function<Item*()> make;
    std::function<std::vector<Item*>(Item&)> members;
  };
  const Holder holders[] = {
      {"ScrollBar", [] { return new ScrollBar(); },
       [](Item& item) {
         auto& bar = static_cast<ScrollBar&>(item);
         return std::vector<Item*>{&bar.GetBackgroundPart(), &bar.GetToTopButton(), &bar.GetUpButton(),
                                   bar.GetBottomButton(),    &bar.GetDownButton(),  &bar.GetThumb()};
       }},
      {"MainMenu", [] { return new MainMenu(); },
       [](Item& item) {
         auto& menu = static_cast<MainMenu&>(item);
         return std::vector<Item*>{menu.GetWelcomeLabel(), menu.GetHostButton(), menu.GetDistButton()};
       }},
      {"TextBlock", [] { return new TextBlock(); },
       [](Item& item) { return std::vector<Item*>{&static_cast<TextBlock&>(item).GetTemplate()}; }},
  };
  const wchar_t* const kRefusals[] = {L"Item::DeleteLater: ", L"StateMachineXml: DeleteItem: ",
                                      L"StateMachineXml: RemoveItem: ", L"Item::AddCreatedItem: "};
  ASSERT_EQ(root->GetChildren().count, 0);
  for (const Holder& h : holders) {
    SCOPED_TRACE(h.name);
    Item* holder = h.make();
    holder->SetName(L"holder");
    root->AddChild(holder);
    for (Item* member : h.members(*holder)) {
      // In the tree, where a script finds it by name.
      if (!member->GetParent()) holder->AddChild(member);
      member->SetName(L"member");
      log.clear();
      member->DeleteLater();
      holder->RunScript(L"m.xml:delete", L"");
      holder->RunScript(L"m.xml:remove", L"");
      EXPECT_EQ(root->AddCreatedItem(member), nullptr);
      Frame(16);  // the root's deletions, and the scripts' ends
      EXPECT_EQ(member->GetParent(), holder);
      EXPECT_EQ(member->GetCreator(), nullptr);
      for (const wchar_t* refusal : kRefusals)
        EXPECT_NE(log.find(std::wstring(refusal) + L"member is a member of holder; refused"), std::wstring::npos)
            << log;
      member->SetName(L"done");
    }
    // The holder takes its members with it.
    delete holder;
    EXPECT_EQ(root->GetChildren().count, 0);
    EXPECT_EQ(root->GetPendingDeletes().count, 0);
  }
}

}  // namespace

// The challenges page: what each page shows of a locked, an unlocked and a
// beaten challenge, paging to both ends, the page kept while a challenge
// runs, a win or a give-up on the way back, and the empty list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/play/ChallengeList.h"
#include "game/core/play/ChallengesMenu.h"
#include "scene/core/Actor.h"
#include "scene/core/Item.h"
#include "scene/widgets/Label.h"
#include "scene/widgets/TextBlock.h"
#include "tests/game/core/play/ChallengeFixtures.h"

namespace {

using challengefixtures::Read;
using challengefixtures::RecordingHost;

// Builds the page over a small item tree that the host hands out, with three challenges to page
// through. The second needs the first to be beaten, which gives the tests a locked page that a win
// can open. The list is declared before the page because the page is constructed from it.
class ChallengesMenuTest : public ::testing::Test {
 protected:
  ChallengesMenuTest() : list(ChallengeList::NoFile{}), page(list) {
    list.SetHost(&host);
    host.tree = &tree;
    for (Item* item : std::vector<Item*>{&next, &prev, &tryButton, &trophy, &name, &description, &icon}) {
      tree.AddChild(item);
    }
    // The page finds its items by name, so these three, made without one, must be named before it
    // opens.
    name.SetName(L"name");
    description.SetName(L"description");
    icon.SetName(L"levelIcon");
    Read(list,
         "<challenges>"
         "<challenge internalName='one' name='One'><description>First.</description></challenge>"
         "<challenge internalName='two' name='Two'><description>Second.</description>"
         "<prerequisites>beat_challenge one</prerequisites></challenge>"
         "<challenge internalName='three' name='Three'><description>Third.</description></challenge>"
         "</challenges>");
  }
  ~ChallengesMenuTest() override { list.SetHost(nullptr); }

  // What the page shows: visible buttons and trophy, the name, the text.
  std::string Shown() {
    // Gives one line to compare, such as "prevButton nextButton Two: <locked_challenge>". Visible
    // items come first in a fixed order, whatever their order in the tree.
    std::string s;
    for (Item* item : std::vector<Item*>{&prev, &next, &tryButton, &trophy}) {
      if (item->GetVisible()) s += std::string(item->GetName().begin(), item->GetName().end()) + " ";
    }
    const std::wstring text = name.GetText() + L": " + description.GetText();
    return s + std::string(text.begin(), text.end());
  }

  RecordingHost host;
  ChallengeList list;
  ChallengesMenu page;
  Item tree{L"Menu Tree"};
  Item next{L"nextButton"};
  Item prev{L"prevButton"};
  Item tryButton{L"tryButton"};
  Item trophy{L"trophy"};
  Label name;
  TextBlock description;
  Actor icon;
};

TEST_F(ChallengesMenuTest, PagesToBothEndsShowingLockedAndUnlockedChallenges) {
  // Starts away from the first page, to show that opening goes back to it when no challenge is
  // running.
  list.SetIndex(2);
  page.Open();
  EXPECT_EQ(list.GetIndex(), 0);
  EXPECT_EQ(Shown(), "nextButton tryButton One: First.");
  // Opening the page is enough to mark a challenge unlocked once its prerequisites hold;
  // CheckUnlocks was not called.
  EXPECT_EQ(list.At(0).unlocked, 1);
  EXPECT_EQ(host.calls.back(), L"play sf_mainTheme");
  page.Prev();
  EXPECT_EQ(list.GetIndex(), 0);
  page.Next();
  // A locked challenge keeps its name but has no try button, and its description gives way to the
  // text for the key locked_challenge.
  EXPECT_EQ(Shown(), "prevButton nextButton Two: <locked_challenge>");
  EXPECT_EQ(list.At(1).unlocked, 0);
  page.Next();
  EXPECT_EQ(Shown(), "prevButton tryButton Three: Third.");
  host.calls.clear();
  page.Next();
  EXPECT_EQ(list.GetIndex(), 2);
  // At the last page the command does nothing at all: no sound is played and nothing is asked of
  // the host.
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(ChallengesMenuTest, AWinShowsTheTrophyAndOpensWhatItUnlocks) {
  page.Open();
  list.StartSelected();
  // The running challenge's page stays when the menu opens again.
  list.SetIndex(0);
  page.Open();
  EXPECT_EQ(list.GetIndex(), 0);
  // Passing true finishes the running challenge as a win before the page is shown, so the trophy
  // is there at once.
  page.Refresh(true);
  EXPECT_FALSE(list.IsRunning());
  EXPECT_EQ(Shown(), "nextButton tryButton trophy One: First.");
  page.Next();
  // One is beaten now, so Two has its prerequisite: its own description and the try button appear.
  EXPECT_EQ(Shown(), "prevButton nextButton tryButton Two: Second.");
}

TEST_F(ChallengesMenuTest, GivingUpLeavesTheChallengeUnbeaten) {
  page.Open();
  list.StartSelected();
  host.calls.clear();
  page.Refresh(false);
  EXPECT_FALSE(list.IsRunning());
  // Looks for the save alone, since refreshing may log other calls as well.
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), L"save profile"), 0);
  EXPECT_EQ(Shown(), "nextButton tryButton One: First.");
}

TEST_F(ChallengesMenuTest, AnEmptyListShowsNothingAndTheButtonsDoNothing) {
  // Replaces the three challenges from the constructor with none.
  Read(list, "<challenges/>");
  page.Open();
  // Only the separator is left: no button, no trophy, no name and no description.
  EXPECT_EQ(Shown(), ": ");
  // Shown does not cover the icon, so it is checked separately.
  EXPECT_FALSE(icon.GetVisible());
  page.Next();
  page.Prev();
  list.StartSelected();
  EXPECT_EQ(list.GetIndex(), 0);
  EXPECT_FALSE(list.IsRunning());
}

TEST_F(ChallengesMenuTest, MissingItemsAreSkipped) {
  // A tree with none of the expected children: paging must still move the index.
  Item bare{L"Menu Tree"};
  host.tree = &bare;
  page.Open();
  page.Next();
  EXPECT_EQ(list.GetIndex(), 1);
  host.tree = nullptr;
  page.Open();
  // Even without a tree the page opens and starts its music.
  EXPECT_EQ(host.calls.back(), L"play sf_mainTheme");
}

}  // namespace

// Requests by resource id: plain sounds and members of sound groups (first,
// next, by number, at random, at random without repeats), and the script
// commands "Play" and "PlayRandom".
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "scene/resources/XmlData.h"
#include "scene/sound/SoundPlayer.h"
#include "tests/scene/sound/SoundPlayerFixture.h"

namespace {

class SoundRequestsTest : public testsupport::SoundPlayerTest {
 protected:
  void SetUp() override {
    testsupport::SoundPlayerTest::SetUp();
    player = MakePlayer({0}, SoundPlayer::SPQM_INTERRUPT, 0);
  }
  // Plays, answers the file that the player's channel then plays, and ends
  // the frame (so the next play of the same id is not dropped).
  std::wstring Played(const std::function<void()>& play) {
    play();
    const std::wstring file = FileOn(player, 0);
    player->StopAll();
    Frame();
    return file;
  }
  ResSound* Resource(const std::wstring& id) { return manager->LoadSound(id); }

  SoundPlayer* player = nullptr;
};

TEST_F(SoundRequestsTest, PlayNextWalksTheGroupAndWraps) {
  auto next = [this] { player->PlayNext(L"grp", L"", 1); };
  // Never played: member 1, through PlayFirst.
  EXPECT_EQ(Played(next), L"snd/grp1.wav");
  EXPECT_TRUE(Logged(L"SoundPlayer::PlayFirst() - resID = grp SoundData =0x"));
  std::vector<std::wstring> files;
  for (int i = 0; i < 4; ++i) files.push_back(Played(next));
  EXPECT_EQ(files, (std::vector<std::wstring>{L"snd/grp2.wav", L"snd/grp3.wav", L"snd/grp1.wav",
                                              L"snd/grp2.wav"}));
  EXPECT_EQ(Resource(L"grp")->GetLastIndex(), 2);
  EXPECT_TRUE(Logged(L"SoundPlayer::PlayNext() - resID = grp SoundData =0x"));
}

TEST_F(SoundRequestsTest, PlayIndexOutOfRangePlaysNothing) {
  for (int32_t number : {0, 4, -1}) {
    player->PlayIndex(L"grp", number, L"target", 1);
    EXPECT_TRUE(Logged(L"SoundPlayer::PlayIndex() - Index " + std::to_wstring(number) +
                       L" out of range for grp"));
  }
  EXPECT_EQ(player->GetLiveCount(), 0);
  EXPECT_EQ(Resource(L"grp")->GetLastIndex(), -1);
  EXPECT_EQ(Played([this] { player->PlayIndex(L"grp", 3, L"", 1); }), L"snd/grp3.wav");
  EXPECT_EQ(Resource(L"grp")->GetLastIndex(), 3);
}

TEST_F(SoundRequestsTest, GroupOperationsOnAPlainSoundWarnAndPlayIt) {
  struct Case {
    const wchar_t* name;
    std::function<void(SoundPlayer*)> play;
  };
  const Case cases[] = {
      {L"PlayFirst", [](SoundPlayer* p) { p->PlayFirst(L"short", L"target", 1); }},
      {L"PlayNext", [](SoundPlayer* p) { p->PlayNext(L"short", L"target", 1); }},
      {L"PlayIndex", [](SoundPlayer* p) { p->PlayIndex(L"short", 7, L"target", 1); }},
      {L"PlayRandom", [](SoundPlayer* p) { p->PlayRandom(L"short", L"target", 1); }},
      {L"PlayRandomUnique", [](SoundPlayer* p) { p->PlayRandomUnique(L"short", L"target", 1); }},
  };
  for (const Case& c : cases) {
    ClearLog();
    target->cues.clear();
    c.play(player);
    EXPECT_TRUE(Logged(std::wstring(L"Warning: Calling ") + c.name +
                       L" on non-group sound: short"))
        << c.name;
    EXPECT_EQ(FileOn(player, 0), L"short.wav") << c.name;
    Frames(2);
    EXPECT_EQ(target->cues.size(), 1u) << c.name;  // played as PlayId plays it
  }
}

TEST_F(SoundRequestsTest, SoundsThatAreNotKeptAreOpenedPerRequest) {
  player->PlayIndex(L"lazy", 2, L"", 1);
  SoundData* request = On(player, 0);
  ASSERT_NE(request, nullptr);
  EXPECT_TRUE(request->ownsSound);
  EXPECT_EQ(request->sound->GetName(), L"snd/grp2.wav");
  EXPECT_TRUE(request->sound->IsLoaded());
  Frame();
  // PlayId names the first member of a group, and a plain sound's own file.
  EXPECT_EQ(Played([this] { player->PlayId(L"lazy", L"", 1); }), L"snd/grp1.wav");
  EXPECT_EQ(Played([this] { player->PlayId(L"plainLazy", L"", 1); }), L"short.wav");
  // A kept sound is the resource's own.
  player->PlayIndex(L"grp", 2, L"", 1);
  EXPECT_EQ(On(player, 0)->sound, Resource(L"grp")->GetSound(1));
  EXPECT_FALSE(On(player, 0)->ownsSound);
}

TEST_F(SoundRequestsTest, UnknownIdsAndEmptyGroupsPlayNothing) {
  player->PlayId(L"nosuch", L"target", 1);
  player->PlayRandom(L"nosuch", L"target", 1);
  EXPECT_TRUE(Logged(L"ResourceManager::LoadSound(nosuch) did not find id."));
  player->PlayId(L"empty", L"target", 1);
  player->PlayFirst(L"empty", L"target", 1);
  player->PlayRandomUnique(L"empty", L"target", 1);
  EXPECT_EQ(Count(L"SoundPlayer - sound group empty has no sounds to play"), 3);
  EXPECT_EQ(player->GetLiveCount(), 0);
  Frames(3);
  EXPECT_TRUE(target->cues.empty());

  SoundPlayer orphan;  // no resource manager at all
  ResourceManager* saved = g_pResourceManager;
  g_pResourceManager = nullptr;
  orphan.PlayId(L"short", L"", 1);
  g_pResourceManager = saved;
  EXPECT_EQ(orphan.GetLiveCount(), 0);
}

TEST_F(SoundRequestsTest, UniqueRandomPicksUseEveryMemberOncePerRound) {
  ResSound* grp = Resource(L"grp");
  std::vector<int32_t> picks;
  for (int i = 0; i < 300; ++i) {
    player->PlayRandomUnique(L"grp", L"", 1);
    picks.push_back(grp->GetLastIndex());
    player->StopAll();
    Frame(1);
  }
  for (size_t round = 0; round + 3 <= picks.size(); round += 3) {
    const std::set<int32_t> members(picks.begin() + round, picks.begin() + round + 3);
    EXPECT_EQ(members, (std::set<int32_t>{1, 2, 3})) << "round " << round / 3;
  }
  // Mixed with the other operations the used list grows past the group (the
  // wrap of PlayNext remembers 0); unique picks still end, within the group.
  player->PlayIndex(L"grp", 1, L"", 1);
  Frame(1);
  for (int i = 0; i < 7; ++i) {
    player->PlayNext(L"grp", L"", 1);
    Frame(1);
  }
  for (int i = 0; i < 50; ++i) {
    player->PlayRandomUnique(L"grp", L"", 1);
    EXPECT_GE(grp->GetLastIndex(), 1);
    EXPECT_LE(grp->GetLastIndex(), 3);
    Frame(1);
  }
  // Plain random picks stay within the group too.
  std::set<int32_t> seen;
  for (int i = 0; i < 60; ++i) {
    player->PlayRandom(L"grp", L"", 1);
    seen.insert(grp->GetLastIndex());
    Frame(1);
  }
  EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3}));
}

// Releasing a resource leaves its sound to the requests that play it, wait
// for a channel or only time out: they take volume changes, start from the
// queue and complete as if nothing had happened.
TEST_F(SoundRequestsTest, RequestsOutliveTheirReleasedResources) {
  player->PlayId(L"long", L"target", 1);  // plays on the only channel
  player->SetDefaults(SoundPlayer::SPQM_BACK, 100, 0);
  player->PlayIndex(L"grp", 2, L"target", 1);  // waits
  player->SetDefaults(SoundPlayer::SPQM_IF_FREE, 100, 100);
  player->PlayId(L"short", L"target", 1);  // no free channel: only times out
  ASSERT_EQ(IdOn(player, 0), L"long");
  ASSERT_EQ(player->GetWaitingCount(), 1);
  ASSERT_EQ(player->GetLiveCount(), 3);
  SoundData* playing = On(player, 0);
  SoundData* waiting = player->GetWaitingList().data[0];
  EXPECT_EQ(playing->sound->RefCount(), 2u);  // the resource's and the request's
  EXPECT_EQ(waiting->sound->RefCount(), 2u);

  manager->Release(Resource(L"long"));
  manager->ReleaseAll(true);
  EXPECT_EQ(manager->GetLoadedCount(), 0);
  EXPECT_EQ(playing->sound->RefCount(), 1u);
  EXPECT_EQ(waiting->sound->RefCount(), 1u);

  player->SetVolume(50);
  EXPECT_EQ(playing->sound->GetVolume(), 50);
  EXPECT_FLOAT_EQ(om::Channel::GetChannel(0)->GetStream()->getVolume(), 0.5f);

  std::vector<std::wstring> started;
  for (int i = 0; i < 90 && player->GetLiveCount() > 0; ++i) {
    Frame();
    const std::wstring file = FileOn(player, 0);
    if (!file.empty() && (started.empty() || started.back() != file)) started.push_back(file);
  }
  EXPECT_EQ(started, (std::vector<std::wstring>{L"long.wav", L"snd/grp2.wav"}));
  EXPECT_EQ(player->GetLiveCount(), 0);
  ASSERT_EQ(target->cues.size(), 3u);   // the time-out, the long sound, the group member
  EXPECT_EQ(target->cues[0].data, -1);  // the one that never had a channel
  EXPECT_EQ(target->cues[1].data, 0);
  EXPECT_EQ(target->cues[2].data, 0);
}

TEST_F(SoundRequestsTest, ScriptCommands) {
  XmlData xml;
  ASSERT_TRUE(xml.Parse("<Play id='long' cue='target' loops='2'/>", L""));
  EXPECT_TRUE(player->HandleCommand(L"Play", &xml));
  ASSERT_NE(On(player, 0), nullptr);
  EXPECT_EQ(On(player, 0)->resID, L"long");
  EXPECT_EQ(On(player, 0)->cueTarget, L"target");
  EXPECT_EQ(On(player, 0)->loops, 2);
  player->StopAll();
  Frame();

  XmlData random;
  ASSERT_TRUE(random.Parse("<PlayRandom id='grp' cue='target' loops='5'/>", L""));
  EXPECT_TRUE(player->HandleCommand(L"PlayRandom", &random));
  ASSERT_NE(On(player, 0), nullptr);
  EXPECT_EQ(On(player, 0)->resID, L"grp");
  EXPECT_EQ(On(player, 0)->cueTarget, L"");  // "cue" and "loops" are not read
  EXPECT_EQ(On(player, 0)->loops, 1);
  player->StopAll();

  XmlData empty;
  ASSERT_TRUE(empty.Parse("<Play cue='target'/>", L""));
  EXPECT_TRUE(player->HandleCommand(L"Play", &empty));
  EXPECT_TRUE(player->HandleCommand(L"PlayRandom", &empty));
  EXPECT_TRUE(player->HandleCommand(L"Play", nullptr));
  EXPECT_EQ(player->GetLiveCount(), 0);
  EXPECT_FALSE(player->HandleCommand(L"Shout", &empty));
  EXPECT_TRUE(player->HandleCommand(L"CenterInParent", nullptr));  // the Item's own
}

}  // namespace

/*
 * Checks how ResSound numbers the files of a group, preloads them, shares them by reference count
 * and picks members at random. The fixture makes its own ResourceManager the global one; a test
 * writes wav files with Wav, declares them with List and then asks the manager for the sound by
 * id. The wav files have to be written before List runs, because preloaded entries are loaded
 * while the list is read. Debug output is gathered in a string, so that a refusal can be checked
 * by its message. The last test goes round the manager and loads a ResSound straight from a ResID.
 */
#include "scene/resources/ResSound.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/system/Debug.h"
#include "platform/system/Random.h"
#include "scene/resources/ResourceManager.h"
#include "shell/audio/Sound.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

using testsupport::ScopedChdir;
using testsupport::TempDir;

namespace {

class ResSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _saved = g_pResourceManager;
    g_pResourceManager = &_manager;
    _previousSink = plat::SetDebugSink([this](const std::wstring& t) { _debug += t; });
    plat::SRand(1);
  }
  void TearDown() override {
    // The sink set in SetUp captures this, so it has to be replaced before the fixture and its
    // _debug string are destroyed.
    plat::SetDebugSink(_previousSink);
    g_pResourceManager = _saved;
  }
  // An ASSERT in a helper leaves only the helper: a failed write is reported, but the calling test
  // goes on.
  void Wav(const std::string& name) {
    ASSERT_TRUE(testsupport::WriteLevelWav(_dir.File(name), 64, 0.25f)) << name;
  }
  // The relative name is found because _cd has already moved into _dir. A second call adds its
  // entries to the same manager.
  void List(const std::string& entries) {
    ASSERT_TRUE(_dir.Write("sounds.xml", "<r>" + entries + "</r>"));
    _manager.LoadResourceList(L"sounds.xml");
  }

  TempDir _dir;
  // Has to follow _dir: members are built in order, so the path exists here, and destroyed in
  // reverse, so this goes before the folder does.
  ScopedChdir _cd{_dir.Path()};
  ResourceManager _manager;
  ResourceManager* _saved = nullptr;
  std::wstring _debug;
  plat::DebugSink _previousSink;
};

TEST_F(ResSoundTest, NumberedNames) {
  EXPECT_EQ(ResSound::NumberedName(L"snd/hit.wav", 2), L"snd/hit2.wav");
  EXPECT_EQ(ResSound::NumberedName(L"snd.v2/hit", 1), L"snd1.v2/hit");  // only the last "."
  EXPECT_EQ(ResSound::NumberedName(L"snd.v2/hit.ogg", 3), L"snd.v2/hit3.ogg");
  // Without a "." there is no place for the number, and the name comes back unchanged.
  EXPECT_EQ(ResSound::NumberedName(L"noext", 4), L"noext");
}

TEST_F(ResSoundTest, PreloadedGroupKeepsEveryMember) {
  ASSERT_TRUE(_dir.Write("Snd/readme.txt", ""));
  Wav("Snd/Hit1.wav");
  Wav("Snd/Hit2.wav");
  Wav("Snd/Hit3.wav");
  Wav("Snd/one.wav");
  // There is no hit.wav on disk: group='3' stands for hit1.wav to hit3.wav. The entries differ
  // from the files in case and in slash direction, and must still find them.
  List("<sound id='hit' file='snd\\hit.wav' group='3' preload='yes' perm='yes'/>"
       "<sound id='one' file='snd/one.wav' preload='1'/>"
       "<sound id='lazy' file='snd/hit.wav' group='3'/>");
  EXPECT_TRUE(_manager.IsResourceLoaded(L"hit"));  // loaded while the list was read
  EXPECT_TRUE(_manager.IsResourceLoaded(L"one"));
  EXPECT_FALSE(_manager.IsResourceLoaded(L"lazy"));
  ResSound* hit = _manager.LoadSound(L"hit");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->GetId(), L"hit");
  EXPECT_TRUE(hit->IsPerm());
  EXPECT_EQ(hit->GetCount(), 3);
  EXPECT_EQ(hit->GetFile(), L"snd\\hit.wav");
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(hit->GetSound(i), nullptr) << i;
    EXPECT_TRUE(hit->GetSound(i)->IsLoaded()) << i;
  }
  EXPECT_EQ(hit->GetSound(-1), nullptr);
  EXPECT_EQ(hit->GetSound(3), nullptr);
  // Members are indexed from 0 while their files are numbered from 1, so index 0 is hit1.
  EXPECT_EQ(hit->GetSound(0)->GetName(), L"snd\\hit1.wav");
  ASSERT_NE(_manager.LoadSound(L"one"), nullptr);
  EXPECT_NE(_manager.LoadSound(L"one")->GetSound(0), nullptr);
  // Without preload nothing is kept, while the group size is still known.
  ResSound* lazy = _manager.LoadSound(L"lazy");
  ASSERT_NE(lazy, nullptr);
  EXPECT_EQ(lazy->GetSound(0), nullptr);
  EXPECT_EQ(lazy->GetCount(), 3);
  EXPECT_EQ(_manager.LoadSound(L"lazy"), lazy);  // loaded once
}

TEST_F(ResSoundTest, AMissingGroupMemberRefusesTheResource) {
  Wav("hit1.wav");
  Wav("hit3.wav");
  List("<sound id='hit' file='hit.wav' group='3' preload='yes'/>");
  EXPECT_FALSE(_manager.IsResourceLoaded(L"hit"));
  EXPECT_NE(_debug.find(L"!!! Sound file path doesn't exist: hit2.wav"), std::wstring::npos) << _debug;
  EXPECT_EQ(_debug.find(L"hit3.wav"), std::wstring::npos) << _debug;  // stops at the first gap
  EXPECT_NE(_debug.find(L"ResourceManager::LoadSound(hit) could not create resource."), std::wstring::npos);
  // Each later request tries again (and says so again).
  _debug.clear();
  EXPECT_EQ(_manager.LoadSound(L"hit"), nullptr);
  EXPECT_NE(_debug.find(L"could not create resource."), std::wstring::npos);
  _debug.clear();
  EXPECT_EQ(_manager.LoadSound(L"nobody"), nullptr);
  EXPECT_NE(_debug.find(L"ResourceManager::LoadSound(nobody) did not find id."), std::wstring::npos);
  // A single missing file is not tested: the sound is made and left unloaded.
  List("<sound id='gone' file='gone.wav' preload='yes'/>");
  ResSound* gone = _manager.LoadSound(L"gone");
  ASSERT_NE(gone, nullptr);
  ASSERT_NE(gone->GetSound(0), nullptr);
  EXPECT_FALSE(gone->GetSound(0)->IsLoaded());
}

TEST_F(ResSoundTest, KeptSoundsAreCountedAndOutliveTheResourceWhileHeld) {
  Wav("hit1.wav");
  Wav("hit2.wav");
  List("<sound id='hit' file='hit.wav' group='2' preload='yes'/>");
  ResSound* hit = _manager.LoadSound(L"hit");
  ASSERT_NE(hit, nullptr);
  ASSERT_NE(hit->GetSound(1), nullptr);
  EXPECT_EQ(hit->GetSound(0)->RefCount(), 1u);  // the resource's own reference
  om::SoundPtr held = hit->GetSound(1);
  EXPECT_EQ(held->RefCount(), 2u);
  // Gives up the resource's references, so held drops from 2 to 1; hit is not used after this.
  _manager.Release(hit);
  EXPECT_FALSE(_manager.IsResourceLoaded(L"hit"));
  // The member nobody else held went with the resource; the held one stays whole.
  EXPECT_EQ(held->RefCount(), 1u);
  EXPECT_EQ(held->GetName(), L"hit2.wav");
  EXPECT_TRUE(held->IsLoaded());
}

TEST_F(ResSoundTest, UniquePicksAvoidRememberedMembersAndAlwaysEnd) {
  ResID declaration;
  declaration.id = L"g";
  declaration.file = L"g.wav";
  // The group size, followed by the preload flag. With "no" the load succeeds although no wav file
  // exists.
  declaration.params[0] = L"3";
  declaration.params[1] = L"no";
  ResSound sound;
  ASSERT_TRUE(sound.Load(declaration));
  EXPECT_EQ(sound.GetLastIndex(), -1);
  sound.RememberIndex(1);
  sound.RememberIndex(3);
  EXPECT_EQ(sound.GetLastIndex(), 3);
  // With 1 and 3 remembered, 2 is the only free member. Getting it twenty times also shows that
  // PickIndex does not remember its own result.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(sound.PickIndex(true), 2);
  sound.RememberIndex(2);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    const int pick = sound.PickIndex(false);
    EXPECT_GE(pick, 1);
    EXPECT_LE(pick, 3);
    seen.insert(pick);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(sound.GetUsed().count, 0);  // emptied once every member was used
  // A remembered list that grew past the group (other callers remember too,
  // index 0 among them) while holding every member: the pick still ends.
  for (int x : {0, 1, 2, 0, 3, 3}) sound.RememberIndex(x);
  // Six entries are remembered for a group of three, so a full group can't be recognised by an
  // entry count equal to the group size.
  const int pick = sound.PickIndex(true);
  EXPECT_GE(pick, 1);
  EXPECT_LE(pick, 3);
  // Three entries that miss a member (0 is none) leave it free.
  ResSound other;
  ASSERT_TRUE(other.Load(declaration));
  // Three entries, as many as the group has members, but only member 1 is used: 2 and 3 are still
  // free.
  for (int x : {1, 1, 0}) other.RememberIndex(x);
  int picks[2] = {other.PickIndex(true), other.PickIndex(true)};
  EXPECT_GE(picks[0], 1);
  EXPECT_GE(picks[1], 1);
}

}  // namespace

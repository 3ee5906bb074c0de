#pragma once
// A scene for the sound player's tests: the null audio device on its manual
// clock with 32 channels, the virtual tick clock, a scene root, a resource
// manager over a small list of sound files in a temporary folder, and a cue
// target item named "target" in the scene.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/Random.h"
#include "platform/system/Time.h"
#include "scene/core/RootItem.h"
#include "scene/resources/ResSound.h"
#include "scene/resources/ResourceManager.h"
#include "scene/sound/SoundPlayer.h"
#include "tests/support/ShellAudioFixture.h"

namespace testsupport {

// Records every cue it gets (into its own list and, when set, the shared
// order list by its name); onCue runs after recording.
class CueTarget : public Item {
 public:
  struct Seen {
    Item* sender;
    int32_t type;
    int32_t data;
  };
  explicit CueTarget(const std::wstring& name, std::vector<std::wstring>* order = nullptr)
      : Item(name), _order(order) {}
  void Cue(Item* sender, int32_t type, int32_t data) override {
    cues.push_back({sender, type, data});
    if (_order) _order->push_back(GetName());
    if (onCue) onCue();
  }
  std::vector<Seen> cues;
  std::function<void()> onCue;

 private:
  std::vector<std::wstring>* _order;
};

class SoundPlayerTest : public ShellAudioTest {
 protected:
  // Sound lengths in frames at 44.1 kHz.
  static constexpr int kShortFrames = 441;   // 10 ms
  static constexpr int kLongFrames = 44100;  // 1 s

  void SetUp() override {
    ShellAudioTest::SetUp();
    plat::VirtualClock::Install(100000);
    plat::SRand(1);
    _savedRoot = g_pRootItem;
    _savedManager = g_pResourceManager;
    root = std::make_unique<RootItem>();
    g_pRootItem = root.get();
    root->SetInactive(false);
    manager = std::make_unique<ResourceManager>();
    g_pResourceManager = manager.get();
    target = std::make_unique<CueTarget>(L"target");
    root->AddChild(target.get());

    ASSERT_TRUE(WriteLevelWav(dir.File("short.wav"), kShortFrames, 0.25f));
    ASSERT_TRUE(WriteLevelWav(dir.File("long.wav"), kLongFrames, 0.25f));
    ASSERT_TRUE(dir.Write("snd/readme.txt", ""));
    for (int n = 1; n <= 3; ++n)
      ASSERT_TRUE(WriteLevelWav(dir.File("snd/grp" + std::to_string(n) + ".wav"), kShortFrames,
                                0.25f));
    ASSERT_TRUE(dir.Write("sounds.xml",
                          "<r>"
                          "<sound id='short' file='short.wav' preload='yes'/>"
                          "<sound id='short2' file='short.wav' preload='yes'/>"
                          "<sound id='long' file='long.wav' preload='yes'/>"
                          "<sound id='long2' file='long.wav' preload='yes'/>"
                          "<sound id='plainLazy' file='short.wav'/>"
                          "<sound id='grp' file='snd/grp.wav' group='3' preload='yes'/>"
                          "<sound id='lazy' file='snd/grp.wav' group='3'/>"
                          "<sound id='empty' file='snd/grp.wav' group='0'/>"
                          "<sound id='missing' file='nothere.wav' preload='yes'/>"
                          "</r>"));
    manager->LoadResourceList(L"sounds.xml");
    ClearLog();
  }

  void TearDown() override {
    players.clear();
    extraTargets.clear();
    target.reset();
    root.reset();
    g_pRootItem = _savedRoot;
    manager.reset();
    g_pResourceManager = _savedManager;
    plat::VirtualClock::Uninstall();
    ShellAudioTest::TearDown();
  }

  // A traced player (id 1) in the scene with the shell channels given.
  SoundPlayer* MakePlayer(std::initializer_list<int> channels, int32_t mode, int32_t timeout,
                          const std::wstring& name = L"SFX") {
    players.push_back(std::make_unique<SoundPlayer>());
    SoundPlayer* player = players.back().get();
    player->SetName(name);
    player->SetID(1);
    for (int index : channels) EXPECT_TRUE(player->AssignChannel(index));
    player->SetDefaults(mode, 100, timeout);
    root->AddChild(player);
    return player;
  }

  CueTarget* MakeTarget(const std::wstring& name, std::vector<std::wstring>* order) {
    extraTargets.push_back(std::make_unique<CueTarget>(name, order));
    root->AddChild(extraTargets.back().get());
    return extraTargets.back().get();
  }

  // One pass of the main loop, as the game makes it: the sound card plays
  // the milliseconds, the scene cycles, then the end-of-sound cues.
  void Frame(int ms = 16) {
    plat::VirtualClock::AdvanceMs(static_cast<uint32_t>(ms));
    Advance(ms * 441 / 10);
    root->Cycle();
    om::Channel::CheckSoundEndCues();
  }
  void Frames(int count, int ms = 16) {
    for (int i = 0; i < count; ++i) Frame(ms);
  }

  // The request on the player's i-th channel, or null.
  static SoundData* On(SoundPlayer* player, int i) {
    return player->GetChannelList().data[i]->soundData;
  }
  static std::wstring IdOn(SoundPlayer* player, int i) {
    SoundData* request = On(player, i);
    return request ? request->resID : L"";
  }
  static std::wstring FileOn(SoundPlayer* player, int i) {
    SoundData* request = On(player, i);
    return request && request->sound ? request->sound->GetName() : L"";
  }

  int Count(const std::wstring& line) {
    const std::wstring log = Log();
    int n = 0;
    for (size_t at = log.find(line); at != std::wstring::npos; at = log.find(line, at + 1)) ++n;
    return n;
  }

  std::unique_ptr<RootItem> root;
  std::unique_ptr<ResourceManager> manager;
  std::unique_ptr<CueTarget> target;
  std::vector<std::unique_ptr<CueTarget>> extraTargets;
  std::vector<std::unique_ptr<SoundPlayer>> players;

 private:
  RootItem* _savedRoot = nullptr;
  ResourceManager* _savedManager = nullptr;
  ScopedChdir _cd{dir.Path()};
};

}  // namespace testsupport

#pragma once
// The whole game, headless, a frame at a time: CreateApplication's singletons
// and Thornwall through the shell's real start-up and main loop (AppHarness),
// on the virtual clock, with scripted input, a fixed random sequence, a
// temporary working folder holding a copy of the game's content and a
// temporary per-user folder (the save folder), and the presented frames read
// back:
//
//   testsupport::GameHarness game;                  // content, threaded loading
//   ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
//   game.Click(400, 300);                           // next frame: a left click there
//   game.RunFrames(2);
//   EXPECT_TRUE(game.Frame().At(10, 10) != 0);
//
// Settings choose the loading path ("threaded" = "NO!" loads on the main
// thread), drop the splash file, and put a GameRecorder (or any other
// GameCollaborators) in place of the parts of the game not under test. The
// notices of the game (Thornwall::Notify) are recorded, not shown. Only one
// harness (or AppHarness) may exist at a time. Header-only, so that the
// support library stays below the game.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/core/data/GameAudio.h"
#include "game/core/app/GameSingletons.h"
#include "shell/app/AppMain.h"
#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "platform/system/Files.h"
#include "platform/system/Random.h"
#include "platform/system/Time.h"
#include "platform/window/InputScript.h"
#include "scene/core/Actor.h"
#include "scene/core/RootItem.h"
#include "shell/files/EncryptedFile.h"
#include "tests/support/AppHarness.h"
#include "tests/support/GameRecorder.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolderSandbox.h"

namespace testsupport {

class GameHarness {
 public:
  struct Settings {
    AppHarness::Settings app;
    // Copy the content beside the test program into the working folder.
    bool content = true;
    // False: the define "threaded" becomes "NO!" (the loader runs on the main
    // thread inside Startup, between its two notices).
    bool threaded = true;
    // False: no splash\splash.XML in the working folder.
    bool splash = true;
    // The random sequence starts from this seed (plat::SRand).
    unsigned randomSeed = 1;
    // Stands in for the rest of the game when set (not owned).
    GameCollaborators* collaborators = nullptr;
    // False: no xml\tutorials.XML in the working folder, so that no tutorial
    // page pauses a level that a test plays.
    bool tutorials = false;
    // Runs in the working folder once the content is there, before the
    // application is made (e.g. to put a previous run's files in place).
    std::function<void()> prepare;
  };

  // The quick start most tests want: loading on the main thread, no splash,
  // and the stand-in (if any) for the rest of the game.
  static Settings Quick(GameCollaborators* collaborators = nullptr) {
    Settings s;
    s.threaded = false;
    s.splash = false;
    s.collaborators = collaborators;
    return s;
  }

  GameHarness() : GameHarness(Settings()) {}
  explicit GameHarness(Settings settings) : _settings(std::move(settings)) {
    // The shell's per-user folder is fixed per process: keep it out of home.
    UseTempAppData();
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data) _oldDataHome = data;
    ::setenv("XDG_DATA_HOME", _dataHome.Path().c_str(), 1);
    plat::SRand(_settings.randomSeed);
    _app = std::make_unique<AppHarness>(
        [this]() -> om::Application* {
          PrepareFolder();
          om::Application* app = CreateApplication();
          // The application seeds the generator while it is made (the
          // creature names): the sequence starts from the harness's seed.
          plat::SRand(_settings.randomSeed);
          Thornwall* game = GetThornwall();
          if (_settings.collaborators) game->SetCollaborators(_settings.collaborators);
          game->SetNotifier([this](const std::wstring& text) {
            std::lock_guard<std::mutex> guard(_lock);
            _notices.push_back(text);
          });
          return app;
        },
        _settings.app);
  }

  ~GameHarness() {
    // The sound players outlive the application, but not the audio channels
    // that the application harness takes away: their sounds end first.
    if (g_pGameAudio) {
      for (int32_t category : {GameAudio::kEffects, GameAudio::kMusic, GameAudio::kVoice}) g_pGameAudio->StopAudio(category);
    }
    _app.reset();  // the application first, then the singletons it used
    DestroySingletonsForTests();
    om::EncryptedFile::SetEnabled(false);
    plat::SetRandomSource(nullptr, nullptr);
    if (_oldDataHome) {
      ::setenv("XDG_DATA_HOME", _oldDataHome->c_str(), 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
  }

  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  // The application (null once it was deleted by Finish).
  Thornwall* Game() const { return _app->AppAs<Thornwall>(); }
  AppHarness& App() { return *_app; }
  // The state script's current state (-1 before Startup or after the end).
  int32_t State() const { return Game() ? Game()->GetState() : -1; }

  // LoadSettings, Init and Startup; true when Init succeeded.
  bool Start() { return _app->Start() == 0; }
  int RunFrames(int n) { return _app->RunFrames(n); }
  // Passes until the state is current; false when it was not after maxFrames.
  // The loading thread works in real time while the passes run on the
  // virtual clock: a pass while it runs waits a millisecond for it and does
  // not count (for at most kLoaderWait in all).
  static constexpr std::chrono::seconds kLoaderWait{30};
  bool RunUntilState(int32_t state, int maxFrames = 200) {
    if (!Start()) return false;
    const auto deadline = std::chrono::steady_clock::now() + kLoaderWait;
    for (int i = 0; i < maxFrames && State() != state; ++i) {
      if (_app->RunFrames(1) != 1) return false;
      if (LoaderRunning() && State() != state && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --i;
      }
    }
    return State() == state;
  }
  // The loading thread has started and not yet ended.
  bool LoaderRunning() const {
    return Game() && Game()->GetScript() && Game()->GetScript()->GetLoadThread().IsRunning();
  }
  // Shutdown, the exit message and the deletion, as the main function ends.
  int Finish() { return _app->Finish(); }

  // Moves the virtual clock (the tick count and the performance counter) on
  // by ms now, beside the frame time each pass adds.
  void AdvanceClock(uint32_t ms) { plat::VirtualClock::AdvanceMs(ms); }

  // Scripted input, played from the next pass on (see InputScript.h).
  void Click(int32_t x, int32_t y) { plat::script::Click(plat::script::Button::Left, x, y); }
  void MoveMouse(int32_t x, int32_t y) { plat::script::MoveMouse(x, y); }
  // A left click on the middle of the named item (its positions added up the
  // tree, plus half its size); false when no such item is in the scene.
  bool ClickItem(const std::wstring& name) {
    Item* item = Find(name);
    if (!item) return false;
    om::Point at(item->GetWidth() / 2, item->GetHeight() / 2);
    for (Item* i = item; i && i != g_pRootItem; i = i->GetParent()) at = at + i->GetPosition();
    Click(at.x, at.y);
    return true;
  }
  // Hands out the values in turn as the random numbers (the last one again
  // once they are used up); an empty list goes back to the seeded sequence.
  void SetRandomValues(std::vector<int> values) {
    _randomValues = std::move(values);
    _randomNext = 0;
    if (_randomValues.empty()) {
      plat::SetRandomSource(nullptr, nullptr);
    } else {
      plat::SetRandomSource(&GameHarness::NextRandom, this);
    }
  }

  // Kills every pest on the field that is not dying yet, as a deadly hit
  // would (Enemy::SetState(2): reward, field guide, die picture; the pest
  // leaves when its die picture ends). Called each frame, it wins every wave
  // without defenses. Answers how many were killed.
  int KillActiveEnemies() {
    Thornwall* game = Game();
    if (!game) return 0;
    StableList<Enemy>& enemies = game->GetEnemies();
    int killed = 0;
    for (int32_t i = 0; i < enemies.Count(); ++i) {
      Enemy& e = enemies[i];
      if (!enemies.IsLive(i) || !e.active || e.dead || e.state == Enemy::kDying) continue;
      e.SetState(Enemy::kDying);
      ++killed;
    }
    return killed;
  }

  // The first item of that name in the scene (depth first), or null.
  Item* Find(const std::wstring& name) const { return g_pRootItem ? g_pRootItem->FindDescendant(name) : nullptr; }
  AppFrame Frame() const { return _app->Frame(); }
  const TempDir& Folder() const { return _app->Folder(); }
  // The per-user data folder ($XDG_DATA_HOME of the run).
  const std::string& DataHome() const { return _dataHome.Path(); }
  std::vector<std::wstring> Notices() {
    std::lock_guard<std::mutex> guard(_lock);
    return _notices;
  }
  bool Logged(const std::wstring& text) { return _app->Logged(text); }
  std::wstring Log() { return _app->Log(); }

  // The folder of the content copied into each run (beside the test program).
  static std::string ContentSource() { return plat::GetModuleDirectory(); }

 private:
  static int NextRandom(void* context) {
    GameHarness* self = static_cast<GameHarness*>(context);
    const size_t at = std::min(self->_randomNext, self->_randomValues.size() - 1);
    if (self->_randomNext < self->_randomValues.size()) ++self->_randomNext;
    return self->_randomValues[at];
  }

  // Runs inside the AppHarness's making of the application: the working
  // folder is the run's own already.
  void PrepareFolder() {
    namespace fs = std::filesystem;
    const fs::path target = fs::current_path();
    if (_settings.content) {
      const fs::path source(ContentSource());
      for (const char* sub : {"cfg", "xml", "images", "icons", "fonts", "sounds", "splash", "levels", "movies"}) {
        std::error_code error;
        if (!fs::is_directory(source / sub, error)) continue;
        fs::create_directories(target / sub, error);
        for (auto it = fs::recursive_directory_iterator(source / sub, error); !error && it != fs::end(it);
             it.increment(error)) {
          const fs::path from = it->path();
          const fs::path to = target / fs::relative(from, source, error);
          if (it->is_directory(error)) {
            fs::create_directories(to, error);
            continue;
          }
          // Scrambled copies a run of the program left beside the content
          // would win over the plain files: the run makes its own.
          const std::string name = from.filename().string();
          if (name.size() > 1 && name.back() == 'e' &&
              fs::exists(from.parent_path() / name.substr(0, name.size() - 1), error)) {
            continue;
          }
          fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
        }
        if (error) ADD_FAILURE() << "copying the content folder " << sub << ": " << error.message();
      }
      if (!fs::exists(target / "cfg" / "strings.xml")) ADD_FAILURE() << "no content beside the test program";
    }
    if (!_settings.tutorials) {
      std::error_code error;
      fs::remove(target / "xml" / "tutorials.XML", error);
    }
    if (!_settings.splash) {
      std::error_code error;
      fs::remove_all(target / "splash", error);
    }
    if (!_settings.threaded) {
      std::vector<uint8_t> bytes;
      plat::ReadWholeFile((target / "cfg" / "strings.xml").string(), bytes);
      std::string strings(bytes.begin(), bytes.end());
      const std::string from = "id=\"threaded\" value=\"YES\"";
      const size_t at = strings.find(from);
      if (at == std::string::npos) {
        ADD_FAILURE() << "cfg/strings.xml has no threaded define to change";
      } else {
        strings.replace(at, from.size(), "id=\"threaded\" value=\"NO!\"");
        plat::WriteFileAtomic((target / "cfg" / "strings.xml").string(), strings.data(), strings.size());
      }
    }
    if (_settings.prepare) _settings.prepare();
  }

  Settings _settings;
  TempDir _dataHome;
  std::optional<std::string> _oldDataHome;
  std::unique_ptr<AppHarness> _app;
  std::mutex _lock;
  std::vector<std::wstring> _notices;
  std::vector<int> _randomValues;
  size_t _randomNext = 0;
};

// A text trace of a level in play, for golden comparisons: every `every`-th
// call of Record, one line of the level's state (pests on the field, next
// pest, wave, flower-bed total, money) and one line per active pest
// (position, facing row of its picture, health).
class GameTrace {
 public:
  explicit GameTrace(int every = 30) : _every(every > 0 ? every : 1) {}

  // Call once per frame.
  void Record(Thornwall& game) {
    const int frame = _frame++;
    if (frame % _every != 0) return;
    const Level& level = game.GetLevel();
    char line[200];
    std::snprintf(line, sizeof line, "frame %d alive %d next %d wave %d bed %d money %d\n", frame,
                  game.GetEnemiesAlive(), level.nextEnemy, level.currentWave, level.flowerHealth, game.GetMoney());
    _text += line;
    StableList<Enemy>& enemies = game.GetEnemies();
    for (int32_t i = 0; i < enemies.Count(); ++i) {
      const Enemy& e = enemies[i];
      if (!enemies.IsLive(i) || !e.active) continue;
      std::snprintf(line, sizeof line, "  pest %d at %.2f,%.2f loop %d hp %.2f\n", i, e.x, e.y,
                    e.body ? e.body->GetLoop() : -1, e.hp);
      _text += line;
    }
  }
  const std::string& Text() const { return _text; }

  // Success when the trace equals the golden file (a path below the
  // repository's tests/data). With THORNWALL_UPDATE_TRACES=1 in the
  // environment the file is written from the trace instead (review the diff).
  ::testing::AssertionResult MatchesGolden(const std::string& relativePath) const {
    const std::string path = TestDataFolder() + "/" + relativePath;
    const char* update = std::getenv("THORNWALL_UPDATE_TRACES");
    if (update && *update && std::string(update) != "0") {
      if (!plat::WriteFileAtomic(path, _text.data(), _text.size()))
        return ::testing::AssertionFailure() << "cannot write " << path;
      return ::testing::AssertionSuccess();
    }
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(path, bytes))
      return ::testing::AssertionFailure() << "no golden trace " << path << " (THORNWALL_UPDATE_TRACES=1 writes it)";
    const std::string golden(bytes.begin(), bytes.end());
    if (golden == _text) return ::testing::AssertionSuccess();
    size_t at = 0;
    int lineNo = 1;
    while (at < golden.size() && at < _text.size() && golden[at] == _text[at]) {
      if (golden[at] == '\n') ++lineNo;
      ++at;
    }
    const auto lineOf = [at](const std::string& t) {
      const size_t begin = t.rfind('\n', at == 0 ? 0 : at - 1);
      const size_t from = begin == std::string::npos ? 0 : begin + 1;
      return t.substr(from, t.find('\n', from) - from);
    };
    return ::testing::AssertionFailure() << path << " differs at line " << lineNo << ":\n  golden: " << lineOf(golden)
                                         << "\n  run:    " << lineOf(_text);
  }

 private:
  int _every;
  int _frame = 0;
  std::string _text;
};

}  // namespace testsupport

/*
 * Reads the movie list, plays one movie at a time on items hung in the scene root, and then sends
 * the game on to the state its origin calls for. LoadScript fills the list and builds the items,
 * and JoinScene parents them. FindMovieForLevel or SetCurrentIndex selects a movie, PlayCurrent
 * stores the origin and PlayMovie opens the file. From then on Update must run once per frame: it
 * steps through the subtitles and calls EndMovie at the last frame. A movie that fails to open and
 * one that ends both leave through ReturnByOrigin.
 */
#include "game/screens/MoviePlayer.h"

#include "game/core/app/GameSingletons.h"
#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/DataName.h"
#include "game/core/data/GameAudio.h"
#include "game/core/data/TextTable.h"
#include "scene/core/RootItem.h"
#include "scene/resources/XmlData.h"
#include "shell/util/DebugStream.h"

namespace {

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;

std::wstring Text(const std::wstring& key) { return g_pTextTable ? g_pTextTable->GetText(key) : std::wstring(); }

// "level01" becomes "levels\level01.lvl". An empty value stays empty, which FindMovieForLevel
// takes as no level.
std::wstring LevelPathOf(const std::wstring& value) {
  return value.empty() ? std::wstring() : L"levels\\" + value + L".lvl";
}

void Show(Item& item, bool shown) {
  item.SetVisible(shown);
  item.SetEnabled(shown);
}

}  // namespace

MoviePlayer::MoviePlayer() { _flashPlayer.SetName(L"FlashPlayer"); }

MoviePlayer::~MoviePlayer() {
  _flashPlayer.Close();
  // The items are members, so no parent may keep a pointer to them. _movie may be an actor lent
  // through UseMovieActor, which is detached but not deleted. If it is the player's own, it
  // appears twice and the second pass finds no parent.
  for (Item* item : {static_cast<Item*>(&_pressQ), static_cast<Item*>(&_pressKey), static_cast<Item*>(&_subtitle),
                     static_cast<Item*>(_movie), static_cast<Item*>(&_flashPlayer), static_cast<Item*>(&_backdrop)}) {
    if (Item* parent = item->GetParent()) parent->DetachChild(item);
  }
}

void MoviePlayer::LoadScript() {
  if (_read) return;
  XmlData xml;
  if (xml.Load(kFile, L"")) {
    ReadFrom(xml);
  } else {
    om::DebugStream() << L"MoviePlayer::LoadScript() - no " << kFile << L": no movies";
  }
  BuildItems();
  // Set even when the file could not be loaded, so a missing script is not tried again.
  _read = true;
}

void MoviePlayer::ReadFrom(XmlData& source) {
  _movies.Clear();
  XmlMutableData xml(source);
  if (!xml.GoToFirstChild()) return;
  do {
    if (_movies.Count() >= kMaxMovies) {
      om::DebugStream() << L"MoviePlayer::LoadScript() - more than " << kMaxMovies << L" movies: the rest are not read";
      break;
    }
    MovieRecord record;
    xml.GetString(L"name", record.name, L"");
    std::wstring level;
    xml.GetString(L"startLvl", level, L"");
    record.startLevel = LevelPathOf(level);
    // The string serves both attributes; emptying it keeps the start level from carrying over into
    // the end level.
    level.clear();
    xml.GetString(L"endLvl", level, L"");
    record.endLevel = LevelPathOf(level);
    xml.GetInt(L"numLvl", record.numLvl, 0);
    if (xml.GoToFirstChild()) {
      do {
        if (record.subtitles.Count() >= kMaxSubtitles) {
          om::DebugStream() << L"MoviePlayer::LoadScript() - " << MessageText(record.name) << L": more than "
                            << kMaxSubtitles << L" subtitles: the rest are not read";
          break;
        }
        MovieSubtitle subtitle;
        xml.GetInt(L"start", subtitle.start, 0);
        xml.GetInt(L"end", subtitle.end, 0);
        xml.GetString(L"name", subtitle.key, L"");
        record.subtitles.Add(std::move(subtitle));
      } while (xml.GoToNextSibling());
      // Each successful step down needs this step up, also after the subtitle limit broke the
      // loop; otherwise the outer loop would go on among the subtitles and read them as movies.
      xml.GoToParent();
    }
    _movies.Add(std::move(record));
  } while (xml.GoToNextSibling());
}

void MoviePlayer::BuildItems() {
  // Both LoadScript and JoinScene call this, so whichever comes first builds the items.
  if (_built) return;
  _built = true;
  _backdrop.SetName(L"ToolTipBack");
  _backdrop.SetSize(om::Point(kScreenWidth, kScreenHeight));
  _backdrop.SetDimension(om::Point(kScreenWidth, kScreenHeight));
  _backdrop.SetColor(om::Color(0, 0, 0, 255));
  _backdrop.SetPriority(kBackdropPriority);
  _movie->SetPriority(kMoviePriority);
  CenterMovie();
  _subtitle.SetName(L"Subtitle");
  // 50 from the left and 700 wide leaves 50 on the right of the 800 wide screen, so centred text
  // sits in the middle.
  _subtitle.SetPosition(om::Point(50, 540));
  _subtitle.SetSize(om::Point(700, 200));
  _subtitle.SetFontId(L"fntSubtitle");
  _subtitle.SetAlign(Label::kAlignCentre);
  _subtitle.SetColor(om::Color(255, 255, 0, 255));
  _subtitle.SetPriority(kTextPriority);
  _subtitle.SetText(L"");
  struct Hint {
    Label& label;
    const wchar_t* name;
    int32_t y;
    const wchar_t* key;
  };
  for (const Hint& hint : {Hint{_pressKey, L"PressKeyToContinue", 10, L"mov_cont"},
                           Hint{_pressQ, L"PressQToChangeSize", 30, L"mov_change"}}) {
    hint.label.SetName(hint.name);
    hint.label.SetPosition(om::Point(0, hint.y));
    hint.label.SetSize(om::Point(kScreenWidth, 20));
    hint.label.SetFontId(L"fntToolTip");
    hint.label.SetText(Text(hint.key));
    hint.label.SetColor(om::Color(255, 255, 0, 255));
    hint.label.SetAlign(Label::kAlignCentre, 0);
    hint.label.SetPriority(kTextPriority);
  }
  ShowScreen(false);
}

void MoviePlayer::JoinScene() {
  if (!g_pRootItem) return;
  BuildItems();
  for (Item* item : {static_cast<Item*>(&_backdrop), static_cast<Item*>(_movie), static_cast<Item*>(&_subtitle),
                     static_cast<Item*>(&_pressKey), static_cast<Item*>(&_pressQ)}) {
    // The parent test lets a repeated call add only what is not yet under the root.
    if (item->GetParent() != g_pRootItem) g_pRootItem->AddChild(item);
  }
}

// The player keeps only a pointer to a lent actor, so the actor must outlive its use here. The new
// actor starts hidden and gets its size when PlayMovie centres it. If the old one had no parent,
// JoinScene adds the new one later.
void MoviePlayer::UseMovieActor(MovieActor* actor) {
  MovieActor* next = actor ? actor : &_flashPlayer;
  if (next == _movie) return;
  Item* parent = _movie->GetParent();
  if (parent) parent->DetachChild(_movie);
  _movie = next;
  _movie->SetName(L"FlashPlayer");
  _movie->SetPriority(kMoviePriority);
  Show(*_movie, false);
  if (parent) parent->AddChild(_movie);
}

void MoviePlayer::ShowScreen(bool shown) {
  for (Item* item : {static_cast<Item*>(_movie), static_cast<Item*>(&_backdrop), static_cast<Item*>(&_pressKey),
                     static_cast<Item*>(&_pressQ)}) {
    Show(*item, shown);
  }
  // The subtitle is hidden with the rest but never shown with it: it appears only when
  // ShowSubtitle has a line due.
  if (!shown) Show(_subtitle, false);
}

bool MoviePlayer::FindMovieForLevel(const std::wstring& path, bool atStart) {
  for (int32_t i = 0; i < _movies.Count(); ++i) {
    const std::wstring& level = atStart ? _movies[i].startLevel : _movies[i].endLevel;
    // Entries without a level are skipped, so an empty path matches nothing.
    if (!level.empty() && level == path) {
      _current = i;
      return true;
    }
  }
  return false;
}

void MoviePlayer::PlayCurrent(int32_t origin) {
  if (_current < 0 || _current >= _movies.Count()) return;
  _origin = origin;
  PlayMovie(_movies[_current]);
}

// Uses the origin as last stored, and Update takes its subtitles from the current index. A direct
// caller must therefore have both set to suit the record.
void MoviePlayer::PlayMovie(MovieRecord& record) {
  CenterMovie();
  const bool safe = IsSafeDataName(record.name);
  // A name that fails the check never reaches Load, because the condition stops at its first half.
  if (!safe || !_movie->Load(L"movies\\" + record.name + L".swf", 0)) {
    om::DebugStream() << L"MoviePlayer::PlayMovie() - the movie \"" << MessageText(record.name) << L"\" "
                      << (safe ? L"cannot be opened" : L"is not a name inside the game's folder")
                      << L"; it counts as played";
    _movie->Close();
    ReturnByOrigin();
    return;
  }
  if (g_pGameAudio) g_pGameAudio->StopAudio(GameAudio::kMusic);
  ShowScreen(true);
  _movie->Play();
  // The position is kept in the record, so a replay has to start again from the first line.
  record.currentSubtitle = 0;
  Thornwall* game = g_pThornwall;
  TWScript* script = game ? game->GetScript() : nullptr;
  // The menu would otherwise stay in the scene during the movie. It is detached only if it hangs
  // directly under the root, and its background only if the menu still holds it.
  if (script && (_origin == kGallery || _origin == kBeforeLevel)) {
    Menu& menu = script->GetMenu();
    if (g_pRootItem && menu.GetParent() == g_pRootItem) g_pRootItem->DetachChild(&menu);
    if (menu.GetBackground().GetParent() == &menu) menu.DetachChild(&menu.GetBackground());
  }
  if (game) game->SetNextState(TWScript::kMovie);
}

void MoviePlayer::Update() {
  if (!_movie->IsPlaying()) return;
  const int32_t frame = _movie->GetCurrentFrame();
  const int32_t total = _movie->GetTotalFrames();
  // With 100 frames the movie ends at frame 99. A total of 0 ends it on the first update.
  if (frame >= total - 1) {
    EndMovie();
    return;
  }
  if (_current < 0 || _current >= _movies.Count()) return;
  MovieRecord& record = _movies[_current];
  // A reference, so the steps below are written to the record and last until the next frame.
  int32_t& c = record.currentSubtitle;
  const int32_t count = record.subtitles.Count();
  if (c < 0 || c >= count) return;
  if (record.subtitles[c].start <= frame) ShowSubtitle(record.subtitles[c]);
  // The end frame itself no longer shows the line: one running from 12 to 60 is hidden at 60.
  // After the last line the index equals the count, and later updates return above.
  if (record.subtitles[c].end <= frame) {
    ++c;
    Show(_subtitle, false);
  }
  if (c + 1 < count && record.subtitles[c + 1].start == frame) {
    ShowSubtitle(record.subtitles[c + 1]);
    ++c;
  }
}

void MoviePlayer::ShowSubtitle(const MovieSubtitle& subtitle) {
  if (!g_pThornwall || !g_pThornwall->GetSubtitles()) return;
  Show(_subtitle, true);
  const std::wstring text = Text(subtitle.key);
  // Update calls this on every frame of a line, so the text is set only when it differs.
  if (_subtitle.GetText() != text) _subtitle.SetText(text);
}

void MoviePlayer::EndMovie() {
  _movie->Close();
  ShowScreen(false);
  ReturnByOrigin();
}

void MoviePlayer::ReturnByOrigin() {
  Thornwall* game = g_pThornwall;
  TWScript* script = game ? game->GetScript() : nullptr;
  if (!game) return;
  switch (_origin) {
    case kGallery:
      // The movie pages do not start the theme, and PlayMovie stopped the music, so this case
      // plays it itself. After a level, ShowMainMenu does that.
      if (script) script->GetMenu().ShowMoviesMenu();
      game->SetNextState(TWScript::kMainMenu);
      if (g_pGameAudio) g_pGameAudio->PlayAudio(L"sf_mainTheme");
      break;
    case kBeforeLevel:
      game->SetNextState(TWScript::kLevelStart);
      break;
    case kAfterLevel:
      if (script) script->GetMenu().ShowMainMenu();
      game->SetNextState(TWScript::kMainMenu);
      break;
    default:
      break;
  }
}

void MoviePlayer::SetMovieSize(int32_t width, int32_t height) {
  _movie->SetSize(om::Point(width, height));
  // Half of the unused space goes on each side: 640 by 480 is placed at 80, 60.
  _movie->SetPosition(om::Point((kScreenWidth - width) / 2, (kScreenHeight - height) / 2));
}

void MoviePlayer::CenterMovie() {
  MiscSettings defaults;
  const MiscSettings& misc = g_pThornwall ? g_pThornwall->GetMiscSettings() : defaults;
  // Without a game object the default settings apply, at the high-detail size.
  if (!g_pThornwall || g_pThornwall->GetHighDetail()) {
    SetMovieSize(misc.flashMovieWidthHigh, misc.flashMovieHeightHigh);
  } else {
    SetMovieSize(misc.flashMovieWidthLow, misc.flashMovieHeightLow);
  }
}

void MoviePlayer::ToggleSize() {
  MiscSettings defaults;
  const MiscSettings& misc = g_pThornwall ? g_pThornwall->GetMiscSettings() : defaults;
  // Only the width is compared: the large width switches to the small size, and any other width to
  // the large one.
  if (_movie->GetSize().x == misc.flashMovieWidthHigh) {
    SetMovieSize(misc.flashMovieWidthLow, misc.flashMovieHeightLow);
  } else {
    SetMovieSize(misc.flashMovieWidthHigh, misc.flashMovieHeightHigh);
  }
}

int32_t MoviePlayer::CountUnlockedMovies() const {
  if (!g_pThornwall) return 0;
  int32_t unlocked = 0;
  for (const MovieRecord& record : _movies) {
    for (int32_t p = 0; p < Thornwall::kProfiles; ++p) {
      if (record.numLvl <= g_pThornwall->GetProfile(p).highestLevel) {
        ++unlocked;
        // One profile that has come far enough is enough, so a movie is counted once however many
        // profiles unlock it. Reaching numLvl exactly counts: 3 is unlocked by a highest level of
        // 3.
        break;
      }
    }
  }
  return unlocked;
}

#pragma once
// The movie screen: story movies before and after campaign levels and the
// gallery's movies, full screen on a black backdrop with a subtitle line and
// two hint lines. The list of movies comes from xml\movieScript.XML:
//
//   <movies>
//     <intro name="Garden Wakes" startLvl="level01" numLvl="0">
//       <line start="12" end="60" name="sub_intro_1"/>   (frames, text key)
//     </intro>
//     ...
//   </movies>
//
// Every child of the root is a movie (the file "movies\" + name + ".swf"),
// whatever its tag; every child of a movie a subtitle. "startLvl" and
// "endLvl" name the level ("levels\" + value + ".lvl") the movie plays
// before or after; "numLvl" the highest level reached that unlocks it in the
// gallery.
//
// A movie runs from PlayMovie (state 104) to EndMovie, which returns by the
// origin: 0 the gallery, 1 the level start (state 103), 2 the main menu
// after a won level. A movie that cannot be opened (a file that is missing,
// unreadable, or named outside the game's folder) returns the same way at
// once, showing nothing and leaving the music on.
//
// LoadScript runs on the loading thread and builds the screen's items;
// JoinScene adds them to the scene root on the main thread. Everything else
// runs on the main thread.
#include <cstdint>
#include <string>

#include "game/core/data/GrowArray.h"
#include "scene/movie/MovieActor.h"
#include "scene/widgets/ColorRect.h"
#include "scene/widgets/Label.h"
#include "scene/widgets/TextBlock.h"

class XmlData;

struct MovieSubtitle {
  int32_t start = 0;  // first frame shown
  int32_t end = 0;    // the frame it goes
  std::wstring key;   // text key
};

struct MovieRecord {
  std::wstring name;
  GrowArray<MovieSubtitle> subtitles;
  int32_t currentSubtitle = 0;
  std::wstring startLevel;  // "levels\<startLvl>.lvl", or empty
  std::wstring endLevel;
  int32_t numLvl = 0;
};

class MoviePlayer {
 public:
  static constexpr const wchar_t* kFile = L"xml\\movieScript.XML";
  static constexpr int32_t kMaxMovies = 64;
  static constexpr int32_t kMaxSubtitles = 512;
  enum Origin : int32_t { kGallery = 0, kBeforeLevel = 1, kAfterLevel = 2 };
  static constexpr int32_t kBackdropPriority = 2147418122;
  static constexpr int32_t kMoviePriority = 2147418123;
  static constexpr int32_t kTextPriority = 2147418124;

  MoviePlayer();
  // Closes the movie and takes the screen's items out of the scene.
  ~MoviePlayer();
  MoviePlayer(const MoviePlayer&) = delete;
  MoviePlayer& operator=(const MoviePlayer&) = delete;

  // Reads the script (the first call only) and builds the screen's items.
  void LoadScript();
  // The movies of a document (LoadScript's reading), replacing the list.
  // At most kMaxMovies movies of kMaxSubtitles subtitles each are kept.
  void ReadFrom(XmlData& source);
  // Adds the screen's items, hidden, to the scene root (main thread; once).
  void JoinScene();

  // The first movie whose start (atStart) or end level file is path, exactly,
  // becomes the current movie: true. No match: false, the index stays.
  bool FindMovieForLevel(const std::wstring& path, bool atStart);
  // Plays the current movie for the origin; nothing with no such movie.
  void PlayCurrent(int32_t origin);
  void PlayMovie(MovieRecord& record);
  // One frame of state 104: the end of the movie, the subtitles.
  void Update();
  void ShowSubtitle(const MovieSubtitle& subtitle);
  // Closes the movie, hides the screen and returns by the origin.
  void EndMovie();
  // Between the large and the small size, centred.
  void ToggleSize();
  // The size of the high-detail option, centred on the 800 x 600 screen.
  void CenterMovie();
  // The movies whose numLvl some profile's highest level reached attains.
  int32_t CountUnlockedMovies() const;

  int32_t GetCurrentIndex() const { return _current; }
  void SetCurrentIndex(int32_t index) { _current = index; }
  int32_t GetOrigin() const { return _origin; }
  const GrowArray<MovieRecord>& GetMovies() const { return _movies; }
  bool IsScriptRead() const { return _read; }

  // The items: "FlashPlayer", "ToolTipBack", "Subtitle",
  // "PressKeyToContinue", "PressQToChangeSize".
  MovieActor& GetMovieActor() { return *_movie; }
  ColorRect& GetBackdrop() { return _backdrop; }
  TextBlock& GetSubtitle() { return _subtitle; }
  Label& GetPressKey() { return _pressKey; }
  Label& GetPressQ() { return _pressQ; }
  // Another movie actor plays in place of the player's own (a scripted
  // stand-in); null puts the own one back. It takes the own one's place in
  // the scene.
  void UseMovieActor(MovieActor* actor);

 private:
  void BuildItems();
  void ShowScreen(bool shown);
  // Where the origin leads once the movie is over (or never started).
  void ReturnByOrigin();
  void SetMovieSize(int32_t width, int32_t height);

  MovieActor _flashPlayer;
  MovieActor* _movie = &_flashPlayer;
  GrowArray<MovieRecord> _movies;
  int32_t _current = 0;
  int32_t _origin = kGallery;
  ColorRect _backdrop;
  TextBlock _subtitle;
  Label _pressKey;
  Label _pressQ;
  bool _read = false;
  bool _built = false;
};

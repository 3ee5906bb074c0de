#pragma once
// An actor that shows a Flash movie. The movie library ("ombrelflash.dll",
// loaded once per process) plays the movie and hands every frame to a callback,
// which copies it into a texture surface the actor owns and draws like any
// actor's picture. Scripts and code play, stop, rewind, step and jump; when the
// library reports that a playing movie no longer plays, the actor stops and
// cues the item named by its cue name.
//
// Threads: the frame callback may run on a thread of the library while the
// main thread draws, rebuilds the surface or closes the movie. Taking the
// callback's reference to the surface and replacing the surface are guarded by
// one lock, and Close waits for a callback in progress. Everything else is
// main-thread only.
//
// The movie path is relative to the working folder, with either separator;
// each component is matched without regard to case, and no length limit
// applies. A movie that cannot be opened (no library, a missing or unreadable
// file) counts as one that has played to its end: Play cues at once, and the
// frame numbers answer -1, so that nothing waiting for the movie hangs.
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/flash/FlashCommunicator.h"
#include "scene/core/Actor.h"

class MovieActor : public Actor {
 public:
  MovieActor();
  // Closes the movie: stops it, and cues when it was playing and the actor is
  // still in the scene below the root (a detached actor closes without cueing).
  ~MovieActor() override;

  // 49, then Actor's (11, 1, 0).
  bool IsA(int32_t classId) const override;
  // "movie" (Load with the text; answers what Load answers), "dimension" (the
  // movie size), "backcolor" (the stored colour only); others go to Actor.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  // "FlashPlay" ("cue": an item reference that becomes the cue name when it
  // names an item), "FlashStop", "FlashRewind", "FlashGoBackward",
  // "FlashGoForward", "FlashGotoFrame" ("framenum", default 0), each answering
  // true; others go to Actor.
  bool HandleCommand(const std::wstring& name, XmlData* element) override;
  // The Item cycle; then a playing, active movie that the library no longer
  // plays is stopped (and cues) when stop on end is set.
  void Cycle() override;
  // Rebuilds the surface when dirty, asks the library for the frame, then
  // draws as an Actor.
  void Draw(const RenderState& parentState) override;

  // The movie and surface size.
  virtual om::Point GetSize() const;
  virtual void SetStopOnEnd(bool stop);
  // Resizes the library's frames (when a movie is open) and marks the surface
  // for rebuilding.
  void SetSize(const om::Point& size) override;
  // The stored back colour only; the library is not told.
  virtual void SetBackColorValue(const om::Color& color);
  virtual void SetSurfaceFormat(int32_t format);
  virtual bool IsActive() const;
  virtual void SetActive(bool active);
  virtual bool QueryUnused(int32_t a, int32_t b, int32_t c);
  // False without a movie (after cueing, as at the movie's end). Else plays,
  // activates, rebuilds a dirty surface and asks for the frame.
  virtual bool Play();
  // With a movie: stops it, and cues when it was playing.
  virtual void Stop();
  // With a movie: Stop, then the library's player is destroyed.
  virtual void Close();
  virtual bool Rewind();
  virtual void SetMode(bool mode);
  virtual bool GetMode();
  // Tells the library; the stored colour is not changed.
  virtual void SetBackColor(const om::Color& color);
  // The library's colour with alpha 255; (0, 0, 0, 255) without a movie.
  virtual om::Color GetBackColor();
  virtual int32_t GetCurrentFrame();  // -1 without a movie
  virtual int32_t GetTotalFrames();   // -1 without a movie
  virtual void GoForward();
  virtual void GoBackward();
  virtual void GotoFrame(int32_t frame);
  virtual bool IsPlaying();
  virtual bool ReturnFalse2(int32_t a, int32_t b);
  // Close, then Open.
  virtual bool Load(const std::wstring& path, int32_t unused);
  virtual void Refresh();
  // Replaces the surface with a new texture surface of the size and format;
  // when none can be made the surface stays empty and dirty stays set.
  virtual void RebuildSurface();
  virtual bool Open(const std::wstring& path, int32_t unused);

  bool IsDirty() const { return _dirty; }
  bool GetStopOnEnd() const { return _stopOnEnd; }
  const om::Color& GetBackColorValue() const { return _backColor; }
  int32_t GetSurfaceFormat() const { return _surfaceFormat; }

  // The process-wide factory of the movie library, loaded on the first call
  // (null when the library or its export is missing).
  static FlashCommunicatorFactory* LoadFlashLibrary();
  // Forgets the library, so that the next call loads it again (tests).
  static void ResetFlashLibrary();

 private:
  static void FrameCallback(const void* bits, int width, int height, int bytesPerPixel, int pitch, void* user);
  void CopyFrame(const void* bits, int width, int height, int bytesPerPixel, int pitch);
  void StopMovie(bool cue);
  void CloseMovie(bool cue);
  void CueTarget();

  bool _stopOnEnd = true;
  bool _dirty = true;
  om::Point _size{150, 150};
  bool _active = true;
  bool _playing = false;
  FlashCommunicator* _communicator = nullptr;
  om::Color _backColor{0, 0, 0, 255};
  int32_t _surfaceFormat = 0;
  // Guards _surface and _surfaceFormat between the frame callback and the
  // main thread.
  std::mutex _surfaceMutex;
  // Held by the frame callback while it runs; Close takes it to wait for one.
  std::mutex _callbackMutex;
};

#pragma once
// The stand-in's player of one movie: the timeline of a SwfMovie on the host's
// clock, drawn by SwfRenderer and handed to the frame callback from Refresh,
// on the caller's thread.
//
// Timeline: Play runs from the current frame (from the start again once the
// movie has played to its end); the frame shown is the one the elapsed time
// reaches at the frame rate, counted from the last Play or jump. The last frame
// is never skipped: a Refresh that would pass it lands on it, still playing,
// and only a later Refresh, one frame time on, ends the movie (IsPlaying turns
// false) or, in loop mode, starts it again. Rewind, the steps and GotoFrame
// keep the playing state.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/flash/FlashCommunicator.h"
#include "platform/flashlib/SwfMovie.h"
#include "platform/flashlib/SwfRenderer.h"

namespace flashlib {

// The clock and diagnostics the player uses (the host's, see FlashHost).
struct PlayerServices {
  std::function<uint32_t()> ticks;
  std::function<void(const std::string&)> log;
};

// Frames of more pixels than this on a side are refused (no frames delivered).
constexpr int kMaxFrameSide = 4096;

class SwfPlayer final : public FlashCommunicator {
 public:
  explicit SwfPlayer(PlayerServices services);
  ~SwfPlayer();

  void Destroy() override;
  bool Open(int reserved1, int width, int height, const wchar_t* path, int reserved2, FlashFrameCallback callback,
            void* user) override;
  void Play() override;
  void Stop() override;
  void Refresh() override;
  void Rewind() override;
  void GoForward() override;
  void GoBackward() override;
  void GotoFrame(int frame) override;
  void GetBackColor(int* r, int* g, int* b) override;
  int GetCurrentFrame() override;
  bool GetMode() override;
  int GetTotalFrames() override;
  bool IsPlaying() override;
  void SetMode(bool loop) override;
  void SetBackColor(int r, int g, int b) override;
  void Activate(int on) override;
  void SetSize(int width, int height) override;

  // The same as Open, from bytes in memory (tests and tools).
  bool OpenBytes(const uint8_t* data, size_t size, int width, int height, FlashFrameCallback callback, void* user);

 private:
  void Log(const std::string& text) const;
  uint32_t Now() const;
  void JumpTo(int frame);
  void Advance();
  void Resize(int width, int height);

  PlayerServices _services;
  std::unique_ptr<SwfMovie> _movie;
  SwfRenderer _renderer;
  FlashFrameCallback _callback = nullptr;
  void* _user = nullptr;
  int _width = 0, _height = 0, _stride = 0;
  std::vector<uint8_t> _pixels;
  SwfColor _back;
  int _current = 0;
  bool _playing = false;
  bool _ended = false;
  bool _loop = false;
  int _anchorFrame = 0;
  uint32_t _anchorTicks = 0;
  // The display list and the frame it stands for (-1: empty, before frame 0).
  SwfDisplayList _list;
  int _listFrame = -1;
  bool _drawn = false;  // _pixels show _current with the current settings
  bool _cutNoted = false;  // a frame too big to draw whole was logged
};

}  // namespace flashlib

/*
 * Turns elapsed clock time into a frame number, brings a display list up to that frame and hands
 * the rendered pixels to the callback. Opening a movie resets the timeline, and the control calls
 * only change timeline state; the drawing happens in Refresh. Two marks save work there:
 * _listFrame tells how far the display list has been built, and _drawn tells whether the pixel
 * buffer can be delivered again as it is.
 */
#include "platform/flashlib/SwfPlayer.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace flashlib {

namespace {

// The wide path as the file system's bytes: the program widens file names
// byte by byte, so each character below 256 is one byte; no file name of ours
// holds a character above that, and such a character becomes "?".
std::string FileName(const wchar_t* text) {
  std::string out;
  for (; text && *text; ++text) {
    const uint32_t c = static_cast<uint32_t>(*text);
    out += c < 0x100 ? static_cast<char>(c) : '?';
  }
  return out;
}

// At most limit bytes of the file; false when it cannot be read.
bool ReadFile(const std::string& path, size_t limit, std::vector<uint8_t>& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  uint8_t chunk[65536];
  bool ok = true;
  while (out.size() < limit) {
    const size_t n = std::fread(chunk, 1, std::min(sizeof chunk, limit - out.size()), f);
    // A file longer than limit gives its first limit bytes and still counts as read. A short chunk
    // means end of file or an error, which ferror tells apart.
    out.insert(out.end(), chunk, chunk + n);
    if (n < sizeof chunk) {
      ok = !std::ferror(f);
      break;
    }
  }
  std::fclose(f);
  return ok;
}

}  // namespace

SwfPlayer::SwfPlayer(PlayerServices services) : _services(std::move(services)) {}

SwfPlayer::~SwfPlayer() = default;

// The player must come from new, and the caller must not touch it afterwards.
void SwfPlayer::Destroy() { delete this; }

void SwfPlayer::Log(const std::string& text) const {
  if (_services.log) _services.log("ombrelflash: " + text);
}

uint32_t SwfPlayer::Now() const {
  if (_services.ticks) return _services.ticks();
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Milliseconds cut to 32 bits wrap after about 49.7 days; Advance allows for that.
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

bool SwfPlayer::Open(int, int width, int height, const wchar_t* path, int, FlashFrameCallback callback, void* user) {
  const std::string file = FileName(path);
  std::vector<uint8_t> bytes;
  if (!ReadFile(file, kMaxMovieBytes, bytes)) {
    Log("cannot read " + file);
    _movie.reset();
    _renderer.Bind(nullptr);
    return false;
  }
  if (!OpenBytes(bytes.data(), bytes.size(), width, height, callback, user)) {
    Log("cannot play " + file);
    return false;
  }
  return true;
}

bool SwfPlayer::OpenBytes(const uint8_t* data, size_t size, int width, int height, FlashFrameCallback callback,
                          void* user) {
  auto movie = std::make_unique<SwfMovie>();
  const bool ok = movie->Parse(data, size, [this](const std::string& text) { Log(text); });
  // The renderer's surfaces point into the movie's pixels, so it lets go of them before the movie
  // is freed. A failed parse closes the previous movie too.
  _renderer.Bind(nullptr);
  _movie.reset();
  if (!ok) return false;
  _movie = std::move(movie);
  _renderer.Bind(_movie.get());
  _callback = callback;
  _user = user;
  // Opening replaces a colour set earlier by SetBackColor, while the loop mode carries over.
  _back = _movie->background;
  _current = 0;
  _playing = false;
  _ended = false;
  _anchorFrame = 0;
  _anchorTicks = Now();
  _list.clear();
  _listFrame = -1;
  _cutNoted = false;
  Resize(width, height);
  return true;
}

// A refused size leaves _pixels empty: Refresh then still moves the timeline but delivers nothing.
// 0 x 0 is refused without a diagnostic.
void SwfPlayer::Resize(int width, int height) {
  _drawn = false;
  if (width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide) {
    if (width != 0 || height != 0) Log("frame size " + std::to_string(width) + "x" + std::to_string(height) + " refused");
    _width = _height = _stride = 0;
    _pixels.clear();
    return;
  }
  _width = width;
  _height = height;
  _stride = SwfRenderer::StrideFor(width);
  _pixels.assign(static_cast<size_t>(_stride) * height, 0);
}

void SwfPlayer::Play() {
  if (!_movie) return;
  if (_ended) {
    _current = 0;
    _ended = false;
  }
  _playing = true;
  _anchorFrame = _current;
  _anchorTicks = Now();
}

// _current stays where the last Refresh put it; time passed since then is not counted.
void SwfPlayer::Stop() { _playing = false; }

// Clearing _ended lets a later Play go on from the chosen frame instead of frame 0.
void SwfPlayer::JumpTo(int frame) {
  if (!_movie) return;
  _current = std::clamp(frame, 0, _movie->frameCount - 1);
  _ended = false;
  _anchorFrame = _current;
  _anchorTicks = Now();
}

void SwfPlayer::Rewind() { JumpTo(0); }
void SwfPlayer::GoForward() { JumpTo(_current + 1); }
void SwfPlayer::GoBackward() { JumpTo(_current - 1); }
void SwfPlayer::GotoFrame(int frame) { JumpTo(frame); }

void SwfPlayer::Advance() {
  if (!_movie || !_playing) return;
  const uint32_t now = Now();
  // The signed difference survives a wrap: from 0xFFFFFFF0 to 0x10 is 32 ms. A clock that steps
  // back counts as no time.
  const int64_t elapsed = std::max<int32_t>(0, static_cast<int32_t>(now - _anchorTicks));
  // Counting from the anchor keeps rounding from adding up: at 12 frames a second, 240 ms is 2
  // frames and 250 ms is 3.
  const int64_t target = _anchorFrame + static_cast<int64_t>(elapsed * _movie->frameRate / 1000.0);
  const int last = _movie->frameCount - 1;
  if (target <= _current) return;
  if (target <= last) {
    _current = static_cast<int>(target);
    return;
  }
  if (_current < last) {
    // Passed over the last frame: show it first, for one frame time.
    _current = last;
    _anchorFrame = last;
    _anchorTicks = now;
    return;
  }
  if (_loop) {
    // With 10 frames, target 10 wraps to frame 0 and target 12 to frame 2; the remainder covers
    // gaps longer than a whole round.
    _current = static_cast<int>((target - last - 1) % _movie->frameCount);
    _anchorFrame = _current;
    _anchorTicks = now;
    return;
  }
  _playing = false;
  _ended = true;
}

void SwfPlayer::Refresh() {
  if (!_movie) return;
  Advance();
  if (_pixels.empty()) return;
  if (!_drawn || _listFrame != _current) {
    // Frames hold changes, not whole pictures, so they must be applied in order. From 3 to 8
    // applies 4 to 8; from 8 back to 3 starts empty and applies 0 to 3.
    if (_current < _listFrame) {
      _list.clear();
      _listFrame = -1;
    }
    while (_listFrame < _current) _movie->ApplyFrame(++_listFrame, _list);
    if (!_renderer.Render(_list, _back, _pixels.data(), _width, _height, _stride) && !_cutNoted) {
      _cutNoted = true;
      Log("frame " + std::to_string(_current) + " holds more than " + std::to_string(kMaxFrameObjects) +
          " objects or " + std::to_string(kMaxFrameEdges) + " edges; the rest is not drawn");
    }
    _drawn = true;
  }
  // Called even when nothing was redrawn. The pixels belong to the player, and a resize may move
  // them.
  if (_callback) _callback(_pixels.data(), _width, _height, 4, _stride, _user);
}

void SwfPlayer::GetBackColor(int* r, int* g, int* b) {
  if (r) *r = _back.r;
  if (g) *g = _back.g;
  if (b) *b = _back.b;
}

int SwfPlayer::GetCurrentFrame() { return _current; }
bool SwfPlayer::GetMode() { return _loop; }
int SwfPlayer::GetTotalFrames() { return _movie ? _movie->frameCount : 0; }
bool SwfPlayer::IsPlaying() { return _playing; }
void SwfPlayer::SetMode(bool loop) { _loop = loop; }

void SwfPlayer::SetBackColor(int r, int g, int b) {
  const SwfColor c{static_cast<uint8_t>(std::clamp(r, 0, 255)), static_cast<uint8_t>(std::clamp(g, 0, 255)),
                   static_cast<uint8_t>(std::clamp(b, 0, 255)), 255};
  // Compared after clamping, so setting the same colour again keeps the drawn picture.
  if (!(c == _back)) _drawn = false;
  _back = c;
}

void SwfPlayer::Activate(int) {}

void SwfPlayer::SetSize(int width, int height) {
  if (width == _width && height == _height && !_pixels.empty()) return;
  Resize(width, height);
}

}  // namespace flashlib

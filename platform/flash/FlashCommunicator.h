#pragma once
// The interface of the Flash movie library: the objects the program gets from
// the library's one export, "CreateFlashCommunicator", and the frame callback
// the library calls. The library is loaded at run time (plat::LoadLibrary on
// "ombrelflash.dll"); the program and the library share only this header, so
// the order of the virtual operations is part of the contract and must not
// change.
//
// The stand-in library of this project (platform/flashlib/) plays SWF movies
// and delivers every frame synchronously from Refresh, on the caller's thread;
// a library may also call back on a thread of its own.
#include <cstdint>

// One rendered frame: height rows of pitch bytes, top row first, each pixel
// bytesPerPixel bytes in the byte order of A8R8G8B8 (B, G, R, A in memory).
using FlashFrameCallback = void (*)(const void* bits, int width, int height, int bytesPerPixel, int pitch,
                                    void* user);

// The player of one movie.
class FlashCommunicator {
 public:
  // Ends and frees the player.
  virtual void Destroy() = 0;
  // Opens the movie file at the absolute path for frames of width x height;
  // each character of the path is one byte of the file name (0 to 255).
  // The two zero arguments are reserved. False when the file is missing or is
  // not a movie.
  virtual bool Open(int reserved1, int width, int height, const wchar_t* path, int reserved2,
                    FlashFrameCallback callback, void* user) = 0;
  virtual void Play() = 0;
  // Freezes the current frame.
  virtual void Stop() = 0;
  // Moves the timeline on to the current time and hands the frame to the
  // callback.
  virtual void Refresh() = 0;
  // Rewind, the frame steps and the jump keep the playing state.
  virtual void Rewind() = 0;
  virtual void GoForward() = 0;
  virtual void GoBackward() = 0;
  virtual void GotoFrame(int frame) = 0;
  virtual void GetBackColor(int* r, int* g, int* b) = 0;
  // Counts from 0; the last frame is GetTotalFrames() - 1.
  virtual int GetCurrentFrame() = 0;
  // True: the movie starts again after its last frame instead of stopping.
  virtual bool GetMode() = 0;
  virtual int GetTotalFrames() = 0;
  // Turns false once the movie has reached its end (and was not looping).
  virtual bool IsPlaying() = 0;
  virtual void SetMode(bool loop) = 0;
  // Replaces the movie's own background colour.
  virtual void SetBackColor(int r, int g, int b) = 0;
  virtual void Activate(int on) = 0;
  virtual void SetSize(int width, int height) = 0;

 protected:
  ~FlashCommunicator() = default;
};

class FlashCommunicatorFactory {
 public:
  virtual FlashCommunicator* CreateCommunicator() = 0;
  // Not used by the program (answers 0 in the stand-in).
  virtual int Reserved() = 0;
  virtual bool IsReady() = 0;

 protected:
  ~FlashCommunicatorFactory() = default;
};

namespace flashlib {

// The interface version the program asks for; another value gets no factory.
constexpr int kInterfaceVersion = 101;
constexpr const char* kLibraryName = "ombrelflash.dll";
constexpr const char* kFactoryExport = "CreateFlashCommunicator";
using CreateFactoryFn = FlashCommunicatorFactory* (*)(int version);

// An optional second export of the stand-in: the program hands it its clock and
// its debug output, so that movies follow the program's (possibly virtual)
// time and their diagnostics reach the program's debug stream. Without it the
// library uses the system's monotonic clock and writes no diagnostics.
constexpr const char* kHostExport = "SetFlashHost";
struct FlashHost {
  uint32_t (*tickCount)();            // milliseconds, wrapping
  void (*debugLine)(const char* text);  // one line, without its line feed
};
using SetHostFn = void (*)(const FlashHost* host);

}  // namespace flashlib

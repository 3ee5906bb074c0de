/*
 * Plays a movie through an external library and shows its frames as the actor's surface. Load
 * closes the old movie and opens the new one stopped; Play starts it, Cycle notices its end and
 * Stop cues the named target. Frames arrive through FrameCallback, possibly on a library thread,
 * and CopyFrame writes them into the surface that RebuildSurface made. _surfaceMutex guards the
 * surface pointer and format, and _callbackMutex lets CloseMovie wait for a copy in progress.
 */
#include "scene/movie/MovieActor.h"

#include <algorithm>
#include <cstring>

#include "platform/system/Files.h"
#include "platform/system/System.h"
#include "scene/core/ClassIds.h"
#include "scene/core/RootItem.h"
#include "scene/resources/XmlData.h"
#include "shell/display/Display.h"
#include "shell/display/Surface.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"
#include "shell/util/Time.h"

namespace {

// Guards the two variables below, which all movie actors share.
std::mutex g_libraryMutex;
bool g_libraryTried = false;
FlashCommunicatorFactory* g_factory = nullptr;

void LibraryDebugLine(const char* text) { om::DebugStream() << text; }

}  // namespace

MovieActor::MovieActor() { SetName(L"MovieActor"); }

MovieActor::~MovieActor() {
  // Cueing walks the scene from the root: only an actor still in it may cue.
  const bool inScene = g_pRootItem && (static_cast<Item*>(this) == g_pRootItem || IsDescendantOf(g_pRootItem));
  // The library holds this object as its callback argument, so the movie has to be closed before
  // the mutexes and the surface are destroyed.
  CloseMovie(inScene);
  std::lock_guard<std::mutex> lock(_surfaceMutex);
  _surface.reset();
}

bool MovieActor::IsA(int32_t classId) const { return classId == classid::kMovieActor || Actor::IsA(classId); }

// --- the library ---------------------------------------------------------------

FlashCommunicatorFactory* MovieActor::LoadFlashLibrary() {
  std::lock_guard<std::mutex> lock(g_libraryMutex);
  if (g_libraryTried) return g_factory;
  // Set before loading, so a failure is remembered too: later calls return null at once instead of
  // searching for the library again, until ResetFlashLibrary clears the flag.
  g_libraryTried = true;
  // The library stays loaded for the rest of the process.
  plat::ModuleHandle module = plat::LoadLibrary(flashlib::kLibraryName);
  if (!module) return nullptr;
  auto create = reinterpret_cast<flashlib::CreateFactoryFn>(plat::GetProcAddress(module, flashlib::kFactoryExport));
  if (!create) return nullptr;
  g_factory = create(flashlib::kInterfaceVersion);
  // The stand-in follows the program's clock (the virtual one in tests) and
  // writes its diagnostics to the debug stream.
  if (auto setHost = reinterpret_cast<flashlib::SetHostFn>(plat::GetProcAddress(module, flashlib::kHostExport))) {
    static const flashlib::FlashHost host{&om::GetTickCount, &LibraryDebugLine};
    setHost(&host);
  }
  return g_factory;
}

// Makes the next Open load the library afresh. It neither unloads the module nor touches
// communicators already created.
void MovieActor::ResetFlashLibrary() {
  std::lock_guard<std::mutex> lock(g_libraryMutex);
  g_libraryTried = false;
  g_factory = nullptr;
}

// --- XML and commands ----------------------------------------------------------

bool MovieActor::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"movie") return Load(value, 4);
  if (name == L"dimension") {
    SetSize(om::StringToPoint(value));
    return true;
  }
  if (name == L"backcolor") {
    SetBackColorValue(om::StringToColor(value));
    return true;
  }
  return Actor::ParseAttribute(name, value);
}

bool MovieActor::HandleCommand(const std::wstring& name, XmlData* element) {
  if (name == L"FlashPlay") {
    // Only the target's name is kept. CueTarget looks it up again when the movie stops, so the
    // item may come and go in the meantime.
    if (Item* target = ResolveItemRef(element, L"cue", nullptr)) SetCueName(target->GetName());
    Play();
    return true;
  }
  if (name == L"FlashStop") {
    Stop();
    return true;
  }
  if (name == L"FlashRewind") {
    Rewind();
    return true;
  }
  if (name == L"FlashGoBackward") {
    GoBackward();
    return true;
  }
  if (name == L"FlashGoForward") {
    GoForward();
    return true;
  }
  if (name == L"FlashGotoFrame") {
    int32_t frame = 0;
    if (element) element->GetInt(L"framenum", frame, 0);
    GotoFrame(frame);
    return true;
  }
  return Actor::HandleCommand(name, element);
}

// --- per frame -------------------------------------------------------------------

void MovieActor::Cycle() {
  Actor::Cycle();
  // _playing records that Play was called and no stop has been handled, while IsPlaying() asks the
  // library; when they disagree the movie has run out. Stop clears _playing, so the end is cued
  // once per Play. Without _stopOnEnd the end passes unnoticed here.
  if (_communicator && _active && _playing && !IsPlaying() && _stopOnEnd) Stop();
}

void MovieActor::Draw(const RenderState& parentState) {
  // The surface is rebuilt before Refresh, so that a frame delivered from there finds one of the
  // current size.
  if (_dirty) RebuildSurface();
  Refresh();
  Actor::Draw(parentState);
}

// --- settings ----------------------------------------------------------------------

om::Point MovieActor::GetSize() const { return _size; }

void MovieActor::SetStopOnEnd(bool stop) { _stopOnEnd = stop; }

void MovieActor::SetSize(const om::Point& size) {
  if (_communicator) _communicator->SetSize(size.x, size.y);
  _size = size;
  // The surface is not replaced here but at the next Draw or Play, so several changes in a row
  // cost one rebuild.
  _dirty = true;
}

void MovieActor::SetBackColorValue(const om::Color& color) { _backColor = color; }

void MovieActor::SetSurfaceFormat(int32_t format) {
  {
    // CopyFrame may read the format on another thread at the same time.
    std::lock_guard<std::mutex> lock(_surfaceMutex);
    _surfaceFormat = format;
  }
  _dirty = true;
}

bool MovieActor::IsActive() const { return _active; }
void MovieActor::SetActive(bool active) { _active = active; }
bool MovieActor::QueryUnused(int32_t, int32_t, int32_t) { return false; }
bool MovieActor::ReturnFalse2(int32_t, int32_t) { return false; }

// --- playing -------------------------------------------------------------------------

bool MovieActor::Play() {
  if (!_communicator) {
    // Nothing to play is a movie that has ended: whoever waits for the end
    // hears of it now.
    CueTarget();
    return false;
  }
  _communicator->Play();
  SetActive(true);
  _playing = true;
  if (_dirty) RebuildSurface();
  Refresh();
  return true;
}

void MovieActor::Stop() { StopMovie(true); }

void MovieActor::StopMovie(bool cue) {
  if (!_communicator) return;
  _communicator->Stop();
  if (_playing) {
    // Cleared before the cue goes out, so a handler that calls Stop again does not cue a second
    // time.
    _playing = false;
    if (cue) CueTarget();
  }
}

void MovieActor::Close() { CloseMovie(true); }

void MovieActor::CloseMovie(bool cue) {
  if (!_communicator) return;
  StopMovie(cue);
  FlashCommunicator* communicator = _communicator;
  // The member is cleared before Destroy, so calls that reach this actor during the teardown see
  // no movie open.
  _communicator = nullptr;
  communicator->Destroy();
  // A frame callback still running on a library thread finishes first.
  std::lock_guard<std::mutex> wait(_callbackMutex);
}

void MovieActor::CueTarget() {
  const std::wstring cueName = GetCueName();
  if (cueName.empty()) return;
  Item* target = g_pRootItem ? g_pRootItem->FindDescendant(cueName) : nullptr;
  if (!target) {
    om::DebugStream() << L"Cue target not found! " << GetName() << L" is trying to cue " << cueName;
    return;
  }
  om::DebugStream() << L"--> " << GetName() << L" is cuing " << target->GetName();
  target->Cue(this, 0, 0);
}

bool MovieActor::Rewind() {
  if (!_communicator) return false;
  _communicator->Rewind();
  return true;
}

void MovieActor::SetMode(bool mode) {
  if (_communicator) _communicator->SetMode(mode);
}

bool MovieActor::GetMode() { return _communicator ? _communicator->GetMode() : false; }

void MovieActor::SetBackColor(const om::Color& color) {
  if (_communicator) _communicator->SetBackColor(color.r, color.g, color.b);
}

om::Color MovieActor::GetBackColor() {
  if (!_communicator) return om::Color{0, 0, 0, 255};
  int r = 0, g = 0, b = 0;
  _communicator->GetBackColor(&r, &g, &b);
  return om::Color{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
}

// Here and in GetTotalFrames, -1 stands for no open movie.
int32_t MovieActor::GetCurrentFrame() { return _communicator ? _communicator->GetCurrentFrame() : -1; }
int32_t MovieActor::GetTotalFrames() { return _communicator ? _communicator->GetTotalFrames() : -1; }

void MovieActor::GoForward() {
  if (_communicator) _communicator->GoForward();
}

void MovieActor::GoBackward() {
  if (_communicator) _communicator->GoBackward();
}

void MovieActor::GotoFrame(int32_t frame) {
  if (_communicator) _communicator->GotoFrame(frame);
}

bool MovieActor::IsPlaying() { return _communicator ? _communicator->IsPlaying() : false; }

bool MovieActor::Load(const std::wstring& path, int32_t unused) {
  // If the old movie was playing, its cue goes out here, before the new one is opened.
  Close();
  return Open(path, unused);
}

void MovieActor::Refresh() {
  if (_communicator) _communicator->Refresh();
}

// --- the surface and the frames ----------------------------------------------------------

void MovieActor::RebuildSurface() {
  om::RefPtr<om::Surface> fresh;
  int32_t format = 0;
  {
    std::lock_guard<std::mutex> lock(_surfaceMutex);
    // The old surface is released first and the new one created outside the lock, so a frame
    // callback is not held up by the display. Frames arriving in between find no surface and are
    // dropped.
    _surface.reset();
    format = _surfaceFormat;
  }
  if (om::g_display) om::g_display->CreateTextureSurface(fresh, _size.x, _size.y, format);
  om::Surface* surface = fresh.get();
  // _dirty stays set when creation fails, so the next Draw tries again.
  if (!surface) return;
  {
    std::lock_guard<std::mutex> lock(_surfaceMutex);
    _surface = fresh;
  }
  // The item takes the size the surface really got, which may differ from the size asked for.
  Item::SetWidth(surface->GetWidth());
  Item::SetHeight(surface->GetHeight());
  _dirty = false;
}

void MovieActor::FrameCallback(const void* bits, int width, int height, int bytesPerPixel, int pitch, void* user) {
  if (user) static_cast<MovieActor*>(user)->CopyFrame(bits, width, height, bytesPerPixel, pitch);
}

void MovieActor::CopyFrame(const void* bits, int width, int height, int bytesPerPixel, int pitch) {
  // Held for the whole copy: CloseMovie takes the same mutex after Destroy and so returns only
  // when this frame is done.
  std::lock_guard<std::mutex> running(_callbackMutex);
  om::RefPtr<om::Surface> reference;
  int32_t format = 0;
  {
    std::lock_guard<std::mutex> lock(_surfaceMutex);
    // This extra reference keeps the surface alive during the copy even if RebuildSurface drops
    // the member meanwhile, so _surfaceMutex need not be held while copying.
    reference = _surface;
    format = _surfaceFormat;
  }
  om::Surface* surface = reference.get();
  if (!surface) return;
  int surfacePitch = 0;
  void* surfaceBits = nullptr;
  surface->Lock(nullptr, &surfacePitch, &surfaceBits);
  if (!surfaceBits) return;
  // Only 4-byte pixels into format 0 are copied, since rows are moved byte for byte without
  // conversion. Other frames are skipped, but the surface is still unlocked below.
  if (format == 0 && bytesPerPixel == 4 && bits && width > 0 && height > 0 && pitch > 0) {
    // Never more rows or columns than the surface has, nor than one frame row
    // holds.
    const int rows = std::min(height, surface->GetHeight());
    // The pitches count bytes, hence the division by 4. A frame 100 wide with pitch 400, on a
    // surface 128 wide with pitch 512, gives min(100, 128, 100, 128) = 100 columns, or 400 bytes a
    // row.
    const int columns = std::min({width, surface->GetWidth(), pitch / 4, surfacePitch / 4});
    const auto* from = static_cast<const uint8_t*>(bits);
    auto* to = static_cast<uint8_t*>(surfaceBits);
    for (int y = 0; y < rows && columns > 0; ++y) {
      std::memcpy(to, from, static_cast<size_t>(columns) * 4);
      from += pitch;
      to += surfacePitch;
    }
  }
  surface->Unlock();
}

bool MovieActor::Open(const std::wstring& path, int32_t) {
  FlashCommunicatorFactory* factory = LoadFlashLibrary();
  if (!factory) return false;
  if (_communicator) Close();
  _communicator = factory->CreateCommunicator();
  if (!_communicator) return false;
  std::string relative = om::ToNarrow(path);
  // Backslashes become forward slashes before the path is joined to the current directory, so the
  // library receives one resolved path.
  std::replace(relative.begin(), relative.end(), '\\', '/');
  const std::string absolute = plat::ResolvePath(plat::GetCurrentDirectory() + "/" + relative);
  // Passing this ties the library to the actor's address; FrameCallback casts it back, so the
  // communicator must be destroyed before the actor is.
  if (!_communicator->Open(0, _size.x, _size.y, om::ToWide(absolute).c_str(), 0, &MovieActor::FrameCallback, this)) {
    Close();
    return false;
  }
  // The library gets black whatever the stored colour holds.
  SetBackColor(om::Color{0, 0, 0, 255});
  if (!factory->IsReady()) return false;
  _communicator->Activate(1);
  SetMode(GetMode());
  Stop();  // waits at its start; nothing was playing, so nothing is cued
  return true;
}

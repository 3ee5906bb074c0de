// The splash sequence before the main menu: the pictures of splash\splash.XML
// fade in, hold and fade out one after another on the main thread while the
// loader works beside them.
#include <algorithm>
#include <memory>
#include <string>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "platform/system/Time.h"
#include "scene/core/Actor.h"
#include "scene/core/RootItem.h"
#include "scene/resources/ResAnim.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "shell/files/EncryptedFile.h"
#include "shell/util/DebugStream.h"

namespace {

// Reads a list of pictures with their times from an XML file, then drives one actor through them
// step by step. LoadSplash hands the file's text to ReadSplash, which fills _splashImages, starts
// the clock and puts the actor on the root item. StepSplash then moves the sequence on by the tick
// count and returns false once nothing is left to show. They share _splashPhase: -1 is no splash,
// 0 fading in, 1 holding, 2 fading out. The pictures stay registered until ReleaseSplashImages.
constexpr const wchar_t* kSplashFile = L"splash\\splash.XML";
// A splash description is a few lines; anything far larger is not one.
constexpr int32_t kMaxSplashBytes = 64 * 1024;

// alpha = part x 255 / whole, with the product in 64 bits (a phase may last
// long) and held at 0..255.
int32_t Fraction255(int64_t part, int64_t whole) {
  // A phase without length counts as complete, which also keeps the division below from dividing
  // by zero.
  if (whole <= 0) return 255;
  // 250 of 1000 gives 63750 / 1000 = 63, the fraction dropped.
  return static_cast<int32_t>(std::clamp<int64_t>(part * 255 / whole, 0, 255));
}

// The centre of the actor's picture (0, 0 without one), for its origin.
om::Point CentreOf(const Actor& actor) { return om::Point(actor.GetWidth() / 2, actor.GetHeight() / 2); }

}  // namespace

void Thornwall::LoadSplash() {
  _splashPhase = -1;  // no splash until the file is read
  int32_t size = 0;
  std::unique_ptr<uint8_t[]> data = om::EncryptedFile::LoadFile(kSplashFile, size, true);
  if (!data) {
    om::DebugStream() << L"Thornwall::LoadSplash() - " << kSplashFile << L" cannot be read: no splash";
    return;
  }
  if (size > kMaxSplashBytes) {
    om::DebugStream() << L"Thornwall::LoadSplash() - " << kSplashFile << L" is larger than " << kMaxSplashBytes
                      << L" bytes: no splash";
    return;
  }
  // The length is passed along, so the buffer needs no terminating zero; the string is a copy of
  // its own.
  ReadSplash(std::string(reinterpret_cast<const char*>(data.get()), static_cast<size_t>(size)));
}

void Thornwall::ReadSplash(const std::string& text) {
  ReleaseSplashImages();
  // The first fade's clock starts before the parsing and the picture loading, so their time counts
  // towards that fade.
  _splashPhaseStart = plat::GetTickCount();
  _splashImage = 0;
  _splashPhase = 0;
  XmlMutableData xml;
  if (!xml.Parse(text.c_str(), L"") || xml.HasParseError()) {
    om::DebugStream() << L"Thornwall::LoadSplash() - " << kSplashFile << L" is not well-formed XML: no splash";
    _splashPhase = -1;
    return;
  }
  if (!xml.GoToFirstChild()) {
    _splashPhase = -1;
    return;
  }
  do {
    if (_splashImages.Count() >= kMaxSplashImages) {
      om::DebugStream() << L"Thornwall::LoadSplash() - pictures after the " << kMaxSplashImages
                        << L"th are skipped";
      break;
    }
    std::wstring file;
    SplashImage image;
    // A missing time reads as 0, and such a phase ends in the first step that looks at it. An
    // entry without a picture is still added, so the timing of the sequence holds.
    xml.GetString(L"image", file, L"");
    xml.GetInt(L"fadeInTime", image.fadeInTime, 0);
    xml.GetInt(L"holdTime", image.holdTime, 0);
    xml.GetInt(L"fadeOutTime", image.fadeOutTime, 0);
    if (g_pResourceManager && !file.empty()) image.image = g_pResourceManager->RegisterImage(file, L"", 1, 1, file);
    if (!image.image)
      om::DebugStream() << L"Thornwall::LoadSplash() - the picture \"" << file
                        << L"\" cannot be read: its phases run without it";
    _splashImages.Add(image);
  } while (xml.GoToNextSibling());

  if (!_script) return;
  Actor& splash = _script->GetSplashActor();
  ResAnim* first = _splashImages[0].image;
  splash.SetAnimRes(first, -1, -1);
  splash.SetPosition(om::Point(400, 300));
  // The origin depends on the picture's size, so it is set after SetAnimRes. Alpha 0 goes in
  // before the actor joins the root item, so it does not appear at full strength before its fade.
  splash.SetOrigin(CentreOf(splash));
  splash.SetAlpha(0);
  if (g_pRootItem) g_pRootItem->AddChild(&splash);
}

// At most one phase change happens in a call, and the new phase starts at now, not at the planned
// end. With a fade of 500 ticks and a step at 530, the hold runs from 530: a slow step delays the
// rest and skips nothing.
bool Thornwall::StepSplash() {
  if (_splashPhase < 0 || _splashPhase > 2 || _splashImage >= _splashImages.Count()) {
    _splashPhase = -1;
    return false;
  }
  const uint32_t now = plat::GetTickCount();
  // Wrap-safe: the tick count may pass 2^32 during a phase.
  const int64_t elapsed = static_cast<int64_t>(static_cast<uint32_t>(now - _splashPhaseStart));
  const SplashImage& image = _splashImages[_splashImage];
  Actor* splash = _script ? &_script->GetSplashActor() : nullptr;
  auto setAlpha = [splash](int32_t alpha) {
    if (splash) splash->SetAlpha(alpha);
  };
  switch (_splashPhase) {
    case 0:
      if (elapsed >= image.fadeInTime) {
        setAlpha(255);
        _splashPhaseStart = now;
        _splashPhase = 1;
      } else {
        setAlpha(Fraction255(elapsed, image.fadeInTime));
      }
      return true;
    case 1:
      if (elapsed >= image.holdTime) {
        _splashPhaseStart = now;
        _splashPhase = 2;
      }
      return true;
    default:
      break;
  }
  if (elapsed < image.fadeOutTime) {
    setAlpha(Fraction255(image.fadeOutTime - elapsed, image.fadeOutTime));
    return true;
  }
  setAlpha(0);
  if (_splashImage + 1 < _splashImages.Count()) {
    ++_splashImage;
    ResAnim* next = _splashImages[_splashImage].image;
    if (splash) {
      splash->SetAnimRes(next, -1, -1);
      // Pictures may differ in size, so the centre is taken anew for the one just set.
      splash->SetOrigin(CentreOf(*splash));
    }
    _splashPhaseStart = now;
    _splashPhase = 0;
    return true;
  }
  if (splash && g_pRootItem) g_pRootItem->DetachChild(splash);
  _splashPhase = -1;
  return false;
}

// An emptied list also ends a running sequence: StepSplash finds its index at or past the count
// and returns false.
void Thornwall::ReleaseSplashImages() {
  if (g_pResourceManager) {
    for (int32_t i = 0; i < _splashImages.Count(); ++i) {
      if (_splashImages[i].image) g_pResourceManager->ReleaseUnlessPerm(_splashImages[i].image);
    }
  }
  _splashImages.Clear();
}

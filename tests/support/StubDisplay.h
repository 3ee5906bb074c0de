/*
 * Answers size queries with fixed values, reports success where a result is expected and ignores
 * drawing and state changes. No state is kept between calls, so nothing a caller sets can be read
 * back. A derived recorder overrides just the operations it watches and inherits the rest.
 */
#pragma once
// A display that draws nothing, for tests that need an om::Display but no
// pixels; override the operations a test wants to watch.
#include "shell/display/Display.h"

namespace testsupport {

class StubDisplay : public om::Display {
 public:
  int GetHeight() override { return 600; }
  int GetWidth() override { return 800; }
  // Agrees with GetWidth and GetHeight; an override that changes one size should change all three.
  void GetModeSize(int& width, int& height) override { width = 800, height = 600; }
  plat::WindowHandle GetWindow() override { return {}; }
  plat::WindowProcedure GetCursorHandler() override { return {}; }
  void GetMaxTextureSize(int& width, int& height) override { width = height = 2048; }
  // Assigns a default matrix, so the caller's earlier contents do not survive.
  void GetScreenTransform(om::Matrix& out) override { out = om::Matrix(); }
  void SetColor(uint8_t, uint8_t, uint8_t, uint8_t) override {}
  void SetAddColor(uint8_t, uint8_t, uint8_t, uint8_t) override {}
  void ResetColors() override {}
  void SetBlendMode(int) override {}
  void SetWorldTransform(const om::Matrix&) override {}
  void SetViewport(const om::Rect*) override {}
  bool SetFullScreen(bool) override { return true; }
  void ShowCursor(bool) override {}
  void SetCursorSurface(int, int, om::RefPtr<om::Surface>) override {}
  void AfterReset() override {}
  void BeforeReset() override {}
  bool BeginFrame() override { return true; }
  void DrawSurfacePart(const om::Rect&, const om::Rect&, const om::RefPtr<om::Surface>&) override {}
  void DrawSurface(const om::Rect&, const om::RefPtr<om::Surface>&) override {}
  // The Create...Surface calls leave the caller's reference exactly as it was and have no result
  // to report that, so a test that needs a surface must override them.
  void CreateMemorySurfaceFromData(om::RefPtr<om::MemorySurface>&, const void*, unsigned) override {}
  void CreateMemorySurface(om::RefPtr<om::MemorySurface>&, int, int, int) override {}
  void CreateTextureSurface(om::RefPtr<om::Surface>&, int, int, int) override {}
  void CreateSubSurface(om::RefPtr<om::Surface>&, const om::RefPtr<om::Surface>&, const om::Rect&) override {}
  void CreateSurfaceFromMemoryRect(om::RefPtr<om::Surface>&, const om::RefPtr<om::MemorySurface>&, const om::Rect&) override {}
  void CreateSurfaceFromMemory(om::RefPtr<om::Surface>&, const om::RefPtr<om::MemorySurface>&, int, int) override {}
  void CreateDynamicSurface(om::RefPtr<om::Surface>&, int, int, int) override {}
  void EndFrame() override {}
  void FillRect(const om::Rect&) override {}
  // The requested size is not stored: after Create(640, 480, ...) GetWidth still answers 800.
  bool Create(int, int, bool, bool) override { return true; }
  void DrawDebugText(const std::wstring&) override {}
};

}  // namespace testsupport

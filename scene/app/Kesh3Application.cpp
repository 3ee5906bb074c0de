#include "scene/app/Kesh3Application.h"

#include "scene/core/RootItem.h"
#include "shell/input/Event.h"
#include "shell/util/DebugStream.h"
#include "shell/util/FatalError.h"

Kesh3Application::Kesh3Application() = default;

Kesh3Application::~Kesh3Application() = default;

int32_t Kesh3Application::Init(int32_t a, int32_t b, int32_t /*flags*/) {
  if (om::Application::Init(a, b, 0) != 0) om::FatalError(kInitFailedText);
  return 0;
}

void Kesh3Application::HandleEvent(om::Event& event) {
  if (g_pRootItem) g_pRootItem->DispatchPostedEvents();
  om::Application::HandleEvent(event);
}

void Kesh3Application::OnInputBlur() {
  if (_ignoreFocus) return;
  om::Application::OnInputBlur();
}

void Kesh3Application::OnInputFocus() {
  if (_ignoreFocus) return;
  om::Application::OnInputFocus();
}

bool Kesh3Application::GetIgnoreFocus() { return _ignoreFocus; }

std::wstring Kesh3Application::GetPlayerName() { return _playerList.GetCurrentPlayer(); }

void Kesh3Application::SetIgnoreFocus(bool ignore) { _ignoreFocus = ignore; }

bool Kesh3Application::DispatchToScene(om::Event& event) {
  if (!g_pRootItem) return false;
  // A poll that found only a wake hands on the null record: there is nothing
  // to dispatch (a stale button release would become a false double click).
  const bool taken = !event.IsNull() && g_pRootItem->DispatchEvent(event);
  g_pRootItem->DispatchPostedEvents();
  return taken;
}

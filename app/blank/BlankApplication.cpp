#include "app/blank/BlankApplication.h"

#include "shell/app/AppMain.h"
#include "shell/files/EncryptedFile.h"
#include "shell/input/Event.h"

namespace blank {

void BlankApplication::Startup() { SetWindowTitle(L"Thornwall", kIconId); }

void BlankApplication::HandleEvent(om::Event& event) {
  om::Application::HandleEvent(event);
  if (event.GetType() == om::kEventQuit) Quit(1);
}

}  // namespace blank

om::Application* CreateApplication() {
  // The program keeps its files as scrambled copies, as the game will.
  om::EncryptedFile::SetEnabled(true);
  return new blank::BlankApplication();
}

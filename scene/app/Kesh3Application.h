#pragma once
// The scene framework's layer of the application class, the base of the
// game's application. It ties the shell's event loop to the scene root, so
// that events posted inside the scene are dispatched in the same pass of the
// main loop; makes a failed start-up fatal; lets the application switch off
// the pause on focus loss; and gives the current player's name.
//
// Event order within one pass: each time the shell's poll reports an event
// (also one caused only by a wake), HandleEvent first drains the root's posted
// events and then does the shell's handling of the record. The application
// built on this one then dispatches the record through the root and drains
// the posted events once more (DispatchToScene does both). Posting wakes the
// poll, so a chain of posts is worked off within the same pass.
#include <cstdint>
#include <string>

#include "shell/app/Application.h"

class Kesh3Application : public om::Application {
 public:
  Kesh3Application();
  ~Kesh3Application() override;

  // The base Init with flags 0 (the single-instance lock is always taken); a
  // failure (another copy running, the system refused) ends the process
  // through the fatal-error box "Intialization failed. Try re-installing.".
  int32_t Init(int32_t a, int32_t b, int32_t flags) override;
  // The root's posted events first (when there is a root), then the shell's
  // focus handling.
  void HandleEvent(om::Event& event) override;
  // Nothing while ignore focus is set; otherwise the shell's.
  void OnInputBlur() override;
  void OnInputFocus() override;

  virtual bool GetIgnoreFocus();
  // A copy of the current player's name from the player list.
  virtual std::wstring GetPlayerName();
  virtual void SetIgnoreFocus(bool ignore);

  // What the application's own HandleEvent does after this class's: the record
  // through the root (unless it is the null record of a wake-only poll), then
  // the posted events once more. Answers the root's dispatch answer.
  bool DispatchToScene(om::Event& event);

  static constexpr const wchar_t* kInitFailedText = L"Intialization failed. Try re-installing.";

 private:
  bool _ignoreFocus = false;
};

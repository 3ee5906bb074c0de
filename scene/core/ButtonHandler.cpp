/*
 * Turns key and mouse events into presses and clicks on the owning item. OnMouseDown sets the
 * pressed state, and OnMouseUp calls the owner's click methods only if that state is set and the
 * pointer is still on the item. OnKey leaves the pressed state alone and posts a click event
 * through the root.
 */
#include "scene/core/ButtonHandler.h"

#include "scene/core/RootItem.h"
#include "scene/core/SceneEvents.h"
#include "shell/input/Event.h"

namespace {

// The owner when it is a button, else null.
const Item* AsButton(const Item* owner) { return owner && owner->IsA(classid::kButton) ? owner : nullptr; }

}  // namespace

ButtonHandler::ButtonHandler() : RollOverHandler(2, 0) {}

ButtonHandler::~ButtonHandler() = default;

bool ButtonHandler::IsA(int32_t classId) const {
  return classId == classid::kButtonHandler || RollOverHandler::IsA(classId);
}

void ButtonHandler::OnKey(om::Event& event) {
  Item* owner = GetOwner();
  const Item* button = AsButton(owner);
  const intptr_t symbol = event.KeyCode();
  // A key symbol of 0 is dropped here, as it would match a key equivalent of 0.
  if (!button || symbol == 0) return;
  for (int32_t i = 0; i < 3; ++i) {
    if (symbol == button->GetKeyEquivalent(i)) {
      if (g_pRootItem) g_pRootItem->PostEvent(sceneevent::kClick, owner->GetClickID(), 0, 0, L"", L"", L"");
      // Stops at the first match, so a key listed twice posts one click.
      return;
    }
  }
}

void ButtonHandler::OnMouseDown(om::Event& event) {
  Item* owner = GetOwner();
  if (!owner) return;
  if (owner->HitTest(sceneevent::PointerPosition(event))) {
    owner->SetPressed(true);
    event.SetHandled(true);
  } else if (!owner->GetSelected()) {
    // A press elsewhere releases the item unless it is selected, and the event stays unhandled.
    owner->SetPressed(false);
  }
}

void ButtonHandler::OnMouseUp(om::Event& event) {
  Item* owner = GetOwner();
  if (!owner) return;
  if (owner->GetPressed() && owner->HitTest(sceneevent::PointerPosition(event))) {
    const int32_t button = event.Button();
    if (event.GetType() == sceneevent::kRootDoubleClick) {
      owner->OnDoubleClick(button);
    } else {
      owner->OnClick(button);
    }
    event.SetHandled(true);
  }
  // Runs after the click call, so the owner is still pressed while it handles the click. Toggle
  // buttons and selected ones stay down.
  const Item* asButton = AsButton(owner);
  if (asButton && !asButton->GetToggle() && owner->GetPressed() && !owner->GetSelected())
    owner->SetPressed(false);
}

/*
 * Fades a black rectangle across the screen and reports the end of the fade to another item. Fade
 * adds a Fader modifier aimed back at this object and stores the cue name. When the modifier ends,
 * Cue reads that name and passes the cue on to the target. Cycle keeps the rectangle pinned to the
 * screen meanwhile.
 */
#include "scene/widgets/FullScreenFader.h"

#include "scene/core/RootItem.h"
#include "scene/core/TextNumbers.h"
#include "scene/modifiers/Fader.h"
#include "shell/util/DebugStream.h"

FullScreenFader::FullScreenFader() {
  SetName(MakeUniqueName(L"FullScreenFader"));
  SetDimension(om::Point(800, 600));
  SetColor(om::Color(0, 0, 0, 255));
  SetAlpha(0);
  SetPriority(10000);
}

FullScreenFader::~FullScreenFader() = default;

bool FullScreenFader::IsA(int32_t classId) const {
  return classId == classid::kFullScreenFader || ColorRect::IsA(classId);
}

void FullScreenFader::SetPosition(const om::Point& /*position*/) {
  Item* parent = GetParent();
  if (!parent) return;
  const om::Rect screen = parent->GetScreenRect();
  // The negated offset cancels the parent's: under a parent at (40, 25) the position is (-40,
  // -25), which lands on (0, 0).
  ColorRect::SetPosition(om::Point(-screen.x, -screen.y));
}

bool FullScreenFader::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"duration") {
    SetDuration(scenetext::LeadingInt(value));
    return true;
  }
  if (name == L"endAlpha") {
    SetEndAlpha(scenetext::LeadingInt(value));
    return true;
  }
  return ColorRect::ParseAttribute(name, value);
}

bool FullScreenFader::HandleCommand(const std::wstring& name, XmlData* element) {
  if (name != L"Fade") return Actor::HandleCommand(name, element);
  // When the reference resolves to nothing, the earlier cue target and cue name stay in force.
  if (Item* target = ResolveItemRef(element, L"cue", nullptr)) SetCueTarget(target);
  Fade(GetCueName());
  return true;
}

void FullScreenFader::Fade(const std::wstring& cueName) {
  om::DebugStream() << L"FSF endalpha = " << _endAlpha;
  auto* fader = new Fader(_duration, GetName(), _endAlpha, 1, 1);
  fader->SetCueTarget(this);
  AddModifier(fader, static_cast<TimeShift*>(nullptr));
  // Cue reads the name only when a fade ends, so a second Fade started before then replaces the
  // name for the first one too.
  SetCueName(cueName);
}

void FullScreenFader::Cue(Item* /*sender*/, int32_t type, int32_t data) {
  const std::wstring cue = GetCueName();
  if (cue.empty()) {
    om::DebugStream() << L"FullScreenFader::_cue is empty: " << cue;
    return;
  }
  Item* target = FindCueTarget();
  if (target == this) {
    om::DebugStream() << L"FullScreenFader: " << GetName() << L" is its own cue target; not cued again";
    return;
  }
  if (target) {
    target->Cue(this, type, data);
  } else {
    om::DebugStream() << L"Cue target not found! " << GetName() << L" is trying to cue " << cue;
  }
}

void FullScreenFader::Cycle() {
  // Repeated each cycle because the parent may have moved since the last one.
  SetPosition(om::Point());
  ColorRect::Cycle();
}

int32_t FullScreenFader::SetAlpha(int32_t a) { return ColorRect::SetAlpha(a); }

/*
 * Turns clicks on a piece of text into a kept on/off state and shows that state by colour. Both
 * click handlers meet in Click, which flips the selected flag, settles the pressed and rollover
 * flags and then posts the events. OnStateChanged reads those flags and picks one of the state
 * colours that ParseAttribute, SetStateColor and CopyStateStyle fill in.
 */
#include "scene/widgets/ClickableLabel.h"

#include "scene/core/ButtonHandler.h"
#include "scene/core/RootItem.h"
#include "scene/core/SceneEvents.h"
#include "scene/resources/ResourceManager.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"

namespace {

constexpr wchar_t kStateColorPrefix[] = L"clickStateColor";
// sizeof counts the terminating null as well, so one is taken off, which leaves 15.
constexpr size_t kStateColorPrefixLength = sizeof(kStateColorPrefix) / sizeof(wchar_t) - 1;

}  // namespace

ClickableLabel::ClickableLabel() {
  SetName(L"ClickableLabel");
  SetIsOnIgnoresTrans(true);
  AddHandler(new ButtonHandler());
}

ClickableLabel::~ClickableLabel() = default;

bool ClickableLabel::IsA(int32_t classId) const {
  return classId == classid::kClickableLabel || Label::IsA(classId);
}

int32_t ClickableLabel::StateColorIndex(const std::wstring& name) {
  // A name shorter than the prefix compares unequal and gives -2 too. "clickStateColor3" gives 3,
  // "clickStateColor7" gives -1 and "color" gives -2.
  if (name.compare(0, kStateColorPrefixLength, kStateColorPrefix) != 0) return -2;
  // The character right after the prefix is the index; what follows it is
  // not read.
  if (name.size() <= kStateColorPrefixLength) return -1;
  const wchar_t digit = name[kStateColorPrefixLength];
  if (digit < L'0' || digit >= L'0' + kStateColors) return -1;
  return digit - L'0';
}

bool ClickableLabel::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  const int32_t index = StateColorIndex(name);
  if (index == -2) return Label::ParseAttribute(name, value);
  // Answers true although nothing is set, so that a bad index does not go on to Label as an
  // unknown name.
  if (index < 0) {
    om::DebugStream() << L"ClickableLabel: attribute " << name << L" names no state colour (0 to 4); ignored";
    return true;
  }
  const std::wstring text = g_pResourceManager ? g_pResourceManager->ResolveString(value) : value;
  SetStateColor(index, om::StringToColor(text));
  return true;
}

om::Color ClickableLabel::GetStateColor(int32_t index) const {
  if (index < 0 || index >= kStateColors) return om::Color(0, 0, 0, 255);
  return _stateColors[index];
}

// Only stores the colour: the text keeps the one it has until OnStateChanged runs again.
void ClickableLabel::SetStateColor(int32_t index, const om::Color& color) {
  if (index >= 0 && index < kStateColors) _stateColors[index] = color;
}

void ClickableLabel::CopyStateStyle(const ClickableLabel& other) {
  CopyStyle(other);
  for (int32_t i = 0; i < kStateColors; ++i) SetStateColor(i, other.GetStateColor(i));
}

void ClickableLabel::Click(int32_t button, int32_t eventType) {
  SetSelected(!GetSelected());
  SetPressed(false);
  // Rollover wins over selected in OnStateChanged, so it is cleared when the click has just
  // selected the label; otherwise colour 2 would hide colour 4. A click that deselects sets it,
  // and the label shows colour 2.
  SetRolledOver(!GetSelected());
  // Without a root item the state has still flipped; only the events are dropped.
  if (!g_pRootItem) return;
  g_pRootItem->PostEvent(sceneevent::kToggleChanged, _clickID, GetSelected() ? 1 : 0, 0);
  g_pRootItem->PostEvent(eventType, _clickID, button, 0);
}

void ClickableLabel::OnClick(int32_t button) { Click(button, sceneevent::kClick); }
void ClickableLabel::OnDoubleClick(int32_t button) { Click(button, sceneevent::kDoubleClick); }

void ClickableLabel::OnStateChanged() {
  int32_t index = 0;
  if (!GetEnabled()) {
    index = 1;
  } else if (GetPressed()) {
    index = 3;
  } else if (GetRolledOver()) {
    index = 2;
  } else if (GetSelected()) {
    index = 4;
  }
  SetColor(_stateColors[index]);
}

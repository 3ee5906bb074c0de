/*
 * Edits one line of text with a caret, scrolling sideways when the line is wider than the field.
 * Focus arrives as an event carrying a click id; it lets keys through to HandleKey, which changes
 * the text and caret by SetText and SetCaretPos and posts a text-changed event. Those two setters
 * keep 0 <= _prefixLength <= _caretPos <= text length, and the text has to be set before the
 * caret. Cycle blinks the caret and Draw places it from the same values.
 */
#include "scene/widgets/Edit.h"

#include <algorithm>

#include "scene/core/RootItem.h"
#include "scene/core/SceneEvents.h"
#include "scene/core/TextNumbers.h"
#include "scene/sound/SoundPlayer.h"
#include "shell/display/Display.h"
#include "shell/input/Event.h"
#include "shell/util/Time.h"

namespace {

// Key symbols the field answers.
constexpr int32_t kKeyBackspace = 8;
constexpr int32_t kKeyReturn = 13;
constexpr int32_t kKeyDelete = 127;
constexpr int32_t kKeyPadEnter = 271;
constexpr int32_t kKeyRight = 275;
constexpr int32_t kKeyLeft = 276;
constexpr int32_t kKeyHome = 278;
constexpr int32_t kKeyEnd = 279;

// The runtime's default character classes: printable 33..126, blank 9..13 and
// 32; nothing above 126 is either.
bool IsPrintable(int32_t c) { return c >= 33 && c <= 126; }
bool IsBlank(int32_t c) { return (c >= 9 && c <= 13) || c == 32; }

// Shared by all Edit fields, so the key timeout also runs on from one field to the next.
int32_t g_lastKeyTime = 0;

}  // namespace

Edit::Edit() {
  SetName(L"Edit");
  SetText(std::wstring());
  SetIsOnIgnoresTrans(true);
  SetFocus(true);
  SetAlign(kAlignPrefix, 0);
}

Edit::~Edit() = default;

bool Edit::IsA(int32_t classId) const { return classId == classid::kEdit || Label::IsA(classId); }

int32_t Edit::GetLastKeyTime() { return g_lastKeyTime; }
void Edit::SetLastKeyTime(int32_t time) { g_lastKeyTime = time; }

bool Edit::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"keyDownTimeout") {
    _keyDownTimeout = scenetext::LeadingInt(value);
  } else if (name == L"disallowedChars") {
    SetDisallowedChars(value);
  } else if (name == L"maxChars") {
    SetMaxChars(scenetext::LeadingInt(value));
  } else if (name == L"maxCharsWidth") {
    SetMaxCharsWidth(scenetext::LeadingInt(value));
  } else {
    return Label::ParseAttribute(name, value);
  }
  return true;
}

int32_t Edit::GetCaretPos() const { return _caretPos; }
std::wstring Edit::GetDisallowedChars() const { return _disallowedChars; }
bool Edit::HasFocus() const { return _focused; }
// The three setters below and here leave the present text alone. The limits count from the next
// SetText or typed key; the disallowed characters are checked for typed keys only, not in SetText.
void Edit::SetDisallowedChars(const std::wstring& chars) { _disallowedChars = chars; }
void Edit::SetMaxChars(int32_t maxChars) { _maxChars = maxChars; }
void Edit::SetMaxCharsWidth(int32_t maxWidth) { _maxCharsWidth = maxWidth; }

void Edit::OnAddedAsChild() {}

// Text that cannot be measured counts as 0 wide, so SetText then cuts nothing for its width.
int32_t Edit::TextWidth(const std::wstring& text) const {
  int32_t w = 0, h = 0;
  return MeasureText(text, w, h) ? w : 0;
}

int32_t Edit::PrefixWidth(size_t n) const { return TextWidth(_text.substr(0, std::min(n, _text.size()))); }

bool Edit::IsAllowedChar(wchar_t c) const {
  return IsPrintable(static_cast<int32_t>(c)) && _disallowedChars.find(c) == std::wstring::npos;
}

bool Edit::CanAddChar() {
  // A negative count other than -1 means nothing either: no limit.
  if (_maxChars >= 0 && _text.size() >= static_cast<size_t>(_maxChars)) return false;
  // Asks for more than one "M" of room, whatever character is coming. With a limit of 100 and an
  // "M" of 12, a text 87 wide still takes a character and one 88 wide does not.
  if (_maxCharsWidth >= 0 && TextWidth(_text) >= _maxCharsWidth - TextWidth(L"M")) return false;
  return true;
}

// Cuts from the end, first to the character limit and then one character at a time to the width
// limit. The caret moves only when it would stand past the new end.
void Edit::SetText(const std::wstring& text) {
  std::wstring t = text;
  if (_maxChars >= 0 && t.size() > static_cast<size_t>(_maxChars)) t.resize(static_cast<size_t>(_maxChars));
  // Any width below 0 is no limit: a negative width could never be met.
  if (_maxCharsWidth >= 0)
    while (!t.empty() && TextWidth(t) > _maxCharsWidth) t.pop_back();
  // The text first, so that the caret scrolls over the text it stands in.
  Label::SetText(t);
  if (_caretPos > static_cast<int32_t>(t.size())) SetCaretPos(static_cast<int32_t>(t.size()));
}

// _prefixLength is the number of characters scrolled out on the left. With characters 10 wide and
// a field of 50, moving the caret from 0 to 8 puts it at 80, and the prefix grows to 3, as 30 + 50
// reaches 80. Moving back to 2 clamps the prefix to 2, so the caret stands at the left edge.
void Edit::SetCaretPos(int32_t position) {
  const int32_t length = static_cast<int32_t>(_text.size());
  _caretPos = std::clamp(position, 0, length);
  _prefixLength = std::clamp(_prefixLength, 0, _caretPos);
  const int32_t cx = PrefixWidth(static_cast<size_t>(_caretPos));
  int32_t sx = PrefixWidth(static_cast<size_t>(_prefixLength));
  while (cx < sx && _prefixLength > 0) sx = PrefixWidth(static_cast<size_t>(--_prefixLength));
  while (cx > sx + Actor::GetWidth() && _prefixLength < _caretPos)
    sx = PrefixWidth(static_cast<size_t>(++_prefixLength));
}

void Edit::SetCaretVisible(bool visible) {
  if (_caretEnabled) _caretVisible = visible;
}

void Edit::SetCaretEnabled(bool enabled) {
  // Comes before the flag changes, because SetCaretVisible works only while the caret is enabled:
  // switching off hides it first. After switching on again it reappears with a later blink.
  SetCaretVisible(enabled);
  _caretEnabled = enabled;
}

void Edit::Post(int32_t type) const {
  if (g_pRootItem) g_pRootItem->PostEvent(type, _clickID, 0, 0);
}

// Taking focus only posts a request; _focused changes when the event comes back to HandleEvent.
// Giving it up works at once and posts nothing.
void Edit::SetFocus(bool on) {
  if (on) {
    Post(sceneevent::kInputFocus);
    return;
  }
  _focused = false;
  SetAcceptsKeys(false);
}

// --- events --------------------------------------------------------------------

bool Edit::HandleEvent(om::Event& event) {
  if (!GetEnabled()) return false;
  switch (event.GetType()) {
    case sceneevent::kInputFocus:
      // A field whose click id differs loses its focus by the same event, so fields need not know
      // of each other. Fields sharing a click id would gain it together.
      _focused = event.Code() == _clickID;
      SetAcceptsKeys(_focused);
      return false;
    case om::kEventButtonUp:
      if (!event.IsHandled() && HitTest(event.Position())) {
        SetFocus(true);
        event.SetHandled(true);
      }
      return false;
    case om::kEventKeyDown:
      return HandleKey(event);
    default:
      return false;
  }
}

bool Edit::Insert(wchar_t c, bool click) {
  // A full field still answers true: the key counts as used although nothing is inserted.
  if (!CanAddChar()) return true;
  if (click && g_pSoundPlayer) g_pSoundPlayer->PlayId(L"sfxKeyClick", L"", 1);
  const size_t p = static_cast<size_t>(_caretPos);
  std::wstring t = _text;
  t.insert(std::min(p, t.size()), 1, c);
  SetText(t);
  // Follows SetText because the position is clamped to the current length: typing at the end of
  // "ab" must reach 3, and before the insertion it would stop at 2.
  SetCaretPos(_caretPos + 1);
  Post(sceneevent::kTextChanged);
  return true;
}

bool Edit::HandleKey(om::Event& event) {
  const int32_t now = g_pRootItem ? g_pRootItem->GetTime() : GetTime();
  // Wrap-safe: the root's time is a tick count.
  if (static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(g_lastKeyTime)) < _keyDownTimeout)
    return false;
  g_lastKeyTime = now;
  const int32_t p = _caretPos;
  const int32_t n = static_cast<int32_t>(_text.size());
  switch (event.KeyCode()) {
    case kKeyRight:
      if (p < n) SetCaretPos(p + 1);
      return true;
    case kKeyLeft:
      if (p > 0) SetCaretPos(p - 1);
      return true;
    case kKeyHome:
      SetCaretPos(0);
      return true;
    case kKeyEnd:
      SetCaretPos(n);
      return true;
    case kKeyDelete:
      if (p < n) {
        // The caret keeps its index and now stands before the next character: "abc" with the caret
        // at 1 becomes "ac", caret still 1.
        SetText(_text.substr(0, static_cast<size_t>(p)) + _text.substr(static_cast<size_t>(p) + 1));
        Post(sceneevent::kTextChanged);
      }
      return true;
    case kKeyBackspace:
      if (p > 0) {
        SetText(_text.substr(0, static_cast<size_t>(p) - 1) + _text.substr(static_cast<size_t>(p)));
        // Uses the old position p, since SetText may already have pulled the caret back. With
        // "abc" and the caret at 3, SetText leaves it at 2, and _caretPos - 1 would wrongly give
        // 1.
        SetCaretPos(p - 1);
        Post(sceneevent::kTextChanged);
      }
      return true;
    // Left unanswered here, before the character test below, where 13 counts as blank and would
    // insert a space.
    case kKeyReturn:
    case kKeyPadEnter:
      return false;
    default:
      break;
  }
  const int32_t c = event.Character();
  if (IsPrintable(c)) {
    if (!IsAllowedChar(static_cast<wchar_t>(c))) return false;
    return Insert(static_cast<wchar_t>(c), true);
  }
  // The disallowed list is searched for the character as typed, but what goes in is a space, so a
  // tab becomes one space. Blanks make no key click.
  if (IsBlank(c)) {
    if (_disallowedChars.find(static_cast<wchar_t>(c)) != std::wstring::npos) return false;
    return Insert(L' ', false);
  }
  return false;
}

// --- blink and drawing -----------------------------------------------------------

void Edit::Cycle() {
  const uint32_t t = om::GetTickCount();
  if (!_focused) {
    SetCaretVisible(false);
  } else if (!_blinked || om::TickDiff(t, _lastBlink) > _blinkInterval) {
    _blinked = true;
    _lastBlink = t;
    SetCaretVisible(!_caretVisible);
  }
  Label::Cycle();
}

void Edit::Draw(const RenderState& parentState) {
  Label::Draw(parentState);
  if (!_caretVisible) return;
  const std::wstring before = _text.substr(0, std::min(static_cast<size_t>(_caretPos), _text.size()));
  // An empty prefix is measured as a space to get the line height for the caret; its width is then
  // set back to 0.
  int32_t cw = 0, ch = 0;
  // Without a font there is no line to stand the caret in.
  if (!MeasureText(before.empty() ? std::wstring(L" ") : before, cw, ch)) return;
  if (before.empty()) cw = 0;
  int32_t x = 0;
  switch (_alignMode) {
    case 1: x = cw; break;
    case kAlignCentre: x = Actor::GetWidth() / 2 + cw / 2; break;
    case kAlignRight: x = Actor::GetWidth() - 1; break;
    // The scrolled-out part is taken off: with characters 10 wide, caret 5 and prefix 3 give 50 -
    // 30 = 20. In the centred case a field of 200 with 60 of text before the caret gives 100 + 30
    // = 130.
    case kAlignPrefix: x = cw - PrefixWidth(static_cast<size_t>(std::max(_prefixLength, 0))); break;
    default: x = 0; break;
  }
  _renderState = parentState;
  om::Display* display = parentState.display;
  if (!display) return;
  display->SetWorldTransform(GetTransform() * parentState.transform);
  display->SetBlendMode(_blendMode);
  display->SetColor(_textColor.r, _textColor.g, _textColor.b, static_cast<uint8_t>(std::clamp(GetAlpha(), 0, 255)));
  display->FillRect(om::Rect(x, 0, 1, ch));
}

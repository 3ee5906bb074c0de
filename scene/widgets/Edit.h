#pragma once
// A one-line text entry field: a Label whose text the user edits at a caret.
// A click on the field (or SetFocus(true)) posts an input-focus event (35)
// with the field's click id; when it comes back every field sees it, the one
// of that click id takes the focus and accepts keys, the others drop it.
// While focused the caret blinks on the system tick count.
//
// Typing inserts printable characters (33 to 126) with the key click sound
// "sfxKeyClick", and blanks (tab, line feed, return, space...) as a space
// without a click; characters listed as disallowed are refused and not taken.
// Left, right, home, end, delete and backspace move and edit; return and
// keypad enter are left to others. A key press that comes sooner than the
// key-down timeout after the last one accepted (in any field: the time is
// shared by all fields) is dropped. Each change by typing posts a
// text-changed event (38); setting the text from code posts nothing.
//
// The text is limited by a character count and by a pixel width (-1, or for
// the width any value below 0, for no limit); typing keeps the width of one
// "M" in reserve. The text scrolls sideways by whole characters to keep the
// caret in view: the label's prefix alignment (mode 4) with the prefix length
// as the characters scrolled out at the left.
#include <cstdint>
#include <string>

#include "scene/widgets/Label.h"

class Edit : public Label {
 public:
  static constexpr int32_t kNoLimit = -1;

  // Empty, focused on construction (posts 35 with the click id it has then:
  // -1), the whole rectangle hit whatever its pixels.
  Edit();
  ~Edit() override;

  bool IsA(int32_t classId) const override;
  // "keyDownTimeout", "disallowedChars", "maxChars", "maxCharsWidth"; the
  // rest go to Label.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  void Cycle() override;
  void Draw(const RenderState& parentState) override;
  bool HandleEvent(om::Event& event) override;
  // Cuts the text to the limits, stores it, then pulls the caret back inside.
  void SetText(const std::wstring& text) override;
  void OnAddedAsChild() override;

  virtual int32_t GetCaretPos() const;
  virtual std::wstring GetDisallowedChars() const;
  virtual bool HasFocus() const;
  virtual void SetDisallowedChars(const std::wstring& chars);
  virtual void SetMaxChars(int32_t maxChars);
  virtual void SetMaxCharsWidth(int32_t maxWidth);
  // Room for one more character by count and width.
  virtual bool CanAddChar();
  // Disabling hides the caret for good; enabling waits for the next blink.
  virtual void SetCaretEnabled(bool enabled);
  // Printable (33 to 126) and not disallowed.
  virtual bool IsAllowedChar(wchar_t c) const;
  // The position clamped to the text, then the text scrolled just far enough
  // for the caret to lie within the field.
  virtual void SetCaretPos(int32_t position);
  // On: posts the focus event (the focus changes when it is dispatched). Off:
  // at once.
  virtual void SetFocus(bool on);
  // Only while the caret is enabled.
  virtual void SetCaretVisible(bool visible);

  bool IsCaretVisible() const { return _caretVisible; }
  bool IsCaretEnabled() const { return _caretEnabled; }
  int32_t GetMaxChars() const { return _maxChars; }
  int32_t GetMaxCharsWidth() const { return _maxCharsWidth; }
  int32_t GetKeyDownTimeout() const { return _keyDownTimeout; }
  void SetKeyDownTimeout(int32_t ms) { _keyDownTimeout = ms; }

  // The root time of the last key press that passed the timeout test in any
  // field (0 at start).
  static int32_t GetLastKeyTime();
  static void SetLastKeyTime(int32_t time);

 private:
  // The width of the first n characters of the text (0 without a font).
  int32_t PrefixWidth(size_t n) const;
  int32_t TextWidth(const std::wstring& text) const;
  // Posts a scene event of the type with the click id as its code.
  void Post(int32_t type) const;
  // The key-press part of HandleEvent.
  bool HandleKey(om::Event& event);
  // Inserts c at the caret when there is room; the key is taken either way.
  bool Insert(wchar_t c, bool click);

  bool _caretEnabled = true;
  bool _caretVisible = false;
  bool _focused = false;
  bool _blinked = false;  // false until the first blink toggle
  uint32_t _lastBlink = 0;
  int32_t _blinkInterval = 500;
  int32_t _caretPos = 0;
  std::wstring _disallowedChars;
  int32_t _maxChars = 2147483647;
  int32_t _maxCharsWidth = kNoLimit;
  int32_t _keyDownTimeout = 20;
};

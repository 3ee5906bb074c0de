#pragma once
// A text of several lines inside the block's width: the text is broken into
// lines at blanks, hyphens and line feeds where the next word would not fit
// (measured in the block's font), and each line becomes a label, a child of
// the block, stacked downwards at the line skip. Every line takes its style
// (font, alignment, colour, shadow) from a template clickable label that the
// block owns and never draws; when the block is clickable its lines are
// clickable labels with the block's click id and state colours, otherwise
// plain labels.
//
// Only SetText (and SetClickable when it switches the block to clickable)
// lays the lines out; the style setters restyle the lines there are, so a new
// width or font changes the breaks at the next SetText. In XML, attributes
// take effect in document order: "size", "font" and "lineSkip" shape the
// lines only when they come before "text".
//
// Breaking: a word wider than the block stands alone on its line (a first
// word too wide leaves an empty first line before it); a line keeps the blank
// after its last word when the next word did not fit; k line feeds in a row
// give k - 1 blank lines. Without a font the text is split at line feeds only.
#include <cstdint>
#include <string>
#include <vector>

#include "scene/core/FastVector.h"
#include "scene/core/Item.h"
#include "scene/widgets/ClickableLabel.h"

class Label;
class ResFont;

namespace om {
class Font;
}

class TextBlock : public Item {
 public:
  TextBlock();
  // Deletes the line labels.
  ~TextBlock() override;

  bool IsA(int32_t classId) const override;
  // "align", "clickStateColor" and an index (as ClickableLabel), "clickID" (clickable
  // when not 0), "color", "font", "lineSkip", "shadowColor", "shadowOffset",
  // "size", "spacing", "text"; anything else goes to Item.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;

  // The template's style.
  virtual int32_t GetAlign() const;
  virtual om::Color GetColor() const;
  virtual ResFont* GetFont() const;
  virtual int32_t GetLineCount() const;
  // The line skip, or the font's line height when it is 0 (0 without a font).
  virtual int32_t GetLineSkip() const;
  virtual om::Point GetShadowOffset() const;
  virtual om::Color GetShadowColor() const;
  virtual int32_t GetSpacing() const;
  virtual std::wstring GetText() const;
  virtual int32_t GetVerticalAlign() const;
  // (0, 0, the widest line's width, the sum of the lines' heights) as the
  // lines' fonts measure their texts; lines without a font count nothing.
  virtual void GetTextBounds(om::Rect& out) const;

  // Style setters: the template, then every line there is.
  virtual void SetAlign(int32_t mode);
  virtual void SetColor(const om::Color& color);
  virtual void SetFont(ResFont* font);
  virtual void SetFontId(const std::wstring& id);
  virtual void SetShadowOffset(const om::Point& offset);
  virtual void SetShadowColor(const om::Color& color);
  virtual void SetSpacing(int32_t spacing);
  // Take effect at the next layout.
  virtual void SetIndent(int32_t indent);
  virtual void SetLineSkip(int32_t skip);
  // 1 top, 2 centre, 3 bottom; any other value is top.
  virtual void SetVerticalAlign(int32_t align);
  // Only when the flag changes: stores it (the template takes the click id
  // when it turns on) and lays the text out again.
  virtual void SetClickable(bool clickable, int32_t clickID);
  // Stores the text and lays it out: the old line labels leave the block at
  // once and are deleted after the scene's cycle (one of them may be handling
  // the event that set the text).
  virtual void SetText(const std::wstring& text);

  // The line texts of a text for a width, as the block breaks them; without a
  // font, split at line feeds only.
  static std::vector<std::wstring> WrapText(const std::wstring& text, int32_t width, om::Font* font);

  const FastVector<Label*>& GetLines() const { return _lines; }
  ClickableLabel& GetTemplate() { return _template; }
  bool GetClickable() const { return _clickable; }
  int32_t GetIndent() const { return _indent; }

 protected:
  // Takes every line label out of the block and queues it for deletion.
  void DropLines();

  bool _clickable = false;
  FastVector<Label*> _lines{10};
  int32_t _lineSkip = 0;
  ClickableLabel _template;
  std::wstring _text;
  int32_t _indent = 0;
  int32_t _verticalAlign = 1;
};

#pragma once
// An actor that draws one text in one font: each glyph is cut from the font's
// texture page and drawn through the display, optionally over a
// half-transparent background rectangle of the item's size. Lines break at
// line feeds and are aligned as one block, by the widest line, within the
// item's width (which does not follow the text: a label without a size
// centres in the default 800 pixels). A label without a font draws nothing,
// not even its children.
//
// The colour of a label is its text colour (SetColor); the actor's tint stays
// white and is not used. The colour's alpha has no effect: only the label's
// alpha and its ancestors' make the text translucent. The shadow colour and
// offset are kept for the text block, which copies them; a label draws no
// shadow itself. Spacing is stored and copied but not used in drawing.
#include <cstdint>
#include <string>

#include "scene/core/Actor.h"
#include "shell/util/Geometry.h"

class ResFont;

class Label : public Actor {
 public:
  // Alignment modes; any other value aligns left.
  static constexpr int32_t kAlignCentre = 2;
  static constexpr int32_t kAlignRight = 3;
  // The first prefix-length characters lie left of the origin.
  static constexpr int32_t kAlignPrefix = 4;

  Label();
  ~Label() override;

  bool IsA(int32_t classId) const override;
  // The Item text, then " [Label] color=<r,g,b> align=<mode> text=<text>".
  std::wstring Describe(bool withModifiers) const override;
  // "text", "backColor", "backFill", "color", "align" (prefix length 0),
  // "font" (a font resource id), "size", "spacing"; anything else goes to Actor.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  void Draw(const RenderState& parentState) override;
  // Nothing happens when the alpha does not change.
  int32_t SetAlpha(int32_t a) override;
  // The text colour.
  void SetColor(const om::Color& color) override;

  virtual int32_t GetAlign() const;
  virtual bool GetBackFill() const;
  virtual om::Color GetColor() const;  // the text colour
  virtual ResFont* GetFont() const;
  virtual om::Color GetShadowColor() const;
  virtual om::Point GetShadowOffset() const;
  virtual int32_t GetSpacing() const;
  virtual std::wstring GetText() const;
  // The font's extent of the text; (0, 0) for an empty text. False, with the
  // outputs untouched, without a font.
  virtual bool MeasureText(const std::wstring& text, int32_t& width, int32_t& height) const;
  virtual void SetAlign(int32_t mode, int32_t prefixLength);
  virtual void SetBackFill(bool backFill);
  virtual void SetBackColor(const om::Color& color);
  // Not owned: the resource manager keeps the font.
  virtual void SetFont(ResFont* font);
  // The resource manager's font of that id (null when it has none).
  virtual void SetFontId(const std::wstring& id);
  virtual void SetSpacing(int32_t spacing);
  virtual void SetText(const std::wstring& text);
  // Alignment (prefix length 0), text colour, font, shadow colour and offset,
  // spacing and back fill of the other label; not its back colour or text.
  virtual void CopyStyle(const Label& other);
  // The item size becomes the text's size at the last draw plus p on every
  // side (so it belongs after the first draw).
  virtual void SetPadding(int32_t p);
  void OnAddedAsChild() override;

  const om::Color& GetBackColor() const { return _backColor; }
  int32_t GetPrefixLength() const { return _prefixLength; }
  int32_t GetMeasuredWidth() const { return _measuredWidth; }
  int32_t GetMeasuredHeight() const { return _measuredHeight; }

 protected:
  int32_t _alignMode = 1;
  bool _backFill = false;
  om::Color _backColor{0, 0, 0, 255};
  om::Color _textColor{0, 0, 0, 255};
  ResFont* _font = nullptr;
  int32_t _spacing = 0;
  std::wstring _text;
  int32_t _measuredWidth = 0;
  int32_t _measuredHeight = 0;
  int32_t _prefixLength = 0;
};

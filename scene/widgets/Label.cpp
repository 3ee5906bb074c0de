/*
 * Draws a block of text in one font and measures it. Attributes and setters only store values;
 * Draw reads them afresh each time, so a change shows at the next draw. Draw also records the
 * measured size, which SetPadding later turns into the item's size. Both drawing and measuring
 * depend on a loaded font and do nothing without one.
 */
#include "scene/widgets/Label.h"

#include <algorithm>
#include <vector>

#include "scene/core/TextNumbers.h"
#include "scene/resources/ResFont.h"
#include "scene/resources/ResourceManager.h"
#include "shell/display/Display.h"
#include "shell/fonts/Font.h"
#include "shell/util/StringUtil.h"

namespace {

// The font of a font resource when it can measure and draw.
om::Font* UsableFont(ResFont* font) {
  // A font resource may exist while its font is not loaded; callers treat that the same as having
  // no font.
  om::Font* f = font ? font->GetFont() : nullptr;
  return (f && f->IsLoaded()) ? f : nullptr;
}

}  // namespace

Label::Label() { SetName(L"Label"); }

Label::~Label() = default;

bool Label::IsA(int32_t classId) const { return classId == classid::kLabel || Actor::IsA(classId); }

std::wstring Label::Describe(bool withModifiers) const {
  return Item::Describe(withModifiers) + L" [Label] color=" + om::ColorToString(_textColor) +
         L" align=" + std::to_wstring(_alignMode) + L" text=" + _text;
}

bool Label::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"text") {
    // This reaches the virtual setter, so a subclass such as Edit applies its own text limits to
    // the attribute as well.
    SetText(value);
  } else if (name == L"backColor") {
    SetBackColor(om::StringToColor(value));
  } else if (name == L"backFill") {
    SetBackFill(om::StringToBool(value));
  } else if (name == L"color") {
    SetColor(om::StringToColor(value));
  } else if (name == L"align") {
    SetAlign(scenetext::LeadingInt(value), 0);
  } else if (name == L"font") {
    SetFontId(value);
  } else if (name == L"size") {
    SetSize(om::StringToPoint(value));
  } else if (name == L"spacing") {
    SetSpacing(scenetext::LeadingInt(value));
  } else {
    return Actor::ParseAttribute(name, value);
  }
  return true;
}

// --- accessors ---------------------------------------------------------------

int32_t Label::GetAlign() const { return _alignMode; }
bool Label::GetBackFill() const { return _backFill; }
om::Color Label::GetColor() const { return _textColor; }
ResFont* Label::GetFont() const { return _font; }
om::Color Label::GetShadowColor() const { return _shadowColor; }
om::Point Label::GetShadowOffset() const { return _shadowOffset; }
int32_t Label::GetSpacing() const { return _spacing; }
std::wstring Label::GetText() const { return _text; }

void Label::SetAlign(int32_t mode, int32_t prefixLength) {
  _alignMode = mode;
  _prefixLength = prefixLength;
}

void Label::SetBackFill(bool backFill) { _backFill = backFill; }
void Label::SetBackColor(const om::Color& color) { _backColor = color; }
void Label::SetFont(ResFont* font) { _font = font; }

void Label::SetFontId(const std::wstring& id) {
  // Without a resource manager the current font is cleared, and the label stops drawing until it
  // gets another.
  SetFont(g_pResourceManager ? g_pResourceManager->LoadFont(id) : nullptr);
}

void Label::SetSpacing(int32_t spacing) { _spacing = spacing; }
void Label::SetText(const std::wstring& text) { _text = text; }
void Label::SetColor(const om::Color& color) { _textColor = color; }

int32_t Label::SetAlpha(int32_t a) {
  if (a == _alpha) return _alpha;
  return Actor::SetAlpha(a);
}

bool Label::MeasureText(const std::wstring& text, int32_t& width, int32_t& height) const {
  om::Font* font = UsableFont(_font);
  if (!font) return false;
  if (text.empty()) {
    width = height = 0;
    return true;
  }
  om::Point extent;
  font->GetTextExtent(extent, text);
  width = extent.x;
  height = extent.y;
  return true;
}

void Label::CopyStyle(const Label& other) {
  // Copying goes through the virtual getters and setters, so overrides on either side take part.
  SetAlign(other.GetAlign(), 0);
  SetColor(other.GetColor());
  SetFont(other.GetFont());
  SetShadowColor(other.GetShadowColor());
  SetShadowOffset(other.GetShadowOffset());
  SetSpacing(other.GetSpacing());
  SetBackFill(other.GetBackFill());
}

// With a measured text of 120 by 20 and p = 5 the size becomes 130 by 30. Before the first draw
// the measured size is 0 by 0, which would give 10 by 10.
void Label::SetPadding(int32_t p) { SetSize(om::Point(_measuredWidth + 2 * p, _measuredHeight + 2 * p)); }

void Label::OnAddedAsChild() {}

// --- drawing -------------------------------------------------------------------

void Label::Draw(const RenderState& parentState) {
  om::Font* font = UsableFont(_font);
  if (!font) return;
  _renderState = parentState;
  RenderState local(parentState);
  local.transform = GetTransform() * parentState.transform;
  om::Display* display = parentState.display;
  // The transform is set before the background and the glyphs, since both are given in the label's
  // own coordinates.
  if (display) display->SetWorldTransform(local.transform);
  if (display && _backFill) {
    display->SetColor(_backColor.r, _backColor.g, _backColor.b, 128);
    display->FillRect(om::Rect(0, 0, GetWidth(), GetHeight()));
  }
  // Alphas multiply on a scale of 255: 128 under a parent at 128 gives 16384 / 255 = 64. The
  // children receive this product too.
  local.alpha = _alpha * parentState.alpha / 255;
  if (display) {
    display->SetColor(_textColor.r, _textColor.g, _textColor.b,
                      static_cast<uint8_t>(std::clamp(local.alpha, 0, 255)));
    display->SetAddColor(_addColor.r, _addColor.g, _addColor.b, _addColor.a);
  }
  // An empty text is laid out as one blank, so the measured size is that of a blank and not the
  // (0, 0) MeasureText gives for an empty string.
  const std::wstring text = _text.empty() ? std::wstring(L" ") : _text;
  MeasureText(text, _measuredWidth, _measuredHeight);
  std::vector<om::Rect> dst, src;
  om::Point size;
  font->Layout(size, text, dst, src);
  int32_t x = 0;
  if (_alignMode == kAlignCentre) {
    // In a width of 200 a block 80 wide starts at 60; one 260 wide starts at -30 and overhangs
    // both sides equally. The qualified call means an override of GetWidth does not affect
    // alignment.
    x = (Item::GetWidth() - size.x) / 2;
  } else if (_alignMode == kAlignRight) {
    x = Item::GetWidth() - size.x;
  } else if (_alignMode == kAlignPrefix) {
    // A prefix longer than the text is the whole text.
    const size_t prefix = static_cast<size_t>(std::clamp<int32_t>(_prefixLength, 0, static_cast<int32_t>(text.size())));
    om::Point extent;
    if (prefix > 0) font->GetTextExtent(extent, text.substr(0, prefix));
    // If the first three characters measure 24 pixels, the block moves to x = -24 and the fourth
    // character begins at about the origin.
    x = -extent.x;
  }
  // Without a display the layout, the measured size and the children are still processed; only the
  // output is skipped.
  if (display) {
    const om::RefPtr<om::Surface>& page = font->GetPage();
    // The two lists run in parallel, one target and one source rectangle per glyph; the loop stops
    // at the shorter.
    for (size_t i = 0; i < dst.size() && i < src.size(); ++i) {
      om::Rect to = dst[i];
      to.x += x;
      display->DrawSurfacePart(src[i], to, page);
    }
  }
  // Children come last, so they lie over the text, and take the label's transform and combined
  // alpha.
  DrawChildren(local);
}

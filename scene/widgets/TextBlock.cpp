/*
 * Breaks a text into lines that fit a width and keeps one child label for each line. The style
 * setters write the template first and then the labels there are; the style getters read the
 * template. SetText builds the labels: it drops the old ones, has WrapText cut the text and gives
 * each new label its font and colours from the template. Size, indent, line skip and vertical
 * alignment reach the lines only there, so they must be set before the text.
 */
#include "scene/widgets/TextBlock.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "scene/core/RootItem.h"
#include "scene/core/TextNumbers.h"
#include "scene/resources/ResFont.h"
#include "scene/resources/ResourceManager.h"
#include "shell/fonts/Font.h"
#include "shell/util/StringUtil.h"

namespace {

om::Font* UsableFont(ResFont* font) {
  om::Font* f = font ? font->GetFont() : nullptr;
  return (f && f->IsLoaded()) ? f : nullptr;
}

// Without a font nothing can be measured: the text is split at its line feeds
// (an empty piece between two line feeds is a blank line).
std::vector<std::wstring> SplitAtLineFeeds(const std::wstring& text) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  // The test is <= because a text ending in a line feed still has an empty last piece at start ==
  // size; the last piece sets start to size + 1, which ends the loop. "a\n\nb" is cut into "a", ""
  // and "b" and comes back as "a", " ", "b".
  while (start <= text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    const std::wstring piece = text.substr(start, end - start);
    // The trimming below knows an empty piece by this blank, so a first or last line that is
    // itself one blank goes too.
    lines.push_back(piece.empty() ? std::wstring(L" ") : piece);
    start = end + 1;
  }
  // Line feeds at the ends make no lines, as with a font.
  while (!lines.empty() && lines.front() == L" ") lines.erase(lines.begin());
  while (!lines.empty() && lines.back() == L" ") lines.pop_back();
  return lines;
}

}  // namespace

TextBlock::TextBlock() : Item(L"TextBlock") { _template.MarkAsMemberOf(&GetName()); }

TextBlock::~TextBlock() {
  for (int32_t i = 0; i < _lines.count; ++i) {
    Label* line = _lines.data[i];
    _lines.data[i] = nullptr;
    delete line;  // its destructor takes it out of the children
  }
  _lines.DeleteAll();
}

bool TextBlock::IsA(int32_t classId) const { return classId == classid::kTextBlock || Item::IsA(classId); }

// --- attributes ------------------------------------------------------------------

bool TextBlock::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  // Any result but -2 hands the attribute to the template alone, so lines already built keep their
  // state colours until the next SetText.
  if (ClickableLabel::StateColorIndex(name) != -2) return _template.ParseAttribute(name, value);
  if (name == L"align") {
    SetAlign(scenetext::LeadingInt(value));
  } else if (name == L"clickID") {
    const int32_t id = om::StringToInt(value);
    SetClickable(id != 0, id);
  } else if (name == L"color") {
    SetColor(om::StringToColor(value));
  } else if (name == L"font") {
    SetFontId(value);
  } else if (name == L"lineSkip") {
    SetLineSkip(om::StringToInt(value));
  } else if (name == L"shadowColor") {
    SetShadowColor(om::StringToColor(value));
  } else if (name == L"shadowOffset") {
    SetShadowOffset(om::StringToPoint(value));
  } else if (name == L"size") {
    SetSize(om::StringToPoint(value));
  } else if (name == L"spacing") {
    SetSpacing(scenetext::LeadingInt(value));
  } else if (name == L"text") {
    SetText(value);
  } else {
    return Item::ParseAttribute(name, value);
  }
  return true;
}

// --- getters -----------------------------------------------------------------------

int32_t TextBlock::GetAlign() const { return _template.GetAlign(); }
om::Color TextBlock::GetColor() const { return _template.GetColor(); }
ResFont* TextBlock::GetFont() const { return _template.GetFont(); }
int32_t TextBlock::GetLineCount() const { return _lines.count; }

int32_t TextBlock::GetLineSkip() const {
  if (_lineSkip != 0) return _lineSkip;
  om::Font* font = UsableFont(_template.GetFont());
  return font ? font->GetLineHeight() : 0;
}

om::Point TextBlock::GetShadowOffset() const { return _template.GetShadowOffset(); }
om::Color TextBlock::GetShadowColor() const { return _template.GetShadowColor(); }
int32_t TextBlock::GetSpacing() const { return _template.GetSpacing(); }
std::wstring TextBlock::GetText() const { return _text; }
int32_t TextBlock::GetVerticalAlign() const { return _verticalAlign; }

void TextBlock::GetTextBounds(om::Rect& out) const {
  int32_t width = 0, height = 0;
  for (int32_t i = 0; i < _lines.count; ++i) {
    const Label* line = _lines.data[i];
    om::Font* font = line ? UsableFont(line->GetFont()) : nullptr;
    if (!font) continue;
    om::Point extent;
    font->GetTextExtent(extent, line->GetText());
    if (extent.x > width) width = extent.x;
    // Adds the heights the fonts measure, not the line skip, so a skip set by hand makes the
    // stacked lines span more or less than this.
    height += extent.y;
  }
  out = om::Rect(0, 0, width, height);
}

// --- setters -----------------------------------------------------------------------

void TextBlock::SetAlign(int32_t mode) {
  _template.SetAlign(mode, 0);
  for (int32_t i = 0; i < _lines.count; ++i) _lines.data[i]->SetAlign(mode, 0);
}

void TextBlock::SetColor(const om::Color& color) {
  _template.SetColor(color);
  for (int32_t i = 0; i < _lines.count; ++i) _lines.data[i]->SetColor(color);
}

void TextBlock::SetFont(ResFont* font) {
  _template.SetFont(font);
  for (int32_t i = 0; i < _lines.count; ++i) _lines.data[i]->SetFont(_template.GetFont());
}

void TextBlock::SetFontId(const std::wstring& id) {
  SetFont(g_pResourceManager ? g_pResourceManager->LoadFont(id) : nullptr);
}

void TextBlock::SetShadowOffset(const om::Point& offset) {
  _template.SetShadowOffset(offset);
  for (int32_t i = 0; i < _lines.count; ++i) _lines.data[i]->SetShadowOffset(offset);
}

void TextBlock::SetShadowColor(const om::Color& color) {
  _template.SetShadowColor(color);
  for (int32_t i = 0; i < _lines.count; ++i) _lines.data[i]->SetShadowColor(color);
}

void TextBlock::SetSpacing(int32_t spacing) {
  _template.SetSpacing(spacing);
  for (int32_t i = 0; i < _lines.count; ++i) _lines.data[i]->SetSpacing(spacing);
}

void TextBlock::SetIndent(int32_t indent) { _indent = indent; }
void TextBlock::SetLineSkip(int32_t skip) { _lineSkip = skip; }
void TextBlock::SetVerticalAlign(int32_t align) { _verticalAlign = align; }

void TextBlock::SetClickable(bool clickable, int32_t clickID) {
  if (clickable == _clickable) return;
  _clickable = clickable;
  if (clickable) _template.SetClickID(clickID);
  // Clickable and plain lines are objects of different classes, so they are built anew. The
  // argument is _text itself: SetText must not empty _text before it has read its parameter.
  SetText(_text);
}

// --- layout ------------------------------------------------------------------------

void TextBlock::DropLines() {
  for (int32_t i = 0; i < _lines.count; ++i) {
    Label* line = _lines.data[i];
    if (!line) continue;
    DetachChild(line);
    // Without a root item the label is deleted at once, so this must not then be reached from
    // inside one of the labels.
    if (g_pRootItem) {
      line->DeleteLater();
    } else {
      delete line;
    }
  }
  // The labels are no longer the block's: the destructor must not find them here and delete them a
  // second time.
  _lines.count = 0;
}

void TextBlock::SetText(const std::wstring& text) {
  DropLines();
  _text = text;
  if (_text.empty()) return;
  const std::vector<std::wstring> lines = WrapText(_text, GetWidth(), UsableFont(_template.GetFont()));
  // The line positions and priorities are summed in 64 bits and held at the
  // int range: a hostile line skip, height or priority must not overflow them.
  const auto clamp = [](int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
  };
  const int64_t skip = GetLineSkip();
  const int32_t count = static_cast<int32_t>(lines.size());
  int64_t top = 0;
  // With height 100, skip 20 and 3 lines, centre starts at (100 - 60) / 2 = 20 and bottom at 40. A
  // text taller than the block gives a negative top, so its first lines begin above the block.
  if (_verticalAlign == 2) {
    top = (GetHeight() - skip * count) / 2;
  } else if (_verticalAlign == 3) {
    top = GetHeight() - skip * count;
  }
  for (int32_t k = 0; k < count; ++k) {
    Label* line = nullptr;
    if (_clickable) {
      auto* clickable = new ClickableLabel();
      clickable->SetClickID(_template.GetClickID());
      for (int32_t c = 0; c < ClickableLabel::kStateColors; ++c)
        clickable->SetStateColor(c, _template.GetStateColor(c));
      line = clickable;
    } else {
      line = new Label();
    }
    line->SetFont(GetFont());
    line->SetAlign(GetAlign(), 0);
    line->SetSize(GetSize());
    line->SetColor(GetColor());
    line->SetPosition(om::Point(k == 0 ? 0 : _indent, clamp(top)));
    // Priorities count up from the block's own: a block at 5 with three lines gives 5, 6 and 7.
    line->SetPriority(clamp(int64_t(GetPriority()) + k));
    line->SetShadowColor(GetShadowColor());
    line->SetShadowOffset(GetShadowOffset());
    line->SetText(lines[static_cast<size_t>(k)]);
    _lines.Add(line);
    AddChild(line);
    // Held at the int range after each step, so the next sum of two int-sized values always fits
    // in 64 bits.
    top = clamp(top + skip);
  }
}

// Adds up token widths and closes a line when the next token would reach the width. At width 100,
// a word of 60, a blank of 5 and a word of 50 go 60, 65, 115: the first line is the word with its
// blank, and the second word starts the next line at 50.
std::vector<std::wstring> TextBlock::WrapText(const std::wstring& text, int32_t width, om::Font* font) {
  if (!font) return SplitAtLineFeeds(text);
  std::vector<std::wstring> tokens;
  om::Tokenize(text, tokens, L" -\n", true);
  std::vector<std::wstring> lines;
  std::wstring current;
  int32_t currentWidth = 0;
  for (const std::wstring& token : tokens) {
    om::Point extent;
    font->GetTextExtent(extent, token);
    const int32_t w = extent.x;
    const int32_t n = currentWidth + w;
    const size_t feeds = static_cast<size_t>(std::count(token.begin(), token.end(), L'\n'));
    // The sum must stay below the width: at width 100 a sum of 99 fits and 100 breaks. A line feed
    // breaks the line whatever the sum.
    if (n < width && feeds == 0) {
      current += token;
      currentWidth = n;
      continue;
    }
    lines.push_back(current);
    if (feeds > 0) {
      // A run of break characters with line feeds ends the line; each line
      // feed after the first is a blank line.
      current.clear();
      currentWidth = 0;
      for (size_t i = 1; i < feeds; ++i) lines.push_back(L" ");
    } else if (token == L" " || token == L"-") {
      // A lone blank or hyphen that does not fit is dropped, so the next line starts with the
      // token after it.
      current.clear();
      currentWidth = 0;
    } else {
      current = token;
      currentWidth = w;
    }
  }
  // After a break that carried nothing over the width is 0, so a text ending there gets no extra
  // empty line.
  if (currentWidth > 0) lines.push_back(current);
  return lines;
}

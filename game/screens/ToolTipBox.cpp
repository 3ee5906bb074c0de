/*
 * Turns a control's click id into a framed text beside the pointer. Load prepares one text per id
 * and the hidden parts; Show then filters the id, formats its text, reveals and measures it, fits
 * the frame to that size and places the whole. _currentId links these steps: SetText formats for
 * it and Position does nothing while it is 0. The text block carries the frame as children, so
 * joining the scene and moving are done on that one item.
 */
#include "game/screens/ToolTipBox.h"

#include <algorithm>

#include "game/core/app/CommandTable.h"
#include "game/core/data/FormatText.h"
#include "game/core/data/TextTable.h"
#include "scene/core/ClassIds.h"
#include "scene/core/HoverHandler.h"
#include "scene/core/RootItem.h"
#include "shell/input/MousePosition.h"
#include "shell/util/Rect.h"

namespace {

// The formatted text's buffer: 256 characters with its terminating 0.
constexpr size_t kFormatBuffer = 256;

const om::Color kTextColor(50, 0, 25, 255);
const om::Color kBackColor(254, 188, 61, 161);
const om::Color kEdgeColor(255, 252, 0, 255);

}  // namespace

ToolTipBox::ToolTipBox() {
  GrowTexts(1);
  for (Item* part : {static_cast<Item*>(&_text), static_cast<Item*>(&_back), static_cast<Item*>(&_top),
                     static_cast<Item*>(&_bottom), static_cast<Item*>(&_left), static_cast<Item*>(&_right)}) {
    part->MarkAsMemberOf(&_holderName);
  }
}

ToolTipBox::~ToolTipBox() {
  // The parts are members of this object, so they leave the item tree before their own destructors
  // run; otherwise a parent could keep a pointer to a destroyed text block.
  for (ColorRect* edge : {&_right, &_left, &_bottom, &_top, &_back}) _text.DetachChild(edge);
  if (Item* parent = _text.GetParent()) parent->DetachChild(&_text);
  ClearTexts();
}

void ToolTipBox::AppendText(const std::wstring& text) {
  // Grows one text before the array is full: with 63 texts and room for 64 the capacity becomes
  // 128, so 200 texts end with room for 256.
  if (_count + 1 >= _capacity) GrowTexts(1);
  _texts[_count++] = text;
}

void ToolTipBox::Load() {
  const char* lastKey = nullptr;
  std::wstring text;
  for (int32_t id = 0; id < kIds; ++id) {
    const char* key = commandtable::ToolTipKey(id);
    // Compares pointers, not characters, so only neighbouring ids with the very same key share a
    // look-up. A null key at id 0 equals the initial lastKey and leaves the text empty.
    if (key != lastKey) {
      // One look-up per key: a range shares its text.
      lastKey = key;
      text.clear();
      if (key && g_pTextTable) text = g_pTextTable->GetText(std::wstring(key, key + std::char_traits<char>::length(key)));
    }
    // Empty texts are appended too, which keeps a text's index equal to its id.
    AppendText(text);
  }

  _text.SetWidth(kWidth);
  _text.SetHeight(kHeight);
  _text.SetName(L"Tool Tip");
  _text.SetFontId(kFont);
  _text.SetPriority(kTextPriority);
  _text.SetText(_texts[0]);
  _text.SetColor(kTextColor);
  _text.SetPosition(om::GetMousePosition());

  _back.SetDimension(om::Point(kWidth, kHeight));
  _back.SetColor(kBackColor);
  _back.SetName(L"ToolTipBack");
  _back.SetPriority(kBackPriority);
  _back.SetPosition(om::Point(0, 0));
  _back.SetAlpha(kBackAlpha);
  _text.AddChild(&_back);

  const struct {
    ColorRect* edge;
    const wchar_t* name;
  } edges[] = {{&_top, L"ToolTipTop"}, {&_bottom, L"ToolTipBottom"}, {&_left, L"ToolTipLeft"}, {&_right, L"ToolTipRight"}};
  for (const auto& e : edges) {
    e.edge->SetDimension(om::Point(kWidth, kHeight));
    e.edge->SetColor(kEdgeColor);
    e.edge->SetName(e.name);
    e.edge->SetPriority(kEdgePriority);
    e.edge->SetPosition(om::Point(0, 0));
    _text.AddChild(e.edge);
  }
  SetPartsShown(false);
}

void ToolTipBox::JoinScene() {
  if (_joined || !g_pRootItem) return;
  g_pRootItem->AddChild(&_text);
  _joined = true;
}

void ToolTipBox::SetPartsShown(bool shown) {
  for (Item* part : {static_cast<Item*>(&_text), static_cast<Item*>(&_back), static_cast<Item*>(&_top),
                     static_cast<Item*>(&_bottom), static_cast<Item*>(&_left), static_cast<Item*>(&_right)}) {
    part->SetVisible(shown);
    part->SetEnabled(shown);
  }
}

bool ToolTipBox::IsEnabled(int32_t id) {
  if (id < 0 || id >= kIds || id >= _count || _texts[id].empty()) return false;
  Item* hud = _host ? _host->ToolTipHudTree() : nullptr;
  // A missing host, HUD or matching child counts as enabled; from here on only a matching child
  // can turn the id down.
  if (!hud) return true;
  FastVector<Item*>& children = hud->GetSortedChildren();
  for (int32_t i = 0; i < children.count; ++i) {
    Item* child = children.data[i];
    if (child && child->GetClickID() == id) return child->GetEnabled();
  }
  return true;
}

om::Point ToolTipBox::MeasureText() {
  om::Rect bounds;
  _text.GetTextBounds(bounds);
  return om::Point(bounds.Width(), bounds.Height());
}

void ToolTipBox::Show(int32_t id) {
  if (!IsEnabled(id)) return;
  JoinScene();
  // Set before SetText, which formats the text of _currentId and uses its argument only as a range
  // check.
  _currentId = id;
  SetText(id);
  SetPartsShown(true);
  const om::Point size = MeasureText();
  const int32_t w = size.x, h = size.y;
  // For a 100 by 20 text the back covers x -3 to 100 and y -1 to 22; the edges lie just outside
  // it, at x -4 and 101 and y -2 and 23. The offsets depend on each other, so change them
  // together. Position comes last because it reads the back's new size.
  _back.SetDimension(om::Point(w + 4, h + 4));
  _back.SetPosition(om::Point(-3, -1));
  _top.SetDimension(om::Point(w + 6, 1));
  _top.SetPosition(om::Point(-4, -2));
  _bottom.SetDimension(om::Point(w + 5, 1));
  _bottom.SetPosition(om::Point(-3, h + 3));
  _left.SetDimension(om::Point(1, h + 5));
  _left.SetPosition(om::Point(-4, -1));
  _right.SetDimension(om::Point(1, h + 5));
  _right.SetPosition(om::Point(w + 1, -1));
  Position();
}

void ToolTipBox::Hide() {
  _currentId = 0;
  SetPartsShown(false);
}

om::Point ToolTipBox::PlaceNear(const om::Point& pointer, const om::Point& size) {
  const int64_t px = pointer.x, py = pointer.y, w = size.x, h = size.y;
  // A 104 by 24 box for pointer (780, 560) needs 634 pixels downwards, so it opens above at y 531;
  // its x of 754 would pass the right side and becomes 694. The 64-bit sums cannot overflow for
  // extreme pointers.
  const int64_t y = py + h + 50 <= kScreenHeight ? py + 30 : py - 5 - h;
  int64_t x = px - w / 4;
  if (x + w + 2 > kScreenWidth) {
    x = kScreenWidth - 2 - w;
  } else if (x < 2) {
    x = 2;
  }
  auto clamp32 = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return om::Point(clamp32(x), clamp32(y));
}

void ToolTipBox::Position() {
  if (_currentId <= 0) return;
  _text.SetPosition(PlaceNear(om::GetMousePosition(), om::Point(_back.GetWidth(), _back.GetHeight())));
}

std::wstring ToolTipBox::FormattedText(int32_t id) {
  if (id < 0 || id >= kIds || id >= _count) return std::wstring();
  const std::wstring& text = _texts[id];
  // The ids become offsets for the host: id 21 asks for slot 2, id 120 for lab upgrade 5. Without
  // a host the name is empty and the price 0.
  if (id >= kFirstDeleteSlotId && id <= kLastDeleteSlotId) {
    return FormatChecked(kFormatBuffer, text, {_host ? _host->ToolTipProfileName(id - kFirstDeleteSlotId) : L""});
  }
  if (id == kDeleteGameYesId || id == kDeleteGameNoId) {
    return FormatChecked(kFormatBuffer, text, {_host ? _host->ToolTipCurrentProfileName() : L""});
  }
  if (id >= kFirstLabUpgradeId && id <= kLastLabUpgradeId) {
    return FormatChecked(kFormatBuffer, text, {_host ? _host->ToolTipLabCost(id - kFirstLabUpgradeId) : 0});
  }
  return text.size() < kFormatBuffer ? text : text.substr(0, kFormatBuffer - 1);
}

void ToolTipBox::SetText(int32_t id) {
  if (id < 0 || id >= kIds) return;
  _text.SetText(FormattedText(_currentId));
}

void ToolTipBox::AttachHoverHandlers(FastVector<Item*>& children, int32_t first) {
  for (int32_t i = std::max(first, 0); i < children.count; ++i) {
    Item* child = children.data[i];
    if (!child || child->GetClickID() <= 0 || child->FindHandlerByClass(classid::kHoverHandler)) continue;
    child->AddHandler(new HoverHandler(kHoverDelayMs));
  }
}

void ToolTipBox::GrowTexts(int32_t n) {
  const int64_t wanted = (int64_t{_count} + std::max(n, 0)) / kGrowStep * kGrowStep + kGrowStep;
  const int32_t capacity = static_cast<int32_t>(std::min<int64_t>(wanted, INT32_MAX));
  // The old array is replaced only once the new one is allocated and filled.
  std::unique_ptr<std::wstring[]> grown(new std::wstring[capacity]);
  for (int32_t i = 0; i < _count; ++i) grown[i] = std::move(_texts[i]);
  _texts = std::move(grown);
  _capacity = capacity;
}

void ToolTipBox::ClearTexts() {
  _texts.reset();
  _count = 0;
  _capacity = 0;
}

void ToolTipBox::SetToolTipText(int32_t id, const std::wstring& text) {
  // Bounded by _count, so a text set before Load is dropped.
  if (id >= 0 && id < _count) _texts[id] = text;
}

std::wstring ToolTipBox::GetToolTipText(int32_t id) const {
  return id >= 0 && id < _count ? _texts[id] : std::wstring();
}

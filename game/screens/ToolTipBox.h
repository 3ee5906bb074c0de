#pragma once
// The tool tips: the one framed text box that opens near the pointer when it
// has rested on a clickable control, with the text of the control's click id
// (ids 0 to 199; their keys are the command table's, CommandTable.h).
//
// The box owns the 200 texts, the text block "Tool Tip" and the five
// rectangles of its frame ("ToolTipBack" and the four one-pixel edges, all
// children of the text block, so moving the text moves the frame). What the
// box reads of the game (the HUD tree, the profile names, the lab costs)
// comes through a ToolTipHost.
//
// Load may run on the loading thread: it fills the texts and sets the parts
// up, but the text block joins the scene root only in JoinScene, on the main
// thread (Show joins it too when nobody did). Everything else: main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "scene/core/FastVector.h"
#include "scene/core/Item.h"
#include "scene/widgets/ColorRect.h"
#include "scene/widgets/TextBlock.h"
#include "shell/util/Point.h"

// What the tool tips read of the game.
class ToolTipHost {
 public:
  virtual ~ToolTipHost() = default;
  // The HUD's tree ("HUD Tree"); null while there is none.
  virtual Item* ToolTipHudTree() = 0;
  // The name of profile slot 0 to 5; empty for an empty slot.
  virtual std::wstring ToolTipProfileName(int32_t slot) = 0;
  // The current profile's name; empty when none is current.
  virtual std::wstring ToolTipCurrentProfileName() = 0;
  // The price of lab upgrade 0 to 26.
  virtual int32_t ToolTipLabCost(int32_t upgrade) = 0;
};

class ToolTipBox {
 public:
  static constexpr int32_t kIds = 200;
  static constexpr int32_t kGrowStep = 64;
  static constexpr int32_t kHoverDelayMs = 1000;
  static constexpr int32_t kWidth = 200;
  static constexpr int32_t kHeight = 160;
  static constexpr int32_t kTextPriority = 2147418111;
  static constexpr int32_t kBackPriority = 2147418110;
  static constexpr int32_t kEdgePriority = 2147418109;
  static constexpr int32_t kBackAlpha = 161;
  static constexpr int32_t kScreenWidth = 800;
  static constexpr int32_t kScreenHeight = 600;
  // The ids whose texts are formats, and the wave-warning buttons' ids.
  static constexpr int32_t kFirstDeleteSlotId = 19;
  static constexpr int32_t kLastDeleteSlotId = 24;
  static constexpr int32_t kDeleteGameYesId = 28;
  static constexpr int32_t kDeleteGameNoId = 29;
  static constexpr int32_t kFirstLabUpgradeId = 115;
  static constexpr int32_t kLastLabUpgradeId = 141;
  static constexpr int32_t kFirstWaveWarningId = 177;
  static constexpr int32_t kLastWaveWarningId = 184;
  static constexpr const wchar_t* kFont = L"fntToolTip";

  // No texts yet (room for 64), nothing shown, the parts at their defaults.
  ToolTipBox();
  // Takes the parts out of the scene; the texts go.
  virtual ~ToolTipBox();
  ToolTipBox(const ToolTipBox&) = delete;
  ToolTipBox& operator=(const ToolTipBox&) = delete;

  void SetHost(ToolTipHost* host) { _host = host; }

  // Appends the 200 texts in id order (from the text table; a key it lacks
  // gives an empty text) and sets the six parts up, hidden and disabled.
  void Load();
  // Adds the text block to the scene root (main thread); once.
  void JoinScene();
  // Shows the tip of id near the pointer when IsEnabled(id); else nothing.
  void Show(int32_t id);
  // Nothing shown: current id 0, the six parts hidden and disabled.
  void Hide();
  // Moves the box near the last pointer position (PlaceNear); nothing while
  // no tip is shown.
  void Position();
  // The text block takes the current id's text, formatted for id; ids
  // outside 0 to 199 are ignored.
  void SetText(int32_t id);
  // False for an id outside 0 to 199 or with an empty text, and for the id
  // of a disabled control among the HUD tree's direct children (the first
  // in draw order with that click id); true otherwise.
  bool IsEnabled(int32_t id);
  // The text of id as the box shows it: the formats filled through the
  // checked formatter, at most 255 characters. Empty outside 0 to 199.
  std::wstring FormattedText(int32_t id);

  // A hover handler (kHoverDelayMs) for every item of the list from index
  // first on whose click id is above 0. An item that already has one keeps
  // that one, so that one rest posts one hover.
  static void AttachHoverHandlers(FastVector<Item*>& children, int32_t first);
  // Where a box of that size opens for that pointer: below the pointer when
  // it fits with 50 pixels to spare, else above it; a quarter of its width
  // left of the pointer, held 2 pixels inside the screen.
  static om::Point PlaceNear(const om::Point& pointer, const om::Point& size);

  // Room for n more texts: capacity ((count + n) / 64 + 1) * 64.
  void GrowTexts(int32_t n);
  void ClearTexts();
  // Writes a text (the wave warnings rewrite ids 177 to 184); ids outside
  // the filled texts are ignored.
  void SetToolTipText(int32_t id, const std::wstring& text);
  std::wstring GetToolTipText(int32_t id) const;

  int32_t GetCount() const { return _count; }
  int32_t GetCapacity() const { return _capacity; }
  int32_t GetCurrentId() const { return _currentId; }
  TextBlock& GetTextBlock() { return _text; }
  ColorRect& GetBack() { return _back; }
  ColorRect& GetTop() { return _top; }
  ColorRect& GetBottom() { return _bottom; }
  ColorRect& GetLeft() { return _left; }
  ColorRect& GetRight() { return _right; }

 protected:
  // The shown text's size: the widest line and the sum of the line heights.
  virtual om::Point MeasureText();

 private:
  void AppendText(const std::wstring& text);
  void SetPartsShown(bool shown);

  std::unique_ptr<std::wstring[]> _texts;
  int32_t _count = 0;
  int32_t _capacity = 0;
  int32_t _currentId = 0;
  TextBlock _text;
  ColorRect _back;
  ColorRect _top;
  ColorRect _bottom;
  ColorRect _left;
  ColorRect _right;
  ToolTipHost* _host = nullptr;
  bool _joined = false;
  std::wstring _holderName = L"ToolTipBox";
};

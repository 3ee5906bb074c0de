#pragma once
// The warning signs of a level, one per "warning" element of its level XML:
// which paths a sign stands for, where it stands and which of its icons the
// coming wave lights. Between waves a sign shows for each path the coming
// wave uses (its kind icons crawler and flier, its speed icons fast and
// slow, or a boss alone), with a tool tip of the button id 177 + path that
// says the same; all are hidden when a wave starts.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/core/Actor.h"
#include "scene/widgets/Button.h"

class Item;
class ResourceManager;
class XmlData;
struct WaveSpec;

class WaveWarning {
 public:
  static constexpr int32_t kPaths = 8;
  // The first sign button's click and tool-tip id (path 0).
  static constexpr int32_t kFirstButtonId = 177;
  // Speeds below are slow, above fast, in pixels per second as written.
  static constexpr int32_t kSlowBelow = 30;
  static constexpr int32_t kFastAbove = 40;
  static constexpr int32_t kHoverDelayMs = 1000;
  static constexpr int32_t kButtonPriority = 268435455;
  static constexpr int32_t kKindPriority = 268435457;
  static constexpr int32_t kSpeedPriority = 268435458;

  struct Record {
    int32_t path = 0;   // "path"
    int32_t path2 = 0;  // "path2"
    float x = 0.0f;     // "x" + 112: screen pixels
    float y = 0.0f;     // "y"
    bool shown = false;  // the button
    bool crawler = false;
    bool flier = false;
    bool boss = false;
    bool fast = false;
    bool slow = false;
    // Button and icons hidden.
    void Hide() { shown = crawler = flier = boss = fast = slow = false; }

    // The sign's scene items: the button "WarningBack" (click and tool-tip
    // id 177 + path, its own hover handler) and the five icons on it. They
    // live apart from the record, so that the list can grow without moving
    // an item the tree holds; they follow the flags above (ShowItems).
    struct Items {
      Button back;
      Actor crawler, flier, boss, fast, slow;
    };
    std::unique_ptr<Items> items;
    // The items' visibility from the flags.
    void ShowItems();
  };

  // What a preparation changes outside the signs.
  struct Effects {
    // The shop's buttons after the allow mask grew.
    std::function<void()> shopChanged;
    // A sign's tool-tip text (id 177 + path).
    std::function<void(int32_t id, const std::wstring& text)> setToolTip;
    // A text of the text table ("tt_wave_" keys).
    std::function<std::wstring(const wchar_t* key)> text;
  };

  static constexpr int32_t kGrowStep = 64;
  // The six pictures of the signs, registered once (loading thread) after a
  // step of the load bar (stepProgress).
  static void Init(ResourceManager* resources, const std::function<void()>& stepProgress);

  WaveWarning() { Grow(1); }
  // Room for count + n signs, in steps of 64 (the items never move: they
  // live apart from the records).
  void Grow(int32_t n);
  int32_t Capacity() const { return static_cast<int32_t>(_records.capacity()); }

  // One sign from a "warning" element; a path or path2 outside 0 to 7 skips
  // the element with a debug line (its button would take another id).
  void AddPath(XmlData* element);
  // Hides every sign.
  void HideAll();
  // Removes every sign (its items leave the tree as they go).
  void Clear() { _records.clear(); }
  // Puts every sign's items into the layer (the level's object layer).
  void Attach(Item* layer);

  // Brings the allow mask up to the coming wave: every wave before the
  // first one numbered currentWave, in file order, adds its allowed shop
  // items (the shop is told each time). Then that wave is classified; when
  // none carries the number, nothing is. Answers whether one was.
  bool Prepare(const std::vector<WaveSpec>& waves, int32_t currentWave, uint32_t& allowMask, bool& bossWave,
               const Effects& effects);
  // Lights the signs of the wave's paths and writes their tool tips; a boss
  // sets bossWave.
  void Classify(const WaveSpec& wave, bool& bossWave, const Effects& effects);
  // The tool tip of a shown sign (the texts through effects.text).
  static std::wstring ToolTipText(const Record& record, const Effects& effects);

  int32_t Count() const { return static_cast<int32_t>(_records.size()); }
  const Record& Get(int32_t i) const { return _records[static_cast<size_t>(i)]; }

 private:
  std::vector<Record> _records;
};

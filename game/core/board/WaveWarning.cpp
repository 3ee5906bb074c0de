/*
 * Builds the warning signs of a level and lights them for the coming wave. AddPath makes a sign
 * with its items hidden, and Attach puts the items into a layer. Prepare finds the coming wave and
 * passes it to Classify, which turns the wave's entries into flags on the records; ShowItems
 * copies these flags to the items, and the tool tips are worded from them. Classify adds to the
 * flags without resetting them first, so HideAll has to run between two waves or the icons of the
 * earlier one stay lit.
 */
#include "game/core/board/WaveWarning.h"

#include <climits>

#include "game/core/board/LevelXml.h"
#include "game/core/data/FormatText.h"
#include "scene/core/HoverHandler.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "shell/util/DebugStream.h"
#include "shell/util/Point.h"

namespace {

constexpr float kFieldLeft = 112.0f;
// The formatted tool tip's buffer: 256 characters with its terminating 0.
constexpr size_t kToolTipBuffer = 256;

// The name scripts see as the holder of the signs' items.
const std::wstring kHolder = L"WaveWarning";

bool OnAPath(int32_t path) { return path >= 0 && path < WaveWarning::kPaths; }

std::wstring TextOf(const WaveWarning::Effects& effects, const wchar_t* key) {
  return effects.text ? effects.text(key) : std::wstring();
}

}  // namespace

// A null element still makes a sign: both paths 0, at x 112 and y 0.
void WaveWarning::AddPath(XmlData* element) {
  Record record;
  if (element != nullptr) {
    element->GetInt(L"path", record.path, 0);
    element->GetInt(L"path2", record.path2, 0);
    element->GetFloat(L"x", record.x, 0.0f);
    element->GetFloat(L"y", record.y, 0.0f);
  }
  // Both paths must pass, since Classify uses them as indexes into an array of kPaths entries.
  if (!OnAPath(record.path) || !OnAPath(record.path2)) {
    om::DebugStream() << L"WaveWarning::AddPath() - a warning on path " << record.path << L" and " << record.path2
                      << L" skipped: paths are 0 to " << (kPaths - 1);
    return;
  }
  record.x += kFieldLeft;
  record.items = std::make_unique<Record::Items>();
  Record::Items& items = *record.items;
  items.back.SetPriority(kButtonPriority);
  items.back.SetName(L"WarningBack");
  items.back.SetAnim(L"warningBack", -1, -1);
  // The file's position held at the int range (a hostile "x" or "y").
  const om::Point at(om::TruncToInt(double(record.x) - items.back.GetWidth() * 0.5),
                     om::TruncToInt(double(record.y) - items.back.GetHeight() * 0.5));
  // The record holds the sign's centre, the item its corner: an "x" of 188 becomes 300, and a
  // button 40 wide then starts at 280. The icons below take this same corner instead of being
  // centred by their own size.
  items.back.SetPosition(at);
  // Only the first path makes the id, so a sign for paths 3 and 5 answers to 180.
  items.back.SetClickID(kFirstButtonId + record.path);
  items.back.AddHandler(new HoverHandler(kHoverDelayMs));
  const struct {
    Actor* icon;
    const wchar_t* name;
    const wchar_t* image;
    int32_t priority;
  } icons[] = {{&items.crawler, L"WarningCrawler", L"warningCrawler", kKindPriority},
               {&items.flier, L"WarningFlier", L"warningFlier", kKindPriority},
               {&items.boss, L"WarningBoss", L"warningBoss", kKindPriority},
               {&items.fast, L"WarningFast", L"warningFast", kSpeedPriority},
               {&items.slow, L"WarningSlow", L"warningSlow", kSpeedPriority}};
  for (const auto& icon : icons) {
    icon.icon->SetName(icon.name);
    icon.icon->SetAnim(icon.image, -1, -1);
    icon.icon->SetPriority(icon.priority);
    icon.icon->SetPosition(at);
  }
  for (Actor* item : {static_cast<Actor*>(&items.back), &items.crawler, &items.flier, &items.boss, &items.fast,
                      &items.slow})
    item->MarkAsMemberOf(&kHolder);
  record.ShowItems();
  // Grows one sign before the list is full, so push_back finds room: with 63 signs and a capacity
  // of 64, the capacity goes to 128 first.
  if (Count() + 1 >= Capacity()) Grow(1);
  _records.push_back(std::move(record));
}

void WaveWarning::Record::ShowItems() {
  if (!items) return;
  items->back.SetVisible(shown);
  items->crawler.SetVisible(crawler);
  items->flier.SetVisible(flier);
  items->boss.SetVisible(boss);
  items->fast.SetVisible(fast);
  items->slow.SetVisible(slow);
}

// The layer gets plain pointers while each record keeps owning its items. Signs added after this
// call are not in the layer until it is called again.
void WaveWarning::Attach(Item* layer) {
  if (!layer) return;
  for (Record& record : _records) {
    if (!record.items) continue;
    Record::Items& items = *record.items;
    for (Actor* item : {static_cast<Actor*>(&items.back), &items.crawler, &items.flier, &items.boss, &items.fast,
                        &items.slow})
      layer->AddChild(item);
  }
}

void WaveWarning::HideAll() {
  for (Record& record : _records) {
    record.Hide();
    record.ShowItems();
  }
}

// With waves 1, 2, 3 in file order and currentWave 3, the masks of 1 and 2 are merged and 3 is
// classified; its own mask is left out. Without a match every wave's mask has been merged.
// bossWave is only ever set to true, so the caller resets it.
bool WaveWarning::Prepare(const std::vector<WaveSpec>& waves, int32_t currentWave, uint32_t& allowMask,
                          bool& bossWave, const Effects& effects) {
  for (const WaveSpec& wave : waves) {
    if (wave.number == currentWave) {
      Classify(wave, bossWave, effects);
      return true;
    }
    if (wave.allow != 0) {
      allowMask |= wave.allow;
      if (effects.shopChanged) effects.shopChanged();
    }
  }
  return false;
}

void WaveWarning::Classify(const WaveSpec& wave, bool& bossWave, const Effects& effects) {
  Record* byPath[kPaths] = {};
  // The first record to name a path gets it; a later sign for the same path is not lit through it.
  for (Record& record : _records) {
    for (int32_t path : {record.path, record.path2}) {
      if (OnAPath(path) && !byPath[path]) byPath[path] = &record;
    }
  }
  for (const WaveEntry& entry : wave.entries) {
    if (entry.delay || !OnAPath(entry.path) || !byPath[entry.path]) continue;
    Record& sign = *byPath[entry.path];
    // A boss wipes the other icons and blocks later entries from setting them, so the result is
    // the same wherever the boss stands in the wave.
    if (!sign.boss) {
      if (entry.boss) {
        sign.crawler = sign.flier = sign.fast = sign.slow = false;
        sign.boss = true;
        bossWave = true;
      } else {
        (entry.flying ? sign.flier : sign.crawler) = true;
        // The speed as the file writes it, its whole pixels per second.
        const float speed = entry.speed;
        // 29.5 is slow, 30 up to just under 41 lights no speed icon, and 41 is fast; 40.5 still
        // counts as 40.
        if (speed < static_cast<float>(kSlowBelow)) {
          sign.slow = true;
        } else if (speed >= static_cast<float>(kFastAbove + 1)) {
          sign.fast = true;
        }
      }
    }
    sign.shown = true;
  }
  for (Record& record : _records) record.ShowItems();
  for (const Record& record : _records) {
    if (!record.shown || !effects.setToolTip) continue;
    effects.setToolTip(kFirstButtonId + record.path, ToolTipText(record, effects));
  }
}

// Normal speed is named only when neither flag is set: crawlers at 35 and 45 on one sign read as
// fast. The speed text is the first format argument, the kind text the second.
std::wstring WaveWarning::ToolTipText(const Record& record, const Effects& effects) {
  if (record.boss) return TextOf(effects, L"tt_wave_boss");
  const wchar_t* speed = record.fast && record.slow ? L"tt_wave_fastslow"
                         : record.fast             ? L"tt_wave_fast"
                         : record.slow             ? L"tt_wave_slow"
                                                   : L"tt_wave_normalspeed";
  const wchar_t* kind = record.crawler && record.flier ? L"tt_wave_crawfly"
                        : record.crawler              ? L"tt_wave_crawler"
                        : record.flier                ? L"tt_wave_flier"
                                                      : nullptr;
  return FormatChecked(kToolTipBuffer, TextOf(effects, L"tt_wave_warning"),
                       {TextOf(effects, speed), kind ? TextOf(effects, kind) : std::wstring()});
}

void WaveWarning::Grow(int32_t n) {
  // Rounds down to a step of 64 and adds one more, so the room always exceeds count + n: 1 gives
  // 64, 64 gives 128. The 64-bit sum cannot overflow before the cap.
  const int64_t wanted = (static_cast<int64_t>(Count()) + n) / kGrowStep * kGrowStep + kGrowStep;
  _records.reserve(static_cast<size_t>(wanted > INT32_MAX ? INT32_MAX : wanted));
}

void WaveWarning::Init(ResourceManager* resources, const std::function<void()>& stepProgress) {
  if (stepProgress) stepProgress();
  if (!resources) return;
  static const wchar_t* const kImages[][2] = {
      {L"warningBack", L"images/warning_bg"},      {L"warningCrawler", L"images/warning_crawler"},
      {L"warningFlier", L"images/warning_flier"},  {L"warningBoss", L"images/warning_boss"},
      {L"warningFast", L"images/warning_fast"},    {L"warningSlow", L"images/warning_slow"},
  };
  // The registered names are the ones AddPath passes to SetAnim, so both lists must change
  // together.
  for (const auto& image : kImages) {
    const std::wstring base = image[1];
    resources->RegisterImage(base + L".jpg", base + L"_alpha.png", 1, 1, image[0]);
  }
}

/*
 * Reads tutorial records from XML, picks the one whose trigger fires and fills the menu's box with
 * it. The trigger checks go through Open to ShowTutorial; Continue and GoBack then move along
 * pages linked by name, a "completed" record's arg naming the page before it. While _current is 0
 * or more a page counts as open and triggers open no other; _currentRecord outlives the closing of
 * the box.
 */
#include "game/screens/TutorialManager.h"

#include "game/core/data/DataName.h"
#include "game/screens/ToolTipBox.h"
#include "scene/core/Actor.h"
#include "scene/core/Item.h"
#include "scene/movie/MovieActor.h"
#include "scene/resources/XmlData.h"
#include "scene/widgets/TextBlock.h"
#include "shell/util/DebugStream.h"

namespace {

void ShowItem(Item* item, bool visible) {
  if (item) item->SetVisible(visible);
}

}  // namespace

TutorialManager::TutorialManager(TutorialHost* host) : _host(host ? host : &GameTutorialHost()) { Grow(1); }

void TutorialManager::SetHost(TutorialHost* host) { _host = host ? host : &GameTutorialHost(); }

void TutorialManager::Load() {
  if (_loaded) return;
  // Set before reading, so a missing file is not tried again.
  _loaded = true;
  XmlData xml;
  if (!xml.Load(kFile, L"")) {
    om::DebugStream() << L"TutorialManager::Load() - no " << kFile << L": no tutorial pages";
    return;
  }
  ReadFrom(xml);
}

void TutorialManager::ReadFrom(XmlData& source) {
  // Clears both page indices along with the records; an index kept from the old list could point
  // past the end of the new one.
  Free();
  Grow(1);
  XmlMutableData xml(source);
  if (!xml.GoToFirstChild()) return;
  do {
    if (Count() >= kMaxRecords) {
      om::DebugStream() << L"TutorialManager::Load() - more than " << kMaxRecords << L" pages: the rest are not read";
      break;
    }
    TutorialRec record;
    xml.GetInt(L"level", record.level, 0);
    xml.GetInt(L"wave", record.wave, 0);
    xml.GetString(L"name", record.name, L"");
    xml.GetBool(L"ishelp", record.ishelp, false);
    xml.GetString(L"trigger", record.trigger, L"");
    if (!record.trigger.empty()) {
      // For a wave trigger arg is a number and replaces the wave attribute read above; for others
      // it stays text, such as the name of the page a "completed" record follows.
      if (record.trigger == L"wave") {
        xml.GetInt(L"arg", record.wave, 0);
      } else {
        xml.GetString(L"arg", record.arg, L"");
      }
    }
    xml.GetString(L"narrator", record.narrator, L"");
    xml.GetTextString(L"text", record.text, L"");
    xml.GetString(L"exittrigger", record.exittrigger, L"");
    if (!record.exittrigger.empty()) xml.GetString(L"exitarg", record.exitarg, L"");
    xml.GetString(L"image", record.image, L"");
    xml.GetString(L"swf", record.swf, L"");
    if (!record.swf.empty() && !IsSafeDataName(record.swf)) {
      om::DebugStream() << L"TutorialManager::Load() - page " << record.name << L": movie refused ("
                        << MessageText(record.swf).c_str() << L")";
      // The page itself stays and opens with its picture or its text alone.
      record.swf.clear();
    }
    xml.GetString(L"callout", record.callout, L"");
    xml.GetPoint(L"calloutPos", record.calloutPos, om::Point(0, 0));
    Append(record);
  } while (xml.GoToNextSibling());
}

void TutorialManager::Append(const TutorialRec& record) {
  if (Count() + 1 >= _capacity) Grow(1);
  _records.push_back(record);
}

void TutorialManager::Grow(int32_t n) {
  const int64_t wanted = (static_cast<int64_t>(Count()) + n) / kGrowStep * kGrowStep + kGrowStep;
  _capacity = static_cast<int32_t>(wanted > kMaxRecords + kGrowStep ? kMaxRecords + kGrowStep : wanted);
  _records.reserve(static_cast<size_t>(_capacity));
}

void TutorialManager::Free() {
  _records.clear();
  _records.shrink_to_fit();
  _capacity = 0;
  _current = -1;
  _currentRecord = -1;
}

void TutorialManager::CheckWaveTrigger(int32_t level, int32_t wave) {
  // Both 0 (off) and -1 (no profile) stop here, as does a page still open.
  if (_host->TutorialsSwitch() <= 0 || _current >= 0) return;
  _current = -1;
  _currentRecord = -1;
  for (int32_t i = 0; i < Count(); ++i) {
    const TutorialRec& r = At(i);
    if (r.level == level && r.trigger == L"wave" && r.wave == wave) {
      Open(i);
      return;
    }
  }
}

void TutorialManager::CheckFirstBudTrigger(int32_t) {
  if (_host->TutorialsSwitch() <= 0 || _current >= 0) return;
  _current = -1;
  _currentRecord = -1;
  for (int32_t i = 0; i < Count(); ++i) {
    if (At(i).trigger == L"first_bud") {
      Open(i);
      return;
    }
  }
}

void TutorialManager::Open(int32_t index) {
  _current = index;
  _currentRecord = index;
  if (Item* tree = _host->TutorialTree()) tree->RunScript(kDisableHudSection, std::wstring());
  ShowTutorial(At(index));
}

template <class T>
T* TutorialManager::BoxItem(Item* tree, const wchar_t* name) {
  Item* item = tree->FindChild(name);
  // The cast gives null both for a missing item and for one of another type; callers test for it,
  // so a part absent from the menu file costs only that part.
  T* typed = dynamic_cast<T*>(item);
  if (!typed) {
    om::DebugStream() << L"TutorialManager::ShowTutorial() - " << (item ? L"the item " : L"no item ") << name
                      << (item ? L" is of another kind" : L" in the box") << L"; skipped";
  }
  return typed;
}

void TutorialManager::ShowTutorial(const TutorialRec& record) {
  _host->AttachMenu();
  Item* tree = _host->TutorialTree();
  if (!tree) {
    om::DebugStream() << L"TutorialManager::ShowTutorial() - no menu tree; page " << record.name << L" not shown";
    return;
  }
  // The box is rebuilt for each page: the tree leaves the scene before the script runs, and the
  // hover handlers come after it because they go onto the items then in the tree.
  tree->RemoveFromScene(false);
  tree->RunScript(kBoxSection, std::wstring());
  ToolTipBox::AttachHoverHandlers(tree->GetChildren(), 0);
  _host->RequestState(kPaused);

  if (auto* portrait = BoxItem<Actor>(tree, L"portrait")) {
    portrait->SetVisible(!record.narrator.empty());
    if (!record.narrator.empty()) portrait->SetAnim(L"tut_" + record.narrator, -1, -1);
  }
  auto* illustration = BoxItem<Actor>(tree, L"illustration");
  auto* movie = BoxItem<MovieActor>(tree, L"swf");
  auto* high = BoxItem<TextBlock>(tree, L"textHigh");
  auto* low = BoxItem<TextBlock>(tree, L"textLow");
  // A picture wins over a movie when a record has both. Either one puts the text in textLow; a
  // page with neither uses textHigh.
  if (!record.image.empty()) {
    if (illustration) {
      illustration->SetAnim(record.image, -1, -1);
      illustration->SetVisible(true);
    }
    ShowItem(movie, false);
    ShowItem(high, false);
    if (low) low->SetText(record.text);
  } else if (!record.swf.empty()) {
    ShowItem(illustration, false);
    if (movie) {
      movie->SetVisible(true);
      movie->ParseAttribute(L"movie", record.swf);
      movie->Play();
    }
    ShowItem(high, false);
    if (low) low->SetText(record.text);
  } else {
    ShowItem(illustration, false);
    ShowItem(movie, false);
    ShowItem(low, false);
    if (high) high->SetText(record.text);
  }
  ShowItem(BoxItem<Item>(tree, L"cancelCheckmark"), _host->TutorialsSwitch() == 0);
  ShowItem(BoxItem<Item>(tree, L"backButton"), record.trigger == L"completed");
  if (auto* callout = BoxItem<Actor>(tree, L"callout")) {
    if (!record.callout.empty()) {
      callout->SetAnim(record.callout, -1, -1);
      callout->SetPosition(record.calloutPos);
    } else {
      callout->SetVisible(false);
    }
  }
  // Finds the record's index by its address, so that a page whose arg is its own name is not taken
  // as its successor. A record from outside the list gives -1 and excludes nothing.
  const int32_t self = &record >= _records.data() && &record < _records.data() + _records.size()
                           ? static_cast<int32_t>(&record - _records.data())
                           : -1;
  bool hasNext = false;
  for (int32_t i = 0; i < Count(); ++i) {
    const TutorialRec& r = At(i);
    if (i != self && r.level == _host->CurrentLevelIndex() + 1 && r.trigger == L"completed" && r.arg == record.name) {
      hasNext = true;
      break;
    }
  }
  // Hides the button that does not apply. The search above must match NextPage, or the button left
  // would promise something other than what Continue does.
  ShowItem(BoxItem<Item>(tree, hasNext ? L"doneButton" : L"continueButton"), false);
}

int32_t TutorialManager::NextPage(int32_t index) const {
  if (index < 0 || index >= Count()) return -1;
  // Records count levels from 1, the host from 0: index 2 looks for level 3.
  const int32_t level = _host->CurrentLevelIndex() + 1;
  const std::wstring& name = At(index).name;
  for (int32_t i = 0; i < Count(); ++i) {
    const TutorialRec& r = At(i);
    if (i != index && r.level == level && r.trigger == L"completed" && r.arg == name) return i;
  }
  return -1;
}

void TutorialManager::Continue() {
  Item* tree = _host->TutorialTree();
  if (tree) tree->RemoveFromScene(false);
  const int32_t next = NextPage(_currentRecord);
  if (next >= 0) {
    _current = next;
    _currentRecord = next;
    ShowTutorial(At(next));
    return;
  }
  _current = -1;
  if (_host->LevelWon()) {
    // The level has ended: back to its results, still paused.
    _host->ShowResultsAgain();
    return;
  }
  // Open ran the section that disables the HUD, so the HUD is rebuilt before play resumes.
  _host->DetachMenu();
  _host->RebuildHud();
  _host->RequestState(kPlaying);
}

void TutorialManager::GoBack() {
  const TutorialRec* current = CurrentRecord();
  if (!current || current->trigger != L"completed" || current->arg.empty()) return;
  for (int32_t i = 0; i < Count(); ++i) {
    // Follows arg backwards by name alone, without the level test of NextPage; the first record of
    // that name wins.
    if (At(i).name == current->arg) {
      _current = i;
      _currentRecord = i;
      ShowTutorial(At(i));
      return;
    }
  }
}

void TutorialManager::ToggleEnabled() {
  const int32_t on = _host->TutorialsSwitch();
  if (on < 0) return;
  // 0 becomes 1 and any other value becomes 0; the check mark shows while tutorials are off.
  const uint8_t now = on == 0 ? 1 : 0;
  _host->SetTutorialsSwitch(now);
  if (Item* tree = _host->TutorialTree()) ShowItem(BoxItem<Item>(tree, L"cancelCheckmark"), now == 0);
}

int32_t TutorialManager::CountHelp() const {
  int32_t n = 0;
  for (const TutorialRec& r : _records) n += r.ishelp ? 1 : 0;
  return n;
}

const TutorialRec* TutorialManager::GetHelp(int32_t n) const {
  if (n < 0) return nullptr;
  for (const TutorialRec& r : _records) {
    // n drops only at help records, since && skips the rest: for n = 1 the first help page lowers
    // it to 0 and the second is returned. The pointer holds only until the records next change.
    if (r.ishelp && n-- == 0) return &r;
  }
  return nullptr;
}

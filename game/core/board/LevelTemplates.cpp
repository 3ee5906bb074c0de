// The level-object templates and the level-select texts of
// xml\levelObjTemplate.XML. Its root's children: "levelobj" (a template; its
// index in file order is the "template" number of the level XML) with
// "name", "id" (kind: 1 sign, 2 bug house, 3 flower bed, 4 connector, other
// plain), "priority" (50), "rgb", "alpha", "cels" (1), "loops" (1),
// "center" (the picture's origin), "radius" (0), "speed" (1: the cycle in
// milliseconds of a picture of several cels) and the keys of its kind; and
// "levelinfo" ("lvl" 1 to 16, "name", "area", "waves", "info").
//
// Templates 0 to 2 must be bug houses and template 3 a sign: the level
// reader makes those classes of them whatever their kind, so a template of
// another kind there is reported here and refused by every level that places
// it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/core/board/BugHouse.h"
#include "game/core/board/FlowerBed.h"
#include "game/core/board/FlowerConnector.h"
#include "game/core/board/Level.h"
#include "game/core/board/SignMonkey.h"
#include "game/core/data/DataName.h"
#include "scene/resources/ResAnim.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "shell/files/EncryptedFile.h"
#include "shell/util/DebugStream.h"

namespace {

constexpr int32_t kMaxCels = 256;

void Note(std::vector<std::string>* notes, const std::string& text) {
  om::DebugStream() << "Level::LoadTemplates() - " << text;
  if (notes != nullptr) notes->push_back(text);
}

// The template's object of the kind "id" names, with the keys of that kind.
std::unique_ptr<LevelObj> MakeTemplate(int32_t id, XmlMutableData& xml, std::vector<std::string>& notes) {
  switch (id) {
    case LevelObj::kSign:
      return std::make_unique<SignMonkey>();
    case LevelObj::kBugHouse: {
      auto house = std::make_unique<BugHouse>();
      xml.GetString(L"name", house->name, L"");
      house->ReadTemplate(xml, notes);
      return house;
    }
    case LevelObj::kFlowerBed: {
      auto bed = std::make_unique<FlowerBed>();
      bed->ReadTemplate(xml);
      return bed;
    }
    case LevelObj::kFlowerConnector: {
      auto connector = std::make_unique<FlowerConnector>();
      connector->ReadTemplate(xml);
      return connector;
    }
    default:
      return std::make_unique<LevelObj>(LevelObj::kPlain);
  }
}

}  // namespace

void Level::LoadTemplates() {
  if (templatesLoaded) return;
  templatesLoaded = true;
  _host->StepLoadProgress();
  int32_t size = 0;
  std::unique_ptr<uint8_t[]> data = om::EncryptedFile::LoadFile(L"xml\\levelObjTemplate.XML", size, true);
  if (!data || static_cast<size_t>(size) > LevelXml::kMaxBytes) {
    om::DebugStream() << "Level::LoadTemplates() - xml\\levelObjTemplate.XML cannot be read";
    return;
  }
  if (!ReadTemplates(std::string(reinterpret_cast<const char*>(data.get()), static_cast<size_t>(size))))
    om::DebugStream() << "Level::LoadTemplates() - xml\\levelObjTemplate.XML is not well-formed XML";
}

bool Level::ReadTemplates(const std::string& text, std::vector<std::string>* notes) {
  XmlMutableData xml;
  if (!xml.Parse(text.c_str(), L"") || xml.HasParseError() || xml.GetElementName().empty()) return false;
  std::vector<std::string> kindNotes;
  if (!xml.GoToFirstChild()) return true;
  do {
    const std::wstring tag = xml.GetElementName();
    if (tag == L"levelinfo") {
      int32_t lvl = 0;
      xml.GetInt(L"lvl", lvl, 0);
      if (lvl < 1 || lvl > kLevelInfos) {
        Note(notes, "levelinfo \"lvl\" " + std::to_string(lvl) + " is outside 1..16 and is skipped");
        continue;
      }
      LevelInfo& info = levelInfo[lvl - 1];
      xml.GetString(L"name", info.name, L"");
      xml.GetString(L"area", info.area, L"");
      xml.GetString(L"waves", info.waves, L"");
      xml.GetString(L"info", info.info, L"");
      continue;
    }
    if (tag != L"levelobj") continue;
    const int32_t index = templates.Count();
    if (index >= kMaxTemplates) {
      Note(notes, "templates after the " + std::to_string(kMaxTemplates) + "th are skipped");
      break;
    }
    _host->StepLoadProgress();
    std::wstring name, rgb, alpha;
    int32_t id = 0, priority = 50, cels = 1, loops = 1, speed = 1;
    float radius = 0.0f;
    om::Point center;
    xml.GetString(L"name", name, L"");
    xml.GetInt(L"id", id, 0);
    xml.GetInt(L"priority", priority, 50);
    xml.GetString(L"rgb", rgb, L"");
    xml.GetString(L"alpha", alpha, L"");
    xml.GetInt(L"cels", cels, 1);
    xml.GetInt(L"loops", loops, 1);
    xml.GetPoint(L"center", center, om::Point(0, 0));
    xml.GetFloat(L"radius", radius, 0.0f);
    xml.GetInt(L"speed", speed, 1);
    const std::string self = "template " + std::to_string(index);
    if (!std::isfinite(radius)) {
      Note(notes, self + ": \"radius\" is not a finite number; 0 is used");
      radius = 0.0f;
    }
    if (cels < 1 || cels > kMaxCels || loops < 1 || loops > kMaxCels) {
      Note(notes, self + ": " + std::to_string(cels) + " cels and " + std::to_string(loops) +
                      " loops are held at 1.." + std::to_string(kMaxCels));
      cels = std::clamp(cels, 1, kMaxCels);
      loops = std::clamp(loops, 1, kMaxCels);
    }

    std::unique_ptr<LevelObj> object = MakeTemplate(id, xml, kindNotes);
    for (std::string& note : kindNotes) Note(notes, self + ": " + note);
    kindNotes.clear();
    if ((index < LevelXml::kHouses && object->kind != LevelObj::kBugHouse) ||
        (index == LevelXml::kHouses && object->kind != LevelObj::kSign)) {
      Note(notes, self + " is of kind " + std::to_string(object->kind) + ", not " +
                      (index < LevelXml::kHouses ? "a bug house" : "a sign") + ": levels that place it are refused");
    }
    object->radius = radius;
    object->priority = priority;
    object->animationSpeed = speed;
    object->actor.SetName(name);
    object->actor.SetOrigin(center);
    if (!rgb.empty() && (!IsSafeDataName(rgb) || (!alpha.empty() && !IsSafeDataName(alpha)))) {
      Note(notes, self + ": the picture \"" + MessageText(rgb) + "\" (alpha \"" + MessageText(alpha) +
                      "\") leaves the game's folder and is dropped");
    } else if (!rgb.empty() && g_pResourceManager != nullptr) {
      if (ResAnim* anim = g_pResourceManager->RegisterImage(rgb, alpha, cels, loops, rgb))
        object->actor.SetAnimRes(anim, 0, 0);
    }
    templates.Add(object.release());
  } while (xml.GoToNextSibling());
  return true;
}

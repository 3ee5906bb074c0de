#pragma once
// A fixed thing of a level that is neither a path nor a unit: a flower bed, a
// flower connector, a bug house, a sign or a decoration. Each is built from a
// template (xml\levelObjTemplate.XML, read once) and the attributes of its
// "levelobj" element in the level XML; its picture is an actor under "Game
// Objects Tree". The level owns its objects and deletes them through the
// virtual destructor.
//
// Building a level's objects happens on the level being read, before the
// level is taken: the constructors from an element write only into the
// LevelObjBuild (the new junctions, the new flower totals, a refusal), and
// Attach puts the actors into the tree once the level is taken.
#include <cstdint>
#include <string>
#include <vector>

#include "scene/core/Actor.h"

class Item;
class Level;
class XmlData;
struct Bug;
struct Enemy;
struct Junction;

// The level being read, for the objects built from its elements.
struct LevelObjBuild {
  LevelObjBuild(Level& level, std::vector<Junction>& junctions) : level(level), junctions(junctions) {}

  // A debug line about something skipped or held; kept in the notes.
  void Note(const std::string& text);
  // Refuses the level with the reason (the first one stays).
  void Refuse(const std::string& reason);

  Level& level;  // the level the objects will belong to
  std::vector<Junction>& junctions;  // the junctions of the level being read
  int32_t index = 0;  // the object's index in the new object list
  // The sums of the new flower beds' current and maximum totals.
  int64_t flowerHealth = 0;
  int64_t flowerHealthMax = 0;
  std::string error;
  std::vector<std::string> notes;
};

class LevelObj {
 public:
  enum Kind : int32_t { kPlain = 0, kSign = 1, kBugHouse = 2, kFlowerBed = 3, kFlowerConnector = 4 };

  // A template: the kind, everything else cleared.
  explicit LevelObj(int32_t kind = kPlain);
  // A level's object from its template and its "levelobj" element ("pos",
  // "priority"): position (pos x + 112, pos y), the template's radius,
  // animation speed and picture.
  LevelObj(const LevelObj& from, XmlData& element, LevelObjBuild& build);
  LevelObj(const LevelObj&) = delete;
  LevelObj& operator=(const LevelObj&) = delete;
  // Takes the object's actors out of their tree.
  virtual ~LevelObj();

  // The object under the screen point, or null.
  virtual LevelObj* OnClick(const float point[2]);
  // Called when the object stops being the selection.
  virtual void Refresh() {}
  // A kind-specific change.
  virtual void Adjust(int32_t) {}
  virtual int32_t OnBugArrives(Bug*, Junction*, int32_t) { return 0; }
  // Non-zero when the object took the enemy that reached the junction through
  // option `option`.
  virtual int32_t OnEnemyArrives(Enemy*, Junction*, int32_t) { return 0; }
  // Puts the actors into the layer (none when null) and starts a picture of
  // more than one cel per loop cycling without end.
  virtual void Attach(Item* layer);

  int32_t kind = kPlain;
  float x = 0.0f;  // screen pixels
  float y = 0.0f;
  float radius = 0.0f;
  int32_t priority = 0;
  int32_t animationSpeed = 0;  // cycle duration of a looping picture, milliseconds
  Actor actor;
  // The level the object belongs to; null for a template.
  Level* level = nullptr;

 protected:
  // Takes the actor out of its parent, if it has one.
  static void Detach(Item& item);
  // Adds the item to the layer (nothing when null).
  static void AttachTo(Item* layer, Item& item);
};

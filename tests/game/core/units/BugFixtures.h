#pragma once
// Bug kinds read from an XML text for the bug tests: the table is emptied
// first; pictures are registered with `resources` (null: none), projectiles
// go to the game's list.
#include <gtest/gtest.h>

#include "game/core/app/Thornwall.h"
#include "game/core/units/BugType.h"
#include "game/core/units/UnitReader.h"
#include "scene/resources/XmlData.h"

class ResourceManager;

namespace bugfixtures {

inline void ReadKinds(Thornwall& game, const char* text, ResourceManager* resources) {
  ResetBugTypes();
  XmlData xml;
  ASSERT_TRUE(xml.Parse(text, L""));
  UnitReader reader(UnitReader::UnitFile::Bugs, L"test bugs", game.GetProjectileTypes(), resources, nullptr);
  ReadBugTypes(xml, reader);
}

}  // namespace bugfixtures

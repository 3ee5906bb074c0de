/*
 * Builds the process's global objects one after another and, for tests, tears them down again.
 * Each object is stored in its global before the next constructor runs, so a later constructor can
 * use the earlier ones. Every creation step also appends a name to one shared list, which
 * CreateApplication empties first and the teardown empties again.
 */
#include "game/core/app/GameSingletons.h"

#include "game/core/combat/AreaEffect.h"
#include "game/core/units/BugType.h"
#include "game/core/units/DefenseType.h"
#include "game/core/units/NameList.h"

#include "game/core/data/GameAudio.h"
#include "game/core/data/TextTable.h"
#include "game/core/app/Thornwall.h"
#include "game/core/play/ChallengeList.h"
#include "game/core/units/EnemyType.h"
#include "game/core/units/FieldGuide.h"
#include "game/screens/GardenCatalogMenu.h"
#include "game/screens/LevelSelect.h"
#include "scene/core/RootItem.h"
#include "scene/particles/ParticleLibrary.h"
#include "scene/core/VarnModifierFactory.h"
#include "scene/resources/ResourceManager.h"
#include "scene/sound/SoundPlayer.h"
#include "scene/widgets/VarnItemFactory.h"
#include "shell/app/AppMain.h"
#include "shell/files/EncryptedFile.h"

Thornwall* g_pThornwall = nullptr;

Thornwall* GetThornwall() { return g_pThornwall; }

namespace {

// The list is a function-local static, so it is constructed on first use and does not depend on
// the initialization order of other globals.
std::vector<std::wstring>& Order() {
  static std::vector<std::wstring> order;
  return order;
}

}  // namespace

const std::vector<std::wstring>& SingletonCreationOrder() { return Order(); }

om::Application* CreateApplication() {
  std::vector<std::wstring>& order = Order();
  order.clear();
  // Switched on before the first constructor runs, so whatever the objects below read while being
  // made is read with scrambling on.
  om::EncryptedFile::SetEnabled(true);
  order.push_back(L"scrambling");
  g_pRootItem = new RootItem();
  order.push_back(L"RootItem");
  g_pResourceManager = new ResourceManager();
  order.push_back(L"ResourceManager");
  g_pItemFactory = new VarnItemFactory();
  order.push_back(L"VarnItemFactory");
  g_pModifierFactory = new VarnModifierFactory();
  order.push_back(L"VarnModifierFactory");
  g_pSoundPlayer = new SoundPlayer();
  order.push_back(L"SoundPlayer");
  // Needs g_pRootItem: the constructor adds its event listener to the root, and with a null root
  // it would skip that without a message.
  g_pThornwall = new Thornwall();
  order.push_back(L"Thornwall");
  // The channel count comes from the application, so GameAudio cannot be made before it.
  g_pGameAudio = new GameAudio(g_pThornwall->GetSoundChannelCount());
  order.push_back(L"GameAudio");
  g_pTextTable = new TextTable();  // reads xml\text.XML
  order.push_back(L"TextTable");
  g_pGardenCatalog = new GardenCatalogMenu();
  order.push_back(L"GardenCatalogMenu");
  g_pFieldGuide = new FieldGuide();
  order.push_back(L"FieldGuide");
  g_pChallengeList = new ChallengeList();  // reads xml\challenges.XML
  order.push_back(L"ChallengeList");
  g_pLevelSelect = new LevelSelect();
  order.push_back(L"LevelSelect");
  return g_pThornwall;
}

// Deleting a null pointer does nothing, so this also works when some or all of the globals were
// never set. The scene root goes last of the singletons.
void DestroySingletonsForTests() {
  delete g_pLevelSelect;
  g_pLevelSelect = nullptr;
  delete g_pChallengeList;
  g_pChallengeList = nullptr;
  delete g_pFieldGuide;
  g_pFieldGuide = nullptr;
  delete g_pGardenCatalog;
  g_pGardenCatalog = nullptr;
  delete g_pTextTable;
  g_pTextTable = nullptr;
  delete g_pGameAudio;
  g_pGameAudio = nullptr;
  delete g_pItemFactory;
  g_pItemFactory = nullptr;
  delete g_pSoundPlayer;
  g_pSoundPlayer = nullptr;
  delete g_pModifierFactory;
  g_pModifierFactory = nullptr;
  delete g_pResourceManager;
  g_pResourceManager = nullptr;
  if (g_pRootItem) g_pRootItem->RemoveFromScene(false);
  delete g_pRootItem;
  g_pRootItem = nullptr;
  Order().clear();
  // The tables read once per process go with the resources they point to.
  ResetDefenseTypes();
  ResetBugTypes();
  FreeAreaEffectDamage();
  AreaEffectTemplates().Clear();
  NameList::ForgetLoad();
  ParticleLibrary::Instance().Clear();
  ResetEnemyTypesForTests();
}

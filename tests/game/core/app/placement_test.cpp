// Placing, carrying, transplanting, picking and the selection on a board
// whose placement grid the test draws: gadgets and plants everywhere but a
// forbidden band (board x 300 to 399).
#include <gtest/gtest.h>

#include <string>

#include "game/core/app/Thornwall.h"
#include "game/core/board/Level.h"
#include "tests/game/core/units/DefenseFixture.h"
#include "scene/core/RootItem.h"
#include "shell/display/Display.h"
#include "shell/display/Surface.h"

namespace unittest {
namespace {

// Drives the placing, carrying and picking calls of tw on a board drawn by the test. Spots are
// given in screen coordinates, and the play field starts at screen x 112, so the forbidden board
// columns 300 to 399 are screen x 412 to 511. Tests use kRestore to stand objects on the board
// without payment, then check the mode, money, selection and records that the call under test
// leaves behind.
class Placement : public DefenseFixture {
 protected:
  void SetUp() override {
    DefenseFixture::SetUp();
    UseTestKinds();
    Level& level = tw->GetLevel();
    level.placementGrid.assign(Level::kGridBytes, 3);
    for (int32_t y = 0; y < Level::kFieldHeight; ++y) {
      // The grid holds one byte per field pixel, row by row, so a cell is y * kFieldWidth + x. A 0
      // forbids the spot, where the 3 of the fill allows it.
      for (int32_t x = 300; x < 400; ++x) level.placementGrid[static_cast<size_t>(y) * Level::kFieldWidth + x] = 0;
    }
    GetDefenseType(kGnome).stats[0].cost = 60;
    // The four gnome levels cost 60, 70, 80 and 90, which the price sums below rely on.
    for (int32_t l = 0; l < 4; ++l) GetDefenseType(kGnome).stats[l].cost = 60 + 10 * l;
    tw->SetupPlayField();
    tw->PreloadRadiusLayer();
    tw->SetMoney(100);
  }
  void TearDown() override {
    tw->GetLevel().placementGrid.clear();
    DefenseFixture::TearDown();
  }
  Defense& Last() { return tw->GetDefenses()[tw->GetDefenses().LastAdded()]; }
  RecordHandle LastHandle() { return tw->GetDefenses().HandleOf(tw->GetDefenses().LastAdded()); }
  // A failed placement is only reported, not fatal: the test goes on and Last() then gives
  // whichever record was added before.
  Defense& Place(int32_t kind, int32_t x, int32_t y, int32_t level = 0, bool bud = false) {
    EXPECT_TRUE(tw->PlaceObject(kind, x, y, level, bud, Thornwall::PlaceMode::kRestore));
    return Last();
  }
};

TEST_F(Placement, APurchasePaysSelectsAndEndsThePlacement_AFailureKeepsItOpen) {
  tw->BeginPlacement(kGnome);
  ASSERT_EQ(tw->GetPlacementMode(), kGnome);
  EXPECT_TRUE(tw->GetPlacementMarker().GetVisible());

  // In the forbidden band, and with too little money: no record, no payment,
  // the placement still open.
  EXPECT_FALSE(tw->PlaceObject(kGnome, 112 + 350, 200, 0, false, Thornwall::PlaceMode::kPurchase));
  // One short of the price of 60, on a spot that is otherwise allowed, so money alone decides.
  tw->SetMoney(59);
  EXPECT_FALSE(tw->PlaceObject(kGnome, 112 + 100, 200, 0, false, Thornwall::PlaceMode::kPurchase));
  EXPECT_EQ(tw->GetMoney(), 59);
  EXPECT_EQ(tw->GetDefenses().LiveCount(), 0);
  EXPECT_EQ(tw->GetPlacementMode(), kGnome);

  // A failed click outside the field ends it.
  EXPECT_FALSE(tw->PlaceObject(kGnome, 112, 200, 0, false, Thornwall::PlaceMode::kPurchase));
  EXPECT_EQ(tw->GetPlacementMode(), 0);

  tw->SetMoney(100);
  tw->BeginPlacement(kGnome);
  ASSERT_TRUE(tw->PlaceObject(kGnome, 112 + 100, 200, 0, false, Thornwall::PlaceMode::kPurchase));
  EXPECT_EQ(tw->GetMoney(), 40);
  EXPECT_EQ(tw->GetPlacementMode(), 0);
  EXPECT_EQ(tw->GetSelectedDefense(), LastHandle());
  EXPECT_EQ(Last().invested, 60);
  EXPECT_EQ(tw->GetLevelActionFlag(0), 1);
  EXPECT_TRUE(tw->GetRingActor().GetVisible());
  EXPECT_FALSE(tw->GetPlacementMarker().GetVisible());
  EXPECT_EQ(tw->GetSelection(), GameCommands::kSelectedGadget);

  // Within 48 pixels of it nothing more stands.
  EXPECT_FALSE(tw->IsSpotValid(kGnome, 112 + 100 + 48, 200));
  // The spacing limit is inclusive: 48 pixels is still too near and 49 is free. Both spots are
  // board x 148 and 149, far from the forbidden band, so only the distance decides.
  EXPECT_TRUE(tw->IsSpotValid(kGnome, 112 + 100 + 49, 200));
}

TEST_F(Placement, ACompanionMadeWhileAPlacementIsOpenIsNoPurchaseAndEndsNothing) {
  tw->BeginPlacement(kSunflower);
  // Screen x 500 is board x 388, inside the forbidden band, so the test counts on a restore not
  // asking the grid. The restore also leaves the open sunflower placement alone.
  Defense& flamingo = Place(kSuperFlamingo, 500, 300);
  // Taken before the companion is placed, because LastHandle() follows the newest record.
  const RecordHandle owner = LastHandle();
  ASSERT_TRUE(tw->PlaceObject(kFlamingoCompanion, 500, 300, 0, false, Thornwall::PlaceMode::kCompanion));
  EXPECT_EQ(tw->GetPlacementMode(), kSunflower);
  EXPECT_EQ(tw->GetMoney(), 100);
  EXPECT_TRUE(tw->GetSelectedDefense().IsNull());
  tw->CancelPlacement();

  // Picking the companion gives its superflamingo.
  ASSERT_EQ(flamingo.FindCompanion(), &Last());
  RecordHandle picked;
  Defense& companion = Last();
  ASSERT_NE(companion.body, nullptr);
  const om::Point at = companion.body->GetPosition();
  // Picking goes by opaque pixels, so the result is checked only when the companion's picture is
  // opaque at this point.
  if (Thornwall::HitTestActor(*companion.body, at.x, at.y)) {
    ASSERT_TRUE(tw->PickObjectAt(at.x, at.y, &picked, nullptr, nullptr, nullptr));
    EXPECT_EQ(picked, owner);
  }
}

TEST_F(Placement, RestoredValueSumsTheLevelsAndDiscountsOnce) {
  EXPECT_EQ(tw->PlacementPrice(kGnome, 0), 60);
  EXPECT_EQ(tw->PlacementPrice(kGnome, 2), 60 + 70 + 80);
  tw->SetOwnedUpgrades(0x8);
  tw->SetLabUpgradeData(0x8, 0.9f);
  EXPECT_EQ(tw->PlacementPrice(kGnome, 2), 189);  // trunc(0.9 x 210 + 0.5)
  // A super gnome counts the gnome's four levels first.
  GetDefenseType(kSuperGnome).stats[0].cost = 100;
  GetDefenseType(kSuperGnome).stats[1].cost = 5;
  // The factor 0.9 stays in the lab data, but without the owned bit it no longer applies: the sum
  // below is the full 300 + 105 = 405, and the gnome's invested value is the full 210.
  tw->SetOwnedUpgrades(0);
  EXPECT_EQ(tw->PlacementPrice(kSuperGnome, 1), 60 + 70 + 80 + 90 + 100 + 5);

  Defense& gnome = Place(kGnome, 300, 200, 2);
  EXPECT_EQ(gnome.level, 2);
  EXPECT_EQ(gnome.stats, &GetDefenseType(kGnome).stats[2]);
  EXPECT_EQ(gnome.invested, 210);
  EXPECT_EQ(tw->GetMoney(), 100);  // a restore pays nothing
  EXPECT_EQ(tw->GetLevelActionFlag(0), 0);
  // Levels count from 0, so a gnome at level 2 has pip 2 lit and pip 3 still dark.
  EXPECT_EQ(gnome.levelPips[2]->GetCel(), 1);
  EXPECT_EQ(gnome.levelPips[3]->GetCel(), 0);
}

TEST_F(Placement, ATransplantFromASneezingCactusPlacesAFreeCactusAndTakesTheBud) {
  Defense& source = Place(kSneezingCactus, 200, 200, 1, true);
  ASSERT_TRUE(source.bud);
  const RecordHandle from = LastHandle();
  tw->PickUpObject(from);
  // The placement opened is for a plain cactus, not for the source's own kind. Until it is placed
  // the bud is merely hidden; the source loses it only when the transplant succeeds.
  ASSERT_EQ(tw->GetPlacementMode(), kCactus);
  EXPECT_FALSE(source.budActor->GetVisible());

  ASSERT_TRUE(tw->PlaceObject(kCactus, 112 + 150, 300, 0, false, Thornwall::PlaceMode::kTransplant));
  Defense& cactus = Last();
  EXPECT_EQ(cactus.kind, kCactus);
  // The new plant starts at level 0 although its source stands at level 1.
  EXPECT_EQ(cactus.level, 0);
  EXPECT_EQ(tw->GetMoney(), 100);
  EXPECT_FALSE(tw->GetDefenses().Get(from)->bud);
  EXPECT_EQ(tw->GetDefenses().Get(from)->budActor->GetParent(), nullptr);
  EXPECT_TRUE(tw->GetTransplantSource().IsNull());
  EXPECT_EQ(tw->GetLevelActionFlag(3), 1);
}

TEST_F(Placement, HandlesSurviveThe64thAnd65thPlacement) {
  // A selection and a transplant source made first, then placements over a
  // block of records.
  Defense& plant = Place(kSunflower, 150, 40, 0, true);
  const RecordHandle source = LastHandle();
  (void)plant;
  tw->SelectDefense(source);
  tw->PickUpObject(source);
  // Neighbours are 30 pixels apart, closer than the 48 a purchase demands, which works because
  // these are restores. With the sunflower, the 63 gnomes make 64 records, so the transplant adds
  // the 65th.
  for (int32_t i = 1; i < 64; ++i) Place(kGnome, 130 + (i % 20) * 30, 100 + (i / 20) * 60);
  ASSERT_EQ(tw->GetDefenses().Count(), 64);
  ASSERT_TRUE(tw->PlaceObject(kSunflower, 600, 500, 0, false, Thornwall::PlaceMode::kTransplant));
  EXPECT_EQ(tw->GetDefenses().Count(), 65);
  // The source is looked up again through its handle, which must still lead to the same record
  // after the table has grown.
  EXPECT_FALSE(tw->GetDefenses().Get(source)->bud);
  EXPECT_EQ(tw->GetSelectedDefense(), LastHandle());
}

TEST_F(Placement, CarryingAGadgetAndDroppingIt) {
  tw->SetBetweenWaves(false);
  Defense& gnome = Place(kGnome, 300, 200);
  const RecordHandle h = LastHandle();
  // Set by hand so that a later change to Building can only come from the drop.
  gnome.state = DefenseState::Idle;
  tw->SelectDefense(h);

  // Back on its own spot: no rebuild.
  tw->BeginMoveDefense(h);
  ASSERT_EQ(tw->GetMoveMode(), kGnome);
  // While carried, the gnome's x is moved far off the field; CancelMove() brings back the 300 it
  // had.
  EXPECT_LT(gnome.x, -1e9f);
  EXPECT_FALSE(tw->PickObjectAt(300, 200, nullptr, nullptr, nullptr, nullptr));
  tw->CancelMove();
  EXPECT_EQ(tw->GetMoveMode(), 0);
  EXPECT_EQ(gnome.x, 300.0f);
  EXPECT_EQ(gnome.state, DefenseState::Idle);
  EXPECT_EQ(tw->GetLevelActionFlag(1), 0);

  // One pixel away: built again for gadgetBuildDelay.
  tw->BeginMoveDefense(h);
  // The old spot does not block the drop, though 301 is well within 48 pixels of 300.
  tw->DropDefense(301, 200);
  EXPECT_EQ(gnome.state, DefenseState::Building);
  // In the Building state fireTimer holds the time left to build.
  EXPECT_FLOAT_EQ(gnome.fireTimer, tw->GetMiscSettings().gadgetBuildDelay);
  EXPECT_EQ(tw->GetLevelActionFlag(1), 1);

  // Between waves it stands ready at once.
  gnome.state = DefenseState::Idle;
  tw->SetBetweenWaves(true);
  tw->BeginMoveDefense(h);
  tw->DropDefense(302, 200);
  EXPECT_EQ(gnome.state, DefenseState::Idle);

  // Removed while carried: the mode ends with it.
  tw->BeginMoveDefense(h);
  // A null handle still removes the gnome, which is both selected and carried at this point.
  tw->RemoveDefense(RecordHandle{});
  EXPECT_EQ(tw->GetMoveMode(), 0);
  EXPECT_EQ(tw->GetDefenses().LiveCount(), 0);
  EXPECT_TRUE(tw->GetSelectedDefense().IsNull());
}

TEST_F(Placement, HitTestReadsOpaqueClearAndOutOfRangePixels) {
  Actor actor;
  om::RefPtr<om::Surface> surface;
  ASSERT_NE(om::g_display, nullptr);
  om::g_display->CreateTextureSurface(surface, 4, 4, om::kFormatArgb8888);
  ASSERT_TRUE(surface);
  int pitch = 0;
  void* bits = nullptr;
  surface->Lock(nullptr, &pitch, &bits);
  ASSERT_NE(bits, nullptr);
  for (int y = 0; y < 4; ++y) {
    // The pitch is in bytes, so the row is found on a byte pointer before the cast to pixels.
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + pitch * y);
    // Columns 0 and 1 are opaque; columns 2 and 3 have the same colour with alpha 0, so only alpha
    // can tell them apart.
    for (int x = 0; x < 4; ++x) row[x] = x < 2 ? 0xFF102030u : 0x00102030u;
  }
  surface->Unlock();
  EXPECT_FALSE(Thornwall::HitTestActor(actor, 0, 0));  // no picture
  actor.SetSurface(surface);
  actor.SetPosition(om::Point(100, 50));
  actor.SetOrigin(om::Point(2, 2));
  // The pixel read is the point minus the position plus the origin: (99, 51) gives column 1, row
  // 3, a hit; (100, 50) gives column 2, row 2, which is clear; (97, 50) gives column -1 and (98,
  // 52) row 4, both outside the picture.
  struct Case {
    int32_t x, y;
    bool hit;
  } cases[] = {{98, 48, true}, {99, 51, true}, {100, 50, false}, {101, 51, false},
               {97, 50, false}, {102, 50, false}, {98, 52, false}, {98, 47, false}};
  for (const Case& c : cases) EXPECT_EQ(Thornwall::HitTestActor(actor, c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST_F(Placement, PickingOrdersByTheLowestOnScreenAndPrefersDefenses) {
  Defense& front = Place(kGnome, 300, 210);
  const RecordHandle frontHandle = LastHandle();
  Place(kGnome, 300, 200);
  // The pest stands at y 205, between the gnomes at 210 and 200, and borrows the front gnome's
  // picture and origin so that the three overlap.
  Enemy& pest = AddEnemy(300, 205);
  pest.body = new Actor();
  pest.body->SetSurface(front.body->GetSurface());
  pest.body->SetOrigin(front.body->GetOrigin());
  pest.body->SetPosition(om::Point(300, 205));
  const om::Point at = front.body->GetPosition();
  const int32_t px = at.x;
  const int32_t py = at.y - 1;
  if (!Thornwall::HitTestActor(*front.body, px, py)) GTEST_SKIP() << "the test picture is clear there";
  RecordHandle defense, enemy;
  ASSERT_TRUE(tw->PickObjectAt(px, py, &defense, nullptr, &enemy, nullptr));
  EXPECT_EQ(defense, frontHandle);
  EXPECT_TRUE(enemy.IsNull());
  // Outside the field and with a mode open nothing is picked.
  EXPECT_FALSE(tw->PickObjectAt(111, py, &defense, nullptr, &enemy, nullptr));
  // The handle still held the front gnome from the pick before, so a failed pick must clear it.
  EXPECT_TRUE(defense.IsNull());
  tw->BeginPlacement(kGnome);
  EXPECT_FALSE(tw->PickObjectAt(px, py, &defense, nullptr, &enemy, nullptr));
  tw->CancelPlacement();
  // This Actor was made by the test, so the test deletes it, and clears the pointer so that the
  // record does not keep a dead one.
  delete pest.body;
  pest.body = nullptr;
}

}  // namespace
}  // namespace unittest

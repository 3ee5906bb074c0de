// The shooters' enemy searches: each target method's order with its bounds
// and repeated keys, the filter every candidate passes, and the player's
// forced target with its marker.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/units/UnitLevelStats.h"
#include "scene/core/Actor.h"
#include "tests/game/core/units/DefenseFixture.h"

namespace {

using unittest::DefenseFixture;

class TargetingTest : public DefenseFixture {
 protected:
  struct Pest {
    float dx;  // from the shooter, along x
    float dy;
    float progress;
    float hp;
  };
  static constexpr float kShooter[2] = {400.0f, 300.0f};

  Enemy& Put(const Pest& p) {
    Enemy& e = AddEnemy(kShooter[0] + p.dx, kShooter[1] + p.dy);
    e.progress = p.progress;
    e.hp = p.hp;
    e.maxHp = 100.0f;
    return e;
  }
  // The indices one whole search returns, in order, until null.
  std::vector<int32_t> Search(const UnitLevelStats& stats, float rangeSquared) {
    std::vector<int32_t> found;
    for (Enemy* e = tw->FindFirstTarget(stats, kShooter, rangeSquared); e && found.size() < 20;
         e = tw->FindNextTarget(stats, kShooter, rangeSquared))
      found.push_back(tw->EnemyHandle(e).index);
    return found;
  }
  static UnitLevelStats Ground(int32_t method) {
    UnitLevelStats s;
    s.groundDamage = 1.0f;
    s.targetMethod = method;
    return s;
  }
};

TEST_F(TargetingTest, EachMethodOrdersItsSearch) {
  // Range 60: squared 3600. Enemy 3 stands exactly at the range, enemy 4 just
  // beyond it though furthest along, weakest and lowest.
  Put({10, 0, 10, 50});    // 0: distance² 100, hp ratio 0.5
  Put({0, 20, 10, 80});    // 1: 400, the same path position as 0
  Put({30, 0, 20, 30});    // 2: 900
  Put({60, 0, 40, 120});   // 3: 3600, above its maximum (1.2)
  Put({61, 0, 100, 5});    // 4: out of range
  struct Case {
    int32_t method;
    std::vector<int32_t> order;
  };
  const Case cases[] = {
      {CrossTheLine, {0, 2, 3}},             // the second at 10 is never returned
      {FirstComeFirstServe, {3, 2, 0}},      // the one further on is out of range
      {WeakestLink, {2, 0, 1}},              // above 1.1 of its maximum: never
      {StrongSpray, {1, 0, 2}},
      {CloseOnlyCounts, {0, 1, 2}},          // exactly at the range: refused
      {LittleBoy, {2, 0, 1, 3}},
      {FatMan, {3, 1, 0, 2}},
      {ConstantStream, {0, 1, 2, 3}},
      {AreaDispersal, {0, 1, 2, 3}},
      {9, {}},
      {-1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(Search(Ground(c.method), 3600.0f), c.order);
    // A finished search stays finished.
    EXPECT_EQ(tw->FindNextTarget(Ground(c.method), kShooter, 3600.0f), nullptr);
  }
}

TEST_F(TargetingTest, TheFilterSkipsWhatCannotBeShot) {
  UnitLevelStats ground = Ground(ConstantStream);
  UnitLevelStats splashAir = Ground(ConstantStream);
  splashAir.groundDamage = 0.0f;
  splashAir.splashAirDamage = 1.0f;
  struct Case {
    float x, y;
    bool flying;
    bool dead;
    bool untargetableByGround;
    bool untargetableBySplashAir;
  };
  const Case cases[] = {
      {111.9f, 300, false, false, true, true},   // under the shop toolbar
      {112.0f, 300, false, false, false, true},  // the edges count as inside
      {800.0f, 600, false, false, false, true},
      {800.1f, 300, false, false, true, true},
      {400.0f, -0.1f, false, false, true, true},
      {400.0f, 600.1f, false, false, true, true},
      {400.0f, 300, true, false, true, false},   // a flier: air damage only
      {400.0f, 300, false, true, true, true},    // dead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.flying ? " flying" : "") << (c.dead ? " dead" : ""));
    Enemy& e = AddEnemy(c.x, c.y);
    e.flying = c.flying;
    e.dead = c.dead;
    EXPECT_EQ(tw->IsUntargetable(e, ground), c.untargetableByGround);
    EXPECT_EQ(tw->IsUntargetable(e, splashAir), c.untargetableBySplashAir);
  }
  // A segment whose leader has left the field.
  Enemy& head = AddEnemy(400, 300);
  Enemy& segment = AddEnemy(400, 300);
  segment.leader = head.self;
  EXPECT_FALSE(tw->IsUntargetable(segment, ground));
  head.active = false;
  EXPECT_TRUE(tw->IsUntargetable(segment, ground));
  // Nothing outside the field comes out of a search with a huge range.
  std::vector<int32_t> found = Search(ground, 1e12f);
  EXPECT_EQ(found, (std::vector<int32_t>{1, 2}));
}

TEST_F(TargetingTest, TheForcedTargetComesFirstWhenItCanBeReachedAndHurt) {
  Put({10, 0, 10, 50});              // 0
  Enemy& flier = Put({5, 0, 30, 50});  // 1
  flier.flying = true;
  Enemy& far = Put({200, 0, 50, 50});  // 2: out of reach
  const UnitLevelStats ground = Ground(FirstComeFirstServe);
  UnitLevelStats both = ground;
  both.airDamage = 1.0f;
  // A flier forced on a ground-only shooter: passed over, and the search
  // does not return it either.
  tw->SetForcedTarget(&flier);
  EXPECT_EQ(Search(ground, 3600.0f), (std::vector<int32_t>{0}));
  // One that can hurt it takes it first, then searches the others.
  EXPECT_EQ(Search(both, 3600.0f), (std::vector<int32_t>{1, 0}));
  // Out of reach: not taken, and still skipped by the search.
  tw->SetForcedTarget(&far);
  EXPECT_EQ(Search(both, 3600.0f), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(Search(both, 1e6f), (std::vector<int32_t>{2, 1, 0}));
}

TEST_F(TargetingTest, ForcingATargetMarksItAndClearingTheSelectionLetsGo) {
  Enemy& e = Put({10.7f, 20.9f, 10, 50});
  tw->SelectDefense(RecordHandle{0, 1});
  tw->SetForcedTarget(&e);
  EXPECT_TRUE(tw->GetSelectedDefense().IsNull());
  EXPECT_EQ(tw->GetForcedTarget(), e.self);
  Actor& marker = tw->GetTargetMarker();
  EXPECT_TRUE(marker.GetVisible());
  EXPECT_EQ(marker.GetPosition(), om::Point(410, 320));
  EXPECT_DOUBLE_EQ(marker.GetScaleX(), 2.0);

  tw->ClearSelection();
  EXPECT_TRUE(tw->GetForcedTarget().IsNull());
  EXPECT_FALSE(marker.GetVisible());

  tw->SetForcedTarget(&e);
  tw->ClearForcedTarget();  // each wave's end
  EXPECT_TRUE(tw->GetForcedTarget().IsNull());

  tw->SetForcedTarget(&e);
  tw->ClearLevel();
  EXPECT_TRUE(tw->GetForcedTarget().IsNull());
  EXPECT_FALSE(marker.GetVisible());
}

}  // namespace

// The car garage run as the game runs it: its cars are lane-runner vehicles that must stand still on the
// platform without a run manager, and a stored "selectedCar" outside the list is read clamped into it.
#include "frontend/garage.h"

#include <gtest/gtest.h>

#include <string>

#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/store/progress_store.h"
#include "support/game_harness.h"

namespace rk {
namespace {

class GarageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.started());
    game.Frames(2);
    g = game.engine().FindObjectOfType<garage>();
    ASSERT_NE(g, nullptr);
  }
  support::GameHarness game{support::HeadlessOptions("", "Garage")};
  garage* g = nullptr;
};

TEST_F(GarageTest, TheCarOnShowRunsItsControlsWithoutARunManager) {
  ASSERT_EQ(Endlessgameplaymanger::instance, nullptr);
  GameObject* car = g->currentCar.get();
  ASSERT_NE(car, nullptr);
  CarControls* controls = car->GetComponent<CarControls>();
  ASSERT_NE(controls, nullptr);
  EXPECT_FALSE(controls->enabled());
  const glm::vec3 at = car->transform().localPosition();
  // Switched on, and its power-ups and crash called by name, as a button or an animation event could.
  controls->setEnabled(true);
  const TypeInfo* type = Registry::Of(*controls);
  ASSERT_NE(type, nullptr);
  for (const char* op : {"BoostEffectPlay", "useMagnet", "FuelRefill", "stopeffectoncrash", "FindTarget"}) {
    SCOPED_TRACE(op);
    EXPECT_TRUE(Registry::Call(controls, *type, op, {}).ok);
    game.Frames(5);
  }
  game.Frames(120);
  ASSERT_NE(g->currentCar.get(), nullptr);
  EXPECT_EQ(car->transform().localPosition(), at);
  EXPECT_EQ(ProgressPrefs::Get().GetInt("coins"), 0);
}

TEST_F(GarageTest, AStoredSelectionOutsideTheCarsIsReadClampedIntoThem) {
  const int last = static_cast<int>(g->cars.size()) - 1;
  ASSERT_GE(last, 1);
  struct Case {
    int stored, read;
    bool logged;
  };
  for (const Case& c : {Case{-3, 0, true}, Case{0, 0, false}, Case{1, 1, false}, Case{last, last, false},
                        Case{last + 7, last, true}}) {
    SCOPED_TRACE(c.stored);
    log::clear_recent();
    ProgressPrefs::Get().SetInt("selectedCar", c.stored);
    EXPECT_EQ(g->SelectedCar(), c.read);
    EXPECT_EQ(log::contains("garage: \"selectedCar\" = " + std::to_string(c.stored)), c.logged);
  }
  // Browsing from a stored value past the end shows the last car and stores an index inside the list.
  ProgressPrefs::Get().SetInt("selectedCar", last + 7);
  g->changeSelected(1);
  EXPECT_EQ(ProgressPrefs::Get().GetInt("selectedCar"), last);
  game.Frames(1);
  ASSERT_NE(g->currentCar.get(), nullptr);
  EXPECT_EQ(g->currentCar->name, "car " + g->cars[static_cast<size_t>(last)].carName + "(Clone)");
  g->changeSelected(-1);
  EXPECT_EQ(ProgressPrefs::Get().GetInt("selectedCar"), last - 1);
}

}  // namespace
}  // namespace rk

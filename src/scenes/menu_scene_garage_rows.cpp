/*
 * Puts a quality card and a garage button on the given screen, with one button for each level that
 * QualitySettings reports. Clicks go by method name to a Manager made here for these rows. That
 * Manager also holds the gold label, which starts out empty.
 */
#include "scenes/menu_scene_garage_rows.h"

#include <string>

#include "frontend/garage_options.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scenes/ui_builder.h"

namespace rk {
namespace {
const Rgba kGold = Rgba::FromBytes(250, 190, 40);
const Rgba kBlue = Rgba::FromBytes(40, 110, 200);
const Rgba kGreen = Rgba::FromBytes(46, 160, 67);
const Rgba kCard = Rgba::FromBytes(0, 0, 0, 110);
}  // namespace

void GarageSettingRows(GameObject* screen) {
  Manager* options = screen->engine().CreateObject("Manager")->AddComponent<Manager>();
  GameObject* row = ui::Box(screen, "QualityPanel", {0.5f, 0.5f}, {0, -190}, {1000, 120}, kCard, "rounded");
  ui::Label(row, "QualityCaption", "Quality", {0.0f, 1.0f}, {90, -28}, {160, 40}, 26, Rgba::White());
  options->qualityText = ui::Label(row, "QualityText", "", {1.0f, 1.0f}, {-110, -28}, {200, 40}, 26, kGold);
  const int levels = QualitySettings::count();
  for (int i = 0; i < levels; ++i) {
    // Centres the buttons on the card, 150 units apart and 140 wide. Three levels give x = -150, 0
    // and 150, and a single level gives 0. Six levels take 890 of the card's 1000 units; a seventh
    // would need 1040.
    const float x = -75.0f * static_cast<float>(levels - 1) + 150.0f * static_cast<float>(i);
    ui::MakeButton(row, "Quality" + std::to_string(i), QualitySettings::names()[static_cast<size_t>(i)],
                   {0.5f, 0.5f}, {x, -18}, {140, 52}, kBlue)
        ->onClick.AddCall(options, "SetQuality", {Value(i)});
  }
  ui::MakeButton(screen, "GarageButton", "Car Garage", {0.5f, 0.5f}, {0, -290}, {320, 64}, kGreen)
      ->onClick.AddCall(options, "garage");
}

}  // namespace rk

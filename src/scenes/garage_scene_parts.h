#pragma once
// The screens of the "Garage" scene, built by garage_scene_ui.cpp and garage_scene_store.cpp. The garage
// and the options find most of these objects by name before their first frame.
namespace rk {

class GameObject;
class Manager;
class garage;
struct GarageSceneData;

namespace garage_ui {

struct Parts {
  GameObject* canvas = nullptr;
  GameObject* carMenu = nullptr;     // browsing, Buy, Race, options: shown while the store toggle is on
  GameObject* storePanel = nullptr;  // the category store: shown while it is off
};

// The car menu: "car name", "Left" / "Right", "locked car panel" with "car price" and Buy, the speed
// slider, "coins" and Race.
Parts CarMenu(GameObject* canvas, garage* g);
// The category store in the car menu's place (StoreManagerAdvance), and the toggle between the two.
void Store(Parts& parts, const GarageSceneData& d);
// "location panel", "Buy warning", "New car label", the options panel with its button, and "Start panel".
void Overlays(Parts& parts, garage* g, Manager* options);

}  // namespace garage_ui
}  // namespace rk

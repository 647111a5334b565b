#pragma once
// The rickshaw showroom of the menu scene: the turntable with the three rickshaws and its camera, the
// figures and bars, browsing, Buy / Select / Try on the garage screen, and the rewarded +200 coins of the
// coin shop.
namespace rk {

class Engine;
class GameObject;
class MenuScreensController;
struct MenuSceneData;

struct ShowroomScreens {
  GameObject* garage = nullptr;    // the garage screen's panel
  GameObject* coinShop = nullptr;  // the coin shop screen's panel
  GameObject* backdrop = nullptr;  // the menu's flat background, hidden while the turntable is shown
};

void BuildShowroom(Engine& e, const ShowroomScreens& screens, const MenuSceneData& d);

}  // namespace rk

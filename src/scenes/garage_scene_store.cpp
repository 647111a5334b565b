// The category store of the "Garage" scene and the toggle that switches it with the car menu.
#include <string>

#include "frontend/store_manager_advance.h"
#include "frontend/switch_panels.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "scenes/garage_scene_data.h"
#include "scenes/garage_scene_parts.h"
#include "scenes/ui_builder.h"

namespace rk::garage_ui {
namespace {

const Rgba kGold = Rgba::FromBytes(250, 190, 40);
const Rgba kBlue = Rgba::FromBytes(40, 110, 200);
const Rgba kGrey = Rgba::FromBytes(90, 90, 90);
const Rgba kCard = Rgba::FromBytes(0, 0, 0, 140);
const glm::vec2 kCentre{0.5f, 0.5f};

// One element's card: its category and name, and its three figures.
GameObject* ElementCard(GameObject* panel, const GarageCategoryData& category,
                        const GarageElementData& element) {
  // The category prefix, as in "Bodies Classic title", keeps object names apart when two
  // categories hold an element of the same name.
  const std::string name = category._Name + " " + element._Name;
  GameObject* card = ui::Box(panel, name, kCentre, {0, 40}, {520, 300}, kCard, "rounded");
  ui::Label(card, name + " category", category._Name, {0.5f, 1.0f}, {0, -36}, {480, 40}, 26, Rgba::White());
  ui::Label(card, name + " title", element._Name, {0.5f, 1.0f}, {0, -90}, {480, 60}, 46, kGold);
  const std::string figures = "HP " + std::to_string(element.Hp) + "   SPEED " +
                              std::to_string(element.Speed) + "   WEIGHT " + std::to_string(element.Weight);
  ui::Label(card, name + " figures", figures, kCentre, {0, -30}, {480, 40}, 26, Rgba::White());
  // Every card is placed at the same spot on the panel, so each starts hidden; left active, they
  // would all lie on top of one another.
  card->SetActive(false);
  return card;
}

// The on/off switch at the top: on shows the car menu, off the store.
Toggle* StoreToggle(GameObject* canvas) {
  GameObject* o = ui::Box(canvas, "StoreToggle", {0.5f, 1.0f}, {-470, -140}, {200, 56}, kBlue, "rounded");
  // Neither the label nor the mark is a raycast target, so a press on them is left to the toggle's
  // own box beneath.
  ui::Label(o, "StoreToggleLabel", "Cars / Store", kCentre, {0, 0}, {190, 50}, 24, Rgba::White())
      ->raycastTarget = false;
  GameObject* mark = ui::Box(o, "StoreToggleMark", {1.0f, 0.5f}, {-18, 0}, {20, 20}, kGold, "circle");
  mark->GetComponent<Image>()->raycastTarget = false;
  Toggle* t = o->AddComponent<Toggle>();
  t->graphic = mark->GetComponent<Image>();
  return t;
}

}  // namespace

// CarMenu has to run first: this reads parts.canvas and parts.carMenu, and fills in
// parts.storePanel for whoever uses parts afterwards.
void Store(Parts& parts, const GarageSceneData& d) {
  GameObject* panel = ui::FullPanel(parts.canvas, "store panel", Rgba::FromBytes(10, 14, 24, 200));
  parts.storePanel = panel;
  StoreManagerAdvance* store = panel->AddComponent<StoreManagerAdvance>();

  GameObject* top = ui::Box(panel, "store top panel", {1.0f, 1.0f}, {-150, -55}, {240, 60}, kCard, "rounded");
  ui::Box(top, "StoreCashIcon", {0.0f, 0.5f}, {34, 0}, {40, 40}, kGold, "coin");
  store->TotalCash = ui::Label(top, "StoreCash", "", kCentre, {20, 0}, {160, 50}, 34, kGold);

  // Turns the scene data into the component's own lists, keeping file order and building one card
  // per element on the way. The default data, two categories of three elements, gives six cards.
  for (size_t c = 0; c < d.store.size(); ++c) {
    _StoreElementCatagories category;
    category._Name = d.store[c]._Name;
    // The values are matched by position: name, price, HP, speed, weight, then the card. Swapping
    // two of the integers would still compile and show the wrong figures.
    for (const GarageElementData& e : d.store[c].Elements)
      category.Elements.push_back(_StoreElementProperties{e._Name, e._Price, e.Hp, e.Speed, e.Weight,
                                                          ElementCard(panel, d.store[c], e)});
    // Moving is fine here because category is declared afresh on each pass and not read again
    // after this.
    store->StoreElements.push_back(std::move(category));
  }
  // One lock serves all the cards, so it hangs on the panel; as a child of a card it would vanish
  // whenever that card is hidden.
  store->LockImage = ui::Box(panel, "StoreLock", kCentre, {220, 150}, {56, 56}, Rgba::White(), "icon:lock")
                         ->GetComponent<Image>();

  GameObject* price = ui::Box(panel, "StorePriceBox", kCentre, {-110, -175}, {220, 64}, kCard, "rounded");
  ui::Box(price, "StorePriceCoin", {0.0f, 0.5f}, {34, 0}, {36, 36}, kGold, "coin");
  store->_PriceText = ui::Label(price, "StorePrice", "", kCentre, {20, 0}, {150, 50}, 32, kGold);
  Button* buy = ui::MakeButton(panel, "StoreBuyButton", "", kCentre, {110, -175}, {90, 90}, kGold);
  // The handler is named by a string, here and on the buttons below, so renaming a method of the
  // store component means changing the string too; the compiler will not notice a mismatch.
  buy->onClick.AddCall(store, "Buy");
  store->btnBuy = buy;
  ui::MakeButton(panel, "StorePrevious", "<", kCentre, {-400, 40}, {90, 90}, kBlue)
      ->onClick.AddCall(store, "Previous");
  ui::MakeButton(panel, "StoreNext", ">", kCentre, {400, 40}, {90, 90}, kBlue)
      ->onClick.AddCall(store, "Next");
  ui::MakeButton(panel, "StoreBackButton", "Back", {0.0f, 0.0f}, {130, 60}, {200, 60}, kGrey)
      ->onClick.AddCall(store, "BackToMenu");

  GameObject* dialogue =
      ui::Box(panel, "StoreDialogue", kCentre, {0, 250}, {520, 70}, Rgba::FromBytes(0, 0, 0, 200), "rounded");
  ui::Label(dialogue, "StoreDialogueText", "", kCentre, {0, 0}, {500, 60}, 34, Rgba::White())->alignment =
      TextAnchor::MiddleCenter;
  dialogue->SetActive(false);
  store->_DialoguePanel = dialogue;
  // Hidden once its contents are in place, so that the scene does not open with the store lying
  // over the car menu.
  panel->SetActive(false);

  // The switcher sits on the toggle, a child of the canvas and of neither screen, so hiding the
  // car menu or the store leaves the way back within reach.
  SwitchPanels* switcher = StoreToggle(parts.canvas)->gameObject().AddComponent<SwitchPanels>();
  switcher->Menu = parts.carMenu;
  switcher->Panel = panel;
}

}  // namespace rk::garage_ui

#pragma once
// StoreManagerAdvance: the category store of the garage. Elements of each category are browsed one at a
// time (past a category's end into the next category, past the last back to the first), bought with
// "TotalCash" (1000 on the first start; a purchase needs cash >= the price, so exactly the price buys) and
// selected once owned ("SelectedCatagory", "SelectedPlayer" + category). Element 0 of every category is
// owned from the first start. A message panel shows "Purchased!" or "Not Enough Coins!" for 3 s; a second
// message replaces the first and restarts its 3 s.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace rk {

class Button;
class Image;
class Text;

struct _StoreElementProperties {
  std::string _Name;
  float _Price = 0.0f;  // in "TotalCash"
  int Hp = 0;
  int Speed = 0;
  int Weight = 0;
  Ref<GameObject> _Object;  // the element's model, shown while the element is on show
};

struct _StoreElementCatagories {
  std::string _Name;
  std::vector<_StoreElementProperties> Elements;  // never empty (the data refuses an empty category)
};

class StoreManagerAdvance : public Component {
 public:
  float _TotalCash = 0.0f;               // the cash while the store is open
  int Index = 0;                         // element on show
  int OldIndex = 0;                      // the previous element
  int CatagoryIndex = 0;                 // category on show
  bool isBuy = true;                     // the element on show is still locked
  Ref<Text> TotalCash;                   // the balance; its parent is the store's top panel (scene)
  Ref<Text> _PriceText;                  // price of the element on show (scene)
  Ref<Button> btnBuy;                    // buy / select (scene)
  Ref<Image> LockImage;                  // the lock over a locked element (scene)
  std::string BuyImage = "icon:cart";    // the button's picture for a locked element (scene)
  std::string NextImage = "icon:check";  // the button's picture for an owned element (scene)
  Ref<GameObject> _DialoguePanel;        // the message panel; its child holds the text (scene)
  std::vector<_StoreElementCatagories> StoreElements;  // the categories (scene)
  float dialogueSeconds = 3.0f;                        // game time a message stays

  void Start() override;

  void CreateStoreKeys();
  void ShowStoreElement();
  void CheckBuyStatus();
  void Next();
  void Previous();
  void Buy();
  void BackToMenu();
  void AddCashWatchVideo();
  void ShowDialogue(const std::string& msg, bool watchVideo);

  // "Catagory" c "ElementLock" e.
  static std::string LockKey(int category, int element);

 private:
  Routine DialogueSequence(std::string msg);
  const _StoreElementProperties* Shown() const;
  void ButtonSound();
  void ShowCash();
  void SetTopPanel(bool active);
};

}  // namespace rk

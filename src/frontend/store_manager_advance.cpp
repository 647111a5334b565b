/*
 * Runs a shop whose saved state lives in the progress store, with the balance also held in
 * _TotalCash while the shop is open. Start seeds missing keys before it reads the balance, then
 * draws the element at CatagoryIndex and Index. Next and Previous move that pair and redraw; a
 * redraw ends in CheckBuyStatus, which sets isBuy from the saved lock. Buy branches on isBuy, so
 * the same button first purchases and then selects. Messages run as a coroutine that hides its
 * panel after a wait.
 */
#include "frontend/store_manager_advance.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/store/progress_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/sound_manager.h"

namespace rk {
namespace {

constexpr int kFirstCash = 1000;  // "TotalCash" on the store's first start

ProgressStore& Store() { return ProgressPrefs::Get(); }

// Rounds to the nearest whole number, halves away from zero, so 249.5 shows as 250. Buy saves the
// balance with the same rounding, so the text and the saved amount agree.
std::string CashText(float cash) { return std::to_string(static_cast<int>(std::lround(cash))); }

}  // namespace

// LockKey(1, 2) gives "Catagory1ElementLock2". The spelling is part of the saved key, so changing
// it would leave existing purchases unread.
std::string StoreManagerAdvance::LockKey(int category, int element) {
  return "Catagory" + std::to_string(category) + "ElementLock" + std::to_string(element);
}

void StoreManagerAdvance::Start() {
  CreateStoreKeys();
  _TotalCash = static_cast<float>(Store().GetInt("TotalCash"));
  ShowCash();
  ShowStoreElement();
}

// Keys are written only when absent, so a later start or a call through the registered operation
// keeps saved cash and purchases.
void StoreManagerAdvance::CreateStoreKeys() {
  ProgressStore& store = Store();
  if (!store.HasKey("TotalCash")) store.SetInt("TotalCash", kFirstCash);
  // The lock of the very first element stands for the whole set: once it exists, no lock is
  // rewritten. A value of 1 means owned and 0 locked; the first pass locks everything and the
  // second opens element 0 of each category, so the passes cannot be swapped.
  if (!store.HasKey(LockKey(0, 0))) {
    for (size_t c = 0; c < StoreElements.size(); ++c)
      for (size_t e = 0; e < StoreElements[c].Elements.size(); ++e)
        store.SetInt(LockKey(static_cast<int>(c), static_cast<int>(e)), 0);
    for (size_t c = 0; c < StoreElements.size(); ++c)
      if (!StoreElements[c].Elements.empty()) store.SetInt(LockKey(static_cast<int>(c), 0), 1);
  }
  if (!store.HasKey("SelectedPlayer")) {
    store.SetInt("SelectedPlayer", 0);
    store.SetInt("SelectedCatagory", 0);
  }
}

// Returns null when either index is out of range, which callers test first. The pointer leads into
// StoreElements and holds only while those vectors are unchanged.
const _StoreElementProperties* StoreManagerAdvance::Shown() const {
  if (CatagoryIndex < 0 || CatagoryIndex >= static_cast<int>(StoreElements.size())) return nullptr;
  const auto& elements = StoreElements[static_cast<size_t>(CatagoryIndex)].Elements;
  if (Index < 0 || Index >= static_cast<int>(elements.size())) return nullptr;
  return &elements[static_cast<size_t>(Index)];
}

void StoreManagerAdvance::ShowStoreElement() {
  // Clearing the price first leaves it blank when there is no element to show.
  if (Text* t = _PriceText.get()) t->text.clear();
  const _StoreElementProperties* shown = Shown();
  if (!shown) return;
  if (Text* t = _PriceText.get()) t->text = CashText(shown->_Price);
  // Elements are compared by address, so exactly one entry matches even when two have equal names
  // or prices.
  for (const auto& category : StoreElements)
    for (const auto& element : category.Elements)
      if (GameObject* o = element._Object.get()) o->SetActive(&element == shown);
  CheckBuyStatus();
}

void StoreManagerAdvance::CheckBuyStatus() {
  const bool owned = Store().GetInt(LockKey(CatagoryIndex, Index)) == 1;
  if (Button* b = btnBuy.get())
    if (Image* picture = b->GetComponent<Image>()) picture->sprite = owned ? NextImage : BuyImage;
  if (Image* lock = LockImage.get()) lock->gameObject().SetActive(!owned);
  // Buy reads this flag, so it has to be refreshed whenever the element on show or its lock
  // changes.
  isBuy = !owned;
}

void StoreManagerAdvance::Next() {
  ButtonSound();
  if (StoreElements.empty()) return;
  OldIndex = Index;
  ++Index;
  // With categories of 3 and 2 elements, stepping on from element 2 of category 0 makes Index 3,
  // which wraps to element 0 of category 1; past the end of category 1 the remainder brings back
  // category 0.
  if (Index >= static_cast<int>(StoreElements[static_cast<size_t>(CatagoryIndex)].Elements.size())) {
    Index = 0;
    CatagoryIndex = (CatagoryIndex + 1) % static_cast<int>(StoreElements.size());
  }
  ShowStoreElement();
}

void StoreManagerAdvance::Previous() {
  if (!StoreElements.empty()) {
    OldIndex = Index;
    --Index;
    if (Index < 0) {
      const int count = static_cast<int>(StoreElements.size());
      // The count is added before the remainder because -1 % count is not positive in C++: from
      // category 0 of 4, (0 - 1 + 4) % 4 is 3. Index is then taken from the new category's size,
      // so this line must come first.
      CatagoryIndex = (CatagoryIndex - 1 + count) % count;
      Index = static_cast<int>(StoreElements[static_cast<size_t>(CatagoryIndex)].Elements.size()) - 1;
    }
    ShowStoreElement();
  }
  ButtonSound();
}

void StoreManagerAdvance::Buy() {
  ButtonSound();
  const _StoreElementProperties* shown = Shown();
  if (!shown) return;
  ProgressStore& store = Store();
  if (isBuy) {
    std::string msg;
    // With 1000 in cash and a price of 1000 the test passes and leaves 0.
    if (_TotalCash >= shown->_Price) {
      _TotalCash -= shown->_Price;
      ShowCash();
      store.SetInt("TotalCash", static_cast<int>(std::lround(_TotalCash)));
      store.SetInt(LockKey(CatagoryIndex, Index), 1);
      // Redrawing after the lock is saved makes CheckBuyStatus read 1 and clear isBuy, so the next
      // press selects instead of charging again.
      ShowStoreElement();
      msg = "Purchased!";
    } else {
      log::info("Not Enough Coins!");
      msg = "Not Enough Coins!";
    }
    // An earlier message still waiting would hide the panel on its own timer: one shown 2 s before
    // would cut the new message to 1 s of its 3.
    StopAllCoroutines();
    ShowDialogue(msg, false);
    return;
  }
  // For an owned element no cash moves: its position is saved and the top panel is hidden until
  // BackToMenu.
  store.SetInt("SelectedCatagory", CatagoryIndex);
  store.SetInt("SelectedPlayer" + std::to_string(CatagoryIndex), Index);
  SetTopPanel(false);
}

void StoreManagerAdvance::BackToMenu() { SetTopPanel(true); }

void StoreManagerAdvance::AddCashWatchVideo() {
  StopAllCoroutines();
  ShowDialogue("Watch to Get Cash", true);
}

void StoreManagerAdvance::ShowDialogue(const std::string& msg, bool) {
  StartCoroutine(DialogueSequence(msg));
}

// Takes the text by value because the coroutine can outlive the string its caller passed by
// reference.
Routine StoreManagerAdvance::DialogueSequence(std::string msg) {
  GameObject* panel = _DialoguePanel.get();
  if (!panel) co_return;
  panel->SetActive(true);
  if (panel->transform().childCount() > 0)
    if (Text* t = panel->transform().GetChild(0)->gameObject().GetComponent<Text>()) t->text = msg;
  co_await seconds(dialogueSeconds);
  // The panel is looked up again since it may have been destroyed during the wait.
  if (GameObject* p = _DialoguePanel.get()) p->SetActive(false);
}

void StoreManagerAdvance::ButtonSound() {
  if (SoundManager* s = SoundManager::Instance) s->ButtonSound();
}

void StoreManagerAdvance::ShowCash() {
  if (Text* t = TotalCash.get()) t->text = CashText(_TotalCash);
}

void StoreManagerAdvance::SetTopPanel(bool active) {
  if (Text* t = TotalCash.get())
    if (Transform* top = t->transform().parent()) top->gameObject().SetActive(active);
}

RK_REGISTER_RECORD(_StoreElementProperties) {
  r.field("_Name", &_StoreElementProperties::_Name);
  r.field("_Price", &_StoreElementProperties::_Price);
  r.field("Hp", &_StoreElementProperties::Hp);
  r.field("Speed", &_StoreElementProperties::Speed);
  r.field("Weight", &_StoreElementProperties::Weight);
  r.field("_Object", &_StoreElementProperties::_Object);
}

RK_REGISTER_RECORD(_StoreElementCatagories) {
  r.field("_Name", &_StoreElementCatagories::_Name);
  r.field("Elements", &_StoreElementCatagories::Elements);
}

RK_REGISTER(StoreManagerAdvance) {
  r.field("_TotalCash", &StoreManagerAdvance::_TotalCash);
  r.field("Index", &StoreManagerAdvance::Index);
  r.field("OldIndex", &StoreManagerAdvance::OldIndex);
  r.field("CatagoryIndex", &StoreManagerAdvance::CatagoryIndex);
  r.field("isBuy", &StoreManagerAdvance::isBuy);
  r.field("TotalCash", &StoreManagerAdvance::TotalCash);
  r.field("_PriceText", &StoreManagerAdvance::_PriceText);
  r.field("btnBuy", &StoreManagerAdvance::btnBuy);
  r.field("LockImage", &StoreManagerAdvance::LockImage);
  r.field("BuyImage", &StoreManagerAdvance::BuyImage);
  r.field("NextImage", &StoreManagerAdvance::NextImage);
  r.field("_DialoguePanel", &StoreManagerAdvance::_DialoguePanel);
  r.field("StoreElements", &StoreManagerAdvance::StoreElements);
  r.field("dialogueSeconds", &StoreManagerAdvance::dialogueSeconds);
  r.op("CreateStoreKeys", &StoreManagerAdvance::CreateStoreKeys);
  r.op("ShowStoreElement", &StoreManagerAdvance::ShowStoreElement);
  r.op("CheckBuyStatus", &StoreManagerAdvance::CheckBuyStatus);
  r.op("Next", &StoreManagerAdvance::Next);
  r.op("Previous", &StoreManagerAdvance::Previous);
  r.op("Buy", &StoreManagerAdvance::Buy);
  r.op("BackToMenu", &StoreManagerAdvance::BackToMenu);
  r.op("AddCashWatchVideo", &StoreManagerAdvance::AddCashWatchVideo);
  r.op("ShowDialogue", &StoreManagerAdvance::ShowDialogue);
}

}  // namespace rk

#include "frontend/offer_panel.h"

#include "platform/core/random.h"
#include "platform/core/registry.h"

namespace rk {
namespace {
constexpr int kOfferEvery = 3;  // the third enable of a cycle opens an offer
constexpr int kWatchedPanels = 3;
}  // namespace

void OfferPanel::OnEnable() { Invoke("Offer", 1.0f); }

void OfferPanel::Offer() {
  turn += 1;
  if (turn != kOfferEvery) return;
  bool any_closed = false;
  for (int i = 0; i < kWatchedPanels; ++i) {
    const GameObject* p = i < static_cast<int>(offerPanel.size()) ? offerPanel[i].get() : nullptr;
    if (!p || !p->activeInHierarchy()) any_closed = true;
  }
  if (any_closed) {
    // Only the first two panels are offered here.
    const int pick = Random::Range(0, 2);
    if (pick < static_cast<int>(offerPanel.size()))
      if (GameObject* p = offerPanel[pick].get()) p->SetActive(true);
  }
  turn = 0;
}

RK_REGISTER(OfferPanel) {
  r.field("offerPanel", &OfferPanel::offerPanel);
  r.field("turn", &OfferPanel::turn);
  r.op("Offer", &OfferPanel::Offer);
}

}  // namespace rk

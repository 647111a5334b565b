/*
 * Drives two rotating promotions, one with a single picture and one with a title and three.
 * Enabling either resets its index and starts a coroutine that draws the current entry, waits,
 * then advances. The index is the shared state: the link handlers read it, so a press opens the
 * entry last drawn.
 */
#include "ads/promo_placeholders.h"

#include "ads/ads_controller.h"
#include "ads/store_link.h"
#include "platform/core/registry.h"

namespace rk {
namespace {

void Picture(const Ref<Image>& image, const std::string& sprite) {
  if (Image* i = image.get()) i->sprite = sprite;
}

}  // namespace

void NativeCp::OnEnable() {
  cpcount = 0;
  StartCoroutine(CpBannerActive());
}

// Ends the rotation, so that the next OnEnable does not start a second one advancing the same
// index.
void NativeCp::OnDisable() { StopAllCoroutines(); }

Routine NativeCp::CpBannerActive() {
  // Tested again after each wait, so a list emptied meanwhile ends the routine before it is
  // indexed.
  while (!native.empty()) {
    // The index is a registered field and the list can shrink during the wait, so the range is
    // checked before each use.
    if (cpcount < 0 || cpcount >= static_cast<int>(native.size())) cpcount = 0;
    Picture(ads, native[static_cast<size_t>(cpcount)].ads_sprite);
    co_await real_seconds(kPromoSecondsPerEntry);
    // With three entries the index runs 0, 1, 2, then 2 + 1 >= 3 takes it back to 0.
    cpcount = cpcount + 1 >= static_cast<int>(native.size()) ? 0 : cpcount + 1;
  }
}

void NativeCp::GameOpenLink() {
  // An empty list also stops here, since index 0 is already >= size 0.
  if (cpcount < 0 || cpcount >= static_cast<int>(native.size())) return;
  StoreLink::Open(native[static_cast<size_t>(cpcount)].gamelink);
}

void BannerCp::OnEnable() {
  cpcount = 0;
  // Done once per enable; OnDisable does not ask for the banner back.
  if (AdsController* ads = AdsController::_instance) ads->HideBanner();
  StartCoroutine(CpBannerActive());
}

void BannerCp::OnDisable() { StopAllCoroutines(); }

Routine BannerCp::CpBannerActive() {
  while (!banner.empty()) {
    if (cpcount < 0 || cpcount >= static_cast<int>(banner.size())) cpcount = 0;
    // This reference is used only before the wait; holding it across would risk dangling if the
    // list changed.
    const BannerData& entry = banner[static_cast<size_t>(cpcount)];
    Picture(cptitle, entry.gamebg);
    Picture(Image1, entry.Image1);
    Picture(Image2, entry.Image2);
    Picture(Image3, entry.Image3);
    co_await real_seconds(kPromoSecondsPerEntry);
    cpcount = cpcount + 1 >= static_cast<int>(banner.size()) ? 0 : cpcount + 1;
  }
}

void BannerCp::GameOpenLink() {
  if (cpcount < 0 || cpcount >= static_cast<int>(banner.size())) return;
  StoreLink::Open(banner[static_cast<size_t>(cpcount)].gamelink);
}

RK_REGISTER_RECORD(NativeData) {
  r.field("gamelink", &NativeData::gamelink);
  r.field("ads_sprite", &NativeData::ads_sprite);
}

RK_REGISTER_RECORD(BannerData) {
  r.field("gamelink", &BannerData::gamelink);
  r.field("gamebg", &BannerData::gamebg);
  r.field("Image1", &BannerData::Image1);
  r.field("Image2", &BannerData::Image2);
  r.field("Image3", &BannerData::Image3);
}

RK_REGISTER(NativeCp) {
  r.op("CpBannerActive", &NativeCp::CpBannerActive);
  r.field("native", &NativeCp::native);
  r.field("ads", &NativeCp::ads);
  r.field("cpcount", &NativeCp::cpcount);
  r.op("GameOpenLink", &NativeCp::GameOpenLink);
}

RK_REGISTER(BannerCp) {
  r.op("CpBannerActive", &BannerCp::CpBannerActive);
  r.field("banner", &BannerCp::banner);
  r.field("cptitle", &BannerCp::cptitle);
  r.field("Image1", &BannerCp::Image1);
  r.field("Image2", &BannerCp::Image2);
  r.field("Image3", &BannerCp::Image3);
  r.field("cpcount", &BannerCp::cpcount);
  r.op("GameOpenLink", &BannerCp::GameOpenLink);
}

}  // namespace rk

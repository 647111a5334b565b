// The plain background behind a visible banner, drawn on the immediate overlay in screen pixels (origin
// top-left), placed by the banner's position; nothing is drawn for the centre or an unknown position.
#include "ads/ads_controller.h"
#include "platform/core/app_settings.h"
#include "platform/render/gui.h"

namespace rk {

std::optional<GuiRect> AdsController::BackgroundRect(int position, float w, float h, float widthPadding,
                                                     float heightPadding, int screen_width,
                                                     int screen_height) {
  const float W = static_cast<float>(screen_width);
  const float H = static_cast<float>(screen_height);
  const float half = static_cast<float>(screen_width / 2);  // the integer half, truncated
  const float rw = w + widthPadding;
  const float rh = h + heightPadding;
  float left = 0.0f, top = 0.0f;
  switch (position) {
    case 0:
      left = half - w / 2 - widthPadding / 2;
      break;
    case 1:
      left = half - w / 2 - widthPadding / 2, top = H - h - heightPadding;
      break;
    case 2:
      break;
    case 3:
      left = W - w - widthPadding;
      break;
    case 4:
      top = H - h - heightPadding;
      break;
    case 5:
      left = W - w - widthPadding, top = H - h - heightPadding;
      break;
    default:
      return std::nullopt;
  }
  return GuiRect{left, top, rw, rh};
}

void AdsController::DrawBackground(int position, float w, float h) const {
  if (const auto rect =
          BackgroundRect(position, w, h, widthPadding, heightPadding, Screen::width, Screen::height))
    GUI::DrawTexture(*rect, tex);
}

void AdsController::OnGUI() {
  if (showBannerAdBG) DrawBackground(_BannerPostions, width, height);
  if (showNativeAdBG) DrawBackground(_NativeBannerPostions, Native_width, Native_height);
}

}  // namespace rk

#pragma once
// The game's own promotional placeholders, standing in for the native-style banner when ads cannot be
// shown (and, for the banner one, taking the banner's place while a native-style banner shows). Each rotates
// through its entries, 3 s of real time each, from entry 0 every time it is enabled; its button opens the
// store page of the entry on show. An empty list shows and opens nothing.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/image.h"

namespace rk {

inline constexpr float kPromoSecondsPerEntry = 3.0f;  // real time

struct NativeData {
  std::string gamelink;    // the other game's store package identifier
  std::string ads_sprite;  // its picture
};

class NativeCp : public Component {
 public:
  std::vector<NativeData> native;
  Ref<Image> ads;
  int cpcount = 0;

  void OnEnable() override;
  void OnDisable() override;
  void GameOpenLink();

  Routine CpBannerActive();
};

struct BannerData {
  std::string gamelink;
  std::string gamebg, Image1, Image2, Image3;  // pictures
};

class BannerCp : public Component {
 public:
  std::vector<BannerData> banner;
  Ref<Image> cptitle;
  Ref<Image> Image1, Image2, Image3;
  int cpcount = 0;

  void OnEnable() override;
  void OnDisable() override;
  void GameOpenLink();

  Routine CpBannerActive();
};

}  // namespace rk

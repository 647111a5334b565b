#pragma once
// rate_us: the rating prompt. The player lights one to five stars and presses rate; four or five stars
// open the app's store page, one to three only thank the player. Then the prompt closes and hands over to
// the running gameplay manager (the endless run manager's afterrate()). The stars are kept in "Rate_Stars".
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class rate_us : public Component {
 public:
  std::vector<Ref<GameObject>> Stars;  // the five star buttons in order; child 0 of each is its lit image
  int given_star = 0;                  // stars chosen so far, 0..5
  Ref<GameObject> stars_panel;
  Ref<GameObject> thanks_panel;
  Ref<GameObject> warning_text;  // shown when rating without a star
  Ref<GameObject> animstar;      // animated hint shown until five stars are chosen
  std::string storeUrl = "market://details?id=com.rickshaw.game";  // the app's store page (scene data)
  float thanksSeconds = 1.2f;  // seconds of real time the thank-you panel stays up

  void OnEnable() override;
  void Click_star(int count);
  void Click_Rate();
  void Say_thanks();
  void Open_complete_panel();

 private:
  Routine ThanksSequence();
};

}  // namespace rk

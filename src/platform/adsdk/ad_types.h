#pragma once
// The vocabulary of the advertising SDK: formats, sizes, screen positions, events and what they carry.
#include <cstdint>
#include <string>

namespace rk {

// Where a banner view sits on the screen; stored as these integers.
enum class AdPosition : int {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6,
};

enum class AdFormat : int { Banner, MediumRectangle, Interstitial, Rewarded };

// The size of a banner view in density-independent pixels.
struct AdSize {
  int width = 320;
  int height = 50;
  static AdSize Banner() { return {320, 50}; }
  static AdSize MediumRectangle() { return {300, 250}; }
  bool operator==(const AdSize&) const = default;
};

// What an ad earned: the currency code and the value in micros of that currency.
struct AdValue {
  std::string currencyCode = "USD";
  int64_t value = 0;
};

struct AdError {
  int code = 0;
  std::string message;
};

struct Reward {
  std::string type = "coins";
  double amount = 1.0;
};

// A default ad request: no keywords, no targeting.
struct AdRequest {};

enum class AdEventKind : int {
  Initialized,   // the SDK finished its initialisation (ad 0)
  Loaded,        // width/height set for banner views
  FailedToLoad,  // error set
  Opening,       // a full-screen ad covers the screen, or a banner was shown
  Closed,        // a full-screen ad left the screen
  Paid,          // value set
  Earned,        // reward set
  FailedToShow,  // error set
};

// One event of one ad, as the network delivers it. `due_frame` is the game-loop frame on which the
// dispatcher hands it over; `sequence` orders events due on the same frame.
struct AdEvent {
  uint64_t ad = 0;
  uint64_t impression = 0;  // 0 for load events; the show that it belongs to otherwise
  AdEventKind kind = AdEventKind::Loaded;
  AdError error;
  AdValue value;
  Reward reward;
  int width = 0, height = 0;  // pixels, for a loaded banner view
  uint64_t due_frame = 0;
  uint64_t sequence = 0;
};

const char* ToString(AdEventKind kind);
const char* ToString(AdFormat format);

}  // namespace rk

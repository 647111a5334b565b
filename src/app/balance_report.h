#pragma once
// The balance report: what each seeded autopilot run of the endless run came to (distance, payout, how it
// ended, fuel cans taken and checkpoints passed), written as a table (balance.csv), a summary (balance.txt)
// and plots (balance.svg: distance and payout per run, coloured by the end, and how often each end came).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rk {

// How a run ended: the tank ran dry while driving ("fuel"), a hit with no coins left or a construction
// area that emptied the tank ("crash"), a train or a gas cylinder that emptied the tank ("train",
// "cylinder"), or the run was still going when the time allowed ran out ("none").
inline constexpr const char* kBalanceCauses[] = {"fuel", "crash", "train", "cylinder", "none"};

struct BalanceRun {
  uint64_t seed = 0;
  double distance = 0.0;  // km
  int payout = 0;         // coins added to "Currency"
  std::string cause = "none";
  double seconds = 0.0;  // game seconds from the tap to play to the end
  int fuelPickups = 0;   // fuel cans taken
  int checkpoints = 0;   // road checkpoints passed (each pays fuel and coins)
};

struct BalanceSummary {
  int runs = 0;
  double meanDistance = 0.0, medianDistance = 0.0, maxDistance = 0.0;  // km
  double meanPayout = 0.0;
  double meanSeconds = 0.0;
  double fuelPickupsPerKm = 0.0;  // over all runs
  double checkpointsPerKm = 0.0;
  int causes[std::size(kBalanceCauses)] = {};
};

BalanceSummary Summarise(const std::vector<BalanceRun>& runs);

// The SVG document of the plots (self-contained, no scripts).
std::string BalanceSvg(const std::vector<BalanceRun>& runs);

// Writes balance.csv, balance.txt and balance.svg into `dir` (made if missing). False with `error` set
// when a file could not be written.
bool WriteBalanceReport(const std::filesystem::path& dir, const std::vector<BalanceRun>& runs,
                        std::string* error);

}  // namespace rk

/*
 * Turns a list of finished runs into a table, a text summary and an SVG drawing, and writes the
 * three to a directory. WriteBalanceReport drives it: the rows come straight from the runs, the
 * text from Summarise, and the drawing from BalanceSvg, which calls Summarise again on the same
 * runs, so both show the same figures. CauseIndex ties each run's cause to a position shared by
 * the cause names, the colours and the summary's counts, so these must keep one order and length.
 * Nothing is kept between calls.
 */
#include "app/balance_report.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <sstream>

namespace rk {
namespace {

// Plot colours per cause, in kBalanceCauses order.
constexpr const char* kCauseColours[] = {"#e8a317", "#c0392b", "#5d6d7e", "#8e44ad", "#27ae60"};

// Finds the cause by its text: "train" gives 2. A text not in the list falls to the last entry,
// "none", so the result can index the colours and counts without a check.
int CauseIndex(const std::string& cause) {
  for (size_t i = 0; i < std::size(kBalanceCauses); ++i)
    if (cause == kBalanceCauses[i]) return static_cast<int>(i);
  return static_cast<int>(std::size(kBalanceCauses)) - 1;
}

// Keeps a set number of decimals where a stream would by default shorten to six significant digits
// or use an exponent: Fixed(12.5, 2) gives "12.50".
std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// A bar chart of one value per run in a panel at (x, y) of size w x h, bars coloured by cause.
void RunBars(std::ostringstream& svg, const std::vector<BalanceRun>& runs, double (*value)(const BalanceRun&),
             const char* title, const char* unit, double x, double y, double w, double h) {
  double top = 0.0;
  for (const BalanceRun& r : runs) top = std::max(top, value(r));
  // With no runs, or none above zero, the scale becomes 1, so the division below gives bars of no
  // height instead of NaN.
  if (!(top > 0.0)) top = 1.0;
  svg << "<g class=\"plot\">\n<text x=\"" << x << "\" y=\"" << y - 8 << "\" class=\"title\">" << title << " ("
      << unit << "), max " << Fixed(top, 2) << "</text>\n";
  svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << w << "\" height=\"" << h
      << "\" fill=\"none\" stroke=\"#999\"/>\n";
  // Each run gets an equal slot, of which its bar fills 80%: 4 runs in 820 give slots of 205 and
  // bars of 164. Past 1312 runs that share drops below 0.5, and the minimum width keeps the bars
  // visible.
  const double step = runs.empty() ? w : w / static_cast<double>(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    // SVG's y grows downwards, so a bar starts at y + h - bar to stand on the panel's floor. A
    // value of 5 under a top of 10, in a panel at 60 of height 160, is 80 high and starts at 140.
    const double bar = h * value(runs[i]) / top;
    svg << "<rect class=\"run\" x=\"" << Fixed(x + step * static_cast<double>(i), 2) << "\" y=\""
        << Fixed(y + h - bar, 2) << "\" width=\"" << Fixed(std::max(step * 0.8, 0.5), 2) << "\" height=\""
        << Fixed(bar, 2) << "\" fill=\"" << kCauseColours[CauseIndex(runs[i].cause)] << "\"><title>seed "
        << runs[i].seed << ": " << Fixed(value(runs[i]), 2) << " " << unit << ", " << runs[i].cause
        << "</title></rect>\n";
  }
  svg << "</g>\n";
}

}  // namespace

BalanceSummary Summarise(const std::vector<BalanceRun>& runs) {
  BalanceSummary s;
  s.runs = static_cast<int>(runs.size());
  // An empty list keeps the zero defaults; the means, the median and d.back() below need at least
  // one run.
  if (runs.empty()) return s;
  std::vector<double> d;
  double km = 0.0, payout = 0.0, seconds = 0.0, cans = 0.0, checkpoints = 0.0;
  for (const BalanceRun& r : runs) {
    d.push_back(r.distance);
    km += r.distance;
    payout += r.payout;
    seconds += r.seconds;
    cans += r.fuelPickups;
    checkpoints += r.checkpoints;
    ++s.causes[CauseIndex(r.cause)];
  }
  // The median and the maximum both rely on this order.
  std::sort(d.begin(), d.end());
  const double n = static_cast<double>(runs.size());
  s.meanDistance = km / n;
  // An odd count takes the middle value, an even one the mean of the middle two: 1, 2, 4, 9 gives
  // 3.
  s.medianDistance = d.size() % 2 ? d[d.size() / 2] : 0.5 * (d[d.size() / 2 - 1] + d[d.size() / 2]);
  s.maxDistance = d.back();
  s.meanPayout = payout / n;
  s.meanSeconds = seconds / n;
  // Totals are divided by totals, so long runs weigh more: 3 cans in 1 km and 1 can in 3 km give 4
  // / 4 = 1, not the average of the two rates. No distance at all gives 0.
  s.fuelPickupsPerKm = km > 0.0 ? cans / km : 0.0;
  s.checkpointsPerKm = km > 0.0 ? checkpoints / km : 0.0;
  return s;
}

std::string BalanceSvg(const std::vector<BalanceRun>& runs) {
  const BalanceSummary s = Summarise(runs);
  constexpr double kWidth = 900, kPlotW = 820, kPlotH = 160, kLeft = 40;
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"720\" viewBox=\"0 0 "
      << kWidth << " 720\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg << "<style>.title{font-weight:bold}</style>\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg << "<text x=\"" << kLeft
      << "\" y=\"22\" class=\"title\" font-size=\"15\">Endless run balance: " << s.runs
      << " autopilot runs, mean " << Fixed(s.meanDistance, 2) << " km, mean payout " << Fixed(s.meanPayout, 0)
      << " coins, " << Fixed(s.fuelPickupsPerKm, 2) << " fuel cans and " << Fixed(s.checkpointsPerKm, 2)
      << " checkpoints per km</text>\n";
  // The colours of the ends, as the bars use them.
  for (size_t i = 0; i < std::size(kBalanceCauses); ++i)
    svg << "<rect x=\"" << kLeft + 110 * static_cast<double>(i)
        << "\" y=\"30\" width=\"12\" height=\"12\" fill=\"" << kCauseColours[i] << "\"/><text x=\""
        << kLeft + 16 + 110 * static_cast<double>(i) << "\" y=\"40\">" << kBalanceCauses[i] << "</text>\n";
  // The panels are placed by hand: this one spans y 60 to 220, the next 270 to 430, and the causes
  // 480 to 640 with labels at 658, inside the height of 720. Resizing one means moving those below
  // it.
  RunBars(
      svg, runs, [](const BalanceRun& r) { return r.distance; }, "Distance per run", "km", kLeft, 60, kPlotW,
      kPlotH);
  RunBars(
      svg, runs, [](const BalanceRun& r) { return static_cast<double>(r.payout); }, "Payout per run", "coins",
      kLeft, 270, kPlotW, kPlotH);
  // How the runs ended: one bar per cause, with its count.
  svg << "<g class=\"plot\">\n<text x=\"" << kLeft
      << "\" y=\"472\" class=\"title\">How the runs ended</text>\n";
  // At least 1, so that a report without runs does not divide by zero.
  const int most = std::max(1, *std::max_element(std::begin(s.causes), std::end(s.causes)));
  for (size_t i = 0; i < std::size(kBalanceCauses); ++i) {
    // kPlotH is a double and is multiplied first, so the counts do not divide as integers: 3 out
    // of a highest 4 gives 120.
    const double bar = kPlotH * s.causes[i] / most;
    const double bx = kLeft + 40 + 150 * static_cast<double>(i);
    svg << "<rect class=\"cause\" x=\"" << bx << "\" y=\"" << Fixed(480 + kPlotH - bar, 2)
        << "\" width=\"90\" height=\"" << Fixed(bar, 2) << "\" fill=\"" << kCauseColours[i] << "\"/>\n";
    svg << "<text x=\"" << bx << "\" y=\"" << 480 + kPlotH + 18 << "\">" << kBalanceCauses[i] << ": "
        << s.causes[i] << "</text>\n";
  }
  svg << "</g>\n</svg>\n";
  return svg.str();
}

bool WriteBalanceReport(const std::filesystem::path& dir, const std::vector<BalanceRun>& runs,
                        std::string* error) {
  std::error_code ec;
  // The error code is not looked at here; if the directory is unusable, the first write fails and
  // reports it.
  std::filesystem::create_directories(dir, ec);
  const auto write = [&](const char* name, const std::string& text) {
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the test flushes the buffer, so a write that fails only then, as on a full
    // disk, is still noticed.
    out.close();
    if (!out) {
      if (error) *error = "cannot write " + (dir / name).string();
      return false;
    }
    return true;
  };
  std::ostringstream csv;
  csv << "seed,distance_km,payout,cause,seconds,fuel_pickups,checkpoints\n";
  for (const BalanceRun& r : runs)
    csv << r.seed << "," << Fixed(r.distance, 4) << "," << r.payout << "," << r.cause << ","
        << Fixed(r.seconds, 2) << "," << r.fuelPickups << "," << r.checkpoints << "\n";
  const BalanceSummary s = Summarise(runs);
  std::ostringstream txt;
  txt << "runs: " << s.runs << "\n"
      << "distance km: mean " << Fixed(s.meanDistance, 3) << ", median " << Fixed(s.medianDistance, 3)
      << ", max " << Fixed(s.maxDistance, 3) << "\n"
      << "payout coins: mean " << Fixed(s.meanPayout, 1) << "\n"
      << "run length s: mean " << Fixed(s.meanSeconds, 1) << "\n"
      << "fuel cans per km: " << Fixed(s.fuelPickupsPerKm, 3) << "\n"
      << "checkpoints per km: " << Fixed(s.checkpointsPerKm, 3) << "\n"
      << "ends:";
  for (size_t i = 0; i < std::size(kBalanceCauses); ++i)
    txt << " " << kBalanceCauses[i] << " " << s.causes[i] << (i + 1 < std::size(kBalanceCauses) ? "," : "\n");
  // The first failure stops the chain, so the error names that file; those already written stay.
  return write("balance.csv", csv.str()) && write("balance.txt", txt.str()) &&
         write("balance.svg", BalanceSvg(runs));
}

}  // namespace rk

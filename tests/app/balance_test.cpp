/*
 * Checks the balance report twice: with five hand-written runs whose figures can be worked out on
 * paper, and with three runs that RunBalance plays itself. The first test compares exact numbers.
 * The second cannot know how its runs end, so it checks the shape of the files: row count, seed
 * order, known causes and number of bars. Both write to a temporary directory and search the
 * output as text, so a change in the report's wording or number format shows up here.
 */
#include "app/balance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/balance_report.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace rk {
namespace {

// Counts matches that do not overlap, so "aa" is found once in "aaa". The search text must not be
// empty: the position would never advance and the loop would not end.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

TEST(BalanceReportTest, SummarisesTheRunsAndPlotsEachOfThem) {
  // The values follow the column order of balance.csv: seed, kilometres, payout, cause, seconds,
  // fuel pickups, checkpoints.
  const std::vector<BalanceRun> runs = {{1, 2.0, 500, "fuel", 300.0, 2, 1},
                                        {2, 1.0, 210, "train", 150.0, 0, 0},
                                        {3, 4.0, 900, "fuel", 600.0, 4, 3},
                                        {4, 0.5, 110, "crash", 80.0, 0, 0},
                                        {5, 0.5, 120, "cylinder", 70.0, 0, 0}};
  const BalanceSummary s = Summarise(runs);
  EXPECT_EQ(s.runs, 5);
  EXPECT_DOUBLE_EQ(s.meanDistance, 8.0 / 5.0);
  // Sorted, the distances are 0.5, 0.5, 1, 2 and 4, so the middle one is 1.
  EXPECT_DOUBLE_EQ(s.medianDistance, 1.0);
  EXPECT_DOUBLE_EQ(s.maxDistance, 4.0);
  EXPECT_DOUBLE_EQ(s.meanPayout, 368.0);
  // Total pickups over total distance, 6 / 8 = 0.75. Averaging the rates of the single runs would
  // give 0.4.
  EXPECT_DOUBLE_EQ(s.fuelPickupsPerKm, 6.0 / 8.0);
  EXPECT_DOUBLE_EQ(s.checkpointsPerKm, 4.0 / 8.0);
  const int expected[] = {2, 1, 1, 1, 0};  // fuel, crash, train, cylinder, none
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(s.causes[i], expected[i]) << kBalanceCauses[i];
  EXPECT_DOUBLE_EQ(Summarise({runs[0], runs[1]}).medianDistance, 1.5) << "even count: the middle two";

  const std::string svg = BalanceSvg(runs);
  EXPECT_EQ(svg.rfind("<svg", 0), 0u);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_EQ(Count(svg, "class=\"run\""), 10) << "a bar per run in the distance and the payout plots";
  // Each cause gets a bar, even "none" with a count of zero.
  EXPECT_EQ(Count(svg, "class=\"cause\""), 5);
  EXPECT_NE(svg.find("fuel: 2"), std::string::npos);

  support::TempDir dir("rk-balance-test");
  std::string error;
  // The report directory does not exist yet, so the writer has to create it.
  ASSERT_TRUE(WriteBalanceReport(dir.path() / "report", runs, &error)) << error;
  const std::string csv = support::ReadText(dir.path() / "report" / "balance.csv");
  // A header and five rows, each ended by a newline.
  EXPECT_EQ(Count(csv, "\n"), 6);
  EXPECT_NE(csv.find("2,1.0000,210,train,150.00,0,0\n"), std::string::npos);
  EXPECT_NE(support::ReadText(dir.path() / "report" / "balance.txt")
                .find("ends: fuel 2, crash 1, train 1, cylinder 1"),
            std::string::npos);
  // A place that cannot hold the report is reported, not passed over.
  std::ofstream(dir.path() / "file") << "x";
  // The target is an ordinary file, so no directory can be made there.
  EXPECT_FALSE(WriteBalanceReport(dir.path() / "file", runs, &error));
  EXPECT_FALSE(error.empty());
}

TEST(BalanceRunTest, ThreeSeededRunsGiveAReport) {
  support::TempDir dir("rk-balance-test");
  HostOptions o;
  o.balance_runs = 3;
  o.balance_out = (dir.path() / "out").string();
  o.seconds = 120.0;  // time allowed per run: short runs still end or count as going on
  ASSERT_EQ(RunBalance(o), 0);
  const std::string csv = support::ReadText(dir.path() / "out" / "balance.csv");
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "seed,distance_km,payout,cause,seconds,fuel_pickups,checkpoints");
  int rows = 0;
  while (std::getline(lines, line)) {
    ++rows;
    // The row number doubles as the expected seed, which also proves that the rows are in order.
    EXPECT_EQ(line.rfind(std::to_string(rows) + ",", 0), 0u) << "seeds 1, 2, 3: " << line;
    const bool known = std::any_of(std::begin(kBalanceCauses), std::end(kBalanceCauses), [&](const char* c) {
      // The commas on both sides make the cause match as a whole field.
      return line.find("," + std::string(c) + ",") != std::string::npos;
    });
    EXPECT_TRUE(known) << line;
  }
  EXPECT_EQ(rows, 3);
  const std::string svg = support::ReadText(dir.path() / "out" / "balance.svg");
  // Three runs in two plots give six bars.
  EXPECT_EQ(Count(svg, "class=\"run\""), 6);
  EXPECT_NE(support::ReadText(dir.path() / "out" / "balance.txt").find("runs: 3"), std::string::npos);
}

}  // namespace
}  // namespace rk

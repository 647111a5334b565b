#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <regex>

#include "app/headless_host.h"
#include "app/replay_log.h"
#include "platform/core/log.h"
#include "platform/input/key_names.h"
#include "platform/store/progress_store.h"
#include "support/game_harness.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace rk {
namespace {

TEST(ReplayLog, ReadsWhatTheRecorderWrites) {
  ReplayLog header;
  header.seed = 42;
  header.dt = 1.0 / 30.0;
  header.scene = "3";
  header.online = false;
  header.clock = "2026-12-22T10:00:00Z";
  header.start_store = {{"Currency", ReplayStoreEntry::Type::Int, 500, 0.0f, ""},
                        {"MusicVol", ReplayStoreEntry::Type::Float, 0, 0.1f, ""},
                        {"Policy \"x\"", ReplayStoreEntry::Type::String, 0, 0.0f, "yes ✓"}};
  const ReplayInput inputs[] = {
      {ReplayInput::Kind::Down, 0, 320.25f, 446.4f},
      {ReplayInput::Kind::Move, 0, 0.1f, 719.0f},
      {ReplayInput::Kind::Up, 1, 3.0e-7f, 12.0f},
      {ReplayInput::Kind::KeyDown, *KeyIndex("left shift"), 0, 0},
      {ReplayInput::Kind::KeyUp, *KeyIndex("space"), 0, 0},
      {ReplayInput::Kind::Tilt, 0, -0.3333333f, 0},
  };
  std::string text = ReplayHeader(header);
  text += "c 1 set Endlessgameplaymanger.coins 15\n";
  for (const auto& in : inputs) text += ReplayInputLine(2, in);
  text += "d 2 0.05\nh 2 00000000deadbeef\nc 4 set store Currency int 7\nframes 3\n";
  text += ReplayStoreLine("store-end", header.start_store);

  auto parsed = ParseReplay(text);
  ASSERT_TRUE(std::holds_alternative<ReplayLog>(parsed)) << std::get<std::string>(parsed);
  const ReplayLog& log = std::get<ReplayLog>(parsed);
  EXPECT_EQ(log.seed, 42u);
  EXPECT_EQ(log.dt, 1.0 / 30.0);
  EXPECT_EQ(log.scene, "3");
  EXPECT_EQ(log.online, std::optional<bool>(false));
  EXPECT_EQ(log.clock, "2026-12-22T10:00:00Z");
  EXPECT_EQ(log.start_store, header.start_store);
  EXPECT_EQ(log.end_store, header.start_store);
  EXPECT_TRUE(log.complete);
  ASSERT_EQ(log.frame_count, 3u);
  ASSERT_EQ(log.frames.size(), 4u);  // the last holds the command applied after the last frame
  EXPECT_EQ(log.frames[0].commands, std::vector<std::string>{"set Endlessgameplaymanger.coins 15"});
  EXPECT_EQ(log.frames[1].inputs, std::vector<ReplayInput>(std::begin(inputs), std::end(inputs)));
  EXPECT_EQ(log.frames[1].hash, std::optional<uint64_t>(0xdeadbeefu));
  EXPECT_EQ(log.StepOf(1), 1.0 / 30.0);
  EXPECT_EQ(log.StepOf(2), 0.05);
  EXPECT_EQ(log.frames[3].commands, std::vector<std::string>{"set store Currency int 7"});
}

TEST(ReplayLog, NamesTheLineOfAMalformedRecord) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "empty replay file"},
      {"hello\n", "line 1: not a replay file"},
      {"rickshaw-replay 1\noption speed 3\n", "line 2: unknown option 'speed'"},
      {"rickshaw-replay 1\noption dt 0\n", "line 2: bad value of option dt"},
      {"rickshaw-replay 1\ne 0 down 1 2 0\n", "line 2: bad frame number"},
      {"rickshaw-replay 1\ne 3 press 1 2\n", "line 2: bad input record"},
      {"rickshaw-replay 1\ne 3 key down hyper\n", "line 2: bad input record"},
      {"rickshaw-replay 1\nh 3 12\n", "line 2: bad hash"},
      {"rickshaw-replay 1\nstore-start {\"a\": 3}\n", "line 2: bad store snapshot"},
      {"rickshaw-replay 1\nh 9 0000000000000001\nframes 3\n", "records past the last frame"},
      // Numbers that mean nothing as a step, a position or a tilt.
      {"rickshaw-replay 1\noption dt inf\n", "line 2: bad value of option dt"},
      {"rickshaw-replay 1\noption dt nan\n", "line 2: bad value of option dt"},
      {"rickshaw-replay 1\nd 1 inf\n", "line 2: bad frame step"},
      {"rickshaw-replay 1\ne 1 down nan nan 0\n", "line 2: bad input record"},
      {"rickshaw-replay 1\ne 1 move 3 -inf\n", "line 2: bad input record"},
      {"rickshaw-replay 1\ne 1 tilt nan\n", "line 2: bad input record"},
      // Stored numbers outside their type: refused, never truncated or made infinite.
      {"rickshaw-replay 1\nstore-start {\"Currency\": {\"int\": 99999999999}}\n",
       "line 2: bad store snapshot: key \"Currency\": int is not a whole number"},
      {"rickshaw-replay 1\nstore-start {\"C\": {\"int\": 18446744073709551615}}\n",
       "line 2: bad store snapshot"},
      {"rickshaw-replay 1\nstore-start {\"C\": {\"int\": 1.5}}\n", "line 2: bad store snapshot"},
      {"rickshaw-replay 1\nstore-start {\"Vol\": {\"float\": 1e39}}\n", "float is out of the float range"},
      {"rickshaw-replay 1\nstore-start {\"Vol\": {\"float-bits\": 4294967296}}\n", "line 2: bad store"},
      {"rickshaw-replay 1\nstore-start {\"S\": {\"string-bytes\": \"f\"}}\n", "string-bytes is not hex"},
      {"rickshaw-replay 1\nstore-start {\"A\": {\"int\": 1}, \"B\": {\"int\": 2, \"key-bytes\": \"41\"}}\n",
       "line 2: bad store snapshot: key \"A\" appears twice"},
      // Frame numbers a file of this size cannot hold: refused before anything is allocated for them.
      {"rickshaw-replay 1\nframes 4294967296\n", "line 2: bad frame count 4294967296: a file of 36 bytes"},
      {"rickshaw-replay 1\nh 196438973 00000000000000ff\n", "line 2: bad frame number 196438973"},
      {"rickshaw-replay 1\nc 18446744073709551615 quit\n", "line 2: bad frame number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = ParseReplay(c.text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_NE(std::get<std::string>(parsed).find(c.error), std::string::npos)
        << std::get<std::string>(parsed);
  }
}

TEST(ReplayLog, ErrorsNameTheFileAndLine) {
  auto parsed = ParseReplay("rickshaw-replay 1\n\ne 1 tilt nan\n", "runs/a.replay");
  ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
  EXPECT_EQ(std::get<std::string>(parsed), "runs/a.replay:3: bad input record");
  parsed = ParseReplay("", "b.replay");
  EXPECT_EQ(std::get<std::string>(parsed), "b.replay: empty replay file");
}

TEST(ReplayLog, AFileHoldsAsManyFramesAsItHasBytes) {
  const std::string head = "rickshaw-replay 1\nframes ";
  std::string text = head + "30\n";
  text += std::string(30 - text.size(), '\n');
  auto parsed = ParseReplay(text);
  ASSERT_TRUE(std::holds_alternative<ReplayLog>(parsed)) << std::get<std::string>(parsed);
  EXPECT_EQ(std::get<ReplayLog>(parsed).frame_count, 30u);
  EXPECT_TRUE(std::holds_alternative<std::string>(ParseReplay(head + "31\n" + std::string(2, '\n'))));
}

TEST(ReplayLog, StoreSnapshotsCarryAnyBytesAndAnyFloatBits) {
  using T = ReplayStoreEntry::Type;
  const float nan_with_payload = std::bit_cast<float>(0x7fc01234u);
  const std::vector<ReplayStoreEntry> store = {
      {"Name", T::String, 0, 0.0f, "caf\xe9 \xff\xc3"},  // Latin-1 and a cut-off sequence
      {"Overlong", T::String, 0, 0.0f, "\xc0\xaf"},
      {"Surrogate", T::String, 0, 0.0f, "\xed\xa0\x80"},
      {"Vol", T::Float, 0, std::numeric_limits<float>::infinity(), ""},
      {"Zero", T::Float, 0, -0.0f, ""},
      {"bad\x80key", T::Int, 7, 0.0f, ""},
      {"weird", T::Float, 0, nan_with_payload, ""},
  };
  ReplayLog header;
  header.start_store = store;
  auto parsed = ParseReplay(ReplayHeader(header) + ReplayStoreLine("store-end", store));
  ASSERT_TRUE(std::holds_alternative<ReplayLog>(parsed)) << std::get<std::string>(parsed);
  const ReplayLog& log = std::get<ReplayLog>(parsed);
  ASSERT_EQ(log.end_store.size(), store.size());
  for (size_t i = 0; i < store.size(); ++i) {
    SCOPED_TRACE(store[i].key);
    const ReplayStoreEntry& e = log.end_store[i];
    EXPECT_EQ(e.key, store[i].key);
    EXPECT_EQ(e.type, store[i].type);
    EXPECT_EQ(e.s, store[i].s);
    EXPECT_EQ(e.i, store[i].i);
    EXPECT_EQ(std::bit_cast<uint32_t>(e.f), std::bit_cast<uint32_t>(store[i].f)) << "bit-exact";
  }
}

TEST(ReplayLog, StoreDifferenceNamesTheFirstKey) {
  using T = ReplayStoreEntry::Type;
  const std::vector<ReplayStoreEntry> a = {{"A", T::Int, 1, 0, ""}, {"B", T::Int, 2, 0, ""}};
  EXPECT_EQ(StoreDifference(a, a), "");
  EXPECT_EQ(StoreDifference(a, {{"A", T::Int, 1, 0, ""}, {"B", T::Int, 3, 0, ""}}),
            "key B: 2 (int) recorded, 3 (int) replayed");
  EXPECT_EQ(StoreDifference(a, {{"A", T::Int, 1, 0, ""}}), "key B: 2 (int) recorded, absent in the replay");
  EXPECT_EQ(StoreDifference({{"A", T::Int, 1, 0, ""}}, a),
            "key B: absent in the recording, 2 (int) replayed");
  EXPECT_EQ(StoreDifference(a, {{"A", T::Float, 0, 1.0f, ""}, {"B", T::Int, 2, 0, ""}}),
            "key A: 1 (int) recorded, 1 (float) replayed");
  // Floats compare as the store keeps them, bit for bit.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(StoreDifference({{"V", T::Float, 0, nan, ""}}, {{"V", T::Float, 0, nan, ""}}), "");
  EXPECT_NE(StoreDifference({{"V", T::Float, 0, 0.0f, ""}}, {{"V", T::Float, 0, -0.0f, ""}}), "");
}

class ReplayRunTest : public ::testing::Test {
 protected:
  void SetUp() override { log::set_quiet(true); }

  HostOptions Options() const { return support::HeadlessOptions((dir / "data").string()); }
  int Record(HostOptions o, const std::string& script) {
    const auto path = dir / "script.scn";
    std::ofstream(path) << script;
    o.script = path.string();
    o.record = file.string();
    return RunHeadless(o);
  }
  int Replay() {
    HostOptions o = Options();
    o.data_dir.clear();  // a temporary one
    o.replay = file.string();
    return RunHeadless(o);
  }
  void Rewrite(const std::regex& pattern, const std::string& with) {
    ASSERT_TRUE(support::RewriteFirst(file, pattern, with)) << "nothing to change in " << file;
  }

  support::TempDir temp{"rk-replay"};
  const std::filesystem::path& dir = temp.path();
  const std::filesystem::path file = dir / "run.replay";
};

// The boot scene is enough to carry clicks, store writes and a scene load through a recording.
constexpr const char* kBootScript =
    "frames 20\n"
    "click AcceptButton\n"
    "wait 2.2\n"
    "expect scene 1\n"
    "set store Currency int 42\n"
    "frames 5\n";

TEST_F(ReplayRunTest, ARecordedRunReplaysFrameForFrame) {
  ASSERT_EQ(Record(Options(), kBootScript), 0);
  const std::string text = support::ReadText(file);
  EXPECT_NE(text.find("\nc 154 set store Currency int 42\n"), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("\ne 21 down "), std::string::npos);
  EXPECT_NE(text.find("\ne 21 up "), std::string::npos);
  EXPECT_NE(text.find("\nframes 158\n"), std::string::npos);
  EXPECT_EQ(Replay(), 0);
}

// The simulated ad network answers at recorded frame offsets: a run that shows a full-screen ad (the
// pause's ad break, online) and closes it replays frame for frame.
TEST_F(ReplayRunTest, ARunThatShowsAnAdReplaysFrameForFrame) {
  HostOptions o = Options();
  o.scene = "3";
  o.online = true;
  ASSERT_EQ(Record(o,
                   "set CarSpawner.startSpawnWait 100000.0\n"
                   "wait 4.1\n"
                   "click TapToPlayButton\n"
                   "wait 1\n"
                   "click PauseButton\n"
                   "wait 2.1\n"
                   "expect ad interstitial shown\n"
                   "click AdCloseButton\n"
                   "wait 2.1\n"
                   "expect Endlessgameplaymanger.optionsPanel.active == true\n"
                   "click ResumeButton\n"
                   "wait 1\n"),
            0);
  EXPECT_EQ(Replay(), 0);
}

// A pad's pedals press the career's hold buttons outside the pointer: the recording keeps them as holds.
TEST_F(ReplayRunTest, APadDrivenCareerRunReplaysWithItsHolds) {
  HostOptions o = Options();
  o.scene = "2";
  const std::string script =
      "set store Mode string \"Career\"\n"
      "set store LevelSelect int 2\n"
      "restart\n"
      "frames 40\n"
      "pad righttrigger 1\n"
      "wait 1\n"
      "pad righttrigger 0\n"
      "frames 10\n";
  ASSERT_EQ(Record(o, script), 0);
  const std::string text = support::ReadText(file);
  EXPECT_NE(text.find(" hold GasButton\n"), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find(" release GasButton\n"), std::string::npos);
  EXPECT_EQ(Replay(), 0);
}

TEST_F(ReplayRunTest, ReplayStartsFromTheRecordedStore) {
  // The recording starts on a store where the policy was accepted long ago: no panel, straight to the menu.
  HostOptions o = Options();
  ASSERT_EQ(Record(o, "click AcceptButton\nwait 2.2\n"), 0);
  ASSERT_EQ(Record(o, "frames 3\nexpect scene 1\nframes 10\n"), 0);
  EXPECT_EQ(Replay(), 0);
}

// A recording changed after the run fails its replay, and the report names what differs.
TEST_F(ReplayRunTest, AChangedRecordingIsCaughtAndNamed) {
  const struct {
    const char* name;
    const char* pattern;
    const char* with;
    const char* report;
  } cases[] = {
      // Without the press the click never happens: the policy panel stays open from frame 21 on.
      {"a missing input, at its frame", "e 21 down [^\\n]*\\n", "",
       "differs from the recording at frame 21 "},
      {"a changed command, in the final store", "set store Currency int 42", "set store Currency int 43",
       "key Currency: 42 (int) recorded, 43 (int) replayed"},
      {"a changed hash, at its frame", "\\nh 7 [0-9a-f]{16}", "\nh 7 0123456789abcdef", "at frame 7 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir / "data");  // each recorded from a first start
    ASSERT_EQ(Record(Options(), kBootScript), 0);
    Rewrite(std::regex(c.pattern), c.with);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Replay(), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(c.report), std::string::npos);
  }
}

// A few minutes of the endless run as the autopilot plays it: taps, steering presses and button clicks
// through a scene that spawns traffic from the seeded generator, with physics rays and contacts.
TEST_F(ReplayRunTest, AnAutopilotRunReplaysAndADroppedPressIsCaught) {
  HostOptions o = Options();
  o.scene = "3";
  o.autopilot = true;
  o.dt = 1.0 / 30.0;
  o.seconds = 180.0;
  o.record = file.string();
  ASSERT_EQ(RunHeadless(o), 0);
  const std::string text = support::ReadText(file);
  EXPECT_NE(text.find("\nframes 5400\n"), std::string::npos);
  EXPECT_NE(text.find("\noption dt 0.03333333333333333\n"), std::string::npos);
  const std::regex press("\\ne (\\d+) down [^\\n]*");
  std::smatch first;
  ASSERT_TRUE(std::regex_search(text, first, press));
  // Presses after the tap to play: the autopilot steered.
  EXPECT_GT(std::distance(std::sregex_iterator(text.begin(), text.end(), press), std::sregex_iterator()), 3);
  EXPECT_EQ(Replay(), 0);

  // Without its first press (the tap to play) the run never starts: caught at that very frame.
  Rewrite(std::regex(first.str().substr(1) + "\\n"), "");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Replay(), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("at frame " + first[1].str() + " "),
            std::string::npos);
}

// One flipped byte in a damaged store leaves a string that is not UTF-8: the run still dumps and records it,
// and the replay restores it byte for byte.
TEST_F(ReplayRunTest, AStoreStringThatIsNotUtf8IsDumpedRecordedAndReplayed) {
  OpenSqliteStore(dir / "data" / "progress.db")->SetString("Player\xfe", "R\xe9ja \xff");
  HostOptions o = Options();
  o.dump = (dir / "state.json").string();
  ASSERT_EQ(Record(o, "frames 3\ndump " + (dir / "mid.json").string() + "\nframes 2\n"), 0);
  for (const char* name : {"state.json", "mid.json"}) {
    SCOPED_TRACE(name);
    const auto json = nlohmann::json::parse(support::ReadText(dir / name));
    EXPECT_EQ(json["store"]["Player\\xFE"], "R\\xE9ja \\xFF") << "invalid bytes are shown as \\xNN";
  }
  EXPECT_NE(support::ReadText(file).find("\"string-bytes\":\"52e96a6120ff\""), std::string::npos);
  EXPECT_EQ(Replay(), 0);
}

// The replay's own data directory gets a name nobody can guess: a directory planted under the old
// predictable name is neither used nor removed.
TEST_F(ReplayRunTest, TheReplayDataDirectoryIsNotAtAPredictableName) {
  ASSERT_EQ(Record(Options(), "frames 3\n"), 0);
  const auto planted =
      std::filesystem::temp_directory_path() / ("rickshaw-replay-" + std::to_string(::getpid()) + "-1");
  std::filesystem::create_directories(planted);
  std::ofstream(planted / "keep") << "x";
  EXPECT_EQ(Replay(), 0);
  EXPECT_TRUE(std::filesystem::exists(planted / "keep"));
  EXPECT_FALSE(std::filesystem::exists(planted / "progress.db"));
  std::filesystem::remove_all(planted);
}

TEST_F(ReplayRunTest, BadUsageAndBadFiles) {
  HostOptions o = Options();
  o.replay = (dir / "missing.replay").string();
  EXPECT_EQ(RunHeadless(o), 2);
  std::ofstream(dir / "bad.replay") << "rickshaw-replay 1\nwhat 3\n";
  o.replay = (dir / "bad.replay").string();
  EXPECT_EQ(RunHeadless(o), 2);
  o.script = "x.scn";
  EXPECT_EQ(RunHeadless(o), 2);
}

}  // namespace
}  // namespace rk

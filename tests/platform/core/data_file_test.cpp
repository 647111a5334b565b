/*
 * Checks the loader that reads JSON text into plain structures and names the file, the key and the
 * fault when it rejects something. Sample, Item and Inner declare their keys, units and ranges in
 * fields(), and those declarations drive both the reading and the key listing. The table feeds
 * text through FromText, while the path tests put real entries in a directory of their own and go
 * through OpenPath. Read has to come first, since problems() and Report() are then used to judge
 * its result.
 */
#include "platform/core/data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/data_describer.h"
#include "platform/core/log.h"

namespace rk {
namespace {

// A nested object: its key is reported with the parent's in front, as in 'inner.count'.
struct Inner {
  int count = 3;
  void fields(DataFields& f) { f.Int("count", count, "", 0, 10); }
};

struct Item {
  std::string name;
  float size = 1.0f;
  void fields(DataFields& f) {
    // Leaving out name is a problem, whereas leaving out size keeps the default of 1.
    f.String("name", name, /*required=*/true);
    f.Number("size", size, "units", 0.0, 5.0);
  }
};

struct Sample {
  float speed = 2.5f;  // units per second
  int count = 4;
  bool on = true;
  std::string title = "title";
  std::array<float, 3> xyz{1.0f, 2.0f, 3.0f};
  Inner inner;
  // The size of 3 differs from Item's own default of 1, so a test can tell whether a list element
  // from the file inherited anything from this entry.
  std::vector<Item> items{{"a", 3.0f}};
  float lo = 0.0f, hi = 1.0f;
  void fields(DataFields& f) {
    f.Number("speed", speed, "units per second", 0.0, 10.0);
    f.Int("count", count, "", 0, 100);
    f.Bool("on", on);
    f.String("title", title);
    f.Numbers("xyz", xyz, "units", -10.0, 10.0);
    f.Object("inner", inner);
    f.List("items", items, 1, 4);
    f.Number("lo", lo, "", 0.0, 5.0);
    f.Number("hi", hi, "", 0.0, 5.0);
    // A rule across two fields has to come after both are read. With lo 2 and hi 1 each value is
    // within 0 to 5, yet the pair is refused and the problem is filed under lo.
    if (lo > hi) f.Problem("lo", "must not be above hi");
  }
};

struct Case {
  const char* name;
  std::string text;
  std::string problem;  // the first problem, after "data/sample.json: "; empty when the file is sound
};

// GoogleTest finds this function by argument-dependent lookup and prints the short name for a
// case, instead of its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DataFileCases : public ::testing::TestWithParam<Case> {};

TEST_P(DataFileCases, NamesFileKeyAndProblemOrReadsTheValues) {
  const Case& c = GetParam();
  DataFile file = DataFile::FromText(c.text, "data/sample.json");
  Sample s;
  const bool read = file.Read(s);
  if (c.problem.empty()) {
    EXPECT_TRUE(read);
    // The message is evaluated only when the check fails, and then the list has an entry, so
    // front() is valid.
    EXPECT_TRUE(file.problems().empty()) << file.problems().front();
    return;
  }
  EXPECT_FALSE(read);
  // Has to be an ASSERT: the lines below call front(), which needs an entry.
  ASSERT_FALSE(file.problems().empty());
  // Takes the text through the first colon and the space after it: the colon is at index 16, so 18
  // characters are compared.
  EXPECT_EQ(file.problems().front().substr(0, file.problems().front().find(':') + 2), "data/sample.json: ");
  EXPECT_NE(file.problems().front().find(c.problem), std::string::npos) << file.problems().front();
  // Taken whole or not at all: nothing of a file with a problem reaches the structure.
  EXPECT_EQ(s.speed, 2.5f);
  EXPECT_EQ(s.count, 4);
  ASSERT_EQ(s.items.size(), 1u);
  EXPECT_EQ(s.items[0].name, "a");
  // Problem texts stay printable whatever bytes the file holds.
  for (const std::string& p : file.problems())
    for (const char ch : p) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << p;
}

// A case's problem is searched for as a substring of the first problem, so it may leave out the
// end of a message, such as the unit or the parser's detail. The case name becomes part of the
// test name, so it must be unique and hold only letters, digits or underscores. The deep nesting
// case expects the plain "holds a list" problem, so 100000 levels have to get through without
// exhausting the stack.
INSTANTIATE_TEST_SUITE_P(
    Loader, DataFileCases,
    ::testing::Values(
        Case{"Empty", "{}", ""}, Case{"NotesAreSkipped", R"({"_notes": "anything", "speed": 3})", ""},
        Case{"UnknownKey", R"({"sped": 3})", "key 'sped': unknown key"},
        Case{"UnknownNestedKey", R"({"inner": {"cnt": 1}})", "key 'inner.cnt': unknown key"},
        Case{"UnknownKeyInListElement", R"({"items": [{"name": "b", "colour": 1}]})",
             "key 'items[0].colour': unknown key"},
        Case{"NumberGivenString", R"({"speed": "fast"})", "key 'speed': must be a number, is a string"},
        Case{"WholeNumberGivenFraction", R"({"count": 2.5})", "key 'count': must be a whole number, is 2.5"},
        Case{"BoolGivenNumber", R"({"on": 1})", "key 'on': must be true or false, is 1"},
        Case{"StringGivenNull", R"({"title": null})", "key 'title': must be a string, is null"},
        Case{"NumberOutOfRange", R"({"speed": 11})",
             "key 'speed': must be between 0 and 10 units per second, is 11"},
        Case{"NegativeOutOfRange", R"({"speed": -0.5})",
             "must be between 0 and 10 units per second, is -0.5"},
        Case{"WholeNumberBeyond32Bits", R"({"count": 99999999999})",
             "key 'count': must be between 0 and 100, is 99999999999"},
        Case{"WholeNumberBeyond64Bits", R"({"count": 18446744073709551615})",
             "must be between 0 and 100, is 18446744073709551615"},
        Case{"NumberOverflow", R"({"speed": 1e400})", "key 'speed': number overflow parsing '1e400'"},
        Case{"OverflowInAList", R"({"xyz": [1, 1e999, 3]})", "key 'xyz[1]': number overflow"},
        Case{"OverflowInAnUnusedKey", R"({"extra": 1e999})", "key 'extra': number overflow"},
        Case{"OverflowInAListElement", R"({"items": [{"name": "a"}, {"size": -1e999}]})",
             "key 'items[1].size': number overflow"},
        Case{"ListTooShort", R"({"xyz": [1, 2]})", "key 'xyz': must be a list of 3 numbers, is a list of 2"},
        Case{"ListElementOutOfRange", R"({"xyz": [1, 20, 3]})", "key 'xyz[1]': must be between -10 and 10"},
        Case{"ObjectGivenNumber", R"({"inner": 3})", "key 'inner': must be an object, is 3"},
        Case{"NestedOutOfRange", R"({"inner": {"count": 11}})",
             "key 'inner.count': must be between 0 and 10"},
        Case{"RequiredKeyMissing", R"({"items": [{"size": 1}]})", "key 'items[0].name': missing"},
        Case{"EmptyList", R"({"items": []})", "key 'items': must list 1 to 4 entries, lists 0"},
        Case{"ListElementNotAnObject", R"({"items": [3]})", "key 'items[0]': must be an object, is 3"},
        Case{"KeyStatedTwice", R"({"speed": 3, "speed": 4})",
             "key 'speed': stated twice (only the last would count)"},
        Case{"NestedKeyStatedTwice", R"({"items": [{"name": "a", "size": 1, "name": "b"}]})",
             "key 'items[0].name': stated twice"},
        Case{"RuleAcrossFields", R"({"lo": 2, "hi": 1})", "key 'lo': must not be above hi"},
        Case{"NotJson", "{", "not valid JSON: "}, Case{"EmptyText", "", "not valid JSON: "},
        Case{"NotAnObject", "[1]", "must hold a JSON object, holds a list"},
        Case{"ControlByteInKey", R"({"a\u0001": 1})", "key 'a\\x01': unknown key"},
        Case{"InvalidUtf8", "{\"\xff\": 1}", "not valid JSON: "},
        Case{"DeepNesting", std::string(100000, '[') + std::string(100000, ']'),
             "must hold a JSON object, holds a list"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(DataFileTest, OverridesWhatTheFileStatesAndKeepsTheRest) {
  DataFile file = DataFile::FromText(
      R"({"speed": 3, "inner": {"count": 7}, "xyz": [0, -1, 9.5],
          "items": [{"name": "b", "size": 2}, {"name": "c"}]})",
      "data/sample.json");
  Sample s;
  ASSERT_TRUE(file.Read(s)) << file.problems().front();
  EXPECT_EQ(s.speed, 3.0f);
  EXPECT_EQ(s.inner.count, 7);
  EXPECT_EQ(s.xyz, (std::array<float, 3>{0.0f, -1.0f, 9.5f}));
  // Stops here on a wrong size, because the lines below index both elements.
  ASSERT_EQ(s.items.size(), 2u);
  EXPECT_EQ(s.items[0].name, "b");
  EXPECT_EQ(s.items[0].size, 2.0f);
  EXPECT_EQ(s.items[1].name, "c");
  EXPECT_EQ(s.items[1].size, 1.0f);  // a list element starts from its declared defaults
  EXPECT_EQ(s.count, 4);
  EXPECT_TRUE(s.on);
  EXPECT_EQ(s.title, "title");

  // A list as long as the declared one is replaced too: its elements do not inherit the declared entries.
  DataFile same_length = DataFile::FromText(R"({"items": [{"name": "z"}]})", "data/sample.json");
  Sample t;
  ASSERT_TRUE(same_length.Read(t));
  ASSERT_EQ(t.items.size(), 1u);
  EXPECT_EQ(t.items[0].name, "z");
  // The declared entry had size 3, so a 3 here would mean that its values leaked into the new
  // element.
  EXPECT_EQ(t.items[0].size, 1.0f);
}

TEST(DataFileTest, ListsEveryProblemOfAFile) {
  DataFile file = DataFile::FromText(R"({"speed": 20, "on": "yes", "what": 1})", "data/sample.json");
  Sample s;
  EXPECT_FALSE(file.Read(s));
  // One read gathers a range, a kind and an unknown-key problem instead of stopping at the first.
  // The whole vector is compared, so the order counts too.
  EXPECT_EQ(file.problems(),
            (std::vector<std::string>{
                "data/sample.json: key 'speed': must be between 0 and 10 units per second, is 20",
                "data/sample.json: key 'on': must be true or false, is a string",
                "data/sample.json: key 'what': unknown key"}));
}

class DataFilePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    log::clear_recent();
    // The process id and the test name keep apart the directories of tests that run at the same
    // time.
    dir_ = std::filesystem::temp_directory_path() /
           ("rk-data-file-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left under the same name, so that a file such as
    // absent.json is truly absent.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Expects the read to fail and returns the first problem, or an empty string if there is none,
  // so that the caller's comparison fails rather than front() being called on an empty list. The
  // second argument of OpenPath is the name shown in messages, which keeps the temporary path out
  // of the expected texts.
  std::string FirstProblem(const std::filesystem::path& p) {
    DataFile file = DataFile::OpenPath(p, "data/sample.json");
    Sample s;
    EXPECT_FALSE(file.Read(s));
    return file.problems().empty() ? "" : file.problems().front();
  }
  std::filesystem::path dir_;
};

TEST_F(DataFilePathTest, EveryFailureToReadIsAProblemOfTheFile) {
  EXPECT_EQ(FirstProblem(dir_ / "absent.json"),
            "data/sample.json: cannot be read: No such file or directory");
  std::filesystem::create_directory(dir_ / "folder.json");
  EXPECT_EQ(FirstProblem(dir_ / "folder.json"), "data/sample.json: cannot be read: it is a directory");
  // Opening a pipe for reading normally blocks until a writer appears, and none does here, so the
  // loader must refuse it without waiting or the test hangs.
  ASSERT_EQ(::mkfifo((dir_ / "pipe.json").c_str(), 0600), 0);
  EXPECT_EQ(FirstProblem(dir_ / "pipe.json"), "data/sample.json: cannot be read: it is not a regular file");
  {
    // The enclosing block closes the stream, which flushes it, before the file is read back.
    std::ofstream big(dir_ / "big.json");
    // The JSON around the filler adds 13 bytes, so the file is just over the limit while still
    // being well formed: its size is the only thing to object to.
    big << "{\"title\": \"" << std::string(DataFile::kMaxBytes, 'x') << "\"}";
  }
  EXPECT_NE(FirstProblem(dir_ / "big.json").find("bytes, more than 1048576"), std::string::npos);
}

TEST(DataFileTest, LogsTheFirstFiftyProblemsAndCountsTheRest) {
  log::set_quiet(true);
  log::clear_recent();
  std::string text = "{";
  // Makes 80 unknown keys, k10 to k89, with a comma before each but the first. Two-digit numbers
  // keep alphabetical and numeric order the same. The first fifty are k10 to k59, so k60 is the
  // first one left out of the log, and 80 - 50 leaves the 30 that are only counted.
  for (int i = 10; i < 90; ++i) text += (i > 10 ? ", \"k" : "\"k") + std::to_string(i) + "\": 1";
  DataFile file = DataFile::FromText(text + "}", "data/sample.json");
  Sample s;
  EXPECT_FALSE(file.Read(s));
  EXPECT_EQ(file.problems().size(), 80u);
  file.Report();
  EXPECT_TRUE(log::contains("data/sample.json: key 'k59': unknown key"));
  EXPECT_FALSE(log::contains("data/sample.json: key 'k60': unknown key"));
  EXPECT_TRUE(log::contains("data/sample.json: 30 more problems"));
}

TEST_F(DataFilePathTest, ReadsAFileAndLogsItsProblemsOnce) {
  {
    std::ofstream f(dir_ / "sample.json");
    f << R"({"count": 9, "inner": {"count": -1}})";
  }
  DataFile file = DataFile::OpenPath(dir_ / "sample.json", "data/sample.json");
  Sample s;
  EXPECT_FALSE(file.Read(s));
  EXPECT_FALSE(file.Report());
  // Repeats the report on purpose: the counts below must still be 1, so a second call may not log
  // the same lines again.
  file.Report();
  const std::vector<std::string> lines = log::recent();
  int named = 0, summaries = 0;
  for (const std::string& line : lines) {
    // The comparison adds 1 for a line that holds the text and 0 otherwise.
    named += line.find("data/sample.json: key 'inner.count': must be between 0 and 10, is -1") !=
             std::string::npos;
    summaries +=
        line.find("data/sample.json: not used; the game plays with its built-in values") != std::string::npos;
  }
  EXPECT_EQ(named, 1);
  EXPECT_EQ(summaries, 1);
}

TEST(DataDescriberTest, ListsEveryKeyWithItsKindUnitRangeAndDefault) {
  const std::vector<DataKey> keys = DescribeData<Sample>();
  std::vector<std::string> names;
  for (const DataKey& k : keys) names.push_back(k.key);
  // A nested object appears only through its own keys, while a list gets a row for itself and then
  // one for each key of its elements, marked with []. That makes row 4 xyz and row 7 items[].name
  // in the checks below.
  EXPECT_EQ(names, (std::vector<std::string>{"speed", "count", "on", "title", "xyz", "inner.count", "items",
                                             "items[].name", "items[].size", "lo", "hi"}));
  EXPECT_EQ(keys[0].kind, "number");
  EXPECT_EQ(keys[0].unit, "units per second");
  EXPECT_EQ(keys[0].range, "0 to 10");
  // The value is the default declared in Sample, printed in short form: 1.0f in xyz shows as 1.
  EXPECT_EQ(keys[0].value, "2.5");
  EXPECT_EQ(keys[4].value, "[1, 2, 3]");
  EXPECT_EQ(keys[7].kind, "string, required");
}

}  // namespace
}  // namespace rk

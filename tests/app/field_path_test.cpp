// Paths into records (plain structs in component fields), callback lists and object arguments, as scenarios
// and dumps reach them: read, set in place, and the errors for a wrong name or an index past the end.
#include "app/field_path.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/state_dump.h"
#include "platform/core/callback_list.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/store/progress_store.h"

namespace rk {
namespace {

// Holds one field of each plain kind plus an object reference, which may be empty, so a path can
// end at a value, cross into an object or stop at nothing.
struct Prize {
  int coins = 0;
  std::string label;
  Ref<GameObject> badge;

  // Changes the entry itself, so a call that ran on a copy would leave the list's coins as they
  // were.
  void Double() { coins *= 2; }
  int Worth(int per) const { return coins * per; }
};

// Nests records two ways: in a list, reached as shelves[1].prizes[1], and directly, reached as
// shelves[0].top.
struct Shelf {
  std::string title;
  std::vector<Prize> prizes;
  Prize top;
};

// A struct whose fields nobody described.
struct Loose {
  int x = 0;
};

// Has no state; it gives Light a component type that one object carries and another lacks.
class Lamp : public Component {};

// Each field is a different thing a path can meet: a list of records, records within records, a
// single record, undescribed records, templates, callbacks and a static list. Park and Light keep
// what they were passed, so the tests can see how an argument was resolved.
class PrizeBoard : public Component {
 public:
  std::vector<Prize> prizes;
  std::vector<Shelf> shelves;
  Prize featured;
  std::vector<Loose> loose;
  std::vector<ObjectTemplate> looks;
  CallbackList<> onWin;
  // Static, so it outlives each test's engine; SetUp fills it afresh and TearDown empties it.
  static inline std::vector<Prize> hallOfFame;

  GameObject* parked = nullptr;
  std::string parkedId;
  Lamp* lit = nullptr;

  // The id is copied into a string because the view may point into an argument list that is gone
  // after the call.
  void Park(GameObject* object, std::string_view id) {
    parked = object;
    parkedId = id;
  }
  // The parameter is a component, not an object: the caller passes an object, and the registry
  // must find the Lamp on it or refuse the call.
  void Light(Lamp* lamp) { lit = lamp; }
};

// The order of these fields shows in the error texts, which list them as "coins, label, badge".
// Adding, renaming or reordering one changes the messages expected below.
RK_REGISTER_RECORD(Prize) {
  r.field("coins", &Prize::coins);
  r.field("label", &Prize::label);
  r.field("badge", &Prize::badge);
  r.op("Double", &Prize::Double);
  r.op("Worth", &Prize::Worth);
}

RK_REGISTER_RECORD(Shelf) {
  r.field("title", &Shelf::title);
  r.field("prizes", &Shelf::prizes);
  r.field("top", &Shelf::top);
}

RK_REGISTER(Lamp) {}

// The field loose is registered although its element type Loose is not, so a path gets as far as
// loose[0] and fails there.
RK_REGISTER(PrizeBoard) {
  r.field("prizes", &PrizeBoard::prizes);
  r.field("shelves", &PrizeBoard::shelves);
  r.field("featured", &PrizeBoard::featured);
  r.field("loose", &PrizeBoard::loose);
  r.field("looks", &PrizeBoard::looks);
  r.field("onWin", &PrizeBoard::onWin);
  r.field("hallOfFame", &PrizeBoard::hallOfFame);
  r.op("Park", &PrizeBoard::Park);
  r.op("Light", &PrizeBoard::Light);
}

// Splits at the dots only and leaves an index on its name: "PrizeBoard.prizes[1].coins" becomes
// "PrizeBoard", "prizes[1]" and "coins". Empty parts are kept, so an empty text gives one empty
// part.
std::vector<std::string> PathOf(std::string_view text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = text.find('.', start);
    // For the last part dot is npos and the count is far too large; substr cuts it at the end of
    // the text.
    parts.emplace_back(text.substr(start, dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

// Builds a fresh engine for each test with the objects badge, crate, lamp and board. The raw
// pointers belong to that engine's objects and must not be used once TearDown has reset it.
class FieldPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    engine = std::make_unique<Engine>();
    GameObject* badge = engine->CreateObject("badge");
    crate = engine->CreateObject("crate");
    // Inactive on purpose: an object argument must find it by name all the same.
    crate->SetActive(false);
    lamp = engine->CreateObject("lamp");
    lamp->AddComponent<Lamp>();
    board = engine->CreateObject("board")->AddComponent<PrizeBoard>();
    // Only the first prize has a badge. The empty references of the other two serve the "is empty"
    // errors.
    board->prizes = {{100, "DAY 1", Ref<GameObject>(badge)}, {150, "DAY 2", {}}, {200, "DAY 3", {}}};
    // The front shelf has an empty list but a filled top, the back shelf the reverse, so a path
    // that took the wrong shelf would not find the expected value.
    board->shelves = {{"front", {}, {5, "top five", {}}},
                      {"back", {{30, "thirty", {}}, {40, "forty", {}}}, {}}};
    board->featured = {77, "featured", {}};
    board->loose = {{1}};
    board->looks = {ObjectTemplate{"saloon", {}}};
    // The listeners do nothing; only their number matters, since a callback list reads as its
    // count, here 2.
    board->onWin.AddListener([] {});
    board->onWin.AddListener([] {});
    PrizeBoard::hallOfFame = {{999, "champion", {}}};
  }
  // The static list is emptied while the engine still exists, because its records hold object
  // references and would otherwise carry over into the next test.
  void TearDown() override {
    PrizeBoard::hallOfFame.clear();
    engine.reset();
  }

  std::unique_ptr<Engine> engine;
  PrizeBoard* board = nullptr;
  GameObject* crate = nullptr;
  GameObject* lamp = nullptr;
};

// A path that ends at a list gives its size, and one that ends at a template gives its name. One
// that goes through a reference goes on in the object, as in badge.name.
TEST_F(FieldPathTest, ReadsRecordsInListsInRecordsAndCallbackLists) {
  struct Case {
    const char* path;
    Value expected;
  };
  // A path may start at a component type, at an object followed by the type, or at an object with
  // the type left out, as the last case does with board.shelves.
  const std::vector<Case> cases = {
      {"PrizeBoard.prizes", 3},
      {"PrizeBoard.prizes[1].coins", 150},
      {"PrizeBoard.prizes[2].label", std::string("DAY 3")},
      {"PrizeBoard.prizes[0].badge.name", std::string("badge")},
      {"PrizeBoard.shelves[1].prizes", 2},
      {"PrizeBoard.shelves[1].prizes[1].coins", 40},
      {"PrizeBoard.shelves[0].top.label", std::string("top five")},
      {"PrizeBoard.featured.coins", 77},
      {"PrizeBoard.hallOfFame[0].coins", 999},
      {"PrizeBoard.looks[0]", std::string("saloon")},
      {"PrizeBoard.onWin", 2},
      {"board.PrizeBoard.prizes[2].coins", 200},
      {"board.shelves[1].title", std::string("back")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const FieldRead r = ReadFieldPath(*engine, PathOf(c.path));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.value, c.expected);
  }
}

// The whole message is compared. The path in it stops at the part that failed, while the list is
// named by the type that owns it: prizes[5] on the back shelf is past the end of Shelf.prizes,
// which has 2 elements.
TEST_F(FieldPathTest, WrongNamesAndIndicesPastTheEndNameThePathAndTheProblem) {
  struct Case {
    const char* path;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"PrizeBoard.prizes[3].coins",
       "PrizeBoard.prizes[3]: index 3 is past the end of PrizeBoard.prizes (3 elements)"},
      {"PrizeBoard.prizes[1].coinz",
       "PrizeBoard.prizes[1].coinz: Prize has no field 'coinz' (its fields: coins, label, badge)"},
      {"PrizeBoard.prizes[1]",
       "PrizeBoard.prizes[1] is a Prize record: name one of its fields (coins, label, badge)"},
      {"PrizeBoard.shelves[1].prizes[5].coins",
       "PrizeBoard.shelves[1].prizes[5]: index 5 is past the end of Shelf.prizes (2 elements)"},
      {"PrizeBoard.loose[0].x", "PrizeBoard.loose[0] is a record whose fields are not registered"},
      {"PrizeBoard.featured[0]", "PrizeBoard.featured[0]: PrizeBoard.featured is not a list"},
      {"PrizeBoard.prizes[0].coins.x", "PrizeBoard.prizes[0].coins is int, not an object, so it has no 'x'"},
      {"PrizeBoard.prizes[1].badge.name", "PrizeBoard.prizes[1].badge is empty, so it has no 'name'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const FieldRead r = ReadFieldPath(*engine, PathOf(c.path));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
  }
}

// Each value is written and read back by the same path, then checked in the structs themselves.
// The second check is needed because a write and a read that shared a copy would agree with each
// other and leave the board unchanged.
TEST_F(FieldPathTest, SetWritesTheEntryInPlace) {
  struct Case {
    const char* path;
    Value value;
  };
  const std::vector<Case> cases = {
      {"PrizeBoard.prizes[1].coins", 500},
      {"PrizeBoard.shelves[1].prizes[0].label", std::string("gold")},
      {"PrizeBoard.shelves[0].top.coins", 6},
      {"PrizeBoard.featured.label", std::string("new")},
      {"PrizeBoard.hallOfFame[0].coins", 1000},
      {"board.prizes[2].label", std::string("DAY 3!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const FieldRead w = WriteFieldPath(*engine, PathOf(c.path), c.value);
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(ReadFieldPath(*engine, PathOf(c.path)).value, c.value);
  }
  EXPECT_EQ(board->prizes[1].coins, 500);
  EXPECT_EQ(board->prizes[0].coins, 100) << "only the named entry changes";
  EXPECT_EQ(board->shelves[1].prizes[0].label, "gold");
  EXPECT_EQ(board->shelves[0].top.coins, 6);
  EXPECT_EQ(board->featured.label, "new");
  EXPECT_EQ(PrizeBoard::hallOfFame[0].coins, 1000);
  EXPECT_EQ(board->prizes[2].label, "DAY 3!");
}

// A value of the wrong type is refused, and so are references, callback lists, whole records and
// list elements. For an unknown field the message names the record's path, prizes[1], where a read
// names the path with the field, prizes[1].coinz.
TEST_F(FieldPathTest, SetRefusesWhatDoesNotFit) {
  struct Case {
    const char* path;
    Value value;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"PrizeBoard.prizes[1].coins", std::string("many"),
       "PrizeBoard.prizes[1].coins is int, got string \"many\""},
      {"PrizeBoard.prizes[1].badge", 1, "PrizeBoard.prizes[1].badge cannot be set by name"},
      {"PrizeBoard.prizes[7].coins", 1,
       "PrizeBoard.prizes[7]: index 7 is past the end of PrizeBoard.prizes (3 elements)"},
      {"PrizeBoard.prizes[1].nope", 1,
       "PrizeBoard.prizes[1]: Prize has no field 'nope' (its fields: coins, label, badge)"},
      {"PrizeBoard.onWin", 3, "PrizeBoard.onWin cannot be set by name"},
      {"PrizeBoard.featured", 3, "PrizeBoard.featured cannot be set by name"},
      {"PrizeBoard.prizes[1]", 3, "list elements cannot be set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const FieldRead w = WriteFieldPath(*engine, PathOf(c.path), c.value);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.error, c.error);
  }
  // The second prize was the target of several refused writes and still has its first value.
  EXPECT_EQ(board->prizes[1].coins, 150);
}

// A lone name may be an object or a component type; a type stands for the object that carries it.
// A longer path must end at a reference that is set: a number, a record or an empty reference
// gives an error.
TEST_F(FieldPathTest, ObjectArgumentsResolveFromNamesTypesAndPaths) {
  struct Case {
    const char* path;
    GameObject* object;  // null: the error below
    const char* error;
  };
  // Built inside the test because the expected pointers exist only after SetUp.
  const std::vector<Case> cases = {
      {"crate", crate, ""},
      {"PrizeBoard", &board->gameObject(), ""},
      {"PrizeBoard.prizes[0].badge", engine->Find("badge"), ""},
      {"ghost", nullptr, "no object or type named 'ghost'"},
      {"PrizeBoard.prizes[0].coins", nullptr, "PrizeBoard.prizes[0].coins is int, not an object"},
      {"PrizeBoard.prizes[0]", nullptr, "PrizeBoard.prizes[0] is a record, not an object"},
      {"PrizeBoard.prizes[1].badge", nullptr, "PrizeBoard.prizes[1].badge is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const FieldRead r = ResolveObjectArgument(*engine, PathOf(c.path));
    if (c.object) {
      ASSERT_TRUE(r.ok) << r.error;
      EXPECT_EQ(std::get<ObjectValue>(r.value).object, c.object);
    } else {
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.error, c.error);
    }
  }
}

// An object argument may come as the object or as its name, and a component argument also needs
// that component on the object. Errors count arguments from 1 and name the operation.
TEST_F(FieldPathTest, OperationsTakeObjectsByValueOrByNameAndCheckTheirComponents) {
  ASSERT_TRUE(Registry::Call(*board, "Park", std::vector<Value>{ObjectValue{lamp}, std::string("11")}).ok);
  EXPECT_EQ(board->parked, lamp);
  EXPECT_EQ(board->parkedId, "11");
  const MemberResult by_name =
      Registry::Call(*board, "Park", std::vector<Value>{std::string("crate"), std::string("01")});
  ASSERT_TRUE(by_name.ok) << by_name.error;
  EXPECT_EQ(board->parked, crate) << "an inactive object is found by its name";
  EXPECT_EQ(Registry::Call(*board, "Park", std::vector<Value>{std::string("ghost"), std::string("01")}).error,
            "PrizeBoard.Park argument 1: no object named 'ghost'");
  // The failed call never reached Park, so the crate from the call before is still there.
  EXPECT_EQ(board->parked, crate);

  ASSERT_TRUE(Registry::Call(*board, "Light", std::vector<Value>{ObjectValue{lamp}}).ok);
  EXPECT_EQ(board->lit, lamp->GetComponent<Lamp>());
  // The crate exists but carries no Lamp, which is a different error from the number passed below,
  // which is no object at all.
  EXPECT_EQ(Registry::Call(*board, "Light", std::vector<Value>{ObjectValue{crate}}).error,
            "PrizeBoard.Light argument 1 must be an object with a Lamp, and 'crate' has none");
  EXPECT_EQ(Registry::Call(*board, "Light", std::vector<Value>{3}).error,
            "PrizeBoard.Light argument 1 must be object, got int 3");
}

// The path is resolved once into a pointer to the entry and its record type, and both calls go
// through that target. The second sees what the first did: 150 doubled is 300, and Worth(3) gives
// 900.
TEST_F(FieldPathTest, RecordOperationsRunOnTheEntryThePathReaches) {
  const CallTarget target = ResolveCallTarget(*engine, PathOf("PrizeBoard.prizes[1]"), "Double");
  ASSERT_TRUE(target.error.empty()) << target.error;
  ASSERT_NE(target.record_type, nullptr);
  EXPECT_TRUE(Registry::CallRecord(target.record, *target.record_type, "Double", {}).ok);
  EXPECT_EQ(board->prizes[1].coins, 300);
  EXPECT_EQ(board->prizes[0].coins, 100) << "only the entry reached";
  EXPECT_EQ(Registry::CallRecord(target.record, *target.record_type, "Worth", std::vector<Value>{3}).value,
            Value(900));
  // The number of arguments is checked before the call, and the message gives the types the
  // operation takes.
  EXPECT_EQ(Registry::CallRecord(target.record, *target.record_type, "Worth", {}).error,
            "Prize.Worth takes 1 argument(s) (int), got 0");
  // An unknown operation is already refused while the target is resolved, before anything can run.
  EXPECT_EQ(ResolveCallTarget(*engine, PathOf("PrizeBoard.prizes[1]"), "Triple").error,
            "PrizeBoard.prizes[1]: Prize has no operation 'Triple'");
  EXPECT_EQ(ResolveCallTarget(*engine, PathOf("PrizeBoard.prizes[4]"), "Double").error,
            "PrizeBoard.prizes[4]: index 4 is past the end of PrizeBoard.prizes (3 elements)");
  EXPECT_EQ(ResolveCallTarget(*engine, PathOf("PrizeBoard.loose[0]"), "Double").error,
            "PrizeBoard.loose[0] is a record whose fields are not registered");
}

// The dump is parsed back from its text, so the test sees what a reader of the file would.
// Described records become nested objects, a set reference becomes the object's name, and a
// callback list its count.
TEST_F(FieldPathTest, DumpShowsRecordsAsObjectsWithTheirFields) {
  const auto store = OpenMemoryStore();
  const nlohmann::json dump = nlohmann::json::parse(DumpState(*engine, *store));
  const nlohmann::json* fields = nullptr;
  // Objects come as a list, so the board is looked for by its path; fields points into dump and
  // stays null if the board is absent.
  for (const auto& o : dump["objects"])
    if (o["path"] == "board") fields = &o["components"]["PrizeBoard"];
  ASSERT_NE(fields, nullptr);
  EXPECT_EQ((*fields)["prizes"].size(), 3u);
  EXPECT_EQ((*fields)["prizes"][1]["coins"], 150);
  EXPECT_EQ((*fields)["prizes"][0]["badge"], "badge");
  EXPECT_EQ((*fields)["shelves"][1]["prizes"][1]["label"], "forty");
  EXPECT_EQ((*fields)["shelves"][0]["top"]["coins"], 5);
  EXPECT_EQ((*fields)["featured"]["label"], "featured");
  EXPECT_EQ((*fields)["loose"], 1) << "records without registered fields show as the list's size";
  EXPECT_EQ((*fields)["onWin"], 2);
  EXPECT_EQ((*fields)["hallOfFame"][0]["coins"], 999);
}

}  // namespace
}  // namespace rk

// Every record the game's components hold (a list of plain structs, or one held by value) has its fields
// registered, so that scenarios, dumps and the inspector reach its entries by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/registry.h"

namespace rk {
namespace {

// Info is deduced from the vector, so a component's fields and a record's fields go through one
// check. A field with a null record is passed over; for the others the registry is asked by type,
// and a miss is added as "owner.field".
template <class Info>
void CollectUnregistered(const std::string& owner, const std::vector<Info>& fields,
                         std::vector<std::string>& out) {
  for (const Info& f : fields)
    if (f.record && !Registry::FindRecord(f.record->type)) out.push_back(owner + "." + f.name);
}

TEST(RecordsRegistered, EveryRecordHeldInAFieldHasItsFieldsRegistered) {
  std::vector<std::string> unregistered;
  for (const TypeInfo* type : Registry::All()) CollectUnregistered(type->name, type->fields, unregistered);
  // Records are searched too, since one record can hold another. A single pass covers deeper
  // nesting, because each registered holder is visited here itself.
  for (const RecordInfo* record : Registry::AllRecords())
    CollectUnregistered(record->name, record->fields, unregistered);
  // Compared with an empty list so that a failure prints the names that were collected.
  EXPECT_EQ(unregistered, std::vector<std::string>{});
}

TEST(RecordsRegistered, TheGamesRecordsCarryTheirFieldNames) {
  struct Case {
    const char* record;
    std::vector<const char*> fields;
  };
  const std::vector<Case> cases = {
      {"DailyRewardInfo", {"coins", "sprite", "dayDetails", "rewardsTxt"}},
      {"Car", {"carTemplate", "carName", "carPrice"}},
      {"_StoreElementCatagories", {"_Name", "Elements"}},
      {"_StoreElementProperties", {"_Name", "_Price", "Hp", "Speed", "Weight", "_Object"}},
      {"poolObject", {"template", "storage"}},
      {"RoadTransition", {"minDelay", "maxDelay", "transitionRoadObject", "newRoadObject"}},
      {"AudioSetting", {"slider", "exposedParam"}},
      {"NativeData", {"gamelink", "ads_sprite"}},
      {"BannerData", {"gamelink", "gamebg", "Image1", "Image2", "Image3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    const RecordInfo* record = Registry::FindRecord(c.record);
    // Ends the whole test at the first absent record; the AudioSetting lookup after the loop
    // relies on this, as it uses the result without a null test.
    ASSERT_NE(record, nullptr);
    for (const char* field : c.fields) EXPECT_NE(record->FindField(field), nullptr) << field;
  }
  EXPECT_NE(Registry::FindRecord("AudioSetting")->FindOperation("SetExposedParam"), nullptr);
}

}  // namespace
}  // namespace rk

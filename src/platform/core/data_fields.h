#pragma once
// The fields of a data structure, listed once beside the members that carry their defaults, so one loader
// (DataFile) can map a data/*.json file onto the structure and one describer can document it.
//
// A structure of tunable values lists its members in `void fields(DataFields& f)`:
//
//   struct RoadData {
//     float pieceLength = 60.0f;  // units along x
//     int pieces = 6;
//     void fields(DataFields& f) {
//       f.Number("pieceLength", pieceLength, "units", 10.0, 500.0);
//       f.Int("pieces", pieces, "", 2, 20);
//       if (pieces * pieceLength < 120.0f) f.Problem("pieces", "the road must reach 120 units ahead");
//     }
//   };
//
// Keys are the names a data file uses, relative to the structure (nested structures add their key in
// front: "road.pieces"). The member's initial value is its default; a file that leaves a key out keeps it.
// Rules across fields go after the members they read, as `Problem` calls: a reader has then already put
// the file's values into the members. Ranges are inclusive; every number must also be finite.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

class DataFields {
 public:
  virtual ~DataFields() = default;

  virtual void Number(std::string_view key, float& value, std::string_view unit, double min, double max) = 0;
  virtual void Int(std::string_view key, int& value, std::string_view unit, int min, int max) = 0;
  virtual void Bool(std::string_view key, bool& value) = 0;
  // `required`: a file that states the enclosing object must state this key (a list element's name).
  virtual void String(std::string_view key, std::string& value, bool required = false) = 0;
  // A list of exactly values.size() numbers, each in [min, max].
  virtual void Numbers(std::string_view key, std::span<float> values, std::string_view unit, double min,
                       double max) = 0;
  // A rule that the values read so far break: `key` names the field the problem is reported on.
  virtual void Problem(std::string_view key, std::string_view what) = 0;

  template <size_t N>
  void Numbers(std::string_view key, std::array<float, N>& values, std::string_view unit, double min,
               double max) {
    Numbers(key, std::span<float>(values), unit, min, max);
  }

  // A nested structure under `key` (an object in the file).
  template <class T>
  void Object(std::string_view key, T& value) {
    if (!EnterObject(key)) return;
    value.fields(*this);
    LeaveObject();
  }

  // A list of structures under `key`, between min_count and max_count long. A file that states the list
  // replaces it whole; each element starts from T's defaults.
  template <class T>
  void List(std::string_view key, std::vector<T>& items, size_t min_count, size_t max_count) {
    size_t count = items.size();
    bool replace = false;
    if (!EnterList(key, count, min_count, max_count, replace)) return;
    if (replace) items.assign(count, T{});
    for (size_t i = 0; i < count; ++i) {
      if (!EnterElement(i)) continue;
      items[i].fields(*this);
      LeaveElement();
    }
    LeaveList();
  }

 protected:
  // Each Enter that returns true is matched by its Leave.
  virtual bool EnterObject(std::string_view key) = 0;
  virtual void LeaveObject() = 0;
  // `count` comes in as the structure's own length and goes out as the length to visit; `replace` set
  // means the list is made anew of `count` default elements (a reader), else its elements are visited as
  // they are (a describer).
  virtual bool EnterList(std::string_view key, size_t& count, size_t min_count, size_t max_count,
                         bool& replace) = 0;
  virtual bool EnterElement(size_t index) = 0;
  virtual void LeaveElement() = 0;
  virtual void LeaveList() = 0;
};

// A number as a data file would write it, shortest form ("0.85", "1e+39"), for problem texts. A float
// member's value is written as the float it is ("5.36", not its double widening).
std::string DataNumber(double value);
std::string DataNumber(float value);
inline std::string DataNumber(int value) { return std::to_string(value); }

}  // namespace rk

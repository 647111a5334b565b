/*
 * Wraps a string so that every later write passes through one assignment operator, which compares,
 * stores and then notifies the owner. The other assignments forward their text to it. Reads,
 * comparisons and concatenations use the text alone; owner and kind matter only when a change is
 * reported.
 */
#pragma once
// A game object's name or tag. It reads as a string; assigning a new value tells the engine, which keeps
// every object findable by name and by tag without walking all objects.
#include <compare>
#include <iosfwd>
#include <string>
#include <string_view>

namespace rk {

class GameObject;

class IndexedName {
 public:
  // Selects which of the engine's two indexes is updated after a change.
  enum class Kind { Name, Tag };

  IndexedName(GameObject& owner, Kind kind, std::string value)
      : value_(std::move(value)), owner_(owner), kind_(kind) {}
  // owner_ is bound for life, so a copy would report its own changes to the source's object.
  IndexedName(const IndexedName&) = delete;

  IndexedName& operator=(std::string value);
  IndexedName& operator=(std::string_view value) { return *this = std::string(value); }
  IndexedName& operator=(const char* value) { return *this = std::string(value); }
  // Takes over the text only; owner_ and kind_ stay, so the object assigned to is the one indexed
  // again.
  IndexedName& operator=(const IndexedName& other) { return *this = other.value_; }

  const std::string& str() const { return value_; }
  operator const std::string&() const { return value_; }
  // The view points into value_ and must not be kept across an assignment.
  operator std::string_view() const { return value_; }
  const char* c_str() const { return value_.c_str(); }
  const char* data() const { return value_.data(); }
  size_t size() const { return value_.size(); }
  bool empty() const { return value_.empty(); }
  size_t find(std::string_view s, size_t pos = 0) const { return value_.find(s, pos); }
  bool starts_with(std::string_view s) const { return value_.starts_with(s); }
  bool ends_with(std::string_view s) const { return value_.ends_with(s); }

  friend bool operator==(const IndexedName& a, const IndexedName& b) { return a.value_ == b.value_; }
  friend bool operator==(const IndexedName& a, std::string_view b) { return a.value_ == b; }
  // Orders by character value, not alphabetically: "Bus" sorts before "apple" because 'B' is 66
  // and 'a' is 97.
  friend auto operator<=>(const IndexedName& a, std::string_view b) {
    return std::string_view(a.value_) <=> b;
  }
  friend std::ostream& operator<<(std::ostream& os, const IndexedName& n);
  friend std::string operator+(const IndexedName& a, std::string_view b) {
    std::string s = a.value_;
    s += b;
    return s;
  }
  friend std::string operator+(const IndexedName& a, const IndexedName& b) { return a.value_ + b.value_; }
  friend std::string operator+(const IndexedName& a, char b) { return a.value_ + b; }
  friend std::string operator+(const std::string& a, const IndexedName& b) { return a + b.value_; }
  // Appends to the temporary's buffer, so a longer concatenation need not copy the text at each
  // step.
  friend std::string operator+(std::string&& a, const IndexedName& b) { return std::move(a) + b.value_; }
  friend std::string operator+(const char* a, const IndexedName& b) { return a + b.value_; }
  friend std::string operator+(char a, const IndexedName& b) { return a + b.value_; }

 private:
  std::string value_;
  GameObject& owner_;
  Kind kind_;
};

}  // namespace rk

#pragma once
// What the scene data tests check a data file with: a table of texts and the first problem each must give,
// and a shipped file that agrees with its declarations and its documentation.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/data_describer.h"
#include "platform/core/data_file.h"
#include "support/text_file.h"

namespace rk {

// A data file's text and the first problem it gives (after "data/<file>: "); empty when the file is sound.
struct DataCase {
  const char* name;
  std::string text;
  std::string problem;
};

inline void PrintTo(const DataCase& c, std::ostream* os) { *os << c.name; }

// The first problem of reading the text as `file_name` into a T, or "" when there is none.
template <class T>
std::string FirstProblem(const std::string& text, const char* file_name) {
  DataFile file = DataFile::FromText(text, file_name);
  T data;
  file.Read(data);
  return file.problems().empty() ? "" : file.problems().front();
}

// The case's text read as `file_name` (a name under data/) into a T gives exactly the case's problem.
template <class T>
void ExpectFirstProblem(const DataCase& c, const std::string& file_name) {
  const std::string problem = FirstProblem<T>(c.text, file_name.c_str());
  if (c.problem.empty())
    EXPECT_EQ(problem, "");
  else
    EXPECT_EQ(problem, file_name + ": " + c.problem);
}

// The shipped file reads without a problem, its declarations describe themselves without one, and
// data/README.md names every key.
template <class T>
void ExpectSound(const char* name) {
  SCOPED_TRACE(name);
  DataFile file = DataFile::Open(name);
  T data;
  EXPECT_TRUE(file.Read(data)) << file.problems().front();
  DataDescriber describer;
  T defaults;
  defaults.fields(describer);
  EXPECT_TRUE(describer.problems().empty()) << describer.problems().front();

  const std::string readme = support::ReadText(DataFile::Root() / "README.md");
  ASSERT_FALSE(readme.empty()) << "data/README.md";
  for (const DataKey& key : describer.keys())
    EXPECT_NE(readme.find("`" + key.key + "`"), std::string::npos)
        << "data/README.md does not document " << name << " key " << key.key;
}

}  // namespace rk

#pragma once
// A shipped data file, its declarations and its documentation agree: the file reads without a problem,
// the declarations describe themselves without one, and data/README.md names every key.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/data_describer.h"
#include "platform/core/data_file.h"
#include "support/text_file.h"

namespace rk {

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

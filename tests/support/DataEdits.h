#pragma once
// Edits of a shipped data file that its loader must refuse: each edit is written to a file of
// this process alone, and the loader's DataError must name that file and what is wrong.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "platform/core/Assets.h"
#include "platform/core/JsonFile.h"

namespace dravoline::test {

struct DataEdit {
  const char* change;  // text of the good file to replace (its first occurrence)
  std::string with;
  const char* message;
};

template <typename Load>
void expect_edits_refused(const char* asset, std::span<const DataEdit> edits, Load load) {
  std::ifstream in(assets_file(asset));
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Other copies of the suite may run at the same time.
  const auto file = std::filesystem::temp_directory_path() /
                    ("dravoline-bad-" + std::to_string(::getpid()) + "-" + asset);
  for (const DataEdit& c : edits) {
    std::string text = good;
    const auto at = text.find(c.change);
    ASSERT_NE(at, std::string::npos) << c.change;
    text.replace(at, std::string(c.change).size(), c.with);
    std::ofstream(file) << text;
    try {
      load(file);
      ADD_FAILURE() << "accepted: " << c.with.substr(0, 80);
    } catch (const DataError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(file.string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << "got: " << what;
    }
  }
  std::filesystem::remove(file);
}

}  // namespace dravoline::test

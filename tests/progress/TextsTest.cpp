// The one table of the texts a player sees: each key once, no empty text, every key the sources
// look up present (a missing one would show its key on screen), and the placeholders filled.

#include "progress/Texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace dravoline {
namespace {

TEST(Texts, EachKeyOnceAndNoTextEmpty) {
  std::set<std::string> seen;
  for (const auto& [key, value] : progress::texts()) {
    EXPECT_TRUE(seen.insert(key).second) << key << " twice";
    EXPECT_FALSE(value.empty()) << key;
    EXPECT_EQ(progress::text(key), value);
  }
}

TEST(Texts, EveryKeyTheSourcesLookUpIsInTheTable) {
  std::set<std::string> known;
  for (const auto& [key, value] : progress::texts()) known.insert(key);
  // text("key"), text_with("key", …), and keys kept in tables next to a lookup of theirs.
  const std::regex lookup(R"re(\b(?:text|text_with)\(\s*"([a-z_]+\.[a-z0-9_]+)")re");
  const std::regex listed(R"re("((?:options|play|garage|common|controls)\.[a-z0-9_]+)")re");
  int lookups = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(DRAVOLINE_SOURCE_DIR))) {
    if (entry.path().extension() != ".cpp" || entry.path().filename() == "Texts.cpp") continue;
    std::ifstream in(entry.path());
    std::stringstream s;
    s << in.rdbuf();
    const std::string code = s.str();
    for (const std::regex* re : {&lookup, &listed})
      for (std::sregex_iterator it(code.begin(), code.end(), *re), end; it != end; ++it) {
        ++lookups;
        EXPECT_TRUE(known.count((*it)[1])) << (*it)[1] << " in " << entry.path().filename();
      }
  }
  EXPECT_GT(lookups, 80);
}

TEST(Texts, PlaceholdersTakeTheirValuesInOrder) {
  EXPECT_EQ(progress::text_with("options.key_used", {"P", "pause"}), "P is already used for pause");
  EXPECT_EQ(progress::text_with("garage.price", {"10000"}), "Price: 10000");
  EXPECT_EQ(progress::text_with("options.percent", {"{}"}), "{}%");  // a value is not refilled
  EXPECT_EQ(progress::text("no.such_key"), "no.such_key");
}

}  // namespace
}  // namespace dravoline

// The engine log: lines in memory, a size-capped file that keeps its newest half.

#include <gmock/gmock.h>

#include <string_view>

#include "platform/core/Log.h"
#include "store/TempDir.h"

namespace dravoline::test {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

std::string numbered(int i) {
  return "line " + std::to_string(1000 + i);
}  // 9 bytes + newline

TEST(LogTest, KeepsEveryLineAndEchoes) {
  Log log;
  std::vector<std::string> echoed;
  log.set_echo([&](std::string_view l) { echoed.emplace_back(l); });
  log.write("one");
  log.write("two");
  EXPECT_THAT(log.lines(), ElementsAre("one", "two"));
  EXPECT_THAT(echoed, ElementsAre("one", "two"));
}

TEST(LogTest, FileIsCappedByDroppingItsOldestHalfAtALineBoundary) {
  TempDir dir;
  const auto file = dir / "logs" / "log.txt";  // the folder is made as needed
  Log log;
  log.attach_file(file, 200);
  for (int i = 0; i < 100; ++i) {
    log.write(numbered(i));
    ASSERT_LE(std::filesystem::file_size(file), 200u) << "after line " << i;
  }
  const std::string text = read_file(file);
  EXPECT_THAT(text, StartsWith("line "));  // whole lines only
  EXPECT_THAT(text, EndsWith(numbered(99) + "\n"));
  EXPECT_THAT(text, Not(HasSubstr(numbered(0))));
  EXPECT_GE(text.size(), 90u);          // about half the cap survives a trim
  EXPECT_EQ(log.lines().size(), 100u);  // memory keeps everything
}

TEST(LogTest, ReopeningAFileAppendsAndTrimsOneThatIsAlreadyTooBig) {
  TempDir dir;
  const auto file = dir / "log.txt";
  {
    Log first;
    first.attach_file(file);
    first.write("from the last run");
  }
  Log second;
  second.attach_file(file);
  second.write("from this run");
  EXPECT_EQ(read_file(file), "from the last run\nfrom this run\n");

  std::string big;
  for (int i = 0; i < 50; ++i) big += numbered(i) + "\n";
  write_file(file, big);
  Log third;
  third.attach_file(file, 200);
  EXPECT_LE(std::filesystem::file_size(file), 200u);
  EXPECT_THAT(read_file(file), EndsWith(numbered(49) + "\n"));
}

}  // namespace
}  // namespace dravoline::test

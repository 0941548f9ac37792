// The engine log: the newest lines in memory, a size-capped file that keeps its newest half.

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "platform/core/Log.h"
#include "support/TempDir.h"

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

// Memory keeps the newest lines only; since() tells how many a reader missed.
TEST(LogTest, MemoryKeepsTheNewestLinesAndCountsWhatWentMissing) {
  Log log;
  const int total = static_cast<int>(Log::kMemoryLines) * 3;
  for (int i = 0; i < total; ++i) log.write(numbered(i));
  EXPECT_EQ(log.written(), static_cast<std::uint64_t>(total));
  ASSERT_EQ(log.lines().size(), Log::kMemoryLines);
  EXPECT_EQ(log.lines().back(), numbered(total - 1));
  EXPECT_EQ(log.lines().front(), numbered(total - static_cast<int>(Log::kMemoryLines)));

  std::uint64_t dropped = 0;
  EXPECT_THAT(log.since(total - 2, &dropped),
              ElementsAre(numbered(total - 2), numbered(total - 1)));
  EXPECT_EQ(dropped, 0u);
  EXPECT_EQ(log.since(0, &dropped).size(), Log::kMemoryLines);
  EXPECT_EQ(dropped, static_cast<std::uint64_t>(total) - Log::kMemoryLines);
  EXPECT_TRUE(log.since(total, &dropped).empty());

  // Long lines are bounded by their bytes as well.
  Log wide;
  const std::size_t width = Log::kMemoryBytes / 4;
  for (int i = 0; i < 100; ++i) wide.write(std::string(width, 'x'));
  EXPECT_LE(wide.lines().size() * width, Log::kMemoryBytes);
  EXPECT_FALSE(wide.lines().empty());
}

// Something other than a regular file where the log goes (a pipe nobody reads, a device) is not
// written: the lines go to stderr, and the game does not wait on it.
TEST(LogTest, APipeOrADeviceInPlaceOfTheFileLeavesTheLinesOnStderr) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo.txt").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/null", dir / "device.txt");
  for (const char* name : {"fifo.txt", "device.txt"}) {
    SCOPED_TRACE(name);
    ::testing::internal::CaptureStderr();
    {
      Log log;
      log.attach_file(dir / name);
      log.write("first line");
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("not a regular file"));
    EXPECT_THAT(err, HasSubstr("first line\n"));
  }
  struct stat st {};
  ASSERT_EQ(::stat((dir / "fifo.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));  // left as it was
}

// A huge log from an earlier run is trimmed by reading its tail only: a 200 MB one keeps its
// newest lines, an 8 GB sparse one (no line in its tail) comes back empty, and neither throws.
TEST(LogTest, AHugeOldLogIsTrimmedFromItsTail) {
  TempDir dir;
  const auto big = dir / "big.txt";
  {
    std::string chunk;
    for (int i = 0; i < 100000; ++i) chunk += numbered(i % 1000) + "\n";  // 1 MB
    std::ofstream out(big, std::ios::binary);
    for (int i = 0; i < 200; ++i) out << chunk;
    out << "the newest line\n";
  }
  const auto sparse = dir / "sparse.txt";
  {
    const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{8} << 30), 0);
    ::close(fd);
  }
  Log log;
  log.attach_file(big);
  EXPECT_LE(std::filesystem::file_size(big), Log::kDefaultFileCap / 2);
  const std::string text = read_file(big);
  EXPECT_THAT(text, StartsWith("line "));
  EXPECT_THAT(text, EndsWith("the newest line\n"));

  Log other;
  other.attach_file(sparse);
  EXPECT_EQ(std::filesystem::file_size(sparse), 0u);
  other.write("after the trim");
  EXPECT_EQ(read_file(sparse), "after the trim\n");
}

}  // namespace
}  // namespace dravoline::test

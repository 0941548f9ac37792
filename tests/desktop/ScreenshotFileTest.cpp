/*
 * Runs write_new_screenshot against real temporary folders, checking the names it picks, the
 * pixels that stb_image reads back and the false result when the folder cannot be made.
 */
#include "desktop/ScreenshotFile.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <fstream>

#include "support/TempDir.h"

namespace dravoline {
namespace {

TEST(ScreenshotFile, NamesTheFileByTheTimeAndNeverOverwrites) {
  test::TempDir dir;
  const auto folder = dir.path() / "Pictures" / "new";  // made when missing
  std::tm when{};
  // tm_year counts from 1900 and tm_mon from 0, so 127, 0 and 2 become 20270102 in the name.
  when.tm_year = 2027 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 2;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 7;
  const std::vector<std::uint8_t> red{255, 0, 0, 255, 255, 0, 0, 255};  // 2×1

  const auto first = write_new_screenshot(folder, when, red, 2, 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->filename(), "dravoline-20270102-090507.png");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // next call has to skip to -3.
  std::ofstream(folder / "dravoline-20270102-090507-2.png") << "the player's own";
  const auto third = write_new_screenshot(folder, when, red, 2, 1);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->filename(), "dravoline-20270102-090507-3.png");
  EXPECT_EQ(test::read_file(folder / "dravoline-20270102-090507-2.png"), "the player's own");

  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(third->c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[1], 0);
  stbi_image_free(px);
}

TEST(ScreenshotFile, AFolderThatCannotBeMadeWritesNothing) {
  test::TempDir dir;
  // A regular file as parent makes creating "sub" fail whatever the user's permissions.
  std::ofstream(dir.path() / "file") << "x";
  EXPECT_FALSE(write_new_screenshot(dir.path() / "file" / "sub", std::tm{},
                                    std::vector<std::uint8_t>(4, 0), 1, 1));
}

}  // namespace
}  // namespace dravoline

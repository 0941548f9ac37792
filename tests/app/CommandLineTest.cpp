// The command line parser.

#include "app/CommandLine.h"

#include <gmock/gmock.h>

namespace dravoline {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One command line without the program name: the first element is already parsed as an option,
// which is why a bare "scenario.scn" is expected to fail as an unknown one.
struct LineCase {
  std::vector<std::string> args;
  const char* error;  // empty: accepted
};
// GoogleTest finds this through the argument's namespace and uses it to print the parameter, so a
// failing case shows its command line.
std::ostream& operator<<(std::ostream& o, const LineCase& c) {
  for (auto& a : c.args) o << a << ' ';
  return o;
}

class CommandLineErrors : public ::testing::TestWithParam<LineCase> {};

// The expected text is matched as a substring, so a case may give only the telling part, such as
// "must be a number from 0 to 3600" without the setting's name. A rejected line must also leave
// the result's line empty, not half filled.
TEST_P(CommandLineErrors, BadLinesAreRejectedWithAReason) {
  const LineCase& c = GetParam();
  ParseResult r = parse_command_line(c.args);
  if (*c.error) {
    EXPECT_FALSE(r.line.has_value());
    EXPECT_THAT(r.error, HasSubstr(c.error));
  } else {
    EXPECT_TRUE(r.line.has_value()) << r.error;
  }
}

// Besides single bad values, the cases pin down how options depend on each other. --headless needs
// a scenario, but not when --help is there too; a scenario needs --headless or --bench-frames;
// --layout needs --screenshot. Numbers must be plain decimal and finite, so "0x10", "2s", "nan"
// and "inf" all fail. Sizes have limits at both ends: 10x10 is too small for --size and 99999 too
// wide for --window. An empty --data-dir value counts as a missing one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineErrors,
    ::testing::Values(
        LineCase{{}, ""}, LineCase{{"--bogus"}, "unknown option \"--bogus\""},
        LineCase{{"scenario.scn"}, "unknown option \"scenario.scn\""},
        LineCase{{"--headless"}, "--headless needs --scenario FILE"},
        LineCase{{"--scenario", "a.scn"}, "--scenario runs with --headless"},
        LineCase{{"--bench-frames", "5", "--scenario", "a.scn"}, ""},
        LineCase{{"--headless", "--scenario"}, "--scenario needs a FILE"},
        LineCase{{"--data-dir"}, "--data-dir needs a DIR"},
        LineCase{{"--set"}, "--set needs KEY=VALUE"},
        LineCase{{"--set", "store.host"}, "--set needs KEY=VALUE"},
        LineCase{{"--set", "=x"}, "--set needs KEY=VALUE"},
        LineCase{{"--set", "store.host="}, "\"store.host\" must be a host name"},
        LineCase{{"--data-dir", ""}, "--data-dir needs a DIR"},
        LineCase{{"--set", "store.hots=x"}, "unknown setting \"store.hots\""},
        LineCase{{"--set", "ads.load_delay_s=0x10"}, "\"ads.load_delay_s\" must be a number"},
        LineCase{{"--set", "ads.show_time_s=-5"}, "must be a number from 0 to 3600"},
        LineCase{{"--after", "-1"}, "--after needs a number of seconds"},
        LineCase{{"--after", "2s"}, "--after needs a number of seconds"},
        LineCase{{"--after", "nan"}, "--after needs a number of seconds"},
        LineCase{{"--after", "inf"}, "--after needs a number of seconds"},
        LineCase{{"--bench-frames", "0"}, "--bench-frames needs a positive whole number"},
        LineCase{{"--size", "800"}, "--size needs WxH"},
        LineCase{{"--size", "800x"}, "--size needs WxH"},
        LineCase{{"--size", "10x10"}, "--size needs WxH"},
        LineCase{{"--size", "800x600x2"}, "--size needs WxH"},
        LineCase{{"--layout", "l.json"}, "--layout goes with --screenshot"},
        LineCase{{"--window"}, "--window needs WxH"},
        LineCase{{"--window", "1024"}, "--window needs WxH"},
        LineCase{{"--window", "0x600"}, "--window needs WxH"},
        LineCase{{"--window", "-800x600"}, "--window needs WxH"},
        LineCase{{"--window", "800x600px"}, "--window needs WxH"},
        LineCase{{"--window", "99999x600"}, "--window needs WxH"},
        LineCase{{"--window", "1024x768", "--fullscreen"}, ""},
        LineCase{{"--headless", "--help"}, ""}));

TEST(CommandLineTest, ReadsEveryOption) {
  ParseResult r =
      parse_command_line({"--headless", "--scenario", "a.scn", "--data-dir", "/tmp/d", "--set",
                          "ads.test_ads=true", "--set", "store.host=example.org"});
  // ASSERT ends the test here on failure, so the checks below never read through an empty
  // optional.
  ASSERT_TRUE(r.line) << r.error;
  EXPECT_TRUE(r.line->headless);
  EXPECT_EQ(r.line->scenario, "a.scn");
  EXPECT_EQ(r.line->data_dir, "/tmp/d");
  // Settings stay as raw KEY=VALUE strings, in the order they were given.
  EXPECT_THAT(r.line->settings, ElementsAre("ads.test_ads=true", "store.host=example.org"));
  EXPECT_FALSE(r.line->help);

  ParseResult shot =
      parse_command_line({"--screenshot", "out.png", "--after", "2.5", "--bench-frames", "10"});
  ASSERT_TRUE(shot.line) << shot.error;
  EXPECT_EQ(shot.line->screenshot, "out.png");
  EXPECT_DOUBLE_EQ(shot.line->after, 2.5);
  // No --size was given, so these are the defaults.
  EXPECT_EQ(shot.line->width, 1280);
  EXPECT_EQ(shot.line->height, 720);
  // --layout is refused without --screenshot, so the two are parsed together here.
  ParseResult sized =
      parse_command_line({"--screenshot", "o.png", "--size", "800x600", "--layout", "l.json"});
  ASSERT_TRUE(sized.line) << sized.error;
  EXPECT_EQ(sized.line->width, 800);
  EXPECT_EQ(sized.line->height, 600);
  EXPECT_EQ(sized.line->layout, "l.json");
  EXPECT_EQ(shot.line->bench_frames, 10);

  ParseResult window = parse_command_line({"--window", "1024x600", "--fullscreen"});
  ASSERT_TRUE(window.line) << window.error;
  EXPECT_EQ(window.line->window_w, 1024);
  EXPECT_EQ(window.line->window_h, 600);
  EXPECT_TRUE(window.line->fullscreen);
  EXPECT_EQ(window.line->width, 1280);  // the screenshot's size stays its own
  EXPECT_FALSE(shot.line->fullscreen);
  // A width of 0 is how the result says that no --window was given.
  EXPECT_EQ(shot.line->window_w, 0);
}

// Each of these options must be accepted on its own, with -h setting the same flag as --help. The
// last check keeps the usage text in step with the rule that --headless takes a scenario.
TEST(CommandLineTest, HelpAndVersion) {
  EXPECT_TRUE(parse_command_line({"--help"}).line->help);
  EXPECT_TRUE(parse_command_line({"-h"}).line->help);
  EXPECT_TRUE(parse_command_line({"--version"}).line->version);
  EXPECT_THAT(kUsage, HasSubstr("--headless --scenario FILE"));
}

}  // namespace
}  // namespace dravoline

// Settings: the file and --set overrides are checked against the known keys and their types.

#include <gmock/gmock.h>

#include <optional>

#include "platform/core/Settings.h"
#include "support/TempDir.h"

namespace dravoline::test {
namespace {

using ::testing::HasSubstr;

// Runs `f` and hands back the text of the `SettingsError` it throws, so one matcher can check both
// that the call failed and what the message says. An exception of another type is not caught here
// and fails the test by itself.
std::string error_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const SettingsError& e) {
    return e.what();
  }
  // The expected message parts do not occur in this text, so a call that wrongly succeeds fails
  // the matcher and shows up as "no error" in its output.
  return "no error";
}

TEST(SettingsTest, FileOverridesDefaultsAndRejectsUnknownKeysAndWrongTypesByName) {
  TempDir dir;
  const auto file = dir / "settings.json";
  // One key of each type. The 2 is a JSON integer, yet it has to be readable through `get_double`.
  write_file(file,
             R"({"store.host": "example.org", "ads.load_delay_s": 2, "ads.fail_loads": true})");
  Settings s;
  s.load_file(file);
  EXPECT_EQ(s.get_string("store.host"), "example.org");
  EXPECT_DOUBLE_EQ(s.get_double("ads.load_delay_s"), 2);
  EXPECT_TRUE(s.get_bool("ads.fail_loads"));
  // The file does not name this key, so loading must leave its default in place instead of
  // clearing it.
  EXPECT_DOUBLE_EQ(s.get_double("ads.show_time_s"), 5);  // untouched default

  // From here on each bad file is loaded into a new `Settings`, so nothing from the good load or
  // from an earlier failure can affect the result. The message must name both the file and the
  // misspelt key.
  write_file(file, R"({"store.hots": "example.org"})");
  EXPECT_THAT(error_of([&] { Settings().load_file(file); }),
              AllOf(HasSubstr(file.string()), HasSubstr("\"store.hots\"")));
  // A file is stricter than an override: JSON 1 is no boolean, while the text `ads.test_ads=0` is
  // read as false in the cases below.
  write_file(file, R"({"ads.test_ads": 1})");
  EXPECT_THAT(error_of([&] { Settings().load_file(file); }),
              AllOf(HasSubstr("\"ads.test_ads\""), HasSubstr("true or false")));
  // A number in quotes is a JSON string and is not converted.
  write_file(file, R"({"ads.show_time_s": "5"})");
  EXPECT_THAT(error_of([&] { Settings().load_file(file); }),
              AllOf(HasSubstr("\"ads.show_time_s\""), HasSubstr("a number")));
  write_file(file, R"({"store.host": "play.example.org/store"})");
  EXPECT_THAT(error_of([&] { Settings().load_file(file); }),
              AllOf(HasSubstr(file.string()), HasSubstr("\"store.host\" must be a host name")));
  EXPECT_THAT(error_of([&] { Settings().load_file(dir / "missing.json"); }),
              HasSubstr("missing.json"));
}

// Only what a file or an override gives counts as given (and so wins over the player's stored
// options); a rejected value gives nothing. The player's volumes keep to 0-100.
TEST(SettingsTest, GivenKeysAreTheFilesAndTheOverridesOnly) {
  TempDir dir;
  const auto file = dir / "settings.json";
  write_file(file, R"({"render.vsync": false})");
  Settings s;
  s.load_file(file);
  s.apply_override("audio.music_volume=30");
  EXPECT_TRUE(s.given("render.vsync"));
  EXPECT_TRUE(s.given("audio.music_volume"));
  EXPECT_FALSE(s.given("render.scale"));
  EXPECT_FALSE(s.given("audio.siren_volume"));
  // The two volumes lie one step outside either end of 0-100, and the last value is no boolean
  // word. All three go to the same `Settings`, so the checks after the loop show that a failed
  // override leaves no trace in `given`.
  for (const char* bad : {"audio.siren_volume=101", "audio.siren_volume=-1", "audio.muted=maybe"})
    EXPECT_THROW(s.apply_override(bad), SettingsError) << bad;
  EXPECT_FALSE(s.given("audio.siren_volume"));
  EXPECT_FALSE(s.given("audio.muted"));
}

// Two kinds of failure are kept apart: text that does not parse is reported as file:line, while
// well-formed JSON with an unacceptable value is reported by file and key.
TEST(SettingsTest, JsonSyntaxErrorNamesTheFileAndLine) {
  TempDir dir;
  const auto file = dir / "settings.json";
  // A number no double holds is bad JSON here too, not a message that names nothing.
  write_file(file, "{\n  \"store.host\": \"example.org\",\n  \"ads.show_time_s\": 1e400\n}\n");
  EXPECT_THAT(error_of([&] { Settings().load_file(file); }), HasSubstr(file.string() + ":3:"));
  // -2 parses as JSON, so this is a range error that names the key and not a line.
  write_file(file, R"({"ads.load_delay_s": -2})");
  EXPECT_THAT(
      error_of([&] { Settings().load_file(file); }),
      AllOf(HasSubstr(file.string()), HasSubstr("\"ads.load_delay_s\" must be a number from 0")));
  write_file(file, "{\n  \"store.host\": \"example.org\",\n  \"ads.test_ads\": tru\n}\n");
  EXPECT_THAT(error_of([&] { Settings().load_file(file); }), HasSubstr(file.string() + ":3:"));
  write_file(file, "{\n  \"store.host\": \"example.org\"\n  \"ads.test_ads\": true\n}\n");
  EXPECT_THAT(error_of([&] { Settings().load_file(file); }), HasSubstr(file.string() + ":3:"));
}

// One `KEY=VALUE` text and its outcome. With a `value` the override must be accepted and stored as
// that; without one it must throw a message containing `error`.
struct OverrideCase {
  const char* assignment;
  // Looked up only when the override is accepted, which is why some rejected cases leave it empty.
  const char* key;
  std::optional<nlohmann::json> value;  // none: rejected
  // A rejected case has to fill this in: an empty string is a substring of every message and would
  // check nothing beyond the throw.
  const char* error = "";
};
// GoogleTest prints a failing parameter through this operator, so the report shows the assignment
// itself instead of the struct's raw bytes.
std::ostream& operator<<(std::ostream& o, const OverrideCase& c) {
  return o << c.assignment;
}

class SettingsOverride : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(SettingsOverride, ValueIsReadAsTheKeysType) {
  const OverrideCase& c = GetParam();
  Settings s;
  if (c.value) {
    s.apply_override(c.assignment);
    // JSON equality compares integers and floating-point numbers by value, so 2 equals 2.0, but
    // true does not equal 1 and "2" does not equal 2. A value read as the wrong kind therefore
    // fails here.
    EXPECT_EQ(s.values().at(c.key), *c.value);
  } else {
    EXPECT_THAT(error_of([&] { s.apply_override(c.assignment); }), HasSubstr(c.error));
  }
}

// Numbers must use up the whole text: "2s", " 2" and "0x10" are rejected although C's `strtod`
// would read a number from each. The range 0 to 3600 includes 0, and nan and inf fall outside it.
// An empty value suits a plain string such as `ads.app_id`, but neither a number nor the host. A
// missing `=` and an empty key both give the `KEY=VALUE` message.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsOverride,
    ::testing::Values(
        OverrideCase{"ads.test_ads=true", "ads.test_ads", true},
        OverrideCase{"ads.test_ads=0", "ads.test_ads", false},
        OverrideCase{"ads.test_ads=yes", "ads.test_ads", std::nullopt,
                     "\"ads.test_ads\" must be true or false"},
        OverrideCase{"ads.load_delay_s=0.25", "ads.load_delay_s", 0.25},
        OverrideCase{"ads.load_delay_s=2", "ads.load_delay_s", 2.0},
        OverrideCase{"ads.load_delay_s=2s", "ads.load_delay_s", std::nullopt,
                     "\"ads.load_delay_s\" must be a number"},
        OverrideCase{"ads.load_delay_s=", "ads.load_delay_s", std::nullopt,
                     "\"ads.load_delay_s\" must be a number"},
        OverrideCase{"ads.load_delay_s=nan", "ads.load_delay_s", std::nullopt,
                     "\"ads.load_delay_s\" must be a number"},
        OverrideCase{"ads.show_time_s=inf", "ads.show_time_s", std::nullopt,
                     "\"ads.show_time_s\" must be a number"},
        OverrideCase{"ads.app_id=a=b", "ads.app_id", "a=b"},  // only the first = splits
        OverrideCase{"ads.app_id=", "ads.app_id", ""},
        // The store host goes into addresses: a host name (and port) only.
        OverrideCase{"store.host=store.example-1.org", "store.host", "store.example-1.org"},
        OverrideCase{"store.host=127.0.0.1:8080", "store.host", "127.0.0.1:8080"},
        OverrideCase{"store.host=", "", std::nullopt, "\"store.host\" must be a host name"},
        OverrideCase{"store.host=a.org/x?id=1", "", std::nullopt,
                     "\"store.host\" must be a host name"},
        OverrideCase{"store.host=https://a.org", "", std::nullopt,
                     "\"store.host\" must be a host name"},
        OverrideCase{"store.host=a..org", "", std::nullopt, "\"store.host\" must be a host name"},
        OverrideCase{"store.host=-a.org", "", std::nullopt, "\"store.host\" must be a host name"},
        OverrideCase{"store.host=a.org:0", "", std::nullopt, "\"store.host\" must be a host name"},
        OverrideCase{"ads.load_delay_s=0x10", "ads.load_delay_s", std::nullopt,
                     "\"ads.load_delay_s\" must be a number"},
        OverrideCase{"ads.load_delay_s= 2", "ads.load_delay_s", std::nullopt,
                     "\"ads.load_delay_s\" must be a number"},
        OverrideCase{"ads.load_delay_s=-1", "ads.load_delay_s", std::nullopt,
                     "\"ads.load_delay_s\" must be a number from 0 to 3600"},
        OverrideCase{"ads.show_time_s=-0.5", "ads.show_time_s", std::nullopt,
                     "\"ads.show_time_s\" must be a number from 0 to 3600"},
        OverrideCase{"ads.show_time_s=1e9", "ads.show_time_s", std::nullopt,
                     "\"ads.show_time_s\" must be a number from 0 to 3600"},
        OverrideCase{"ads.show_time_s=0", "ads.show_time_s", 0.0},
        OverrideCase{"store.hots=x", "", std::nullopt, "unknown setting \"store.hots\""},
        OverrideCase{"store.host", "", std::nullopt, "KEY=VALUE"},
        OverrideCase{"=x", "", std::nullopt, "KEY=VALUE"}));

}  // namespace
}  // namespace dravoline::test

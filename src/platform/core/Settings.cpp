/*
 * Keeps a table of named values seeded with built-in defaults, then lets a JSON file, KEY=VALUE
 * text or a direct call replace them. The defaults fix the set of keys and the kind of each value,
 * since the later paths look a key up and never add one. A new value passes the kind check, or is
 * parsed as that kind, and then the range or host check before it is stored. Whichever path runs
 * last wins, so the order of calls decides precedence. Files and overrides also record their keys
 * in given_.
 */
#include "platform/core/Settings.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/JsonFile.h"

namespace dravoline {

namespace {

bool same_kind(const nlohmann::json& a, const nlohmann::json& b) {
  // JSON keeps integers and floating-point numbers as separate types, so a plain 5 must still
  // match a default of 5.0.
  if (a.is_number() && b.is_number()) return true;
  return a.type() == b.type();
}

// Callers pass the stored value, not the rejected one, so the text names what the key expects. The
// defaults are only booleans, numbers and strings, which leaves strings for the last line.
const char* kind_name(const nlohmann::json& v) {
  if (v.is_boolean()) return "true or false";
  if (v.is_number()) return "a number";
  return "a string";
}

// The numeric settings' ranges: seconds of the ad stand-in, never negative, at most an hour.
struct Range {
  const char* key;
  // Both ends are allowed.
  double lo, hi;
};
constexpr Range kRanges[] = {
    {"ads.load_delay_s", 0, 3600},  {"ads.show_time_s", 0, 3600},
    {"audio.music_volume", 0, 100}, {"audio.effects_volume", 0, 100},
    {"audio.siren_volume", 0, 100},
};

// Empty when `v` suits `key`, else what it must be.
std::string out_of_range(const std::string& key, double v) {
  // A key without a row passes unchecked. The test is written as a negation so that NaN, which
  // fails both comparisons, is refused.
  for (const Range& r : kRanges)
    if (key == r.key && !(v >= r.lo && v <= r.hi)) {
      std::ostringstream o;
      o << "setting \"" << key << "\" must be a number from " << r.lo << " to " << r.hi;
      return o.str();
    }
  return {};
}

// A host name as an address takes it: dot-separated labels of letters, digits and '-' (not at a
// label's ends), with an optional port. Anything else (a path, a query, a scheme, nothing at
// all) would be pasted into the addresses the game opens.
bool is_host_name(std::string_view host) {
  // Splits at the last colon: "a:1:2" leaves "a:1" as the host, and its colon then fails the
  // character test below.
  if (auto colon = host.rfind(':'); colon != std::string_view::npos) {
    const std::string_view port = host.substr(colon + 1);
    // Five digits at most keep n within 99999, so the sum cannot overflow.
    if (port.empty() || port.size() > 5) return false;
    long n = 0;
    for (char c : port) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 65535) return false;
    host = host.substr(0, colon);
  }
  if (host.empty() || host.size() > 253) return false;
  std::size_t label = 0;
  // Runs one step past the end and treats that as a dot, so the last label gets the same checks.
  // "a.b-" fails there on its hyphen, and "a." on its empty last label.
  for (std::size_t i = 0; i <= host.size(); ++i) {
    const char c = i < host.size() ? host[i] : '.';
    if (c == '.') {
      // The empty-label test comes first, so host[i - 1] is not read when i is 0.
      if (label == 0 || label > 63 || host[i - 1] == '-') return false;
      label = 0;
      continue;
    }
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    (c == '-' && label > 0);
    if (!ok) return false;
    ++label;
  }
  return true;
}

// Checks a value beyond its type, where the game builds something from it.
void check_value(const std::string& key, const nlohmann::json& value) {
  // Reading the value as a string relies on callers having matched its kind first.
  if (key == "store.host" && !is_host_name(value.get<std::string>()))
    throw SettingsError(
        "setting \"store.host\" must be a host name such as play.google.com, got \"" +
        value.get<std::string>() + "\"");
  if (value.is_number())
    if (auto why = out_of_range(key, value.get<double>()); !why.empty()) throw SettingsError(why);
}

}  // namespace

Settings::Settings() {
  // Defaults of a development build. Identifiers are placeholders of our own ad network stand-in.
  values_ = {
      {"store.host", "play.google.com"},
      {"promo.feed_url", "http://127.0.0.1:8631/ad/1.json"},
      {"promo.backscreen_feed_url", "http://127.0.0.1:8631/ad/1.json"},
      {"ads.app_id", "dravoline-app"},
      {"ads.banner_id", "dravoline-banner"},
      {"ads.interstitial_id", "dravoline-interstitial"},
      {"ads.rewarded_id", "dravoline-rewarded"},
      {"ads.test_ads", false},
      {"ads.test_app_id", "test-app"},
      {"ads.test_banner_id", "test-banner"},
      {"ads.test_interstitial_id", "test-interstitial"},
      {"ads.test_rewarded_id", "test-rewarded"},
      {"ads.load_delay_s", 1.0},
      {"ads.fail_loads", false},
      {"ads.show_time_s", 5.0},
      {"ads.test_panel", false},
      {"render.scale", 0.0},
      {"render.vsync", true},
      {"audio.music_volume", 100.0},
      {"audio.effects_volume", 100.0},
      {"audio.siren_volume", 100.0},
      {"audio.muted", false},
      {"promo.banner_feed", true},
  };
}

void Settings::load_file(const std::filesystem::path& file) {
  nlohmann::json doc;
  try {
    // A read failure is turned into SettingsError, so callers handle one type for both unreadable
    // files and bad settings.
    doc = read_json_file(file);
  } catch (const DataError& e) {
    throw SettingsError(e.what());
  }
  if (!doc.is_object()) throw SettingsError(file.string() + ": expected a JSON object of settings");
  for (auto& [key, value] : doc.items()) {
    auto it = values_.find(key);
    if (it == values_.end())
      throw SettingsError(file.string() + ": unknown setting \"" + key + "\"");
    if (!same_kind(it->second, value))
      throw SettingsError(file.string() + ": setting \"" + key + "\" must be " +
                          kind_name(it->second));
    // check_value knows only the key, so the file's name is added here.
    try {
      check_value(key, value);
    } catch (const SettingsError& e) {
      throw SettingsError(file.string() + ": " + e.what());
    }
    // Entries are stored one by one: those before a bad entry stay in effect when it throws.
    it->second = value;
    given_.insert(key);
  }
}

void Settings::apply_override(std::string_view assignment) {
  // Only the first '=' splits, so "ads.app_id=a=b" gives the value "a=b". An empty key is refused.
  auto eq = assignment.find('=');
  if (eq == std::string_view::npos || eq == 0)
    throw SettingsError("--set expects KEY=VALUE, got \"" + std::string(assignment) + "\"");
  std::string key(assignment.substr(0, eq));
  std::string text(assignment.substr(eq + 1));
  auto it = values_.find(key);
  if (it == values_.end()) throw SettingsError("unknown setting \"" + key + "\"");
  if (it->second.is_boolean()) {
    if (text == "true" || text == "1")
      it->second = true;
    else if (text == "false" || text == "0")
      it->second = false;
    else
      throw SettingsError("setting \"" + key + "\" must be true or false");
  } else if (it->second.is_number()) {
    // Decimal only: no hexadecimal, no spaces, no sign-less infinities.
    double v = 0;
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that doesn't fit, so "5s" leaves ptr short of end and
    // is refused; "inf" parses but fails isfinite.
    auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v))
      throw SettingsError("setting \"" + key + "\" must be a number");
    if (auto why = out_of_range(key, v); !why.empty()) throw SettingsError(why);
    it->second = v;
  } else {
    check_value(key, text);
    it->second = text;
  }
  // Reached only once the value is stored, so a rejected override does not mark its key.
  given_.insert(key);
}

const nlohmann::json& Settings::at(std::string_view key) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end()) throw SettingsError("unknown setting \"" + std::string(key) + "\"");
  return it->second;
}

std::string Settings::get_string(std::string_view key) const {
  return at(key).get<std::string>();
}
bool Settings::get_bool(std::string_view key) const {
  return at(key).get<bool>();
}
// A whole number from a file is stored as an integer and converted here.
double Settings::get_double(std::string_view key) const {
  return at(key).get<double>();
}

// Leaves given_ alone, so given() still reports only files and overrides.
void Settings::set(std::string_view key, nlohmann::json value) {
  auto it = values_.find(std::string(key));
  if (it == values_.end()) throw SettingsError("unknown setting \"" + std::string(key) + "\"");
  if (!same_kind(it->second, value))
    throw SettingsError("setting \"" + std::string(key) + "\" must be " + kind_name(it->second));
  // Runs before the move, so a refused value leaves the old one in place.
  check_value(it->first, value);
  it->second = std::move(value);
}

}  // namespace dravoline

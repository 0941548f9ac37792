#include "platform/core/Settings.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/JsonFile.h"

namespace dravoline {

namespace {

bool same_kind(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.is_number() && b.is_number()) return true;
  return a.type() == b.type();
}

const char* kind_name(const nlohmann::json& v) {
  if (v.is_boolean()) return "true or false";
  if (v.is_number()) return "a number";
  return "a string";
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
  };
}

void Settings::load_file(const std::filesystem::path& file) {
  nlohmann::json doc;
  try {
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
    it->second = value;
  }
}

void Settings::apply_override(std::string_view assignment) {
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
    try {
      std::size_t used = 0;
      double v = std::stod(text, &used);
      if (used != text.size() || !std::isfinite(v)) throw std::invalid_argument(text);
      it->second = v;
    } catch (const std::exception&) {
      throw SettingsError("setting \"" + key + "\" must be a number");
    }
  } else {
    it->second = text;
  }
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
double Settings::get_double(std::string_view key) const {
  return at(key).get<double>();
}

void Settings::set(std::string_view key, nlohmann::json value) {
  auto it = values_.find(std::string(key));
  if (it == values_.end()) throw SettingsError("unknown setting \"" + std::string(key) + "\"");
  if (!same_kind(it->second, value))
    throw SettingsError("setting \"" + std::string(key) + "\" must be " + kind_name(it->second));
  it->second = std::move(value);
}

}  // namespace dravoline

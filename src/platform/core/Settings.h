#pragma once
// Settings that a release sets (assets/settings.json), each overridable with --set KEY=VALUE.
// Every key has a built-in default and a type; a file or override with an unknown key or a value
// of the wrong type is rejected with an error naming the key.

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace dravoline {

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Settings {
 public:
  Settings();

  void load_file(const std::filesystem::path& file);
  // "KEY=VALUE"; VALUE is read as the key's type (true/false, a number, or text).
  void apply_override(std::string_view assignment);

  std::string get_string(std::string_view key) const;
  bool get_bool(std::string_view key) const;
  double get_double(std::string_view key) const;
  void set(std::string_view key, nlohmann::json value);
  bool has(std::string_view key) const { return values_.count(std::string(key)) > 0; }
  // True when a settings file or an override gave the key, rather than its built-in default:
  // such a setting wins over what the player stored in the options.
  bool given(std::string_view key) const { return given_.count(std::string(key)) > 0; }
  const std::map<std::string, nlohmann::json>& values() const { return values_; }

 private:
  const nlohmann::json& at(std::string_view key) const;
  std::map<std::string, nlohmann::json> values_;
  std::set<std::string> given_;
};

}  // namespace dravoline

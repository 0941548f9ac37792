#include "progress/Texts.h"

#include <map>

namespace dravoline::progress {

namespace {

// Keys are "place.what"; the options' first.
const std::vector<std::pair<std::string, std::string>> kTexts{
    {"options.title", "Options"},
    {"options.open", "Options"},
    {"options.music", "Music"},
    {"options.effects", "Effects"},
    {"options.siren", "Siren"},
    {"options.mute", "Mute all"},
    {"options.fullscreen", "Fullscreen"},
    {"options.vsync", "Vsync"},
    {"options.quality", "Quality"},
    {"options.render_scale", "Render scale"},
    {"options.banner_feed", "Banners"},
    {"options.on", "On"},
    {"options.off", "Off"},
    {"options.low", "Low"},
    {"options.high", "High"},
    {"options.auto", "Auto"},
    {"options.percent", "{}%"},
    {"options.down", "-"},
    {"options.up", "+"},
    {"options.keys", "Keys"},
    {"options.close", "Close"},
    {"options.keys_title", "Keys"},
    {"options.defaults", "Defaults"},
    {"options.back", "Back"},
    {"options.press_key", "Press a key for {}"},
    {"options.key_used", "{} is already used for {}"},
    {"options.key_refused", "{} cannot be bound"},
    {"options.keys_reset", "Every key is back on its default"},
    {"options.waiting", "..."},
};

const std::map<std::string, std::string, std::less<>>& by_key() {
  static const auto* table = [] {
    auto* m = new std::map<std::string, std::string, std::less<>>();
    for (const auto& [k, v] : kTexts) m->emplace(k, v);
    return m;
  }();
  return *table;
}

}  // namespace

const std::string& text(std::string_view key) {
  const auto& table = by_key();
  if (auto it = table.find(key); it != table.end()) return it->second;
  // Kept, so the reference stays valid; a missing key is a fault the tests catch.
  static std::map<std::string, std::string, std::less<>> missing;
  return missing.try_emplace(std::string(key), std::string(key)).first->second;
}

const std::vector<std::pair<std::string, std::string>>& texts() {
  return kTexts;
}

std::string text_with(std::string_view key, std::initializer_list<std::string_view> args) {
  std::string out = text(key);
  std::size_t from = 0;
  for (std::string_view a : args) {
    const std::size_t at = out.find("{}", from);
    if (at == std::string::npos) break;
    out.replace(at, 2, a);
    from = at + a.size();
  }
  return out;
}

}  // namespace dravoline::progress

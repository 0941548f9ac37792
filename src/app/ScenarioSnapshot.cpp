/*
 * Turns the state of the engine and the hooks' answers into single lines of JSON. A snapshot also
 * moves the marks for the log and the opened links, so the next one reports only what came after
 * it, and taking one changes what the following one shows. Every string passes through utf8_safe
 * before dumping, because the JSON library's dump throws on invalid UTF-8.
 */
#include "app/ScenarioSnapshot.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dravoline {

namespace {

// The same text with every byte that is not part of UTF-8 read as Latin-1 (0xE9 becomes "é"),
// so a snapshot of any data folder is valid JSON; valid UTF-8 is kept as it is.
std::string utf8_safe(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    // char may be signed; without the cast a byte above 0x7F would turn negative and the shifts
    // below would misread it.
    const auto c = static_cast<unsigned char>(in[i]);
    // The lead byte tells the length of the sequence; 0 means a byte that cannot start one.
    std::size_t len = c < 0x80         ? 1
                      : (c >> 5) == 6  ? 2
                      : (c >> 4) == 14 ? 3
                      : (c >> 3) == 30 ? 4
                                       : 0;
    bool ok = len > 0 && i + len <= in.size();
    // Each following byte must look like 10xxxxxx. A lone 0xE9 announces three bytes, but a plain
    // letter after it fails here.
    for (std::size_t k = 1; ok && k < len; ++k)
      ok = (static_cast<unsigned char>(in[i + k]) & 0xC0) == 0x80;
    if (ok && len > 1) {
      // No overlong forms, no surrogates, nothing above U+10FFFF.
      const auto c1 = static_cast<unsigned char>(in[i + 1]);
      ok = !(len == 2 && c < 0xC2) && !(len == 3 && c == 0xE0 && c1 < 0xA0) &&
           !(len == 3 && c == 0xED && c1 >= 0xA0) && !(len == 4 && c == 0xF0 && c1 < 0x90) &&
           !(len == 4 && (c > 0xF4 || (c == 0xF4 && c1 >= 0x90)));
    }
    if (ok) {
      out.append(in, i, len);
      i += len;
    } else {
      // Latin-1 values equal their code points, so two bytes are enough: 0xE9 gives 0xC0 | 3 =
      // 0xC3 and 0x80 | 0x29 = 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
      // Only the bad byte is used up; the next one is judged afresh and may start a valid
      // sequence.
      ++i;
    }
  }
  return out;
}

// Every string of a JSON value, keys too, made safe for dumping.
nlohmann::ordered_json utf8_safe(const nlohmann::ordered_json& v) {
  if (v.is_string()) return utf8_safe(v.get<std::string>());
  if (v.is_array()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& e : v) out.push_back(utf8_safe(e));
    return out;
  }
  if (v.is_object()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // If two keys become equal once repaired, the later value is kept.
    for (const auto& [k, e] : v.items()) out[utf8_safe(k)] = utf8_safe(e);
    return out;
  }
  return v;
}

// Halves go away from zero; 2.34567 to 3 digits is 2346 / 1000 = 2.346.
double round_to(double v, int digits) {
  const double f = std::pow(10.0, digits);
  return std::round(v * f) / f;
}

nlohmann::json vec_json(const Vec3& v) {
  return {round_to(v.x, 3), round_to(v.y, 3), round_to(v.z, 3)};
}

}  // namespace

std::string ScenarioSnapshot::take(const std::string& label) {
  nlohmann::ordered_json s;
  s["label"] = label;
  s["scene"] = e_.scene_name();
  s["frame"] = e_.time().frame_count();
  s["time"] = round_to(e_.time().time(), 4);
  s["unscaled_time"] = round_to(e_.time().unscaled_time(), 4);
  s["timescale"] = e_.time().time_scale();
  s["volume"] = e_.audio().listener_volume();
  // These are plain json, whose objects sort their keys, while the outer ordered_json keeps the
  // order of insertion.
  nlohmann::json active = nlohmann::json::array();
  nlohmann::json texts = nlohmann::json::object();
  nlohmann::json fills = nlohmann::json::object();
  for (GameObject* o : e_.all_objects()) {
    bool under_canvas = false;
    // The search starts at the parent, so a canvas is not listed on its own account, only when it
    // lies under another one.
    for (GameObject* p = o->parent(); p && !under_canvas; p = p->parent())
      under_canvas = p->get_component<Canvas>() != nullptr;
    if (!under_canvas) continue;
    const std::string path = o->path();
    if (o->active_in_hierarchy()) active.push_back(path);
    // Texts and fills are recorded for inactive objects too; only "active" tells which are
    // showing.
    if (auto* t = o->get_component<Text>()) texts[path] = t->text;
    if (auto* img = o->get_component<Image>()) fills[path] = round_to(img->fill_amount(), 4);
  }
  s["active"] = active;
  s["texts"] = texts;
  s["fills"] = fills;
  nlohmann::json prefs = nlohmann::json::object();
  for (auto& entry : e_.prefs().all()) {
    if (auto* i = std::get_if<int>(&entry.value))
      prefs[entry.key] = *i;
    else
      prefs[entry.key] = std::get<std::string>(entry.value);
  }
  s["prefs"] = prefs;
  if (auto car = hooks_.car(e_)) {
    s["car"] = {{"position", vec_json(car->position)},
                {"yaw", round_to(car->yaw, 2)},
                {"speed_kmh", round_to(car->speed_kmh, 2)},
                {"engine_running", car->engine_running},
                {"throttle", round_to(car->throttle, 3)}};
  } else {
    // The member is written even without a car, so readers can count on the key.
    s["car"] = nullptr;
  }
  // Goes through text, so the hook may use another JSON type; the key order of its dump is kept.
  s["mission"] = nlohmann::ordered_json::parse(hooks_.mission(e_).dump());
  s["handling_mode"] = hooks_.handling_mode(e_);
  nlohmann::json sounds = nlohmann::json::array();
  for (auto& rec : e_.audio().take_recent())
    sounds.push_back({{"clip", rec.clip}, {"source", rec.source}, {"volume", rec.volume}});
  s["sounds"] = sounds;
  std::uint64_t dropped = 0;
  std::vector<std::string> log = e_.log().since(log_mark_, &dropped);
  // Lines written since the mark that the log no longer holds are announced in front, so the gap
  // can be seen.
  if (dropped > 0)
    log.insert(log.begin(), "(" + std::to_string(dropped) + " earlier log lines not kept)");
  s["log"] = std::move(log);
  log_mark_ = e_.log().written();
  const auto& opened = e_.urls().opened();
  // With 5 links opened and a mark of 3, the entries at 3 and 4 are copied. This relies on the
  // list never getting shorter.
  s["opened"] = std::vector<std::string>(opened.begin() + static_cast<std::ptrdiff_t>(opened_mark_),
                                         opened.end());
  opened_mark_ = opened.size();
  return utf8_safe(s).dump();
}

std::string ScenarioSnapshot::locate(GameObject& o) {
  nlohmann::json j{{"path", o.path()},
                   {"position", vec_json(o.position())},
                   {"euler", vec_json(o.euler_angles())}};
  // Built from a plain json, so the keys come out sorted: euler, path, position.
  return utf8_safe(nlohmann::ordered_json(j)).dump();
}

}  // namespace dravoline

#include "app/ScenarioRunner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "app/Game.h"
#include "app/autodrive/AverageDriver.h"
#include "app/autodrive/GoodDriver.h"
#include "app/autodrive/RouteDriver.h"
#include "platform/audio/AudioSystem.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"

namespace dravoline {

namespace {

// A scenario line that cannot be run as written (exit 2).
struct BadInput : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// An expectation that did not hold, or a command the game cannot do now (exit 1).
struct Failed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool is_space(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The next word of a line from `i` on, or nothing at the end of the line. Words are separated by
// spaces, except inside double quotes, which let a name hold spaces ("M 2 Environment"); the
// quotes themselves are not part of the word.
std::optional<std::string> next_word(const std::string& line, std::size_t& i) {
  while (i < line.size() && is_space(line[i])) ++i;
  if (i == line.size()) return std::nullopt;
  std::string word;
  std::size_t open = std::string::npos;
  for (; i < line.size() && (open != std::string::npos || !is_space(line[i])); ++i) {
    if (line[i] == '"')
      open = open == std::string::npos ? i : std::string::npos;
    else
      word += line[i];
  }
  if (open != std::string::npos) throw BadInput("unclosed quote: " + line.substr(open));
  return word;
}

// The first `max` words of a line; what follows them is not looked at.
std::vector<std::string> split_words(const std::string& line, std::size_t max = std::string::npos) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (words.size() < max)
    if (auto w = next_word(line, i))
      words.push_back(std::move(*w));
    else
      break;
  return words;
}

double parse_number(const std::string& s) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v))
    throw BadInput("not a number: \"" + s + "\"");
  return v;
}

int parse_int(const std::string& s) {
  int v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size())
    throw BadInput("not a whole number: \"" + s + "\"");
  return v;
}

// Rest of the line after `n` words, with its spacing kept (for texts).
std::string rest_after_words(const std::string& line, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < n && next_word(line, i); ++k) {
  }
  while (i < line.size() && is_space(line[i])) ++i;
  return line.substr(i);
}

// Lines that end in free text (what expect text and expect pref compare, what expect log looks
// for, a pref's string value, a snapshot label, what say prints): how many words come before that
// text. The text is taken as written, quotes and " #" included, so what set-pref writes, expect
// pref can read back.
std::optional<std::size_t> words_before_free_text(const std::string& line) {
  // Only the words that tell the command apart are read, so the text is never split.
  auto w = split_words(line, 1);
  if (w.empty()) return std::nullopt;
  if (w[0] == "say" || w[0] == "snapshot") return 1;
  if (w[0] == "expect" && (w = split_words(line, 2)).size() == 2) {
    if (w[1] == "log") return 2;
    if (w[1] == "text" || w[1] == "pref") return 4;
  }
  if (w[0] == "set-pref" && (w = split_words(line, 3)).size() == 3 && w[2] == "string") return 3;
  return std::nullopt;
}

std::string trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  std::size_t b = 0;
  while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  return s.substr(b);
}

std::string format_number(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

// "#" at the start of a line, or after a space or tab outside quotes, starts a comment; lines
// that end in free text are taken whole.
std::string strip_comment(const std::string& raw) {
  std::string line = trim(raw);
  if (line.empty() || line[0] == '#') return {};
  try {
    if (words_before_free_text(line)) return line;
  } catch (const BadInput&) {
    // An open quote among the first words: the line is reported when it runs.
  }
  bool quoted = false;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && line[i] == '#' && is_space(line[i - 1])) return trim(line.substr(0, i));
  }
  return line;
}

TouchPhase parse_phase(const std::string& s) {
  if (s == "began") return TouchPhase::began;
  if (s == "moved") return TouchPhase::moved;
  if (s == "stationary") return TouchPhase::stationary;
  if (s == "ended") return TouchPhase::ended;
  if (s == "canceled") return TouchPhase::canceled;
  throw BadInput("unknown touch phase \"" + s + "\" (began, moved, stationary, ended)");
}

// A scenario runs at most one simulated day per command: a typo such as 1e308 is refused
// instead of running for ever.
constexpr double kMaxWaitSeconds = 86400;
constexpr int kMaxFrames = 86400 * 60;

// The same text with every byte that is not part of UTF-8 read as Latin-1 (0xE9 becomes "é"),
// so a snapshot of any data folder is valid JSON; valid UTF-8 is kept as it is.
std::string utf8_safe(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    const auto c = static_cast<unsigned char>(in[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool ok = len > 0 && i + len <= in.size();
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
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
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
    for (const auto& [k, e] : v.items()) out[utf8_safe(k)] = utf8_safe(e);
    return out;
  }
  return v;
}

double round_to(double v, int digits) {
  const double f = std::pow(10.0, digits);
  return std::round(v * f) / f;
}

nlohmann::json vec_json(const Vec3& v) {
  return {round_to(v.x, 3), round_to(v.y, 3), round_to(v.z, 3)};
}

}  // namespace

struct ScenarioRunner::Impl {
  ScenarioRunner& r;
  Engine& e;
  std::vector<std::string> pending_keys;
  std::vector<Touch> touches;
  // A scripted driver at the wheel of the player's car, asked once a frame.
  std::function<CarInput(const autodrive::CarView&)> driver;
  std::uint64_t log_mark = 0;
  std::size_t opened_mark = 0;

  explicit Impl(ScenarioRunner& runner) : r(runner), e(runner.game_.engine()) {}

  void run_frames(long n) {
    for (long i = 0; i < n && !e.quit_requested(); ++i) {
      for (auto& k : pending_keys) e.input().press_key(k);
      for (auto& k : pending_keys) e.input().release_key(k);
      pending_keys.clear();
      e.input().set_touches(touches);
      if (driver && r.hooks_.player)
        if (CarController* car = r.hooks_.player(e))
          car->set_external_input(driver(autodrive::CarView::of(*car, e.time().time())));
      e.frame(kFrameTime);
      // A finger stays as told: a moving one keeps moving DX pixels a frame (a drag), one that
      // has just touched down rests after its frame, and a lifted one is gone.
      std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::ended || t.phase == TouchPhase::canceled;
      });
      for (auto& t : touches)
        if (t.phase == TouchPhase::began) {
          t.phase = TouchPhase::stationary;
          t.delta = {0, 0};
        }
    }
  }

  // Every object whose path ends with `path`; active ones first.
  std::vector<GameObject*> matches(const std::string& path) {
    std::vector<GameObject*> active, inactive;
    for (GameObject* o : e.all_objects())
      if (o->path_ends_with(path)) (o->active_in_hierarchy() ? active : inactive).push_back(o);
    return active.empty() ? inactive : active;
  }

  GameObject& resolve(const std::string& path) {
    auto found = matches(path);
    if (found.empty()) throw Failed("no object at \"" + path + "\"");
    if (found.size() > 1) {
      std::string list;
      for (auto* o : found) list += "\n  " + o->path();
      throw Failed("\"" + path + "\" is ambiguous:" + list);
    }
    return *found.front();
  }

  nlohmann::json pref_value(const std::string& key) {
    for (auto& entry : e.prefs().all())
      if (entry.key == key) {
        if (auto* i = std::get_if<int>(&entry.value)) return *i;
        return std::get<std::string>(entry.value);
      }
    return nullptr;
  }

  nlohmann::ordered_json snapshot(const std::string& label) {
    nlohmann::ordered_json s;
    s["label"] = label;
    s["scene"] = e.scene_name();
    s["frame"] = e.time().frame_count();
    s["time"] = round_to(e.time().time(), 4);
    s["unscaled_time"] = round_to(e.time().unscaled_time(), 4);
    s["timescale"] = e.time().time_scale();
    s["volume"] = e.audio().listener_volume();
    nlohmann::json active = nlohmann::json::array();
    nlohmann::json texts = nlohmann::json::object();
    nlohmann::json fills = nlohmann::json::object();
    for (GameObject* o : e.all_objects()) {
      bool under_canvas = false;
      for (GameObject* p = o->parent(); p && !under_canvas; p = p->parent())
        under_canvas = p->get_component<Canvas>() != nullptr;
      if (!under_canvas) continue;
      const std::string path = o->path();
      if (o->active_in_hierarchy()) active.push_back(path);
      if (auto* t = o->get_component<Text>()) texts[path] = t->text;
      if (auto* img = o->get_component<Image>()) fills[path] = round_to(img->fill_amount(), 4);
    }
    s["active"] = active;
    s["texts"] = texts;
    s["fills"] = fills;
    nlohmann::json prefs = nlohmann::json::object();
    for (auto& entry : e.prefs().all()) {
      if (auto* i = std::get_if<int>(&entry.value))
        prefs[entry.key] = *i;
      else
        prefs[entry.key] = std::get<std::string>(entry.value);
    }
    s["prefs"] = prefs;
    if (auto car = r.hooks_.car(e)) {
      s["car"] = {{"position", vec_json(car->position)},
                  {"yaw", round_to(car->yaw, 2)},
                  {"speed_kmh", round_to(car->speed_kmh, 2)},
                  {"engine_running", car->engine_running},
                  {"throttle", round_to(car->throttle, 3)}};
    } else {
      s["car"] = nullptr;
    }
    s["mission"] = nlohmann::ordered_json::parse(r.hooks_.mission(e).dump());
    s["handling_mode"] = r.hooks_.handling_mode(e);
    nlohmann::json sounds = nlohmann::json::array();
    for (auto& rec : e.audio().take_recent())
      sounds.push_back({{"clip", rec.clip}, {"source", rec.source}, {"volume", rec.volume}});
    s["sounds"] = sounds;
    std::uint64_t dropped = 0;
    std::vector<std::string> log = e.log().since(log_mark, &dropped);
    if (dropped > 0)
      log.insert(log.begin(), "(" + std::to_string(dropped) + " earlier log lines not kept)");
    s["log"] = std::move(log);
    log_mark = e.log().written();
    const auto& opened = e.urls().opened();
    s["opened"] = std::vector<std::string>(
        opened.begin() + static_cast<std::ptrdiff_t>(opened_mark), opened.end());
    opened_mark = opened.size();
    return s;
  }

  // The text of a `say` line with its {pref KEY}, {text PATH}, {speed} and {scene} filled in.
  std::string fill_in(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
      const auto open = text.find('{', i);
      auto close = open;  // the first '}' outside quotes, so a quoted PATH may hold one
      for (bool quoted = false; close != std::string::npos;) {
        close = text.find_first_of("\"}", close + 1);
        if (close == std::string::npos || (text[close] == '}' && !quoted)) break;
        if (text[close] == '"') quoted = !quoted;
      }
      if (close == std::string::npos) {
        out += text.substr(i);
        break;
      }
      out += text.substr(i, open - i);
      const auto w = split_words(text.substr(open + 1, close - open - 1));
      if (w.size() == 2 && w[0] == "pref") {
        const nlohmann::json v = pref_value(w[1]);
        out += v.is_null() ? "absent" : v.is_string() ? v.get<std::string>() : v.dump();
      } else if (w.size() == 2 && w[0] == "text") {
        auto* t = resolve(w[1]).get_component<Text>();
        if (!t) throw Failed(w[1] + " has no text");
        out += t->text;
      } else if (w.size() == 1 && w[0] == "speed") {
        auto car = r.hooks_.car(e);
        out += car ? std::to_string(std::lround(car->speed_kmh)) : "-";
      } else if (w.size() == 1 && w[0] == "scene") {
        out += e.scene_name();
      } else {
        throw BadInput("say knows {pref KEY}, {text PATH}, {speed} and {scene}");
      }
      i = close + 1;
    }
    return out;
  }

  void expect(const std::vector<std::string>& w, const std::string& line) {
    if (w.size() < 2) throw BadInput("expect needs what to check");
    const std::string& what = w[1];
    if (what == "active" || what == "inactive") {
      if (w.size() != 3) throw BadInput("usage: expect " + what + " PATH");
      auto found = matches(w[2]);
      if (found.empty()) throw Failed("no object at \"" + w[2] + "\"");
      const bool is_active = found.front()->active_in_hierarchy();
      if (is_active != (what == "active"))
        throw Failed("expected " + found.front()->path() + " to be " + what + ", found " +
                     (is_active ? "active" : "inactive"));
    } else if (what == "text") {
      if (w.size() < 4 || w[3] != "=") throw BadInput("usage: expect text PATH = TEXT");
      const std::string want = trim(rest_after_words(line, 4));
      GameObject& o = resolve(w[2]);
      auto* t = o.get_component<Text>();
      if (!t) throw Failed(o.path() + " has no text");
      if (t->text != want)
        throw Failed("expected text of " + o.path() + " = \"" + want + "\", found \"" + t->text +
                     "\"");
    } else if (what == "pref") {
      const std::string want = trim(rest_after_words(line, 4));
      if (w.size() < 4 || w[3] != "=" || want.empty())
        throw BadInput("usage: expect pref KEY = VALUE");
      nlohmann::json v = pref_value(w[2]);
      std::string found = v.is_null() ? "absent" : v.is_string() ? v.get<std::string>() : v.dump();
      if (found != want) throw Failed("expected pref " + w[2] + " = " + want + ", found " + found);
    } else if (what == "scene" || what == "timescale" || what == "volume") {
      if (w.size() != 4 || w[2] != "=") throw BadInput("usage: expect " + what + " = VALUE");
      if (what == "scene") {
        if (e.scene_name() != w[3])
          throw Failed("expected scene = " + w[3] + ", found " + e.scene_name());
      } else {
        const double want = parse_number(w[3]);
        const double found =
            what == "timescale" ? e.time().time_scale() : e.audio().listener_volume();
        if (std::abs(found - want) > 1e-6)
          throw Failed("expected " + what + " = " + w[3] + ", found " + format_number(found));
      }
    } else if (what == "log") {
      const std::string want = trim(rest_after_words(line, 2));
      if (want.empty()) throw BadInput("usage: expect log TEXT");
      for (auto& l : e.log().lines())
        if (l.find(want) != std::string::npos) return;
      throw Failed("expected a log line containing \"" + want + "\", found none");
    } else {
      throw BadInput("unknown expectation \"" + what + "\"");
    }
  }

  // autodrive good X Z RADIUS | autodrive average X Z X Z ... | autodrive route X Z X Z ... |
  // autodrive off
  void autodrive_command(const std::vector<std::string>& w) {
    static constexpr const char* usage =
        "usage: autodrive good X Z RADIUS | autodrive average X Z X Z ... | autodrive route "
        "[kmh=N] X Z X Z ... | autodrive off";
    if (w.size() < 2) throw BadInput(usage);
    auto points = [&](std::size_t from, std::size_t min_points) {
      if ((w.size() - from) % 2 != 0 || (w.size() - from) / 2 < min_points) throw BadInput(usage);
      std::vector<Vec2> out;
      for (std::size_t i = from; i < w.size(); i += 2)
        out.push_back(
            {static_cast<float>(parse_number(w[i])), static_cast<float>(parse_number(w[i + 1]))});
      return out;
    };
    std::function<CarInput(const autodrive::CarView&)> next;
    if (w[1] == "off") {
      if (w.size() != 2) throw BadInput(usage);
    } else if (w[1] == "good") {
      if (w.size() != 5) throw BadInput(usage);
      const Vec2 centre{static_cast<float>(parse_number(w[2])),
                        static_cast<float>(parse_number(w[3]))};
      const float radius = static_cast<float>(parse_number(w[4]));
      if (radius <= 0) throw BadInput("autodrive good needs a radius greater than 0");
      next = [d = autodrive::GoodDriver(centre, radius)](const autodrive::CarView& v) mutable {
        return d.next(v);
      };
    } else if (w[1] == "average") {
      next = [d = autodrive::AverageDriver(points(2, 3))](const autodrive::CarView& v) mutable {
        return d.next(v);
      };
    } else if (w[1] == "route") {
      // An optional cruising speed first: "autodrive route kmh=40 X Z X Z …".
      autodrive::LapPace pace;
      std::size_t from = 2;
      if (w.size() > 2 && w[2].rfind("kmh=", 0) == 0) {
        pace.cruise_kmh = static_cast<float>(parse_number(w[2].substr(4)));
        if (pace.cruise_kmh <= 0) throw BadInput("autodrive route needs a speed above 0");
        pace.corner_kmh = std::min(pace.corner_kmh, pace.cruise_kmh);
        from = 3;
      }
      next = [d = autodrive::RouteDriver(points(from, 2), pace)](
                 const autodrive::CarView& v) mutable { return d.next(v); };
    } else {
      throw BadInput(usage);
    }
    CarController* car = r.hooks_.player ? r.hooks_.player(e) : nullptr;
    if (!car) throw Failed("autodrive: there is no player's car in this scene");
    driver = std::move(next);
    if (!driver) car->set_external_input({});
  }

  void command(const std::string& line) {
    const auto w = split_words(line, words_before_free_text(line).value_or(std::string::npos));
    const std::string& cmd = w[0];
    auto need = [&](std::size_t lo, std::size_t hi, const char* usage) {
      if (w.size() < lo || w.size() > hi) throw BadInput(std::string("usage: ") + usage);
    };
    if (cmd == "frames") {
      need(2, 2, "frames N");
      const int n = parse_int(w[1]);
      if (n < 0 || n > kMaxFrames)
        throw BadInput("frames needs a count from 0 to " + std::to_string(kMaxFrames) +
                       " (one simulated day)");
      run_frames(n);
    } else if (cmd == "wait") {
      need(2, 2, "wait SECONDS");
      const double s = parse_number(w[1]);
      if (s < 0 || s > kMaxWaitSeconds)
        throw BadInput("wait needs seconds from 0 to 86400 (one simulated day)");
      const double until = e.time().unscaled_time() + s - 1e-9;
      while (e.time().unscaled_time() < until && !e.quit_requested()) run_frames(1);
    } else if (cmd == "wait-near") {
      need(5, 5, "wait-near X Z RADIUS SECONDS");
      const Vec2 at{static_cast<float>(parse_number(w[1])), static_cast<float>(parse_number(w[2]))};
      const double radius = parse_number(w[3]), s = parse_number(w[4]);
      if (radius <= 0 || s < 0 || s > kMaxWaitSeconds)
        throw BadInput("wait-near needs a radius above 0 and seconds from 0 to 86400");
      auto near = [&] {
        auto car = r.hooks_.car(e);
        if (!car) throw Failed("wait-near: there is no player's car in this scene");
        return glm::length(Vec2{car->position.x, car->position.z} - at) <= radius;
      };
      const double until = e.time().unscaled_time() + s - 1e-9;
      while (!near()) {
        if (e.time().unscaled_time() >= until || e.quit_requested())
          throw Failed("the car did not come within " + w[3] + " of (" + w[1] + ", " + w[2] +
                       ") in " + w[4] + " s");
        run_frames(1);
      }
    } else if (cmd == "press") {
      need(2, 2, "press PATH");
      GameObject& o = resolve(w[1]);
      auto* b = o.get_component<Button>();
      if (!b) throw Failed(o.path() + " has no button");
      if (!o.active_in_hierarchy()) throw Failed(o.path() + " is not active");
      if (!b->click()) throw Failed(o.path() + " cannot be clicked now");
    } else if (cmd == "key") {
      need(2, 2, "key NAME");
      pending_keys.push_back(w[1]);
    } else if (cmd == "touch") {
      need(2, 3, "touch PHASE DX | touch none | touch two");
      if (w[1] == "none") {
        touches.clear();
      } else if (w[1] == "two") {
        touches = {Touch{0, TouchPhase::stationary, {500, 300}, {0, 0}},
                   Touch{1, TouchPhase::stationary, {700, 300}, {0, 0}}};
      } else {
        if (w.size() != 3) throw BadInput("usage: touch PHASE DX");
        Touch t{0, parse_phase(w[1]), {640, 360}, {static_cast<float>(parse_number(w[2])), 0}};
        touches = {t};
      }
    } else if (cmd == "drive") {
      need(3, 5, "drive THROTTLE STEER [BRAKE [HANDBRAKE]]");
      DriveInput in{static_cast<float>(parse_number(w[1])), static_cast<float>(parse_number(w[2])),
                    w.size() > 3 ? static_cast<float>(parse_number(w[3])) : 0.0f,
                    w.size() > 4 ? static_cast<float>(parse_number(w[4])) : 0.0f};
      if (!r.hooks_.drive(e, in)) throw Failed("drive: there is no player's car in this scene");
      driver = nullptr;  // the scenario takes the wheel back
    } else if (cmd == "autodrive") {
      autodrive_command(w);
    } else if (cmd == "teleport") {
      if (w.size() == 2) {
        GameObject& o = resolve(w[1]);
        const Vec3 eul = o.euler_angles();
        if (!r.hooks_.teleport(e, o.position(), eul.y))
          throw Failed("teleport: there is no player's car in this scene");
      } else {
        need(4, 5, "teleport PATH | teleport X Y Z [YAW]");
        Vec3 p{parse_number(w[1]), parse_number(w[2]), parse_number(w[3])};
        const float yaw = w.size() > 4 ? static_cast<float>(parse_number(w[4])) : 0.0f;
        if (!r.hooks_.teleport(e, p, yaw))
          throw Failed("teleport: there is no player's car in this scene");
      }
    } else if (cmd == "call") {
      need(3, 3, "call PATH OPERATION");
      GameObject& o = resolve(w[1]);
      if (!o.call(w[2])) throw Failed(o.path() + " has no operation " + w[2]);
    } else if (cmd == "locate") {
      need(2, 2, "locate PATH");
      GameObject& o = resolve(w[1]);
      nlohmann::json j{{"path", o.path()},
                       {"position", vec_json(o.position())},
                       {"euler", vec_json(o.euler_angles())}};
      r.out_ << utf8_safe(nlohmann::ordered_json(j)).dump() << '\n';
    } else if (cmd == "set-pref") {
      const std::string value = rest_after_words(line, 3);
      if (w.size() < 3 || value.empty()) throw BadInput("usage: set-pref KEY int|string VALUE");
      if (w[2] == "int") {
        if (w.size() != 4) throw BadInput("usage: set-pref KEY int VALUE");
        e.prefs().set_int(w[1], parse_int(w[3]));
      } else if (w[2] == "string") {
        e.prefs().set_string(w[1], value);
      } else {
        throw BadInput("set-pref type must be int or string, got \"" + w[2] + "\"");
      }
    } else if (cmd == "say") {
      r.out_ << fill_in(rest_after_words(line, 1)) << '\n';
    } else if (cmd == "snapshot") {
      r.out_ << utf8_safe(snapshot(trim(rest_after_words(line, 1)))).dump() << '\n';
    } else if (cmd == "expect") {
      expect(w, line);
    } else {
      throw BadInput("unknown command \"" + cmd + "\"");
    }
  }
};

ScenarioRunner::ScenarioRunner(Game& game, ScenarioHooks hooks, std::ostream& out,
                               std::ostream& err)
    : game_(game), hooks_(std::move(hooks)), out_(out), err_(err) {}

ScenarioRunner::Status ScenarioRunner::run_file(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    err_ << file.string() << ": is a folder, not a scenario file\n";
    return kBadInput;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err_ << file.string() << ": cannot read the scenario file\n";
    return kBadInput;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  return run_text(buf.str(), file.string());
}

ScenarioRunner::Status ScenarioRunner::run_text(const std::string& text, const std::string& name) {
  Impl impl(*this);
  std::vector<std::pair<int, std::string>> lines;
  {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      ++n;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      line = strip_comment(line);
      if (!line.empty()) lines.emplace_back(n, line);
    }
  }
  // Preferences written by the leading lines are in the store before the first scene is created,
  // so creation-time readers see them as well as the components' starts.
  std::size_t first = 0;
  auto run_line = [&](int n, const std::string& line) -> std::optional<Status> {
    try {
      impl.command(line);
      out_.flush();  // a watcher (a soak, a kill test) sees each line as it is carried out
    } catch (const BadInput& ex) {
      err_ << name << ":" << n << ": " << ex.what() << '\n';
      return kBadInput;
    } catch (const Failed& ex) {
      err_ << name << ":" << n << ": " << line << "\n  " << ex.what() << '\n';
      return kFailed;
    }
    return std::nullopt;
  };
  for (; first < lines.size() && lines[first].second.rfind("set-pref ", 0) == 0; ++first)
    if (auto status = run_line(lines[first].first, lines[first].second)) return *status;
  game_.start();
  for (std::size_t i = first; i < lines.size(); ++i) {
    auto& [n, line] = lines[i];
    if (auto status = run_line(n, line)) return *status;
    if (game_.engine().quit_requested()) break;
  }
  return kPassed;
}

}  // namespace dravoline

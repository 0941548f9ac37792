/*
 * Carries out a scenario, a text with one command per line, against the game. run_text drops
 * comments, runs the leading set-pref lines, starts the game and then takes the other lines in
 * order. A line is looked up in a command table, its word count is checked and its handler runs.
 * Handlers for keys, touches and scripted drivers store what they are told, and run_frames passes
 * it on, so those lines need a later one that steps frames. A BadInput or Failed thrown by a
 * handler ends the run with its own status.
 */
#include "app/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/Game.h"
#include "app/ScenarioLexer.h"
#include "app/ScenarioSnapshot.h"
#include "app/autodrive/AverageDriver.h"
#include "app/autodrive/GoodDriver.h"
#include "app/autodrive/RouteDriver.h"
#include "platform/audio/AudioSystem.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFocus.h"
#include "platform/vehicle/CarController.h"

namespace dravoline {

using namespace scenario;

namespace {

// An expectation that did not hold, or a command the game cannot do now (exit 1).
struct Failed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The stream's default of six significant digits prints 0.5 as "0.5", where std::to_string would
// give "0.500000".
std::string format_number(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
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
// Sixty frames for each of 86400 seconds make 5,184,000, well inside an int.
constexpr int kMaxFrames = 86400 * 60;

// No bound on the words after a command.
constexpr std::size_t kAnyCount = std::string::npos;

// Shared by the command table and the handler, so a wrong word count and a wrong form give the
// same usage text.
constexpr std::string_view kAutodriveUsage =
    "autodrive good X Z RADIUS | autodrive average X Z X Z ... | autodrive route [kmh=N] X Z X Z "
    "... | autodrive off";

}  // namespace

// The state of one run. run_text makes a new one, so keys, touches and a driver left over from one
// text do not reach the next.
struct ScenarioRunner::Impl {
  using Words = std::vector<std::string>;

  // One command of the language: the words it takes after its name (checked before it runs, with
  // "usage: " and its usage as the message) and what it does with the line's words and the line.
  struct Command {
    std::string_view name;
    // Both bounds are inclusive and leave out the command's name. Free text is not counted either,
    // since the split stops before it.
    std::size_t min_args, max_args;
    std::string_view usage;
    // In `w` the name is w[0], so the first argument is w[1]. Handlers that end in free text take
    // it from `line`, where its spacing is kept.
    void (Impl::*run)(const Words& w, const std::string& line);
  };
  static std::span<const Command> commands();

  ScenarioRunner& r;
  Engine& e;
  // Keys named since the last frame. They go into one frame and are then dropped, unlike touches,
  // which stay.
  std::vector<std::string> pending_keys;
  std::vector<Touch> touches;
  // A scripted driver at the wheel of the player's car, asked once a frame.
  std::function<CarInput(const autodrive::CarView&)> driver;
  // Must stay below `e`: members are initialised in the order of declaration, and this one is
  // built from `e`.
  ScenarioSnapshot snapshots;

  explicit Impl(ScenarioRunner& runner)
      : r(runner), e(runner.game_.engine()), snapshots(e, runner.hooks_) {}

  // Steps the game up to `n` frames and stops early once quitting is requested. Input is set
  // before the frame, so the frame that follows a command already sees it.
  void run_frames(long n) {
    for (long i = 0; i < n && !e.quit_requested(); ++i) {
      // Two passes, so keys named on successive lines are all down before the first comes up. Both
      // passes precede the frame, which therefore gets a press and a release together.
      for (auto& k : pending_keys) e.input().press_key(k);
      for (auto& k : pending_keys) e.input().release_key(k);
      pending_keys.clear();
      e.input().set_touches(touches);
      // The car is looked up again for each frame because a scene change can remove or replace it.
      // While there is none the driver is kept but not asked, and it carries on when a car is
      // back.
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
          // After `touch began 12` the first frame gets a delta of 12 and later ones 0. Without
          // the reset the resting finger would go on reporting 12.
          t.delta = {0, 0};
        }
    }
  }

  // Every object whose path ends with `path`; active ones first.
  std::vector<GameObject*> matches(const std::string& path) {
    std::vector<GameObject*> active, inactive;
    for (GameObject* o : e.all_objects())
      if (o->path_ends_with(path)) (o->active_in_hierarchy() ? active : inactive).push_back(o);
    // Inactive objects are returned only when no active one matches, so one active and two hidden
    // objects with the same path ending still give a single match.
    return active.empty() ? inactive : active;
  }

  // Turns a path into exactly one object or throws Failed. The message for several matches lists
  // their full paths, from which a longer, unique ending can be chosen.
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

  // Gives the stored value as JSON, or null for a key that is not there. Callers print null as
  // "absent". An entry that is not an int must hold a string, since std::get throws on any other
  // type.
  nlohmann::json pref_value(const std::string& key) {
    for (auto& entry : e.prefs().all())
      if (entry.key == key) {
        if (auto* i = std::get_if<int>(&entry.value)) return *i;
        return std::get<std::string>(entry.value);
      }
    return nullptr;
  }

  // The text of a `say` line with its {pref KEY}, {text PATH}, {speed} and {scene} filled in.
  std::string fill_in(const std::string& text) {
    // Each pass copies the text before the next brace and then the value for what stands inside.
    // For "at {speed} km/h", open is 3 and close is 9, so "at " and the speed are added and the
    // scan goes on from 10.
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
      const auto open = text.find('{', i);
      auto close = open;  // the first '}' outside quotes, so a quoted PATH may hold one
      for (bool quoted = false; close != std::string::npos;) {
        // The search stops at quotes as well as braces. A '}' met while `quoted` is true is passed
        // over, and the next quote turns the flag off again.
        close = text.find_first_of("\"}", close + 1);
        if (close == std::string::npos || (text[close] == '}' && !quoted)) break;
        if (text[close] == '"') quoted = !quoted;
      }
      // Reached when no '{' is left, or when one is never closed; the remaining text is then
      // copied as written.
      if (close == std::string::npos) {
        out += text.substr(i);
        break;
      }
      out += text.substr(i, open - i);
      const auto w = split_words(text.substr(open + 1, close - open - 1));
      if (w.size() == 2 && w[0] == "pref") {
        const nlohmann::json v = pref_value(w[1]);
        // dump() would put quotes round a string, so strings are taken out directly; an int 7
        // prints as 7.
        out += v.is_null() ? "absent" : v.is_string() ? v.get<std::string>() : v.dump();
      } else if (w.size() == 2 && w[0] == "text") {
        auto* t = resolve(w[1]).get_component<Text>();
        if (!t) throw Failed(w[1] + " has no text");
        out += t->text;
      } else if (w.size() == 1 && w[0] == "speed") {
        auto car = r.hooks_.car(e);
        // Rounded to a whole number, so 47.6 prints as 48, and a dash stands for a missing car.
        out += car ? std::to_string(std::lround(car->speed_kmh)) : "-";
      } else if (w.size() == 1 && w[0] == "scene") {
        out += e.scene_name();
      } else {
        throw BadInput("say knows {pref KEY}, {text PATH}, {speed} and {scene}");
      }
      // The scan continues in the source text, so braces inside a label that was filled in are
      // printed, not expanded.
      i = close + 1;
    }
    return out;
  }

  // A count of 0 is accepted and steps nothing, so queued keys keep waiting for a later frame.
  void frames(const Words& w, const std::string&) {
    const int n = parse_int(w[1]);
    if (n < 0 || n > kMaxFrames)
      throw BadInput("frames needs a count from 0 to " + std::to_string(kMaxFrames) +
                     " (one simulated day)");
    run_frames(n);
  }

  // Measured in unscaled time, so a wait still ends while the game is paused with a time scale of
  // 0.
  void wait(const Words& w, const std::string&) {
    const double s = parse_number(w[1]);
    if (s < 0 || s > kMaxWaitSeconds)
      throw BadInput("wait needs seconds from 0 to 86400 (one simulated day)");
    // The end is set a billionth of a second early to absorb rounding in the summed frame times.
    // If the steps of `wait 1` added up to 0.9999999999999, the loop would otherwise run one frame
    // too many.
    const double until = e.time().unscaled_time() + s - 1e-9;
    while (e.time().unscaled_time() < until && !e.quit_requested()) run_frames(1);
  }

  // Steps frames until the car is inside the circle. The test comes before the first step, so a
  // car already there passes at once, and 0 seconds asks just where it is now. Losing the car on
  // the way is a failure too.
  void wait_near(const Words& w, const std::string&) {
    const Vec2 at{static_cast<float>(parse_number(w[1])), static_cast<float>(parse_number(w[2]))};
    const double radius = parse_number(w[3]), s = parse_number(w[4]);
    if (radius <= 0 || s < 0 || s > kMaxWaitSeconds)
      throw BadInput("wait-near needs a radius above 0 and seconds from 0 to 86400");
    auto near = [&] {
      auto car = r.hooks_.car(e);
      if (!car) throw Failed("wait-near: there is no player's car in this scene");
      // Distance on the ground, with world z in the second component and height left out: a car at
      // (3, 9, 4) is 5 from the point (0, 0).
      return glm::length(Vec2{car->position.x, car->position.z} - at) <= radius;
    };
    const double until = e.time().unscaled_time() + s - 1e-9;
    while (!near()) {
      // Checked after near(), so arriving on the last frame still counts. A quit before arrival
      // fails here, whereas `wait` simply stops.
      if (e.time().unscaled_time() >= until || e.quit_requested())
        throw Failed("the car did not come within " + w[3] + " of (" + w[1] + ", " + w[2] +
                     ") in " + w[4] + " s");
      run_frames(1);
    }
  }

  // Clicks the button component directly, without a touch or a frame. resolve prefers active
  // objects, so the "not active" message means that no active object matches the path.
  void press(const Words& w, const std::string&) {
    GameObject& o = resolve(w[1]);
    auto* b = o.get_component<Button>();
    if (!b) throw Failed(o.path() + " has no button");
    if (!o.active_in_hierarchy()) throw Failed(o.path() + " is not active");
    if (!b->click()) throw Failed(o.path() + " cannot be clicked now");
  }

  void key(const Words& w, const std::string&) { pending_keys.push_back(w[1]); }

  // Replaces the current fingers instead of adding to them. `touch none` drops them without an
  // ended phase; `touch ended 0` lets the game see the finger lift for one frame.
  void touch(const Words& w, const std::string&) {
    if (w[1] == "none") {
      touches.clear();
    } else if (w[1] == "two") {
      touches = {Touch{0, TouchPhase::stationary, {500, 300}, {0, 0}},
                 Touch{1, TouchPhase::stationary, {700, 300}, {0, 0}}};
    } else {
      // The table allows one word for the sake of `none` and `two`, so a phase without its DX has
      // to be caught here.
      if (w.size() != 3) throw BadInput("usage: touch PHASE DX");
      // The position stays at (640, 360) during a drag; movement is told by the delta alone.
      Touch t{0, parse_phase(w[1]), {640, 360}, {static_cast<float>(parse_number(w[2])), 0}};
      touches = {t};
    }
  }

  void drive(const Words& w, const std::string&) {
    // BRAKE and HANDBRAKE may be left out and are then 0: `drive 1 0` is full words for throttle
    // and steer, with both brakes at 0.
    DriveInput in{static_cast<float>(parse_number(w[1])), static_cast<float>(parse_number(w[2])),
                  w.size() > 3 ? static_cast<float>(parse_number(w[3])) : 0.0f,
                  w.size() > 4 ? static_cast<float>(parse_number(w[4])) : 0.0f};
    // The driver is dropped after this succeeds. If it stayed, run_frames would set the driver's
    // own input at the next frame.
    if (!r.hooks_.drive(e, in)) throw Failed("drive: there is no player's car in this scene");
    driver = nullptr;  // the scenario takes the wheel back
  }

  // autodrive good X Z RADIUS | autodrive average X Z X Z ... | autodrive route X Z X Z ... |
  // autodrive off
  void autodrive_command(const Words& w, const std::string&) {
    const std::string usage = "usage: " + std::string(kAutodriveUsage);
    // Reads X Z pairs from word `from` to the end. An odd count or too few pairs is a usage error,
    // so five numbers after `average` are refused. `from` must not exceed the number of words,
    // because the subtraction is unsigned and would wrap.
    auto points = [&](std::size_t from, std::size_t min_points) {
      if ((w.size() - from) % 2 != 0 || (w.size() - from) / 2 < min_points) throw BadInput(usage);
      std::vector<Vec2> out;
      for (std::size_t i = from; i < w.size(); i += 2)
        out.push_back(
            {static_cast<float>(parse_number(w[i])), static_cast<float>(parse_number(w[i + 1]))});
      return out;
    };
    // Stays empty for `off`, which is how the end of this method tells that form from the others.
    std::function<CarInput(const autodrive::CarView&)> next;
    if (w[1] == "off") {
      if (w.size() != 2) throw BadInput(usage);
    } else if (w[1] == "good") {
      if (w.size() != 5) throw BadInput(usage);
      const Vec2 centre{static_cast<float>(parse_number(w[2])),
                        static_cast<float>(parse_number(w[3]))};
      const float radius = static_cast<float>(parse_number(w[4]));
      if (radius <= 0) throw BadInput("autodrive good needs a radius greater than 0");
      // The lambda owns the driver, and run_frames calls that same stored object each time, so
      // what it remembers carries over from frame to frame. `mutable` lets next() change it.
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
        // Skips the four characters of "kmh=", so "kmh=40" gives 40, and a bare "kmh=" leaves an
        // empty string that parse_number refuses.
        pace.cruise_kmh = static_cast<float>(parse_number(w[2].substr(4)));
        if (pace.cruise_kmh <= 0) throw BadInput("autodrive route needs a speed above 0");
        // Keeps corners from being taken faster than the straights: with a corner speed of 30,
        // kmh=20 lowers it to 20 and kmh=40 leaves it alone.
        pace.corner_kmh = std::min(pace.corner_kmh, pace.cruise_kmh);
        from = 3;
      }
      next = [d = autodrive::RouteDriver(points(from, 2), pace)](
                 const autodrive::CarView& v) mutable { return d.next(v); };
    } else {
      throw BadInput(usage);
    }
    // Looked up for `off` as well, which therefore also fails in a scene without a car.
    CarController* car = r.hooks_.player ? r.hooks_.player(e) : nullptr;
    if (!car) throw Failed("autodrive: there is no player's car in this scene");
    driver = std::move(next);
    // Clearing `driver` just stops new input from being set, so the last one it gave has to be
    // replaced here.
    if (!driver) car->set_external_input({});
  }

  // One word is the path of an object whose position and y angle the car takes; otherwise the
  // words are coordinates. Two numbers fit neither form and give the usage message, and a missing
  // YAW is 0.
  void teleport(const Words& w, const std::string&) {
    if (w.size() == 2) {
      GameObject& o = resolve(w[1]);
      const Vec3 eul = o.euler_angles();
      if (!r.hooks_.teleport(e, o.position(), eul.y))
        throw Failed("teleport: there is no player's car in this scene");
    } else {
      if (w.size() < 4) throw BadInput("usage: teleport PATH | teleport X Y Z [YAW]");
      Vec3 p{parse_number(w[1]), parse_number(w[2]), parse_number(w[3])};
      const float yaw = w.size() > 4 ? static_cast<float>(parse_number(w[4])) : 0.0f;
      if (!r.hooks_.teleport(e, p, yaw))
        throw Failed("teleport: there is no player's car in this scene");
    }
  }

  // Runs an operation by its published name. Unlike `press`, it does not ask whether the object is
  // active, so it can also reach one that is hidden.
  void call(const Words& w, const std::string&) {
    GameObject& o = resolve(w[1]);
    if (!o.call(w[2])) throw Failed(o.path() + " has no operation " + w[2]);
  }

  void locate(const Words& w, const std::string&) {
    r.out_ << ScenarioSnapshot::locate(resolve(w[1])) << '\n';
  }

  // A string value comes from the line itself, so `set-pref k string A  B` keeps both spaces and
  // any quotes. An int value is an ordinary word, and a further word after it is refused.
  void set_pref(const Words& w, const std::string& line) {
    const std::string value = rest_after_words(line, 3);
    if (value.empty()) throw BadInput("usage: set-pref KEY int|string VALUE");
    if (w[2] == "int") {
      if (w.size() != 4) throw BadInput("usage: set-pref KEY int VALUE");
      e.prefs().set_int(w[1], parse_int(w[3]));
    } else if (w[2] == "string") {
      e.prefs().set_string(w[1], value);
    } else {
      throw BadInput("set-pref type must be int or string, got \"" + w[2] + "\"");
    }
  }

  // A line with nothing after the name prints an empty line.
  void say(const Words&, const std::string& line) {
    r.out_ << fill_in(rest_after_words(line, 1)) << '\n';
  }

  void snapshot(const Words&, const std::string& line) {
    r.out_ << snapshots.take(trim(rest_after_words(line, 1))) << '\n';
  }

  // Checks the game as it stands, without stepping a frame, so effects that need time must be
  // waited for first. Returning means the expectation holds; one that does not throws Failed, and
  // a malformed one throws BadInput.
  void expect(const Words& w, const std::string& line) {
    if (w.size() < 2) throw BadInput("expect needs what to check");
    const std::string& what = w[1];
    if (what == "active" || what == "inactive") {
      if (w.size() != 3) throw BadInput("usage: expect " + what + " PATH");
      auto found = matches(w[2]);
      if (found.empty()) throw Failed("no object at \"" + w[2] + "\"");
      // The first match speaks for the rest, as matches() never mixes active and inactive objects.
      // `inactive` thus holds only if no object with that path ending is active, and several
      // matches are not an error here.
      const bool is_active = found.front()->active_in_hierarchy();
      if (is_active != (what == "active"))
        throw Failed("expected " + found.front()->path() + " to be " + what + ", found " +
                     (is_active ? "active" : "inactive"));
    } else if (what == "focus") {
      if (w.size() != 3) throw BadInput("usage: expect focus PATH|none");
      auto* focus = e.system<UiFocus>();
      const Button* b = focus ? focus->focused() : nullptr;
      const std::string found = b ? b->object().path() : "none";
      // For `none` a focused button is the failure. For a path the focused button's object must be
      // among the matches, so the path may fit several objects. A missing focus system counts as
      // no focus.
      if (w[2] == "none" ? b != nullptr : !b || !std::ranges::count(matches(w[2]), &b->object()))
        throw Failed("expected the focus on " + w[2] + ", found " + found);
    } else if (what == "text") {
      if (w.size() < 4 || w[3] != "=") throw BadInput("usage: expect text PATH = TEXT");
      // May be empty: `expect text PATH =` checks that a label has no text. The label's side is
      // not trimmed, so spaces at its ends make the comparison fail.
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
      // Compared as printed text, so `= 7` holds for the int 7 and for the string "7", and `=
      // absent` checks that a key is missing.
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
        // Leaves room for float rounding: 0.1 held as a float reads as about 0.1000000015 in a
        // double and would fail an exact comparison.
        if (std::abs(found - want) > 1e-6)
          throw Failed("expected " + what + " = " + w[3] + ", found " + format_number(found));
      }
    } else if (what == "log") {
      const std::string want = trim(rest_after_words(line, 2));
      if (want.empty()) throw BadInput("usage: expect log TEXT");
      // Looks through the lines the log holds from the start, so one written before the previous
      // command also counts. The match is a case-sensitive substring.
      for (auto& l : e.log().lines())
        if (l.find(want) != std::string::npos) return;
      throw Failed("expected a log line containing \"" + want + "\", found none");
    } else {
      throw BadInput("unknown expectation \"" + what + "\"");
    }
  }

  void command(const std::string& line) {
    // The split stops where free text begins, so a single quote mark in a `say` text is not taken
    // for an unclosed word. run_text has removed blank lines, so w[0] exists.
    const auto w = split_words(line, words_before_free_text(line).value_or(std::string::npos));
    const std::string& cmd = w[0];
    for (const Command& c : commands())
      if (c.name == cmd) {
        const std::size_t args = w.size() - 1;
        if (args < c.min_args || args > c.max_args)
          throw BadInput("usage: " + std::string(c.usage));
        (this->*c.run)(w, line);
        return;
      }
    throw BadInput("unknown command \"" + cmd + "\"");
  }
};

// The array is static, so the span stays valid after the return. A min_args must cover the words
// its handler reads unchecked: `drive` reads w[1] and w[2], hence 2.
std::span<const ScenarioRunner::Impl::Command> ScenarioRunner::Impl::commands() {
  // A command with several forms checks the words of each itself; say, snapshot and expect
  // check all theirs.
  static constexpr Command kCommands[] = {
      {"frames", 1, 1, "frames N", &Impl::frames},
      {"wait", 1, 1, "wait SECONDS", &Impl::wait},
      {"wait-near", 4, 4, "wait-near X Z RADIUS SECONDS", &Impl::wait_near},
      {"press", 1, 1, "press PATH", &Impl::press},
      {"key", 1, 1, "key NAME", &Impl::key},
      {"touch", 1, 2, "touch PHASE DX | touch none | touch two", &Impl::touch},
      {"drive", 2, 4, "drive THROTTLE STEER [BRAKE [HANDBRAKE]]", &Impl::drive},
      {"autodrive", 1, kAnyCount, kAutodriveUsage, &Impl::autodrive_command},
      {"teleport", 1, 4, "teleport PATH | teleport X Y Z [YAW]", &Impl::teleport},
      {"call", 2, 2, "call PATH OPERATION", &Impl::call},
      {"locate", 1, 1, "locate PATH", &Impl::locate},
      {"set-pref", 2, kAnyCount, "set-pref KEY int|string VALUE", &Impl::set_pref},
      {"say", 0, kAnyCount, "", &Impl::say},
      {"snapshot", 0, kAnyCount, "", &Impl::snapshot},
      {"expect", 0, kAnyCount, "", &Impl::expect},
  };
  return kCommands;
}

// The car, drive and teleport hooks are called without a test and must be filled in. An empty
// player hook is treated as having no car.
ScenarioRunner::ScenarioRunner(Game& game, ScenarioHooks hooks, std::ostream& out,
                               std::ostream& err)
    : game_(game), hooks_(std::move(hooks)), out_(out), err_(err) {}

ScenarioRunner::Status ScenarioRunner::run_file(const std::filesystem::path& file) {
  std::error_code ec;
  // Opening a folder succeeds on some platforms and yields no text, which would run as an empty
  // scenario and pass. With `ec` nothing is thrown for a missing file; the open below reports it.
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

// Runs the lines until one fails and returns that line's status. A text without commands still
// starts the game and passes.
ScenarioRunner::Status ScenarioRunner::run_text(const std::string& text, const std::string& name) {
  Impl impl(*this);
  std::vector<std::pair<int, std::string>> lines;
  {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      // Counted before blank and comment lines are dropped, so messages give the line's number in
      // the scenario file.
      ++n;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      line = strip_comment(line);
      if (!line.empty()) lines.emplace_back(n, line);
    }
  }
  // Preferences written by the leading lines are in the store before the first scene is created,
  // so creation-time readers see them as well as the components' starts.
  std::size_t first = 0;
  // An empty result means go on, a status means stop. Exceptions other than these two types are
  // not caught and leave run_text.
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
  // The first line that is something else ends this loop, and later set-pref lines run in their
  // place after the start. The commands taken here work on the store alone and need no scene.
  for (; first < lines.size() && lines[first].second.rfind("set-pref ", 0) == 0; ++first)
    if (auto status = run_line(lines[first].first, lines[first].second)) return *status;
  game_.start();
  for (std::size_t i = first; i < lines.size(); ++i) {
    auto& [n, line] = lines[i];
    if (auto status = run_line(n, line)) return *status;
    // A quit ends the run as passed, and the lines after it, expectations included, are not
    // carried out.
    if (game_.engine().quit_requested()) break;
  }
  return kPassed;
}

}  // namespace dravoline

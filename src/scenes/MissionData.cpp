/*
 * Reads the mission file into a fixed set of entries and checks each value on the way, so that the
 * scene builder can rely on the shapes and ranges it gets. Every problem goes to the reader's
 * fail, which throws with the member's path, so a caller receives a complete set or none. Within
 * an entry the timer is read before the parts that depend on it, and rules that join several parts
 * are checked at the end. Parts left out keep the defaults of their structs.
 */
#include "scenes/MissionData.h"

#include "platform/core/JsonFile.h"
#include "scenes/CityLayout.h"

namespace dravoline {

namespace {

// Points and sizes lie in the city's world.
constexpr NumberRange kPosition{-kCityLimitMetres, kCityLimitMetres};
constexpr std::size_t kMaxRoutePoints = 1000;

// The path in `where` is carried down through the helpers so that an error can name the exact
// member, such as missions[3].timer.box_size.
Vec3 vec3(const JsonReader& r, const nlohmann::json& v, const std::string& where) {
  auto n = r.numbers(v, 3, where, kPosition);
  return {static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2])};
}

// Sizes go through the same range check as positions, which lets zero and negative numbers pass,
// so they need this further test.
Vec3 positive_size(const JsonReader& r, const nlohmann::json& v, const std::string& where) {
  const Vec3 s = vec3(r, v, where);
  if (s.x <= 0 || s.y <= 0 || s.z <= 0) r.fail(where, "every size must be greater than 0");
  return s;
}

// An explicit null counts the same as a missing member. The result points into the parsed
// document, so it is valid just while that document lives; load_missions holds it until it
// returns.
const nlohmann::json* optional_member(const nlohmann::json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() || it->is_null() ? nullptr : &*it;
}

std::string text(const JsonReader& r, const nlohmann::json& obj, const std::string& key,
                 const std::string& where) {
  const auto& v = r.member(obj, key, where);
  if (!v.is_string()) r.fail(where + "." + key, "expected a string");
  return v.get<std::string>();
}

// East is +x and north is +z. No return follows the last fail because it throws.
Vec3 side(const JsonReader& r, const nlohmann::json& obj, const std::string& where) {
  const std::string s = text(r, obj, "spawn_side", where);
  if (s == "east") return {1, 0, 0};
  if (s == "west") return {-1, 0, 0};
  if (s == "north") return {0, 0, 1};
  if (s == "south") return {0, 0, -1};
  r.fail(where + ".spawn_side", "expected east, west, north or south, found \"" + s + "\"");
}

// "zone", or "track 1" … "track 3".
int begins_at(const JsonReader& r, const nlohmann::json& obj, const std::string& where) {
  const std::string s = text(r, obj, "begins_at", where);
  if (s == "zone") return 0;
  // Compares the whole text, so "track 2" gives 2, while "track 4" or "Track 2" is an error.
  for (int t = 1; t <= 3; ++t)
    if (s == "track " + std::to_string(t)) return t;
  r.fail(where + ".begins_at",
         "expected \"zone\" or \"track 1\" … \"track 3\", found \"" + s + "\"");
}

}  // namespace

MissionSet load_missions(const std::filesystem::path& file) {
  const nlohmann::json doc = read_json_file(file);
  JsonReader r(file);
  MissionSet set;
  const auto& list = r.array(r.member(doc, "missions", ""), "missions");
  // The set is a fixed array and mission numbers are indexes into it, so a shorter or longer list
  // is refused before any entry is read.
  if (list.size() != set.size()) r.fail("missions", "expected exactly 10 missions");
  for (std::size_t i = 0; i < set.size(); ++i) {
    const std::string w = "missions[" + std::to_string(i) + "]";
    const nlohmann::json& m = list[i];
    MissionData& d = set[i];
    d.spawn_side = side(r, m, w);
    d.description = text(r, m, "description", w);
    d.target = r.integer(r.member(m, "target", w), w + ".target");
    if (d.target < 0) r.fail(w + ".target", "must be 0 or more");
    d.target_label = text(r, m, "target_label", w);
    if (const auto* counts = optional_member(m, "counts_drift")) {
      if (!counts->is_boolean()) r.fail(w + ".counts_drift", "expected true or false");
      d.counts_drift = counts->get<bool>();
    }
    // Each optional part is filled in a local struct and stored once its checks have passed; an
    // absent part leaves the optional empty, which later code reads as "not in this mission".
    if (const auto* t = optional_member(m, "timer")) {
      const std::string tw = w + ".timer";
      MissionTimer timer;
      timer.allowance = r.integer(r.member(*t, "allowance", tw), tw + ".allowance");
      if (timer.allowance <= 0 || timer.allowance > 3600)
        r.fail(tw + ".allowance", "must be 1 to 3600 seconds");
      timer.begins_at = begins_at(r, *t, tw);
      timer.box_size = positive_size(r, r.member(*t, "box_size", tw), tw + ".box_size");
      d.timer = timer;
    }
    // Must come after the timer, since the check at its end looks at d.timer.
    if (const auto* dst = optional_member(m, "destination")) {
      const std::string dw = w + ".destination";
      MissionDestination dest;
      dest.position = vec3(r, r.member(*dst, "position", dw), dw + ".position");
      if (const auto* size = optional_member(*dst, "size"))
        dest.size = positive_size(r, *size, dw + ".size");
      if (const auto* stop = optional_member(*dst, "stop_only")) {
        if (!stop->is_boolean()) r.fail(dw + ".stop_only", "expected true or false");
        dest.stop_only = stop->get<bool>();
      }
      // A destination judges against the clock's time left.
      if (!d.timer) r.fail(dw, "needs the mission's timer");
      d.destination = dest;
    }
    // An absent list gives an empty vector, meaning the mission has no such part. A list that is
    // present must have the exact count, so even [] is an error: 0 is not 13.
    auto points = [&](const char* key, std::size_t count) {
      std::vector<Vec3> out;
      if (const auto* list = optional_member(m, key)) {
        const std::string lw = w + "." + key;
        const auto& arr = r.array(*list, lw);
        if (arr.size() != count)
          r.fail(lw, "expected exactly " + std::to_string(count) + " points");
        for (std::size_t k = 0; k < arr.size(); ++k)
          out.push_back(vec3(r, arr[k], lw + "[" + std::to_string(k) + "]"));
      }
      return out;
    };
    d.checkpoints = points("checkpoints", 13);
    d.gifts = points("gifts", 10);
    if (const auto* area = optional_member(m, "chase_area"))
      d.chase_area = vec3(r, *area, w + ".chase_area");
    if (const auto* dist = optional_member(m, "distance")) {
      const std::string dw = w + ".distance";
      MissionDistance md;
      md.variant = r.integer(r.member(*dist, "variant", dw), dw + ".variant");
      // An unlisted variant, such as 3, stops the load here instead of reaching the distance
      // component.
      if (md.variant != 2 && md.variant != 4 && md.variant != 5 && md.variant != 10 &&
          md.variant != 11 && md.variant != 13)
        r.fail(dw + ".variant", "expected 2, 4, 5, 10, 11 or 13");
      if (const auto* size = optional_member(*dist, "size"))
        md.size = positive_size(r, *size, dw + ".size");
      d.distance = md;
    }
    if (const auto* opp = optional_member(m, "opponent")) {
      const std::string ow = w + ".opponent";
      MissionOpponent o;
      // Two points are the least that work: the car stands on the first, faces the second and
      // drives on from there.
      const auto& route = r.array(r.member(*opp, "route", ow), ow + ".route", 2, kMaxRoutePoints);
      for (std::size_t k = 0; k < route.size(); ++k) {
        // Two numbers per point, x and z on the ground; the builder supplies the height.
        auto n = r.numbers(route[k], 2, ow + ".route[" + std::to_string(k) + "]", kPosition);
        o.route.push_back({static_cast<float>(n[0]), static_cast<float>(n[1])});
      }
      if (const auto* loop = optional_member(*opp, "loop")) {
        if (!loop->is_boolean()) r.fail(ow + ".loop", "expected true or false");
        o.loop = loop->get<bool>();
      }
      o.speed_kmh = static_cast<float>(
          r.number(r.member(*opp, "speed_kmh", ow), ow + ".speed_kmh", {-1000, 1000}));
      // The range above admits zero and negative speeds, so they are refused here with a message
      // of their own.
      if (o.speed_kmh <= 0) r.fail(ow + ".speed_kmh", "must be greater than 0");
      d.opponent = o;
    }
    // Checked after both parts have been read, so the order of the members in the file does not
    // matter. The other variants may go without an opponent.
    if (d.distance && (d.distance->variant == 2 || d.distance->variant == 4) && !d.opponent)
      r.fail(w + ".distance", "needs the mission's opponent");
    // The builder creates the distance trigger just for missions with a timer, so without this
    // check such a trigger would silently be left out.
    if ((d.distance || !d.checkpoints.empty() || !d.gifts.empty() || d.chase_area) && !d.timer)
      r.fail(w, "needs the mission's timer");
  }
  return set;
}

}  // namespace dravoline

/*
 * Looks up the scenes' on-screen texts by key and fills in their placeholders. The ordered list
 * kTexts is the source: texts() hands it out as it stands, while text() searches a sorted copy
 * that by_key() builds at the first lookup. text_with() starts from what text() returns and edits
 * its own copy, so the shared strings are never changed. The references that text() gives out
 * point into maps that only grow, so callers may hold on to them.
 */
#include "progress/Texts.h"

#include <map>

namespace dravoline::progress {

namespace {

// Keys are "place.what": "common" for what more than one scene shows.
const std::vector<std::pair<std::string, std::string>> kTexts{
    {"common.drift_points", "Drift points"},
    {"garage.quit_button", "X"},
    {"garage.rate", "Rate"},
    {"common.arrow_left", "<"},
    {"common.arrow_right", ">"},
    {"garage.your_car", "Your car"},
    {"garage.select", "Select"},
    {"garage.buy", "Buy"},
    {"garage.watch_video", "Watch video"},
    {"garage.play", "PLAY"},
    {"garage.not_enough_drift_points", "Not enough drift points"},
    {"garage.car_selected", "Car selected"},
    {"common.leave_the_game", "Leave the game?"},
    {"common.yes", "Yes"},
    {"common.no", "No"},
    {"common.advertisement", "Advertisement"},
    {"common.loading_the_city", "Loading the city..."},
    {"garage.dravoline", "DRAVOLINE"},
    {"garage.police_drift_city", "Police drift city"},
    {"play.km_h", "km/h"},
    {"play.multiplier", "1X"},
    {"play.pause_button", "II"},
    {"play.reset", "Reset"},
    {"play.siren", "Siren"},
    {"play.map", "Map"},
    {"play.hide", "Hide"},
    {"play.tune", "Tune"},
    {"play.tune_your_car", "Tune your car"},
    // The keys come from the player's bindings.
    {"play.hint_keys", "Drive: {} / {} ({} brakes)    Steer: {} / {}    Drift: {}"},
    {"play.hint_more_keys", "Siren: {}    Look back: {}    Reset: {}    Map: {}    Pause: {}"},
    {"play.paused", "Paused"},
    {"play.resume", "Resume"},
    {"play.quality", "Quality"},
    {"play.high", "High"},
    {"play.respawn", "Respawn"},
    {"play.garage", "Garage"},
    {"play.quit", "Quit"},
    {"play.get_ready", "Get ready..."},
    {"play.not_now", "Not now"},
    {"common.go", "GO"},
    {"play.drift", "DRIFT"},
    {"play.enter_the_track_once_to_open_it", "Enter the track once to open it"},
    {"play.mission", "Mission"},
    {"play.continue", "Continue"},
    {"play.restart", "Restart"},
    {"play.mission_complete", "Mission complete"},
    {"play.mission_failed", "Mission failed"},
    {"play.back_to_the_start_zone_and_try_again", "Back to the start zone and try again."},
    {"play.free_camera", "Free camera: {} to drive again"},
    {"fail.time_up", "Time is up"},
    {"fail.suspect_got_away", "The suspect got away"},
    {"fail.into_the_harbour", "Into the harbour"},
    {"fail.short_of_target", "Short of the target at the destination"},
    {"play.enjoying_the_chase", "Enjoying the chase?"},
    {"play.yes", "Yes!"},
    {"play.later", "Later"},
    {"play.no_thanks", "No thanks"},
    {"play.rate_the_game_in_the_store", "Rate the game in the store?"},
    {"play.rate_5_stars", "Rate 5 stars"},
    {"play.fill_up", "Fill up"},
    {"play.out_of_fuel", "Out of fuel"},
    {"play.the_tanker_is_on_its_way", "The tanker is on its way..."},
    {"play.fuel", "Fuel"},
    {"play.exit_track", "Exit track"},
    {"controls.brk", "BRK"},
    {"controls.hb", "HB"},
    {"play.target", "Target"},
    {"play.progress", "Progress"},
    {"play.time", "Time"},
    {"play.colour_previous", "Colour <"},
    {"play.colour_next", "Colour >"},
    {"play.higher", "Higher"},
    {"play.lower", "Lower"},
    {"play.use_tuning", "Use tuning"},
    {"play.close", "Close"},
    {"garage.price_free", "free"},
    {"garage.owned", "Owned"},
    {"garage.price", "Price: {}"},
    {"garage.videos_to_unlock", "Watch {} videos to unlock"},
    {"play.quality_low", "Low"},
    {"play.quality_high", "High"},
    {"play.drift_track", "Drift track"},
    {"play.you_won", "You won {}"},
    {"play.drift_point_label", "DriftPoint: "},
    {"play.chase_box_label", "Chase Box: "},
    {"play.max_distance_label", "Max Distance: "},
    {"play.checkpoint_label", "CheckPoint: "},
    {"play.gift_label", "Gift : "},
    {"play.track_welcome", "Welcome to drift world.Dare your driving skills.Enjoy the ride."},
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

// Copies kTexts into a map once, at the first call. emplace keeps the entry already there, so if a
// key were listed twice, the earlier text would win here while texts() would still show both. As
// the map is filled only once, the first call has to come after kTexts is constructed, not from
// another static initialiser.
const std::map<std::string, std::string, std::less<>>& by_key() {
  // The map is allocated and never deleted, so references into it hold even while other static
  // objects are being destroyed at exit. Initialising a local static also makes the one-time fill
  // happen once if threads race to it.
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
  // std::less<> lets find compare the string_view directly, without building a std::string for
  // each lookup.
  if (auto it = table.find(key); it != table.end()) return it->second;
  // Kept, so the reference stays valid; a missing key is a fault the tests catch.
  static std::map<std::string, std::string, std::less<>> missing;
  // try_emplace adds the key as its own text the first time and returns that same entry on later
  // calls. Map nodes do not move when others are added, so references given out earlier stay good.
  return missing.try_emplace(std::string(key), std::string(key)).first->second;
}

const std::vector<std::pair<std::string, std::string>>& texts() {
  return kTexts;
}

// Fills placeholders from left to right. With "options.key_used" and the arguments "W" and
// "Drive", the first "{}" at 0 becomes "W" and the search resumes at 1; the second is then found
// at 22, giving "W is already used for Drive".
std::string text_with(std::string_view key, std::initializer_list<std::string_view> args) {
  std::string out = text(key);
  std::size_t from = 0;
  for (std::string_view a : args) {
    const std::size_t at = out.find("{}", from);
    // Surplus arguments are dropped. With too few, the remaining "{}" stay visible in the result.
    if (at == std::string::npos) break;
    out.replace(at, 2, a);
    // Searching on from behind the inserted argument keeps a "{}" inside that argument from being
    // taken for the next placeholder.
    from = at + a.size();
  }
  return out;
}

}  // namespace dravoline::progress

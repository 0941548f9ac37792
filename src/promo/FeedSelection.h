#pragma once
// The banner feed's entries and the two selections made from them: one banner per screen for
// the main set, rotating over runs, and the distinct games for the backscreen set. Plain
// functions over plain data, so the rules can be tested, fuzzed and timed without an engine.
//
// A feed that breaks the form selects what it can: entries without the three string members are
// skipped, an entry whose "slotid" does not end in a screen digit 1–9 and a code has no screen
// (it can still be a backscreen game), and screens may come in any order or with gaps.

#include <array>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/LimitedJson.h"
#include "promo/Vrel_Grouping.h"

namespace dravoline::promo {

inline constexpr int kMaxScreen = 9;

struct FeedEntry {
  std::string adurl;
  std::string imgurl;
  int screen = 0;    // 1–9; 0 when "slotid" has no screen
  std::string code;  // the position code within the screen
};

struct FeedEntries {
  std::vector<FeedEntry> entries;
  int skipped = 0;  // array elements without the three string members
};

// The entries of the document's "slots", in the document's order (none without "slots").
FeedEntries read_feed_entries(const nlohmann::json& doc);

// Whether the address names one of the installed packages (case-sensitive substring).
bool is_installed(std::string_view adurl, const std::vector<std::string>& installed);

// The game an address names for the backscreen dedupe: the text between its first and second
// "=" (or the end); an address without "=", or with nothing there, is its own key.
std::string_view game_key(std::string_view adurl);

// The names in one package list from the Android side ("a,b," with white space around): the
// pieces between commas, trimmed, empty ones dropped.
std::vector<std::string> split_package_list(std::string_view list);

struct MainSelection {
  // Set on a first run when some screen had no candidate: run again with `skip_installed`
  // (index screen − 1: true takes that screen's installed apps too).
  bool rerun = false;
  std::vector<bool> skip_installed;
  std::vector<int> screens_all_installed;
  std::vector<Vrel_Grouping> groups;  // index screen − 1
  // Element k belongs to screen k + 1, up to the highest screen in the feed; a screen without
  // a banner has empty texts.
  std::vector<std::string> urls;
  std::vector<std::string> image_urls;
};

struct MainRules {
  std::string_view bundle_id;
  const std::vector<std::string>* installed = nullptr;
  std::array<bool, 5> remember{};  // isAd1 … isAd5
  // The stored candidate index of screen index s (screen − 1), and its write.
  std::function<int(int)> read_slot;
  std::function<void(int, int)> write_slot;
};

// `entries` in the order the selection sees them (the feed's own reversed). `skip_installed`
// empty: a first run, which may ask for one re-run; otherwise the re-run, which never asks.
MainSelection select_main(const std::vector<FeedEntry>& entries, const MainRules& rules,
                          const std::vector<bool>& skip_installed);

// Appends each entry with an address that is not installed (unless `take_installed`) and whose
// game is not yet collected, to `urls` and `image_urls`.
void collect_backscreen(const std::vector<FeedEntry>& entries,
                        const std::vector<std::string>& installed, bool take_installed,
                        std::vector<std::string>& urls, std::vector<std::string>& image_urls);

// Forward Fisher–Yates over both lists in step.
void shuffle_in_step(std::vector<std::string>& a, std::vector<std::string>& b, std::mt19937& rng);

}  // namespace dravoline::promo

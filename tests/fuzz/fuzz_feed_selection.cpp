// libFuzzer target for the banner feed: parsing within the caps, both selections and the cache
// file names. The suite runs it over its corpus once; scripts/fuzz.sh fuzzes it for a set time.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "platform/net/LimitedJson.h"
#include "promo/BannerCacheName.h"
#include "promo/FeedSelection.h"

using namespace dravoline;

// Stops the run with the broken promise named.
#define CHECK(cond)                                                    \
  do {                                                                 \
    if (!(cond)) {                                                     \
      std::fprintf(stderr, "broken: %s (line %d)\n", #cond, __LINE__); \
      std::abort();                                                    \
    }                                                                  \
  } while (0)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto doc = net::parse_limited_json(text, {1u << 20, 16}, why);
  if (!doc) return 0;

  std::vector<promo::FeedEntry> entries = promo::read_feed_entries(*doc).entries;
  std::reverse(entries.begin(), entries.end());
  const std::vector<std::string> installed{"com.morvade.a", "com.tarnix.", "x"};
  std::map<int, int> slots;
  promo::MainRules rules;
  rules.bundle_id = "own";
  rules.installed = &installed;
  rules.remember = {true, true, false, true, true};
  rules.read_slot = [&](int s) {
    return slots.count(s) ? slots[s] : static_cast<int>(size % 7) - 2;
  };
  rules.write_slot = [&](int s, int v) { slots[s] = v; };
  for (int run = 0; run < 3; ++run) {
    promo::MainSelection sel = promo::select_main(entries, rules, {});
    if (sel.rerun) {
      sel = promo::select_main(entries, rules, sel.skip_installed);
      CHECK(!sel.rerun);  // one re-run, never more
    }
    CHECK(sel.urls.size() == sel.image_urls.size());
    CHECK(sel.urls.size() <= static_cast<std::size_t>(promo::kMaxScreen));
  }

  std::vector<std::string> urls, imgs;
  promo::collect_backscreen(entries, installed, false, urls, imgs);
  // The indexed dedupe agrees with the plain rule: no collected game's key is in the address.
  std::vector<std::string> plain;
  for (const auto& e : entries) {
    if (e.adurl.empty() || promo::is_installed(e.adurl, installed)) continue;
    bool dup = false;
    for (const auto& u : plain) dup = dup || e.adurl.find(promo::game_key(u)) != std::string::npos;
    if (!dup) plain.push_back(e.adurl);
  }
  CHECK(plain == urls);
  promo::collect_backscreen(entries, installed, true, urls, imgs);
  CHECK(urls.size() == imgs.size() && urls.size() <= entries.size());
  std::mt19937 rng(static_cast<std::uint32_t>(size));
  promo::shuffle_in_step(urls, imgs, rng);

  for (const auto& e : entries) {
    const promo::ImageAddress a = promo::split_image_address(e.imgurl);
    const std::string name = promo::cache_file_name(a.base, a.stamp);
    CHECK(promo::is_cache_file_name(name));
    CHECK(name.find('/') == std::string::npos && name.front() != '.');
  }
  return 0;
}

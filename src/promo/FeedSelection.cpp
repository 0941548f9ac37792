/*
 * Turns a parsed banner feed into flat entries and picks from them in two ways: one rotating
 * banner per screen, and a list of distinct games. Both selections take the entries in the order
 * given and test addresses by substring. The per-screen choice can come back unfinished with
 * `rerun` set; the caller then calls again with the returned `skip_installed`. Nothing is
 * remembered here between calls: the rotation goes through the callbacks in the rules, and
 * collected games live in the caller's lists.
 */
#include "promo/FeedSelection.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>

namespace dravoline::promo {

namespace {

// The pointer leads into the JSON document and is valid only while that stays unchanged; null
// covers a missing key and a value of another type.
const std::string* string_member(const nlohmann::json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

std::string_view trim(std::string_view s) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// The collected games' keys by length, to find "some key is a substring of this address"
// without comparing against every collected address: one rolling hash pass over the address per
// key length, and a comparison only where a hash matches.
class KeyIndex {
 public:
  void add(std::string_view key) {
    if (key.empty()) return;
    auto& bucket = by_length_[key.size()];
    bucket.pow = power(key.size());
    bucket.keys[hash(key)].emplace_back(key);
  }
  // The map yields lengths in ascending order, so the first one longer than the text ends the
  // search. Different texts can share a hash, since the arithmetic wraps at 64 bits, so the
  // characters are compared before a match counts.
  bool any_in(std::string_view text) const {
    for (const auto& [len, bucket] : by_length_) {
      if (len > text.size()) break;
      std::uint64_t h = hash(text.substr(0, len));
      for (std::size_t p = 0;; ++p) {
        if (auto it = bucket.keys.find(h); it != bucket.keys.end())
          for (const auto& k : it->second)
            if (text.compare(p, len, k) == 0) return true;
        if (p + len >= text.size()) break;
        // Slides the window by one character: for length 3 over "abcd", a·B²+b·B+c loses a·B², is
        // multiplied by B and gains d, which is the hash of "bcd". The casts must match the
        // unsigned char in hash().
        h = (h - bucket.pow * static_cast<unsigned char>(text[p])) * kBase +
            static_cast<unsigned char>(text[p + len]);
      }
    }
    return false;
  }

 private:
  static constexpr std::uint64_t kBase = 1099511628211ull;
  static std::uint64_t hash(std::string_view s) {
    std::uint64_t h = 0;
    for (unsigned char c : s) h = h * kBase + c;
    return h;
  }
  static std::uint64_t power(std::size_t n) {  // kBase^(n-1), the weight of a window's first char
    std::uint64_t p = 1;
    for (std::size_t i = 1; i < n; ++i) p *= kBase;
    return p;
  }
  struct Bucket {
    std::uint64_t pow = 1;
    std::unordered_map<std::uint64_t, std::vector<std::string>> keys;
  };
  std::map<std::size_t, Bucket> by_length_;
};

}  // namespace

FeedEntries read_feed_entries(const nlohmann::json& doc) {
  FeedEntries out;
  if (!doc.is_object()) return out;
  auto slots = doc.find("slots");
  if (slots == doc.end() || !slots->is_array()) return out;
  out.entries.reserve(slots->size());
  for (const auto& el : *slots) {
    const std::string* slot = el.is_object() ? string_member(el, "slotid") : nullptr;
    const std::string* ad = el.is_object() ? string_member(el, "adurl") : nullptr;
    const std::string* img = el.is_object() ? string_member(el, "imgurl") : nullptr;
    if (!slot || !ad || !img) {
      ++out.skipped;
      continue;
    }
    FeedEntry e;
    e.adurl = *ad;
    e.imgurl = *img;
    // The last character but one is the screen, the last one the code: "ab3c" gives screen 3 and
    // code "c". Otherwise screen stays 0 and the entry is still kept.
    if (slot->size() >= 2) {
      const char digit = (*slot)[slot->size() - 2];
      if (digit >= '1' && digit <= '9') {
        e.screen = digit - '0';
        e.code = slot->substr(slot->size() - 1);
      }
    }
    out.entries.push_back(std::move(e));
  }
  return out;
}

bool is_installed(std::string_view adurl, const std::vector<std::string>& installed) {
  // An empty name has to be passed over because find() reports it at position 0 of whatever
  // address.
  return std::any_of(installed.begin(), installed.end(), [&](const std::string& name) {
    return !name.empty() && adurl.find(name) != std::string_view::npos;
  });
}

// "x?id=com.a&ref=z" yields "com.a&ref", as the key runs up to the second "=". The result is a
// view into `adurl` and must not outlive it.
std::string_view game_key(std::string_view adurl) {
  const auto first = adurl.find('=');
  if (first == std::string_view::npos) return adurl;
  const auto second = adurl.find('=', first + 1);
  std::string_view key = adurl.substr(
      first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
  return key.empty() ? adurl : key;
}

std::vector<std::string> split_package_list(std::string_view list) {
  std::vector<std::string> out;
  std::string_view rest = trim(list);
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    std::string_view piece = trim(rest.substr(0, comma));
    if (!piece.empty()) out.emplace_back(piece);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return out;
}

MainSelection select_main(const std::vector<FeedEntry>& entries, const MainRules& rules,
                          const std::vector<bool>& skip_installed) {
  MainSelection out;
  int top = 0;
  // The highest screen number sets the size, not the number of screens met: screens 1 and 4 alone
  // make four groups, and the two between keep ScreenID 0.
  for (const auto& e : entries) top = std::max(top, e.screen);
  const auto screens = static_cast<std::size_t>(top);
  out.groups.resize(screens);
  std::vector<bool> present(screens, false);

  auto skips = [&](int screen) {
    const auto i = static_cast<std::size_t>(screen - 1);
    return i < skip_installed.size() && skip_installed[i];
  };
  auto candidate = [&](const FeedEntry& e) {
    // An empty BundleID names no game, not every game.
    if (!rules.bundle_id.empty() && e.adurl.find(rules.bundle_id) != std::string::npos)
      return false;
    return skips(e.screen) || !rules.installed || !is_installed(e.adurl, *rules.installed);
  };

  // Grouping; the selection pass below sees exactly the same candidates.
  std::vector<char> is_candidate(entries.size(), 0);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const auto& e = entries[k];
    if (e.screen == 0) continue;
    const auto i = static_cast<std::size_t>(e.screen - 1);
    present[i] = true;
    out.groups[i].ScreenID = e.screen;
    if ((is_candidate[k] = candidate(e))) out.groups[i].SlotIDs.push_back(e.code);
  }

  // Check: a first run with an empty screen asks for one re-run; the re-run never does.
  if (skip_installed.empty()) {
    out.skip_installed.assign(screens, false);
    for (std::size_t i = 0; i < screens; ++i) {
      if (!present[i] || !out.groups[i].SlotIDs.empty()) continue;
      out.skip_installed[i] = true;
      out.rerun = true;
      out.screens_all_installed.push_back(static_cast<int>(i) + 1);
    }
    // Leaving before the selection pass means that a run about to be repeated neither reads nor
    // advances a stored slot.
    if (out.rerun) return out;
    out.skip_installed.clear();
  }

  // Selection: per screen, candidate number (stored + 1), wrapping to 0 after the last.
  out.urls.assign(screens, {});
  out.image_urls.assign(screens, {});
  std::vector<long long> chosen(screens, -1);
  std::vector<long long> met(screens, 0);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const auto& e = entries[k];
    if (!is_candidate[k]) continue;
    const auto i = static_cast<std::size_t>(e.screen - 1);
    if (chosen[i] < 0) {
      const long long stored = rules.read_slot ? rules.read_slot(static_cast<int>(i)) : 0;
      const auto n = static_cast<long long>(out.groups[i].SlotIDs.size());
      // With 3 candidates a stored 1 gives 2, while a stored 2 gives 3, which is out of range and
      // becomes 0. Negative or outdated numbers end in range the same way; n is at least 1 because
      // this entry is itself a candidate.
      chosen[i] = stored + 1 >= 0 && stored + 1 < n ? stored + 1 : 0;
      if (i < rules.remember.size() && rules.remember[i] && rules.write_slot)
        rules.write_slot(static_cast<int>(i), static_cast<int>(chosen[i]));
    } else {
      ++met[i];
    }
    // `met` is the current candidate's number within its screen, 0 for the one that fixed
    // `chosen`, so the two are equal for one entry per screen.
    if (met[i] == chosen[i]) {
      out.urls[i] = e.adurl;
      out.image_urls[i] = e.imgurl;
    }
  }
  return out;
}

void collect_backscreen(const std::vector<FeedEntry>& entries,
                        const std::vector<std::string>& installed, bool take_installed,
                        std::vector<std::string>& urls, std::vector<std::string>& image_urls) {
  KeyIndex keys;
  // Games already in `urls` count as collected, so a second call on the same lists adds to the
  // first one's result without repeating it.
  for (const auto& u : urls) keys.add(game_key(u));
  for (const auto& e : entries) {
    // An entry without an address has no game to offer (and no key to keep it single).
    if (e.adurl.empty()) continue;
    if (!take_installed && is_installed(e.adurl, installed)) continue;
    if (keys.any_in(e.adurl)) continue;
    urls.push_back(e.adurl);
    image_urls.push_back(e.imgurl);
    keys.add(game_key(e.adurl));
  }
}

void shuffle_in_step(std::vector<std::string>& a, std::vector<std::string>& b, std::mt19937& rng) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Drawing from i upward, i included, is what keeps the orders equally likely; using one j for
    // both lists keeps each address with its image.
    const std::size_t j = std::uniform_int_distribution<std::size_t>(i, n - 1)(rng);
    std::swap(a[i], a[j]);
    std::swap(b[i], b[j]);
  }
}

}  // namespace dravoline::promo

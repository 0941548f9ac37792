// The feed's rules as plain functions: entries, installed lists, game keys, cache file names and
// the main selection over feeds that break the form.

#include <gtest/gtest.h>

#include <algorithm>

#include "promo/BannerCacheName.h"
#include "promo/FeedSelection.h"

namespace dravoline::promo {
namespace {

// Passes literal JSON and address strings to the parsing, selection and naming functions and
// compares what they return, with no engine, server or cache folder set up. Most feed tests go
// through entries_of, which parses the text and keeps just the entries, then hand those to
// collect_backscreen or select_main. Selection is a two-step exchange: the first select_main may
// set rerun, and the caller then passes the returned skip_installed into a second call. The cache
// tests chain in the same way, from split_image_address to cache_file_name to is_cache_file_name.
std::vector<FeedEntry> entries_of(const std::string& json) {
  return read_feed_entries(nlohmann::json::parse(json)).entries;
}

// Five of the nine items survive. The four skipped are the one without slotid, the one whose adurl
// is a number, the 7 and the null; an additional member such as "extra" does no harm. The second
// to last character gives the screen and the last the code, so "x23" is screen 2, code "3".
TEST(FeedEntries, KeepOnlyEntriesWithTheThreeStringsAndReadTheScreenFromTheLastTwo) {
  const FeedEntries read = read_feed_entries(nlohmann::json::parse(R"({"slots":[
      {"slotid":"x23","adurl":"a","imgurl":"i"},
      {"slotid":"2","adurl":"b","imgurl":"i"},
      {"slotid":"03","adurl":"c","imgurl":"i"},
      {"slotid":"a3","adurl":"d","imgurl":"i"},
      {"adurl":"e","imgurl":"i"},
      {"slotid":"11","adurl":5,"imgurl":"i"},
      7, null,
      {"slotid":"9z","adurl":"f","imgurl":"i","extra":[1,2]}]})"));
  ASSERT_EQ(read.entries.size(), 5u);
  EXPECT_EQ(read.skipped, 4);
  EXPECT_EQ(read.entries[0].screen, 2);
  EXPECT_EQ(read.entries[0].code, "3");
  // An unusable screen does not drop the entry, it reads as 0: "2" is too short, "03" has the
  // digit 0 and "a3" a letter in the screen's place.
  for (int i : {1, 2, 3}) EXPECT_EQ(read.entries[static_cast<std::size_t>(i)].screen, 0) << i;
  EXPECT_EQ(read.entries[4].screen, 9);
  EXPECT_EQ(read.entries[4].code, "z");
  // All four are valid JSON of the wrong shape: no slots, slots not an array, and a root that is
  // an array or a string. Each must give an empty list rather than throw.
  for (const char* doc : {R"({})", R"({"slots":{}})", R"([1,2])", R"("x")"})
    EXPECT_TRUE(read_feed_entries(nlohmann::json::parse(doc)).entries.empty()) << doc;
}

TEST(FeedEntries, PackageListsGameKeysAndInstalledTests) {
  using V = std::vector<std::string>;
  EXPECT_EQ(split_package_list("  com.morvade.a,com.morvade.b,\n"),
            (V{"com.morvade.a", "com.morvade.b"}));
  EXPECT_EQ(split_package_list("com.a,, ,com.b"), (V{"com.a", "com.b"}));
  EXPECT_EQ(split_package_list(" , ,"), V{});
  EXPECT_EQ(split_package_list(""), V{});
  // No trailing comma: the last name is kept whole.
  EXPECT_EQ(split_package_list("com.a,com.b"), (V{"com.a", "com.b"}));

  EXPECT_EQ(game_key("https://s/details?id=com.x.y"), "com.x.y");
  // The key is the text between the first and second "=", so the name of a following parameter
  // stays in it.
  EXPECT_EQ(game_key("https://s/details?id=com.x.y&r=abc"), "com.x.y&r");
  EXPECT_EQ(game_key("https://s/no-key"), "https://s/no-key");
  // Nothing follows the "=", so the whole address is the key; an empty key would make all such
  // addresses count as one game.
  EXPECT_EQ(game_key("https://s/details?id="), "https://s/details?id=");

  EXPECT_TRUE(is_installed("…id=com.morvade.two", {"com.tarnix.one", "com.morvade.two"}));
  EXPECT_FALSE(is_installed("…id=com.Morvade.two", {"com.morvade.two"}));  // case counts
  // An empty name is contained in every string, so it has to be ignored or each game would count
  // as installed.
  EXPECT_FALSE(is_installed("anything", {""}));
}

// The second entry has another address but the same key, com.a, so it goes. "plain" has no "=", so
// the whole address is its key and its repeat goes too. The installed com.b and the empty address
// are also left out, and the feed's order is kept.
TEST(FeedEntries, BackscreenDedupeTakesTheFirstOfEachGame) {
  std::vector<std::string> urls, imgs;
  collect_backscreen(entries_of(R"({"slots":[
      {"slotid":"11","adurl":"s?id=com.a","imgurl":"1"},
      {"slotid":"21","adurl":"t?id=com.a","imgurl":"2"},
      {"slotid":"12","adurl":"plain","imgurl":"3"},
      {"slotid":"13","adurl":"plain","imgurl":"4"},
      {"slotid":"14","adurl":"s?id=com.b","imgurl":"5"},
      {"slotid":"15","adurl":"","imgurl":"6"},
      {"slotid":"16","adurl":"s?id=com.c","imgurl":"7"}]})"),
                     {"com.b"}, false, urls, imgs);
  EXPECT_EQ(urls, (std::vector<std::string>{"s?id=com.a", "plain", "s?id=com.c"}));
  // Both lists are filled in step: image k belongs to address k, so a dropped entry must leave
  // both.
  EXPECT_EQ(imgs, (std::vector<std::string>{"1", "3", "7"}));
}

// NAME, "-", 16 hex digits (the hash of the base address), then TAIL (the stamp and extension).
::testing::AssertionResult has_form(const std::string& file, const std::string& name,
                                    const std::string& tail) {
  // substr throws when its start lies past the end, so the start is capped for a file name shorter
  // than expected.
  const std::string hash = file.substr(std::min(file.size(), name.size() + 1), 16);
  // The exact length matters: without it a short or empty hash would pass the digit check, since
  // that only looks for a wrong character.
  if (file.size() == name.size() + 1 + 16 + tail.size() && file.starts_with(name + "-") &&
      file.ends_with(tail) && hash.find_first_not_of("0123456789abcdef") == std::string::npos)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << file << " is not " << name << "-HASH" << tail;
}

// The stamp is the number after the first "?". A missing one, a word, or 99999999999, which does
// not fit an int, gives 0, while "12?x" gives 12 and " -3 " gives -3. The later substr(0, 24)
// covers "banner7" (7), the dash (1) and the hash (16), so it leaves out the stamp.
TEST(CacheNames, AddressesStampsAndFileNames) {
  struct Case {
    const char* url;
    const char* base;
    int stamp;
    const char* name;
    const char* tail;
    const char* old_file;  // the name of earlier versions, without the hash
  };
  for (const Case& c : std::initializer_list<Case>{
           {"http://h/b/banner7.png?415", "http://h/b/banner7.png", 415, "banner7", "_415.png",
            "banner7_415.png"},
           {"http://h/b/banner7.png", "http://h/b/banner7.png", 0, "banner7", "_0.png",
            "banner7_0.png"},
           {"http://h/b/banner7.png?new", "http://h/b/banner7.png", 0, "banner7", "_0.png",
            "banner7_0.png"},
           {"http://h/b/banner7.png?12?x", "http://h/b/banner7.png", 12, "banner7", "_12.png",
            "banner7_12.png"},
           {"http://h/b/banner7.png? -3 ", "http://h/b/banner7.png", -3, "banner7", "_-3.png",
            "banner7_-3.png"},
           {"http://h/b/banner7.png?99999999999", "http://h/b/banner7.png", 0, "banner7", "_0.png",
            "banner7_0.png"},
           {"http://h/b/plain?2", "http://h/b/plain", 2, "plain", "_2", "plain_2"},
           {"http://h/b/v.2.jpg?1", "http://h/b/v.2.jpg", 1, "v.2", "_1.jpg", "v.2_1.jpg"},
       }) {
    const ImageAddress a = split_image_address(c.url);
    EXPECT_EQ(a.base, c.base) << c.url;
    EXPECT_EQ(a.stamp, c.stamp) << c.url;
    const std::string file = cache_file_name(a.base, a.stamp);
    EXPECT_TRUE(has_form(file, c.name, c.tail)) << c.url;
    EXPECT_TRUE(is_cache_file_name(file)) << file;
    // Files of earlier versions are still the cache's own, so the cleanup ages them out.
    EXPECT_TRUE(is_cache_file_name(c.old_file)) << c.old_file;
  }
  // One base address, one hash, whatever the stamp.
  EXPECT_EQ(cache_file_name("http://h/b/banner7.png", 1).substr(0, 24),
            cache_file_name("http://h/b/banner7.png", 22).substr(0, 24));
  // Names that could leave the folder, hide or run long become a hash of the base address.
  for (const char* base : {"http://h/..", "http://h/.hidden.png", "http://h/a%2F..%2Fb.png",
                           "http://h/ünï.png", "http://h/a b.png", "http://h/x\\..\\y.png"}) {
    const std::string name = cache_file_name(base, 3);
    EXPECT_EQ(name.rfind("vrel-", 0), 0u) << base << " -> " << name;
    // The fallback name drops the extension as well, even for bases ending in ".png".
    EXPECT_TRUE(name.ends_with("_3")) << name;
    EXPECT_TRUE(is_cache_file_name(name)) << name;
  }
  // Both end in "..", so the hash has to cover the host and not just the last part.
  EXPECT_NE(cache_file_name("http://h/..", 3), cache_file_name("http://g/..", 3));
  EXPECT_EQ(cache_file_name("http://h/" + std::string(200, 'a') + ".png", 1).rfind("vrel-", 0), 0u);
  // Names that must not be taken for cache files: "a_b.png" has no number as its stamp, "x_.png"
  // has an empty one, and ".banner_1.png" starts with a dot.
  for (const char* other :
       {"prefs.sqlite3", "log.txt", "notes", ".banner_1.png", "a_b.png", "x_.png"})
    EXPECT_FALSE(is_cache_file_name(other)) << other;
}

TEST(CacheNames, TwoAddressesEndingInTheSameFileAndStampGetFilesOfTheirOwn) {
  // Against the first address, the others differ in folder, host and scheme in turn, so each of
  // these must enter the hash.
  const std::vector<std::string> names{cache_file_name("http://h/game-a/banner.png", 7),
                                       cache_file_name("http://h/game-b/banner.png", 7),
                                       cache_file_name("http://g/game-a/banner.png", 7),
                                       cache_file_name("https://h/game-a/banner.png", 7)};
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Still readable: the file's own name first, the stamp and the extension last.
    EXPECT_EQ(names[i].rfind("banner-", 0), 0u) << names[i];
    EXPECT_TRUE(names[i].ends_with("_7.png")) << names[i];
    EXPECT_TRUE(is_cache_file_name(names[i])) << names[i];
    for (std::size_t j = i + 1; j < names.size(); ++j) EXPECT_NE(names[i], names[j]);
  }
  // The same address gives the same name on every run, so a later start finds its file.
  EXPECT_EQ(cache_file_name("http://h/game-a/banner.png", 7), names[0]);
  // A new stamp changes the name, so a renewed picture is not mistaken for the stored one.
  EXPECT_NE(cache_file_name("http://h/game-a/banner.png", 8), names[0]);
}

struct BrokenFeed {
  const char* name;
  const char* json;
  // A screen with nothing to show still holds its place as an empty string, so later screens keep
  // their index.
  std::vector<std::string> urls;  // element k: screen k + 1
};

class MainSelectionOfBrokenFeeds : public ::testing::TestWithParam<BrokenFeed> {};

TEST_P(MainSelectionOfBrokenFeeds, SelectsWhatItCanOneEntryPerScreen) {
  const auto& c = GetParam();
  // With no read_slot set, selection acts as if slot 0 were stored and moves on to candidate 1, or
  // back to 0 where there is just one.
  MainRules rules;
  rules.bundle_id = "own";
  const auto entries = entries_of(c.json);
  MainSelection sel = select_main(entries, rules, {});
  // The same exchange a caller must follow: one repeat with the returned flags, after which rerun
  // must be false.
  if (sel.rerun) sel = select_main(entries, rules, sel.skip_installed);
  ASSERT_FALSE(sel.rerun);
  EXPECT_EQ(sel.urls, c.urls);
  EXPECT_EQ(sel.image_urls.size(), sel.urls.size());
}

// "gap" has length 3 because its highest screen is 3. In "unordered" the entries are grouped by
// screen first, so candidate 1 is a2 and b2. In "no screens" both ids read as screen 0, which has
// no element. "x own" contains the bundle id, so screen 2 stays empty.
INSTANTIATE_TEST_SUITE_P(
    Feeds, MainSelectionOfBrokenFeeds,
    ::testing::Values(BrokenFeed{"gap",
                                 R"({"slots":[{"slotid":"11","adurl":"a","imgurl":"i"},
                                        {"slotid":"31","adurl":"c","imgurl":"i"}]})",
                                 {"a", "", "c"}},
                      BrokenFeed{"unordered",
                                 R"({"slots":[{"slotid":"21","adurl":"b1","imgurl":"i"},
                                              {"slotid":"11","adurl":"a1","imgurl":"i"},
                                              {"slotid":"22","adurl":"b2","imgurl":"i"},
                                              {"slotid":"12","adurl":"a2","imgurl":"i"}]})",
                                 {"a2", "b2"}},
                      BrokenFeed{"no screens",
                                 R"({"slots":[{"slotid":"1","adurl":"a","imgurl":"i"},
                                               {"slotid":"0x","adurl":"b","imgurl":"i"}]})",
                                 {}},
                      BrokenFeed{"own game only on 2",
                                 R"({"slots":[{"slotid":"11","adurl":"a","imgurl":"i"},
                                                      {"slotid":"21","adurl":"x own","imgurl":"i"}]})",
                                 {"a", ""}}),
    [](const auto& info) {
      std::string n = info.param.name;
      // Test names may hold only letters, digits and underscores, so "no screens" becomes
      // "no_screens". isalnum is undefined for negative values, hence the cast.
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(MainSelection, AScreenOfInstalledAppsAsksForOneReRunAndTheReRunNeverAsks) {
  const auto entries = entries_of(R"({"slots":[
      {"slotid":"11","adurl":"com.a","imgurl":"i"},{"slotid":"12","adurl":"com.b","imgurl":"i"},
      {"slotid":"21","adurl":"com.inst1","imgurl":"i"},{"slotid":"22","adurl":"com.inst2","imgurl":"i"},
      {"slotid":"31","adurl":"own","imgurl":"i"}]})");
  const std::vector<std::string> installed{"com.inst1", "com.inst2", "com.b"};
  MainRules rules;
  rules.bundle_id = "own";
  // The rules hold a pointer, so the list has to outlive both select_main calls.
  rules.installed = &installed;
  const MainSelection first = select_main(entries, rules, {});
  ASSERT_TRUE(first.rerun);
  // Screen 3 is reported although "own" is not in the installed list: the game's own entry is left
  // out like an installed one. Screen 1 is not, as com.a remains.
  EXPECT_EQ(first.screens_all_installed, (std::vector<int>{2, 3}));
  // Element k stands for screen k + 1; true lets that screen take installed apps in the second
  // run.
  EXPECT_EQ(first.skip_installed, (std::vector<bool>{false, true, true}));
  const MainSelection again = select_main(entries, rules, first.skip_installed);
  EXPECT_FALSE(again.rerun);
  // Screen 1 still leaves com.b out; screen 2 takes its installed apps; screen 3 (only the game
  // itself) stays an empty entry.
  EXPECT_EQ(again.groups[0].SlotIDs, (std::vector<std::string>{"1"}));
  EXPECT_EQ(again.groups[1].SlotIDs, (std::vector<std::string>{"1", "2"}));
  // Screen 1 has a single candidate left, com.a; screen 2 has two and moves on to candidate 1,
  // com.inst2.
  EXPECT_EQ(again.urls, (std::vector<std::string>{"com.a", "com.inst2", ""}));
}

TEST(MainSelection, StoredSlotsOutsideTheListWrapOrStartAgain) {
  const auto entries = entries_of(R"({"slots":[
      {"slotid":"11","adurl":"a","imgurl":"i"},{"slotid":"12","adurl":"b","imgurl":"i"},
      {"slotid":"13","adurl":"c","imgurl":"i"}]})");
  // The candidate shown is the stored one plus 1: 0 gives b, 1 gives c, and 2 runs past the three
  // entries and wraps to a. Negative values land on a as well, and 2147483647 must do so without
  // the addition overflowing int.
  for (auto [stored, shown] : std::initializer_list<std::pair<int, const char*>>{
           {0, "b"}, {1, "c"}, {2, "a"}, {-7, "a"}, {2147483647, "a"}, {-1, "a"}}) {
    MainRules rules;
    // The same value is returned for whichever screen is asked; the capture copies the structured
    // binding into a variable of the lambda's own.
    rules.read_slot = [stored = stored](int) { return stored; };
    EXPECT_EQ(select_main(entries, rules, {}).urls, std::vector<std::string>{shown}) << stored;
  }
}

}  // namespace
}  // namespace dravoline::promo

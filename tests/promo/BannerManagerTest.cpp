// The banner manager against a real feed server on 127.0.0.1, counting its requests.

#include <set>

#include "PromoFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "promo/BannerCacheName.h"
#include "promo/Vrel_Handler.h"

namespace dravoline::test {
namespace {

// Screen 1 with three candidates, screen 2 with one, as the server lists them (highest screen
// first, each screen's entries last to first).
std::vector<Slot> two_screens(
    const std::function<std::string(const std::string&, const std::string&)>& img) {
  // The first digit of a slot id is the screen and the second its entry, so 13 is the third
  // candidate of screen 1.
  return {{"21", store("com.tarnix.solo"), img("rallymud.jpg", "3")},
          {"13", store("com.morvade.c"), img("nighttaxi.png", "2")},
          {"12", store("com.morvade.b"), img("skycourier.jpg", "5")},
          {"11", store("com.morvade.a"), img("harbourrush.png", "4")}};
}

class BannerManager : public PromoTest {
 protected:
  // The base set-up comes first, and the feed is written before any test adds a manager, so that
  // the manager's first fetch finds it.
  void SetUp() override {
    PromoTest::SetUp();
    write_feed(two_screens([this](auto& f, auto& s) { return img(f, s); }));
  }
  // Asks for the main set, not the backscreen one; screens are numbered from 1.
  std::string shown(Vrel_Manager& m, int screen) { return m.GetAdURL(screen, false); }
};

// Follows screen 1 through a reset and two engine restarts to show that its place is stored in the
// preferences and wraps round after the last candidate, while screen 2, with its switch off,
// stores nothing.
TEST_F(BannerManager, EachScreenMovesOnOverResetsAndRunsWhereItsSwitchIsOn) {
  std::vector<std::string> seen;
  Vrel_Manager* m = &add_manager([](Vrel_Manager& v) { v.isAd1 = true; });
  ASSERT_GT(until_ready(*m), 0);
  EXPECT_EQ(server().requests("/ad/1.json"), 2);  // the two sets fetch the feed once each
  seen.push_back(shown(*m, 1));
  EXPECT_EQ(shown(*m, 2), store("com.tarnix.solo"));
  m->ResetMainBanners();
  ASSERT_GT(until_ready(*m), 0);
  seen.push_back(shown(*m, 1));
  EXPECT_EQ(server().requests("/ad/1.json"), 2);  // the held feed serves the reset
  for (int run = 0; run < 2; ++run) {
    // The engine is replaced but the preferences carry over, so the rotation goes on from the
    // saved place instead of starting again.
    new_engine();
    m = &add_manager([](Vrel_Manager& v) { v.isAd1 = true; });
    ASSERT_GT(until_ready(*m), 0);
    seen.push_back(shown(*m, 1));
  }
  // Candidate 1, 2, 0, 1 of screen 1 in the reversed order a, b, c.
  EXPECT_EQ(seen, (std::vector<std::string>{store("com.morvade.b"), store("com.morvade.c"),
                                            store("com.morvade.a"), store("com.morvade.b")}));
  // Only the enabled screen keeps its place; the single candidate of screen 2 shows every time.
  EXPECT_EQ(engine().prefs().get_int("Vrel_ADSlot_0", -1), 1);
  // The fallback of -1 comes back, which shows that the key was never written.
  EXPECT_EQ(engine().prefs().get_int("Vrel_ADSlot_1", -1), -1);
  EXPECT_EQ(shown(*m, 2), store("com.tarnix.solo"));
  // Two requests for the first manager and two for each of the two restarts; the reset added none.
  EXPECT_EQ(server().requests("/ad/1.json"), 6);
}

// With the switch off the choice stays at candidate 1, which is b, and no place is saved, so
// neither a reset nor a restart has anything to move on from.
TEST_F(BannerManager, AScreenWithItsSwitchOffShowsTheSameCandidateHoweverOftenItIsReset) {
  Vrel_Manager& m = add_manager();
  ASSERT_GT(until_ready(m), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(shown(m, 1), store("com.morvade.b"));
    m.ResetMainBanners();
    ASSERT_GT(until_ready(m), 0);
  }
  EXPECT_EQ(engine().prefs().get_int("Vrel_ADSlot_0", -1), -1);
}

TEST_F(BannerManager, AResetCostsNoRequestAndNoFileReadAndTheViewsSwitchTogether) {
  // The backscreen set loads all four images, so the one screen 1 moves on to is in memory
  // whatever the shuffle drew.
  Vrel_Manager& m = add_manager([](Vrel_Manager& v) {
    v.isAd1 = true;
    v.Backscreen_AdLimit = 4;
  });
  std::vector<RawImage*> views;
  std::vector<Vrel_Handler*> handlers;
  engine().begin_batch();
  for (int id : {1, 2}) {
    GameObject& o = engine().create("Vrel_Handler" + std::to_string(id - 1));
    views.push_back(&o.add_component<RawImage>());
    handlers.push_back(&o.add_component<Vrel_Handler>());
    handlers.back()->bannerID = id;
  }
  engine().end_batch();
  ASSERT_GT(until_ready(m), 0);
  frames(2);
  const TextureRef before = views[0]->texture;
  ASSERT_TRUE(before);
  EXPECT_EQ(views[0]->color.w, 1);
  const int requests = server().total_requests();
  net::Fetcher& fetcher = *net::Fetcher::of(engine());
  const std::size_t reads = fetcher.file_reads(), gets = fetcher.requests();

  m.ResetMainBanners();
  EXPECT_FALSE(m.Main_VrelReady());
  std::vector<std::string> marks[2];
  for (int f = 1; f <= 6; ++f) {
    frames(1);
    if (!m.Main_VrelReady()) {
      EXPECT_EQ(views[0]->texture, before) << f;  // kept meanwhile
    }
    for (int v = 0; v < 2; ++v)
      marks[v].push_back(handlers[static_cast<std::size_t>(v)]->textureSet ? "set" : "wait");
  }
  EXPECT_TRUE(m.Main_VrelReady());
  EXPECT_NE(views[0]->texture, before);  // screen 1 moved on
  EXPECT_EQ(views[0]->texture, m.Main_BannerTextures[0]);
  EXPECT_EQ(marks[0], marks[1]);  // both views reload in the same frames
  EXPECT_EQ(server().total_requests(), requests);
  EXPECT_EQ(fetcher.file_reads(), reads);
  EXPECT_EQ(fetcher.requests(), gets);
}

TEST_F(BannerManager, ViewsShowTheirScreensBannerAndAClickOpensItsAddress) {
  Vrel_Manager& m = add_manager();
  engine().begin_batch();
  GameObject& o = engine().create("Vrel_Handler");
  auto& raw = o.add_component<RawImage>();
  o.add_component<Button>().bind(o, "FncBtnPress");
  o.add_component<Vrel_Handler>().bannerID = 2;
  GameObject& far = engine().create("Vrel_Handler1");
  auto& far_raw = far.add_component<RawImage>();
  far.add_component<Vrel_Handler>().bannerID = 7;
  engine().end_batch();
  frames(1);
  EXPECT_EQ(raw.color.w, 0);  // invisible until its set is ready, and no place to tap
  EXPECT_FALSE(o.get_component<Button>()->click());
  o.get_component<Vrel_Handler>()->FncBtnPress();  // called by name all the same
  EXPECT_TRUE(logged("Vrel_Handler: I am clicked."));
  EXPECT_TRUE(engine().urls().opened().empty());

  ASSERT_GT(until_ready(m), 0);
  frames(2);
  ASSERT_TRUE(raw.texture);
  EXPECT_EQ(raw.texture->width, 512);
  EXPECT_EQ(raw.texture->name, img("rallymud.jpg", "3"));
  EXPECT_EQ(raw.color.w, 1);
  o.get_component<Button>()->click();
  EXPECT_EQ(engine().urls().opened(), std::vector<std::string>{store("com.tarnix.solo")});
  // Past the set: invisible, and the accessor's two lines in every frame.
  EXPECT_FALSE(far_raw.texture);
  EXPECT_EQ(far_raw.color.w, 0);
  const int lines = log_count("GetAdTexture requested! bannerIndex:7, isBackscreen:False");
  frames(3);
  EXPECT_EQ(log_count("GetAdTexture requested! bannerIndex:7, isBackscreen:False"), lines + 3);
}

// A banner view as the scenes build it: a raw image and a button bound to FncBtnPress.
struct View {
  GameObject* object;
  RawImage* raw;
  Button* button;
};

View add_view(Engine& e, const std::string& name, int banner_id) {
  e.begin_batch();
  GameObject& o = e.create(name);
  View v{&o, &o.add_component<RawImage>(), &o.add_component<Button>()};
  v.button->bind(o, "FncBtnPress");
  o.add_component<Vrel_Handler>().bannerID = banner_id;
  e.end_batch();
  return v;
}

TEST_F(BannerManager, ABannerWithoutAPictureIsNeitherShownNorClickable) {
  write_file(www() / "img/fake.png", "<html>not a picture</html>");
  write_feed({{"31", store("com.c"), img("nighttaxi.png", "1")},
              {"21", store("com.b"), img("fake.png", "1")},
              {"11", store("com.a"), img("harbourrush.png", "1")}});
  // Screen 2's image fails to load; screen 3 is left out and keeps its see-through blank.
  Vrel_Manager& m = add_manager([](Vrel_Manager& v) { v.includedScreenIDs = {1, 2}; });
  const View shown = add_view(engine(), "Vrel_Handler0", 1);
  const View failed = add_view(engine(), "Vrel_Handler1", 2);
  const View blank = add_view(engine(), "Vrel_Handler2", 3);
  frames(1);
  EXPECT_FALSE(shown.button->click());  // nothing to show yet, nothing to tap
  ASSERT_GT(until_ready(m), 0);
  frames(2);
  ASSERT_TRUE(shown.raw->texture);
  EXPECT_EQ(shown.raw->color.w, 1);
  EXPECT_TRUE(shown.button->click());
  for (const View& v : {failed, blank}) {
    const std::string name = v.object->name();
    EXPECT_EQ(v.raw->color.w, 0) << name;
    EXPECT_FALSE(v.button->enabled()) << name;
    EXPECT_FALSE(v.button->click()) << name;
    v.object->get_component<Vrel_Handler>()->FncBtnPress();  // called by name, it opens nothing
    EXPECT_TRUE(logged(name + ": I am clicked.")) << name;
  }
  EXPECT_EQ(engine().urls().opened(), std::vector<std::string>{store("com.a")});
  EXPECT_EQ(m.GetAdURL(3, false), store("com.c"));  // the manager still holds the address
}

TEST_F(BannerManager, AViewWhoseNextBannerHasNoPictureHidesAndOpensNothing) {
  write_file(www() / "img/fake.png", "<html>not a picture</html>");
  // Reversed: candidate 0 is the broken one, candidate 1 (the first run's) the good one.
  write_feed({{"12", store("com.good"), img("harbourrush.png", "1")},
              {"11", store("com.broken"), img("fake.png", "1")}});
  Vrel_Manager& m = add_manager([](Vrel_Manager& v) { v.isAd1 = true; });
  const View view = add_view(engine(), "Vrel_Handler", 1);
  ASSERT_GT(until_ready(m), 0);
  frames(2);
  ASSERT_TRUE(view.raw->texture);
  EXPECT_TRUE(view.button->click());
  m.ResetMainBanners();
  ASSERT_GT(until_ready(m), 0);
  frames(2);
  // Not the good game's picture over the broken game's address: nothing, and no tap.
  EXPECT_EQ(m.GetAdURL(1, false), store("com.broken"));
  EXPECT_FALSE(view.raw->texture);
  EXPECT_EQ(view.raw->color.w, 0);
  EXPECT_FALSE(view.button->click());
  EXPECT_EQ(engine().urls().opened(), std::vector<std::string>{store("com.good")});
}

TEST_F(BannerManager, OnlyWebAndStoreAddressesAreOpened) {
  write_feed({{"14", "market://details?id=com.a.b", img("harbourrush.png")},
              {"13", "file:///etc/passwd", img("harbourrush.png")},
              {"12", "javascript:alert(1)", img("harbourrush.png")},
              {"11", "HTTPS://play.example/x", img("harbourrush.png")}});
  Vrel_Manager& m = add_manager([](Vrel_Manager& v) { v.isAd1 = true; });
  std::vector<std::string> opened;
  int refused = 0;
  for (int run = 0; run < 4; ++run) {
    if (run > 0) {
      new_engine();
      add_manager([](Vrel_Manager& v) { v.isAd1 = true; });
    }
    Vrel_Manager& now = *Vrel_Manager::Instance;
    ASSERT_GT(until_ready(now), 0);
    engine().begin_batch();
    auto& view = engine().create("Vrel_Handler").add_component<Vrel_Handler>();
    engine().end_batch();
    frames(1);  // the view takes its picture when it starts
    view.FncBtnPress();
    for (auto& u : engine().urls().opened()) opened.push_back(u);
    refused += log_count("Banner address not opened: file:///etc/passwd: not http/https") +
               log_count("Banner address not opened: javascript:alert(1): not http/https");
  }
  (void)m;
  EXPECT_EQ(opened,
            (std::vector<std::string>{"market://details?id=com.a.b", "HTTPS://play.example/x"}));
  EXPECT_EQ(refused, 2);
}

TEST_F(BannerManager, InstalledAppsAreLeftOutAndAScreenOfThemIsRunOnce) {
  auto android = std::make_unique<FakeAndroid>();
  // The list has stray spaces and empty entries on purpose: the names must be trimmed and the
  // blanks dropped, as the expected InstalledApps shows.
  android->lists["com.morvade."] = " com.morvade.b,com.morvade.x,, ";
  android->lists["com.tarnix."] = "com.tarnix.solo,";
  // The bridge must be in place before the manager is added, since the manager asks for the
  // installed packages while it loads.
  android::install_bridge(std::move(android));
  Vrel_Manager& m = add_manager([](Vrel_Manager& v) { v.isAd1 = v.isAd2 = true; });
  ASSERT_GT(until_ready(m), 0);
  EXPECT_EQ(m.InstalledApps(),
            (std::vector<std::string>{"com.morvade.b", "com.morvade.x", "com.tarnix.solo"}));
  // Screen 2 has one candidate and it is installed, so leaving it out would empty the screen. The
  // screen is then run again with installed apps allowed, and this is logged once.
  EXPECT_EQ(log_count("All games in slot installed (Main) Screen ID: 2"), 1);
  EXPECT_FALSE(logged("Screen ID: 1"));
  // Screen 1 rotates over a and c only (b is installed): candidate 1 is c.
  EXPECT_EQ(shown(m, 1), store("com.morvade.c"));
  EXPECT_EQ(shown(m, 2), store("com.tarnix.solo"));
  EXPECT_TRUE(JarLoader::ScriptReady);
  EXPECT_TRUE(engine().find("JarLoaderObj"));
}

TEST_F(BannerManager, OnTheDesktopNothingIsInstalled) {
  Vrel_Manager& m = add_manager();
  ASSERT_GT(until_ready(m), 0);
  EXPECT_TRUE(m.InstalledApps().empty());
  // No Android bridge is installed here, so the package list is an empty string and the density
  // falls back to 96.
  EXPECT_EQ(JarLoader::GetPackageList(engine(), "com.morvade."), "");
  EXPECT_EQ(JarLoader::GetDensity(engine()), 96);
}

// The first loader stays. The second removes its whole object, not just its component, which shows
// after one frame.
TEST_F(BannerManager, ASecondJarLoaderDestroysItsOwnObject) {
  new_engine();
  engine().create("first").add_component<JarLoader>();
  engine().create("second").add_component<JarLoader>();
  frames(1);
  EXPECT_TRUE(engine().find("first"));
  EXPECT_FALSE(engine().find("second"));
}

TEST_F(BannerManager, BackscreenTakesDistinctGamesThenInstalledOnesShuffledAndLoadsTheLimit) {
  // Six entries but five games: the second one differs only by an extra parameter, and the package
  // id is what identifies a game.
  write_feed({{"11", store("com.morvade.a"), img("harbourrush.png", "1")},
              {"12", store("com.morvade.a") + "&ref=again", img("skycourier.jpg", "1")},
              {"13", store("com.morvade.b"), img("nighttaxi.png", "1")},
              {"21", store("com.tarnix.c"), img("towtruckhero.png", "1")},
              {"22", store("com.tarnix.d"), img("rallymud.jpg", "1")},
              {"23", store("com.own.game"), img("dravoline.png", "1")}});
  auto android = std::make_unique<FakeAndroid>();
  android->lists["com.tarnix."] = "com.tarnix.c,com.tarnix.d,";
  android->lists["com.morvade."] = "com.morvade.b,";
  android::install_bridge(std::move(android));
  Vrel_Manager& m = add_manager();
  ASSERT_GT(until_ready(m), 0);
  // Two not installed (fewer than 3): the re-run appends the three installed ones; the game's
  // own entry may be a backscreen game; the second com.morvade.a is a duplicate.
  std::vector<std::string> urls = m.Backscreen_BannerURLs;
  // The order is shuffled, so the addresses are sorted before being compared as a set.
  std::sort(urls.begin(), urls.end());
  EXPECT_EQ(urls, (std::vector<std::string>{store("com.morvade.a"), store("com.morvade.b"),
                                            store("com.own.game"), store("com.tarnix.c"),
                                            store("com.tarnix.d")}));
  // All five addresses are kept, but images are loaded only up to the limit of 3.
  EXPECT_EQ(m.Backscreen_BannerTextures.size(), 3u);
  EXPECT_TRUE(logged("test>>>>>>3"));
  EXPECT_FALSE(logged("test>>>>>>4"));
  // The images follow their addresses through the shuffle.
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& u = m.Backscreen_BannerURLs[i];
    const auto& t = m.Backscreen_BannerTextures[i];
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name, m.Backscreen_BannerImageURLs[i]) << u;
  }
  // The same start frame gives the same order: a headless run repeats.
  const auto first_order = m.Backscreen_BannerURLs;
  new_engine();
  Vrel_Manager& again = add_manager();
  ASSERT_GT(until_ready(again), 0);
  EXPECT_EQ(again.Backscreen_BannerURLs, first_order);
  // A reset draws a new order from the held feed, without asking the server.
  const int feeds = server().requests("/ad/1.json");
  std::set<std::vector<std::string>> orders{first_order};
  for (int i = 0; i < 4; ++i) {
    // The order depends on the frame at which it is drawn, so each pass waits a different number
    // of frames to get another one.
    frames(i + 1);
    again.ResetBackscreenBanners();
    ASSERT_GT(until_ready(again), 0);
    EXPECT_EQ(again.Backscreen_BannerURLs.size(), 5u);
    orders.insert(again.Backscreen_BannerURLs);
  }
  // Two draws may happen to agree, so only more than one distinct order is required, not five.
  EXPECT_GT(orders.size(), 1u);
  EXPECT_EQ(server().requests("/ad/1.json"), feeds);
}

TEST_F(BannerManager, TheBackscreenOrderFollowsTheRunsSeed) {
  write_feed({{"11", store("com.morvade.a"), img("harbourrush.png", "1")},
              {"12", store("com.morvade.b"), img("skycourier.jpg", "1")},
              {"13", store("com.morvade.c"), img("nighttaxi.png", "1")},
              {"21", store("com.tarnix.d"), img("towtruckhero.png", "1")},
              {"22", store("com.tarnix.e"), img("rallymud.jpg", "1")}});
  auto order = [this](std::uint64_t seed) {
    new_engine();
    engine().set_run_seed(seed);
    Vrel_Manager& m = add_manager();
    EXPECT_GT(until_ready(m), 0);
    return m.Backscreen_BannerURLs;
  };
  // Each start is its own run with the feed arriving in the same frame: only the seed differs.
  std::set<std::vector<std::string>> orders;
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) orders.insert(order(seed));
  EXPECT_GT(orders.size(), 1u);
  EXPECT_EQ(order(0x5eedull << 32), order(0x5eedull << 32));  // the same seed repeats
}

TEST_F(BannerManager, FewerBackscreenGamesThanTheLimitLoadWhatThereIs) {
  // Neither address has a package id, so the address itself tells the games apart, and the equal
  // pair counts as one.
  write_feed({{"11", "no-key-address", img("harbourrush.png", "1")},
              {"12", "no-key-address", img("skycourier.jpg", "1")}});
  Vrel_Manager& m = add_manager([](Vrel_Manager& v) { v.Backscreen_AdLimit = 5; });
  ASSERT_GT(until_ready(m), 0);
  EXPECT_EQ(m.Backscreen_BannerURLs, std::vector<std::string>{"no-key-address"});
  EXPECT_EQ(m.Backscreen_BannerTextures.size(), 1u);
  EXPECT_EQ(m.GetAdTexture(1, true), m.Backscreen_BannerTextures[0]);
  // The index counts from 1, so 2 is past the single game and gives an empty texture instead of
  // reading beyond the list.
  EXPECT_FALSE(m.GetAdTexture(2, true));
  EXPECT_TRUE(logged("COUNT IS>>>>>>>>>>>>>>1"));
}

TEST_F(BannerManager, WithoutAServerTheFetchIsLoggedAndNoBannerShows) {
  Vrel_Manager& m = add_manager([](Vrel_Manager& v) {
    // Both sets point at a port where no server is expected to answer, so each one fails by itself
    // and the log line must appear twice.
    v.Vrel_AdURL = v.Vrel_AdURL_Backscreen = "http://127.0.0.1:1/ad/1.json";
  });
  engine().begin_batch();
  auto& view = engine().create("Vrel_Handler").add_component<Vrel_Handler>();
  engine().end_batch();
  frames(30);
  EXPECT_FALSE(m.Main_VrelReady());
  EXPECT_FALSE(m.Backscreen_VrelReady());
  EXPECT_EQ(log_count("Banner feed not loaded: http://127.0.0.1:1/ad/1.json: "), 2);
  EXPECT_FALSE(view.textureSet);
  // A reset without a loaded feed must do nothing; above all it must not make the set look ready.
  m.ResetMainBanners();  // nothing to reset
  frames(2);
  EXPECT_FALSE(m.Main_VrelReady());
}

TEST_F(BannerManager, RefusedFeedsAndImagesNameTheAddressAndTheReason) {
  std::string deep = "{\"slots\":[" + std::string(40, '[') + std::string(40, ']') + "]}";
  write_file(www() / "ad/deep.json", deep);
  write_file(www() / "ad/big.json",
             "{\"slots\":[],\"pad\":\"" + std::string(Vrel_Manager::kFeedMaxBytes, 'x') + "\"}");
  write_file(www() / "img/fake.png", "<html>not a picture</html>");
  write_feed({{"13", store("com.a"), img("fake.png", "1")},
              {"12", store("com.b"), "file:///etc/hostname"},
              {"11", store("com.c"), "ftp://127.0.0.1/x.png"}},
             "ad/imgs.json");
  Vrel_Manager& m = add_manager([this](Vrel_Manager& v) {
    v.Vrel_AdURL = server().url("/ad/deep.json");
    v.Vrel_AdURL_Backscreen = server().url("/ad/big.json");
  });
  frames(10);
  EXPECT_TRUE(logged("Banner feed not loaded: " + server().url("/ad/deep.json") + ": too deep"));
  EXPECT_TRUE(logged("Banner feed not loaded: " + server().url("/ad/big.json") + ": too large"));
  EXPECT_FALSE(m.Main_VrelReady());

  new_engine();
  Vrel_Manager& imgs = add_manager([this](Vrel_Manager& v) {
    v.Vrel_AdURL = v.Vrel_AdURL_Backscreen = server().url("/ad/imgs.json");
    v.isAd1 = true;
  });
  for (int run = 0; run < 3; ++run) {
    ASSERT_GT(until_ready(imgs), 0);
    imgs.ResetMainBanners();
  }
  EXPECT_TRUE(logged("Banner image not loaded: " + img("fake.png", "1") + ": not an image"));
  EXPECT_TRUE(logged("Banner image not loaded: file:///etc/hostname: not http/https"));
  EXPECT_TRUE(logged("Banner image not loaded: ftp://127.0.0.1/x.png: not http/https"));
  // A failed image stores nothing, on disk or in memory.
  EXPECT_TRUE(imgs.CachedURLs.empty());
  EXPECT_FALSE(fs::exists(cache() / promo::cache_file_name(img("fake.png"), 1)));
}

TEST_F(BannerManager, TheKeyGResetsLikeResetMainBannersAndOnlyAReadySet) {
  Vrel_Manager& m = add_manager([](Vrel_Manager& v) { v.isAd1 = true; });
  // The early press must not be remembered: the first place saved is 1, and not 2 as it would be
  // if the key had also caused a reset.
  engine().input().press_key("g");  // before the set is ready: nothing to reset
  frames(1);
  engine().input().release_key("g");
  ASSERT_GT(until_ready(m), 0);
  EXPECT_EQ(engine().prefs().get_int("Vrel_ADSlot_0", -1), 1);
  engine().input().press_key("g");
  frames(1);
  engine().input().release_key("g");
  ASSERT_GT(until_ready(m), 0);  // images in memory: ready again at the end of that frame
  // One step further than before, and candidate 2 in the order a, b, c is c.
  EXPECT_EQ(engine().prefs().get_int("Vrel_ADSlot_0", -1), 2);
  EXPECT_EQ(shown(m, 1), store("com.morvade.c"));
}

// Valid JSON without a slots list counts as an empty feed, not a failed one: both sets become
// ready, whereas a feed that cannot be loaded leaves them waiting.
TEST_F(BannerManager, AFeedWithoutSlotsMakesBothSetsReadyAndEmpty) {
  write_file(www() / "ad/1.json", R"({"banners": []})");
  Vrel_Manager& m = add_manager();
  ASSERT_GT(until_ready(m), 0);
  EXPECT_TRUE(m.Main_BannerURLs.empty());
  EXPECT_TRUE(m.Backscreen_BannerURLs.empty());
  EXPECT_FALSE(m.GetAdTexture(1, false));
  EXPECT_EQ(m.GetAdURL(1, true), "");
}

TEST_F(BannerManager, InstanceIsClearedWhenTheManagerIsDestroyed) {
  Vrel_Manager& m = add_manager();
  EXPECT_EQ(Vrel_Manager::Instance, &m);
  engine().destroy(m.object());
  // A frame passes before the check, so the destruction has been carried out by then. Leaving the
  // static pointer set would let later callers reach a dead manager.
  frames(1);
  EXPECT_EQ(Vrel_Manager::Instance, nullptr);
}

}  // namespace
}  // namespace dravoline::test

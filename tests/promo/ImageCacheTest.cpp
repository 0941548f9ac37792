// Banner images through the memory cache and the file cache in the data folder's "banners".

#include <chrono>
#include <iterator>
#include <set>

#include "PromoFixture.h"
#include "platform/net/ImageDecoder.h"
#include "promo/BannerCacheName.h"

namespace dravoline::test {
namespace {

using namespace std::chrono_literals;

class ImageCache : public PromoTest {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    write_feed({{"21", store("com.b"), img("skycourier.jpg", "9")},
                {"11", store("com.a"), img("harbourrush.png", "4")}});
  }
  // The cache file of an image address.
  fs::path file_of(const std::string& url) const {
    const promo::ImageAddress a = promo::split_image_address(url);
    return cache() / promo::cache_file_name(a.base, a.stamp);
  }
  Vrel_Manager& run(bool caching = true) {
    new_engine();
    Vrel_Manager& m = add_manager([caching](Vrel_Manager& v) {
      v.UseCaching = caching;
      v.Backscreen_AdLimit = 0;  // the main set alone, so each image is asked for once
    });
    EXPECT_GT(until_ready(m), 0);
    return m;
  }
};

TEST_F(ImageCache, FilesAreNamedByImageAndStampAndLaterRunsReadThem) {
  Vrel_Manager& first = run();
  EXPECT_EQ(server().requests("/img/harbourrush.png"), 1);
  EXPECT_EQ(server().requests("/img/skycourier.jpg"), 1);
  EXPECT_TRUE(fs::exists(file_of(img("harbourrush.png", "4"))));
  EXPECT_TRUE(fs::exists(file_of(img("skycourier.jpg", "9"))));
  EXPECT_EQ(fs::file_size(file_of(img("skycourier.jpg", "9"))),
            fs::file_size(www() / "img/skycourier.jpg"));
  EXPECT_EQ(first.CachedURLs.at(img("harbourrush.png")), 4);
  EXPECT_TRUE(logged("LocalName: ") == false);  // the main set only traces its file names

  // An old last-write time is renewed by the read.
  const auto old = fs::file_time_type::clock::now() - 24h * 20;
  fs::last_write_time(file_of(img("harbourrush.png", "4")), old);
  Vrel_Manager& second = run();
  EXPECT_EQ(server().requests("/img/harbourrush.png"), 1);  // read from the file
  EXPECT_EQ(net::Fetcher::of(engine())->file_reads(), 2u);
  EXPECT_GT(fs::last_write_time(file_of(img("harbourrush.png", "4"))), old + 24h);
  ASSERT_TRUE(second.Main_BannerTextures[0]);
  EXPECT_EQ(second.Main_BannerTextures[0]->width, 512);

  // A new stamp is a new image and a new file.
  write_feed({{"21", store("com.b"), img("skycourier.jpg", "9")},
              {"11", store("com.a"), img("harbourrush.png", "5")}});
  run();
  EXPECT_EQ(server().requests("/img/harbourrush.png"), 2);
  EXPECT_TRUE(fs::exists(file_of(img("harbourrush.png", "5"))));
  EXPECT_TRUE(fs::exists(file_of(img("harbourrush.png", "4"))));
}

TEST_F(ImageCache, TwoImagesWithTheSameFileNameAndStampKeepTheirOwnPictures) {
  // Two games' banners, both ".../banner.png?7", in folders of their own on the server.
  fs::create_directories(www() / "img/a");
  fs::create_directories(www() / "img/b");
  fs::copy_file(www() / "img/harbourrush.png", www() / "img/a/banner.png");
  fs::copy_file(www() / "img/nighttaxi.png", www() / "img/b/banner.png");
  write_feed({{"21", store("com.b"), server().url("/img/b/banner.png?7")},
              {"11", store("com.a"), server().url("/img/a/banner.png?7")}});
  auto pixels = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::string why;
    TextureRef t = net::decode_image(bytes, 1 << 22, why);
    return t ? t->rgba : std::vector<std::uint8_t>{};
  };
  const std::vector<std::uint8_t> a = pixels(www() / "img/a/banner.png");
  const std::vector<std::uint8_t> b = pixels(www() / "img/b/banner.png");
  ASSERT_FALSE(a.empty());
  ASSERT_NE(a, b);

  // Each screen shows its own game's picture, on the first start (downloads) and on the next
  // (both read from their files).
  for (int start = 1; start <= 2; ++start) {
    Vrel_Manager& m = run();
    ASSERT_TRUE(m.Main_BannerTextures[0] && m.Main_BannerTextures[1]) << start;
    EXPECT_EQ(m.Main_BannerTextures[0]->rgba, a) << start;
    EXPECT_EQ(m.Main_BannerTextures[1]->rgba, b) << start;
  }
  EXPECT_EQ(server().requests("/img/a/banner.png"), 1);
  EXPECT_EQ(server().requests("/img/b/banner.png"), 1);
  EXPECT_EQ(net::Fetcher::of(engine())->file_reads(), 2u);
  EXPECT_EQ(std::distance(fs::directory_iterator(cache()), fs::directory_iterator()), 2);
}

TEST_F(ImageCache, AFileOfAnEarlierVersionIsNoLongerReadAndAgesOut) {
  // Named without the hash, it may hold another game's picture of the same name and stamp.
  fs::create_directories(cache());
  const fs::path old = cache() / "harbourrush_4.png";
  fs::copy_file(www() / "img/nighttaxi.png", old);
  run();
  EXPECT_EQ(server().requests("/img/harbourrush.png"), 1);
  EXPECT_TRUE(fs::exists(file_of(img("harbourrush.png", "4"))));
  EXPECT_TRUE(fs::exists(old));  // left alone while young, never renewed
  fs::last_write_time(old, fs::file_time_type::clock::now() - 24h * 30);
  run();
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(file_of(img("harbourrush.png", "4"))));
}

TEST_F(ImageCache, WithCachingOffEveryRunDownloadsAndWritesTheFileAgain) {
  run(false);
  fs::last_write_time(file_of(img("harbourrush.png", "4")), fs::file_time_type::clock::now() - 48h);
  run(false);
  EXPECT_EQ(server().requests("/img/harbourrush.png"), 2);
  EXPECT_EQ(net::Fetcher::of(engine())->file_reads(), 0u);
  EXPECT_GT(fs::last_write_time(file_of(img("harbourrush.png", "4"))),
            fs::file_time_type::clock::now() - 1h);
}

TEST_F(ImageCache, AnUnusableCacheFileIsDownloadedAgainOnce) {
  fs::create_directories(cache());
  write_file(file_of(img("harbourrush.png", "4")), "garbage, not a picture");
  write_file(file_of(img("skycourier.jpg", "9")), "");
  Vrel_Manager& m = run();
  EXPECT_EQ(server().requests("/img/harbourrush.png"), 1);
  EXPECT_EQ(server().requests("/img/skycourier.jpg"), 1);
  EXPECT_EQ(fs::file_size(file_of(img("harbourrush.png", "4"))),
            fs::file_size(www() / "img/harbourrush.png"));
  EXPECT_TRUE(m.Main_BannerTextures[0]);
  EXPECT_TRUE(m.Main_BannerTextures[1]);
  EXPECT_EQ(log_count("unusable"), 2);

  // The server's copy broken too: one download, no texture, nothing stored, no loop.
  write_file(www() / "img/harbourrush.png", "broken upstream");
  write_file(file_of(img("harbourrush.png", "4")), "garbage again");
  Vrel_Manager& broken = run();
  EXPECT_EQ(server().requests("/img/harbourrush.png"), 2);
  EXPECT_FALSE(broken.Main_BannerTextures[0]);
  EXPECT_FALSE(broken.CachedURLs.count(img("harbourrush.png")));
  EXPECT_FALSE(fs::exists(file_of(img("harbourrush.png", "4"))));
}

TEST_F(ImageCache, HostileImageNamesStayInsideTheCacheFolder) {
  fs::copy_file(www() / "img/harbourrush.png", www() / "img/.hidden");
  fs::copy_file(www() / "img/harbourrush.png", www() / "img/a b.png");
  write_feed({{"21", store("com.b"), server().url("/img/a%20b.png?1")},
              {"11", store("com.a"), server().url("/img/.hidden?2")}});
  Vrel_Manager& m = run();
  ASSERT_EQ(m.Main_BannerTextures.size(), 2u);
  EXPECT_TRUE(m.Main_BannerTextures[0]);
  EXPECT_TRUE(m.Main_BannerTextures[1]);
  std::set<std::string> names;
  for (const auto& f : fs::directory_iterator(cache())) names.insert(f.path().filename().string());
  const std::string spaced = promo::cache_file_name(server().url("/img/a%20b.png"), 1);
  const std::string hidden = promo::cache_file_name(server().url("/img/.hidden"), 2);
  EXPECT_EQ(names, (std::set<std::string>{spaced, hidden}));
  EXPECT_EQ(spaced.rfind("vrel-", 0), 0u);
  EXPECT_TRUE(spaced.ends_with("_1")) << spaced;
  // ".hidden" has no name before its extension: the file is visible all the same.
  EXPECT_EQ(hidden.rfind("vrel-", 0), 0u);
  EXPECT_TRUE(hidden.ends_with("_2.hidden")) << hidden;
}

TEST_F(ImageCache, TheCleanupRemovesItsOwnFilesUnusedFor30DaysAndNothingElse) {
  // The cleanup reads the real clock a moment after `now`: the young files are young by a margin
  // that a busy machine's start of the engine cannot eat up.
  fs::create_directories(cache());
  const auto now = fs::file_time_type::clock::now();
  struct File {
    fs::path path;
    fs::file_time_type written;
    bool stays;
  };
  const std::vector<File> files{
      {cache() / "old_1.png", now - 24h * 30, false},
      {cache() / "older_2.jpg", now - 24h * 400, false},
      {cache() / "young_3.png", now - 24h * 30 + 10min, true},
      {cache() / promo::cache_file_name("http://h/a/old.png", 1), now - 24h * 30, false},
      {cache() / promo::cache_file_name("http://h/a/young.png", 1), now - 24h * 30 + 10min, true},
      {cache() / "notes.txt", now - 24h * 400, true},
      {data() / "stale_1.png", now - 24h * 400, true},
  };
  for (const auto& f : files) {
    write_file(f.path, "x");
    fs::last_write_time(f.path, f.written);
  }
  fs::create_directories(cache() / "sub_1.png");
  Vrel_Manager& m = run();
  EXPECT_TRUE(m.cache_cleaned());
  for (const auto& f : files) EXPECT_EQ(fs::exists(f.path), f.stays) << f.path;
  EXPECT_TRUE(fs::exists(cache() / "sub_1.png"));
  EXPECT_TRUE(fs::exists(data() / "prefs.sqlite3"));
  EXPECT_TRUE(fs::exists(file_of(img("harbourrush.png", "4"))));
}

TEST_F(ImageCache, WithoutADataFolderImagesStillLoadAndNothingIsWritten) {
  new_engine();
  // This has to follow new_engine(), which sets the data folder, and precede the manager; run()
  // would set the folder again.
  engine().set_data_dir({});
  Vrel_Manager& m = add_manager();
  ASSERT_GT(until_ready(m), 0);
  EXPECT_TRUE(m.Main_BannerTextures[0]);
  EXPECT_TRUE(m.cache_folder().empty());
  EXPECT_FALSE(fs::exists(cache()));
}

TEST_F(ImageCache, ScreensLeftOutOfIncludedScreenIDsKeepABlankAndTheirAddress) {
  new_engine();
  // Only screen 2 is listed, so screen 1, at texture index 0, gets the blank while GetAdURL(1)
  // still gives its store address.
  Vrel_Manager& m = add_manager([](Vrel_Manager& v) { v.includedScreenIDs = {2}; });
  ASSERT_GT(until_ready(m), 0);
  ASSERT_TRUE(m.Main_BannerTextures[0]);
  EXPECT_EQ(m.Main_BannerTextures[0]->name, "blank");
  EXPECT_EQ(m.Main_BannerTextures[0]->width, 100);
  EXPECT_EQ(m.GetAdURL(1, false), store("com.a"));
  EXPECT_EQ(m.Main_BannerTextures[1]->name, img("skycourier.jpg", "9"));
}

}  // namespace
}  // namespace dravoline::test

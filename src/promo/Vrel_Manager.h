#pragma once
// The cross-promotion banner manager: fetches the banner feed, picks one banner per screen (the
// main set, rotating over runs) and a shuffled set of distinct games (the backscreen set),
// leaves installed apps out while the feed offers enough others, and loads the banner images
// through a memory cache and a file cache in the data folder's "banners" folder.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/net/LimitedJson.h"
#include "platform/ui/Texture.h"
#include "promo/FeedSelection.h"

namespace dravoline {

class Vrel_Manager : public Component {
 public:
  // The live manager; cleared when it is destroyed.
  static inline Vrel_Manager* Instance = nullptr;

  // Settings.
  std::string BundleID = "com.Morvade.Hovrilane";
  std::vector<int> includedScreenIDs;
  std::string Vrel_AdURL = "http://127.0.0.1:8631/ad/1.json";
  std::string Vrel_AdURL_Backscreen = "http://127.0.0.1:8631/ad/1.json";
  int Backscreen_AdLimit = 3;
  bool UseCaching = true;
  bool isAd1 = false, isAd2 = false, isAd3 = false, isAd4 = false, isAd5 = false;

  // The memory cache, by base address.
  std::map<std::string, int> CachedURLs;
  std::map<std::string, TextureRef> CachedTextures;

  // The sets: element k of the main set belongs to screen k + 1.
  std::vector<std::string> Main_BannerURLs, Main_BannerImageURLs;
  std::vector<TextureRef> Main_BannerTextures;
  std::vector<std::string> Backscreen_BannerURLs, Backscreen_BannerImageURLs;
  std::vector<TextureRef> Backscreen_BannerTextures;

  std::optional<nlohmann::json> MainRootNode, BackscreenRootNode;

  bool Main_VrelReady() const { return _Main_VrelReady; }
  void Main_VrelReady(bool v) { _Main_VrelReady = v; }
  bool Backscreen_VrelReady() const { return _Backscreen_VrelReady; }
  void Backscreen_VrelReady(bool v) { _Backscreen_VrelReady = v; }
  // Unscaled time of the last completion, so the banner views reload once per completion even
  // while the game is paused.
  double MainLastUpdated() const { return _MainLastUpdated; }
  void MainLastUpdated(double t) { _MainLastUpdated = t; }
  double BackscreenLastUpdated() const { return _BackscreenLastUpdated; }
  void BackscreenLastUpdated(double t) { _BackscreenLastUpdated = t; }
  const std::vector<std::string>& InstalledApps() const { return _InstalledApps; }
  void InstalledApps(std::vector<std::string> apps) { _InstalledApps = std::move(apps); }

  void on_create() override;
  void start() override;
  void update() override;
  void on_destroy() override;

  void ResetMainBanners();
  void ResetBackscreenBanners();
  void UpdateInstalledPackages();
  void OnVrelComplete();
  Routine FetchMainBanners(std::vector<bool> SkipInstalledCheck = {});
  Routine FetchBackscreenBanners(bool SkipInstalledCheck);
  void ProcessRequest(const std::string& URL);
  void DebugLog(const std::string& Message);

  bool NeedToDownload(const std::string& URL, int TimeStamp);
  void SetCachedTexture(const std::string& URL, int TimeStamp, TextureRef DLTexture);
  void CleanOldCacheData();
  TextureRef GetAdTexture(int bannerIndex, bool isBackscreen);
  std::string GetAdURL(int bannerIndex, bool isBackscreen);

  // The see-through 100×100 stand-in of a screen whose image is not loaded (left out of
  // includedScreenIDs): no picture, so a view shows nothing for it.
  static const TextureRef& blank_texture();

  // The folder of the cache files; empty when the run has no data folder (no file cache).
  std::string cache_folder() const;
  bool cache_cleaned() const { return cleaned_; }

  std::span<const Operation> operations() const override;

  static constexpr std::size_t kFeedMaxBytes = 1u << 20;
  static constexpr int kFeedMaxDepth = 16;

 private:
  // What one image step delivers; the routine that started the step awaits it.
  struct ImageSlot {
    bool done = false;
    TextureRef texture;
  };
  // Loads one banner image: memory, then the cache file, then the network.
  Routine image_step(std::string address, bool backscreen, std::shared_ptr<ImageSlot> out);
  // Parses a fetched feed; nothing when it failed (the reason goes to the log).
  std::optional<nlohmann::json> take_feed(const std::string& url, const std::string& body,
                                          const std::string& error);
  void log_skipped(const std::string& url, int skipped);

  bool _Main_VrelReady = false;
  bool _Backscreen_VrelReady = false;
  std::vector<std::string> _InstalledApps;
  double _MainLastUpdated = 0;
  double _BackscreenLastUpdated = 0;
  bool cleaned_ = false;
  std::vector<promo::FeedEntry> main_entries_, backscreen_entries_;
};

}  // namespace dravoline

/*
 * Loads two sets of banners, main and backscreen, and keeps their addresses and pictures ready for
 * the views. For each set a routine fetches the feed once, selects entries, loads the chosen
 * images one after another through image_step(), and only then raises the ready flag and stamps
 * the time, which Vrel_Handler polls. A reset empties one set and runs its routine again on the
 * feed already held. Both sets share the list of installed apps, the pictures in memory and the
 * cache folder on disk. When both sets are ready, old cache files are cleaned out once.
 */
#include "promo/Vrel_Manager.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/Engine.h"
#include "platform/net/Fetcher.h"
#include "platform/store/PrefsStore.h"
#include "progress/PrefKeys.h"
#include "promo/BannerCacheName.h"
#include "promo/JarLoader.h"

namespace dravoline {

namespace fs = std::filesystem;

namespace {

const char* flag(bool b) {
  return b ? "True" : "False";
}

// Turns {"slots":[a,b,c]} into {"slots":[c,b,a]} and drops all other members. A document that is
// no object, or whose "slots" is no array, gives an empty list, so the caller can read the result
// without further checks.
nlohmann::json reversed_slots(const nlohmann::json& doc) {
  nlohmann::json slots = nlohmann::json::array();
  if (doc.is_object())
    if (auto it = doc.find("slots"); it != doc.end() && it->is_array())
      for (auto el = it->rbegin(); el != it->rend(); ++el) slots.push_back(*el);
  return nlohmann::json{{"slots", std::move(slots)}};
}

}  // namespace

// Returns the same object on each call, because Vrel_Handler recognises the blank by comparing
// pointers; a fresh copy would count as a real picture and make the banner tappable. Its 40,000
// zero bytes are 100 x 100 fully transparent RGBA pixels.
const TextureRef& Vrel_Manager::blank_texture() {
  static const TextureRef blank = [] {
    auto t = std::make_shared<Texture>();
    t->name = "blank";
    t->width = 100;
    t->height = 100;
    t->rgba.assign(100 * 100 * 4, 0);
    return t;
  }();
  return blank;
}

void Vrel_Manager::on_create() {
  Instance = this;
  DebugLog("Vrel Manager is awake!");
}

void Vrel_Manager::on_destroy() {
  // Cleared only if it still points here, so destroying an older manager does not unhook a newer
  // one.
  if (Instance == this) Instance = nullptr;
}

void Vrel_Manager::start() {
  // The installed apps must be known before the routines start, since both selections filter by
  // them.
  UpdateInstalledPackages();
  start_routine(FetchMainBanners());
  start_routine(FetchBackscreenBanners(false));
}

void Vrel_Manager::update() {
  // Has an effect only while the main set is ready; see the guard in ResetMainBanners().
  if (input().key_down("g")) ResetMainBanners();
}

void Vrel_Manager::DebugLog(const std::string& Message) {
  debug_hook(Message);
}

void Vrel_Manager::ProcessRequest(const std::string& URL) {
  // Fire and forget: the answer is not used, and the result is dropped when delivered.
  if (auto* fetcher = net::Fetcher::of(engine())) fetcher->get(URL);
}

// --- installed apps ---------------------------------------------------------------------------

void Vrel_Manager::UpdateInstalledPackages() {
  DebugLog("Updating Installed packages!");
  // Cleared first because OnVrelComplete() calls this again after each load; otherwise the names
  // would pile up. If both lists come back empty, the list stays empty and no banner is filtered
  // out as installed.
  _InstalledApps.clear();
  const std::string a = JarLoader::GetPackageList(engine(), "com.morvade.");
  const std::string b = JarLoader::GetPackageList(engine(), "com.tarnix.");
  if (a.empty() && b.empty()) {
    DebugLog("Installed package list was null or empty!");
    return;
  }
  for (const std::string* list : {&a, &b}) {
    // One list may be empty while the other still counts.
    if (list->empty()) continue;
    std::vector<std::string> names = promo::split_package_list(*list);
    if (names.empty()) {
      engine().log().write("Installed package array length was 0");
      continue;
    }
    for (auto& n : names) _InstalledApps.push_back(std::move(n));
  }
}

// --- feeds ------------------------------------------------------------------------------------

std::optional<nlohmann::json> Vrel_Manager::take_feed(const std::string& url,
                                                      const std::string& body,
                                                      const std::string& error) {
  // `why` carries the reason from either stage: a fetch error skips parsing, and otherwise the
  // parser fills it in. An empty result therefore means failure, already logged, and callers just
  // stop.
  std::string why = error;
  std::optional<nlohmann::json> doc;
  if (why.empty()) doc = net::parse_limited_json(body, {kFeedMaxBytes, kFeedMaxDepth}, why);
  if (!doc) engine().log().write("Banner feed not loaded: " + url + ": " + why);
  return doc;
}

void Vrel_Manager::log_skipped(const std::string& url, int skipped) {
  if (skipped > 0)
    engine().log().write("Banner feed " + url + ": " + std::to_string(skipped) +
                         " entries without \"slotid\", \"adurl\" and \"imgurl\" skipped");
}

// Runs at most twice per load. The first pass has an empty SkipInstalledCheck; if the selection
// asks for a re-run, a second pass starts with one flag per screen and cannot ask again. The
// vector is taken by value because the routine outlives the call that started it.
Routine Vrel_Manager::FetchMainBanners(std::vector<bool> SkipInstalledCheck) {
  DebugLog(
      std::string("Fetching main banners..") +
      (SkipInstalledCheck.empty() ? "" : "(This is a re-run to include apps already installed)"));
  // Once parsed, the feed is kept, so the re-run and later resets select from the same entries
  // without another download. If the fetch or the parsing fails, the routine ends here and the set
  // does not become ready.
  if (!MainRootNode) {
    net::Fetcher* fetcher = net::Fetcher::of(engine());
    if (!fetcher) co_return;
    net::FetchRef feed = fetcher->get(Vrel_AdURL, kFeedMaxBytes);
    co_await feed;
    std::optional<nlohmann::json> doc = take_feed(Vrel_AdURL, feed->text(), feed->error());
    if (!doc) co_return;
    // The selection reads the entries from the last to the first.
    MainRootNode = reversed_slots(*doc);
    promo::FeedEntries read = promo::read_feed_entries(*MainRootNode);
    log_skipped(Vrel_AdURL, read.skipped);
    main_entries_ = std::move(read.entries);
  }

  promo::MainRules rules;
  rules.bundle_id = BundleID;
  // The rules point at this object's list rather than copying it. That holds because select_main()
  // finishes before the routine next suspends.
  rules.installed = &_InstalledApps;
  rules.remember = {isAd1, isAd2, isAd3, isAd4, isAd5};
  // Without a preference store the remembered index reads as 0 and writes are dropped, so the
  // selection still works but nothing carries over to the next run.
  PrefsStore* prefs = engine().has_prefs() ? &engine().prefs() : nullptr;
  rules.read_slot = [prefs](int s) {
    return prefs ? prefs->get_int(progress::ad_slot_key(s), 0) : 0;
  };
  rules.write_slot = [prefs](int s, int v) {
    if (prefs) prefs->set_int(progress::ad_slot_key(s), v);
  };
  promo::MainSelection sel = promo::select_main(main_entries_, rules, SkipInstalledCheck);
  for (int screen : sel.screens_all_installed)
    engine().log().write("All games in slot installed (Main) Screen ID: " + std::to_string(screen));
  // Leaves before the banner lists are touched, so the second pass has nothing to undo.
  if (sel.rerun) {
    start_routine(FetchMainBanners(std::move(sel.skip_installed)));
    co_return;
  }
  Main_BannerURLs = std::move(sel.urls);
  Main_BannerImageURLs = std::move(sel.image_urls);

  for (std::size_t i = 0; i < Main_BannerImageURLs.size(); ++i) {
    // The place is filled at once, so index i stays tied to screen i + 1 whatever happens below.
    // With includedScreenIDs {1, 3}, screen 2 keeps the blank at index 1 and its image is not
    // loaded; an empty includedScreenIDs lets every screen through.
    Main_BannerTextures.push_back(blank_texture());
    const int screen = static_cast<int>(i) + 1;
    if (!includedScreenIDs.empty() && std::find(includedScreenIDs.begin(), includedScreenIDs.end(),
                                                screen) == includedScreenIDs.end())
      continue;
    // A screen without a banner keeps its place with no texture.
    if (Main_BannerImageURLs[i].empty()) {
      Main_BannerTextures[i] = nullptr;
      continue;
    }
    // The slot is shared with image_step(), which sets `done` on each of its ways out, also on
    // failure; a path that did not would leave this routine waiting for good. A failed image
    // leaves a null texture.
    auto slot = std::make_shared<ImageSlot>();
    start_routine(image_step(Main_BannerImageURLs[i], false, slot));
    co_await net::until_set{&slot->done};
    // The index is still valid after the wait because ResetMainBanners() refuses to clear the
    // lists while the set is not ready.
    Main_BannerTextures[i] = slot->texture;
  }

  co_await end_of_frame{};
  // The flag and the stamp change with no suspension between them, so a view that sees the new
  // stamp also finds the set ready. The stamp is in unscaled time because Vrel_Handler compares it
  // with its own unscaled mark.
  _Main_VrelReady = true;
  _MainLastUpdated = time().unscaled_time();
  DebugLog("Main Vrel marked as ready!");
  OnVrelComplete();
}

// Works like the main routine, but the feed keeps its own order and the second pass takes
// installed games for the whole set instead of screen by screen.
Routine Vrel_Manager::FetchBackscreenBanners(bool SkipInstalledCheck) {
  DebugLog(std::string("Fetching backscreen banners..") +
           (SkipInstalledCheck ? "(This is a re-run to include apps already installed)" : ""));
  if (!BackscreenRootNode) {
    net::Fetcher* fetcher = net::Fetcher::of(engine());
    if (!fetcher) co_return;
    net::FetchRef feed = fetcher->get(Vrel_AdURL_Backscreen, kFeedMaxBytes);
    co_await feed;
    std::optional<nlohmann::json> doc =
        take_feed(Vrel_AdURL_Backscreen, feed->text(), feed->error());
    if (!doc) co_return;
    BackscreenRootNode = std::move(doc);
    promo::FeedEntries read = promo::read_feed_entries(*BackscreenRootNode);
    log_skipped(Vrel_AdURL_Backscreen, read.skipped);
    backscreen_entries_ = std::move(read.entries);
  }

  for (const auto& e : backscreen_entries_)
    if (e.screen > 0) engine().log().write(std::to_string(e.screen));
  // Appends to the lists. The second pass therefore keeps what the first one found and adds only
  // games not yet collected.
  promo::collect_backscreen(backscreen_entries_, _InstalledApps, SkipInstalledCheck,
                            Backscreen_BannerURLs, Backscreen_BannerImageURLs);
  // A negative limit becomes 0 before the cast; -1 would otherwise turn into a huge unsigned
  // number. With 0 there is no second pass and no image is loaded.
  const std::size_t limit = static_cast<std::size_t>(std::max(0, Backscreen_AdLimit));
  if (!SkipInstalledCheck && Backscreen_BannerURLs.size() < limit) {
    DebugLog("Less than " + std::to_string(Backscreen_AdLimit) +
             " games in slot installed (Backscreen)");
    start_routine(FetchBackscreenBanners(true));
    co_return;
  }

  // Seeded by the run's seed (drawn at each start of windowed play, fixed in headless runs) and
  // the frame (a reset draws a new order): a player's starts differ, a headless run repeats.
  const std::uint64_t run = engine().run_seed();
  // seed_seq works on 32-bit values, so the 64-bit run seed goes in as its low and high halves.
  std::seed_seq seed{static_cast<std::uint32_t>(run), static_cast<std::uint32_t>(run >> 32),
                     static_cast<std::uint32_t>(time().frame_count())};
  std::mt19937 rng(seed);
  // Both lists get the same swaps, so an address stays with its image.
  promo::shuffle_in_step(Backscreen_BannerURLs, Backscreen_BannerImageURLs, rng);

  // Only the front of the shuffled order gets pictures: with a limit of 4 and 10 games collected,
  // 4 images load. The address list keeps all 10, but GetAdTexture() returns null beyond the
  // fourth.
  const std::size_t loaded = std::min(limit, Backscreen_BannerImageURLs.size());
  for (std::size_t i = 0; i < loaded; ++i) {
    auto slot = std::make_shared<ImageSlot>();
    start_routine(image_step(Backscreen_BannerImageURLs[i], true, slot));
    co_await net::until_set{&slot->done};
    // A failed image is pushed as null too; skipping it would shift the later pictures onto the
    // wrong addresses.
    Backscreen_BannerTextures.push_back(slot->texture);
    engine().log().write("test>>>>>>" + std::to_string(Backscreen_BannerTextures.size()));
  }

  co_await end_of_frame{};
  _Backscreen_VrelReady = true;
  _BackscreenLastUpdated = time().unscaled_time();
  DebugLog("Backscreen Vrel marked as ready!");
  OnVrelComplete();
}

void Vrel_Manager::OnVrelComplete() {
  // Refreshes the list for the next reset; the selection just finished is not changed by it.
  UpdateInstalledPackages();
  if (_Main_VrelReady && _Backscreen_VrelReady && !cleaned_) {
    DebugLog("A set of Vrel ads has completed loading!");
    CleanOldCacheData();
  }
}

// Does nothing while a load is under way, which keeps two routines from filling the same lists.
// Until the new set is ready, views go on showing the picture they hold but ignore presses.
void Vrel_Manager::ResetMainBanners() {
  if (!_Main_VrelReady) return;
  DebugLog("Resetting main banners");
  _Main_VrelReady = false;
  Main_BannerURLs.clear();
  Main_BannerImageURLs.clear();
  // Has to be emptied, since the routine appends its textures; leftovers would keep the low
  // indices and be shown for the new addresses.
  Main_BannerTextures.clear();
  start_routine(FetchMainBanners());
}

void Vrel_Manager::ResetBackscreenBanners() {
  if (!_Backscreen_VrelReady) return;
  DebugLog("Resetting backscreen banners");
  _Backscreen_VrelReady = false;
  // This list and the image list must be empty as well, because collect_backscreen() appends and
  // passes over games already collected.
  Backscreen_BannerURLs.clear();
  Backscreen_BannerImageURLs.clear();
  Backscreen_BannerTextures.clear();
  start_routine(FetchBackscreenBanners(false));
}

// --- images -----------------------------------------------------------------------------------

std::string Vrel_Manager::cache_folder() const {
  const fs::path& data = engine().data_dir();
  // An empty result means there is no data folder; callers then skip the disk cache altogether.
  return data.empty() ? std::string() : (data / "banners").string();
}

// Finds one picture in the cheapest place that has it: memory, then the cache file, then the
// network. The result goes into `out`, with `done` set last so that the waiting routine sees the
// final texture, or null if there is none.
Routine Vrel_Manager::image_step(std::string address, bool backscreen,
                                 std::shared_ptr<ImageSlot> out) {
  const std::string set = backscreen ? "Backscreen" : "Main";
  auto diag = [&](const std::string& line) {
    // The backscreen form writes its file names to the log; the main form only traces them.
    if (backscreen)
      engine().log().write(line);
    else
      DebugLog(line);
  };
  // For ".../banner7.png?415" the base is the part before "?" and the stamp is 415. Memory is
  // keyed by the base alone, so a new stamp replaces the old picture.
  const promo::ImageAddress a = promo::split_image_address(address);
  if (!NeedToDownload(a.base, a.stamp)) {
    out->texture = CachedTextures[a.base];
    out->done = true;
    co_return;
  }
  DebugLog(std::string(backscreen ? "Re-downloading (backscreen) " : "Re-downloading (main) ") +
           a.base);
  const promo::FileParts parts = promo::file_parts(a.base);
  // The stamp is part of the file name, so an image with a new stamp misses the old file and is
  // downloaded; the old file stays until the cleanup.
  const std::string full = promo::cache_file_name(a.base, a.stamp);
  const std::string folder = cache_folder();
  const std::string local = folder.empty() ? std::string() : folder + "/" + full;
  diag("Filename: " + parts.name);
  diag("Filetype: " + parts.extension);
  diag("FullFilename: " + full);
  diag("LocalName: " + local);

  net::Fetcher* fetcher = net::Fetcher::of(engine());
  if (!fetcher) {
    out->done = true;
    co_return;
  }
  std::error_code ec;
  // The cache file is tried once: one that cannot be read, or is no image, is deleted and the
  // image downloaded, whether or not the delete worked.
  bool try_file = !local.empty() && UseCaching && fs::is_regular_file(local, ec);
  // Makes two passes at most: one for the cache file and, if that proves unusable, one for the
  // download. Clearing try_file before `continue` is what ends the loop.
  for (;;) {
    const bool from_file = try_file;
    net::FetchRef f;
    if (from_file) {
      DebugLog(backscreen ? "A local file was found and caching is enabled!"
                          : "A local file was found and caching is enabled! (Main)");
      f = fetcher->read_file(local);
    } else {
      DebugLog(std::string(backscreen ? "Re-downloading banner from URL: "
                                      : "Re-downloading (main) banner from URL: ") +
               address);
      // Requests the full address, stamp included, not just the base.
      f = fetcher->get(address);
    }
    co_await f;
    TextureRef tex = f->texture();
    if (!tex) {
      DebugLog("Vrel Image (" + set + ") Error: " + f->texture_error());
      if (from_file) {
        DebugLog("Vrel Image (" + set + ") is corrupt and will be deleted!");
        engine().log().write("Banner cache file " + local + " unusable (" + f->texture_error() +
                             "); downloading it again");
        fs::remove(local, ec);
        try_file = false;
        continue;
      }
      // A failed download stores nothing and delivers no texture.
      engine().log().write("Banner image not loaded: " + address + ": " + f->texture_error());
      break;
    }
    // Only bytes that decoded to a texture get this far, so a broken download is not stored. The
    // received bytes are written unchanged, and UseCaching governs only the reading. If the write
    // fails, the picture is still delivered.
    if (!from_file) {
      DebugLog("Vrel Image (" + set + ") WritingAllBytes!");
      if (!local.empty()) {
        fs::create_directories(folder, ec);
        std::ofstream file(local, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(f->bytes().data()),
                   static_cast<std::streamsize>(f->bytes().size()));
        if (!file.flush())
          engine().log().write("Banner cache file " + local + " could not be written");
      }
    } else {
      DebugLog("Vrel Image (" + set + ") SettingLastWriteTime!");
      // Renewing the write time makes the 30 days in CleanOldCacheData() count from the last load
      // instead of the download, so images in use are kept. A failure here is only logged.
      fs::last_write_time(local, fs::file_time_type::clock::now(), ec);
      if (ec)
        DebugLog("Vrel Image (" + set +
                 ") File IO Exception with set last write time: " + ec.message());
    }
    SetCachedTexture(a.base, a.stamp, tex);
    out->texture = tex;
    break;
  }
  out->done = true;
}

// Answers for the pictures in memory only; after true, image_step() may still find the image on
// disk. The stamps are compared for equality, so with 415 stored, a request for 414 also counts as
// out of date.
bool Vrel_Manager::NeedToDownload(const std::string& URL, int TimeStamp) {
  auto it = CachedURLs.find(URL);
  if (it == CachedURLs.end()) {
    DebugLog("We need to download " + URL + " because we haven't cached it yet!");
    return true;
  }
  if (it->second == TimeStamp) {
    DebugLog("Don't need to re-download " + URL +
             " because we have it stored in a list and the timestamp is up to date!");
    return false;
  }
  DebugLog("We need to re-download " + URL + " because it's out of date!");
  return true;
}

// The two maps are written together: NeedToDownload() looks only at CachedURLs, and image_step()
// then relies on CachedTextures having the same key.
void Vrel_Manager::SetCachedTexture(const std::string& URL, int TimeStamp, TextureRef DLTexture) {
  CachedTextures[URL] = std::move(DLTexture);
  CachedURLs[URL] = TimeStamp;
}

void Vrel_Manager::CleanOldCacheData() {
  // Set before any early return, so OnVrelComplete() does not try again even if there was nothing
  // to clean.
  cleaned_ = true;
  DebugLog("Cleaning old cache data!");
  const std::string folder = cache_folder();
  if (folder.empty()) {
    DebugLog("Application data path was null or empty!");
    return;
  }
  std::error_code ec;
  // The paths are gathered first and deleted afterwards, so the folder does not change while it is
  // being iterated. A folder that does not exist yet sets `ec` and leaves the list empty.
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  if (files.empty()) {
    DebugLog("No files found in data directory! (Probably a clean install)");
    return;
  }
  const auto now = fs::file_time_type::clock::now();
  constexpr auto kMaxAge = std::chrono::hours(24 * 30);
  for (const fs::path& file : files) {
    // Only the cache's own files: nothing else in the folder is ever touched.
    if (!promo::is_cache_file_name(file.filename().string())) continue;
    const auto written = fs::last_write_time(file, ec);
    // A file whose age cannot be read is kept.
    if (ec) continue;
    // A file exactly 720 hours old is already removed.
    if (now >= written + kMaxAge) fs::remove(file, ec);
  }
}

// Indices start at 1: a screen number for the main set, a place in the shuffled order for the
// backscreen set. Null stands for an index outside the list, a failed image or a screen without a
// banner, whereas a screen left out by includedScreenIDs gives the blank. Readiness is not checked
// here; Vrel_Handler asks for it first.
TextureRef Vrel_Manager::GetAdTexture(int bannerIndex, bool isBackscreen) {
  engine().log().write("GetAdTexture requested! bannerIndex:" + std::to_string(bannerIndex) +
                       ", isBackscreen:" + flag(isBackscreen));
  engine().log().write("COUNT IS>>>>>>>>>>>>>>" + std::to_string(Backscreen_BannerTextures.size()));
  const auto& list = isBackscreen ? Backscreen_BannerTextures : Main_BannerTextures;
  if (bannerIndex < 1 || static_cast<std::size_t>(bannerIndex) > list.size()) return nullptr;
  return list[static_cast<std::size_t>(bannerIndex - 1)];
}

// Uses the same numbering as GetAdTexture(). An index outside the list gives an empty string, as
// does a main screen without a banner, and Vrel_Handler then opens nothing.
std::string Vrel_Manager::GetAdURL(int bannerIndex, bool isBackscreen) {
  engine().log().write("BannerIndex>>>>>>>>>>>" + std::to_string(bannerIndex));
  DebugLog("GetAdURL requested! bannerIndex:" + std::to_string(bannerIndex) +
           ", isBackscreen:" + flag(isBackscreen));
  const auto& list = isBackscreen ? Backscreen_BannerURLs : Main_BannerURLs;
  std::string url;
  if (bannerIndex >= 1 && static_cast<std::size_t>(bannerIndex) <= list.size())
    url = list[static_cast<std::size_t>(bannerIndex - 1)];
  DebugLog("GetAdURL return URL: " + url);
  return url;
}

std::span<const Operation> Vrel_Manager::operations() const {
  // Static storage keeps the returned span valid after the call.
  static constexpr std::array ops{
      op<&Vrel_Manager::ResetMainBanners>("ResetMainBanners"),
      op<&Vrel_Manager::ResetBackscreenBanners>("ResetBackscreenBanners"),
      op<&Vrel_Manager::UpdateInstalledPackages>("UpdateInstalledPackages"),
      op<&Vrel_Manager::OnVrelComplete>("OnVrelComplete"),
      op<&Vrel_Manager::CleanOldCacheData>("CleanOldCacheData"),
  };
  return ops;
}

}  // namespace dravoline

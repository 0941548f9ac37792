#pragma once
// A bare engine with the background fetcher (waiting for delivery, as headless runs do), a
// preferences store and a data folder in a temporary folder, and a real feed server on
// 127.0.0.1 serving a folder that each test fills with its feed and images.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "feed_server/FeedServer.h"
#include "platform/android/AndroidBridge.h"
#include "platform/core/Engine.h"
#include "platform/net/Fetcher.h"
#include "platform/store/PrefsStore.h"
#include "promo/JarLoader.h"
#include "promo/Vrel_Manager.h"

namespace dravoline::test {

namespace fs = std::filesystem;

// An Android side that answers GetPackageList with fixed lists per prefix.
class FakeAndroid : public android::AndroidBridge {
 public:
  std::map<std::string, std::string> lists;  // search prefix -> answer
  int calls = 0;
  int attach_current_thread() override { return 0; }
  std::optional<android::Ref> get_static_object_field(std::string_view, std::string_view) override {
    return android::Ref{"activity"};
  }
  std::optional<android::Ref> find_class(std::string_view name) override {
    return android::Ref{std::string(name)};
  }
  android::Value call_static(const android::Ref&, std::string_view method,
                             const std::vector<android::Value>& args) override {
    ++calls;
    if (method == "GetPackageList" && args.size() == 2)
      if (auto* s = std::get_if<std::string>(&args[1]))
        if (auto it = lists.find(*s); it != lists.end()) return it->second;
    if (method == "GetDensity") return 320;
    return {};
  }
};

struct Slot {
  std::string slotid, adurl, imgurl;
};

inline std::string store(const std::string& package) {
  return "https://play.example/store/apps/details?id=" + package;
}

class PromoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    root_ = fs::temp_directory_path() /
            ("dravoline-promo-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(www() / "ad");
    fs::create_directories(www() / "img");
    fs::create_directories(data());
    const fs::path samples = fs::path(DRAVOLINE_SOURCE_ASSETS) / "promo" / "banners";
    for (const char* f : {"harbourrush.png", "skycourier.jpg", "nighttaxi.png", "towtruckhero.png",
                          "rallymud.jpg", "dravoline.png"})
      fs::copy_file(samples / f, www() / "img" / f);
    server_ = std::make_unique<FeedServer>(www());
    JarLoader::Reset();
  }
  void TearDown() override {
    engine_.reset();
    server_.reset();
    android::install_bridge(nullptr);
    JarLoader::Reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path root_dir() const { return root_; }
  fs::path www() const { return root_ / "www"; }
  fs::path data() const { return root_ / "data"; }
  fs::path cache() const { return data() / "banners"; }
  FeedServer& server() { return *server_; }
  Engine& engine() { return *engine_; }
  std::string feed_url() const { return server_->url("/ad/1.json"); }
  std::string img(const std::string& file, const std::string& stamp = "") const {
    return server_->url("/img/" + file) + (stamp.empty() ? "" : "?" + stamp);
  }

  void write_feed(const std::vector<Slot>& slots, const std::string& path = "ad/1.json") {
    nlohmann::json arr = nlohmann::json::array();
    for (const auto& s : slots)
      arr.push_back({{"slotid", s.slotid}, {"adurl", s.adurl}, {"imgurl", s.imgurl}});
    write_file(www() / path, nlohmann::json{{"slots", arr}}.dump());
  }
  static void write_file(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  // A fresh run of the game: a new engine over the same data folder.
  Engine& new_engine() {
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    engine_->set_data_dir(data());
    engine_->set_prefs(PrefsStore::open(data() / "prefs.sqlite3", engine_->log()));
    engine_->add_system<net::Fetcher>(*engine_, true);
    return *engine_;
  }

  // A manager on a new object; `setup` fills its settings before it is created.
  Vrel_Manager& add_manager(const std::function<void(Vrel_Manager&)>& setup = {}) {
    if (!engine_) new_engine();
    engine_->begin_batch();
    auto& m = engine_->create("Vrel_Manager").add_component<Vrel_Manager>();
    m.Vrel_AdURL = m.Vrel_AdURL_Backscreen = feed_url();
    m.BundleID = "com.own.game";
    if (setup) setup(m);
    engine_->end_batch();
    return m;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame(1.0 / 60.0);
  }
  // Steps frames until both sets are ready (at most `cap` frames); the frames it took.
  int until_ready(Vrel_Manager& m, int cap = 120) {
    for (int i = 1; i <= cap; ++i) {
      frames(1);
      if (m.Main_VrelReady() && m.Backscreen_VrelReady()) return i;
    }
    return -1;
  }
  bool logged(const std::string& text) const {
    for (auto& l : engine_->log().lines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  int log_count(const std::string& text) const {
    int n = 0;
    for (auto& l : engine_->log().lines()) n += l.find(text) != std::string::npos;
    return n;
  }

 private:
  fs::path root_;
  std::unique_ptr<FeedServer> server_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace dravoline::test

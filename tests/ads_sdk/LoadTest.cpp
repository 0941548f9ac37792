// How loads end, the same for every kind of ad.

#include <functional>
#include <memory>

#include <ostream>

#include "ads_sdk/AdsSdkTest.h"

namespace dravoline::ads_sdk {
namespace {

using Events = std::vector<std::string>;

enum class Kind { banner, interstitial, rewarded };

// One ad of a kind, seen through what every kind shares.
struct Probe {
  // Calls are wrapped as functions because the three kinds take different arguments: a rewarded
  // video gets its unit id with the load, the others when they are created.
  std::function<void()> load;
  std::function<bool()> is_loaded;
  // Holds the ad of any kind under one type; a shared_ptr to void still runs the right destructor.
  std::shared_ptr<void> keep;
};

// The handlers keep a reference to the event list, so the list must live as long as the network
// may be pumped.
Probe make_probe(AdNetwork& net, Kind kind, const std::string& unit, Events& events) {
  auto loaded = [&events] { events.push_back("loaded"); };
  auto failed = [&events](const std::string& m) { events.push_back("failed: " + m); };
  switch (kind) {
    case Kind::banner: {
      auto b = net.create_banner(unit, AdSize::standard_banner(), AdPosition::bottom);
      b->events.on_loaded = loaded;
      b->events.on_failed_to_load = failed;
      return {[b] { b->load({}); }, [b] { return b->is_loaded(); }, b};
    }
    case Kind::interstitial: {
      auto i = net.create_interstitial(unit);
      i->events.on_loaded = loaded;
      i->events.on_failed_to_load = failed;
      return {[i] { i->load({}); }, [i] { return i->is_loaded(); }, i};
    }
    case Kind::rewarded: {
      auto r = net.rewarded_video();
      r->events.on_loaded = loaded;
      r->events.on_failed_to_load = failed;
      return {[r, unit] { r->load({}, unit); }, [r] { return r->is_loaded(); }, r};
    }
  }
  // Reached only by a value outside the enum. Calling either empty function would then throw
  // std::bad_function_call.
  return {};
}

struct LoadCase {
  const char* name;
  double load_delay_s;
  bool fail_loads;
  std::string unit_id;
  double ends_after;  // seconds after the load call
  std::string event;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

class LoadOutcome : public ::testing::TestWithParam<LoadCase> {};

// Each kind gets a fresh network and an empty list, so no outcome can leak from one kind into the
// next.
TEST_P(LoadOutcome, EndsAtTheRightTimeWithTheRightEvent) {
  const auto& c = GetParam();
  for (Kind kind : {Kind::banner, Kind::interstitial, Kind::rewarded}) {
    // Adds the kind to a failure message as its number: 0 banner, 1 interstitial, 2 rewarded.
    SCOPED_TRACE(static_cast<int>(kind));
    AdsConfig config;
    config.load_delay_s = c.load_delay_s;
    config.fail_loads = c.fail_loads;
    AdNetwork net(config);
    Events events;
    auto probe = make_probe(net, kind, c.unit_id, events);

    net.pump(10);  // the delay counts from the load call, not from the start
    probe.load();
    EXPECT_TRUE(events.empty()) << "events come from pump only";
    // With an outcome due after 0 s there is no earlier moment to check. For 1.5 s the pump at
    // 11.49 must bring nothing and the one at 11.5 the event.
    if (c.ends_after > 0) {
      net.pump(10 + c.ends_after - 0.01);
      EXPECT_TRUE(events.empty());
      EXPECT_FALSE(probe.is_loaded());
    }
    // For 0 s this pumps at 10 a second time: a pump must deliver what is due even when the clock
    // has not moved.
    net.pump(10 + c.ends_after);
    EXPECT_EQ(events, Events{c.event});
    EXPECT_EQ(probe.is_loaded(), c.event == "loaded");

    // Long after the end, a repeated event or a load that started itself would show up as a second
    // entry.
    net.pump(100);
    EXPECT_EQ(events.size(), 1u) << "one load, one outcome";
  }
}

// The bad unit ids have a delay of 5 s but end after 0 s, so they are refused without waiting. The
// last case also sets fail_loads, which shows that the unit id is judged first.
INSTANTIATE_TEST_SUITE_P(
    Ads, LoadOutcome,
    ::testing::Values(LoadCase{"succeeds_after_delay", 1.5, false, "unit", 1.5, "loaded"},
                      LoadCase{"no_fill_after_delay", 2, true, "unit", 2, "failed: No fill"},
                      LoadCase{"no_delay_ends_at_next_pump", 0, false, "unit", 0, "loaded"},
                      LoadCase{"negative_delay_counts_as_none", -3, false, "unit", 0, "loaded"},
                      LoadCase{"empty_unit_id_fails_at_once", 5, false, "", 0,
                               "failed: Invalid ad unit id"},
                      LoadCase{"blank_unit_id_fails_before_no_fill", 5, true, "  ", 0,
                               "failed: Invalid ad unit id"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsSdkTest, ANewLoadReplacesTheOneUnderWay) {
  auto ad = net.create_interstitial("unit");
  ad->events.on_loaded = note("loaded");
  ad->load({});
  pump_at(0.5);
  ad->load({});  // ends at 1.5, and the first load's ending at 1.0 is dropped
  // Past 1.0, where the first load would have ended, and before 1.5, so any event here would come
  // from the replaced load.
  pump_at(1.2);
  EXPECT_TRUE(take_events().empty());
  EXPECT_FALSE(ad->is_loaded());
  pump_at(1.5);
  EXPECT_EQ(take_events(), std::vector<std::string>{"loaded"});
}

// With no delay, the retry is due at the very time of the pump that caused it. If a pump also took
// up loads started by its own handlers, it would never return.
TEST_F(AdsSdkTest, AFailureHandlerThatRetriesGetsOneAttemptPerPump) {
  AdsConfig config;
  config.fail_loads = true;
  config.load_delay_s = 0;
  net.set_config(config);
  auto ad = net.create_interstitial("unit");
  ad->events.on_failed_to_load = [&](const std::string&) {
    events.push_back("failed");
    ad->load({});
  };
  ad->load({});
  // Three pumps must give three failures: each retry waits for the next pump.
  for (int frame = 1; frame <= 3; ++frame) pump_at(frame / 60.0);
  EXPECT_EQ(events.size(), 3u);
}

TEST(AdNetworkLifetime, AdsThatOutliveTheNetworkDoNothing) {
  std::shared_ptr<BannerView> banner;
  std::shared_ptr<InterstitialAd> ad;
  std::shared_ptr<RewardedVideo> video;
  int events = 0;
  {
    AdNetwork net;
    banner = net.create_banner("b", AdSize::standard_banner(), AdPosition::top);
    ad = net.create_interstitial("i");
    video = net.rewarded_video();
    banner->load({});
    ad->load({});
    video->load({}, "r");
    net.pump(1);
    // Set after the load's pump and followed by a show but no pump, so an opening is still queued
    // when the network goes away. It must never be delivered.
    ad->events.on_opening = [&] { ++events; };
    ad->show();
  }
  // From here the ads have no network behind them. Each call must return quietly without touching
  // the destroyed one.
  banner->load({});
  ad->load({});
  ad->show();
  video->load({}, "r");
  video->show();
  EXPECT_FALSE(banner->is_visible());
  EXPECT_EQ(events, 0);
}

}  // namespace
}  // namespace dravoline::ads_sdk

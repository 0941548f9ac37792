/*
 * Drives banners through a network whose clock moves only when a test pumps it, and checks their
 * visibility, placement and clicks. A load is asked for first and ends in a later pump, so the
 * tests pump before they expect an ad on screen. The placement cases need no load, because a
 * rectangle follows from the size, the position and the screen alone. Handlers write to the
 * fixture's log, and take_events empties it, so each expectation covers only what came since the
 * last take.
 */
#include <ostream>

#include "ads_sdk/AdsSdkTest.h"

namespace dravoline::ads_sdk {
namespace {

using Events = std::vector<std::string>;

TEST_F(AdsSdkTest, ABannerIsVisibleOnlyWhenLoadedAndNotHidden) {
  auto hidden = net.create_banner("b", AdSize::medium_rectangle(), AdPosition::top_left);
  hidden->hide();  // requested hidden, as the play scene does
  hidden->events.on_failed_to_load = note_failure();
  hidden->load({});
  auto plain = net.create_banner("p", AdSize::standard_banner(), AdPosition::bottom);
  plain->load({});
  EXPECT_FALSE(plain->is_visible()) << "not before its first load";

  // Both loads started at 0 and are over by 1. The hide made before the load still counts, while
  // the other banner appears without any call to show.
  pump_at(1);
  EXPECT_FALSE(hidden->is_visible());
  EXPECT_TRUE(plain->is_visible());
  hidden->show();
  auto visible = net.visible_banners(1280, 720);
  // Stops the test on a wrong count, because the next lines index the list.
  ASSERT_EQ(visible.size(), 2u);
  // Banner b comes first although it became visible last, so the list does not go by the order of
  // showing.
  EXPECT_EQ(visible[0].unit_id, "b");
  EXPECT_EQ(visible[0].rect, (PixelRect{0, 0, 300, 250}));

  hidden->hide();
  // Only p is left; hiding b takes effect without a pump and keeps its ad, so the show below needs
  // no new load.
  EXPECT_EQ(net.visible_banners(1280, 720).size(), 1u);
  hidden->show();

  // A failed refresh keeps the ad that is up.
  AdsConfig failing;
  failing.fail_loads = true;
  net.set_config(failing);
  hidden->load({});
  // The refresh was asked for at 1, so by 2 its load has ended. The log holds just the failure,
  // since no on_loaded handler was set for the earlier success.
  pump_at(2);
  EXPECT_EQ(take_events(), Events{"failed: No fill"});
  EXPECT_TRUE(hidden->is_visible());

  // Destroying is final: the show that follows must not bring the ad back, and the other banner
  // must stay as it was.
  hidden->destroy();
  hidden->show();
  EXPECT_FALSE(hidden->is_visible());
  visible = net.visible_banners(1280, 720);
  ASSERT_EQ(visible.size(), 1u);
  EXPECT_EQ(visible[0].unit_id, "p");
}

// One placement: an ad size and position on a screen, and the rectangle expected as left, top,
// width and height in pixels. The top grows downwards, so a banner at the bottom has the larger
// value.
struct RectCase {
  const char* name;
  AdSize size;
  AdPosition position;
  int screen_width, screen_height;
  PixelRect rect;
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const RectCase& c, std::ostream* os) {
  *os << c.name;
}

class BannerRect : public ::testing::TestWithParam<RectCase> {};

// Each case builds its own network and never loads the banner, which shows that placement does not
// depend on a load or on the clock.
TEST_P(BannerRect, IsPlacedOnTheScreen) {
  const auto& c = GetParam();
  AdNetwork net;
  auto banner = net.create_banner("b", c.size, c.position);
  EXPECT_EQ(banner->rect(c.screen_width, c.screen_height), c.rect);
}

// A smart banner takes the full screen width; it is 50 high on a 720 high screen but 90 from 721
// on. Centring halves the space left over: (1280 - 320) / 2 = 480 across, and (1080 - 90) / 2 =
// 495 down. Right and bottom edges subtract the size: 1280 - 468 = 812 and 720 - 250 = 470. The
// lambda turns each case name into a test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ads, BannerRect,
                         ::testing::Values(RectCase{"smart_bottom_720",
                                                    AdSize::smart_banner(),
                                                    AdPosition::bottom,
                                                    1280,
                                                    720,
                                                    {0, 670, 1280, 50}},
                                           RectCase{"smart_top_721",
                                                    AdSize::smart_banner(),
                                                    AdPosition::top,
                                                    800,
                                                    721,
                                                    {0, 0, 800, 90}},
                                           RectCase{"smart_center_1080",
                                                    AdSize::smart_banner(),
                                                    AdPosition::center,
                                                    1920,
                                                    1080,
                                                    {0, 495, 1920, 90}},
                                           RectCase{"standard_top",
                                                    AdSize::standard_banner(),
                                                    AdPosition::top,
                                                    1280,
                                                    720,
                                                    {480, 0, 320, 50}},
                                           RectCase{"medium_bottom",
                                                    AdSize::medium_rectangle(),
                                                    AdPosition::bottom,
                                                    1280,
                                                    720,
                                                    {490, 470, 300, 250}},
                                           RectCase{"iab_top_right",
                                                    AdSize::iab_banner(),
                                                    AdPosition::top_right,
                                                    1280,
                                                    720,
                                                    {812, 0, 468, 60}},
                                           RectCase{"leaderboard_bottom_left",
                                                    AdSize::leaderboard(),
                                                    AdPosition::bottom_left,
                                                    1280,
                                                    720,
                                                    {0, 630, 728, 90}},
                                           RectCase{"standard_bottom_right",
                                                    AdSize::standard_banner(),
                                                    AdPosition::bottom_right,
                                                    1280,
                                                    720,
                                                    {960, 670, 320, 50}},
                                           RectCase{"custom_size_centred",
                                                    AdSize::custom(70, 40),
                                                    AdPosition::center,
                                                    1280,
                                                    720,
                                                    {605, 340, 70, 40}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsSdkTest, ACustomBannerSitsAtItsPixelPositionAndNeedsARealSize) {
  // The numbers are width, height, left and top, while PixelRect starts with left and top, hence
  // {10, 20, 70, 40} below.
  auto banner = net.create_banner("b", 70, 40, 10, 20);
  EXPECT_EQ(banner->position(), AdPosition::custom);
  EXPECT_EQ(banner->rect(1280, 720), (PixelRect{10, 20, 70, 40}));
  // A smaller, upright screen gives the same rectangle: a pixel position is neither scaled nor
  // recentred.
  EXPECT_EQ(banner->rect(640, 1136), (PixelRect{10, 20, 70, 40}));

  // A width of zero is accepted at creation and reported only after a load. The failure is there
  // at 0.1, long before an ordinary load would end at 1, so a bad size does not wait for the
  // delay.
  auto empty = net.create_banner("b", 0, 40, 10, 20);
  empty->events.on_failed_to_load = note_failure();
  empty->load({});
  pump_at(0.1);
  EXPECT_EQ(take_events(), Events{"failed: Invalid ad size"});
}

TEST_F(AdsSdkTest, ClickingAVisibleBannerOpensItAndLeavesTheApp) {
  auto banner = net.create_banner("b", AdSize::standard_banner(), AdPosition::top_left);
  banner->events.on_opening = note("opening");
  banner->events.on_leaving_application = note("left");
  banner->events.on_closed = note("closed");
  banner->load({});
  EXPECT_FALSE(net.click_banner_at(5, 5, 1280, 720)) << "not loaded yet";
  pump_at(1);
  // The banner is 320 wide from the left edge, so x = 400 misses it.
  EXPECT_FALSE(net.click_banner_at(400, 5, 1280, 720));
  banner->hide();
  EXPECT_FALSE(net.click_banner_at(5, 5, 1280, 720));
  banner->show();
  // The click reports its hit at once but only queues the events. They are delivered by the next
  // pump, which keeps handlers from running inside the call.
  EXPECT_TRUE(net.click_banner_at(5, 5, 1280, 720));
  EXPECT_TRUE(take_events().empty());
  pump_at(1.1);
  // One pump delivers all three, in this order.
  EXPECT_EQ(take_events(), (Events{"opening", "left", "closed"}));
}

}  // namespace
}  // namespace dravoline::ads_sdk

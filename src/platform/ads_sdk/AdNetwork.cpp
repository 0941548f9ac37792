/*
 * Simulates an ad network with a clock and a queue of timed callbacks. An ad asks plan_load when
 * and how its load ends and posts the outcome; pump moves the clock on and fires what has come
 * due. Banners and interstitials are tracked through weak pointers, while the full-screen ad that
 * is up sits in a single overlay slot with a strong pointer, filled by open_overlay and emptied by
 * end_overlay.
 */
#include "platform/ads_sdk/AdNetwork.h"

#include <algorithm>
#include <cctype>

namespace dravoline::ads_sdk {

namespace {

// Negative and NaN delays count as none.
double non_negative(double seconds) {
  return seconds > 0 ? seconds : 0;
}

bool blank(const std::string& text) {
  // An empty string passes all_of, so it counts as blank too. The unsigned char parameter matters
  // because isspace is undefined for negative values.
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

AdNetwork::AdNetwork(AdsConfig config)
    : config_(std::move(config)), rewarded_(new RewardedVideo(*this)) {}

// Ads keep a raw pointer back to the network and may outlive it, so the pointer is cleared in
// those still alive.
AdNetwork::~AdNetwork() {
  for (auto& weak : banners_)
    if (auto banner = weak.lock()) banner->network_ = nullptr;
  for (auto& weak : interstitials_)
    if (auto ad = weak.lock()) ad->network_ = nullptr;
  rewarded_->network_ = nullptr;
}

void AdNetwork::initialize(std::string app_id) {
  app_id_ = std::move(app_id);
  initialized_ = true;
}

void AdNetwork::pump(double unscaled_now) {
  if (pumping_) return;
  if (unscaled_now > now_) now_ = unscaled_now;

  // Take out everything due before delivering anything, so that handlers can post freely.
  auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                     [this](const Pending& p) { return p.due > now_; });
  std::vector<Pending> due(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
  pending_.erase(split, pending_.end());
  // The sequence number settles ties: events posted for the same moment fire in the order they
  // were posted, which keeps a banner click's opening, leaving and closing in order.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });

  pumping_ = true;
  // The loop walks a local list, so a handler that posts only grows pending_ and cannot invalidate
  // the iteration.
  for (auto& p : due) p.fire();
  pumping_ = false;

  // Pruning comes after delivery so that ads destroyed by the handlers just run are dropped in the
  // same pump.
  std::erase_if(banners_, [](const std::weak_ptr<BannerView>& weak) {
    auto banner = weak.lock();
    return !banner || banner->is_destroyed();
  });
  std::erase_if(interstitials_, [](const std::weak_ptr<InterstitialAd>& weak) {
    auto ad = weak.lock();
    return !ad || ad->is_destroyed();
  });
}

std::shared_ptr<BannerView> AdNetwork::create_banner(std::string unit_id, AdSize size,
                                                     AdPosition position) {
  std::shared_ptr<BannerView> banner(
      new BannerView(*this, std::move(unit_id), size, position, 0, 0));
  banners_.push_back(banner);
  return banner;
}

std::shared_ptr<BannerView> AdNetwork::create_banner(std::string unit_id, int width, int height,
                                                     int x, int y) {
  std::shared_ptr<BannerView> banner(new BannerView(
      *this, std::move(unit_id), AdSize::custom(width, height), AdPosition::custom, x, y));
  banners_.push_back(banner);
  return banner;
}

std::shared_ptr<InterstitialAd> AdNetwork::create_interstitial(std::string unit_id) {
  std::shared_ptr<InterstitialAd> ad(new InterstitialAd(*this, std::move(unit_id)));
  interstitials_.push_back(ad);
  return ad;
}

std::optional<ActiveOverlay> AdNetwork::active_overlay() const {
  if (!overlay_busy()) return std::nullopt;
  return overlay_;
}

bool AdNetwork::close_overlay() {
  // The local copy keeps the ad alive through the call below, even if closing empties the overlay
  // slot.
  auto owner = overlay_owner_;
  if (!owner || !overlay_) return false;
  owner->close_by_person();
  return true;
}

bool AdNetwork::click_overlay() {
  auto owner = overlay_owner_;
  if (!owner || !overlay_) return false;
  owner->click_by_person();
  return true;
}

std::vector<VisibleBanner> AdNetwork::visible_banners(int screen_width, int screen_height) const {
  std::vector<VisibleBanner> out;
  for (const auto& weak : banners_) {
    auto banner = weak.lock();
    if (banner && banner->is_visible())
      out.push_back({banner->unit_id(), banner->size(), banner->rect(screen_width, screen_height)});
  }
  return out;
}

bool AdNetwork::click_banner_at(int x, int y, int screen_width, int screen_height) {
  for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
    auto banner = it->lock();
    if (banner && banner->is_visible() &&
        banner->rect(screen_width, screen_height).contains(x, y)) {
      banner->click();
      return true;
    }
  }
  return false;
}

void AdNetwork::post(double due, std::function<void()> fire) {
  pending_.push_back({due, next_seq_++, std::move(fire)});
}

// With the clock at 10 and a delay of 1, a valid request is due at 11, carrying "No fill" when
// fail_loads is set. A blank id or bad size is due at 10, yet is still delivered by a pump and not
// inside the load call.
AdNetwork::LoadPlan AdNetwork::plan_load(const std::string& unit_id, bool size_valid) const {
  // A malformed request is refused before it would reach the network, so it fails at once.
  if (blank(unit_id)) return {now_, "Invalid ad unit id"};
  if (!size_valid) return {now_, "Invalid ad size"};
  const double due = now_ + non_negative(config_.load_delay_s);
  if (config_.fail_loads) return {due, "No fill"};
  return {due, std::nullopt};
}

double AdNetwork::show_time() const {
  return non_negative(config_.show_time_s);
}

bool AdNetwork::overlay_busy() const {
  return overlay_.has_value() && overlay_owner_ != nullptr;
}

void AdNetwork::open_overlay(std::shared_ptr<FullScreenAd> owner, ActiveOverlay overlay) {
  overlay_owner_ = std::move(owner);
  overlay_ = std::move(overlay);
}

void AdNetwork::end_overlay(const FullScreenAd* owner) {
  // The owner check keeps an ad that is not the one on screen from clearing another ad's overlay.
  if (overlay_ && overlay_owner_.get() == owner) {
    overlay_.reset();
    overlay_owner_.reset();
  }
}

ActiveOverlay* AdNetwork::overlay_of(const FullScreenAd* owner) {
  if (overlay_ && overlay_owner_.get() == owner) return &*overlay_;
  return nullptr;
}

}  // namespace dravoline::ads_sdk

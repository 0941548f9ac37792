/*
 * Implements a banner whose events all pass through the network's queue. Both load and click post
 * callbacks that hold only a weak pointer, so a banner dropped in the meantime is skipped. It is
 * visible once a load has succeeded, unless it is hidden, destroyed or has lost its network.
 */
#include "platform/ads_sdk/BannerView.h"

#include "platform/ads_sdk/AdNetwork.h"

namespace dravoline::ads_sdk {

BannerView::BannerView(AdNetwork& network, std::string unit_id, AdSize size, AdPosition position,
                       int x, int y)
    : network_(&network),
      unit_id_(std::move(unit_id)),
      size_(size),
      position_(position),
      x_(position == AdPosition::custom ? x : 0),
      y_(position == AdPosition::custom ? y : 0) {}

void BannerView::load(const AdRequest&) {
  if (!network_ || destroyed_) return;
  auto plan = network_->plan_load(unit_id_, size_.is_valid());
  // Only the latest load may report: after two calls the tokens are 1 and 2, and the first result
  // finds load_token_ at 2 and is ignored.
  const auto token = ++load_token_;
  network_->post(plan.due, [weak = weak_from_this(), token, error = std::move(plan.error)] {
    if (auto self = weak.lock()) self->finish_load(token, error);
  });
}

void BannerView::finish_load(std::uint64_t token, const std::optional<std::string>& error) {
  if (destroyed_ || token != load_token_) return;
  // A failed reload leaves loaded_ alone, so a banner that loaded earlier stays on screen.
  if (error) {
    AdNetwork::deliver(events.on_failed_to_load, *error);
    return;
  }
  loaded_ = true;
  AdNetwork::deliver(events.on_loaded);
}

void BannerView::show() {
  if (!destroyed_) hidden_ = false;
}

void BannerView::hide() {
  hidden_ = true;
}

void BannerView::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  loaded_ = false;
  ++load_token_;
  // Handlers often hold the banner's owner; let them go now rather than with the last pointer.
  events = {};
}

bool BannerView::is_loaded() const {
  return network_ && !destroyed_ && loaded_;
}

bool BannerView::is_visible() const {
  // The hidden flag is independent of loading, so a banner hidden before its load finishes stays
  // hidden until show is called.
  return is_loaded() && !hidden_;
}

PixelRect BannerView::rect(int screen_width, int screen_height) const {
  const int w = size_.pixel_width(screen_width);
  const int h = size_.pixel_height(screen_height);
  // A 320 by 50 banner at the bottom of a 1280 by 720 screen gets x = 480 and y = 670.
  const int centre_x = (screen_width - w) / 2;
  const int right = screen_width - w;
  const int bottom = screen_height - h;
  switch (position_) {
    case AdPosition::top:
      return {centre_x, 0, w, h};
    case AdPosition::bottom:
      return {centre_x, bottom, w, h};
    case AdPosition::top_left:
      return {0, 0, w, h};
    case AdPosition::top_right:
      return {right, 0, w, h};
    case AdPosition::bottom_left:
      return {0, bottom, w, h};
    case AdPosition::bottom_right:
      return {right, bottom, w, h};
    case AdPosition::center:
      return {centre_x, (screen_height - h) / 2, w, h};
    case AdPosition::custom:
      return {x_, y_, w, h};
  }
  return {x_, y_, w, h};
}

void BannerView::click() {
  if (!network_ || destroyed_) return;
  // The stand-in opens no landing page, so the person is back at once.
  auto weak = weak_from_this();
  // The three events share one due time and arrive in posting order. Each checks destroyed_ again,
  // so a handler that destroys the banner on opening silences the other two.
  auto post = [&](std::function<void()> AdEvents::*handler) {
    network_->post(network_->now(), [weak, handler] {
      if (auto self = weak.lock(); self && !self->destroyed_)
        AdNetwork::deliver(self->events.*handler);
    });
  };
  post(&AdEvents::on_opening);
  post(&AdEvents::on_leaving_application);
  post(&AdEvents::on_closed);
}

}  // namespace dravoline::ads_sdk

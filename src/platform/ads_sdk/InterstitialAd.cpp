#include "platform/ads_sdk/InterstitialAd.h"

#include <limits>
#include <utility>

#include "platform/ads_sdk/AdNetwork.h"

namespace dravoline::ads_sdk {

InterstitialAd::InterstitialAd(AdNetwork& network, std::string unit_id)
    : network_(&network), unit_id_(std::move(unit_id)) {}

void InterstitialAd::load(const AdRequest&) {
  if (!network_ || destroyed_) return;
  auto plan = network_->plan_load(unit_id_);
  loading_ = true;
  loaded_ = false;
  const auto token = ++load_token_;
  network_->post(plan.due, [weak = weak_from_this(), token, error = std::move(plan.error)] {
    if (auto self = weak.lock()) self->finish_load(token, error);
  });
}

void InterstitialAd::finish_load(std::uint64_t token, const std::optional<std::string>& error) {
  if (destroyed_ || token != load_token_) return;
  loading_ = false;
  if (error) {
    show_when_loaded_ = false;
    AdNetwork::deliver(events.on_failed_to_load, *error);
    return;
  }
  loaded_ = true;
  AdNetwork::deliver(events.on_loaded);
  // The handler may have shown, reloaded or destroyed the ad; show() checks all of that.
  if (std::exchange(show_when_loaded_, false)) show();
}

void InterstitialAd::show() {
  if (!network_ || destroyed_ || showing_) return;
  if (!loaded_) {
    if (loading_) show_when_loaded_ = true;
    return;
  }
  if (network_->overlay_busy()) return;

  loaded_ = false;
  showing_ = true;
  show_when_loaded_ = false;
  const auto token = ++show_token_;
  const double now = network_->now();
  const bool closes_itself = network_->config().headless;
  const double ends_at =
      closes_itself ? now + network_->show_time() : std::numeric_limits<double>::infinity();
  network_->open_overlay(shared_from_this(),
                         {ActiveOverlay::Format::interstitial, unit_id_, now, ends_at, false});

  auto weak = weak_from_this();
  network_->post(now, [weak] {
    if (auto self = weak.lock(); self && !self->destroyed_)
      AdNetwork::deliver(self->events.on_opening);
  });
  if (closes_itself) {
    network_->post(ends_at, [weak, token] {
      if (auto self = weak.lock()) self->finish_show(token);
    });
  }
}

void InterstitialAd::finish_show(std::uint64_t token) {
  if (!showing_ || token != show_token_ || !network_) return;
  showing_ = false;
  network_->end_overlay(this);
  AdNetwork::deliver(events.on_closed);
  if (destroyed_) drop_handlers();
}

void InterstitialAd::close_by_person() {
  if (!showing_) return;
  showing_ = false;
  ++show_token_;
  // The closed event still comes when the game has let go of the ad meanwhile.
  network_->post(network_->now(), [self = shared_from_this()] {
    AdNetwork::deliver(self->events.on_closed);
    if (self->destroyed_) self->drop_handlers();
  });
  network_->end_overlay(this);
}

void InterstitialAd::click_by_person() {
  if (!showing_) return;
  network_->post(network_->now(), [self = shared_from_this()] {
    if (self->showing_) AdNetwork::deliver(self->events.on_leaving_application);
  });
}

void InterstitialAd::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  loading_ = loaded_ = show_when_loaded_ = false;
  ++load_token_;
  // An ad on screen stays there until a person closes it (or, headless, its time is up), as on
  // a phone: its closed and leaving events still come, then its handlers go.
  events.on_loaded = nullptr;
  events.on_failed_to_load = nullptr;
  events.on_opening = nullptr;
  if (!showing_) drop_handlers();
}

void InterstitialAd::drop_handlers() {
  // Handlers often hold the ad's owner; let them go now rather than with the last pointer.
  events = {};
}

}  // namespace dravoline::ads_sdk

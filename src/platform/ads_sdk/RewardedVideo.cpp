/*
 * Takes a video from load through show to close, with each later step posted to the network as a
 * callback that holds only a weak pointer. Loads and shows have separate counters, and a callback
 * acts only if the token it captured still matches, so a replaced load or a closed show ends
 * silently. The state is updated before the matching handler runs, so handlers may call back into
 * the object.
 */
#include "platform/ads_sdk/RewardedVideo.h"

#include "platform/ads_sdk/AdNetwork.h"

namespace dravoline::ads_sdk {

RewardedVideo::RewardedVideo(AdNetwork& network) : network_(&network) {}

void RewardedVideo::load(const AdRequest&, const std::string& unit_id) {
  if (!network_) return;
  unit_id_ = unit_id;
  auto plan = network_->plan_load(unit_id_);
  loading_ = true;
  loaded_ = false;
  const auto token = ++load_token_;
  network_->post(plan.due, [weak = weak_from_this(), token, error = std::move(plan.error)] {
    if (auto self = weak.lock()) self->finish_load(token, error);
  });
}

void RewardedVideo::finish_load(std::uint64_t token, const std::optional<std::string>& error) {
  if (token != load_token_) return;
  loading_ = false;
  if (error) {
    AdNetwork::deliver(events.on_failed_to_load, *error);
    return;
  }
  loaded_ = true;
  AdNetwork::deliver(events.on_loaded);
}

void RewardedVideo::show() {
  if (!network_ || showing_ || !loaded_ || network_->overlay_busy()) return;

  loaded_ = false;
  showing_ = true;
  watched_to_end_ = false;
  // Copied from the config now, so a config change during playback cannot alter this show's reward
  // or how it ends.
  const auto& config = network_->config();
  close_at_end_ = config.headless;
  reward_type_ = config.reward_type;
  reward_amount_ = config.reward_amount;
  const auto token = ++show_token_;
  const double now = network_->now();
  const double ends_at = now + network_->show_time();
  network_->open_overlay(shared_from_this(),
                         {ActiveOverlay::Format::rewarded_video, unit_id_, now, ends_at, false});

  auto weak = weak_from_this();
  network_->post(now, [weak] {
    if (auto self = weak.lock()) AdNetwork::deliver(self->events.on_opening);
  });
  network_->post(now, [weak] {
    if (auto self = weak.lock()) AdNetwork::deliver(self->events.on_started);
  });
  network_->post(ends_at, [weak, token] {
    if (auto self = weak.lock()) self->finish_video(token);
  });
}

void RewardedVideo::finish_video(std::uint64_t token) {
  // Shown at 100 with a show time of 30, this is due at 130; a person closing at 110 has raised
  // show_token_, so it returns here and grants nothing.
  if (!showing_ || token != show_token_) return;
  watched_to_end_ = true;
  if (auto* overlay = network_->overlay_of(this)) overlay->watched_to_end = true;
  // A local copy, because a handler that leads to another show() would reassign reward_type_
  // during delivery.
  const std::string type = reward_type_;
  AdNetwork::deliver(events.on_rewarded, type, reward_amount_);
  // The rewarded handler may already have closed the video.
  if (!close_at_end_ || !showing_ || token != show_token_) return;
  // Cleared, and the overlay ended, before on_closed, so its handler can show an already loaded
  // video.
  showing_ = false;
  network_->end_overlay(this);
  AdNetwork::deliver(events.on_closed);
}

void RewardedVideo::close_by_person() {
  if (!showing_) return;
  showing_ = false;
  ++show_token_;  // a video closed before its end grants nothing
  network_->end_overlay(this);
  network_->post(network_->now(), [weak = weak_from_this()] {
    if (auto self = weak.lock()) AdNetwork::deliver(self->events.on_closed);
  });
}

void RewardedVideo::click_by_person() {
  if (!showing_) return;
  network_->post(network_->now(), [weak = weak_from_this()] {
    if (auto self = weak.lock()) AdNetwork::deliver(self->events.on_leaving_application);
  });
}

}  // namespace dravoline::ads_sdk

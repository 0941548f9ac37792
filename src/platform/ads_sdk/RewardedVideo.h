#pragma once
// The network's one rewarded-video object (AdNetwork::rewarded_video). Load it with a unit id,
// then show it once loaded: on_opening and on_started, then the video plays for show_time_s of
// unscaled time. Played to its end it delivers on_rewarded, and then on_closed: at once in a
// headless run, otherwise when a person closes it. Closed early by a person, it delivers on_closed
// only. Showing uses up the loaded video: a new load is needed for the next one; a load may be
// started while a video is playing.
//
// show() does nothing unless a video is loaded and no other full-screen ad is up. Events are
// delivered only from AdNetwork::pump.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads_sdk/AdEvents.h"
#include "platform/ads_sdk/AdRequest.h"
#include "platform/ads_sdk/FullScreenAd.h"

namespace dravoline::ads_sdk {

class AdNetwork;

class RewardedVideo : public FullScreenAd, public std::enable_shared_from_this<RewardedVideo> {
 public:
  AdEvents events;

  RewardedVideo(const RewardedVideo&) = delete;
  RewardedVideo& operator=(const RewardedVideo&) = delete;

  // Starts a fresh load; a load under way or a video already loaded is discarded.
  void load(const AdRequest& request, const std::string& unit_id);
  void show();

  bool is_loaded() const { return loaded_; }
  bool is_loading() const { return loading_; }
  bool is_showing() const { return showing_; }
  // Whether the video shown last played to its end.
  bool watched_to_end() const { return watched_to_end_; }
  // The unit id of the last load.
  const std::string& unit_id() const { return unit_id_; }

 private:
  friend class AdNetwork;

  explicit RewardedVideo(AdNetwork& network);
  void finish_load(std::uint64_t token, const std::optional<std::string>& error);
  void finish_video(std::uint64_t token);
  void close_by_person() override;
  void click_by_person() override;

  AdNetwork* network_;
  std::string unit_id_;
  bool loading_ = false;
  bool loaded_ = false;
  bool showing_ = false;
  bool watched_to_end_ = false;
  bool close_at_end_ = true;
  std::string reward_type_;
  double reward_amount_ = 0;
  std::uint64_t load_token_ = 0;
  std::uint64_t show_token_ = 0;
};

}  // namespace dravoline::ads_sdk

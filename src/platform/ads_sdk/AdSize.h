#pragma once
// Banner sizes in pixels. All are fixed except the smart banner, which spans the screen's width
// and is 50 pixels high on screens up to 720 pixels high, 90 above.

namespace dravoline::ads_sdk {

class AdSize {
 public:
  enum class Kind {
    standard_banner,
    medium_rectangle,
    iab_banner,
    leaderboard,
    smart_banner,
    custom
  };

  static constexpr int kSmartBannerTallScreen = 720;

  constexpr AdSize() = default;  // the standard banner

  static constexpr AdSize standard_banner() { return {Kind::standard_banner, 320, 50}; }
  static constexpr AdSize medium_rectangle() { return {Kind::medium_rectangle, 300, 250}; }
  static constexpr AdSize iab_banner() { return {Kind::iab_banner, 468, 60}; }
  static constexpr AdSize leaderboard() { return {Kind::leaderboard, 728, 90}; }
  static constexpr AdSize smart_banner() { return {Kind::smart_banner, 0, 0}; }
  static constexpr AdSize custom(int width, int height) { return {Kind::custom, width, height}; }

  constexpr Kind kind() const { return kind_; }

  constexpr int pixel_width(int screen_width) const {
    return kind_ == Kind::smart_banner ? screen_width : width_;
  }
  constexpr int pixel_height(int screen_height) const {
    if (kind_ != Kind::smart_banner) return height_;
    return screen_height <= kSmartBannerTallScreen ? 50 : 90;
  }

  // A custom size needs a positive width and height; loading a banner of any other custom size
  // fails.
  constexpr bool is_valid() const {
    return kind_ == Kind::smart_banner || (width_ > 0 && height_ > 0);
  }

  friend constexpr bool operator==(const AdSize&, const AdSize&) = default;

 private:
  constexpr AdSize(Kind kind, int width, int height)
      : kind_(kind), width_(width), height_(height) {}

  Kind kind_ = Kind::standard_banner;
  int width_ = 320;
  int height_ = 50;
};

}  // namespace dravoline::ads_sdk

/*
 * Draws the ad network's current ads and turns pointer presses into closes and clicks on them.
 * Which ads are up is asked of the network at each draw and press, not remembered. Between calls
 * the class keeps the window size, the mouse position and, in held_, what each pointer went down
 * on; pointer_up acts on that record only if the release still fits it. Drawing and hit testing
 * share full_screen_layout, so the window size has to be current for both.
 */
#include "desktop/AdOverlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "desktop/ScreenFit.h"
#include "desktop/UiRenderer.h"
#include "platform/ads_sdk/AdNetwork.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/core/Engine.h"

namespace dravoline {

namespace {

using Format = ads_sdk::ActiveOverlay::Format;

constexpr Vec4 kDim{0.02f, 0.03f, 0.05f, 0.93f};
constexpr Vec4 kPaper{0.98f, 0.97f, 0.93f, 1};
constexpr Vec4 kEdge{0.08f, 0.09f, 0.12f, 0.9f};
constexpr Vec4 kInk{0.1f, 0.16f, 0.35f, 1};
constexpr Vec4 kTag{0.98f, 0.78f, 0.16f, 1};
constexpr Vec4 kTagInk{0.12f, 0.1f, 0.05f, 1};
constexpr Vec4 kBarBack{0.2f, 0.2f, 0.25f, 1};
constexpr Vec4 kBarFill{0.2f, 0.85f, 0.35f, 1};
constexpr Vec4 kWhite{1, 1, 1, 1};

Rect to_rect(const ads_sdk::PixelRect& r) {
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
          static_cast<float>(r.height)};
}

// Adds 0.15 to each colour channel, capped at 1, and keeps the alpha: (0.12, 0.42, 0.85) becomes
// (0.27, 0.57, 1).
Vec4 lighter(Vec4 c) {
  return {std::min(1.0f, c.x + 0.15f), std::min(1.0f, c.y + 0.15f), std::min(1.0f, c.z + 0.15f),
          c.w};
}

// A stable hash (FNV-1a), so that a unit keeps its advertiser from run to run.
std::uint32_t fnv1a(std::string_view s) {
  // Unsigned arithmetic wraps on overflow, which the hash relies on. Reading the bytes as unsigned
  // char gives the same result whether or not plain char is signed.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

AdOverlay::FullScreenLayout AdOverlay::full_screen_layout(int width, int height) {
  const ScreenFit fit = ScreenFit::letterbox(width, height);
  FullScreenLayout l;
  // The dimmed area is the whole window, while the other parts are placed in a 1280-wide design
  // space and fitted by the letterbox. The card is centred there, with 190 units on either side of
  // its 900, and the close button ends 20 units from the right edge.
  l.screen = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  l.card = fit.to_window(Rect{190, 90, 900, 480});
  l.close = fit.to_window(Rect{1280 - 88, 20, 68, 68});
  l.caption = fit.to_window(Rect{190, 588, 900, 34});
  l.progress = fit.to_window(Rect{190, 632, 900, 18});
  return l;
}

std::string_view AdOverlay::ad_text(std::string_view unit_id) {
  static constexpr std::array<std::string_view, 6> kLines{
      "Sparkle Car Wash: your cruiser spotless in five minutes",
      "Turbo Tyres: grip for every chase",
      "Night Owl Coffee, open as late as the sirens",
      "Blue Line Insurance: cover for the fast lane",
      "Harbour Pizza: hot at your door in twenty minutes",
      "Ridgeway Motors: test drive the new Vela today",
  };
  // The choice also depends on the number and order of the lines: changing either can give a unit
  // another text.
  return kLines[fnv1a(unit_id) % kLines.size()];
}

float AdOverlay::progress(const ads_sdk::ActiveOverlay& ad, double now) {
  if (ad.watched_to_end) return 1;
  const double length = ad.ends_at - ad.opened_at;
  // Written as a negation so that a NaN length is caught too. A zero, negative or endless length
  // gives an empty bar instead of a bad division. For an ad open from 10 to 40, time 25 gives 0.5.
  if (!(length > 0) || !std::isfinite(length)) return 0;
  return static_cast<float>(std::clamp((now - ad.opened_at) / length, 0.0, 1.0));
}

std::string AdOverlay::reward_caption(const ads_sdk::ActiveOverlay& ad, double now) {
  if (ad.watched_to_end) return "Reward earned: close the video to collect it";
  // Rounds up, so 0.3 seconds left still reads 1. The tiny subtraction keeps a rounding error just
  // above 15 from showing as 16, and the lower bound holds the count at 0 once the end has passed.
  const double left = std::max(0.0, std::ceil(ad.ends_at - now - 1e-9));
  return "Reward in " + std::to_string(static_cast<long>(left)) + " s";
}

ads_sdk::AdNetwork* AdOverlay::network() const {
  return ads_sdk::AdNetworkSystem::of(engine_);
}

std::optional<ads_sdk::ActiveOverlay> AdOverlay::full_screen() const {
  ads_sdk::AdNetwork* net = network();
  return net ? net->active_overlay() : std::nullopt;
}

std::vector<ads_sdk::VisibleBanner> AdOverlay::banners() const {
  ads_sdk::AdNetwork* net = network();
  // Without a network there are simply no banners, so callers need no null check.
  return net ? net->visible_banners(width_, height_) : std::vector<ads_sdk::VisibleBanner>{};
}

bool AdOverlay::pointer_down(int pointer, Vec2 window) {
  // A pointer that is already down keeps the part it first landed on; a second press does not
  // reassign it.
  if (held_.count(pointer)) return true;
  if (full_screen_up()) {
    const FullScreenLayout l = full_screen_layout(width_, height_);
    // Everything under the ad is out of reach: the pointer is the ad's wherever it lands.
    const Part part = contains(l.close, window)  ? Part::close
                      : contains(l.card, window) ? Part::card
                                                 : Part::nothing;
    held_[pointer] = {part, {}};
    return true;
  }
  const std::vector<ads_sdk::VisibleBanner> shown = banners();
  // Searched backwards because draw paints forwards: where banners overlap, the one painted last
  // is on top and gets the press.
  for (auto it = shown.rbegin(); it != shown.rend(); ++it)
    if (contains(to_rect(it->rect), window)) {
      // The rectangle is kept as it was at the press, and the release is tested against it even if
      // the banner has moved since.
      held_[pointer] = {Part::banner, it->rect};
      return true;
    }
  if (below_ && below_->pointer_down(pointer, window)) {
    // Remembered so that later moves and the release still reach the target below, even if a
    // full-screen ad opens in the meantime.
    held_[pointer] = {Part::below, {}};
    return true;
  }
  return false;
}

void AdOverlay::pointer_up(int pointer, Vec2 window) {
  auto it = held_.find(pointer);
  if (it == held_.end()) return;
  // Copied first, because erasing the entry invalidates the iterator.
  const Held held = it->second;
  held_.erase(it);
  ads_sdk::AdNetwork* net = network();
  switch (held.part) {
    case Part::below:
      below_->pointer_up(pointer, window);
      break;
    case Part::close:
      // The ad may have gone, or the window changed size, since the press, so both are checked
      // again at the release. Sliding off the button before letting go cancels the close.
      if (net && full_screen_up() && contains(full_screen_layout(width_, height_).close, window))
        net->close_overlay();
      break;
    case Part::card:
      if (net && full_screen_up() && contains(full_screen_layout(width_, height_).card, window))
        net->click_overlay();
      break;
    case Part::banner:
      // A full-screen ad that came up after the press cancels the banner click.
      if (net && !full_screen_up() && contains(to_rect(held.banner), window))
        net->click_banner_at(static_cast<int>(window.x), static_cast<int>(window.y), width_,
                             height_);
      break;
    case Part::nothing:
      break;
  }
}

void AdOverlay::pointer_moved(int pointer, Vec2 window) {
  auto it = held_.find(pointer);
  // Moves are passed on only for pointers the target below has accepted; those held by an ad are
  // dropped.
  if (it != held_.end() && it->second.part == Part::below) below_->pointer_moved(pointer, window);
}

// The target below is still called while an ad is up, with a point far outside the window.
// Skipping the call would leave it with the last position it was given.
void AdOverlay::mouse_moved(Vec2 window) {
  mouse_ = window;
  // Nothing under a full-screen ad lights up as the mouse passes.
  if (below_) below_->mouse_moved(full_screen_up() ? Vec2{-1e6f, -1e6f} : window);
}

void AdOverlay::draw(UiRenderer& ui) const {
  for (const ads_sdk::VisibleBanner& b : banners()) draw_banner(ui, b);
  if (auto ad = full_screen()) draw_full_screen(ui, *ad);
}

void AdOverlay::draw_banner(UiRenderer& ui, const ads_sdk::VisibleBanner& banner) const {
  const Rect r = to_rect(banner.rect);
  // The paper is inset by one pixel on each side, so a banner this small would have none left.
  if (r.w <= 2 || r.h <= 2) return;
  ui.draw_shape(UiRenderer::panel, r, kEdge, 0, 5);
  ui.draw_shape(UiRenderer::panel, {r.x + 1, r.y + 1, r.w - 2, r.h - 2}, kPaper, 0, 4);
  // A banner 50 pixels high gets a tag 15 high and 24 wide.
  const float tag_h = std::clamp(r.h * 0.3f, 14.0f, 22.0f);
  const Rect tag{r.x + 4, r.y + 4, tag_h * 1.6f, tag_h};
  ui.draw_shape(UiRenderer::panel, tag, kTag, 0, 3);
  ui.draw_text("Ad", tag_h * 0.72f, tag, TextAlign::center, kTagInk);
  // Short banners carry one line beside the tag; taller ones a larger, wrapped line below it.
  const bool tall = r.h > 120;
  const float px =
      tall ? std::clamp(r.w * 0.085f, 14.0f, 32.0f) : std::clamp(r.h * 0.3f, 11.0f, 26.0f);
  // The subtracted amounts cover the tag and the margins. Both forms end 8 pixels short of the
  // banner's far edge: the tall one at the bottom, the short one at the right.
  const Rect text = tall ? Rect{r.x + 12, tag.y + tag.h + 4, r.w - 24, r.h - tag.h - 16}
                         : Rect{tag.x + tag.w + 8, r.y + 2, r.w - tag.w - 20, r.h - 4};
  ui.draw_text(ad_text(banner.unit_id), px, text, TextAlign::center, kInk);
}

void AdOverlay::draw_full_screen(UiRenderer& ui, const ads_sdk::ActiveOverlay& ad) const {
  const FullScreenLayout l = full_screen_layout(width_, height_);
  // Sizes not in the layout are given in design units and need this factor to keep pace with the
  // card.
  const float s = ScreenFit::letterbox(width_, height_).scale;
  const bool video = ad.format == Format::rewarded_video;
  ui.draw_shape(UiRenderer::rect, l.screen, kDim, 0, 0);

  // The ad: a band with the advertiser's colours, the line, and a call to action.
  const Rect& c = l.card;
  ui.draw_shape(UiRenderer::panel, c, kPaper, 0, 18 * s);
  const Vec4 band = video ? Vec4{0.55f, 0.12f, 0.7f, 1} : Vec4{0.12f, 0.42f, 0.85f, 1};
  ui.draw_shape(UiRenderer::panel, {c.x, c.y, c.w, 120 * s}, band, 0, 18 * s);
  // Covers the lower 30 units of the band, squaring off its rounded bottom corners where it meets
  // the paper.
  ui.draw_shape(UiRenderer::rect, {c.x, c.y + 90 * s, c.w, 30 * s}, band, 0, 0);
  const Rect tag{c.x + 24 * s, c.y + 24 * s, 56 * s, 32 * s};
  ui.draw_shape(UiRenderer::panel, tag, kTag, 0, 5 * s);
  ui.draw_text("Ad", 22 * s, tag, TextAlign::center, kTagInk);
  ui.draw_text(video ? "Rewarded video" : "Advertisement", 30 * s,
               {c.x + 100 * s, c.y + 22 * s, c.w - 200 * s, 40 * s}, TextAlign::center, kWhite);
  ui.draw_text(ad_text(ad.unit_id), 46 * s, {c.x + 60 * s, c.y + 150 * s, c.w - 120 * s, 170 * s},
               TextAlign::center, kInk);
  const Rect action{c.x + (c.w - 320 * s) * 0.5f, c.y + c.h - 110 * s, 320 * s, 72 * s};
  // The button lights up for the mouse anywhere on the card, since a release anywhere on the card
  // counts as a click.
  ui.draw_shape(UiRenderer::panel, action, contains(c, mouse_) ? lighter(band) : band, 0, 12 * s);
  ui.draw_text("Learn more", 32 * s, action, TextAlign::center, kWhite);

  if (video) {
    // Video times are on the network's clock; without a network the video shows as just opened.
    const double now = network() ? network()->now() : ad.opened_at;
    ui.draw_text(reward_caption(ad, now), 26 * s, l.caption, TextAlign::center, kWhite);
    ui.draw_shape(UiRenderer::panel, l.progress, kBarBack, 0, l.progress.h * 0.5f);
    const float p = progress(ad, now);
    if (p > 0)
      ui.draw_shape(UiRenderer::panel, {l.progress.x, l.progress.y, l.progress.w * p, l.progress.h},
                    kBarFill, 0, l.progress.h * 0.5f);
  }

  const Vec4 close_back =
      contains(l.close, mouse_) ? Vec4{0.35f, 0.36f, 0.42f, 1} : Vec4{0.18f, 0.19f, 0.24f, 1};
  ui.draw_shape(UiRenderer::circle, l.close, close_back);
  ui.draw_text("X", l.close.h * 0.5f, l.close, TextAlign::center, kWhite);
}

}  // namespace dravoline

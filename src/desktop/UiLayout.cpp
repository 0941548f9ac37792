/*
 * Flattens the canvases' object trees into three parallel records: items to draw, rectangles to
 * hit and press areas. A modal panel met on the walk notes how long each list is at that moment,
 * and these marks later separate what is beneath it from what is on top. Hit tests then run
 * backwards through the rectangles, stopping at the panel's mark.
 */
#include "desktop/UiLayout.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/PressArea.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace dravoline {

namespace {

template <typename T>
T* live(const GameObject& o) {
  T* c = o.get_component<T>();
  return c && c->enabled() ? c : nullptr;
}

}  // namespace

void UiLayout::build(const Engine& engine, const ScreenFit& fit) {
  items_.clear();
  hits_.clear();
  press_areas_.clear();
  std::vector<Canvas*> canvases = engine.find_objects_of_type<Canvas>();
  std::erase_if(canvases, [](const Canvas* c) { return !c->enabled(); });
  // Stable, so canvases of equal sort order keep the order in which the engine returned them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
  modal_item_ = modal_hit_ = modal_press_ = 0;
  modal_seen_ = false;
  for (Canvas* c : canvases) walk(c->object(), fit.screen(), fit);
  if (!modal_seen_) {
    // The hit and press marks stay 0, which leaves everything reachable.
    modal_item_ = items_.size();
    return;
  }
  for (std::size_t i = 0; i < modal_item_; ++i) items_[i].dimmed = true;
  // What lies under the panel is out of reach, pads included.
  press_areas_.erase(press_areas_.begin(),
                     press_areas_.begin() + static_cast<std::ptrdiff_t>(modal_press_));
}

void UiLayout::walk(const GameObject& o, const Rect& parent_rect, const ScreenFit& fit) {
  // Elements without a rect of their own take their parent's.
  const RectTransform* rt = o.get_component<RectTransform>();
  // Kept in reference units for the children; only the stored rectangles are in window pixels.
  const Rect ref = rt ? rt->reference_rect(fit.screen()) : parent_rect;
  const Rect rect = fit.to_window(ref);

  UiItem base;
  base.rect = rect;
  base.scale = fit.scale;
  base.object = &o;
  base.button = live<Button>(o);
  PressArea* press = live<PressArea>(o);
  base.press_area = press;
  if (rt)
    base.pivot = {rect.x + rt->pivot.x * rect.w, rect.y + rt->pivot.y * rect.h};
  else
    base.pivot = {rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};

  if (o.get_component<ModalPanel>()) {
    // The last one drawn is the one on top.
    modal_seen_ = true;
    // Taken before the panel's own image is added, so the panel itself is neither dimmed nor out
    // of reach.
    modal_item_ = items_.size();
    modal_hit_ = hits_.size();
    modal_press_ = press_areas_.size();
  }
  if (const Image* img = live<Image>(o)) {
    UiItem it = base;
    it.kind = UiItem::Kind::image;
    it.image = img;
    it.rotation = img->rotation();
    items_.push_back(it);
    // A fully transparent image is still listed for drawing but lets pointers through.
    if (img->color.w > 0) hits_.push_back({rect, &o});
  }
  if (const RawImage* raw = live<RawImage>(o)) {
    UiItem it = base;
    it.kind = UiItem::Kind::raw_image;
    it.raw_image = raw;
    items_.push_back(it);
    if (raw->color.w > 0) hits_.push_back({rect, &o});
  }
  if (press) press_areas_.push_back(press);
  // Gives a button or pad without a visible image an area to hit, provided it has a rect of its
  // own rather than its parent's.
  if ((base.button || press) && rt) hits_.push_back({rect, &o});
  if (const Text* txt = live<Text>(o)) {
    UiItem it = base;
    it.kind = UiItem::Kind::text;
    it.text = txt;
    items_.push_back(it);
  }

  for (const GameObject* ch : o.children()) {
    if (!ch->active_self()) continue;
    // A nested canvas is a root of its own, drawn in its own turn (or hidden with it).
    if (ch->get_component<Canvas>()) continue;
    walk(*ch, ref, fit);
  }
}

template <typename T>
T* UiLayout::nearest_at(Vec2 window) const {
  // With 10 hits and a mark of 4, the search tests indices 9 down to 4.
  const auto floor = hits_.rend() - static_cast<std::ptrdiff_t>(modal_hit_);
  for (auto it = hits_.rbegin(); it != floor; ++it) {
    if (!contains(it->rect, window)) continue;
    // Lets a label or icon inside a button press it; the climb ends at the canvas, after testing
    // the canvas object too.
    for (const GameObject* o = it->object; o; o = o->parent()) {
      if (T* t = live<T>(*o)) return t;
      if (o->get_component<Canvas>()) break;
    }
    // The top-most hit decides alone, so a plain image blocks the buttons behind it.
    return nullptr;
  }
  return nullptr;
}

Button* UiLayout::button_at(Vec2 window) const {
  return nearest_at<Button>(window);
}
PressArea* UiLayout::press_area_at(Vec2 window) const {
  return nearest_at<PressArea>(window);
}

}  // namespace dravoline

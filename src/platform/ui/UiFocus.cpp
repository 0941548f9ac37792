/*
 * Decides which button of the uppermost menu panel holds the keyboard and gamepad focus, and moves
 * or clicks it on key presses. Notices about shown, hidden or destroyed objects only mark the
 * state dirty; refresh() then rebuilds it in one go. It walks the canvases in drawing order to
 * find the panel, gathers that panel's buttons and settles the focus among them. Both the
 * per-frame key handling and focused() go through refresh() first, so neither acts on a stale
 * list.
 */
#include "platform/ui/UiFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/MenuPanel.h"

namespace dravoline {

namespace {

Vec2 centre(const Rect& r) {
  return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

// The same test Button::click() makes, so a button that gets the focus would also accept the
// press. Null is allowed because the caller passes an unchecked component lookup.
bool focusable(const Button* b) {
  return b && b->interactable && b->is_active_and_enabled();
}

}  // namespace

// Scores by distance along the axis plus twice the sideways distance, but a button within 45
// degrees of the axis beats one outside it whatever the scores. Going right from (100,100), a
// centre at (200,150) scores 100+2*50=200 inside the cone and wins over (120,130), which scores
// 20+2*30=80 outside it. With nothing ahead, `from` comes back.
std::size_t UiFocus::nearest(const std::vector<Candidate>& candidates, std::size_t from,
                             Direction d) {
  if (from >= candidates.size()) return from;
  const Vec2 axis = d == Direction::up     ? Vec2{0, -1}
                    : d == Direction::down ? Vec2{0, 1}
                    : d == Direction::left ? Vec2{-1, 0}
                                           : Vec2{1, 0};
  const Vec2 at = centre(candidates[from].rect);
  std::size_t best = from;
  bool best_in_cone = false;
  float best_score = 0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (i == from) continue;
    const Vec2 to = centre(candidates[i].rect) - at;
    const float along = to.x * axis.x + to.y * axis.y;
    if (along < 1) continue;  // level with it, or behind
    const float across = std::abs(to.x * axis.y - to.y * axis.x);
    const bool in_cone = across <= along;
    const float score = along + 2 * across;
    // `best == from` means nothing has been chosen yet, as `from` itself is skipped. On equal
    // scores the earlier candidate stays.
    if (best == from || (in_cone && !best_in_cone) ||
        (in_cone == best_in_cone && score < best_score))
      best = i, best_in_cone = in_cone, best_score = score;
  }
  return best;
}

void UiFocus::on_active_changed(GameObject&, bool) {
  dirty_ = true;
}

// The raw pointers must go now, since refresh() still compares against focus_ and menu_ later.
void UiFocus::on_destroyed(GameObject& object) {
  dirty_ = true;
  if (&object == focus_) focus_ = nullptr;
  if (&object == menu_) menu_ = nullptr;
  std::erase_if(candidates_, [&](const Candidate& c) { return &c.button->object() == &object; });
}

// Parents come before children and later siblings overwrite earlier ones, so the panel drawn last
// ends up in menu_. `in_menu` is passed by value: the panel's own pictures never count as covering
// it, while those of later siblings do.
void UiFocus::walk(GameObject& o, bool in_menu) {
  if (auto* m = o.get_component<MenuPanel>(); m && m->enabled()) {
    menu_ = &o;
    in_menu = true;
    covered_ = false;
  } else if (menu_ && !in_menu) {
    // A picture drawn over the whole menu (a loading cover, the ad break's veil) takes the
    // pointer from its buttons, and so the keys too.
    const auto* img = o.get_component<Image>();
    const auto* rt = o.get_component<RectTransform>();
    if (img && img->enabled() && img->color.w > 0 && rt) {
      const Rect r = rt->reference_rect();
      const Rect m = menu_->get_component<RectTransform>()
                         ? menu_->get_component<RectTransform>()->reference_rect()
                         : r;
      // A full 1280×720 picture covers a panel at (340,160) sized 600×400, as its far corner
      // (1280,720) lies beyond (940,560).
      covered_ = covered_ ||
                 (r.x <= m.x && r.y <= m.y && r.x + r.w >= m.x + m.w && r.y + r.h >= m.y + m.h);
    }
  }
  for (GameObject* ch : o.children())
    if (ch->active_self() && !ch->get_component<Canvas>()) walk(*ch, in_menu);
}

void UiFocus::collect(GameObject& o) {
  auto* b = o.get_component<Button>();
  auto* rt = o.get_component<RectTransform>();
  if (focusable(b) && rt) candidates_.push_back({b, rt->reference_rect()});
  for (GameObject* ch : o.children())
    if (ch->active_self() && !ch->get_component<Canvas>()) collect(*ch);
}

void UiFocus::refresh() {
  if (!dirty_) return;
  dirty_ = false;
  // Canvases in drawing order, as the front end draws them.
  engine_.find_objects_of_type(canvases_);
  std::erase_if(canvases_, [](const Canvas* c) { return !c->enabled(); });
  // Stable, and without the temporary buffer std::stable_sort takes from the heap: an insertion
  // sort of a handful of canvases.
  for (std::size_t i = 1; i < canvases_.size(); ++i)
    for (std::size_t j = i; j > 0 && canvases_[j]->sort_order < canvases_[j - 1]->sort_order; --j)
      std::swap(canvases_[j], canvases_[j - 1]);
  GameObject* was = menu_;
  menu_ = nullptr;
  covered_ = false;
  for (Canvas* c : canvases_) walk(c->object(), false);
  // Without a menu no candidates are gathered, so the focus becomes null and the keys do nothing
  // until the cover goes.
  if (covered_) menu_ = nullptr;
  candidates_.clear();
  if (menu_) collect(*menu_);
  if (menu_ != was) moved_ = false;

  const auto index_of = [&](const GameObject* o) {
    for (std::size_t i = 0; i < candidates_.size(); ++i)
      if (&candidates_[i].button->object() == o) return i;
    return candidates_.size();
  };
  GameObject* fallback = candidates_.empty() ? nullptr : &candidates_.front().button->object();
  if (menu_)
    for (GameObject* d : menu_->get_component<MenuPanel>()->defaults)
      if (index_of(d) < candidates_.size()) {
        fallback = d;
        break;
      }
  // A null focus_ matches no candidate and lands here too. Until the player has moved, the focus
  // keeps following the fallback, so a default button that appears later still takes it.
  if (index_of(focus_) == candidates_.size()) {
    focus_ = fallback;
    moved_ = false;
  } else if (!moved_) {
    focus_ = fallback;
  }
}

Button* UiFocus::focused() {
  refresh();
  return focus_ ? focus_->get_component<Button>() : nullptr;
}

void UiFocus::on_frame_begin() {
  refresh();  // only when something was shown, hidden or freed: a steady frame does nothing
  const Input& in = engine_.input();
  constexpr std::pair<std::string_view, Direction> kMoves[] = {{"up", Direction::up},
                                                               {"down", Direction::down},
                                                               {"left", Direction::left},
                                                               {"right", Direction::right}};
  for (const auto& [key, d] : kMoves) {
    if (!in.key_down(key)) continue;
    dirty_ = true;  // a button's interactable flag changes without any notice
    refresh();
    if (!focus_) continue;
    shown_ = true;
    const std::size_t from = [&] {
      for (std::size_t i = 0; i < candidates_.size(); ++i)
        if (&candidates_[i].button->object() == focus_) return i;
      return candidates_.size();
    }();
    const std::size_t to = nearest(candidates_, from, d);
    if (to < candidates_.size() && to != from) {
      focus_ = &candidates_[to].button->object();
      moved_ = true;
    }
  }
  // Handled after the moves, so a direction and a press in the same frame click the newly focused
  // button.
  if (in.key_down("return") || in.key_down("enter") || in.key_down("gamepad a")) {
    dirty_ = true;
    if (Button* b = focused()) {
      shown_ = true;
      b->click();
      dirty_ = true;  // the click may have opened or closed a panel
    }
  }
}

}  // namespace dravoline

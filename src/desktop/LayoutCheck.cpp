/*
 * Builds the report in two passes over the layout. The first filters and merges the items into
 * entries, at most one per object, and gives each a layer; the last compares each pair of entries
 * once and tests the pressable ones against the window. In between, each entry is assigned the
 * element it is part of, and the banners are appended with no object behind them. entries and
 * element run in parallel, and seen holds indices into entries, so nothing may be removed or
 * reordered once it is added.
 */
#include "desktop/LayoutCheck.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "desktop/UiLayout.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dravoline {

namespace {

constexpr float kSlack = 0.5f;  // window pixels of rounding

// The search starts with the object itself and stops at the nearest Canvas, so a nested canvas
// wins over the one around it. Null when no canvas is found.
const GameObject* canvas_root(const GameObject* o) {
  for (const GameObject* p = o; p; p = p->parent())
    if (p->get_component<Canvas>()) return p;
  return nullptr;
}

// Strict: an object is not its own ancestor.
bool is_ancestor(const GameObject* a, const GameObject* b) {
  for (const GameObject* p = b->parent(); p; p = p->parent())
    if (p == a) return true;
  return false;
}

// A negative w or h means a gap on that axis, and both must exceed the slack. Spans 0 to 100 and
// 99.7 to 200 share only 0.3 pixels, so neighbours that touch do not count.
bool overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > kSlack && h > kSlack;
}

}  // namespace

LayoutReport check_layout(const UiLayout& layout, int width, int height,
                          const std::vector<LayoutControl>& banners) {
  LayoutReport r;
  r.width = width;
  r.height = height;
  const float fw = static_cast<float>(width), fh = static_cast<float>(height);
  struct Entry {
    const GameObject* object;
    LayoutControl control;
  };
  std::vector<Entry> entries;
  std::map<const GameObject*, std::size_t> seen;
  for (const UiItem& it : layout.items()) {
    const GameObject* o = it.object;
    const bool pressable = it.button || it.press_area;
    // Something pressable counts even when its image is fully transparent, because it still takes
    // presses; the other kinds need something to draw.
    bool shows = pressable;
    if (it.kind == UiItem::Kind::text) shows = shows || !it.text->text.empty();
    if (it.kind == UiItem::Kind::image) shows = shows || it.image->color.w > 0;
    if (it.kind == UiItem::Kind::raw_image) shows = true;
    // Items that fill the window, such as a backdrop, are left out, pressable or not: they would
    // overlap everything else in their layer.
    const bool whole_window = it.rect.x <= kSlack && it.rect.y <= kSlack &&
                              it.rect.x + it.rect.w >= fw - kSlack &&
                              it.rect.y + it.rect.h >= fh - kSlack;
    if (!shows || whole_window) continue;

    const GameObject* root = canvas_root(o);
    std::string layer = "hud";
    // A canvas placed on part of the screen (the minimap) is one element of the display.
    const auto* root_rt = root ? root->get_component<RectTransform>() : nullptr;
    if (root && root_rt && !root_rt->stretch && o != root) {
      if (seen.count(root)) continue;
      seen[root] = entries.size();
      // The canvas is measured by its first image in layout order that is not transparent; without
      // one, the current item's rect stands in.
      Rect rect = it.rect;
      for (const UiItem& other : layout.items())
        if (canvas_root(other.object) == root) {
          if (!other.image || other.image->color.w <= 0) continue;
          rect = other.rect;
          break;
        }
      entries.push_back({root, {root->path(), layer, rect, false}});
      continue;
    }
    if (root && o != root) {
      // The climb ends because canvas_root found root among the ancestors of o. The canvas's
      // direct child then names the layer if it has an enabled image.
      const GameObject* top = o;
      while (top->parent() != root) top = top->parent();
      if (const Image* img = top->get_component<Image>(); img && img->enabled())
        layer = top->path();
    }
    // A second item on the same object adds only its pressability; the first item's rect stays.
    if (auto s = seen.find(o); s != seen.end()) {
      entries[s->second].control.pressable = entries[s->second].control.pressable || pressable;
      continue;
    }
    seen[o] = entries.size();
    entries.push_back({o, {o->path(), layer, it.rect, pressable}});
  }

  // Each entry's element: its outermost ancestor that is an entry too (a button for its label),
  // below the panel of its layer, whose controls are compared with each other.
  std::vector<const GameObject*> element(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    element[i] = entries[i].object;
    // The walk goes on to the top, so the outermost match wins: with a button holding an icon that
    // holds a label, icon and label both get the button. The layer's panel is passed over, or all
    // its controls would count as one element and go uncompared.
    for (const GameObject* p = entries[i].object->parent(); p; p = p->parent())
      if (seen.count(p) && p->path() != entries[i].control.layer) element[i] = p;
  }
  // The null element and object switch off the same-element and ancestor exemptions, so banners
  // are compared with each other as well.
  for (const LayoutControl& b : banners) {
    entries.push_back({nullptr, b});
    element.push_back(nullptr);
  }

  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& a = entries[i];
    r.controls.push_back(a.control);
    if (a.control.pressable && (a.control.rect.x < -kSlack || a.control.rect.y < -kSlack ||
                                a.control.rect.x + a.control.rect.w > fw + kSlack ||
                                a.control.rect.y + a.control.rect.h > fh + kSlack))
      r.outside.push_back(a.control.path);
    // Starting at i + 1 reports a pair once, with the earlier entry first.
    for (std::size_t j = i + 1; j < entries.size(); ++j) {
      const Entry& b = entries[j];
      // A panel is compared with its own controls, not with what lies under it.
      if (a.control.layer != b.control.layer) continue;
      if (element[i] && element[i] == element[j]) continue;  // parts of one element
      if (a.object && b.object &&
          (is_ancestor(a.object, b.object) || is_ancestor(b.object, a.object)))
        continue;  // a panel and what it holds
      if (overlap(a.control.rect, b.control.rect))
        r.overlaps.emplace_back(a.control.path, b.control.path);
    }
  }
  return r;
}

std::string LayoutReport::to_json() const {
  nlohmann::json j;
  j["width"] = width;
  j["height"] = height;
  // Starting from array() makes an empty list come out as [] instead of null.
  j["controls"] = nlohmann::json::array();
  for (const LayoutControl& c : controls)
    j["controls"].push_back({{"path", c.path},
                             {"layer", c.layer},
                             {"rect", {c.rect.x, c.rect.y, c.rect.w, c.rect.h}},
                             {"pressable", c.pressable}});
  j["overlaps"] = nlohmann::json::array();
  for (const auto& [a, b] : overlaps) j["overlaps"].push_back({a, b});
  j["outside"] = outside;
  return j.dump(1);
}

}  // namespace dravoline

#pragma once
// What the user interface shows this frame, in drawing order: every enabled canvas (by sort
// order, then creation order), each walked over its active children. Both the UI drawing and
// the pointer hit tests read this one list, so what a person clicks is what they see.

#include <vector>

#include "desktop/ScreenFit.h"
#include "platform/core/Math.h"

namespace dravoline {

class Engine;
class GameObject;
class Button;
class Image;
class PressArea;
class RawImage;
class Text;

struct UiItem {
  enum class Kind { image, raw_image, text };
  Kind kind = Kind::image;
  Rect rect;           // window pixels, y down
  Vec2 pivot{0, 0};    // window pixels: the centre of rotation
  float rotation = 0;  // degrees, counter-clockwise on screen
  float scale = 1;     // reference pixels → window pixels (font sizes, corner radii)
  const GameObject* object = nullptr;
  const Image* image = nullptr;
  const RawImage* raw_image = nullptr;
  const Text* text = nullptr;
  const Button* button = nullptr;         // a button on the same object (for its hover/press tint)
  const PressArea* press_area = nullptr;  // a press area on the same object (shown held)
  bool dimmed = false;  // under the top modal panel: drawn inactive, takes no pointer
};

class UiLayout {
 public:
  // Rebuilds the list for the engine's current state and a window size.
  void build(const Engine& engine, const ScreenFit& fit);

  const std::vector<UiItem>& items() const { return items_; }
  // Index of the first item of the top modal panel shown (the items before it are dimmed), or
  // the item count when none is shown.
  std::size_t modal_start() const { return modal_item_; }
  // The button a pointer at a window position would press: the top-most thing under it (a
  // visible image, or a button's own rect) and then the nearest button on it or its parents.
  // Null when the top-most thing belongs to no button, or nothing is there.
  Button* button_at(Vec2 window) const;
  // The same for press areas (the on-screen pedals): the nearest one on the top-most thing.
  PressArea* press_area_at(Vec2 window) const;
  // The press areas shown now, in drawing order.
  const std::vector<PressArea*>& press_areas() const { return press_areas_; }

 private:
  struct Hit {
    Rect rect;
    const GameObject* object;
  };
  void walk(const GameObject& o, const Rect& parent_rect, const ScreenFit& fit);
  template <typename T>
  T* nearest_at(Vec2 window) const;

  std::vector<UiItem> items_;
  std::vector<Hit> hits_;  // in drawing order; the last one is on top
  std::vector<PressArea*> press_areas_;
  bool modal_seen_ = false;
  std::size_t modal_item_ = 0;
  std::size_t modal_hit_ = 0;
  std::size_t modal_press_ = 0;
};

}  // namespace dravoline

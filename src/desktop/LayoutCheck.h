#pragma once
// What a person can see and press on the screen, from the layout's own rects: the controls
// (buttons, press areas, texts and pictures) shown now, and any two of them that overlap or a
// button that leaves the window. The screenshot mode writes this next to its picture, so the
// tests can check the garage and the city at any window size.
//
// Controls are compared within their layer: the driving display, the garage panel and other
// canvases are one layer (they lie side by side), each panel over them is a layer of its own (it
// covers what is under it on purpose). An element's own parts (a button's label, the drift
// meter's texts) are not compared with it.

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/RectTransform.h"

namespace dravoline {

class UiLayout;

struct LayoutControl {
  std::string path;
  std::string layer;  // "hud", or the path of the panel it belongs to
  Rect rect;          // window pixels
  bool pressable = false;
};

struct LayoutReport {
  int width = 0, height = 0;
  std::vector<LayoutControl> controls;
  std::vector<std::pair<std::string, std::string>> overlaps;  // paths
  std::vector<std::string> outside;  // pressable controls not wholly inside the window

  std::string to_json() const;
};

// `banners`: the ad banners on screen, which lie over the display and are pressed like its
// buttons, so they count as controls of the display too.
LayoutReport check_layout(const UiLayout& layout, int width, int height,
                          const std::vector<LayoutControl>& banners = {});

}  // namespace dravoline

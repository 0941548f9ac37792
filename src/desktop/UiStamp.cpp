/*
 * Folds the layout's items, in drawing order, and the window size into one 64-bit hash, so that
 * two UI states can be compared by a single number. Each value passes through Hasher, whose result
 * depends on order as well as content. Texture addresses go in too, so a stamp means something
 * only within the running process.
 */
#include "desktop/UiStamp.h"

#include <cstring>
#include <string>

#include "desktop/UiInteraction.h"
#include "desktop/UiLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PressArea.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace dravoline {

namespace {

// FNV-1a over the bytes of each value.
struct Hasher {
  std::uint64_t h = 14695981039346656037ull;
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // Hashes the value's raw bytes, so it suits only types without padding, whose bytes could differ
  // between equal values. Rects and vectors have their own overloads that add field by field.
  template <typename T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
  void add(const std::string& s) {
    // The length goes first so that neighbouring strings cannot run together: "ab", "c" and "a",
    // "bc" give different input.
    add(s.size());
    bytes(s.data(), s.size());
  }
  void add(const Rect& r) { add(r.x), add(r.y), add(r.w), add(r.h); }
  void add(const Vec2& v) { add(v.x), add(v.y); }
  void add(const Vec4& v) { add(v.x), add(v.y), add(v.z), add(v.w); }
};

}  // namespace

std::uint64_t ui_stamp(const UiLayout& layout, const UiInteraction* interaction, int width,
                       int height, std::vector<TextureRef>* pictures) {
  if (pictures) pictures->clear();
  Hasher h;
  h.add(width);
  h.add(height);
  h.add(layout.items().size());
  for (const UiItem& it : layout.items()) {
    h.add(static_cast<int>(it.kind));
    h.add(it.rect);
    h.add(it.pivot);
    h.add(it.rotation);
    h.add(it.scale);
    if (it.button) {
      h.add(it.button->interactable);
      // Without an interaction the state counts as normal, which matches the untinted colour that
      // drawing then uses.
      h.add(static_cast<int>(interaction ? interaction->state(it.button)
                                         : UiInteraction::State::normal));
    }
    h.add(it.press_area && it.press_area->pressed);
    switch (it.kind) {
      case UiItem::Kind::image:
        h.add(it.image->sprite);
        h.add(it.image->color);
        h.add(static_cast<int>(it.image->fill));
        h.add(it.image->fill_amount());
        break;
      case UiItem::Kind::raw_image: {
        const TextureRef& t = it.raw_image->texture;
        // The picture is identified by its address, size and pixel buffer; hashing the pixels
        // themselves would cost time on every call.
        h.add(t.get());
        // Null textures are left out, so the list can be shorter than the number of raw images.
        if (pictures && t) pictures->push_back(t);
        if (t) h.add(t->width), h.add(t->height), h.add(t->rgba.data()), h.add(t->rgba.size());
        h.add(it.raw_image->color);
        break;
      }
      case UiItem::Kind::text:
        h.add(it.text->text);
        h.add(it.text->color);
        h.add(it.text->font_size);
        h.add(static_cast<int>(it.text->align));
        h.add(it.text->visible_characters);
        break;
    }
  }
  return h.h;
}

}  // namespace dravoline

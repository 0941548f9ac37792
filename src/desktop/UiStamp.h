#pragma once
// A stamp of everything the UI drawing reads from a layout (every item's kind, place, rotation,
// sprite, colours, fill, text and its reveal, picture, and the hover, press and held states that
// tint it) and of the window's size. The front end keeps the drawn UI in a texture and draws it
// again only when the stamp changes; whatever UiRenderer::draw comes to read must be stamped
// here too, or a change of it would not show.

#include <cstdint>
#include <vector>

#include "platform/ui/Texture.h"

namespace dravoline {

class UiInteraction;
class UiLayout;

// `pictures`, when given, receives the raw images' textures in drawing order.
std::uint64_t ui_stamp(const UiLayout& layout, const UiInteraction* interaction, int width,
                       int height, std::vector<TextureRef>* pictures = nullptr);

}  // namespace dravoline

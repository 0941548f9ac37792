#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Texture.h"

namespace dravoline {

// Shows a texture as it is (the cross-promotion banners).
class RawImage : public Component {
 public:
  TextureRef texture;
  Vec4 color{1, 1, 1, 1};
};

}  // namespace dravoline

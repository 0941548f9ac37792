#pragma once
// The ears of the scene: on the main camera, it tells the audio system each frame where the
// sound is heard from, after the camera has moved.

#include "platform/core/Component.h"

namespace dravoline {

class AudioListener : public Component {
 public:
  void on_enable() override { hear(); }
  void late_update() override { hear(); }

 private:
  void hear();
};

}  // namespace dravoline

#pragma once
// A gift of the gift mission: the car driving through it collects it, once.

#include "platform/core/Component.h"

namespace dravoline {

class gift : public Component {
 public:
  void on_trigger_enter(Collider& other) override;
};

}  // namespace dravoline

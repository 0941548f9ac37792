#pragma once
// A chase box: the car driving into it collects it.

#include "platform/core/Component.h"

namespace dravoline {

class Balls_creatrot;

class cash : public Component {
 public:
  Balls_creatrot* BC = nullptr;

  void start() override;
  void on_trigger_enter(Collider& other) override;
};

}  // namespace dravoline

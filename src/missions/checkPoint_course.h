#pragma once
// One checkpoint of a course: the car driving through counts it once and it disappears.

#include "platform/core/Component.h"

namespace dravoline {

class checkPoint_course : public Component {
 public:
  static int checkPointCrossed;

  void on_trigger_enter(Collider& other) override;
};

}  // namespace dravoline

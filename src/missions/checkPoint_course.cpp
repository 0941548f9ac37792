/*
 * Counts a checkpoint when the player's collider enters it, raising the static count before
 * calling the root's course.
 */
#include "missions/checkPoint_course.h"

#include "missions/Handle_checkPoint.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "progress/Tags.h"

namespace dravoline {

int checkPoint_course::checkPointCrossed = 0;

void checkPoint_course::on_trigger_enter(Collider& other) {
  if (!is_active_and_enabled() || !other.object().compare_tag(progress::kPlayerColliderTag)) return;
  ++checkPointCrossed;
  if (auto* course = object().root().get_component<Handle_checkPoint>()) course->Counter();
  // Deactivated, not destroyed, so the checkpoint can be activated again.
  object().set_active(false);
}

}  // namespace dravoline

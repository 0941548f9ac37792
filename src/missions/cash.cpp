/*
 * Collects a box on contact with the player's collider: it raises the static count, has the root's
 * Balls_creatrot run its checkpoint and sound calls, then destroys the box.
 */
#include "missions/cash.h"

#include "missions/Balls_creatrot.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "progress/Tags.h"

namespace dravoline {

void cash::start() {
  BC = object().root().get_component<Balls_creatrot>();
}

void cash::on_trigger_enter(Collider& other) {
  // A box already destroyed must not count twice.
  if (!is_active_and_enabled() || object().destroyed()) return;
  if (!other.object().compare_tag(progress::kPlayerColliderTag)) return;
  if (!BC) BC = object().root().get_component<Balls_creatrot>();
  ++Balls_creatrot::checkPoint_counter;
  if (BC) {
    BC->Creat_checkpoint();
    BC->Pickup_Clip_play();
  }
  engine().destroy(object());
}

}  // namespace dravoline

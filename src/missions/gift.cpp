/*
 * Reports the player's touch to a manager looked up under the gift's own root.
 */
#include "missions/gift.h"

#include "missions/M3_manager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "progress/Tags.h"

namespace dravoline {

void gift::on_trigger_enter(Collider& other) {
  if (!is_active_and_enabled() || !other.object().compare_tag(progress::kPlayerColliderTag)) return;
  if (auto* manager = object().root().get_component_in_children<M3_manager>())
    manager->Gift_counter();
  // Runs even when no manager was found; an inactive gift fails the check above.
  object().set_active(false);
}

}  // namespace dravoline

/*
 * Shows the object's first child when a collider with the player's collider tag enters the trigger
 * and hides it when one leaves. Other colliders, and a null first child, change nothing.
 */
#include "world/ActiveFire.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "progress/Tags.h"

namespace dravoline {

void ActiveFire::on_trigger_enter(Collider& other) {
  if (other.object().compare_tag(progress::kPlayerColliderTag))
    if (GameObject* fx = object().child(0)) fx->set_active(true);
}

void ActiveFire::on_trigger_exit(Collider& other) {
  if (other.object().compare_tag(progress::kPlayerColliderTag))
    if (GameObject* fx = object().child(0)) fx->set_active(false);
}

}  // namespace dravoline

/*
 * Turns the main rotor about y and the back rotor about x, skipping a null one.
 */
#include "world/Heli_rotate.h"

#include "platform/core/GameObject.h"

namespace dravoline {

void Heli_rotate::update() {
  if (main_rotor) main_rotor->rotate({0, 40, 0});
  if (back_rotor) back_rotor->rotate({25, 0, 0});
}

}  // namespace dravoline

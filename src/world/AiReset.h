#pragma once

namespace dravoline {

class AiDriver;

// Puts an opponent back in its own start slot (AiDriver::start_slot: its lane, a distance of its
// own before the first waypoint) whenever its driver is switched off, at rest and a little above
// the ground, so no two cars are ever set down on one spot.
void reset_ai_car(AiDriver& driver);

}  // namespace dravoline

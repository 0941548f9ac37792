#pragma once

namespace dravoline {

class AiDriver;

// Puts an opponent back at the start of its route whenever its driver is switched off: on the
// first waypoint with its orientation, except "RaceCar1", which waits 5 units behind and to the
// side of it (−5 on both horizontal axes).
void reset_ai_car(AiDriver& driver);

}  // namespace dravoline

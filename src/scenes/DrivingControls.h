#pragma once

namespace dravoline {

class GameObject;

// The touch screen's driving controls under the heads-up display: steering arrows on the left,
// throttle, brake and handbrake on the right. They drive the player's car while held.
void build_driving_controls(GameObject& hud);

}  // namespace dravoline

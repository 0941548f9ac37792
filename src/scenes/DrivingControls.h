#pragma once

namespace dravoline {

class GameObject;
class TouchDriving;

// The touch screen's driving controls under the heads-up display: steering arrows on the left,
// throttle, brake and handbrake on the right. They drive the player's car while held.
TouchDriving& build_driving_controls(GameObject& hud);

}  // namespace dravoline

/*
 * Fills the table of functions through which a scenario drives, moves and inspects the player's
 * car and reads the mission's state. Each function looks up the car or the canvas_handler when it
 * is called, so the table can be built before a scene starts and holds no pointer across scene
 * changes.
 */
#include "app/ScenarioHooks.h"

#include "gameplay/canvas_handler.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarRegistry.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleSettings.h"
#include "progress/SceneNames.h"

namespace dravoline {

namespace {
CarController* player_car(Engine& e) {
  return CarRegistry::of(e).player();
}
}  // namespace

ScenarioHooks game_hooks() {
  ScenarioHooks h;
  h.car = [](Engine& e) -> std::optional<CarState> {
    CarController* car = player_car(e);
    if (!car) return std::nullopt;
    GameObject& o = car->object();
    return CarState{o.position(), o.euler_angles().y, car->speed_kmh(), car->engine_running,
                    car->throttle_input};
  };
  h.drive = [](Engine& e, const DriveInput& in) {
    CarController* car = player_car(e);
    if (!car) return false;
    car->set_external_input({in.throttle, in.steer, in.brake, in.handbrake});
    return true;
  };
  h.teleport = [](Engine& e, const Vec3& p, float yaw) {
    CarController* car = player_car(e);
    if (!car) return false;
    // Only the yaw is given; pitch and roll become zero, so a tilted car is set level.
    const Quat q = quat_from_euler({0, yaw, 0});
    if (Rigidbody* body = car->body())
      body->teleport(p, q);
    else {
      car->object().set_position(p);
      car->object().set_rotation(q);
    }
    // The camera is snapped after the car has moved, so it works from the new place. A scene
    // without a FollowCamera still counts as a success.
    if (auto* cam = e.find_object_of_type<FollowCamera>()) cam->snap();
    return true;
  };
  h.mission = [](Engine& e) -> nlohmann::json {
    canvas_handler* play = canvas_handler::instance;
    // Outside the city the answer is a JSON null, even if an instance exists. The mission number
    // belongs to the instance, while the three flags belong to the class.
    if (!play || e.scene_name() != progress::kGamePlayScene) return nullptr;
    return {{"mission_no", play->mission_no},
            {"Mission_Completed_bool", canvas_handler::Mission_Completed_bool},
            {"Mission_failed_bool", canvas_handler::Mission_failed_bool},
            {"mission_continue", canvas_handler::mission_continue}};
  };
  h.handling_mode = [](Engine& e) { return VehicleSettings::of(e).handling_mode(); };
  h.player = [](Engine& e) { return player_car(e); };
  return h;
}

}  // namespace dravoline

// The play controller's respawns: the car is moved behind the black cover, beside a start zone,
// facing it; the cover drops a second after the move.

#include <charconv>
#include <limits>
#include <string>

#include "gameplay/canvas_handler.h"
#include "missions/Water_behave.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/FollowCamera.h"

namespace dravoline {

// Moves the car after a result, from the pause panel or out of the water. A respawn picks a zone,
// works out a spot beside it and passes both to place_player; car_placed then records the move,
// and Black_screen_off ends it a second later. The water's variant only places the car, its
// progress being reported through water_step. These moves share one record in state_, so pending
// steps are cancelled before a new move is armed.
int canvas_handler::respawn_point_mission(const std::string& name) {
  constexpr std::string_view prefix = "MStartPoint";
  if (name.rfind(prefix, 0) != 0) return -1;
  int n = 0;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size();
  auto [ptr, ec] = std::from_chars(first, last, n);
  // "MStartPoint4" gives 3, while a leading zero, trailing text or missing digits, as in
  // "MStartPoint04" or "MStartPoint4b", gives -1.
  if (ec != std::errc() || ptr != last || first == last || *first == '0') return -1;
  return n - 1;
}

FollowCamera* canvas_handler::follow_camera() const {
  return MainCamera ? MainCamera->get_component<FollowCamera>() : nullptr;
}

void canvas_handler::set_follow(bool on) {
  if (FollowCamera* follow = follow_camera()) follow->set_enabled(on);
}

void canvas_handler::engine_start() {
  if (CarController* car = player_controller()) car->engine_start();
}

void canvas_handler::engine_stop() {
  if (CarController* car = player_controller()) car->engine_stop();
}

void canvas_handler::place_player(const Vec3& position, const Vec3& face) {
  if (!Player) return;
  Vec3 ahead = face - position;
  // Height is dropped so the car turns towards the target without pitching up or down.
  ahead.y = 0;
  // With the target straight above or below there is no direction to normalize, so the car keeps
  // its present rotation.
  const Quat rotation =
      glm::length(ahead) > 1e-4f ? look_rotation(glm::normalize(ahead)) : Player->rotation();
  if (CarController* car = player_controller(); car && car->body())
    car->body()->teleport(position, rotation);
  else {
    Player->set_position(position);
    Player->set_rotation(rotation);
  }
  if (FollowCamera* follow = follow_camera()) follow->snap();
}

void canvas_handler::place_player_at(const GameObject& point) {
  if (!Player) return;
  if (CarController* car = player_controller(); car && car->body())
    car->body()->teleport(point.position(), point.rotation());
  else {
    Player->set_position(point.position());
    Player->set_rotation(point.rotation());
  }
  if (FollowCamera* follow = follow_camera()) follow->snap();
}

// Callers arm a new move right afterwards: the cancelled Black_screen_off was the step that would
// have ended the old one.
void canvas_handler::cancel_respawns() {
  cancel_invoke<&canvas_handler::respawn_for_restart>();
  cancel_invoke<&canvas_handler::ChangePos>();
  cancel_invoke<&canvas_handler::Black_screen_off>();
  if (water_behave) water_behave->cancel_respawn();
}

void canvas_handler::respawn_for_restart() {
  if (!valid_mission(mission_no)) return;
  const Vec3 zone = M_Assign_obj[static_cast<std::size_t>(mission_no)]->position();
  place_player(zone + side_offset(mission_no, 1), zone);
  car_placed();
  invoke<&canvas_handler::Black_screen_off>(1.0);
}

void canvas_handler::respawn_for_Pause() {
  play_click();
  const PlayPhase p = state_.phase;
  // A track exit is refused because playerExit is a running routine that cancel_respawns does not
  // stop; it would place the car a second time.
  if ((p != PlayPhase::roaming && p != PlayPhase::zone_claimed && p != PlayPhase::on_track) ||
      state_.move == PlayMove::track_exit)
    return;
  cancel_respawns();
  // A zone's claim lets go: its panel would open over a car that has been moved away.
  if (state_.phase == PlayPhase::zone_claimed) move_to(PlayPhase::roaming);
  // The move begins before Pause_Resume, so the cover is already up when the pause is lifted.
  begin_move(PlayMove::pause_respawn);
  invoke<&canvas_handler::ChangePos>(1.5);
  if (state_.overlay == PlayOverlay::paused) Pause_Resume();
}

void canvas_handler::ChangePos() {
  if (!Player) return;
  const Vec3 car = Player->position();
  float nearest = std::numeric_limits<float>::max();
  int chosen = -1;
  // At most the first ten zones compete, even if the scene holds more.
  const int n_zones = std::min<int>(static_cast<int>(M_Assign_obj.size()), 10);
  for (temp2 = 0; temp2 < n_zones; ++temp2) {
    const auto k = static_cast<std::size_t>(temp2);
    Dist[k] = glm::length(car - M_Assign_obj[k]->position());
    // Ties go to the higher mission number.
    if (Dist[k] <= nearest) {
      nearest = Dist[k];
      chosen = temp2;
    }
  }
  if (chosen < 0) return;
  respawningPoint = M_Assign_obj[static_cast<std::size_t>(chosen)];
  // The zone itself is the fallback; a respawn object stored under the same index replaces it when
  // there is one.
  if (water_behave && chosen < static_cast<int>(water_behave->Respawn_Objects.size()))
    if (GameObject* p = water_behave->Respawn_Objects[static_cast<std::size_t>(chosen)])
      respawningPoint = p;
  // The offset follows the number in the chosen object's name, not its index: a point named
  // "MStartPoint4" uses the offset of mission 3.
  adPos = side_offset(respawn_point_mission(respawningPoint->name()), 2);
  place_player(respawningPoint->position() + adPos, respawningPoint->position());
  // Leaving a track this way bypasses playerExit, so its music, siren and phase are put back here.
  if (on_track()) end_track_state();
  invoke<&canvas_handler::Black_screen_off>(1.0);
  car_placed();
}

// Uses the zone of the current mission number rather than the nearest one, and leaves car_placed
// and the cover to the water's own steps.
void canvas_handler::respawn_for_FallingInWater() {
  if (!valid_mission(mission_no)) return;
  const Vec3 zone = M_Assign_obj[static_cast<std::size_t>(mission_no)]->position();
  place_player(zone + Vec3{0, 0, -10}, zone);
}

void canvas_handler::Black_screen_off() {
  end_move();
}

}  // namespace dravoline

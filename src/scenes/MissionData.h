#pragma once
// The play scene's missions as the data file assets/missions.json describes them, one entry per
// mission number (0-9): the side of its start zone the car is put on, the description on the
// mission panel, what the timer's target display shows, the timer's allowance and box, and the
// destination. A mission without a destination has nothing to judge it yet: its environment is
// built empty and its start zone stays hidden.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace dravoline {

struct MissionTimer {
  int allowance = 60;  // seconds
  int begins_at = 0;   // 0: the start zone; 1-3: that drift track's entry point
  Vec3 box_size{40, 8, 40};
};

struct MissionDestination {
  Vec3 position;
  Vec3 size{8, 6, 8};
  bool stop_only = false;  // stops the car and reports nothing
};

// A car of the mission's own that drives a route of its own (the car to catch or to follow).
struct MissionOpponent {
  std::vector<Vec2> route;  // waypoints on the ground; the car starts at the first, facing the next
  bool loop = false;        // round and round, or one way to the last waypoint and stop there
  float speed_kmh = 50;
  int look = 4;  // which of the roster's looks it wears
};

// The trigger of a mission that measures the player's car against another.
struct MissionDistance {
  int variant = 0;        // 2 catch, 4 and 10 follow, 11 and 13 distance only, 5 race
  Vec3 size{60, 10, 60};  // the trigger stands where the mission begins
};

struct MissionData {
  Vec3 spawn_side{-1, 0, 0};  // unit vector on the ground
  std::string description;
  int target = 0;  // the number the target display shows and a destination asks for
  std::string target_label;
  bool counts_drift = true;  // drift points counted on the progress display while it runs
  std::optional<MissionTimer> timer;
  std::optional<MissionDestination> destination;
  std::vector<Vec3> checkpoints;   // a course: exactly 13
  std::vector<Vec3> gifts;         // the gift mission: exactly 10
  std::optional<Vec3> chase_area;  // the chase boxes: the environment's origin for their area
  std::optional<MissionDistance> distance;
  std::optional<MissionOpponent> opponent;

  // Something in the environment judges the mission.
  bool playable() const {
    return destination || !checkpoints.empty() || !gifts.empty() || chase_area ||
           (distance && distance->variant == 2);
  }
};

using MissionSet = std::array<MissionData, 10>;

// Reads and checks the file; throws DataError naming the file and the member that is wrong.
MissionSet load_missions(const std::filesystem::path& file);

}  // namespace dravoline

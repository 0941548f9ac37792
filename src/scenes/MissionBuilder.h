#pragma once
// Puts the missions of the data file into the play scene's city: the start zones' component, each
// mission environment's timer and destination, the drift tracks' entry zones and the water's
// respawn points. Mission content comes from MissionSet; nothing here knows a particular mission.

#include "scenes/CityBuilder.h"
#include "scenes/MissionData.h"

namespace dravoline {

class canvas_handler;

void build_missions(const MissionSet& missions, const CityLayout& layout, const CityObjects& city,
                    canvas_handler& controller);

}  // namespace dravoline

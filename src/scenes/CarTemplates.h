#pragma once
// The play scene's car templates, one per car of the roster: the car's look (shared with the
// garage), its roof lights and siren, and a drivable body with the game's additions.

#include <vector>

namespace dravoline {

class CarController;
class Engine;
class GameObject;
class canvas_handler;
struct CityLayout;
struct Template;

// The ten templates, indexed by car; they live as long as the program.
const std::vector<const Template*>& car_templates();

// Makes a car built by build_car_model drivable: body, trigger, wheels, controller, additions.
CarController& add_car_physics(GameObject& car, int index, bool is_player);

// The three race opponents ("RaceCar1" …), inactive, each with its route through the city.
void build_race_cars(Engine& engine, canvas_handler& play, const CityLayout& layout);

}  // namespace dravoline

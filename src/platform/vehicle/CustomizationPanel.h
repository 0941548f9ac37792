#pragma once
// The in-game tuning panel: body colour, suspension height and the custom handling values
// (handling mode 5). Opening it first puts the car into customization (it holds still and takes
// no input), then tells the game through the state hook, then fills the controls from the car;
// closing takes the car out of customization and tells the game. The panel's buttons call the
// named operations.

#include <functional>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/vehicle/HandlingParams.h"

namespace dravoline {

class CarController;
class Text;

class CustomizationPanel : public Component {
 public:
  CarController* car = nullptr;      // the car to customise; when null, the player's car
  GameObject* panel = nullptr;       // the panel's UI, shown while open
  Text* ride_height_text = nullptr;  // shows the suspension height, when given
  std::function<void(bool open)> on_state_changed;
  std::vector<Vec4> colors{{0.1f, 0.2f, 0.7f, 1},    {0.75f, 0.08f, 0.08f, 1},
                           {0.95f, 0.95f, 0.95f, 1}, {0.08f, 0.08f, 0.08f, 1},
                           {0.95f, 0.75f, 0.1f, 1},  {0.1f, 0.55f, 0.2f, 1}};
  float height_step = 0.025f;
  float min_height = -0.1f, max_height = 0.15f;

  // What the controls edit; filled from the car when the panel opens.
  Vec4 body_color{1, 1, 1, 1};
  float suspension_height = 0;  // m above the car's standard ride height
  HandlingParams custom_handling;

  bool is_open() const { return open_; }
  void open();
  void close();
  void toggle();

  void next_color();
  void previous_color();
  void raise_suspension();
  void lower_suspension();
  // Puts the colour and the suspension height on the car and the custom handling into the
  // settings (used by every car in mode 5).
  void apply();
  // apply(), then every car handles with the custom values.
  void use_custom_handling();

  CarController* target() const;
  void on_create() override;
  std::span<const Operation> operations() const override;

 private:
  void step_color(int by);
  void show_height();
  bool open_ = false;
  int color_index_ = -1;
};

}  // namespace dravoline

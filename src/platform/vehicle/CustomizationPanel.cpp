/*
 * Edits a car's ride height and body colour, along with the custom handling parameters, through
 * values held in the panel. open() loads those values from the car and the shared settings, the
 * step methods change one of them, and apply() writes all of them back. Between open() and close()
 * the target car is in its customizing state. Without an assigned car, the target is looked up in
 * the registry on every call.
 */
#include "platform/vehicle/CustomizationPanel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarRegistry.h"
#include "platform/vehicle/VehicleSettings.h"

namespace dravoline {

namespace {
const std::array<Operation, 9> kOperations = {
    op<&CustomizationPanel::open>("open"),
    op<&CustomizationPanel::close>("close"),
    op<&CustomizationPanel::toggle>("toggle"),
    op<&CustomizationPanel::next_color>("next_color"),
    op<&CustomizationPanel::previous_color>("previous_color"),
    op<&CustomizationPanel::raise_suspension>("raise_suspension"),
    op<&CustomizationPanel::lower_suspension>("lower_suspension"),
    op<&CustomizationPanel::apply>("apply"),
    op<&CustomizationPanel::use_custom_handling>("use_custom_handling"),
};
}  // namespace

std::span<const Operation> CustomizationPanel::operations() const {
  return kOperations;
}

CarController* CustomizationPanel::target() const {
  if (car) return car;
  return CarRegistry::of(engine()).player();
}

void CustomizationPanel::on_create() {
  custom_handling = VehicleSettings::of(engine()).custom_handling();
}

void CustomizationPanel::open() {
  CarController* c = target();
  if (c) c->set_customizing(true);
  open_ = true;
  if (panel) panel->set_active(true);
  if (on_state_changed) on_state_changed(true);
  // Fill the controls from the car.
  if (c) {
    suspension_height = c->suspension_height;
    if (c->body_renderer) body_color = c->body_renderer->color;
  }
  // Read again at each opening: apply() writes the whole set back, so an old copy would overwrite
  // changes made elsewhere.
  custom_handling = VehicleSettings::of(engine()).custom_handling();
  auto it = std::find(colors.begin(), colors.end(), body_color);
  // -1 marks a body colour that is not in the list; step_color handles it separately.
  color_index_ = it == colors.end() ? -1 : static_cast<int>(it - colors.begin());
  show_height();
}

void CustomizationPanel::show_height() {
  if (!ride_height_text) return;
  // Rounds to whole centimetres, so 0.05 m shows as "+5 cm". Zero gets no sign, and negative
  // numbers bring their own.
  const long cm = std::lround(suspension_height * 100);
  ride_height_text->text =
      "Ride height " + std::string(cm > 0 ? "+" : "") + std::to_string(cm) + " cm";
}

void CustomizationPanel::close() {
  if (CarController* c = target()) c->set_customizing(false);
  open_ = false;
  if (panel) panel->set_active(false);
  if (on_state_changed) on_state_changed(false);
}

void CustomizationPanel::toggle() {
  if (open_)
    close();
  else
    open();
}

void CustomizationPanel::step_color(int by) {
  if (colors.empty()) return;
  const int n = static_cast<int>(colors.size());
  // From an unlisted colour, next starts at the first entry and previous at the last. Adding n
  // before the second remainder keeps the index positive: with 5 colours, stepping back from 0
  // gives 4.
  color_index_ = color_index_ < 0 ? (by > 0 ? 0 : n - 1) : ((color_index_ + by) % n + n) % n;
  body_color = colors[static_cast<std::size_t>(color_index_)];
  apply();
}

void CustomizationPanel::next_color() {
  step_color(1);
}
void CustomizationPanel::previous_color() {
  step_color(-1);
}

void CustomizationPanel::raise_suspension() {
  suspension_height = std::min(max_height, suspension_height + height_step);
  apply();
}

void CustomizationPanel::lower_suspension() {
  suspension_height = std::max(min_height, suspension_height - height_step);
  apply();
}

void CustomizationPanel::apply() {
  // Repeats the limits of the step methods because the height may also have been set directly.
  suspension_height = std::clamp(suspension_height, min_height, max_height);
  if (CarController* c = target()) {
    c->suspension_height = suspension_height;
    if (c->body_renderer) c->body_renderer->color = body_color;
  }
  VehicleSettings::of(engine()).set_custom_handling(custom_handling);
  show_height();
}

void CustomizationPanel::use_custom_handling() {
  // Stores the parameters before the mode switches, so custom mode starts with the panel's current
  // values.
  apply();
  VehicleSettings::of(engine()).set_handling_mode(VehicleSettings::custom);
}

}  // namespace dravoline

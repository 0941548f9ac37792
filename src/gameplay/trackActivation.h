#pragma once
// A drift track's entry zone in the city, named after its track (1-3): the car driving in stops
// and, 2 s later, the play controller opens the track panel.

#include <string>

#include "platform/core/Component.h"

namespace dravoline {

class trackActivation : public Component {
 public:
  int no = 0;
  std::string name;

  void Lateron();
  // The track number of a zone's name in decimal, 0 when it is not one.
  static int parse_track(const std::string& name);

  void start() override;
  void on_trigger_enter(Collider& other) override;
  std::span<const Operation> operations() const override;
};

}  // namespace dravoline

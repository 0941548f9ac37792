#pragma once
// A mission's start zone: the car driving in stops its engine and, 2 s later, the play controller
// opens the mission panel with the mission's best stars.

#include "platform/core/Component.h"

namespace dravoline {

class MissionHost;

class mission_assign : public Component {
 public:
  int mission_Assign_no = 0;
  MissionHost* host = nullptr;  // the play controller, handed over by the play scene's builder

  void Active_Panel();
  void Star_Got();

  void on_trigger_enter(Collider& other) override;
  std::span<const Operation> operations() const override;
};

}  // namespace dravoline

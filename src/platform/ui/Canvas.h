#pragma once

#include "platform/core/Component.h"

namespace dravoline {

// The root of a user-interface tree. Disabling the component hides everything under it.
class Canvas : public Component {
 public:
  int sort_order = 0;
};

}  // namespace dravoline

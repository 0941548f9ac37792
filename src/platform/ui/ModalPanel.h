#pragma once

#include "platform/core/Component.h"

namespace dravoline {

// A panel that asks for the player's answer (pause, quit, a mission's start, a result): while it
// is the top one shown, everything drawn before it is dimmed and takes no pointer, so only its
// own buttons look and act pressable.
class ModalPanel : public Component {};

}  // namespace dravoline

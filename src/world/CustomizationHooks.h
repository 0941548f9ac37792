#pragma once

namespace dravoline {

class CustomizationPanel;
class PlayLink;

// Connects the tuning panel to the play controller's minimap: opening the panel hides the
// minimap, closing it shows the minimap again.
void connect_customization_hooks(CustomizationPanel& panel, PlayLink* play);

}  // namespace dravoline

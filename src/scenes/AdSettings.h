#pragma once

namespace dravoline {

class AdmobManager;
class Settings;

// Fills the ad service's identifiers and switches from the release settings.
void fill_ad_settings(AdmobManager& ads, const Settings& settings);

}  // namespace dravoline

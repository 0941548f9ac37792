#pragma once
// Every preference key the game reads or writes, spelled once here so that writers and readers
// agree, with the defaults and values the game gives them. Readers still pass their default at
// each call; these constants are what they pass.
//
// Keys are case-sensitive and used exactly as written, spaces included.

#include <string>
#include <string_view>

namespace dravoline::progress {

// Car chosen in the garage, 0-9.
inline constexpr std::string_view kPlayerNo = "PlayerNo";
inline constexpr int kPlayerNoDefault = 0;

// Drift points, the only currency; never negative.
inline constexpr std::string_view kDriftCount = "DriftCount";
// Every reader uses 100: the garage shows 100 points on a first run, and the play scene must
// show and add to the same total rather than start from 0.
inline constexpr int kDriftCountDefault = 100;

// Rewarded videos credited towards unlocking cars.
inline constexpr std::string_view kTotalWatchedVideos = "TotalWatchedVideos";
inline constexpr int kTotalWatchedVideosDefault = 0;

// "buyCar" + (car index + 1), for car indices 1-9; car 0 is always free.
inline constexpr std::string_view kBuyCarPrefix = "buyCar";
inline constexpr int kBuyCarDefault = 0;
inline constexpr int kBuyCarBought = 1;  // any other value means not bought

// Mission (0-9) at whose start zone the play scene places the car.
inline constexpr std::string_view kLastMissionplayed = "LastMissionplayed";
inline constexpr int kLastMissionplayedDefault = 0;

// "StarM" + (mission number + 1), for missions 0-19: best stars 1-3, or 4 for never completed.
inline constexpr std::string_view kStarPrefix = "StarM";
inline constexpr int kStarNeverCompleted = 4;

// "TrackNo " (trailing space) + track number from 1: 1 once the track has been entered.
inline constexpr std::string_view kTrackPrefix = "TrackNo ";
inline constexpr int kTrackDefault = 0;
inline constexpr int kTrackEntered = 1;

// Sound switch: 0 mutes, anything else plays at full volume. The options' mute toggle writes it
// with "Muted" (muted: 0), and a store without "Muted" reads its mute from it.
inline constexpr std::string_view kAudioVolume = "AudioVolume";
inline constexpr int kAudioVolumeDefault = 1;

// The options. Volumes are 0-100 in steps of 10; switches 0 or 1.
inline constexpr std::string_view kMusicVolume = "MusicVolume";
inline constexpr std::string_view kEffectsVolume = "EffectsVolume";
inline constexpr std::string_view kSirenVolume = "SirenVolume";
inline constexpr int kVolumeDefault = 100;
inline constexpr std::string_view kMuted = "Muted";  // default: AudioVolume == 0
inline constexpr std::string_view kFullscreen = "Fullscreen";
inline constexpr int kFullscreenDefault = 0;
inline constexpr std::string_view kVSync = "VSync";
inline constexpr int kVSyncDefault = 1;
// The 3D view's size in percent of the window's: 0 (automatic), 100, 75 or 50.
inline constexpr std::string_view kRenderScale = "RenderScale";
inline constexpr int kRenderScaleDefault = 0;
inline constexpr std::string_view kBannerFeed = "BannerFeed";
inline constexpr int kBannerFeedDefault = 1;
// "Key." + action ("Key.throttle"): the key's name, as KeyBindings names keys; default the
// action's own.
inline constexpr std::string_view kKeyPrefix = "Key.";

inline constexpr std::string_view kQuality = "Quality";
inline constexpr std::string_view kQualityHigh = "High";
inline constexpr std::string_view kQualityLow = "Low";
inline constexpr std::string_view kQualityDefault = kQualityHigh;

// Rate prompt: 0 untouched, +1 per decline, 2 once the store page was opened.
inline constexpr std::string_view kStopPopup = "Stop Popup";
inline constexpr int kStopPopupDefault = 0;
inline constexpr int kStopPopupRated = 2;

// Completed missions counted towards the next rate prompt, 0-4.
inline constexpr std::string_view kGameWon = "Game Won";
inline constexpr int kGameWonDefault = 0;

// "Vrel_ADSlot_" + (banner slot number - 1), 0-4: position of the banner chosen last in that slot.
inline constexpr std::string_view kAdSlotPrefix = "Vrel_ADSlot_";
inline constexpr int kAdSlotDefault = 0;

// Counts that are added to (drift points, watched videos) stop at the int limits instead of
// wrapping round to a negative total.
int saturating_add(int a, int b);

// Key builders. Numbers are plain decimal; callers pass values in the ranges above.
std::string buy_car_key(int carIndex);                 // "buyCar" + (carIndex + 1)
std::string star_key(int missionNo);                   // "StarM" + (missionNo + 1)
std::string track_key(int n);                          // "TrackNo " + n
std::string ad_slot_key(int n);                        // "Vrel_ADSlot_" + n
std::string key_binding_key(std::string_view action);  // "Key." + action

}  // namespace dravoline::progress

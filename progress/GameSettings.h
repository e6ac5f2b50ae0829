// The player's settings as the preference store keeps them: keys, ranges and defaults in one place, read
// fresh on each call so a change made in the settings panel reaches every reader at once.
#pragma once

namespace GameSettings {

inline constexpr const char* kAimingSpeed = "aimingSpeed";             // float, ten times the camera's speed
inline constexpr const char* kAimAssistStrength = "aimAssistStrength"; // int 0 off, 1 low, 2 default, 3 high
inline constexpr const char* kPeekMode = "peekMode";                   // int 0 hold, 1 toggle
inline constexpr const char* kLeftHanded = "leftHanded";               // int 0 / 1
inline constexpr const char* kMasterVolume = "masterVolume";           // float 0..1

// The stored sensitivity's range: the settings slider's, ten times the camera's aiming speed.
constexpr float kMinAimingSpeed = 10.0f;
constexpr float kMaxAimingSpeed = 150.0f;

constexpr int kAimAssistLevels = 4;
constexpr int kDefaultAimAssist = 2;

// Stored choices outside their range read as the default (with one warning line); the volume is clamped
// to 0..1.
// The stored sensitivity (slider value), or `fallback` when none is stored or it is out of range.
float AimingSpeed(float fallback);
int AimAssistStrength();
int PeekMode();
bool LeftHanded();
float MasterVolume();

void SetAimAssistStrength(int level);
void SetPeekMode(int mode);
void SetLeftHanded(bool on);
void SetMasterVolume(float volume);  // also sets the listener's gain

// Applies what takes effect outside any scene (the master volume); the menu and the gameplay scene call it
// when they start.
void ApplyStored();

const char* AimAssistName(int level);  // "Off", "Low", "Default", "High"
const char* PeekModeName(int mode);    // "Hold", "Toggle"

}  // namespace GameSettings

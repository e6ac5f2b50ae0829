// Settings over the preference store.
#include "progress/GameSettings.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/StoredSetting.h"

namespace GameSettings {

namespace {
// Reads and writes the player's settings through the main preference store, holding nothing in
// memory. Setters bring a value into range before storing it, and getters check again, because the
// stored value may have come from elsewhere. The master volume alone has an effect beyond the
// store: it is also passed to the audio listener.
peek::PreferenceStore& Store() { return peek::PreferenceStore::Main(); }
}  // namespace

float AimingSpeed(float fallback) {
  return peek::StoredFloatSetting(kAimingSpeed, fallback, kMinAimingSpeed, kMaxAimingSpeed);
}
// A stored level outside the range reads as the default, as the aim assist itself reads it.
int AimAssistStrength() {
  return peek::StoredIntSetting(kAimAssistStrength, kDefaultAimAssist, 0, kAimAssistLevels - 1);
}
int PeekMode() { return peek::StoredIntSetting(kPeekMode, 0, 0, 1); }
bool LeftHanded() { return Store().GetInt(kLeftHanded, 0) != 0; }
float MasterVolume() {
  const float v = Store().GetFloat(kMasterVolume, 1.0f);
  // NaN is tested first because clamp would hand it back unchanged, every comparison with it being
  // false.
  return v == v ? std::clamp(v, 0.0f, 1.0f) : 1.0f;  // a stored NaN reads as full volume
}

void SetAimAssistStrength(int level) { Store().SetInt(kAimAssistStrength, std::clamp(level, 0, kAimAssistLevels - 1)); }
void SetPeekMode(int mode) { Store().SetInt(kPeekMode, std::clamp(mode, 0, 1)); }
void SetLeftHanded(bool on) { Store().SetInt(kLeftHanded, on ? 1 : 0); }
void SetMasterVolume(float volume) {
  Store().SetFloat(kMasterVolume, volume == volume ? std::clamp(volume, 0.0f, 1.0f) : 1.0f);
  // Reads the volume back so the listener gets the corrected value: 1.7 is stored and applied as
  // 1.0.
  peek::AudioListener::SetVolume(MasterVolume());
}

void ApplyStored() { peek::AudioListener::SetVolume(MasterVolume()); }

const char* AimAssistName(int level) {
  static constexpr const char* names[] = {"Off", "Low", "Default", "High"};
  // The clamp keeps the index inside the table, so -1 gives "Off" and 9 gives "High"; the table
  // needs kAimAssistLevels entries.
  return names[std::clamp(level, 0, kAimAssistLevels - 1)];
}
const char* PeekModeName(int mode) { return mode == 1 ? "Toggle" : "Hold"; }

}  // namespace GameSettings

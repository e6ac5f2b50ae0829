// The listener: the object whose position and heading the sound is heard from (usually the camera),
// the global pause of all sound (a death pauses it; the next level un-pauses it) and the master volume.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace peek {

class AudioListener : public Component {
public:
  // While paused, sources stop advancing and the output is silent; sounds started are still recorded.
  static bool pause();
  static void SetPause(bool paused);
  // The master volume, 0..1 (values outside are clamped): the gain of everything the listener hears.
  static float volume();
  static void SetVolume(float volume);

  static void Describe(TypeBuilder<AudioListener>&) {}
};

}  // namespace peek

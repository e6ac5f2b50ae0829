// The listener: the object whose position and heading the sound is heard from (usually the camera),
// and the global pause of all sound (a death pauses it; the next level un-pauses it).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace peek {

class AudioListener : public Component {
public:
  // While paused, sources stop advancing and the output is silent; sounds started are still recorded.
  static bool pause();
  static void SetPause(bool paused);

  static void Describe(TypeBuilder<AudioListener>&) {}
};

}  // namespace peek

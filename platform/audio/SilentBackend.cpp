// The backend without output: sounds exist only in the front end's record.
#include "platform/audio/AudioBackend.h"

namespace peek {

namespace {
class SilentBackend : public AudioBackend {
public:
  void PlayOneShot(const AudioClip&, Vec3, float, bool) override {}
  int StartVoice(const AudioClip&, Vec3, float, bool, bool) override { return ++lastVoice_; }
  void UpdateVoice(int, Vec3, float) override {}
  void StopVoice(int) override {}
  void SetListener(Vec3, Quat) override {}
  void SetPaused(bool) override {}

private:
  int lastVoice_ = 0;
};
}  // namespace

std::unique_ptr<AudioBackend> MakeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace peek

// The scene's full-screen fade: from its authored colour to clear when the scene starts, and to black
// before another scene (or this one again) is loaded. Scene changes go through ChangeScene, which fades
// out when the scene has a fade and loads at once when it has none.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Image.h"

class SceneFadeInOut : public peek::Component {
public:
  float fadeSpeed = 1.5f;   ///< fraction of the remaining colour difference closed per second, >= 0
  int nextLevel = 1;        ///< build index of the scene a forward transition loads
  bool sceneStarting = true;
  peek::Ref<peek::Image> fadeImg;  ///< the image on this object, fetched on creation

  static constexpr float kClearAlpha = 0.05f;  ///< opacity at or below which the opening fade ends
  static constexpr float kBlackAlpha = 0.95f;  ///< opacity at or above which the end fade loads

  void OnCreate() override;
  void OnUpdate() override;

  void StartScene();
  // One step of the end fade; once the image is dark enough every call asks for the load, so the caller
  // keeps calling until the scene changes.
  void EndScene(bool next);
  void FadeToClear();
  void FadeToBlack();

  // Runs EndScene(next) on every frame from now until the scene changes.
  void FadeOut(bool next);
  bool isEnding() const { return ending_; }
  // Scene loads asked for by EndScene since creation.
  int loadRequests() const { return loadRequests_; }

  // Leaves the scene for `sceneName` behind the active scene's fade: the same scene again reloads it,
  // another scene is entered as a forward transition. Without a fade in the scene it loads at once.
  static void ChangeScene(const std::string& sceneName);
  // The active scene's fade is running toward a scene change.
  static bool IsChangingScene();

  static void Describe(peek::TypeBuilder<SceneFadeInOut>& t);

private:
  // Frame time of the fade. The fade is presentation, not game time: it runs on the host's clock so a
  // scene entered at time scale 0 (the menu after the fail panel) still clears.
  static float StepSeconds();
  void StepToward(const peek::Color& target);

  bool ending_ = false;
  bool endNext_ = false;
  int loadRequests_ = 0;
};

// Opening and end fades, and scene changes behind them.
#include "flow/SceneFadeInOut.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Scalar.h"

using namespace peek;

// Fades a full-screen image between clear and black, and loads a scene once it is dark. Each frame
// runs one step of either the opening or the end fade, and the end fade wins when both are due.
// ChangeScene picks the target and sets the ending flag through FadeOut; later updates do the
// darkening and the loading. That flag is never cleared here, so load requests repeat for as long
// as the component is updated.
void SceneFadeInOut::Describe(TypeBuilder<SceneFadeInOut>& t) {
  t.Field("fadeSpeed", &SceneFadeInOut::fadeSpeed).Range(0, peek::kNoLimit)
      .Field("nextLevel", &SceneFadeInOut::nextLevel)
      .Field("sceneStarting", &SceneFadeInOut::sceneStarting)
      .Field("fadeImg", &SceneFadeInOut::fadeImg)
      .Method("StartScene", &SceneFadeInOut::StartScene)
      .Method("EndScene", &SceneFadeInOut::EndScene)
      .Method("FadeOut", &SceneFadeInOut::FadeOut)
      .Method("FadeToClear", &SceneFadeInOut::FadeToClear)
      .Method("FadeToBlack", &SceneFadeInOut::FadeToBlack);
}

void SceneFadeInOut::OnCreate() {
  if (!fadeImg) fadeImg = GetComponent<Image>();
  if (!fadeImg) {
    Log::Error("SceneFadeInOut on \"" + owner().name + "\": no image to fade (scene changes load at once)");
    sceneStarting = false;
    return;
  }
  fadeImg->raycastTarget = false;  // the opening fade lets touches through
}

void SceneFadeInOut::OnUpdate() {
  if (ending_) EndScene(endNext_);
  else if (sceneStarting) StartScene();
}

float SceneFadeInOut::StepSeconds() { return Time::unscaledDeltaTime(); }

void SceneFadeInOut::StepToward(const Color& target) {
  Image* img = fadeImg.Get();
  if (!img) return;
  // Each step closes a share of what is left, so the colour nears the target without quite landing
  // on it; hence the alpha thresholds. At speed 1.5 a 0.02 s frame closes 3 percent. The clamp
  // keeps a long frame from overshooting.
  img->color = LerpColor(img->color, target, Clamp01(fadeSpeed * StepSeconds()));
}

void SceneFadeInOut::FadeToClear() { StepToward(Color{0.0f, 0.0f, 0.0f, 0.0f}); }
void SceneFadeInOut::FadeToBlack() { StepToward(Color{0.0f, 0.0f, 0.0f, 1.0f}); }

void SceneFadeInOut::StartScene() {
  Image* img = fadeImg.Get();
  if (!img) return;
  FadeToClear();
  if (img->color.a <= kClearAlpha) {
    img->color = Color{0.0f, 0.0f, 0.0f, 0.0f};
    img->SetEnabled(false);
    sceneStarting = false;
  }
}

void SceneFadeInOut::EndScene(bool next) {
  Image* img = fadeImg.Get();
  if (!img) return;
  sceneStarting = false;
  // The opening fade disables the image when it finishes, so it has to be switched on again.
  img->SetEnabled(true);
  img->raycastTarget = true;  // nothing below reacts while the scene ends
  FadeToBlack();
  if (img->color.a >= kBlackAlpha) {
    ++loadRequests_;
    World& w = World::Get();
    if (next) w.LoadScene(nextLevel);
    else w.LoadScene(w.activeSceneIndex());
  }
}

void SceneFadeInOut::FadeOut(bool next) {
  ending_ = true;
  endNext_ = next;
}

bool SceneFadeInOut::IsChangingScene() {
  return World::Get().FindComponentWhere<SceneFadeInOut>([](SceneFadeInOut& f) { return f.isEnding(); }) != nullptr;
}

void SceneFadeInOut::ChangeScene(const std::string& sceneName) {
  World& w = World::Get();
  // Only a fade with an image will do: EndScene returns early without one, and the scene would
  // never change.
  SceneFadeInOut* fade = w.FindComponentWhere<SceneFadeInOut>([](SceneFadeInOut& f) { return f.fadeImg.Get(); });
  const auto& list = w.buildList();
  const auto it = std::find(list.begin(), list.end(), sceneName);
  if (!fade || it == list.end()) {
    w.LoadScene(sceneName);  // an unknown name gets its error line here
    return;
  }
  if (sceneName == w.activeSceneName()) {
    fade->FadeOut(false);
    return;
  }
  // The position in the build list is the index EndScene later passes to LoadScene.
  fade->nextLevel = static_cast<int>(it - list.begin());
  fade->FadeOut(true);
}

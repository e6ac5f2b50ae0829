// Start-up of the render service: picks the backend for the render mode and registers the component types.
#include "platform/render/RenderModule.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/Render.h"
#include "platform/render/RenderService.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace peek {

namespace {
// Starts and stops the one render service, which lives in g_service together with the mode it was
// asked for. InitRender registers the component types, builds a backend and service if none can be
// kept, publishes the screen size and plugs the service into the World. ShutdownRender undoes the
// last step first and then destroys the service.
std::unique_ptr<RenderService> g_service;
RenderMode g_mode = RenderMode::None;

void RegisterTypes() {
  // InitRender may run several times in a process; the types are registered on the first call
  // alone.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterComponent<Camera>("Camera");
  RegisterComponent<MeshRenderer>("MeshRenderer");
  RegisterComponent<Light>("Light");
  RegisterComponent<LineRenderer>("LineRenderer");
  RegisterComponent<ParticleEffect>("ParticleEffect");
  RegisterComponent<PostProcessVolume>("PostProcessVolume");
  RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  RegisterComponent<Atmosphere>("Atmosphere");
}
}  // namespace

bool InitRender(const PlatformOptions& options, std::string* error) {
  RegisterTypes();
  // Called again after World::Reset in tests: keep a GL context of the same mode, re-plug the service.
  if (g_service && g_mode != options.render) ShutdownRender();
  // A service that is kept also keeps its backend, so a new width or height in the options has no
  // effect here.
  if (!g_service) {
    std::unique_ptr<RenderBackend> backend;
    if (options.render != RenderMode::None) {
      std::string why;
      backend = MakeGlBackend(options, &why);
      if (!backend) {
        // Only window mode treats a missing context as a failed start; another mode logs the
        // reason and goes on with the null backend.
        if (options.render == RenderMode::Window) {
          if (error) *error = "renderer: " + why;
          return false;
        }
        Log::Error("renderer: " + why + " (drawing nothing)");
      }
    }
    if (!backend) backend = MakeNullBackend(options.width, options.height);
    g_service = std::make_unique<RenderService>(std::move(backend));
    // Holds the mode requested, not the backend obtained. After a fall back to the null backend, a
    // further call with the same mode keeps it and does not try GL again.
    g_mode = options.render;
    if (options.render != RenderMode::None && !Render::drawsPixels())
      Log::Warning(std::string("renderer: running the ") + Render::backendName() + " backend; screenshots are unavailable");
  }
  int w = 0, h = 0;
  g_service->backend().DrawableSize(&w, &h);
  Screen::SetSize(w, h);  // right from start-up, before the first frame is collected
  World::Get().AddService(g_service.get());
  return true;
}

void ShutdownRender() {
  if (!g_service) return;
  // The World was given a plain pointer, so it must let go before the service is destroyed.
  World::Get().RemoveService(g_service.get());
  g_service.reset();
}

}  // namespace peek

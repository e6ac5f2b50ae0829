// The GL 3.3 core backend over SDL2 + epoxy. The scene is drawn into an offscreen target, bloom and
// colour grading compose it into the final target, the overlay goes on top, and the final target is
// copied to the window. Screenshots read the final target, so they work the same with a window and
// with SDL's offscreen driver (EGL + Mesa, no display).
#include <array>
#include <cstdlib>
#include <map>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "platform/render/Font.h"
#include "platform/render/GlPrograms.h"
#include "platform/render/Pictures.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderBackend.h"

namespace peek {

namespace {

struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
};

void ReleaseTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = {};
}

void EnsureTarget(Target& t, int w, int h, bool withDepth) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (t.fbo && t.width == w && t.height == h) return;
  ReleaseTarget(t);
  t.width = w;
  t.height = h;
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (withDepth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

class GlBackend final : public RenderBackend {
public:
  ~GlBackend() override;
  bool Init(const PlatformOptions& options, std::string* error);

  const char* name() const override { return offscreen_ ? "gl-offscreen" : "gl-window"; }
  bool drawsPixels() const override { return true; }
  void DrawableSize(int* w, int* h) const override;
  void Draw(const FrameData& frame, const Overlay& overlay) override;
  void Present() override;
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int* width, int* height) override;

private:
  void DrawScene(const FrameData& frame);
  void DrawBloomAndGrade(const FrameData& frame);
  void DrawOverlay(const Overlay& overlay, int w, int h);
  GLuint TextureFor(int id);
  void FullscreenPass(GLuint program, const Target& into);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool offscreen_ = false;
  bool sdlStarted_ = false;
  gl::Programs programs_;
  std::array<GpuMesh, kPrimitiveShapeCount> meshes_{};
  GLuint instanceVbo_ = 0, bandsVao_ = 0, bandsVbo_ = 0, overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
  GLuint emptyVao_ = 0, atlas_ = 0, black_ = 0;
  std::map<int, GLuint> pictures_;
  Target scene_, bright_, blurA_, blurB_, final_;
};

GlBackend::~GlBackend() {
  if (context_) {
    for (Target* t : {&scene_, &bright_, &blurA_, &blurB_, &final_}) ReleaseTarget(*t);
    for (GpuMesh& m : meshes_) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
    }
    for (GLuint b : {instanceVbo_, bandsVbo_, overlayVbo_, overlayIbo_}) glDeleteBuffers(1, &b);
    for (GLuint a : {bandsVao_, overlayVao_, emptyVao_}) glDeleteVertexArrays(1, &a);
    glDeleteTextures(1, &atlas_);
    glDeleteTextures(1, &black_);
    for (auto& [id, tex] : pictures_) glDeleteTextures(1, &tex);
    gl::DeletePrograms(programs_);
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GlBackend::Init(const PlatformOptions& options, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  offscreen_ = options.render == RenderMode::Offscreen;
  // The offscreen driver renders through EGL without any display; it must be chosen before start-up.
  if (offscreen_) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("cannot start SDL video: ") + SDL_GetError());
  sdlStarted_ = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | (offscreen_ ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  window_ = SDL_CreateWindow("Peekshot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(options.width, 16),
                             std::max(options.height, 16), flags);
  if (!window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return fail(std::string("cannot create a GL 3.3 context: ") + SDL_GetError());
  if (!offscreen_) SDL_GL_SetSwapInterval(1);
  if (epoxy_gl_version() < 33) return fail("GL 3.3 is not available");
  if (!gl::BuildPrograms(programs_, error)) return false;

  for (int s = 0; s < kPrimitiveShapeCount; ++s) {
    MeshData data = BuildPrimitive(static_cast<PrimitiveShape>(s));
    GpuMesh& m = meshes_[static_cast<std::size_t>(s)];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    // One shared instance buffer: a model matrix per instance in attributes 2..5.
    if (!instanceVbo_) glGenBuffers(1, &instanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(static_cast<GLuint>(2 + c));
      glVertexAttribPointer(static_cast<GLuint>(2 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                            reinterpret_cast<void*>(sizeof(Vec4) * static_cast<std::size_t>(c)));
      glVertexAttribDivisor(static_cast<GLuint>(2 + c), 1);
    }
  }

  glGenVertexArrays(1, &bandsVao_);
  glBindVertexArray(bandsVao_);
  glGenBuffers(1, &bandsVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, bandsVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                        reinterpret_cast<void*>(offsetof(ColorVertex, color)));

  glGenVertexArrays(1, &overlayVao_);
  glBindVertexArray(overlayVao_);
  glGenBuffers(1, &overlayVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glGenBuffers(1, &overlayIbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                        reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                        reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
  glGenVertexArrays(1, &emptyVao_);
  glBindVertexArray(0);

  const Font& font = Font::Shared();
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth(), font.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font.atlas().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const std::uint8_t black[4] = {0, 0, 0, 255};
  glGenTextures(1, &black_);
  glBindTexture(GL_TEXTURE_2D, black_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
  return true;
}

void GlBackend::DrawableSize(int* w, int* h) const { SDL_GL_GetDrawableSize(window_, w, h); }

GLuint GlBackend::TextureFor(int id) {
  if (id == kFontAtlasTexture) return atlas_;
  if (auto it = pictures_.find(id); it != pictures_.end()) return it->second;
  const Pictures::Pixels* p = Pictures::Get(id);
  GLuint tex = 0;
  if (p) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p->width, p->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  pictures_[id] = tex;
  return tex;
}

void GlBackend::Draw(const FrameData& frame, const Overlay& overlay) {
  int w = 0, h = 0;
  DrawableSize(&w, &h);
  EnsureTarget(scene_, w, h, true);
  EnsureTarget(final_, w, h, false);
  EnsureTarget(bright_, w / 2, h / 2, false);
  EnsureTarget(blurA_, w / 4, h / 4, false);
  EnsureTarget(blurB_, w / 4, h / 4, false);
  DrawScene(frame);
  DrawBloomAndGrade(frame);
  DrawOverlay(overlay, final_.width, final_.height);
}

void GlBackend::DrawScene(const FrameData& frame) {
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glViewport(0, 0, scene_.width, scene_.height);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);  // our handedness flips the winding; primitives are closed, so culling buys little
  if (frame.passCount == 0) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (std::size_t p = 0; p < frame.passCount; ++p) {
    const CameraPass& pass = frame.passes[p];
    if (pass.clear) {
      glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    const Mat4 viewProj = pass.projection * pass.view;
    glUseProgram(programs_.mesh);
    glUniformMatrix4fv(glGetUniformLocation(programs_.mesh, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform3fv(glGetUniformLocation(programs_.mesh, "uLightDir"), 1, &frame.lightDirection.x);
    glUniform3f(glGetUniformLocation(programs_.mesh, "uLightColor"), frame.lightColor.r, frame.lightColor.g,
                frame.lightColor.b);
    glUniform1f(glGetUniformLocation(programs_.mesh, "uAmbient"), frame.ambient);
    const GLint colorLoc = glGetUniformLocation(programs_.mesh, "uColor");
    for (std::size_t b = 0; b < pass.batchCount; ++b) {
      const MeshBatch& batch = pass.batches[b];
      if (batch.models.empty()) continue;
      const GpuMesh& mesh = meshes_[static_cast<std::size_t>(batch.shape)];
      glBindVertexArray(mesh.vao);
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.models.size() * sizeof(Mat4)), batch.models.data(),
                   GL_STREAM_DRAW);
      glUniform4f(colorLoc, batch.color.r, batch.color.g, batch.color.b, batch.color.a);
      glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(batch.models.size()));
    }
    if (!pass.bands.empty()) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      glUseProgram(programs_.bands);
      glUniformMatrix4fv(glGetUniformLocation(programs_.bands, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
      glBindVertexArray(bandsVao_);
      glBindBuffer(GL_ARRAY_BUFFER, bandsVbo_);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pass.bands.size() * sizeof(ColorVertex)),
                   pass.bands.data(), GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(pass.bands.size()));
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
  }
  glBindVertexArray(0);
}

void GlBackend::FullscreenPass(GLuint program, const Target& into) {
  glBindFramebuffer(GL_FRAMEBUFFER, into.fbo);
  glViewport(0, 0, into.width, into.height);
  glUseProgram(program);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlBackend::DrawBloomAndGrade(const FrameData& frame) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  const bool bloom = frame.bloom.intensity > 0.0f;
  if (bloom) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_.color);
    glUseProgram(programs_.bright);
    glUniform1i(glGetUniformLocation(programs_.bright, "uScene"), 0);
    glUniform1f(glGetUniformLocation(programs_.bright, "uThreshold"), frame.bloom.threshold);
    FullscreenPass(programs_.bright, bright_);
    // Two rounds of a separable blur at quarter size spread the glow wide enough to read as bloom.
    const Target* src = &bright_;
    for (int round = 0; round < 2; ++round) {
      glUseProgram(programs_.blur);
      glUniform1i(glGetUniformLocation(programs_.blur, "uSource"), 0);
      glBindTexture(GL_TEXTURE_2D, src->color);
      glUniform2f(glGetUniformLocation(programs_.blur, "uStep"), 1.5f / blurA_.width, 0.0f);
      FullscreenPass(programs_.blur, blurA_);
      glBindTexture(GL_TEXTURE_2D, blurA_.color);
      glUniform2f(glGetUniformLocation(programs_.blur, "uStep"), 0.0f, 1.5f / blurA_.height);
      FullscreenPass(programs_.blur, blurB_);
      src = &blurB_;
    }
  }
  glUseProgram(programs_.composite);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_.color);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, bloom ? blurB_.color : black_);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(glGetUniformLocation(programs_.composite, "uScene"), 0);
  glUniform1i(glGetUniformLocation(programs_.composite, "uBloom"), 1);
  // Intensity 1 adds a faint glow, the game's 7 a strong one.
  glUniform1f(glGetUniformLocation(programs_.composite, "uBloomIntensity"), frame.bloom.intensity * 0.25f);
  glUniform1f(glGetUniformLocation(programs_.composite, "uSaturation"), frame.grading.saturation);
  glUniform1f(glGetUniformLocation(programs_.composite, "uBrightness"), frame.grading.brightness);
  glUniform1f(glGetUniformLocation(programs_.composite, "uContrast"), frame.grading.contrast);
  FullscreenPass(programs_.composite, final_);
}

void GlBackend::DrawOverlay(const Overlay& overlay, int w, int h) {
  if (overlay.batches().empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, final_.fbo);
  glViewport(0, 0, w, h);
  glEnable(GL_BLEND);
  // Colour blends by the element's alpha; the target's alpha only ever grows, so the picture stays opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(programs_.overlay);
  glUniform2f(glGetUniformLocation(programs_.overlay, "uScreen"), static_cast<float>(w), static_cast<float>(h));
  glUniform1i(glGetUniformLocation(programs_.overlay, "uTexture"), 0);
  const GLint coverage = glGetUniformLocation(programs_.overlay, "uCoverage");
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay.vertices().size() * sizeof(OverlayVertex)),
               overlay.vertices().data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay.indices().size() * sizeof(std::uint32_t)),
               overlay.indices().data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const OverlayBatch& b : overlay.batches()) {
    GLuint tex = TextureFor(b.texture);
    if (!tex) continue;
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform1i(coverage, b.texture == kFontAtlasTexture ? 1 : 0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void GlBackend::Present() {
  int w = 0, h = 0;
  DrawableSize(&w, &h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, final_.width, final_.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  SDL_GL_SwapWindow(window_);
}

bool GlBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int* width, int* height) {
  if (!final_.fbo) return false;
  const int w = final_.width, h = final_.height;
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's rows start at the bottom; pictures start at the top.
  rgba.resize(raw.size());
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::copy_n(raw.data() + static_cast<std::size_t>(h - 1 - y) * row, row, rgba.data() + static_cast<std::size_t>(y) * row);
  *width = w;
  *height = h;
  return true;
}

}  // namespace

std::unique_ptr<RenderBackend> MakeGlBackend(const PlatformOptions& options, std::string* error) {
  auto backend = std::make_unique<GlBackend>();
  if (!backend->Init(options, error)) return nullptr;
  return backend;
}

}  // namespace peek

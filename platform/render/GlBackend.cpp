// The GL backend over SDL2: GL 3.3 core through epoxy on the desktop, WebGL2 in the browser. The scene is drawn
// into an offscreen target at the render scale's share of the frame, and bloom into smaller ones. Presenting
// composes them straight into the window at its full size, in one full-screen pass (colour grading with the
// bloom added, or with effects off only the scene scaled up), with the overlay on top at full resolution.
// Screenshots compose the same frame into a target of their own and read it, so they work the same with a
// window and with SDL's offscreen driver (EGL + Mesa, no display).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>

#include <SDL2/SDL.h>
#include "platform/render/GlApi.h"

#include "platform/model/Model.h"
#include "platform/render/Font.h"
#include "platform/render/GlPrograms.h"
#include "platform/render/Pictures.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderBackend.h"

namespace peek {

namespace {

// An offscreen colour texture with an optional depth buffer. A name of 0 means the part does not
// exist.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
};

void ReleaseTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  // Back to zeros, so a second release does nothing and EnsureTarget sees a target it has to
  // create.
  t = {};
}

// Makes the target exist at this size and does nothing when it already does. Only the size is
// compared, so a given target has to be asked for with the same withDepth each time. A rebuilt
// target has undefined contents and is left bound, so callers bind and fill it themselves.
void EnsureTarget(Target& t, int w, int h, bool withDepth) {
  // A window without area, or a quarter of a very small one, would ask for a texture of size 0.
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (t.fbo && t.width == w && t.height == h) return;
  ReleaseTarget(t);
  t.width = w;
  t.height = h;
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, which these textures lack. Clamping keeps the
  // blur from pulling in the opposite edge.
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

// Buffers of one shape or model. A vao of 0 in the model cache marks a model that was refused.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

struct ShadowTarget {
  GLuint fbo = 0, depth = 0;
  int size = 0;
};

// Attribute slots shared by the mesh programs (see GlPrograms.cpp).
constexpr GLuint kAttrColor = 6, kAttrJoints = 7, kAttrWeights = 8;

// The browser's page already sizes the canvas by the render scale (app/host/BrowserHost.cpp); scaling the
// scene down again here would apply it twice.
#if defined(__EMSCRIPTEN__)
constexpr bool kDrawableIsScaled = true;
#else
constexpr bool kDrawableIsScaled = false;
#endif

// Mean of a colour's channels, used to bring sky and ground light to a fixed brightness.
float Luma(const Color& c) { return std::max((c.r + c.g + c.b) / 3.0f, 1e-3f); }

// Init comes first and once. Draw then renders the scene, bloom and overlay data into objects that
// stay on the GPU, and Present and ReadPixels each compose those into a picture, as often as they
// are called, without drawing the scene again. All GL calls rely on this backend's context being
// current.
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
  DrawnFrame lastDrawn() const override { return drawn_; }
  // Blocks until the GPU has completed all the commands given so far.
  void Finish() override { glFinish(); }

private:
  bool OpenContext(const PlatformOptions& options, std::string* error);
  void UploadPrimitiveMeshes();
  void CreateStreamBuffers();
  void UploadFixedTextures();
  void DrawScene(const FrameData& frame);
  void DrawShadowMap(const FrameData& frame);
  void DrawSky(const FrameData& frame, const CameraPass& pass);
  void SetLitUniforms(GLuint program, const FrameData& frame, const CameraPass& pass, const Mat4& viewProj);
  // Draws the opaque batches, or with `translucent` those whose colour alpha is below 1.
  void DrawBatches(const CameraPass& pass, bool depthOnly, bool translucent = false);
  void DrawSkinned(const FrameData& frame, const CameraPass& pass, GLuint program, bool translucent = false);
  const GpuMesh& MeshFor(const MeshBatch& batch);
  // Null for a model that cannot be drawn. The first request for a model uploads it and changes
  // the bound vertex array, so callers fetch the mesh before binding one.
  const GpuMesh* ModelMesh(const Model& model);
  GLuint SurfaceTexture(int id);
  void DrawBloom(const FrameData& frame);
  void KeepOverlay(const Overlay& overlay);
  // The last drawn frame, graded (or scaled up) with its overlay, into a framebuffer of w x h pixels.
  void Compose(GLuint fbo, int w, int h);
  void DrawKeptOverlay(GLuint fbo, int w, int h);
  GLuint TextureFor(int id);
  void FullscreenPass(GLuint program, const Target& into);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool offscreen_ = false;
  bool sdlStarted_ = false;
  gl::Programs programs_;
  std::array<GpuMesh, kPrimitiveShapeCount> meshes_{};
  // instanceVbo_ is shared by the vertex arrays of all shapes and static models; each batch
  // overwrites it just before its draw.
  GLuint instanceVbo_ = 0, bandsVao_ = 0, bandsVbo_ = 0, overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
  // emptyVao_ has no attributes: the core profile refuses to draw without a vertex array, and
  // full-screen passes read no vertex data.
  GLuint emptyVao_ = 0, atlas_ = 0, black_ = 0;
  // Picture id to clamped texture for the overlay. A 0 is stored for a picture that could not be
  // had.
  std::map<int, GLuint> pictures_;
  std::map<int, GLuint> surfaces_;  // picture id -> repeating, mip-mapped texture for world surfaces
  std::map<int, GpuMesh> models_;   // model id -> buffers
  ShadowTarget shadow_;
  Target scene_, bright_, blurA_, blurB_, final_;
  DrawnFrame drawn_;
  // What Compose needs of the last drawn frame: the overlay stays in its buffers until the next Draw.
  struct Kept {
    bool drawn = false;
    int width = 0, height = 0;  ///< the frame's pixels, which the overlay's coordinates are in
    bool postProcessing = true;
    bool bloom = false;
    ColorGrading grading;
    float bloomIntensity = 0.0f;
    std::vector<OverlayBatch> overlay;
  } kept_;
};

// Takes things down in the reverse of their creation: GL objects while the context lives, then the
// context, the window and SDL video. It also runs after an Init that stopped halfway, which works
// because each stage is tested and GL ignores deleting the name 0.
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
    for (auto& [id, tex] : surfaces_) glDeleteTextures(1, &tex);
    for (auto& [id, m] : models_) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
    }
    if (shadow_.fbo) glDeleteFramebuffers(1, &shadow_.fbo);
    if (shadow_.depth) glDeleteTextures(1, &shadow_.depth);
    gl::DeletePrograms(programs_);
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The order is fixed: everything needs the context, and the primitive meshes create the instance
// buffer that models attach to later. After a failure the object is only good for destruction.
bool GlBackend::Init(const PlatformOptions& options, std::string* error) {
  if (!OpenContext(options, error)) return false;
  if (!gl::BuildPrograms(programs_, error)) return false;
  UploadPrimitiveMeshes();
  CreateStreamBuffers();
  UploadFixedTextures();
  return true;
}

bool GlBackend::OpenContext(const PlatformOptions& options, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  offscreen_ = options.render == RenderMode::Offscreen;
  // The offscreen driver renders through EGL without any display; it must be chosen before start-up.
  if (offscreen_) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("cannot start SDL video: ") + SDL_GetError());
  // Set as soon as SDL video runs, so the destructor stops it even if a later step fails.
  sdlStarted_ = true;
#if defined(__EMSCRIPTEN__)
  // WebGL2 is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  const char* wanted = "a WebGL2 context";
#else
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  const char* wanted = "a GL 3.3 context";
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // An offscreen run still needs a window to own the context, but keeps it hidden. With high DPI
  // allowed, the drawable can have more pixels than the window's size says, which is why Draw asks
  // for the drawable size.
  Uint32 flags = SDL_WINDOW_OPENGL | (offscreen_ ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  window_ = SDL_CreateWindow("Peekshot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(options.width, 16),
                             std::max(options.height, 16), flags);
  if (!window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return fail(std::string("cannot create ") + wanted + ": " + SDL_GetError());
  // One swap per display refresh. Offscreen there is no display to wait for.
  if (!offscreen_) SDL_GL_SetSwapInterval(1);
#if !defined(__EMSCRIPTEN__)
  // epoxy gives the version as major * 10 + minor, so 3.3 is 33.
  if (epoxy_gl_version() < 33) return fail("GL 3.3 is not available");
#endif
  return true;
}

// The primitive shapes' vertex and index buffers, each with the shared per-instance model matrices.
void GlBackend::UploadPrimitiveMeshes() {
  for (int s = 0; s < kPrimitiveShapeCount; ++s) {
    MeshData data = BuildPrimitive(static_cast<PrimitiveShape>(s));
    GpuMesh& m = meshes_[static_cast<std::size_t>(s)];
    glGenVertexArrays(1, &m.vao);
    // Bound before the rest, since the vertex array records the attribute pointers and the index
    // buffer set up below.
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Offset 0: the position is the first member of the vertex.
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
    // Attributes 0 and 1 keep the buffer that was bound when their pointers were set, so changing
    // the binding here leaves them on the mesh's own vertices.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(static_cast<GLuint>(2 + c));
      // An attribute holds at most four floats, so the matrix goes in as four columns at byte
      // offsets 0, 16, 32 and 48.
      glVertexAttribPointer(static_cast<GLuint>(2 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                            reinterpret_cast<void*>(sizeof(Vec4) * static_cast<std::size_t>(c)));
      // A divisor of 1 moves on once per instance and not once per vertex.
      glVertexAttribDivisor(static_cast<GLuint>(2 + c), 1);
    }
  }
}

// Buffers refilled every frame: unlit bands, the overlay's quads, and the empty array of full-screen passes.
void GlBackend::CreateStreamBuffers() {
  // Only names and layouts are made here; DrawScene gives the bands buffer its storage and
  // KeepOverlay the overlay's two.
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
  // Unbound so that a later index buffer binding cannot land in the last array.
  glBindVertexArray(0);
}

// The font atlas and the black stand-in for a missing bloom texture.
void GlBackend::UploadFixedTextures() {
  const Font& font = Font::Shared();
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // Rows are tightly packed; GL's default would expect each to start on a multiple of four bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Coverage sits in the red channel alone, so DrawKeptOverlay tells the shader by uCoverage when
  // it draws from this texture.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth(), font.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font.atlas().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const std::uint8_t black[4] = {0, 0, 0, 255};
  glGenTextures(1, &black_);
  glBindTexture(GL_TEXTURE_2D, black_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
}

void GlBackend::DrawableSize(int* w, int* h) const { SDL_GL_GetDrawableSize(window_, w, h); }

// Uploads a picture on its first use and answers from the cache after that. The new texture is
// bound on whichever unit is active.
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
  // A missing picture is remembered as 0 too, so it is looked up once and its overlay batches are
  // skipped from then on.
  pictures_[id] = tex;
  return tex;
}

// Renders everything the frame needs offscreen and leaves the window alone. The scene comes first
// because bloom reads its colour texture.
void GlBackend::Draw(const FrameData& frame, const Overlay& overlay) {
  int w = 0, h = 0;
  DrawableSize(&w, &h);
  // A 1920 x 1080 drawable at scale 0.75 gives a 1440 x 810 scene; a scale outside 0.5 to 1 is
  // pulled to the nearer end.
  const float scale = kDrawableIsScaled ? 1.0f : std::clamp(frame.renderScale, 0.5f, 1.0f);
  const int sw = static_cast<int>(std::lround(static_cast<float>(w) * scale));
  const int sh = static_cast<int>(std::lround(static_cast<float>(h) * scale));
  drawn_ = {};
  EnsureTarget(scene_, sw, sh, true);
  // Read back from the target, which may have raised a size of 0 to 1.
  drawn_.sceneWidth = scene_.width;
  drawn_.sceneHeight = scene_.height;
  DrawScene(frame);
  // From here on Present and ReadPixels have a frame to compose. The settings are copied, so a
  // change to the caller's frame data afterwards does not reach the composed picture.
  kept_.drawn = true;
  kept_.width = std::max(w, 1);
  kept_.height = std::max(h, 1);
  kept_.postProcessing = frame.postProcessing;
  kept_.bloom = frame.postProcessing && frame.bloom.intensity > 0.0f;
  kept_.grading = frame.grading;
  kept_.bloomIntensity = frame.bloom.intensity;
  if (kept_.bloom) {
    // Bloom works at fractions of the scene's own size, so a lower render scale makes it cheaper too.
    EnsureTarget(bright_, sw / 2, sh / 2, false);
    // For a scene 1440 wide the bright pass is 720 wide and the two blur targets 360.
    EnsureTarget(blurA_, sw / 4, sh / 4, false);
    EnsureTarget(blurB_, sw / 4, sh / 4, false);
    DrawBloom(frame);
  }
  if (kept_.postProcessing) ++drawn_.postPasses;  // the grading pass, run when the frame is composed
  KeepOverlay(overlay);
}

// Changes nothing in kept_, so the same frame can go to the window and to a screenshot. It ends
// with the window's framebuffer bound.
void GlBackend::Compose(GLuint fbo, int w, int h) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  if (kept_.postProcessing) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    glUseProgram(programs_.composite);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_.color);
    // Unit 1 carries the bloom for this pass only; unit 0 is made active again because the texture
    // helpers bind to the active unit.
    glActiveTexture(GL_TEXTURE1);
    // Without bloom the blur targets may be stale or may not exist yet, so the black texture takes
    // their place and the intensity is 0.
    glBindTexture(GL_TEXTURE_2D, kept_.bloom ? blurB_.color : black_);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(glGetUniformLocation(programs_.composite, "uScene"), 0);
    glUniform1i(glGetUniformLocation(programs_.composite, "uBloom"), 1);
    // Intensity 1 adds a faint glow, the game's 7 a strong one.
    glUniform1f(glGetUniformLocation(programs_.composite, "uBloomIntensity"),
                kept_.bloom ? kept_.bloomIntensity * 0.25f : 0.0f);
    glUniform1f(glGetUniformLocation(programs_.composite, "uSaturation"), kept_.grading.saturation);
    glUniform1f(glGetUniformLocation(programs_.composite, "uBrightness"), kept_.grading.brightness);
    glUniform1f(glGetUniformLocation(programs_.composite, "uContrast"), kept_.grading.contrast);
    glBindVertexArray(emptyVao_);
    // One triangle of three vertices covers the whole target; with no attributes bound, the shader
    // has only the vertex index to place them by.
    glDrawArrays(GL_TRIANGLES, 0, 3);
  } else {
    // Effects off: the scene as drawn, filtered when it was drawn smaller.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    const bool same = scene_.width == w && scene_.height == h;
    // At equal sizes nearest copies pixel for pixel; otherwise linear smooths the scaling.
    glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  }
  // After the scene, so the overlay lies on top and is left out of the grading.
  DrawKeptOverlay(fbo, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Uploads a model once and keeps it by id, so vertices changed later under the same id are not
// sent again. The returned pointer stays good as more models arrive, since a map does not move its
// entries.
const GpuMesh* GlBackend::ModelMesh(const Model& model) {
  if (auto it = models_.find(model.id); it != models_.end()) return it->second.vao ? &it->second : nullptr;
  // The entry is made before the check below, so a refused model leaves an empty one behind and
  // the line above answers null for it next time.
  GpuMesh& m = models_[model.id];
  if (model.skinned && model.joints.size() > 48) return nullptr;  // the shaders' palette holds 48
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(model.vertices.size() * sizeof(ModelVertex)),
               model.vertices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(ModelVertex));
  auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, normal)));
  glEnableVertexAttribArray(kAttrColor);
  glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, color)));
  if (model.skinned) {
    glEnableVertexAttribArray(kAttrJoints);
    glVertexAttribIPointer(kAttrJoints, 4, GL_UNSIGNED_BYTE, stride, at(offsetof(ModelVertex, joints)));
    glEnableVertexAttribArray(kAttrWeights);
    glVertexAttribPointer(kAttrWeights, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, weights)));
  } else {
    // Static models are drawn instanced like the shapes and take their matrices from the same
    // buffer. Skinned ones get their placement from the joint matrices and leave slots 2 to 5
    // unused.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(static_cast<GLuint>(2 + c));
      glVertexAttribPointer(static_cast<GLuint>(2 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                            at(sizeof(Vec4) * static_cast<std::size_t>(c)));
      glVertexAttribDivisor(static_cast<GLuint>(2 + c), 1);
    }
  }
  glGenBuffers(1, &m.ibo);
  // Must happen while the model's vertex array is bound, since that array remembers the index
  // buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(model.indices.size() * sizeof(std::uint32_t)),
               model.indices.data(), GL_STATIC_DRAW);
  m.indexCount = static_cast<GLsizei>(model.indices.size());
  glBindVertexArray(0);
  return &m;
}

// A model that cannot be uploaded falls back to the batch's shape, so something is still drawn in
// its place.
const GpuMesh& GlBackend::MeshFor(const MeshBatch& batch) {
  if (batch.model)
    if (const GpuMesh* m = ModelMesh(*batch.model)) return *m;
  return meshes_[static_cast<std::size_t>(batch.shape)];
}

// Kept apart from TextureFor because wrapping and filtering belong to the texture: the same
// picture repeats on a wall but is clamped in the overlay.
GLuint GlBackend::SurfaceTexture(int id) {
  if (auto it = surfaces_.find(id); it != surfaces_.end()) return it->second;
  GLuint tex = 0;
  if (const Pictures::Pixels* p = Pictures::Get(id)) {
    glGenTextures(1, &tex);
    // Binds on the active unit. DrawScene leaves unit 0 active for this; on unit 1 the upload
    // would push out the shadow map.
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p->width, p->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // Far surfaces shrink many texels into a pixel; blending between mip levels keeps them from
    // shimmering.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  surfaces_[id] = tex;
  return tex;
}

// The caller has already made the program current and set its camera uniforms: the depth program
// for depthOnly, otherwise the mesh program.
void GlBackend::DrawBatches(const CameraPass& pass, bool depthOnly, bool translucent) {
  const GLint textured = depthOnly ? -1 : glGetUniformLocation(programs_.mesh, "uTextured");
  const GLint tiling = depthOnly ? -1 : glGetUniformLocation(programs_.mesh, "uTiling");
  const GLint colorLoc = depthOnly ? -1 : glGetUniformLocation(programs_.mesh, "uColor");
  const GLint unlit = depthOnly ? -1 : glGetUniformLocation(programs_.mesh, "uUnlit");
  // Counts to batchCount and not to the vector's size, because entries past it are left over from
  // earlier frames.
  for (std::size_t b = 0; b < pass.batchCount; ++b) {
    const MeshBatch& batch = pass.batches[b];
    if (batch.models.empty() || (depthOnly && !batch.castShadows)) continue;
    // A batch with alpha 0.5 is skipped in the opaque round and drawn in the translucent one;
    // alpha 1 goes the other way round.
    if ((batch.color.a < 1.0f) != translucent) continue;  // translucent meshes cast no shadow either
    const GpuMesh& mesh = MeshFor(batch);
    glBindVertexArray(mesh.vao);
    // This constant is what a vertex array without a colour array reads; models bring their own
    // colours and ignore it.
    glVertexAttrib4f(kAttrColor, 1.0f, 1.0f, 1.0f, 1.0f);  // the shapes carry no colours of their own
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // New storage for each batch, so draws already queued keep the matrices they were given.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.models.size() * sizeof(Mat4)), batch.models.data(),
                 GL_STREAM_DRAW);
    if (!depthOnly) {
      glUniform4f(colorLoc, batch.color.r, batch.color.g, batch.color.b, batch.color.a);
      glUniform1i(unlit, batch.unlit ? 1 : 0);
      const GLuint tex = batch.texture >= 0 ? SurfaceTexture(batch.texture) : 0;
      // Set for each batch, as the uniform keeps its value between draws and a plain batch may
      // follow a textured one. A picture that could not be loaded also counts as plain.
      glUniform1i(textured, tex ? 1 : 0);
      glUniform1f(tiling, batch.tiling);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, tex);
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.models.size()));
  }
}

// One draw call per character, each with its own joint matrices. Passing the skinned depth program
// selects the shadow variant, which leaves out characters that cast no shadow and sets no tint.
void GlBackend::DrawSkinned(const FrameData& frame, const CameraPass& pass, GLuint program, bool translucent) {
  const bool depthOnly = program == programs_.depthSkinned;
  const GLint joints = glGetUniformLocation(program, "uJoints");
  const GLint colorLoc = glGetUniformLocation(program, "uColor");
  for (const SkinnedDraw& d : pass.skinned) {
    if (!d.model || (depthOnly && !d.castShadows)) continue;
    if ((d.tint.a < 1.0f) != translucent) continue;
    const GpuMesh* mesh = ModelMesh(*d.model);
    if (!mesh || d.jointCount == 0) continue;
    // Sends the character's run of matrices, which lie one after another in frame.joints from
    // firstJoint. The count stops at 48, the size of the array in the shader.
    glUniformMatrix4fv(joints, static_cast<GLsizei>(std::min<std::uint32_t>(d.jointCount, 48)), GL_FALSE,
                       &frame.joints[d.firstJoint][0][0]);
    if (!depthOnly) glUniform4f(colorLoc, d.tint.r, d.tint.g, d.tint.b, d.tint.a);
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
  }
}

// Renders depth as the light sees it, from the first camera's meshes, so the map is drawn once and
// used by all the passes. It changes the framebuffer and the viewport, which DrawScene sets again
// afterwards.
void GlBackend::DrawShadowMap(const FrameData& frame) {
  const int size = frame.shadowQuality >= 2 ? 2048 : 1024;
  // Runs the first time shadows are on and when the quality moves between 1024 and 2048. The
  // framebuffer is kept and only gets a new texture.
  if (shadow_.size != size) {
    if (!shadow_.fbo) glGenFramebuffers(1, &shadow_.fbo);
    if (shadow_.depth) glDeleteTextures(1, &shadow_.depth);
    glGenTextures(1, &shadow_.depth);
    glBindTexture(GL_TEXTURE_2D, shadow_.depth);
    // An integer depth texture: WebGL2 refuses GL_FLOAT for a 24-bit depth format.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of a depth comparison instead of the depth. With linear
    // filtering that result is blended from neighbouring texels, which softens the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_.depth, 0);
    const GLenum none = GL_NONE;
    // The target has no colour attachment, so drawing and reading colour are turned off. This
    // belongs to the framebuffer and is set once.
    glDrawBuffers(1, &none);  // ES and WebGL2 have no glDrawBuffer
    glReadBuffer(GL_NONE);
    shadow_.size = size;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo);
  glViewport(0, 0, size, size);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Slope-scaled offset: grazing surfaces need more to keep from shadowing themselves.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  // Needs at least one pass, which DrawScene checks before it calls.
  const CameraPass& pass = frame.passes[0];
  glUseProgram(programs_.depth);
  glUniformMatrix4fv(glGetUniformLocation(programs_.depth, "uViewProj"), 1, GL_FALSE, &frame.lightViewProj[0][0]);
  DrawBatches(pass, true);
  glUseProgram(programs_.depthSkinned);
  glUniformMatrix4fv(glGetUniformLocation(programs_.depthSkinned, "uViewProj"), 1, GL_FALSE,
                     &frame.lightViewProj[0][0]);
  DrawSkinned(frame, pass, programs_.depthSkinned);
  // Left on, the offset would shift the depths of the scene itself.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
}

void GlBackend::DrawSky(const FrameData& frame, const CameraPass& pass) {
  // Takes clip space back to world space, so the shader can find the direction in which each pixel
  // looks.
  const Mat4 inv = glm::inverse(pass.projection * pass.view);
  glDepthFunc(GL_LEQUAL);  // the sky's triangle is at the far plane: it fills what is still at the cleared depth
  glDepthMask(GL_FALSE);
  glUseProgram(programs_.sky);
  glUniformMatrix4fv(glGetUniformLocation(programs_.sky, "uInvViewProj"), 1, GL_FALSE, &inv[0][0]);
  glUniform3fv(glGetUniformLocation(programs_.sky, "uEye"), 1, &pass.position.x);
  glUniform3f(glGetUniformLocation(programs_.sky, "uTop"), frame.skyTop.r, frame.skyTop.g, frame.skyTop.b);
  glUniform3f(glGetUniformLocation(programs_.sky, "uHorizon"), frame.skyHorizon.r, frame.skyHorizon.g, frame.skyHorizon.b);
  glUniform3f(glGetUniformLocation(programs_.sky, "uGround"), frame.skyGround.r, frame.skyGround.g, frame.skyGround.b);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Back to the state that opaque drawing and the next depth clear expect.
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// Uniforms belong to one program, so the mesh and skinned programs each need this call for each
// pass. It also makes the program current, which the draw functions rely on.
void GlBackend::SetLitUniforms(GLuint program, const FrameData& frame, const CameraPass& pass, const Mat4& viewProj) {
  glUseProgram(program);
  auto loc = [program](const char* name) { return glGetUniformLocation(program, name); };
  glUniformMatrix4fv(loc("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
  glUniform3fv(loc("uLightDir"), 1, &frame.lightDirection.x);
  glUniform3f(loc("uLightColor"), frame.lightColor.r, frame.lightColor.g, frame.lightColor.b);
  glUniform1f(loc("uAmbient"), frame.ambient);
  if (frame.sky) {
    // Light from the sky and the ground, at the brightness the plain hemisphere below has.
    const Color sky = LerpColor(frame.skyHorizon, frame.skyTop, 0.5f);
    // Keeps the hue and fixes the mean: the sky comes to 1 and the ground to 0.6. A sky of (0.5,
    // 0.625, 0.8) has mean 0.642 and becomes about (0.78, 0.97, 1.25). Luma's lower limit prevents
    // a division by zero for black.
    const float ks = 1.0f / Luma(sky), kg = 0.6f / Luma(frame.skyGround);
    glUniform3f(loc("uSkyLight"), sky.r * ks, sky.g * ks, sky.b * ks);
    glUniform3f(loc("uGroundLight"), frame.skyGround.r * kg, frame.skyGround.g * kg, frame.skyGround.b * kg);
  } else {
    glUniform3f(loc("uSkyLight"), 1.0f, 1.0f, 1.0f);
    glUniform3f(loc("uGroundLight"), 0.6f, 0.6f, 0.6f);
  }
  // Texture unit 0 is the surface picture and unit 1 the shadow map, as DrawScene binds them.
  glUniform1i(loc("uAlbedo"), 0);
  // Starting values; DrawBatches sets both again per batch, while skinned characters keep them.
  glUniform1i(loc("uTextured"), 0);
  glUniform1i(loc("uUnlit"), 0);
  glUniform1i(loc("uShadow"), 1);
  glUniform1i(loc("uShadowQuality"), frame.shadowQuality);
  glUniformMatrix4fv(loc("uLightViewProj"), 1, GL_FALSE, &frame.lightViewProj[0][0]);
  // The size of one shadow texel in texture coordinates, 1/2048 at high quality.
  glUniform1f(loc("uShadowTexel"), shadow_.size > 0 ? 1.0f / static_cast<float>(shadow_.size) : 0.0f);
  glUniform3fv(loc("uEye"), 1, &pass.position.x);
  glUniform3f(loc("uFogColor"), frame.skyHorizon.r, frame.skyHorizon.g, frame.skyHorizon.b);
  // Without a sky the end is 0, which is not past the start, and that means no fog.
  glUniform2f(loc("uFog"), frame.fogStart, frame.sky ? frame.fogEnd : 0.0f);
}

void GlBackend::DrawScene(const FrameData& frame) {
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  // glClear obeys the depth mask, so with writing off neither the scene's depth nor the shadow
  // map's would be cleared.
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);  // our handedness flips the winding; meshes are closed, so culling buys little
  const bool shadows = frame.shadowQuality > 0 && frame.passCount > 0;
  if (shadows) {
    // Before the scene target is bound, because it binds a framebuffer and a viewport of its own.
    DrawShadowMap(frame);
    drawn_.shadowMapSize = shadow_.size;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glViewport(0, 0, scene_.width, scene_.height);
  glActiveTexture(GL_TEXTURE1);
  // The shadow map stays on unit 1 for all the passes; unit 0 is then made active for the surface
  // textures.
  glBindTexture(GL_TEXTURE_2D, shadows ? shadow_.depth : 0);
  glActiveTexture(GL_TEXTURE0);
  // With no camera the frame is plain black and not what the last frame left.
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
      // Keeps the earlier cameras' colours but drops their depth, so nothing they drew can hide
      // what this camera draws.
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    const Mat4 viewProj = pass.projection * pass.view;
    // Opaque meshes first; translucent ones (colour alpha below 1, the time trial's ghost say) after them,
    // blended over the scene and tested against its depth without writing their own.
    for (const bool translucent : {false, true}) {
      if (translucent) {
        // The sky after the opaque meshes: it lies behind them all, so only the pixels they left are shaded.
        if (pass.clear && frame.sky) DrawSky(frame, pass);
        glEnable(GL_BLEND);
        // Alpha 0.25 mixes a quarter of the mesh with three quarters of what is there. The alpha
        // factors 0 and 1 leave the target's own alpha untouched.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
      }
      // Set again in each round, because the sky or the skinned characters may have made another
      // program current.
      SetLitUniforms(programs_.mesh, frame, pass, viewProj);
      DrawBatches(pass, false, translucent);
      if (!pass.skinned.empty()) {
        SetLitUniforms(programs_.skinned, frame, pass, viewProj);
        glBindTexture(GL_TEXTURE_2D, 0);
        DrawSkinned(frame, pass, programs_.skinned, translucent);
      }
    }
    // Must be undone before the next pass, whose depth clear would otherwise have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (!pass.bands.empty()) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
      // Bands are hidden by nearer meshes but do not hide one another; they blend in the order
      // they were collected.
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

// Textures and uniforms are the caller's job. Uniforms set before this call hold, since they stay
// with the program.
void GlBackend::FullscreenPass(GLuint program, const Target& into) {
  glBindFramebuffer(GL_FRAMEBUFFER, into.fbo);
  glViewport(0, 0, into.width, into.height);
  glUseProgram(program);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlBackend::DrawBloom(const FrameData& frame) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_.color);
  glUseProgram(programs_.bright);
  glUniform1i(glGetUniformLocation(programs_.bright, "uScene"), 0);
  glUniform1f(glGetUniformLocation(programs_.bright, "uThreshold"), frame.bloom.threshold);
  // Keeps what the threshold lets through, at half the scene's size, as the source of the first
  // blur.
  FullscreenPass(programs_.bright, bright_);
  ++drawn_.postPasses;
  // Two rounds of a separable blur at quarter size spread the glow wide enough to read as bloom.
  const Target* src = &bright_;
  for (int round = 0; round < 2; ++round) {
    glUseProgram(programs_.blur);
    glUniform1i(glGetUniformLocation(programs_.blur, "uSource"), 0);
    glBindTexture(GL_TEXTURE_2D, src->color);
    // Steps of one and a half texels, first across and then down; on a target 360 wide that is
    // about 0.0042 in texture coordinates.
    glUniform2f(glGetUniformLocation(programs_.blur, "uStep"), 1.5f / blurA_.width, 0.0f);
    FullscreenPass(programs_.blur, blurA_);
    glBindTexture(GL_TEXTURE_2D, blurA_.color);
    glUniform2f(glGetUniformLocation(programs_.blur, "uStep"), 0.0f, 1.5f / blurA_.height);
    FullscreenPass(programs_.blur, blurB_);
    drawn_.postPasses += 2;
    // The second round blurs the first one's result. Reading blurB_ while writing blurA_ and then
    // the reverse means no pass samples the target it draws into. The glow ends in blurB_, where
    // Compose picks it up.
    src = &blurB_;
  }
}

// The overlay's vertices go into its buffers once a frame; composing draws from them (again for a screenshot).
void GlBackend::KeepOverlay(const Overlay& overlay) {
  // The batch list is copied because composing happens after Draw has returned; vertices and
  // indices need no copy here, as they go to the GPU below.
  kept_.overlay.assign(overlay.batches().begin(), overlay.batches().end());
  if (kept_.overlay.empty()) return;
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay.vertices().size() * sizeof(OverlayVertex)),
               overlay.vertices().data(), GL_STREAM_DRAW);
  // Bound with overlayVao_ current, so the index buffer stays attached to it for DrawKeptOverlay.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay.indices().size() * sizeof(std::uint32_t)),
               overlay.indices().data(), GL_STREAM_DRAW);
  glBindVertexArray(0);
}

void GlBackend::DrawKeptOverlay(GLuint fbo, int w, int h) {
  if (kept_.overlay.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, w, h);
  glEnable(GL_BLEND);
  // Colour blends by the element's alpha; the target's alpha only ever grows, so the picture stays opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(programs_.overlay);
  // The overlay is in the drawn frame's pixels; a window resized since then stretches it with the scene.
  glUniform2f(glGetUniformLocation(programs_.overlay, "uScreen"), static_cast<float>(kept_.width),
              static_cast<float>(kept_.height));
  glUniform1i(glGetUniformLocation(programs_.overlay, "uTexture"), 0);
  const GLint coverage = glGetUniformLocation(programs_.overlay, "uCoverage");
  glBindVertexArray(overlayVao_);
  glActiveTexture(GL_TEXTURE0);
  for (const OverlayBatch& b : kept_.overlay) {
    // May upload a picture on its first use, which is why unit 0 is made active before the loop.
    GLuint tex = TextureFor(b.texture);
    if (!tex) continue;
    glBindTexture(GL_TEXTURE_2D, tex);
    // The atlas holds coverage and not colour, so the shader has to treat it differently from a
    // picture.
    glUniform1i(coverage, b.texture == kFontAtlasTexture ? 1 : 0);
    // The last argument is a byte offset into the index buffer: first index 6 starts at byte 24.
    // Batches are drawn in list order, so later ones cover earlier ones.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

// Asks for the size anew, since the window may have changed since Draw. Before the first Draw
// there is nothing to compose and the buffers are only swapped.
void GlBackend::Present() {
  int w = 0, h = 0;
  DrawableSize(&w, &h);
  if (kept_.drawn) Compose(0, w, h);
  SDL_GL_SwapWindow(window_);
}

// Returns false and leaves the outputs alone before the first Draw. Otherwise it composes the
// frame again into final_ at the size it was drawn for, whatever the window's size is now, and
// waits for the GPU to deliver the pixels.
bool GlBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int* width, int* height) {
  if (!kept_.drawn) return false;
  EnsureTarget(final_, kept_.width, kept_.height, false);
  Compose(final_.fbo, final_.width, final_.height);
  const int w = final_.width, h = final_.height;
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * h * 4);
  // Compose ends with framebuffer 0 bound, so the target has to be bound again for reading.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's rows start at the bottom; pictures start at the top.
  rgba.resize(raw.size());
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  // Copies whole rows in reverse: in a picture three rows high, output row 0 comes from row 2.
  for (int y = 0; y < h; ++y)
    std::copy_n(raw.data() + static_cast<std::size_t>(h - 1 - y) * row, row, rgba.data() + static_cast<std::size_t>(y) * row);
  *width = w;
  *height = h;
  return true;
}

}  // namespace

std::unique_ptr<RenderBackend> MakeGlBackend(const PlatformOptions& options, std::string* error) {
  auto backend = std::make_unique<GlBackend>();
  // On failure the unique_ptr destroys the half-built backend, whose destructor releases what had
  // been created; error then holds the reason if the caller passed one.
  if (!backend->Init(options, error)) return nullptr;
  return backend;
}

}  // namespace peek

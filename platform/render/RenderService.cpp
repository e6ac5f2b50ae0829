// Collection of the frame's draw lists, and presentation.
#include "platform/render/RenderService.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace peek {

namespace {
// Gathers what the World's components want drawn into one frame and hands it to the backend.
// OnSceneLoaded resolves assets and reserves room; after that OnRender collects each frame and
// OnPresent draws it. Collect lists the cameras, meshes and skinned characters once, then
// CollectPass filters those lists by each camera's culling mask, so the lists must be complete
// before the passes, and the passes before the light. Lists and batch slots are reused from frame
// to frame, with counts marking the part in use.
RenderService* g_current = nullptr;

// Takes the corners in order around the edge and writes two triangles that share the diagonal a to
// c, six vertices in all.
void PushQuad(std::vector<ColorVertex>& out, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
              const Color& color) {
  for (const Vec3* p : {&a, &b, &c, &a, &c, &d}) out.push_back({*p, color});
}
}  // namespace

std::size_t CameraPass::instanceCount() const {
  std::size_t n = 0;
  // Counts up to batchCount, not batches.size(): slots beyond it are spare room and not part of
  // this frame.
  for (std::size_t i = 0; i < batchCount; ++i) n += batches[i].models.size();
  return n;
}

std::size_t FrameData::drawCalls() const {
  std::size_t n = 0;
  // All bands of a pass count as a single call. A pass with 3 batches, 2 skinned characters and
  // some bands adds 6.
  for (std::size_t i = 0; i < passCount; ++i)
    n += passes[i].batchCount + passes[i].skinned.size() + (passes[i].bands.empty() ? 0 : 1);
  return n;
}

RenderService::RenderService(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
  g_current = this;
}

RenderService::~RenderService() {
  // A newer service may already have taken the place; destroying the older one must not clear it.
  if (g_current == this) g_current = nullptr;
}

RenderService* RenderService::Current() { return g_current; }

void RenderService::OnSceneLoaded(const nlohmann::json&) {
  World& w = World::Get();
  w.ForEachComponent<MeshRenderer>(
      [](MeshRenderer& m) {
        // The results are dropped: the calls are made for the lookup itself, ahead of the frames
        // in which Collect makes them again.
        m.ResolvedModel();
        m.ResolvedTexture();
      },
      true);
  std::size_t skins = 0, joints = 0, cameras = 0;
  w.ForEachComponent<SkinnedMeshRenderer>(
      [&](SkinnedMeshRenderer& s) {
        joints += s.Prepare();
        ++skins;
      },
      true);
  w.ForEachComponent<Camera>([&cameras](Camera&) { ++cameras; }, true);
  // Band triangles: two bursts alive per effect of the scene, and as many again for the effects shots make.
  std::size_t particles = 0;
  // The clamp also keeps a negative burst count from turning into a huge unsigned number. A count
  // of 50 gives 200 particles, so room for 1200 vertices at six per quad.
  w.ForEachComponent<ParticleEffect>(
      [&particles](ParticleEffect& e) { particles += 4 * static_cast<std::size_t>(std::clamp(e.burstCount, 0, 1000)); },
      true);
  bandRoom_ = 6 * particles;
  ReserveFrameLists(skins, joints, cameras);
}

void RenderService::ReserveFrameLists(std::size_t skins, std::size_t joints, std::size_t cameras) {
  // The frame's lists get room for every renderer of the scene, the inactive ones too, so a group that
  // shows up in play does not grow them in that frame. Batches are grouped as CollectPass groups them;
  // any batch slot may get any group, so each has room for the largest.
  std::vector<MeshItem> all;
  World::Get().ForEachComponent<MeshRenderer>(
      [&all](MeshRenderer& m) {
        // The layer bit 0 and the identity matrix are fillers, as only the grouping fields are
        // compared below. Tiling and shadow flag must be computed as in Collect, or the groups
        // counted here would differ from the real ones.
        all.push_back({0, m.mesh, m.ResolvedModel(), m.ResolvedTexture(), std::max(m.tiling, 0.01f),
                       m.castShadows && !m.unlit, m.unlit, m.color, Mat4(1.0f)});
      },
      true);
  std::vector<MeshItem> keys;
  std::vector<std::size_t> groupSize;
  for (const MeshItem& m : all) {
    std::size_t k = 0;
    while (k < keys.size() && !(keys[k].shape == m.shape && keys[k].model == m.model &&
                                keys[k].texture == m.texture && keys[k].color == m.color &&
                                keys[k].tiling == m.tiling && keys[k].castShadows == m.castShadows &&
                                keys[k].unlit == m.unlit))
      ++k;
    // Three equal red boxes and two equal blue spheres give two keys with sizes 3 and 2, so two
    // batch slots with room for three matrices each.
    if (k == keys.size()) {
      keys.push_back(m);
      groupSize.push_back(0);
    }
    ++groupSize[k];
  }
  // max_element returns the end iterator for an empty list, which must not be dereferenced.
  const std::size_t largest = groupSize.empty() ? 0 : *std::max_element(groupSize.begin(), groupSize.end());
  meshes_.reserve(all.size());
  skinned_.reserve(skins);
  frame_.joints.reserve(joints);
  cameras_.reserve(cameras);
  // Grows only, so slots and capacity from an earlier scene stay available.
  if (frame_.passes.size() < cameras) frame_.passes.resize(cameras);
  for (CameraPass& pass : frame_.passes) {
    if (pass.batches.size() < keys.size()) pass.batches.resize(keys.size());
    for (MeshBatch& b : pass.batches) b.models.reserve(largest);
    pass.skinned.reserve(skins);
    pass.bands.reserve(bandRoom_);
  }
}

void RenderService::OnRender() {
  // Both overlays are emptied before collecting, so what is added from here until OnPresent
  // belongs to this frame.
  overlay_.Clear();
  top_.Clear();
  Collect();
}

void RenderService::OnPresent() {
  // Joined only now, so that everything in top_ follows what overlay_ received during the frame.
  overlay_.Append(top_);
  backend_->Draw(frame_, overlay_);
  backend_->Present();
  ++presented_;
}

void RenderService::Collect() {
  int w = 0, h = 0;
  backend_->DrawableSize(&w, &h);
  // Set before CollectPass asks the cameras for their matrices, so a resized window is known
  // within the same frame.
  Screen::SetSize(w, h);
  frame_.width = w;
  frame_.height = h;
  World& world = World::Get();

  // Step 1. Cameras in drawing order.
  cameras_.clear();
  world.ForEachComponent<Camera>([this](Camera& c) {
    if (c.enabled()) cameras_.push_back(&c);
  });
  // Insertion sort by depth: stable without the temporary buffer std::stable_sort allocates; cameras are few.
  for (std::size_t i = 1; i < cameras_.size(); ++i)
    for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
      std::swap(cameras_[j], cameras_[j - 1]);

  // Step 2. Every visible mesh once, with its world pose; skinned characters with their joint matrices.
  meshes_.clear();
  world.ForEachComponent<MeshRenderer>([this](MeshRenderer& m) {
    if (!m.enabled()) return;
    // Keeps the shift below within 32 bits: layer 3 gives bit 8, and a layer of 40 counts as 31.
    const int layer = std::clamp(m.owner().layer, 0, 31);
    const int texture = m.ResolvedTexture();
    meshes_.push_back({1u << layer, m.mesh, m.ResolvedModel(), texture, std::max(m.tiling, 0.01f),
                       m.castShadows && !m.unlit, m.unlit, m.color, m.transform().localToWorldMatrix()});
  });
  skinned_.clear();
  frame_.joints.clear();
  world.ForEachComponent<SkinnedMeshRenderer>([this](SkinnedMeshRenderer& s) {
    if (!s.enabled()) return;
    // All characters share one joint array, and each draw keeps its start and length. With 40
    // joints present and 25 appended, the draw gets first 40 and count 25.
    const auto first = static_cast<std::uint32_t>(frame_.joints.size());
    if (!s.AppendSkin(frame_.joints)) return;
    const int layer = std::clamp(s.owner().layer, 0, 31);
    SkinnedDraw d{s.Resolved(), s.tint, first, static_cast<std::uint32_t>(frame_.joints.size()) - first, s.castShadows};
    skinned_.push_back({1u << layer, d});
  });

  // Step 3. One pass per camera.
  if (frame_.passes.size() < cameras_.size()) frame_.passes.resize(cameras_.size());
  // passes may hold more slots than there are cameras, so readers must go by passCount.
  frame_.passCount = cameras_.size();
  for (std::size_t i = 0; i < cameras_.size(); ++i) {
    // Only the camera with the lowest depth clears; later ones draw over its picture.
    frame_.passes[i].clear = (i == 0);
    CollectPass(frame_.passes[i], *cameras_[i]);
  }

  // Step 4. Light, shadows, sky and fog, post-processing, as the player's graphics choice allows.
  const float scale = graphics_.renderScale;
  // clamp would let NaN through, so a value that is not finite falls back to full scale.
  frame_.renderScale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 1.0f) : 1.0f;
  frame_.postProcessing = graphics_.postProcessing;
  CollectLight();
  frame_.grading = {};
  frame_.bloom = {};
  // Stays 0 when no volume is active or its bloom is switched off.
  frame_.bloom.intensity = 0.0f;
  if (PostProcessVolume* v = PostProcessVolume::Active()) {
    // Weight scales the amounts: saturation 50 at weight 0.5 becomes 25. The bloom threshold is
    // left unscaled because it is a cut-off, not an amount.
    const float wgt = std::clamp(v->weight, 0.0f, 1.0f);
    const auto& g = v->profile.colorGrading;
    if (g.enabled) {
      frame_.grading.saturation = std::clamp(g.saturation, -100.0f, 100.0f) * wgt;
      frame_.grading.brightness = std::clamp(g.brightness, -100.0f, 100.0f) * wgt;
      frame_.grading.contrast = std::clamp(g.contrast, -100.0f, 100.0f) * wgt;
    }
    const auto& b = v->profile.bloom;
    if (b.enabled) {
      frame_.bloom.intensity = std::clamp(b.intensity, 0.0f, 20.0f) * wgt;
      frame_.bloom.threshold = std::clamp(b.threshold, 0.0f, 1.0f);
    }
  }
}

void RenderService::CollectLight() {
  World& world = World::Get();
  // These values are complete in themselves and stand when no enabled light is found, so nothing
  // from the previous frame's light remains.
  frame_.lightDirection = glm::normalize(Vec3{0.3f, -1.0f, 0.4f});
  frame_.lightColor = {0.0f, 0.0f, 0.0f, 1.0f};
  frame_.ambient = 0.6f;  // without a light the scene is still readable
  frame_.shadowQuality = 0;
  if (Light* l = world.FindComponentWhere<Light>([](Light& light) { return light.enabled(); })) {
    frame_.lightDirection = l->transform().forward();
    // Intensity is folded into the colour, so channels may exceed 1: a channel of 0.5 at intensity
    // 4 becomes 2.
    float k = std::clamp(l->intensity, 0.0f, 8.0f);
    frame_.lightColor = {l->color.r * k, l->color.g * k, l->color.b * k, 1.0f};
    frame_.ambient = std::clamp(l->ambientIntensity, 0.0f, 1.0f);
    // As handed to the service (SetGraphics): a change in the settings panel shows on the next frame.
    if (l->shadows && frame_.passCount > 0) frame_.shadowQuality = std::clamp(graphics_.shadowQuality, 0, 2);
    if (frame_.shadowQuality > 0) FitShadowBox(*l);
  }
  // Reset each frame, so sky and fog vanish once no Atmosphere is enabled.
  frame_.sky = false;
  frame_.fogStart = frame_.fogEnd = 0.0f;
  if (Atmosphere* a = world.FindComponentWhere<Atmosphere>([](Atmosphere& at) { return at.enabled(); })) {
    frame_.sky = true;
    frame_.skyTop = a->skyTop;
    frame_.skyHorizon = a->skyHorizon;
    frame_.skyGround = a->ground;
    frame_.fogStart = std::max(a->fogStart, 0.0f);
    frame_.fogEnd = a->fogEnd;
  }
}

// The shadow map covers a square around the part of the view nearest the camera. Its centre is snapped to
// whole texels of the map, so shadow edges stay still while the camera moves.
void RenderService::FitShadowBox(const Light& light) {
  // The first camera exists here because CollectLight asks for shadows only when passCount, set
  // from cameras_.size(), is above 0.
  const Transform& view = cameras_[0]->transform();
  const Vec3 eye = view.position();
  Vec3 ahead = view.forward();
  // Normalising a vector of zero length would give NaN and spoil the whole matrix.
  if (glm::dot(ahead, ahead) < 1e-8f) ahead = kForward;
  const float distance = std::clamp(light.shadowDistance, 1.0f, 500.0f);
  // With a shadow distance of 50 the radius is 30 and the focus lies 25 ahead of the eye, so along
  // a view square to the light the box reaches from 5 behind the eye to 55 in front.
  const float radius = distance * 0.6f;
  const Vec3 focus = eye + glm::normalize(ahead) * (distance * 0.5f);
  const Vec3 dir = frame_.lightDirection;
  // lookAt needs an up vector that is not parallel to the view direction, which kUp would be for a
  // light shining straight down.
  const Vec3 up = std::abs(dir.y) > 0.99f ? kForward : kUp;
  // Looks from the origin, not from the camera, so this is a pure rotation and the texel grid used
  // below does not travel with the camera.
  const Mat4 lightView = glm::lookAt(Vec3(0.0f), dir, up);
  Vec3 centre = Vec3(lightView * Vec4(focus, 1.0f));
  // A radius of 30 on the 1024 map gives texels of about 0.059 units. The centre moves only in
  // such steps.
  const float texel = 2.0f * radius / static_cast<float>(frame_.shadowQuality >= 2 ? 2048 : 1024);
  centre.x = std::floor(centre.x / texel) * texel;
  centre.y = std::floor(centre.y / texel) * texel;
  // Casters up to three radii toward the light still throw their shadow into the box.
  const Mat4 proj = glm::ortho(centre.x - radius, centre.x + radius, centre.y - radius, centre.y + radius,
                               -centre.z - radius * 3.0f, -centre.z + radius);
  // Points are turned into light space first and projected second. The light looks down -Z there,
  // which is why the depth limits are built from -centre.z: three radii before the centre to one
  // behind it.
  frame_.lightViewProj = proj * lightView;
}

void RenderService::CollectPass(CameraPass& pass, const Camera& cam) {
  pass.view = cam.viewMatrix();
  pass.projection = cam.projectionMatrix();
  pass.position = cam.transform().position();
  pass.clearColor = cam.backgroundColor;
  // Clearing the used slots, not the batches vector itself, keeps the memory of each matrix list
  // for the next frame.
  for (std::size_t i = 0; i < pass.batchCount; ++i) pass.batches[i].models.clear();
  pass.batchCount = 0;
  pass.bands.clear();
  pass.skinned.clear();
  // Left only after the lists are emptied, so a camera that sees no layer still has its matrices
  // and clear colour but nothing stale to draw.
  if (cam.cullingMask == 0) return;

  for (const MeshItem& m : meshes_) {
    if (!(cam.cullingMask & m.layerBit)) continue;
    // Batches are few (shapes and models × colours × textures), so a linear search beats hashing here.
    std::size_t b = 0;
    for (; b < pass.batchCount; ++b) {
      const MeshBatch& k = pass.batches[b];
      if (k.shape == m.shape && k.model == m.model && k.texture == m.texture && k.color == m.color &&
          k.tiling == m.tiling && k.castShadows == m.castShadows && k.unlit == m.unlit)
        break;
    }
    if (b == pass.batchCount) {
      if (pass.batches.size() == b) pass.batches.emplace_back();
      // The slot's fields are set one by one, not replaced by a new batch, so that models keeps
      // its reserved room. A field added to the comparison above must be set here too, and in
      // ReserveFrameLists' grouping.
      MeshBatch& k = pass.batches[b];
      k.shape = m.shape;
      k.model = m.model;
      k.texture = m.texture;
      k.tiling = m.tiling;
      k.castShadows = m.castShadows;
      k.unlit = m.unlit;
      k.color = m.color;
      k.models.clear();
      ++pass.batchCount;
    }
    pass.batches[b].models.push_back(m.model4);
  }
  for (const SkinnedItem& s : skinned_)
    if (cam.cullingMask & s.layerBit) pass.skinned.push_back(s.draw);
  AddBands(pass, cam);
}

// Turns lines and particles into quads facing this camera. They depend on the eye position, so
// they are built again for each pass.
void RenderService::AddBands(CameraPass& pass, const Camera& cam) {
  World& world = World::Get();
  const Vec3 eye = cam.transform().position();
  world.ForEachComponent<LineRenderer>([&](LineRenderer& lineRef) {
    LineRenderer* line = &lineRef;
    if (!line->enabled() || line->positions.size() < 2) return;
    if (!(cam.cullingMask & (1u << std::clamp(line->owner().layer, 0, 31)))) return;
    const float half = std::max(line->width, 0.0f) * 0.5f;
    for (std::size_t i = 0; i + 1 < line->positions.size(); ++i) {
      Vec3 a = line->positions[i], b = line->positions[i + 1];
      if (!line->useWorldSpace) {
        a = line->transform().TransformPoint(a);
        b = line->transform().TransformPoint(b);
      }
      // The cross product is at right angles both to the segment and to the direction toward the
      // eye, so the ribbon shows its full width to the camera.
      Vec3 side = glm::cross(b - a, eye - (a + b) * 0.5f);
      float len = glm::length(side);
      // Happens when both points coincide or the segment points straight at the eye; the division
      // below would then be by zero.
      if (len < 1e-8f) continue;
      side *= half / len;
      PushQuad(pass.bands, a - side, b - side, b + side, a + side, line->color);
    }
  });
  // Particles all use the camera's own axes, unlike lines, whose side vector is found for each
  // segment.
  const Vec3 right = cam.transform().right(), up = cam.transform().up();
  world.ForEachComponent<ParticleEffect>([&](ParticleEffect& fxRef) {
    ParticleEffect* fx = &fxRef;
    if (!fx->enabled() || fx->particles().empty()) return;
    if (!(cam.cullingMask & (1u << std::clamp(fx->owner().layer, 0, 31)))) return;
    const float size = std::max(fx->startSize, 0.0f) * 0.5f;
    // The lower limit keeps the age division below from dividing by zero.
    const float life = std::max(fx->startLifetime, 1e-3f);
    // A negative alpha marks the end colour as not set; the particle then keeps its start colour
    // and only fades.
    const Color end = fx->endColor.a < 0.0f ? fx->color : fx->endColor;
    const float grow = std::clamp(fx->sizeOverLife, 0.0f, 10.0f);
    for (const auto& p : fx->particles()) {
      const float age = std::clamp(p.age / life, 0.0f, 1.0f);
      Color c = LerpColor(fx->color, end, age);
      // The fade comes on top of the colour blend: with both alphas at 1, a particle a quarter
      // through its life is drawn at 0.75.
      c.a *= 1.0f - age;
      // sizeOverLife is the factor reached at the end of life: 1 keeps the size, 0 shrinks to
      // nothing, and 2 gives 1.5 times the size at half age.
      const float half = size * (1.0f + (grow - 1.0f) * age);
      const Vec3 r = right * half, u = up * half;
      PushQuad(pass.bands, p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, c);
    }
  });
}

}  // namespace peek

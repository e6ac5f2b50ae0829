// The scene's cover finder for the state-machine enemies: candidate standing spots around every cover object,
// projected onto the navigation mesh once, and the query that picks, for one enemy, the nearest spot that is
// behind a cover as seen from its target, within its view radius of the target and not on the way to it.
// One lives on the "GameController" object; the first enemy controller adds it and sets it up.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {
class Collider;
}

namespace EnemyAI {

class StateController;

// The answer of a cover query: the chosen cover object's identity and the spot; (-1, no point) for none.
struct CoverChoice {
  std::int32_t coverHash = -1;
  peek::Vec3 spot = peek::kNoPoint;
};

// What a query needs to know of the asking enemy.
struct CoverQuery {
  peek::Vec3 position{0.0f};        ///< the enemy
  peek::Vec3 target{0.0f};          ///< where it believes its target is
  float viewRadius = 0.0f;          ///< metres: a spot farther than this from the target is out
  float viewAngle = 0.0f;           ///< degrees: a quarter of it is the "on the way to the target" cone
  peek::LayerMask coverMask = 0;    ///< layers whose colliders hide the spot from the target
  std::int32_t coverHash = -1;      ///< the cover already in use, never offered again
};

class CoverLookup : public peek::Component {
public:
  // Collects the cover objects on `coverMask` and their spots. The spots need the scene's navigation mesh and
  // colliders, which a scene being loaded does not have yet: then they are made before the first frame (or
  // by the first query, whichever comes first).
  void Setup(peek::LayerMask coverMask);

  CoverChoice GetBestCoverSpot(const StateController& controller);
  CoverChoice GetBestCoverSpot(const CoverQuery& query);

  // True when `target` lies within `angle` degrees of the direction from origin to spot and is no farther from
  // origin than the spot: walking to the spot would lead toward the target.
  static bool TargetInPath(const peek::Vec3& origin, const peek::Vec3& spot, const peek::Vec3& target, float angle);

  // Room for the spots of every cover object on `coverMask` in the scene just loaded, the inactive ones too:
  // the finder set up when the first soldiers activate in play takes it and generates without allocating.
  // Called at scene load by the soldiers' controllers; once per scene and mask.
  static void PrepareStorage(peek::LayerMask coverMask);
  // The ground the colliders of those cover objects span (x and z), false when there are none: where the
  // soldiers' spots will be claimed.
  static bool PreparedCoverArea(peek::Vec3& lo, peek::Vec3& hi);

  // The spots of one cover object: twelve points around each of its colliders, each projected onto the mesh
  // within twice the collider's half height; points with no mesh that near are dropped.
  static std::vector<peek::Vec3> GetSpots(peek::SceneObject& go, peek::LayerMask obstacleMask);
  // Active scene objects on the mask's layers, in scene order (parents before children).
  static std::vector<peek::SceneObject*> GetObjectsInLayerMask(peek::LayerMask layerMask);
  // A cover object's identity: unique among live scene objects, never -1.
  static std::int32_t IdentityOf(const peek::SceneObject& cover);

  // Read access for tools and tests; generates the spots first when they are still pending.
  const std::vector<std::vector<peek::Vec3>>& allCoverSpots();
  const std::vector<peek::Ref<peek::SceneObject>>& covers();
  const std::vector<std::int32_t>& coverHashCodes();
  std::size_t spotCount();

  void OnStart() override;

  static void Describe(peek::TypeBuilder<CoverLookup>& t) {
    t.Method("Setup", &CoverLookup::SetupByName);
  }

private:
  struct Candidate {
    float key = 0.0f;  ///< squared distance from the enemy
    std::uint32_t cover = 0;
    std::uint32_t spot = 0;
  };

  std::vector<std::vector<peek::Vec3>> allCoverSpots_;
  std::vector<peek::Ref<peek::SceneObject>> covers_;
  std::vector<std::int32_t> coverHashCodes_;
  // Per cover: centre and radius of the sphere around its spots, so a whole cover out of reach costs one test.
  std::vector<peek::Vec3> spotCentre_;
  std::vector<float> spotRadius_;
  // The spots that passed the cheap tests of the last query, nearest first (reused between queries).
  std::vector<Candidate> filteredSpots_;
  // Generation's scratch: the cover objects, the scene's roots, one cover's colliders.
  std::vector<peek::SceneObject*> coverObjects_, roots_;
  std::vector<peek::Collider*> colliders_;
  peek::LayerMask coverMask_ = 0;
  bool pending_ = false;

  struct Prepared;
  static Prepared& PreparedStorage();
  void TakePreparedStorage();
  void EnsureSpots();
  void Generate();
  // GetSpots into `spots` (cleared first), with `colliders` as scratch.
  static void FillSpots(peek::SceneObject& go, peek::LayerMask obstacleMask, std::vector<peek::Vec3>& spots,
                        std::vector<peek::Collider*>& colliders);
  static void ProcessPoint(std::vector<peek::Vec3>& ls, const peek::Vec3& naivePoint, float baseHeight, float range);
  void SetupByName(int coverMask) { Setup(static_cast<peek::LayerMask>(coverMask)); }
};

}  // namespace EnemyAI

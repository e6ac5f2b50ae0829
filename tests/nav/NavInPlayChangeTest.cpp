// A source switched in play (a cleared point's cover going) is built beside the frames: the agents keep the
// mesh they walk on until the first frame 30 ms on, then walk on the very mesh an immediate build gives; a
// change undone before its mesh came, or a scene unloaded meanwhile, leaves nothing half-adopted. A change in
// the frame that made the mesh (a level switched on at the load) is built at once.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavigationModule.h"
#include "platform/nav/NavigationService.h"
#include "platform/nav/detour/DetourNavMeshData.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsModule.h"

namespace peek::testing {
namespace {

const nlohmann::json kSettings = {{"navigation", {{"agentRadius", 0.3}}}};
const Vec3 kCratePlace{0, 0, 0};

// The mesh in use, byte for byte.
std::vector<unsigned char> MeshBytes(NavigationService& nav) {
  const dtNavMesh& mesh = *nav.mesh()->mesh;
  std::vector<unsigned char> out;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* t = mesh.getTile(i);
    if (t && t->header) out.insert(out.end(), t->data, t->data + t->dataSize);
  }
  return out;
}

class NavInPlayChange : public ::testing::Test {
protected:
  void SetUp() override {
    World::Reset();
    ASSERT_TRUE(InitPhysics(PlatformOptions{}, nullptr));
    ASSERT_TRUE(InitNavigation(PlatformOptions{}, nullptr));
    SceneObject* floor = World::Get().CreateObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {12, 1, 12};
    floor->AddComponent<NavMeshSource>();
    crate = World::Get().CreateObject("Crate");
    crate->transform().SetPosition({0, 0.5f, 0});
    crate->AddComponent<BoxCollider>()->size = {2, 1, 2};
    crate->AddComponent<NavMeshSource>()->walkable = false;
    nav().OnSceneUnloading();
    nav().ForgetKeptMesh();
    nav().OnSceneLoaded(kSettings);
    // The mesh without the crate, built at once (nothing has walked on a mesh yet), is the reference.
    crate->SetActive(false);
    ASSERT_TRUE(NavMesh::exists());
    withoutCrate = MeshBytes(nav());
    crate->SetActive(true);
    ASSERT_TRUE(NavMesh::exists());
    nav().ForgetKeptMesh();  // so that the change in play builds
    World::Get().Step(1.0f / 30.0f);
  }
  void TearDown() override {
    World::Reset();
    ShutdownNavigation();
    ShutdownPhysics();
  }
  static NavigationService& nav() { return *NavigationService::Instance(); }
  static bool CrateCutOut() { return !NavMesh::SamplePosition(kCratePlace, 0.2f); }

  SceneObject* crate = nullptr;
  std::vector<unsigned char> withoutCrate;
};

TEST_F(NavInPlayChange, TheAgentsKeepTheirMeshUntilTheFrameDueThenGetTheImmediateBuildsMesh) {
  struct Case {
    const char* what;
    float frameSeconds;
    int framesToMesh;
  } cases[] = {{"30 frames a second: the next frame", 1.0f / 30.0f, 1},
               {"60 frames a second: the second next", 1.0f / 60.0f, 2},
               {"a long frame: the next", 0.25f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    crate->SetActive(true);
    World::Get().Step(c.frameSeconds);  // the mesh with the crate is taken back in this frame
    World::Get().Step(c.frameSeconds);  // and walked on in this one
    nav().ForgetKeptMesh();
    ASSERT_TRUE(CrateCutOut());
    const std::uint64_t builds = nav().buildCount();
    crate->SetActive(false);
    EXPECT_TRUE(CrateCutOut()) << "the mesh in use stays for now";
    EXPECT_TRUE(nav().buildPending());
    for (int f = 1; f < c.framesToMesh; ++f) {
      World::Get().Step(c.frameSeconds);
      EXPECT_TRUE(CrateCutOut()) << "frame " << f;
    }
    World::Get().Step(c.frameSeconds);
    EXPECT_FALSE(nav().buildPending());
    EXPECT_FALSE(CrateCutOut()) << "the crate's place is floor now";
    EXPECT_EQ(nav().buildCount() - builds, 1u);
    EXPECT_TRUE(MeshBytes(nav()) == withoutCrate) << "the same mesh as an immediate build";
  }
}

// A walker on his way when the crate goes: he keeps walking on the old mesh, then on the new, and arrives.
TEST_F(NavInPlayChange, AWalkerArrivesAcrossTheChange) {
  SceneObject* o = World::Get().CreateObject("Walker");
  o->transform().SetPosition({-5, 0, 0});
  NavMeshAgent* agent = o->AddComponent<NavMeshAgent>();
  World::Get().Step(1.0f / 30.0f);
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  for (int i = 0; i < 10; ++i) World::Get().Step(1.0f / 30.0f);
  crate->SetActive(false);
  for (float t = 0; t < 10.0f && glm::length(agent->transform().position() - Vec3{5, 0, 0}) > 0.5f; t += 1.0f / 30.0f)
    World::Get().Step(1.0f / 30.0f);
  EXPECT_LT(glm::length(agent->transform().position() - Vec3{5, 0, 0}), 0.5f);
  EXPECT_FALSE(nav().buildPending());
}

TEST_F(NavInPlayChange, AChangeUndoneOrASceneUnloadedBeforeItsMeshCameAdoptsNothing) {
  const std::uint64_t builds = nav().buildCount();
  crate->SetActive(false);
  ASSERT_TRUE(NavMesh::exists());
  ASSERT_TRUE(nav().buildPending());
  crate->SetActive(true);
  ASSERT_TRUE(NavMesh::exists());
  EXPECT_FALSE(nav().buildPending()) << "the geometry it was for is gone again";
  for (int i = 0; i < 3; ++i) World::Get().Step(1.0f / 30.0f);
  EXPECT_TRUE(CrateCutOut());
  EXPECT_EQ(nav().buildCount(), builds);

  crate->SetActive(false);
  ASSERT_TRUE(NavMesh::exists());
  ASSERT_TRUE(nav().buildPending());
  nav().OnSceneUnloading();
  EXPECT_FALSE(nav().buildPending());
  EXPECT_FALSE(NavMesh::exists()) << "no mesh between the scenes";
  World::Get().Step(1.0f / 30.0f);
  EXPECT_FALSE(NavMesh::exists());
  EXPECT_EQ(nav().buildCount(), builds);
}

}  // namespace
}  // namespace peek::testing

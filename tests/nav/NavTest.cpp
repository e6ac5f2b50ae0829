// Navigation: building the mesh from code and from a scene's marked colliders, agents walking around an
// obstacle to their destination, path status for unreachable destinations, and nearest-point sampling.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavigationModule.h"
#include "platform/nav/NavigationService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsModule.h"

namespace peek::test {
namespace {

// A 20 x 20 m floor (top at y = 0) with a 8 m wide, 2 m high wall across the middle, and a separate 4 x 4 m
// island at x = 20.
NavMeshInput SmallLevel() {
  NavMeshInput in;
  in.AddBox({0, -0.1f, 0}, {20, 0.2f, 20}, true);
  in.AddBox({0, 1, 0}, {8, 2, 1}, false);
  in.AddBox({20, -0.1f, 0}, {4, 0.2f, 4}, true);
  return in;
}

class NavFixture : public ::testing::Test {
protected:
  void SetUp() override {
    World::Reset();
    ASSERT_TRUE(InitPhysics(PlatformOptions{}, nullptr));
    ASSERT_TRUE(InitNavigation(PlatformOptions{}, nullptr));
  }
  void TearDown() override {
    World::Reset();
    ShutdownNavigation();
    ShutdownPhysics();
  }
  void BuildSmallLevel() {
    std::string error;
    ASSERT_TRUE(NavMesh::Build(SmallLevel(), NavMeshBuildSettings{}, &error)) << error;
  }
  NavMeshAgent* Agent(const Vec3& at) {
    SceneObject* o = World::Get().CreateObject("Walker");
    o->transform().SetPosition(at);
    auto* agent = o->AddComponent<NavMeshAgent>();
    return agent;
  }
  // Runs frames until the agent has arrived or the time is up; returns the seconds taken (or -1).
  static float WalkUntilArrived(NavMeshAgent& agent, float maxSeconds, float* closestToWall = nullptr) {
    const float dt = 1.0f / 60.0f;
    for (float t = 0; t < maxSeconds; t += dt) {
      World::Get().Step(dt);
      Vec3 p = agent.transform().position();
      if (closestToWall && std::fabs(p.z) < 0.5f) *closestToWall = std::min(*closestToWall, std::fabs(p.x) - 4.0f);
      if (!agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance &&
          glm::length(agent.velocity()) < 0.05f)
        return t;
    }
    return -1.0f;
  }
};

using NavAgent = NavFixture;
using NavSampling = NavFixture;
using NavBuild = NavFixture;

TEST_F(NavAgent, WalksAroundTheWallAndStopsWithinStoppingDistance) {
  BuildSmallLevel();
  NavMeshAgent* agent = Agent({0, 0, -5});
  agent->stoppingDistance = 0.5f;
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_FALSE(agent->pathPending());
  // Around the wall, not through it: the path is longer than the straight 10 m.
  EXPECT_GT(agent->remainingDistance(), 10.0f + 1.0f);
  float clearance = 100.0f;
  float took = WalkUntilArrived(*agent, 20.0f, &clearance);
  ASSERT_GE(took, 0.0f) << "agent did not arrive; at " << agent->transform().position().x << ", "
                        << agent->transform().position().z;
  EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance);
  Vec3 p = agent->transform().position();
  EXPECT_NEAR(glm::length(Vec3(p.x, 0, p.z) - Vec3(0, 0, 5)), 0.5f, 0.05f);
  EXPECT_GE(clearance, 0.0f) << "passed through the wall";
  // Path length ~ 2 * sqrt(4.5^2 + 5^2) = 13.5 m at 3.5 m/s, plus acceleration and braking.
  EXPECT_GT(took, 13.0f / agent->speed);
  EXPECT_LT(took, 13.0f / agent->speed + 3.0f);
}

TEST_F(NavAgent, StoppedAgentBrakesAndKeepsItsPath) {
  BuildSmallLevel();
  NavMeshAgent* agent = Agent({-8, 0, -8});
  agent->updateRotation = true;
  ASSERT_TRUE(agent->SetDestination({-8, 0, 8}));
  for (int i = 0; i < 60; ++i) World::Get().Step(1.0f / 60.0f);
  EXPECT_NEAR(glm::length(agent->velocity()), agent->speed, 0.05f);
  EXPECT_GT(agent->transform().forward().z, 0.99f) << "turned toward its motion";
  agent->isStopped = true;
  for (int i = 0; i < 60; ++i) World::Get().Step(1.0f / 60.0f);
  EXPECT_LT(glm::length(agent->velocity()), 1e-4f);
  Vec3 held = agent->transform().position();
  World::Get().Step(1.0f / 60.0f);
  EXPECT_NEAR(glm::length(agent->transform().position() - held), 0.0f, 1e-5f);
  EXPECT_TRUE(agent->hasPath());
  agent->isStopped = false;
  ASSERT_GE(WalkUntilArrived(*agent, 10.0f), 0.0f)
      << "remaining " << agent->remainingDistance() << " speed " << glm::length(agent->velocity()) << " at "
      << agent->transform().position().x << ", " << agent->transform().position().y << ", "
      << agent->transform().position().z;
  agent->ResetPath();
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(NavAgent, BaseOffsetRaisesTheObjectAndWarpMovesOntoTheMesh) {
  BuildSmallLevel();
  NavMeshAgent* agent = Agent({5, 0, 5});
  agent->baseOffset = 1.0f;
  ASSERT_TRUE(agent->Warp({5, 1.5f, 5}));
  EXPECT_NEAR(agent->transform().position().y, 1.0f, 0.15f);
  EXPECT_NEAR(agent->nextPosition().y, 0.0f, 0.15f);
  EXPECT_FALSE(agent->Warp({60, 0, 60}));
}

TEST_F(NavAgent, UnreachableDestinationsArePartialOrInvalid) {
  BuildSmallLevel();
  NavMeshAgent* agent = Agent({0, 0, -5});
  NavMeshPath path;
  // On the island: reachable only partially (to the nearest point of our floor).
  ASSERT_TRUE(agent->CalculatePath({20, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  ASSERT_FALSE(path.corners.empty());
  EXPECT_LT(path.corners.back().x, 10.5f);
  // Just past the floor's edge: snapped back onto the mesh, so partial.
  ASSERT_TRUE(agent->CalculatePath({0, 0, 13}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  // Far from any mesh: no path at all, and SetDestination refuses.
  EXPECT_FALSE(agent->CalculatePath({100, 0, 100}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_FALSE(agent->SetDestination({100, 0, 100}));
  EXPECT_FALSE(agent->hasPath());
  // Reachable: complete, starting at the agent and ending at the destination.
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(glm::length(path.corners.back() - Vec3(0, 0, 5)), 0.0f, 0.15f);
}

TEST_F(NavAgent, DestinationAskedBeforeTheMeshExistsIsPendingThenServed) {
  NavMeshAgent* agent = Agent({0, 0, -5});
  ASSERT_TRUE(agent->SetDestination({6, 0, -5}));
  EXPECT_TRUE(agent->pathPending());
  BuildSmallLevel();
  EXPECT_FALSE(agent->pathPending());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_NEAR(agent->remainingDistance(), 6.0f, 0.2f);
}

struct SampleCase {
  const char* name;
  Vec3 point;
  float maxDistance;
  bool found;
  Vec3 expected;
};

TEST_F(NavSampling, ReturnsTheNearestMeshPointWithinTheDistanceOnly) {
  BuildSmallLevel();
  const SampleCase cases[] = {
      {"above the floor", {3, 1, 3}, 2.0f, true, {3, 0, 3}},
      {"too high above", {3, 5, 3}, 2.0f, false, {}},
      {"beside the floor edge", {10.8f, 0, 3}, 2.0f, true, {9.5f, 0, 3}},
      {"inside the wall: pushed out to the side", {0, 0, 0}, 3.0f, true, {0, 0, 1.0f}},
      {"far away", {50, 0, 50}, 5.0f, false, {}},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = NavMesh::SamplePosition(c.point, c.maxDistance);
    ASSERT_EQ(p.has_value(), c.found);
    if (!p) continue;
    EXPECT_LE(glm::length(*p - c.point), c.maxDistance);
    // The mesh is eroded by the agent radius (0.5 m) and voxelised (0.2 m): allow a cell and a bit.
    EXPECT_NEAR(p->x, c.expected.x, 0.3f);
    EXPECT_NEAR(p->y, c.expected.y, 0.15f);
    EXPECT_NEAR(std::fabs(p->z), std::fabs(c.expected.z), 0.3f);
  }
}

TEST_F(NavBuild, SceneLoadBuildsFromMarkedCollidersWithTheScenesSettings) {
  SceneObject* floor = World::Get().CreateObject("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->size = {12, 1, 12};
  floor->AddComponent<NavMeshSource>();
  SceneObject* crate = World::Get().CreateObject("Crate");
  crate->transform().SetPosition({0, 0.5f, 0});
  crate->AddComponent<BoxCollider>()->size = {2, 1, 2};
  crate->AddComponent<NavMeshSource>()->walkable = false;
  SceneObject* unmarked = World::Get().CreateObject("Unmarked");
  unmarked->AddComponent<BoxCollider>()->size = {50, 0.1f, 50};
  nlohmann::json settings = {{"navigation", {{"agentRadius", 0.3}, {"cellSize", 0.1}}}};
  NavigationService::Instance()->OnSceneLoaded(settings);
  ASSERT_TRUE(NavMesh::exists());
  EXPECT_FLOAT_EQ(NavigationService::Instance()->settings().agentRadius, 0.3f);
  EXPECT_FALSE(NavMesh::SamplePosition({20, 0, 20}, 1.0f)) << "unmarked colliders are not navigation input";
  auto onCrate = NavMesh::SamplePosition({0, 1, 0}, 0.6f);
  EXPECT_FALSE(onCrate) << "the top of an obstacle is not walkable";
  auto nearEdge = NavMesh::SamplePosition({6.5f, 0, 0}, 1.0f);
  ASSERT_TRUE(nearEdge);
  EXPECT_NEAR(nearEdge->x, 5.7f, 0.15f) << "eroded by the scene's agent radius, 0.3 m";
}

TEST_F(NavBuild, BadSettingsGiveOneErrorLineAndDefaults) {
  LogCapture cap;
  auto s = NavMeshBuildSettings::FromJson({{"agentRadius", "wide"}, {"cellSize", 0.0}, {"agentHeight", 1.5}});
  EXPECT_EQ(s.agentRadius, NavMeshBuildSettings{}.agentRadius);
  EXPECT_EQ(s.cellSize, NavMeshBuildSettings{}.cellSize);
  EXPECT_EQ(s.agentHeight, 1.5f);
  EXPECT_EQ(cap.Count("navigation.agentRadius"), 1);
  EXPECT_EQ(cap.Count("navigation.cellSize"), 1);
  std::string error;
  EXPECT_FALSE(NavMesh::Build(NavMeshInput{}, NavMeshBuildSettings{}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(NavMesh::exists());
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 10.0f));
}

// Geometry from a mistyped level (a size that reads as infinity, an object placed a million kilometres away)
// is refused with one error instead of crashing the voxel build; the floor alone still builds afterwards.
TEST_F(NavBuild, GeometryTooLargeOrNotFiniteIsRefusedWithAnError) {
  struct Case {
    const char* what;
    Vec3 center, size;
    const char* error;
  } cases[] = {
      {"infinite size", {0, 0, 0}, {std::numeric_limits<float>::infinity(), 1, 1}, "not a finite number"},
      {"not a number", {0, 0, 0}, {1, std::nanf(""), 1}, "not a finite number"},
      {"a million kilometres away", {0, 0, 1e9f}, {1, 1, 1}, "more than the grid can hold"},
      {"10 km across", {0, 0, 0}, {10000, 1, 10000}, "more than the grid can hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshInput in = SmallLevel();
    in.AddBox(c.center, c.size, false);
    std::string error;
    EXPECT_FALSE(NavMesh::Build(in, NavMeshBuildSettings{}, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_FALSE(NavMesh::exists());
  }
  BuildSmallLevel();
  EXPECT_TRUE(NavMesh::exists());
}

// A reload of the same content takes back the mesh built before; other geometry or other settings build anew,
// and an agent finds its way on the mesh taken back.
TEST_F(NavBuild, ReloadOfTheSameContentReusesTheMeshAndOtherContentRebuilds) {
  NavigationService& nav = *NavigationService::Instance();
  SceneObject* floor = World::Get().CreateObject("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->size = {12, 1, 12};
  floor->AddComponent<NavMeshSource>();
  SceneObject* crate = World::Get().CreateObject("Crate");
  crate->transform().SetPosition({0, 0.5f, 0});
  crate->AddComponent<BoxCollider>()->size = {2, 1, 2};
  crate->AddComponent<NavMeshSource>()->walkable = false;
  const nlohmann::json settings = {{"navigation", {{"agentRadius", 0.3}}}};
  struct Step {
    const char* what;
    Vec3 cratePosition;
    float agentRadius;
    bool reused;
  };
  const Step steps[] = {{"first load", {0, 0.5f, 0}, 0.3f, false},
                        {"the same again", {0, 0.5f, 0}, 0.3f, true},
                        {"and again", {0, 0.5f, 0}, 0.3f, true},
                        {"the crate moved", {3, 0.5f, 0}, 0.3f, false},
                        {"other settings", {3, 0.5f, 0}, 0.5f, false},
                        {"back to those", {3, 0.5f, 0}, 0.5f, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    crate->transform().SetPosition(s.cratePosition);
    const std::uint64_t builds = nav.buildCount(), reuses = nav.reuseCount();
    nav.OnSceneUnloading();
    EXPECT_FALSE(NavMesh::exists()) << "no mesh between the scenes";
    nav.OnSceneLoaded({{"navigation", {{"agentRadius", s.agentRadius}}}});
    ASSERT_TRUE(NavMesh::exists());
    EXPECT_EQ(nav.reuseCount() - reuses, s.reused ? 1u : 0u);
    EXPECT_EQ(nav.buildCount() - builds, s.reused ? 0u : 1u);
    EXPECT_FLOAT_EQ(nav.settings().agentRadius, s.agentRadius);
    // The crate stands where this step put it, on the mesh in use.
    EXPECT_FALSE(NavMesh::SamplePosition(s.cratePosition + Vec3{0, 0.5f, 0}, 0.4f)) << "crate top";
    EXPECT_TRUE(NavMesh::SamplePosition(s.cratePosition + Vec3{0, 0, 2.5f}, 0.4f)) << "beside the crate";
  }
  (void)settings;
  NavMeshAgent* agent = Agent({-5, 0, 0});
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  EXPECT_GE(WalkUntilArrived(*agent, 10.0f), 0.0f);
}

// The scene's mesh follows its sources: a crate under an object switched on after the scene loaded (as a
// level is, in its first frame) is cut out before anything walks; switching it off and on again takes the two
// meshes back instead of building them again; an agent walking while the crate comes keeps its destination.
TEST_F(NavBuild, SourcesSwitchedOnAfterTheLoadAreCutOutOfTheMesh) {
  NavigationService& nav = *NavigationService::Instance();
  SceneObject* floor = World::Get().CreateObject("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->size = {12, 1, 12};
  floor->AddComponent<NavMeshSource>();
  SceneObject* level = World::Get().CreateObject("Level");
  level->SetActive(false);
  SceneObject* crate = World::Get().CreateObject("Crate");
  crate->transform().SetParent(&level->transform());
  crate->transform().SetPosition({0, 0.5f, 0});
  crate->AddComponent<BoxCollider>()->size = {2, 1, 2};
  crate->AddComponent<NavMeshSource>()->walkable = false;
  nav.OnSceneUnloading();
  nav.ForgetKeptMesh();
  nav.OnSceneLoaded({{"navigation", {{"agentRadius", 0.3}}}});
  const std::uint64_t builds = nav.buildCount(), reuses = nav.reuseCount();
  level->SetActive(true);  // before anything asked for the mesh: one build, with the crate
  const Vec3 crateTop{0, 1.0f, 0};
  EXPECT_FALSE(NavMesh::SamplePosition(crateTop, 0.4f)) << "the crate is cut out";
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 2.5f}, 0.4f)) << "the floor beside it is walkable";
  EXPECT_EQ(nav.buildCount() - builds, 1u);
  level->SetActive(false);
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 0.2f)) << "without the crate its place is floor";
  level->SetActive(true);
  EXPECT_FALSE(NavMesh::SamplePosition(crateTop, 0.4f));
  EXPECT_EQ(nav.buildCount() - builds, 2u) << "the mesh without the crate was built once";
  EXPECT_EQ(nav.reuseCount() - reuses, 1u) << "the mesh with it was taken back";

  // A walker crosses the floor; the crate goes away under him and comes back, and he still arrives.
  NavMeshAgent* agent = Agent({-5, 0, 0});
  World::Get().Step(1.0f / 60.0f);
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  for (int i = 0; i < 20; ++i) World::Get().Step(1.0f / 60.0f);
  level->SetActive(false);
  for (int i = 0; i < 20; ++i) World::Get().Step(1.0f / 60.0f);
  level->SetActive(true);
  EXPECT_GE(WalkUntilArrived(*agent, 10.0f), 0.0f);
  EXPECT_LT(glm::length(agent->transform().position() - Vec3{5, 0, 0}), 0.5f);
}

// An explicit mesh (a test's, a tool's) stays when sources come and go.
TEST_F(NavBuild, AnExplicitMeshIgnoresSceneSources) {
  BuildSmallLevel();
  const int polygons = NavMesh::polygonCount();
  SceneObject* crate = World::Get().CreateObject("Crate");
  crate->AddComponent<BoxCollider>()->size = {2, 1, 2};
  crate->AddComponent<NavMeshSource>()->walkable = false;
  EXPECT_EQ(NavMesh::polygonCount(), polygons);
  crate->SetActive(false);
  EXPECT_EQ(NavMesh::polygonCount(), polygons);
}

}  // namespace
}  // namespace peek::test

// The frame calls hooks in a fixed order; activity and enable state decide who is called.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/core/TypeRegistry.h"

namespace peek {
namespace {

// One log shared by all recorders, so it shows the order between objects as well as within one.
// Entries read "name.hook".
std::vector<std::string> g_calls;

struct Recorder : Component {
  std::string tag;  // the object's name, read when a hook runs
  // Create runs before the other hooks, so the tag is set by the time they log. It is not read
  // again, so a test may give a recorder another tag after its creation.
  void OnCreate() override { tag = owner().name; g_calls.push_back(tag + ".create"); }
  void OnEnable() override { g_calls.push_back(tag + ".enable"); }
  void OnDisable() override { g_calls.push_back(tag + ".disable"); }
  void OnStart() override { g_calls.push_back(tag + ".start"); }
  void OnPhysicsStep() override { g_calls.push_back(tag + ".physics"); }
  void OnUpdate() override { g_calls.push_back(tag + ".update"); }
  void OnLateUpdate() override { g_calls.push_back(tag + ".late"); }
  void OnInterfacePass() override { g_calls.push_back(tag + ".gui"); }
  void OnDestroy() override { g_calls.push_back(tag + ".destroy"); }
  void Tick() { g_calls.push_back(tag + ".scheduled"); }
  // Lets Invoke find Tick by name; the direct hooks need no entry.
  static void Describe(TypeBuilder<Recorder>& t) { t.Method("Tick", &Recorder::Tick); }
};

struct Quiet : Component {};

class HookOrderTest : public ::testing::Test {
protected:
  void SetUp() override {
    World::Reset();
    RegisterComponent<Recorder>("Recorder");
    g_calls.clear();
  }
  // Clears the log after adding the recorder, so its create and enable lines are gone. Start is
  // still to come: a test that does not want it in its log steps one frame and clears again.
  Recorder* Make(const std::string& tag, SceneObject* parent = nullptr) {
    SceneObject* o = World::Get().CreateObject(tag, parent);
    auto* r = o->AddComponent<Recorder>();
    g_calls.clear();
    return r;
  }
};

TEST_F(HookOrderTest, TwoFramesCallHooksInFrameOrder) {
  SceneObject* o = World::Get().CreateObject("a");
  auto* r = o->AddComponent<Recorder>();
  // Created and enabled at once; the frame does the rest. A 0.02 s frame holds exactly one physics step.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.create", "a.enable"}));
  g_calls.clear();
  // A delay of zero does not mean at once: the call waits for the next frame and runs there
  // between update and late update. It runs a single time, so the second frame has no such line.
  r->Invoke("Tick", 0.0f);
  World::Get().Step(0.02f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.start", "a.update", "a.scheduled", "a.late", "a.gui"}));
  g_calls.clear();
  World::Get().Step(0.02f);
  // From the second frame on, the physics step comes first, and start never repeats.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.physics", "a.update", "a.late", "a.gui"}));
}

TEST_F(HookOrderTest, HookMaskSkipsTypesThatDoNotOverride) {
  // The mask is worked out from the type alone, without an instance. A type that overrides nothing
  // gets 0, so there is no hook to call it for.
  EXPECT_EQ(HookMaskOf<Quiet>(), 0u);
  EXPECT_NE(HookMaskOf<Recorder>() & kHookUpdate, 0u);
  EXPECT_NE(HookMaskOf<Recorder>() & kHookStart, 0u);
}

TEST_F(HookOrderTest, DeactivatingAParentStopsChildHooksAndReactivationResumes) {
  Recorder* parent = Make("p");
  Recorder* child = Make("c", &parent->owner());
  // Uses up the start hooks, so they stay out of the lists below. Frames of 0.001 s are also far
  // too short to add up to a 0.02 s physics step here, which keeps physics lines out.
  World::Get().Step(0.001f);
  g_calls.clear();
  parent->owner().SetActive(false);
  // The disable hooks run inside SetActive, without a frame, parent before child.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.disable", "c.disable"}));
  EXPECT_FALSE(child->owner().activeInHierarchy());
  g_calls.clear();
  World::Get().Step(0.001f);
  EXPECT_TRUE(g_calls.empty());
  parent->owner().SetActive(true);
  World::Get().Step(0.001f);
  // Start does not come again after reactivation. The order is by phase and not by object: both
  // updates run before the first late update.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.enable", "c.enable", "p.update", "c.update", "p.late", "c.late",
                                               "p.gui", "c.gui"}));
}

TEST_F(HookOrderTest, DisabledComponentSkipsHooksButOthersOnTheObjectRun) {
  SceneObject* o = World::Get().CreateObject("o");
  // With the object inactive, create waits for the activation below and then sets both tags to
  // "o". The tags a and b must therefore be given after SetActive(true), or create would overwrite
  // them.
  o->SetActive(false);
  auto* a = o->AddComponent<Recorder>();
  auto* b = o->AddComponent<Recorder>();
  o->SetActive(true);
  a->tag = "a";
  b->tag = "b";
  World::Get().Step(0.001f);
  g_calls.clear();
  a->SetEnabled(false);
  World::Get().Step(0.001f);
  // "a.disable" comes from SetEnabled itself, before the frame; the frame adds only the lines of
  // b.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.disable", "b.update", "b.late", "b.gui"}));
}

TEST_F(HookOrderTest, ComponentCreatedOnInactiveObjectWaitsForActivation) {
  SceneObject* o = World::Get().CreateObject("x");
  o->SetActive(false);
  // Adding a component to an inactive object delays create as well as enable, so a component's
  // create hook can run long after AddComponent has returned.
  o->AddComponent<Recorder>();
  EXPECT_TRUE(g_calls.empty());
  o->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"x.create", "x.enable"}));
}

TEST_F(HookOrderTest, DestroyIsDeferredToTheEndOfTheFrame) {
  Recorder* r = Make("d");
  World::Get().Step(0.001f);
  g_calls.clear();
  // Destroy only queues the object. It still gets a whole frame of hooks, and disable and destroy
  // follow after the last of them.
  World::Get().Destroy(&r->owner());
  EXPECT_TRUE(g_calls.empty());
  World::Get().Step(0.001f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"d.update", "d.late", "d.gui", "d.disable", "d.destroy"}));
  EXPECT_EQ(World::Get().Find("d"), nullptr);
}

TEST_F(HookOrderTest, EveryObjectDestroyedInOneFrameGetsItsHooks) {
  Make("first");
  Make("second");
  Make("third");
  World& w = World::Get();
  w.Step(0.001f);
  // Queued in an order other than that of creation, so that removing one object cannot make the
  // world skip another.
  w.Destroy(w.Find("first"));
  w.Destroy(w.Find("third"));
  w.Destroy(w.Find("second"));
  g_calls.clear();
  w.Step(0.001f);
  // Counting the lines, instead of comparing the whole log, checks that each hook ran exactly once
  // and leaves the order between the objects open.
  auto count = [](const std::string& s) { return std::count(g_calls.begin(), g_calls.end(), s); };
  for (const char* name : {"first", "second", "third"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(count(std::string(name) + ".disable"), 1);
    EXPECT_EQ(count(std::string(name) + ".destroy"), 1);
  }
  EXPECT_EQ(w.ObjectCount(), 0u);
}

TEST_F(HookOrderTest, DestroyUnderAnInactiveParentRunsNoEnableHooks) {
  World& w = World::Get();
  // One child that was active once (enabled, then disabled with its parent) and one never active.
  Recorder* parent = Make("p");
  Recorder* once = Make("once", &parent->owner());
  w.Step(0.001f);
  parent->owner().SetActive(false);
  SceneObject* never = w.CreateObject("never", &parent->owner());
  never->AddComponent<Recorder>();
  g_calls.clear();
  w.Destroy(&once->owner());
  w.Destroy(never);
  w.Step(0.001f);
  // "once" was already disabled along with its parent, before the log was cleared, so only its
  // destroy hook is left to run. "never" was never created in the sense of the hooks, so it gets
  // no destroy either. The one object left is the parent.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"once.destroy"}));
  EXPECT_EQ(w.ObjectCount(), 1u);
}

TEST_F(HookOrderTest, SceneLoadTakesObjectsAlreadyQueuedForDestruction) {
  World& w = World::Get();
  w.SetSceneBuilder([](const std::string&, ObjectBatch& batch, nlohmann::json&, std::string*) {
    batch.Create("fresh");
    return true;
  });
  Recorder* r = Make("queued");
  w.Step(0.001f);
  // After the load the raw pointer r no longer points to a live component; the Ref can still be
  // asked and reads as null.
  Ref<SceneObject> queued(&r->owner());
  w.Destroy(&r->owner());
  g_calls.clear();
  // Loads at once, not at the end of a frame. The load itself must run the hooks of the queued
  // object, once.
  ASSERT_TRUE(w.LoadSceneNow("next"));
  EXPECT_EQ(queued.Get(), nullptr);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"queued.disable", "queued.destroy"}));
  g_calls.clear();
  // The earlier Destroy request must not act a second time: a frame after the load logs nothing.
  w.Step(0.001f);
  EXPECT_TRUE(g_calls.empty());
}

}  // namespace
}  // namespace peek

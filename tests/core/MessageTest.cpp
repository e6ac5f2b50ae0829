// Named messages reach every receiver on the object, then each ancestor; weak references read none after destroy.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/TypeRegistry.h"

namespace peek {
namespace {

// Builds a three-object chain, root over mid over leaf, and sends messages named by string into it
// from leaf. Listener adds up the damage and appends its owner's name to g_heard, so that vector
// records the order of delivery as well as the number. Both the world and g_heard outlive a single
// test, so the fixture resets them before building the chain. The other tests look at return
// values and captured log lines when nobody takes a message, and at weak references across a
// destroy that completes only in Step.
struct Hit {
  float damage = 0.0f;
};

std::vector<std::string> g_heard;

struct Listener : Component {
  float received = 0.0f;
  void OnHit(Hit h) {
    received += h.damage;
    g_heard.push_back(owner().name);
  }
  void Ping() { g_heard.push_back(owner().name + ".ping"); }
  static void Describe(TypeBuilder<Listener>& t) { t.Method("OnHit", &Listener::OnHit).Method("Ping", &Listener::Ping); }
};

class MessageTest : public ::testing::Test {
protected:
  void SetUp() override {
    World::Reset();
    RegisterComponent<Listener>("Listener");
    g_heard.clear();
    World& w = World::Get();
    root = w.CreateObject("root");
    mid = w.CreateObject("mid", root);
    leaf = w.CreateObject("leaf", mid);
  }
  SceneObject *root, *mid, *leaf;
};

TEST_F(MessageTest, UpwardMessageReachesObjectThenAncestors) {
  root->AddComponent<Listener>();
  leaf->AddComponent<Listener>();
  leaf->AddComponent<Listener>();  // both receivers on one object hear it
  // The hit starts at leaf, where both listeners count, passes mid, which has none, and ends at
  // root: 2 + 0 + 1 = 3 calls.
  int calls = World::Get().SendMessageUpwards(*leaf, "OnHit", Hit{5.0f});
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"leaf", "leaf", "root"}));
  EXPECT_FLOAT_EQ(root->GetComponent<Listener>()->received, 5.0f);
}

TEST_F(MessageTest, MissingReceiverIsAnErrorUnlessItMayBeAbsent) {
  LogCapture log;
  EXPECT_EQ(World::Get().SendMessageUpwards(*leaf, "OnHit", Hit{1.0f}, SendOptions::DontRequireReceiver), 0);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  World::Get().SendMessageUpwards(*leaf, "OnHit", Hit{1.0f});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"OnHit\" has no receiver"));
  World::Get().SendMessage(*leaf, "Ping");
  // The count covers the whole capture: the upward OnHit logged one error and this Ping the
  // second, while the send with DontRequireReceiver added none.
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

TEST_F(MessageTest, WrongArgumentTypeIsAnErrorLine) {
  leaf->AddComponent<Listener>();
  LogCapture log;
  World::Get().SendMessage(*leaf, "OnHit", std::string("not a hit"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "expects an argument of type Hit"));
  EXPECT_TRUE(g_heard.empty());
}

TEST_F(MessageTest, InactiveObjectsHearNothing) {
  leaf->AddComponent<Listener>();
  // Only the parent is switched off; leaf is inactive through it, so its listener is skipped.
  mid->SetActive(false);
  EXPECT_EQ(World::Get().SendMessage(*leaf, "Ping", {}, SendOptions::DontRequireReceiver), 0);
}

TEST_F(MessageTest, WeakReferenceReadsNoneAfterEndOfFrameDestroy) {
  Listener* l = leaf->AddComponent<Listener>();
  Ref<SceneObject> objRef(leaf);
  Ref<Listener> compRef(l);
  World::Get().Destroy(mid);
  EXPECT_EQ(objRef.Get(), leaf);  // still there until the frame ends
  World::Get().Step(0.016f);
  EXPECT_EQ(objRef.Get(), nullptr);
  EXPECT_EQ(compRef.Get(), nullptr);
  EXPECT_FALSE(objRef);
  // The slot may be reused by a new object; the old reference still reads none.
  SceneObject* fresh = World::Get().CreateObject("fresh");
  EXPECT_EQ(objRef.Get(), nullptr);
  EXPECT_EQ(Ref<SceneObject>(fresh).Get(), fresh);
  // mid was root's only child, and fresh was created without a parent.
  EXPECT_EQ(root->transform().childCount(), 0);
}

}  // namespace
}  // namespace peek

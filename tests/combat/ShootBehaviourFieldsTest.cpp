// What scripts and content see of the soldier's weapon behaviour: every field of its data model by name,
// the authored ones settable from content, the run-time state read-only; and the default shot layers,
// taken from the project's layer names.
#include <gtest/gtest.h>

#include <string>

#include "combat/ShootBehaviour.h"
#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TempContent.h"

namespace peek::testing {
namespace {

// The two lists must not share a name, because the test wants readOnly false for each name here
// and true for each name in kState. Fields are looked up from these lists and not the other way
// round, so a new field is checked only once its name is added to one of them.
const char* const kAuthored[] = {
    "shootButton", "changeButton",    "reloadButton",   "dropButton",      "aimCrosshair",     "shootCrosshair",
    "muzzleFlash", "shot",            "sparks",         "shotErrorRate",   "shotRateFactor",   "armsRotation",
    "shotMask",    "organicMask",     "LeftArmShortAim", "RightHandCover", "LeftArmLongGuard", "enable_weapons",
    "aimAssistRadius", "aimAssistStrength", "custom_enemy"};

const char* const kState[] = {
    "activeWeapon",   "weaponTypeInt",       "changeWeaponTrigger", "shootingTrigger",      "coveringBool",
    "aimBool",        "blockedAimBool",      "reloadBool",          "weapons",              "isAiming",
    "isAimBlocked",   "gunMuzzle",           "distToHand",          "castRelativeOrigin",   "hips",
    "spine",          "chest",               "rightHand",           "leftArm",              "initialRootRotation",
    "initialHipsRotation", "initialSpineRotation", "initialChestRotation", "shotDecay",  "originalShotDecay",
    "burstShotCount", "aimBehaviour",        "originalCrosshair",   "isChangingWeapon",     "isShotAlive",
    "enable_weaponCount", "weaponslotcount", "nextFireTime",        "pointToPointCover",    "coverBehaviour",
    "moveBehaviour",  "orbitcam"};

class ShootFieldsTest : public ::testing::Test {
protected:
  void SetUp() override { StartGameWorld(); }
  // The layer table is reset separately from the world, so that layers defined by one test do not
  // carry over into the next.
  void TearDown() override {
    World::Reset();
    Layers::ResetToBuiltIn();
  }
  TempContent content{"shoot_fields_test"};
};

TEST_F(ShootFieldsTest, EveryFieldIsReadByNameAndOnlyTheAuthoredOnesAreSet) {
  const TypeInfo* type = TypeRegistry::Get().Find("ShootBehaviour");
  ASSERT_NE(type, nullptr);
  for (const char* name : kAuthored) {
    SCOPED_TRACE(name);
    const FieldInfo* f = type->FindField(name);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->readOnly);
  }
  SceneObject* o = World::Get().CreateObject("Soldier");
  o->SetActive(false);  // no start-up: the fields keep their defaults
  auto* shoot = o->AddComponent<ShootBehaviour>();
  for (const char* name : kState) {
    SCOPED_TRACE(name);
    const FieldInfo* f = type->FindField(name);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->readOnly);
    // Despite its name, write does not set the field: it reads it from the component and returns
    // its value. Even on a component that has not started, the result must be a real value and not
    // a discarded one.
    EXPECT_FALSE(f->write(*shoot).is_discarded());
  }
  // Setting the members directly in C++ and reading them back by name shows that a read-only field
  // still reports the component's current value, here 0.3 and 2.
  shoot->shotDecay = 0.3f;
  shoot->burstShotCount = 2;
  EXPECT_FLOAT_EQ(type->FindField("shotDecay")->write(*shoot).get<float>(), 0.3f);
  EXPECT_EQ(type->FindField("burstShotCount")->write(*shoot).get<int>(), 2);
}

TEST_F(ShootFieldsTest, AContentFileSettingRunTimeStateIsRefused) {
  struct Case {
    const char* fields;
    // The third case puts a settable field before the refused one: a single run-time field is
    // enough to fail the whole load.
    const char* problem;  // empty: loads
  } cases[] = {
      {R"("shotRateFactor": 2, "custom_enemy": true)", ""},
      {R"("shotDecay": 0.1)", "\"shotDecay\" is run-time state and cannot be set"},
      {R"("shotRateFactor": 2, "nextFireTime": 5)", "\"nextFireTime\" is run-time state and cannot be set"},
      {R"("activeWeapon": 2)", "\"activeWeapon\" is run-time state and cannot be set"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // SetUp has already started a world, and each case may leave a Soldier in it, so each case
    // starts again from an empty one.
    World::Reset();
    StartGameWorld();
    // The case's fields are pasted in right after the "type" pair and its comma, so they must be a
    // non-empty list of members with no comma at either end.
    const std::string text = std::string(R"({"objects": [{"name": "Soldier", "active": false, )") +
                             R"("components": [{"type": "ShootBehaviour", )" + c.fields + "}]}]}";
    std::string error;
    const bool loaded = content.LoadScene(text, &error, "scenes/soldier" + std::to_string(i++) + ".json");
    EXPECT_EQ(loaded, *c.problem == '\0') << error;
    // The message is searched for as a part of the error, so the loader may add text around it.
    if (*c.problem != '\0') {
      EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
  }
}

TEST_F(ShootFieldsTest, TheDefaultShotLayersLeaveOutTheRayIgnoringPlayerEnemyAndCoverLayers) {
  struct Case {
    int index;
    const char* name;
  } project[] = {{9, "Player"}, {10, "Enemy"}, {11, "Cover"}, {8, "Terrain"}, {12, "Bullet"}};
  // The layers must be named before the mask is asked for. Terrain and Bullet are there as a
  // counter-check: a layer that has a name but is not one of the excluded ones must keep its bit.
  for (const Case& c : project) ASSERT_TRUE(Layers::Define(c.index, c.name)) << c.name;
  const LayerMask mask = ShootBehaviour::DefaultShotMask();
  // Bits 2, 9, 10 and 11 add up to 4 + 512 + 1024 + 2048 = 3588, and inverting all 32 bits of 3588
  // gives -3589 as a signed number.
  EXPECT_EQ(mask, static_cast<LayerMask>(-3589)) << "every layer but 2, 9, 10 and 11";
  // The same rule is checked again bit by bit from the layer names, so a failure tells which layer
  // is wrong. Layers without a name match none of the four and must be set.
  for (int layer = 0; layer < 32; ++layer) {
    const std::string& name = Layers::LayerToName(layer);
    const bool left = name == "Ignore Raycast" || name == "Player" || name == "Enemy" || name == "Cover";
    EXPECT_EQ((mask >> layer) & 1u, left ? 0u : 1u) << "layer " << layer << " \"" << name << "\"";
  }
  SceneObject* o = World::Get().CreateObject("Soldier");
  o->SetActive(false);
  EXPECT_EQ(o->AddComponent<ShootBehaviour>()->shotMask, mask) << "a new component starts with it";
}

}  // namespace
}  // namespace peek::testing

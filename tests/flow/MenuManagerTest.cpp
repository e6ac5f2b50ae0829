// The menu's banner request: it reaches the menu scene's own advertising manager, whatever the order of the
// scene's objects.
#include <gtest/gtest.h>

#include "flow/menuManager.h"
#include "game_types.h"
#include "platform/Platform.h"
#include "platform/core/World.h"
#include "services/AdsManager.h"

using namespace peek;

namespace {

TEST(MenuManagerTest, TheBannerGoesToTheScenesOwnAdsManagerWhateverTheObjectOrder) {
  World::Reset();
  ASSERT_TRUE(InitPlatform({}));
  RegisterGameTypes();
  // The menu object stands before the advertising manager's object in the scene.
  ObjectBatch batch;
  batch.Create("Menu")->AddComponent<menuManager>();
  batch.Create("Scene Ads")->AddComponent<AdsManager>();
  World::Get().Commit(batch);
  World::Get().Step(1.0f / 60.0f);
  World::Get().Step(1.0f / 60.0f);
  AdsManager* ads = AdsManager::Current();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->owner().name, "Scene Ads") << "the scene's manager was replaced by one made on demand";
  EXPECT_TRUE(ads->bannerShown);
  World::Reset();
}

}  // namespace

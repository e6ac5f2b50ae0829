// The menu: the banner on first activation, Play behind the interstitial, the store pages and the quit
// confirmation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/menuManager.h"
#include "game_types.h"
#include "platform/Platform.h"
#include "platform/ads/AdNetwork.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/AdsManager.h"
#include "tests/support/GameWorld.h"

using namespace peek;

namespace {

// Checks the menu's buttons against a simulated ad network and a scene builder that only records
// load names. The first test builds its own world to fix the object order; the others share a
// fixture with an ads manager, a menu and an exit panel. Presses go straight to the menu's
// methods, and frames are then stepped so that ads and scene loads can progress.
constexpr float kMenuFrame = 1.0f / 60.0f;

TEST(MenuManagerTest, TheBannerGoesToTheScenesOwnAdsManagerWhateverTheObjectOrder) {
  peek::testing::StartGameWorld();
  // The menu object stands before the advertising manager's object in the scene.
  ObjectBatch batch;
  // Committed in this order, the menu may come to life before the ads manager does. If it asked
  // for a manager too early, one would be made on demand and the banner would go to the wrong
  // object.
  batch.Create("Menu")->AddComponent<menuManager>();
  batch.Create("Scene Ads")->AddComponent<AdsManager>();
  World::Get().Commit(batch);
  World::Get().Step(kMenuFrame);
  World::Get().Step(kMenuFrame);
  AdsManager* ads = AdsManager::Current();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->owner().name, "Scene Ads") << "the scene's manager was replaced by one made on demand";
  EXPECT_TRUE(ads->bannerShown);
  World::Reset();
}

class MenuTest : public ::testing::Test {
protected:
  void SetUp() override {
    peek::testing::StartGameWorld();
    Ads::NetworkSettings s;
    // No latency means a requested ad can be ready within the few frames the tests run.
    s.latencySeconds = 0.0f;
    Ads::ResetNetwork(s);
    World& w = World::Get();
    w.SetBuildList({"menu", "Sablo 1"});
    w.SetSceneBuilder([this](const std::string& name, ObjectBatch& batch, nlohmann::json&, std::string*) {
      loads.push_back(name);
      batch.Create("loaded " + name);
      return true;
    });
    SceneObject* adsObj = w.CreateObject("Ads");
    // Kept inactive while its fields are set, so the manager's start-up sees the ad unit and the
    // interstitial flag already in place.
    adsObj->SetActive(false);
    ads = adsObj->AddComponent<AdsManager>();
    ads->use_interstitial = true;
    ads->InterstitialAdUnitId = "inter";
    adsObj->SetActive(true);
    SceneObject* menuObj = w.CreateObject("Menu");
    menu = menuObj->AddComponent<menuManager>();
    exitPanel = w.CreateObject("ExitPanel");
    exitPanel->SetActive(false);
    menu->exitUI = exitPanel;
    Application::ClearQuitRequest();
  }
  void TearDown() override {
    Application::ClearQuitRequest();
    World::Reset();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) World::Get().Step(kMenuFrame);
  }
  std::vector<std::string> loads;
  AdsManager* ads = nullptr;
  menuManager* menu = nullptr;
  SceneObject* exitPanel = nullptr;
};

TEST_F(MenuTest, QuittingNeedsTheConfirmationAndNoOnlyHidesThePanel) {
  struct Case {
    const char* name;
    std::vector<const char*> presses;  ///< the buttons' bound methods, in order
    bool panelShown;
    bool quits;
    // Expected count of the exit log line: the quit button and Yes write one each and No writes
    // none, so quit then yes gives 2.
    int exitLines;
  } cases[] = {
      {"quit button", {"ExitGamePanel"}, true, false, 1},
      {"quit then no", {"ExitGamePanel", "No"}, false, false, 1},
      {"quit, no, quit", {"ExitGamePanel", "No", "ExitGamePanel"}, true, false, 2},
      {"quit then yes", {"ExitGamePanel", "Yes"}, true, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Builds a new world for each row, so the panel state and quit request of the previous row do
    // not carry over. It also reassigns menu and exitPanel, which would otherwise point into the
    // old world.
    SetUp();
    LogCapture log;
    // Calls by registered name, as a button binding does, so a method missing from the type's
    // registration fails here too.
    for (const char* press : c.presses) ASSERT_TRUE(World::Get().CallMethod(*menu, press));
    Run(1);
    EXPECT_EQ(exitPanel->activeSelf(), c.panelShown);
    EXPECT_EQ(Application::quitRequested(), c.quits);
    EXPECT_EQ(log.Count("Exiting Game..."), c.exitLines);
    EXPECT_EQ(World::Get().activeSceneName(), "") << "the menu stays";
  }
}

TEST_F(MenuTest, PlayWithNothingReadyLoadsTheGameAtOnce) {
  ads->use_interstitial = false;  // before its start-up: no interstitial is ever loaded
  Run(3);
  menu->PlayBtnClick();
  Run(1);
  EXPECT_EQ(loads, std::vector<std::string>{"Sablo 1"});
  // The request is counted even though no ad was ready to show, and the load goes ahead
  // regardless.
  EXPECT_EQ(ads->interstitialRequests, 1);
}

TEST_F(MenuTest, PlayShowsTheReadyInterstitialAndLoadsTheGameWhenItCloses) {
  Run(3);
  ASSERT_TRUE(Ads::IsInterstitialReady("inter"));
  menu->PlayBtnClick();
  menu->PlayBtnClick();  // a second press while the ad is up asks for nothing more
  // Half a second of frames with the ad still up, enough for a load that did not wait for it to
  // show in loads.
  Run(30);
  EXPECT_TRUE(Ads::fullScreenShowing());
  EXPECT_TRUE(loads.empty()) << "the game loaded behind the ad";
  EXPECT_EQ(ads->interstitialRequests, 1);
  Ads::CloseFullScreen();
  // The load follows the close over the next frames, and the two earlier presses must still
  // produce one entry, not two.
  Run(2);
  EXPECT_EQ(loads, std::vector<std::string>{"Sablo 1"});
}

TEST_F(MenuTest, StorePagesOpenTheConfiguredAddresses) {
  LogCapture log;
  menu->RateUsBtnClick();
  menu->MoreGamesBtnClick();
  EXPECT_TRUE(log.Contains("OpenURL: " + Application::storeAddress() + Application::identifier()));
  EXPECT_TRUE(log.Contains("OpenURL: " + Application::developerPageAddress()));
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

}  // namespace

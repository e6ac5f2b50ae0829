// The time trial: start, per-frame count, end of the run and the labels.
#include "flow/SabloTimeTrial.h"

#include "flow/GhostRecorder.h"
#include "flow/TimeText.h"
#include "health/HealthManager.h"
#include "health/PlayerHealth.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"

using namespace peek;

namespace {

constexpr const char* kBestTimeKey = "bestTime";
constexpr const char* kPerfectTimeKey = "perfectTime";

// Reads a stored time into `value` and its text into `label`; an absent key reads "-".
void ReadStoredTime(const char* key, float& value, std::string& label) {
  PreferenceStore& store = PreferenceStore::Main();
  if (store.HasKey(key)) {
    value = store.GetFloat(key);
    label = FormatTrialTime(value);
  } else {
    label = "-";
  }
}

// True when `stored` should give way to `run`: none yet (0), or a positive best that the run beats.
// A negative stored value is never replaced.
bool Improves(float stored, float run) { return stored == 0.0f || (stored > 0.0f && stored > run); }

}  // namespace

void SabloTimeTrial::OnSceneLoaded() {
  std::size_t enemies = 0;
  World::Get().ForEachWithTag("Enemy", [&enemies](SceneObject&) { ++enemies; }, true);
  allEnemies.reserve(enemies);
}

void SabloTimeTrial::OnStart() {
  World& world = World::Get();
  player = world.FindWithTag("Player");
  isValidPerfectTime = true;
  allEnemies.clear();
  world.ForEachWithTag("Enemy", [this](SceneObject& e) { allEnemies.emplace_back(&e); });
  ReadStoredTime(kBestTimeKey, bestTime, bestTimeLabel);
  ReadStoredTime(kPerfectTimeKey, perfectTime, perfectTimeLabel);
  isTimerRunning = true;
  currentTimeLabel = "0.00";
  startTime = Time::time();
}

int SabloTimeTrial::CountLiveEnemies() const {
  int alive = 0;
  for (const auto& ref : allEnemies) {
    SceneObject* e = ref.Get();  // a destroyed enemy reads as none
    if (!e || !e->activeSelf()) continue;
    const HealthManager* health = e->GetComponent<HealthManager>();
    if (health && health->dead) continue;
    ++alive;
  }
  return alive;
}

bool SabloTimeTrial::PlayerAtFullHealth() const {
  const SceneObject* p = player.Get();
  const PlayerHealth* health = p ? p->GetComponent<PlayerHealth>() : nullptr;
  return health && health->health >= health->totalHealth;
}

void SabloTimeTrial::OnUpdate() {
  enemies = CountLiveEnemies();
  if (isTimerRunning) currentTimeLabel = FormatTrialTime(Time::time() - startTime);
  if (enemies == 0 && isTimerRunning) EndTimer();
  if (isValidPerfectTime) isValidPerfectTime = PlayerAtFullHealth();
}

void SabloTimeTrial::EndTimer() {
  isTimerRunning = false;
  totalTime = Time::time() - startTime;
  startTime = 0.0f;
  PreferenceStore& store = PreferenceStore::Main();
  bool stored = false;
  bool ghostStaged = false;
  if (Improves(bestTime, totalTime)) {
    bestTime = totalTime;
    bestTimeLabel = currentTimeLabel = FormatTrialTime(bestTime);
    // The ghost goes to disk before the best time it belongs to, so a kill never leaves a best without it.
    ghostStaged = GhostRecorder::StageBestRun(*this);
    store.SetFloat(kBestTimeKey, bestTime);
    stored = true;
  }
  if (isValidPerfectTime && Improves(perfectTime, totalTime)) {
    perfectTime = totalTime;
    perfectTimeLabel = currentTimeLabel = FormatTrialTime(perfectTime);
    store.SetFloat(kPerfectTimeKey, perfectTime);
    stored = true;
  }
  // A record is kept at once: a game killed after the run must not lose it (once per run, never per frame).
  if (!stored) return;
  if (!store.FlushOrReport("the time trial's best time")) return;  // the staged ghost waits with it
  if (ghostStaged) GhostRecorder::CommitBestRun(*this);
}

void SabloTimeTrial::StartTimer() {
  isTimerRunning = true;
  startTime = Time::time();
}

void SabloTimeTrial::OnInterfacePass() {
  if (Text* t = enemiesInfo.Get()) t->text = "Enemies left: " + std::to_string(enemies);
  if (Text* t = currentInfo.Get()) t->text = currentTimeLabel;
  if (Text* t = bestInfo.Get()) t->text = bestTimeLabel;
  if (Text* t = perfectInfo.Get()) t->text = perfectTimeLabel;
}

void SabloTimeTrial::Describe(TypeBuilder<SabloTimeTrial>& t) {
  t.Field("enemiesInfo", &SabloTimeTrial::enemiesInfo)
      .Field("currentInfo", &SabloTimeTrial::currentInfo)
      .Field("bestInfo", &SabloTimeTrial::bestInfo)
      .Field("perfectInfo", &SabloTimeTrial::perfectInfo)
      .Field("allEnemies", &SabloTimeTrial::allEnemies)
      .Field("enemies", &SabloTimeTrial::enemies)
      .Field("isValidPerfectTime", &SabloTimeTrial::isValidPerfectTime)
      .Field("bestTime", &SabloTimeTrial::bestTime)
      .Field("perfectTime", &SabloTimeTrial::perfectTime)
      .Field("totalTime", &SabloTimeTrial::totalTime)
      .Field("startTime", &SabloTimeTrial::startTime)
      .Field("bestTimeLabel", &SabloTimeTrial::bestTimeLabel)
      .Field("perfectTimeLabel", &SabloTimeTrial::perfectTimeLabel)
      .Field("currentTimeLabel", &SabloTimeTrial::currentTimeLabel)
      .Field("isTimerRunning", &SabloTimeTrial::isTimerRunning)
      .Field("player", &SabloTimeTrial::player)
      .Method("EndTimer", &SabloTimeTrial::EndTimer)
      .Method("StartTimer", &SabloTimeTrial::StartTimer)
      .Method("CountLiveEnemies", &SabloTimeTrial::CountLiveEnemies)
      .Method("PlayerAtFullHealth", &SabloTimeTrial::PlayerAtFullHealth);
}

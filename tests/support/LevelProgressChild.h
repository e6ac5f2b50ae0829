// A child process that plays "Sablo 1" level after level with a real preference file, for the tests and the
// stress tool that kill it with SIGKILL: it confirms each objective, shoots every enemy that is up (four hits
// each, one a frame; the state-machine soldiers' 25 points a frame), presses Next on the complete panel and reports the progress that press stored
// through a pipe. After the last level of the mode the flow goes to the menu; the child starts the level
// again from there. The parent kills it whenever it likes and then checks the file.
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <any>
#include <cstdlib>
#include <string>

#include "app/host/HeadlessHost.h"
#include "enemies/Enemy.h"
#include "enemy_ai/EnemyHealth.h"
#include "progress/GameConstant.h"
#include "flow/GamePlayManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Content.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"

namespace peek::testing {

// What one press of Next stored: the mode's unlock value and the level selection, as the flow wrote them.
struct StoredProgress {
  int unlock = -1;
  int selection = -1;
  int levels = 0;  ///< levels of the mode played (reported by the child only)
};

namespace level_child {
inline Button* PanelButton(const Ref<SceneObject>& panel, const char* name) {
  SceneObject* p = panel.Get();
  if (!p || !p->activeInHierarchy()) return nullptr;
  Transform* child = p->transform().Find(name);
  Button* b = child ? child->owner().GetComponent<Button>() : nullptr;
  return b && b->IsInteractable() ? b : nullptr;
}
}  // namespace level_child

// Runs in the child; never returns. Exits 3 if the game cannot start, 4 if the pipe breaks.
[[noreturn]] inline void PlayLevelsUntilKilled(const std::string& prefsPath, int reportFd) {
  Log::SetConsoleEcho(false);
  World::Reset();
  // The game's own content (a test may have pointed the root elsewhere), unless PEEKSHOT_CONTENT names one.
  const char* env = std::getenv("PEEKSHOT_CONTENT");
  Content::SetRoot(env && *env ? std::string(env) : std::string(PEEKSHOT_SOURCE_DIR) + "/content");
  HostOptions options;
  options.prefsPath = prefsPath;
  std::string error;
  if (!StartGame(options, false, &error) || !World::Get().LoadSceneNow("Sablo 1")) _exit(3);
  World& w = World::Get();
  for (;;) {
    w.Step(1.0f / 60.0f);
    GamePlayManager* gm = GamePlayManager::instance;
    if (!gm) {
      if (w.activeSceneName() == "menu") w.LoadScene("Sablo 1");  // the mode's levels start again
      continue;
    }
    if (Button* ok = level_child::PanelButton(gm->objective_popup, "OK")) {
      ok->Press();
      continue;
    }
    if (Button* next = level_child::PanelButton(gm->complete_panel, "Next")) {
      next->Press();  // stores the progress and asks for the next scene
      const StoredProgress stored{GameConstant::GetLevelUnlock(), GameConstant::GetLevelSelection(),
                                  gm->modes[static_cast<std::size_t>(gm->mode_no)]->transform().childCount()};
      if (write(reportFd, &stored, sizeof stored) != static_cast<ssize_t>(sizeof stored)) _exit(4);
      continue;
    }
    w.ForEachComponent<Enemy>([](Enemy& e) {
      if (!e.death && e.currentHealth > 0.0f) World::Get().CallMethod(e, "TakeHit");  // as a script calls it
    });
    w.ForEachComponent<EnemyAI::EnemyHealth>([](EnemyAI::EnemyHealth& s) {  // the state-machine soldiers
      const std::any hit = 25.0f;
      if (!s.dead && s.owner().activeInHierarchy()) World::Get().CallMethod(s, "Damage", &hit);
    });
  }
}

// The stored progress in a preference file, read through SQLite directly; false when the file cannot be
// read or fails SQLite's integrity check (why in *problem).
inline bool ReadStoredProgress(const std::string& path, StoredProgress* out, std::string* problem) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  auto text = [&](const char* sql) {
    std::string result;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      result = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(st);
    return result;
  };
  if (ok) {
    const std::string check = text("PRAGMA integrity_check");
    if (check != "ok") {
      ok = false;
      *problem = "integrity check: " + (check.empty() ? std::string(sqlite3_errmsg(db)) : check);
    }
  } else {
    *problem = std::string("cannot open: ") + sqlite3_errmsg(db);
  }
  sqlite3_close(db);
  if (!ok) return false;
  // The store's own reader answers the values; it refuses a file that is not a store.
  PreferenceStore store;
  if (!store.Open(path, problem)) return false;
  out->unlock = store.GetInt(std::to_string(store.GetInt("ModeSelection", 0)) + "UnLockLevel", -1);
  out->selection = store.GetInt("LevelSelection", -1);
  store.Close();
  return true;
}

}  // namespace peek::testing

// Hand-built levels for game-level tests: the level manager the game folders see as the running level
// (installed by hand, since its object stays inactive and so never runs its creation), and a level record
// with cover points along +Z, one cover object and one enemy group per point.
#pragma once

#include <string>
#include <vector>

#include "flow/GamePlayManager.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "platform/core/World.h"

namespace peek::testing {

// What the manager's creation does: it becomes GamePlayManager::instance and the running Level.
inline void InstallRunningLevel(GamePlayManager* gpm) {
  GamePlayManager::instance = gpm;
  Level::current = gpm;
}
inline void ClearRunningLevel() { InstallRunningLevel(nullptr); }

struct CoverLevel {
  SceneObject* root = nullptr;
  LevelManager* lm = nullptr;
  std::vector<SceneObject*> points, covers, groups;
};

// A "Level" object whose record has `count` points "Point <i> simple" at z = 5 (i + 1), each followed by
// its cover "Cover <i>" and its group "Enemies <i>" (inactive when `groupsAsleep`, as before an arrival).
inline CoverLevel BuildCoverLevel(int count, bool groupsAsleep) {
  World& w = World::Get();
  CoverLevel level;
  level.root = w.CreateObject("Level");
  level.lm = level.root->AddComponent<LevelManager>();
  for (int p = 0; p < count; ++p) {
    SceneObject* point = w.CreateObject("Point " + std::to_string(p) + " simple", level.root);
    point->transform().SetPosition({0, 0, 5.0f * (p + 1)});
    level.lm->player_cover_pos.emplace_back(point);
    level.points.push_back(point);
    SceneObject* cover = w.CreateObject("Cover " + std::to_string(p), level.root);
    level.lm->player_covers.emplace_back(cover);
    level.covers.push_back(cover);
    SceneObject* group = w.CreateObject("Enemies " + std::to_string(p), level.root);
    if (groupsAsleep) group->SetActive(false);
    level.lm->enemies.emplace_back(group);
    level.groups.push_back(group);
  }
  return level;
}

}  // namespace peek::testing

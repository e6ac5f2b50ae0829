// The authored record of one level: start point, cover points in visiting order, cover objects,
// objective text, one enemy group and one kill quota per cover point. It has no behaviour of its own.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class LevelManager : public peek::Component {
public:
  peek::Ref<peek::SceneObject> player_pos;                  ///< start position and rotation of the player
  std::vector<peek::Ref<peek::SceneObject>> player_cover_pos;  ///< cover points, in visiting order
  std::vector<peek::Ref<peek::SceneObject>> player_covers;     ///< one cover object per point
  std::string objective;                                   ///< shown in the objective panel
  std::vector<peek::Ref<peek::SceneObject>> enemies;           ///< one enemy group per point
  std::vector<int> enemies_arr_count;                      ///< kills that clear each point

  static void Describe(peek::TypeBuilder<LevelManager>& t) {
    t.Field("player_pos", &LevelManager::player_pos)
        .Field("player_cover_pos", &LevelManager::player_cover_pos)
        .Field("player_covers", &LevelManager::player_covers)
        .Field("objective", &LevelManager::objective)
        .Field("enemies", &LevelManager::enemies)
        .Field("enemies_arr_count", &LevelManager::enemies_arr_count);
  }
};

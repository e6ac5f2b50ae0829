// The slot of the running level and the cover-point lookup every reader of the record shares.
#include "level/Level.h"

peek::LiveInstance<Level> Level::current;

peek::SceneObject* Level::CoverPoint(int index) const {
  const LevelManager* lm = Record();
  if (!lm || index < 0 || index >= static_cast<int>(lm->player_cover_pos.size())) return nullptr;
  return lm->player_cover_pos[static_cast<std::size_t>(index)].Get();
}

// The running level as the game folders below the level flow see it: its record, its cover points, and the
// few things a fight tells the flow or asks of it. The gameplay scene's level manager is the one that answers.
#pragma once

#include "level/LevelManager.h"
#include "platform/core/Component.h"
#include "platform/core/LiveInstance.h"

class PointToPointCover;

class Level : public peek::Component {
public:
  // The level of the loaded scene, or none outside the gameplay scene.
  static peek::LiveInstance<Level> current;

  virtual LevelManager* Record() const = 0;  ///< the chosen level's record, none before the level starts
  peek::SceneObject* CoverPoint(int index) const;  ///< none outside the record's cover points
  virtual PointToPointCover* ActivePointToPoint() const = 0;  ///< the soldier's traversal
  virtual bool ObjectiveShown() const = 0;  ///< the objective panel is up (the briefing)

  virtual void CheckEnemyKill() = 0;  ///< an enemy of the current point died
  virtual void ShowFailPanel() = 0;   ///< the player died
  virtual void SetCanShoot(bool on) = 0;  ///< the orbit camera may start shots from touches
};

// The time trial of a demo course: times the run from the scene start until no enemy of the start is left,
// keeps the best time and the best time without any health lost ("perfect") in the preference store, and
// shows enemies left, the running, best and perfect times on four text elements.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace peek {
class Text;
}

class SabloTimeTrial : public peek::Component {
public:
  peek::Ref<peek::Text> enemiesInfo;  ///< "Enemies left: " and the count
  peek::Ref<peek::Text> currentInfo;  ///< shows currentTimeLabel
  peek::Ref<peek::Text> bestInfo;     ///< shows bestTimeLabel
  peek::Ref<peek::Text> perfectInfo;  ///< shows perfectTimeLabel
  std::vector<peek::Ref<peek::SceneObject>> allEnemies;  ///< objects tagged "Enemy" active at the start
  int enemies = 0;                    ///< enemies counted alive this frame
  bool isValidPerfectTime = true;     ///< the player has never been below full health in this run
  float bestTime = 0.0f;              ///< seconds; 0: none yet
  float perfectTime = 0.0f;           ///< seconds; 0: none yet
  float totalTime = 0.0f;             ///< seconds of the run just finished
  float startTime = 0.0f;             ///< game time at the start of the run, seconds
  std::string bestTimeLabel;
  std::string perfectTimeLabel;
  std::string currentTimeLabel;
  bool isTimerRunning = false;
  peek::Ref<peek::SceneObject> player;  ///< the object tagged "Player"

  void OnStart() override;
  // Room for every enemy of the course, made before the run starts.
  void OnSceneLoaded() override;
  void OnUpdate() override;
  void OnInterfacePass() override;

  void EndTimer();
  void StartTimer();

  static void Describe(peek::TypeBuilder<SabloTimeTrial>& t);

private:
  int CountLiveEnemies() const;
  bool PlayerAtFullHealth() const;
};

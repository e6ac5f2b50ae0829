// The gate between two sections of a time-trial course, the receiver of its trigger's messages: the first
// "ToggleLevel" opens the gate (its door sinks into the ground and stops blocking shots), and a "move on"
// hint stays lit for as long as "CheckLevel" keeps arriving.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class CourseGate : public peek::Component {
public:
  peek::Ref<peek::SceneObject> door;  ///< the barrier that opens
  peek::Ref<peek::SceneObject> hint;  ///< shown while the player stands in the trigger
  float openDepth = 3.0f;             ///< metres the door sinks when open, >= 0
  float openSeconds = 0.6f;           ///< seconds the door takes to sink, > 0
  float hintHoldSeconds = 0.1f;       ///< seconds the hint stays lit after the last "CheckLevel", >= 0
  bool isOpen = false;

  void OnCreate() override;
  void OnUpdate() override;

  void ToggleLevel();
  void CheckLevel();

  static void Describe(peek::TypeBuilder<CourseGate>& t);

private:
  peek::Vec3 doorClosed_{0.0f};
  float openedAt_ = 0.0f;
  float lastCheck_ = -1e9f;
};

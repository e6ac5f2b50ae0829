// Registers the health and feedback component types.
#include "game_types.h"
#include "health/BlinkHUD.h"
#include "health/Footsteps.h"
#include "health/HealthManager.h"
#include "health/HitMarker.h"
#include "health/HurtHUD.h"
#include "health/ImpactFlinch.h"
#include "health/PlayerHealth.h"
#include "health/PlayerRecoilShake.h"
#include "health/ThreatWarning.h"

// Registers nine component classes, each under a string spelled like the class itself.
// HealthManager goes in ahead of PlayerHealth, whose Describe names it as its base, so keep that
// order when adding or moving entries.
void RegisterHealthTypes() {
  peek::RegisterComponent<HealthManager>("HealthManager");
  peek::RegisterComponent<PlayerHealth>("PlayerHealth");
  peek::RegisterComponent<HurtHUD>("HurtHUD");
  peek::RegisterComponent<BlinkHUD>("BlinkHUD");
  peek::RegisterComponent<PlayerRecoilShake>("PlayerRecoilShake");
  peek::RegisterComponent<Footsteps>("Footsteps");
  peek::RegisterComponent<ThreatWarning>("ThreatWarning");
  peek::RegisterComponent<HitMarker>("HitMarker");
  peek::RegisterComponent<ImpactFlinch>("ImpactFlinch");
}

// The autoplay bot: reads the screen and the level, and plays with one finger.
#include "app/host/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "combat/InteractiveWeapon.h"
#include "combat/ShootBehaviour.h"
#include "combat/ThirdPersonOrbitCam.h"
#include "enemies/Enemy.h"
#include "enemy_ai/EnemyHealth.h"
#include "flow/GamePlayManager.h"
#include "flow/SceneFadeInOut.h"
#include "flow/menuManager.h"
#include "health/PlayerHealth.h"
#include "level/LevelManager.h"
#include "movement/PointToPointCover.h"
#include "platform/ads/AdNetwork.h"
#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputFeed.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Ui.h"

namespace peek {

namespace {
constexpr float kRadToDeg = 57.29578f;

// The interactable button named `name` under an active panel, or nullptr.
Button* PanelButton(const Ref<SceneObject>& panel, const char* name) {
  SceneObject* p = panel.Get();
  if (!p || !p->activeInHierarchy()) return nullptr;
  Transform* child = p->transform().Find(name);
  Button* b = child ? child->owner().GetComponent<Button>() : nullptr;
  return b && b->IsInteractable() ? b : nullptr;
}

// Where an interface element is on the screen, as a user sees it.
std::optional<Vec2> ScreenCentre(const SceneObject& obj) {
  std::optional<Vec2> centre;
  Ui::ForEachElement([&](const UiElement& e) {
    if (e.object == &obj) centre = (e.corners[0] + e.corners[2]) * 0.5f;
  });
  return centre;
}

// A spot of the open view, left of the crosshair, that no control covers.
std::optional<Vec2> FreeSpotOnTheView() {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  for (Vec2 f : {Vec2{0.42f, 0.5f}, Vec2{0.35f, 0.6f}, Vec2{0.5f, 0.4f}, Vec2{0.3f, 0.45f}}) {
    const Vec2 p{f.x * w, f.y * h};
    if (!Ui::HitTest(p)) return p;
  }
  return std::nullopt;
}

// The point an enemy is aimed at: the bone it turns toward the player, else its chest.
Vec3 AimPoint(const Enemy& e) {
  if (const SceneObject* bone = e.spineOrWeapon.Get()) return bone->transform().position();
  return e.transform().position() + kUp * 1.3f;
}

// A state-machine soldier is aimed at its head, wherever its pose has put it: what shows over its cover.
Vec3 AimPoint(const EnemyAI::EnemyHealth& s) {
  if (const Animator* anim = s.GetComponent<Animator>())
    if (const Transform* head = anim->GetBoneTransform(HumanBone::Head)) return head->position() + kUp * 0.1f;
  return s.transform().position() + kUp * 1.6f;
}

// Whether the gun's ray from the view would reach `point` on `target` rather than cover or scenery in front of
// it: a player shoots at what he sees, and waits for an enemy crouched behind a crate only when none shows.
bool InSight(const Vec3& eye, const Vec3& point, const SceneObject& target, LayerMask mask) {
  const Vec3 d = point - eye;
  const float reach = glm::length(d);
  if (reach < 1e-3f) return true;
  const std::optional<RaycastHit> hit = Physics::Raycast(eye, d / reach, reach, mask, QueryTriggers::Ignore);
  if (!hit || !hit->object) return true;
  for (const Transform* t = &hit->object->transform(); t; t = t->parent())
    if (&t->owner() == &target) return true;
  return false;
}

// Yaw (about +y from +z) and pitch (up positive) of a direction, degrees.
Vec2 YawPitch(const Vec3& d) {
  return {std::atan2(d.x, d.z) * kRadToDeg, std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRadToDeg};
}
}  // namespace

void AutoplayBot::NewLevel(GamePlayManager& gm) {
  level_ = &gm;
  levelStart_ = Time::time();
  reported_ = resultReported_ = false;
  shots_ = kills_ = 0;
  hidingAt_ = -1;
  hidden_ = hiddenLoss_ = 0.0f;
  hidingDone_ = false;
  healthBeforePoint_ = 0.0f;
  guns_.clear();
  rounds_.clear();
  dying_.clear();
  holding_ = firing_ = tapping_ = false;
  atPoint_ = panelShown_ = 0.0f;
}

float AutoplayBot::HealthLost(GamePlayManager& gm) const {
  const SceneObject* player = gm.playerobj.Get();
  const PlayerHealth* health = player ? player->GetComponent<PlayerHealth>() : nullptr;
  return health ? std::max(0.0f, health->totalHealth - health->health) : 0.0f;
}

void AutoplayBot::ReportResult(GamePlayManager& gm, bool won) {
  if (resultReported_) return;
  resultReported_ = true;
  char line[200];
  std::snprintf(line, sizeof line,
                "autoplay: result level %d of mode %d %s after %.1f s game time, health lost %.0f, %d shots, %d kills",
                gm.level_no, gm.mode_no, won ? "won" : "lost", Time::time() - levelStart_, HealthLost(gm), shots_,
                kills_);
  Log::Info(line);
}

// The never-peeking bot at a cover point: hidden for kHideSeconds, then on to the next point with the key N.
void AutoplayBot::StayHidden(GamePlayManager& gm, float frameSeconds) {
  PointToPointCover* p2p = gm.pointToPointCover.Get();
  LevelManager* lm = gm.lm.Get();
  if (hidingDone_ || !p2p || !lm || p2p->isMoving) return;
  if (p2p->currentPointIndex != hidingAt_) {
    hidingAt_ = p2p->currentPointIndex;
    hidden_ = 0.0f;
    healthBeforePoint_ = HealthLost(gm);
  }
  hidden_ += frameSeconds;
  if (hidden_ < kHideSeconds) return;
  const float lost = HealthLost(gm) - healthBeforePoint_;
  hiddenLoss_ += lost;
  char line[160];
  std::snprintf(line, sizeof line, "autoplay: hidden at point %d of level %d for %.0f s, health lost %.0f", hidingAt_,
                gm.level_no, hidden_, lost);
  Log::Info(line);
  if (hidingAt_ + 1 >= static_cast<int>(lm->player_cover_pos.size())) {
    hidingDone_ = true;
    std::snprintf(line, sizeof line, "autoplay: hidden through every point of level %d of mode %d, health lost %.0f",
                  gm.level_no, gm.mode_no, hiddenLoss_);
    Log::Info(line);
    return;
  }
  InputFeed::KeyDown("n");  // the developer key that moves the soldier on to the next point
  keyHeld_ = true;
  hidden_ = 0.0f;
  hidingAt_ = -1;
}

void AutoplayBot::Tap(const Button& button) {
  if (std::optional<Vec2> at = ScreenCentre(button.owner())) {
    finger_ = *at;
    InputFeed::PointerDown(kFinger, finger_);
    tapping_ = true;
  }
}

void AutoplayBot::Lift() {
  if (firing_) InputFeed::PointerUp(kFireFinger, fireAt_);
  if (holding_) InputFeed::PointerUp(kFinger, finger_);
  holding_ = firing_ = false;
}

// Reads, never changes: the rounds gone from the soldier's magazines are its shots, and enemies that have
// just died are its kills.
void AutoplayBot::CountShotsAndKills() {
  if (GamePlayManager* gm = level_.Get())
    if (SceneObject* player = gm->playerobj.Get())
      if (const ShootBehaviour* shoot = player->GetComponent<ShootBehaviour>())
        for (const Ref<InteractiveWeapon>& w : shoot->weapons) {
          InteractiveWeapon* gun = w.Get();
          if (!gun) continue;
          std::size_t i = 0;
          while (i < guns_.size() && guns_[i].Get() != gun) ++i;
          if (i == guns_.size()) {
            guns_.emplace_back(gun);
            rounds_.push_back(gun->mag);
          }
          if (gun->mag < rounds_[i]) shots_ += rounds_[i] - gun->mag;
          rounds_[i] = gun->mag;
        }
  World::Get().ForEachComponent<Enemy>([this](Enemy& e) {
    if (!e.death) return;
    for (const Ref<Component>& d : dying_)
      if (d.Get() == &e) return;
    dying_.emplace_back(&e);
    ++kills_;
  });
  World::Get().ForEachComponent<EnemyAI::EnemyHealth>([this](EnemyAI::EnemyHealth& s) {
    if (!s.dead) return;
    for (const Ref<Component>& d : dying_)
      if (d.Get() == &s) return;
    dying_.emplace_back(&s);
    ++kills_;
  });
}

void AutoplayBot::Aim(const Vec3& target) {
  const Camera* camera = Camera::main();
  GamePlayManager* gm = level_.Get();
  ThirdPersonOrbitCam* orbit = gm ? gm->orbitCam.Get() : nullptr;
  if (!camera || !orbit) return;
  const Vec3 eye = camera->transform().position();
  const Vec2 want = YawPitch(target - eye);
  const Vec2 have = YawPitch(camera->transform().forward());
  // A drag of d pixels turns the orbit camera by 0.1 x d x its aiming speed.
  const float hSpeed = std::max(orbit->horizontalAimingSpeed, 0.01f), vSpeed = std::max(orbit->verticalAimingSpeed, 0.01f);
  Vec2 drag{DeltaAngle(have.x, want.x) / (0.1f * hSpeed), (want.y - have.y) / (0.1f * vSpeed)};
  drag = glm::clamp(drag * kAimGain, Vec2{-kMaxDragPixels}, Vec2{kMaxDragPixels});
  if (std::fabs(drag.x) < 0.5f && std::fabs(drag.y) < 0.5f) return;
  finger_ += drag;
  InputFeed::PointerMove(kFinger, finger_);
}

// Taps `button` once it has been on the screen for the reading time; true while the bot is busy with it.
bool AutoplayBot::ReadThenTap(const Button* button, const char* what, float frameSeconds) {
  if (!button) return false;
  Lift();
  panelShown_ += frameSeconds;
  if (panelShown_ >= kReadSeconds) {
    panelShown_ = 0.0f;
    Log::Info(std::string("autoplay: pressing ") + what);
    Tap(*button);
  }
  return true;
}

void AutoplayBot::Tick(float frameSeconds) {
  if (keyHeld_) {
    InputFeed::KeyUp("n");
    keyHeld_ = false;
  }
  if (tapping_) {  // the second half of a tap
    InputFeed::PointerUp(kFinger, finger_);
    tapping_ = false;
    return;
  }
  // A full-screen ad covers everything, panels included: close it with its own button, as a player does.
  if (Ads::fullScreenShowing()) {
    const SceneObject* close = World::Get().Find("Ad Overlay/FullScreen/Close");
    ReadThenTap(close ? close->GetComponent<Button>() : nullptr, "CLOSE on the ad", frameSeconds);
    return;
  }
  // A pressed Next, Replay or Menu fades the scene out; the panel under the fade still shows, and a player waits for
  // the next scene instead of pressing again.
  if (SceneFadeInOut::IsChangingScene()) {
    Lift();
    panelShown_ = 0.0f;
    return;
  }
  GamePlayManager* gm = GamePlayManager::instance;
  if (!gm) {  // the menu (or a loading frame): start playing, as a player would
    const SceneObject* play = World::Get().FindComponent<menuManager>() ? World::Get().Find("Canvas/Play") : nullptr;
    const Button* b = play ? play->GetComponent<Button>() : nullptr;
    if (!ReadThenTap(b && b->IsInteractable() ? b : nullptr, "PLAY", frameSeconds)) panelShown_ = 0.0f;
    return;
  }
  if (level_.Get() != gm) NewLevel(*gm);
  CountShotsAndKills();

  struct Choice {
    const Ref<SceneObject>& panel;
    const char* button;
  } choices[] = {{gm->objective_popup, "OK"}, {gm->complete_panel, "Next"}, {gm->fail_panel, "Replay"}};
  for (const Choice& c : choices) {
    Button* b = PanelButton(c.panel, c.button);
    if (!b) continue;
    if (&c.panel != &gm->objective_popup) ReportResult(*gm, &c.panel == &gm->complete_panel);
    if (&c.panel == &gm->complete_panel && !reported_) {
      reported_ = true;
      char line[160];
      std::snprintf(line, sizeof line, "autoplay: cleared level %d of mode %d in %.1f s game time, %d shots, %d kills",
                    gm->level_no, gm->mode_no, Time::time() - levelStart_, shots_, kills_);
      Log::Info(line);
    }
    ReadThenTap(b, c.button, frameSeconds);
    return;
  }
  panelShown_ = 0.0f;
  if (neverPeek) {
    Lift();
    StayHidden(*gm, frameSeconds);
    return;
  }

  // At a cover point with shooting allowed and an enemy of the point alive: finger on the view, aim, fire.
  PointToPointCover* p2p = gm->pointToPointCover.Get();
  ThirdPersonOrbitCam* cam = gm->orbitCam.Get();
  LevelManager* lm = gm->lm.Get();
  std::optional<Vec3> target;
  if (p2p && !p2p->isMoving && cam && cam->canshoot && lm && p2p->currentPointIndex >= 0 &&
      p2p->currentPointIndex < static_cast<int>(lm->enemies.size()))
    if (SceneObject* group = lm->enemies[static_cast<std::size_t>(p2p->currentPointIndex)].Get()) {
      const Camera* camera = Camera::main();
      SceneObject* player = gm->playerobj.Get();
      const ShootBehaviour* shoot = player ? player->GetComponent<ShootBehaviour>() : nullptr;
      const LayerMask mask = shoot ? shoot->shotMask : kDefaultRaycastLayers;
      // The enemy nearest the crosshair among those in sight; when none is, the nearest of all.
      float best = 1e9f, bestHidden = 1e9f;
      std::optional<Vec3> hidden;
      auto consider = [&](const Vec3& point, const SceneObject& who) {
        const Vec3 eye = camera->transform().position();
        const float angle = AngleBetween(camera->transform().forward(), point - eye);
        if (InSight(eye, point, who, mask)) {
          if (angle < best) best = angle, target = point;
        } else if (angle < bestHidden) {
          bestHidden = angle, hidden = point;
        }
      };
      for (Enemy* e : group->GetComponentsInChildren<Enemy>())
        if (!e->death && camera && e->owner().activeInHierarchy())  // not a follow-up yet asleep
          consider(AimPoint(*e), e->owner());
      for (EnemyAI::EnemyHealth* s : group->GetComponentsInChildren<EnemyAI::EnemyHealth>())
        if (!s->dead && camera) consider(AimPoint(*s), s->owner());
      if (!target) target = hidden;
    }
  if (!target) {
    Lift();
    atPoint_ = 0.0f;
    return;
  }
  atPoint_ += frameSeconds;
  if (atPoint_ < kSettleSeconds) return;
  if (!holding_) {
    std::optional<Vec2> spot = FreeSpotOnTheView();
    if (!spot) return;
    finger_ = *spot;
    InputFeed::PointerDown(kFinger, finger_);
    holding_ = true;
    return;
  }
  if (!firing_) {
    const SceneObject* fire = World::Get().Find("Canvas/FireButton");
    const std::optional<Vec2> at = fire ? ScreenCentre(*fire) : std::nullopt;
    if (at) {
      fireAt_ = *at;
      InputFeed::PointerDown(kFireFinger, fireAt_);
      firing_ = true;
    }
  }
  // An empty gun with nothing left to reload: the player swaps to the next one.
  if (SceneObject* player = gm->playerobj.Get())
    if (const ShootBehaviour* shoot = player->GetComponent<ShootBehaviour>())
      if (const InteractiveWeapon* gun = shoot->WeaponAt(shoot->activeWeapon); gun && gun->mag == 0 && gun->totalBullets == 0)
        if (const SceneObject* swap = World::Get().Find("Canvas/ChangeWeaponButton"))
          if (const Button* b = swap->GetComponent<Button>(); b && b->IsInteractable()) {
            Lift();
            Log::Info("autoplay: pressing Swap (the gun is empty)");
            Tap(*b);
            return;
          }
  // A finger dragged far from where it went down is lifted and put down again, as a thumb would.
  if (std::optional<Vec2> spot = FreeSpotOnTheView(); !spot || glm::length(finger_ - *spot) > 220.0f || Ui::HitTest(finger_)) {
    Lift();
    return;
  }
  Aim(*target);
}

}  // namespace peek

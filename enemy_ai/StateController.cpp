// The controller's creation, frame cycle, properties, sight test and the shared cover-spot table.
#include "enemy_ai/StateController.h"

#include <cmath>

#include "enemy_ai/AiQueryCounters.h"
#include "enemy_ai/CoverLookup.h"
#include "enemy_ai/EnemyAnimation.h"
#include "enemy_ai/TargetIndex.h"
#include "enemy_ai/actions/CoverActions.h"
#include "health/HealthManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Scalar.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Physics.h"

namespace EnemyAI {

using peek::Vec3;

CoverSpotTable& StateController::SharedCoverSpots() {
  // Lives for the whole program: entries come and go with their controllers.
  static CoverSpotTable table;
  return table;
}

// The name is hashed on the first call only; later calls return the stored id.
int StateController::StrafeHash() {
  static const int id = peek::Animator::StringToHash("Strafe");
  return id;
}

int StateController::AimHash() {
  static const int id = peek::Animator::StringToHash("Aim");
  return id;
}

// Null while there is no animation driver or it has no Animator. The setters then skip the
// animation write but still record their flag.
peek::Animator* StateController::Anim() const {
  EnemyAnimation* a = enemyAnimation.Get();
  return a ? a->anim.Get() : nullptr;
}

void StateController::SetStrafing(bool value) {
  if (peek::Animator* a = Anim()) a->SetBool(StrafeHash(), value);
  strafing_ = value;
}

// The comparison is with the stored flag, not with the Animator, so repeated calls with the same
// value cost nothing.
void StateController::SetAiming(bool value) {
  if (value == aiming_) return;
  if (peek::Animator* a = Anim()) a->SetBool(AimHash(), value);
  aiming_ = value;
}

Vec3 StateController::CoverSpot() const { return SharedCoverSpots().Find(identity()); }

void StateController::SetCoverSpot(const Vec3& spot) { SharedCoverSpots().Set(identity(), spot); }

// Returned by reference because ownership passes through it: OnSceneLoaded fills it and OnCreate
// moves the finder out, which leaves it null for a later load to refill.
std::unique_ptr<CoverLookup>& StateController::SpareCoverLookup() {
  static std::unique_ptr<CoverLookup> spare;
  return spare;
}

void StateController::OnCreate() {
  SharedCoverSpots().Set(identity(), peek::kNoPoint);
  nav = GetComponent<peek::NavMeshAgent>();
  aiActive_ = true;
  if (!enemyAnimation) enemyAnimation = owner().AddComponent<EnemyAnimation>();  // made here outside a scene load
  // The authored bullets value doubles as the magazine size, so it must be copied before any shot
  // lowers it; EndReloadWeapon refills from this copy.
  magBullets_ = bullets;
  variables.shotsInRound = static_cast<float>(maximumBurst);
  // Replaces any nearRadius set in the scene: a perceptionRadius of 10 gives 5.
  nearRadius = perceptionRadius * 0.5f;

  peek::World& world = peek::World::Get();
  peek::SceneObject* gameController = world.FindWithTag("GameController");
  // The tag is set on the new object so that the next controller's search finds it and no second
  // one is made.
  if (!gameController) {
    gameController = world.CreateObject("GameController");
    gameController->tag = "GameController";
  }
  // One cover finder for every enemy, set up by the first controller created.
  CoverLookup* lookup = gameController->GetComponent<CoverLookup>();
  // Setup runs only for a finder added here, so the cover mask comes from the controller that adds
  // it; later controllers just take the reference.
  if (!lookup) {
    std::unique_ptr<CoverLookup>& made = SpareCoverLookup();
    lookup = made ? gameController->AddMadeComponent(std::move(made)) : gameController->AddComponent<CoverLookup>();
    lookup->Setup(generalStats ? generalStats->coverMask : 0);
  }
  coverLookup = lookup;
}

void StateController::OnSceneLoaded() {
  CoverLookup::PrepareStorage(generalStats ? generalStats->coverMask : 0);
  // Spots lie within a few metres of their cover's colliders: one cell more on each side is room enough.
  // Once per scene load, not per soldier.
  static std::uint64_t cellsPreparedAtLoad = ~std::uint64_t{0};
  const std::uint64_t load = peek::World::Get().sceneLoadCount();
  // The cover finder the first soldier to activate adds to the game controller, made now, with the room
  // on the controller for it.
  SharedCoverSpots().PrepareEntry();
  // The load is marked as done only once a prepared cover area exists. Until then each further
  // soldier enters this block again, and the null test on the spare keeps it from making a second
  // finder.
  if (cellsPreparedAtLoad != load) {
    if (!SpareCoverLookup()) SpareCoverLookup() = std::make_unique<CoverLookup>();
    if (peek::SceneObject* gameController = peek::World::Get().FindWithTag("GameController"))
      if (!gameController->GetComponent<CoverLookup>())
        gameController->ReserveComponents(gameController->components().size() + 1);
  }
  Vec3 lo, hi;
  if (cellsPreparedAtLoad != load && CoverLookup::PreparedCoverArea(lo, hi)) {
    cellsPreparedAtLoad = load;
    const Vec3 margin(CoverSpotTable::kCellSize, 0.0f, CoverSpotTable::kCellSize);
    SharedCoverSpots().PrepareCells(lo - margin, hi + margin);
  }
  FocusMoveAction::PrepareEntry();
  // Reserves the target list for this mask ahead of the first sense. A mask of 0, as without
  // generalStats, does nothing.
  TargetIndex::Prepare(generalStats ? generalStats->targetMask : 0);
  // The animation driver is added with the scene (it is created with the soldier when the group activates).
  if (!enemyAnimation) enemyAnimation = owner().AddComponent<EnemyAnimation>();
}

// The initial state is not reached through a transition, so its entry hooks are run here. Without
// a state the AI is switched off, which keeps OnUpdate from dereferencing null.
void StateController::OnStart() {
  if (!currentState) {
    peek::Log::Error("StateController on " + owner().name + " has no initial state; its AI stays idle");
    aiActive_ = false;
    return;
  }
  currentState->OnEnableActions(*this);
}

void StateController::OnUpdate() {
  // Drops last frame's sight result, so the first BlockedSight call after this casts a new ray.
  checkedOnLoop_ = false;
  if (!aiActive_) return;
  // The pointer is held for the whole update: the transitions tested belong to the state whose
  // actions ran, even if an action changed currentState.
  State* state = currentState.get();
  state->DoActions(*this);
  state->CheckTransitions(*this);
}

// Without this the dead enemy's claimed spot would stay in the table and keep counting as taken
// for the others.
void StateController::OnDestroy() { SharedCoverSpots().Erase(identity()); }

// Only swaps the pointer; CheckTransitions notices the change and runs the entry hooks, so a
// direct caller has to run them itself. nextState must not be null, since OnUpdate dereferences
// the current state unchecked.
void StateController::TransitionToState(State* nextState, Decision* /*decision*/) {
  if (nextState != remainState.get()) currentState = nextState;
}

void StateController::RequestDestination(const Vec3& target) {
  peek::NavMeshAgent* agent = nav.Get();
  if (!agent || !agent->enabled()) return;
  // An unknown place (the no-point vector) is nowhere to go.
  if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return;
  // The same target is skipped only while a path exists or is being computed. Once the agent has
  // neither, the request goes through again.
  if (target == requestedDestination_ && (agent->hasPath() || agent->pathPending())) return;
  ++AiQueryCounters::Get().pathRequests;
  // Only an accepted target is remembered, so a refused one is tried again on the next call. The
  // counter above includes refused requests.
  if (agent->SetDestination(target)) requestedDestination_ = target;
}

// Its own identity is passed along so that the spot this controller has claimed does not count
// against it.
bool StateController::IsNearOtherSpot(const Vec3& spot, float margin) const {
  return SharedCoverSpots().AnyOtherWithin(spot, margin, identity());
}

// The first call in a frame casts the ray and the rest reuse its answer, so three decisions asking
// in one frame cost one ray. Movement after that first call shows only in the next frame.
bool StateController::BlockedSight() {
  if (checkedOnLoop_) return blockedSight_;
  checkedOnLoop_ = true;
  Vec3 target{0.0f};
  if (peek::SceneObject* t = aimTarget.Get()) {
    target = t->transform().position();
  } else {
    peek::Log::Error("Assign an aim target to " + owner().name);
  }
  const float above = generalStats ? generalStats->aboveCoverHeight : 0.0f;
  const peek::LayerMask mask = generalStats ? (generalStats->coverMask | generalStats->obstacleMask) : 0;
  const Vec3 origin = transform().position() + peek::kUp * above;
  // The ray ends at the target, so a wall behind it does not count. From (2, 0, 3) with a height
  // of 1.5 to a target at (2, 1.5, 13), d is (0, 0, 10) and the cast is 10 metres long.
  const Vec3 d = target - origin;
  ++AiQueryCounters::Get().rays;
  blockedSight_ = peek::Physics::Raycast(origin, d, peek::Magnitude(d), mask).has_value();
  return blockedSight_;
}

// Rounds left over are not added on top: a magazine of 30 with 4 left becomes 30, not 34.
void StateController::EndReloadWeapon() {
  reloading = false;
  bullets = magBullets_;
}

bool StateController::AimTargetDead() const {
  peek::SceneObject* t = aimTarget.Get();
  if (!t) return false;
  // Health is looked up on the root because the aim target may be a child object of the character.
  const HealthManager* health = t->transform().root()->owner().GetComponent<HealthManager>();
  return health && health->dead;
}

// With a dead target the call changes nothing, so an earlier personalTarget is kept.
void StateController::AlertCallback(Vec3 target) {
  if (AimTargetDead()) return;
  variables.hearAlert = true;
  personalTarget = target;
}

// Aiming is set to true at the end without checking what happened during the wait, so a weapon
// lowered by other code in the meantime is raised again.
peek::Routine StateController::UnstuckAim(float delay) {
  SetAiming(false);
  co_await peek::WaitSeconds{delay};
  SetAiming(true);
}

// The strings are the names under which fields and methods are registered, separate from the C++
// identifiers. The timers in variables and the component references are not registered; OnCreate
// sets up shotsInRound and those references.
void StateController::Describe(peek::TypeBuilder<StateController>& t) {
  t.Field("generalStats", &StateController::generalStats)
      .Field("classStats", &StateController::classStats)
      .Field("currentState", &StateController::currentState)
      .Field("remainState", &StateController::remainState)
      .Field("aimTarget", &StateController::aimTarget)
      .Field("patrolWayPoints", &StateController::patrolWayPoints)
      .Field("bullets", &StateController::bullets).Range(0, peek::kNoLimit)
      .Field("viewRadius", &StateController::viewRadius).Range(0, 50)
      .Field("viewAngle", &StateController::viewAngle).Range(0, 360)
      .Field("perceptionRadius", &StateController::perceptionRadius).Range(0, 25)
      .Field("nearRadius", &StateController::nearRadius)
      .Field("waypointIndex", &StateController::waypointIndex)
      .Field("maximumBurst", &StateController::maximumBurst).Range(0, peek::kNoLimit)
      .Field("blindEngageTime", &StateController::blindEngageTime).Range(0, peek::kNoLimit)
      .Field("targetInSight", &StateController::targetInSight)
      .Field("focusSight", &StateController::focusSight)
      .Field("reloading", &StateController::reloading)
      .Field("hadClearShot", &StateController::hadClearShot)
      .Field("haveClearShot", &StateController::haveClearShot)
      .Field("coverHash", &StateController::coverHash)
      .Field("personalTarget", &StateController::personalTarget)
      .Method("EndReloadWeapon", &StateController::EndReloadWeapon)
      .Method("AlertCallback", &StateController::AlertCallback)
      .Method("Aiming", &StateController::Aiming)
      .Method("CoverSpot", &StateController::CoverSpot);
}

}  // namespace EnemyAI

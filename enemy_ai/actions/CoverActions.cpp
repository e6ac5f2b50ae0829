// Choosing, reaching and holding cover.
#include "enemy_ai/actions/CoverActions.h"

#include <cmath>
#include <vector>

#include "enemy_ai/AiQueryCounters.h"
#include "enemy_ai/CoverLookup.h"
#include "enemy_ai/actions/ActionSupport.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/nav/NavMeshAgent.h"

namespace EnemyAI {

using namespace ActionSupport;
using peek::Vec3;

namespace {

// Squared distance where the no-point vector is infinitely far.
float SqrDistance(const Vec3& a, const Vec3& b) {
  // An enemy without a spot compares as infinitely far, so any offered spot beats it. Without a
  // target both sides are infinite, infinity is not less than infinity, and no new spot is
  // claimed.
  if (peek::IsNoPoint(a) || peek::IsNoPoint(b)) return std::numeric_limits<float>::infinity();
  return peek::SqrMagnitude(a - b);
}

}  // namespace

void FindCoverAction::OnEnableAction(StateController& c) {
  c.focusSight = false;
  DropAim(c);
  SetCrouch(c, false);
  CoverLookup* lookup = c.coverLookup.Get();
  ++AiQueryCounters::Get().coverQueries;
  const CoverChoice choice = lookup ? lookup->GetBestCoverSpot(c) : CoverChoice{};
  // With nothing offered the enemy halts; this branch itself changes neither the held spot nor the
  // shot count.
  if (peek::IsNoPoint(choice.spot)) {
    c.StopHere();
    return;
  }
  // An offered spot 6 m from the target (36 squared) replaces a held one at 8 m (64), provided no
  // other enemy's spot is near it. Otherwise the held spot is kept and the enemy runs back to
  // that. Hash and spot are stored together so that they describe the same cover.
  if (SqrDistance(choice.spot, c.personalTarget) < SqrDistance(c.CoverSpot(), c.personalTarget) &&
      !c.IsNearOtherSpot(choice.spot, c.nearRadius)) {
    c.coverHash = choice.coverHash;
    c.SetCoverSpot(choice.spot);
  }
  if (peek::IsNoPoint(c.CoverSpot())) {
    c.StopHere();  // the only spot offered is another enemy's
  } else {
    c.RequestDestination(c.CoverSpot());
  }
  SetSpeed(c, c.generalStats->evadeSpeed);
  // Marks the burst as used up; AttackAction draws a new length and zeroes the count on its next
  // entry.
  c.variables.currentShots = c.variables.shotsInRound;
}

void TakeCoverAction::OnEnableAction(StateController& c) {
  // An alert left set would let a FocusDecision with a wider sense than NEAR answer yes without
  // finding a target in its sphere.
  c.variables.feelAlert = false;
  c.variables.waitInCoverTimer = 0.0f;
  if (peek::IsNoPoint(c.CoverSpot())) {
    c.variables.coverTime = 0.1f;
  } else {
    SetCrouch(c, true);
    c.variables.coverTime = static_cast<float>(peek::Random::Range(coverMin, coverMax));
  }
  DropAim(c);
}

void TakeCoverAction::Act(StateController& c) {
  const float dt = peek::Time::deltaTime();
  // Reloading does not use up the wait: with a coverTime of 3 s and a 2 s reload, this timer needs
  // 5 s to get there. The engagement timer below keeps running meanwhile.
  if (!c.reloading) c.variables.waitInCoverTimer += dt;
  c.variables.blindEngageTimer += dt;
  if (Crouching(c)) Rotating(c);
}

void TakeCoverAction::Rotating(StateController& c) {
  if (peek::IsNoPoint(c.personalTarget)) return;
  const Vec3 position = c.transform().position();
  // The height difference is dropped so that the enemy turns about the vertical and does not tilt
  // toward a higher or lower target.
  const Vec3 look{c.personalTarget.x - position.x, 0.0f, c.personalTarget.z - position.z};
  // A target straight above or below leaves no horizontal direction to look along.
  if (peek::SqrMagnitude(look) < peek::kEpsilon) return;
  const peek::Quat wanted = peek::LookRotation(look);
  const peek::Quat current = c.transform().rotation();
  // Each call closes a share of the gap: at 0.02 s a frame the share is 0.2, so 50 degrees shrink
  // to 40, then 32. Within 5 degrees it stops, which keeps the body from making endless tiny
  // corrections.
  if (peek::AngleBetween(current, wanted) > 5.0f)
    c.transform().SetRotation(peek::Slerp(current, wanted, peek::Time::deltaTime() * 10.0f));
}

void ReturnToCoverAction::OnEnableAction(StateController& c) {
  const Vec3 spot = c.CoverSpot();
  if (peek::IsNoPoint(spot)) {
    c.StopHere();
    return;
  }
  c.RequestDestination(spot);
  SetSpeed(c, c.generalStats->chaseSpeed);
  if (peek::Distance(c.transform().position(), spot) > 0.5f) DropAim(c);
}

void ReturnToCoverAction::Act(StateController& c) {
  if (c.CoverSpot() != c.transform().position()) c.focusSight = false;
}

// Looks up without inserting, so asking about an enemy that has not entered leaves the table
// unchanged.
const FocusMoveAction::Progress* FocusMoveAction::ProgressOf(const StateController& c) const {
  auto it = progress_.find(c.identity());
  return it == progress_.end() ? nullptr : &it->second;
}

namespace {
// Entries made at scene load, shared by every focus-move action; a few hundred at most are kept.
constexpr std::size_t kSpareProgressEntries = 256;
std::vector<std::unordered_map<std::int32_t, FocusMoveAction::Progress>::node_type>& SpareProgressEntries() {
  static std::vector<std::unordered_map<std::int32_t, FocusMoveAction::Progress>::node_type> spare;
  return spare;
}
}  // namespace

// Builds a one-entry map and extracts its node, so the allocation happens here and EntryFor only
// has to link the node into its own table. Once the spare list is full, further calls do nothing.
void FocusMoveAction::PrepareEntry() {
  auto& spare = SpareProgressEntries();
  if (spare.size() >= kSpareProgressEntries) return;
  if (spare.capacity() == 0) spare.reserve(kSpareProgressEntries);
  ProgressMap maker;
  maker.emplace(0, Progress{});
  spare.push_back(maker.extract(maker.begin()));
}

// The reference returned stays valid when other enemies are added, because unordered_map nodes do
// not move on a rehash.
FocusMoveAction::Progress& FocusMoveAction::EntryFor(std::int32_t identity) {
  auto it = progress_.find(identity);
  if (it != progress_.end()) return it->second;
  auto& spare = SpareProgressEntries();
  if (spare.empty()) return progress_[identity];  // none made ahead
  ProgressMap::node_type node = std::move(spare.back());
  spare.pop_back();
  // The key can be changed only while the node is outside a map. The insert below cannot meet a
  // duplicate, since the lookup above found none.
  node.key() = identity;
  node.mapped() = Progress{};
  return progress_.insert(std::move(node)).position->second;
}

void FocusMoveAction::OnEnableAction(StateController& c) {
  c.hadClearShot = false;
  c.haveClearShot = false;
  Progress& p = EntryFor(c.identity());
  // Saved now because Act first points the agent at the target to make it turn; this is the
  // destination it restores afterwards.
  p.currentDest = c.nav ? c.nav->destination() : c.transform().position();
  c.focusSight = true;
  p.aligned = false;
}

// Runs in two phases. Until aligned, the agent is sent toward the target at speed 0, which turns
// it on the spot; when the turning speed reaches zero, strafing starts and the saved destination
// returns. After that, each call asks for a clear shot.
void FocusMoveAction::Act(StateController& c) {
  Progress& p = EntryFor(c.identity());
  if (!p.aligned) {
    c.RequestDestination(c.personalTarget);
    SetSpeed(c, 0.0f);
    const EnemyAnimation* anim = c.enemyAnimation.Get();
    if (anim && anim->angularSpeed == 0.0f) {
      c.SetStrafing(true);
      p.aligned = true;
      c.RequestDestination(p.currentDest);
      SetSpeed(c, c.generalStats->evadeSpeed);
    }
    return;
  }
  c.haveClearShot = clearShotDecision && clearShotDecision->Decide(c);
  // Acts only when the answer changes, so aim and stop are not requested again on every call.
  // Entry sets both flags to false, so a shot that is open from the start counts as a change.
  if (c.haveClearShot != c.hadClearShot) {
    c.SetAiming(c.haveClearShot);
    if (c.haveClearShot && p.currentDest != c.CoverSpot()) c.StopHere();
  }
  c.hadClearShot = c.haveClearShot;
}

}  // namespace EnemyAI

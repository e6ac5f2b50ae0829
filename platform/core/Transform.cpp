// Transform hierarchy maths.
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/math/Scalar.h"

namespace peek {

namespace {
// Works out world poses from local values and the parent chain, caching position, rotation and
// matrix. World setters convert into the parent's space and store only local values. A change
// takes a new number from one shared counter, which makes caches in the whole subtree stale
// without visiting it. While tracking is on, it also puts the owner on one shared list until
// TakeChanged hands that over.
std::vector<Ref<SceneObject>>& ChangedList() {
  static auto* list = new std::vector<Ref<SceneObject>>();  // never destroyed, like the handle table
  return *list;
}
}  // namespace

void Transform::NoteChange() {
  stamp_ = ++stampCounter_;
  // The flag keeps a transform to one entry, however often it moves before the list is taken.
  if (tracking_ && !listed_) {
    listed_ = true;
    ChangedList().emplace_back(&owner_);
  }
}

void Transform::SetChangeTracking(bool on) {
  tracking_ = on;
  // Draining the list clears the listed_ flags; a flag left set would keep its transform off the
  // list once tracking resumes.
  if (!on) {
    std::vector<Ref<SceneObject>> dropped;
    TakeChanged(dropped);
  }
}

void Transform::ReserveChanged(std::size_t n) { ChangedList().reserve(n); }

void Transform::TakeChanged(std::vector<Ref<SceneObject>>& out) {
  out.clear();
  // The caller's emptied buffer becomes the next change list, so two buffers take turns and keep
  // their capacity.
  out.swap(ChangedList());
  for (const auto& ref : out)
    if (SceneObject* o = ref.Get()) o->transform().listed_ = false;
}

// Example: a child caches at 7, then its parent moves and is stamped 8, so the child's cache
// fails. Had a sibling moved instead, 8 would not be on the path to the root and the cache would
// hold.
bool Transform::CacheHolds(std::uint64_t cachedAt) const {
  if (cachedAt == 0) return false;
  for (const Transform* t = this; t; t = t->parent_)
    if (t->stamp_ > cachedAt) return false;
  return true;
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  if (!CacheHolds(positionAt_)) {
    position_ = parent_->TransformPoint(localPosition_);
    positionAt_ = stampCounter_;  // as new as every stamp so far; the next change stamps a larger number
  }
  return position_;
}

void Transform::SetPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  NoteChange();
}

Quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  if (!CacheHolds(rotationAt_)) {
    // Normalized at each level so rounding errors do not build up down the chain.
    rotation_ = Normalize(parent_->rotation() * localRotation_);
    rotationAt_ = stampCounter_;
  }
  return rotation_;
}

void Transform::SetRotation(const Quat& q) {
  // World rotation is parent * local, so local is the parent's inverse * world.
  localRotation_ = parent_ ? Normalize(Inverse(parent_->rotation()) * q) : Normalize(q);
  NoteChange();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

// A per-axis product that ignores rotation, so it is only approximate under a rotated parent with
// uneven scale.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

// Scale, then rotate, then move, then the same in each parent. Unrotated, with scale 2 and
// position (5,0,0), the point (1,0,0) becomes (2,0,0), then (7,0,0).
Vec3 Transform::TransformPoint(const Vec3& local) const {
  Vec3 p = localRotation_ * (localScale_ * local) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  // Undoes TransformPoint in reverse: the outermost parent first, this transform last.
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = Inverse(localRotation_) * (p - localPosition_);
  // A zero scale flattens its axis and cannot be undone, so that coordinate comes back as 0.
  auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

Mat4 Transform::localToWorldMatrix() const {
  if (CacheHolds(matrixAt_)) return matrix_;
  // Same order as TransformPoint: the rightmost factor, scale, applies first.
  Mat4 m = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
           glm::scale(Mat4(1.0f), localScale_);
  matrix_ = parent_ ? parent_->localToWorldMatrix() * m : m;
  matrixAt_ = stampCounter_;
  return matrix_;
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
  Vec3 dir = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
  if (SqrMagnitude(dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space relativeTo) {
  Quat q = Euler(eulerDegrees);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
  Quat q = AngleAxis(degrees, axis);
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Translate(const Vec3& delta, Space relativeTo) {
  // Self turns delta by the rotation but does not scale it, so its length stays in world units.
  SetPosition(position() + (relativeTo == Space::Self ? rotation() * delta : delta));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Refuse cycles: a transform cannot go under its own descendant.
  for (Transform* p = newParent; p; p = p->parent_)
    if (p == this) return;
  // The world pose has to be read before the links change, as it depends on the old parents.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = newParent;
  // The new parents' stamps may all be older than this transform's caches, so without a new stamp
  // here the old pose would still count as valid.
  NoteChange();
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent_ ? parent_->lossyScale() : kOne3;
    // Unlike in InverseTransformPoint, a zero parent scale keeps the world value. Otherwise world
    // 6 under parent 2 gives local 3.
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : v; };
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    NoteChange();
  }
  // Called last, so the owner sees finished links and pose.
  owner_.OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

// Each part is matched against direct children and the first of that name is taken, with no return
// to a later namesake. Empty parts are skipped, so "/A//B" equals "A/B", and an empty path gives
// this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : current->children_) {
      if (c->owner_.name == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

}  // namespace peek

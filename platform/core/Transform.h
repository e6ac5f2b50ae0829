// A scene object's place in the world: local position, rotation and scale under an optional parent.
// World values are computed from the parent chain on demand; hierarchies here are shallow.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/math/Rotation.h"
#include "platform/math/Types.h"

namespace peek {

class SceneObject;

enum class Space { World, Self };

class Transform {
public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& owner() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  // Change tracking for services that mirror poses (physics): while on, every transform that changes is
  // listed once, and TakeChanged hands the list over (owners of destroyed transforms read as none).
  // A moved parent is listed, not its children: a consumer walks the subtree.
  static void SetChangeTracking(bool on);
  static void TakeChanged(std::vector<Ref<SceneObject>>& out);
  // Room for n listed changes, so that listing allocates nothing in play (the taker's buffer is its own).
  static void ReserveChanged(std::size_t n);

  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    NoteChange();
  }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q) {
    localRotation_ = Normalize(q);
    NoteChange();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    NoteChange();
  }
  Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Euler(e)); }

  Vec3 position() const;
  void SetPosition(const Vec3& p);
  Quat rotation() const;
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vec3& e) { SetRotation(Euler(e)); }
  Vec3 lossyScale() const;
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  void SetForward(const Vec3& f) { SetRotation(LookRotation(f, kUp)); }

  void LookAt(const Vec3& worldPoint, const Vec3& worldUp = kUp);
  void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
  void Translate(const Vec3& delta, Space relativeTo = Space::Self);

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return Inverse(rotation()) * world; }
  Mat4 localToWorldMatrix() const;

  Transform* parent() const { return parent_; }
  // Re-parents (nullptr = scene root). With worldPositionStays the world pose is kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  // For subtree walks that must visit each transform once per pass (pass numbers from NewWalkPass): true the
  // first time it is asked for this pass.
  static std::uint64_t NewWalkPass() { return ++walkPasses_; }
  bool FirstVisit(std::uint64_t pass) const {
    if (walkMark_ == pass) return false;
    walkMark_ = pass;
    return true;
  }
  // Room for n children, for a parent that will take objects over in play (a hand taking guns).
  void ReserveChildren(std::size_t n) { children_.reserve(n); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  // Finds a descendant by a path of child names separated by '/', e.g. "HealthBar/Bar".
  Transform* Find(std::string_view path) const;
  Transform* root();
  bool IsChildOf(const Transform& ancestor) const;

private:
  friend class SceneObject;
  friend class World;
  SceneObject& owner_;
  void NoteChange();

  static inline bool tracking_ = false;
  static inline std::uint64_t walkPasses_ = 0;
  bool listed_ = false;  // in the change list, waiting to be taken
  // World pose caches. Every change stamps the transform with a new number from one counter; a cached value
  // holds while no stamp on the way up to the root is newer than it (a check of the chain's stamps, where
  // working the pose out again multiplies a matrix or quaternion per level).
  static inline std::uint64_t stampCounter_ = 1;  // cache times are >= 1, so 0 means "not cached"
  std::uint64_t stamp_ = 0;
  bool CacheHolds(std::uint64_t cachedAt) const;
  mutable std::uint64_t positionAt_ = 0, rotationAt_ = 0, matrixAt_ = 0;
  mutable Vec3 position_{0.0f};
  mutable Quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Mat4 matrix_{1.0f};
  mutable std::uint64_t walkMark_ = 0;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
};

}  // namespace peek

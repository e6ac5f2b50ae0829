// Exact narrow-phase tests for rays and swept spheres; see ShapeMath.h.
#include "platform/physics/ShapeMath.h"

#include <algorithm>
#include <cmath>

namespace peek::shape_math {

namespace {
// Finds the first contact of a ray or swept sphere with basic shapes, in the shape's local space.
// A sweep is treated as a ray against the shape grown by the sphere's radius. Rounded boxes and
// triangles are therefore built from face tests plus a RayCapsule along each edge, which in turn
// uses RaySphere for its ends, and Closer keeps the smallest t. Directions must be unit length,
// because RaySphere solves its quadratic without dividing by the squared length of dir. The
// closest-point helpers decide whether a start or hit point lies within a shape.
constexpr float kEps = 1e-7f;

// On equal t the first argument wins, so a face or cylinder hit found earlier is kept over an edge
// or cap hit at the same distance.
std::optional<LocalHit> Closer(std::optional<LocalHit> a, std::optional<LocalHit> b) {
  if (!a) return b;
  if (!b) return a;
  return b->t < a->t ? b : a;
}
}  // namespace

// Intersects the intervals in which the ray is between each pair of opposite faces. From (-5, 0,
// 0) along +x with half sizes of 1, x gives 4 to 6 and y and z do not limit it, so the hit is at t
// = 4 with normal -x.
std::optional<LocalHit> RayBox(const Vec3& o, const Vec3& dir, const Vec3& half, float maxT) {
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int nearAxis = -1;
  float nearSign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces is between them for its whole length or not at all;
    // dividing by such a small component would be meaningless.
    if (std::fabs(dir[i]) < kEps) {
      if (o[i] < -half[i] || o[i] > half[i]) return std::nullopt;
      continue;
    }
    float inv = 1.0f / dir[i];
    float t1 = (-half[i] - o[i]) * inv;
    float t2 = (half[i] - o[i]) * inv;
    float sign = -1.0f;  // entering through the -half face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1.0f;
    }
    if (t1 > tNear) {
      tNear = t1;
      nearAxis = i;
      nearSign = sign;
    }
    tFar = std::min(tFar, t2);
    // The ray leaves one pair of faces before entering another, so it misses the box.
    if (tNear > tFar) return std::nullopt;
  }
  if (nearAxis < 0 || tNear <= 0.0f || tNear > maxT) return std::nullopt;  // inside, or behind, or too far
  LocalHit h;
  h.t = tNear;
  h.normal[nearAxis] = nearSign;
  return h;
}

std::optional<LocalHit> RaySphere(const Vec3& o, const Vec3& dir, const Vec3& c, float r, float maxT) {
  Vec3 m = o - c;
  float b = glm::dot(m, dir);
  float cc = glm::dot(m, m) - r * r;
  if (cc <= 0.0f) return std::nullopt;  // starts inside
  if (b > 0.0f) return std::nullopt;    // pointing away
  // r² minus the squared distance from the centre to the line, taken from the perpendicular offset itself:
  // b² - cc cancels away most of its digits for a small sphere far down the ray.
  const Vec3 perp = m - dir * b;
  float disc = r * r - glm::dot(perp, perp);
  if (disc < 0.0f) return std::nullopt;
  // The nearer root is the entry point. From 5 m away, aimed at the centre of a sphere with r = 1,
  // b is -5 and disc is 1, so t = 5 - 1 = 4.
  float t = -b - std::sqrt(disc);
  if (t < 0.0f || t > maxT) return std::nullopt;
  LocalHit h;
  h.t = t;
  h.normal = glm::normalize(m + dir * t);
  return h;
}

std::optional<LocalHit> RayCapsule(const Vec3& o, const Vec3& dir, const Vec3& a, const Vec3& b, float r,
                                   float maxT) {
  Vec3 axis = b - a;
  float len2 = glm::dot(axis, axis);
  // With both ends practically together the axis has no usable direction, so the capsule is
  // treated as a sphere.
  if (len2 < kEps) return RaySphere(o, dir, a, r, maxT);
  {  // starting inside: no hit
    Vec3 q = ClosestPointOnSegment(o, a, b);
    if (glm::dot(o - q, o - q) <= r * r) return std::nullopt;
  }
  float len = std::sqrt(len2);
  Vec3 u = axis / len;
  // Infinite cylinder in the plane perpendicular to the axis.
  Vec3 m = o - a;
  // Removing the axial parts leaves a ray against a circle. dPerp is generally shorter than 1 (A
  // is 0.5 at 45° to the axis), so the quadratic below has to keep A.
  Vec3 dPerp = dir - u * glm::dot(dir, u);
  Vec3 mPerp = m - u * glm::dot(m, u);
  float A = glm::dot(dPerp, dPerp);
  std::optional<LocalHit> best;
  // A ray almost parallel to the axis can enter only through an end, which the spheres below
  // handle.
  if (A > kEps) {
    float B = glm::dot(mPerp, dPerp);
    float C = glm::dot(mPerp, mPerp) - r * r;
    float disc = B * B - A * C;
    if (disc >= 0.0f) {
      float t = (-B - std::sqrt(disc)) / A;
      float s = glm::dot(m + dir * t, u);
      // s is the distance along the axis; outside 0 to len the infinite cylinder extends past the
      // capsule, and the end spheres decide.
      if (t >= 0.0f && t <= maxT && s >= 0.0f && s <= len) {
        LocalHit h;
        h.t = t;
        Vec3 p = o + dir * t;
        h.normal = glm::normalize(p - (a + u * s));
        best = h;
      }
    }
  }
  // Whole spheres are enough: the half buried in the capsule is reached only after the ray has
  // entered its outer surface, so it cannot give the smallest t.
  best = Closer(best, RaySphere(o, dir, a, r, maxT));
  best = Closer(best, RaySphere(o, dir, b, r, maxT));
  return best;
}

std::optional<LocalHit> RayRoundedBox(const Vec3& o, const Vec3& dir, const Vec3& half, float r, float maxT) {
  if (r <= 0.0f) return RayBox(o, dir, half, maxT);
  {  // starting inside the rounded box: no hit
    Vec3 q = ClosestPointOnBox(o, half);
    if (glm::dot(o - q, o - q) <= r * r) return std::nullopt;
  }
  std::optional<LocalHit> best;
  // Face regions: the box grown by r along one axis, accepted where the hit lies over the original face.
  for (int i = 0; i < 3; ++i) {
    Vec3 grown = half;
    grown[i] += r;
    auto h = RayBox(o, dir, grown, maxT);
    // Only the two faces moved outward by r belong to the rounded box; a hit on the grown box's
    // other sides is dropped.
    if (!h || std::fabs(h->normal[i]) < 0.5f) continue;
    Vec3 p = o + dir * h->t;
    int j = (i + 1) % 3, k = (i + 2) % 3;
    // With half sizes of 1 and r = 0.5, a hit at 1.2 on a side axis lies beyond the flat face and
    // is left to the edge capsules.
    if (std::fabs(p[j]) <= half[j] && std::fabs(p[k]) <= half[k]) best = Closer(best, h);
  }
  // Edges (their end spheres cover the corners).
  for (int i = 0; i < 3; ++i) {
    int j = (i + 1) % 3, k = (i + 2) % 3;
    // Four sign pairs for each of three axes give the twelve edges.
    for (int sj = -1; sj <= 1; sj += 2)
      for (int sk = -1; sk <= 1; sk += 2) {
        Vec3 a{0.0f}, b{0.0f};
        a[i] = -half[i];
        b[i] = half[i];
        a[j] = b[j] = half[j] * static_cast<float>(sj);
        a[k] = b[k] = half[k] * static_cast<float>(sk);
        best = Closer(best, RayCapsule(o, dir, a, b, r, maxT));
      }
  }
  return best;
}

std::optional<LocalHit> RayTriangle(const Vec3& o, const Vec3& dir, const Vec3& a, const Vec3& b, const Vec3& c,
                                    float r, float maxT) {
  Vec3 n = glm::cross(b - a, c - a);
  float nLen = glm::length(n);
  // nLen is twice the area, so a triangle collapsed to a line or point yields no hit, even for a
  // sweep.
  if (nLen < kEps) return std::nullopt;
  n /= nLen;
  std::optional<LocalHit> best;
  float side = glm::dot(o - a, n) >= 0.0f ? 1.0f : -1.0f;  // face the ray comes from
  Vec3 faceN = n * side;
  float denom = glm::dot(dir, faceN);
  if (denom < -kEps) {
    // The sphere touches when its centre is r from the plane, so the plane is moved toward the
    // ray's side. Starting 5 above and moving straight down with r = 0.5 gives t = 4.5;
    // subtracting shift then puts p back on the triangle's plane.
    Vec3 shift = faceN * r;
    float t = glm::dot((a + shift) - o, faceN) / denom;
    if (t > 0.0f && t <= maxT) {
      Vec3 p = o + dir * t - shift;
      Vec3 q = ClosestPointOnTriangle(p, a, b, c);
      // A point inside the triangle is its own closest point; the tolerance is a squared distance,
      // about 1e-5 in length.
      if (glm::dot(p - q, p - q) < 1e-10f) {
        LocalHit h;
        h.t = t;
        h.normal = faceN;
        best = h;
      }
    }
  }
  if (r > 0.0f) {
    best = Closer(best, RayCapsule(o, dir, a, b, r, maxT));
    best = Closer(best, RayCapsule(o, dir, b, c, r, maxT));
    best = Closer(best, RayCapsule(o, dir, c, a, r, maxT));
  }
  return best;
}

Vec3 ClosestPointOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  Vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  if (len2 < kEps) return a;
  float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// A point inside the box is returned unchanged, so its distance is zero and RayRoundedBox sees it
// as a start inside.
Vec3 ClosestPointOnBox(const Vec3& p, const Vec3& half) { return glm::clamp(p, -half, half); }

// Region test over the triangle's Voronoi regions.
Vec3 ClosestPointOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  Vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  Vec3 bp = p - b;
  float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  // Outside edge ab, between its ends. For a = (0, 0, 0), b = (4, 0, 0), c = (0, 4, 0) and p = (1,
  // -2, 0), d1 is 4 and d3 is -12, so the fraction is 4 / 16 and the result (1, 0, 0).
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  Vec3 cp = p - c;
  float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // What remains projects inside the triangle; va, vb and vc are proportional to the weights of
  // the corners, and a's weight is implied because the three sum to 1.
  float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace peek::shape_math

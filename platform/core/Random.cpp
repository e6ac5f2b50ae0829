// A small, fast, seedable generator (xoshiro128**) so that runs are identical across platforms.
#include "platform/core/Random.h"

namespace peek::Random {
namespace {
// Generates repeatable numbers from four shared state words. Next advances them, and value and
// both Range overloads draw from it, so a result depends on the seed and on every draw before it.
// Until Seed replaces them, these constants start the sequence.
std::uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x71374491u};
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
std::uint32_t Next() {
  std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
  std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}
}  // namespace

void Seed(std::uint64_t seed) {
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
  for (auto& word : s) {  // splitmix64 to spread the seed
    z += 0x9E3779B97F4A7C15ull;
    std::uint64_t x = z;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    word = static_cast<std::uint32_t>(x ^ (x >> 31));
  }
}
// Keeps 24 bits, which a float holds exactly; the largest, 16777215, gives exactly 1.
float value() { return static_cast<float>(Next() >> 8) / 16777215.0f; }
float Range(float min, float max) { return min + (max - min) * value(); }
int Range(int min, int maxExclusive) {
  // Returns without drawing, so an empty range leaves the sequence unmoved.
  if (maxExclusive <= min) return min;
  std::uint32_t span = static_cast<std::uint32_t>(maxExclusive - min);
  return min + static_cast<int>(Next() % span);
}
}  // namespace peek::Random

// Seeded randomness for game code. Headless runs seed it from --seed so runs repeat exactly.
#pragma once

#include <cstdint>

namespace peek::Random {
void Seed(std::uint64_t seed);
float value();                    ///< uniform in [0, 1]
float Range(float min, float max);  ///< uniform in [min, max]
int Range(int min, int maxExclusive);  ///< uniform in [min, maxExclusive); min when the range is empty
}  // namespace peek::Random

// Reading a stored setting that has a range: a value outside it (a damaged or hand-edited store, a NaN,
// an infinity) reads as the setting's default, with one warning line naming the key, the value and the
// range (once per key and value for the run), so a bad store can never turn the camera inside out or freeze it.
#pragma once

#include <string_view>

namespace peek {

float StoredFloatSetting(std::string_view key, float defaultValue, float min, float max);
int StoredIntSetting(std::string_view key, int defaultValue, int min, int max);

}  // namespace peek

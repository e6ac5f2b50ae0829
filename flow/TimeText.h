// The time trial's time texts: two decimals with the thousands grouped, and every separator written as a
// dot, so a time reads the same in every number format (12.34; 1.234.56 for 1234.56 s).
#pragma once

#include <string>

// Rounds half away from zero on the exact value of `seconds`. A value that is not finite reads "-".
std::string FormatTrialTime(float seconds);

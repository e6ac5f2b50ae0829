// The slot of the scene's fire button.
#include "combat/FireButtonHold.h"

peek::LiveInstance<FireButtonHold> FireButtonHold::current;

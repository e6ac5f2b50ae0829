// Registration of the game's component and record types.
#pragma once

void RegisterGameTypes();
